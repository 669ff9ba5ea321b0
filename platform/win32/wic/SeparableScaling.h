// The imaging component's scaling: every mode is a weighted sum of source
// pixels, separable into a horizontal and a vertical pass with integer
// weights, so results are exact and repeat everywhere.
//
// - Fant is area averaging: a destination pixel is the mean of the source
//   pixels its footprint overlaps, each weighted by the part of it covered.
//   Enlarging by a whole factor therefore repeats each pixel, reducing by one
//   averages whole blocks.
// - Linear interpolates between the two source pixels nearest to the
//   destination pixel's centre on each axis (edges held).
// - Nearest neighbour takes the source pixel under the destination pixel's
//   centre.
// Each byte of a pixel is a channel of its own (premultiplied colour and
// alpha alike), and each sum is rounded to the nearest value, halves up.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Win32Imaging {

enum class ScalingMode { NearestNeighbor, Linear, Fant };

// Pixels of one channel count (1 to 4 bytes), rows stride bytes apart
// (negative for pictures stored bottom-up from first).
struct PixelRows {
  uint8_t* first = nullptr;
  ptrdiff_t stride = 0;
};
struct ConstPixelRows {
  const uint8_t* first = nullptr;
  ptrdiff_t stride = 0;
};

// The largest side the scaler takes: sums of weights stay within 32 bits.
constexpr unsigned kMaxScaledSide = 1u << 20;

// Writes the part (x, y, width, height) of the source (sourceWidth x
// sourceHeight) scaled to destinationWidth x destinationHeight: the part's
// first row and pixel go to destination.first. Sides are 1 to kMaxScaledSide
// and the part lies inside the destination size.
void ScalePixels(ScalingMode mode, int channels, ConstPixelRows source, unsigned sourceWidth, unsigned sourceHeight,
                 unsigned destinationWidth, unsigned destinationHeight, unsigned x, unsigned y, unsigned width,
                 unsigned height, PixelRows destination);

}  // namespace Win32Imaging
