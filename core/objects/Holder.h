// Base classes that hold one member by value. A class that must hand one of
// its other bases a reference to an object it owns derives from the holder
// first: the member is then built before those bases and destroyed after
// them. N tells apart several holders of the same type in one class.
#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

namespace Pollux {
namespace Core {

template <class T, int N = 0>
class THolder {
 public:
  template <class... Args, class = std::enable_if_t<std::is_constructible<T, Args&&...>::value>>
  explicit THolder(Args&&... args) : m_held(std::forward<Args>(args)...) {}
  virtual ~THolder() = default;

  T& GetHeld() { return m_held; }
  const T& GetHeld() const { return m_held; }

 protected:
  T m_held;
};

// A holder whose owner is shared by reference count: the count starts at 1,
// and the Release that takes it to 0 deletes the owner (which must then have
// been made with new). The count is atomic, so references may be taken and
// dropped on any thread.
template <class T, int N = 0>
class TRefHolder : public THolder<T, N> {
 public:
  template <class... Args, class = std::enable_if_t<std::is_constructible<T, Args&&...>::value>>
  explicit TRefHolder(Args&&... args) : THolder<T, N>(std::forward<Args>(args)...) {}
  TRefHolder(const TRefHolder&) = delete;
  TRefHolder& operator=(const TRefHolder&) = delete;

  void AddRef() { m_count.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int GetRefCount() const { return m_count.load(std::memory_order_acquire); }

 private:
  std::atomic<int> m_count{1};
};

}  // namespace Core
}  // namespace Pollux
