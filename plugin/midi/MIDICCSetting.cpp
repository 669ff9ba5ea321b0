/*
 * Keeps one MIDI mapping in atomic fields, tells listeners when a field changes, and turns the
 * setting into a record of named items and back. The setters share one helper that compares,
 * stores and then notifies. Reading a record stores straight into the fields instead and ends in
 * at most one event, decided by comparing with a copy taken beforehand. Curve and type codes are
 * indexes into two name tables that writing and reading share.
 */
#include "plugin/midi/MIDICCSetting.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/serialization/DataStream.h"

namespace Pollux {
namespace Audio {
namespace Plugin {
namespace {

// DeSerialize picks item names by comparing the version it reads with 2 and 1, so a new layout
// needs a new number here and a matching branch there.
const int kRecordVersion = 3;
const int kMaxChannel = 16;
const int kMaxNumber = 127;

typedef std::vector<std::string> Names;

// The curve names are the value-curve enumeration's texts, split once.
const Names& CurveNames() {
  // Built on the first call and constant afterwards, so the pointers NameAt hands out stay valid
  // while the program runs. For a text "a;bc" the first pass finds the separator at 1, stores "a"
  // and moves start to 2; the second finds none, stores "bc" and returns.
  static const Names names = [] {
    Names split;
    const std::string labels(DataModel::Objects::kParamValueCurveLabels);
    for (size_t start = 0;;) {
      const size_t end = labels.find(';', start);
      split.push_back(labels.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) return split;
      start = end + 1;
    }
  }();
  return names;
}

const Names& TypeNames() {
  // The position is the code, so the order must follow EMIDIMessageType; the spelling is what
  // records hold.
  static const Names names{"CC", "NoteOnOff", "Note"};
  return names;
}

const char* NameAt(const Names& names, int index) {
  return index >= 0 && index < static_cast<int>(names.size()) ? names[index].c_str() : nullptr;
}

// Reads a text item and answers its index in the table (exact spelling): -1
// for an unknown name, -2 for an absent item.
int ReadName(Serialization::IReadDataStream& stream, const char* key, const Names& names) {
  char* text = nullptr;
  if (!stream.ReadString(key, text)) return -2;
  // The array belongs to this function once read; owning it before the null check frees it on
  // every return below.
  const std::unique_ptr<char[]> owned(text);
  if (text == nullptr) return -1;
  const Names::const_iterator found = std::find(names.begin(), names.end(), text);
  return found != names.end() ? static_cast<int>(found - names.begin()) : -1;
}

// Stores the value and notifies when it differs.
template <class T>
void Set(std::atomic<T>& field, T value, Core::INotify& changed) {
  // Relaxed order covers the single field only: a reader that sees a new number may still see the
  // old channel.
  if (field.load(std::memory_order_relaxed) == value) return;
  field.store(value, std::memory_order_relaxed);
  changed.Notify();
}

// Reads an int item that must lie in [low, high]; a value outside keeps the field.
bool ReadIntIn(Serialization::IReadDataStream& stream, const char* key, int low, int high, std::atomic<int>& field) {
  int value = 0;
  if (!stream.ReadInt(key, value)) return false;
  if (value < low || value > high) return false;
  field.store(value, std::memory_order_relaxed);
  return true;
}

bool ReadFinite(Serialization::IReadDataStream& stream, const char* key, std::atomic<double>& field) {
  double value = 0.0;
  if (!stream.ReadDouble(key, value)) return false;
  // A stored NaN would make the setting unequal even to its own copy, and a read that changed
  // nothing would still raise the event.
  if (!std::isfinite(value)) return false;
  field.store(value, std::memory_order_relaxed);
  return true;
}

bool ReadFlag(Serialization::IReadDataStream& stream, const char* key, std::atomic<bool>& field) {
  bool value = false;
  if (!stream.ReadBool(key, value)) return false;
  field.store(value, std::memory_order_relaxed);
  return true;
}

}  // namespace

const char* GetMIDICurveName(int curve) { return NameAt(CurveNames(), curve); }

const char* GetMIDIMessageTypeName(int type) { return NameAt(TypeNames(), type); }

CMIDICCSetting::CMIDICCSetting(bool automationDefault)
    : m_automationEnabled(automationDefault), m_defaultAutomationEnabled(automationDefault) {}

CMIDICCSetting::CMIDICCSetting(const IMIDICCSetting& source)
    : m_channel(source.GetChannel()),
      m_number(source.GetNumber()),
      m_midiEnabled(source.IsMIDIEnabled()),
      m_automationEnabled(source.IsAutomationEnabled()),
      m_defaultAutomationEnabled(source.IsAutomationEnabled()),
      m_min(source.GetMin()),
      m_max(source.GetMax()),
      m_curve(source.GetCurve()),
      m_type(source.GetType()) {}

// Atomics have no copy constructor, so the copy is written out. The automation flag and its
// default have no initialiser in the class; CopyFields must set both.
CMIDICCSetting::CMIDICCSetting(const CMIDICCSetting& other) : IMIDICCSetting() { CopyFields(other); }

CMIDICCSetting& CMIDICCSetting::operator=(const CMIDICCSetting& other) {
  if (this != &other) CopyFields(other);
  return *this;
}

CMIDICCSetting::~CMIDICCSetting() {}

void CMIDICCSetting::CopyFields(const CMIDICCSetting& other) {
  m_channel.store(other.GetChannel(), std::memory_order_relaxed);
  m_number.store(other.GetNumber(), std::memory_order_relaxed);
  m_midiEnabled.store(other.IsMIDIEnabled(), std::memory_order_relaxed);
  m_automationEnabled.store(other.IsAutomationEnabled(), std::memory_order_relaxed);
  m_defaultAutomationEnabled = other.m_defaultAutomationEnabled;
  m_min.store(other.GetMin(), std::memory_order_relaxed);
  m_max.store(other.GetMax(), std::memory_order_relaxed);
  m_curve.store(other.GetCurve(), std::memory_order_relaxed);
  m_type.store(other.GetType(), std::memory_order_relaxed);
}

// DeSerialize decides on its event with this comparison, so a new field must be added here and in
// CopyFields, or reading it goes unannounced.
bool CMIDICCSetting::operator==(const CMIDICCSetting& other) const {
  return IsAutomationEnabled() == other.IsAutomationEnabled() && IsMIDIEnabled() == other.IsMIDIEnabled() &&
         GetNumber() == other.GetNumber() && GetChannel() == other.GetChannel() && GetMin() == other.GetMin() &&
         GetMax() == other.GetMax() && GetType() == other.GetType() && GetCurve() == other.GetCurve();
}

// The setters store what they are given; the range checks are in DeSerialize. A curve or type code
// without a name makes Serialize answer false.
void CMIDICCSetting::SetMIDIEnabled(bool enabled) { Set(m_midiEnabled, enabled, m_changed); }
void CMIDICCSetting::SetType(int type) { Set(m_type, type, m_changed); }
void CMIDICCSetting::SetChannel(int channel) { Set(m_channel, channel, m_changed); }
void CMIDICCSetting::SetNumber(int number) { Set(m_number, number, m_changed); }
void CMIDICCSetting::SetAutomationEnabled(bool enabled) { Set(m_automationEnabled, enabled, m_changed); }
void CMIDICCSetting::SetCurve(int curve) { Set(m_curve, curve, m_changed); }
void CMIDICCSetting::SetMin(double min) { Set(m_min, min, m_changed); }
void CMIDICCSetting::SetMax(double max) { Set(m_max, max, m_changed); }

bool CMIDICCSetting::Serialize(Serialization::IWriteDataStream& stream) const {
  bool result = stream.WriteInt("channel", GetChannel());
  // The write stands before "&& result", so it runs even after an earlier failure and one refused
  // item does not hold back the next.
  result = stream.WriteInt("version", kRecordVersion) && result;
  result = stream.WriteInt("number", GetNumber()) && result;
  result = stream.WriteBool("midiEnabled", IsMIDIEnabled()) && result;
  result = stream.WriteBool("automationEnabled", IsAutomationEnabled()) && result;
  const char* curve = GetMIDICurveName(GetCurve());
  result = (curve != nullptr && stream.WriteString("curve", curve)) && result;
  result = stream.WriteDouble("min", GetMin()) && result;
  result = stream.WriteDouble("max", GetMax()) && result;
  const char* type = GetMIDIMessageTypeName(GetType());
  if (type == nullptr) return false;
  return stream.WriteString("type", type) && result;
}

bool CMIDICCSetting::DeSerialize(Serialization::IReadDataStream& stream) {
  const CMIDICCSetting before(*this);
  const bool incremental = stream.IsIncremental();

  int version = 0;
  bool result = stream.ReadInt("version", version);
  result = ReadIntIn(stream, "channel", 0, kMaxChannel, m_channel) && result;
  result = ReadIntIn(stream, "number", 0, kMaxNumber, m_number) && result;

  // A change set uses the current item names whatever version was read. A full record of version 2
  // takes the else branch, reads "enabled" and resets the automation flag, yet still reads its
  // type below, since 2 > 1.
  if (version > 2 || incremental) {
    result = ReadFlag(stream, "midiEnabled", m_midiEnabled) && result;
    result = ReadFlag(stream, "automationEnabled", m_automationEnabled) && result;
  } else {
    result = ReadFlag(stream, "enabled", m_midiEnabled) && result;
    m_automationEnabled.store(m_defaultAutomationEnabled, std::memory_order_relaxed);
  }

  const int curve = ReadName(stream, "curve", CurveNames());
  // Both negative answers make the result false. In a full record both select Linear; in a change
  // set -1 does, while -2 keeps the curve.
  if (curve >= 0) {
    m_curve.store(curve, std::memory_order_relaxed);
  } else {
    result = false;
    // A change set without the curve leaves it as it is.
    if (!(incremental && curve == -2))
      m_curve.store(DataModel::Objects::kParamValueCurveLinear, std::memory_order_relaxed);
  }

  result = ReadFinite(stream, "min", m_min) && result;
  result = ReadFinite(stream, "max", m_max) && result;

  if (version > 1 || incremental) {
    const int type = ReadName(stream, "type", TypeNames());
    if (type >= 0)
      m_type.store(type, std::memory_order_relaxed);
    else
      result = false;
  }

  // Raised after the last store, so listeners see the finished setting. Refused items and items
  // equal to the old values leave nothing to announce.
  if (!(*this == before)) m_changed.Notify();
  return result;
}

void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& destination) {
  const int count = std::min(source.GetCount(), destination.GetCount());
  for (int i = 0; i < count; ++i) {
    const IMIDICCSetting* from = source.GetAt(i);
    IMIDICCSetting* to = destination.GetAt(i);
    if (from == nullptr || to == nullptr) continue;
    // A CMIDICCSetting destination notifies after each differing field, up to eight times, so its
    // listeners can meet a half-copied setting in between.
    to->SetChannel(from->GetChannel());
    to->SetNumber(from->GetNumber());
    to->SetMIDIEnabled(from->IsMIDIEnabled());
    to->SetAutomationEnabled(from->IsAutomationEnabled());
    to->SetCurve(from->GetCurve());
    to->SetMin(from->GetMin());
    to->SetMax(from->GetMax());
    to->SetType(from->GetType());
  }
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
