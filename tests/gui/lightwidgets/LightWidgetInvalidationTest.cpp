// Invalidation: from a light widget up the tree to the host, trimmed by the
// opaque widgets drawn later, the host reached first.
#include "tests/gui/lightwidgets/support/LightWidgetTestSupport.h"

#include <string>

namespace {

using namespace LightWidgetTest;

class LightWidgetInvalidationTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    root.SetHost(host.get(), &manager);
    root.AddChild(&widget, false);
    host->invalidated.clear();
  }
  void TearDown() override {
    root.DeleteAllChildren();
    root.SetHost(nullptr, nullptr);
    HostFixture::TearDown();
  }

  CProbeWidget root{C2DPoint(0, 0), C2DSize(200, 150)};
  CProbeWidget widget{C2DPoint(10, 10), C2DSize(100, 100)};
};

TEST_F(LightWidgetInvalidationTest, AnEmptyRectangleOrAWidgetOffScreenNotifiesNothing) {
  CRectangleRecorder requests;
  CCounter invalidated;
  widget.GetRedrawRequestEvent().AddListener(requests);
  widget.GetInvalidatedEvent().AddListener(invalidated);
  widget.InvalidateRect(C2DRectangle(5, 5, 0, 10));
  widget.InvalidateRect(C2DRectangle(5, 5, 10, 0));
  ShowWindow(host->GetHandle(), SW_HIDE);
  widget.InvalidateRect(C2DRectangle(5, 5, 10, 10));
  EXPECT_TRUE(host->invalidated.empty());
  EXPECT_TRUE(requests.rectangles.empty());
  EXPECT_EQ(invalidated.count, 0);
  widget.GetRedrawRequestEvent().RemoveListener(requests);
  widget.GetInvalidatedEvent().RemoveListener(invalidated);
}

TEST_F(LightWidgetInvalidationTest, TheHostIsReachedFirstThenEachAncestorBeforeTheWidgetBelow) {
  CProbeWidget inner(C2DPoint(5, 5), C2DSize(20, 20));
  widget.AddChild(&inner, false);
  CRectangleRecorder rootRequests("root"), widgetRequests("widget"), innerRequests("inner");
  root.GetRedrawRequestEvent().AddListener(rootRequests);
  widget.GetRedrawRequestEvent().AddListener(widgetRequests);
  inner.GetRedrawRequestEvent().AddListener(innerRequests);
  Journal().clear();
  host->invalidated.clear();

  inner.InvalidateRect(C2DRectangle(1, 2, 3, 4));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"host", "root", "widget", "inner"}));
  EXPECT_EQ(host->invalidated, (std::vector<C2DRectangle>{C2DRectangle(16, 17, 3, 4)}));
  EXPECT_EQ(widgetRequests.rectangles, (std::vector<C2DRectangle>{C2DRectangle(6, 7, 3, 4)}));
  // A rectangle reaching out of its parent is cut to it.
  host->invalidated.clear();
  widget.InvalidateRect(C2DRectangle(150, 100, 100, 100));
  EXPECT_EQ(host->invalidated, (std::vector<C2DRectangle>{C2DRectangle(160, 110, 40, 40)}));
  root.GetRedrawRequestEvent().RemoveListener(rootRequests);
  widget.GetRedrawRequestEvent().RemoveListener(widgetRequests);
  inner.GetRedrawRequestEvent().RemoveListener(innerRequests);
}

TEST_F(LightWidgetInvalidationTest, AWidgetHiddenByAnOpaqueLaterSiblingInvalidatesNothingOnTheHost) {
  CProbeWidget cover(C2DPoint(0, 0), C2DSize(200, 150));
  root.AddChild(&cover, false);
  widget.SetBuffered(true);
  root.SetBuffered(true);
  CPicture picture(C2DSize(200, 150), CRGBColor(0, 0, 0));
  root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  CRectangleRecorder requests, rootRequests;
  CCounter invalidated;
  widget.GetRedrawRequestEvent().AddListener(requests);
  root.GetRedrawRequestEvent().AddListener(rootRequests);
  widget.GetInvalidatedEvent().AddListener(invalidated);
  host->invalidated.clear();

  widget.InvalidateRect(C2DRectangle(0, 0, 50, 50));
  EXPECT_TRUE(host->invalidated.empty());
  EXPECT_TRUE(rootRequests.rectangles.empty());  // the root's picture stays
  EXPECT_EQ(requests.rectangles, (std::vector<C2DRectangle>{C2DRectangle(0, 0, 50, 50)}));
  EXPECT_EQ(invalidated.count, 1);
  auto& recursive = dynamic_cast<CLightWidget::CRecursiveGraphics&>(*widget.GetRecursiveGraphics());
  auto& rootRecursive = dynamic_cast<CLightWidget::CRecursiveGraphics&>(*root.GetRecursiveGraphics());
  EXPECT_TRUE(recursive.IsDirty());
  EXPECT_FALSE(rootRecursive.IsDirty());
  widget.GetRedrawRequestEvent().RemoveListener(requests);
  root.GetRedrawRequestEvent().RemoveListener(rootRequests);
  widget.GetInvalidatedEvent().RemoveListener(invalidated);
}

// What the later siblings leave of the widget's rectangle (10, 10, 100, 100).
TEST_F(LightWidgetInvalidationTest, LaterSiblingsCutOnlyTheBandsTheyHideCompletely) {
  struct Case {
    const char* name;
    C2DRectangle cover;
    bool transparent;
    bool visible;
    C2DRectangle reached;
  };
  const Case cases[] = {
      {"opaque in the middle", C2DRectangle(40, 40, 20, 20), false, true, C2DRectangle(10, 10, 100, 100)},
      {"opaque over the top band", C2DRectangle(0, 0, 200, 30), false, true, C2DRectangle(10, 30, 100, 80)},
      {"opaque over the left band", C2DRectangle(0, 0, 50, 150), false, true, C2DRectangle(50, 10, 60, 100)},
      {"transparent over the top band", C2DRectangle(0, 0, 200, 30), true, true, C2DRectangle(10, 10, 100, 100)},
      {"invisible over the top band", C2DRectangle(0, 0, 200, 30), false, false, C2DRectangle(10, 10, 100, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProbeWidget sibling(C2DPoint(c.cover.x, c.cover.y), C2DSize(c.cover.width, c.cover.height),
                         CRGBColor(255, 255, 255), c.transparent);
    sibling.SetVisible(c.visible);
    root.AddChild(&sibling, false);
    host->invalidated.clear();
    widget.Invalidate();
    EXPECT_EQ(host->invalidated, (std::vector<C2DRectangle>{c.reached}));
    root.RemoveChild(&sibling);
  }

  // A transparent sibling lets its opaque children cut, in its coordinates.
  CProbeWidget glass(C2DPoint(0, 50), C2DSize(200, 100), CRGBColor(), true);
  CProbeWidget band(C2DPoint(0, 30), C2DSize(200, 70));
  glass.AddChild(&band, false);
  root.AddChild(&glass, false);
  host->invalidated.clear();
  widget.Invalidate();
  EXPECT_EQ(host->invalidated, (std::vector<C2DRectangle>{C2DRectangle(10, 10, 100, 70)}));
  // Below 1, opacity makes an opaque picture transparent.
  band.SetOpacity(0.5f);
  host->invalidated.clear();
  widget.Invalidate();
  EXPECT_EQ(host->invalidated, (std::vector<C2DRectangle>{C2DRectangle(10, 10, 100, 100)}));
  glass.RemoveChild(&band);
  root.RemoveChild(&glass);
}

TEST_F(LightWidgetInvalidationTest, ChangesOfTheWidgetInvalidateWhereItWasAndWhereItIs) {
  host->invalidated.clear();
  widget.SetPosition(C2DPoint(20, 30));
  widget.SetVisible(false);
  widget.SetOpacity(0.5f);  // hidden: nothing
  widget.SetVisible(true);
  EXPECT_EQ(host->invalidated,
            (std::vector<C2DRectangle>{C2DRectangle(10, 10, 100, 100), C2DRectangle(20, 30, 100, 100),
                                       C2DRectangle(20, 30, 100, 100), C2DRectangle(20, 30, 100, 100)}));
}

}  // namespace
