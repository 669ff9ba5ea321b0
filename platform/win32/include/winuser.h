// User: window classes, windows, messages, timers.
#pragma once

#include <windef.h>
