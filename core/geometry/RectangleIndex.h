// An index of items by place and order: each item is filed with its
// rectangle and an order key, and the items whose rectangles meet an area
// are found, in key order, by looking only at those filed where the area
// lies, however many lie elsewhere. A parent's children use it to find the
// siblings a change meets without walking all of them.
//
// The index has cells of every power of two on each axis: an item is filed
// in the cells of the smallest size on each axis that is at least its own
// there, so it touches at most 2 x 2 of them and each of them is less than
// twice its size. A cell therefore holds only items near one another; items
// stacked in one place share theirs. Each pair of axis sizes is a level of
// its own, made when it files its first item and dropped with its last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/geometry/Rectangle2D.h"

namespace Pollux {
namespace Core {

class CRectangleIndex {
 public:
  // One item met by a query: the item, its rectangle and its key.
  struct SMet {
    const void* item;
    C2DRectangle rectangle;
    uint64_t key;
  };

  CRectangleIndex() = default;
  CRectangleIndex(const CRectangleIndex&) = delete;
  CRectangleIndex& operator=(const CRectangleIndex&) = delete;

  size_t Size() const { return m_entries.size(); }
  bool Contains(const void* item) const { return m_entries.count(item) != 0; }
  // The item's key; false when it is not filed.
  bool GetKey(const void* item, uint64_t& key) const;

  // Files an item that is not filed yet (a filed one only takes the
  // rectangle and key). A rectangle without pixels is kept but meets
  // nothing.
  void Insert(const void* item, const C2DRectangle& rectangle, uint64_t key);
  void Remove(const void* item);
  // A filed item's new rectangle or key; nothing for an item not filed.
  void SetRectangle(const void* item, const C2DRectangle& rectangle);
  void SetKey(const void* item, uint64_t key);
  void Clear();

  // Replaces met with the items whose rectangles share a pixel with area
  // and whose keys lie strictly between above and below, in ascending key
  // order (descending with descending set). Each item looked at adds one to
  // *visits when visits is given: those met, and those filed in the same
  // cells that miss the area or the keys.
  void FindMeeting(const C2DRectangle& area, uint64_t above, uint64_t below, bool descending, std::vector<SMet>& met,
                   uint64_t* visits = nullptr) const;

  // Replaces all with every item filed, in no particular order.
  void ListItems(std::vector<SMet>& all) const;

  // The levels in use and the cell entries they hold (tests).
  int CountLevels() const { return static_cast<int>(m_used.size()); }
  size_t CountCellEntries() const;

 private:
  // Cell coordinates (inclusive) of one level.
  struct SCells {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
  };
  struct SEntry;
  // Where an entry sits in one of its cells' lists.
  using CCell = std::vector<SEntry*>;
  struct SEntry {
    const void* item = nullptr;
    C2DRectangle rectangle;
    uint64_t key = 0;
    int level = -1;  // -1: not filed in any cell
    SCells cells;
    // Its place in each of its cells' lists, the cells taken row by row.
    uint32_t slots[4] = {0, 0, 0, 0};
  };
  struct SLevel {
    int shiftX = 0;
    int shiftY = 0;
    size_t used = 0;  // in m_used
    size_t filed = 0;
    std::unordered_map<uint64_t, CCell> cells;
    SCells CellsOf(const C2DRectangle& rectangle) const;
  };

  void File(SEntry& entry);
  void Unfile(SEntry& entry);
  SLevel& MakeLevel(int levelX, int levelY);
  void DropLevel(SLevel& level);

  std::unordered_map<const void*, SEntry> m_entries;  // nodes stay put: cells point at them
  std::unordered_map<int, SLevel> m_levels;
  std::vector<SLevel*> m_used;
};

// The same for items of one type.
template <class Item>
class TRectangleIndex {
 public:
  using SMet = CRectangleIndex::SMet;
  static Item* ItemOf(const SMet& met) { return static_cast<Item*>(const_cast<void*>(met.item)); }

  size_t Size() const { return m_index.Size(); }
  bool Contains(const Item* item) const { return m_index.Contains(item); }
  bool GetKey(const Item* item, uint64_t& key) const { return m_index.GetKey(item, key); }
  void Insert(Item* item, const C2DRectangle& rectangle, uint64_t key) { m_index.Insert(item, rectangle, key); }
  void Remove(const Item* item) { m_index.Remove(item); }
  void SetRectangle(const Item* item, const C2DRectangle& rectangle) { m_index.SetRectangle(item, rectangle); }
  void SetKey(const Item* item, uint64_t key) { m_index.SetKey(item, key); }
  void Clear() { m_index.Clear(); }
  void FindMeeting(const C2DRectangle& area, uint64_t above, uint64_t below, bool descending, std::vector<SMet>& met,
                   uint64_t* visits = nullptr) const {
    m_index.FindMeeting(area, above, below, descending, met, visits);
  }
  void ListItems(std::vector<SMet>& all) const { m_index.ListItems(all); }

 private:
  CRectangleIndex m_index;
};

}  // namespace Core
}  // namespace Pollux
