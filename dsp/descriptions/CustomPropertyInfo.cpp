/*
 * Keeps a property's two texts and a default value that the object owns through a raw pointer. The
 * constructors and both replacing paths store a new value or a clone, and the destructor deletes
 * the last one. The setters and CopyFrom notify after the new state is in place, so a listener
 * reads the finished description.
 */
#include "dsp/descriptions/CustomPropertyInfo.h"

#include "dsp/filters/EmptyDynamicPropertyValue.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

CCustomPropertyInfo::CCustomPropertyInfo(const char* name, const char* description)
    : m_name(name), m_description(description), m_default(new CEmptyDynamicPropertyValue()) {}

// The cast selects the interface constructor; without it this constructor would delegate to
// itself.
CCustomPropertyInfo::CCustomPropertyInfo(const CCustomPropertyInfo& source)
    : CCustomPropertyInfo(static_cast<const IConstCustomPropertyInfo&>(source)) {}

CCustomPropertyInfo::CCustomPropertyInfo(const IConstCustomPropertyInfo& source)
    : m_name(source.GetName()), m_description(source.GetDescription()), m_default(source.GetDefaultValue().Clone()) {}

CCustomPropertyInfo& CCustomPropertyInfo::operator=(const CCustomPropertyInfo& source) {
  CopyFrom(source);
  return *this;
}

CCustomPropertyInfo& CCustomPropertyInfo::operator=(const IConstCustomPropertyInfo& source) {
  CopyFrom(source);
  return *this;
}

CCustomPropertyInfo::~CCustomPropertyInfo() { delete m_default; }

void CCustomPropertyInfo::SetName(const char* name) {
  m_name.SetText(name);
  m_changed.Notify();
}

void CCustomPropertyInfo::SetDescription(const char* description) {
  m_description.SetText(description);
  m_changed.Notify();
}

void CCustomPropertyInfo::SetDefaultValue(const IDynamicPropertyValue& value) {
  // Cloned before the delete because the argument may be the current default, as in
  // SetDefaultValue(GetDefaultValue()).
  IDynamicPropertyValue* copy = value.Clone();
  delete m_default;
  m_default = copy;
  m_changed.Notify();
}

void CCustomPropertyInfo::CopyFrom(const IConstCustomPropertyInfo& source) {
  if (&source != this) {
    m_description.SetText(source.GetDescription());
    m_name.SetText(source.GetName());
    IDynamicPropertyValue* copy = source.GetDefaultValue().Clone();
    delete m_default;
    m_default = copy;
  }
  // Outside the check on purpose of the contract: copying an object onto itself, also through
  // either assignment, changes nothing but still notifies.
  m_changed.Notify();
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
