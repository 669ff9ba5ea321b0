/*
 * Turns a small kind number into a Win32 system colour index and splits the COLORREF into its
 * three channels, asking Windows afresh on each call.
 */
#include "gui/services/SystemColors.h"

#include <windows.h>

namespace Pollux {
namespace GUI {

Graphics::CRGBColor GetSystemColor(int kind) {
  int index = -1;
  switch (kind) {
    case 0:
      index = COLOR_WINDOWTEXT;
      break;
    case 1:
    case 2:
      index = COLOR_WINDOW;
      break;
    default:
      return Graphics::CRGBColor(0, 0, 0);
  }
  const COLORREF color = GetSysColor(index);
  return Graphics::CRGBColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

}  // namespace GUI
}  // namespace Pollux
