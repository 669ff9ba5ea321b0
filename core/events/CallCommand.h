// A command that runs a callable (a lambda, typically), for handing a piece
// of work to a thread invoker as an owned command.
#pragma once

#include <utility>

#include "core/events/Command.h"

namespace Pollux {
namespace Core {

template <class F>
class TCallCommand : public ICommand {
 public:
  explicit TCallCommand(F call) : m_call(std::move(call)) {}
  void Execute() override { m_call(); }

 private:
  F m_call;
};

// A new command; the caller (or the invoker it is handed to) owns it.
template <class F>
ICommand* MakeCallCommand(F call) {
  return new TCallCommand<F>(std::move(call));
}

}  // namespace Core
}  // namespace Pollux
