/*
 * Stores named items as shared pointers and compares each write with the item of the same name in
 * the base snapshot. An equal value takes over the base's pointer; a different one gets a new item
 * and clears m_identical, which stays cleared until ResetIdentical. Reads look only at this
 * snapshot's own map, since shared items are held there too. MakeDifference relies on that
 * sharing: for two snapshots linked by a base pointer, the same pointer on both sides means
 * unchanged.
 */
#include "core/serialization/IncrementalMemDataObject.h"

namespace Pollux {
namespace Serialization {

CIncrementalMemDataObject::CIncrementalMemDataObject(CIncrementalMemDataObject* base, bool incremental)
    : m_base(base), m_identical(base != nullptr), m_incremental(incremental) {}

CIncrementalMemDataObject::~CIncrementalMemDataObject() = default;

bool CIncrementalMemDataObject::Exists(const char* name) const { return FindItem(name) != nullptr; }

// Drops only this snapshot's references; items shared with others live on. Since the flag is
// cleared too, ResetIdentical has to come after Clear, not before, when the state is to be
// rewritten and compared.
void CIncrementalMemDataObject::Clear() {
  m_items.clear();
  m_identical = false;
}

// The identical flag is left alone, because removing an item that the base also holds makes the
// counts in IsIdenticalToBase differ.
bool CIncrementalMemDataObject::Remove(const char* name) {
  if (name != nullptr) m_items.erase(name);
  return true;
}

void CIncrementalMemDataObject::SetBase(CIncrementalMemDataObject* base) {
  m_base = base;
  m_identical = false;
}

// Items already held are not compared with the base, so the result is meaningful only once the
// state has been written again.
void CIncrementalMemDataObject::ResetIdentical() { m_identical = m_base != nullptr; }

// The flag alone cannot show items that were never written: with three items in the base and two
// equal ones written it is still true, and only the sizes, 3 and 2, tell them apart.
bool CIncrementalMemDataObject::IsIdenticalToBase() const {
  return m_identical && m_base != nullptr && m_base->m_items.size() == m_items.size();
}

// The raw pointer outlives the temporary shared pointer because the map keeps its own reference;
// it is valid until the item is replaced or removed here and no other snapshot holds it.
const CIncrementalMemDataObject::CSharedItem* CIncrementalMemDataObject::GetItem(const char* name) const {
  return FindItem(name).get();
}

// Looks in the map directly, because the copy returned by FindItem would raise the count by one.
long CIncrementalMemDataObject::GetShareCount(const char* name) const {
  if (name == nullptr) return 0;
  const auto found = m_items.find(name);
  return found != m_items.end() ? found->second.use_count() : 0;
}

bool CIncrementalMemDataObject::IsIncremental() const { return m_incremental; }

CIncrementalMemDataObject::SharedItem CIncrementalMemDataObject::FindItem(const char* name) const {
  if (name == nullptr) return SharedItem();
  const auto found = m_items.find(name);
  return found != m_items.end() ? found->second : SharedItem();
}

const CIncrementalDataBuffer* CIncrementalMemDataObject::FindBuffer(const char* name) const {
  const CSharedItem* item = GetItem(name);
  return item != nullptr ? &item->GetBuffer() : nullptr;
}

template <class Equal, class Store>
bool CIncrementalMemDataObject::WriteValue(const char* name, Equal equal, Store store) {
  if (name == nullptr) return false;
  // The old entry must go first, since emplace does not overwrite an existing key.
  Remove(name);
  SharedItem item = m_base != nullptr ? m_base->FindItem(name) : SharedItem();
  // The flag is not restored by a later equal write: with x=1 in the base, writing x=2 and then
  // x=1 shares the base's item again but leaves the snapshot marked as changed.
  if (item == nullptr || !equal(item->GetBuffer())) {
    m_identical = false;
    item = std::make_shared<CSharedItem>();
    store(item->GetBuffer());
  }
  m_items.emplace(name, item);
  return true;
}

bool CIncrementalMemDataObject::WriteObject(const char* name, const ISerialize& object) {
  if (name == nullptr) return false;
  Remove(name);
  // Equality is known only after the object has written itself, so a new item is always built. If
  // its nested level proves identical, it is discarded in favour of the base's item.
  const SharedItem baseItem = m_base != nullptr ? m_base->FindItem(name) : SharedItem();
  SharedItem item = std::make_shared<CSharedItem>();
  bool nestedIdentical = false;
  const bool written =
      item->GetBuffer().SetObject(object, baseItem != nullptr ? &baseItem->GetBuffer() : nullptr, nestedIdentical);
  m_identical = m_identical && nestedIdentical;
  // What the object did write is kept even when its Serialize failed.
  if (nestedIdentical && baseItem != nullptr) item = baseItem;
  m_items.emplace(name, item);
  return written;
}

// Invalid arguments are refused before WriteValue removes anything, so an earlier item of that
// name survives. A null block of size 0 is accepted.
bool CIncrementalMemDataObject::WriteData(const char* name, const void* bytes, int size) {
  if (size < 0 || (bytes == nullptr && size > 0)) return false;
  return WriteValue(
      name, [=](const CIncrementalDataBuffer& b) { return b.EqualsData(bytes, size); },
      [=](CIncrementalDataBuffer& b) { b.SetData(bytes, size); });
}

bool CIncrementalMemDataObject::WriteString(const char* name, const char* text) {
  return WriteValue(
      name, [=](const CIncrementalDataBuffer& b) { return b.EqualsString(text); },
      [=](CIncrementalDataBuffer& b) { b.SetString(text); });
}

// A NaN does not compare equal even to itself, so it gets a new item and marks the snapshot as
// changed on each write.
bool CIncrementalMemDataObject::WriteDouble(const char* name, const double& value) {
  return WriteValue(
      name, [&](const CIncrementalDataBuffer& b) { return b.EqualsDouble(value); },
      [&](CIncrementalDataBuffer& b) { b.SetDouble(value); });
}

bool CIncrementalMemDataObject::WriteFloat(const char* name, const float& value) {
  return WriteValue(
      name, [&](const CIncrementalDataBuffer& b) { return b.EqualsFloat(value); },
      [&](CIncrementalDataBuffer& b) { b.SetFloat(value); });
}

bool CIncrementalMemDataObject::WriteInt(const char* name, const int& value) {
  return WriteValue(
      name, [&](const CIncrementalDataBuffer& b) { return b.EqualsInt(value); },
      [&](CIncrementalDataBuffer& b) { b.SetInt(value); });
}

bool CIncrementalMemDataObject::WriteBool(const char* name, const bool& value) {
  return WriteValue(
      name, [&](const CIncrementalDataBuffer& b) { return b.EqualsBool(value); },
      [&](CIncrementalDataBuffer& b) { b.SetBool(value); });
}

bool CIncrementalMemDataObject::ReadObject(const char* name, IDeSerialize& object) {
  const CIncrementalDataBuffer* buffer = FindBuffer(name);
  return buffer != nullptr && buffer->GetObject(object);
}

bool CIncrementalMemDataObject::ReadData(const char* name, void*& bytes, int& size) {
  const CIncrementalDataBuffer* buffer = FindBuffer(name);
  return buffer != nullptr && buffer->GetData(bytes, size);
}

bool CIncrementalMemDataObject::ReadString(const char* name, char*& text) {
  const CIncrementalDataBuffer* buffer = FindBuffer(name);
  return buffer != nullptr && buffer->GetString(text);
}

bool CIncrementalMemDataObject::ReadDouble(const char* name, double& value) {
  const CIncrementalDataBuffer* buffer = FindBuffer(name);
  return buffer != nullptr && buffer->GetDouble(value);
}

bool CIncrementalMemDataObject::ReadFloat(const char* name, float& value) {
  const CIncrementalDataBuffer* buffer = FindBuffer(name);
  return buffer != nullptr && buffer->GetFloat(value);
}

bool CIncrementalMemDataObject::ReadInt(const char* name, int& value) {
  const CIncrementalDataBuffer* buffer = FindBuffer(name);
  return buffer != nullptr && buffer->GetInt(value);
}

bool CIncrementalMemDataObject::ReadBool(const char* name, bool& value) {
  const CIncrementalDataBuffer* buffer = FindBuffer(name);
  return buffer != nullptr && buffer->GetBool(value);
}

// Walks the items of second, so a name held only by first adds nothing to out. Unchanged plain
// values are recognised by shared pointers, not by comparing contents. As out is emptied before
// the walk, it must be neither first nor second.
bool MakeDifference(const CIncrementalMemDataObject& first, const CIncrementalMemDataObject& second,
                    CIncrementalMemDataObject& out) {
  typedef CIncrementalDataBuffer::Value Value;
  // Either direction is accepted, so a difference can be taken forwards or backwards between
  // neighbouring snapshots.
  if (first.m_base != &second && second.m_base != &first) return false;
  out.m_items.clear();
  bool complete = true;
  for (const auto& entry : second.m_items) {
    const CIncrementalMemDataObject::SharedItem& item = entry.second;
    const CIncrementalMemDataObject::SharedItem earlier = first.FindItem(entry.first.c_str());
    if (earlier == nullptr) {
      out.m_items.emplace(entry.first, item);
      continue;
    }
    if (earlier == item) {
      complete = false;
      continue;
    }
    const CIncrementalDataBuffer& before = earlier->GetBuffer();
    const CIncrementalDataBuffer& after = item->GetBuffer();
    // Without nested levels on both sides there is nothing to recurse into, so the later item is
    // shared whole. This covers plain values and a change between object and plain type.
    if (before.GetType() != Value::kObject || after.GetType() != Value::kObject || before.GetNested() == nullptr ||
        after.GetNested() == nullptr) {
      out.m_items.emplace(entry.first, item);
      continue;
    }
    CIncrementalMemDataObject* nested = new CIncrementalMemDataObject(nullptr, false);
    if (!MakeDifference(*before.GetNested(), *after.GetNested(), *nested)) {
      // Unrelated levels: the whole of the later one stands.
      delete nested;
      out.m_items.emplace(entry.first, item);
      continue;
    }
    // A partial nested level makes the outer one partial too. If second holds only an object whose
    // a is unchanged and whose b went from 2 to 3, the nested difference holds just b, and out is
    // incremental although it lists every name in second.
    if (nested->IsIncremental()) complete = false;
    auto difference = std::make_shared<CIncrementalMemDataObject::CSharedItem>();
    // The buffer takes ownership of nested, which is why only the failure path above deletes it.
    difference->GetBuffer().AdoptNested(nested);
    out.m_items.emplace(entry.first, difference);
  }
  out.m_incremental = !complete;
  return true;
}

}  // namespace Serialization
}  // namespace Pollux
