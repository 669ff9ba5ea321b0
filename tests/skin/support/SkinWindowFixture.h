// A host window of 300 x 200 with a skin window loaded from a skin text
// (or loaded again into the same skin window, the host window made again
// when it went), pictures in a scratch folder (k.bmp: a 20 x 80 strip of four looks), the
// virtual clock running; and what the tests of skins under input read back:
// the skin's parameters, the light widgets it shows (each tree checked
// whole), the last widget that takes the mouse and the windows under the
// host.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gui/lightwidgets/LightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/services/WindowProperties.h"
#include "gui/widgets/AdapterRegistry.h"
#include "gui/widgets/WidgetAdapter.h"
#include "skin/model/ObjectLookup.h"
#include "skin/window/GUISkinWindow.h"
#include "testdriver/Clock.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/ModalScript.h"
#include "testdriver/Paths.h"
#include "testdriver/User.h"
#include "tests/support/BmpFiles.h"

namespace Tests {

using Pollux::AppEngine::CGUISkinWindow;
using Pollux::GUI::ILightWidget;

HINSTANCE const kSkinWindowHostInstance = reinterpret_cast<HINSTANCE>(0x9A31);
constexpr char kSkinWindowHostClass[] = "SkinWindowTestHost";

inline LRESULT CALLBACK SkinWindowHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

inline void Pump() {
  MSG msg;
  for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageA(&msg);
}

// The pointer comes to at, then the wheel turns one notch down there.
inline void WheelDownAt(POINT at) {
  Win32TestDriver::MovePointer(POINT{at.x, at.y - 1});
  Pump();
  Win32TestDriver::MovePointer(at);
  Pump();
  Win32TestDriver::TurnWheel(-WHEEL_DELTA, at);
  Pump();
}

// Every framework window under window, depth first.
inline void CollectWindows(HWND window, std::vector<HWND>& windows) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    windows.push_back(child);
    CollectWindows(child, windows);
  }
}

// The light widgets of one tree, checking on the way that each child names
// its parent, belongs to the tree's input manager and is met once.
inline void CollectTree(ILightWidget& parent, Pollux::GUI::IInputManager* manager, std::vector<ILightWidget*>& widgets,
                        std::set<ILightWidget*>& met) {
  std::unique_ptr<Pollux::Containers::I2WaysIterator<ILightWidget>> child(parent.CreateChildIterator());
  for (child->Reset(); !child->IsDone(); child->Next()) {
    ILightWidget* widget = child->GetCurrent();
    EXPECT_EQ(widget->GetParent(), &parent);
    EXPECT_EQ(widget->GetInputManager(), manager);
    EXPECT_TRUE(met.insert(widget).second) << "a widget is held twice";
    widgets.push_back(widget);
    CollectTree(*widget, manager, widgets, met);
  }
}

// A host window with a skin window of 300 x 200 in it; pictures in a
// scratch folder. The virtual clock runs.
class CSkinWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::ResetModalScript();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &SkinWindowHostProc;
    wc.hInstance = kSkinWindowHostInstance;
    wc.lpszClassName = kSkinWindowHostClass;
    RegisterClassA(&wc);
    MakeHost();
    ASSERT_NE(Pollux::GUI::GetWidgetForWindow(host), nullptr);
    ASSERT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/k.bmp", Tests::MakeGreyBmp(20, 80)));
  }
  void TearDown() override {
    window.reset();
    DestroyWindow(host);
    Pollux::GUI::ReleaseRegisteredAdapters();
    UnregisterClassA(kSkinWindowHostClass, kSkinWindowHostInstance);
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::ClearIdleScripts();
    Win32TestDriver::UseVirtualClock(false);
  }

  bool Load(const std::string& skin, const Pollux::AppEngine::SSkinLimits& limits = Pollux::AppEngine::SSkinLimits()) {
    EXPECT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/skin.xml", skin));
    window.reset(new CGUISkinWindow);
    window->SetSkinLimits(limits);
    window->SetSize(Pollux::Core::C2DSize(300, 200));
    const std::string path = scratch.WindowsPath() + "\\skin.xml";
    const bool loaded = window->LoadSkin(Pollux::GUI::GetWidgetForWindow(host), path.c_str(), true);
    Pump();
    return loaded;
  }
  // The skin loaded again into the same skin window, in a new host window
  // when the last one went.
  bool LoadAgain(const std::string& skin) {
    if (host == nullptr) MakeHost();
    EXPECT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/again.xml", skin));
    const std::string path = scratch.WindowsPath() + "\\again.xml";
    const bool loaded = window->LoadSkin(Pollux::GUI::GetWidgetForWindow(host), path.c_str(), true);
    Pump();
    return loaded;
  }
  Pollux::DataModel::ICaptureParam* Param(const char* id) {
    auto& model = dynamic_cast<Pollux::AppEngine::CSkinModel&>(window->GetSkinUI().GetSkinModel());
    return Pollux::AppEngine::GetObjectAs<Pollux::DataModel::ICaptureParam>(model.GetObjects(), id, false);
  }
  // Every light widget the skin shows, each tree checked whole.
  std::vector<ILightWidget*> Widgets() {
    std::vector<HWND> windows;
    CollectWindows(host, windows);
    std::vector<ILightWidget*> widgets;
    std::set<ILightWidget*> met;
    for (HWND each : windows) {
      auto* adapter = dynamic_cast<Pollux::GUI::CLightWidgetAdapter*>(Pollux::GUI::GetFrameworkWidget(each));
      if (adapter == nullptr || adapter->GetRootLightWidget() == nullptr) continue;
      ILightWidget* root = adapter->GetRootLightWidget();
      widgets.push_back(root);
      met.insert(root);
      CollectTree(*root, root->GetInputManager(), widgets, met);
    }
    return widgets;
  }
  // The centre on the screen of the last widget that takes the mouse
  // (lowest, then rightmost).
  POINT LastCentre() {
    ILightWidget* last = nullptr;
    POINT lastCorner{-1, -1};
    for (ILightWidget* widget : Widgets()) {
      if (!widget->IsMouseSensitive() || !widget->IsVisible()) continue;
      const Pollux::Core::C2DPoint corner = Pollux::GUI::GetWidgetScreenPosition(*widget);
      if (corner.y > lastCorner.y || (corner.y == lastCorner.y && corner.x > lastCorner.x)) {
        last = widget;
        lastCorner = POINT{corner.x, corner.y};
      }
    }
    EXPECT_NE(last, nullptr);
    if (last == nullptr) return POINT{0, 0};
    const Pollux::Core::C2DSize size = last->GetSize();
    return POINT{lastCorner.x + size.width / 2, lastCorner.y + size.height / 2};
  }
  // The lines of the boxes the skin window showed (its reports), those
  // that hold the text given, or with atStart those that begin with it.
  static std::vector<std::string> ReportedLines(const char* holding, bool atStart = false) {
    std::vector<std::string> lines;
    for (const auto& call : Win32TestDriver::GetModalCalls()) {
      std::istringstream text(call.text);
      for (std::string line; std::getline(text, line);) {
        const size_t at = line.find(holding);
        if (at != std::string::npos && (!atStart || at == 0)) lines.push_back(line);
      }
    }
    return lines;
  }
  // The windows under the host, or those of them that show.
  size_t CountWindows(bool visibleOnly = false) {
    std::vector<HWND> windows;
    CollectWindows(host, windows);
    return std::count_if(windows.begin(), windows.end(),
                         [visibleOnly](HWND each) { return !visibleOnly || IsWindowVisible(each); });
  }

  // The host window, of 300 x 200, shown.
  void MakeHost() {
    host = CreateWindowExA(0, kSkinWindowHostClass, "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                           kSkinWindowHostInstance, nullptr);
  }

  Win32TestDriver::ScratchFolder scratch;
  HWND host = nullptr;
  // Its owner lets go of it as the editor does (CSkinWindowDeleter).
  std::unique_ptr<CGUISkinWindow, Pollux::AppEngine::CSkinWindowDeleter> window;
};

}  // namespace Tests
