#include "core/text/Utf8Text.h"

#include <windows.h>

#include <vector>

namespace Pollux {
namespace CoreUtilities {

bool IsWellFormedUtf8(const char* bytes, std::size_t size) {
  if (bytes == nullptr) return size == 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = p[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The length of the sequence and the range its second byte must fall in
    // (narrower than 80..BF where a wider range would allow overlong forms,
    // surrogates or values above U+10FFFF).
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (size - i < length) return false;
    if (p[i + 1] < low || p[i + 1] > high) return false;
    for (std::size_t k = 2; k < length; ++k)
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
    i += length;
  }
  return true;
}

namespace {

bool IsAscii(const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

// Through UTF-16, as the system converts between code pages. The counts are
// explicit, so zero bytes convert as characters. A character the target code
// page lacks becomes its default character ('?'), never a look-alike.
bool Convert(const char* text, std::size_t size, UINT from, UINT to, std::string& out) {
  out.clear();
  if (size > kMaxConvertedText) return false;
  if (size == 0) return true;
  // ASCII is the same in both.
  if (IsAscii(text, size)) {
    out.assign(text, size);
    return true;
  }
  const int count = static_cast<int>(size);
  const int units = MultiByteToWideChar(from, 0, text, count, nullptr, 0);
  if (units <= 0) return false;
  std::vector<WCHAR> wide(static_cast<size_t>(units));
  if (MultiByteToWideChar(from, 0, text, count, wide.data(), units) != units) return false;
  const DWORD flags = to == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int bytes = WideCharToMultiByte(to, flags, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  out.resize(static_cast<size_t>(bytes));
  if (WideCharToMultiByte(to, flags, wide.data(), units, &out[0], bytes, nullptr, nullptr) != bytes) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace

bool AnsiToUtf8(const char* text, std::size_t size, std::string& utf8) {
  if (text == nullptr && size > 0) return false;
  return Convert(text, size, CP_ACP, CP_UTF8, utf8);
}

bool Utf8ToAnsi(const char* text, std::size_t size, std::string& ansi) {
  if (text == nullptr && size > 0) return false;
  return Convert(text, size, CP_UTF8, CP_ACP, ansi);
}

}  // namespace CoreUtilities
}  // namespace Pollux
