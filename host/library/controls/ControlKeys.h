// Which typed characters the controls' value texts accept.
#pragma once

#include <cstring>

namespace ControlKeys {

inline bool IsDigit(int character) { return character >= '0' && character <= '9'; }

// Backspace and the left and right arrows.
inline bool IsEditing(int character) { return character == 8 || character == 28 || character == 29; }

// Whether character is one of the bytes of text (never its terminator).
inline bool IsOneOf(int character, const char* text) {
  return character > 0 && character < 256 && std::strchr(text, character) != nullptr;
}

}  // namespace ControlKeys
