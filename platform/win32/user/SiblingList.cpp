// The z-order lists: links, order keys and the grid of outer rectangles.
#include "platform/win32/user/SiblingList.h"

#include "platform/win32/user/UserState.h"

#include <algorithm>
#include <limits>

namespace Win32StandIn {
namespace {

// Keys start in the middle of the range and lie this far apart when the
// list is numbered afresh, so that windows go on top, at the bottom and
// between two windows many times before the list needs numbering again.
constexpr uint64_t kFirstKey = uint64_t{1} << 62;
constexpr uint64_t kSpacing = uint64_t{1} << 32;

int64_t Width(const RECT& rect) { return int64_t{rect.right} - rect.left; }
int64_t Height(const RECT& rect) { return int64_t{rect.bottom} - rect.top; }

// The smallest level whose cells are at least size wide.
int AxisLevel(int64_t size) {
  int level = 0;
  while (level + 1 < kGridLevelsPerAxis && (int64_t{1} << level) < size) ++level;
  return level;
}

// A pair of axis levels' key among the grid's levels.
int LevelIndex(int levelX, int levelY) { return levelX * kGridLevelsPerAxis + levelY; }

uint64_t CellKey(int64_t x, int64_t y) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}


}  // namespace

// The cells of one pair of sizes, each listing the windows filed there by
// key, topmost first.
class SiblingGrid {
 public:
  struct Level {
    int shiftX = 0;
    int shiftY = 0;
    std::unordered_map<uint64_t, std::vector<Window*>> cells;
    size_t filed = 0;
    size_t used = 0;  // its place among the levels in use

    int Index() const { return LevelIndex(shiftX, shiftY); }

    // The cells a rectangle that is not empty touches.
    CellRange CellsOf(const RECT& rect) const {
      return CellRange{int64_t{rect.left} >> shiftX, int64_t{rect.top} >> shiftY,
                       (int64_t{rect.right} - 1) >> shiftX, (int64_t{rect.bottom} - 1) >> shiftY};
    }
  };

  void File(Window& window) {
    const RECT& rect = window.rect;
    if (Width(rect) <= 0 || Height(rect) <= 0) return;
    Level& level = MakeLevel(AxisLevel(Width(rect)), AxisLevel(Height(rect)));
    GridPlace& place = window.gridPlace;
    place.filed = true;
    place.level = static_cast<uint16_t>(level.Index());
    place.cells = level.CellsOf(rect);
    for (int64_t y = place.cells.top; y <= place.cells.bottom; ++y) {
      for (int64_t x = place.cells.left; x <= place.cells.right; ++x) {
        std::vector<Window*>& cell = level.cells[CellKey(x, y)];
        cell.insert(std::upper_bound(cell.begin(), cell.end(), &window, HigherInZOrder()), &window);
      }
    }
    ++level.filed;
  }

  void Unfile(Window& window) {
    GridPlace& place = window.gridPlace;
    if (!place.filed) return;
    Level& level = m_levels.at(place.level);
    for (int64_t y = place.cells.top; y <= place.cells.bottom; ++y) {
      for (int64_t x = place.cells.left; x <= place.cells.right; ++x) {
        const auto found = level.cells.find(CellKey(x, y));
        if (found == level.cells.end()) continue;
        std::vector<Window*>& cell = found->second;
        const auto at = std::lower_bound(cell.begin(), cell.end(), &window, HigherInZOrder());
        if (at != cell.end() && *at == &window) cell.erase(at);
        if (cell.empty()) level.cells.erase(found);
      }
    }
    place = GridPlace();
    if (--level.filed == 0) DropLevel(level);
  }

  // The levels that file windows, in no particular order.
  const std::vector<Level*>& Levels() const { return m_used; }

 private:
  // The level of those axis levels, made when it files its first window.
  Level& MakeLevel(int levelX, int levelY) {
    const auto made = m_levels.try_emplace(LevelIndex(levelX, levelY));
    Level& level = made.first->second;
    if (made.second) {
      level.shiftX = levelX;
      level.shiftY = levelY;
      level.used = m_used.size();
      m_used.push_back(&level);
    }
    return level;
  }

  // A level that files no window goes, so that a cursor looks only at the
  // levels in use, however many sizes the list's windows had before.
  void DropLevel(Level& level) {
    Level* last = m_used.back();
    m_used[level.used] = last;
    last->used = level.used;
    m_used.pop_back();
    m_levels.erase(level.Index());
  }

  // The pairs of axis levels that file windows, by index (levelX times
  // kGridLevelsPerAxis plus levelY): a few in practice, at most
  // kGridLevels. The map's nodes do not move, so the pointers to them stay
  // good while they are in use.
  std::unordered_map<int, Level> m_levels;
  std::vector<Level*> m_used;
};

SiblingList::SiblingList() = default;

SiblingList::~SiblingList() = default;

bool SiblingList::Holds(const Window& window) const { return window.list == this; }

SiblingList::Iterator& SiblingList::Iterator::operator++() {
  m_at = m_at->below;
  return *this;
}

void SiblingList::InsertBelow(Window& window, Window* above) {
  Window* below = above ? above->below : m_first;
  // A key between the neighbours', numbering the list afresh when they are
  // too close.
  const auto keyBetween = [&](uint64_t& key) {
    if (!above && !below) {
      key = kFirstKey;
    } else if (!above) {
      if (below->order <= kSpacing) return false;
      key = below->order - kSpacing;
    } else if (!below) {
      if (above->order >= std::numeric_limits<uint64_t>::max() - kSpacing) return false;
      key = above->order + kSpacing;
    } else {
      if (below->order - above->order < 2) return false;
      key = above->order + (below->order - above->order) / 2;
    }
    return true;
  };
  uint64_t key = 0;
  if (!keyBetween(key)) {
    Renumber();
    keyBetween(key);
  }
  window.order = key;
  window.list = this;
  window.above = above;
  window.below = below;
  (above ? above->below : m_first) = &window;
  (below ? below->above : m_last) = &window;
  ++m_count;
  // Most windows never have children: the grid is made with the first.
  if (!m_grid) m_grid.reset(new SiblingGrid);
  m_grid->File(window);
}

void SiblingList::Remove(Window& window) {
  if (window.list != this) return;
  if (m_grid) m_grid->Unfile(window);
  (window.above ? window.above->below : m_first) = window.below;
  (window.below ? window.below->above : m_last) = window.above;
  window.list = nullptr;
  window.above = nullptr;
  window.below = nullptr;
  window.order = 0;
  --m_count;
}

void SiblingList::Refile(Window& window) {
  if (window.list != this || !m_grid) return;
  m_grid->Unfile(window);
  m_grid->File(window);
}

std::vector<HWND> SiblingList::Handles() const {
  std::vector<HWND> handles;
  handles.reserve(m_count);
  for (Window* window : *this) handles.push_back(window->handle);
  return handles;
}

int SiblingList::CountGridLevels() const { return m_grid ? static_cast<int>(m_grid->Levels().size()) : 0; }

size_t SiblingList::CountGridEntries() const {
  size_t entries = 0;
  if (!m_grid) return entries;
  for (const SiblingGrid::Level* level : m_grid->Levels()) {
    for (const auto& cell : level->cells) entries += cell.second.size();
  }
  return entries;
}

void SiblingList::Renumber() {
  // The order stays, so every cell stays sorted.
  uint64_t key = kFirstKey - (m_count / 2) * kSpacing;
  for (Window* window = m_first; window; window = window->below, key += kSpacing) window->order = key;
}

SiblingCursor::SiblingCursor(const SiblingList& list, const RECT& area, const Window* after, const Window* before,
                             uint64_t* steps)
    : m_area(area), m_end(before ? before->order : std::numeric_limits<uint64_t>::max()), m_steps(steps) {
  if (Width(area) <= 0 || Height(area) <= 0 || !list.m_grid) return;
  if (list.m_count <= kWalkedWindows) {
    m_walk = after ? after->below : list.m_first;
    m_walkEnd = before;
    return;
  }
  const uint64_t start = after ? after->order : 0;
  for (const SiblingGrid::Level* each : list.m_grid->Levels()) {
    const SiblingGrid::Level& level = *each;
    const CellRange covered = level.CellsOf(area);
    const int64_t left = covered.left, top = covered.top, right = covered.right, bottom = covered.bottom;
    const auto addRun = [&](int64_t x, int64_t y, const std::vector<Window*>& cell) {
      Window* const* first = cell.data();
      Window* const* last = first + cell.size();
      const auto from = std::upper_bound(first, last, start, [](uint64_t key, const Window* each) {
        return key < each->order;
      });
      if (from != last && (*from)->order < m_end) m_runs.push_back(Run{from, last, x, y, left, top});
    };
    // Whichever is fewer: the cells the area covers, or the cells in use.
    const double count = (static_cast<double>(right - left) + 1) * (static_cast<double>(bottom - top) + 1);
    if (count <= static_cast<double>(level.cells.size())) {
      for (int64_t y = top; y <= bottom; ++y) {
        for (int64_t x = left; x <= right; ++x) {
          const auto found = level.cells.find(CellKey(x, y));
          if (found != level.cells.end()) addRun(x, y, found->second);
        }
      }
    } else {
      for (const auto& entry : level.cells) {
        const int64_t x = static_cast<int32_t>(entry.first >> 32);
        const int64_t y = static_cast<int32_t>(entry.first & 0xFFFFFFFFu);
        if (x >= left && x <= right && y >= top && y <= bottom) addRun(x, y, entry.second);
      }
    }
  }
  m_heap.resize(m_runs.size());
  for (size_t i = 0; i < m_runs.size(); ++i) m_heap[i] = i;
  std::make_heap(m_heap.begin(), m_heap.end(), [this](size_t a, size_t b) { return LaterRun(a, b); });
}

bool SiblingCursor::LaterRun(size_t a, size_t b) const { return (*m_runs[a].at)->order > (*m_runs[b].at)->order; }

bool SiblingCursor::Meets(const Window& window) const {
  const RECT& rect = window.rect;
  return rect.left < m_area.right && m_area.left < rect.right && rect.top < m_area.bottom &&
         m_area.top < rect.bottom;
}

Window* SiblingCursor::Next() {
  while (m_walk && m_walk != m_walkEnd) {
    Window* window = m_walk;
    m_walk = window->below;
    if (!window->gridPlace.filed || !Meets(*window)) continue;
    if (m_steps) ++*m_steps;
    return window;
  }
  const auto later = [this](size_t a, size_t b) { return LaterRun(a, b); };
  while (!m_heap.empty()) {
    std::pop_heap(m_heap.begin(), m_heap.end(), later);
    Run& run = m_runs[m_heap.back()];
    Window* window = *run.at;
    if (window->order >= m_end) {
      m_heap.clear();
      return nullptr;
    }
    if (++run.at == run.end) {
      m_heap.pop_back();
    } else {
      std::push_heap(m_heap.begin(), m_heap.end(), later);
    }
    // A window filed in several cells the area covers is looked at in the
    // first of them only.
    const GridPlace& place = window->gridPlace;
    if (run.cellX != std::max(place.cells.left, run.firstCellX) ||
        run.cellY != std::max(place.cells.top, run.firstCellY))
      continue;
    if (!Meets(*window)) continue;
    if (m_steps) ++*m_steps;
    return window;
  }
  return nullptr;
}

}  // namespace Win32StandIn
