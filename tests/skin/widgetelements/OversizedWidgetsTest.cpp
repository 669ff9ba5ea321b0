// Widgets a skin makes far larger than its window: a grid and a stretched
// picture of 10^8 pixels a side, drawn through a picture of their own
// (below full opacity, buffered) or in a window of their own, show in the
// 200 x 150 skin window, and what the drawing allocates stays within a few
// pictures of the frame's size.
#include "testdriver/Gdi.h"
#include "testdriver/User.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

#include <cstdint>
#include <string>

namespace {

using namespace BuilderTest;

// The frame's 400 x 300 pixels of 32 bits.
constexpr uint64_t kFrameBytes = 400 * 300 * 4;

uint32_t MiddlePixel(CFactoryHarness& h) {
  Win32TestDriver::BitmapPixels pixels;
  EXPECT_TRUE(Win32TestDriver::ReadWindowPixels(h.window.GetHandle(), pixels));
  return pixels.width > 0 ? pixels.At(pixels.width / 2, pixels.height / 2) & 0xFFFFFFu : 0u;
}

TEST(OversizedWidgetsTest, AHugeGridOrStretchedPictureShowsAndAllocatesWhatTheWindowShows) {
  struct Case {
    std::string widget;
    uint32_t middle;
  };
  const std::string huge = " width='100000000' height='100000000'";
  const std::string grid = "<GRID" + huge + " x_param_info_id='c.x_info' y_param_info_id='c.y_info'"
                           " color='#FFFFFF' origin_color='#FFFFFF'";
  const std::string picture = "<IMAGE image='white.bmp' stretch='true'" + huge;
  const Case cases[] = {
      {grid + " opacity='0.5'/>", 0x808080u},
      {grid + " buffered='true'/>", 0xFFFFFFu},
      {grid + " system_widget='true' opacity='0.5'/>", 0x808080u},
      {picture + " opacity='0.5'/>", 0x808080u},
      {picture + " buffered='true'/>", 0xFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget);
    CFactoryHarness h;
    h.WritePicture("white.bmp", 2, 2, 0xFFFFFF);
    Win32TestDriver::BitmapPixels frame;  // the frame's own picture is made first
    EXPECT_TRUE(Win32TestDriver::ReadWindowPixels(h.frame.GetHandle(), frame));
    Win32TestDriver::ResetPeakBitmapBytes();
    const uint64_t before = Win32TestDriver::BitmapBytes();
    ASSERT_TRUE(h.Load("<SKIN width='200' height='150' layout_type='layer_stack' background_color='#000000'><MODEL><CURVE id='c'"
                       " x_min='-1' x_max='0' y_min='-1' y_max='1'/></MODEL>" +
                       c.widget + "</SKIN>"));
    EXPECT_EQ(MiddlePixel(h), c.middle);
    EXPECT_LE(Win32TestDriver::PeakBitmapBytes() - before, 4 * kFrameBytes);
  }
}

}  // namespace
