// Lets an owner that only knows IDestroy delete an object of any type.
#pragma once

#include "core/objects/Destroy.h"

namespace Pollux {
namespace CoreUtilities {

template <class T>
class TDestroyAdapter : public virtual Core::IDestroy {
 public:
  // Takes ownership of object (may be null).
  explicit TDestroyAdapter(T* object) : m_object(object) {}
  TDestroyAdapter(const TDestroyAdapter&) = delete;
  TDestroyAdapter& operator=(const TDestroyAdapter&) = delete;
  ~TDestroyAdapter() override { delete m_object; }

  T* Get() const { return m_object; }

 private:
  T* m_object;
};

}  // namespace CoreUtilities
}  // namespace Pollux
