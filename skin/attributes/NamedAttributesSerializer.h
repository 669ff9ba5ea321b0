// The saved form of an attribute set: one object "namedValues" holding
// "itemCount" and the pairs "item0", "item1", ... (each a "name" and a
// "value" text), sorted by name byte-wise.
#pragma once

#include "core/objects/NamedAttributes.h"
#include "core/serialization/DataStream.h"
#include "core/serialization/Serializable.h"
#include "core/text/CharString.h"

namespace Pollux {
namespace Serialization {

class CNamedAttributesSerializer : public virtual ISerialize {
 public:
  // source is not owned.
  explicit CNamedAttributesSerializer(const Containers::IConstNamedAttributes* source) : m_source(source) {}
  bool Serialize(IWriteDataStream& stream) const override;

 private:
  const Containers::IConstNamedAttributes* m_source;
};

// Replaces the set's content by the list read. From an incremental stream the
// list read updates the set's current pairs; a failed complete read leaves
// the set empty.
class CNamedAttributesDeSerializer : public virtual IDeSerialize {
 public:
  // target is not owned.
  explicit CNamedAttributesDeSerializer(Containers::INamedAttributes* target) : m_target(target) {}
  bool DeSerialize(IReadDataStream& stream) override;

 private:
  Containers::INamedAttributes* m_target;
};

class CSerializableNamedAttributes : public virtual ISerializable {
 public:
  // attributes is not owned.
  explicit CSerializableNamedAttributes(Containers::INamedAttributes* attributes)
      : m_serializer(attributes), m_deserializer(attributes) {}
  bool Serialize(IWriteDataStream& stream) const override { return m_serializer.Serialize(stream); }
  bool DeSerialize(IReadDataStream& stream) override { return m_deserializer.DeSerialize(stream); }

 private:
  CNamedAttributesSerializer m_serializer;
  CNamedAttributesDeSerializer m_deserializer;
};

// A named reference to a serialisable object: the text "name" and the object
// "value". The object is not owned.
template <class T>
class TSerializableNamedPointer : public virtual ISerializable {
 public:
  TSerializableNamedPointer(const char* name, T* object) : m_name(name), m_object(object) {}

  const char* GetName() const { return m_name.GetCString(); }
  T* GetObject() const { return m_object; }

  bool Serialize(IWriteDataStream& stream) const override {
    bool ok = stream.WriteString("name", m_name.GetCString());
    if (m_object != nullptr) ok = stream.WriteObject("value", *m_object) && ok;
    return ok;
  }
  bool DeSerialize(IReadDataStream& stream) override {
    char* text = nullptr;
    const bool nameRead = stream.ReadString("name", text);
    if (nameRead) m_name.Attach(text);
    const bool valueRead = m_object != nullptr && stream.ReadObject("value", *m_object);
    return (nameRead && valueRead) || stream.IsIncremental();
  }

 private:
  Core::CCharString m_name;
  T* m_object;
};

}  // namespace Serialization
}  // namespace Pollux
