#include "core/text/XmlTextEscaping.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Pollux {
namespace Serialization {

namespace {

char* CopyOut(const std::string& text) {
  char* out = new char[text.size() + 1];
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return c - 'a' + 10;
}

}  // namespace

char* EscapeXmlText(const char* text) {
  std::string out;
  if (!text) return CopyOut(out);
  size_t length = std::strlen(text);
  size_t i = 0;
  while (i < length) {
    char c = text[i];
    if (c == '&' && i + 2 < length && text[i + 1] == '#' && text[i + 2] == 'x') {
      // A hexadecimal reference already present: "&#x" and its digits go
      // through unchanged. The scan goes on with the first other
      // character (the ';' of a well-formed reference), or with the last
      // character of the text. Only digits are passed through, so that
      // no markup character can slip out unescaped.
      out.append(text + i, 3);
      i += 3;
      while (i + 1 < length && IsHexDigit(text[i])) out += text[i++];
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        if (static_cast<unsigned char>(c) < 32) {
          char reference[8];
          std::snprintf(reference, sizeof(reference), "&#x%02X;", static_cast<unsigned char>(c));
          out += reference;
        } else {
          out += c;
        }
    }
    ++i;
  }
  return CopyOut(out);
}

char* UnescapeXmlText(const char* text) {
  static const struct {
    const char* entity;
    char value;
  } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};

  std::string out;
  if (!text) return CopyOut(out);
  const char* p = text;
  while (*p) {
    if (*p != '&') {
      out += *p++;
      continue;
    }
    if (p[1] == '#') {
      bool hex = p[2] == 'x';
      const char* q = p + (hex ? 3 : 2);
      unsigned value = 0;
      while (*q && *q != ';') {
        if (hex ? !IsHexDigit(*q) : !(*q >= '0' && *q <= '9')) return CopyOut(out);
        value = (hex ? value * 16 + HexValue(*q) : value * 10 + (*q - '0')) % 256;
        ++q;
      }
      if (*q != ';') return CopyOut(out);
      // A zero byte ends the text.
      if (value == 0) return CopyOut(out);
      out += static_cast<char>(value);
      p = q + 1;
      continue;
    }
    bool matched = false;
    for (const auto& e : kEntities) {
      size_t n = std::strlen(e.entity);
      if (std::strncmp(p, e.entity, n) == 0) {
        out += e.value;
        p += n;
        matched = true;
        break;
      }
    }
    if (!matched) ++p;  // a lone ampersand is dropped
  }
  return CopyOut(out);
}

}  // namespace Serialization
}  // namespace Pollux
