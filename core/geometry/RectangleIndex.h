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
// A cell keeps its items in key order, so that a query takes the items in
// order from the cells it meets and can stop at any point.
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

 private:
  // Cell coordinates (inclusive) of one level.
  struct SCells {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
  };
  struct SEntry {
    const void* item = nullptr;
    C2DRectangle rectangle;
    uint64_t key = 0;
    int level = -1;  // -1: not filed in any cell
    SCells cells;
  };
  // A cell's entries in key order (items of one key by address).
  using CCell = std::vector<SEntry*>;
  struct SLevel {
    int shiftX = 0;
    int shiftY = 0;
    size_t used = 0;  // in m_used
    size_t filed = 0;
    std::unordered_map<uint64_t, CCell> cells;
    SCells CellsOf(const C2DRectangle& rectangle) const;
  };

 public:
  // The items whose rectangles share a pixel with an area and whose keys
  // lie strictly between above and below, one at a time in ascending key
  // order (descending with descending set), found as they are asked for: a
  // caller that stops early has paid for the items it took alone. Each item
  // looked at adds one to Visits(): those given, and those filed in the same
  // cells within the keys that miss the area. The index must not change
  // while a walk is in use.
  class CWalk {
   public:
    CWalk(const CRectangleIndex& index, const C2DRectangle& area, uint64_t above, uint64_t below, bool descending);
    CWalk(const CWalk&) = delete;
    CWalk& operator=(const CWalk&) = delete;

    // The next item; false when there is none.
    bool Next(SMet& met);
    uint64_t Visits() const { return m_visits; }

   private:
    // The entries of one cell still to give, in the walk's order.
    struct SCursor {
      const CCell* cell;
      int64_t x;
      int64_t y;
      SCells range;  // the cells of the area on the cell's level
      size_t next;   // ascending: the next index; descending: one past it
      size_t end;    // ascending: one past the last; descending: the first
    };
    const SEntry& Current(const SCursor& cursor) const;
    bool Exhausted(const SCursor& cursor) const;
    // Whether a comes after b in the walk's order (the heap's order).
    bool After(const SCursor& a, const SCursor& b) const;
    void AddCell(const CCell& cell, int64_t x, int64_t y, const SCells& range);

    C2DRectangle m_area;
    uint64_t m_above;
    uint64_t m_below;
    bool m_descending;
    std::vector<SCursor> m_heap;
    uint64_t m_visits = 0;
  };

  CRectangleIndex() = default;
  CRectangleIndex(const CRectangleIndex&) = delete;
  CRectangleIndex& operator=(const CRectangleIndex&) = delete;

  size_t Size() const { return m_entries.size(); }
  bool Contains(const void* item) const { return m_entries.count(item) != 0; }
  // The item's key; false when it is not filed.
  bool GetKey(const void* item, uint64_t& key) const;

  // Files an item, or gives a filed one the rectangle and key. A rectangle
  // without pixels is kept but meets nothing.
  void Insert(const void* item, const C2DRectangle& rectangle, uint64_t key);
  void Remove(const void* item);
  // A filed item's new rectangle or key; nothing for an item not filed. A
  // rectangle that stays in the same cells costs no refiling.
  void SetRectangle(const void* item, const C2DRectangle& rectangle);
  void SetKey(const void* item, uint64_t key);
  void Clear();

  // Replaces met with every item a walk (CWalk) over the same area and keys
  // gives, in its order; adds its visits to *visits when visits is given.
  void FindMeeting(const C2DRectangle& area, uint64_t above, uint64_t below, bool descending, std::vector<SMet>& met,
                   uint64_t* visits = nullptr) const;

  // Replaces all with every item filed, in no particular order.
  void ListItems(std::vector<SMet>& all) const;

  // The levels in use and the cell entries they hold (tests).
  int CountLevels() const { return static_cast<int>(m_used.size()); }
  size_t CountCellEntries() const;

 private:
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
  // A walk over this index (CRectangleIndex::CWalk).
  const CRectangleIndex& Untyped() const { return m_index; }
  void ListItems(std::vector<SMet>& all) const { m_index.ListItems(all); }

 private:
  CRectangleIndex m_index;
};

}  // namespace Core
}  // namespace Pollux
