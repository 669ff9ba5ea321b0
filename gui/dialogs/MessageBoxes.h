// The plain message boxes: a modal system box with one OK button and a fixed
// icon. Each returns when the box is closed, with the system's answer (0 when
// the box could not be shown).
#pragma once

#include <windows.h>

namespace Pollux {
namespace GUI {

// owner may be null: the box then has no owner.
int ShowInfoMessageBox(HWND owner, const char* text, const char* caption);
int ShowWarningMessageBox(HWND owner, const char* text, const char* caption);
int ShowErrorMessageBox(HWND owner, const char* text, const char* caption);

}  // namespace GUI
}  // namespace Pollux
