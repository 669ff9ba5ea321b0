#include "core/serialization/XmlDataObject.h"

#include "core/text/Utf8Text.h"

#include <wincrt.h>
#include <windows.h>

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <sstream>

namespace Pollux {
namespace Serialization {

namespace {

// Turns CR LF and lone CR into LF, as a text-mode read on Windows would.
void NormalizeLineEnds(std::string& text) {
  if (text.find('\r') == std::string::npos) return;
  std::string normalized;
  normalized.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      normalized += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      normalized += text[i];
    }
  }
  text.swap(normalized);
}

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

// The parser and the printer recurse once per element level, so a hostile
// document of a few ten thousand nested elements would exhaust the stack.
// This scan measures the nesting before the parser sees the text. It never
// finds less nesting than the parser would build: comments, CDATA sections,
// quoted attribute values and markup the parser does not know are skipped
// the way the parser skips them, and whatever opens an element for the
// parser counts as one. A declaration ("<?...>") ends at its first '>' here;
// the parser reads quoted values in it, so one whose quoted value runs past
// that '>' (and could hide end tags from this scan) makes the document count
// as too deep.
bool ExceedsNestingDepth(const std::string& text, int limit) {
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

}  // namespace

CXmlDataObject::CXmlDataObject(const char* rootName, int layout) : CXmlBaseDataObject(nullptr, layout) {
  TiXmlDocument& document = GetDocument();
  document.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
  TiXmlElement* root = new TiXmlElement(rootName != nullptr ? rootName : "");
  document.LinkEndChild(root);
  SetElement(root);
}

CXmlDataObject::~CXmlDataObject() { SetElement(nullptr); }

bool CXmlDataObject::Parse(std::string text) {
  SetElement(nullptr);
  ResetDocument();
  NormalizeLineEnds(text);
  // The parser takes a UTF-8 lead byte together with the bytes after it,
  // whatever they are: a cut sequence at the end makes it read past the
  // text, and one before markup hides that markup from the nesting scan.
  if (!CoreUtilities::IsWellFormedUtf8(text.data(), text.size())) return false;
  if (ExceedsNestingDepth(text, kMaxNestingDepth)) return false;
  TiXmlDocument& document = GetDocument();
  document.Parse(text.c_str());
  if (document.Error()) {
    ResetDocument();
    return false;
  }
  SetElement(document.RootElement());
  return GetElement() != nullptr;
}

bool CXmlDataObject::LoadText(const char* text) { return Parse(text != nullptr ? std::string(text) : std::string()); }

bool CXmlDataObject::LoadBuffer(const void* bytes, int size) {
  if (size < 0 || (bytes == nullptr && size > 0)) return Parse(std::string());
  return Parse(std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)));
}

bool CXmlDataObject::LoadFile(const char* path) {
  FILE* file = nullptr;
  if (path == nullptr || fopen_s(&file, path, "rb") != 0 || file == nullptr) return Parse(std::string());
  std::string text;
  char block[16384];
  size_t count;
  while ((count = std::fread(block, 1, sizeof(block), file)) > 0) text.append(block, count);
  const bool readFailed = std::ferror(file) != 0;
  std::fclose(file);
  if (readFailed) return Parse(std::string());
  return Parse(text);
}

bool CXmlDataObject::SaveText(char*& text) const {
  std::ostringstream out;
  out << GetDocument();
  if (!out) return false;
  const std::string printed = out.str();
  text = new char[printed.size() + 1];
  std::memcpy(text, printed.c_str(), printed.size() + 1);
  return true;
}

bool CXmlDataObject::SaveFile(const char* path) const {
  if (path == nullptr || *path == 0 || GetElement() == nullptr) return false;
  const std::string temporary = std::string(path) + ".tmp";
  FILE* file = nullptr;
  if (fopen_s(&file, temporary.c_str(), "w") != 0 || file == nullptr) return false;
  bool written = GetDocument().SaveFile(file);
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (written && MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileA(temporary.c_str());
  return false;
}

}  // namespace Serialization
}  // namespace Pollux
