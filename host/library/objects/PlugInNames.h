// Names in the plug-in object model: a text of at most 63 characters (less
// when made with a smaller capacity), and a list of name variants, longest
// first, from which the longest that fits a text is chosen.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CPlugInNameText {
 public:
  static constexpr int32_t kMaximumCapacity = 63;

  // The capacity is held to 0..63 characters.
  explicit CPlugInNameText(int32_t capacity = kMaximumCapacity);

  // Copies the text cut to the capacity (null: the empty text).
  void Set(const char* text);
  void Clear() { m_text[0] = '\0'; }
  const char* Get() const { return m_text; }
  int32_t GetCapacity() const { return m_capacity; }

 private:
  int32_t m_capacity;
  char m_text[kMaximumCapacity + 1] = {};
};

class CPlugInNameList {
 public:
  void AddName(const char* name);
  int32_t GetNumNames() const { return static_cast<int32_t>(m_names.size()); }
  // Empties the text, then copies the names into it in list order, each cut
  // to the text's capacity, and stops at the first name shorter than the
  // capacity: the text keeps the last name copied.
  void SelectName(CPlugInNameText& text) const;

 private:
  std::vector<std::unique_ptr<CPlugInNameText>> m_names;
};
