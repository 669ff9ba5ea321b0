// The host's memory as the plug-in sees it: the shared scratch area and the
// pointers the host hands out for the plug-in to give back.
#include "platform/host/extension/Extension.h"

#include "hostdriver/Extension.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace {

struct MemoryState {
  std::mutex mutex;
  unsigned char scratch[32] = {};
  std::set<void*> live;
  int disposed = 0;
};

MemoryState& Memory() {
  static MemoryState* state = new MemoryState;
  return *state;
}

}  // namespace

namespace HostExtension {

void* ScratchArea() { return Memory().scratch; }

void* NewPointer(int32_t size) {
  if (size < 0) return nullptr;
  void* pointer = std::calloc(size > 0 ? size : 1, 1);
  if (pointer == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(Memory().mutex);
  Memory().live.insert(pointer);
  return pointer;
}

// Only pointers this library handed out are freed; any other is counted and
// left alone, where the real host would corrupt its heap.
void DisposePointer(void* pointer) {
  std::lock_guard<std::mutex> lock(Memory().mutex);
  ++Memory().disposed;
  if (Memory().live.erase(pointer) > 0) std::free(pointer);
}

}  // namespace HostExtension

namespace HostTestDriver {

int LivePointerCount() {
  std::lock_guard<std::mutex> lock(Memory().mutex);
  return static_cast<int>(Memory().live.size());
}

int DisposedPointerCount() {
  std::lock_guard<std::mutex> lock(Memory().mutex);
  return Memory().disposed;
}

void ResetMemory() {
  std::lock_guard<std::mutex> lock(Memory().mutex);
  std::memset(Memory().scratch, 0, sizeof Memory().scratch);
  Memory().disposed = 0;
}

}  // namespace HostTestDriver
