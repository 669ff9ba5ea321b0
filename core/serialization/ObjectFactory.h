#pragma once

#include "core/serialization/ObjectsFactory.h"

#include <cstring>
#include <new>

namespace Pollux {
namespace Runtime {

// The factory of one creatable class for one interface. Class names its own id
// with a static ClassId() (the same text its GetClassId returns) and Interface
// its id with a static InterfaceId(); the factory creates a default-constructed
// Class only when both requested ids match these texts exactly.
template <class Class, class Interface>
class TObjectFactory : public virtual IObjectFactory {
 public:
  void* Create(const char* classId, const char* interfaceId) override {
    if (!classId || std::strcmp(classId, Class::ClassId()) != 0) return nullptr;
    if (!interfaceId || std::strcmp(interfaceId, Interface::InterfaceId()) != 0) return nullptr;
    try {
      Interface* object = new Class();
      return static_cast<void*>(object);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
};

// Start-up registration of TObjectFactory<Class, Interface>. Explicitly
// instantiating the template in the class's source file
//     template class Pollux::Runtime::TStaticFactory<Class, Interface>;
// defines the exported flag `registered`, whose initialisation registers the
// factory while the library loads. The flag is true when the registration
// succeeded; nothing reads it.
template <class Class, class Interface>
class TStaticFactory {
 public:
  static const bool registered;

  // The factory instance, built on first use and destroyed at exit.
  static IObjectFactory& GetFactory() {
    static TObjectFactory<Class, Interface> factory;
    return factory;
  }
};

template <class Class, class Interface>
const bool TStaticFactory<Class, Interface>::registered =
    RegisterObjectFactory(Class::ClassId(), Interface::InterfaceId(), &TStaticFactory<Class, Interface>::GetFactory());

}  // namespace Runtime
}  // namespace Pollux
