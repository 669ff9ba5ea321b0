/*
 * Stores the fields of the last control-change message and raises the changed event before the
 * received event.
 */
#include "plugin/midi/MIDIController.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

// The exchange stores and returns the old value in one step, so of two threads storing the same
// new value only one sees a change.
bool Store(std::atomic<int>& field, int value) { return field.exchange(value) != value; }

}  // namespace

void CMIDICCMessage::SetChannel(int channel) {
  if (Store(m_channel, channel)) m_changed.Notify();
  m_received.Notify();
}

void CMIDICCMessage::SetNumber(int number) {
  if (Store(m_number, number)) m_changed.Notify();
  m_received.Notify();
}

void CMIDICCMessage::SetValue(int value) {
  if (Store(m_value, value)) m_changed.Notify();
  m_received.Notify();
}

void CMIDICCMessage::Set(const IConstMIDICCMessage& message, bool force) {
  bool changed = Store(m_channel, message.GetChannel());
  // Store stands left of the ||, so it runs even when an earlier field already differed.
  changed = Store(m_number, message.GetNumber()) || changed;
  changed = Store(m_value, message.GetValue()) || changed;
  if (changed || force) m_changed.Notify();
  m_received.Notify();
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
