#include "graphics/raster/AntiAliasedDrawing.h"
#include "graphics/raster/BresenhamLine.h"
#include "graphics/raster/DIBIterators.h"
#include "support/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Pollux::Graphics;
using RasterTest::CRecordingPlotter;
using RasterTest::CStore32;
using Weights = std::vector<int>;

TEST(AntiAliasedLine, AHorizontalLineOnAWholeRowHasHardInteriorAndHalfCoveredEnds) {
  CStore32 store(20, 10);
  CDIB32BGRIterator plotter(store.Bits(), 20, 10, CRGBColor(255, 255, 255));
  DrawAntiAliasedLine(plotter, 0.0f, 5.0f, 10.0f, 5.0f, 0, 19, 0, 9);
  for (int x = 1; x <= 9; ++x) EXPECT_EQ(store.At(x, 5), 0xFFFFFFFFu) << x;
  // The ends: coverage 0.5, weight 127, from transparent black.
  const uint32_t half = (127u << 24) | (0x7Eu << 16) | (0x7Eu << 8) | 0x7Eu;
  EXPECT_EQ(store.At(0, 5), half);
  EXPECT_EQ(store.At(10, 5), half);
  EXPECT_EQ(store.CountChanged(), 11);
}

TEST(AntiAliasedLine, ALineBetweenRowsSplitsItsWeightInPairs) {
  CRecordingPlotter plotter;
  DrawAntiAliasedLine(plotter, 0.5f, 2.25f, 10.5f, 2.25f, 0, 99, 0, 99);
  for (int x = 2; x <= 10; ++x) {
    EXPECT_EQ(plotter.At(x, 3), Weights({63})) << x;
    EXPECT_EQ(plotter.At(x, 2), Weights({192})) << x;
  }
  // A steep line does the same across columns.
  CRecordingPlotter steep;
  DrawAntiAliasedLine(steep, 2.25f, 0.5f, 2.25f, 10.5f, 0, 99, 0, 99);
  EXPECT_EQ(steep.At(3, 5), Weights({63}));
  EXPECT_EQ(steep.At(2, 5), Weights({192}));
}

TEST(AntiAliasedLine, ASlopedLineFollowsItsGradient) {
  CRecordingPlotter plotter;
  DrawAntiAliasedLine(plotter, 0.0f, 0.0f, 8.0f, 2.0f, 0, 99, 0, 99);
  // Interior x = 1: intery 0.25; x = 2: 0.5; x = 4: 1.0.
  EXPECT_EQ(plotter.At(1, 1), Weights({63}));
  EXPECT_EQ(plotter.At(1, 0), Weights({192}));
  EXPECT_EQ(plotter.At(2, 1), Weights({127}));
  EXPECT_EQ(plotter.At(4, 1), Weights({255}));
  EXPECT_TRUE(plotter.At(4, 2).empty());
}

TEST(AntiAliasedLine, NothingOutsideTheBoxIsWritten) {
  // Lines outside draw nothing; crossing lines stop at the box.
  CRecordingPlotter outside;
  DrawAntiAliasedLine(outside, -10.0f, -5.0f, -1.0f, 50.0f, 0, 9, 0, 9);
  EXPECT_TRUE(outside.calls.empty());
  CRecordingPlotter crossing;
  DrawAntiAliasedLine(crossing, -10.0f, 4.0f, 30.0f, 4.0f, 0, 9, 0, 9);
  ASSERT_FALSE(crossing.calls.empty());
  EXPECT_EQ(crossing.calls.begin()->first, CRecordingPlotter::Pixel(0, 4));
  EXPECT_EQ(crossing.calls.rbegin()->first, CRecordingPlotter::Pixel(9, 4));
  // A line within the last row of a box pairs it with the row below. When
  // the box is larger than the store (a caller's box of 0..10 for 10 rows),
  // that row is one past the end of a bottom-up bitmap's memory.
  CStore32 rows(10, 10);
  CDIB32BGRIterator rowPlotter(rows.Bits(), 10, 10, CRGBColor(255, 255, 255));
  DrawAntiAliasedLine(rowPlotter, 0.0f, 9.25f, 9.0f, 9.25f, 0, 9, 0, 10);
  EXPECT_EQ(rows.At(5, 9) >> 24, 192u);
  DrawAntiAliasedLine(rowPlotter, 0.0f, 9.0f, 9.0f, 10.0f, 0, 9, 0, 10);
  DrawAntiAliasedPoint(rowPlotter, 4.5f, 9.5f, 0, 10, 0, 11);
  DrawBresenhamLine(rowPlotter, 0, 10, 9, 10, 0, 10, 0, 10);
  EXPECT_TRUE(rows.GuardsIntact());
  // Within the box's own last row, the half beyond the box is dropped too.
  CRecordingPlotter recorder;
  DrawAntiAliasedLine(recorder, 0.0f, 9.25f, 9.0f, 9.25f, 0, 9, 0, 9.5f);
  EXPECT_EQ(recorder.At(5, 9), Weights({192}));
  EXPECT_TRUE(recorder.At(5, 10).empty());
  // A steep line at x = 9.25 reaches column 10, which is the next row's
  // first pixel in memory.
  CStore32 columns(10, 10);
  CDIB32BGRIterator columnPlotter(columns.Bits(), 10, 10, CRGBColor(255, 255, 255));
  DrawAntiAliasedLine(columnPlotter, 9.25f, 0.0f, 9.25f, 9.0f, 0, 10, 0, 9);
  EXPECT_EQ(columns.At(9, 5) >> 24, 192u);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(columns.At(0, y), 0u) << y;
  EXPECT_TRUE(columns.GuardsIntact());
}

TEST(AntiAliasedLine, NaNAndInfiniteCoordinatesDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  CRecordingPlotter plotter;
  DrawAntiAliasedLine(plotter, nan, 1.0f, 5.0f, 5.0f, 0, 9, 0, 9);
  DrawAntiAliasedLine(plotter, 1.0f, 1.0f, 5.0f, inf, 0, 9, 0, 9);
  DrawAntiAliasedPoint(plotter, 5.0f, nan, 0, 9, 0, 9);
  DrawAntiAliasedPoint(plotter, -inf, 5.0f, 0, 9, 0, 9);
  EXPECT_TRUE(plotter.calls.empty());
}

TEST(AntiAliasedLine, CoordinatesLeftOfAndAboveZeroDrawLikeAnyOthers) {
  // Logical coordinates of a DC whose origin moved can be negative.
  CRecordingPlotter plotter;
  DrawAntiAliasedLine(plotter, -10.5f, -2.25f, -0.5f, -2.25f, -20, 20, -20, 20);
  for (int x = -9; x <= -1; ++x) {
    EXPECT_EQ(plotter.At(x, -2), Weights({191})) << x;
    EXPECT_EQ(plotter.At(x, -3), Weights({64})) << x;
  }
}

namespace {

// A recorder whose store leaves out one whole column and one whole row: a
// line whose margin reaches them is drawn with every pixel looked at.
class CHoleyRecorder : public CRecordingPlotter {
 public:
  CHoleyRecorder(int column, int row) : m_column(column), m_row(row) {}
  bool Holds(int x, int y) const { return x != m_column && y != m_row; }

 private:
  int m_column;
  int m_row;
};

}  // namespace

// A line well inside its box and store is written without a look at each
// pixel; it must ask for exactly the plots of the same line drawn with every
// pixel looked at (forced here by a store without the line just before the
// line's first major coordinate, which no line reaches).
TEST(AntiAliasedLine, ALineInsideItsBoxPlotsAsWhenEveryPixelIsLookedAt) {
  uint32_t seed = 7;
  const auto next = [&seed](float span) {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 12) / float(1u << 20) * span;
  };
  for (int k = 0; k < 300; ++k) {
    // Quarter pixels and sixteenths, shallow and steep, either direction,
    // the axis-parallel cases included.
    const float x0 = 20.0f + std::floor(next(60.0f) * 4.0f) / 4.0f, y0 = 20.0f + std::floor(next(60.0f) * 16.0f) / 16.0f;
    float x1 = 20.0f + next(60.0f), y1 = 20.0f + next(60.0f);
    if (k % 10 == 0) y1 = y0;
    if (k % 10 == 1) x1 = x0;
    CRecordingPlotter unchecked;
    DrawAntiAliasedLine(unchecked, x0, y0, x1, y1, 0, 199, 0, 199);
    const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
    CHoleyRecorder checked(steep ? -1000 : int(std::floor(std::min(x0, x1))) - 1,
                           steep ? int(std::floor(std::min(y0, y1))) - 1 : -1000);
    DrawAntiAliasedLine(checked, x0, y0, x1, y1, 0, 199, 0, 199);
    ASSERT_FALSE(unchecked.calls.empty());
    EXPECT_EQ(unchecked.calls, checked.calls) << x0 << "," << y0 << " to " << x1 << "," << y1;
  }
}

TEST(BresenhamLine, BothEndsAreDrawnAndTheBoxCuts) {
  CRecordingPlotter plotter;
  DrawBresenhamLine(plotter, 0, 0, 3, 1, 0, 99, 0, 99);
  EXPECT_EQ(plotter.calls.size(), 4u);
  for (const auto& pixel : {CRecordingPlotter::Pixel(0, 0), CRecordingPlotter::Pixel(1, 0),
                            CRecordingPlotter::Pixel(2, 1), CRecordingPlotter::Pixel(3, 1)}) {
    EXPECT_EQ(plotter.At(pixel.first, pixel.second), Weights({-1})) << pixel.first << "," << pixel.second;
  }
  // Reversed and steep lines give the same pixels.
  CRecordingPlotter reversed;
  DrawBresenhamLine(reversed, 3, 1, 0, 0, 0, 99, 0, 99);
  EXPECT_EQ(reversed.calls, plotter.calls);
  CRecordingPlotter steep;
  DrawBresenhamLine(steep, 0, 0, 1, 3, 0, 99, 0, 99);
  EXPECT_EQ(steep.At(0, 1), Weights({-1}));
  EXPECT_EQ(steep.At(1, 2), Weights({-1}));
  CRecordingPlotter cut;
  DrawBresenhamLine(cut, -100, 5, 100, 5, 0, 9, 0, 9);
  EXPECT_EQ(cut.calls.size(), 10u);
  CRecordingPlotter outside;
  DrawBresenhamLine(outside, 10, 0, 20, 9, 0, 9, 0, 9);
  EXPECT_TRUE(outside.calls.empty());
}

TEST(AntiAliasedPoint, WeightsMirrorTheOffsetsAndTheBoxEdgesStayUntouched) {
  CRecordingPlotter plotter;
  DrawAntiAliasedPoint(plotter, 0.5f, 0.5f, 0, 99, 0, 99);
  EXPECT_EQ(plotter.calls.size(), 1u);
  EXPECT_EQ(plotter.At(1, 1), Weights({63}));
  // Whole coordinates colour only the pixel below and right of the point;
  // the other three are still blended, with weight 0.
  CRecordingPlotter whole;
  DrawAntiAliasedPoint(whole, 10.0f, 10.0f, 0, 99, 0, 99);
  EXPECT_EQ(whole.At(11, 11), Weights({255}));
  EXPECT_EQ(whole.At(10, 10), Weights({0}));
  EXPECT_EQ(whole.At(11, 10), Weights({0}));
  EXPECT_EQ(whole.At(10, 11), Weights({0}));
  // (2.25, 3.75): fx 0.25, fy 0.75.
  CRecordingPlotter split;
  DrawAntiAliasedPoint(split, 2.25f, 3.75f, 0, 99, 0, 99);
  EXPECT_EQ(split.At(2, 3), Weights({47}));
  EXPECT_EQ(split.At(3, 3), Weights({143}));
  EXPECT_EQ(split.At(2, 4), Weights({15}));
  EXPECT_EQ(split.At(3, 4), Weights({47}));
  // On a 32-bit store a weight of 0 leaves alpha 0.
  CStore32 store(20, 20, 0xFF102030u);
  CDIB32BGRIterator plotter32(store.Bits(), 20, 20, CRGBColor(255, 255, 255));
  DrawAntiAliasedPoint(plotter32, 10.0f, 10.0f, 0, 19, 0, 19);
  EXPECT_EQ(store.At(10, 10), 0x00102030u);
  EXPECT_EQ(store.At(11, 11) >> 24, 255u);
}
