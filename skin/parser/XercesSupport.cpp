/*
 * Counts the users of the Xerces-C platform and converts text between UTF-16 and the local code
 * page. The count is read and changed only under one mutex, which also covers initialising and
 * terminating. The conversions use Windows calls and none of that state, so they do not need a
 * started platform.
 */
#include "skin/parser/XercesSupport.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include <mutex>

#include <windows.h>

namespace Pollux {
namespace AppEngine {

namespace XC = XERCES_CPP_NAMESPACE;

namespace {

std::mutex& PlatformMutex() {
  static std::mutex mutex;
  return mutex;
}

int g_users = 0;

}  // namespace

bool StartXercesPlatform() {
  std::lock_guard<std::mutex> lock(PlatformMutex());
  if (g_users == 0) {
    try {
      XC::XMLPlatformUtils::Initialize("en_US");
    } catch (...) {
      // The count stays at zero, so the next start tries again and this caller owes no stop.
      return false;
    }
  }
  ++g_users;
  return true;
}

void StopXercesPlatform() {
  std::lock_guard<std::mutex> lock(PlatformMutex());
  if (g_users == 0) return;
  if (--g_users == 0) XC::XMLPlatformUtils::Terminate();
}

int GetXercesPlatformUsers() {
  std::lock_guard<std::mutex> lock(PlatformMutex());
  return g_users;
}

void TranscodeFromXML(const XMLCh* text, Core::CCharString& out) {
  out.Clear(false);
  if (text == nullptr || text[0] == 0) return;
  static_assert(sizeof(XMLCh) == sizeof(WCHAR), "the reader's texts are UTF-16 units");
  const auto* wide = reinterpret_cast<LPCWCH>(text);
  // A character the code page lacks becomes '?', never a look-alike.
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, nullptr, 0, nullptr, nullptr);
  // The size includes the terminator: 1 means no text and 0 a failed conversion, and out stays
  // empty for both.
  if (size <= 1) return;
  std::vector<char> bytes(static_cast<size_t>(size));
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, bytes.data(), size, nullptr, nullptr);
  out.AppendChars(bytes.data(), size - 1, false);
}

std::vector<XMLCh> TranscodeToXML(const char* text) {
  std::vector<XMLCh> out;
  if (text != nullptr && text[0] != '\0') {
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (size > 0) {
      out.resize(static_cast<size_t>(size));
      MultiByteToWideChar(CP_ACP, 0, text, -1, reinterpret_cast<LPWSTR>(out.data()), size);
      return out;
    }
  }
  // Null, empty or unconvertible text still yields one zero, so data() is a terminated string.
  out.push_back(0);
  return out;
}

}  // namespace AppEngine
}  // namespace Pollux
