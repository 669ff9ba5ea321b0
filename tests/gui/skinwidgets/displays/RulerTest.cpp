// The ruler: a label per position step, walked outward from the axis's
// default position, placed along the width or up the height with margins
// and centring; the positions count rules; setters and redraws; fitting the
// height to a label; endless walks made finite; the three widgets.
#include "gui/skinwidgets/displays/Ruler.h"

#include "graphics/text/Font.h"
#include "tests/gui/skinwidgets/displays/support/ScaleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using DrawersTest::CRecordingDrawSurface;
using Pollux::DataModel::Controls::CParamViewerConfig;
using Pollux::DataModel::GUIWidgets::CGUIRuler;
using Pollux::DataModel::GUIWidgets::CGUIRulerGraphics;
using Pollux::DataModel::GUIWidgets::CGUIXCurveRuler;
using Pollux::DataModel::GUIWidgets::CGUIYCurveRuler;
using Pollux::DataModel::Objects::CParamInfo;
using ScaleTest::C2DSize;
using ScaleTest::CRedrawCounter;
using ScaleTest::CRGBColor;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

CParamInfo RealAxis(double defaultValue, double min, double max, const char* unit = "") {
  return CParamInfo(2, min, max, defaultValue, "axis", unit, "", nullptr, nullptr);
}

// The label texts, without the template's trailing space.
Strings Trimmed(const Strings& texts) {
  Strings trimmed;
  for (std::string text : texts) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    trimmed.push_back(text);
  }
  return trimmed;
}

// A ruler of 5 positions on an axis 0 ... 100 whose default is 0.
struct RulerFixture : ::testing::Test {
  CParamInfo info = RealAxis(0, 0, 100);
  CParamViewerConfig axis{info};
  CGUIRulerGraphics ruler{axis};

  RulerFixture() { axis.SetPositionsCount(5); }

  CRecordingDrawSurface& Draw(int width, int height) {
    ruler.SetSize(C2DSize(width, height));
    surface.reset(new CRecordingDrawSurface(width, height));
    ruler.Draw(*surface, nullptr);
    return *surface;
  }

  std::unique_ptr<CRecordingDrawSurface> surface;
};

TEST_F(RulerFixture, HorizontalLabelsStartAtTheirPositions) {
  ruler.SetCentered(false);
  const CRecordingDrawSurface& drawn = Draw(101, 20);
  EXPECT_EQ(drawn.LabelXs(), (Ints{0, 25, 50, 75, 100}));
  EXPECT_EQ(drawn.LabelYs(), (Ints{0, 0, 0, 0, 0}));
  EXPECT_EQ(Trimmed(drawn.Texts()), (Strings{"0.00", "25.00", "50.00", "75.00", "100.00"}));
  EXPECT_TRUE(drawn.transparentBackground);

  // A margin of 10: L = 80.
  ruler.SetMargin(10);
  EXPECT_EQ(Draw(101, 20).LabelXs(), (Ints{10, 30, 50, 70, 90}));
}

TEST_F(RulerFixture, CentredLabelsMoveBackByHalfTheirWidth) {
  const CRecordingDrawSurface& drawn = Draw(101, 20);
  ASSERT_EQ(drawn.labels.size(), 5u);
  const int places[] = {0, 25, 50, 75, 100};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_GT(drawn.labels[i].size.width, 0);
    EXPECT_EQ(drawn.labels[i].corner.x, places[i] - drawn.labels[i].size.width / 2) << i;
  }
}

TEST_F(RulerFixture, VerticalLabelsRunUpTheRightEdge) {
  ruler.SetVertical(true);
  ruler.SetCentered(false);
  const CRecordingDrawSurface& drawn = Draw(60, 101);
  // The label of position 0 would start at y = 101, below the ruler: it is
  // not written.
  EXPECT_EQ(drawn.LabelYs(), (Ints{76, 51, 26, 1}));
  for (const auto& label : drawn.labels) EXPECT_EQ(label.corner.x, 60 - label.size.width - 1);

  // Centred, the whole ruler moves up by half the first label's height.
  ruler.SetCentered(true);
  const CRecordingDrawSurface& centred = Draw(60, 101);
  ASSERT_EQ(centred.labels.size(), 5u);
  const int shift = centred.labels[0].size.height / 2;
  EXPECT_GT(shift, 0);
  EXPECT_EQ(centred.LabelYs(), (Ints{101 - shift, 76 - shift, 51 - shift, 26 - shift, 1 - shift}));
}

TEST_F(RulerFixture, MiddleDefaultWritesTheMiddleLabelFirst) {
  info.SetDefault(50);
  ruler.SetCentered(false);
  const CRecordingDrawSurface& drawn = Draw(101, 20);
  EXPECT_EQ(drawn.LabelXs(), (Ints{50, 75, 100, 25, 0}));
  EXPECT_EQ(Trimmed(drawn.Texts()), (Strings{"50.00", "75.00", "100.00", "25.00", "0.00"}));
}

TEST_F(RulerFixture, LabelsFollowTheAxisDescription) {
  // Units and range follow the axis's description.
  info = RealAxis(0, 0, 2, "s");
  axis.SetPositionsCount(3);
  ruler.SetCentered(false);
  EXPECT_EQ(Trimmed(Draw(101, 20).Texts()), (Strings{"0.00 s", "1.00 s", "2.00 s"}));
}

TEST_F(RulerFixture, ContinuousAxisLabelsEveryPixelAndFewPositionsNone) {
  axis.SetPositionsCount(-1);
  ruler.SetCentered(false);
  const CRecordingDrawSurface& drawn = Draw(101, 20);
  // Position step 1 / 100: a label at every column.
  ASSERT_EQ(drawn.labels.size(), 101u);
  EXPECT_EQ(drawn.labels[1].corner.x, 1);
  EXPECT_EQ(drawn.labels[100].corner.x, 100);
  // A vertical ruler counts its width as well (the label of position 0
  // lies below it).
  ruler.SetVertical(true);
  EXPECT_EQ(Draw(11, 200).labels.size(), 10u);

  axis.SetPositionsCount(1);
  EXPECT_TRUE(Draw(101, 20).labels.empty());
}

TEST_F(RulerFixture, FarOriginsWriteOnlyTheLabelsInside) {
  // A continuous axis zoomed a billion times, its default in the middle of
  // the range: the origin is 5e8 positions away, outside, and only the 101
  // steps within half a step of the widget are written.
  axis.SetPositionsCount(-1);
  info.SetDefault(50);
  axis.SetZoom(1e9);
  ruler.SetCentered(false);
  const CRecordingDrawSurface& zoomed = Draw(101, 20);
  ASSERT_EQ(zoomed.labels.size(), 101u);
  EXPECT_EQ(zoomed.labels[0].corner.x, 100);
  EXPECT_EQ(zoomed.labels.back().corner.x, 0);

  // A log axis whose default is 0: its origin is at minus infinity, no
  // labels.
  axis.SetZoom(1.0);
  info.SetMin(1.0);
  info.SetDefault(0.0);
  axis.SetLogScale(true);
  ASSERT_TRUE(std::isinf(axis.GetDefaultPosition(false)));
  EXPECT_TRUE(Draw(101, 20).labels.empty());
}

TEST_F(RulerFixture, HugeRulersAndCountsWriteOnlyWhatThePaintUpdates) {
  // Labels formatted, whether written or not.
  ScaleTest::CCounter formatted(ruler.GetLabelText().GetValueChangedEvent());
  ruler.SetCentered(false);
  struct Case {
    bool vertical;
    int positions;  // -1: continuous
    C2DSize size;
    size_t written;
  };
  const Case cases[] = {
      // 10^8 pixels long, a label per pixel, in a 400 x 300 window: a label
      // on each column the window shows, the origin's included; up a
      // vertical one, whose top label (position 1) starts at row 1, one on
      // each row from there.
      {false, -1, C2DSize(100000000, 20), 400},
      {true, 100000000, C2DSize(60, 100000000), 299},
      // 2e9 positions on 101 columns: one label per column.
      {false, 2000000000, C2DSize(101, 20), 101},
  };
  for (const Case& c : cases) {
    ruler.SetVertical(c.vertical);
    axis.SetPositionsCount(c.positions);
    ruler.SetSize(c.size);
    formatted.count = 0;
    surface.reset(new CRecordingDrawSurface(400, 300));
    ruler.Draw(*surface, nullptr);
    EXPECT_EQ(surface->labels.size(), c.written) << c.vertical << " " << c.positions;
    // Those looked at: the ones written, and those within reach of the
    // window (512 pixels) that might have reached into it.
    EXPECT_LE(formatted.count, int(c.written) + 2 * 512 + 2) << c.vertical << " " << c.positions;
    for (const auto& label : surface->labels) {
      EXPECT_LT(c.vertical ? label.corner.y : label.corner.x, c.vertical ? 300 : 400);
    }
  }
}

TEST_F(RulerFixture, SettersRedrawOnlyOnChangeButTheFontAlways) {
  CRedrawCounter redraws(ruler);
  ruler.SetMargin(0);
  ruler.SetCentered(true);
  ruler.SetVertical(false);
  ruler.SetTextColor(ruler.GetTextColor());
  EXPECT_EQ(redraws.count, 0);
  ruler.SetMargin(3);
  ruler.SetCentered(false);
  ruler.SetVertical(true);
  ruler.SetTextColor(CRGBColor(1, 2, 3));
  EXPECT_EQ(redraws.count, 4);
  const Pollux::Graphics::CFont font{Pollux::Graphics::CFontDescription()};
  ruler.SetFont(font);
  ruler.SetFont(font);
  EXPECT_EQ(redraws.count, 6);
  axis.SetZoom(2.0);
  EXPECT_EQ(redraws.count, 7);
}

TEST(RulerWidgets, RulerFitsItsHeightToOneLabel) {
  CParamInfo info = RealAxis(0, 0, 100);
  CGUIRuler widget(info);
  EXPECT_EQ(widget.GetOwnGraphics(), &widget.GetRulerGraphics());
  EXPECT_FALSE(widget.IsMouseSensitive());
  widget.SetSize(C2DSize(120, 3));
  Pollux::Graphics::CFontDescription large;
  large.SetFaceName("Segoe UI");
  large.SetHeight(-30);
  widget.GetRulerGraphics().SetFont(Pollux::Graphics::CFont(large));
  widget.GetRulerGraphics().FitHeightToText();
  const C2DSize fitted = widget.GetSize();
  EXPECT_EQ(fitted.width, 120);
  EXPECT_GE(fitted.height, 30);

  // As high as the labels it draws.
  widget.GetAxis().SetPositionsCount(2);
  CRecordingDrawSurface surface(120, fitted.height);
  widget.GetOwnGraphics()->Draw(surface, nullptr);
  ASSERT_EQ(surface.labels.size(), 2u);
  EXPECT_EQ(surface.labels[0].size.height, fitted.height);
}

TEST(RulerWidgets, CurveScalesLabelTheCurveAxes) {
  Pollux::DataModel::Objects::CConstCaptureCurve curve;
  curve.GetCurveInfo().SetXInfo(RealAxis(0, 0, 10, "ms"));
  curve.GetCurveInfo().SetYInfo(RealAxis(-1, -1, 1, "V"));
  CGUIXCurveRuler xScale(curve);
  CGUIYCurveRuler yScale(curve);
  EXPECT_FALSE(xScale.GetRulerGraphics().IsVertical());
  EXPECT_TRUE(yScale.GetRulerGraphics().IsVertical());
  EXPECT_FALSE(xScale.IsMouseSensitive());
  EXPECT_FALSE(yScale.IsMouseSensitive());
  xScale.GetCurveViewer().GetXAxis().SetPositionsCount(3);
  yScale.GetCurveViewer().GetYAxis().SetPositionsCount(3);
  xScale.SetSize(C2DSize(101, 20));
  yScale.SetSize(C2DSize(60, 101));

  CRecordingDrawSurface xDrawn(101, 20), yDrawn(60, 101);
  xScale.GetOwnGraphics()->Draw(xDrawn, nullptr);
  yScale.GetOwnGraphics()->Draw(yDrawn, nullptr);
  EXPECT_EQ(Trimmed(xDrawn.Texts()), (Strings{"0.00 ms", "5.00 ms", "10.00 ms"}));
  EXPECT_EQ(Trimmed(yDrawn.Texts()), (Strings{"-1.00 V", "0.00 V", "1.00 V"}));
  // Bottom up from the y axis's default at the bottom.
  ASSERT_EQ(yDrawn.labels.size(), 3u);
  EXPECT_GT(yDrawn.labels[0].corner.y, yDrawn.labels[1].corner.y);
  EXPECT_GT(yDrawn.labels[1].corner.y, yDrawn.labels[2].corner.y);
}

}  // namespace
