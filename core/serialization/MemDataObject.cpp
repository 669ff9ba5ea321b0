/*
 * Keeps named values in a sorted map, each in a buffer of its own, and turns the whole map into a
 * counted list and back. Writes go through NewItem, which puts a fresh buffer under the name, and
 * reads go through FindItem and leave the type check to the buffer. Serialize numbers the items in
 * map order. DeSerialize rebuilds the map from such a list, or hands an incremental stream to
 * ApplyChanges, which relies on that same numbering to match changes to the items already held.
 */
#include "core/serialization/MemDataObject.h"

#include <utility>
#include <vector>

namespace Pollux {
namespace Serialization {

namespace {

// Prefix "ItemName" with index 3 gives "ItemName3"; writing and both ways of reading build their
// keys here, so they agree.
std::string IndexedKey(const char* prefix, int index) { return prefix + std::to_string(index); }

// Reads the text item as a name; false for a missing item or a null text.
bool ReadName(IReadDataStream& stream, const std::string& key, std::string& name) {
  // Starts as null so that the delete[] below is harmless when the read sets nothing. The array
  // belongs to this function once read, hence the copy into name before it is freed.
  char* text = nullptr;
  const bool read = stream.ReadString(key.c_str(), text) && text != nullptr;
  if (read) name = text;
  delete[] text;
  return read;
}

}  // namespace

CMemDataObject::CMemDataObject() = default;

CMemDataObject::~CMemDataObject() = default;

bool CMemDataObject::Exists(const char* name) const { return FindItem(name) != nullptr; }

bool CMemDataObject::Remove(const char* name) {
  // The map's key is a std::string, which must not be built from a null pointer.
  if (name != nullptr) m_items.erase(name);
  return true;
}

void CMemDataObject::Clear() { m_items.clear(); }

bool CMemDataObject::IsIncremental() const { return false; }

// The map owns the returned buffer, so the pointer is good only until the item is replaced or
// removed. The old value is destroyed before the caller sets the new one, and a failing setter
// does not bring it back.
CDataBuffer* CMemDataObject::NewItem(const char* name) {
  if (name == nullptr) return nullptr;
  std::unique_ptr<CDataBuffer>& slot = m_items[name];
  slot.reset(new CDataBuffer());
  return slot.get();
}

const CDataBuffer* CMemDataObject::FindItem(const char* name) const {
  if (name == nullptr) return nullptr;
  const auto found = m_items.find(name);
  return found != m_items.end() ? found->second.get() : nullptr;
}

bool CMemDataObject::WriteObject(const char* name, const ISerialize& object) {
  CDataBuffer* item = NewItem(name);
  return item != nullptr && item->SetObject(object);
}

bool CMemDataObject::WriteData(const char* name, const void* bytes, int size) {
  // Checked ahead of NewItem, so refused arguments leave an existing item of that name untouched.
  // Null bytes are accepted with size 0.
  if (size < 0 || (bytes == nullptr && size > 0)) return false;
  CDataBuffer* item = NewItem(name);
  return item != nullptr && item->SetData(bytes, size);
}

bool CMemDataObject::WriteString(const char* name, const char* text) {
  CDataBuffer* item = NewItem(name);
  return item != nullptr && item->SetString(text);
}

bool CMemDataObject::WriteDouble(const char* name, const double& value) {
  CDataBuffer* item = NewItem(name);
  return item != nullptr && item->SetDouble(value);
}

bool CMemDataObject::WriteFloat(const char* name, const float& value) {
  CDataBuffer* item = NewItem(name);
  return item != nullptr && item->SetFloat(value);
}

bool CMemDataObject::WriteInt(const char* name, const int& value) {
  CDataBuffer* item = NewItem(name);
  return item != nullptr && item->SetInt(value);
}

bool CMemDataObject::WriteBool(const char* name, const bool& value) {
  CDataBuffer* item = NewItem(name);
  return item != nullptr && item->SetBool(value);
}

bool CMemDataObject::ReadObject(const char* name, IDeSerialize& object) {
  const CDataBuffer* item = FindItem(name);
  return item != nullptr && item->GetObject(object);
}

bool CMemDataObject::ReadData(const char* name, void*& bytes, int& size) {
  const CDataBuffer* item = FindItem(name);
  return item != nullptr && item->GetData(bytes, size);
}

bool CMemDataObject::ReadString(const char* name, char*& text) {
  const CDataBuffer* item = FindItem(name);
  return item != nullptr && item->GetString(text);
}

bool CMemDataObject::ReadDouble(const char* name, double& value) {
  const CDataBuffer* item = FindItem(name);
  return item != nullptr && item->GetDouble(value);
}

bool CMemDataObject::ReadFloat(const char* name, float& value) {
  const CDataBuffer* item = FindItem(name);
  return item != nullptr && item->GetFloat(value);
}

bool CMemDataObject::ReadInt(const char* name, int& value) {
  const CDataBuffer* item = FindItem(name);
  return item != nullptr && item->GetInt(value);
}

bool CMemDataObject::ReadBool(const char* name, bool& value) {
  const CDataBuffer* item = FindItem(name);
  return item != nullptr && item->GetBool(value);
}

bool CMemDataObject::Serialize(IWriteDataStream& stream) const {
  bool result = stream.WriteInt("ItemsCount", GetCount());
  int index = 0;
  for (const auto& item : m_items) {
    // The write stands left of && so that it runs even after an earlier failure; one failed item
    // does not stop the rest.
    result = stream.WriteString(IndexedKey("ItemName", index).c_str(), item.first.c_str()) && result;
    result = stream.WriteObject(IndexedKey("Item", index).c_str(), *item.second) && result;
    ++index;
  }
  return result;
}

bool CMemDataObject::DeSerialize(IReadDataStream& stream) {
  if (stream.IsIncremental()) {
    ApplyChanges(stream);
    return true;
  }

  Clear();
  int count = 0;
  bool result = stream.ReadInt("ItemsCount", count);
  // A negative count is read as an empty list and reported as a failure.
  if (count < 0) {
    count = 0;
    result = false;
  }
  // The count comes from outside: the loop ends where the items do.
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CDataBuffer> buffer(new CDataBuffer());
    // Name and value are both read before either result is tested, because one missing means skip
    // and both missing means stop. With a count of 1000 but only items 0 and 1 stored, the loop
    // ends at i = 2.
    const bool itemRead = stream.ReadObject(IndexedKey("Item", i).c_str(), *buffer);
    std::string name;
    const bool nameRead = ReadName(stream, IndexedKey("ItemName", i), name);
    if (itemRead && nameRead) {
      // When a name occurs twice, emplace keeps the first buffer and drops the later one, without
      // making the result false.
      m_items.emplace(name, std::move(buffer));
      continue;
    }
    result = false;
    if (!itemRead && !nameRead) break;
  }
  return result;
}

// Moves the items out into a list indexed by position, then refills the map one position at a
// time. The map cannot be edited in place, since a changed name would shift the positions of the
// items after it.
void CMemDataObject::ApplyChanges(IReadDataStream& stream) {
  // The changes name items by their position in the state they were taken
  // against, which is this object's present name order.
  std::vector<std::pair<std::string, std::unique_ptr<CDataBuffer>>> present;
  present.reserve(m_items.size());
  for (auto& item : m_items) present.emplace_back(item.first, std::move(item.second));
  m_items.clear();

  const int presentCount = static_cast<int>(present.size());
  int count = presentCount;
  int storedCount = 0;
  // A missing or negative count keeps the present length. A smaller one cuts the tail: with three
  // items and a stored count of 2, the item at position 2 is not put back.
  if (stream.ReadInt("ItemsCount", storedCount) && storedCount >= 0) count = storedCount;

  for (int i = 0; i < count; ++i) {
    std::string name;
    const bool nameRead = ReadName(stream, IndexedKey("ItemName", i), name);
    std::unique_ptr<CDataBuffer> buffer;
    if (i < presentCount) {
      // The change is read into the existing buffer, and the old name stands in when none is
      // stored. Such a position goes back into the map whatever its read returns.
      buffer = std::move(present[i].second);
      if (!nameRead) name = present[i].first;
    } else {
      buffer.reset(new CDataBuffer());
    }
    const bool itemRead = stream.ReadObject(IndexedKey("Item", i).c_str(), *buffer);
    // A position past the present items has no old name or value to fall back on, so it needs
    // both.
    if (i >= presentCount && !(nameRead && itemRead)) {
      if (!nameRead && !itemRead) break;
      continue;
    }
    m_items.emplace(name, std::move(buffer));
  }
}

}  // namespace Serialization
}  // namespace Pollux
