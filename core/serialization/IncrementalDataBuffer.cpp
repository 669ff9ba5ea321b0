/*
 * Holds one typed value of an incremental snapshot. Plain values and their comparisons pass
 * straight to m_value, and the comparisons let a snapshot decide whether it can share its base's
 * item. An object value is written into a nested snapshot whose base is the matching nested
 * snapshot of the earlier buffer, so sharing and change detection continue level by level.
 */
#include "core/serialization/IncrementalDataBuffer.h"

#include "core/serialization/IncrementalMemDataObject.h"
#include "core/serialization/Serializable.h"

namespace Pollux {
namespace Serialization {

CIncrementalDataBuffer::CIncrementalDataBuffer() = default;

// Defined where CIncrementalMemDataObject is a complete type, which the header only
// forward-declares.
CIncrementalDataBuffer::~CIncrementalDataBuffer() = default;

bool CIncrementalDataBuffer::GetObject(IDeSerialize& object) const {
  if (m_value.GetType() != Value::kObject || m_value.GetNested() == nullptr) return false;
  return object.DeSerialize(*m_value.GetNested());
}

bool CIncrementalDataBuffer::GetData(void*& bytes, int& size) const { return m_value.GetData(bytes, size); }
bool CIncrementalDataBuffer::GetString(char*& text) const { return m_value.GetString(text); }
bool CIncrementalDataBuffer::GetDouble(double& value) const { return m_value.GetDouble(value); }
bool CIncrementalDataBuffer::GetFloat(float& value) const { return m_value.GetFloat(value); }
bool CIncrementalDataBuffer::GetInt(int& value) const { return m_value.GetInt(value); }
bool CIncrementalDataBuffer::GetBool(bool& value) const { return m_value.GetBool(value); }

// The present value is freed first, so neither object nor base may depend on what this buffer
// held. The nested snapshot is adopted even when Serialize fails, and it keeps an unowned pointer
// to the base's nested snapshot.
bool CIncrementalDataBuffer::SetObject(const ISerialize& object, const CIncrementalDataBuffer* base, bool& identical) {
  m_value.FreeValue();
  CIncrementalMemDataObject* nestedBase = nullptr;
  if (base != nullptr && base->GetType() == Value::kObject && base->GetSize() != 0) nestedBase = base->GetNested();
  CIncrementalMemDataObject* nested = new CIncrementalMemDataObject(nestedBase, false);
  const bool result = object.Serialize(*nested);
  m_value.AdoptNested(nested);
  // False without a nested base. With a base of a=1 and b=2, an object that writes only a=1 is not
  // identical either, because the item counts are 1 and 2.
  identical = nested->IsIdenticalToBase();
  return result;
}

bool CIncrementalDataBuffer::SetData(const void* bytes, int size) { return m_value.SetData(bytes, size); }
bool CIncrementalDataBuffer::SetString(const char* text) { return m_value.SetString(text); }
bool CIncrementalDataBuffer::SetDouble(const double& value) { return m_value.SetDouble(value); }
bool CIncrementalDataBuffer::SetFloat(const float& value) { return m_value.SetFloat(value); }
bool CIncrementalDataBuffer::SetInt(const int& value) { return m_value.SetInt(value); }
bool CIncrementalDataBuffer::SetBool(const bool& value) { return m_value.SetBool(value); }

// Compares stored blocks rather than numbers, unlike the typed comparisons below.
bool CIncrementalDataBuffer::Equals(const CIncrementalDataBuffer& other) const { return m_value.Equals(other.m_value); }
bool CIncrementalDataBuffer::EqualsData(const void* bytes, int size) const { return m_value.EqualsData(bytes, size); }
bool CIncrementalDataBuffer::EqualsString(const char* text) const { return m_value.EqualsString(text); }
bool CIncrementalDataBuffer::EqualsDouble(const double& value) const { return m_value.EqualsDouble(value); }
bool CIncrementalDataBuffer::EqualsFloat(const float& value) const { return m_value.EqualsFloat(value); }
bool CIncrementalDataBuffer::EqualsInt(const int& value) const { return m_value.EqualsInt(value); }
bool CIncrementalDataBuffer::EqualsBool(const bool& value) const { return m_value.EqualsBool(value); }

}  // namespace Serialization
}  // namespace Pollux
