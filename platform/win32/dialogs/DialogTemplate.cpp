#include "platform/win32/dialogs/DialogTemplate.h"

#include "platform/win32/CodePage1252.h"

#include <cstring>

namespace Win32StandIn {
namespace {

// Reads the template's words one at a time from where it stands; the
// template has no stated size, so it is read as far as its counts say.
class Reader {
 public:
  explicit Reader(const void* memory) : m_bytes(static_cast<const unsigned char*>(memory)) {}

  template <typename T>
  T Read() {
    T value;
    std::memcpy(&value, m_bytes + m_offset, sizeof value);
    m_offset += sizeof value;
    return value;
  }
  void AlignTo4() { m_offset = (m_offset + 3) & ~size_t{3}; }

  // A UTF-16 text up to its terminator, as ANSI text ('?' for a unit the
  // code page lacks).
  std::string Text() {
    std::string text;
    for (WORD unit = Read<WORD>(); unit != 0; unit = Read<WORD>()) {
      unsigned char character = '?';
      UnicodeToWindows1252(static_cast<char16_t>(unit), character);
      text.push_back(static_cast<char>(character));
    }
    return text;
  }

 private:
  const unsigned char* m_bytes;
  size_t m_offset = 0;
};

const char* ClassOfAtom(WORD atom) {
  switch (atom) {
    case 0x0080:
      return "Button";
    case 0x0081:
      return "Edit";
    case 0x0082:
      return "Static";
    case 0x0085:
      return "ComboBox";
    default:
      return nullptr;
  }
}

bool NotOffered() {
  SetLastError(ERROR_NOT_SUPPORTED);
  return false;
}

}  // namespace

bool ReadDialogTemplate(const void* memory, DialogTemplate& dialog) {
  if (!memory) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  Reader reader(memory);
  const DLGTEMPLATE header = reader.Read<DLGTEMPLATE>();
  // The extended form starts with version 1 and the signature 0xFFFF.
  if (LOWORD(header.style) == 1 && HIWORD(header.style) == 0xFFFF) return NotOffered();
  if (header.style & DS_SETFONT) return NotOffered();
  if (reader.Read<WORD>() != 0) return NotOffered();  // a menu
  if (reader.Read<WORD>() != 0) return NotOffered();  // a class of its own
  dialog = DialogTemplate{};
  dialog.style = header.style;
  dialog.exStyle = header.dwExtendedStyle;
  dialog.x = header.x;
  dialog.y = header.y;
  dialog.cx = header.cx;
  dialog.cy = header.cy;
  dialog.title = reader.Text();
  for (WORD i = 0; i < header.cdit; ++i) {
    reader.AlignTo4();
    const DLGITEMTEMPLATE item = reader.Read<DLGITEMTEMPLATE>();
    DialogItemTemplate read;
    read.style = item.style;
    read.exStyle = item.dwExtendedStyle;
    read.x = item.x;
    read.y = item.y;
    read.cx = item.cx;
    read.cy = item.cy;
    read.id = item.id;
    if (reader.Read<WORD>() != 0xFFFF) return NotOffered();  // a class by name
    read.className = ClassOfAtom(reader.Read<WORD>());
    if (!read.className) return NotOffered();
    // A text given as 0xFFFF and a resource number.
    Reader peek = reader;
    if (peek.Read<WORD>() == 0xFFFF) return NotOffered();
    read.text = reader.Text();
    if (reader.Read<WORD>() != 0) return NotOffered();  // creation data
    dialog.items.push_back(std::move(read));
  }
  return true;
}

}  // namespace Win32StandIn
