// A GUI thread invoker with a hidden window of its own.
#pragma once

#include "core/threads/Win32ThreadInvokerBase.h"

namespace Pollux {
namespace GUI {

// Creates a hidden, disabled window owned by the given parent window, on the
// constructing thread, and delivers its commands through it: commands run on
// the thread that created the invoker (the GUI thread).
class CWin32ThreadInvoker : public CWin32ThreadInvokerBase {
 public:
  explicit CWin32ThreadInvoker(HWND parent);
  ~CWin32ThreadInvoker() override;

  // With a parent, (re)creates the hidden window under it and makes it the
  // target; with null, destroys the hidden window and clears the target.
  void SetParentWindow(HWND parent);
  // SetParentWindow(parent) when there is no hidden window yet or parent is null.
  void EnsureWindow(HWND parent);
  HWND GetHiddenWindow() const { return m_hiddenWindow; }

  // The class name of the hidden window: the module handle ("%p") followed by
  // "::_Pollux_GUI_ThreadInvokerWindow64_".
  static void GetWindowClassName(char* buffer, size_t size);

 private:
  void DestroyHiddenWindow();

  HWND m_hiddenWindow;
};

}  // namespace GUI
}  // namespace Pollux
