/*
 * Counts live CSet objects across all element types and keeps the peak.
 */
#include "host/library/containers/Set.h"

namespace {

int32_t g_liveSets = 0;
SetCountRecord g_maximumSets = {"Maximum # of CSet<T>", 0};

}  // namespace

int32_t GetLiveSetCount() { return g_liveSets; }

const SetCountRecord& GetMaximumSetRecord() { return g_maximumSets; }

// The live count stays, so the next new set raises the maximum to all sets then alive.
void ResetSetCountRecord() { g_maximumSets.maximum = 0; }

namespace SetCounting {

void CountNewSet() {
  ++g_liveSets;
  if (g_liveSets > g_maximumSets.maximum) g_maximumSets.maximum = g_liveSets;
}

void CountDeletedSet() { --g_liveSets; }

}  // namespace SetCounting
