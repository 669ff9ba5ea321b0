/*
 * Keeps each thread's current cause as a raw pointer to a sorted, reference-counted set of
 * origins, null meaning none. Entering a scope shares an existing set in the simple cases and
 * otherwise builds the union. Leaving restores the earlier pointer, so scopes must end in reverse
 * order of entry.
 */
#include "core/events/Cause.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <vector>

namespace Pollux {
namespace Core {

// The origins, in ascending order. Shared between threads when a listener
// appended on one runs on another (an event of several threads): counted
// atomically, never changed once made.
struct CCause::SSet {
  std::atomic<int> references{1};
  std::vector<uint64_t> origins;
};

thread_local CCause::SSet* CCause::s_current = nullptr;

CCause::CCause(const CCause& other) : m_set(other.m_set) {
  if (m_set != nullptr) m_set->references.fetch_add(1, std::memory_order_relaxed);
}

// Needs a non-null m_set; acquire-release ordering makes other threads' use of the set happen
// before the delete.
void CCause::Release() {
  if (m_set->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete m_set;
}

CCause CCause::Current() {
  SSet* set = s_current;
  if (set != nullptr) set->references.fetch_add(1, std::memory_order_relaxed);
  return CCause(set);
}

// The first origin is 1, which leaves 0 free to mean none in a scope.
uint64_t CCause::MakeOrigin() {
  static std::atomic<uint64_t> s_last{0};
  return s_last.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool CCause::Has(uint64_t origin) const {
  return m_set != nullptr && std::binary_search(m_set->origins.begin(), m_set->origins.end(), origin);
}

int CCause::GetSize() const { return m_set != nullptr ? static_cast<int>(m_set->origins.size()) : 0; }

void CCauseScope::Enter(const CCause& cause, uint64_t origin) {
  m_entered = true;
  // Borrowed without counting: the enclosing scope's m_now keeps this set alive.
  m_outer = CCause::s_current;
  const std::vector<uint64_t> none;
  const std::vector<uint64_t>& around = m_outer != nullptr ? m_outer->origins : none;
  const std::vector<uint64_t>& joined = cause.m_set != nullptr ? cause.m_set->origins : none;
  const bool newOrigin = origin != 0 && !std::binary_search(around.begin(), around.end(), origin) &&
                         !std::binary_search(joined.begin(), joined.end(), origin);
  const bool newCause = cause.m_set != nullptr && cause.m_set != m_outer &&
                        !std::includes(around.begin(), around.end(), joined.begin(), joined.end());
  if (!newOrigin && !newCause) {
    // Nothing new: the cause around it goes on.
    if (m_outer != nullptr) m_outer->references.fetch_add(1, std::memory_order_relaxed);
    m_now = CCause(m_outer);
  } else if (!newOrigin && m_outer == nullptr) {
    m_now = cause;
  } else {
    // With {2, 5} around, {5, 9} joined and origin 7, the union gives {2, 5, 9} and the insert {2,
    // 5, 7, 9}, still sorted for the binary searches.
    auto* set = new CCause::SSet;
    set->origins.reserve(around.size() + joined.size() + 1);
    std::set_union(around.begin(), around.end(), joined.begin(), joined.end(), std::back_inserter(set->origins));
    if (newOrigin) set->origins.insert(std::upper_bound(set->origins.begin(), set->origins.end(), origin), origin);
    m_now = CCause(set);
  }
  CCause::s_current = m_now.m_set;
}

// m_now drops its reference after this, when the scope's members are destroyed, so s_current is
// not left on a freed set.
void CCauseScope::Leave() { CCause::s_current = m_outer; }

}  // namespace Core
}  // namespace Pollux
