// A preset compiled into a filter: a kind, a name, a second text and one
// value per input parameter of the filter.
#pragma once

#include "core/containers/ValueVector.h"
#include "dsp/filters/ParamsValues.h"

namespace Pollux {
namespace Audio {
namespace DSP {

// How the plug-in shell applies a preset's values.
enum ELegacyPresetKind {
  kLegacyPresetPlain = 0,    // every value is written to its parameter
  kLegacyPresetNonZero = 1,  // only the values that are not 0 are applied
  // any other kind changes no parameter
};

class ILegacyPreset {
 public:
  virtual ~ILegacyPreset() {}

  virtual int GetKind() const = 0;
  // Null when the preset has none.
  virtual const char* GetName() const = 0;
  virtual const char* GetText() const = 0;
  // Value j belongs to input parameter j of the filter.
  virtual const Containers::IConstValueVector<double>& GetValues() const = 0;
};

// One entry of a compiled-in preset table.
struct CLegacyPresetRecord {
  int kind;
  const char* name;
  const char* text;
  int valueCount;
  const double* values;
};

class CLegacyPreset : public virtual ILegacyPreset {
 public:
  CLegacyPreset(int kind, const Containers::IConstValueVector<double>& values, const char* name, const char* text);
  explicit CLegacyPreset(const CLegacyPresetRecord& record);
  explicit CLegacyPreset(const ILegacyPreset& source);
  CLegacyPreset(const CLegacyPreset& source);
  CLegacyPreset& operator=(const CLegacyPreset& source);
  ~CLegacyPreset() override;

  int GetKind() const override { return m_kind; }
  const char* GetName() const override { return m_name; }
  const char* GetText() const override { return m_text; }
  const Containers::IConstValueVector<double>& GetValues() const override { return m_values; }

  void SetKind(int kind) { m_kind = kind; }
  // Each text is replaced by a copy of its own; null clears it.
  void SetName(const char* name);
  void SetText(const char* text);
  CParamsValues& GetValues() { return m_values; }

 private:
  int m_kind;
  char* m_name;
  char* m_text;
  CParamsValues m_values;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
