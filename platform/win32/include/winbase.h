// Kernel: threads, synchronisation, time, modules, files.
#pragma once

#include <windef.h>
