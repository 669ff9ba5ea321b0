// UTF-8 to UTF-16 and back, as MultiByteToWideChar and WideCharToMultiByte
// do for code page 65001: an ill-formed sequence becomes U+FFFD (its longest
// well-formed start taken as one), or fails with the error flag. The ANSI
// code page (1252) converts to UTF-16 byte by byte, every byte having a
// unit; back, a character 1252 lacks becomes the default character.
#include <windows.h>

#include "platform/win32/CodePage1252.h"

#include <string>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The next code point of UTF-8 text at position i (moved past it); false
// for an ill-formed sequence, which is then skipped as one.
bool DecodeUTF8(const unsigned char* text, size_t length, size_t& i, char32_t& point) {
  const unsigned char lead = text[i++];
  if (lead < 0x80) {
    point = lead;
    return true;
  }
  int more = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the first continuation byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    point = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    point = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return false;
  }
  for (int k = 0; k < more; ++k) {
    if (i >= length) return false;
    const unsigned char next = text[i];
    if (next < (k == 0 ? low : 0x80) || next > (k == 0 ? high : 0xBF)) return false;
    point = (point << 6) | (next & 0x3F);
    ++i;
  }
  return true;
}

void AppendUTF16(std::u16string& out, char32_t point) {
  if (point < 0x10000) {
    out.push_back(static_cast<char16_t>(point));
  } else {
    point -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
  }
}

void AppendUTF8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out.push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (point >> 6)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

// Copies the converted units into the destination, or answers the count
// needed when its count is 0.
template <typename Unit>
int Deliver(const std::basic_string<Unit>& converted, Unit* destination, int destinationCount) {
  const int needed = static_cast<int>(converted.size());
  if (destinationCount == 0) return needed;
  if (destinationCount < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  converted.copy(destination, converted.size());
  return needed;
}

template <typename Unit>
size_t LengthOf(const Unit* text, int count) {
  if (count >= 0) return static_cast<size_t>(count);
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length + 1;  // with the terminator
}

}  // namespace

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH multiByte, int multiByteCount, LPWSTR wide,
                               int wideCount) {
  if ((codePage != CP_UTF8 && codePage != CP_ACP) || multiByte == nullptr || multiByteCount == 0 ||
      multiByteCount < -1 || wideCount < 0 ||
      (wideCount > 0 && wide == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if ((flags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const auto* text = reinterpret_cast<const unsigned char*>(multiByte);
  const size_t length = LengthOf(multiByte, multiByteCount);
  std::u16string converted;
  if (codePage == CP_ACP) {
    for (size_t i = 0; i < length; ++i) converted.push_back(Win32StandIn::Windows1252ToUnicode(text[i]));
    return Deliver(converted, wide, wideCount);
  }
  for (size_t i = 0; i < length;) {
    char32_t point = 0;
    if (!DecodeUTF8(text, length, i, point)) {
      if (flags & MB_ERR_INVALID_CHARS) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      point = kReplacement;
    }
    AppendUTF16(converted, point);
  }
  return Deliver(converted, wide, wideCount);
}

namespace {

// UTF-16 to code page 1252: a code point it lacks (a surrogate pair counting
// as one, a lone surrogate too) becomes the default character. No best-fit
// mapping: a character is either in the code page or not.
int WideToAnsi(LPCWCH wide, int wideCount, LPSTR multiByte, int multiByteCount, LPCCH defaultChar,
               LPBOOL usedDefaultChar) {
  const char replacement = defaultChar != nullptr ? *defaultChar : '?';
  const size_t length = LengthOf(wide, wideCount);
  std::string converted;
  bool used = false;
  for (size_t i = 0; i < length; ++i) {
    unsigned char character = 0;
    if (Win32StandIn::UnicodeToWindows1252(wide[i], character)) {
      converted.push_back(static_cast<char>(character));
      continue;
    }
    if (wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < length && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
      ++i;
    converted.push_back(replacement);
    used = true;
  }
  const int result = Deliver(converted, multiByte, multiByteCount);
  if (usedDefaultChar != nullptr) *usedDefaultChar = used ? TRUE : FALSE;
  return result;
}

}  // namespace

int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wide, int wideCount, LPSTR multiByte,
                               int multiByteCount, LPCCH defaultChar, LPBOOL usedDefaultChar) {
  // UTF-8 has no default character.
  if ((codePage != CP_UTF8 && codePage != CP_ACP) || wide == nullptr || wideCount == 0 || wideCount < -1 ||
      multiByteCount < 0 || (multiByteCount > 0 && multiByte == nullptr) ||
      (codePage == CP_UTF8 && (defaultChar != nullptr || usedDefaultChar != nullptr))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const DWORD allowed = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  if ((flags & ~allowed) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  if (codePage == CP_ACP) return WideToAnsi(wide, wideCount, multiByte, multiByteCount, defaultChar, usedDefaultChar);
  const size_t length = LengthOf(wide, wideCount);
  std::string converted;
  for (size_t i = 0; i < length; ++i) {
    char32_t point = wide[i];
    if (point >= 0xD800 && point <= 0xDBFF && i + 1 < length && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      point = 0x10000 + ((point - 0xD800) << 10) + (wide[++i] - 0xDC00);
    } else if (point >= 0xD800 && point <= 0xDFFF) {
      if (flags & WC_ERR_INVALID_CHARS) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      point = kReplacement;  // a surrogate without its pair
    }
    AppendUTF8(converted, point);
  }
  return Deliver(converted, multiByte, multiByteCount);
}

namespace Win32StandIn {

std::string AnsiToUtf8(const std::string& text) {
  std::string converted;
  for (const char byte : text) AppendUTF8(converted, Windows1252ToUnicode(static_cast<unsigned char>(byte)));
  return converted;
}

std::string Utf8ToAnsi(const std::string& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::string converted;
  for (size_t i = 0; i < text.size();) {
    char32_t point = 0;
    unsigned char character = '?';
    if (DecodeUTF8(bytes, text.size(), i, point) && point < 0x10000) {
      if (!UnicodeToWindows1252(static_cast<char16_t>(point), character)) character = '?';
    }
    converted.push_back(static_cast<char>(character));
  }
  return converted;
}

}  // namespace Win32StandIn
