#pragma once

// Polymorphic members: an object held through a pointer to an interface is
// written as a typed-object record, a nested object holding
//   "isNull"       bool, always: true for a null pointer;
//   "type"         string: the held object's class id;
//   content key    object: the held object's own items, under the Base64 text
//                  of "content" followed by the class id (a reader also
//                  accepts the plain key "content"),
// and re-created on reading through the object factory.

#include "core/serialization/DataStream.h"
#include "core/serialization/ObjectsFactory.h"
#include "core/serialization/Serializable.h"

#include <cstring>

namespace Pollux {
namespace Serialization {

// Writes the typed-object record of an object it does not own (null allowed).
class CTypeSerializer : public ISerialize {
 public:
  explicit CTypeSerializer(const ITypeSerializable* object = nullptr) : m_object(object) {}

  void SetObject(const ITypeSerializable* object) { m_object = object; }
  const ITypeSerializable* GetObject() const { return m_object; }

  bool Serialize(IWriteDataStream& stream) const override;

 private:
  const ITypeSerializable* m_object;
};

// Reads the content level of a record for a known class id: the Base64 key
// first, then the plain key "content".
bool ReadTypedContent(IReadDataStream& stream, IDeSerialize& object, const char* classId);

// Typed-object records nest (a function holding functions); reading one
// deeper than this many levels fails instead of exhausting the stack.
const int kMaxTypedObjectDepth = 256;

namespace Detail {
// Enters one level of typed-object reading on this thread; false (and nothing
// entered) when the limit is reached.
bool EnterTypedObjectLevel();
void LeaveTypedObjectLevel();
}  // namespace Detail

// Reads a typed-object record into a pointer variable: the variable of the
// caller when bound to one, else a pointer of its own (SetObject/GetObject).
// I names its interface id with a static InterfaceId(). An object already held
// whose class id equals the stored "type" is read in place; otherwise a new
// object is created through the object factory and read. The deserializer
// never destroys the object it finds in the variable: its owner does, after
// comparing it with the variable's new value.
template <class I>
class TRuntimeDeSerializer : public IDeSerialize {
 public:
  TRuntimeDeSerializer() : m_own(nullptr), m_target(&m_own) {}
  // Bound to the caller's variable; a null address uses a pointer of its own.
  explicit TRuntimeDeSerializer(I** target) : m_own(nullptr), m_target(target ? target : &m_own) {}
  TRuntimeDeSerializer(const TRuntimeDeSerializer& other)
      : m_own(other.m_own),
        m_target(other.m_target == &other.m_own ? &m_own : other.m_target),
        m_nullRecord(other.m_nullRecord) {}
  TRuntimeDeSerializer& operator=(const TRuntimeDeSerializer& other) {
    m_own = other.m_own;
    m_target = other.m_target == &other.m_own ? &m_own : other.m_target;
    m_nullRecord = other.m_nullRecord;
    return *this;
  }

  I* GetObject() const { return *m_target; }
  void SetObject(I* object) { *m_target = object; }
  // True when the last read found a record of a null pointer.
  bool HasReadNullRecord() const { return m_nullRecord; }

  bool DeSerialize(IReadDataStream& stream) override {
    m_nullRecord = false;
    if (!m_target) return false;
    if (!Detail::EnterTypedObjectLevel()) return false;
    bool result = Read(stream);
    Detail::LeaveTypedObjectLevel();
    return result;
  }

 private:
  bool Read(IReadDataStream& stream) {
    I*& target = *m_target;
    bool isNull = false;
    bool nullRead = stream.ReadBool("isNull", isNull);
    if (nullRead && isNull) {
      target = nullptr;
      m_nullRecord = true;
      return true;
    }
    if (!nullRead && !stream.IsIncremental()) return false;

    char* type = nullptr;
    if (!stream.ReadString("type", type) || !type) {
      delete[] type;
      if (stream.IsIncremental() && target) return ReadTypedContent(stream, *target, target->GetClassId());
      return false;
    }

    if (target && target->GetClassId() && std::strcmp(target->GetClassId(), type) == 0) {
      delete[] type;
      return ReadTypedContent(stream, *target, target->GetClassId());
    }

    I* created = static_cast<I*>(Runtime::CreateObject(type, I::InterfaceId()));
    if (!created) {
      delete[] type;
      target = nullptr;
      return false;
    }
    bool result = ReadTypedContent(stream, *created, type);
    delete[] type;
    if (!result) {
      delete created;
      target = nullptr;
    } else {
      target = created;
    }
    return result;
  }

  I* m_own;
  I** m_target;
  bool m_nullRecord = false;
};

// Writes object (null allowed) as the typed-object record `name`.
bool SerializeTypedObject(IWriteDataStream& stream, const char* name, const ITypeSerializable* object);

// Reads the typed-object record `name` into *target. With a null target the
// record is read into a temporary object, which is destroyed: the result only
// tells whether the record could be read.
template <class I>
bool DeSerializeRuntimeObject(IReadDataStream& stream, const char* name, I** target) {
  if (target) {
    TRuntimeDeSerializer<I> reader(target);
    return stream.ReadObject(name, reader);
  }
  I* temporary = nullptr;
  TRuntimeDeSerializer<I> reader(&temporary);
  bool result = stream.ReadObject(name, reader);
  delete temporary;
  return result;
}

}  // namespace Serialization
}  // namespace Pollux
