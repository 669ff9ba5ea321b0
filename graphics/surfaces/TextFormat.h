// How text is laid out in a rectangle: single line or word wrap, and its
// vertical and horizontal alignment.
#pragma once

#include <cstdint>

namespace Pollux {
namespace Graphics {

enum ETextFormatFlag { kTextSingleLine = 1, kTextWordWrap = 2 };
enum ETextVerticalAlignment { kTextTop = 0, kTextVerticalCenter = 1, kTextBottom = 2 };
enum ETextHorizontalAlignment { kTextLeft = 0, kTextHorizontalCenter = 1, kTextRight = 2 };

struct CTextFormat {
  CTextFormat() = default;
  CTextFormat(uint8_t flags, int32_t verticalAlignment, int32_t horizontalAlignment)
      : flags(flags), verticalAlignment(verticalAlignment), horizontalAlignment(horizontalAlignment) {}

  uint8_t flags = 0;  // ETextFormatFlag bits
  int32_t verticalAlignment = kTextTop;
  int32_t horizontalAlignment = kTextLeft;
};

}  // namespace Graphics
}  // namespace Pollux
