/*
 * Keeps one tally for the process, which callers add to, read and set back to zero.
 */
#include "gui/services/ChildVisits.h"

#include "core/system/WorkCounter.h"

namespace Pollux {
namespace GUI {

namespace {

Core::CWorkCounter s_visits;

}  // namespace

uint64_t CountChildVisits() { return s_visits.Count(); }

void ResetChildVisits() { s_visits.Reset(); }

void AddChildVisits(uint64_t visits) { s_visits.Add(visits); }

}  // namespace GUI
}  // namespace Pollux
