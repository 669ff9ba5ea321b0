// Bitmap creation: DIB sections and bitmaps compatible with a DC.
#include "platform/win32/gdi/DeviceContext.h"

using namespace Win32Gdi;

namespace {

HBITMAP AddBitmap(std::shared_ptr<Bitmap> bitmap) {
  return bitmap ? static_cast<HBITMAP>(AddObject(std::move(bitmap))) : nullptr;
}

}  // namespace

HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, VOID** bits, HANDLE section, DWORD offset) {
  (void)offset;
  if (bits) *bits = nullptr;
  if (dc && !LookupDC(dc)) return nullptr;
  // Colour tables of palette indexes and file-mapping sections are not offered.
  if (!info || usage != DIB_RGB_COLORS || section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const int bitCount = header.biBitCount;
  const bool knownDepth =
      bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
  if (header.biSize != sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biCompression != BI_RGB ||
      !knownDepth || header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN ||
      (bitCount <= 8 && header.biClrUsed > (1u << bitCount))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Bitmap::Format format;
  format.bitsPerPixel = bitCount;
  format.bottomUp = header.biHeight > 0;
  format.dibSection = true;
  if (bitCount <= 8) {
    const DWORD used = header.biClrUsed != 0 ? header.biClrUsed : (1u << bitCount);
    format.colors.assign(info->bmiColors, info->bmiColors + used);
  }
  std::shared_ptr<Bitmap> bitmap =
      Bitmap::Create(header.biWidth, header.biHeight > 0 ? header.biHeight : -header.biHeight, std::move(format));
  if (!bitmap) return nullptr;
  if (bits) *bits = bitmap->Memory();
  return AddBitmap(std::move(bitmap));
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC handle, int width, int height) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return nullptr;
  if (width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Bitmap::Format format;
  // A memory DC makes bitmaps in the format of the one it holds (a DIB
  // section again for a DIB section); other DCs 32-bit ones.
  if (dc->IsMemory() && dc->Surface()) {
    const Bitmap::Format& selected = dc->Surface()->GetFormat();
    format.bitsPerPixel = selected.bitsPerPixel;
    format.colors = selected.colors;
    format.dibSection = selected.dibSection;
    format.bottomUp = selected.bottomUp;
  }
  // An empty size gives a 1 x 1 monochrome bitmap.
  if (width == 0 || height == 0) {
    width = height = 1;
    format = Bitmap::Format();
    format.bitsPerPixel = 1;
    format.colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  }
  return AddBitmap(Bitmap::Create(width, height, std::move(format)));
}
