#include "core/threads/DispatchScope.h"

#include <windows.h>

namespace Pollux {
namespace Core {

namespace {

struct CThreadDispatches {
  int depth = 0;
  int teardowns = 0;
  // Counts the dispatches and nested loops begun.
  uint64_t moment = 0;
  // The moment the current span began (CDispatchScope::Span).
  uint64_t span = 0;
  // The innermost nested loop waiting; each links to the one it runs in.
  const CNestedLoopScope* innermostLoop = nullptr;
  // The message filter the outermost loop installed.
  HHOOK loopSteps = nullptr;
  // The holders waiting, oldest first.
  CDeferredRelease* first = nullptr;
  CDeferredRelease* last = nullptr;
};

CThreadDispatches& ThreadDispatches() {
  thread_local CThreadDispatches dispatches;
  return dispatches;
}

}  // namespace

CDispatchScope::CDispatchScope(bool inner) : m_inner(inner) {
  CThreadDispatches& dispatches = ThreadDispatches();
  m_outerSpan = dispatches.span;
  const CNestedLoopScope* loop = dispatches.innermostLoop;
  const bool spans = dispatches.depth == 0 || (loop != nullptr && loop->m_depth == dispatches.depth);
  ++dispatches.depth;
  m_began = ++dispatches.moment;
  if (spans) dispatches.span = m_began;
}

CDispatchScope::~CDispatchScope() {
  CThreadDispatches& dispatches = ThreadDispatches();
  // The release below runs within this dispatch's span still; what follows
  // it runs in the span around.
  struct CSpanBack {
    CThreadDispatches& dispatches;
    uint64_t span;
    ~CSpanBack() { dispatches.span = span; }
  } spanBack{dispatches, m_outerSpan};
  if (dispatches.first == nullptr || m_inner) {
    --dispatches.depth;
    return;
  }
  if (dispatches.depth > 1) {
    // Nothing further out was called after this dispatch began, nor, when a
    // nested loop serves it, after the loop began; but code of the loop's
    // own level may have opened it, and what that level put aside waits.
    uint64_t since = m_began;
    uint64_t keepLoop = 0;
    const CNestedLoopScope* loop = dispatches.innermostLoop;
    if (loop != nullptr && loop->m_depth == dispatches.depth - 1) since = keepLoop = loop->m_began;
    // A release may make and remove holders: each time one releases
    // anything the list is walked again from its start.
    for (CDeferredRelease* holder = dispatches.first; holder != nullptr;) {
      holder = holder->ReleaseMadeSince(since, keepLoop) ? dispatches.first : holder->m_next;
    }
    --dispatches.depth;
    return;
  }
  // The release stays inside this dispatch: the dispatches its destructors
  // make (a window destroyed) end without releasing anything of what waits
  // here, and what they put aside joins this release.
  while (CDeferredRelease* holder = dispatches.first) {
    dispatches.first = holder->m_next;
    if (dispatches.first != nullptr) {
      dispatches.first->m_previous = nullptr;
    } else {
      dispatches.last = nullptr;
    }
    holder->m_next = nullptr;
    holder->m_waiting = false;
    holder->ReleaseDeferred();
  }
  --dispatches.depth;
}

bool CDispatchScope::IsDispatching() { return ThreadDispatches().depth > 0; }

bool CDispatchScope::PutsAside() {
  const CThreadDispatches& dispatches = ThreadDispatches();
  return dispatches.depth > 0 && dispatches.teardowns == 0;
}

uint64_t CDispatchScope::Now() { return ThreadDispatches().moment; }

uint64_t CDispatchScope::Span() { return ThreadDispatches().span; }

namespace {

// Each message a loop of the thread is about to serve is a step of the
// innermost one.
LRESULT CALLBACK OnLoopMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0) CNestedLoopScope::Step();
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

CNestedLoopScope::CNestedLoopScope()
    : m_depth(ThreadDispatches().depth),
      m_began(++ThreadDispatches().moment),
      m_outer(ThreadDispatches().innermostLoop),
      m_outerSpan(ThreadDispatches().span) {
  CThreadDispatches& dispatches = ThreadDispatches();
  dispatches.innermostLoop = this;
  if (m_outer == nullptr) dispatches.loopSteps = SetWindowsHookExA(WH_MSGFILTER, &OnLoopMessage, nullptr, GetCurrentThreadId());
}

CNestedLoopScope::~CNestedLoopScope() {
  CThreadDispatches& dispatches = ThreadDispatches();
  dispatches.innermostLoop = m_outer;
  dispatches.span = m_outerSpan;
  if (m_outer == nullptr && dispatches.loopSteps != nullptr) {
    UnhookWindowsHookEx(dispatches.loopSteps);
    dispatches.loopSteps = nullptr;
  }
}

uint64_t CNestedLoopScope::OwnLevelBegan() {
  const CThreadDispatches& dispatches = ThreadDispatches();
  const CNestedLoopScope* loop = dispatches.innermostLoop;
  if (loop == nullptr || dispatches.depth != loop->m_depth || dispatches.teardowns != 0) return 0;
  return loop->m_began;
}

void CNestedLoopScope::Step() {
  const uint64_t began = OwnLevelBegan();
  if (began == 0) return;
  CThreadDispatches& dispatches = ThreadDispatches();
  // A release may make and remove holders: each time one releases anything
  // the list is walked again from its start.
  for (CDeferredRelease* holder = dispatches.first; holder != nullptr;)
    holder = holder->ReleaseMadeSince(began, 0) ? dispatches.first : holder->m_next;
  // What the loop's own level runs from here on is a span of its own.
  dispatches.span = ++dispatches.moment;
}

CTeardownScope::CTeardownScope() { ++ThreadDispatches().teardowns; }

CTeardownScope::~CTeardownScope() { --ThreadDispatches().teardowns; }

CDeferredRelease::~CDeferredRelease() {
  if (!m_waiting) return;
  CThreadDispatches& dispatches = ThreadDispatches();
  if (m_previous != nullptr) {
    m_previous->m_next = m_next;
  } else {
    dispatches.first = m_next;
  }
  if (m_next != nullptr) {
    m_next->m_previous = m_previous;
  } else {
    dispatches.last = m_previous;
  }
}

bool CDeferredRelease::ReleaseMadeSince(uint64_t, uint64_t) { return false; }

void CDeferredRelease::ReleaseAfterDispatch() {
  if (m_waiting) return;
  CThreadDispatches& dispatches = ThreadDispatches();
  if (dispatches.depth == 0) {
    ReleaseDeferred();
    return;
  }
  m_waiting = true;
  m_previous = dispatches.last;
  m_next = nullptr;
  if (dispatches.last != nullptr) {
    dispatches.last->m_next = this;
  } else {
    dispatches.first = this;
  }
  dispatches.last = this;
}

}  // namespace Core
}  // namespace Pollux
