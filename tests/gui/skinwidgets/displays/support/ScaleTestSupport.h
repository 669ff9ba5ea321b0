// Helpers of the grid, ruler and colour display tests: the recording surface
// (on a 32-bit picture of its own, so that pixels can be read too), surfaces
// of any function that count their evaluations, and counters of
// notifications and redraws.
#pragma once

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "datamodel/capture/CaptureFunction.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/bitmaps/Region.h"
#include "graphics/surfaces/DrawSurface.h"
#include "tests/graphics/drawers/support/RecordingDrawSurface.h"

#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ScaleTest {

using Pollux::Core::C2DFloatPoint;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;
using Pollux::Graphics::CRGBColor;
using Pollux::Graphics::IBitmap;
using Pollux::Graphics::IDrawSurface;
using Pollux::Graphics::IImage;

// 0xRRGGBB as a 32-bit picture stores it (alpha left out).
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) { return (red << 16) | (green << 8) | blue; }

// z = f(x, y) for any f, counting its evaluations.
class CTestBinaryFunction : public Pollux::Math::IBinaryFunction {
 public:
  explicit CTestBinaryFunction(std::function<double(double, double)> function) : m_function(std::move(function)) {}
  double Evaluate(double x, double y) const override {
    ++calls;
    return m_function(x, y);
  }
  IBinaryFunction* Clone() const override { return new CTestBinaryFunction(*this); }
  const char* GetClassId() const override { return "{test-scale-surface}"; }
  bool Serialize(Pollux::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(Pollux::Serialization::IReadDataStream&) override { return true; }

  mutable int calls = 0;

 private:
  std::function<double(double, double)> m_function;
};

// A surface holding a function it does not own, whose change a test
// announces.
class CAnnouncingSurface : public Pollux::DataModel::Objects::CConstCaptureSurface {
 public:
  explicit CAnnouncingSurface(const Pollux::Math::IBinaryFunction* function) : CConstCaptureSurface(function, false) {}
  void AnnounceChange() { NotifyValueChanged(); }
};

// A surface of a test function (held, not cloned, so that its evaluations
// can be counted) over real axes: x and y in [0, 1], z in [zMin, zMax].
struct CTestSurface {
  explicit CTestSurface(std::function<double(double, double)> f, double zMin = 0, double zMax = 1)
      : function(std::move(f)) {
    using Pollux::DataModel::Objects::CParamInfo;
    surface.GetSurfaceInfo().SetXInfo(CParamInfo(2, 0, 1, 0, "x", "", "", nullptr, nullptr));
    surface.GetSurfaceInfo().SetYInfo(CParamInfo(2, 0, 1, 0, "y", "", "", nullptr, nullptr));
    surface.GetSurfaceInfo().SetZInfo(CParamInfo(2, zMin, zMax, zMin, "z", "", "", nullptr, nullptr));
  }

  CTestBinaryFunction function;
  CAnnouncingSurface surface{&function};
};

using DrawersTest::PaintedPixels;

// Counts the notifications of the providers it listens to.
class CCounter : public Pollux::Core::ICommand {
 public:
  CCounter() = default;
  explicit CCounter(Pollux::Core::IEventProvider& provider) : m_provider(&provider) { provider.AddListener(*this); }
  ~CCounter() override {
    if (m_provider) m_provider->RemoveListener(*this);
  }
  CCounter(const CCounter&) = delete;
  CCounter& operator=(const CCounter&) = delete;
  void Execute() override { ++count; }
  int count = 0;

 private:
  Pollux::Core::IEventProvider* m_provider = nullptr;
};

// Counts the redraw requests of a graphics object.
class CRedrawCounter : public Pollux::Core::TIArgCommand<const C2DRectangle&> {
 public:
  explicit CRedrawCounter(Pollux::Graphics::I2DGraphics& graphics) : m_graphics(graphics) {
    m_graphics.GetRedrawEvent().AddListener(*this);
  }
  ~CRedrawCounter() override { m_graphics.GetRedrawEvent().RemoveListener(*this); }
  CRedrawCounter(const CRedrawCounter&) = delete;
  CRedrawCounter& operator=(const CRedrawCounter&) = delete;
  void Execute(const C2DRectangle&) override { ++count; }
  int count = 0;

 private:
  Pollux::Graphics::I2DGraphics& m_graphics;
};

// The pixels of what a 400 x 300 recording surface shows, top row first.
inline std::vector<uint32_t> PaintedPixels(const DrawersTest::CRecordingDrawSurface& drawn) {
  std::vector<uint32_t> all;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) all.push_back(drawn.Pixel(x, y));
  return all;
}

// Draws the graphics three times into a 400 x 300 recording surface: each
// draw shows expected, and no draw after the first makes a bitmap.
inline void ExpectDrawsMakeNoPictureAfterTheFirst(Pollux::Graphics::I2DGraphics& graphics,
                                                  const std::vector<uint32_t>& expected) {
  DrawersTest::CRecordingDrawSurface drawn(400, 300);
  uint64_t made = 0;
  for (int paint = 0; paint < 3; ++paint) {
    SCOPED_TRACE(paint);
    graphics.Draw(drawn, nullptr);
    EXPECT_TRUE(drawn.stretches.empty());
    EXPECT_EQ(PaintedPixels(drawn), expected);
    if (paint == 0) made = Win32TestDriver::BitmapsMade();
    EXPECT_EQ(Win32TestDriver::BitmapsMade(), made) << "no picture made after the first paint";
  }
}

}  // namespace ScaleTest
