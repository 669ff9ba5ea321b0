/*
 * Holds one typed value for a memory data object and moves it in and out of data streams. Plain
 * values pass straight through to m_value; an object value lives in a nested CMemDataObject that
 * the object writes itself into and later reads itself from. DeSerialize reads the type before the
 * value, because the type decides whether bytes or nested items are fetched. Whether the stream is
 * incremental then decides if a missing item is a failure or simply unchanged.
 */
#include "core/serialization/DataBuffer.h"

#include "core/serialization/DataStream.h"
#include "core/serialization/MemDataObject.h"
#include "core/serialization/ObjectFactory.h"

namespace Pollux {
namespace Serialization {

namespace {

// A stored text must end with its terminator, whatever the stream held.
bool IsAcceptableBlock(int type, const unsigned char* bytes, int size) {
  // Only a non-empty text is checked: the bytes 'a', 'b', 0 with size 3 pass, while 'a', 'b' with
  // size 2 are refused, since reading them as a C string would run past the block.
  if (type != CDataBuffer::Value::kString || bytes == nullptr || size <= 0) return true;
  return bytes[size - 1] == 0;
}

}  // namespace

CDataBuffer::CDataBuffer(int size) : m_value(size) {}

// Defined here because the header only forward-declares CMemDataObject, and destroying the nested
// object needs its full type.
CDataBuffer::~CDataBuffer() = default;

bool CDataBuffer::GetObject(IDeSerialize& object) const {
  if (m_value.GetType() != Value::kObject || m_value.GetNested() == nullptr) return false;
  return object.DeSerialize(*m_value.GetNested());
}

bool CDataBuffer::GetData(void*& bytes, int& size) const { return m_value.GetData(bytes, size); }
bool CDataBuffer::GetString(char*& text) const { return m_value.GetString(text); }
bool CDataBuffer::GetDouble(double& value) const { return m_value.GetDouble(value); }
bool CDataBuffer::GetFloat(float& value) const { return m_value.GetFloat(value); }
bool CDataBuffer::GetInt(int& value) const { return m_value.GetInt(value); }
bool CDataBuffer::GetBool(bool& value) const { return m_value.GetBool(value); }

// The object writes into a fresh nested object before m_value is touched, so the old value is
// still there while it serialises. m_value then owns the nested object.
bool CDataBuffer::SetObject(const ISerialize& object) {
  CMemDataObject* nested = new CMemDataObject();
  object.Serialize(*nested);
  m_value.AdoptNested(nested);
  return true;
}

bool CDataBuffer::SetData(const void* bytes, int size) { return m_value.SetData(bytes, size); }
bool CDataBuffer::SetString(const char* text) { return m_value.SetString(text); }
bool CDataBuffer::SetDouble(const double& value) { return m_value.SetDouble(value); }
bool CDataBuffer::SetFloat(const float& value) { return m_value.SetFloat(value); }
bool CDataBuffer::SetInt(const int& value) { return m_value.SetInt(value); }
bool CDataBuffer::SetBool(const bool& value) { return m_value.SetBool(value); }

bool CDataBuffer::EqualsData(const void* bytes, int size) const { return m_value.EqualsData(bytes, size); }
bool CDataBuffer::EqualsString(const char* text) const { return m_value.EqualsString(text); }
bool CDataBuffer::EqualsDouble(const double& value) const { return m_value.EqualsDouble(value); }
bool CDataBuffer::EqualsFloat(const float& value) const { return m_value.EqualsFloat(value); }
bool CDataBuffer::EqualsInt(const int& value) const { return m_value.EqualsInt(value); }
bool CDataBuffer::EqualsBool(const bool& value) const { return m_value.EqualsBool(value); }

bool CDataBuffer::Serialize(IWriteDataStream& stream) const {
  const bool typeWritten = stream.WriteInt("type", m_value.GetType());
  bool valueWritten;
  // An object type without nested items is written as an empty object, so that DeSerialize, which
  // calls ReadObject for this type, still finds a "value" to read.
  if (m_value.GetType() != Value::kObject)
    valueWritten = stream.WriteData("value", m_value.GetBytes(), m_value.GetSize());
  else if (m_value.GetNested() != nullptr)
    valueWritten = stream.WriteObject("value", *m_value.GetNested());
  else
    valueWritten = stream.WriteObject("value", CMemDataObject());
  return typeWritten && valueWritten;
}

bool CDataBuffer::DeSerialize(IReadDataStream& stream) {
  const bool incremental = stream.IsIncremental();
  bool result = true;
  if (!incremental) m_value.FreeValue();

  int type = 0;
  if (stream.ReadInt("type", type)) {
    if (!Value::IsValidType(type)) {
      m_value.FreeValue();
      m_value.SetType(Value::kNone);
      return false;
    }
    if (type != m_value.GetType()) {
      // A stream of changes leaves out a value whose bytes did not change,
      // even when its type did (an int 0 that became a float 0): a block
      // keeps its bytes under the new type when they suit it.
      const bool retype = incremental && type != Value::kObject && m_value.GetType() != Value::kObject &&
                          IsAcceptableBlock(type, m_value.GetBytes(), m_value.GetSize());
      // For example, a block ending in byte 0x64 is dropped when the type becomes string, but one
      // ending in 0 stays. A change to or from an object also drops the old value.
      if (!retype) m_value.FreeValue();
      m_value.SetType(type);
    }
  } else {
    result = false;
  }

  if (m_value.GetType() != Value::kObject) {
    void* bytes = nullptr;
    int size = 0;
    // A failed read hands out no block, so there is nothing to free; for an incremental stream it
    // means the present bytes stand.
    if (!stream.ReadData("value", bytes, size)) return incremental;
    unsigned char* block = static_cast<unsigned char*>(bytes);
    if (!IsAcceptableBlock(m_value.GetType(), block, size)) {
      // The block has not been adopted yet, so it must be freed here, as the unsigned char array
      // that ReadData allocated.
      delete[] block;
      m_value.FreeValue();
      return false;
    }
    m_value.AdoptBytes(m_value.GetType(), block, size);
    return result || incremental;
  }

  // Changes are applied to the existing nested object in place, because replacing it would lose
  // the items the stream left out as unchanged.
  if (incremental && m_value.GetNested() != nullptr) {
    stream.ReadObject("value", *m_value.GetNested());
    return true;
  }
  CMemDataObject* nested = new CMemDataObject();
  const bool read = stream.ReadObject("value", *nested);
  if (read || incremental)
    m_value.AdoptNested(nested);
  else
    delete nested;
  return (read && result) || incremental;
}

}  // namespace Serialization
}  // namespace Pollux

// The header's extern template declaration stops other units from instantiating this factory
// implicitly, so the one definition they link against has to be here.
template class Pollux::Runtime::TStaticFactory<Pollux::Serialization::CDataBuffer, Pollux::Serialization::CDataBuffer>;
