/*
 * Gives a thread invoker a hidden window whose procedure turns each private message into a
 * RunPosted call on the window's thread. SetParentWindow registers the class, creates the window
 * with the invoker as creation parameter and makes it the base class's target. The window
 * procedure keeps that pointer in the window's user data and reads it back for each private
 * message.
 */
#include "core/threads/Win32ThreadInvoker.h"

#include "core/system/ActivationContext.h"
#include "core/system/ModulePath.h"
#include "core/threads/DispatchScope.h"
#include "core/threads/Win32WindowClassManager.h"

#include <cstdio>

namespace Pollux {
namespace GUI {

namespace {

const char kClassNameSuffix[] = "::_Pollux_GUI_ThreadInvokerWindow64_";

LRESULT CALLBACK InvokerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  } else if (message == CWin32ThreadInvokerBase::kInvokeMessage) {
    if (auto* invoker = reinterpret_cast<CWin32ThreadInvokerBase*>(GetWindowLongPtrA(window, GWLP_USERDATA))) {
      const Core::CDispatchScope dispatch;
      invoker->RunPosted(wParam, lParam);
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The module that holds the framework.
HINSTANCE SystemModule() {
  CoreUtilities::ModulePath module;
  CoreUtilities::ConstructModulePath(module);
  return CoreUtilities::GetModulePathHandle(module);
}

}  // namespace

void CWin32ThreadInvoker::GetWindowClassName(char* buffer, size_t size) {
  snprintf(buffer, size, "%p%s", static_cast<void*>(SystemModule()), kClassNameSuffix);
}

CWin32ThreadInvoker::CWin32ThreadInvoker(HWND parent) : CWin32ThreadInvokerBase(nullptr), m_hiddenWindow(nullptr) {
  SetParentWindow(parent);
}

CWin32ThreadInvoker::~CWin32ThreadInvoker() { DestroyHiddenWindow(); }

void CWin32ThreadInvoker::DestroyHiddenWindow() {
  // The target goes first, so that no new command is accepted for a window about to disappear.
  SetWindow(nullptr);
  if (!m_hiddenWindow) return;
  // Messages still on their way find no invoker, even if the window outlives
  // this object (destroyed from a thread that does not own it).
  SetWindowLongPtrA(m_hiddenWindow, GWLP_USERDATA, 0);
  DestroyWindow(m_hiddenWindow);
  m_hiddenWindow = nullptr;
}

void CWin32ThreadInvoker::SetParentWindow(HWND parent) {
  DestroyHiddenWindow();
  if (!parent) return;

  // A 64-bit "%p" takes 16 digits, the suffix 36 characters and the terminator one: 53 of the 96
  // bytes.
  char className[96];
  GetWindowClassName(className, sizeof(className));
  const HINSTANCE module = SystemModule();
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = &InvokerWindowProc;
  windowClass.hInstance = module;
  windowClass.lpszClassName = className;
  // The result is ignored because a second invoker finds the class already registered, and
  // creating the window works with that class.
  GetWindowClassManager().RegisterWindowClass(windowClass);

  // The window procedure casts the raw pointer back to the base class, so it must be converted to
  // exactly that type before it becomes a void pointer.
  CWin32ThreadInvokerBase* self = this;
  m_hiddenWindow = System::CallInActivationContext(
      [&] { return CreateWindowExA(0, className, "", WS_DISABLED, 0, 0, 0, 0, parent, nullptr, module, self); });
  SetWindow(m_hiddenWindow);
}

void CWin32ThreadInvoker::EnsureWindow(HWND parent) {
  // An existing hidden window stays under its old parent, even when another parent is passed.
  if (!m_hiddenWindow || !parent) SetParentWindow(parent);
}

}  // namespace GUI
}  // namespace Pollux
