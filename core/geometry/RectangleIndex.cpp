/*
 * Finds the rectangles that meet an area, in key order, without visiting those filed far away.
 * File puts a pointer to an entry into each cell it touches on its level, sorted by key, and
 * Unfile finds it there again by its key, item, level and cells, so these must stay fixed while
 * the entry is filed. CWalk gathers one cursor for each cell that may matter and merges the
 * cursors through a heap. The cursors point into the cells, so changing the index during a walk
 * would leave them dangling.
 */
#include "core/geometry/RectangleIndex.h"

#include <algorithm>
#include <functional>

namespace Pollux {
namespace Core {

namespace {

// Cell sizes are 2^level pixels on each axis; level 31 holds any extent of
// the int range.
constexpr int kLevelsPerAxis = 32;

// The smallest level whose cells are at least extent wide (extent > 0).
int AxisLevel(int extent) {
  // An extent of 5 passes 1, 2 and 4 and stops at level 3 (8 pixels); an extent of 8 gives level 3
  // too, and 9 gives level 4.
  int level = 0;
  while (level + 1 < kLevelsPerAxis && (int64_t{1} << level) < extent) ++level;
  return level;
}

// Distinct for each pair, as levelY stays below 32: levels (3, 2) give 98.
int LevelIndex(int levelX, int levelY) { return levelX * kLevelsPerAxis + levelY; }

uint64_t CellKey(int64_t x, int64_t y) {
  // The inner casts keep a negative y from spreading its sign bits over x: cell (-1, 2) becomes
  // 0xFFFFFFFF00000002.
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

bool HasPixels(const C2DRectangle& rectangle) { return rectangle.width > 0 && rectangle.height > 0; }

bool Meet(const C2DRectangle& a, const C2DRectangle& b) {
  // Edges that only touch do not meet: columns 0 to 9 and a rectangle starting at 10 fail 10 < 10.
  // Both rectangles must have pixels, since one of width 0 inside the other would pass.
  return int64_t{a.x} < int64_t{b.x} + b.width && int64_t{b.x} < int64_t{a.x} + a.width &&
         int64_t{a.y} < int64_t{b.y} + b.height && int64_t{b.y} < int64_t{a.y} + a.height;
}

}  // namespace

CRectangleIndex::SCells CRectangleIndex::SLevel::CellsOf(const C2DRectangle& rectangle) const {
  SCells cells;
  // The shift rounds down, also below zero: x = -3 and width 5 at shift 3 give columns -1 to 0.
  // Subtracting one from the far edge keeps a rectangle that ends on a cell border out of the next
  // cell.
  cells.left = int64_t{rectangle.x} >> shiftX;
  cells.top = int64_t{rectangle.y} >> shiftY;
  cells.right = (int64_t{rectangle.x} + rectangle.width - 1) >> shiftX;
  cells.bottom = (int64_t{rectangle.y} + rectangle.height - 1) >> shiftY;
  return cells;
}

bool CRectangleIndex::GetKey(const void* item, uint64_t& key) const {
  const auto found = m_entries.find(item);
  if (found == m_entries.end()) return false;
  key = found->second.key;
  return true;
}

void CRectangleIndex::Insert(const void* item, const C2DRectangle& rectangle, uint64_t key) {
  const auto made = m_entries.try_emplace(item);
  SEntry& entry = made.first->second;
  if (!made.second) {
    // Each call refiles only if its value differs, so inserting an item again unchanged costs two
    // lookups.
    SetKey(item, key);
    SetRectangle(item, rectangle);
    return;
  }
  // Must be set before File, which orders entries of equal key by item.
  entry.item = item;
  entry.rectangle = rectangle;
  entry.key = key;
  File(entry);
}

void CRectangleIndex::Remove(const void* item) {
  const auto found = m_entries.find(item);
  if (found == m_entries.end()) return;
  // The cells hold pointers to this entry, so they must let go of it before the node is erased.
  Unfile(found->second);
  m_entries.erase(found);
}

void CRectangleIndex::SetRectangle(const void* item, const C2DRectangle& rectangle) {
  const auto found = m_entries.find(item);
  if (found == m_entries.end() || found->second.rectangle == rectangle) return;
  SEntry& entry = found->second;
  // Within the same cells of the same level the entry stays where it is.
  if (entry.level >= 0 && HasPixels(rectangle) &&
      entry.level == LevelIndex(AxisLevel(rectangle.width), AxisLevel(rectangle.height))) {
    // On level 3, a move from (0, 0, 5, 5) to (2, 1, 6, 6) stays in cell (0, 0), so only the
    // stored rectangle changes.
    const SCells cells = m_levels.at(entry.level).CellsOf(rectangle);
    if (cells.left == entry.cells.left && cells.top == entry.cells.top && cells.right == entry.cells.right &&
        cells.bottom == entry.cells.bottom) {
      entry.rectangle = rectangle;
      return;
    }
  }
  Unfile(entry);
  entry.rectangle = rectangle;
  File(entry);
}

void CRectangleIndex::SetKey(const void* item, uint64_t key) {
  const auto found = m_entries.find(item);
  if (found == m_entries.end() || found->second.key == key) return;
  SEntry& entry = found->second;
  // Its place in its cells follows the key.
  Unfile(entry);
  // Changed only while no cell holds the entry: Unfile searches by the old key, and File sorts by
  // the new one.
  entry.key = key;
  File(entry);
}

void CRectangleIndex::Clear() {
  m_used.clear();
  m_levels.clear();
  m_entries.clear();
}

CRectangleIndex::SLevel& CRectangleIndex::MakeLevel(int levelX, int levelY) {
  const auto made = m_levels.try_emplace(LevelIndex(levelX, levelY));
  SLevel& level = made.first->second;
  if (made.second) {
    level.shiftX = levelX;
    level.shiftY = levelY;
    // The level remembers its own position, so that DropLevel can remove it from m_used without a
    // search.
    level.used = m_used.size();
    m_used.push_back(&level);
  }
  return level;
}

void CRectangleIndex::DropLevel(SLevel& level) {
  SLevel* last = m_used.back();
  // The last level fills the gap: dropping A from A, B, C leaves C, B, with C.used now 0. The
  // erase comes last because it destroys level.
  m_used[level.used] = last;
  last->used = level.used;
  m_used.pop_back();
  m_levels.erase(LevelIndex(level.shiftX, level.shiftY));
}

namespace {

// The order of a cell: by key, items of one key by address.
template <class Entry>
bool EntryBefore(const Entry* a, const Entry* b) {
  // An item has one entry, so no two entries compare equal. std::less orders addresses of
  // unrelated objects, which a plain < need not do.
  return a->key != b->key ? a->key < b->key : std::less<const void*>()(a->item, b->item);
}

}  // namespace

void CRectangleIndex::File(SEntry& entry) {
  // Such an entry keeps level -1, which tells Unfile that there is nothing to take out.
  if (!HasPixels(entry.rectangle)) return;
  SLevel& level = MakeLevel(AxisLevel(entry.rectangle.width), AxisLevel(entry.rectangle.height));
  entry.level = LevelIndex(level.shiftX, level.shiftY);
  entry.cells = level.CellsOf(entry.rectangle);
  for (int64_t y = entry.cells.top; y <= entry.cells.bottom; ++y) {
    for (int64_t x = entry.cells.left; x <= entry.cells.right; ++x) {
      CCell& cell = level.cells[CellKey(x, y)];
      cell.insert(std::upper_bound(cell.begin(), cell.end(), &entry, EntryBefore<SEntry>), &entry);
    }
  }
  ++level.filed;
}

void CRectangleIndex::Unfile(SEntry& entry) {
  if (entry.level < 0) return;
  SLevel& level = m_levels.at(entry.level);
  for (int64_t y = entry.cells.top; y <= entry.cells.bottom; ++y) {
    for (int64_t x = entry.cells.left; x <= entry.cells.right; ++x) {
      const auto found = level.cells.find(CellKey(x, y));
      CCell& cell = found->second;
      // Lands exactly on this entry, as its key and item are those it was filed with.
      cell.erase(std::lower_bound(cell.begin(), cell.end(), &entry, EntryBefore<SEntry>));
      // Empty cells must go, because the walk weighs cells.size() against the number of cells an
      // area covers.
      if (cell.empty()) level.cells.erase(found);
    }
  }
  entry.level = -1;
  if (--level.filed == 0) DropLevel(level);
}

// Walks

CRectangleIndex::CWalk::CWalk(const CRectangleIndex& index, const C2DRectangle& area, uint64_t above, uint64_t below,
                              bool descending)
    : m_area(area), m_above(above), m_below(below), m_descending(descending) {
  // Both bounds are exclusive, so an item with key 0 or with the largest uint64_t key is never
  // given by a walk.
  if (!HasPixels(area) || above >= below) return;
  for (const SLevel* level : index.m_used) {
    const SCells range = level->CellsOf(area);
    // Whichever is fewer: the cells the area covers, or the cells in use.
    const double covered =
        (static_cast<double>(range.right - range.left) + 1) * (static_cast<double>(range.bottom - range.top) + 1);
    if (covered <= static_cast<double>(level->cells.size())) {
      for (int64_t y = range.top; y <= range.bottom; ++y) {
        for (int64_t x = range.left; x <= range.right; ++x) {
          const auto found = level->cells.find(CellKey(x, y));
          if (found != level->cells.end()) AddCell(found->second, x, y, range);
        }
      }
    } else {
      for (const auto& cell : level->cells) {
        // Going through int32_t restores the sign that CellKey packed away.
        const int64_t x = static_cast<int32_t>(cell.first >> 32);
        const int64_t y = static_cast<int32_t>(cell.first & 0xFFFFFFFFu);
        if (x >= range.left && x <= range.right && y >= range.top && y <= range.bottom)
          AddCell(cell.second, x, y, range);
      }
    }
  }
  // The standard heap keeps its greatest element in front; ordering by After makes that the cursor
  // whose entry comes first in the walk.
  std::make_heap(m_heap.begin(), m_heap.end(), [this](const SCursor& a, const SCursor& b) { return After(a, b); });
}

void CRectangleIndex::CWalk::AddCell(const CCell& cell, int64_t x, int64_t y, const SCells& range) {
  // The cell's entries within the keys.
  const auto first = std::upper_bound(cell.begin(), cell.end(), m_above,
                                      [](uint64_t key, const SEntry* entry) { return key < entry->key; });
  const auto last = std::lower_bound(first, cell.end(), m_below,
                                     [](const SEntry* entry, uint64_t key) { return entry->key < key; });
  if (first == last) return;
  const size_t begin = static_cast<size_t>(first - cell.begin());
  const size_t end = static_cast<size_t>(last - cell.begin());
  // For entries at indexes 2 to 4, an ascending cursor runs next from 2 up to 5, a descending one
  // from 5 down to 2, reading index next - 1.
  m_heap.push_back(m_descending ? SCursor{&cell, x, y, range, end, begin} : SCursor{&cell, x, y, range, begin, end});
}

const CRectangleIndex::SEntry& CRectangleIndex::CWalk::Current(const SCursor& cursor) const {
  return *(*cursor.cell)[m_descending ? cursor.next - 1 : cursor.next];
}

bool CRectangleIndex::CWalk::Exhausted(const SCursor& cursor) const { return cursor.next == cursor.end; }

bool CRectangleIndex::CWalk::After(const SCursor& a, const SCursor& b) const {
  const SEntry& first = Current(a);
  const SEntry& second = Current(b);
  return m_descending ? EntryBefore(&first, &second) : EntryBefore(&second, &first);
}

bool CRectangleIndex::CWalk::Next(SMet& met) {
  const auto after = [this](const SCursor& a, const SCursor& b) { return After(a, b); };
  while (!m_heap.empty()) {
    std::pop_heap(m_heap.begin(), m_heap.end(), after);
    SCursor& cursor = m_heap.back();
    const SEntry& entry = Current(cursor);
    // Copied out because pop_back or push_heap below may destroy or move the cursor. The entry
    // itself lives in m_entries and is not affected.
    const int64_t x = cursor.x, y = cursor.y;
    const SCells range = cursor.range;
    if (m_descending) {
      --cursor.next;
    } else {
      ++cursor.next;
    }
    if (Exhausted(cursor)) {
      m_heap.pop_back();
    } else {
      std::push_heap(m_heap.begin(), m_heap.end(), after);
    }
    // An entry filed in several cells the area covers is looked at in the
    // first of them only.
    if (x != std::max(entry.cells.left, range.left) || y != std::max(entry.cells.top, range.top)) continue;
    // Reached once per entry: one filed in columns 3 and 4 is taken in column 3 if the area starts
    // at column 2, but in column 4 if it starts there.
    ++m_visits;
    // Sharing a cell is not enough: in a cell 8 pixels wide, an item on columns 0 to 4 misses an
    // area that starts at 6.
    if (!Meet(entry.rectangle, m_area)) continue;
    met = SMet{entry.item, entry.rectangle, entry.key};
    return true;
  }
  return false;
}

void CRectangleIndex::FindMeeting(const C2DRectangle& area, uint64_t above, uint64_t below, bool descending,
                                  std::vector<SMet>& met, uint64_t* visits) const {
  met.clear();
  CWalk walk(*this, area, above, below, descending);
  SMet each{};
  while (walk.Next(each)) met.push_back(each);
  if (visits) *visits += walk.Visits();
}

void CRectangleIndex::ListItems(std::vector<SMet>& all) const {
  all.clear();
  all.reserve(m_entries.size());
  for (const auto& entry : m_entries) all.push_back(SMet{entry.first, entry.second.rectangle, entry.second.key});
}

size_t CRectangleIndex::CountCellEntries() const {
  size_t entries = 0;
  for (const SLevel* level : m_used) {
    // An item counts once for each cell it is filed in, so up to four times.
    for (const auto& cell : level->cells) entries += cell.second.size();
  }
  return entries;
}

}  // namespace Core
}  // namespace Pollux
