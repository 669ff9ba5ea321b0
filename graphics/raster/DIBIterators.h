// Pixel plotters on the memory of bottom-up DIB sections: pixel (x, y) lies
// in memory row height - 1 - y. One class per pixel format; each holds the
// memory, its size, the colour in the store's own form and the opacity.
// Put, Blend and Get touch memory unchecked; Holds tells the pixels of the
// store.
#pragma once

#include "graphics/color/RGBColor.h"
#include "graphics/raster/PixelPlotter.h"

#include <cstddef>
#include <cstdint>

namespace Pollux {
namespace Graphics {

// What the four stores share: the memory of a bottom-up DIB section of
// bitsPerPixel-bit pixels, rows padded to 4 bytes, and the pixels it holds.
template <class Derived, int bitsPerPixel>
class TDIBStorePlotter : public TPixelPlotter<Derived> {
 public:
  // Row stride in bytes.
  static size_t GetRowStride(int width) {
    return ((static_cast<size_t>(width) * bitsPerPixel + 31) >> 3) & ~size_t{3};
  }
  bool Holds(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }

 protected:
  TDIBStorePlotter(void* bits, int width, int height, uint8_t opacity)
      : TPixelPlotter<Derived>(opacity),
        m_bits(static_cast<uint8_t*>(bits)),
        m_width(width),
        m_height(height),
        m_stride(GetRowStride(width)) {}

  // The first byte of pixel (x, y).
  uint8_t* PixelBytes(int x, int y) const {
    return m_bits + static_cast<size_t>(m_height - 1 - y) * m_stride + static_cast<size_t>(x) * (bitsPerPixel / 8);
  }

 private:
  uint8_t* m_bits;
  int m_width;
  int m_height;
  size_t m_stride;
};

// 32-bit pixels: blue, green, red, alpha bytes (0xAARRGGBB as a word). A
// blend sets the alpha byte to the weight itself.
class CDIB32BGRIterator : public TDIBStorePlotter<CDIB32BGRIterator, 32> {
 public:
  CDIB32BGRIterator(void* bits, int width, int height, const CRGBColor& color, uint8_t opacity = 255)
      : TDIBStorePlotter(bits, width, height, opacity) {
    SetColor(color);
  }

  void SetColor(const CRGBColor& color) {
    m_color = 0xFF000000u | (uint32_t{color.red} << 16) | (uint32_t{color.green} << 8) | color.blue;
  }

  void Put(int x, int y) { *Pixel(x, y) = m_color; }
  // The stored (possibly premultiplied) colour bytes.
  CRGBColor Get(int x, int y) const {
    const uint32_t c = *Pixel(x, y);
    return CRGBColor(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c));
  }
  void Blend(int x, int y, uint8_t weight) {
    uint32_t* pixel = Pixel(x, y);
    const uint32_t c = *pixel;
    const uint32_t red = BlendChannel((c >> 16) & 0xFF, (m_color >> 16) & 0xFF, weight);
    const uint32_t green = BlendChannel((c >> 8) & 0xFF, (m_color >> 8) & 0xFF, weight);
    const uint32_t blue = BlendChannel(c & 0xFF, m_color & 0xFF, weight);
    *pixel = (uint32_t{weight} << 24) | (red << 16) | (green << 8) | blue;
  }
  // Blend for a weight above 0, the pixel as it was for 0 (chosen without a
  // branch: whether a line's pixel has any coverage cannot be told ahead).
  void BlendWeighted(int x, int y, uint8_t weight) {
    uint32_t* pixel = Pixel(x, y);
    const uint32_t c = *pixel;
    const uint32_t red = BlendChannel((c >> 16) & 0xFF, (m_color >> 16) & 0xFF, weight);
    const uint32_t green = BlendChannel((c >> 8) & 0xFF, (m_color >> 8) & 0xFF, weight);
    const uint32_t blue = BlendChannel(c & 0xFF, m_color & 0xFF, weight);
    const uint32_t blended = (uint32_t{weight} << 24) | (red << 16) | (green << 8) | blue;
    *pixel = weight != 0 ? blended : c;
  }

 private:
  uint32_t* Pixel(int x, int y) const { return reinterpret_cast<uint32_t*>(PixelBytes(x, y)); }

  uint32_t m_color = 0;
};

// 24-bit pixels: blue, green, red bytes.
class CDIB24BGRIterator : public TDIBStorePlotter<CDIB24BGRIterator, 24> {
 public:
  CDIB24BGRIterator(void* bits, int width, int height, const CRGBColor& color, uint8_t opacity = 255)
      : TDIBStorePlotter(bits, width, height, opacity) {
    SetColor(color);
  }

  void SetColor(const CRGBColor& color) { m_color = color; }

  void Put(int x, int y) {
    uint8_t* pixel = PixelBytes(x, y);
    pixel[0] = m_color.blue;
    pixel[1] = m_color.green;
    pixel[2] = m_color.red;
  }
  CRGBColor Get(int x, int y) const {
    const uint8_t* pixel = PixelBytes(x, y);
    return CRGBColor(pixel[2], pixel[1], pixel[0]);
  }
  void Blend(int x, int y, uint8_t weight) {
    uint8_t* pixel = PixelBytes(x, y);
    pixel[0] = static_cast<uint8_t>(BlendChannel(pixel[0], m_color.blue, weight));
    pixel[1] = static_cast<uint8_t>(BlendChannel(pixel[1], m_color.green, weight));
    pixel[2] = static_cast<uint8_t>(BlendChannel(pixel[2], m_color.red, weight));
  }

 private:
  CRGBColor m_color;
};

// 16-bit pixels, 5-5-5: red in bits 10-14, green 5-9, blue 0-4, bit 15 zero;
// rows of an even number of pixels.
class CDIB16BGRIterator : public TDIBStorePlotter<CDIB16BGRIterator, 16> {
 public:
  CDIB16BGRIterator(void* bits, int width, int height, const CRGBColor& color, uint8_t opacity = 255)
      : TDIBStorePlotter(bits, width, height, opacity) {
    SetColor(color);
  }

  void SetColor(const CRGBColor& color) {
    m_color = static_cast<uint16_t>(((color.red & 0xF8) << 7) | ((color.green & 0xF8) << 2) | (color.blue >> 3));
  }

  void Put(int x, int y) { *Pixel(x, y) = m_color; }
  // Each 5-bit field shifted up to 0..248.
  CRGBColor Get(int x, int y) const {
    const int c = *Pixel(x, y);
    return CRGBColor(static_cast<uint8_t>(((c >> 10) & 0x1F) << 3), static_cast<uint8_t>(((c >> 5) & 0x1F) << 3),
                     static_cast<uint8_t>((c & 0x1F) << 3));
  }
  void Blend(int x, int y, uint8_t weight) {
    uint16_t* pixel = Pixel(x, y);
    const int c = *pixel;
    const int red = BlendChannel((c >> 10) & 0x1F, (m_color >> 10) & 0x1F, weight);
    const int green = BlendChannel((c >> 5) & 0x1F, (m_color >> 5) & 0x1F, weight);
    const int blue = BlendChannel(c & 0x1F, m_color & 0x1F, weight);
    *pixel = static_cast<uint16_t>((red << 10) | (green << 5) | blue);
  }

 private:
  uint16_t* Pixel(int x, int y) const { return reinterpret_cast<uint16_t*>(PixelBytes(x, y)); }

  uint16_t m_color = 0;
};

// 8-bit grey levels (the bitmap's palette is a grey ramp).
class CDIB8MonoIterator : public TDIBStorePlotter<CDIB8MonoIterator, 8> {
 public:
  CDIB8MonoIterator(void* bits, int width, int height, const CRGBColor& color, uint8_t opacity = 255)
      : TDIBStorePlotter(bits, width, height, opacity) {
    SetColor(color);
  }

  // The grey level of a colour: (r + 2 g + b) / 4.
  static uint8_t GreyOf(const CRGBColor& color) {
    return static_cast<uint8_t>((color.red + 2 * color.green + color.blue) >> 2);
  }
  void SetColor(const CRGBColor& color) { m_grey = GreyOf(color); }

  void Put(int x, int y) { *PixelBytes(x, y) = m_grey; }
  CRGBColor Get(int x, int y) const {
    const uint8_t grey = *PixelBytes(x, y);
    return CRGBColor(grey, grey, grey);
  }
  void Blend(int x, int y, uint8_t weight) {
    uint8_t* pixel = PixelBytes(x, y);
    *pixel = static_cast<uint8_t>(BlendChannel(*pixel, m_grey, weight));
  }

 private:
  uint8_t m_grey = 0;
};

}  // namespace Graphics
}  // namespace Pollux
