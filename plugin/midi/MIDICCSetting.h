// The MIDI control-change mapping of one parameter as a value object:
// observable, copyable, comparable and serialisable.
#pragma once

#include <atomic>

#include "core/containers/Vector.h"
#include "core/events/MTEventProvider.h"
#include "core/serialization/Serializable.h"
#include "datamodel/midi/MIDIController.h"
#include "datamodel/params/ParamValueCurve.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// The kinds of MIDI message a setting maps.
enum EMIDIMessageType {
  kMIDIMessageCC = 0,
  kMIDIMessageNoteOnOff = 1,
  kMIDIMessageNote = 2,
};

// The serialised names of the response-curve codes 0 to 12 (the texts of
// the value-curve enumeration) and of the message types 0 to 2; null outside.
const char* GetMIDICurveName(int curve);
const char* GetMIDIMessageTypeName(int type);

// The fields are atomics: the GUI thread changes a setting while the audio
// thread reads it. The change event is a thread-safe provider; each setter
// notifies it only when its field changes (a NaN always counts as a change),
// on the calling thread.
//
// The record: "channel", "version" (3), "number", "midiEnabled",
// "automationEnabled", "curve" (its name), "min", "max", "type" (its name).
// Older records: version 2 had "enabled" in place of the two flags (the
// automation flag then takes the construction default), version 1 had no
// "type". Reading checks what a file may hold: a channel outside 0 to 16, a
// number outside 0 to 127 and a minimum or maximum that is not finite are
// refused (the field keeps its value and the read answers false), as are an
// unknown curve or type name (the curve becomes "Linear", the type keeps its
// value). A reader of changes only (incremental) leaves every absent item,
// the curve included, as it is. Reading raises the change event once when
// the setting changed.
class CMIDICCSetting : public IMIDICCSetting, public virtual Serialization::ISerializable {
 public:
  // Channel 0 (any), number 0, MIDI off, type "CC", range 0 to 0, "Linear";
  // automation as given, which is also what an old record's automation flag
  // becomes.
  explicit CMIDICCSetting(bool automationDefault = false);
  // Every field of the source; its automation flag is also the default.
  explicit CMIDICCSetting(const IMIDICCSetting& source);
  // Every field, the default included; never the listeners, and no event.
  CMIDICCSetting(const CMIDICCSetting& other);
  CMIDICCSetting& operator=(const CMIDICCSetting& other);
  ~CMIDICCSetting() override;

  // All fields but the automation default.
  bool operator==(const CMIDICCSetting& other) const;
  bool operator!=(const CMIDICCSetting& other) const { return !(*this == other); }

  void SetMIDIEnabled(bool enabled) override;
  bool IsMIDIEnabled() const override { return m_midiEnabled.load(std::memory_order_relaxed); }
  int GetType() const override { return m_type.load(std::memory_order_relaxed); }
  void SetType(int type) override;
  int GetChannel() const override { return m_channel.load(std::memory_order_relaxed); }
  void SetChannel(int channel) override;
  int GetNumber() const override { return m_number.load(std::memory_order_relaxed); }
  void SetNumber(int number) override;
  void SetAutomationEnabled(bool enabled) override;
  bool IsAutomationEnabled() const override { return m_automationEnabled.load(std::memory_order_relaxed); }
  int GetCurve() const override { return m_curve.load(std::memory_order_relaxed); }
  void SetCurve(int curve) override;
  double GetMin() const override { return m_min.load(std::memory_order_relaxed); }
  void SetMin(double min) override;
  double GetMax() const override { return m_max.load(std::memory_order_relaxed); }
  void SetMax(double max) override;
  Core::IEventProvider& GetChangedEvent() const override { return m_changed; }

  bool GetDefaultAutomationEnabled() const { return m_defaultAutomationEnabled; }

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  void CopyFields(const CMIDICCSetting& other);

  std::atomic<int> m_channel{0};
  std::atomic<int> m_number{0};
  std::atomic<bool> m_midiEnabled{false};
  std::atomic<bool> m_automationEnabled;
  bool m_defaultAutomationEnabled;
  std::atomic<double> m_min{0.0};
  std::atomic<double> m_max{0.0};
  std::atomic<int> m_curve{DataModel::Objects::kParamValueCurveLinear};
  std::atomic<int> m_type{kMIDIMessageCC};
  mutable System::CMTEventProvider m_changed;
};

// The setting of an input parameter: exposed to automation unless told
// otherwise, also when an old record is read.
class CInputMIDICCSetting : public CMIDICCSetting {
 public:
  CInputMIDICCSetting() : CMIDICCSetting(true) {}
};

// For every index below both counts, copies channel, number, the MIDI and
// automation flags, curve, minimum, maximum and type through the
// destination's setters (each notifying a change).
void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& destination);

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
