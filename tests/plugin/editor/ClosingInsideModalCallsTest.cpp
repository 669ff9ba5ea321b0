// The host closes the editor, or destroys its own window (the editor's
// parent) and then closes it, or the editor's owner deletes it, from a timer
// of its own while a call of the skin waits: a menu (a light widget's or one
// in a window of its own), the button message box, the editor's right-click
// menu, a control's MIDI and automation menu, a drop-down list of that
// control's setup dialog, a file dialog, a settings dialog, or an open
// fine-edit dialog; from a widget of the root or of a collection item, and
// once after the item went under the open menu. The skin leaves the host's
// window at once; the code still running ends in the skin's objects put
// aside, which go once it has returned (AddressSanitizer sees any reach),
// and the editor opens again on the same instance and works.
#include <gtest/gtest.h>

#include <windows.h>

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "datamodel/capture/CaptureParam.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/services/WindowProperties.h"
#include "plugin/midi/MIDICCSetting.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/ModalScript.h"
#include "testdriver/User.h"
#include "tests/plugin/editor/support/MenuFixtures.h"
#include "tests/skin/support/SkinWindowFixture.h"
#include "tests/support/EditorModalCalls.h"
#include "tests/support/WindowQueries.h"

namespace EditorTest {
namespace {

using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalKind;
using Win32TestDriver::MouseButton;

// The host closes the editor, destroys its window (then closes it), or the
// editor's owner deletes it.
enum class EEnding { kClose, kHostGone, kDeleted };

const char* Described(EEnding ending) {
  switch (ending) {
    case EEnding::kClose:
      return ", closed";
    case EEnding::kHostGone:
      return ", its host's window destroyed";
    default:
      return ", deleted by its owner";
  }
}

using TestSupport::CentreOf;
using TestSupport::SkinOf;
using TestSupport::WaitingMenu;

constexpr UINT_PTR kEndTimer = 71;
constexpr UINT_PTR kMeanwhileTimer = 72;
constexpr uint32_t kEndMs = TestSupport::kModalEndMs;
constexpr uint32_t kAnswerMs = TestSupport::kModalAnswerMs;

class ClosingInsideModalCallsTest : public MenuFixture, public TestSupport::CModalCallDriver {
 public:
  void SetUp() override {
    MenuFixture::SetUp();
    s_test = this;
    Win32TestDriver::SetNeverBlocking(true);
    table.SetPresetsManager(&menuPresets);
    input.reset(new Pollux::DataModel::Objects::CCaptureParam);
    inputParams.Add(input.get());
    controller.AddInput(new Pollux::Audio::Plugin::CInputMIDICCSetting);
    table.SetInputParams(&inputParams);
    table.SetMIDIController(&controller);
    table.SetMIDIInputDefaultFlag(&inputDefault);
    ASSERT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/k.bmp", Tests::MakeGreyBmp(40, 160)));
  }
  void TearDown() override {
    KillTimer(otherHost, kEndTimer);
    KillTimer(otherHost, kMeanwhileTimer);
    Win32TestDriver::ClearIdleScripts();
    Win32TestDriver::SetNeverBlocking(false);
    editor.reset();
    s_test = nullptr;
    MenuFixture::TearDown();
  }

  // At kEndMs of the virtual clock the host's timer ends the editor; at
  // meanwhileMs, before it, meanwhile runs.
  void EndLater(EEnding ending, std::function<void()> meanwhile = nullptr, uint32_t meanwhileMs = 50) {
    m_ending = ending;
    ended = false;
    m_meanwhile = std::move(meanwhile);
    SetTimer(otherHost, kEndTimer, kEndMs, &OnEndTimer);
    if (m_meanwhile) SetTimer(otherHost, kMeanwhileTimer, meanwhileMs, &OnMeanwhileTimer);
  }
  static void CALLBACK OnEndTimer(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    ClosingInsideModalCallsTest& test = *s_test;
    test.ended = true;
    test.End();
  }
  void End() {
    if (m_ending == EEnding::kDeleted) {
      editor.reset();
      return;
    }
    if (m_ending == EEnding::kHostGone) {
      DestroyWindow(host);
      host = nullptr;
    }
    editor->Close();
  }
  static void CALLBACK OnMeanwhileTimer(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    s_test->m_meanwhile();
  }
  POINT WidgetCentre(bool last) { return TestSupport::WidgetCentreOf(editor->GetSkinWindow().GetHandle(), last); }
  // A point of the skin on the screen.
  POINT At(int x, int y) {
    POINT point{x, y};
    ClientToScreen(editor->GetSkinWindow().GetHandle(), &point);
    return point;
  }
  void Click(POINT at) override {
    Win32TestDriver::MovePointer(at);
    Pump();
    Win32TestDriver::ClickButton(MouseButton::Left, at);
    Pump();
  }
  // A new host window when the last one went; shown.
  void EnsureHost() {
    if (host == nullptr)
      host = CreateWindowExA(0, kHostClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, kInstance(),
                             nullptr);
    ShowWindow(host, SW_SHOW);
  }
  // Opens the editor in the host's window and shows it, as the host does.
  bool Show(const std::string& skin) {
    EnsureHost();
    if (!OpenWith(skin)) return false;
    editor->Show(true);
    Pump();
    return true;
  }
  void CloseAndReopen() {
    editor->Close();
    Reopen();
  }
  // Opens the editor again on the same skin; a new one, connected as the
  // last, when its owner deleted it.
  void Reopen() {
    EnsureHost();
    if (editor == nullptr) {
      EXPECT_EQ(Pollux::Audio::Plugin::CountRetiredPluginGUIs(), 0u) << "the deleted editor went once it returned";
      editor.reset(new CMenuEditor);
      editor->GetSkinWindow().SetShowParseReport(false);
      editor->SetMessageLog(&log);
      Connect();
    }
    ASSERT_TRUE(editor->Open(host));
    editor->Show(true);
    Pump();
  }
  void Advance(uint32_t ms) override { MenuFixture::Advance(ms); }
  std::string ScratchFile(const std::string& name, const std::string& text) override {
    return MenuFixture::ScratchFile(name, text);
  }
  size_t OwnedByHost() const override { return TestSupport::CountOwnedBy(otherHost, host); }
  std::vector<HWND> TopLevelChildrenOfClass(const char* className) const override {
    return TestSupport::TopLevelChildrenOfClass(otherHost, className);
  }
  static ClosingInsideModalCallsTest* s_test;
  bool ended = false;
  std::unique_ptr<Pollux::DataModel::Objects::CCaptureParam> input;
  Tests::TPointerVector<Pollux::Audio::Plugin::IPluginGUIConnections::IParam> inputParams;
  Pollux::Core::TValue<bool> inputDefault{true};

  EEnding m_ending = EEnding::kClose;

 private:
  std::function<void()> m_meanwhile;
};

ClosingInsideModalCallsTest* ClosingInsideModalCallsTest::s_test = nullptr;

TEST_F(ClosingInsideModalCallsTest, TheEditorEndsWhileACallOfTheSkinWaitsAndOpensAgain) {
  for (EEnding ending : {EEnding::kClose, EEnding::kHostGone, EEnding::kDeleted}) {
    for (const TestSupport::SModalCallScene& scene : TestSupport::ModalCallScenes()) {
      for (bool inItem : {false, true}) {
        SCOPED_TRACE(std::string(scene.name) + (inItem ? " of an item" : " at the root") + Described(ending));
        ASSERT_TRUE(Show(SkinOf(scene, inItem)));
        ASSERT_TRUE(SkinLoaded());
        const HWND skin = editor->GetSkinWindow().GetHandle();
        Win32TestDriver::ResetPointer();
        Win32TestDriver::ReleaseAllKeys();
        const POINT at = WidgetCentre(inItem);
        Win32TestDriver::ResetModalScript();
        EndLater(ending);
        scene.open(*this, at);
        Advance(kAnswerMs + kEndMs);
        Win32TestDriver::ClearIdleScripts();
        EXPECT_TRUE(ended);
        if (scene.waiting >= 0) {
          // The call was made, and its owner went while it waited.
          const std::vector<Win32TestDriver::ModalCall> calls = Win32TestDriver::GetModalCalls();
          ASSERT_FALSE(calls.empty());
          EXPECT_EQ(static_cast<int>(calls.back().kind), scene.waiting);
        }
        EXPECT_FALSE(IsWindow(skin)) << "the skin left the host's window";
        if (ending != EEnding::kDeleted) {
          EXPECT_FALSE(SkinLoaded());
        }

        Reopen();
        EXPECT_TRUE(SkinLoaded());
        Win32TestDriver::ResetModalScript();
        Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::PopupMenu, -1, "", ""});
        Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_ESCAPE); });
        Click(WidgetCentre(inItem));
        Advance(20);
        Win32TestDriver::ClearIdleScripts();
        editor->Close();
        Pump();
      }
    }
  }
}

// A menu of an item stays open while the item goes (the count falls under
// it), then the host ends the editor; the menu's answer comes after both.
TEST_F(ClosingInsideModalCallsTest, AnItemGoesUnderItsOpenMenuBeforeTheEditorEnds) {
  for (EEnding ending : {EEnding::kClose, EEnding::kHostGone, EEnding::kDeleted}) {
    SCOPED_TRACE(Described(ending));
    const TestSupport::SModalCallScene& menu = TestSupport::ModalCallScenes()[0];
    ASSERT_TRUE(Show(SkinOf(menu, true)));
    const POINT at = WidgetCentre(true);
    Win32TestDriver::ResetModalScript();
    EndLater(ending, [this] {
      auto* count = Find<Pollux::DataModel::ICaptureParam>("n");
      ASSERT_NE(count, nullptr);
      count->SetValue(1.0);
      EXPECT_EQ(Find<Pollux::DataModel::ICaptureParam>("c[1].p"), nullptr);
    });
    menu.open(*this, at);
    Advance(kAnswerMs + kEndMs);
    EXPECT_TRUE(ended);
    if (ending != EEnding::kDeleted) {
      EXPECT_FALSE(SkinLoaded());
    }
    Reopen();
    EXPECT_TRUE(SkinLoaded());
    editor->Close();
    Pump();
  }
}

// The editor's own right-click menu, over an empty part of the skin.
TEST_F(ClosingInsideModalCallsTest, TheEditorsOwnMenuWaitsWhileTheEditorEnds) {
  for (EEnding ending : {EEnding::kClose, EEnding::kHostGone, EEnding::kDeleted}) {
    SCOPED_TRACE(Described(ending));
    ASSERT_TRUE(Show("<SKIN width='120' height='60'/>"));
    Win32TestDriver::ResetModalScript();
    EndLater(ending);
    WaitingMenu("0");
    Win32TestDriver::MovePointer(At(60, 30));
    Pump();
    Win32TestDriver::ClickButton(MouseButton::Right, At(60, 30));
    Pump();
    Advance(kAnswerMs + kEndMs);
    EXPECT_TRUE(ended);
    const std::vector<Win32TestDriver::ModalCall> calls = Win32TestDriver::GetModalCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().kind, ModalKind::PopupMenu);
    if (ending != EEnding::kDeleted) {
      EXPECT_FALSE(SkinLoaded());
    }
    Reopen();
    EXPECT_TRUE(SkinLoaded());
    editor->Close();
    Pump();
  }
}

// A settings dialog, chosen in the editor's own menu, waits while the
// editor ends; the user presses Ok after.
TEST_F(ClosingInsideModalCallsTest, ASettingsDialogWaitsWhileTheEditorEnds) {
  Tests::TPointerVector<Pollux::Audio::Plugin::IPluginGUIConnections::IConstParam> outputParams;
  Pollux::Core::TValue<bool> outputDefault{true};
  table.SetOutputParams(&outputParams);
  table.SetMIDIOutputDefaultFlag(&outputDefault);
  for (const char* item : {"Preset Settings...", "Global Settings..."}) {
    for (EEnding ending : {EEnding::kClose, EEnding::kHostGone, EEnding::kDeleted}) {
      SCOPED_TRACE(item + std::string(Described(ending)));
      ASSERT_TRUE(Show("<SKIN width='120' height='60'/>"));
      Win32TestDriver::ResetModalScript();
      EndLater(ending);
      EXPECT_TRUE(TestSupport::OpenSettingsAndPressOkLater(*this, otherHost, At(60, 30), item))
          << "the dialog waited as the editor ended";
      EXPECT_TRUE(ended);
      Reopen();
      EXPECT_TRUE(SkinLoaded());
      editor->Close();
      Pump();
    }
  }
}

// A listener of the parameter a knob turns ends the editor inside the
// knob's wheel input; the wheel turns the knob again once it is open again.
TEST_F(ClosingInsideModalCallsTest, AListenerEndsTheEditorInsideAKnobsWheelInput) {
  struct CEnder : public Pollux::Core::ICommand {
    void Execute() override {
      if (s_test->ended) return;
      s_test->ended = true;
      s_test->End();
    }
  } ender;
  const std::string skin =
      "<SKIN width='200' height='60'><ROW><IMAGE_PARAM_KNOB param_id='p' image='k.bmp' images_count='4' width='40' "
      "height='40'/></ROW><MODEL><PARAM id='p' max='2'/></MODEL></SKIN>";
  for (EEnding ending : {EEnding::kClose, EEnding::kHostGone, EEnding::kDeleted}) {
    SCOPED_TRACE(Described(ending));
    ASSERT_TRUE(Show(skin));
    ASSERT_TRUE(SkinLoaded());
    auto* param = Find<Pollux::DataModel::ICaptureParam>("p");
    ASSERT_NE(param, nullptr);
    // The first click activates the host's window; the knob has the focus.
    Click(WidgetCentre(false));
    m_ending = ending;
    ended = false;
    param->SetValue(1.0);
    param->GetValueChangedEvent().AddListener(ender);
    Tests::WheelDownAt(WidgetCentre(false));
    EXPECT_TRUE(ended);
    if (ending != EEnding::kDeleted) {
      EXPECT_FALSE(SkinLoaded());
      param = nullptr;  // it went with the skin
    }
    Reopen();
    ASSERT_TRUE(SkinLoaded());
    param = Find<Pollux::DataModel::ICaptureParam>("p");
    Click(WidgetCentre(false));
    param->SetValue(1.0);
    Tests::WheelDownAt(WidgetCentre(false));
    EXPECT_LT(param->GetValue(), 1.0) << "the knob turns in the editor opened again";
    editor->Close();
    Pump();
  }
}

// The host closes and opens the editor again and again while one box of the
// skin waits (the box has no owner, so it stays): each cycle puts a skin
// aside, which goes at the next dispatch the box serves since it was loaded
// after the box opened, so that the heap stays flat however long it waits.
TEST_F(ClosingInsideModalCallsTest, CyclesOfTheEditorInsideOneWaitKeepTheHeapFlat) {
  constexpr int kCycles = 200;
  static int s_cycles;
  static size_t s_first;
  static size_t s_most;
  s_cycles = 0;
  s_first = s_most = 0;
  ASSERT_TRUE(Show("<SKIN width='200' height='60'><ROW><INVISIBLE_ACTION_BUTTON action_id='a' width='40' "
                   "height='40'/><IMAGE_PARAM_KNOB param_id='p' image='k.bmp' images_count='4' width='40' "
                   "height='40'/></ROW><MODEL><PARAM id='p' max='2'/><ACTION type='DisplayMessageBox' id='a' "
                   "button0='OK'/></MODEL></SKIN>"));
  const POINT at = WidgetCentre(false);
  for (int i = 0; i < kCycles * 10 + 20; ++i) Win32TestDriver::QueueIdleAdvance(10);
  Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_RETURN); });
  SetTimer(otherHost, kMeanwhileTimer, 100, [](HWND window, UINT, UINT_PTR id, DWORD) {
    if (s_cycles == kCycles) {
      KillTimer(window, id);
      return;
    }
    s_test->CloseAndReopen();
    const size_t heap = mallinfo2().uordblks;
    if (s_cycles++ == 0) s_first = heap;
    s_most = std::max(s_most, heap);
  });
  Click(at);
  Win32TestDriver::ClearIdleScripts();
  EXPECT_EQ(s_cycles, kCycles);
  // A skin and a few more at the most, not one for each cycle (some 80 kB
  // each).
  EXPECT_LT(s_most - s_first, size_t{2} << 20);
  editor->Close();
  Pump();
}

}  // namespace
}  // namespace EditorTest
