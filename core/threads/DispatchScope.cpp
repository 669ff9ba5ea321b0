#include "core/threads/DispatchScope.h"

namespace Pollux {
namespace Core {

namespace {

struct CThreadDispatches {
  int depth = 0;
  int teardowns = 0;
  // The holders waiting, oldest first.
  CDeferredRelease* first = nullptr;
  CDeferredRelease* last = nullptr;
};

CThreadDispatches& ThreadDispatches() {
  thread_local CThreadDispatches dispatches;
  return dispatches;
}

}  // namespace

CDispatchScope::CDispatchScope() { ++ThreadDispatches().depth; }

CDispatchScope::~CDispatchScope() {
  CThreadDispatches& dispatches = ThreadDispatches();
  if (dispatches.depth > 1 || dispatches.first == nullptr) {
    --dispatches.depth;
    return;
  }
  // The release stays inside this dispatch: the dispatches its destructors
  // make (a window destroyed) end without releasing anything themselves, and
  // what they put aside joins this release.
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
