#pragma once

#include "core/serialization/DataHolder.h"
#include "core/serialization/ObjectFactory.h"
#include "core/serialization/Serializable.h"
#include "core/objects/TypedValue.h"

namespace Pollux {
namespace Serialization {

class CMemDataObject;

// One typed value of a memory data object; an object value is kept as the
// nested memory data object of its items. Serialised as the int "type" (-1
// none, 0 object, 1 bool, 2 int, 3 float, 4 double, 5 string, 6 data) and
// "value": the bytes as data, or the nested items as an object.
class CDataBuffer : public IDataHolder, public virtual ITypeSerializable {
 public:
  typedef TTypedValue<CMemDataObject> Value;

  // No type yet; a zero-filled block of size bytes when size is positive.
  explicit CDataBuffer(int size = 0);
  ~CDataBuffer() override;

  // The buffer is registered in the object factory as its own interface.
  static const char* ClassId() { return "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}"; }
  static const char* InterfaceId() { return ClassId(); }

  int GetType() const { return m_value.GetType(); }
  int GetSize() const { return m_value.GetSize(); }

  // IConstDataHolder: false unless the type matches; the fixed-size values
  // also need their exact size.
  bool GetObject(IDeSerialize& object) const override;
  bool GetData(void*& bytes, int& size) const override;
  bool GetString(char*& text) const override;
  bool GetDouble(double& value) const override;
  bool GetFloat(float& value) const override;
  bool GetInt(int& value) const override;
  bool GetBool(bool& value) const override;

  // IDataHolder. SetObject keeps whatever the object wrote, and answers true
  // even when its Serialize did not.
  bool SetObject(const ISerialize& object) override;
  bool SetData(const void* bytes, int size) override;
  bool SetString(const char* text) override;
  bool SetDouble(const double& value) override;
  bool SetFloat(const float& value) override;
  bool SetInt(const int& value) override;
  bool SetBool(const bool& value) override;

  // Value equality; false when the type differs. Numbers compare with ==.
  virtual bool EqualsData(const void* bytes, int size) const;
  virtual bool EqualsString(const char* text) const;
  virtual bool EqualsDouble(const double& value) const;
  virtual bool EqualsFloat(const float& value) const;
  virtual bool EqualsInt(const int& value) const;
  virtual bool EqualsBool(const bool& value) const;

  const char* GetClassId() const override { return ClassId(); }

  bool Serialize(IWriteDataStream& stream) const override;
  // From a complete stream the buffer takes exactly what was stored; from an
  // incremental one a missing "type" or "value" keeps the present one (a new
  // type keeps the bytes when they suit it), and an object value applies the
  // changed items to the nested object.
  bool DeSerialize(IReadDataStream& stream) override;

 private:
  CDataBuffer(const CDataBuffer&) = delete;
  CDataBuffer& operator=(const CDataBuffer&) = delete;

  Value m_value;
};

}  // namespace Serialization

// Registered at start-up by the library (see DataBuffer.cpp).
extern template class Runtime::TStaticFactory<Serialization::CDataBuffer, Serialization::CDataBuffer>;

}  // namespace Pollux
