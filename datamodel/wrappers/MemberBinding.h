#pragma once

// Binding an owner's member functions for the wrappers that publish an
// ordinary object's values and operations: a member of the owner's class or
// of any of its bases (const or not), or nothing (null) where the wrapper
// makes the member optional.

#include <cstddef>

#include "core/events/Command.h"

namespace Pollux {
namespace DataModel {
namespace Detail {

// Binds a member function of the owner's class or of one of its bases to the
// owner; an unbound result for a null owner or a null operation.
template <class R, class... A>
struct TBind {
  using Bound = Core::Detail::TBoundMember<R, A...>;
  template <class O, class U>
  static Bound Make(O* owner, R (U::*member)(A...)) {
    if (owner == nullptr || member == nullptr) return Bound();
    U* object = owner;
    return Bound(object, member);
  }
  template <class O, class U>
  static Bound Make(O* owner, R (U::*member)(A...) const) {
    if (owner == nullptr || member == nullptr) return Bound();
    const U* object = owner;
    return Bound(object, member);
  }
  template <class O>
  static Bound Make(O*, std::nullptr_t) {
    return Bound();
  }
};

}  // namespace Detail
}  // namespace DataModel
}  // namespace Pollux
