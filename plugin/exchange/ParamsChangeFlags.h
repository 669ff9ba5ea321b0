// A parameter collection that flags which of its values changed, so that the
// audio thread can tell with one load whether any value moved since it last
// looked, and read only those that did. Bit k stands for the parameter at
// index k, bit 63 for every parameter from index 63 on. A writer stores the
// new value first, then sets the bit (release); the reader takes the bits
// (exchanging 0, acquire) before it reads the values, so it sees every value
// stored before the bits it took, and a later change sets its bit again.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace Pollux {
namespace Audio {
namespace Plugin {

class IParamsChangeFlags {
 public:
  static constexpr int kLastFlag = 63;
  static uint64_t FlagOf(int index) { return uint64_t(1) << std::min(std::max(index, 0), kLastFlag); }

  // Lives as long as the collection.
  virtual std::atomic<uint64_t>& GetChangeFlags() const = 0;

 protected:
  ~IParamsChangeFlags() = default;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
