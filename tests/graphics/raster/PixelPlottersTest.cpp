#include "graphics/raster/DCPixelIterator.h"
#include "graphics/raster/DIBIterators.h"
#include "support/RasterTestSupport.h"
#include "tests/graphics/support/DibTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

using namespace Pollux::Graphics;
using RasterTest::CRecordingPlotter;
using RasterTest::CStore32;

TEST(PixelPlotters, BlendingMovesEachChannelByTheFlooredShare) {
  struct Case {
    int current, target, weight, expected;
  };
  const Case cases[] = {
      {0, 255, 255, 254},    // weight 255 stops one short of the colour
      {255, 0, 255, 0},      // ... or reaches it going down: the floor of -254.004
      {10, 250, 255, 249},   // 10 + floor(240 x 255 / 256)
      {200, 0, 255, 0},      // 200 + floor(-199.2)
      {100, 200, 128, 150},  // halfway
      {200, 100, 128, 150},
      {10, 11, 255, 10},  // floor(0.996)
      {11, 10, 1, 10},    // floor(-1/256) is -1
      {50, 90, 0, 50},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlendChannel(c.current, c.target, c.weight), c.expected) << c.current << " to " << c.target << " by "
                                                                       << c.weight;
  }
}

TEST(PixelPlotters, DIBStoresAddressBottomUpRowsWithTheirStrides) {
  const CRGBColor color(0xF0, 0x88, 0x18);
  // 3 x 2 pixels; Put at (1, 0), which lies in the last memory row.
  {
    std::vector<uint32_t> memory(6, 0);
    CDIB32BGRIterator(memory.data(), 3, 2, color).Put(1, 0);
    EXPECT_EQ(memory[4], 0xFFF08818u);
  }
  {
    EXPECT_EQ(CDIB24BGRIterator::GetRowStride(3), 12u);
    std::vector<uint8_t> memory(24, 0);
    CDIB24BGRIterator(memory.data(), 3, 2, color).Put(1, 0);
    EXPECT_EQ(memory[12 + 3], 0x18);
    EXPECT_EQ(memory[12 + 4], 0x88);
    EXPECT_EQ(memory[12 + 5], 0xF0);
  }
  {
    EXPECT_EQ(CDIB16BGRIterator::GetRowStride(3), 8u);
    std::vector<uint16_t> memory(8, 0);
    CDIB16BGRIterator(memory.data(), 3, 2, color).Put(1, 0);
    EXPECT_EQ(memory[4 + 1], (0x1E << 10) | (0x11 << 5) | 0x03);
  }
  {
    EXPECT_EQ(CDIB8MonoIterator::GetRowStride(3), 4u);
    std::vector<uint8_t> memory(8, 0);
    CDIB8MonoIterator(memory.data(), 3, 2, color).Put(1, 0);
    EXPECT_EQ(memory[4 + 1], (0xF0 + 2 * 0x88 + 0x18) >> 2);
  }
}

TEST(PixelPlotters, BlendsMixTheColourInAndSetThirtyTwoBitAlphaToTheWeight) {
  CStore32 store(2, 1, 0x4000C864u);
  CDIB32BGRIterator plotter32(store.Bits(), 2, 1, CRGBColor(250, 0, 100));
  plotter32.Blend(0, 0, 255);
  // Alpha is the weight itself, not a composite of the old alpha.
  EXPECT_EQ(store.At(0, 0), 0xFF000000u | (BlendChannel(0, 250, 255) << 16) | (BlendChannel(0xC8, 0, 255) << 8) |
                                BlendChannel(0x64, 100, 255));
  plotter32.Blend(1, 0, 64);
  EXPECT_EQ(store.At(1, 0) >> 24, 64u);
  // A weighted blend is the blend, and leaves the pixel, alpha included,
  // as it was for a weight of 0.
  const uint32_t before = store.At(1, 0);
  plotter32.BlendWeighted(1, 0, 0);
  EXPECT_EQ(store.At(1, 0), before);
  CStore32 twin(2, 1, 0x4000C864u);
  CDIB32BGRIterator twinPlotter(twin.Bits(), 2, 1, CRGBColor(250, 0, 100));
  twinPlotter.BlendWeighted(0, 0, 255);
  twinPlotter.BlendWeighted(1, 0, 64);
  EXPECT_EQ(twin.At(0, 0), store.At(0, 0));
  EXPECT_EQ(twin.At(1, 0), before);

  // 16 bits blend each 5-bit field and keep bit 15 clear.
  uint16_t pixels16[2] = {0x8000 | (31 << 10), 0};
  CDIB16BGRIterator(pixels16, 2, 1, CRGBColor(0, 255, 0)).Blend(0, 0, 128);
  EXPECT_EQ(pixels16[0], (15 << 10) | (15 << 5));
  // 8 bits blend the grey level.
  uint8_t grey[4] = {200, 0, 0, 0};
  CDIB8MonoIterator(grey, 1, 1, CRGBColor(0, 0, 0)).Blend(0, 0, 128);
  EXPECT_EQ(grey[0], 100);
}

TEST(PixelPlotters, PlotsWeighTheCoverageAndPairsShareTheOpacity) {
  CRecordingPlotter plotter;
  plotter.SetOpacity(200);
  plotter.Plot(0, 0, 0.5f);        // trunc(100.0)
  plotter.Plot(1, 0, 0.004f);      // trunc(0.8): nothing
  plotter.PlotVerticalPair(2, 0, 0.25f);
  plotter.PlotHorizontalPair(4, 0, 0.0f);
  plotter.PlotHorizontalPair(6, 0, 1.0f);
  EXPECT_EQ(plotter.At(0, 0), std::vector<int>({100}));
  EXPECT_TRUE(plotter.At(1, 0).empty());
  EXPECT_EQ(plotter.At(2, 1), std::vector<int>({50}));
  EXPECT_EQ(plotter.At(2, 0), std::vector<int>({150}));
  EXPECT_EQ(plotter.At(4, 0), std::vector<int>({200}));  // the second pixel's weight 0 is skipped
  EXPECT_TRUE(plotter.At(5, 0).empty());
  EXPECT_EQ(plotter.At(7, 0), std::vector<int>({200}));
  EXPECT_TRUE(plotter.At(6, 0).empty());
}

TEST(PixelPlotters, TheDCPlotterBlendsThroughThePixelCallsInLogicalCoordinates) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = GraphicsTest::MakeDib(4, 4, 24);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  SetViewportOrgEx(dc, 1, 1, nullptr);
  SetPixel(dc, 0, 0, RGB(0, 0, 200));
  CDCPixelIterator plotter(dc, CRGBColor(200, 0, 0));
  plotter.Blend(0, 0, 128);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(100, 0, 100));
  plotter.Put(1, 0);
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(200, 0, 0));
  // Outside the clip nothing is read or written.
  plotter.Blend(-2, 0, 255);
  plotter.Blend(3, 3, 255);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  int changed = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) changed += GetPixel(dc, x, y) != RGB(0, 0, 0);
  EXPECT_EQ(changed, 2);
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
}
