// The library's modal loops on a thread: its menus, message boxes, file
// dialogs and modal windows each run inside a scope. A loop serves the
// thread's queue while it waits for the user, so work posted to the thread
// may run inside one, below the command that opened it; work that must not
// (a reload of the skin that command belongs to) waits until the outermost
// loop has returned.
//
// Each thread has its own loops; the calling thread only.
#pragma once

#include "core/events/Command.h"

namespace Pollux {
namespace GUI {

class CModalLoopScope {
 public:
  CModalLoopScope();
  // Leaving the thread's outermost scope runs what waits for it, in the
  // order it was handed over.
  ~CModalLoopScope();
  CModalLoopScope(const CModalLoopScope&) = delete;
  CModalLoopScope& operator=(const CModalLoopScope&) = delete;
};

// Whether one of the library's modal loops runs on the calling thread.
bool IsInModalLoop();

// Runs the command (owned) once the calling thread's outermost modal loop
// has returned, or at once when none runs. A command still waiting when the
// thread ends is destroyed without running.
void RunAfterModalLoops(Core::ICommand* command);

}  // namespace GUI
}  // namespace Pollux
