// Indexed access to objects seen through an interface I. Indexes run from 0
// to GetCount() - 1; callers ask the count first.
#pragma once

#include "core/containers/Count.h"

#include <type_traits>

namespace Pollux {
namespace Containers {

template <class I>
class IConstVector : public virtual IConstCount {
 public:
  virtual const I* GetAt(int index) const = 0;
};

template <class I>
class IVector : public virtual IConstVector<I> {
 public:
  using IConstVector<I>::GetAt;
  virtual I* GetAt(int index) = 0;
};

// The element access of a concrete vector shown through Base (IConstVector<I>
// or IVector<I>): both GetAt forms answer Derived's `I* ElementAt(int) const`.
// The mutable form overrides IVector's where Base has it and is the
// concrete vector's own otherwise.
template <class Derived, class I, class Base, bool = std::is_base_of<IVector<I>, Base>::value>
class TVectorAccess : public virtual Base {
 public:
  const I* GetAt(int index) const override { return Self().ElementAt(index); }
  I* GetAt(int index) { return Self().ElementAt(index); }

 private:
  const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

template <class Derived, class I, class Base>
class TVectorAccess<Derived, I, Base, true> : public virtual Base {
 public:
  const I* GetAt(int index) const override { return Self().ElementAt(index); }
  I* GetAt(int index) override { return Self().ElementAt(index); }

 private:
  const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

// Passes elements and values through unchanged (a pointer converts to a
// pointer to one of its bases).
struct TIdentityConverter {
  template <class X>
  static X&& Convert(X&& x) {
    return static_cast<X&&>(x);
  }
};

}  // namespace Containers
}  // namespace Pollux
