// GDI's line rules, which pixman does not have: which pixels a one-pixel
// line covers, the end pixel left out, and the patterns of styled pens.
// The pixels come out as boxes for pixman to clip and fill.
#pragma once

#include <windows.h>

#include <pixman.h>

#include <cstdint>
#include <vector>

namespace Win32Gdi {

// A styled pen's pattern: runs of drawn and skipped pixels, starting with a
// drawn run, repeating.
struct PenPattern {
  std::vector<int> runs;
  int length = 0;
};

// The pattern of a pen style; null for solid pens.
const PenPattern* PatternOf(UINT style);

// The pixels of one or more lines, as boxes of drawn pixels and of pattern
// gaps. Runs of neighbouring pixels in a row or a column become one box.
class LinePixels {
 public:
  void Add(int32_t x, int32_t y, bool drawn);
  // Ends the last boxes; call before reading the lists.
  void Finish();

  std::vector<pixman_box32_t> drawn;
  std::vector<pixman_box32_t> gaps;

 private:
  struct Run {
    bool open = false;
    pixman_box32_t box{0, 0, 0, 0};
  };
  static void Extend(Run& run, std::vector<pixman_box32_t>& boxes, int32_t x, int32_t y);

  Run m_drawn;
  Run m_gaps;
};

// Walks the line from (x0, y0) to (x1, y1), surface pixels: along its longer
// axis one pixel per step, the other coordinate rounded to the nearest pixel
// (a tie steps away from the start). The end pixel is left out unless
// includeEnd. Only pixels inside limits (right and bottom excluded) are
// added, and only those steps are walked, so a long line costs no more than
// the area it crosses. Pixel i of the line has pattern position
// patternPosition + i; patternPosition moves on by the pixels of the line,
// the end pixel not counted.
void RasterizeLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool includeEnd, const pixman_box32_t& limits,
                   const PenPattern* pattern, int64_t& patternPosition, LinePixels& pixels);

}  // namespace Win32Gdi
