// Dialog templates written in memory for the dialog tests: a DLGTEMPLATE,
// its title, then each item on a 4-byte boundary with its class atom, text
// and creation-data word, every text in UTF-16.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace DialogTest {

class TemplateWriter {
 public:
  TemplateWriter(DWORD style, short cx, short cy, const std::u16string& title, short x = 0, short y = 0) {
    DLGTEMPLATE header{style, 0, 0, x, y, cx, cy};
    Append(&header, sizeof header);
    Word(0);  // no menu
    Word(0);  // the default class
    Text(title);
  }

  void Item(WORD atom, WORD id, DWORD style, short x, short y, short cx, short cy, const std::u16string& text) {
    while (m_bytes.size() % 4) m_bytes.push_back(0);
    DLGITEMTEMPLATE item{style, 0, x, y, cx, cy, id};
    Append(&item, sizeof item);
    Word(0xFFFF);
    Word(atom);
    Text(text);
    Word(0);  // no creation data
    WORD count = 0;
    std::memcpy(&count, m_bytes.data() + offsetof(DLGTEMPLATE, cdit), sizeof count);
    ++count;
    std::memcpy(m_bytes.data() + offsetof(DLGTEMPLATE, cdit), &count, sizeof count);
  }

  void Word(WORD value) { Append(&value, sizeof value); }
  void Text(const std::u16string& text) {
    for (char16_t unit : text) Word(static_cast<WORD>(unit));
    Word(0);
  }
  // Changes the bytes already written, to make a template the stand-in refuses.
  std::vector<unsigned char>& Bytes() { return m_bytes; }
  LPCDLGTEMPLATEA Get() const { return reinterpret_cast<LPCDLGTEMPLATEA>(m_bytes.data()); }

 private:
  void Append(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
  }

  std::vector<unsigned char> m_bytes;
};

}  // namespace DialogTest
