// Test driver: the idle script. A test queues steps (inject input, advance
// the virtual clock, anything a callback does) for a thread; whenever that
// thread would block in WaitMessage or GetMessageA with nothing to read, it
// runs its next step instead, one step per wait, and looks at its queue
// again. A thread marked as never blocking that would wait with an empty
// script reports an endless wait at once instead of hanging. This is not
// the modal-answer script (ModalScript.h), which answers the stand-in's own
// modal calls; the two share nothing.
#pragma once

#include <windef.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Win32TestDriver {

// Appends a step to the calling thread's script, or to that of threadId.
void QueueIdleStep(std::function<void()> step);
void QueueIdleStepFor(DWORD threadId, std::function<void()> step);
// A step that advances the virtual clock by ms.
void QueueIdleAdvance(uint32_t ms);
// Steps not yet taken from the calling thread's script.
size_t CountIdleSteps();
// Forgets every thread's steps and never-blocking marks.
void ClearIdleScripts();

// Marks the calling thread (or threadId) as one that must never block.
void SetNeverBlocking(bool neverBlocks);
void SetNeverBlockingFor(DWORD threadId, bool neverBlocks);

// Called with a message saying which call would wait for ever. The default
// writes the message to standard error and aborts, which fails the test at
// once; a handler that returns makes the waiting call fail (GetMessageA
// answers -1, WaitMessage FALSE, with ERROR_TIMEOUT). An empty function
// restores the default.
using EndlessWaitHandler = std::function<void(const std::string& message)>;
void SetEndlessWaitHandler(EndlessWaitHandler handler);

}  // namespace Win32TestDriver
