// Text drawing shared by TextOutA and DrawTextA: a line of glyphs laid out
// along the base line, drawn into a DC's surface through coverage masks.
#pragma once

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/RealizedFont.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Win32Gdi {

// One line of text: glyphs at pen positions from the cell's left edge.
struct TextRun {
  struct PlacedGlyph {
    const Glyph* glyph;
    int64_t x;
  };
  std::vector<PlacedGlyph> glyphs;
  int64_t width = 0;  // the cell's width: where the pen ends
  // Column spans [first, second) underlined besides the font's own lines
  // (the mnemonics of DrawTextA).
  std::vector<std::pair<int64_t, int64_t>> underlines;

  // Appends a glyph with its own advance, or with the given one (a tab).
  void Append(const Glyph& glyph, int64_t advance) {
    glyphs.push_back(PlacedGlyph{&glyph, width});
    width += advance;
  }
  void Append(const Glyph& glyph) { Append(glyph, glyph.advance); }
};

// What a text call draws with: the DC's font as given and as realised.
struct TextFont {
  std::shared_ptr<Font> font;
  std::shared_ptr<RealizedFont> realized;  // null: no face can be read
};

// The DC's current font, realised. Under the FreeType lock.
TextFont CurrentFontLocked(const DeviceContext& dc);

// The bytes as TextOutA lays them out: every byte a glyph. Under the
// FreeType lock.
TextRun LayOutLocked(RealizedFont& font, const char* text, size_t count);

// Draws a run with its cell's top-left corner at logical (x, y): the cell
// turns about that corner by the font's escapement. Uses the DC's text
// colour and, in OPAQUE mode, fills the cell with its background colour.
// Glyph coverage is blended into the surface through pixman; 32-bit pixels
// the text touched get alpha 0, others keep theirs. clip (logical, null:
// none) narrows what may change.
void DrawTextRun(DeviceContext& dc, const TextFont& font, int64_t x, int64_t y, const TextRun& run,
                 const RECT* clip);

}  // namespace Win32Gdi
