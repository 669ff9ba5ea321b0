#pragma once

#include <cstring>

namespace Pollux {
namespace Serialization {

// One typed value in the machine's native representation: a bool (1 byte), an
// int or a float (4), a double (8), a text with its terminator, a byte block,
// or an object whose items are kept in a nested data object of type Nested.
// The value holders of the memory data objects are built on it.
template <class Nested>
class TTypedValue {
 public:
  enum EType {
    kNone = -1,
    kObject = 0,
    kBool = 1,
    kInt = 2,
    kFloat = 3,
    kDouble = 4,
    kString = 5,
    kData = 6,
  };

  static bool IsValidType(int type) { return type >= kNone && type <= kData; }

  // No type yet; a zero-filled block of size bytes when size is positive.
  explicit TTypedValue(int size = 0)
      : m_type(kNone),
        m_size(size > 0 ? size : 0),
        m_bytes(size > 0 ? new unsigned char[size]() : nullptr),
        m_object(nullptr) {}

  TTypedValue(const TTypedValue&) = delete;
  TTypedValue& operator=(const TTypedValue&) = delete;

  ~TTypedValue() { FreeValue(); }

  int GetType() const { return m_type; }
  int GetSize() const { return m_size; }
  const unsigned char* GetBytes() const { return m_bytes; }
  Nested* GetNested() const { return m_object; }

  // Frees the block or the nested object; the type stays.
  void FreeValue() {
    delete[] m_bytes;
    m_bytes = nullptr;
    delete m_object;
    m_object = nullptr;
    m_size = 0;
  }

  void SetType(int type) { m_type = type; }

  // Takes the nested object (null allowed) as the value, of type object.
  void AdoptNested(Nested* object) {
    FreeValue();
    m_type = kObject;
    m_object = object;
    m_size = object != nullptr ? 1 : 0;
  }

  // Takes a new[] block (null allowed) of size bytes as the value; an empty
  // block is dropped.
  void AdoptBytes(int type, unsigned char* bytes, int size) {
    FreeValue();
    if (size <= 0) {
      delete[] bytes;
      bytes = nullptr;
    }
    m_type = type;
    m_bytes = bytes;
    m_size = bytes != nullptr ? size : 0;
  }

  bool SetBool(const bool& value) {
    const unsigned char byte = value ? 1 : 0;
    StoreCopy(kBool, &byte, 1);
    return true;
  }
  bool SetInt(const int& value) { return StoreCopy(kInt, &value, sizeof(value)); }
  bool SetFloat(const float& value) { return StoreCopy(kFloat, &value, sizeof(value)); }
  bool SetDouble(const double& value) { return StoreCopy(kDouble, &value, sizeof(value)); }
  bool SetString(const char* text) {
    return StoreCopy(kString, text, text != nullptr ? static_cast<int>(std::strlen(text)) + 1 : 0);
  }
  // Refused (the value stays) for a negative size or missing bytes.
  bool SetData(const void* bytes, int size) {
    if (size < 0 || (bytes == nullptr && size > 0)) return false;
    return StoreCopy(kData, bytes, size);
  }

  bool GetBool(bool& value) const {
    if (!HasFixed(kBool, 1)) return false;
    value = m_bytes[0] != 0;
    return true;
  }
  bool GetInt(int& value) const { return GetFixed(kInt, value); }
  bool GetFloat(float& value) const { return GetFixed(kFloat, value); }
  bool GetDouble(double& value) const { return GetFixed(kDouble, value); }
  bool GetString(char*& text) const {
    if (m_type != kString) return false;
    text = CopyBytes<char>();
    return true;
  }
  bool GetData(void*& bytes, int& size) const {
    if (m_type != kData) return false;
    bytes = CopyBytes<unsigned char>();
    size = m_bytes != nullptr ? m_size : 0;
    return true;
  }

  bool EqualsBool(const bool& value) const {
    bool stored;
    return GetBool(stored) && stored == value;
  }
  bool EqualsInt(const int& value) const {
    int stored;
    return GetInt(stored) && stored == value;
  }
  bool EqualsFloat(const float& value) const {
    float stored;
    return GetFloat(stored) && stored == value;
  }
  bool EqualsDouble(const double& value) const {
    double stored;
    return GetDouble(stored) && stored == value;
  }
  bool EqualsString(const char* text) const {
    if (m_type != kString) return false;
    if (m_bytes == nullptr && text == nullptr) return true;
    return m_size != 0 && m_bytes != nullptr && text != nullptr &&
           std::strcmp(reinterpret_cast<const char*>(m_bytes), text) == 0;
  }
  bool EqualsData(const void* bytes, int size) const {
    if (m_type != kData) return false;
    if (m_bytes == nullptr && bytes == nullptr) return true;
    return m_size == size && m_bytes != nullptr && bytes != nullptr && std::memcmp(m_bytes, bytes, size) == 0;
  }

  // Same type and size, and both blocks absent or both present and equal
  // byte for byte; two objects are equal only when they are the same one.
  bool Equals(const TTypedValue& other) const {
    if (m_type != other.m_type || m_size != other.m_size) return false;
    if (m_type == kObject) return m_object == other.m_object;
    if (m_bytes == nullptr || other.m_bytes == nullptr) return m_bytes == other.m_bytes;
    return std::memcmp(m_bytes, other.m_bytes, m_size) == 0;
  }

 private:
  bool StoreCopy(int type, const void* bytes, int size) {
    unsigned char* block = nullptr;
    if (bytes != nullptr && size > 0) {
      block = new unsigned char[size];
      std::memcpy(block, bytes, size);
    }
    AdoptBytes(type, block, size);
    return true;
  }

  bool HasFixed(int type, int size) const { return m_type == type && m_size == size && m_bytes != nullptr; }

  template <typename T>
  bool GetFixed(int type, T& value) const {
    if (!HasFixed(type, sizeof(T))) return false;
    std::memcpy(&value, m_bytes, sizeof(T));
    return true;
  }

  template <typename T>
  T* CopyBytes() const {
    if (m_bytes == nullptr) return nullptr;
    T* copy = new T[m_size];
    std::memcpy(copy, m_bytes, m_size);
    return copy;
  }

  int m_type;
  int m_size;
  unsigned char* m_bytes;
  Nested* m_object;
};

}  // namespace Serialization
}  // namespace Pollux
