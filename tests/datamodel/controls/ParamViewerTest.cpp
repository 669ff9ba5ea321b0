/*
 * Checks that a viewer keeps the clamped display position of its parameter's value and announces
 * it only when that position really moves. Value changes, range changes and display settings all
 * lead to the same recomputation, which is compared with the stored position. The viewer also
 * mirrors the parameter's capture state, separately from its own, which stays uncaptured here.
 * Reconnection and destruction are checked through listener counts: three on the parameter and one
 * on its description.
 */
#include "datamodel/controls/ParamViewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/datamodel/support/ViewerFakes.h"
#include "tests/support/CaptureEventLog.h"

namespace {

using namespace Pollux;
using DataModel::Controls::CBaseParamViewer;
using DataModel::Controls::CParamViewer;
using Testing::CEventLog;
using Testing::CFakeParam;
using Testing::CLogListener;

TEST(ParamViewer, KeepsTheClampedPositionOfTheValueAndAnnouncesEachMove) {
  CFakeParam param(2, 0, 10, 2.5);
  CParamViewer viewer(param);
  EXPECT_EQ(viewer.GetPosition(), 0.25);
  CEventLog log;
  CLogListener moved(log, viewer.GetPositionChangedEvent(), "moved");

  param.Set(5);
  EXPECT_EQ(viewer.GetPosition(), 0.5);
  param.Set(5);  // the same value again moves nothing
  // 30 on a range of 0..10 is clamped to 1, which is the second move.
  param.Set(30);
  EXPECT_EQ(viewer.GetPosition(), 1.0);
  param.Set(50);  // still clamped at 1
  EXPECT_EQ(log.Count("moved"), 2);

  // The parameter still holds 50, since only the position was clamped, so the wider range puts it
  // at 50 / 100.
  param.info.SetMax(100);  // a range change moves the position
  EXPECT_EQ(viewer.GetPosition(), 0.5);
  EXPECT_EQ(log.Count("moved"), 3);
}

TEST(ParamViewer, MovesOnlyWhenTheSnappedPositionMoves) {
  CFakeParam param(2, 0, 1, 0.5);
  CParamViewer viewer(param);
  viewer.SetPositionsCount(5);
  CEventLog log;
  CLogListener moved(log, viewer.GetPositionChangedEvent(), "moved");

  // With five positions the steps are 0.25 wide: 0.55 * 4 = 2.2 and 0.45 * 4 = 1.8 both round to
  // step 2, which is 0.5.
  param.Set(0.55);  // smaller than a quarter step
  param.Set(0.45);
  EXPECT_EQ(viewer.GetPosition(), 0.5);
  EXPECT_EQ(log.Count("moved"), 0);

  viewer.SetZoom(2);  // 0.5 on a window showing 0..0.5: moves to the end
  EXPECT_EQ(viewer.GetPosition(), 1.0);
  EXPECT_EQ(log.Count("moved"), 1);
  viewer.SetZoom(3);  // still clamped at the end
  EXPECT_EQ(log.Count("moved"), 1);
  viewer.SetReverse(true);
  EXPECT_EQ(viewer.GetPosition(), 1.0);  // 1 - 0.5, zoomed 3 times
  // The offset shifts 1.5 by 1 * (3 - 1) = 2, giving -0.5, which is clamped to 0.
  viewer.SetOffset(1);
  EXPECT_EQ(viewer.GetPosition(), 0.0);
  EXPECT_EQ(log.Count("moved"), 2);
}

TEST(ParamViewer, AnIntegerParameterGetsItsCountAtConnection) {
  CFakeParam param(1, 0, 10, 3);
  CParamViewer viewer(param);
  EXPECT_EQ(viewer.GetPositionsCount(), 11);
  EXPECT_NEAR(viewer.GetPosition(), 0.3, 1e-12);
  EXPECT_EQ(viewer.PositionToValue(0.33), 3);
}

TEST(ParamViewer, MirrorsTheLastCaptureEventOfTheParameter) {
  CFakeParam param(2, 0, 1);
  CParamViewer viewer(param);
  CEventLog log;
  CLogListener captured(log, viewer.GetParamCapture().GetCapturedEvent(), "captured");
  CLogListener released(log, viewer.GetParamCapture().GetReleasedEvent(), "released");
  // Shares the log with the mirrored events, so the comparison below also proves that the viewer's
  // own capture event stays silent.
  CLogListener own(log, viewer.GetCapturedEvent(), "own");

  // A repeated capture or release leaves the mirrored state as it is and is not passed on.
  param.FireCaptured();
  param.FireCaptured();
  EXPECT_TRUE(viewer.GetParamCapture().IsCaptured());
  param.FireReleased();
  EXPECT_FALSE(viewer.GetParamCapture().IsCaptured());
  param.FireReleased();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"captured", "released"}));
  EXPECT_FALSE(viewer.IsCaptured());  // a read-only viewer never captures
}

TEST(ParamViewer, ConnectionMovesEveryListenerAndTakesTheNewCaptureState) {
  CFakeParam first(2, 0, 10, 5);
  CFakeParam second(2, -1, 1, 1);
  CParamViewer viewer(first);
  first.FireCaptured();
  CEventLog log;
  CLogListener moved(log, viewer.GetPositionChangedEvent(), "moved");
  CLogListener released(log, viewer.GetParamCapture().GetReleasedEvent(), "released");

  Core::TIConnect<DataModel::IConstCaptureParam>& connect = viewer;
  connect.Connect(&second);
  EXPECT_EQ(&viewer.GetParam(), &second);
  EXPECT_EQ(&viewer.GetParamInfo(), &second.info);
  EXPECT_EQ(viewer.GetPosition(), 1.0);
  EXPECT_FALSE(viewer.GetParamCapture().IsCaptured());  // the first one is still captured
  // The second parameter is not captured, so taking over its state is announced as a release,
  // after the move from 0.5 to 1.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"moved", "released"}));
  EXPECT_EQ(first.ListenerCount(), 0);
  EXPECT_EQ(Testing::DescriptionListenerCount(first.info), 0);

  log.Clear();
  // None of these may reach the viewer, which has left the first parameter and its description.
  first.Set(0);
  first.FireReleased();
  first.info.SetMax(1);
  EXPECT_TRUE(log.entries.empty());

  connect.Connect(&second);  // the same one again: still one listener each
  connect.Connect(nullptr);  // ignored
  EXPECT_EQ(second.ListenerCount(), 3);
  EXPECT_EQ(Testing::DescriptionListenerCount(second.info), 1);
  second.Set(-1);
  EXPECT_EQ(viewer.GetPosition(), 0.0);
}

TEST(ParamViewer, LeavesNoListenerOnAParameterThatOutlivesIt) {
  CFakeParam param(0, 0, 1, 1);
  {
    CParamViewer a(param);
    // Held through the base class, so destroying it must still reach the derived cleanup that
    // removes the listeners.
    std::unique_ptr<CBaseParamViewer> b(new CParamViewer(param));
    EXPECT_EQ(param.ListenerCount(), 6);
    EXPECT_EQ(Testing::DescriptionListenerCount(param.info), 2);
  }
  EXPECT_EQ(param.ListenerCount(), 0);
  EXPECT_EQ(Testing::DescriptionListenerCount(param.info), 0);
  // A listener left behind would be called here on a destroyed viewer.
  param.Set(0);
  param.FireCaptured();
  param.info.SetMax(2);
}

}  // namespace
