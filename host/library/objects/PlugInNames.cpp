/*
 * Holds names in fixed buffers and picks a variant by the capacity of the text that receives it.
 */
#include "host/library/objects/PlugInNames.h"

#include <algorithm>
#include <cstring>

CPlugInNameText::CPlugInNameText(int32_t capacity)
    : m_capacity(std::min(std::max(capacity, int32_t{0}), kMaximumCapacity)) {}

void CPlugInNameText::Set(const char* text) {
  const size_t length = text != nullptr ? std::min(std::strlen(text), static_cast<size_t>(m_capacity)) : 0;
  if (length > 0) std::memcpy(m_text, text, length);
  m_text[length] = '\0';
}

void CPlugInNameList::AddName(const char* name) {
  m_names.push_back(std::make_unique<CPlugInNameText>());
  m_names.back()->Set(name);
}

void CPlugInNameList::SelectName(CPlugInNameText& text) const {
  text.Clear();
  for (const auto& name : m_names) {
    // With capacity 4, "Reverb" leaves "Reve" and the search goes on; "Rev" ends it. A name of
    // exactly 4 does not.
    text.Set(name->Get());
    // The name's own length decides, not that of its copy.
    if (static_cast<int32_t>(std::strlen(name->Get())) < text.GetCapacity()) return;
  }
}
