// Widget placement in a live window: a test widget element (BOX, a coloured
// light widget) placed in light mode or in a native host of its own, the
// common widget attributes and properties, the cells bound to widgets and
// their visibility property, the open list, and a widget as wide as an int.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graphics/drawers/ColorDrawer.h"
#include "gui/layout/WidgetLayoutCell.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/tooltips/Tooltip.h"
#include "gui/widgets/AdapterRegistry.h"
#include "gui/widgets/CustomWidget.h"
#include "gui/widgets/Cursor.h"
#include "gui/windows/FrameWindow.h"
#include "skin/attributes/AttributeReaders.h"
#include "testdriver/Clock.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/Paths.h"
#include "testdriver/User.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"
#include "tests/support/CursorFiles.h"

using BuilderTest::CHandlerHarness;
using Pollux::AppEngine::CSkinUIElementsHandler;
using Pollux::Containers::CNamedAttributes;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Graphics::CColorDrawer;
using Pollux::Graphics::CRGBColor;
using Pollux::GUI::CLightWidgetAdapter;
using Pollux::GUI::ILightWidget;
using Pollux::GUI::LightWidgets::CGraphicsLightWidget;
using IConstNamedAttributes = Pollux::Containers::IConstNamedAttributes;

namespace {

// The unnamed namespace keeps this helper apart from the one of the same name in the other test
// file, so both can be linked into one program.
CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  CNamedAttributes attributes;
  for (const auto& pair : pairs) attributes.SetAttribute(pair.first, pair.second);
  return attributes;
}

// A host window (at (100, 100)) whose content is a light-widget adapter over
// a 400 x 300 root light widget, which is the base state's light parent; the
// adapter is its native parent. BOX is a widget element: a light widget of
// w x h (default 20 x 20) filled with colour and hit everywhere, interactive
// when "interactive" is "true", placed with a fixed size.
class WidgetPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock and the pointer are put in a known state before any window exists, so that neither
    // real time nor a leftover pointer position can affect the first window.
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::ResetPointer();
    Win32TestDriver::SetNeverBlocking(true);
    window.reset(new Pollux::GUI::CFrameWindow);
    window->SetPosition(C2DPoint(100, 100));
    ASSERT_TRUE(window->Create(nullptr));
    root = new CGraphicsLightWidget(new CColorDrawer(CRGBColor(255, 255, 255), false), true);
    root->SetSize(C2DSize(400, 300));
    // The root fills the host, so it is made insensitive to the mouse. Otherwise it could take
    // part in the hit tests that are meant for the boxes.
    root->SetMouseSensitive(false);
    host.reset(new CLightWidgetAdapter(root, true));
    ASSERT_TRUE(host->CreateInWindow(*window));
    // The harness comes after the window, the root and the host, because SetLightMode writes the
    // last two into the handler's base state.
    h.reset(new CHandlerHarness);
    SetLightMode(true);
    // The start of a BOX is handled by the fixture, which builds the widget, but its end goes to
    // the real handler. Closing an element is therefore the handler's own work in these tests.
    h->parser.AddStartElementMethod("BOX", this, &WidgetPlacementTest::StartBox);
    h->parser.AddEndElementMethod("BOX", &h->handler, &CSkinUIElementsHandler::EndWidgetElement);
  }
  void TearDown() override {
    // The skin goes first, since its widgets live inside the host, then the host and finally the
    // window around it. Messages still waiting are handled before the driver settings are undone.
    h.reset();
    host.reset();
    window.reset();
    Pump();
    Win32TestDriver::SetNeverBlocking(false);
    Win32TestDriver::ClearIdleScripts();
    Win32TestDriver::ResetPointer();
    Win32TestDriver::UseVirtualClock(false);
    Pollux::GUI::ReleaseRegisteredAdapters();
  }

  void SetLightMode(bool lightMode) {
    // Starts from the current base state and changes three fields, so the rest of it is kept. The
    // parents are the same in both modes, and only the flag decides where a widget goes. It can be
    // called again within a test to switch modes.
    CSkinUIElementsHandler::CHandlerState state = h->handler.GetBaseState();
    state.nativeParent = host.get();
    state.lightParent = root;
    state.lightMode = lightMode;
    h->handler.SetBaseState(state);
  }

  bool StartBox(const IConstNamedAttributes& attributes) {
    CSkinUIElementsHandler& handler = h->handler;
    // The text style is pushed before the widget is placed, for elements nested in the box. The
    // start and end methods must stay paired, as they do when the parser calls both.
    handler.PushTextStyle(attributes);
    const C2DSize size(GetIntAttribute(attributes, "w", 20), GetIntAttribute(attributes, "h", 20));
    auto* widget = new CGraphicsLightWidget(new CColorDrawer(CRGBColor(200, 0, 0), true), true);
    widget->SetSize(size);
    // The pointers are collected in the order of the start tags, so an outer box comes before the
    // one nested in it. The tests rely on this when they index the list.
    boxes.push_back(widget);
    const bool interactive = Pollux::AppEngine::AttributeEquals(attributes, "interactive", "true");
    // The result of the placement is passed back to the parser as the result of the start method.
    return handler.PlaceWidget(widget, attributes, interactive, size, false, false, true);
  }
  static int GetIntAttribute(const IConstNamedAttributes& attributes, const char* name, int value) {
    return Pollux::AppEngine::GetIntAttribute(attributes, name, value);
  }

  static void Pump() {
    MSG message;
    // PeekMessage returns at once when the queue is empty, so the loop ends instead of waiting.
    // The null window takes in messages for each window of this thread.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  // A point of the host's client area on the screen.
  POINT Screen(int x, int y) const {
    // ClientToScreen changes the point in place. Going through the host's handle keeps the tests
    // independent of the window's border and position.
    POINT point{x, y};
    ClientToScreen(host->GetHandle(), &point);
    return point;
  }
  // Lays the skin out and creates the queued windows.
  void Finish() {
    // Native windows are created first, then the layout runs from the origin, and the messages
    // that both cause are handled last. Checks on handles, positions or pointer behaviour belong
    // after this call.
    h->handler.OpenQueuedWidgets();
    h->root.LayoutAt(C2DPoint(0, 0));
    Pump();
  }

  // The window, the host and the harness are declared in the order in which they depend on each
  // other, so destroying the fixture without a teardown would still remove them in the reverse
  // order.
  std::unique_ptr<Pollux::GUI::CFrameWindow> window;
  CGraphicsLightWidget* root = nullptr;
  std::unique_ptr<CLightWidgetAdapter> host;
  std::unique_ptr<CHandlerHarness> h;
  // These pointers do not own the boxes. They must not be used after the skin has been cleared.
  std::vector<ILightWidget*> boxes;
};

}  // namespace

TEST_F(WidgetPlacementTest, InLightModeAWidgetIsAChildLightWidgetElseItGetsANativeHost) {
  // The outer tags are a light box, a system widget with a box inside it, and a box whose 'True'
  // is not the exact word and so stays light. In the list, index 1 is the system widget, 2 its
  // inner box and 3 the last one.
  ASSERT_TRUE(h->Parse("<BOX/><BOX system_widget='true'><BOX/></BOX><BOX system_widget='True'/>"));
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0]->GetParent(), root);
  EXPECT_EQ(boxes[3]->GetParent(), root);
  // The system widget waits for its host window; the widget inside it is a
  // light child of it.
  EXPECT_EQ(boxes[1]->GetParent(), nullptr);
  EXPECT_EQ(boxes[2]->GetParent(), boxes[1]);
  EXPECT_EQ(h->handler.GetPendingOpenCount(), 1u);
  // The adapter that will host the system widget already exists at this point, but its window does
  // not. It is created when the open list is worked through in Finish.
  auto* adapter = dynamic_cast<CLightWidgetAdapter*>(boxes[1]->GetHostWidget());
  ASSERT_NE(adapter, nullptr);
  EXPECT_FALSE(adapter->IsCreated());
  Finish();
  ASSERT_TRUE(adapter->IsCreated());
  EXPECT_EQ(GetParent(adapter->GetHandle()), host->GetHandle());
  EXPECT_EQ(boxes[2]->GetHostWidget(), adapter);
  EXPECT_EQ(h->handler.GetPendingOpenCount(), 0u);
  EXPECT_EQ(h->handler.GetLastClosedNativeWidget(), nullptr);

  // With light mode off every widget has a host of its own, stacked in the
  // order of creation.
  boxes.clear();
  SetLightMode(false);
  ASSERT_TRUE(h->Parse("<BOX/><BOX/>"));
  Finish();
  ASSERT_EQ(boxes.size(), 2u);
  HWND first = boxes[0]->GetHostWidget()->GetHandle();
  HWND second = boxes[1]->GetHostWidget()->GetHandle();
  EXPECT_EQ(GetParent(first), host->GetHandle());
  // GW_HWNDNEXT gives the window just below in the stacking order, so the box created second lies
  // directly above the first.
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
}

TEST_F(WidgetPlacementTest, MouseSensitivityFollowsTheElementKindUnlessTheSkinSaysOtherwise) {
  struct Case {
    const char* attributes;
    bool sensitive;
  };
  // An interactive element is sensitive by default and a plain one is not. Only the exact words
  // 'true' and 'false' override that, so 'TRUE' leaves a plain box insensitive and 'no' leaves an
  // interactive one sensitive.
  const Case cases[] = {
      {"", false},
      {"mouse_sensitive='true'", true},
      {"mouse_sensitive='TRUE'", false},
      {"interactive='true'", true},
      {"interactive='true' mouse_sensitive='false'", false},
      {"interactive='true' mouse_sensitive='no'", true},
      {"interactive='true' system_widget='true' mouse_sensitive='false'", false},
      {"system_widget='true'", false},
  };
  // The cases are joined into one skin, so box i belongs to case i. The size check below guards
  // this match before the loop uses it.
  std::string skin;
  for (const Case& c : cases) skin += std::string("<BOX ") + c.attributes + "/>";
  ASSERT_TRUE(h->Parse(skin));
  ASSERT_EQ(boxes.size(), std::size(cases));
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(cases[i].attributes);
    EXPECT_EQ(boxes[i]->IsMouseSensitive(), cases[i].sensitive);
  }
  // A native host follows its widget.
  Finish();
  // Box 6 is the interactive system widget with mouse_sensitive='false'. Its host window must not
  // catch the mouse in its place.
  EXPECT_FALSE(boxes[6]->GetHostWidget()->IsMouseSensitive());
}

TEST_F(WidgetPlacementTest, CommonAttributesOfALightWidget) {
  ASSERT_TRUE(h->Parse("<BOX opacity='50%' visible='false' auto_focus='true' anti_flicker='true'/>"
                       "<BOX opacity='1.7' visible='False' buffered='false' anti_flicker='true'/>"
                       "<BOX opacity='-3' enabled='false' buffered='true'/>"
                       "<BOX opacity='' anti_flicker='yes'/><BOX opacity='nan'/>"));
  ASSERT_EQ(boxes.size(), 5u);
  // 50% is read as 0.5, while 1.7 and -3 are limited to 1 and 0. The empty text and "nan" are not
  // taken as numbers, and the widget stays fully opaque.
  const float opacities[] = {0.5f, 1.0f, 0.0f, 1.0f, 1.0f};
  // Box 0 is buffered through anti_flicker alone. Box 1 has both attributes, and its
  // buffered='false' wins over anti_flicker='true'. The word 'yes' in box 3 does not switch
  // buffering on.
  const bool buffered[] = {true, false, true, false, false};
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(boxes[i]->GetOpacity(), opacities[i]);
    EXPECT_EQ(boxes[i]->IsBuffered(), buffered[i]);
  }
  EXPECT_FALSE(boxes[0]->IsVisible());
  EXPECT_TRUE(boxes[0]->IsFocusOnMouseOver());
  // The word 'False' does not hide box 1, because only the exact 'false' does.
  EXPECT_TRUE(boxes[1]->IsVisible());
  EXPECT_FALSE(boxes[1]->IsFocusOnMouseOver());
  EXPECT_FALSE(boxes[2]->IsEnabled());
  EXPECT_TRUE(boxes[3]->IsEnabled());
}

TEST(OpacityAttribute, NumbersPercentagesAndTheirLimits) {
  struct Case {
    const char* text;  // null: no attribute
    bool read;
    double value;
  };
  // A result of false means that the value is left untouched, which the 9 makes visible because it
  // lies outside the range of an opacity. Text such as "x" or "x%" is different: it counts as read
  // and gives 1.
  const Case cases[] = {{"50%", true, 0.5}, {"1.7", true, 1.0}, {"-3", true, 0.0}, {"0.25", true, 0.25},
                        {"x", true, 1.0},   {"x%", true, 1.0},  {"", false, 9},    {"nan", false, 9},
                        {"nan%", false, 9}, {nullptr, false, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(none)");
    double value = 9;
    const CNamedAttributes attributes = c.text ? Attributes({{"opacity", c.text}}) : Attributes({});
    EXPECT_EQ(CSkinUIElementsHandler::ReadOpacityAttribute(attributes, "opacity", value), c.read);
    EXPECT_DOUBLE_EQ(value, c.value);
  }
}

TEST_F(WidgetPlacementTest, OffscreenTypeOfANativeWidget) {
  struct Case {
    std::initializer_list<std::pair<const char*, const char*>> attributes;
    int type;
  };
  // No attribute and an unknown word, such as "Card" with its capital, both give type 2. An
  // anti_flicker of "false" forces 0 even next to "card", and "true" leaves the chosen type alone.
  // Unlike the light widgets, a buffered word that is not "true" has an effect here and gives 0.
  const Case cases[] = {
      {{}, 2},
      {{{"offscreen_type", "card"}}, 1},
      {{{"offscreen_type", "none"}}, 0},
      {{{"offscreen_type", "memory"}}, 2},
      {{{"offscreen_type", "Card"}}, 2},
      {{{"offscreen_type", "card"}, {"anti_flicker", "false"}}, 0},
      {{{"offscreen_type", "card"}, {"anti_flicker", "true"}}, 1},
      {{{"buffered", "yes"}}, 0},
      {{{"anti_flicker", "true"}, {"buffered", "true"}}, 2},
  };
  for (const Case& c : cases) {
    Pollux::GUI::CCustomWidget widget;
    // The widget starts with type 1, so the cases that expect 2 or 0 show that the type was really
    // set and not just left alone.
    widget.SetOffscreenType(1);
    EXPECT_TRUE(h->handler.ApplyNativeWidgetAttributes(widget, Attributes(c.attributes)));
    EXPECT_EQ(widget.GetOffscreenType(), c.type);
  }
}

TEST_F(WidgetPlacementTest, ANativeWidgetIsPlacedInItsParentWindowAndParentsWhatFollows) {
  auto* widget = new Pollux::GUI::CCustomWidget;
  widget->SetSize(C2DSize(30, 30));
  EXPECT_TRUE(h->handler.PlaceNativeWidget(widget, Attributes({}), C2DSize(30, 30), false, false, true));
  // While its element is open the native widget is the parent for what follows. The light parent
  // is cleared, because light widgets of the outer host cannot be parents inside another window.
  EXPECT_EQ(h->handler.GetCurrentNativeParent(), widget);
  EXPECT_EQ(h->handler.GetCurrentLightParent(), nullptr);
  // Closing the element takes the widget off the parent stack again and remembers it as the last
  // one closed.
  h->handler.EndWidgetElement();
  EXPECT_EQ(h->handler.GetLastClosedNativeWidget(), widget);
  EXPECT_EQ(h->handler.GetStackDepths().parents, 0u);
  Finish();
  ASSERT_TRUE(widget->IsCreated());
  EXPECT_EQ(GetParent(widget->GetHandle()), host->GetHandle());
}

TEST_F(WidgetPlacementTest, TheOpenListRemovesACommandOnce) {
  // Only the address of this variable matters. It serves as the key under which a command is
  // queued and later found.
  int key = 0;
  auto* widget = new Pollux::GUI::CCustomWidget;
  h->skinUI.AddNativeWidget(widget);
  h->handler.QueueOpenWidget(*widget);
  h->handler.AddOpenCommand(&key, new BuilderTest::CCounter);
  EXPECT_EQ(h->handler.GetPendingOpenCount(), 2u);
  // A queued widget is found under the address of its IChildCreate base. That address can differ
  // from the address of the widget object itself, so the cast has to name this type.
  EXPECT_TRUE(h->handler.RemoveOpenCommand(static_cast<Pollux::GUI::IChildCreate*>(widget)));
  EXPECT_FALSE(h->handler.RemoveOpenCommand(static_cast<Pollux::GUI::IChildCreate*>(widget)));
  EXPECT_TRUE(h->handler.RemoveOpenCommand(&key));
  EXPECT_FALSE(h->handler.RemoveOpenCommand(&key));
  h->handler.OpenQueuedWidgets();
  // The command was removed before the list was worked through, so the widget has no window yet.
  // This also lets the second half of the test open the same widget.
  EXPECT_FALSE(widget->IsCreated());

  // A collection item's handler queues in the list it is given.
  CHandlerHarness item;
  // From here on the item's handler passes its open commands to the fixture's handler. Its own
  // count stays at 0, and the widget is created when the other handler opens its list, inside the
  // parent that the item's state names.
  item.handler.SetOpenList(&h->handler);
  CSkinUIElementsHandler::CHandlerState state;
  state.nativeParent = host.get();
  item.handler.SetBaseState(state);
  item.handler.QueueOpenWidget(*widget);
  EXPECT_EQ(item.handler.GetPendingOpenCount(), 0u);
  EXPECT_EQ(h->handler.GetPendingOpenCount(), 1u);
  h->handler.OpenQueuedWidgets();
  EXPECT_TRUE(widget->IsCreated());
}

TEST_F(WidgetPlacementTest, NothingOpensInAParentWithoutAWindow) {
  // The parent's window was refused (and said so): a widget and a tooltip
  // in it ask the system for no window and say nothing.
  Pollux::GUI::CCustomWidget parent;
  // The harness is declared after the parent, so it is destroyed first and its widgets never
  // outlive the parent.
  CHandlerHarness item;
  CSkinUIElementsHandler::CHandlerState state;
  state.nativeParent = &parent;
  item.handler.SetBaseState(state);
  auto* widget = new Pollux::GUI::CCustomWidget;
  auto* tooltip = new Pollux::GUI::Widgets::CTooltip(false);
  item.skinUI.AddNativeWidget(widget);
  item.skinUI.AddNativeWidget(tooltip);
  // Queueing succeeds although the parent has no window. The parent is looked at only when the
  // list is opened.
  EXPECT_TRUE(item.handler.QueueOpenWidget(*widget));
  EXPECT_TRUE(item.handler.QueueOpenWindow(*tooltip));
  // The count is taken just before opening, so the comparison covers exactly the windows that the
  // open list might create.
  const int windows = Win32TestDriver::CountWindows();
  item.handler.OpenQueuedWidgets();
  EXPECT_FALSE(widget->IsCreated());
  EXPECT_FALSE(tooltip->IsCreated());
  EXPECT_EQ(Win32TestDriver::CountWindows(), windows);
  EXPECT_TRUE(item.Messages(1).empty());
}

TEST_F(WidgetPlacementTest, TheMouseOverPropertyFollowsThePointer) {
  h->Refer("b.mouse_over");
  // The box covers x from 50 to 110 and y from 40 to 70 in the host. The point (60, 50) used below
  // lies inside it and (300, 250) lies outside, both within the 400 x 300 root.
  ASSERT_TRUE(h->Parse("<BOX id='b' interactive='true' h_position='50' v_position='40' w='60' h='30'/>"));
  Finish();
  auto* over = h->ConstParam("b.mouse_over");
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(h->Param("b.mouse_over"), nullptr);
  EXPECT_STREQ(over->GetInfo().GetName(), "b.mouse_over");
  EXPECT_EQ(over->GetInfo().GetType(), 0);
  BuilderTest::CCounter changes;
  over->GetValueChangedEvent().AddListener(changes);
  EXPECT_EQ(over->GetValue(), 0);
  Win32TestDriver::MovePointer(Screen(60, 50));
  // The property changes when the window handles the pointer messages, so they have to be pumped
  // before the value is read.
  Pump();
  EXPECT_EQ(over->GetValue(), 1);
  EXPECT_EQ(changes.count, 1);
  Win32TestDriver::MovePointer(Screen(300, 250));
  Pump();
  EXPECT_EQ(over->GetValue(), 0);
  EXPECT_EQ(changes.count, 2);
  over->GetValueChangedEvent().RemoveListener(changes);
}

TEST_F(WidgetPlacementTest, FocusAndOpacityPropertiesReachTheWidget) {
  h->Refer("b.focus");
  h->Refer("b.opacity");
  ASSERT_TRUE(h->Parse("<BOX id='b' interactive='true' opacity='0.8'/>"));
  Finish();
  auto* focus = h->Param("b.focus");
  auto* opacity = h->Param("b.opacity");
  ASSERT_NE(focus, nullptr);
  ASSERT_NE(opacity, nullptr);
  // The widget keeps its opacity as a float, so the default is the float nearest to 0.8 widened to
  // double. Comparing with the double 0.8 would fail.
  EXPECT_DOUBLE_EQ(opacity->GetInfo().GetDefault(), 0.8f);
  EXPECT_EQ(opacity->GetInfo().GetType(), 2);
  // A write of 0.3 gives the widget the focus and reads back as 1: the property reports whether
  // there is focus, not the number that was written.
  focus->SetValue(0.3);
  EXPECT_TRUE(boxes[0]->HasFocus());
  EXPECT_EQ(focus->GetValue(), 1);
  opacity->SetValue(0.25);
  EXPECT_FLOAT_EQ(boxes[0]->GetOpacity(), 0.25f);
  // A write above the range is limited to 1.
  opacity->SetValue(7);
  EXPECT_FLOAT_EQ(boxes[0]->GetOpacity(), 1.0f);
}

TEST_F(WidgetPlacementTest, TheVisibleAndCellPropertiesOfAWidgetCell) {
  h->Refer("x.visible");
  h->Refer("x.display");
  h->Refer("x.h_position");
  // The second box has no id and is only there to show whether the space of the first one is kept.
  ASSERT_TRUE(h->Parse("<BOX id='x' w='30' h='10'/><BOX w='30' h='10'/>"));
  Finish();
  auto* visible = h->Param("x.visible");
  auto* display = h->Param("x.display");
  auto* position = h->ConstParam("x.h_position");
  ASSERT_NE(visible, nullptr);
  ASSERT_NE(display, nullptr);
  EXPECT_STREQ(visible->GetInfo().GetName(), "x.visible");
  char* text = nullptr;
  visible->GetInfo().GetValueToText()->ValueToText(0, text);
  EXPECT_STREQ(text, "Hide");
  // The converter allocated the text with new[], and the caller has to free it.
  delete[] text;
  EXPECT_EQ(visible->GetValue(), 1);
  // Remembered while the first box is visible. If hiding gave up its space, the second box would
  // move in the next layout.
  const C2DPoint second = boxes[1]->GetPosition();

  // Hidden, the widget keeps its place and the cell its display flag.
  visible->SetValue(0);
  EXPECT_FALSE(boxes[0]->IsVisible());
  EXPECT_EQ(display->GetValue(), 1);
  h->root.LayoutAt(C2DPoint(0, 0));
  EXPECT_EQ(boxes[1]->GetPosition(), second);
  visible->SetValue(1);
  EXPECT_TRUE(boxes[0]->IsVisible());

  // A cell that is not displayed keeps its widget hidden.
  display->SetValue(0);
  // The layout runs again so that the changed display flag has taken effect before the widget is
  // checked.
  h->root.LayoutAt(C2DPoint(0, 0));
  EXPECT_FALSE(boxes[0]->IsVisible());
  // Asking for visibility does not override the display flag: the widget shows only when both its
  // own visibility and its cell allow it.
  visible->SetValue(1);
  EXPECT_FALSE(boxes[0]->IsVisible());
  EXPECT_EQ(position->GetValue(), 0);
}

TEST_F(WidgetPlacementTest, TheBaseSizeCountsOnlyInAnAxisThatDoesNotFitItsContent) {
  struct Case {
    bool fitWidth, fitHeight, useSize;
    C2DSize expected;
  };
  // An axis that fits its content ignores the base size of 50 x 40 and comes out as 0 here, so
  // fitting only the height gives 50 x 0. In the last case the base size is not used at all, and
  // the cell takes the widget's own 12 x 12.
  const Case cases[] = {
      {true, true, true, C2DSize(0, 0)},    {false, true, true, C2DSize(50, 0)},
      {true, false, true, C2DSize(0, 40)},  {false, false, true, C2DSize(50, 40)},
      {false, false, false, C2DSize(12, 12)},
  };
  for (const Case& c : cases) {
    auto* widget = new CGraphicsLightWidget(new CColorDrawer(CRGBColor(), true), true);
    widget->SetSize(C2DSize(12, 12));
    root->AddChild(widget, true);
    Pollux::GUI::CLightWidgetLayoutCell* cell = h->handler.CreateLightWidgetLayoutCell(
        *widget, Attributes({}), C2DSize(50, 40), c.fitWidth, c.fitHeight,
        c.useSize);
    ASSERT_NE(cell, nullptr);
    cell->ComputeSize();
    EXPECT_EQ(cell->GetSize(), c.expected);
    // Closes the element that creating the cell opened, so the next case starts at the same level.
    h->handler.EndElement();
  }
}

TEST_F(WidgetPlacementTest, AnElementWithoutIdPublishesNothing) {
  // The wildcard counts as a reference to any name, so a missing reference cannot be the reason
  // why nothing is published.
  h->Refer("*");
  BuilderTest::CAddedCounter added;
  auto& objects = h->skinUI.GetSkinModel().GetObjects();
  objects.GetObjectAddedEvent().AddListener(added);
  ASSERT_TRUE(h->Parse("<BOX interactive='true'/><BOX id='' system_widget='true'/><COLUMN id=''/>"));
  EXPECT_EQ(added.count, 0);
  // The counterpart: the same kind of box with an id does add objects, so the zero above is not
  // due to a listener that hears nothing.
  ASSERT_TRUE(h->Parse("<BOX id='b'/>"));
  EXPECT_GT(added.count, 0);
  objects.GetObjectAddedEvent().RemoveListener(added);
}

TEST_F(WidgetPlacementTest, EveryWidgetCopiesItsCursorAndTheFileCursorGoesWithTheLast) {
  Win32TestDriver::ScratchFolder scratch;
  ASSERT_TRUE(Tests::WriteBytes(
      scratch.LinuxPath() + "/pointer.cur",
      Tests::MakeCursorFile(8, 8, 1, 0, 0, [](int, int) { return 1u; }, [](int, int) { return false; })));
  const int before = Win32TestDriver::CountLoadedCursors();
  const std::string box = "<BOX cursor='" + scratch.WindowsPath() + "\\pointer.cur'/>";
  std::string skin;
  // Ten boxes name the same file, and each is expected to hold a cursor of its own.
  for (int i = 0; i < 10; ++i) skin += box;
  skin += "<BOX system_widget='true' cursor='system::hand'/>";
  ASSERT_TRUE(h->Parse(skin));
  ASSERT_EQ(boxes.size(), 11u);
  ASSERT_NE(boxes[0]->GetCursor(), nullptr);
  EXPECT_NE(boxes[0]->GetCursor()->GetHandle(), nullptr);
  // The system cursor comes from Windows as a shared handle and is not loaded again. That is why
  // eleven boxes raise the count by ten only.
  EXPECT_EQ(boxes[10]->GetCursor()->GetHandle(), LoadCursorA(nullptr, IDC_HAND));
  EXPECT_EQ(Win32TestDriver::CountLoadedCursors(), before + 10);
  // Clearing the skin destroys the boxes, and the cursor count must return to where it began. The
  // collected pointers are dangling from here on.
  h->skinUI.Clear();
  EXPECT_EQ(Win32TestDriver::CountLoadedCursors(), before);
}

TEST_F(WidgetPlacementTest, ACellAsWideAsAnIntPlacesAndInvalidates) {
  // The width is the largest int, so adding any position to it, such as 30 + 2147483647, no longer
  // fits an int. Right edges have to be computed with that in mind for the light box, the native
  // host and the box nested in it.
  ASSERT_TRUE(h->Parse("<BOX w='2147483647' h='20' h_position='30'/><BOX system_widget='true' w='2147483647' "
                       "h='20' v_position='40' h_position='15'><BOX w='2147483647' h='5' h_position='7'/></BOX>"));
  Finish();
  // Invalidating with huge sizes repeats the edge arithmetic in box, host and window coordinates,
  // where each step adds another offset.
  for (ILightWidget* box : boxes) {
    box->Invalidate();
    box->InvalidateRect(Pollux::Core::C2DRectangle(10, 2, 2147483647, 2147483647));
  }
  boxes[1]->GetHostWidget()->Invalidate();
  host->InvalidateRectRecursive(Pollux::Core::C2DRectangle(5, 5, 2147483647, 2147483647), true);
  // The point lies in the row of the second box, which starts at y 40 and is 20 high, so the hit
  // test also has to deal with the wide box.
  Win32TestDriver::MovePointer(Screen(390, 50));
  Pump();
  // UpdateWindow paints at once if any area is invalid, so painting happens inside the test and
  // before the sizes are checked.
  UpdateWindow(window->GetHandle());
  EXPECT_EQ(boxes[0]->GetSize().width, 2147483647);
  EXPECT_EQ(boxes[0]->GetPosition().x, 30);
  // The host window is as wide as a window can be there.
  ASSERT_TRUE(boxes[1]->GetHostWidget()->IsCreated());
  // The window loses some width to its offsets, so the bound is 647 below the largest int instead
  // of an exact number.
  EXPECT_GT(boxes[1]->GetHostWidget()->GetSize().width, 2147483000);
}
