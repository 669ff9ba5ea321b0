/*
 * Implements the basic name and description pair, whose setters and CopyFrom write the texts first
 * and notify afterwards. Assignment and Assign both go through the virtual CopyFrom, so an
 * override in a derived class takes part in them.
 */
#include "dsp/descriptions/ObjectInfo.h"

namespace Pollux {
namespace DataModel {

CObjectInfo::CObjectInfo(const char* name, const char* description) : m_name(name), m_description(description) {}

CObjectInfo::CObjectInfo(const CObjectInfo& other)
    : IConstObjectInfo(),
      IObjectInfo(),
      m_name(other.m_name.GetCString()),
      m_description(other.m_description.GetCString()) {}

CObjectInfo& CObjectInfo::operator=(const CObjectInfo& other) {
  // Self-assignment stays silent, whereas a direct CopyFrom of the object onto itself still
  // notifies.
  if (this != &other) CopyFrom(other);
  return *this;
}

void CObjectInfo::SetName(const char* name) {
  m_name.SetText(name);
  m_changed.Notify();
}

void CObjectInfo::SetDescription(const char* description) {
  m_description.SetText(description);
  m_changed.Notify();
}

void CObjectInfo::CopyFrom(const IConstObjectInfo& source) {
  if (&source != this) {
    m_name.SetText(source.GetName());
    m_description.SetText(source.GetDescription());
  }
  m_changed.Notify();
}

CObjectInfo* CObjectInfo::Assign(const IConstObjectInfo* source) {
  if (source != nullptr) CopyFrom(*source);
  return this;
}

}  // namespace DataModel
}  // namespace Pollux
