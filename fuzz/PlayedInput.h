// What the fuzz targets that write a skin and play a user's input on it
// share: the skin text's pieces, and a key the input picks.
#pragma once

#include "testdriver/Input.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace FuzzSupport {

// Every look of a pushable widget from the same picture, so that it stays
// hit while pointed at, focused or pressed.
inline std::string Looks(const char* base, const char* picture) {
  std::string text;
  for (const char* suffix : {"", "_hover", "_focus", "_pushed"})
    text += std::string(" ") + base + suffix + "='" + picture + "'";
  return text;
}

// The first what in text becomes with.
inline void ReplaceFirst(std::string& text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
}

// The key the byte's low seven bits pick among keys, held down when its
// high bit is set, else tapped.
template <size_t N>
void PlayKey(uint8_t key, const int (&keys)[N]) {
  const int virtualKey = keys[(key & 0x7F) % N];
  if (key & 0x80) {
    Win32TestDriver::PressKey(virtualKey);
  } else {
    Win32TestDriver::TapKey(virtualKey);
  }
}

}  // namespace FuzzSupport
