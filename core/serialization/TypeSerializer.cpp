/*
 * Writes and reads objects held through interface pointers as records that carry their own class
 * id. Both directions build the content key in one helper, so a change there leaves existing
 * records readable only through the plain key. A depth counter kept per thread bounds nested
 * reading.
 */
#include "core/serialization/TypeSerializer.h"

#include "core/text/BinaryTextEncoding.h"
#include "core/text/CharString.h"

#include <cstring>
#include <memory>

namespace Pollux {
namespace Serialization {

namespace {

thread_local int t_typedObjectDepth = 0;

// The Base64 text of "content" followed by the class id.
std::unique_ptr<char[]> MakeContentKey(const char* classId) {
  Core::CCharString text("content");
  text.Append(classId, false);
  return std::unique_ptr<char[]>(EncodeBase64(text.GetCString(), text.GetLength()));
}

}  // namespace

namespace Detail {

bool EnterTypedObjectLevel() {
  // At the limit the counter stays untouched, so LeaveTypedObjectLevel must be called only after a
  // true result; an extra call would let later reads nest too deep.
  if (t_typedObjectDepth >= kMaxTypedObjectDepth) return false;
  ++t_typedObjectDepth;
  return true;
}

void LeaveTypedObjectLevel() { --t_typedObjectDepth; }

}  // namespace Detail

bool CTypeSerializer::Serialize(IWriteDataStream& stream) const {
  if (!stream.WriteBool("isNull", m_object == nullptr)) return false;
  if (!m_object) return true;
  const char* classId = m_object->GetClassId();
  if (!classId) return true;
  if (!stream.WriteString("type", classId)) return false;
  std::unique_ptr<char[]> key = MakeContentKey(classId);
  return key && stream.WriteObject(key.get(), *m_object);
}

bool ReadTypedContent(IReadDataStream& stream, IDeSerialize& object, const char* classId) {
  std::unique_ptr<char[]> key = MakeContentKey(classId);
  // The fallback also runs when the first key exists but its content fails to read, so the object
  // may then be partly filled.
  if (key && stream.ReadObject(key.get(), object)) return true;
  return stream.ReadObject("content", object);
}

bool SerializeTypedObject(IWriteDataStream& stream, const char* name, const ITypeSerializable* object) {
  CTypeSerializer serializer(object);
  return stream.WriteObject(name, serializer);
}

}  // namespace Serialization
}  // namespace Pollux
