// The thread invoker of a window or widget: commands travel as the private
// message to the owner's own native window and run inside its message
// handling, on its thread.
#pragma once

#include "core/threads/Win32ThreadInvokerBase.h"

namespace Pollux {
namespace GUI {

// Makes no window of its own. Without a target window it refuses commands
// (false; an owned command is deleted).
//
// The owner's side: when it attaches to its native window it calls
// SetWindow(handle); its message filter hands kInvokeMessage to RunPosted
// (wParam, lParam) when its GetThreadInvoker is this invoker and, when that
// reports a command ran, sets the result 0 and stops normal handling (a
// record discarded meanwhile runs nothing, and its message takes normal
// handling); when it detaches (WM_NCDESTROY or its destructor) it calls
// SetWindow(nullptr) and then DiscardPending, so commands still pending are
// deleted without running.
class CWin32WindowThreadInvoker : public CWin32ThreadInvokerBase {
 public:
  CWin32WindowThreadInvoker() : CWin32ThreadInvokerBase(nullptr) {}
};

}  // namespace GUI
}  // namespace Pollux
