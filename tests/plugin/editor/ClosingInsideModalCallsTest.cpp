// The host closes the editor, or destroys its own window (the editor's
// parent) and then closes it, from a timer of its own while a call of the
// skin waits: a menu (a light widget's or one in a window of its own), the
// button message box, the editor's right-click menu, a control's MIDI and
// automation menu, a drop-down list of that control's setup dialog, a file
// dialog, or an open fine-edit dialog; from a widget of the root or of a
// collection item, and once after the item went under the open menu. The
// skin leaves the host's window at once; the code still running ends in the
// skin's objects put aside, which go once it has returned (AddressSanitizer
// sees any reach), and the editor opens again on the same instance and
// works.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <iterator>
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
#include "tests/support/WindowQueries.h"

namespace EditorTest {
namespace {

using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalKind;
using Win32TestDriver::MouseButton;

enum class EEnding { kClose, kHostGone };

constexpr UINT_PTR kEndTimer = 71;
constexpr UINT_PTR kMeanwhileTimer = 72;
constexpr uint32_t kEndMs = 100;
constexpr uint32_t kAnswerMs = 500;

class ClosingInsideModalCallsTest : public MenuFixture {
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
    Tests::BmpPicture strip;
    strip.width = 40;
    strip.height = 160;
    strip.rows.assign(160, std::string(40 * 3, '\x60'));
    ASSERT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/k.bmp", Tests::MakeBmp(strip)));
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
    if (test.m_ending == EEnding::kHostGone) {
      DestroyWindow(test.host);
      test.host = nullptr;
    }
    test.editor->Close();
  }
  static void CALLBACK OnMeanwhileTimer(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    s_test->m_meanwhile();
  }
  // The centre on the screen of the first widget of the skin that takes
  // the mouse, or of the last one (lowest, then rightmost): a light widget,
  // or a widget in a window of its own.
  POINT WidgetCentre(bool last) {
    const HWND skin = editor->GetSkinWindow().GetHandle();
    std::vector<HWND> windows{skin};
    Tests::CollectWindows(skin, windows);
    std::vector<POINT> centres;
    for (HWND each : windows) {
      auto* adapter = dynamic_cast<Pollux::GUI::CLightWidgetAdapter*>(Pollux::GUI::GetFrameworkWidget(each));
      if (adapter == nullptr || adapter->GetRootLightWidget() == nullptr) {
        if (each != skin && IsWindowVisible(each)) centres.push_back(CentreOf(each));
        continue;
      }
      Pollux::GUI::ILightWidget* root = adapter->GetRootLightWidget();
      std::vector<Pollux::GUI::ILightWidget*> widgets{root};
      std::set<Pollux::GUI::ILightWidget*> met{root};
      Tests::CollectTree(*root, root->GetInputManager(), widgets, met);
      for (Pollux::GUI::ILightWidget* widget : widgets) {
        if (!widget->IsMouseSensitive() || !widget->IsVisible()) continue;
        const Pollux::Core::C2DPoint corner = Pollux::GUI::GetWidgetScreenPosition(*widget);
        const Pollux::Core::C2DSize size = widget->GetSize();
        centres.push_back(POINT{corner.x + size.width / 2, corner.y + size.height / 2});
      }
    }
    EXPECT_FALSE(centres.empty());
    if (centres.empty()) return POINT{0, 0};
    std::sort(centres.begin(), centres.end(),
              [](const POINT& a, const POINT& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return last ? centres.back() : centres.front();
  }
  // A point of the skin on the screen.
  POINT At(int x, int y) {
    POINT point{x, y};
    ClientToScreen(editor->GetSkinWindow().GetHandle(), &point);
    return point;
  }
  void Click(POINT at) {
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
  void Reopen() {
    EnsureHost();
    ASSERT_TRUE(editor->Open(host));
    editor->Show(true);
    Pump();
  }
  using MenuFixture::Advance;
  using MenuFixture::ScratchFile;
  // The top-level windows the host's window owns.
  size_t OwnedByHost() const {
    size_t owned = 0;
    for (HWND top = GetWindow(otherHost, GW_HWNDFIRST); top != nullptr; top = GetWindow(top, GW_HWNDNEXT))
      if (GetWindow(top, GW_OWNER) == host) ++owned;
    return owned;
  }
  // The windows of the given class under every top-level window.
  std::vector<HWND> TopLevelChildrenOfClass(const char* className) const {
    std::vector<HWND> windows;
    for (HWND top = GetWindow(otherHost, GW_HWNDFIRST); top != nullptr; top = GetWindow(top, GW_HWNDNEXT))
      Tests::CollectWindows(top, windows);
    std::vector<HWND> found;
    std::copy_if(windows.begin(), windows.end(), std::back_inserter(found),
                 [className](HWND each) { return TestSupport::ClassOf(each) == className; });
    return found;
  }
  static POINT CentreOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }

  static ClosingInsideModalCallsTest* s_test;
  bool ended = false;
  std::unique_ptr<Pollux::DataModel::Objects::CCaptureParam> input;
  Tests::TPointerVector<Pollux::Audio::Plugin::IPluginGUIConnections::IParam> inputParams;
  Pollux::Core::TValue<bool> inputDefault{true};

 private:
  EEnding m_ending = EEnding::kClose;
  std::function<void()> m_meanwhile;
};

ClosingInsideModalCallsTest* ClosingInsideModalCallsTest::s_test = nullptr;

// A widget of 40 x 40 on the parameter P, and the model objects it needs.
struct Scene {
  const char* name;
  const char* skinAttributes;
  const char* widget;
  const char* model;
  // The kind of modal call the host's timer ends the editor in, when the
  // call is one of the system's; else the library's own loop or none.
  int waiting;
  // Opens the call on the widget at the given point; the call waits and
  // the host's timer ends the editor meanwhile.
  void (*open)(ClosingInsideModalCallsTest& test, POINT at);
};

void WaitingMenu(const char* path) {
  Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::PopupMenu, 0, path, ""}, kAnswerMs);
}

const Scene kScenes[] = {
    {"a menu", "", "<INVISIBLE_PARAM_MENU_BUTTON param_id='P' positions_count='3' width='40' height='40'/>", "",
     static_cast<int>(ModalKind::PopupMenu),
     [](ClosingInsideModalCallsTest& test, POINT at) {
       WaitingMenu("2");
       test.Click(at);
     }},
    {"a menu in a window of its own", " light_mode='false'",
     "<INVISIBLE_PARAM_MENU_BUTTON param_id='P' positions_count='3' width='40' height='40'/>", "",
     static_cast<int>(ModalKind::PopupMenu),
     [](ClosingInsideModalCallsTest& test, POINT at) {
       WaitingMenu("1");
       test.Click(at);
     }},
    {"the button message box", "", "<INVISIBLE_ACTION_BUTTON action_id='A' width='40' height='40'/>",
     "<ACTION type='DisplayMessageBox' id='A' button0='OK' button1='Other' result_param_id='P'/>", -1,
     [](ClosingInsideModalCallsTest& test, POINT at) {
       for (uint32_t t = 0; t < kEndMs + 20; t += 10) Win32TestDriver::QueueIdleAdvance(10);
       Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_RETURN); });
       test.Click(at);
     }},
    {"the fine-edit dialog", "",
     "<IMAGE_PARAM_KNOB param_id='P' image='k.bmp' images_count='4' width='40' height='40'/>", "", -1,
     [](ClosingInsideModalCallsTest& test, POINT at) {
       // The knob takes the focus (the first click activates the host's
       // window), and 'e' opens its dialog.
       test.Click(at);
       Win32TestDriver::ClickButton(MouseButton::Left, at);
       Pump();
       Win32TestDriver::TypeText("e");
       Pump();
       ASSERT_EQ(test.OwnedByHost(), 1u) << "the dialog shows";
       // The dialog is open; the host ends the editor, then the user types
       // into what is left.
       test.Advance(kEndMs + 10);
       Win32TestDriver::TypeText("0.3");
       Win32TestDriver::TapKey(VK_RETURN);
       Pump();
     }},
    {"a control's MIDI and automation menu", "",
     "<INVISIBLE_ACTION_BUTTON action_id='Show_dsp.input0_ControlSetup' width='40' height='40'/>", "",
     static_cast<int>(ModalKind::PopupMenu),
     [](ClosingInsideModalCallsTest& test, POINT at) {
       // Settings... : the command opens its dialog over a skin that went.
       WaitingMenu("3");
       test.Click(at);
     }},
    {"a list of the control's setup dialog", "",
     "<INVISIBLE_ACTION_BUTTON action_id='Show_dsp.input0_ControlSetup' width='40' height='40'/>", "",
     static_cast<int>(ModalKind::DropDownList),
     [](ClosingInsideModalCallsTest& test, POINT at) {
       Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::PopupMenu, 0, "3", ""});
       test.Click(at);
       const std::vector<HWND> lists = test.TopLevelChildrenOfClass("ComboBox");
       ASSERT_EQ(lists.size(), 1u);
       Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::DropDownList, 2, "", ""}, kAnswerMs);
       test.Click(ClosingInsideModalCallsTest::CentreOf(lists[0]));
     }},
    {"a file dialog", "", "<INVISIBLE_ACTION_BUTTON action_id='LoadPreset' width='40' height='40'/>", "",
     static_cast<int>(ModalKind::OpenFileDialog),
     [](ClosingInsideModalCallsTest& test, POINT at) {
       Win32TestDriver::ScriptModalAnswer(
           ModalAnswer{ModalKind::OpenFileDialog, 0, test.ScratchFile("a.preset", "not a preset"), ""}, kAnswerMs);
       test.Click(at);
     }},
};

// The skin: the widget at the root, or in each of two items of a
// collection (the second one's is used), P standing for the parameter.
std::string SkinOf(const Scene& scene, bool inItem) {
  auto replaced = [](std::string text, const std::string& param, const std::string& action) {
    for (size_t at = text.find("='P'"); at != std::string::npos; at = text.find("='P'", at))
      text.replace(at + 2, 1, param);
    for (size_t at = text.find("='A'"); at != std::string::npos; at = text.find("='A'", at))
      text.replace(at + 2, 1, action);
    return text;
  };
  const std::string skin = std::string("<SKIN width='200' height='60'") + scene.skinAttributes + ">";
  if (!inItem) {
    return skin + "<ROW>" + replaced(scene.widget, "p", "a") + "</ROW><MODEL><PARAM id='p' max='2'/>" +
           replaced(scene.model, "p", "a") + "</MODEL></SKIN>";
  }
  return skin + "<ROW><COLLECTION id='c' count='2' max_count='2'><PARAM id='$item_id$.p' max='2'/>" +
         replaced(scene.model, "$item_id$.p", "$item_id$.a") + replaced(scene.widget, "$item_id$.p", "$item_id$.a") +
         "</COLLECTION></ROW><MODEL><PARAM id='n' default='2' max='2'/><PARAM_LINK from='n' to='c.count'/></MODEL>"
         "</SKIN>";
}

TEST_F(ClosingInsideModalCallsTest, TheEditorEndsWhileACallOfTheSkinWaitsAndOpensAgain) {
  for (EEnding ending : {EEnding::kClose, EEnding::kHostGone}) {
    for (const Scene& scene : kScenes) {
      for (bool inItem : {false, true}) {
        SCOPED_TRACE(std::string(scene.name) + (inItem ? " of an item" : " at the root") +
                     (ending == EEnding::kClose ? ", closed" : ", its host's window destroyed"));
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
        EXPECT_FALSE(SkinLoaded());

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
  for (EEnding ending : {EEnding::kClose, EEnding::kHostGone}) {
    SCOPED_TRACE(ending == EEnding::kClose ? "closed" : "its host's window destroyed");
    ASSERT_TRUE(Show(SkinOf(kScenes[0], true)));
    const POINT at = WidgetCentre(true);
    Win32TestDriver::ResetModalScript();
    EndLater(ending, [this] {
      auto* count = Find<Pollux::DataModel::ICaptureParam>("n");
      ASSERT_NE(count, nullptr);
      count->SetValue(1.0);
      EXPECT_EQ(Find<Pollux::DataModel::ICaptureParam>("c[1].p"), nullptr);
    });
    kScenes[0].open(*this, at);
    Advance(kAnswerMs + kEndMs);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(SkinLoaded());
    Reopen();
    EXPECT_TRUE(SkinLoaded());
    editor->Close();
    Pump();
  }
}

// The editor's own right-click menu, over an empty part of the skin.
TEST_F(ClosingInsideModalCallsTest, TheEditorsOwnMenuWaitsWhileTheEditorEnds) {
  for (EEnding ending : {EEnding::kClose, EEnding::kHostGone}) {
    SCOPED_TRACE(ending == EEnding::kClose ? "closed" : "its host's window destroyed");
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
    EXPECT_FALSE(SkinLoaded());
    Reopen();
    EXPECT_TRUE(SkinLoaded());
    editor->Close();
    Pump();
  }
}

}  // namespace
}  // namespace EditorTest
