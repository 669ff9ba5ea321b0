#include "core/serialization/XmlDataObject.h"

#include "core/serialization/XmlNestingScan.h"
#include "core/system/FileSystem.h"
#include "core/text/Utf8Text.h"

#include <io.h>
#include <wincrt.h>
#include <windows.h>

#include <tinyxml.h>

#include <atomic>
#include <cstdint>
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

bool IsUtf8(const char* text) { return text == nullptr || CoreUtilities::IsWellFormedUtf8(text, std::strlen(text)); }

// The parser turns a character reference into UTF-8 whatever its number, so
// a reference to a surrogate or to a number past U+10FFFF decodes into bytes
// that are not UTF-8 from a text that is. Every decoded text is checked too.
bool DecodesToUtf8(const TiXmlDocument& document) {
  const TiXmlNode* node = document.FirstChild();
  while (node != nullptr) {
    if (!IsUtf8(node->Value())) return false;
    if (const TiXmlElement* element = node->ToElement()) {
      for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
           attribute = attribute->Next()) {
        if (!IsUtf8(attribute->Name()) || !IsUtf8(attribute->Value())) return false;
      }
    } else if (const TiXmlDeclaration* declaration = node->ToDeclaration()) {
      if (!IsUtf8(declaration->Version()) || !IsUtf8(declaration->Encoding()) || !IsUtf8(declaration->Standalone())) {
        return false;
      }
    }
    // The next node in document order.
    if (const TiXmlNode* child = node->FirstChild()) {
      node = child;
      continue;
    }
    while (node != nullptr && node != &document && node->NextSibling() == nullptr) node = node->Parent();
    node = node != nullptr && node != &document ? node->NextSibling() : nullptr;
  }
  return true;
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
  if (XmlNestsDeeperThan(text, kMaxNestingDepth)) return false;
  TiXmlDocument& document = GetDocument();
  // UTF-8 whether or not the text declares it: without the declaration the
  // parser would cut a character reference down to its lowest byte.
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (document.Error() || !DecodesToUtf8(document)) {
    ResetDocument();
    return false;
  }
  SetElement(document.RootElement());
  return GetElement() != nullptr;
}

const char* CXmlDataObject::GetRootName() const {
  const TiXmlElement* root = GetElement();
  return root != nullptr ? root->Value() : nullptr;
}

bool CXmlDataObject::LoadText(const char* text) { return Parse(text != nullptr ? std::string(text) : std::string()); }

bool CXmlDataObject::LoadBuffer(const void* bytes, int size) {
  if (size < 0 || (bytes == nullptr && size > 0)) return Parse(std::string());
  return Parse(std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)));
}

bool CXmlDataObject::LoadFile(const char* path) {
  // A regular file only: a pipe or a device could keep the reader waiting or
  // reading for ever.
  std::string text;
  if (path == nullptr ||
      CoreUtilities::ReadRegularFile(path, SIZE_MAX, text) != CoreUtilities::EReadFileResult::kRead) {
    return Parse(std::string());
  }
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
  // A new file of a name no one else uses, created exclusively: a file or
  // link planted beside the target is never written through.
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  FILE* file = nullptr;
  for (int attempt = 0; attempt < kMaxTemporaryAttempts && file == nullptr; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof(suffix), ".%lx-%x.tmp", static_cast<unsigned long>(GetTickCount()), counter++);
    temporary = std::string(path) + suffix;
    if (fopen_s(&file, temporary.c_str(), "wx") != 0) file = nullptr;
  }
  if (file == nullptr) return false;
  bool written = GetDocument().SaveFile(file);
  written = std::fflush(file) == 0 && written;
  // On the disk before it replaces the previous file.
  written = written && _commit(_fileno(file)) == 0;
  written = std::fclose(file) == 0 && written;
  if (written && MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileA(temporary.c_str());
  return false;
}

}  // namespace Serialization
}  // namespace Pollux
