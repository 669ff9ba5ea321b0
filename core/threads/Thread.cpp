/*
 * Starts native threads through a heap block that carries the entry function, its argument and a
 * shared id cell, so the new thread does not need the CThread object. The free helpers work from a
 * thread id instead, opening a handle for the one operation and closing it again.
 */
#include "core/threads/Thread.h"

#include <cmath>

namespace Pollux {
namespace System {

struct CThread::StartBlock {
  EntryFunction entry;
  void* user;
  std::shared_ptr<std::atomic<DWORD>> threadId;
};

CThread::CThread(EntryFunction entry, void* user, bool startNow)
    : m_user(user), m_entry(entry), m_threadId(std::make_shared<std::atomic<DWORD>>(0)) {
  if (startNow) CThread::Start();
}

CThread::~CThread() {
  if (m_handle != nullptr) CloseHandle(m_handle);
}

DWORD CThread::ThreadStartRoutine(LPVOID parameter) {
  // The new thread owns the block from here, and the early returns free it too.
  std::unique_ptr<StartBlock> block(static_cast<StartBlock*>(parameter));
  if (!block) return 0;
  block->threadId->store(::GetCurrentThreadId());
  if (block->entry == nullptr) return 0;
  return block->entry(block->user) ? 1 : 0;
}

HANDLE CThread::Start() {
  if (m_handle != nullptr) {
    CloseHandle(m_handle);
    m_handle = nullptr;
  }
  // A fresh id cell: a thread started earlier keeps writing to its own.
  m_threadId = std::make_shared<std::atomic<DWORD>>(0);
  auto* block = new StartBlock{m_entry, m_user, m_threadId};
  DWORD id = 0;
  m_handle = CreateThread(nullptr, 0, &CThread::ThreadStartRoutine, block, 0, &id);
  if (m_handle == nullptr) {
    // No thread was created to take the block over, so it is still ours to free.
    delete block;
    return nullptr;
  }
  // The new thread may not have run yet; storing the same id here makes GetThreadId valid as soon
  // as Start returns.
  m_threadId->store(id);
  return m_handle;
}

bool CThread::Terminate() { return TerminateThread(m_handle, 0) != FALSE; }

DWORD CThread::Wait(DWORD milliseconds) { return WaitForSingleObject(m_handle, milliseconds); }

DWORD CThread::GetThreadId() { return m_threadId->load(); }

bool CThread::IsCurrentThread() {
  const DWORD id = m_threadId->load();
  return id != 0 && id == ::GetCurrentThreadId();
}

void WaitForThreadEnd(DWORD threadId) {
  HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, threadId);
  if (thread == nullptr) return;
  // Must not be reached with the caller's own id, which would wait forever;
  // CMessageLoop::JoinOwnThread checks for that first.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

bool AreThreadIdsEqual(DWORD a, DWORD b) { return a == b; }

int NormalizedThreadPriority(float priority) {
  // Tested first because NaN passes both clamping comparisons unchanged and has no defined
  // conversion to int.
  if (std::isnan(priority)) return THREAD_PRIORITY_NORMAL;
  if (priority > 1.0f) priority = 1.0f;
  if (priority < 0.0f) priority = 0.0f;
  // Truncation makes the top step narrow: 0.5 gives 3 (normal), 0.99 gives 5.94 and so 5
  // (highest), and 6 needs a full 1.0.
  switch (static_cast<int>(priority * 6.0f)) {
    case 0:
      return THREAD_PRIORITY_IDLE;
    case 1:
      return THREAD_PRIORITY_LOWEST;
    case 2:
      return THREAD_PRIORITY_BELOW_NORMAL;
    case 3:
      return THREAD_PRIORITY_NORMAL;
    case 4:
      return THREAD_PRIORITY_ABOVE_NORMAL;
    case 5:
      return THREAD_PRIORITY_HIGHEST;
    case 6:
      return THREAD_PRIORITY_TIME_CRITICAL;
    default:
      return THREAD_PRIORITY_NORMAL;
  }
}

bool SetThreadPriorityNormalized(DWORD threadId, float priority) {
  HANDLE thread = OpenThread(THREAD_SET_INFORMATION, FALSE, threadId);
  if (thread == nullptr) return false;
  const bool accepted = SetThreadPriority(thread, NormalizedThreadPriority(priority)) != FALSE;
  CloseHandle(thread);
  return accepted;
}

}  // namespace System
}  // namespace Pollux
