/*
 * Converts single characters between code page 1252 and UTF-16 units. Both directions read the
 * same table for the bytes 0x80 to 0x9F, so they stay each other's inverse.
 */
#include "platform/win32/CodePage1252.h"

namespace Win32StandIn {
namespace {

const char16_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char16_t Windows1252ToUnicode(unsigned char character) {
  return character >= 0x80 && character < 0xA0 ? kHighControls[character - 0x80] : character;
}

bool UnicodeToWindows1252(char16_t unit, unsigned char& character) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
    character = static_cast<unsigned char>(unit);
    return true;
  }
  // The position gives the byte: 0x20AC stands at 0 and becomes 0x80. A unit in neither range nor
  // table is refused, and character keeps its value.
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == unit) {
      character = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

}  // namespace Win32StandIn
