// The light-widget adapter in a window, driven by injected input: the hit
// search, capture and clicks, enter and leave, the wheel, the focus, keys,
// the cursor, size and enabling both ways, painting, and light widgets that
// go while the adapter points at them.
#include "gui/widgets/Cursor.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using namespace Pollux::GUI;
using AdapterTest::CInputWidget;
using AdapterTest::EntriesOf;
using AdapterTest::Log;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Graphics::CRGBColor;
using Strings = std::vector<std::string>;

using LightWidgetAdapterTest = AdapterTest::AdapterFixture;

// The tree most tests use, in a 300 x 200 root:
//   A (10, 10) 40 x 40 and B (30, 30) 40 x 40 overlap, B later;
//   P (100, 10) 150 x 150 holds C (10, 10) 100 x 100, not mouse-sensitive,
//   which holds G (20, 20) 20 x 20; P also holds Q (50, 120) 20 x 20.
struct Tree {
  Tree() {
    root = new CInputWidget("root", C2DPoint(0, 0), C2DSize(300, 200));
    a = new CInputWidget("A", C2DPoint(10, 10), C2DSize(40, 40), CRGBColor(255, 0, 0));
    b = new CInputWidget("B", C2DPoint(30, 30), C2DSize(40, 40), CRGBColor(0, 0, 255));
    p = new CInputWidget("P", C2DPoint(100, 10), C2DSize(150, 150));
    c = new CInputWidget("C", C2DPoint(10, 10), C2DSize(100, 100));
    g = new CInputWidget("G", C2DPoint(20, 20), C2DSize(20, 20));
    q = new CInputWidget("Q", C2DPoint(50, 120), C2DSize(20, 20));
    root->AddChild(a, true);
    root->AddChild(b, true);
    root->AddChild(p, true);
    p->AddChild(c, true);
    c->AddChild(g, true);
    p->AddChild(q, true);
    c->SetMouseSensitive(false);
  }
  ILightWidget* Named(const char* name) const {
    if (!name) return nullptr;
    const std::pair<const char*, CInputWidget*> all[] = {{"A", a}, {"B", b}, {"P", p}, {"C", c}, {"G", g}, {"Q", q}};
    for (const auto& entry : all) {
      if (std::string(entry.first) == name) return entry.second;
    }
    return nullptr;
  }
  CInputWidget *root, *a, *b, *p, *c, *g, *q;
};

TEST_F(LightWidgetAdapterTest, APressReachesTheTopmostWidgetThatTakesTheMouse) {
  Tree tree;
  Show(tree.root);
  struct Case {
    const char* where;
    int x, y;
    const char* expected;  // null: no widget
  };
  const Case cases[] = {
      {"the overlap of A and B goes to the later B", 35, 35, "B"},
      {"A alone", 15, 15, "A"},
      {"a child that is not mouse-sensitive lets its parent have it", 115, 25, "P"},
      {"its mouse-sensitive grandchild keeps its own", 135, 45, "G"},
      {"the left edge of a child belongs to the parent", 150, 135, "P"},
      {"the top edge too", 155, 130, "P"},
      {"just inside the child", 151, 131, "Q"},
      {"empty space", 280, 190, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Log().clear();
    Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, Screen(c.x, c.y));
    Pump();
    EXPECT_EQ(FindLightWidgetAt(*tree.root, C2DPoint(c.x, c.y)), tree.Named(c.expected));
    if (c.expected) {
      const Strings entries = EntriesOf(c.expected);
      EXPECT_NE(std::find_if(entries.begin(), entries.end(),
                             [](const std::string& e) { return e.rfind("LeftClick", 0) == 0; }),
                entries.end());
    } else {
      // Empty space: no capture, nothing raised.
      EXPECT_TRUE(Log().empty());
    }
    EXPECT_EQ(adapter->GetInputManager().GetCapture(), nullptr);
    Win32TestDriver::MovePointer(Screen(290, 195));
    Pump();
    // No two clicks make a double click.
    Win32TestDriver::AdvanceVirtualClock(600);
  }
}

TEST_F(LightWidgetAdapterTest, PressMoveOutAndReleaseLeaveThenClickAndEndTheCapture) {
  Tree tree;
  Show(tree.root);
  Win32TestDriver::PressButton(Win32TestDriver::MouseButton::Left, Screen(15, 20));
  Pump();
  EXPECT_EQ(adapter->GetInputManager().GetCapture(), tree.a);
  Log().clear();
  Win32TestDriver::MovePointer(Screen(280, 190));
  Pump();
  Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Left, Screen(280, 190));
  Pump();
  EXPECT_EQ(EntriesOf("A"), (Strings{"Leave(270,180)", "Move(270,180)", "Drag(270,180)", "LeftUp(270,180)",
                                     "LeftClick(270,180)"}));
  EXPECT_EQ(adapter->GetInputManager().GetCapture(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);

  // Held again (not a double click), the captured widget is entered when
  // the pointer comes back.
  Win32TestDriver::AdvanceVirtualClock(600);
  Win32TestDriver::PressButton(Win32TestDriver::MouseButton::Left, Screen(15, 20));
  Win32TestDriver::MovePointer(Screen(280, 190));
  Pump();
  Log().clear();
  Win32TestDriver::MovePointer(Screen(20, 20));
  Pump();
  const Strings back = EntriesOf("A");
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back.front(), "Enter(10,10)");
  EXPECT_EQ(back.back(), "Drag(10,10)");
  Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Left, Screen(20, 20));
  Pump();
}

// A held widget with the pointer off it that follows the pointer when told
// of its move, as one dragged around does, comes under it while the move is
// told: the drag that comes with the move enters it. When a listener of
// that entering deletes the widget or takes it out of the tree, the drag
// goes to no one.
TEST_F(LightWidgetAdapterTest, ADragEnteringAHeldWidgetThatThenGoesReachesNoOne) {
  struct CFollow : Pollux::Core::TIArgCommand<const IEvent&> {
    void Execute(const IEvent& event) override {
      const auto* mouse = dynamic_cast<const IMouseEvent*>(&event);
      if (mouse == nullptr) return;
      const C2DPoint at = mouse->GetPosition();
      const C2DPoint place = widget->GetPosition();
      widget->SetPosition(C2DPoint(place.x + at.x - 20, place.y + at.y - 20));
    }
    ILightWidget* widget = nullptr;
  };
  struct CGoOnce : Pollux::Core::ICommand {
    void Execute() override {
      ILightWidget* going = widget;
      if (going == nullptr) return;
      widget = nullptr;
      if (deletes) {
        delete going;
      } else {
        going->GetParent()->RemoveChild(going);
      }
    }
    ILightWidget* widget = nullptr;
    bool deletes = false;
  };
  struct Case {
    const char* what;
    bool deletes;
    Strings heard;  // by A from the last move of the pointer on
  };
  const Case cases[] = {
      {"deleted", true, {"Move(260,170)", "Enter(20,20)"}},
      {"taken out of the tree, losing the focus the press gave it", false,
       {"Move(260,170)", "Enter(20,20)", "FocusOut 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tree tree;
    Show(tree.root);
    Win32TestDriver::PressButton(Win32TestDriver::MouseButton::Left, Screen(15, 20));
    Pump();
    Win32TestDriver::MovePointer(Screen(280, 190));
    Pump();
    ASSERT_EQ(adapter->GetInputManager().GetCapture(), tree.a);
    ASSERT_FALSE(tree.a->IsMouseOver());
    CFollow follow;
    follow.widget = tree.a;
    tree.a->GetEventProvider().AddListener(follow);
    CGoOnce go;
    go.widget = tree.a;
    go.deletes = c.deletes;
    tree.a->GetMouseOverChangedEvent().AddListener(go);
    Log().clear();

    Win32TestDriver::MovePointer(Screen(270, 180));
    Pump();
    EXPECT_EQ(go.widget, nullptr);
    EXPECT_EQ(EntriesOf("A"), c.heard);
    EXPECT_EQ(adapter->GetInputManager().GetCapture(), nullptr);
    Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Left, Screen(270, 180));
    Pump();
    if (!c.deletes) delete tree.a;
    Win32TestDriver::AdvanceVirtualClock(600);
  }
}

TEST_F(LightWidgetAdapterTest, MovingFromOneWidgetToAnotherLeavesPlainlyAndEntersFirst) {
  Tree tree;
  Show(tree.root);
  Win32TestDriver::MovePointer(Screen(15, 15));
  Pump();
  EXPECT_EQ(adapter->GetCursor(), tree.a->GetCursor());
  Log().clear();
  Win32TestDriver::MovePointer(Screen(110, 150));  // onto P
  Pump();
  Win32TestDriver::MovePointer(Screen(112, 150));
  Pump();
  EXPECT_EQ(Log(), (Strings{"A:Leave plain", "P:Enter(10,140)", "P:Move(12,140)"}));

  // The cursor is that of the light widget under the pointer, none over empty space.
  std::unique_ptr<CCursor> hand(CCursor::CreateSystemCursor(1));
  tree.p->SetCursor(hand.get());
  EXPECT_EQ(adapter->GetCursor(), tree.p->GetCursor());
  EXPECT_NE(adapter->GetCursor(), tree.a->GetCursor());
  Win32TestDriver::MovePointer(Screen(114, 150));
  Pump();
  EXPECT_EQ(::GetCursor(), hand->GetHandle());
  Win32TestDriver::MovePointer(Screen(280, 190));
  Pump();
  EXPECT_EQ(adapter->GetCursor(), nullptr);
}

TEST_F(LightWidgetAdapterTest, FocusMovesThroughTheWindowFirstAndTheWheelGoesToTheFocus) {
  Tree tree;
  Show(tree.root);
  // The window has no focus: it is focused first, and the focus-in comes from it.
  tree.a->SetFocus(true);
  EXPECT_EQ(GetFocus(), adapter->GetHandle());
  EXPECT_EQ(EntriesOf("A"), (Strings{"FocusIn " + std::to_string(WM_SETFOCUS)}));

  Log().clear();
  tree.b->SetFocus(true);
  EXPECT_EQ(Log(), (Strings{"A:FocusOut 0", "B:FocusIn 0"}));

  // The wheel over A goes to the focused B.
  Log().clear();
  Win32TestDriver::TurnWheel(WHEEL_DELTA, Screen(15, 15));
  Pump();
  EXPECT_EQ(EntriesOf("B"), (Strings{"Wheel 1"}));
  EXPECT_TRUE(EntriesOf("A").empty() || EntriesOf("A") == (Strings{"Enter(5,5)", "Move(5,5)"}));

  // Keys go to the focus; one it does not want travels on to the window.
  Log().clear();
  Win32TestDriver::TapKey('X');
  Pump();
  // The key and its character.
  EXPECT_EQ(EntriesOf("B"), (Strings{"KeyDown " + std::to_string('X'), "KeyDown " + std::to_string('x')}));
  window->SetCloseOnEscape(true);
  Win32TestDriver::TapKey(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(window->IsCreated());
}

// A listener of the widget losing the focus gives it to a third one: the
// widget that was to get it never had it, and hears nothing either way.
TEST_F(LightWidgetAdapterTest, AWidgetWhoseFocusAListenerTookBeforeItCameHearsNothing) {
  Tree tree;
  Show(tree.root);
  tree.a->SetFocus(true);
  struct CFocusElsewhere : Pollux::Core::ICommand {
    void Execute() override {
      if (!from->HasFocus()) to->SetFocus(true);
    }
    ILightWidget* from;
    ILightWidget* to;
  } elsewhere;
  elsewhere.from = tree.a;
  elsewhere.to = tree.q;
  tree.a->GetFocusChangedEvent().AddListener(elsewhere);
  Log().clear();
  tree.b->SetFocus(true);
  tree.a->GetFocusChangedEvent().RemoveListener(elsewhere);
  EXPECT_EQ(adapter->GetInputManager().GetFocus(), tree.q);
  EXPECT_EQ(Log(), (Strings{"A:FocusOut 0", "Q:FocusIn 0"}));
  EXPECT_FALSE(tree.b->HasFocus());
  // Nor does it hear of a later loss.
  Log().clear();
  SetFocus(window->GetHandle());
  EXPECT_EQ(Log(), (Strings{"Q:FocusOut 0"}));
}

TEST_F(LightWidgetAdapterTest, LosingTheNativeFocusTakesItFromTheLightWidget) {
  Tree tree;
  Show(tree.root);
  tree.a->SetFocus(true);
  Log().clear();
  SetFocus(window->GetHandle());
  EXPECT_EQ(adapter->GetInputManager().GetFocus(), nullptr);
  EXPECT_EQ(Log(), (Strings{"A:FocusOut 0"}));
}

TEST_F(LightWidgetAdapterTest, SizeAndEnablingRunBothWaysAndSettle) {
  auto* root = new CInputWidget("root", C2DPoint(0, 0), C2DSize(300, 200));
  Show(root);
  EXPECT_EQ(adapter->GetSize(), C2DSize(300, 200));
  LightWidgetTest::CCounter rootSizes, rootEnabled, adapterEnabled;
  root->GetOwnGraphics()->GetSizeChangedEvent().AddListener(rootSizes);
  root->GetEnabledChangedEvent().AddListener(rootEnabled);
  adapter->GetEnabledChangedEvent().AddListener(adapterEnabled);

  root->SetSize(C2DSize(250, 150));
  // The window follows its content.
  EXPECT_EQ(adapter->GetSize(), C2DSize(250, 150));
  EXPECT_EQ(window->GetClientSize(), C2DSize(250, 150));
  adapter->SetSize(C2DSize(200, 120));
  EXPECT_EQ(root->GetSize(), C2DSize(200, 120));
  EXPECT_EQ(rootSizes.count, 2);

  root->SetEnabled(false);
  EXPECT_FALSE(adapter->IsEnabled());
  EXPECT_FALSE(IsWindowEnabled(adapter->GetHandle()));
  adapter->SetEnabled(true);
  EXPECT_TRUE(root->IsEnabled());
  EXPECT_EQ(rootEnabled.count, 2);
  EXPECT_EQ(adapterEnabled.count, 2);
  root->GetOwnGraphics()->GetSizeChangedEvent().RemoveListener(rootSizes);
  root->GetEnabledChangedEvent().RemoveListener(rootEnabled);
  adapter->GetEnabledChangedEvent().RemoveListener(adapterEnabled);
}

TEST_F(LightWidgetAdapterTest, TheWindowShowsTheTree) {
  Tree tree;
  Show(tree.root);
  Win32TestDriver::BitmapPixels pixels;
  ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(adapter->GetHandle(), pixels));
  EXPECT_EQ(pixels.At(15, 15) & 0xFFFFFFu, 0xFF0000u);  // A
  EXPECT_EQ(pixels.At(60, 60) & 0xFFFFFFu, 0x0000FFu);  // B over A
  EXPECT_EQ(pixels.At(280, 190) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(LightWidgetAdapterTest, WidgetsThatGoAreForgottenAsFocusCaptureAndHover) {
  Tree tree;
  Show(tree.root);
  // A pressed and held: focused, capturing and hovered.
  Win32TestDriver::PressButton(Win32TestDriver::MouseButton::Left, Screen(15, 15));
  Pump();
  ASSERT_EQ(adapter->GetInputManager().GetFocus(), tree.a);
  ASSERT_EQ(adapter->GetInputManager().GetCapture(), tree.a);
  delete tree.a;
  EXPECT_EQ(adapter->GetInputManager().GetFocus(), nullptr);
  EXPECT_EQ(adapter->GetInputManager().GetCapture(), nullptr);
  EXPECT_EQ(adapter->GetCursor(), nullptr);
  Win32TestDriver::MovePointer(Screen(16, 16));
  Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Left, Screen(16, 16));
  Pump();

  // Hovered and focused P goes with its parent's children.
  Win32TestDriver::MovePointer(Screen(110, 150));
  Pump();
  tree.p->SetFocus(true);
  adapter->DeleteAllLightWidgets();
  EXPECT_EQ(adapter->GetInputManager().GetFocus(), nullptr);
  EXPECT_EQ(adapter->GetCursor(), nullptr);
  Win32TestDriver::MovePointer(Screen(112, 150));
  Pump();

  // A root the adapter does not own is let go of when the adapter goes.
  CInputWidget kept("kept", C2DPoint(0, 0), C2DSize(50, 50));
  {
    CLightWidgetAdapter borrowed(&kept, false);
    EXPECT_EQ(kept.GetHostWidget(), static_cast<IWidget*>(&borrowed));
  }
  EXPECT_EQ(kept.GetHostWidget(), nullptr);
  EXPECT_EQ(kept.GetInputManager(), nullptr);
}

// A widget under the pointer whose look follows its state, as a skin's
// buttons: letting every light widget go first tells it that the pointer
// left, while it is still in the tree, and the root's filing keeps none of
// them (a look that changes on the way out files nothing).
TEST_F(LightWidgetAdapterTest, LettingEveryWidgetGoTellsTheOneUnderThePointerFirst) {
  class CButton : public CInputWidget {
   public:
    CButton() : CInputWidget("button", C2DPoint(10, 10), C2DSize(40, 40)) {
      GetVisualStateEvent().GetValueChangedEvent().AddListener(m_redraw);
    }
    ~CButton() override { GetVisualStateEvent().GetValueChangedEvent().RemoveListener(m_redraw); }

   private:
    void Redraw() {
      Log().push_back(std::string("button:Redraw ") + (GetParent() ? "held" : "loose"));
      Invalidate();
    }
    Pollux::Core::TCommand<CButton> m_redraw{this, &CButton::Redraw};
  };
  auto* root = new CInputWidget("root", C2DPoint(0, 0), C2DSize(300, 200));
  auto* button = new CButton;
  root->AddChild(button, true);
  Show(root);
  Win32TestDriver::MovePointer(Screen(20, 20));
  Pump();
  ASSERT_TRUE(button->IsMouseOver());
  ASSERT_EQ(root->CountFiledChildren(), 1u);
  Log().clear();
  adapter->DeleteAllLightWidgets();
  EXPECT_EQ(EntriesOf("button"), (Strings{"Redraw held", "Leave plain"}));
  EXPECT_EQ(root->CountFiledChildren(), 0u);
  EXPECT_EQ(adapter->GetCursor(), nullptr);
}

}  // namespace
