// A font as drawn: one face at one pixel size and quality, with its cell
// metrics in pixels and its glyphs rendered once into coverage bitmaps.
// Realised fonts are shared by every font object that asks for the same
// face, size and quality, and live while one of them does.
#pragma once

#include "platform/win32/gdi/FontFaces.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Win32Gdi {

// One character's picture: coverage 0 to 255 per pixel (0 or 255 only for
// non-antialiased fonts), placed relative to the pen on the base line.
struct Glyph {
  int advance = 0;  // pixels the pen moves on
  int left = 0;     // from the pen to the picture's left column
  int top = 0;      // from the base line up to the picture's top row
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;  // rows top-down, width bytes each
};

class RealizedFont {
 public:
  struct Metrics {
    int ascent = 0;   // cell rows above the base line
    int descent = 0;  // below it
    int height = 0;   // ascent + descent: the cell
    int averageWidth = 0;
    // Rows from the cell's top, and thickness, of the lines.
    int underlineTop = 0;
    int underlineThickness = 1;
    int strikeoutTop = 0;
    int strikeoutThickness = 1;
  };

  RealizedFont(const FontFace& face, FT_Size size, const Metrics& metrics, bool monochrome);
  ~RealizedFont();
  RealizedFont(const RealizedFont&) = delete;
  RealizedFont& operator=(const RealizedFont&) = delete;

  const Metrics& GetMetrics() const { return m_metrics; }
  bool IsMonochrome() const { return m_monochrome; }
  // The glyph of a character of code page 1252, rendered at its first use.
  // Under the FreeType lock; the glyph stays valid and unchanged while the
  // realised font lives.
  const Glyph& GlyphLocked(unsigned char character);

 private:
  const FontFace& m_face;
  const FT_Size m_size;
  const Metrics m_metrics;
  const bool m_monochrome;
  std::array<std::unique_ptr<Glyph>, 256> m_glyphs;
};

// The realised font of a logical font, null when no face can be read. Under
// the FreeType lock.
std::shared_ptr<RealizedFont> RealizeFontLocked(const LOGFONTA& font);

}  // namespace Win32Gdi
