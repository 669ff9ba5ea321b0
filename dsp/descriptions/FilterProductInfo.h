#pragma once

#include "core/text/CharString.h"
#include "core/events/EventProvider.h"
#include "dsp/descriptions/ProductInfo.h"

namespace Pollux {
namespace Audio {
namespace DSP {

// A filter's product description, with a kind number.
class IConstFilterProductInfo : public virtual DataModel::Objects::IConstProductInfo {
 public:
  virtual int GetKind() const = 0;
};

class CFilterProductInfo : public virtual IConstFilterProductInfo {
 public:
  CFilterProductInfo(const char* manufacturer, const char* name, const char* version, const char* copyright,
                     const char* description, int kind, const char* shortName);
  CFilterProductInfo(const CFilterProductInfo& source);
  explicit CFilterProductInfo(const IConstFilterProductInfo& source);
  CFilterProductInfo& operator=(const CFilterProductInfo&) = delete;

  const char* GetName() const override { return m_name.GetCString(); }
  const char* GetDescription() const override { return m_description.GetCString(); }
  Core::IEventProvider& GetChangedEventProvider() const override { return m_changed; }
  const char* GetManufacturer() const override { return m_manufacturer.GetCString(); }
  // The short name, or the name when the short name is empty.
  const char* GetShortName() const override;
  const char* GetVersion() const override { return m_version.GetCString(); }
  const char* GetCopyright() const override { return m_copyright.GetCString(); }
  int GetKind() const override { return m_kind; }

  // Each notifies only when the value changes.
  void SetManufacturer(const char* text);
  void SetName(const char* text);
  void SetShortName(const char* text);
  void SetVersion(const char* text);
  void SetCopyright(const char* text);
  void SetDescription(const char* text);
  void SetKind(int kind);

  // Takes every field that differs (each change notifies; the short name
  // from the source's GetShortName), then notifies once more.
  void CopyFrom(const IConstFilterProductInfo& source);

 private:
  bool Replace(Core::CCharString& field, const char* text);

  Core::CCharString m_manufacturer;
  Core::CCharString m_name;
  Core::CCharString m_shortName;
  Core::CCharString m_version;
  Core::CCharString m_copyright;
  Core::CCharString m_description;
  int m_kind;
  mutable Core::CEventProvider m_changed;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
