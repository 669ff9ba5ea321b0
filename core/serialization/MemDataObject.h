#pragma once

#include "core/serialization/DataBuffer.h"
#include "core/serialization/DataStream.h"
#include "core/serialization/Serializable.h"

#include <map>
#include <memory>
#include <string>

namespace Pollux {
namespace Serialization {

// The in-memory data stream: named typed values, an object value kept as the
// nested items the object wrote. Item names are unique and compared byte for
// byte. Serialised as "ItemsCount" and, per item in name order, "ItemName<i>"
// (its name) and "Item<i>" (its buffer).
class CMemDataObject : public virtual IReadWriteDataStream, public virtual ISerializable {
 public:
  CMemDataObject();
  ~CMemDataObject() override;

  virtual bool Exists(const char* name) const;
  // True also when there was no such item.
  virtual bool Remove(const char* name);
  virtual void Clear();

  int GetCount() const { return static_cast<int>(m_items.size()); }

  bool IsIncremental() const override;

  // Each write replaces the item of that name.
  bool WriteObject(const char* name, const ISerialize& object) override;
  bool WriteData(const char* name, const void* bytes, int size) override;
  bool WriteString(const char* name, const char* text) override;
  bool WriteDouble(const char* name, const double& value) override;
  bool WriteFloat(const char* name, const float& value) override;
  bool WriteInt(const char* name, const int& value) override;
  bool WriteBool(const char* name, const bool& value) override;

  // False when the item is missing or holds another type.
  bool ReadObject(const char* name, IDeSerialize& object) override;
  bool ReadData(const char* name, void*& bytes, int& size) override;
  bool ReadString(const char* name, char*& text) override;
  bool ReadDouble(const char* name, double& value) override;
  bool ReadFloat(const char* name, float& value) override;
  bool ReadInt(const char* name, int& value) override;
  bool ReadBool(const char* name, bool& value) override;

  bool Serialize(IWriteDataStream& stream) const override;
  // From a complete stream: the stored items replace every item; an item
  // whose name or value cannot be read is skipped (the result is then
  // false), and a position holding neither ends the list. From an
  // incremental stream (the changes against the state this object was
  // saved in) the changed names and values are applied by position and the
  // others stay.
  bool DeSerialize(IReadDataStream& stream) override;

 private:
  CMemDataObject(const CMemDataObject&) = delete;
  CMemDataObject& operator=(const CMemDataObject&) = delete;

  typedef std::map<std::string, std::unique_ptr<CDataBuffer>> ItemMap;

  // A new empty buffer stored under the name (replacing any item), or null
  // for a null name.
  CDataBuffer* NewItem(const char* name);
  const CDataBuffer* FindItem(const char* name) const;
  void ApplyChanges(IReadDataStream& stream);

  ItemMap m_items;
};

}  // namespace Serialization
}  // namespace Pollux
