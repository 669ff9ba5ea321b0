/*
 * Keeps a running item total against a bound copied from a shared default at construction; each
 * change swaps a collection's old count for its new one, or is refused and leaves the total alone.
 */
#include "skin/collections/CollectionItemBudget.h"

#include <atomic>

#include "core/text/CharString.h"

namespace Pollux {
namespace AppEngine {

namespace {

std::atomic<int> s_defaultBound{CCollectionItemBudget::kDefaultBound};

}  // namespace

void CCollectionItemBudget::SetDefaultBound(int bound) { s_defaultBound.store(bound); }

int CCollectionItemBudget::GetDefaultBound() { return s_defaultBound.load(); }

CCollectionItemBudget::CCollectionItemBudget(ISkinDynamicObjectsDictionary& objects)
    : m_objects(objects), m_bound(s_defaultBound.load()) {}

bool CCollectionItemBudget::Change(const char* collectionId, int held, int wanted) {
  // The sum is widened before the test: with 65000 held, going from 0 to 2147483647 gives
  // 2147548647, too large for an int.
  const long long total = static_cast<long long>(m_held) - held + wanted;
  // Only growth is tested, and a total equal to the bound is granted.
  if (wanted > held && total > m_bound) {
    if (Core::IMessageLog* log = m_objects.GetMessageLog()) {
      Core::CCharString text;
      text.Format("%s: a count of %d is refused, since the skin's collections would hold more than %d items; "
                  "the collection keeps %d items.",
                  collectionId != nullptr ? collectionId : "", wanted, m_bound, held);
      log->AddMessage(Core::IMessageLog::kError, text.GetCString(), 0);
    }
    return false;
  }
  m_held = static_cast<int>(total);
  return true;
}

}  // namespace AppEngine
}  // namespace Pollux
