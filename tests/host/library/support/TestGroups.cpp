/*
 * Gives the counters shared by all recording groups their single definition.
 */
#include "tests/host/library/support/TestGroups.h"

int RecordingGroup::liveCount = 0;
int RecordingGroup::initialized = 0;
