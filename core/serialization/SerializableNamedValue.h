#pragma once

// Named values in a stream: an object holding the text "name" and the item
// "value". TSerializableNamedValue holds a double, an int or a text;
// TSerializableNamedTypedPointer owns a polymorphic object (null allowed),
// written as a typed-object record (TypeSerializer.h) and re-created through
// the object factory when read.

#include <type_traits>
#include <utility>

#include "core/serialization/DataStream.h"
#include "core/serialization/Serializable.h"
#include "core/serialization/TypeSerializer.h"
#include "core/text/CharString.h"

namespace Pollux {
namespace Serialization {

namespace Detail {

inline bool WriteNamedValue(IWriteDataStream& stream, const double& value) {
  return stream.WriteDouble("value", value);
}
inline bool WriteNamedValue(IWriteDataStream& stream, const int& value) { return stream.WriteInt("value", value); }
inline bool WriteNamedValue(IWriteDataStream& stream, const Core::CCharString& value) {
  return stream.WriteString("value", value.GetCString());
}
inline bool ReadNamedValue(IReadDataStream& stream, double& value) { return stream.ReadDouble("value", value); }
inline bool ReadNamedValue(IReadDataStream& stream, int& value) { return stream.ReadInt("value", value); }
inline bool ReadNamedValue(IReadDataStream& stream, Core::CCharString& value) {
  char* text = nullptr;
  if (!stream.ReadString("value", text)) return false;
  value.Attach(text);
  return true;
}

// Replaces name with the stored "name" when there is one.
inline bool ReadName(IReadDataStream& stream, Core::CCharString& name) {
  char* text = nullptr;
  if (!stream.ReadString("name", text)) return false;
  name.Attach(text);
  return true;
}

}  // namespace Detail

// T: double, int or Core::CCharString. Reading a number needs both items;
// reading a text succeeds with both items or from an incremental reader.
template <class T>
class TSerializableNamedValue : public virtual ISerializable {
 public:
  TSerializableNamedValue() : m_value() {}
  TSerializableNamedValue(const char* name, const T& value) : m_name(name), m_value(value) {}

  const Core::CCharString& GetName() const { return m_name; }
  const T& GetValue() const { return m_value; }
  void SetValue(const T& value) { m_value = value; }

  bool Serialize(IWriteDataStream& stream) const override {
    const bool name = stream.WriteString("name", m_name.GetCString());
    return Detail::WriteNamedValue(stream, m_value) && name;
  }
  bool DeSerialize(IReadDataStream& stream) override {
    const bool name = Detail::ReadName(stream, m_name);
    const bool value = Detail::ReadNamedValue(stream, m_value);
    if constexpr (std::is_same<T, Core::CCharString>::value) return (name && value) || stream.IsIncremental();
    return name && value;
  }

 private:
  Core::CCharString m_name;
  T m_value;
};

// I: a polymorphic interface naming its id with a static InterfaceId(), with
// a virtual destructor. The element owns its object.
template <class I>
class TSerializableNamedTypedPointer : public virtual ISerializable {
 public:
  TSerializableNamedTypedPointer() = default;
  // Takes ownership of value (null allowed).
  TSerializableNamedTypedPointer(const char* name, I* value) : m_name(name), m_value(value) {}
  TSerializableNamedTypedPointer(TSerializableNamedTypedPointer&& other) noexcept
      : m_name(std::move(other.m_name)), m_value(other.m_value) {
    other.m_value = nullptr;
  }
  TSerializableNamedTypedPointer& operator=(TSerializableNamedTypedPointer&& other) noexcept {
    if (this != &other) {
      delete m_value;
      m_name = std::move(other.m_name);
      m_value = other.m_value;
      other.m_value = nullptr;
    }
    return *this;
  }
  TSerializableNamedTypedPointer(const TSerializableNamedTypedPointer&) = delete;
  TSerializableNamedTypedPointer& operator=(const TSerializableNamedTypedPointer&) = delete;
  ~TSerializableNamedTypedPointer() override { delete m_value; }

  const Core::CCharString& GetName() const { return m_name; }
  const I* GetValue() const { return m_value; }

  bool Serialize(IWriteDataStream& stream) const override {
    const bool name = stream.WriteString("name", m_name.GetCString());
    return SerializeTypedObject(stream, "value", m_value) && name;
  }
  // An object of the stored class id is read in place; another one is
  // replaced by a new object of that class. A complete reader that fails
  // leaves the value null; an incremental one keeps what it could read.
  bool DeSerialize(IReadDataStream& stream) override {
    const bool name = Detail::ReadName(stream, m_name);
    I* previous = m_value;
    TRuntimeDeSerializer<I> reader(&m_value);
    const bool value = stream.ReadObject("value", reader);
    if (!value && !stream.IsIncremental()) m_value = nullptr;
    if (m_value != previous) delete previous;
    return (name && value) || stream.IsIncremental();
  }

 private:
  Core::CCharString m_name;
  I* m_value = nullptr;
};

}  // namespace Serialization
}  // namespace Pollux
