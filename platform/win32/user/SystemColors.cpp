// System colours: one fixed table (Windows 7's defaults), and a stock brush
// for each colour, made on first use in the GDI handle table. Deleting such a
// brush does nothing and the driver's object counts leave it out.
#include <windows.h>

#include "platform/win32/gdi/PensAndBrushes.h"

#include <mutex>

namespace {

constexpr int kColorCount = COLOR_MENUBAR + 1;
constexpr COLORREF kMissing = CLR_INVALID;

struct ColorEntry {
  int index;
  COLORREF color;
};

// Indexes the table leaves out answer 0, and have no brush.
const ColorEntry kColors[] = {
    {COLOR_SCROLLBAR, RGB(200, 200, 200)},
    {COLOR_BACKGROUND, RGB(0, 0, 0)},
    {COLOR_ACTIVECAPTION, RGB(153, 180, 209)},
    {COLOR_INACTIVECAPTION, RGB(191, 205, 219)},
    {COLOR_MENU, RGB(240, 240, 240)},
    {COLOR_WINDOW, RGB(255, 255, 255)},
    {COLOR_WINDOWFRAME, RGB(100, 100, 100)},
    {COLOR_MENUTEXT, RGB(0, 0, 0)},
    {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {COLOR_CAPTIONTEXT, RGB(0, 0, 0)},
    {COLOR_ACTIVEBORDER, RGB(180, 180, 180)},
    {COLOR_INACTIVEBORDER, RGB(244, 247, 252)},
    {COLOR_APPWORKSPACE, RGB(171, 171, 171)},
    {COLOR_HIGHLIGHT, RGB(51, 153, 255)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(240, 240, 240)},
    {COLOR_BTNSHADOW, RGB(160, 160, 160)},
    {COLOR_GRAYTEXT, RGB(109, 109, 109)},
    {COLOR_BTNTEXT, RGB(0, 0, 0)},
    {COLOR_INACTIVECAPTIONTEXT, RGB(67, 78, 84)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_3DDKSHADOW, RGB(105, 105, 105)},
    {COLOR_3DLIGHT, RGB(227, 227, 227)},
    {COLOR_INFOTEXT, RGB(0, 0, 0)},
    {COLOR_INFOBK, RGB(255, 255, 225)},
    {COLOR_HOTLIGHT, RGB(0, 102, 204)},
    {COLOR_GRADIENTACTIVECAPTION, RGB(185, 209, 234)},
    {COLOR_GRADIENTINACTIVECAPTION, RGB(215, 228, 242)},
    {COLOR_MENUHILIGHT, RGB(51, 153, 255)},
    {COLOR_MENUBAR, RGB(240, 240, 240)},
};

COLORREF Lookup(int index) {
  for (const ColorEntry& entry : kColors) {
    if (entry.index == index) return entry.color;
  }
  return kMissing;
}

}  // namespace

DWORD WINAPI GetSysColor(int index) {
  const COLORREF color = Lookup(index);
  return color == kMissing ? 0 : color;
}

HBRUSH WINAPI GetSysColorBrush(int index) {
  static std::once_flag made;
  static HBRUSH brushes[kColorCount] = {};
  std::call_once(made, [] {
    for (const ColorEntry& entry : kColors) {
      auto brush = std::make_shared<Win32Gdi::Brush>(LOGBRUSH{BS_SOLID, entry.color, 0});
      brush->stock = true;
      brushes[entry.index] = static_cast<HBRUSH>(Win32Gdi::AddObject(brush));
    }
  });
  if (index < 0 || index >= kColorCount) return nullptr;
  return brushes[index];
}
