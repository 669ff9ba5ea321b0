// One z-order list of windows, topmost first: a parent's children, or the
// top-level windows. Each window is linked to its neighbours, so a window
// finds the one above or below it at once, and carries an order key that
// grows down the list, so two windows of a list compare at once. A grid
// files each window's outer rectangle (in the list's coordinates: the
// parent's client area, or the screen), so that the windows meeting an area
// are found, topmost first, by looking only at those filed where the area
// lies, however many siblings lie elsewhere.
//
// The grid has cells of every power of two on each axis: a window is filed
// in the cells of the smallest size on each axis that is at least its own
// there, so it touches at most 2 x 2 of them and each of them is less than
// twice its size. A cell therefore holds only windows near one another;
// windows stacked in one place share theirs, where the order keys keep them
// topmost first.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Win32StandIn {

struct Window;

// A block of cells of one pair of cell sizes (cell coordinates, inclusive).
struct CellRange {
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = 0;
  int64_t bottom = 0;
};

// Cell sizes are 2^level pixels on each axis: level 32 holds any width of
// the 32-bit range. A pair of axis levels is one of the grid's levels.
constexpr int kGridLevelsPerAxis = 33;
constexpr int kGridLevels = kGridLevelsPerAxis * kGridLevelsPerAxis;

// Where the grid files a window: the cells its outer rectangle touches, in
// the grid's level of its pair of axis levels.
struct GridPlace {
  bool filed = false;
  uint16_t level = 0;
  CellRange cells;
};
static_assert(kGridLevels - 1 <= UINT16_MAX, "a grid place names every level of the grid");

class SiblingGrid;

class SiblingList {
 public:
  SiblingList();
  ~SiblingList();
  SiblingList(const SiblingList&) = delete;
  SiblingList& operator=(const SiblingList&) = delete;

  Window* First() const { return m_first; }
  Window* Last() const { return m_last; }
  size_t Size() const { return m_count; }
  bool Empty() const { return m_count == 0; }
  bool Holds(const Window& window) const;

  // Puts window, which is in no list, just below above (at the top when
  // above is null; above must be in this list) and files its rectangle.
  void InsertBelow(Window& window, Window* above);
  // Takes window out of the list and out of the grid.
  void Remove(Window& window);
  // Files window again after its outer rectangle changed.
  void Refile(Window& window);

  // The handles, topmost first: a copy to walk while the lock is released.
  std::vector<HWND> Handles() const;

  // The grid's levels in use and the entries its cells hold.
  int CountGridLevels() const;
  size_t CountGridEntries() const;

  // Walks the windows topmost first (the list must not change meanwhile).
  class Iterator {
   public:
    explicit Iterator(Window* at) : m_at(at) {}
    Window* operator*() const { return m_at; }
    Iterator& operator++();
    bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

   private:
    Window* m_at;
  };
  Iterator begin() const { return Iterator(m_first); }
  Iterator end() const { return Iterator(nullptr); }

 private:
  friend class SiblingCursor;

  // Gives the windows keys evenly spaced again, in the same order.
  void Renumber();

  Window* m_first = nullptr;
  Window* m_last = nullptr;
  size_t m_count = 0;
  std::unique_ptr<SiblingGrid> m_grid;
};

// The windows of a list whose outer rectangles meet an area (the list's
// coordinates), topmost first, strictly below after (from the top when it is
// null) and strictly above before (to the bottom when it is null). Each
// window met adds one to *steps when steps is given; the others the grid
// offers, which share a cell with the area but miss it, cost a comparison of
// rectangles. A list of a few windows is walked instead, each costing a
// comparison. The list must not change while the cursor is used.
class SiblingCursor {
 public:
  SiblingCursor(const SiblingList& list, const RECT& area, const Window* after = nullptr,
                const Window* before = nullptr, uint64_t* steps = nullptr);
  // The next window, null after the last.
  Window* Next();

 private:
  // The windows of one cell from a window on, and the cell.
  struct Run {
    Window* const* at;
    Window* const* end;
    int64_t cellX;
    int64_t cellY;
    int64_t firstCellX;  // the area's first cell of the run's size
    int64_t firstCellY;
  };
  bool Meets(const Window& window) const;
  // The run whose next window is lower in the z-order (the heap's order).
  bool LaterRun(size_t a, size_t b) const;

  // Lists up to this many windows are walked rather than looked up.
  static constexpr size_t kWalkedWindows = 16;

  RECT m_area;
  // Walking: the next window, and the one to stop at.
  Window* m_walk = nullptr;
  const Window* m_walkEnd = nullptr;
  uint64_t m_end;
  uint64_t* m_steps;
  std::vector<Run> m_runs;
  // The runs not used up, as a heap on the key of each run's next window.
  std::vector<size_t> m_heap;
};

}  // namespace Win32StandIn
