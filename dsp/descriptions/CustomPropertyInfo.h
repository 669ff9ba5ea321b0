#pragma once

#include "core/text/CharString.h"
#include "core/events/EventProvider.h"
#include "dsp/filters/DynamicPropertyValue.h"
#include "dsp/descriptions/ObjectInfo.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// The description of a custom property: name, description and default value.
class IConstCustomPropertyInfo : public virtual IConstObjectInfo {
 public:
  virtual const IDynamicPropertyValue& GetDefaultValue() const = 0;
};

// Holds its own default value, never null: an empty value unless set.
class CCustomPropertyInfo : public virtual IConstCustomPropertyInfo {
 public:
  CCustomPropertyInfo(const char* name = nullptr, const char* description = nullptr);
  CCustomPropertyInfo(const CCustomPropertyInfo& source);
  explicit CCustomPropertyInfo(const IConstCustomPropertyInfo& source);
  CCustomPropertyInfo& operator=(const CCustomPropertyInfo& source);
  CCustomPropertyInfo& operator=(const IConstCustomPropertyInfo& source);
  ~CCustomPropertyInfo() override;

  const char* GetName() const override { return m_name.GetCString(); }
  const char* GetDescription() const override { return m_description.GetCString(); }
  Core::IEventProvider& GetChangedEventProvider() const override { return m_changed; }
  const IDynamicPropertyValue& GetDefaultValue() const override { return *m_default; }

  // Each replaces and notifies.
  void SetName(const char* name);
  void SetDescription(const char* description);
  // Holds a clone of the value.
  void SetDefaultValue(const IDynamicPropertyValue& value);

  // Takes description, name and a clone of the default value; notifies once.
  void CopyFrom(const IConstCustomPropertyInfo& source);

 private:
  Core::CCharString m_name;
  Core::CCharString m_description;
  mutable Core::CEventProvider m_changed;
  IDynamicPropertyValue* m_default;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
