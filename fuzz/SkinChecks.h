// What the skin fuzz targets check of a skin as it is shown, and the places
// their input can go to: every light widget answers its hit test, its size
// and its parent, which must list it once; every framework window under the
// skin window answers; the focus and capture of each adapter are widgets of
// its own tree. A broken invariant aborts (FuzzChecks.h).
#pragma once

#include "fuzz/FuzzChecks.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/services/WindowProperties.h"
#include "gui/widgets/WidgetAdapter.h"

#include <windows.h>

#include <memory>
#include <set>
#include <vector>

namespace FuzzSupport {

// Every framework window under window, depth first.
inline void CollectWindows(HWND window, std::vector<HWND>& windows) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    windows.push_back(child);
    CollectWindows(child, windows);
  }
}

// A light widget that takes the mouse and where it is on the screen.
struct CSkinTarget {
  Pollux::GUI::ILightWidget* widget;  // null for a window without light widgets
  HWND window;
  RECT place;
};

// Checks the tree under parent, widgets met on the way going to met and
// those that take the mouse to targets.
inline void CheckSkinTree(Pollux::GUI::ILightWidget& parent, Pollux::GUI::IInputManager* manager,
                          std::set<Pollux::GUI::ILightWidget*>& met, std::vector<CSkinTarget>& targets, HWND window) {
  using Pollux::GUI::ILightWidget;
  std::unique_ptr<Pollux::Containers::I2WaysIterator<ILightWidget>> child(parent.CreateChildIterator());
  for (child->Reset(); !child->IsDone(); child->Next()) {
    ILightWidget* widget = child->GetCurrent();
    Check(widget->GetParent() == &parent, "a child names another parent");
    Check(widget->GetInputManager() == manager, "a child answers another input manager");
    Check(met.insert(widget).second, "a widget is held twice");
    const Pollux::Core::C2DSize size = widget->GetSize();
    widget->HitTest(Pollux::Core::C2DPoint(size.width / 2, size.height / 2));
    if (widget->IsVisibleOnScreen() && widget->IsMouseSensitive() && size.width > 0 && size.height > 0) {
      const Pollux::Core::C2DPoint corner = Pollux::GUI::GetWidgetScreenPosition(*widget);
      targets.push_back(
          CSkinTarget{widget, window, RECT{corner.x, corner.y, corner.x + size.width, corner.y + size.height}});
    }
    CheckSkinTree(*widget, manager, met, targets, window);
  }
}

// Checks the whole skin under the skin window and answers the places input
// can go to, in the order they are found.
inline std::vector<CSkinTarget> CheckSkin(HWND skin) {
  using Pollux::GUI::ILightWidget;
  std::vector<CSkinTarget> targets;
  std::vector<HWND> windows;
  CollectWindows(skin, windows);
  std::set<ILightWidget*> met;
  for (HWND window : windows) {
    Pollux::GUI::IWidget* widget = Pollux::GUI::GetFrameworkWidget(window);
    if (widget == nullptr) continue;
    widget->GetSize();
    auto* adapter = dynamic_cast<Pollux::GUI::CLightWidgetAdapter*>(widget);
    if (adapter == nullptr || adapter->GetRootLightWidget() == nullptr) {
      RECT place;
      if (IsWindowVisible(window) && GetWindowRect(window, &place)) targets.push_back(CSkinTarget{nullptr, window, place});
      continue;
    }
    ILightWidget* root = adapter->GetRootLightWidget();
    Check(met.insert(root).second, "a root is held twice");
    Pollux::GUI::IInputManager* manager = root->GetInputManager();
    // A widget in a window of its own is the root of its tree.
    const Pollux::Core::C2DSize size = root->GetSize();
    if (root->IsVisibleOnScreen() && root->IsMouseSensitive() && size.width > 0 && size.height > 0) {
      const Pollux::Core::C2DPoint corner = Pollux::GUI::GetWidgetScreenPosition(*root);
      targets.push_back(
          CSkinTarget{root, window, RECT{corner.x, corner.y, corner.x + size.width, corner.y + size.height}});
    }
    CheckSkinTree(*root, manager, met, targets, window);
    if (manager != nullptr) {
      for (ILightWidget* held : {manager->GetFocus(), manager->GetCapture()}) {
        if (held == nullptr) continue;
        Check(met.count(held) == 1, "the focus or the capture is not a widget of the tree");
        Check(held->GetInputManager() == manager, "the focus or the capture answers another input manager");
      }
    }
  }
  return targets;
}

}  // namespace FuzzSupport
