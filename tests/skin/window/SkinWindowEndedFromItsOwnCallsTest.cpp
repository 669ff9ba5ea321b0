// A skin window whose native window goes while a call of its own skin runs:
// a framework caller's listener, reached from the input of one of the
// skin's widgets (a knob's wheel, a menu's answer, a message box's result),
// destroys the skin window's native window or the host's window it sits in,
// or the host's timer does so while a menu or the load's report waits. The
// skin leaves the screen at once; its widgets, adapters and actions still
// running end in what was put aside, which goes once they have returned
// (AddressSanitizer sees any reach), and the window loads a skin again.
#include "skin/window/GUISkinWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/events/Command.h"
#include "core/threads/DispatchScope.h"
#include "tests/skin/support/SkinWindowFixture.h"

namespace {

using Pollux::AppEngine::CGUISkinWindow;
using Tests::Pump;
using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalKind;
using Win32TestDriver::MouseButton;

// Runs a function once, at its first notification.
class COnce : public Pollux::Core::ICommand {
 public:
  explicit COnce(std::function<void()> run) : m_run(std::move(run)) {}
  void Execute() override {
    if (!m_run) return;
    std::function<void()> run = std::move(m_run);
    m_run = nullptr;
    run();
  }
  bool Ran() const { return !m_run; }

 private:
  std::function<void()> m_run;
};

// The skin window's native window destroyed, the host's window destroyed,
// or the skin window deleted by its owner.
enum class EEnding { kSkinWindow, kHostWindow, kDeleted };

const char* Described(EEnding ending) {
  switch (ending) {
    case EEnding::kSkinWindow:
      return ", the skin window";
    case EEnding::kHostWindow:
      return ", the host's window";
    default:
      return ", deleted by its owner";
  }
}

class SkinWindowEndedFromItsOwnCallsTest : public Tests::CSkinWindowFixture {
 public:
  void End(EEnding ending) {
    if (ending == EEnding::kDeleted) {
      window.reset();
    } else if (ending == EEnding::kSkinWindow) {
      window->Destroy();
    } else {
      DestroyWindow(host);
      host = nullptr;
    }
  }
  // A timer of a window of the test's own, which outlives the host's, ends
  // the skin window after 100 ms as ending says; the caller destroys the
  // window it answers.
  HWND EndFromATimer(EEnding ending) {
    s_ended = this;
    s_ending = ending;
    HWND timers = CreateWindowExA(0, Tests::kSkinWindowHostClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  Tests::kSkinWindowHostInstance, nullptr);
    SetTimer(timers, 1, 100, [](HWND timerWindow, UINT, UINT_PTR id, DWORD) {
      KillTimer(timerWindow, id);
      s_ended->End(s_ending);
    });
    return timers;
  }
  Pollux::DataModel::Objects::IConstAction* Action(const char* id) {
    auto& model = window->GetSkinUI().GetSkinModel();
    auto* action =
        Pollux::AppEngine::GetObjectAs<Pollux::DataModel::Objects::IConstAction>(model.GetObjects(), id, false);
    EXPECT_NE(action, nullptr) << id;
    return action;
  }
  using Tests::CSkinWindowFixture::LastCentre;

 private:
  static SkinWindowEndedFromItsOwnCallsTest* s_ended;
  static EEnding s_ending;
};

SkinWindowEndedFromItsOwnCallsTest* SkinWindowEndedFromItsOwnCallsTest::s_ended = nullptr;
EEnding SkinWindowEndedFromItsOwnCallsTest::s_ending = EEnding::kSkinWindow;

struct Input {
  const char* name;
  const char* widget;
  // Plays the input on the widget at the given point.
  void (*play)(POINT at);
};

const Input kInputs[] = {
    {"a knob's wheel", "<IMAGE_PARAM_KNOB param_id='p' image='k.bmp' images_count='4'/>", Tests::WheelDownAt},
    {"a menu's answer", "<INVISIBLE_PARAM_MENU_BUTTON param_id='p' positions_count='3' width='20' height='20'/>",
     [](POINT at) {
       Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::PopupMenu, 0, "2", ""});
       Win32TestDriver::ClickButton(MouseButton::Left, at);
       Pump();
     }},
    {"a message box's result", "<INVISIBLE_ACTION_BUTTON action_id='box' width='20' height='20'/>",
     [](POINT at) {
       Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_RIGHT); });
       Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_RETURN); });
       Win32TestDriver::ClickButton(MouseButton::Left, at);
       Pump();
     }},
};

std::string SkinWith(const char* widget, const char* attributes = "") {
  return std::string("<SKIN") + attributes + "><ROW>" + widget +
         "</ROW><MODEL><PARAM id='p' max='2' default='0.5'/><ACTION type='DisplayMessageBox' id='box' button0='A' "
         "button1='B' result_param_id='p'/></MODEL></SKIN>";
}

TEST_F(SkinWindowEndedFromItsOwnCallsTest, AListenerTheSkinsInputReachesMayEndTheWindow) {
  Win32TestDriver::SetNeverBlocking(true);
  for (EEnding ending : {EEnding::kSkinWindow, EEnding::kHostWindow, EEnding::kDeleted}) {
    for (const char* attributes : {"", " light_mode='false'"}) {
      for (const Input& input : kInputs) {
        SCOPED_TRACE(std::string(input.name) + attributes + Described(ending));
        const std::string skin = SkinWith(input.widget, attributes);
        if (host == nullptr || window == nullptr) {
          window.reset(new CGUISkinWindow);
          ASSERT_TRUE(LoadAgain(skin));
        } else {
          ASSERT_TRUE(Load(skin));
        }
        ASSERT_NE(Param("p"), nullptr);
        COnce end([this, ending] { End(ending); });
        Param("p")->GetValueChangedEvent().AddListener(end);
        input.play(LastCentre());
        Win32TestDriver::ClearIdleScripts();
        EXPECT_TRUE(end.Ran());
        EXPECT_FALSE(Pollux::Core::CDispatchScope::IsDispatching());
        if (ending == EEnding::kDeleted) {
          EXPECT_EQ(Pollux::Core::TRetired<CGUISkinWindow>::GetCount(), 0u) << "it went once its calls returned";
          window.reset(new CGUISkinWindow);
        } else {
          EXPECT_FALSE(window->IsSkinLoaded());
          EXPECT_EQ(window->GetHandle(), nullptr);
        }

        ASSERT_TRUE(LoadAgain(skin)) << "the window loads a skin again";
        ASSERT_NE(Param("p"), nullptr);
        input.play(LastCentre());
        Win32TestDriver::ClearIdleScripts();
        window->Destroy();
        Pump();
      }
    }
  }
  Win32TestDriver::SetNeverBlocking(false);
}

// The host's timer ends the window while a call of the skin waits for the
// user: a menu of an item's button, or a box or file dialog of an action
// that a caller outside every dispatch runs.
TEST_F(SkinWindowEndedFromItsOwnCallsTest, TheHostsTimerEndsTheWindowWhileACallWaits) {
  struct Call {
    const char* name;
    // Opens the call, which answers after 500 ms.
    void (*open)(SkinWindowEndedFromItsOwnCallsTest& test);
  };
  const Call calls[] = {
      {"an item's menu",
       [](SkinWindowEndedFromItsOwnCallsTest& test) {
         Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::PopupMenu, 0, "1", ""}, 500);
         Win32TestDriver::ClickButton(MouseButton::Left, test.LastCentre());
         Pump();
         ASSERT_EQ(Win32TestDriver::GetModalCalls().size(), 1u);
       }},
      {"an item's box run by a caller",
       [](SkinWindowEndedFromItsOwnCallsTest& test) {
         for (int i = 0; i < 60; ++i) Win32TestDriver::QueueIdleAdvance(10);
         Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_RETURN); });
         test.Action("c[1].box")->Execute();
         Win32TestDriver::ClearIdleScripts();
       }},
      {"an item's file dialog run by a caller",
       [](SkinWindowEndedFromItsOwnCallsTest& test) {
         Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::OpenFileDialog, 0, "Z:\\tmp\\a.txt", ""}, 500);
         test.Action("c[1].file")->Execute();
         ASSERT_EQ(Win32TestDriver::GetModalCalls().size(), 1u);
       }},
  };
  const std::string skin =
      // The root refers to the second item's actions, so that they are made.
      "<SKIN right_click_action='c[1].box'><ROW>"
      "<INVISIBLE_ACTION_BUTTON action_id='c[1].file' width='20' height='20'/>"
      "<COLLECTION id='c' count='2'><PARAM id='$item_id$.p' max='2'/><STRING id='$item_id$.s'/>"
      "<ACTION type='DisplayMessageBox' id='$item_id$.box' button0='A' result_param_id='$item_id$.p'/>"
      "<ACTION type='DisplayFileOpenDialog' id='$item_id$.file' file_path_string_id='$item_id$.s'/>"
      "<INVISIBLE_PARAM_MENU_BUTTON param_id='$item_id$.p' positions_count='3' width='20' height='20'/>"
      "</COLLECTION></ROW></SKIN>";
  Win32TestDriver::SetNeverBlocking(true);
  for (EEnding ending : {EEnding::kSkinWindow, EEnding::kHostWindow, EEnding::kDeleted}) {
    for (const Call& call : calls) {
      SCOPED_TRACE(std::string(call.name) + Described(ending));
      if (host == nullptr || window == nullptr) {
        window.reset(new CGUISkinWindow);
        ASSERT_TRUE(LoadAgain(skin));
      } else {
        ASSERT_TRUE(Load(skin));
      }
      Win32TestDriver::ResetModalScript();
      HWND timers = EndFromATimer(ending);
      call.open(*this);
      if (ending == EEnding::kDeleted) {
        EXPECT_EQ(window, nullptr);
        window.reset(new CGUISkinWindow);
      } else {
        EXPECT_FALSE(window->IsSkinLoaded());
      }
      DestroyWindow(timers);
      ASSERT_TRUE(LoadAgain(skin));
      window->Destroy();
      Pump();
    }
  }
  Win32TestDriver::SetNeverBlocking(false);
}

// The host's timer ends the window while the report of its load waits (a
// warning: a picture that is missing): the load ends there, and the skin it
// built, put aside with the window's native window, neither counts as
// loaded nor starts its refresh; the window loads a skin again.
TEST_F(SkinWindowEndedFromItsOwnCallsTest, TheHostsTimerEndsTheWindowWhileItsLoadReportWaits) {
  const std::string warned = SkinWith("<IMAGE_PARAM_KNOB param_id='p' image='k.bmp' images_count='4'/>",
                                      " background_image='missing.bmp' refresh_priority='high'");
  Win32TestDriver::SetNeverBlocking(true);
  for (EEnding ending : {EEnding::kSkinWindow, EEnding::kHostWindow, EEnding::kDeleted}) {
    SCOPED_TRACE(Described(ending));
    if (host == nullptr) MakeHost();
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::MessageBox, IDOK, "", ""}, 500);
    HWND timers = EndFromATimer(ending);
    bool loaded = true;
    {
      // As the host's view calls reach the editor: what the wait puts aside
      // goes once the load has returned.
      const Pollux::Core::CDispatchScope view;
      loaded = Load(warned);
    }
    EXPECT_FALSE(loaded);
    DestroyWindow(timers);
    ASSERT_EQ(Win32TestDriver::GetModalCalls().size(), 1u) << "the report waited";
    if (ending == EEnding::kDeleted) {
      EXPECT_EQ(window, nullptr);
      EXPECT_EQ(Pollux::Core::TRetired<CGUISkinWindow>::GetCount(), 0u);
      window.reset(new CGUISkinWindow);
    } else {
      EXPECT_FALSE(window->IsSkinLoaded());
      EXPECT_EQ(window->GetHandle(), nullptr);
    }
    if (host == nullptr) MakeHost();
    ASSERT_TRUE(LoadAgain(SkinWith("<IMAGE_PARAM_KNOB param_id='p' image='k.bmp' images_count='4'/>")));
    EXPECT_TRUE(window->IsSkinLoaded());
    Tests::WheelDownAt(LastCentre());
    window->Destroy();
    Pump();
  }
  Win32TestDriver::SetNeverBlocking(false);
}

}  // namespace
