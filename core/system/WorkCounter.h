// A count of some work done, for the whole process and every thread since
// the last reset, that tests read to show what a change costs.
#pragma once

#include <atomic>
#include <cstdint>

namespace Pollux {
namespace Core {

class CWorkCounter {
 public:
  uint64_t Count() const { return m_count.load(std::memory_order_relaxed); }
  void Reset() { m_count.store(0, std::memory_order_relaxed); }
  void Add(uint64_t work) { m_count.fetch_add(work, std::memory_order_relaxed); }

 private:
  std::atomic<uint64_t> m_count{0};
};

}  // namespace Core
}  // namespace Pollux
