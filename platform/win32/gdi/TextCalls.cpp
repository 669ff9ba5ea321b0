// Fonts and plain text: CreateFontIndirectA, TextOutA, GetTextExtentPoint32A.
#include "platform/win32/gdi/TextRendering.h"

using namespace Win32Gdi;

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The face is looked for when the font is first drawn with, so that a
  // font made before AddFontResourceExA still finds a private face.
  return static_cast<HFONT>(AddObject(std::make_shared<Font>(*font)));
}

BOOL WINAPI TextOutA(HDC handle, int x, int y, LPCSTR text, int count) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return FALSE;
  if (count < 0 || (!text && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  TextFont font;
  TextRun run;
  {
    FreeTypeLock lock(FreeTypeMutex());
    font = CurrentFontLocked(*dc);
    if (!font.realized) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    run = LayOutLocked(*font.realized, text, static_cast<size_t>(count));
  }
  DrawTextRun(*dc, font, x, y, run, nullptr);
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC handle, LPCSTR text, int count, LPSIZE size) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return FALSE;
  if (count < 0 || !size || (!text && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FreeTypeLock lock(FreeTypeMutex());
  const TextFont font = CurrentFontLocked(*dc);
  if (!font.realized) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // Rotation does not count: a 90 degree font measures as a level one.
  int64_t width = 0;
  for (int i = 0; i < count; ++i) width += font.realized->GlyphLocked(static_cast<unsigned char>(text[i])).advance;
  size->cx = Clamp32(width);
  size->cy = font.realized->GetMetrics().height;
  return TRUE;
}
