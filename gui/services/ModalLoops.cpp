#include "gui/services/ModalLoops.h"

#include <memory>
#include <utility>
#include <vector>

namespace Pollux {
namespace GUI {

namespace {

struct CThreadLoops {
  int depth = 0;
  std::vector<std::unique_ptr<Core::ICommand>> waiting;
};

CThreadLoops& Loops() {
  thread_local CThreadLoops loops;
  return loops;
}

}  // namespace

CModalLoopScope::CModalLoopScope() { ++Loops().depth; }

CModalLoopScope::~CModalLoopScope() {
  CThreadLoops& loops = Loops();
  if (--loops.depth > 0) return;
  // What these commands start may hand over more; that waits for its own turn.
  std::vector<std::unique_ptr<Core::ICommand>> due;
  due.swap(loops.waiting);
  for (const auto& command : due) command->Execute();
}

bool IsInModalLoop() { return Loops().depth > 0; }

void RunAfterModalLoops(Core::ICommand* command) {
  std::unique_ptr<Core::ICommand> held(command);
  if (!held) return;
  if (IsInModalLoop()) {
    Loops().waiting.push_back(std::move(held));
  } else {
    held->Execute();
  }
}

}  // namespace GUI
}  // namespace Pollux
