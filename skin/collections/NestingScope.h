// How deep in the skin the collection item being built on the current thread
// lies: the items of a collection of the skin's root are at level 1, those
// of a collection inside one of them at level 2, and so on, whichever kind
// (widget or model section) each collection is. A collection or factory made
// while an item is built belongs to that item, one level down; one made
// outside every item belongs to the root (level 0).
//
// The level is what the skin nests, not how deep the builds run inside each
// other on the stack: an item whose link writes the count of a collection it
// does not hold (a sibling, the next in a chain) has that collection build
// after it, not inside it (CSkinCollectionBase), so a chain of any length
// builds at a flat depth.
#pragma once

namespace Pollux {
namespace AppEngine {

class CNestingScope {
 public:
  // Deeper items than this are left empty.
  static constexpr int kMaxLevel = 8;

  // An item at level is being built while the scope lives.
  explicit CNestingScope(int level) : m_outer(Level()) {
    Level() = level;
    ++Depth();
  }
  ~CNestingScope() {
    Level() = m_outer;
    --Depth();
  }
  CNestingScope(const CNestingScope&) = delete;
  CNestingScope& operator=(const CNestingScope&) = delete;

  // The level of the item being built innermost on this thread; 0 outside
  // every item.
  static int Current() { return Level(); }
  // Whether any item is being built on this thread.
  static bool IsBuilding() { return Depth() > 0; }

 private:
  static int& Level() {
    thread_local int level = 0;
    return level;
  }
  static int& Depth() {
    thread_local int depth = 0;
    return depth;
  }

  const int m_outer;
};

}  // namespace AppEngine
}  // namespace Pollux
