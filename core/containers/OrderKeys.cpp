#include "core/containers/OrderKeys.h"

#include <algorithm>

namespace Pollux {
namespace Core {

namespace {

// How far apart keys given at an end lie, so that many items go on top or at
// the bottom before a range is keyed afresh.
constexpr uint64_t kEndSpacing = uint64_t{1} << 24;

}  // namespace

bool COrderKeys::GetKey(const void* item, uint64_t& key) const {
  const auto found = m_keyOf.find(item);
  if (found == m_keyOf.end()) return false;
  key = found->second;
  return true;
}

bool COrderKeys::FreeKey(uint64_t lo, uint64_t hi, bool atBottom, bool atTop, uint64_t& key) {
  if (lo >= hi || hi - lo < 2) return false;
  const uint64_t half = (hi - lo) / 2;
  if (atBottom && !atTop) {
    key = hi - std::min(kEndSpacing, half);
  } else if (atTop && !atBottom) {
    key = lo + std::min(kEndSpacing, half);
  } else {
    key = lo + half;
  }
  return key > lo && key < hi;
}

void COrderKeys::Set(const void* item, uint64_t key) {
  m_byKey[key] = item;
  m_keyOf[item] = key;
}

void COrderKeys::Remove(const void* item) {
  const auto found = m_keyOf.find(item);
  if (found == m_keyOf.end()) return;
  m_byKey.erase(found->second);
  m_keyOf.erase(found);
}

void COrderKeys::Clear() {
  m_byKey.clear();
  m_keyOf.clear();
}

}  // namespace Core
}  // namespace Pollux
