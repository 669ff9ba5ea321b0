#include "gui/dialogs/MessageBoxes.h"

namespace Pollux {
namespace GUI {

int ShowInfoMessageBox(HWND owner, const char* text, const char* caption) {
  return MessageBoxA(owner, text, caption, MB_OK | MB_ICONINFORMATION);
}

int ShowWarningMessageBox(HWND owner, const char* text, const char* caption) {
  return MessageBoxA(owner, text, caption, MB_OK | MB_ICONWARNING);
}

int ShowErrorMessageBox(HWND owner, const char* text, const char* caption) {
  return MessageBoxA(owner, text, caption, MB_OK | MB_ICONERROR);
}

}  // namespace GUI
}  // namespace Pollux
