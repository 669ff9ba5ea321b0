// The allocation counter lives with the host stand-in, whose host program
// counts the allocations of its audio thread with it.
#pragma once

#include "platform/host/allocations/AllocationCounter.h"
