// Invalidation: from a light widget up the tree to the host, trimmed by the
// opaque widgets drawn later, the host reached first.
#include "tests/gui/lightwidgets/support/LightWidgetTestSupport.h"

#include "gui/services/ChildVisits.h"

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

// Siblings of every kind, moved, resized, raised, hidden, made transparent
// or opaque, given or robbed of children and replaced at random: the area
// that reaches the host is the one every later sibling leaves, though only
// those that can cover and meet it are looked at.
TEST_F(LightWidgetInvalidationTest, OnlyTheLaterSiblingsThatMeetTheAreaAreLookedAtAndTheyCutItAsAllWould) {
  std::mt19937 random(20261215);
  const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const auto place = [&] {
    const bool wide = between(0, 3) == 0;
    return C2DRectangle(between(-20, 190), between(-20, 140), wide ? between(50, 220) : between(1, 30),
                        wide ? between(40, 170) : between(1, 30));
  };
  std::vector<std::unique_ptr<CProbeWidget>> children, inner;
  const auto make = [&] {
    const C2DRectangle at = place();
    auto* child = new CProbeWidget(C2DPoint(at.x, at.y), C2DSize(at.width, at.height), CRGBColor(), between(0, 2) == 0);
    // A transparent one holds opaque children that cut for it.
    if (child->IsTransparent()) {
      for (int i = between(0, 3); i > 0; --i) {
        inner.emplace_back(
            new CProbeWidget(C2DPoint(between(-10, 40), between(-10, 40)), C2DSize(between(1, 80), between(1, 80))));
        child->AddChild(inner.back().get(), false);
      }
    }
    root.AddChild(child, false);
    children.emplace_back(child);
  };
  for (int i = 0; i < 120; ++i) make();
  for (int trial = 0; trial < 400; ++trial) {
    CProbeWidget& changed = *children[between(0, static_cast<int>(children.size()) - 1)];
    switch (between(0, 7)) {
      case 0:
        changed.SetPosition(C2DPoint(between(-20, 190), between(-20, 140)));
        break;
      case 1:
        changed.SetSize(C2DSize(between(1, 220), between(1, 170)));
        break;
      case 2:
        changed.BringToFront();
        break;
      case 3:
        changed.SetVisible(!changed.IsVisible());
        break;
      case 4:
        changed.Probe().SetTransparent(!changed.Probe().IsTransparent());
        break;
      case 5:
        changed.SetOpacity(changed.GetOpacity() < 1.0f ? 1.0f : 0.5f);
        break;
      case 6: {
        // An opaque child comes, or the children go.
        std::unique_ptr<Pollux::Containers::I2WaysIterator<ILightWidget>> first(changed.CreateChildIterator());
        first->Reset();
        if (first->IsDone()) {
          inner.emplace_back(
              new CProbeWidget(C2DPoint(between(-10, 40), between(-10, 40)), C2DSize(between(1, 80), between(1, 80))));
          changed.AddChild(inner.back().get(), false);
        } else {
          changed.DeleteAllChildren();
        }
        break;
      }
      default: {
        root.RemoveChild(&changed);
        for (auto& each : children)
          if (each.get() == &changed) each.swap(children.back());
        children.pop_back();
        make();
      }
    }
    CProbeWidget& invalidated = *children[between(0, static_cast<int>(children.size()) - 1)];
    if (!invalidated.IsVisible()) continue;
    const C2DRectangle asked = place();
    C2DRectangle inRoot = asked;
    inRoot += Pollux::Core::C2DVector(invalidated.GetPosition().x, invalidated.GetPosition().y);
    C2DRectangle::IntersectInPlace(inRoot, C2DRectangle(0, 0, 200, 150));
    const std::vector<C2DRectangle> reached = ReachedAsTheWalkSays(root, &invalidated, inRoot);
    host->invalidated.clear();
    invalidated.InvalidateRect(asked);
    ASSERT_EQ(host->invalidated, reached) << "trial " << trial;
  }
  for (auto& child : children) root.RemoveChild(child.get());
  for (auto& child : children) child->DeleteAllChildren();
}

// Redraws one widget each time it runs.
class CRedraw : public Pollux::Core::ICommand {
 public:
  explicit CRedraw(ILightWidget& widget) : m_widget(&widget) {}
  void Execute() override { m_widget->Invalidate(); }

 private:
  ILightWidget* m_widget;
};

// A widget whose look follows its visual state, as a skin's buttons and
// knobs do: each change of the state redraws it.
class CLookWidget : public CProbeWidget {
 public:
  CLookWidget(const C2DPoint& position, const C2DSize& size, bool followsState)
      : CProbeWidget(position, size), m_followsState(followsState) {
    if (m_followsState) GetVisualStateEvent().GetValueChangedEvent().AddListener(m_redraw);
  }
  ~CLookWidget() override {
    if (m_followsState) GetVisualStateEvent().GetValueChangedEvent().RemoveListener(m_redraw);
  }

 private:
  bool m_followsState;
  CRedraw m_redraw{*this};
};

// A widget leaves its parent while its look changes on the way (it gives up
// the focus or the pointer, or a listener redraws it): the parent's filing
// keeps no entry of it, so that a sibling below shows through the parent as
// the walk over the siblings says, also once the widget is gone.
TEST_F(LightWidgetInvalidationTest, AWidgetLeavingItsParentIsNeverFiledThereAgain) {
  enum EWay { kRemoveChild, kDeleteAllChildren, kSetParentNull, kSetParentOther, kDestroyed };
  enum ELook { kFocus, kPointer, kListener };
  const std::pair<EWay, const char*> ways[] = {{kRemoveChild, "RemoveChild"},
                                               {kDeleteAllChildren, "DeleteAllChildren"},
                                               {kSetParentNull, "SetParent(nullptr)"},
                                               {kSetParentOther, "SetParent(other)"},
                                               {kDestroyed, "destroyed"}};
  const std::pair<ELook, const char*> looks[] = {
      {kFocus, "focus"}, {kPointer, "pointer"}, {kListener, "a listener that redraws"}};
  // widget (10, 10, 100, 100) is opaque below a transparent glass over the
  // root, which holds the leaving widget in the same place and a spare one
  // in a corner.
  CProbeWidget glass(C2DPoint(0, 0), C2DSize(200, 150), CRGBColor(), true);
  CProbeWidget spare(C2DPoint(190, 140), C2DSize(5, 5));
  CProbeWidget elsewhere(C2DPoint(0, 0), C2DSize(200, 150));
  root.AddChild(&glass, false);
  const auto expectAsTheWalk = [&](const char* when) {
    const std::vector<C2DRectangle> reached = ReachedAsTheWalkSays(root, &widget, C2DRectangle(10, 10, 100, 100));
    host->invalidated.clear();
    widget.Invalidate();
    EXPECT_EQ(host->invalidated, reached) << when;
  };
  for (const auto& way : ways) {
    for (const auto& look : looks) {
      SCOPED_TRACE(std::string(way.second) + ", " + look.second);
      auto* leaving = new CLookWidget(C2DPoint(10, 10), C2DSize(100, 100), look.first != kListener);
      glass.AddChild(leaving, false);
      glass.AddChild(&spare, false);
      CRedraw redraw(*leaving);
      if (look.first == kPointer) {
        Pollux::GUI::CWin32NativeEvent move(nullptr, WM_MOUSEMOVE, 0, 0);
        leaving->GetMouseTarget()->OnMouseEnter(Pollux::GUI::CWin32MouseEvent(move));
        ASSERT_TRUE(leaving->IsMouseOver());
      } else {
        leaving->SetFocus(true);
        ASSERT_TRUE(leaving->HasFocus());
      }
      if (look.first == kListener) {
        leaving->GetFocusChangedEvent().AddListener(redraw);
        leaving->GetDeletedEvent().AddListener(redraw);
      }
      ASSERT_EQ(glass.CountFiledChildren(), 2u);
      expectAsTheWalk("before");

      switch (way.first) {
        case kRemoveChild:
          glass.RemoveChild(leaving);
          break;
        case kDeleteAllChildren:
          glass.DeleteAllChildren();
          glass.AddChild(&spare, false);
          break;
        case kSetParentNull:
          leaving->SetParent(nullptr, false);
          break;
        case kSetParentOther:
          leaving->SetParent(&elsewhere, false);
          break;
        case kDestroyed:
          delete leaving;
          leaving = nullptr;
          break;
      }
      EXPECT_EQ(glass.CountFiledChildren(), 1u);
      expectAsTheWalk("after");
      if (leaving) {
        EXPECT_FALSE(leaving->HasFocus());
        EXPECT_FALSE(leaving->IsMouseOver());
        if (look.first == kListener) leaving->GetFocusChangedEvent().RemoveListener(redraw);
        if (look.first == kListener) leaving->GetDeletedEvent().RemoveListener(redraw);
        delete leaving;
      }
      // Nothing of the widget is met once it has gone (AddressSanitizer).
      expectAsTheWalk("gone");
      glass.RemoveChild(&spare);
    }
  }
  root.RemoveChild(&glass);
}

// Widgets stacked in one place and moved together, as the layers of a
// stack when its offset changes: each move invalidates the old and the new
// place. Transparent layers without children can hide nothing, so the
// siblings above a moved one are not looked at; opaque ones are looked at in
// order until one hides all, as the walk over every later sibling would.
TEST_F(LightWidgetInvalidationTest, LayersStackedInOnePlaceMeetOnlyTheSiblingsThatCanCover) {
  constexpr int kLayers = 4096;
  for (const bool transparent : {true, false}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    std::vector<std::unique_ptr<CProbeWidget>> layers;
    for (int i = 0; i < kLayers; ++i) {
      layers.emplace_back(new CProbeWidget(C2DPoint(0, 0), C2DSize(200, 150), CRGBColor(), transparent));
      root.AddChild(layers.back().get(), false);
    }
    for (int offset = 1; offset <= 3; ++offset) {
      Pollux::GUI::ResetChildVisits();
      host->invalidated.clear();
      for (auto& layer : layers) layer->SetPosition(C2DPoint(offset, offset));
      const uint64_t visits = Pollux::GUI::CountChildVisits();
      if (transparent) {
        EXPECT_EQ(visits, 0u);
        EXPECT_EQ(host->invalidated.size(), 2u * kLayers);
      } else {
        // The next layer up hides each place but the topmost layer's.
        EXPECT_LE(visits, 2u * kLayers);
        EXPECT_EQ(host->invalidated.size(), 2u);
      }
    }
    host->invalidated.clear();
    layers.front()->InvalidateRect(C2DRectangle(0, 0, 10, 10));
    EXPECT_EQ(host->invalidated.size(), transparent ? 1u : 0u);
    // Half opaque, every layer shows what lies below it: none is looked at.
    for (auto& layer : layers) layer->SetOpacity(0.5f);
    host->invalidated.clear();
    Pollux::GUI::ResetChildVisits();
    layers.front()->InvalidateRect(C2DRectangle(0, 0, 10, 10));
    EXPECT_EQ(host->invalidated.size(), 1u);
    EXPECT_EQ(Pollux::GUI::CountChildVisits(), 0u);
    for (auto& layer : layers) root.RemoveChild(layer.get());
  }
}

}  // namespace
