// Counted strings and file specifications.
#include "platform/host/extension/DrawingExtension.h"
#include "platform/host/extension/Extension.h"

#include <cstring>

namespace HostExtension {

// Converts strings in place between zero-terminated and length-prefixed form, compares counted
// strings and fills file specifications.
void CToCountedString(char* text) {
  if (text == nullptr) return;
  const size_t length = strnlen(text, 255);
  // Moved before the length is written over the first character; "abc" becomes 3, a, b, c in the
  // same four bytes.
  std::memmove(text + 1, text, length);
  text[0] = static_cast<char>(length);
}

void CountedToCString(unsigned char* text) {
  if (text == nullptr) return;
  const size_t length = text[0];
  std::memmove(text, text + 1, length);
  text[length] = '\0';
}

uint8_t EqualString(const unsigned char* a, const unsigned char* b) {
  // Two nulls are equal; one null is not.
  if (a == nullptr || b == nullptr) return a == b;
  // Comparing lengths first keeps memcmp within both strings.
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

OSErr MakeFileSpec(int16_t volume, int32_t directory, const unsigned char* path, HostFileSpec* spec) {
  if (path == nullptr || spec == nullptr) return kHostParameterError;
  spec->volume = volume;
  spec->directory = directory;
  std::memcpy(spec->name, path, static_cast<size_t>(path[0]) + 1);
  return 0;
}

}  // namespace HostExtension
