#include "core/events/ListenerList.h"

#include <atomic>

namespace Pollux {
namespace Core {

namespace {

std::atomic<uint64_t> s_visits{0};

}  // namespace

uint64_t CountListenerEntriesVisited() { return s_visits.load(std::memory_order_relaxed); }

void ResetListenerEntriesVisited() { s_visits.store(0, std::memory_order_relaxed); }

void AddListenerEntriesVisited(uint64_t visits) { s_visits.fetch_add(visits, std::memory_order_relaxed); }

}  // namespace Core
}  // namespace Pollux
