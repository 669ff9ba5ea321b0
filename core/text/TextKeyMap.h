// Hash maps keyed by texts: the hash and equality used for text keys, and a
// map that keeps private copies of its keys.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

namespace Pollux {
namespace CoreUtilities {

// h = 5h + c over the bytes, taken as signed chars.
struct CCharHash {
  std::size_t operator()(const char* text) const {
    std::size_t hash = 0;
    for (; *text != '\0'; ++text) hash = 5 * hash + std::size_t(static_cast<signed char>(*text));
    return hash;
  }
};

// Byte-wise, case-sensitive equality.
struct CCharEquals {
  bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) == 0; }
};

// A map from texts to V whose keys are array-new copies owned by the map.
// Keys are looked up without copying. Iteration follows the hash order.
template <class V>
class TTextKeyMap {
 public:
  using Map = std::unordered_map<const char*, V, CCharHash, CCharEquals>;

  TTextKeyMap() = default;
  TTextKeyMap(const TTextKeyMap&) = delete;
  TTextKeyMap& operator=(const TTextKeyMap&) = delete;
  ~TTextKeyMap() { Clear(); }

  V* Find(const char* key) {
    const auto it = m_map.find(key);
    return it != m_map.end() ? &it->second : nullptr;
  }
  const V* Find(const char* key) const {
    const auto it = m_map.find(key);
    return it != m_map.end() ? &it->second : nullptr;
  }

  // The map's own copy of key, or null when key is absent.
  const char* FindKey(const char* key) const {
    const auto it = m_map.find(key);
    return it != m_map.end() ? it->first : nullptr;
  }

  // Adds value under a copy of key unless key is present. Returns the stored
  // value (the new or the existing one) and whether it was added.
  std::pair<V*, bool> Insert(const char* key, V&& value) {
    if (V* existing = Find(key)) return {existing, false};
    const std::size_t length = std::strlen(key);
    std::unique_ptr<char[]> copy(new char[length + 1]);
    std::memcpy(copy.get(), key, length + 1);
    const auto inserted = m_map.emplace(copy.get(), std::move(value));
    copy.release();
    return {&inserted.first->second, true};
  }

  // Removes key and frees its copy; false when absent.
  bool Erase(const char* key) {
    const auto it = m_map.find(key);
    if (it == m_map.end()) return false;
    const char* ownedKey = it->first;
    m_map.erase(it);
    delete[] ownedKey;
    return true;
  }

  void Clear() {
    while (!m_map.empty()) {
      const auto it = m_map.begin();
      const char* ownedKey = it->first;
      m_map.erase(it);
      delete[] ownedKey;
    }
  }

  int GetCount() const { return int(m_map.size()); }
  const Map& GetMap() const { return m_map; }

 private:
  Map m_map;
};

}  // namespace CoreUtilities
}  // namespace Pollux
