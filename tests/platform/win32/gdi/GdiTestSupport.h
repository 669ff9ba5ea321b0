// A memory DC with a DIB section selected, for the GDI tests.
#pragma once

#include <windows.h>

#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace GdiTest {

inline HBITMAP MakeDib(int width, int height, int bits, void** memory = nullptr,
                       const std::vector<RGBQUAD>& colors = {}) {
  // Room for the whole colour table that biClrUsed 0 announces.
  const size_t entries = !colors.empty() ? colors.size() : bits <= 8 ? size_t{1} << bits : 1;
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * entries);
  auto* header = reinterpret_cast<BITMAPINFO*>(info.data());
  header->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header->bmiHeader.biWidth = width;
  header->bmiHeader.biHeight = height;
  header->bmiHeader.biPlanes = 1;
  header->bmiHeader.biBitCount = static_cast<WORD>(bits);
  header->bmiHeader.biCompression = BI_RGB;
  header->bmiHeader.biClrUsed = static_cast<DWORD>(colors.size());
  for (size_t i = 0; i < colors.size(); ++i) header->bmiColors[i] = colors[i];
  void* bits32 = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, header, DIB_RGB_COLORS, &bits32, nullptr, 0);
  if (memory) *memory = bits32;
  return bitmap;
}

// A memory DC drawing into a bottom-up DIB section; everything is given back
// at the end.
class Canvas {
 public:
  Canvas(int width, int height, int bits = 32, const std::vector<RGBQUAD>& colors = {}) : width(width), height(height) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = MakeDib(width, height, bits, &memory, colors);
    previous = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // A 32-bit pixel as stored: 0xAARRGGBB, (x, y) from the top left.
  uint32_t Pixel32(int x, int y) const {
    const auto* rows = static_cast<const uint32_t*>(memory);
    return rows[static_cast<size_t>(height - 1 - y) * width + x];
  }
  void Clear32(uint32_t value) {
    auto* rows = static_cast<uint32_t*>(memory);
    for (int i = 0; i < width * height; ++i) rows[i] = value;
  }
  // The pixels drawn in a colour other than the given background, as "x,y"
  // texts in row order.
  std::vector<std::string> Drawn(uint32_t background = 0) const {
    std::vector<std::string> drawn;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (Pixel32(x, y) != background) drawn.push_back(std::to_string(x) + "," + std::to_string(y));
      }
    }
    return drawn;
  }

  int width;
  int height;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  void* memory = nullptr;
};

// A logical font with the usual test values: antialiased, weight 400.
inline LOGFONTA MakeLogFont(const char* face, LONG height) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = FW_NORMAL;
  font.lfQuality = ANTIALIASED_QUALITY;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

// Makes a font and selects it into a DC for the object's lifetime.
class ScopedFont {
 public:
  ScopedFont(HDC dc, const LOGFONTA& font) : m_dc(dc), m_font(CreateFontIndirectA(&font)) {
    m_old = SelectObject(dc, m_font);
  }
  ~ScopedFont() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_font);
  }
  ScopedFont(const ScopedFont&) = delete;
  ScopedFont& operator=(const ScopedFont&) = delete;

  HFONT Handle() const { return m_font; }

 private:
  HDC m_dc;
  HFONT m_font;
  HGDIOBJ m_old;
};

// The extent of a text with the DC's font.
inline SIZE Extent(HDC dc, const std::string& text) {
  SIZE size{-1, -1};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  return size;
}

// The box (left, top, right, bottom; right and bottom excluded) of the
// 32-bit pixels that differ from background; all 0 when none does.
inline RECT DrawnBox(const Canvas& canvas, uint32_t background) {
  RECT box{canvas.width, canvas.height, 0, 0};
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      if (canvas.Pixel32(x, y) == background) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  }
  return box.right == 0 ? RECT{0, 0, 0, 0} : box;
}

}  // namespace GdiTest
