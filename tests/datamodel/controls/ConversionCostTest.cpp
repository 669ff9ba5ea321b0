// The conversions run per pixel column and per cell on every redraw: each
// allocates nothing and makes one response-curve call per mapping (and one
// position-mapper call when the parameter curve is in use).

#include <gtest/gtest.h>

#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/controls/CurveViewer.h"
#include "datamodel/controls/SurfaceViewer.h"
#include "tests/datamodel/support/ViewerFakes.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace Pollux;
using DataModel::Controls::CParamViewerConfig;
using DataModel::Controls::IParamViewerConfig;
using DataModel::Objects::CParamInfo;
using Testing::CCountingFunction;
using Testing::CCountingPositionMapper;

const int kCalls = 1000;

// The counting fakes of one axis, installed on its description and mapping.
struct CountedAxis {
  // The mapper is installed with false, so it stays a member of this struct and its count can
  // still be read.
  CountedAxis(CParamInfo& info, double min, double max) : mapper(min, max) {
    info.SetMin(min);
    info.SetMax(max);
    info.SetPositionMapper(&mapper, false);
  }
  void Install(IParamViewerConfig& mapping) { mapping.SetResponseCurveFunctions(&toNormalized, &toPosition); }
  // The counts are totals since construction and are not reset, so a second check has to include
  // the calls of the first.
  void Expect(int toNormalizedCalls, int toPositionCalls, int mapperCalls) const {
    EXPECT_EQ(toNormalized.calls, toNormalizedCalls);
    EXPECT_EQ(toPosition.calls, toPositionCalls);
    EXPECT_EQ(mapper.calls, mapperCalls);
  }

  CCountingFunction toNormalized;
  CCountingFunction toPosition;
  CCountingPositionMapper mapper;
};

class MappingCost : public testing::TestWithParam<int> {};

// 0 plain, 1 detents, zoom and reverse, 2 log scale (no mapper call).
TEST_P(MappingCost, OneCurveCallAndOneMapperCallPerConversion) {
  CParamInfo info;
  CountedAxis axis(info, 20, 20000);
  CParamViewerConfig mapping(info);
  axis.Install(mapping);
  // Detents, zoom, offset and reverse are switched on together to show that they add neither calls
  // nor allocations.
  if (GetParam() == 1) {
    mapping.SetPositionsCount(11);
    mapping.EnablePositionsZoom(true);
    mapping.SetZoom(3);
    mapping.SetOffset(0.5);
    mapping.SetReverse(true);
  }
  if (GetParam() == 2) mapping.SetLogScale(true);
  const int mapperCalls = GetParam() == 2 ? 0 : kCalls;

  double sum = 0.0;
  // Created after the setup, so that allocations made while building the mapping do not count.
  TestSupport::CAllocationCounter allocations;
  // The values run from 20 at i = 0 to 20 + 20 * 999 = 20000, exactly the axis range, while the
  // flag alternates between even and odd steps.
  for (int i = 0; i < kCalls; ++i) sum += mapping.ValueToPosition(20 + 20 * i, i % 2 == 0);
  EXPECT_EQ(allocations.GetCount(), 0);
  axis.Expect(0, kCalls, mapperCalls);

  for (int i = 0; i < kCalls; ++i) sum += mapping.PositionToValue(i / double(kCalls));
  EXPECT_EQ(allocations.GetCount(), 0);
  // The mapper is used in both directions, so its total is now 2000, or still 0 on the log scale;
  // the position curve keeps the 1000 calls of the first loop.
  axis.Expect(kCalls, kCalls, 2 * mapperCalls);
  // Only NaN differs from itself, so this checks that no conversion produced one; it also gives
  // the loops a result that is used.
  EXPECT_FALSE(sum != sum);
}

INSTANTIATE_TEST_SUITE_P(Settings, MappingCost, testing::Values(0, 1, 2));

TEST(ViewerCost, ACurvePositionIsTwoMappingsAndOneEvaluation) {
  CCountingFunction function(2, 1);
  DataModel::Objects::CConstCaptureCurve curve(&function, false);
  CountedAxis x(curve.GetCurveInfo().GetWritableXInfo(), -1, 0);
  CountedAxis y(curve.GetCurveInfo().GetWritableYInfo(), -1, 1);
  DataModel::Controls::CCurveViewer viewer(curve);
  x.Install(viewer.GetXAxis());
  y.Install(viewer.GetYAxis());
  // Zooming the axis must not add calls to the counts below.
  viewer.GetXAxis().SetZoom(2);

  double sum = 0.0;
  TestSupport::CAllocationCounter allocations;
  for (int i = 0; i < kCalls; ++i) sum += viewer.GetYPositionAt(i / double(kCalls), true);
  EXPECT_EQ(allocations.GetCount(), 0);
  EXPECT_EQ(function.calls, kCalls);
  // Each position is mapped to a value on the x axis, the function is evaluated there, and the
  // result is mapped back to a position on the y axis. The axes therefore use opposite response
  // curves, one call each.
  x.Expect(kCalls, 0, kCalls);
  y.Expect(0, kCalls, kCalls);
  EXPECT_GT(sum, 0.0);
}

TEST(ViewerCost, ASurfacePositionIsThreeMappingsAndOneEvaluation) {
  Testing::CCountingSum function;
  DataModel::Objects::CConstCaptureSurface surface(&function, false);
  CountedAxis x(surface.GetSurfaceInfo().GetWritableXInfo(), 0, 1);
  CountedAxis y(surface.GetSurfaceInfo().GetWritableYInfo(), 0, 1);
  CountedAxis z(surface.GetSurfaceInfo().GetWritableZInfo(), 0, 2);
  DataModel::Controls::CSurfaceViewer viewer(surface);
  x.Install(viewer.GetXAxis());
  y.Install(viewer.GetYAxis());
  z.Install(viewer.GetZAxis());

  double sum = 0.0;
  TestSupport::CAllocationCounter allocations;
  // Two positions become values, the function joins them, and the z axis maps the result to a
  // position. The y position stays at 0.5, yet it is converted again in each call, hence 1000
  // calls on that axis too.
  for (int i = 0; i < kCalls; ++i) sum += viewer.GetZPositionAt(i / double(kCalls), 0.5, false);
  EXPECT_EQ(allocations.GetCount(), 0);
  EXPECT_EQ(function.calls, kCalls);
  x.Expect(kCalls, 0, kCalls);
  y.Expect(kCalls, 0, kCalls);
  z.Expect(0, kCalls, kCalls);
  EXPECT_GT(sum, 0.0);
}

}  // namespace
