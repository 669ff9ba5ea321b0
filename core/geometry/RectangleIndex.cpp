#include "core/geometry/RectangleIndex.h"

#include <algorithm>

namespace Pollux {
namespace Core {

namespace {

// Cell sizes are 2^level pixels on each axis; level 31 holds any extent of
// the int range.
constexpr int kLevelsPerAxis = 32;

// The smallest level whose cells are at least extent wide (extent > 0).
int AxisLevel(int extent) {
  int level = 0;
  while (level + 1 < kLevelsPerAxis && (int64_t{1} << level) < extent) ++level;
  return level;
}

int LevelIndex(int levelX, int levelY) { return levelX * kLevelsPerAxis + levelY; }

uint64_t CellKey(int64_t x, int64_t y) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

bool HasPixels(const C2DRectangle& rectangle) { return rectangle.width > 0 && rectangle.height > 0; }

bool Meet(const C2DRectangle& a, const C2DRectangle& b) {
  return int64_t{a.x} < int64_t{b.x} + b.width && int64_t{b.x} < int64_t{a.x} + a.width &&
         int64_t{a.y} < int64_t{b.y} + b.height && int64_t{b.y} < int64_t{a.y} + a.height;
}

}  // namespace

CRectangleIndex::SCells CRectangleIndex::SLevel::CellsOf(const C2DRectangle& rectangle) const {
  SCells cells;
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
  SEntry& entry = m_entries[item];
  Unfile(entry);
  entry.item = item;
  entry.rectangle = rectangle;
  entry.key = key;
  File(entry);
}

void CRectangleIndex::Remove(const void* item) {
  const auto found = m_entries.find(item);
  if (found == m_entries.end()) return;
  Unfile(found->second);
  m_entries.erase(found);
}

void CRectangleIndex::SetRectangle(const void* item, const C2DRectangle& rectangle) {
  const auto found = m_entries.find(item);
  if (found == m_entries.end() || found->second.rectangle == rectangle) return;
  SEntry& entry = found->second;
  Unfile(entry);
  entry.rectangle = rectangle;
  File(entry);
}

void CRectangleIndex::SetKey(const void* item, uint64_t key) {
  const auto found = m_entries.find(item);
  if (found != m_entries.end()) found->second.key = key;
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
    level.used = m_used.size();
    m_used.push_back(&level);
  }
  return level;
}

void CRectangleIndex::DropLevel(SLevel& level) {
  SLevel* last = m_used.back();
  m_used[level.used] = last;
  last->used = level.used;
  m_used.pop_back();
  m_levels.erase(LevelIndex(level.shiftX, level.shiftY));
}

void CRectangleIndex::File(SEntry& entry) {
  if (!HasPixels(entry.rectangle)) return;
  SLevel& level = MakeLevel(AxisLevel(entry.rectangle.width), AxisLevel(entry.rectangle.height));
  entry.level = LevelIndex(level.shiftX, level.shiftY);
  entry.cells = level.CellsOf(entry.rectangle);
  for (int64_t y = entry.cells.top; y <= entry.cells.bottom; ++y) {
    for (int64_t x = entry.cells.left; x <= entry.cells.right; ++x) {
      CCell& cell = level.cells[CellKey(x, y)];
      entry.slots[(y - entry.cells.top) * 2 + (x - entry.cells.left)] = static_cast<uint32_t>(cell.size());
      cell.push_back(&entry);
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
      // The last entry of the cell takes the place of the one that goes.
      const uint32_t slot = entry.slots[(y - entry.cells.top) * 2 + (x - entry.cells.left)];
      SEntry* last = cell.back();
      cell[slot] = last;
      last->slots[(y - last->cells.top) * 2 + (x - last->cells.left)] = slot;
      cell.pop_back();
      if (cell.empty()) level.cells.erase(found);
    }
  }
  entry.level = -1;
  if (--level.filed == 0) DropLevel(level);
}

void CRectangleIndex::FindMeeting(const C2DRectangle& area, uint64_t above, uint64_t below, bool descending,
                                  std::vector<SMet>& met, uint64_t* visits) const {
  met.clear();
  if (!HasPixels(area)) return;
  uint64_t looked = 0;
  for (const SLevel* level : m_used) {
    const SCells range = level->CellsOf(area);
    const auto take = [&](int64_t x, int64_t y, const CCell& cell) {
      for (const SEntry* entry : cell) {
        // An entry filed in several cells the area covers is looked at in
        // the first of them only.
        if (x != std::max(entry->cells.left, range.left) || y != std::max(entry->cells.top, range.top)) continue;
        ++looked;
        if (entry->key <= above || entry->key >= below || !Meet(entry->rectangle, area)) continue;
        met.push_back(SMet{entry->item, entry->rectangle, entry->key});
      }
    };
    // Whichever is fewer: the cells the area covers, or the cells in use.
    const double covered =
        (static_cast<double>(range.right - range.left) + 1) * (static_cast<double>(range.bottom - range.top) + 1);
    if (covered <= static_cast<double>(level->cells.size())) {
      for (int64_t y = range.top; y <= range.bottom; ++y) {
        for (int64_t x = range.left; x <= range.right; ++x) {
          const auto found = level->cells.find(CellKey(x, y));
          if (found != level->cells.end()) take(x, y, found->second);
        }
      }
    } else {
      for (const auto& cell : level->cells) {
        const int64_t x = static_cast<int32_t>(cell.first >> 32);
        const int64_t y = static_cast<int32_t>(cell.first & 0xFFFFFFFFu);
        if (x >= range.left && x <= range.right && y >= range.top && y <= range.bottom) take(x, y, cell.second);
      }
    }
  }
  if (descending) {
    std::sort(met.begin(), met.end(), [](const SMet& a, const SMet& b) { return a.key > b.key; });
  } else {
    std::sort(met.begin(), met.end(), [](const SMet& a, const SMet& b) { return a.key < b.key; });
  }
  if (visits) *visits += looked;
}

void CRectangleIndex::ListItems(std::vector<SMet>& all) const {
  all.clear();
  all.reserve(m_entries.size());
  for (const auto& entry : m_entries) all.push_back(SMet{entry.first, entry.second.rectangle, entry.second.key});
}

size_t CRectangleIndex::CountCellEntries() const {
  size_t entries = 0;
  for (const SLevel* level : m_used) {
    for (const auto& cell : level->cells) entries += cell.second.size();
  }
  return entries;
}

}  // namespace Core
}  // namespace Pollux
