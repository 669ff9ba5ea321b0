#include "core/serialization/XmlDataObject.h"

#include "core/serialization/XmlNestingScan.h"
#include "core/system/FileSystem.h"
#include "core/text/Utf8Text.h"

#include <io.h>
#include <wincrt.h>
#include <windows.h>

#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>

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

// Saves go through a new file beside the target named "<target>.<digits>.tmp":
// random hexadecimal digits now, a tick count, '-' and a counter before.
const char kTemporaryEnd[] = ".tmp";
const size_t kTemporaryEndLength = sizeof(kTemporaryEnd) - 1;

// Whether name is the name of a temporary of a save of the file fileName.
bool IsTemporaryOf(const std::string& name, const std::string& fileName) {
  const size_t digits = fileName.size() + 1;
  if (name.size() <= digits + kTemporaryEndLength || name.compare(0, fileName.size(), fileName) != 0 ||
      name[fileName.size()] != '.' ||
      name.compare(name.size() - kTemporaryEndLength, kTemporaryEndLength, kTemporaryEnd) != 0) {
    return false;
  }
  for (size_t i = digits; i < name.size() - kTemporaryEndLength; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '-')) return false;
  }
  return true;
}

// Removes what saves of path left behind when they were cut short (a process
// ended in the middle of one): files named as its temporaries and older than
// a minute, which no save still running can own.
void RemoveStaleTemporaries(const std::string& path) {
  const size_t separator = path.find_last_of("\\/");
  const std::string folder = separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
  const std::string fileName = separator == std::string::npos ? path : path.substr(separator + 1);
  if (fileName.empty()) return;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + ".*" + kTemporaryEnd).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  const time_t now = std::time(nullptr);
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !IsTemporaryOf(found.cFileName, fileName)) {
      continue;
    }
    const std::string stale = folder + found.cFileName;
    struct _stat status;
    if (CoreUtilities::GetFileStatus(stale.c_str(), &status) && now - status.st_mtime > 60) {
      DeleteFileA(stale.c_str());
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// The name of a new temporary for a save of path: 64 random bits.
std::string NewTemporaryName(const char* path) {
  unsigned int high = 0, low = 0;
  rand_s(&high);
  rand_s(&low);
  char digits[24];
  std::snprintf(digits, sizeof(digits), ".%08x%08x", high, low);
  return std::string(path) + digits + kTemporaryEnd;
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

CXmlDataObject::CXmlDataObject(const char* rootName, int layout)
    : CXmlBaseDataObject(nullptr, layout), m_rootName(rootName != nullptr ? rootName : "") {
  TiXmlDocument& document = GetDocument();
  document.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
  std::string name;
  CoreUtilities::AnsiToUtf8(m_rootName.data(), m_rootName.size(), name);
  TiXmlElement* root = new TiXmlElement(name.c_str());
  document.LinkEndChild(root);
  SetElement(root);
}

CXmlDataObject::~CXmlDataObject() { SetElement(nullptr); }

bool CXmlDataObject::Parse(std::string text) {
  SetElement(nullptr);
  ResetDocument();
  NormalizeLineEnds(text);
  // A text that is not UTF-8 is in the local code page: a document written
  // by a program that stored the framework's texts as they are, whatever
  // its declaration says. It is parsed as its UTF-8 form, since the parser
  // takes a UTF-8 lead byte together with the bytes after it, whatever they
  // are: a cut sequence at the end would make it read past the text, and one
  // before markup would hide that markup from the nesting scan.
  if (!CoreUtilities::IsWellFormedUtf8(text.data(), text.size())) {
    std::string converted;
    if (!CoreUtilities::AnsiToUtf8(text.data(), text.size(), converted)) return false;
    text.swap(converted);
  }
  if (XmlNestsDeeperThan(text, kMaxNestingDepth)) return false;
  TiXmlDocument& document = GetDocument();
  // UTF-8 whether or not the text declares it: without the declaration the
  // parser would cut a character reference down to its lowest byte.
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (document.Error() || !DecodesToUtf8(document)) {
    ResetDocument();
    return false;
  }
  TiXmlElement* root = document.RootElement();
  if (root == nullptr) return false;
  const char* name = root->Value();
  if (!CoreUtilities::Utf8ToAnsi(name, std::strlen(name), m_rootName)) return false;
  SetElement(root);
  return true;
}

const char* CXmlDataObject::GetRootName() const { return GetElement() != nullptr ? m_rootName.c_str() : nullptr; }

bool CXmlDataObject::LoadText(const char* text) { return Parse(text != nullptr ? std::string(text) : std::string()); }

bool CXmlDataObject::LoadBuffer(const void* bytes, int size) {
  if (size < 0 || (bytes == nullptr && size > 0)) return Parse(std::string());
  return Parse(std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)));
}

bool CXmlDataObject::LoadFile(const char* path, CoreUtilities::EFileCheck* check) {
  // Checked before it is opened: a pipe or a device could keep the reader
  // waiting or reading for ever, and a document is read whole.
  const CoreUtilities::EFileCheck kind = CoreUtilities::CheckRegularFile(path, kMaxFileSize);
  if (check != nullptr) *check = kind;
  std::string text;
  if (kind != CoreUtilities::EFileCheck::kRegular ||
      CoreUtilities::ReadRegularFile(path, kMaxFileSize, text) != CoreUtilities::EReadFileResult::kRead) {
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
  RemoveStaleTemporaries(path);
  // A new file of a random name, created exclusively: a file or link
  // planted beside the target is never written through, and a name taken
  // (practically never) is drawn again.
  std::string temporary;
  FILE* file = nullptr;
  for (int attempt = 0; attempt < kMaxTemporaryAttempts && file == nullptr; ++attempt) {
    temporary = NewTemporaryName(path);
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
