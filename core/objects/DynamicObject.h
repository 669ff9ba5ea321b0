// An object to which other objects are attached at run time under an
// identifier text (usually the braced GUID text of an interface) and found
// again by it.
#pragma once

#include <memory>

#include "core/objects/Ownership.h"
#include "core/timers/RefreshTime.h"
#include "core/text/TextKeyMap.h"

namespace Pollux {
namespace Runtime {

class IDynamicObject {
 public:
  // The object attached under id, or null; the caller converts it to the
  // type the identifier stands for.
  virtual const void* GetProperty(const char* id) const = 0;
  virtual void* GetProperty(const char* id) = 0;
  virtual ~IDynamicObject() = default;
};

class CDynamicObject : public virtual IDynamicObject {
 public:
  CDynamicObject() = default;
  CDynamicObject(const CDynamicObject&) = delete;
  CDynamicObject& operator=(const CDynamicObject&) = delete;
  ~CDynamicObject() override = default;

  // Attaches property (a holder the object now owns) under a copy of id.
  // When id is null or already present, or property is null, the holder is
  // destroyed at once and false is returned: the caller never keeps it.
  bool AddProperty(Core::IVoid* property, const char* id);
  // Attaches object, held by a TOwnership with the given flag.
  template <class T>
  bool AddObjectProperty(T* object, bool owned, const char* id) {
    return AddProperty(new Core::TOwnership<T>(object, owned), id);
  }
  // Attaches a refresh-time object under the refresh-time interface id.
  bool AddRefreshTimeProperty(Core::IRefreshTime* refreshTime, bool owned) {
    return AddObjectProperty(refreshTime, owned, kRefreshTimeId);
  }
  static constexpr const char* kRefreshTimeId = "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}";

  // Destroys the holder attached under id, if any.
  void RemoveProperty(const char* id);

  const void* GetProperty(const char* id) const override;
  void* GetProperty(const char* id) override;
  int GetPropertyCount() const { return m_properties.GetCount(); }

 private:
  CoreUtilities::TTextKeyMap<std::unique_ptr<Core::IVoid>> m_properties;
};

}  // namespace Runtime
}  // namespace Pollux
