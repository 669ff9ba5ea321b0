// Counts heap allocations made on the current thread while a counter object
// is alive, and makes one of them fail on request. The global operator new and delete of the executable that links it are
// replaced (in AllocationCounter.cpp) by versions that count when a counter
// is active on the calling thread and otherwise behave as the standard ones.
//
//   CAllocationCounter counter;
//   RunAudioLoop();
//   EXPECT_EQ(counter.GetCount(), 0);
#pragma once

#include <cstdint>

namespace TestSupport {

class CAllocationCounter {
 public:
  CAllocationCounter();
  ~CAllocationCounter();

  CAllocationCounter(const CAllocationCounter&) = delete;
  CAllocationCounter& operator=(const CAllocationCounter&) = delete;

  // Allocations (every form of operator new) made on this thread since this
  // counter was created.
  std::int64_t GetCount() const;

 private:
  std::int64_t m_start;
};

// While alive, the n-th allocation (counting from 1) made on this thread
// fails: the throwing forms of operator new throw std::bad_alloc, the
// nothrow forms answer null. Later allocations succeed again.
//
//   for (int n = 1;; ++n) {
//     CAllocationFailure failure(n);
//     Run();
//     if (!failure.Failed()) break;  // every allocation of Run was tried
//   }
class CAllocationFailure {
 public:
  explicit CAllocationFailure(std::int64_t nth);
  ~CAllocationFailure();

  CAllocationFailure(const CAllocationFailure&) = delete;
  CAllocationFailure& operator=(const CAllocationFailure&) = delete;

  // Whether the allocation was reached and failed.
  bool Failed() const;
};

}  // namespace TestSupport
