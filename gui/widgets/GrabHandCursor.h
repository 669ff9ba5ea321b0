// The program's own grab-hand cursor: a 32 x 32 open hand, white with a black
// outline, hot spot (15, 15), carried as cursor-file data.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace Pollux {
namespace GUI {

// The cursor-file data.
const uint8_t* GetGrabHandCursorData(size_t* size);

// The native grab-hand cursor, made at the first call and kept for the life of
// the process: the data goes to a new temporary file, which is loaded and then
// deleted (also when loading fails). Null when it cannot be made; the next
// call tries again.
HCURSOR GetGrabHandCursor();

}  // namespace GUI
}  // namespace Pollux
