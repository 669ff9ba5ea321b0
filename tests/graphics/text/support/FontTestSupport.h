// Helpers of the font tests: descriptions, native fonts read back, live
// font counts.
#pragma once

#include "graphics/text/FontDescription.h"

#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace FontTest {

inline Pollux::Graphics::CFontDescription Described(const char* face, int height, float angle = 0.0f) {
  Pollux::Graphics::CFontDescription description;
  description.SetFaceName(face);
  description.SetHeight(height);
  description.SetAngle(angle);
  return description;
}

// GDI fonts alive now.
inline int LiveFonts() { return Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Font); }

inline bool IsFont(HFONT font) { return GetObjectA(font, 0, nullptr) == 60; }

inline LOGFONTA Read(HFONT font) {
  LOGFONTA logFont;
  std::memset(&logFont, 0, sizeof logFont);
  EXPECT_EQ(GetObjectA(font, sizeof logFont, &logFont), 60);
  return logFont;
}

}  // namespace FontTest
