#include "plugin/midi/MIDILearner.h"

#include <cassert>

namespace Pollux {
namespace Audio {
namespace Plugin {

CMIDILearner::CMIDILearner(const IConstMIDICCMessage& source, IMIDICCSetting& target, bool enabled)
    : m_source(&source),
      m_target(&target),
      m_listener(this, &CMIDILearner::OnMessageChanged),
      m_enabled(enabled),
      m_thread(GetCurrentThreadId()) {
  m_source->GetChangedEvent().AddListener(m_listener);
}

CMIDILearner::~CMIDILearner() { m_source->GetChangedEvent().RemoveListener(m_listener); }

void CMIDILearner::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  m_enabledChanged.Notify();
}

void CMIDILearner::OnMessageChanged() {
  // Learning writes the setting and, through it, moves controls: it must
  // run on the learner's own thread, not on the audio thread.
  assert(GetCurrentThreadId() == m_thread && "the learner's source changed on another thread");
  if (!m_enabled) return;
  m_target->SetNumber(m_source->GetNumber());
  m_target->SetChannel(m_source->GetChannel());
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
