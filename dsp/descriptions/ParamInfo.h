#pragma once

#include "core/events/EventProvider.h"
#include "core/objects/Ownership.h"
#include "dsp/valuetext/LinearPositionMapper.h"
#include "dsp/descriptions/ObjectInfo.h"
#include "dsp/valuetext/ParamPositionMapper.h"
#include "dsp/valuetext/ParamValueToText.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// Value types of a parameter.
enum EParamType {
  kParamTypeBoolean = 0,
  kParamTypeInteger = 1,  // also enumerations
  kParamTypeReal = 2,     // also any unknown type
  kParamTypeTwoState = 3  // handled as boolean
};

// The description of a numeric parameter: type, range, default, unit, the
// formatter that shows its values and the mapper to normalised positions.
class IConstParamInfo : public virtual IConstObjectInfo {
 public:
  virtual int GetType() const = 0;
  virtual const char* GetUnit() const = 0;
  virtual IParamValueToText* GetValueToText() const = 0;
  virtual IParamPositionMapper* GetPositionMapper() const = 0;
  virtual double GetMin() const = 0;
  virtual double GetDefault() const = 0;
  virtual double GetMax() const = 0;
};

class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo {
 public:
  virtual void SetType(int type) = 0;
  virtual void SetUnit(const char* unit) = 0;
  virtual void SetMin(double min) = 0;
  virtual void SetDefault(double value) = 0;
  virtual void SetMax(double max) = 0;
  virtual void SetValueToText(IParamValueToText* formatter, bool owned) = 0;
  virtual void CopyFrom(const IConstParamInfo& source) = 0;
};

// Texts are owned copies and may be null. Every change fires the changed
// event. The built-in linear mapper always follows type, minimum and maximum
// and serves as the position mapper unless another one is installed.
class CParamInfo : public virtual IParamInfo {
 public:
  // Type 2, range and default 0, empty texts, default formatter.
  CParamInfo();
  // The formatter and the mapper, when given, become owned. Without a
  // formatter one is made: "%.0f" for types 0, 1 and 3, "%.2f" otherwise.
  // Without a mapper the built-in one serves.
  CParamInfo(int type, double min, double max, double defaultValue, const char* name, const char* unit,
             const char* description, IParamValueToText* formatter, IParamPositionMapper* mapper);
  // Copies own clones of the source's formatter and mapper (also when the
  // source used its built-in mapper).
  CParamInfo(const CParamInfo& source);
  explicit CParamInfo(const IConstParamInfo& source);
  // Runs CopyFrom.
  CParamInfo& operator=(const CParamInfo& source);
  CParamInfo& operator=(const IConstParamInfo& source);
  ~CParamInfo() override;

  const char* GetName() const override { return m_name; }
  const char* GetDescription() const override { return m_description; }
  Core::IEventProvider& GetChangedEventProvider() const override { return m_changed; }
  int GetType() const override { return m_type; }
  const char* GetUnit() const override { return m_unit; }
  IParamValueToText* GetValueToText() const override { return m_valueToText.Get(); }
  IParamPositionMapper* GetPositionMapper() const override { return m_positionMapper.Get(); }
  double GetMin() const override { return m_min; }
  double GetDefault() const override { return m_default; }
  double GetMax() const override { return m_max; }

  // The texts notify even when unchanged.
  void SetName(const char* name) override;
  void SetDescription(const char* description) override;
  void SetUnit(const char* unit) override;
  // These notify only when the value changes (a NaN always does).
  void SetType(int type) override;
  void SetMin(double min) override;
  void SetMax(double max) override;
  void SetDefault(double value) override;
  // Replace the formatter or mapper (the old one is deleted when owned and
  // different) and notify.
  void SetValueToText(IParamValueToText* formatter, bool owned) override;
  virtual void SetPositionMapper(IParamPositionMapper* mapper, bool owned);
  // Takes every field, owned clones of the formatter and the mapper, and
  // notifies once.
  void CopyFrom(const IConstParamInfo& source) override;

  const CLinearPositionMapper& GetBuiltInPositionMapper() const { return m_builtInMapper; }

 private:
  void CopyClones(const IConstParamInfo& source);

  int m_type;
  char* m_name;
  char* m_unit;
  char* m_description;
  double m_min;
  double m_max;
  double m_default;
  CLinearPositionMapper m_builtInMapper;
  Core::TOwnership<IParamValueToText> m_valueToText;
  Core::TOwnership<IParamPositionMapper> m_positionMapper;
  mutable Core::CEventProvider m_changed;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
