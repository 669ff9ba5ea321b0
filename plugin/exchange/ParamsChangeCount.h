// A parameter collection that counts the changes of its values, so that the
// audio thread can tell with one load whether any value moved since it last
// looked. The count moves (release) after the new value is stored; a reader
// that loads it (acquire) before reading the values sees every value stored
// before the count it read, and a later change moves the count again.
#pragma once

#include <atomic>
#include <cstdint>

namespace Pollux {
namespace Audio {
namespace Plugin {

class IParamsChangeCount {
 public:
  // Lives as long as the collection.
  virtual const std::atomic<uint32_t>& GetChangeCount() const = 0;

 protected:
  ~IParamsChangeCount() = default;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
