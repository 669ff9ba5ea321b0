/*
 * Wraps a heap-allocated std::map and turns its allocation failures into the 16-bit value -1;
 * CKeyedObjectTable forwards to it.
 */
#include "host/library/containers/VoidPtrMap.h"

#include <cinttypes>
#include <cstdio>
#include <new>

namespace {
const int16_t kAllocationFailed = -1;
}

CVoidPtrMap::CVoidPtrMap() : m_tree(new (std::nothrow) std::map<int32_t, void*>) {
  if (m_tree == nullptr) throw kAllocationFailed;
}

CVoidPtrMap::~CVoidPtrMap() { delete m_tree; }

void* CVoidPtrMap::Find(int32_t key) const {
  auto it = m_tree->find(key);
  // A stored null and an absent key look the same to the caller.
  return it != m_tree->end() ? it->second : nullptr;
}

void CVoidPtrMap::Set(int32_t key, void* pointer) {
  try {
    (*m_tree)[key] = pointer;
  } catch (const std::bad_alloc&) {
    // Callers catch an int16_t, so std::bad_alloc must not pass through here.
    throw kAllocationFailed;
  }
}

void CVoidPtrMap::Remove(int32_t key) { m_tree->erase(key); }

void CVoidPtrMap::Dump() const {
  if (m_tree == nullptr) return;
  std::printf("Dumping CVoidPtrMap  0x%08" PRIXPTR "\n", reinterpret_cast<uintptr_t>(this));
  for (const auto& entry : *m_tree) {
    const intptr_t value = reinterpret_cast<intptr_t>(entry.second);
    std::printf(" item:  key: %d (0x%x)  value: %" PRIdPTR " (0x%" PRIxPTR ")\n", static_cast<int>(entry.first),
                static_cast<unsigned>(entry.first), value, static_cast<uintptr_t>(value));
  }
}

void CKeyedObjectTable::Set(int32_t key, void* object) {
  // With null refused, a null from the table's Find can only mean that the key is absent.
  if (object == nullptr) throw kAllocationFailed;
  m_map.Set(key, object);
}
