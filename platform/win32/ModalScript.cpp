#include "ModalCalls.h"

#include <windows.h>

#include "testdriver/Clock.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

namespace {

// An answer of the script and how long the user takes to give it.
struct ScriptedAnswer {
  Win32TestDriver::ModalAnswer answer;
  uint32_t waitMs = 0;
};

struct ScriptState {
  std::mutex mutex;
  std::deque<ScriptedAnswer> answers;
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

void ScriptModalAnswer(const ModalAnswer& answer) { ScriptModalAnswer(answer, 0); }

void ScriptModalAnswer(const ModalAnswer& answer, uint32_t waitMs) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().answers.push_back(ScriptedAnswer{answer, waitMs});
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
  // A call that pumps or waits is recorded when it shows, before the calls
  // that the messages served while it waits make; one that waits takes its
  // answer then.
  const bool pump = state.pump;
  size_t place = 0;
  uint64_t resets = 0;
  bool found = false;
  uint32_t waitMs = 0;
  bool recorded = false;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.answers.empty() && state.answers.front().waitMs > 0 && state.answers.front().answer.kind == call.kind) {
      answer = state.answers.front().answer;
      waitMs = state.answers.front().waitMs;
      state.answers.pop_front();
      found = true;
    }
    recorded = pump || found;
    if (recorded) {
      place = state.calls.size();
      resets = state.resets;
      state.calls.push_back(call);
    }
  }
  const bool waits = found && Win32TestDriver::IsVirtualClock();
  bool ownerGone = false;
  if (pump || waits) {
    DispatchWaitingMessages();
    if (waits) WaitOnVirtualClock(waitMs);
    ownerGone = call.owner != 0 && !IsWindow(reinterpret_cast<HWND>(call.owner));
  }
  Win32TestDriver::ModalResponder responder;
  if (!ownerGone && !found) {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.answers.empty()) {
      if (state.answers.front().answer.kind == call.kind) {
        answer = state.answers.front().answer;
        state.answers.pop_front();
        found = true;
      }
    } else {
      responder = state.responder;
    }
  }
  // The responder runs outside the lock: it may script further answers.
  if (!found && responder) found = responder(call, answer) && answer.kind == call.kind;
  const bool answered = found && !ownerGone && (waitMs == 0 || waits) &&
                        (answer.title.empty() || answer.title == call.title) && accepts(answer);

  Win32TestDriver::ModalCall record = call;
  record.answered = answered;
  record.code = answered ? answer.code : 0;
  record.answerText = answered ? answer.text : std::string();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (recorded && state.resets == resets) {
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
