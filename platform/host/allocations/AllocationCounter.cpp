/*
 * Replaces the global operator new and delete so that allocations can be counted, and one of them
 * made to fail, on the current thread. The operator new forms lead through Admit, which updates
 * the thread's counters and decides whether memory is requested at all. The two TestSupport
 * classes switch this on in their constructors and off in their destructors, so create, read and
 * destroy each object on the same thread.
 */
#include "platform/host/allocations/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread: how many counters are alive, and the running total of
// allocations seen while at least one was.
thread_local int t_activeCounters = 0;
// Not reset between counters: each one remembers its starting total, which lets counters nest.
thread_local std::int64_t t_allocations = 0;
// Allocations left before the one that fails (0: none fails), and whether
// it failed.
thread_local std::int64_t t_untilFailure = 0;
thread_local bool t_failed = false;

// Counts the allocation; false when it is the one made to fail.
bool Admit() {
  // The allocation that is made to fail is still counted.
  if (t_activeCounters > 0) ++t_allocations;
  // With 3 left, two allocations pass and the third brings the number to 0 and fails; at 0 the
  // countdown is off and later ones pass.
  if (t_untilFailure > 0 && --t_untilFailure == 0) {
    t_failed = true;
    return false;
  }
  return true;
}

void* Allocate(std::size_t size) {
  if (!Admit()) return nullptr;
  // malloc(0) may return null, which would look like a failed allocation.
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (!Admit()) return nullptr;
  std::size_t align = static_cast<std::size_t>(alignment);
  if (align < sizeof(void*)) align = sizeof(void*);
  // aligned_alloc wants a size that is a multiple of the alignment.
  std::size_t rounded = (size + align - 1) / align * align;
  // A size of 20 at alignment 16 rounds up to 32; size 0 stays 0 and gets one whole unit instead.
  if (rounded == 0) rounded = align;
  return std::aligned_alloc(align, rounded);
}

void* AllocateOrThrow(std::size_t size) {
  void* p = Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
  void* p = AllocateAligned(size, alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace TestSupport {

CAllocationCounter::CAllocationCounter() : m_start(t_allocations) { ++t_activeCounters; }

CAllocationCounter::~CAllocationCounter() { --t_activeCounters; }

std::int64_t CAllocationCounter::GetCount() const { return t_allocations - m_start; }

// The thread has a single countdown, so a second object replaces the first one's, and destroying
// either one stops it.
CAllocationFailure::CAllocationFailure(std::int64_t nth) {
  t_untilFailure = nth > 0 ? nth : 0;
  t_failed = false;
}

CAllocationFailure::~CAllocationFailure() { t_untilFailure = 0; }

bool CAllocationFailure::Failed() const { return t_failed; }

}  // namespace TestSupport

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAlignedOrThrow(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAlignedOrThrow(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}

// free takes memory from both malloc and aligned_alloc, so the size and alignment arguments are
// not needed.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
