// The about box's window: a small tool window that shows the plug-in data
// folder's about skin, filled with constants about the software and the
// editor's skin. The skin closes it through its action "CloseWindow";
// Escape closes it too. It always fits its client area to the skin.
#pragma once

#include "core/events/Command.h"
#include "dsp/descriptions/ProductInfo.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/windows/Window.h"
#include "skin/window/GUISkinWindow.h"

namespace Pollux {
namespace AppEngine {

class CGUISkinAboutDialog : public GUI::CWindow, public GUI::CWidgetEventsTarget {
 public:
  // The constants the about skin can use.
  static constexpr const char* kSoftwareName = "SOFTWARE_NAME";
  static constexpr const char* kSoftwareVersion = "SOFTWARE_VERSION";
  static constexpr const char* kSoftwareCopyright = "SOFTWARE_COPYRIGHT";
  static constexpr const char* kSoftwareComment = "SOFTWARE_COMMENT";
  // The action through which the skin closes the window.
  static constexpr const char* kCloseWindowId = "CloseWindow";

  // No native window yet; the skin is read when the window is created.
  explicit CGUISkinAboutDialog(const char* aboutSkinPath);
  CGUISkinAboutDialog(const CGUISkinAboutDialog&) = delete;
  CGUISkinAboutDialog& operator=(const CGUISkinAboutDialog&) = delete;
  ~CGUISkinAboutDialog() override;

  // A frame window with the tool-window style, owned by the given window;
  // true when the about skin loaded into it (else no window is left).
  bool Create(HWND owner) override;
  GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }

  // The product facts the skin's "SOFTWARE_" constants show (a copy).
  void SetProductInfo(const DataModel::Objects::IConstProductInfo& info);
  // A constant of the about skin, replacing an earlier one of that name.
  void SetConstant(const char* name, const char* text);
  // Runs until the window is gone, the owner disabled meanwhile; returns at
  // once without window.
  void RunModal() { CWindow::RunModal(true); }

  CGUISkinWindow& GetSkinWindow() { return m_skinWindow; }

  // The create event: Escape closes, the title is set, the constants and
  // "CloseWindow" go into the skin, and the skin loads into the content
  // widget; false (the window is not made) without content or skin.
  bool OnCreate(const GUI::IWindowCreateEvent& event) override;

 private:
  void OnSkinSizeChanged();
  void CloseNow();

  Core::CCharString m_aboutSkinPath;
  DataModel::Objects::CProductInfo m_productInfo;
  Core::TCommand<CGUISkinAboutDialog> m_skinSizeListener;
  Core::TCommand<CGUISkinAboutDialog> m_closeCommand;
  CGUISkinWindow m_skinWindow;
};

}  // namespace AppEngine
}  // namespace Pollux
