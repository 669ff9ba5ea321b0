#include "ModalCalls.h"

#include <windows.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

namespace {

struct ScriptState {
  std::mutex mutex;
  std::deque<Win32TestDriver::ModalAnswer> answers;
  std::vector<Win32TestDriver::ModalCall> calls;
  // Counts the resets, so that a call knows whether its place in the record
  // is still its own.
  uint64_t resets = 0;
  Win32TestDriver::ModalResponder responder;
  std::atomic<bool> pump{false};
};

// Never destroyed: a modal call may still come from a thread ending at exit.
ScriptState& State() {
  static ScriptState* state = new ScriptState;
  return *state;
}

}  // namespace

namespace Win32TestDriver {

void ScriptModalAnswer(const ModalAnswer& answer) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().answers.push_back(answer);
}

void ScriptMessageBoxAnswer(int buttonId, const std::string& title) {
  ModalAnswer answer;
  answer.kind = ModalKind::MessageBox;
  answer.code = buttonId;
  answer.title = title;
  ScriptModalAnswer(answer);
}

size_t CountScriptedAnswers() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().answers.size();
}

std::vector<ModalCall> GetModalCalls() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().calls;
}

void ResetModalScript() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().answers.clear();
  State().calls.clear();
  ++State().resets;
  State().pump = false;
}

void SetModalCallsPump(bool pump) { State().pump = pump; }

void SetModalResponder(ModalResponder responder) {
  ModalResponder old;
  std::lock_guard<std::mutex> lock(State().mutex);
  old.swap(State().responder);
  State().responder = std::move(responder);
}

}  // namespace Win32TestDriver

namespace Win32StandIn {

bool AnswerModalCall(const Win32TestDriver::ModalCall& call,
                     const std::function<bool(const Win32TestDriver::ModalAnswer&)>& accepts,
                     Win32TestDriver::ModalAnswer& answer) {
  ScriptState& state = State();
  // A call that pumps is recorded when it shows, before the calls that the
  // messages served while it waits make.
  const bool pump = state.pump;
  size_t place = 0;
  uint64_t resets = 0;
  bool ownerGone = false;
  if (pump) {
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      place = state.calls.size();
      resets = state.resets;
      state.calls.push_back(call);
    }
    DispatchWaitingMessages();
    ownerGone = call.owner != 0 && !IsWindow(reinterpret_cast<HWND>(call.owner));
  }
  Win32TestDriver::ModalResponder responder;
  bool found = false;
  if (!ownerGone) {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.answers.empty()) {
      if (state.answers.front().kind == call.kind) {
        answer = state.answers.front();
        state.answers.pop_front();
        found = true;
      }
    } else {
      responder = state.responder;
    }
  }
  // The responder runs outside the lock: it may script further answers.
  if (!found && responder) found = responder(call, answer) && answer.kind == call.kind;
  const bool answered = found && (answer.title.empty() || answer.title == call.title) && accepts(answer);

  Win32TestDriver::ModalCall record = call;
  record.answered = answered;
  record.code = answered ? answer.code : 0;
  record.answerText = answered ? answer.text : std::string();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (pump && state.resets == resets) {
    state.calls[place] = std::move(record);
  } else {
    state.calls.push_back(std::move(record));
  }
  return answered;
}

void RecordRefusedModalCall(const Win32TestDriver::ModalCall& call) {
  Win32TestDriver::ModalCall record = call;
  record.answered = false;
  record.code = 0;
  record.answerText.clear();
  std::lock_guard<std::mutex> lock(State().mutex);
  State().calls.push_back(std::move(record));
}

}  // namespace Win32StandIn
