#include "core/serialization/XmlNestingScan.h"

#include <cstring>

namespace Pollux {
namespace Serialization {

namespace {

// The position after the white space the parser skips at `from` (around
// '='): the classic isspace set and, in a UTF-8 document, the byte order
// mark and the two noncharacters U+FFFE and U+FFFF. A document in another
// encoding that holds those three before a quote does not parse at all.
size_t SkipXmlSpace(const std::string& text, size_t from) {
  static const char* const kSkipped[] = {"\xEF\xBB\xBF", "\xEF\xBF\xBE", "\xEF\xBF\xBF"};
  size_t k = from;
  while (k < text.size()) {
    if (text[k] != 0 && std::strchr(" \t\n\v\f\r", text[k]) != nullptr) {
      ++k;
      continue;
    }
    bool skipped = false;
    for (const char* sequence : kSkipped) {
      if (text.compare(k, 3, sequence) == 0) {
        k += 3;
        skipped = true;
        break;
      }
    }
    if (!skipped) break;
  }
  return k;
}

// Whether the parser starts an element at '<' followed by c: a letter, '_',
// or any byte from 127 up (the parser's test, whatever the locale).
bool OpensElement(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_' || byte >= 127;
}

}  // namespace

bool XmlNestsDeeperThan(const std::string& text, int limit) {
  const size_t n = text.size();
  auto skipPast = [&text](size_t from, const char* end) {
    const size_t found = text.find(end, from);
    return found == std::string::npos ? std::string::npos : found + std::strlen(end);
  };
  // Whether a value quoted after '=' between from and end runs past end.
  auto quoteCrosses = [&text, n](size_t from, size_t end) {
    for (size_t j = from; j < end; ++j) {
      if (text[j] != '=') continue;
      const size_t k = SkipXmlSpace(text, j + 1);
      if (k < n && (text[k] == '"' || text[k] == '\'')) {
        const size_t close = text.find(text[k], k + 1);
        if (close == std::string::npos || close > end) return true;
      }
    }
    return false;
  };
  int depth = 0;
  size_t i = 0;
  while (i < n) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    if (text.compare(i, 4, "<!--") == 0) {
      i = skipPast(i + 4, "-->");
    } else if (text.compare(i, 9, "<![CDATA[") == 0) {
      i = skipPast(i + 9, "]]>");
    } else if (i + 1 < n && text[i + 1] == '?') {
      const size_t end = text.find('>', i + 2);
      if (end != std::string::npos && quoteCrosses(i + 2, end)) return true;
      i = end == std::string::npos ? end : end + 1;
    } else if (i + 1 < n && text[i + 1] == '!') {
      i = skipPast(i + 2, ">");
    } else if (i + 1 < n && text[i + 1] == '/') {
      if (depth > 0) --depth;
      i = skipPast(i + 2, ">");
    } else if (i + 1 >= n || !OpensElement(text[i + 1])) {
      // Markup the parser does not know ("<1 ...", "< a") runs to its first
      // '>', quotes or not.
      i = skipPast(i + 1, ">");
    } else {
      if (++depth > limit) return true;
      size_t j = i + 1;
      char previous = 0;
      while (j < n && text[j] != '>') {
        if (text[j] == '=') {
          const size_t k = SkipXmlSpace(text, j + 1);
          if (k < n && (text[k] == '"' || text[k] == '\'')) {
            const size_t close = text.find(text[k], k + 1);
            if (close == std::string::npos) return false;
            previous = text[k];
            j = close + 1;
            continue;
          }
        }
        previous = text[j];
        ++j;
      }
      if (j >= n) return false;
      if (previous == '/') --depth;
      i = j + 1;
    }
  }
  return false;
}

}  // namespace Serialization
}  // namespace Pollux
