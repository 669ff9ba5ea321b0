// An ordered map from a 32-bit key to an untyped pointer, used to find the
// plug-in object model's objects by identifier. It never owns the objects.
// Allocation failures throw the bare 16-bit value -1.
#pragma once

#include <cstdint>
#include <map>

class CVoidPtrMap {
 public:
  CVoidPtrMap();
  ~CVoidPtrMap();
  CVoidPtrMap(const CVoidPtrMap&) = delete;
  CVoidPtrMap& operator=(const CVoidPtrMap&) = delete;

  // The pointer stored under key; null when the key is absent.
  void* Find(int32_t key) const;
  // Inserts, or replaces the pointer of an existing key.
  void Set(int32_t key, void* pointer);
  // An absent key changes nothing.
  void Remove(int32_t key);
  // Prints the map's address and then every entry in rising key order to
  // standard output.
  void Dump() const;

 private:
  std::map<int32_t, void*>* m_tree;
};

// A CVoidPtrMap with a tag given at construction; storing null is refused
// with the bare 16-bit value -1.
class CKeyedObjectTable {
 public:
  explicit CKeyedObjectTable(int32_t tag) : m_tag(tag) {}

  void* Find(int32_t key) const { return m_map.Find(key); }
  void Set(int32_t key, void* object);
  void Remove(int32_t key) { m_map.Remove(key); }
  int32_t GetTag() const { return m_tag; }

 private:
  CVoidPtrMap m_map;
  int32_t m_tag;
};
