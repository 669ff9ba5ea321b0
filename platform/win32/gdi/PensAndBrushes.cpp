// Pen and brush creation.
#include "platform/win32/gdi/PensAndBrushes.h"

using namespace Win32Gdi;

// Checks pen and brush descriptions and turns accepted ones into shared objects whose handles come
// from AddObject; CreatePen and CreateSolidBrush only fill in a description and pass it on, so the
// indirect calls hold the checks.
HPEN WINAPI CreatePenIndirect(const LOGPEN* pen) {
  // Bits outside PS_STYLE_MASK are refused too, which also catches a negative style from
  // CreatePen.
  if (!pen || (pen->lopnStyle & PS_STYLE_MASK) > PS_NULL || (pen->lopnStyle & ~PS_STYLE_MASK) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HPEN>(AddObject(std::make_shared<Pen>(*pen)));
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  const LOGPEN pen = {static_cast<UINT>(style), POINT{width, 0}, color};
  return CreatePenIndirect(&pen);
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HBRUSH>(AddObject(std::make_shared<Brush>(*brush)));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  const LOGBRUSH brush = {BS_SOLID, color, 0};
  return CreateBrushIndirect(&brush);
}
