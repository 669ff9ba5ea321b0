// Helpers of the raster tests: a plotter that records what the algorithms
// ask of it, and a 32-bit bottom-up store with guard rows around it.
#pragma once

#include "graphics/raster/PixelPlotter.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace RasterTest {

// Records every Put and Blend: a put is weight -1.
class CRecordingPlotter : public Pollux::Graphics::TPixelPlotter<CRecordingPlotter> {
 public:
  typedef std::pair<int, int> Pixel;

  void Put(int x, int y) { calls[Pixel(x, y)].push_back(-1); }
  void Blend(int x, int y, uint8_t weight) { calls[Pixel(x, y)].push_back(weight); }

  // The weights written at a pixel, in call order.
  std::vector<int> At(int x, int y) const {
    const auto found = calls.find(Pixel(x, y));
    return found == calls.end() ? std::vector<int>() : found->second;
  }

  std::map<Pixel, std::vector<int>> calls;
};

// width x height 32-bit pixels, bottom-up, with one guard row before and
// after the store (what a write one row past either end would reach).
class CStore32 {
 public:
  CStore32(int width, int height, uint32_t fill = 0)
      : width(width), height(height), m_words(static_cast<size_t>(width) * (height + 2), fill) {}

  void* Bits() { return m_words.data() + width; }
  uint32_t& At(int x, int y) { return m_words[static_cast<size_t>(height - 1 - y + 1) * width + x]; }
  // The guard rows are untouched.
  bool GuardsIntact(uint32_t fill = 0) const {
    for (int x = 0; x < width; ++x) {
      if (m_words[x] != fill || m_words[static_cast<size_t>(height + 1) * width + x] != fill) return false;
    }
    return true;
  }
  // Pixels that differ from fill.
  int CountChanged(uint32_t fill = 0) const {
    int count = 0;
    for (size_t i = width; i < m_words.size() - width; ++i) count += m_words[i] != fill;
    return count;
  }

  int width;
  int height;

 private:
  std::vector<uint32_t> m_words;
};

}  // namespace RasterTest
