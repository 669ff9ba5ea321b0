// Keys that follow an order the items are placed in: an item placed between
// two neighbours gets a key strictly between theirs, so comparing keys
// compares places. When no key is free there, the items of the smallest
// aligned range of keys around the place that is sparse enough are keyed
// afresh, evenly spread over it. A range of 2^i keys is sparse enough while
// it holds at most (4/3)^i items, so the keys a placement changes stay few
// in the long run, whatever the order of the placements: placing again and
// again at one place changes about as many keys per placement as placing
// at random.
//
// Keys lie between 1 and UINT64_MAX - 1; 0 and UINT64_MAX are left free for
// callers to use as "below all" and "above all".
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <unordered_map>
#include <vector>

namespace Pollux {
namespace Core {

class COrderKeys {
 public:
  COrderKeys() = default;
  COrderKeys(const COrderKeys&) = delete;
  COrderKeys& operator=(const COrderKeys&) = delete;

  size_t Size() const { return m_keyOf.size(); }
  bool GetKey(const void* item, uint64_t& key) const;

  // Places item just above below and just below above (null: at that end;
  // both must hold keys, with nothing else between them but item itself).
  // An item already between them keeps its key. rekeyed(item, key) hears of
  // each key that changes, item's own included. Answers the items looked at.
  template <class Rekeyed>
  uint64_t Place(const void* item, const void* below, const void* above, Rekeyed&& rekeyed);

  void Remove(const void* item);
  void Clear();

 private:
  // Where a new key goes: lo and hi are the neighbours' keys (0 and
  // UINT64_MAX for the ends); false when none is free.
  static bool FreeKey(uint64_t lo, uint64_t hi, bool atBottom, bool atTop, uint64_t& key);
  void Set(const void* item, uint64_t key);

  std::map<uint64_t, const void*> m_byKey;
  std::unordered_map<const void*, uint64_t> m_keyOf;
};

template <class Rekeyed>
uint64_t COrderKeys::Place(const void* item, const void* below, const void* above, Rekeyed&& rekeyed) {
  uint64_t lo = 0, hi = UINT64_MAX;
  if (below && !GetKey(below, lo)) below = nullptr;
  if (above && !GetKey(above, hi)) above = nullptr;
  uint64_t key = 0;
  if (GetKey(item, key)) {
    if (key > lo && key < hi) return 0;
    Remove(item);
  }
  if (FreeKey(lo, hi, below == nullptr, above == nullptr, key)) {
    Set(item, key);
    rekeyed(item, key);
    return 0;
  }
  // The smallest aligned range around the place that is sparse enough once
  // item is in it, with at least two keys for each of its items, so that no
  // key lands on 0 or UINT64_MAX. The range holds the neighbour it is
  // aligned on: below when there is one, else above. Each wider range holds
  // the narrower one, so its items are counted outwards, each once.
  const uint64_t anchor = below ? lo : hi;
  auto first = m_byKey.find(anchor);
  auto end = std::next(first);
  size_t count = 1;
  unsigned __int128 size = 2;
  uint64_t base = 0;
  double allowed = 4.0 / 3.0;
  for (int level = 1;; ++level, size *= 2, allowed *= 4.0 / 3.0) {
    base = level >= 64 ? 0 : anchor & ~((uint64_t{1} << level) - 1);
    const unsigned __int128 last = static_cast<unsigned __int128>(base) + size - 1;
    while (first != m_byKey.begin() && std::prev(first)->first >= base) {
      --first;
      ++count;
    }
    while (end != m_byKey.end() && end->first <= last) {
      ++end;
      ++count;
    }
    if (level >= 64 || (static_cast<double>(count + 1) <= allowed && size / (count + 2) >= 2)) break;
  }
  // Every item of the range in order, item in its place, spread evenly.
  std::vector<const void*> range;
  range.reserve(count + 1);
  if (!below) range.push_back(item);
  for (auto it = first; it != end; ++it) {
    range.push_back(it->second);
    if (it->second == below) range.push_back(item);
  }
  for (auto it = first; it != end;) {
    m_keyOf.erase(it->second);
    it = m_byKey.erase(it);
  }
  const unsigned __int128 step = size / (count + 2);
  unsigned __int128 next = static_cast<unsigned __int128>(base) + step;
  for (const void* each : range) {
    Set(each, static_cast<uint64_t>(next));
    rekeyed(each, static_cast<uint64_t>(next));
    next += step;
  }
  return count + range.size();
}

}  // namespace Core
}  // namespace Pollux
