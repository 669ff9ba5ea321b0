// Pens and brushes: what they were made with, as GetObjectA reports it.
#pragma once

#include "platform/win32/gdi/GdiObjects.h"

#include <cstring>

namespace Win32Gdi {

template <DWORD Type, class Description>
class DescribedObject : public GdiObject {
 public:
  explicit DescribedObject(const Description& description) : GdiObject(Type), description(description) {}

  int Describe(int size, void* buffer) const override {
    if (!buffer) return sizeof(Description);
    const int written = size < static_cast<int>(sizeof(Description)) ? size : static_cast<int>(sizeof(Description));
    std::memcpy(buffer, &description, written);
    return written;
  }

  const Description description;
};

// Pens draw one pixel wide whatever their width; PS_DASH to PS_DASHDOTDOT
// follow the fixed patterns in platform/README.md, PS_NULL draws nothing.
class Pen : public DescribedObject<OBJ_PEN, LOGPEN> {
 public:
  using DescribedObject::DescribedObject;
  UINT Style() const { return description.lopnStyle & PS_STYLE_MASK; }
  COLORREF Color() const { return description.lopnColor & 0x00FFFFFF; }
};

// Solid brushes, and null brushes that paint nothing.
class Brush : public DescribedObject<OBJ_BRUSH, LOGBRUSH> {
 public:
  using DescribedObject::DescribedObject;
  bool Paints() const { return description.lbStyle == BS_SOLID; }
  COLORREF Color() const { return description.lbColor & 0x00FFFFFF; }
};

}  // namespace Win32Gdi
