#include "gui/services/ChildVisits.h"

#include <atomic>

namespace Pollux {
namespace GUI {

namespace {

std::atomic<uint64_t> s_visits{0};

}  // namespace

uint64_t CountChildVisits() { return s_visits.load(std::memory_order_relaxed); }

void ResetChildVisits() { s_visits.store(0, std::memory_order_relaxed); }

void AddChildVisits(uint64_t visits) { s_visits.fetch_add(visits, std::memory_order_relaxed); }

}  // namespace GUI
}  // namespace Pollux
