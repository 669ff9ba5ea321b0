/*
 * Converts texts between the local code page and UTF-8, in both directions by way of UTF-16. Each
 * step calls the system twice, first to measure and then to fill a buffer of that size.
 * LocalToUtf8 gives an empty text on failure, while Utf8ToLocal reports it.
 */
#include "platform/host/program/LocalText.h"

#include <windows.h>

#include <vector>

namespace {

// The text as UTF-16 units; false when it does not convert (with
// MB_ERR_INVALID_CHARS, UTF-8 that is not).
bool ToWide(UINT codePage, DWORD flags, const std::string& text, std::vector<WCHAR>& wide) {
  const int count = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(codePage, flags, text.data(), count, nullptr, 0);
  // Zero means failure, but an empty text gives it too, so both callers deal with empty texts
  // first.
  if (units <= 0) return false;
  wide.resize(static_cast<size_t>(units));
  return MultiByteToWideChar(codePage, flags, text.data(), count, wide.data(), units) == units;
}

}  // namespace

std::string LocalToUtf8(const std::string& text) {
  std::vector<WCHAR> wide;
  if (text.empty() || !ToWide(CP_ACP, 0, text, wide)) return std::string();
  const int units = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, &utf8[0], size, nullptr, nullptr);
  return utf8;
}

bool Utf8ToLocal(const std::string& text, std::string& local) {
  local.clear();
  std::vector<WCHAR> wide;
  if (text.empty()) return true;
  if (!ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, text, wide)) return false;
  const int units = static_cast<int>(wide.size());
  // A character the code page lacks would become '?': such a text names nothing.
  BOOL lacking = FALSE;
  // Without WC_NO_BEST_FIT_CHARS a similar-looking character could be put in without lacking being
  // set, and the text would name something else.
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr, 0, nullptr, &lacking);
  if (size <= 0 || lacking) return false;
  local.resize(static_cast<size_t>(size));
  return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units, &local[0], size, nullptr, nullptr) ==
         size;
}
