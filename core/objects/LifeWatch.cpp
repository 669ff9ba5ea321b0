// Each watch is a link in its object's list while both live. The watches
// live on the stacks of the steps that made them; they are kept out of line
// so that no step sees the object keep the address of its own local.
#include "core/objects/LifeWatch.h"

namespace Pollux {
namespace Core {

void CWatchedLife::End() {
  m_ended = true;
  for (CLifeWatch* watch = m_watches; watch != nullptr; watch = watch->m_next) {
    watch->m_gone = true;
    watch->m_life = nullptr;
  }
  m_watches = nullptr;
}

CLifeWatch::CLifeWatch(const CWatchedLife* life) {
  if (life == nullptr || life->m_ended) return;
  m_life = life;
  m_next = life->m_watches;
  if (m_next) m_next->m_previous = this;
  life->m_watches = this;
}

CLifeWatch::~CLifeWatch() {
  if (m_life == nullptr) return;
  if (m_previous) {
    m_previous->m_next = m_next;
  } else {
    m_life->m_watches = m_next;
  }
  if (m_next) m_next->m_previous = m_previous;
}

}  // namespace Core
}  // namespace Pollux
