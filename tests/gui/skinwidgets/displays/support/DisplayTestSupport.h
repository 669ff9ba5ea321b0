// Helpers of the curve display tests: the recording surface (record-only,
// with or without pixel memory, so that displays draw on it directly or
// through their offscreen), curves made of any function that count their
// evaluations, and 32-bit pictures to draw into, with or without a surface
// that reaches their pixels.
#pragma once

#include "datamodel/capture/CaptureFunction.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/surfaces/GdiDrawSurface.h"
#include "tests/graphics/drawers/support/RecordingDrawSurface.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DisplayTest {

using Pollux::Core::C2DFloatPoint;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using Pollux::Graphics::CRGBColor;
using Pollux::Graphics::IBitmap;
using Pollux::Graphics::IDrawSurface;
using Pollux::Graphics::IImage;

// y = f(x) for any f, counting its evaluations.
class CTestFunction : public Pollux::Math::IFunction {
 public:
  explicit CTestFunction(std::function<double(double)> function) : m_function(std::move(function)) {}
  double Evaluate(double x) const override {
    ++calls;
    lastX = x;
    return m_function(x);
  }
  IFunction* Clone() const override { return new CTestFunction(*this); }
  const char* GetClassId() const override { return "{test-display-function}"; }
  bool Serialize(Pollux::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(Pollux::Serialization::IReadDataStream&) override { return true; }

  mutable int calls = 0;
  mutable double lastX = 0.0;

 private:
  std::function<double(double)> m_function;
};

// A curve holding a function it does not own, whose change a test announces.
class CTestCaptureCurve : public Pollux::DataModel::Objects::CConstCaptureCurve {
 public:
  explicit CTestCaptureCurve(const Pollux::Math::IFunction* function) : CConstCaptureCurve(function, false) {}
  void AnnounceChange() { NotifyValueChanged(); }
};

// A curve of a test function over real axes x in [xMin, xMax] and y in
// [yMin, yMax], y's default yDefault. The curve holds the function itself
// (no clone), so its evaluations can be counted.
struct CTestCurve {
  CTestCurve(std::function<double(double)> f, double xMin = 0, double xMax = 1, double yMin = 0, double yMax = 1,
             double yDefault = 0)
      : function(std::move(f)) {
    curve.GetCurveInfo().SetXInfo(Pollux::DataModel::Objects::CParamInfo(2, xMin, xMax, xMin, "x", "", "", nullptr,
                                                                          nullptr));
    curve.GetCurveInfo().SetYInfo(Pollux::DataModel::Objects::CParamInfo(2, yMin, yMax, yDefault, "y", "", "",
                                                                          nullptr, nullptr));
  }

  CTestFunction function;
  CTestCaptureCurve curve{&function};
};

// 0xRRGGBB as a 32-bit picture stores it (alpha left out).
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) { return (red << 16) | (green << 8) | blue; }

// A 32-bit DIB section, cleared, with a surface on it: the software
// renderer's (pixel memory at hand) or, without pixels, the plain GDI
// surface, which reports no bitmap so that displays go through their
// offscreen.
class CPicture {
 public:
  CPicture(int width, int height, bool pixels = true) : bitmap(C2DSize(width, height), 32) {
    if (pixels) {
      surface.reset(bitmap.CreateDrawSurface(nullptr));
    } else {
      HDC dc = CreateCompatibleDC(nullptr);
      m_previous = SelectObject(dc, bitmap.GetHandle());
      surface.reset(new Pollux::Graphics::CDrawSurface(dc));
    }
  }
  ~CPicture() {
    if (m_previous != nullptr) SelectObject(surface->GetHandle(), m_previous);
    surface.reset();
  }
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;

  // Blue, green, red, alpha of (x, y), y from the top.
  uint32_t Pixel(int x, int y) const {
    const C2DSize size = bitmap.GetSize();
    return static_cast<const uint32_t*>(bitmap.GetBits())[size_t(size.height - 1 - y) * size.width + x];
  }
  // Fills every pixel with value.
  void Fill(uint32_t value) {
    const C2DSize size = bitmap.GetSize();
    auto* bits = static_cast<uint32_t*>(bitmap.GetBits());
    for (int i = 0; i < size.width * size.height; ++i) bits[i] = value;
  }
  // "x,y" of the pixels other than background, in row order.
  std::vector<std::string> Drawn(uint32_t background = 0) const {
    std::vector<std::string> drawn;
    const C2DSize size = bitmap.GetSize();
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x)
        if (Pixel(x, y) != background) drawn.push_back(std::to_string(x) + "," + std::to_string(y));
    return drawn;
  }

  Pollux::Graphics::CDIBBitmap bitmap;
  std::unique_ptr<IDrawSurface> surface;

 private:
  HGDIOBJ m_previous = nullptr;
};

}  // namespace DisplayTest
