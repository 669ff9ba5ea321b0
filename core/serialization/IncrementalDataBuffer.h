#pragma once

#include "core/objects/TypedValue.h"

namespace Pollux {
namespace Serialization {

class CIncrementalMemDataObject;
class ISerialize;
class IDeSerialize;

// One typed value of an incremental memory data object; an object value is
// kept as a nested incremental memory data object written against the
// matching nested object of the earlier snapshot.
class CIncrementalDataBuffer {
 public:
  typedef TTypedValue<CIncrementalMemDataObject> Value;

  CIncrementalDataBuffer();
  virtual ~CIncrementalDataBuffer();

  int GetType() const { return m_value.GetType(); }
  int GetSize() const { return m_value.GetSize(); }
  CIncrementalMemDataObject* GetNested() const { return m_value.GetNested(); }

  virtual bool GetObject(IDeSerialize& object) const;
  virtual bool GetData(void*& bytes, int& size) const;
  virtual bool GetString(char*& text) const;
  virtual bool GetDouble(double& value) const;
  virtual bool GetFloat(float& value) const;
  virtual bool GetInt(int& value) const;
  virtual bool GetBool(bool& value) const;

  // Lets the object write itself into a new nested object whose base is the
  // nested object of base (when base holds one); identical tells whether
  // everything written equals that base. Returns the object's Serialize.
  virtual bool SetObject(const ISerialize& object, const CIncrementalDataBuffer* base, bool& identical);
  virtual bool SetData(const void* bytes, int size);
  virtual bool SetString(const char* text);
  virtual bool SetDouble(const double& value);
  virtual bool SetFloat(const float& value);
  virtual bool SetInt(const int& value);
  virtual bool SetBool(const bool& value);

  // Same type and size, and both blocks absent or equal byte for byte.
  virtual bool Equals(const CIncrementalDataBuffer& other) const;
  virtual bool EqualsData(const void* bytes, int size) const;
  virtual bool EqualsString(const char* text) const;
  virtual bool EqualsDouble(const double& value) const;
  virtual bool EqualsFloat(const float& value) const;
  virtual bool EqualsInt(const int& value) const;
  virtual bool EqualsBool(const bool& value) const;

  // Takes a nested object (a difference built from two nested levels).
  void AdoptNested(CIncrementalMemDataObject* object) { m_value.AdoptNested(object); }

 private:
  CIncrementalDataBuffer(const CIncrementalDataBuffer&) = delete;
  CIncrementalDataBuffer& operator=(const CIncrementalDataBuffer&) = delete;

  Value m_value;
};

}  // namespace Serialization
}  // namespace Pollux
