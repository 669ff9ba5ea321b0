// The parts of the plug-in state document: the host parameters ("p0",
// "p1", ...), the input strings ("s0", ...), the input curves, surfaces and
// custom properties as typed objects ("obj0", ...), and the MIDI settings
// ("setting0", ... with "settingCount"). A list is written with "count" and
// its items only when it has items.
//
// Reading a complete state sets every item the document lacks to its
// default; reading changes only (an undo step) leaves it alone. Parameter
// values are kept inside their range.
#pragma once

#include <string>

#include "core/serialization/DataStream.h"
#include "core/serialization/Serializable.h"
#include "plugin/connections/PluginGUIConnections.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// The item name prefix followed by the decimal index.
inline std::string StateItemName(const char* prefix, int index) { return prefix + std::to_string(index); }

class CInputParamsSerializer : public virtual Serialization::ISerializable {
 public:
  explicit CInputParamsSerializer(IPluginGUIConnections::IParams& params) : m_params(params) {}
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // Each value read is set inside a capture gesture. False only when a
  // complete reader has no "count".
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  IPluginGUIConnections::IParams& m_params;
};

class CInputStringsSerializer : public virtual Serialization::ISerializable {
 public:
  explicit CInputStringsSerializer(IPluginGUIConnections::IStringFactories& strings) : m_strings(strings) {}
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  IPluginGUIConnections::IStringFactories& m_strings;
};

// Curves, surfaces or custom properties. A value read replaces the
// element's value; one that cannot be read becomes the default. Custom
// properties that depend on the sample rate take sampleRate.
template <class Factory>
class TInputObjectsSerializer : public virtual Serialization::ISerializable {
 public:
  TInputObjectsSerializer(Containers::IVector<Factory>& objects, double sampleRate)
      : m_objects(objects), m_sampleRate(sampleRate) {}
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  Containers::IVector<Factory>& m_objects;
  double m_sampleRate;
};

// A collection of MIDI settings (each ISerializable) under "setting".
template <class Collection>
class TMIDISettingsSerializer : public virtual Serialization::ISerializable {
 public:
  explicit TMIDISettingsSerializer(Collection& settings) : m_settings(settings) {}
  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    const int count = m_settings.GetCount();
    bool result = stream.WriteInt("settingCount", count);
    for (int i = 0; i < count; ++i)
      result = stream.WriteObject(StateItemName("setting", i).c_str(), m_settings.GetItem(i)) && result;
    return result;
  }
  // The number of settings is the instance's; the stored count is not read.
  bool DeSerialize(Serialization::IReadDataStream& stream) override {
    bool result = true;
    for (int i = 0; i < m_settings.GetCount(); ++i)
      result = stream.ReadObject(StateItemName("setting", i).c_str(), m_settings.GetItem(i)) && result;
    return result || stream.IsIncremental();
  }

 private:
  Collection& m_settings;
};

// Writes nothing and reads nothing: the place of a missing part.
class CEmptyStatePart : public virtual Serialization::ISerializable {
 public:
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream&) override { return true; }
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
