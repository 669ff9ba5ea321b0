// MIDI learn: while enabled, every change of a control-change message source
// copies the message's controller number, then its channel, into a setting.
// The learner never turns itself off; it follows each newer controller until
// it is disabled or destroyed.
//
// The source and the setting are not owned and must outlive the learner.
// The source must announce its changes on the thread that made the learner
// (the GUI thread): the editor feeds it the timer-refreshed copy of the
// plug-in's last message (CConstMIDICCMessageTimerProxy), never the message
// the audio thread writes.
#pragma once

#include <windows.h>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Enable.h"
#include "datamodel/midi/MIDIController.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

class CMIDILearner : public virtual Core::IEnable {
 public:
  // Listens to the source's changed event from now on.
  CMIDILearner(const IConstMIDICCMessage& source, IMIDICCSetting& target, bool enabled);
  CMIDILearner(const CMIDILearner&) = delete;
  CMIDILearner& operator=(const CMIDILearner&) = delete;
  // Stops listening to the source.
  ~CMIDILearner() override;

  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  // Stores the flag and notifies only when it changes.
  void SetEnabled(bool enabled) override;

 private:
  void OnMessageChanged();

  const IConstMIDICCMessage* m_source;
  IMIDICCSetting* m_target;
  Core::TCommand<CMIDILearner> m_listener;
  bool m_enabled;
  mutable Core::CEventProvider m_enabledChanged;
  // The thread the learner belongs to.
  DWORD m_thread;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
