// How the stand-in's modal calls take their answers from the test driver's
// script (testdriver/ModalScript.h).
#pragma once

#include "testdriver/ModalScript.h"

#include <functional>

namespace Win32StandIn {

// Records call and looks for its answer: the script's front answer when it is
// of the call's kind (taken), else the responder when the script is empty.
// accepts tells whether the answer is one this call can give; a refused
// answer fails the call. Returns whether the call was answered; answer then
// holds it. The record keeps the outcome.
bool AnswerModalCall(const Win32TestDriver::ModalCall& call,
                     const std::function<bool(const Win32TestDriver::ModalAnswer&)>& accepts,
                     Win32TestDriver::ModalAnswer& answer);

// Records a call that failed before it could take an answer (the script is
// left as it is).
void RecordRefusedModalCall(const Win32TestDriver::ModalCall& call);

// Dispatches the messages sent and posted to the calling thread, and those
// they send and post in turn, until none is left; paints, timers and WM_QUIT
// stay queued. What a modal call does first while the test driver asks it
// to pump (user/MessageQueue.cpp). Each message goes through the thread's
// message filters (CallMsgFilterA) first, as in the system's modal loops.
// No lock held.
void DispatchWaitingMessages();

// Serves the calling thread's queue as a modal loop waiting ms on the
// virtual clock: DispatchWaitingMessages, then each timer of the thread as
// the clock moves on to the moment it falls due (through the message
// filters too), until ms have passed (user/MessageQueue.cpp). No lock held.
void WaitOnVirtualClock(uint32_t ms);

}  // namespace Win32StandIn
