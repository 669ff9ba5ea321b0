/*
 * Holds the counters that list removals report to, outside the template so that lists of every
 * command type share them.
 */
#include "core/events/ListenerList.h"

#include "core/system/WorkCounter.h"

namespace Pollux {
namespace Core {

namespace {

CWorkCounter s_visits;

}  // namespace

uint64_t CountListenerEntriesVisited() { return s_visits.Count(); }

void ResetListenerEntriesVisited() { s_visits.Reset(); }

void AddListenerEntriesVisited(uint64_t visits) { s_visits.Add(visits); }

namespace {

// Only ever grows, so a caller compares readings taken before and after.
thread_local uint64_t t_runningRemoved = 0;

}  // namespace

uint64_t CountRunningListenersRemoved() { return t_runningRemoved; }

void AddRunningListenerRemoved() { ++t_runningRemoved; }

}  // namespace Core
}  // namespace Pollux
