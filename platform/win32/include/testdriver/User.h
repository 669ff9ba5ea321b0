// Test driver for the stand-in's USER: the key table, the foreground record,
// the clipboard, message beeps, the pointer position, cursors, window
// snapshots and the steps spent working out what windows show.
#pragma once

#include <windef.h>

#include "testdriver/Gdi.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Win32TestDriver {

// The one key table of the process, which GetKeyState and GetAsyncKeyState
// read: a key that is down reads 0x8000. VK_SHIFT, VK_CONTROL and VK_MENU
// also read down while either of their sides (VK_LSHIFT, VK_RSHIFT ...) is.
// Virtual keys outside 1 to 254 are ignored.
void SetKeyDown(int virtualKey, bool down);
// Every key up.
void ReleaseAllKeys();

// The window SetForegroundWindow named last (null when none, or when it has
// been destroyed).
HWND ForegroundWindow();

// The clipboard's CF_TEXT, up to its terminator or the end of its block;
// false when the clipboard holds no text.
bool ReadClipboardText(std::string& text);

// The types MessageBeep was called with since the last call, oldest first.
std::vector<UINT> TakeMessageBeeps();

// Where GetCursorPos finds the pointer (screen coordinates).
void SetCursorPosition(POINT position);

// What a cursor holds: its size, hot spot and depth, the IDC_ number of a
// shared system cursor (0 for a loaded one), and for a loaded cursor its
// pixels top row first (colours 0xAARRGGBB, alpha 255 below 32 bits) and its
// AND mask (1 where the screen shows through). System cursors are 32 x 32
// with no pixels.
struct CursorFacts {
  int width = 0;
  int height = 0;
  POINT hotSpot{0, 0};
  int bitsPerPixel = 0;
  int systemId = 0;
  std::vector<uint32_t> colors;
  std::vector<uint8_t> andMask;
};
// False for a handle that names no live cursor.
bool ReadCursor(HCURSOR cursor, CursorFacts& facts);
// Cursors loaded from files and not yet destroyed.
int CountLoadedCursors();

// The pixels of a window's outer rectangle (frame included) as its top-level
// window's backing store holds them, top row first, as ReadBitmapPixels
// gives them: opaque, except that a layered top-level window's alpha
// (LWA_ALPHA) goes into every pixel (premultiplied) and its colour key
// (LWA_COLORKEY) makes the pixels of that colour transparent. Paints that are
// pending in the window's tree are done first (WM_PAINT sent to each window
// that needs it, parents first; a window of another thread paints on its own
// thread). False for a window that does not exist or that has more pixels
// than a square of kWindowSnapshotSide. The part of the window that lies
// outside its top-level window is black.
bool ReadWindowPixels(HWND window, BitmapPixels& pixels);
// A window snapshot holds at most as many pixels as a square of this side
// (2^26), frame included.
constexpr int kWindowSnapshotSide = 8192;
// The same written as an 8-bit RGBA PNG at a Linux path (un-premultiplied).
// False as ReadWindowPixels and WritePixelsPng fail, with why in *reason when
// given ("the window is 16384 x 16384 pixels, more than ...").
bool WriteWindowPng(HWND window, const std::string& path, std::string* reason = nullptr);

// The steps spent working out what windows show, where a DC draws and what a
// change uncovered of which window: one for the window itself and for each
// window met, an ancestor whose client area cuts it, or a sibling above or a
// child whose outer rectangle meets the area at hand. Siblings elsewhere are
// not looked at (each z-order list files its windows by place), so changes
// of the window tree and paints cost steps in proportion to the windows they
// meet, whether siblings are stacked in one place or lie side by side.
// Counted for the whole process since the last reset.
uint64_t CountShownRegionSteps();
void ResetShownRegionSteps();

// How the z-order list of a window's children (of the desktop's top-level
// windows for null) files their rectangles by place: the levels in use (one
// for each pair of power-of-two sizes the children have) and the entries
// its cells hold (a child is filed in one to four cells). A list whose
// children all went holds neither. False for a handle that names no window.
struct ChildGridFacts {
  int levels = 0;
  size_t entries = 0;
};
bool ReadChildGrid(HWND parent, ChildGridFacts& facts);

// The windows a process may hold at once: Windows' default quota of USER
// objects, which the stand-in spends on windows alone. Past it
// CreateWindowExA fails with ERROR_NO_MORE_USER_HANDLES. A test may lower it
// (or set it back to the default) to see how the product takes a refusal.
constexpr int kDefaultWindowQuota = 10000;
void SetWindowQuota(int windows);
// The windows that exist now, in every thread.
int CountWindows();
// The window event hooks installed now (SetWinEventHook), in every thread.
int CountWinEventHooks();

}  // namespace Win32TestDriver
