#pragma once

#include "core/text/CharString.h"
#include "core/events/EventProvider.h"
#include "dsp/descriptions/ObjectInfo.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// A product: manufacturer, name, short name, version, copyright and
// description.
class IConstProductInfo : public virtual IConstObjectInfo {
 public:
  virtual const char* GetManufacturer() const = 0;
  // The short name, or the name when the short name is empty.
  virtual const char* GetShortName() const = 0;
  virtual const char* GetVersion() const = 0;
  virtual const char* GetCopyright() const = 0;
};

// Name, version, copyright and description are owned texts that may be null;
// manufacturer and short name are framework strings.
class CProductInfo : public virtual IConstProductInfo {
 public:
  CProductInfo(const char* manufacturer, const char* name, const char* version, const char* copyright,
               const char* description);
  explicit CProductInfo(const IConstProductInfo& source);
  CProductInfo(const CProductInfo& source);
  CProductInfo& operator=(const CProductInfo&) = delete;
  ~CProductInfo() override;

  const char* GetName() const override { return m_name; }
  const char* GetDescription() const override { return m_description; }
  Core::IEventProvider& GetChangedEventProvider() const override { return m_changed; }
  const char* GetManufacturer() const override { return m_manufacturer.GetCString(); }
  const char* GetShortName() const override;
  const char* GetVersion() const override { return m_version; }
  const char* GetCopyright() const override { return m_copyright; }

  // Notify only when the text changes.
  void SetManufacturer(const char* manufacturer);
  void SetShortName(const char* shortName);
  // Replace the text (null allowed) and notify every time.
  void SetName(const char* name);
  void SetVersion(const char* version);
  void SetCopyright(const char* copyright);
  void SetDescription(const char* description);

  // Every field through its setter (short name from the source's
  // GetShortName), then one more notification.
  void CopyFrom(const IConstProductInfo& source);

 private:
  Core::CCharString m_manufacturer;
  char* m_name;
  char* m_version;
  char* m_copyright;
  char* m_description;
  Core::CCharString m_shortName;
  mutable Core::CEventProvider m_changed;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
