// Global and local memory blocks, and atoms. Blocks live in one table, so a handle that
// names no block fails instead of reaching stray memory.
#include <windows.h>

#include "testdriver/Kernel.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

struct Block {
  std::unique_ptr<uint8_t[]> bytes;
  SIZE_T size = 0;
  bool moveable = false;
  UINT locks = 0;
};

struct Table {
  std::mutex mutex;
  std::unordered_map<uintptr_t, Block> blocks;  // by handle
  uintptr_t nextSerial = 1;
};

// Never destroyed, so that blocks can still be freed from static destructors.
Table& Blocks() {
  static Table* table = new Table;
  return *table;
}

Block* FindLocked(Table& table, HGLOBAL memory) {
  auto found = table.blocks.find(reinterpret_cast<uintptr_t>(memory));
  if (found == table.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &found->second;
}

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (flags & ~static_cast<UINT>(GMEM_MOVEABLE | GMEM_ZEROINIT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Block block;
  // A block of 0 bytes still has memory of its own, so its handle is unique.
  block.bytes.reset((flags & GMEM_ZEROINIT) ? new (std::nothrow) uint8_t[bytes ? bytes : 1]()
                                            : new (std::nothrow) uint8_t[bytes ? bytes : 1]);
  if (!block.bytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  block.size = bytes;
  block.moveable = (flags & GMEM_MOVEABLE) != 0;
  Table& table = Blocks();
  std::lock_guard<std::mutex> lock(table.mutex);
  // Movable handles end in 6: window handles end in 2, GDI handles in A and
  // kernel handles are multiples of 4.
  const uintptr_t handle =
      block.moveable ? (table.nextSerial++ << 4) | 0x6 : reinterpret_cast<uintptr_t>(block.bytes.get());
  table.blocks.emplace(handle, std::move(block));
  return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID WINAPI GlobalLock(HGLOBAL memory) {
  Table& table = Blocks();
  std::lock_guard<std::mutex> lock(table.mutex);
  Block* block = FindLocked(table, memory);
  if (!block) return nullptr;
  if (block->moveable) ++block->locks;
  return block->bytes.get();
}

BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
  Table& table = Blocks();
  std::lock_guard<std::mutex> lock(table.mutex);
  Block* block = FindLocked(table, memory);
  if (!block) return FALSE;
  if (block->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  --block->locks;
  if (block->locks > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

SIZE_T WINAPI GlobalSize(HGLOBAL memory) {
  Table& table = Blocks();
  std::lock_guard<std::mutex> lock(table.mutex);
  Block* block = FindLocked(table, memory);
  return block ? block->size : 0;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory) {
  Table& table = Blocks();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (table.blocks.erase(reinterpret_cast<uintptr_t>(memory)) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  return nullptr;
}

ATOM WINAPI GlobalDeleteAtom(ATOM) { return 0; }

// Local memory is the same heap.
HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) { return GlobalAlloc(flags, bytes); }
LPVOID WINAPI LocalLock(HLOCAL memory) { return GlobalLock(memory); }
BOOL WINAPI LocalUnlock(HLOCAL memory) { return GlobalUnlock(memory); }
HLOCAL WINAPI LocalFree(HLOCAL memory) { return GlobalFree(memory); }

namespace Win32TestDriver {

int CountGlobalBlocks() {
  Table& table = Blocks();
  std::lock_guard<std::mutex> lock(table.mutex);
  return static_cast<int>(table.blocks.size());
}

}  // namespace Win32TestDriver
