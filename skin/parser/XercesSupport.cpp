#include "skin/parser/XercesSupport.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include <mutex>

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
  if (text == nullptr) return;
  // UTF-16 to UTF-8 by hand: no transcoder object, no locale.
  for (const XMLCh* p = text; *p != 0; ++p) {
    unsigned long c = *p;
    if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<unsigned long>(p[1]) - 0xDC00);
      ++p;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate
    }
    char bytes[4];
    int n = 0;
    if (c < 0x80) {
      bytes[n++] = static_cast<char>(c);
    } else if (c < 0x800) {
      bytes[n++] = static_cast<char>(0xC0 | (c >> 6));
      bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes[n++] = static_cast<char>(0xE0 | (c >> 12));
      bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes[n++] = static_cast<char>(0xF0 | (c >> 18));
      bytes[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    out.AppendChars(bytes, n, false);
  }
}

std::vector<XMLCh> TranscodeToXML(const char* text) {
  std::vector<XMLCh> out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
  while (*p != 0) {
    unsigned long c = *p;
    int extra = 0;
    if (c >= 0xF0 && c <= 0xF4) {
      c &= 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      c &= 0x0F;
      extra = 2;
    } else if (c >= 0xC2 && c < 0xE0) {
      c &= 0x1F;
      extra = 1;
    } else if (c >= 0x80) {
      c = 0xFFFD;  // not a lead byte
    }
    ++p;
    for (int i = 0; i < extra; ++i) {
      if ((*p & 0xC0) != 0x80) {
        c = 0xFFFD;
        break;
      }
      c = (c << 6) | (*p & 0x3F);
      ++p;
    }
    if (c > 0x10FFFF) c = 0xFFFD;
    if (c >= 0x10000) {
      out.push_back(static_cast<XMLCh>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<XMLCh>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<XMLCh>(c));
    }
  }
  out.push_back(0);
  return out;
}

}  // namespace AppEngine
}  // namespace Pollux
