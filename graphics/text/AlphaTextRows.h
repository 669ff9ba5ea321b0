// The row work of the alpha text renderer (AlphaTextRenderer.h) on 32-bit
// pixels: a row of the scratch started from the target's row, and a row of
// the scratch merged back into the target. Each comes in the form every
// x86-64 processor runs (four pixels at a time) and, where the compiler
// offers it, in one for processors with AVX2 (eight at a time); the renderer
// uses the widest the processor runs. Both forms are here so that tests reach
// each whatever the processor.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Pollux {
namespace Graphics {
namespace AlphaTextRows {

// The coverage of a white-on-black mask pixel: (red + 2 green + blue) / 4.
inline uint32_t Coverage(uint32_t mask) {
  return (((mask >> 16) & 0xFF) + 2u * ((mask >> 8) & 0xFF) + (mask & 0xFF)) >> 2;
}

// One target pixel from the capture pixel c and the coverage: the old alpha
// plus the coverage over the rest, never below a colour byte (a
// premultiplied pixel has none above its alpha); the colour is the one the
// text output made. A pixel the text did not touch (capture alpha 0xFF)
// stays.
inline uint32_t MergePixel(uint32_t c, uint32_t coverage, uint32_t old) {
  if (c >= 0xFF000000u) return old;
  const uint32_t oldAlpha = old >> 24;
  uint32_t alpha = (oldAlpha * 255 + coverage * (255 - oldAlpha)) / 255;
  alpha = std::max({alpha, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF});
  return (alpha << 24) | (c & 0x00FFFFFFu);
}

// A row of count pixels of the scratch as a text starts: the capture a copy
// of the target's, every pixel marked untouched with alpha 0xFF (text output
// leaves 0 where it writes), the mask black.
typedef void (*StartRowProc)(const uint32_t* from, uint32_t* capture, uint32_t* mask, int count);
// MergePixel over a row of count pixels into the target.
typedef void (*MergeRowProc)(const uint32_t* capture, const uint32_t* mask, uint32_t* target, int count);

struct CRowWork {
  StartRowProc start;
  MergeRowProc merge;
};

// Four pixels at a time (SSE2 on x86-64), on every processor.
extern const CRowWork kNarrowRows;
// Eight pixels at a time, for processors with AVX2 only; both null where the
// compiler offers no AVX2 form.
extern const CRowWork kWideRows;
// Whether this processor may use kWideRows.
bool HasWideRows();
// The widest form this processor runs, chosen at first use.
const CRowWork& ChosenRows();

}  // namespace AlphaTextRows
}  // namespace Graphics
}  // namespace Pollux
