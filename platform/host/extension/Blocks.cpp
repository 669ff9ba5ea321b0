// Relocatable blocks: a handle is the address of the block's master pointer.
#include "platform/host/extension/Extension.h"

#include "hostdriver/Extension.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace {

// Hands out zero-filled memory through handles and keeps the live blocks in a set, so that a
// handle can be checked before use. NewBlock returns the address of a block's data field, which
// BlockOf turns back into the block and looks up in the set. With null or an unknown handle, the
// calls do nothing or return an empty result. One mutex guards the state, and BlockOf needs it
// held.
struct Block {
  char* data = nullptr;  // first, so that the handle is its address
  int32_t size = 0;
  int locks = 0;
  std::string label;  // what the block was made from, for the drawing record
};

struct BlockState {
  std::mutex mutex;
  std::set<Block*> live;
  bool failAllocation = false;
  int preparedRequests = 0;
};

BlockState& Blocks() {
  static BlockState* state = new BlockState;
  return *state;
}

// The block of a handle this library gave out and has not freed; null otherwise.
Block* BlockOf(Handle handle) {
  // The cast yields just an address to compare; nothing is read through it before the set confirms
  // it.
  Block* block = reinterpret_cast<Block*>(handle);
  return Blocks().live.count(block) ? block : nullptr;
}

}  // namespace

namespace HostExtension {

Handle NewBlock(int32_t size) {
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  if (size < 0 || Blocks().failAllocation) return nullptr;
  auto* block = new Block;
  // Size 0 still gets one byte, so a null result means failure alone. The recorded size stays 0.
  block->data = static_cast<char*>(std::calloc(size > 0 ? size : 1, 1));
  if (block->data == nullptr) {
    delete block;
    return nullptr;
  }
  block->size = size;
  Blocks().live.insert(block);
  return &block->data;
}

void LockBlock(Handle handle) {
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  if (Block* block = BlockOf(handle)) ++block->locks;
}

void UnlockBlock(Handle handle) {
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  Block* block = BlockOf(handle);
  // Surplus unlocks stop at 0, so a later lock still counts as one.
  if (block && block->locks > 0) --block->locks;
}

int32_t BlockSize(Handle handle) {
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  Block* block = BlockOf(handle);
  return block ? block->size : 0;
}

void FreeBlock(Handle handle) {
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  if (Block* block = BlockOf(handle)) {
    Blocks().live.erase(block);
    std::free(block->data);
    delete block;
  }
}

void LabelBlock(Handle handle, const std::string& label) {
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  if (Block* block = BlockOf(handle)) block->label = label;
}

std::string BlockLabel(Handle handle) {
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  const Block* block = BlockOf(handle);
  return block ? block->label : std::string();
}

void PrepareRequestBlock(Handle handle) {
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  if (BlockOf(handle)) ++Blocks().preparedRequests;
}

}  // namespace HostExtension

namespace HostTestDriver {

void FailBlockAllocation(bool fail) {
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  Blocks().failAllocation = fail;
}

int LiveBlockCount() {
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  return static_cast<int>(Blocks().live.size());
}

int PreparedRequestBlockCount() {
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  return Blocks().preparedRequests;
}

// Blocks still live are kept, and so are their handles and their count.
void ResetBlocks() {
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  Blocks().failAllocation = false;
  Blocks().preparedRequests = 0;
}

}  // namespace HostTestDriver
