// Input on a skin widget whose consequence removes that very widget: a
// collection (or a FOREACH following it) whose count the widget writes,
// directly or through a link, shrinks under the widget while its handler
// runs. The widget goes from the tree at once and is freed once the input
// has been dispatched; the tree stays whole, the count is where the input
// set it, and the picture and the windows are what they would be had the
// item been removed by any other means. And items removed under a long
// nested loop (a message box, a menu): they go as the loop's dispatches end,
// so that they do not pile up however long it runs.
#include "skin/window/GUISkinWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <malloc.h>
#include <set>
#include <string>
#include <vector>

#include "core/threads/DispatchScope.h"
#include "datamodel/links/LinkInterfaces.h"
#include "skin/parser/XercesSupport.h"
#include "testdriver/IdleScript.h"
#include "tests/skin/support/SkinWindowFixture.h"
#include "tests/support/EditorModalCalls.h"

namespace {

using Pollux::AppEngine::CGUISkinWindow;
using Pollux::GUI::ILightWidget;
using Win32TestDriver::MouseButton;

using Tests::CollectTree;
using Tests::CollectWindows;
using Tests::Pump;

class WidgetsRemovedByTheirInputTest : public Tests::CSkinWindowFixture {};

// What the user does to the last widget of the kind the scene names.
enum class EInput { kWheelDown, kKeyDown, kDragDown, kDragLeft, kClick };

struct Scene {
  const char* name;
  const char* skin;
  EInput input;
  // The collection's count after the input.
  double count;
};

// Every look of a knob or a button, so that the widget stays hit while the
// pointer is over it, pressed or focused.
#define LOOKS(base) base "='k.bmp' " base "_hover='k.bmp' " base "_focus='k.bmp' " base "_pushed='k.bmp' "
#define KNOB(param) "<IMAGE_PARAM_KNOB param_id='" param "' " LOOKS("image") "images_count='4'/>"

// The collection c whose items hold the widget; the input on the last
// widget takes the count from 2 to 1 (or 1 to 0), which removes that very
// widget. A drag goes on past that point, but the widget it held is gone,
// so the count stays where the removal left it.
const Scene kScenes[] = {
    // The plainest skins: a picture for the normal look alone.
    {"knob by wheel",
     "<SKIN><COLLECTION id='c' count='2' max_count='2'><IMAGE_PARAM_KNOB param_id='c.count' image='k.bmp' "
     "images_count='4'/></COLLECTION></SKIN>",
     EInput::kWheelDown, 1},
    {"toggle switch",
     "<SKIN><COLLECTION id='c' count='1' max_count='1'><INVISIBLE_PARAM_TOGGLE_SWITCH param_id='c.count' "
     "width='20' height='20'/></COLLECTION></SKIN>",
     EInput::kClick, 0},
    {"knob by key", "<SKIN><COLLECTION id='c' count='2' max_count='2'>" KNOB("c.count") "</COLLECTION></SKIN>",
     EInput::kKeyDown, 1},
    {"knob by drag", "<SKIN><COLLECTION id='c' count='2' max_count='2'>" KNOB("c.count") "</COLLECTION></SKIN>",
     EInput::kDragDown, 1},
    {"knob in a window of its own",
     "<SKIN light_mode='false'><COLLECTION id='c' count='2' max_count='2'>" KNOB("c.count") "</COLLECTION></SKIN>",
     EInput::kWheelDown, 1},
    {"knob in a window of its own by key",
     "<SKIN light_mode='false'><COLLECTION id='c' count='2' max_count='2'>" KNOB("c.count") "</COLLECTION></SKIN>",
     EInput::kKeyDown, 1},
    {"knob in a window of its own by drag",
     "<SKIN light_mode='false'><COLLECTION id='c' count='2' max_count='2'>" KNOB("c.count") "</COLLECTION></SKIN>",
     EInput::kDragDown, 1},
    {"parameter button",
     "<SKIN><COLLECTION id='c' count='1' max_count='1'><INVISIBLE_PARAM_BUTTON param_id='c.count' "
     "width='20' height='20'/></COLLECTION></SKIN>",
     EInput::kClick, 0},
    {"toggle switch in a window of its own",
     "<SKIN light_mode='false'><COLLECTION id='c' count='1' max_count='1'><IMAGE_PARAM_TOGGLE_SWITCH "
     "param_id='c.count' " LOOKS("image") "/></COLLECTION></SKIN>",
     EInput::kClick, 0},
    {"knob in a FOREACH following the collection",
     "<SKIN><COLUMN><COLLECTION id='c' count='2' max_count='2'><TEXT value='$item_id$'/></COLLECTION>"
     "<FOREACH id='f' collection_id='c'>" KNOB("c.count") "</FOREACH></COLUMN></SKIN>",
     EInput::kWheelDown, 1},
    {"knob on a parameter a link carries to the count",
     "<SKIN><COLLECTION id='c' count='2' max_count='2'><PARAM id='$item_id$.p' min='0' max='2' type='integer' "
     "default='2'/><PARAM_LINK from='$item_id$.p' to='c.count'/>" KNOB("$item_id$.p") "</COLLECTION></SKIN>",
     EInput::kWheelDown, 1},
    {"slider by drag",
     "<SKIN><COLLECTION id='c' count='2' max_count='2'><IMAGE_PARAM_SLIDER param_id='c.count' " LOOKS("image")
         LOOKS("thumb_image") "orientation='horizontal'/></COLLECTION></SKIN>",
     EInput::kDragLeft, 1},
    {"pad by drag",
     "<SKIN><COLLECTION id='c' count='2' max_count='2'><XYZ_PARAM_SCRATCH_PAD y_param_id='c.count' width='40' "
     "height='40'/></COLLECTION></SKIN>",
     EInput::kDragDown, 1},
};

TEST_F(WidgetsRemovedByTheirInputTest, AWidgetWhoseInputRemovesItGoesAtOnceAndIsFreedAfterTheInput) {
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    ASSERT_TRUE(Load(scene.skin));
    const size_t before = Widgets().size();
    ASSERT_GE(before, 1u);
    const POINT at = LastCentre();
    // The pointer comes in first: the widgets take the focus on mouse over.
    Win32TestDriver::MovePointer(POINT{at.x, at.y - 1});
    Pump();
    Win32TestDriver::MovePointer(at);
    Pump();
    switch (scene.input) {
      case EInput::kWheelDown:
        Win32TestDriver::TurnWheel(-WHEEL_DELTA, at);
        break;
      case EInput::kKeyDown:
        Win32TestDriver::PressKey(VK_DOWN);
        Pump();
        Win32TestDriver::ReleaseKey(VK_DOWN);
        break;
      case EInput::kDragDown:
      case EInput::kDragLeft:
        Win32TestDriver::PressButton(MouseButton::Left, at);
        Pump();
        for (int step = 1; step <= 12; ++step) {
          const int d = step * 10;
          Win32TestDriver::MovePointer(scene.input == EInput::kDragDown ? POINT{at.x, at.y + d}
                                                                        : POINT{at.x - d, at.y});
          Pump();
        }
        Win32TestDriver::ReleaseButton(MouseButton::Left, POINT{at.x, at.y});
        break;
      case EInput::kClick:
        Win32TestDriver::ClickButton(MouseButton::Left, at);
        break;
    }
    Pump();
    ASSERT_NE(Param("c.count"), nullptr);
    EXPECT_EQ(Param("c.count")->GetValue(), scene.count);
    EXPECT_LT(Widgets().size(), before);
    InvalidateRect(host, nullptr, TRUE);
    UpdateWindow(host);
    Pump();
    window.reset();
    Pump();
  }
}

// What the input removes is out of everything the moment the count changes,
// long before it is freed: a removed knob in a window of its own has let go
// of the pointer it held and hides; one in the tree has left its parent and
// the focus. So does a knob in an item of a collection nested in the item
// removed, which goes with it. After the input the window is gone.
TEST_F(WidgetsRemovedByTheirInputTest, WhatAnInputRemovesIsOutOfTheTreeTheScreenAndTheInputAtOnce) {
  struct Case {
    bool ownWindow;
    bool nested;
  };
  for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
    const bool ownWindow = c.ownWindow;
    SCOPED_TRACE(ownWindow ? "in a window of its own" : "in the tree");
    SCOPED_TRACE(c.nested ? "in a nested item" : "in the item");
    const std::string content =
        c.nested ? "<COLLECTION id='$item_id$.d' item_name='d_id' count='1' max_count='1'>" KNOB("c.count")
                   "</COLLECTION>"
                 : KNOB("c.count");
    ASSERT_TRUE(Load(std::string("<SKIN") + (ownWindow ? " light_mode='false'" : "") +
                     "><COLLECTION id='c' count='2' max_count='2'>" + content + "</COLLECTION></SKIN>"));
    const POINT at = LastCentre();
    ILightWidget* knob = nullptr;
    for (ILightWidget* widget : Widgets()) {
      const Pollux::Core::C2DPoint corner = Pollux::GUI::GetWidgetScreenPosition(*widget);
      if (widget->IsMouseSensitive() && corner.x + 10 == at.x && corner.y + 10 == at.y) knob = widget;
    }
    ASSERT_NE(knob, nullptr);
    const HWND host = knob->GetHostWidget()->GetHandle();
    Win32TestDriver::MovePointer(at);
    Pump();
    Win32TestDriver::PressButton(MouseButton::Left, at);
    Pump();
    if (ownWindow) {
      ASSERT_EQ(GetCapture(), host);
    }

    struct CAtTheChange : Pollux::Core::ICommand {
      void Execute() override {
        if (seen || count->GetValue() != 1) return;
        seen = true;
        visible = IsWindowVisible(window) != FALSE;
        capturing = GetCapture() == window;
        parent = knob->GetParent();
        focused = knob->HasFocus();
      }
      HWND window;
      ILightWidget* knob;
      Pollux::DataModel::ICaptureParam* count;
      bool seen = false, visible = true, capturing = true, focused = true;
      ILightWidget* parent = nullptr;
    } change;
    change.window = host;
    change.knob = knob;
    change.count = Param("c.count");
    Param("c.count")->GetValueChangedEvent().AddListener(change);
    for (int y = 10; y <= 60; y += 10) {
      Win32TestDriver::MovePointer(POINT{at.x, at.y + y});
      Pump();
    }
    Param("c.count")->GetValueChangedEvent().RemoveListener(change);
    Win32TestDriver::ReleaseButton(MouseButton::Left, POINT{at.x, at.y + 60});
    Pump();
    ASSERT_TRUE(change.seen);
    EXPECT_EQ(Param("c.count")->GetValue(), 1);
    if (ownWindow) {
      EXPECT_FALSE(change.visible);
      EXPECT_FALSE(change.capturing);
      EXPECT_FALSE(IsWindow(host));
    } else {
      EXPECT_EQ(change.parent, nullptr);
      EXPECT_FALSE(change.focused);
    }
    window.reset();
    Pump();
  }
}

// A long dispatch (the window procedure that opened a message box, say)
// while the count goes 2 -> 1 -> 2 two thousand times, each change a
// dispatch of the box's loop (a timer, a posted call): the item each change
// removes goes when that dispatch ends, so that what is held stays the two
// items shown and the one made before the loop, which waits; every item
// built meanwhile has its window. Changes made straight in the long
// dispatch, which no loop serves, leave what they remove waiting until it
// ends, but give back what it charged: the bound of 8 windows never refuses
// the items built in their place.
TEST_F(WidgetsRemovedByTheirInputTest, ItemsRemovedUnderALongDispatchDoNotPileUp) {
  for (const bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "changes served by a nested loop" : "changes made straight in the dispatch");
    Pollux::AppEngine::SSkinLimits limits;
    limits.nativeWindows = 8;
    ASSERT_TRUE(Load(
        "<SKIN light_mode='false'><COLLECTION id='c' count='2' max_count='2'>" KNOB("c.count") "</COLLECTION></SKIN>",
        limits));
    const Pollux::AppEngine::CSkinBounds& bounds = *window->GetUIFactory().GetBounds();
    const size_t windows = CountWindows();
    const size_t shown = CountWindows(true);
    const int charged = bounds.GetNativeWindows();
    ASSERT_EQ(shown, windows);
    {
      const Pollux::Core::CDispatchScope opener;
      std::unique_ptr<Pollux::Core::CNestedLoopScope> waiting(loop ? new Pollux::Core::CNestedLoopScope : nullptr);
      for (int i = 0; i < (loop ? 2000 : 20); ++i) {
        for (const double count : {1.0, 2.0}) {
          std::unique_ptr<Pollux::Core::CDispatchScope> change(loop ? new Pollux::Core::CDispatchScope : nullptr);
          Param("c.count")->SetValue(count);
        }
        ASSERT_EQ(CountWindows(true), shown) << "after " << i + 1 << " removals";
        ASSERT_EQ(bounds.GetNativeWindows(), charged);
        if (loop) {
          ASSERT_LE(CountWindows(), windows + 1);
        }
      }
    }
    EXPECT_EQ(CountWindows(), windows);
    EXPECT_EQ(CountWindows(true), shown);
    window.reset();
    Pump();
  }
}

// While a message box or a menu of the skin waits, a caller writes a
// collection's count at the wait's own level, in no dispatch of its own: a
// plain timer procedure of a window of its own at each tick, or a host's
// callback each time the wait would block. What each write removes goes at
// the wait's next step, so that memory stays flat however long it waits.
TEST_F(WidgetsRemovedByTheirInputTest, ACountWrittenAtAWaitsOwnLevelKeepsWhatItHoldsBounded) {
  // What each write does: it moves the count and notes the heap, from the
  // first write on (the call has made what it shows by then).
  static std::function<void()> s_write;
  size_t first = 0;
  size_t most = 0;
  int writes = 0;
  s_write = [this, &first, &most, &writes] {
    auto* count = Param("n");
    count->SetValue(count->GetValue() > 1.5 ? 1.0 : 2.0);
    const size_t heap = mallinfo2().uordblks;
    if (writes++ == 0) first = heap;
    most = std::max(most, heap);
  };
  struct Writer {
    const char* name;
    const char* widget;
    // Keeps the call open for 2,000 writes, then closes it.
    void (*write)(HWND timers);
  };
  const Writer writers[] = {
      {"a timer procedure under a menu",
       "<INVISIBLE_PARAM_MENU_BUTTON param_id='p' positions_count='3' width='20' height='20'/>",
       [](HWND timers) {
         SetTimer(timers, 1, 10, [](HWND, UINT, UINT_PTR, DWORD) { s_write(); });
         Win32TestDriver::ScriptModalAnswer(
             Win32TestDriver::ModalAnswer{Win32TestDriver::ModalKind::PopupMenu, -1, "", ""}, 20000);
       }},
      {"a host callback under a message box", "<INVISIBLE_ACTION_BUTTON action_id='box' width='20' height='20'/>",
       [](HWND) {
         for (int i = 0; i < 2000; ++i) Win32TestDriver::QueueIdleStep([] { s_write(); });
         Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_RETURN); });
       }},
  };
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    // The items hold model objects alone: nothing paints or is made in a
    // dispatch of its own as the count moves.
    ASSERT_TRUE(Load("<SKIN><MODEL><PARAM id='p'/><ACTION type='DisplayMessageBox' id='box'/>"
                     "<COLLECTION id='c' count='2' min_count='1' max_count='2'><PARAM id='$item_id$.q'/>"
                     "<PARAM_LINK from='$item_id$.q' to='p'/></COLLECTION><PARAM id='n' min='1' max='2' "
                     "default='2'/><PARAM_LINK from='n' to='c.count'/></MODEL><COLUMN>" +
                     std::string(writer.widget) + "</COLUMN></SKIN>"));
    HWND timers = CreateWindowExA(0, Tests::kSkinWindowHostClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  Tests::kSkinWindowHostInstance, nullptr);
    first = most = 0;
    writes = 0;
    writer.write(timers);
    Win32TestDriver::ClickButton(MouseButton::Left, LastCentre());
    Pump();
    KillTimer(timers, 1);
    DestroyWindow(timers);
    ASSERT_EQ(Win32TestDriver::CountIdleSteps(), 0u);
    EXPECT_GE(writes, 1900);
    // The heap as it stood while the call waited: a few items at the most,
    // not one for each write (some 2 kB each).
    EXPECT_LT(most - first, size_t{1} << 20) << writes << " writes";
    window.reset();
    Pump();
  }
  s_write = nullptr;
}

// The same in one call: a host's callback under a message box, or one tick
// of a plain timer procedure under a menu, writes n (linked to the count) 5
// then 0, 4,000 times over, 20,000 items made and removed at the wait's own
// level. None of the items' listeners runs as they go, so no code of theirs
// is further up the stack: each goes as the update that removed it ends,
// and the heap the call leaves in use, read before the wait's next step,
// grows by a few items' worth, not one for each removal (some 27 kB each).
TEST_F(WidgetsRemovedByTheirInputTest, ManyCountWritesInOneCallAtAWaitsOwnLevelKeepWhatTheyHoldBounded) {
  // The XML platform stays up, as the plug-in module keeps it: else each
  // item built would start and stop it again.
  const Pollux::AppEngine::CXercesPlatformHold platform;
  static std::function<void()> s_writes;
  size_t before = 0;
  size_t after = 0;
  bool called = false;
  s_writes = [this, &before, &after, &called] {
    auto* count = Param("n");
    called = true;
    before = mallinfo2().uordblks;
    for (int i = 0; i < 4000; ++i) {
      count->SetValue(5);
      count->SetValue(0);
    }
    after = mallinfo2().uordblks;
  };
  struct Opener {
    const char* name;
    const char* widget;
    // Makes the one call while the box or menu waits, then closes it.
    void (*call)(HWND timers);
  };
  const Opener openers[] = {
      {"a host callback under a message box", "<INVISIBLE_ACTION_BUTTON action_id='box' width='40' height='40'/>",
       [](HWND) {
         Win32TestDriver::QueueIdleStep([] { s_writes(); });
         Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_RETURN); });
       }},
      {"a timer procedure under a menu",
       "<INVISIBLE_PARAM_MENU_BUTTON param_id='p' positions_count='3' width='40' height='40'/>",
       [](HWND timers) {
         SetTimer(timers, 1, 10, [](HWND window, UINT, UINT_PTR id, DWORD) {
           KillTimer(window, id);
           s_writes();
         });
         Win32TestDriver::ScriptModalAnswer(
             Win32TestDriver::ModalAnswer{Win32TestDriver::ModalKind::PopupMenu, -1, "", ""}, 100);
       }},
  };
  for (const Opener& opener : openers) {
    SCOPED_TRACE(opener.name);
    ASSERT_TRUE(Load("<SKIN width='300' height='200'><ROW>" + std::string(opener.widget) +
                     "<COLLECTION id='c' count='0' max_count='8'><PARAM id='$item_id$.p' default='0.5'/>"
                     "<IMAGE_PARAM_KNOB param_id='$item_id$.p' image='k.bmp' images_count='4' width='20' "
                     "height='20'/></COLLECTION></ROW><MODEL><PARAM id='n' max='8'/><PARAM id='p'/>"
                     "<PARAM_LINK from='n' to='c.count'/><ACTION type='DisplayMessageBox' id='box' button0='OK'/>"
                     "</MODEL></SKIN>"));
    HWND timers = CreateWindowExA(0, Tests::kSkinWindowHostClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  Tests::kSkinWindowHostInstance, nullptr);
    before = after = 0;
    called = false;
    opener.call(timers);
    Win32TestDriver::ClickButton(MouseButton::Left, LastCentre());
    Pump();
    DestroyWindow(timers);
    ASSERT_EQ(Win32TestDriver::CountIdleSteps(), 0u);
    ASSERT_TRUE(called) << "the call did not run while the wait lasted";
    EXPECT_EQ(Param("c.count")->GetValue(), 0);
    EXPECT_LT(after - std::min(after, before), size_t{256} << 10) << "heap before " << before << ", after " << after;
    window.reset();
    Pump();
  }
  s_writes = nullptr;
}

// At a wait's own level too, an item whose own link takes the count down
// runs on as it goes: what that write removes waits for the wait's next
// step, whether the knobs are light or in windows of their own, which the
// layout then moves in dispatches of their own (AddressSanitizer sees any
// reach).
TEST_F(WidgetsRemovedByTheirInputTest, ItemsRemovedByTheirOwnLinkAtAWaitsOwnLevelWaitForItsNextStep) {
  // Each step builds five items and lets their links take them away.
  static std::function<void()> s_cycle;
  int cycles = 0;
  s_cycle = [this, &cycles] {
    Param("c.count")->SetValue(5);
    Param("m")->SetValue(0);
    Param("m")->SetValue(5);
    ++cycles;
  };
  for (const bool light : {true, false}) {
    SCOPED_TRACE(light ? "light knobs" : "knobs in windows of their own");
    ASSERT_TRUE(Load(std::string("<SKIN light_mode='") + (light ? "true" : "false") +
                     "'><ROW><INVISIBLE_ACTION_BUTTON action_id='box' width='40' height='40'/>"
                     "<COLLECTION id='c' count='0' max_count='8'><PARAM id='$item_id$.p' default='0.5'/>"
                     "<IMAGE_PARAM_KNOB param_id='$item_id$.p' image='k.bmp' images_count='4' width='20' "
                     "height='20'/><PARAM_LINK from='m' to='c.count'/></COLLECTION></ROW><MODEL><PARAM id='m' "
                     "max='8' default='5'/><ACTION type='DisplayMessageBox' id='box' button0='OK'/></MODEL></SKIN>"));
    const size_t windows = CountWindows();
    cycles = 0;
    for (int i = 0; i < 20; ++i) Win32TestDriver::QueueIdleStep([] { s_cycle(); });
    Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_RETURN); });
    Win32TestDriver::ClickButton(MouseButton::Left, LastCentre());
    Pump();
    ASSERT_EQ(Win32TestDriver::CountIdleSteps(), 0u);
    EXPECT_EQ(cycles, 20);
    EXPECT_EQ(Param("c.count")->GetValue(), 0);
    EXPECT_EQ(CountWindows(), windows);
    window.reset();
    Pump();
  }
  s_cycle = nullptr;
}

// An edit box of the second item holds a count that removes that item, and
// the skin window is deleted while the box has the focus: the box writes its
// text as it loses the focus while its window goes, and the item it removes
// goes once that has returned (AddressSanitizer sees any reach).
TEST_F(WidgetsRemovedByTheirInputTest, AnEditBoxThatRemovesItsItemAsTheWindowIsDeletedGoesAfterItsWrite) {
  ASSERT_TRUE(Load("<SKIN><COLUMN><COLLECTION id='c' count='2' max_count='2'><PARAM_TEXT_EDIT_BOX "
                   "param_id='c.count' width='40' height='16'/></COLLECTION></COLUMN></SKIN>"));
  const POINT at = TestSupport::WidgetCentreOf(window->GetHandle(), true);
  Win32TestDriver::ClickButton(MouseButton::Left, at);
  Pump();
  Win32TestDriver::ClickButton(MouseButton::Left, at);
  Pump();
  Win32TestDriver::TypeText("1");
  Pump();
  window.reset();
  Pump();
  EXPECT_FALSE(Pollux::Core::CDispatchScope::IsDispatching());
}

// A collection whose count glides 2 -> 1 -> 2 on the virtual clock (a time
// link carries r to the count, whose change the other way moves r after a
// short glide of its own), 2 -> 1 every 200 ms, under a message box or a menu
// that stays open for 20 s: the items each tick removes go as the tick's
// dispatch ends, so that the windows never pile up, and once the box or menu
// has closed every live item shows.
TEST_F(WidgetsRemovedByTheirInputTest, ACollectionGlidingUnderAnOpenBoxOrMenuKeepsWhatItHoldsBounded) {
  struct Opener {
    const char* name;
    const char* widget;
    // Keeps it open for ms, then closes it.
    void (*keepOpen)(uint32_t ms);
  };
  const Opener openers[] = {
      {"message box", "<INVISIBLE_ACTION_BUTTON action_id='box' width='20' height='20'/>",
       [](uint32_t ms) {
         for (uint32_t t = 0; t < ms; t += 10) Win32TestDriver::QueueIdleAdvance(10);
         Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_RETURN); });
       }},
      {"menu", "<INVISIBLE_PARAM_MENU_BUTTON param_id='p' positions_count='3' width='20' height='20'/>",
       [](uint32_t ms) {
         Win32TestDriver::ScriptModalAnswer(
             Win32TestDriver::ModalAnswer{Win32TestDriver::ModalKind::PopupMenu, -1, "", ""}, ms);
       }},
  };
  for (const Opener& opener : openers) {
    SCOPED_TRACE(opener.name);
    const std::string glide =
        "<PARAM id='r' min='1' max='2' default='1'/><PARAM id='q' min='1' max='2' default='1'/>"
        "<PARAM_ANIMATED_LINK from='r' to='c.count' duration_ms='40'/><PARAM_LINK from='c.count' to='q' formula='3-x'/>"
        "<PARAM_ANIMATED_LINK from='q' to='r' duration_ms='10'/>";
    ASSERT_TRUE(Load(
        "<SKIN light_mode='false'><MODEL><PARAM id='p'/><ACTION type='DisplayMessageBox' id='box'/>"
        "</MODEL><COLUMN><COLLECTION id='c' count='2' min_count='1' max_count='2'>" KNOB("c.count") "</COLLECTION>" +
        std::string(opener.widget) + "</COLUMN>" + glide + "</SKIN>"));
    const size_t windows = CountWindows();
    // The changes of the count, and the most windows there were at one.
    struct CAtEachChange : Pollux::Core::ICommand {
      void Execute() override {
        ++changes;
        most = std::max(most, count());
      }
      std::function<size_t()> count;
      int changes = 0;
      size_t most = 0;
    } change;
    change.count = [this] { return CountWindows(); };
    Param("c.count")->GetValueChangedEvent().AddListener(change);
    opener.keepOpen(20000);
    Win32TestDriver::ClickButton(MouseButton::Left, LastCentre());
    Pump();
    Param("c.count")->GetValueChangedEvent().RemoveListener(change);
    ASSERT_EQ(Win32TestDriver::CountIdleSteps(), 0u);
    EXPECT_GE(change.changes, 190);
    // The two items shown when it opened, the one made before it waiting,
    // and the one the change removed, whose tick has not ended.
    EXPECT_LE(change.most, windows + 2);
    // Every live item shows its knob, and nothing else waits.
    const size_t items = static_cast<size_t>(Param("c.count")->GetValue());
    EXPECT_EQ(CountWindows(), windows - 2 + items);
    EXPECT_EQ(CountWindows(true), windows - 2 + items);
    window.reset();
    Pump();
  }
}

}  // namespace
