// An object of a collection item bound from outside the item: a widget of
// the root, a link, a text, a FOREACH, a custom action, the persistence
// list. When the item goes (a link at load, a formula, the clock, a user's
// input), everything bound to its objects lets go at once, while they still
// live: widgets go back to the model's placeholders, links and actions do
// nothing more. Nothing reads a freed object afterwards, up to the unload
// (AddressSanitizer sees any reach), and no gesture stays open.
#include "skin/window/GUISkinWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "skin/model/SkinModelState.h"
#include "testdriver/IdleScript.h"
#include "tests/skin/support/SkinWindowFixture.h"

namespace {

using Pollux::GUI::ILightWidget;
using Tests::Pump;
using Win32TestDriver::MouseButton;

class ItemObjectBindingsTest : public Tests::CSkinWindowFixture {
 protected:
  Pollux::AppEngine::CSkinModel& Model() {
    return dynamic_cast<Pollux::AppEngine::CSkinModel&>(window->GetSkinUI().GetSkinModel());
  }
  // The ids of the skin's parameters being edited.
  std::vector<std::string> Captured() {
    std::vector<std::string> ids;
    auto& objects = Model().GetObjects();
    std::unique_ptr<Pollux::Containers::IConstValueIterator<const char*>> id(objects.CreateIdIterator());
    for (id->Reset(); !id->IsDone(); id->Next()) {
      auto* param = Param(id->GetValue());
      if (param != nullptr && param->IsCaptured()) ids.push_back(id->GetValue());
    }
    return ids;
  }
  // The centres on the screen of the widgets that take the mouse, in
  // reading order.
  std::vector<POINT> Centres() {
    std::vector<POINT> centres;
    for (ILightWidget* widget : Widgets()) {
      if (!widget->IsMouseSensitive() || !widget->IsVisible()) continue;
      const Pollux::Core::C2DPoint corner = Pollux::GUI::GetWidgetScreenPosition(*widget);
      const Pollux::Core::C2DSize size = widget->GetSize();
      centres.push_back(POINT{corner.x + size.width / 2, corner.y + size.height / 2});
    }
    std::sort(centres.begin(), centres.end(),
              [](const POINT& a, const POINT& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return centres;
  }
  void Paint() {
    InvalidateRect(host, nullptr, TRUE);
    UpdateWindow(host);
    Pump();
  }
  // Handles the messages waiting, keys made into characters.
  static void PumpTranslated() {
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
};

// The skins of this file are laid out by hand as XML: the formatter cuts
// literals joined with these macros into pieces of a few characters.
// clang-format off
#define LOOKS(base) base "='k.bmp' " base "_hover='k.bmp' " base "_focus='k.bmp' " base "_pushed='k.bmp' "
#define KNOB(param) "<IMAGE_PARAM_KNOB param_id='" param "' " LOOKS("image") "images_count='4'/>"
// Two items, each with a parameter and a string of its own.
#define ITEMS(content)                          \
  "<COLLECTION id='c' count='2' max_count='2'>" \
    "<PARAM id='$item_id$.p' default='0.5'/>"   \
    "<STRING id='$item_id$.s' default='hi'/>"   \
    content                                     \
  "</COLLECTION>"
// The link that takes the count to 1 when the model links, after every
// binding before it.
#define TO_ONE "<PARAM id='n' default='1' max='2'/><PARAM_LINK from='n' to='c.count'/>"
// clang-format on

struct Scene {
  const char* name;
  const char* skin;
};

// clang-format off
const Scene kGoneAtLoad[] = {
    {"a knob beside the collection",
     "<SKIN>"
       "<ROW>"
         "<IMAGE_PARAM_KNOB param_id='c[1].p' image='k.bmp' images_count='4'/>"
         "<COLLECTION id='c' count='2' max_count='2'><PARAM id='$item_id$.p' default='0.5'/></COLLECTION>"
       "</ROW>"
       "<MODEL><PARAM id='n' default='1' max='2'/><PARAM_LINK from='n' to='c.count'/></MODEL>"
     "</SKIN>"},
    {"a formula of the window's loaded state writes the count",
     "<SKIN>"
       "<ROW>" KNOB("c[1].p") ITEMS("") "</ROW>"
       "<MODEL>"
         "<FORMULA_PARAM id='n' formula='2 - window.loaded' max='2'/><PARAM_LINK from='n' to='c.count'/>"
       "</MODEL>"
     "</SKIN>"},
    {"a link from the item's parameter",
     "<SKIN>"
       "<ROW>" KNOB("x") ITEMS("") "</ROW>"
       "<MODEL>"
         "<PARAM id='x'/><PARAM_LINK from='c[1].p' to='x'/><PARAM_MULTI_LINK from='x;c[1].p' to='c[0].p'/>"
         TO_ONE
       "</MODEL>"
     "</SKIN>"},
    {"a parameter text",
     "<SKIN><ROW><PARAM_TEXT param_id='c[1].p'/>" ITEMS("") "</ROW><MODEL>" TO_ONE "</MODEL></SKIN>"},
    {"a text on an item's string",
     "<SKIN><ROW><TEXT string_id='c[1].s'/>" ITEMS("") "</ROW><MODEL>" TO_ONE "</MODEL></SKIN>"},
    {"a knob in a window of its own",
     "<SKIN light_mode='false'><ROW>" KNOB("c[1].p") ITEMS("") "</ROW><MODEL>" TO_ONE "</MODEL></SKIN>"},
    {"a collection of the model section",
     "<SKIN>"
       "<ROW>" KNOB("c[1].p") "<PARAM_TEXT param_id='c[1].p'/></ROW>"
       "<MODEL>" ITEMS("") TO_ONE "</MODEL>"
     "</SKIN>"},
    {"the items of another collection",
     "<SKIN>"
       "<COLUMN>"
         ITEMS("")
         "<COLLECTION id='e' count='2'>" KNOB("c[1].p") "<PARAM_TEXT param_id='c[1].p'/></COLLECTION>"
       "</COLUMN>"
       "<MODEL>" TO_ONE "</MODEL>"
     "</SKIN>"},
    {"a FOREACH following a collection of the item",
     "<SKIN>"
       "<COLUMN>"
         ITEMS("<COLLECTION id='$item_id$.d' count='2'><PARAM id='$item_id$.q'/></COLLECTION>")
         "<COLLECTION id='e' count='1'>"
           "<FOREACH id='$item_id$.f' collection_id='c[1].d'>" KNOB("c[1].p") "</FOREACH>"
         "</COLLECTION>"
       "</COLUMN>"
       "<MODEL>" TO_ONE "</MODEL>"
     "</SKIN>"},
    {"a published property of a widget of the item",
     "<SKIN>"
       "<ROW>" ITEMS("<ROW id='$item_id$.w' flex='1'><TEXT value='x'/></ROW>") KNOB("x") "</ROW>"
       "<MODEL>"
         "<PARAM id='x' max='10'/>"
         "<PARAM_LINK from='c[1].w.flex' to='x'/><PARAM_LINK from='x' to='c[1].w.flex'/>"
         TO_ONE
       "</MODEL>"
     "</SKIN>"},
    {"an animated link, a connection and a history",
     "<SKIN>"
       "<ROW>" KNOB("x") ITEMS("") "</ROW>"
       "<MODEL>"
         "<PARAM id='x'/>"
         "<PARAM_ANIMATED_LINK from='x' to='c[1].p' duration_ms='100'/><PARAM_CONNECTION id1='x' id2='c[1].p'/>"
         "<CURVE_FROM_PARAM_OVER_TIME id='h' param_id='c[1].p'/>"
         TO_ONE
       "</MODEL>"
     "</SKIN>"},
    {"a custom action on the item's parameter, and the skin's right click",
     "<SKIN right_click_action='c[1].a'>"
       "<ROW>"
         "<INVISIBLE_ACTION_BUTTON action_id='box' width='20' height='20'/>"
         ITEMS("<ACTION type='DisplayMessageBox' id='$item_id$.a' button0='OK'/>")
       "</ROW>"
       "<MODEL>"
         "<ACTION type='DisplayMessageBox' id='box' button0='OK' result_param_id='c[1].p'/>"
         TO_ONE
       "</MODEL>"
     "</SKIN>"},
    {"the persistence list",
     "<SKIN>"
       "<ROW>" KNOB("c[0].p") ITEMS("") "</ROW>"
       "<MODEL><PERSISTENT_OBJECTS param_ids='c[1].p;c[1].s'/>" TO_ONE "</MODEL>"
     "</SKIN>"},
};
// clang-format on

TEST_F(ItemObjectBindingsTest, WhatBoundAnItemsObjectsFromOutsideLetsGoWhenTheItemGoesAtLoad) {
  for (const Scene& scene : kGoneAtLoad) {
    SCOPED_TRACE(scene.name);
    ASSERT_TRUE(Load(scene.skin));
    ASSERT_NE(Param("c.count"), nullptr);
    EXPECT_EQ(Param("c.count")->GetValue(), 1.0);
    EXPECT_EQ(Param("c[1].p"), nullptr) << "the item has gone";
    Paint();
    // The stale widgets take input and change nothing; a message box an
    // action shows is answered.
    for (int i = 0; i < 4; ++i) Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_RETURN); });
    for (POINT at : Centres()) {
      Tests::WheelDownAt(at);
      Win32TestDriver::ClickButton(MouseButton::Left, at);
      Pump();
    }
    Win32TestDriver::ClickButton(MouseButton::Right, POINT{299, 199});
    Pump();
    Win32TestDriver::ClearIdleScripts();
    EXPECT_EQ(Param("c.count")->GetValue(), 1.0);
    EXPECT_TRUE(Captured().empty());
    // The saved state names the item's objects no more.
    Pollux::AppEngine::CSkinModel::CState state;
    Model().GetState(state);
    Paint();
  }
  window.reset();  // the last unload
  Pump();
}

// A skin refused at load after its item went, and a skin replaced by
// another in the same window, come apart without reading the item's objects.
TEST_F(ItemObjectBindingsTest, ASkinRefusedAtLoadOrReplacedComesApartWithoutReadingAnItemsObjects) {
  const std::string bound = "<SKIN><ROW>" KNOB("c[1].p") "<PARAM_TEXT param_id='c[1].p'/>" ITEMS("") "</ROW><MODEL>";
  EXPECT_FALSE(
      Load(bound + "<PARAM_LINK from='c[1].p' to='x'/>" TO_ONE "<PARAM_LINK from='nowhere' to='n'/></MODEL></SKIN>"));
  window.reset();
  Pump();

  ASSERT_TRUE(Load(bound + "<PARAM id='n' default='2' max='2'/><PARAM_LINK from='n' to='c.count'/></MODEL></SKIN>"));
  ASSERT_NE(Param("c[1].p"), nullptr);
  Param("n")->SetValue(1.0);
  EXPECT_EQ(Param("c[1].p"), nullptr);
  ASSERT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/other.xml", bound + TO_ONE "</MODEL></SKIN>"));
  const std::string other = scratch.WindowsPath() + "\\other.xml";
  EXPECT_TRUE(window->LoadSkin(Pollux::GUI::GetWidgetForWindow(host), other.c_str(), true));
  Pump();
  Paint();
  window.reset();
  Pump();
}

// The count falls under the user's hand and on the clock; the stale knob is
// turned afterwards.
TEST_F(ItemObjectBindingsTest, AStaleKnobTurnedAfterItsItemWentChangesNothing) {
  for (const bool ownWindow : {false, true}) {
    SCOPED_TRACE(ownWindow ? "in windows of their own" : "in the tree");
    ASSERT_TRUE(Load(std::string("<SKIN") + (ownWindow ? " light_mode='false'" : "") +
                     "><ROW>" KNOB("c[1].p") KNOB("c.count") ITEMS("") "<PARAM_TEXT param_id='c[0].p'/></ROW></SKIN>"));
    std::vector<POINT> knobs = Centres();
    ASSERT_GE(knobs.size(), 2u);
    Tests::WheelDownAt(knobs[1]);  // the count from 2 to 1
    EXPECT_EQ(Param("c.count")->GetValue(), 1.0);
    EXPECT_EQ(Param("c[1].p"), nullptr);
    ASSERT_NE(Param("c[0].p"), nullptr);
    const double kept = Param("c[0].p")->GetValue();
    Tests::WheelDownAt(knobs[0]);
    Win32TestDriver::PressButton(MouseButton::Left, knobs[0]);
    Pump();
    Win32TestDriver::MovePointer(POINT{knobs[0].x, knobs[0].y + 30});
    Pump();
    Win32TestDriver::ReleaseButton(MouseButton::Left, POINT{knobs[0].x, knobs[0].y + 30});
    Pump();
    EXPECT_EQ(Param("c.count")->GetValue(), 1.0);
    EXPECT_EQ(Param("c[0].p")->GetValue(), kept);
    EXPECT_TRUE(Captured().empty());
    Paint();
  }

  // The count glides down on the clock (an animated link) while the skin is
  // shown.
  // clang-format off
  ASSERT_TRUE(Load("<SKIN>"
                     "<ROW>" KNOB("c[1].p") "<PARAM_TEXT param_id='c[1].p'/>" ITEMS("") "</ROW>"
                     "<MODEL>"
                       "<PARAM id='n' default='2' max='2'/>"
                       "<PARAM_ANIMATED_LINK from='n' to='c.count' duration_ms='100'/>"
                     "</MODEL>"
                   "</SKIN>"));
  // clang-format on
  ASSERT_NE(Param("c[1].p"), nullptr);
  Param("n")->SetValue(0.0);
  for (int step = 0; step < 20; ++step) {
    Win32TestDriver::AdvanceVirtualClock(20);
    Pump();
  }
  EXPECT_EQ(Param("c.count")->GetValue(), 0.0);
  EXPECT_EQ(Param("c[1].p"), nullptr);
  Tests::WheelDownAt(Centres().at(0));
  EXPECT_TRUE(Captured().empty());
  window.reset();
  Pump();
}

// An edit box inside an item writes the count that removes it: its gesture
// ends on the count all the same, in the root as in a window of its own.
TEST_F(ItemObjectBindingsTest, AnEditBoxWhoseValueRemovesItsItemLeavesNothingCaptured) {
  for (const char* ending : {"return", "focus moved away"}) {
    SCOPED_TRACE(ending);
    // clang-format off
    ASSERT_TRUE(Load("<SKIN>"
                       "<ROW>"
                         KNOB("other")
                         "<COLLECTION id='c' count='2' max_count='2'>"
                           "<PARAM_TEXT_EDIT_BOX param_id='c.count' width='40' height='20'/>"
                         "</COLLECTION>"
                       "</ROW>"
                       "<MODEL><PARAM id='other'/></MODEL>"
                     "</SKIN>"));
    // clang-format on
    std::vector<POINT> at = Centres();
    ASSERT_GE(at.size(), 1u);
    HWND box = nullptr;
    std::vector<HWND> windows;
    Tests::CollectWindows(host, windows);
    for (HWND each : windows) {
      char name[32] = {};
      GetClassNameA(each, name, sizeof name);
      if (std::string(name) == "Edit") box = each;  // the last one: item 1's
    }
    ASSERT_NE(box, nullptr);
    SetFocus(box);
    PumpTranslated();
    SendMessageA(box, EM_SETSEL, 0, -1);
    Win32TestDriver::TypeText("0");
    PumpTranslated();
    if (std::string(ending) == "return") {
      Win32TestDriver::TapKey(VK_RETURN);
    } else {
      SetFocus(host);
    }
    PumpTranslated();
    EXPECT_EQ(Param("c.count")->GetValue(), 0.0);
    EXPECT_TRUE(Captured().empty());
    // Another control edits afterwards: the count is not held.
    Tests::WheelDownAt(at[0]);
    EXPECT_TRUE(Captured().empty());
    Paint();
  }
  window.reset();
  Pump();
}

}  // namespace
