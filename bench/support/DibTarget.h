// The target of the drawing benchmarks that draw through the product's
// surfaces: a 32-bit DIB section selected into a memory DC, wrapped by the
// surface the product picks for that DC.
#pragma once

#include "bench/support/DibSection.h"
#include "graphics/surfaces/BitmapSurface.h"

#include <windows.h>

#include <cstdint>
#include <memory>

namespace Bench {

class CDibTarget {
 public:
  CDibTarget(int width, int height) : bitmap(MakeDib32(width, height, &bits)) {
    HDC dc = CreateCompatibleDC(nullptr);
    previous = SelectObject(dc, bitmap);
    surface.reset(Pollux::Graphics::CreateBitmapSurfaceForDC(dc));
  }
  ~CDibTarget() {
    HDC dc = surface->GetHandle();
    SelectObject(dc, previous);
    surface.reset();
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  CDibTarget(const CDibTarget&) = delete;
  CDibTarget& operator=(const CDibTarget&) = delete;

  uint32_t* bits = nullptr;
  HBITMAP bitmap;
  HGDIOBJ previous = nullptr;
  std::unique_ptr<Pollux::Graphics::IDrawSurface> surface;
};

}  // namespace Bench
