/*
 * Each write goes through Store, which files a tagged item under its name in a sorted map, and
 * each typed read succeeds only when that tag matches. Nested objects become streams of their own,
 * owned by their parent's item, so a record is a tree that goes away with its root. Reads consume
 * nothing and ignore write order, so a record can be read repeatedly. Tests can inspect or alter a
 * level between writing and reading, for example by removing a name to imitate a record that lacks
 * it.
 */
#pragma once

// A small in-memory reader/writer for the serialization tests: named, typed
// items, nested objects, exact-type reads, and an incremental flag that the
// nested levels inherit.

#include "core/serialization/DataStream.h"
#include "core/serialization/Serializable.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tests {

class CTestDataStream : public Pollux::Serialization::IReadWriteDataStream {
 public:
  enum EType { Object, Data, String, Double, Float, Int, Bool };

  // Just the member that matches type carries the value; the others keep their defaults. The
  // owning pointer makes an item movable but not copyable.
  struct Item {
    EType type = Int;
    double d = 0;
    float f = 0;
    int i = 0;
    bool b = false;
    bool nullText = false;
    std::string text;
    std::vector<unsigned char> bytes;
    std::unique_ptr<CTestDataStream> object;
  };

  explicit CTestDataStream(bool incremental = false) : m_incremental(incremental) {}

  // Test access.
  bool Has(const char* name) const { return m_items.count(name) != 0; }
  int ItemCount() const { return static_cast<int>(m_items.size()); }
  const Item* Find(const char* name) const {
    auto it = m_items.find(name);
    return it == m_items.end() ? nullptr : &it->second;
  }
  // The name must be present, since the result of Find is dereferenced directly.
  EType TypeOf(const char* name) const { return Find(name)->type; }
  // Gives null both for an absent name and for an item of another type. The stream stays owned by
  // this level, and the pointer ends when its item is overwritten or removed.
  CTestDataStream* Child(const char* name) {
    auto it = m_items.find(name);
    return it == m_items.end() || it->second.type != Object ? nullptr : it->second.object.get();
  }
  // A nested level created directly, for hand-made records.
  CTestDataStream& AddChild(const char* name) {
    // Replaces an item already stored under this name, and works even while FailWrites is on.
    Item& item = Store(name, Object);
    item.object.reset(new CTestDataStream(m_incremental));
    return *item.object;
  }
  void Remove(const char* name) { m_items.erase(name); }
  // Affects this level and children created afterwards; existing children keep the flag they were
  // built with.
  void SetIncremental(bool incremental) { m_incremental = incremental; }
  // Makes every later write at this level fail.
  void FailWrites(bool fail) { m_failWrites = fail; }
  // The names of this level, in sorted order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : m_items) names.push_back(entry.first);
    return names;
  }
  int ReadObjectCalls() const { return m_readObjectCalls; }

  // IWriteDataStream
  bool WriteObject(const char* name, const Pollux::Serialization::ISerialize& object) override {
    // Refusing before Store leaves an earlier item of this name intact.
    if (m_failWrites) return false;
    std::unique_ptr<CTestDataStream> nested(new CTestDataStream(m_incremental));
    bool result = object.Serialize(*nested);
    // Stored even when Serialize returned false, so a test can look at the partial record; the
    // caller still gets the failure.
    Store(name, Object).object = std::move(nested);
    return result;
  }
  bool WriteData(const char* name, const void* bytes, int size) override {
    if (m_failWrites) return false;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    // Null bytes are stored as an empty block, whatever the size says.
    Store(name, Data).bytes.assign(p, p + (bytes ? size : 0));
    return true;
  }
  bool WriteString(const char* name, const char* text) override {
    if (m_failWrites) return false;
    Item& item = Store(name, String);
    // Remembered separately so that null and "" read back differently, though both leave text
    // empty.
    item.nullText = text == nullptr;
    item.text = text ? text : "";
    return true;
  }
  bool WriteDouble(const char* name, const double& value) override {
    if (m_failWrites) return false;
    Store(name, Double).d = value;
    return true;
  }
  bool WriteFloat(const char* name, const float& value) override {
    if (m_failWrites) return false;
    Store(name, Float).f = value;
    return true;
  }
  bool WriteInt(const char* name, const int& value) override {
    if (m_failWrites) return false;
    Store(name, Int).i = value;
    return true;
  }
  bool WriteBool(const char* name, const bool& value) override {
    if (m_failWrites) return false;
    Store(name, Bool).b = value;
    return true;
  }

  // IReadDataStream
  bool IsIncremental() const override { return m_incremental; }
  bool ReadObject(const char* name, Pollux::Serialization::IDeSerialize& object) override {
    // Counted before the lookup, so failed attempts are included.
    ++m_readObjectCalls;
    CTestDataStream* nested = Child(name);
    return nested && object.DeSerialize(*nested);
  }
  bool ReadData(const char* name, void*& bytes, int& size) override {
    const Item* item = Get(name, Data);
    if (!item) return false;
    // The caller takes over this new[] array. The extra byte is neither set nor counted in size:
    // three stored bytes allocate four and report 3.
    unsigned char* copy = new unsigned char[item->bytes.size() + 1];
    if (!item->bytes.empty()) std::memcpy(copy, item->bytes.data(), item->bytes.size());
    bytes = copy;
    size = static_cast<int>(item->bytes.size());
    return true;
  }
  bool ReadString(const char* name, char*& text) override {
    const Item* item = Get(name, String);
    if (!item) return false;
    // A stored null is a successful read, unlike a missing name, which returns false and leaves
    // text untouched.
    if (item->nullText) {
      text = nullptr;
      return true;
    }
    text = new char[item->text.size() + 1];
    std::memcpy(text, item->text.c_str(), item->text.size() + 1);
    return true;
  }
  bool ReadDouble(const char* name, double& value) override {
    const Item* item = Get(name, Double);
    // On a missing name or another type, value keeps what the caller put there. Nothing is
    // converted: an item from WriteFloat or WriteInt is not found here.
    if (item) value = item->d;
    return item != nullptr;
  }
  bool ReadFloat(const char* name, float& value) override {
    const Item* item = Get(name, Float);
    if (item) value = item->f;
    return item != nullptr;
  }
  bool ReadInt(const char* name, int& value) override {
    const Item* item = Get(name, Int);
    if (item) value = item->i;
    return item != nullptr;
  }
  bool ReadBool(const char* name, bool& value) override {
    const Item* item = Get(name, Bool);
    if (item) value = item->b;
    return item != nullptr;
  }

 private:
  Item& Store(const char* name, EType type) {
    Item& item = m_items[name];
    // Clears leftovers of an earlier item, including its nested stream, so rewriting a name with
    // another type leaves no stale value.
    item = Item();
    item.type = type;
    return item;
  }
  const Item* Get(const char* name, EType type) const {
    const Item* item = Find(name);
    return item && item->type == type ? item : nullptr;
  }

  bool m_incremental;
  bool m_failWrites = false;
  int m_readObjectCalls = 0;
  std::map<std::string, Item> m_items;
};

}  // namespace Tests
