// Test driver for the controls: the state of buttons, edit boxes and
// drop-down lists, the tabs of a tab control and what image lists hold.
#pragma once

#include <windef.h>

#include <string>
#include <vector>

struct ImageListHandle;

namespace Win32TestDriver {

// A "Button": whether it is checked (check boxes) and whether it shows
// pressed now (the left button held inside it, or Space held).
struct ButtonFacts {
  bool checked = false;
  bool pressed = false;
};
// False for a window that is not a button.
bool ReadButton(HWND button, ButtonFacts& facts);

// One tab: its title, its image index (-1 for none) and its rectangle in the
// control's client coordinates, laid out as the control lays it out now.
struct TabFacts {
  std::string title;
  int image = -1;
  RECT rect{};
};
// False for a window that is not a tab control.
bool ReadTabs(HWND tabControl, std::vector<TabFacts>& tabs);

// An image list's image size and images, each its pixels top row first as
// COLORREF values (0x00BBGGRR).
struct ImageListFacts {
  int width = 0;
  int height = 0;
  std::vector<std::vector<COLORREF>> images;
};
// False for a handle that names no live image list.
bool ReadImageList(ImageListHandle* list, ImageListFacts& facts);
// Image lists made and not yet destroyed.
int CountImageLists();

}  // namespace Win32TestDriver
