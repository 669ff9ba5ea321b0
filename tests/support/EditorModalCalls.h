// The calls of the plug-in's editor and its skin that wait for the user
// (a menu, a menu in a window of its own, the button message box, the
// fine-edit dialog, a control's MIDI and automation menu, a list of that
// control's setup dialog, a file dialog), each opened by one widget of a
// small skin, at the root or in the second item of a collection; and the
// settings dialogs, opened from the editor's own menu. The tests
// that end the editor, or its instance, while such a call waits drive them
// through CModalCallDriver, and find the widgets with WidgetCentreOf.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gui/lightwidgets/LightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/services/WindowProperties.h"
#include "plugin/editor/dialogs/PluginSettingsDialog.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/ModalScript.h"
#include "testdriver/User.h"
#include "tests/skin/support/SkinWindowFixture.h"
#include "tests/support/WindowQueries.h"

namespace TestSupport {

// How long the user takes to answer a waiting call, and when within it the
// host's timer ends the editor.
constexpr uint32_t kModalAnswerMs = 500;
constexpr uint32_t kModalEndMs = 100;

// What a scene needs of the test: input on the screen, the clock, the
// windows the host's window owns and a file the dialog can pick.
class CModalCallDriver {
 public:
  virtual ~CModalCallDriver() = default;
  virtual void Click(POINT at) = 0;
  virtual void Advance(uint32_t ms) = 0;
  // The top-level windows the host's window owns.
  virtual size_t OwnedByHost() const = 0;
  // The windows of the class under every top-level window.
  virtual std::vector<HWND> TopLevelChildrenOfClass(const char* className) const = 0;
  // A file of the scratch folder, as a Windows path.
  virtual std::string ScratchFile(const std::string& name, const std::string& text) = 0;
};

// A widget of 40 x 40 on the parameter P, and the model objects it needs.
struct SModalCallScene {
  const char* name;
  const char* skinAttributes;
  const char* widget;
  const char* model;
  // The kind of modal call the host's timer ends the editor in, when the
  // call is one of the system's; else the library's own loop or none.
  int waiting;
  // Opens the call on the widget at the given point; the call waits and
  // the host's timer ends the editor meanwhile.
  void (*open)(CModalCallDriver& test, POINT at);
};

// The top-level windows that owner owns; any top-level window finds them.
inline size_t CountOwnedBy(HWND anyTopLevel, HWND owner) {
  size_t owned = 0;
  for (HWND top = GetWindow(anyTopLevel, GW_HWNDFIRST); top != nullptr; top = GetWindow(top, GW_HWNDNEXT))
    if (GetWindow(top, GW_OWNER) == owner) ++owned;
  return owned;
}

// The windows of the class under every top-level window.
inline std::vector<HWND> TopLevelChildrenOfClass(HWND anyTopLevel, const char* className) {
  std::vector<HWND> windows;
  for (HWND top = GetWindow(anyTopLevel, GW_HWNDFIRST); top != nullptr; top = GetWindow(top, GW_HWNDNEXT))
    Tests::CollectWindows(top, windows);
  std::vector<HWND> found;
  for (HWND each : windows)
    if (ClassOf(each) == className) found.push_back(each);
  return found;
}

inline POINT CentreOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The centre on the screen of the first widget of a skin that takes the
// mouse, or of the last one (lowest, then rightmost): a light widget, or a
// widget in a window of its own.
inline POINT WidgetCentreOf(HWND skin, bool last) {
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

inline void WaitingMenu(const char* path) {
  Win32TestDriver::ScriptModalAnswer(
      Win32TestDriver::ModalAnswer{Win32TestDriver::ModalKind::PopupMenu, 0, path, ""}, kModalAnswerMs);
}

inline const std::vector<SModalCallScene>& ModalCallScenes() {
  using Win32TestDriver::ModalAnswer;
  using Win32TestDriver::ModalKind;
  static const std::vector<SModalCallScene> scenes = {
      {"a menu", "", "<INVISIBLE_PARAM_MENU_BUTTON param_id='P' positions_count='3' width='40' height='40'/>", "",
       static_cast<int>(ModalKind::PopupMenu),
       [](CModalCallDriver& test, POINT at) {
         WaitingMenu("2");
         test.Click(at);
       }},
      {"a menu in a window of its own", " light_mode='false'",
       "<INVISIBLE_PARAM_MENU_BUTTON param_id='P' positions_count='3' width='40' height='40'/>", "",
       static_cast<int>(ModalKind::PopupMenu),
       [](CModalCallDriver& test, POINT at) {
         WaitingMenu("1");
         test.Click(at);
       }},
      {"the button message box", "", "<INVISIBLE_ACTION_BUTTON action_id='A' width='40' height='40'/>",
       "<ACTION type='DisplayMessageBox' id='A' button0='OK' button1='Other' result_param_id='P'/>", -1,
       [](CModalCallDriver& test, POINT at) {
         for (uint32_t t = 0; t < kModalEndMs + 20; t += 10) Win32TestDriver::QueueIdleAdvance(10);
         Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_RETURN); });
         test.Click(at);
       }},
      {"the fine-edit dialog", "",
       "<IMAGE_PARAM_KNOB param_id='P' image='k.bmp' images_count='4' width='40' height='40'/>", "", -1,
       [](CModalCallDriver& test, POINT at) {
         // The knob takes the focus (the first click activates the host's
         // window), and 'e' opens its dialog.
         test.Click(at);
         Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, at);
         test.Advance(0);
         Win32TestDriver::TypeText("e");
         test.Advance(0);
         ASSERT_EQ(test.OwnedByHost(), 1u) << "the dialog shows";
         // The dialog is open; the host ends the editor, then the user types
         // into what is left.
         test.Advance(kModalEndMs + 10);
         Win32TestDriver::TypeText("0.3");
         Win32TestDriver::TapKey(VK_RETURN);
         test.Advance(0);
       }},
      {"a control's MIDI and automation menu", "",
       "<INVISIBLE_ACTION_BUTTON action_id='Show_dsp.input0_ControlSetup' width='40' height='40'/>", "",
       static_cast<int>(ModalKind::PopupMenu),
       [](CModalCallDriver& test, POINT at) {
         // Settings... : the command opens its dialog over a skin that went.
         WaitingMenu("3");
         test.Click(at);
       }},
      {"a list of the control's setup dialog", "",
       "<INVISIBLE_ACTION_BUTTON action_id='Show_dsp.input0_ControlSetup' width='40' height='40'/>", "",
       static_cast<int>(ModalKind::DropDownList),
       [](CModalCallDriver& test, POINT at) {
         Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::PopupMenu, 0, "3", ""});
         test.Click(at);
         const std::vector<HWND> lists = test.TopLevelChildrenOfClass("ComboBox");
         ASSERT_EQ(lists.size(), 1u);
         Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::DropDownList, 2, "", ""}, kModalAnswerMs);
         test.Click(CentreOf(lists[0]));
       }},
      {"a file dialog", "", "<INVISIBLE_ACTION_BUTTON action_id='LoadPreset' width='40' height='40'/>", "",
       static_cast<int>(ModalKind::OpenFileDialog),
       [](CModalCallDriver& test, POINT at) {
         Win32TestDriver::ScriptModalAnswer(
             ModalAnswer{ModalKind::OpenFileDialog, 0, test.ScratchFile("a.preset", "not a preset"), ""},
             kModalAnswerMs);
         test.Click(at);
       }},
  };
  return scenes;
}

// The plug-in's settings dialog among the top-level windows, while one shows.
inline Pollux::Audio::Plugin::CPluginSettingsDialog* ShownSettingsDialog(HWND anyTopLevel) {
  for (HWND top = GetWindow(anyTopLevel, GW_HWNDFIRST); top != nullptr; top = GetWindow(top, GW_HWNDNEXT))
    if (auto* dialog =
            dynamic_cast<Pollux::Audio::Plugin::CPluginSettingsDialog*>(Pollux::GUI::GetWindowForHandle(top)))
      return dialog;
  return nullptr;
}

// A right click at a point of the editor's skin chooses the item of the
// editor's menu with that text ("Preset Settings...", "Global Settings...");
// the settings dialog it opens waits past kModalEndMs, and then the user
// presses Ok if it still shows. Returns whether the dialog showed.
inline bool OpenSettingsAndPressOkLater(CModalCallDriver& test, HWND anyTopLevel, POINT at, const std::string& item) {
  using Win32TestDriver::ModalAnswer;
  using Win32TestDriver::ModalKind;
  // The item's position among the menu's own lines (a sub-menu's are indented).
  Win32TestDriver::SetModalResponder([item](const Win32TestDriver::ModalCall& call, ModalAnswer& answer) {
    if (call.kind != ModalKind::PopupMenu) return false;
    std::istringstream lines(call.text);
    int position = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.compare(0, 2, "  ") == 0) continue;
      if (line == item) {
        answer = ModalAnswer{ModalKind::PopupMenu, 0, std::to_string(position), ""};
        return true;
      }
      ++position;
    }
    return false;
  });
  bool shown = false;
  for (uint32_t t = 0; t < kModalEndMs + 20; t += 10)
    Win32TestDriver::QueueIdleStep([anyTopLevel, &shown] {
      shown = shown || ShownSettingsDialog(anyTopLevel) != nullptr;
      Win32TestDriver::AdvanceVirtualClock(10);
    });
  Win32TestDriver::QueueIdleStep([anyTopLevel] {
    if (Pollux::Audio::Plugin::CPluginSettingsDialog* dialog = ShownSettingsDialog(anyTopLevel)) {
      const POINT ok = CentreOf(dialog->GetOkButton().GetHandle());
      Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, ok);
    }
  });
  Win32TestDriver::MovePointer(at);
  test.Advance(0);
  Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Right, at);
  test.Advance(0);
  Win32TestDriver::SetModalResponder(nullptr);
  Win32TestDriver::ClearIdleScripts();
  EXPECT_EQ(ShownSettingsDialog(anyTopLevel), nullptr);
  return shown;
}

// The skin: the widget at the root, or in each of two items of a
// collection (the second one's is used), P standing for the parameter.
inline std::string SkinOf(const SModalCallScene& scene, bool inItem) {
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

}  // namespace TestSupport
