// Top-level windows that create their own native window from one of the
// framework's window classes: they map messages to events and targets, move
// the keyboard focus with Tab, click the default button on Return, close on
// Escape when asked, and run a modal message loop.
#pragma once

#include "gui/interfaces/NativeTargets.h"
#include "gui/windows/WindowBase.h"

namespace Pollux {
namespace GUI {

// The class procedure of the framework's window classes: at WM_CREATE it
// attaches the window object given as creation parameter and lets it handle
// the message; everything else goes to DefWindowProcA.
LRESULT CALLBACK InitialWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The class names: the framework module's handle ("%p") and a fixed suffix.
Core::CCharString GetFrameWindowClassName();
Core::CCharString GetDialogWindowClassName();

class CWindow : public CWindowBase, public virtual ICreatableWindow {
 public:
  CWindow();

  // Messages to events and targets; Tab moves the focus.
  void HandleNativeEvent(INativeEvent& event) override;

  // IChildCreate: Create owned by the window or by the widget's window.
  bool CreateInWindow(IWindow& window) override;
  bool CreateInWidget(IWidget* parent) override;
  // Without host widget false; else the window moves by the light widget's
  // place in its host and is created owned by the host's window.
  bool CreateInLightWidget(ILightWidget& lightWidget) override;

  // The receivers of the window's events; by default they hand events back
  // to the window's default processing. A keyboard target other than the
  // default one receives every key (WM_GETDLGCODE answers DLGC_WANTALLKEYS).
  virtual IWidgetEventsTarget& GetEventsTarget() { return m_eventsTarget; }
  virtual IKeyboardTarget& GetKeyboardTarget() { return m_keyboardTarget; }

  // Create the native window, after destroying one that exists; true when a
  // window exists afterwards. The frame and tool windows use the frame
  // window class (window background), dialogs the dialog class (button face).
  bool CreateFrameWindow(HWND owner, DWORD style, DWORD extendedStyle);
  bool CreateDialogWindow(HWND owner, DWORD style);
  bool CreateToolWindow(HWND owner);

  // Runs the thread's messages until the window no longer exists. With
  // disableOwner, the owner is disabled meanwhile, then given back its
  // enabled state and the focus. A WM_QUIT ends the loop and is posted again
  // for the caller's loop. A window destroyed while the thread waits (a
  // click sent to one of its buttons) ends the wait too (CModalWait).
  void RunModal(bool disableOwner);
  // Tab moves the focus backward through the z-order of the focused
  // window's siblings, Shift+Tab forward, to the next enabled window with
  // WS_TABSTOP, wrapping around.
  void FocusNextTabStop();

 private:
  bool CreateWithClass(const Core::CCharString& className, int background, HWND owner, DWORD style,
                       DWORD extendedStyle);

  CNativeWidgetEventsHandler m_eventsTarget;
  CNativeKeyboardTarget m_keyboardTarget;
};

// Places a window centred over its owner, or over the screen without owner;
// a negative coordinate becomes 0.
void CenterWindow(IObject& window);

}  // namespace GUI
}  // namespace Pollux
