// Indexed access to objects seen through an interface I. Indexes run from 0
// to GetCount() - 1; callers ask the count first.
#pragma once

#include "core/containers/Count.h"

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
