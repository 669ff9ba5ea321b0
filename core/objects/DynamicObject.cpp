/*
 * Keeps each attached holder in a map keyed by identifier; lookups go through the holder to its
 * object, so null can mean no entry or a holder of null.
 */
#include "core/objects/DynamicObject.h"

namespace Pollux {
namespace Runtime {

bool CDynamicObject::AddProperty(Core::IVoid* property, const char* id) {
  std::unique_ptr<Core::IVoid> holder(property);
  if (holder == nullptr || id == nullptr) return false;
  // A refused holder still dies here, as a unique_ptr owns it throughout.
  return m_properties.Insert(id, std::move(holder)).second;
}

void CDynamicObject::RemoveProperty(const char* id) {
  if (id != nullptr) m_properties.Erase(id);
}

const void* CDynamicObject::GetProperty(const char* id) const {
  if (id == nullptr) return nullptr;
  const std::unique_ptr<Core::IVoid>* holder = m_properties.Find(id);
  // The cast selects the const GetPointer.
  return holder != nullptr ? static_cast<const Core::IVoid&>(**holder).GetPointer() : nullptr;
}

void* CDynamicObject::GetProperty(const char* id) {
  if (id == nullptr) return nullptr;
  std::unique_ptr<Core::IVoid>* holder = m_properties.Find(id);
  return holder != nullptr ? (*holder)->GetPointer() : nullptr;
}

}  // namespace Runtime
}  // namespace Pollux
