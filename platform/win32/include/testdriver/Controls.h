// Test driver for the controls: the state of buttons, edit boxes and
// drop-down lists, the tabs of a tab control, what a tooltip control shows
// and what image lists hold.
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

// An "Edit": its text, what painting shows of it (password characters in
// place of the text when one is set), and the selection from the anchor to
// the caret (equal when nothing is selected).
struct EditFacts {
  std::string text;
  std::string shown;
  size_t anchor = 0;
  size_t caret = 0;
};
// False for a window that is not an edit box.
bool ReadEdit(HWND edit, EditFacts& facts);

// A drop-down list ("ComboBox"): its items, the selected index (-1 for
// none), and whether its list is open now (while it asks for the choice).
struct ComboBoxFacts {
  std::vector<std::string> items;
  int selection = -1;
  bool dropped = false;
};
// False for a window that is not a combo box.
bool ReadComboBox(HWND comboBox, ComboBoxFacts& facts);

// One tab: its title, its image index (-1 for none) and its rectangle in the
// control's client coordinates, laid out as the control lays it out now.
struct TabFacts {
  std::string title;
  int image = -1;
  RECT rect{};
};
// False for a window that is not a tab control.
bool ReadTabs(HWND tabControl, std::vector<TabFacts>& tabs);

// A tooltip control ("tooltips_class32"): whether a tip shows now and its
// text, the texts of its tools in the order they were added, whether it is
// active, its colours (COLORREF), its delays in ms (the defaults where none
// is set), its maximum tip width (-1 for none) and the font WM_GETFONT
// answers.
struct TooltipFacts {
  bool showing = false;
  std::string text;
  std::vector<std::string> toolTexts;
  bool active = false;
  COLORREF background = 0;
  COLORREF textColor = 0;
  int initialDelay = 0;
  int reshowDelay = 0;
  int autopopDelay = 0;
  int maxWidth = -1;
  HFONT font = nullptr;
};
// False for a window that is not a tooltip control.
bool ReadTooltip(HWND tooltip, TooltipFacts& facts);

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
