/*
 * Converts terminated strings between UTF-8 and UTF-16; null input, a failed size query and a
 * second call that disagrees with the first all end in an empty string.
 */
#include "host/library/module/WideText.h"

#include <vector>

std::basic_string<WCHAR> UTF8ToWide(const char* text) {
  if (text == nullptr) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (size <= 0) return {};
  std::vector<WCHAR> buffer(static_cast<size_t>(size));
  if (MultiByteToWideChar(CP_UTF8, 0, text, -1, buffer.data(), size) != size) return {};
  // The length -1 makes the size include the terminator, which is dropped here: "abc" gives size 4
  // and a string of 3.
  return std::basic_string<WCHAR>(buffer.data(), static_cast<size_t>(size) - 1);
}

std::string WideToUTF8(const WCHAR* text) {
  if (text == nullptr) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(size));
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer.data(), size, nullptr, nullptr) != size) return {};
  return std::string(buffer.data(), static_cast<size_t>(size) - 1);
}
