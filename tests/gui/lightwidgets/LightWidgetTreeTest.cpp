// The light-widget tree: children in drawing order with ownership, parents,
// hosts and input managers, and what a widget leaving the tree gives up.
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"
#include "tests/gui/lightwidgets/support/LightWidgetTestSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <memory>
#include <vector>

namespace {

using namespace LightWidgetTest;

using LightWidgetTreeTest = HostFixture;

std::vector<ILightWidget*> Children(ILightWidget& parent) {
  std::vector<ILightWidget*> children;
  std::unique_ptr<Pollux::Containers::I2WaysIterator<ILightWidget>> it(parent.CreateChildIterator());
  for (it->Reset(); !it->IsDone(); it->Next()) children.push_back(it->GetCurrent());
  return children;
}

TEST_F(LightWidgetTreeTest, AddingAChildTwiceKeepsItsFirstPlaceWithTheSecondOwnedFlag) {
  CProbeWidget parent(C2DPoint(0, 0), C2DSize(100, 100));
  CProbeWidget a(C2DPoint(0, 0), C2DSize(10, 10)), b(C2DPoint(0, 0), C2DSize(10, 10));
  parent.AddChild(&a, true);
  parent.AddChild(&b, false);
  parent.AddChild(&a, false);
  EXPECT_EQ(Children(parent), (std::vector<ILightWidget*>{&a, &b}));
  EXPECT_EQ(a.GetParent(), &parent);
  EXPECT_FALSE(parent.RemoveChild(&a));
  EXPECT_FALSE(parent.RemoveChild(&a));  // no longer a child
  EXPECT_FALSE(parent.RemoveChild(&b));

  // The iterator walks both ways; a widget cannot take itself or an ancestor.
  parent.AddChild(&a, false);
  parent.AddChild(&b, false);
  a.AddChild(&parent, false);
  a.AddChild(&a, false);
  parent.SetParent(&a, false);
  a.SetParent(&a, false);
  EXPECT_EQ(parent.GetParent(), nullptr);
  EXPECT_EQ(a.GetParent(), &parent);
  std::unique_ptr<Pollux::Containers::I2WaysIterator<ILightWidget>> it(parent.CreateChildIterator());
  it->ResetToLast();
  EXPECT_EQ(it->GetCurrent(), &b);
  it->Previous();
  EXPECT_EQ(it->GetCurrent(), &a);
  it->Previous();
  EXPECT_TRUE(it->IsDone());
}

TEST_F(LightWidgetTreeTest, RemoveChildReturnsTheOwnedFlagAndLeavesTheChildAliveAndDetached) {
  CProbeWidget root(C2DPoint(0, 0), C2DSize(100, 100));
  root.SetHost(host.get(), &manager);
  auto* child = new CProbeWidget(C2DPoint(10, 10), C2DSize(20, 20));
  root.AddChild(child, true);
  EXPECT_EQ(child->GetHostWidget(), host.get());
  EXPECT_EQ(child->GetInputManager(), &manager);

  host->invalidated.clear();
  EXPECT_TRUE(root.RemoveChild(child));
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(child->GetHostWidget(), nullptr);
  EXPECT_EQ(child->GetInputManager(), nullptr);
  EXPECT_EQ(host->invalidated, (std::vector<C2DRectangle>{C2DRectangle(10, 10, 20, 20)}));
  EXPECT_TRUE(Children(root).empty());
  delete child;  // alive until now (ASan)
}

TEST_F(LightWidgetTreeTest, ChildrenLeaveInAnyOrderAndTheOthersKeepTheirPlaces) {
  // A child is looked for from both ends: every place must still be found,
  // whether children leave through RemoveChild or by moving elsewhere.
  const std::vector<std::vector<int>> orders = {
      {0, 1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1, 0}, {3, 2, 4, 1, 5, 0, 6}, {0, 6, 1, 5, 2, 4, 3}, {5, 1, 3, 0, 6, 2, 4}};
  for (const std::vector<int>& order : orders) {
    for (bool moveAway : {false, true}) {
      CProbeWidget parent(C2DPoint(0, 0), C2DSize(100, 100)), elsewhere(C2DPoint(0, 0), C2DSize(100, 100));
      std::vector<std::unique_ptr<CProbeWidget>> children;
      std::vector<ILightWidget*> expected;
      for (int i = 0; i < 7; ++i) {
        children.push_back(std::make_unique<CProbeWidget>(C2DPoint(i, 0), C2DSize(1, 1)));
        parent.AddChild(children.back().get(), false);
        expected.push_back(children.back().get());
      }
      for (int index : order) {
        ILightWidget* child = children[index].get();
        if (moveAway) {
          child->SetParent(&elsewhere, false);
        } else {
          EXPECT_FALSE(parent.RemoveChild(child));
        }
        expected.erase(std::find(expected.begin(), expected.end(), child));
        EXPECT_EQ(Children(parent), expected) << index;
        EXPECT_EQ(child->GetParent(), moveAway ? &elsewhere : nullptr);
        EXPECT_FALSE(parent.RemoveChild(child));
      }
      EXPECT_EQ(Children(elsewhere).size(), moveAway ? 7u : 0u);
    }
  }
}

TEST_F(LightWidgetTreeTest, BringToFrontMakesTheFirstOfThreeTheLastKeepingOwnershipAndFocus) {
  CProbeWidget root(C2DPoint(0, 0), C2DSize(100, 100));
  root.SetHost(host.get(), &manager);
  CProbeWidget a(C2DPoint(0, 0), C2DSize(10, 10)), b(C2DPoint(0, 0), C2DSize(10, 10)),
      c(C2DPoint(0, 0), C2DSize(10, 10));
  root.AddChild(&a, false);
  root.AddChild(&b, true);
  root.AddChild(&c, true);
  a.SetFocus(true);
  manager.SetCapture(&a);

  a.BringToFront();
  EXPECT_EQ(Children(root), (std::vector<ILightWidget*>{&b, &c, &a}));
  EXPECT_TRUE(a.HasFocus());
  EXPECT_EQ(manager.GetCapture(), &a);
  EXPECT_TRUE(manager.forgotten.empty());
  EXPECT_FALSE(root.RemoveChild(&a));  // still not owned
  root.RemoveChild(&b);
  root.RemoveChild(&c);
  root.BringToFront();  // without parent: nothing
}

TEST_F(LightWidgetTreeTest, SetHostLeavesTheParentAndSetParentDropsTheHost) {
  CProbeWidget parent(C2DPoint(0, 0), C2DSize(100, 100)), widget(C2DPoint(0, 0), C2DSize(10, 10));
  parent.AddChild(&widget, false);
  widget.SetHost(host.get(), &manager);
  EXPECT_EQ(widget.GetParent(), nullptr);
  EXPECT_TRUE(Children(parent).empty());
  EXPECT_EQ(widget.GetHostWidget(), host.get());

  widget.SetParent(&parent, true);
  EXPECT_EQ(Children(parent), (std::vector<ILightWidget*>{&widget}));
  EXPECT_EQ(widget.GetHostWidget(), nullptr);
  EXPECT_TRUE(parent.RemoveChild(&widget));  // SetParent's owned flag
}

TEST_F(LightWidgetTreeTest, DeleteAllChildrenDeletesOwnedChildrenAndDetachesTheOthers) {
  CProbeWidget root(C2DPoint(0, 0), C2DSize(100, 100));
  root.SetHost(host.get(), &manager);
  auto* owned = new CProbeWidget(C2DPoint(0, 0), C2DSize(10, 10));
  CProbeWidget kept(C2DPoint(20, 0), C2DSize(10, 10));
  CCounter deleted;
  owned->GetDeletedEvent().AddListener(deleted);
  root.AddChild(owned, true);
  root.AddChild(&kept, false);
  kept.SetFocus(true);

  host->invalidated.clear();
  root.DeleteAllChildren();
  EXPECT_EQ(deleted.count, 1);
  EXPECT_TRUE(Children(root).empty());
  EXPECT_EQ(kept.GetParent(), nullptr);
  EXPECT_EQ(kept.GetHostWidget(), nullptr);
  EXPECT_EQ(kept.GetInputManager(), nullptr);
  EXPECT_EQ(manager.GetFocus(), nullptr);
  EXPECT_EQ(host->invalidated, (std::vector<C2DRectangle>{C2DRectangle(0, 0, 10, 10), C2DRectangle(20, 0, 10, 10)}));
  kept.Invalidate();  // no parent to reach (ASan)
}

// Every way of leaving a hosted tree gives up the focus and the capture
// held inside the widget and tells the manager, so that nothing is left
// pointing at it.
TEST_F(LightWidgetTreeTest, AWidgetLeavingTheTreeIsForgottenAsFocusAndCapture) {
  enum EWay { kRemoved, kReparented, kRehosted, kDestroyed };
  for (EWay way : {kRemoved, kReparented, kRehosted, kDestroyed}) {
    SCOPED_TRACE(way);
    CProbeWidget root(C2DPoint(0, 0), C2DSize(100, 100)), elsewhere(C2DPoint(0, 0), C2DSize(100, 100));
    root.SetHost(host.get(), &manager);
    auto* widget = new CProbeWidget(C2DPoint(0, 0), C2DSize(50, 50));
    auto* inner = new CProbeWidget(C2DPoint(0, 0), C2DSize(10, 10));
    root.AddChild(widget, true);
    widget->AddChild(inner, true);
    inner->SetFocus(true);
    manager.SetCapture(widget);
    manager.forgotten.clear();
    Pollux::GUI::CWin32NativeEvent moveNative(nullptr, WM_MOUSEMOVE, 0, 0);
    inner->GetMouseTarget()->OnMouseEnter(Pollux::GUI::CWin32MouseEvent(moveNative));

    CCounter deleted;
    widget->GetDeletedEvent().AddListener(deleted);
    ILightWidget* const leaving = widget;  // compared after the widget is gone
    switch (way) {
      case kRemoved:
        root.RemoveChild(widget);
        break;
      case kReparented:
        widget->SetParent(&elsewhere, false);
        break;
      case kRehosted:
        widget->SetHost(nullptr, nullptr);
        break;
      case kDestroyed:
        delete widget;
        break;
    }
    EXPECT_EQ(manager.GetFocus(), nullptr);
    EXPECT_EQ(manager.GetCapture(), nullptr);
    ASSERT_FALSE(manager.forgotten.empty());
    EXPECT_EQ(manager.forgotten.front(), leaving);
    EXPECT_TRUE(Children(root).empty());
    if (way == kDestroyed) {
      EXPECT_EQ(deleted.count, 1);
    } else {
      EXPECT_FALSE(inner->HasFocus());
      EXPECT_FALSE(inner->IsMouseOver());
      EXPECT_EQ(inner->GetVisualStateEvent().GetValue(), Pollux::GUI::IWidgetBase::kStateNormal);
      elsewhere.RemoveChild(widget);
      delete widget;
    }
  }
}

TEST_F(LightWidgetTreeTest, DestroyingAFocusedCapturingRootLeavesNoDanglingPointer) {
  auto* root = new CProbeWidget(C2DPoint(0, 0), C2DSize(100, 100));
  root->SetHost(host.get(), &manager);
  root->SetFocus(true);
  manager.SetCapture(root);
  delete root;
  EXPECT_EQ(manager.GetFocus(), nullptr);
  EXPECT_EQ(manager.GetCapture(), nullptr);
}

// A widget leaves its parent every way there is, and a listener of its
// focus, of the pointer over it or of its deletion reacts while it goes:
// it does nothing, redraws it, adds it back to the same parent, sets that
// parent back, has another parent add it, deletes a later sibling or
// deletes the parent it leaves. The
// tree stays whole whatever it does: every parent lists exactly the
// widgets that name it, the widget ends where the last call put it, the
// filings agree with a walk over the children, and nothing the adapter or
// a parent keeps points at a widget that has gone (AddressSanitizer).
using LightWidgetTreeListenersTest = AdapterTest::AdapterFixture;

TEST_F(LightWidgetTreeListenersTest, TheTreeStaysWholeWhateverAListenerDoesWhileAWidgetLeaves) {
  using AdapterTest::CInputWidget;
  enum EWay {
    kRemoveChild,
    kDeleteAllChildren,
    kSetParentNull,
    kSetParentInTree,
    kSetParentOutOfTree,
    kSetHostNull,
    kDelete,
    kAdapterLetsAllGo
  };
  enum EReaction { kNothing, kRedraw, kReAdd, kSetParentBack, kAnotherAdds, kDeleteLaterSibling, kDeleteOldParent };
  enum ETrigger { kFocus, kPointer, kDeleted };
  const std::pair<EWay, const char*> ways[] = {{kRemoveChild, "RemoveChild"},
                                               {kDeleteAllChildren, "DeleteAllChildren"},
                                               {kSetParentNull, "SetParent(nullptr)"},
                                               {kSetParentInTree, "SetParent(a parent in the tree)"},
                                               {kSetParentOutOfTree, "SetParent(a parent out of the tree)"},
                                               {kSetHostNull, "SetHost(nullptr)"},
                                               {kDelete, "delete"},
                                               {kAdapterLetsAllGo, "the adapter's DeleteAllLightWidgets"}};
  const std::pair<EReaction, const char*> reactions[] = {{kNothing, "nothing"},
                                                         {kRedraw, "a redraw"},
                                                         {kReAdd, "the same parent adds it back"},
                                                         {kSetParentBack, "it sets its parent back"},
                                                         {kAnotherAdds, "another parent adds it"},
                                                         {kDeleteLaterSibling, "a later sibling is deleted"},
                                                         {kDeleteOldParent, "its old parent is deleted"}};
  const std::pair<ETrigger, const char*> triggers[] = {
      {kFocus, "its focus"}, {kPointer, "the pointer over it"}, {kDeleted, "its deletion"}};

  // Runs a function once, from whichever event it listens to first.
  class COnce : public Pollux::Core::ICommand {
   public:
    void Execute() override {
      if (ran) return;
      ran = true;
      if (what) what();
    }
    std::function<void()> what;
    bool ran = false;
  };

  for (const auto& trigger : triggers) {
    for (const auto& way : ways) {
      if (trigger.first == kDeleted && way.first != kDelete) continue;
      for (const auto& reaction : reactions) {
        SCOPED_TRACE(std::string(way.second) + "; " + reaction.second + ", on " + trigger.second);
        // root: below, glass (transparent) holding leaving and later, then
        // two transparent parents in the tree; one parent outside it.
        auto* root = new CInputWidget("root", C2DPoint(0, 0), C2DSize(300, 200));
        CProbeWidget below(C2DPoint(10, 10), C2DSize(100, 100));
        auto* glass = new CProbeWidget(C2DPoint(0, 0), C2DSize(200, 150), CRGBColor(), true);
        CProbeWidget inTree(C2DPoint(220, 10), C2DSize(60, 60), CRGBColor(), true);
        CProbeWidget third(C2DPoint(220, 90), C2DSize(60, 60), CRGBColor(), true);
        CProbeWidget outside(C2DPoint(0, 0), C2DSize(200, 150), CRGBColor(), true);
        auto* leaving = new CInputWidget("leaving", C2DPoint(10, 10), C2DSize(100, 100));
        auto* later = new CProbeWidget(C2DPoint(150, 100), C2DSize(20, 20));
        root->AddChild(&below, false);
        root->AddChild(glass, false);
        root->AddChild(&inTree, false);
        root->AddChild(&third, false);
        glass->AddChild(leaving, false);
        glass->AddChild(later, false);
        glass->SetMouseSensitive(false);
        Show(root);
        if (trigger.first == kFocus) {
          leaving->SetFocus(true);
          ASSERT_TRUE(leaving->HasFocus());
        } else if (trigger.first == kPointer) {
          Win32TestDriver::MovePointer(Screen(50, 50));
          Pump();
          ASSERT_TRUE(leaving->IsMouseOver());
        }

        COnce react;
        react.what = [&] {
          switch (reaction.first) {
            case kNothing:
              break;
            case kRedraw:
              leaving->Invalidate();
              break;
            case kReAdd:
              glass->AddChild(leaving, false);
              break;
            case kSetParentBack:
              leaving->SetParent(glass, false);
              break;
            case kAnotherAdds:
              third.AddChild(leaving, false);
              break;
            case kDeleteLaterSibling:
              delete later;
              later = nullptr;
              break;
            case kDeleteOldParent:
              delete glass;
              glass = nullptr;
              break;
          }
        };
        if (trigger.first == kFocus) leaving->GetFocusChangedEvent().AddListener(react);
        if (trigger.first == kPointer) leaving->GetMouseOverChangedEvent().AddListener(react);
        if (trigger.first == kDeleted) leaving->GetDeletedEvent().AddListener(react);

        ILightWidget* destination = nullptr;
        switch (way.first) {
          case kRemoveChild:
            glass->RemoveChild(leaving);
            break;
          case kDeleteAllChildren:
            glass->DeleteAllChildren();
            break;
          case kSetParentNull:
            leaving->SetParent(nullptr, false);
            break;
          case kSetParentInTree:
            leaving->SetParent(&inTree, false);
            destination = &inTree;
            break;
          case kSetParentOutOfTree:
            leaving->SetParent(&outside, false);
            destination = &outside;
            break;
          case kSetHostNull:
            leaving->SetHost(nullptr, nullptr);
            break;
          case kDelete:
            delete leaving;
            leaving = nullptr;
            break;
          case kAdapterLetsAllGo:
            adapter->DeleteAllLightWidgets();
            destination = glass;
            break;
        }
        // The widget ends where the last call put it: a widget being
        // deleted is taken in by no one.
        if (leaving) {
          if (react.ran && (reaction.first == kReAdd || reaction.first == kSetParentBack)) destination = glass;
          if (react.ran && reaction.first == kAnotherAdds) destination = &third;
          EXPECT_EQ(leaving->GetParent(), destination);
          if (trigger.first == kFocus) leaving->GetFocusChangedEvent().RemoveListener(react);
          if (trigger.first == kPointer) leaving->GetMouseOverChangedEvent().RemoveListener(react);
        }

        // Every parent lists exactly the widgets that name it, once each.
        std::vector<ILightWidget*> widgets = {root, &below, &inTree, &third, &outside};
        if (glass) widgets.push_back(glass);
        if (leaving) widgets.push_back(leaving);
        if (later) widgets.push_back(later);
        for (ILightWidget* parent : widgets) {
          const std::vector<ILightWidget*> listed = Children(*parent);
          for (ILightWidget* child : listed) EXPECT_EQ(child->GetParent(), parent);
          for (ILightWidget* child : widgets) {
            const auto times = std::count(listed.begin(), listed.end(), child);
            EXPECT_EQ(times, child->GetParent() == parent ? 1 : 0);
          }
          // Filed: each child that can hide what lies below it (visible
          // here, so opaque or holding children).
          const auto covering = std::count_if(listed.begin(), listed.end(), [](ILightWidget* child) {
            return !child->IsTransparent() || !Children(*child).empty();
          });
          if (auto* light = dynamic_cast<CLightWidget*>(parent)) {
            EXPECT_EQ(light->CountFiledChildren(), static_cast<size_t>(covering));
          }
        }
        // The filings agree with the walk over the children.
        const std::vector<C2DRectangle> expected =
            below.GetParent() == root ? ReachedAsTheWalkSays(*root, &below, C2DRectangle(10, 10, 100, 100))
                                      : std::vector<C2DRectangle>{};
        CRectangleRecorder reached;
        root->GetRedrawRequestEvent().AddListener(reached);
        below.Invalidate();
        root->GetRedrawRequestEvent().RemoveListener(reached);
        EXPECT_EQ(reached.rectangles, expected);

        // Nothing kept points at a widget that has gone: the adapter's
        // focus, capture and hover, the drawing and the hit search.
        for (ILightWidget* kept : {adapter->GetInputManager().GetFocus(), adapter->GetInputManager().GetCapture()}) {
          if (kept) {
            EXPECT_NE(std::find(widgets.begin(), widgets.end(), kept), widgets.end());
          }
        }
        adapter->GetCursor();
        CPicture picture(C2DSize(300, 200), CRGBColor(0, 0, 0));
        root->GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
        Win32TestDriver::MovePointer(Screen(60, 60));
        Win32TestDriver::MovePointer(Screen(250, 120));
        Pump();

        adapter.reset();
        window.reset();
        Pump();
        delete leaving;
        delete later;
        delete glass;
      }
    }
  }
}

}  // namespace
