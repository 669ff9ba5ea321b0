#pragma once

// The items the collections of one skin may hold at one time, the items of
// collections nested inside items included: nested counts multiply, and a
// few bytes of skin could otherwise ask for millions of items. A collection
// that builds items takes its count from the budget before it builds them
// and gives it back as it shrinks or goes; a count the budget cannot give is
// refused, with an error in the skin model's log.
//
// The collections of a skin share one budget (a collection item's factory
// hands its collection's budget on to the collections inside the item), and
// use it on the thread that owns them.

#include "skin/model/DynamicObjectsDictionary.h"

namespace Pollux {
namespace AppEngine {

class CCollectionItemBudget {
 public:
  static constexpr int kDefaultBound = 1 << 16;

  // The bound of the budgets made from now on (tests lower it).
  static void SetDefaultBound(int bound);
  static int GetDefaultBound();

  // Refusals are written to the log of objects (not owned; it outlives the
  // collections that use the budget).
  explicit CCollectionItemBudget(ISkinDynamicObjectsDictionary& objects);
  CCollectionItemBudget(const CCollectionItemBudget&) = delete;
  CCollectionItemBudget& operator=(const CCollectionItemBudget&) = delete;

  int GetBound() const { return m_bound; }
  int GetHeld() const { return m_held; }

  // Brings what the collection holds from held to wanted items; false, with
  // the refusal logged against the collection's id and nothing changed,
  // when the budget cannot give that many.
  bool Change(const char* collectionId, int held, int wanted);

 private:
  ISkinDynamicObjectsDictionary& m_objects;
  const int m_bound;
  int m_held = 0;
};

}  // namespace AppEngine
}  // namespace Pollux
