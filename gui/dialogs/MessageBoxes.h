// Message boxes. The plain boxes are the system's modal box with one OK
// button and a fixed icon; each returns when the box is closed, with the
// system's answer (0 when the box could not be shown). The button box shows a
// text with up to four buttons whose labels the caller gives: a dialog of our
// own, built at run time in the style of the system's box and run in a local
// message loop, which also copies the box's text with Ctrl+C.
#pragma once

#include <windows.h>

namespace Pollux {
namespace GUI {

// owner may be null: the box then has no owner.
int ShowInfoMessageBox(HWND owner, const char* text, const char* caption);
int ShowWarningMessageBox(HWND owner, const char* text, const char* caption);
int ShowErrorMessageBox(HWND owner, const char* text, const char* caption);

// What a button box shows.
struct CButtonsMessageBoxRequest {
  // Null: the last active pop-up of the active window, else none.
  HWND owner = nullptr;
  // Null reads as empty.
  const char* text = nullptr;
  const char* caption = nullptr;
  // Up to four labels (a larger count counts as four); none gives one OK
  // button.
  const char* const* labels = nullptr;
  int labelCount = 0;
  // 1 information, 2 error, 3 warning, any other value no icon.
  int iconKind = 0;
};

// The index (0 to 3) of the button pressed; 0 for the OK button of a box
// without labels; -1 when the box ended without a button (Escape, the close
// box, a quit message) or could not be shown.
int ShowButtonsMessageBox(const CButtonsMessageBoxRequest& request);

// The in-memory dialog box behind the button box. type holds the MB_ICON...
// bits; customButtons the labels separated by "\n" (null: one OK button). A
// null caption reads "Error". Returns the identifier of the button pressed
// (IDOK, or 23 to 26 for the custom buttons in order; IDOK also for Escape in
// a box with only OK), or -1.
int ShowDialogMessageBox(HWND owner, const char* text, const char* caption, UINT type, const char* customButtons);

}  // namespace GUI
}  // namespace Pollux
