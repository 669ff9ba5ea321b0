/*
 * Walks a line one step at a time along its longer axis, rounds the other coordinate to the
 * nearest pixel and gathers the pixels into boxes one pixel thick. The pen pattern sorts them into
 * drawn and gap boxes. Several segments can share one LinePixels and one pattern position, so runs
 * and dashes carry on round corners. Finish must come last, as the open runs are not in the lists
 * before it.
 */
#include "platform/win32/gdi/LineRaster.h"

#include <algorithm>

namespace Win32Gdi {

namespace {

PenPattern MakePattern(std::vector<int> runs) {
  PenPattern pattern;
  pattern.runs = std::move(runs);
  for (int run : pattern.runs) pattern.length += run;
  return pattern;
}

// Runs alternate between drawn and gap, starting with drawn. For {18, 6}, position 20 leaves
// offset 2 in the second run, a gap; position 24 wraps to 0 and is drawn.
bool IsDrawn(const PenPattern& pattern, int64_t position) {
  int64_t offset = position % pattern.length;
  if (offset < 0) offset += pattern.length;
  for (size_t i = 0; i < pattern.runs.size(); ++i) {
    if (offset < pattern.runs[i]) return i % 2 == 0;
    offset -= pattern.runs[i];
  }
  return true;
}

}  // namespace

const PenPattern* PatternOf(UINT style) {
  static const PenPattern dash = MakePattern({18, 6});
  static const PenPattern dot = MakePattern({3, 3});
  static const PenPattern dashDot = MakePattern({9, 6, 3, 6});
  static const PenPattern dashDotDot = MakePattern({9, 3, 3, 3, 3, 3});
  switch (style) {
    case PS_DASH:
      return &dash;
    case PS_DOT:
      return &dot;
    case PS_DASHDOT:
      return &dashDot;
    case PS_DASHDOTDOT:
      return &dashDotDot;
    default:
      return nullptr;
  }
}

// Grows the open box by a pixel touching either end, in a row or a column; any other pixel closes
// it and starts a new one.
void LinePixels::Extend(Run& run, std::vector<pixman_box32_t>& boxes, int32_t x, int32_t y) {
  pixman_box32_t& box = run.box;
  if (run.open) {
    const bool oneRow = box.y2 - box.y1 == 1 && y == box.y1;
    const bool oneColumn = box.x2 - box.x1 == 1 && x == box.x1;
    if (oneRow && x == box.x2) {
      ++box.x2;
      return;
    }
    if (oneRow && x + 1 == box.x1) {
      --box.x1;
      return;
    }
    if (oneColumn && y == box.y2) {
      ++box.y2;
      return;
    }
    if (oneColumn && y + 1 == box.y1) {
      --box.y1;
      return;
    }
    boxes.push_back(box);
  }
  run.open = true;
  box = pixman_box32_t{x, y, x + 1, y + 1};
}

void LinePixels::Add(int32_t x, int32_t y, bool isDrawn) {
  if (isDrawn) {
    Extend(m_drawn, drawn, x, y);
  } else {
    Extend(m_gaps, gaps, x, y);
  }
}

void LinePixels::Finish() {
  if (m_drawn.open) drawn.push_back(m_drawn.box);
  if (m_gaps.open) gaps.push_back(m_gaps.box);
  m_drawn.open = m_gaps.open = false;
}

void RasterizeLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool includeEnd, const pixman_box32_t& limits,
                   const PenPattern* pattern, int64_t& patternPosition, LinePixels& pixels) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const bool alongX = ax >= ay;
  const int64_t major = alongX ? ax : ay, minor = alongX ? ay : ax;
  const int64_t majorStep = (alongX ? dx : dy) < 0 ? -1 : 1;
  const int64_t minorStep = (alongX ? dy : dx) < 0 ? -1 : 1;
  const int64_t majorStart = alongX ? x0 : y0, minorStart = alongX ? y0 : x0;
  const int64_t total = includeEnd ? major + 1 : major;
  const int64_t base = patternPosition;
  // Advances by the full length even when clipped, and leaves out the end pixel, so a shared
  // corner counts once.
  patternPosition += major;

  // The steps whose major coordinate lies within the limits.
  const int64_t low = alongX ? limits.x1 : limits.y1, high = alongX ? limits.x2 : limits.y2;
  // Going down from 10 within limits 0 to 5, first is 6 (pixel 4) and end is 11 (last pixel 0).
  int64_t first = majorStep > 0 ? low - majorStart : majorStart - high + 1;
  int64_t end = majorStep > 0 ? high - majorStart : majorStart - low + 1;
  first = std::max<int64_t>(first, 0);
  end = std::min(end, total);

  for (int64_t i = first; i < end; ++i) {
    // Nearest pixel to i * minor / major, ties away from the start.
    const int64_t across =
        major == 0
            ? 0
            : static_cast<int64_t>((static_cast<__int128>(2) * i * minor + major) / (2 * static_cast<__int128>(major)));
    const int64_t a = majorStart + majorStep * i, b = minorStart + minorStep * across;
    const int64_t x = alongX ? a : b, y = alongX ? b : a;
    if (x < limits.x1 || x >= limits.x2 || y < limits.y1 || y >= limits.y2) continue;
    pixels.Add(static_cast<int32_t>(x), static_cast<int32_t>(y), !pattern || IsDrawn(*pattern, base + i));
  }
}

}  // namespace Win32Gdi
