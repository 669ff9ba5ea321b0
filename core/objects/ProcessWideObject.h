// A process-wide object that its first user makes and library unload gives
// back. It is reached through an atomic pointer, not a static object, so
// that a user running from a static destructor after the unload finds none
// instead of one destroyed under it, and the pointer itself needs no
// destruction.
#pragma once

#include <atomic>

namespace Pollux {
namespace Core {

template <class T>
class TProcessWideObject {
 public:
  constexpr TProcessWideObject() = default;
  TProcessWideObject(const TProcessWideObject&) = delete;
  TProcessWideObject& operator=(const TProcessWideObject&) = delete;

  // The object, or null while none is made.
  T* Existing() const { return m_object.load(std::memory_order_acquire); }

  // The object, made when there is none; of two threads making it at once,
  // one object stays.
  T& Made() {
    T* object = Existing();
    if (object) return *object;
    T* made = new T;
    if (m_object.compare_exchange_strong(object, made, std::memory_order_acq_rel)) return *made;
    delete made;  // another thread made it first
    return *object;
  }

  // Takes the object out for the caller to delete; later users find none,
  // or make another.
  T* Take() { return m_object.exchange(nullptr, std::memory_order_acq_rel); }

 private:
  std::atomic<T*> m_object{nullptr};
};

}  // namespace Core
}  // namespace Pollux
