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

// A parent files the children that can cover at their current places, also
// when a listener of the widget changes what it covers or its size while a
// redraw or a size change of its graphics is being told: the graphics'
// nested notification does not come back to the widget.
TEST_F(LightWidgetTreeTest, AParentFilesAChildAsItIsAfterItsListenerChangedItInsideARedrawOrASizeChange) {
  CProbeWidget parent(C2DPoint(0, 0), C2DSize(200, 150));
  auto* child = new CProbeWidget(C2DPoint(10, 10), C2DSize(40, 40));
  parent.AddChild(child, true);
  ASSERT_EQ(parent.CountFiledChildren(), 1u);

  parent.SetHost(host.get(), &manager);

  // The parent's listener turns the child transparent while the child's
  // redraw reaches the parent.
  struct CTurnOnce : Pollux::Core::ICommand {
    void Execute() override {
      if (widget == nullptr) return;
      CProbeWidget* turned = widget;
      widget = nullptr;
      turned->Probe().SetTransparent(true);
    }
    CProbeWidget* widget = nullptr;
  } turn;
  turn.widget = child;
  parent.GetInvalidatedEvent().AddListener(turn);
  child->Probe().Invalidate();
  EXPECT_EQ(turn.widget, nullptr);
  EXPECT_EQ(parent.CountFiledChildren(), 0u);
  parent.GetInvalidatedEvent().RemoveListener(turn);
  child->Probe().SetTransparent(false);
  EXPECT_EQ(parent.CountFiledChildren(), 1u);

  struct CResizeOnce : Pollux::Core::ICommand {
    void Execute() override {
      if (widget == nullptr) return;
      CLightWidget* resized = widget;
      widget = nullptr;
      resized->SetSize(C2DSize(70, 30));
    }
    CLightWidget* widget = nullptr;
  } resize;
  resize.widget = child;
  child->GetSizeChangedEvent().AddListener(resize);
  child->SetSize(C2DSize(50, 50));
  EXPECT_EQ(child->GetSize(), C2DSize(70, 30));
  std::vector<Pollux::Core::CRectangleIndex::SMet> filed;
  parent.ListFiledChildren(filed);
  ASSERT_EQ(filed.size(), 1u);
  EXPECT_TRUE(filed[0].rectangle == C2DRectangle(C2DPoint(10, 10), C2DSize(70, 30)));
  child->GetSizeChangedEvent().RemoveListener(resize);
  parent.SetHost(nullptr, nullptr);
}

// A listener that answers every change of a widget's size with another
// size is told again a few times, not for ever; the parent then files the
// size the graphics end with.
TEST_F(LightWidgetTreeTest, AListenerThatAlwaysChangesTheSizeEndsWithTheLastSizeFiled) {
  CProbeWidget parent(C2DPoint(0, 0), C2DSize(200, 150));
  auto* child = new CProbeWidget(C2DPoint(10, 10), C2DSize(40, 40));
  parent.AddChild(child, true);
  parent.SetHost(host.get(), &manager);
  struct CAlwaysResize : Pollux::Core::ICommand {
    void Execute() override {
      ++told;
      widget->SetSize(widget->GetSize() == C2DSize(50, 50) ? C2DSize(60, 60) : C2DSize(50, 50));
    }
    CLightWidget* widget = nullptr;
    int told = 0;
  } resize;
  resize.widget = child;
  child->GetSizeChangedEvent().AddListener(resize);
  child->SetSize(C2DSize(50, 50));
  // Told again of the size it set itself.
  EXPECT_GT(resize.told, 1);
  std::vector<Pollux::Core::CRectangleIndex::SMet> filed;
  parent.ListFiledChildren(filed);
  ASSERT_EQ(filed.size(), 1u);
  EXPECT_TRUE(filed[0].rectangle == C2DRectangle(C2DPoint(10, 10), child->GetSize()));
  child->GetSizeChangedEvent().RemoveListener(resize);
  parent.SetHost(nullptr, nullptr);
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

// Keeps a pointer to a widget made on the heap and nulls it when the widget
// is destroyed, by whoever does it; deletes what is left when it goes.
class CTracked {
 public:
  CTracked() : m_onDeleted(this, &CTracked::OnDeleted) {}
  CTracked(const CTracked&) = delete;
  CTracked& operator=(const CTracked&) = delete;
  ~CTracked() { Release(); }
  template <class W>
  W* Track(W* widget) {
    m_widget = widget;
    widget->GetDeletedEvent().AddListener(m_onDeleted);
    return widget;
  }
  CLightWidget* Get() const { return m_widget; }
  // Deletes the widget when it still lives.
  void Release() {
    if (CLightWidget* widget = m_widget) delete widget;
  }

 private:
  void OnDeleted() { m_widget = nullptr; }
  CLightWidget* m_widget = nullptr;
  Pollux::Core::TCommand<CTracked> m_onDeleted;
};

// A widget leaves its parent every way there is, and a listener reacts while
// it goes: a listener of its focus, of the pointer over it, of its deletion,
// or of the redraw request of the parent it leaves. The listener does
// nothing, redraws it, adds it back to the same parent, sets that parent
// back, has another parent add it, deletes a later sibling, deletes the
// widget itself, the parent it leaves, the parent it moves to or its
// grandparent. The tree stays whole whatever it does: every live parent
// lists exactly the live widgets that name it, the widget ends where the
// last call put it (or deleted), the filings agree with a walk over the
// children, and nothing the adapter or a parent keeps points at a widget
// that has gone (AddressSanitizer).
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
  enum EReaction {
    kNothing,
    kRedraw,
    kReAdd,
    kSetParentBack,
    kAnotherAdds,
    kDeleteLaterSibling,
    kDeleteItself,
    kDeleteOldParent,
    kDeleteDestination,
    kDeleteGrandparent
  };
  enum ETrigger { kFocus, kPointer, kDeleted, kOldParentRedraw };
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
                                                         {kDeleteItself, "it is deleted"},
                                                         {kDeleteOldParent, "its old parent is deleted"},
                                                         {kDeleteDestination, "the parent it moves to is deleted"},
                                                         {kDeleteGrandparent, "its grandparent is deleted"}};
  const std::pair<ETrigger, const char*> triggers[] = {{kFocus, "its focus"},
                                                       {kPointer, "the pointer over it"},
                                                       {kDeleted, "its deletion"},
                                                       {kOldParentRedraw, "the old parent's redraw request"}};

  // Runs a function once, from whichever event it listens to first.
  class COnce : public Pollux::Core::ICommand, public Pollux::Core::TIArgCommand<const C2DRectangle&> {
   public:
    void Execute() override {
      if (ran) return;
      ran = true;
      if (what) what();
    }
    void Execute(const C2DRectangle&) override { Execute(); }
    std::function<void()> what;
    bool ran = false;
  };

  for (const auto& trigger : triggers) {
    for (const auto& way : ways) {
      if (trigger.first == kDeleted && way.first != kDelete) continue;
      const bool moves = way.first == kSetParentInTree || way.first == kSetParentOutOfTree;
      for (const auto& reaction : reactions) {
        if (reaction.first == kDeleteDestination && !moves) continue;
        if (reaction.first == kDeleteItself && trigger.first == kDeleted) continue;
        SCOPED_TRACE(std::string(way.second) + "; " + reaction.second + ", on " + trigger.second);
        // root: below, then frame (transparent) holding glass (transparent)
        // holding leaving and later, then two transparent parents in the
        // tree; one parent outside it. Nothing owns any of them but the
        // adapter its root; each is deleted by a reaction or at the end.
        auto* root = new CInputWidget("root", C2DPoint(0, 0), C2DSize(300, 200));
        CProbeWidget below(C2DPoint(10, 10), C2DSize(100, 100));
        CTracked frame, glass, inTree, third, outside, leaving, later;
        frame.Track(new CProbeWidget(C2DPoint(0, 0), C2DSize(200, 150), CRGBColor(), true));
        glass.Track(new CProbeWidget(C2DPoint(0, 0), C2DSize(200, 150), CRGBColor(), true));
        inTree.Track(new CProbeWidget(C2DPoint(220, 10), C2DSize(60, 60), CRGBColor(), true));
        third.Track(new CProbeWidget(C2DPoint(220, 90), C2DSize(60, 60), CRGBColor(), true));
        outside.Track(new CProbeWidget(C2DPoint(0, 0), C2DSize(200, 150), CRGBColor(), true));
        leaving.Track(new CInputWidget("leaving", C2DPoint(10, 10), C2DSize(100, 100)));
        later.Track(new CProbeWidget(C2DPoint(150, 100), C2DSize(20, 20)));
        root->AddChild(&below, false);
        root->AddChild(frame.Get(), false);
        root->AddChild(inTree.Get(), false);
        root->AddChild(third.Get(), false);
        frame.Get()->AddChild(glass.Get(), false);
        glass.Get()->AddChild(leaving.Get(), false);
        glass.Get()->AddChild(later.Get(), false);
        frame.Get()->SetMouseSensitive(false);
        glass.Get()->SetMouseSensitive(false);
        Show(root);
        if (trigger.first == kFocus) {
          leaving.Get()->SetFocus(true);
          ASSERT_TRUE(leaving.Get()->HasFocus());
        } else if (trigger.first == kPointer) {
          Win32TestDriver::MovePointer(Screen(50, 50));
          Pump();
          ASSERT_TRUE(leaving.Get()->IsMouseOver());
        }

        ILightWidget* destination = nullptr;
        if (way.first == kSetParentInTree) destination = inTree.Get();
        if (way.first == kSetParentOutOfTree) destination = outside.Get();
        // The widget lives, or is being destroyed, whenever the reaction
        // runs: the first of its triggers comes before it has gone.
        CLightWidget* const widget = leaving.Get();
        COnce react;
        react.what = [&] {
          switch (reaction.first) {
            case kNothing:
              break;
            case kRedraw:
              widget->Invalidate();
              break;
            case kReAdd:
              if (glass.Get()) glass.Get()->AddChild(widget, false);
              break;
            case kSetParentBack:
              widget->SetParent(glass.Get(), false);
              break;
            case kAnotherAdds:
              third.Get()->AddChild(widget, false);
              break;
            case kDeleteLaterSibling:
              later.Release();
              break;
            case kDeleteItself:
              leaving.Release();
              break;
            case kDeleteOldParent:
              glass.Release();
              break;
            case kDeleteDestination:
              if (destination == inTree.Get()) inTree.Release();
              if (destination == outside.Get()) outside.Release();
              break;
            case kDeleteGrandparent:
              frame.Release();
              break;
          }
        };
        if (trigger.first == kFocus) widget->GetFocusChangedEvent().AddListener(react);
        if (trigger.first == kPointer) widget->GetMouseOverChangedEvent().AddListener(react);
        if (trigger.first == kDeleted) widget->GetDeletedEvent().AddListener(react);
        if (trigger.first == kOldParentRedraw) glass.Get()->GetRedrawRequestEvent().AddListener(react);

        switch (way.first) {
          case kRemoveChild:
            glass.Get()->RemoveChild(widget);
            break;
          case kDeleteAllChildren:
            glass.Get()->DeleteAllChildren();
            break;
          case kSetParentNull:
            widget->SetParent(nullptr, false);
            break;
          case kSetParentInTree:
          case kSetParentOutOfTree:
            widget->SetParent(destination, false);
            break;
          case kSetHostNull:
            widget->SetHost(nullptr, nullptr);
            break;
          case kDelete:
            leaving.Release();
            break;
          case kAdapterLetsAllGo:
            adapter->DeleteAllLightWidgets();
            destination = glass.Get();
            break;
        }
        // Where the last call put it: a parent that is deleted lets it go.
        if (react.ran) {
          if (reaction.first == kReAdd || reaction.first == kSetParentBack) destination = glass.Get();
          if (reaction.first == kAnotherAdds) destination = third.Get();
          if (reaction.first == kDeleteDestination) destination = nullptr;
        }
        const bool deleted = way.first == kDelete || (react.ran && reaction.first == kDeleteItself);
        EXPECT_EQ(leaving.Get() == nullptr, deleted);
        if (leaving.Get()) {
          EXPECT_EQ(leaving.Get()->GetParent(), destination);
        }
        if (glass.Get() && trigger.first == kOldParentRedraw) {
          glass.Get()->GetRedrawRequestEvent().RemoveListener(react);
        }
        if (CLightWidget* kept = leaving.Get()) {
          kept->GetFocusChangedEvent().RemoveListener(react);
          kept->GetMouseOverChangedEvent().RemoveListener(react);
        }

        // Every live parent lists exactly the live widgets that name it,
        // once each.
        std::vector<ILightWidget*> widgets = {root, &below};
        for (CTracked* each : {&frame, &glass, &inTree, &third, &outside, &leaving, &later}) {
          if (each->Get()) widgets.push_back(each->Get());
        }
        for (ILightWidget* parent : widgets) {
          const std::vector<ILightWidget*> listed = Children(*parent);
          for (ILightWidget* child : listed) {
            EXPECT_NE(std::find(widgets.begin(), widgets.end(), child), widgets.end());
          }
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
      }
    }
  }
}

// While its deleted event runs, a widget is still its parent's child, but
// what its concrete class added is gone. A listener that moves the pointer
// over it (the host's hit search meets it) or paints the host finds it in
// the tree and asks nothing of its own graphics.
TEST_F(LightWidgetTreeListenersTest, AWidgetBeingDestroyedIsMetInTheTreeWithoutItsGoneParts) {
  using AdapterTest::CInputWidget;
  auto* root = new CInputWidget("root", C2DPoint(0, 0), C2DSize(300, 200));
  auto* widget = new CInputWidget("widget", C2DPoint(10, 10), C2DSize(100, 100), CRGBColor(255, 0, 0));
  root->AddChild(widget, true);
  Show(root);
  class CMeet : public Pollux::Core::ICommand {
   public:
    void Execute() override { what(); }
    std::function<void()> what;
  } meet;
  ILightWidget* hit = nullptr;
  meet.what = [&] {
    Win32TestDriver::MovePointer(Screen(50, 50));
    hit = Pollux::GUI::FindLightWidgetAt(*root, C2DPoint(50, 50));
    InvalidateRect(adapter->GetHandle(), nullptr, FALSE);
    UpdateWindow(adapter->GetHandle());
  };
  widget->GetDeletedEvent().AddListener(meet);
  delete widget;
  // Not hit: its own graphics is not asked, so it takes no mouse.
  EXPECT_EQ(hit, nullptr);
  Pump();
  EXPECT_TRUE(Children(*root).empty());
}

// A pop-up closes itself when it loses the focus, or when the pointer
// leaves it: its own listener deletes it, inside its own notification,
// through the adapter's input manager. The focus moves on to the widget
// that took it, which hears of it; the tree stays whole (AddressSanitizer).
TEST_F(LightWidgetTreeListenersTest, APopUpClosesItselfWhenItLosesTheFocusOrThePointer) {
  using AdapterTest::CInputWidget;
  using AdapterTest::EntriesOf;
  for (bool byPointer : {false, true}) {
    SCOPED_TRACE(byPointer ? "the pointer leaves" : "the focus moves");
    AdapterTest::Log().clear();
    auto* root = new CInputWidget("root", C2DPoint(0, 0), C2DSize(300, 200));
    auto* other = new CInputWidget("other", C2DPoint(200, 10), C2DSize(60, 60));
    CTracked popup;
    popup.Track(new CInputWidget("popup", C2DPoint(10, 10), C2DSize(100, 100), CRGBColor(255, 0, 0)));
    root->AddChild(other, true);
    root->AddChild(popup.Get(), true);
    Show(root);
    CLightWidget* const widget = popup.Get();

    class CClose : public Pollux::Core::ICommand {
     public:
      explicit CClose(CTracked& popup, bool byPointer) : m_popup(&popup), m_byPointer(byPointer) {}
      void Execute() override {
        CLightWidget* widget = m_popup->Get();
        if (m_byPointer ? !widget->IsMouseOver() : !widget->HasFocus()) m_popup->Release();
      }

     private:
      CTracked* m_popup;
      bool m_byPointer;
    } close(popup, byPointer);
    CCounter after;
    if (byPointer) {
      Win32TestDriver::MovePointer(Screen(50, 50));
      Pump();
      ASSERT_TRUE(widget->IsMouseOver());
      widget->GetMouseOverChangedEvent().AddListener(close);
      widget->GetMouseOverChangedEvent().AddListener(after);
      Win32TestDriver::MovePointer(Screen(230, 40));
      Pump();
      EXPECT_EQ(EntriesOf("other"), (std::vector<std::string>{"Enter(30,30)"}));
      EXPECT_TRUE(other->IsMouseOver());
    } else {
      widget->SetFocus(true);
      ASSERT_TRUE(widget->HasFocus());
      widget->GetFocusChangedEvent().AddListener(close);
      widget->GetFocusChangedEvent().AddListener(after);
      AdapterTest::Log().clear();
      other->SetFocus(true);
      EXPECT_EQ(EntriesOf("other"), (std::vector<std::string>{"FocusIn 0"}));
      EXPECT_TRUE(other->HasFocus());
    }
    EXPECT_EQ(popup.Get(), nullptr);
    EXPECT_EQ(after.count, 0);  // the provider went with the pop-up
    EXPECT_EQ(Children(*root), (std::vector<ILightWidget*>{other}));
    EXPECT_EQ(adapter->GetInputManager().GetCapture(), nullptr);
    CPicture picture(C2DSize(300, 200), CRGBColor(0, 0, 0));
    root->GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
    EXPECT_EQ(picture.Pixel(50, 50), Rgb(255, 255, 255));  // the root where the pop-up was
    adapter.reset();
    window.reset();
    Pump();
  }
}

}  // namespace
