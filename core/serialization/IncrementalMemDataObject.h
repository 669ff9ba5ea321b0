#pragma once

#include "core/serialization/DataStream.h"
#include "core/serialization/IncrementalDataBuffer.h"

#include <map>
#include <memory>
#include <string>

namespace Pollux {
namespace Serialization {

// A memory data stream written against an earlier snapshot of the same state
// (its base). Every value equal to the base's, and every nested object whose
// values all equal the base's, shares the base's item instead of holding a
// copy, so a long history of complete snapshots costs little, and the object
// knows whether anything changed. MakeDifference extracts the changes between
// two successive snapshots as a stream of its own.
//
// The base is not owned; a snapshot must be detached (SetBase(nullptr))
// before its base is destroyed. Shared items live as long as any snapshot
// that holds them.
class CIncrementalMemDataObject : public virtual IReadWriteDataStream {
 public:
  // One value, shared by every snapshot that holds it.
  class CSharedItem {
   public:
    CIncrementalDataBuffer& GetBuffer() { return m_buffer; }
    const CIncrementalDataBuffer& GetBuffer() const { return m_buffer; }

   private:
    CIncrementalDataBuffer m_buffer;
  };

  explicit CIncrementalMemDataObject(CIncrementalMemDataObject* base = nullptr, bool incremental = false);
  ~CIncrementalMemDataObject() override;

  virtual bool Exists(const char* name) const;
  // Clears the identical flag as well.
  virtual void Clear();
  // True also when there was no such item.
  virtual bool Remove(const char* name);

  CIncrementalMemDataObject* GetBase() const { return m_base; }
  // A new base (null detaches); the object no longer counts as identical.
  void SetBase(CIncrementalMemDataObject* base);
  // Identical again when there is a base, before the state is rewritten.
  void ResetIdentical();
  // True when every item written equals the base's and the base holds no
  // other item.
  bool IsIdenticalToBase() const;
  void SetIncremental(bool incremental) { m_incremental = incremental; }

  int GetCount() const { return static_cast<int>(m_items.size()); }
  // The item of that name (to see what is shared), or null.
  const CSharedItem* GetItem(const char* name) const;
  // How many snapshots (or differences) hold the item of that name; 0 when
  // there is none.
  long GetShareCount(const char* name) const;

  bool IsIncremental() const override;

  bool WriteObject(const char* name, const ISerialize& object) override;
  bool WriteData(const char* name, const void* bytes, int size) override;
  bool WriteString(const char* name, const char* text) override;
  bool WriteDouble(const char* name, const double& value) override;
  bool WriteFloat(const char* name, const float& value) override;
  bool WriteInt(const char* name, const int& value) override;
  bool WriteBool(const char* name, const bool& value) override;

  bool ReadObject(const char* name, IDeSerialize& object) override;
  bool ReadData(const char* name, void*& bytes, int& size) override;
  bool ReadString(const char* name, char*& text) override;
  bool ReadDouble(const char* name, double& value) override;
  bool ReadFloat(const char* name, float& value) override;
  bool ReadInt(const char* name, int& value) override;
  bool ReadBool(const char* name, bool& value) override;

 private:
  CIncrementalMemDataObject(const CIncrementalMemDataObject&) = delete;
  CIncrementalMemDataObject& operator=(const CIncrementalMemDataObject&) = delete;

  typedef std::shared_ptr<CSharedItem> SharedItem;
  typedef std::map<std::string, SharedItem> ItemMap;

  SharedItem FindItem(const char* name) const;
  const CIncrementalDataBuffer* FindBuffer(const char* name) const;
  // Stores a value: the base's item when equal reports it equal to the new
  // value, else a new item filled by store.
  template <class Equal, class Store>
  bool WriteValue(const char* name, Equal equal, Store store);

  friend bool MakeDifference(const CIncrementalMemDataObject& first, const CIncrementalMemDataObject& second,
                             CIncrementalMemDataObject& out);

  CIncrementalMemDataObject* m_base;
  ItemMap m_items;
  bool m_identical;
  bool m_incremental;
};

// Puts into out (emptied first) the items of second that differ from first,
// recursing into nested objects that both hold; one of the two must be the
// other's base. out answers IsIncremental true when an item of second was
// left out as unchanged. False, and nothing done, for unrelated objects.
bool MakeDifference(const CIncrementalMemDataObject& first, const CIncrementalMemDataObject& second,
                    CIncrementalMemDataObject& out);

}  // namespace Serialization
}  // namespace Pollux
