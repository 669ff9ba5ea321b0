// Version blocks: read from the text file the build writes beside a file,
// and laid out in memory as our own block: a header with the fixed record,
// then the translations, then the strings as key/value pairs.
#include "PathMapping.h"
#include "testdriver/Modules.h"

#include <windows.h>

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

const char kMagic[8] = {'T', 'W', 'V', 'E', 'R', 'S', '1', '\0'};

// Both offsets count from the start of the block and no pointers are stored, so
// GetFileVersionInfoA can copy the bytes to any buffer and VerQueryValueA can still find its way
// there.
struct BlockHeader {
  char magic[8];
  DWORD size;
  DWORD translationCount;
  DWORD translationsOffset;  // WORD pairs: language, code page
  DWORD stringCount;
  DWORD stringsOffset;  // key '\0' value '\0', one pair after the other
  DWORD reserved;
  VS_FIXEDFILEINFO fixed;
};

// Text of nothing but white space leaves start equal to end and gives an empty string.
std::string Trim(const std::string& text) {
  size_t start = 0, end = text.size();
  while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(start, end - start);
}

// "a.b.c.d" (fewer parts are padded with 0), each part 0..65535.
bool ParseVersion(const std::string& text, DWORD& high, DWORD& low) {
  // The results are written only once the whole text has passed. "1.2" gives high 0x00010002 and
  // low 0, while "1.2." fails because no digit follows the last dot.
  unsigned parts[4] = {0, 0, 0, 0};
  size_t position = 0;
  for (int i = 0; i < 4; ++i) {
    size_t end = position;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    // Five digits are enough for 65535, and the limit keeps std::stoul from throwing on a long run
    // of digits.
    if (end == position || end - position > 5) return false;
    const unsigned long part = std::stoul(text.substr(position, end - position));
    if (part > 0xFFFF) return false;
    parts[i] = static_cast<unsigned>(part);
    if (end == text.size()) break;
    // The fourth part has to end the text, so "1.2.3.4.5" is refused here.
    if (text[end] != '.' || i == 3) return false;
    position = end + 1;
  }
  high = (parts[0] << 16) | parts[1];
  low = (parts[2] << 16) | parts[3];
  return true;
}

bool ParseTranslation(const std::string& text, WORD& language, WORD& codePage) {
  unsigned a = 0, b = 0;
  char extra = 0;
  // The trailing %c catches leftover text: "0409 04B0" converts two fields and passes, "0409 04B0
  // x" converts three and fails. The space before it lets trailing blanks through.
  if (std::sscanf(text.c_str(), "%x %x %c", &a, &b, &extra) != 2 || a > 0xFFFF || b > 0xFFFF) return false;
  language = static_cast<WORD>(a);
  codePage = static_cast<WORD>(b);
  return true;
}

// Files whose version text a test keeps elsewhere: Linux path of the file,
// Linux path of its text.
struct VersionTextRedirects {
  std::mutex mutex;
  std::map<std::string, std::string> texts;
};

VersionTextRedirects& Redirects() {
  // Created on first use and never deleted, so it outlives the destruction of other static
  // objects.
  static VersionTextRedirects* redirects = new VersionTextRedirects;
  return *redirects;
}

// Returns a copy made under the lock, so the caller opens the text file with the lock already
// released.
std::string VersionTextOf(const std::string& linuxPath) {
  VersionTextRedirects& redirects = Redirects();
  std::lock_guard<std::mutex> lock(redirects.mutex);
  auto found = redirects.texts.find(linuxPath);
  return found != redirects.texts.end() ? found->second : linuxPath + ".version";
}

// Builds the block of the file; false with the Win32 error when there is none.
bool BuildBlock(LPCSTR fileName, std::vector<unsigned char>& block, DWORD& error) {
  std::string path;
  if (fileName == nullptr || !Win32Paths::ToLinux(fileName, path, &error)) {
    // Replaces whatever error ToLinux reported: a name that can't be mapped counts as a missing
    // file.
    error = ERROR_FILE_NOT_FOUND;
    return false;
  }
  struct stat status;
  // The file itself has to exist although only its text is read. That keeps a missing file apart
  // from one without version text, which gets ERROR_RESOURCE_TYPE_NOT_FOUND below.
  if (stat(path.c_str(), &status) != 0) {
    error = ERROR_FILE_NOT_FOUND;
    return false;
  }
  std::ifstream file(VersionTextOf(path));
  if (!file) {
    error = ERROR_RESOURCE_TYPE_NOT_FOUND;
    return false;
  }

  BlockHeader header;
  // Fields not set below, such as the file date, reach the caller's buffer as zeros because the
  // whole header is copied byte by byte.
  std::memset(&header, 0, sizeof header);
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.fixed.dwSignature = VS_FFI_SIGNATURE;
  header.fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
  header.fixed.dwFileFlagsMask = 0x3F;
  header.fixed.dwFileOS = VOS_NT_WINDOWS32;
  header.fixed.dwFileType = VFT_DLL;
  // Stands when the text has no Translation line; of several such lines the last one wins.
  WORD language = 0x0409, codePage = 0x04B0;
  std::vector<std::pair<std::string, std::string>> strings;

  std::string line;
  while (std::getline(file, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    // The first equals sign splits the line, so "a=b=c" gives key "a" and value "b=c". As the line
    // is already trimmed, a sign at position 0 means an empty key.
    const size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0) {
      error = ERROR_INVALID_DATA;
      return false;
    }
    const std::string key = Trim(line.substr(0, equals));
    const std::string value = Trim(line.substr(equals + 1));
    bool valid = true;
    if (key == "FileVersion") {
      valid = ParseVersion(value, header.fixed.dwFileVersionMS, header.fixed.dwFileVersionLS);
      // The text is kept beside the parsed numbers, so a version can be queried both as a string
      // and through the fixed record.
      strings.emplace_back(key, value);
    } else if (key == "ProductVersion") {
      valid = ParseVersion(value, header.fixed.dwProductVersionMS, header.fixed.dwProductVersionLS);
      strings.emplace_back(key, value);
    } else if (key == "Translation") {
      valid = ParseTranslation(value, language, codePage);
    } else {
      strings.emplace_back(key, value);
    }
    if (!valid) {
      error = ERROR_INVALID_DATA;
      return false;
    }
  }

  header.translationCount = 1;
  header.translationsOffset = sizeof(BlockHeader);
  header.stringCount = static_cast<DWORD>(strings.size());
  // The 4 is the size of the single translation, two WORDs; it must grow with translationCount.
  header.stringsOffset = header.translationsOffset + 4;
  block.assign(reinterpret_cast<const unsigned char*>(&header),
               reinterpret_cast<const unsigned char*>(&header) + sizeof header);
  const WORD translation[2] = {language, codePage};
  block.insert(block.end(), reinterpret_cast<const unsigned char*>(translation),
               reinterpret_cast<const unsigned char*>(translation) + sizeof translation);
  for (const auto& entry : strings) {
    block.insert(block.end(), entry.first.begin(), entry.first.end());
    block.push_back(0);
    block.insert(block.end(), entry.second.begin(), entry.second.end());
    block.push_back(0);
  }
  // The total is known only now, and the header was copied into the block earlier, so the copy is
  // patched. The pointer is taken after the last insertion because growing the vector may move its
  // storage.
  reinterpret_cast<BlockHeader*>(block.data())->size = static_cast<DWORD>(block.size());
  return true;
}

// Compares no further than the prefix; a shorter text differs at its terminator.
bool StartsWithNoCase(const char* text, const char* prefix) {
  return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

// Builds the whole block just to measure it. GetFileVersionInfoA builds it afresh, so the size
// fits only while the version text and its redirect stay the same between the two calls.
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle) {
  if (handle != nullptr) *handle = 0;
  std::vector<unsigned char> block;
  DWORD error = 0;
  if (!BuildBlock(fileName, block, error)) {
    SetLastError(error);
    return 0;
  }
  return static_cast<DWORD>(block.size());
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD /*handle*/, DWORD length, LPVOID data) {
  std::vector<unsigned char> block;
  DWORD error = 0;
  if (!BuildBlock(fileName, block, error)) {
    SetLastError(error);
    return FALSE;
  }
  // A larger buffer is accepted, and a smaller one is left untouched rather than partly filled.
  if (data == nullptr || length < block.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(data, block.data(), block.size());
  return TRUE;
}

// The pointers handed out lead into the caller's block, so they last only as long as that buffer.
// Both outputs are cleared first, so a failed query leaves null and 0.
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length) {
  if (buffer != nullptr) *buffer = nullptr;
  if (length != nullptr) *length = 0;
  const auto* header = static_cast<const BlockHeader*>(block);
  if (header == nullptr || subBlock == nullptr || buffer == nullptr ||
      std::memcmp(header->magic, kMagic, sizeof kMagic) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto* bytes = static_cast<const unsigned char*>(block);

  if (std::strcmp(subBlock, "\\") == 0 || subBlock[0] == '\0') {
    *buffer = const_cast<VS_FIXEDFILEINFO*>(&header->fixed);
    if (length != nullptr) *length = sizeof(VS_FIXEDFILEINFO);
    return TRUE;
  }
  if (strcasecmp(subBlock, "\\VarFileInfo\\Translation") == 0) {
    *buffer = const_cast<unsigned char*>(bytes + header->translationsOffset);
    // The length is in bytes, 4 for the one pair that BuildBlock writes.
    if (length != nullptr) *length = header->translationCount * 4;
    return TRUE;
  }
  const char kStrings[] = "\\StringFileInfo\\";
  if (StartsWithNoCase(subBlock, kStrings)) {
    // sizeof counts the terminator, hence the 1 taken off to land just behind the prefix.
    const char* table = subBlock + sizeof kStrings - 1;
    const WORD* translation = reinterpret_cast<const WORD*>(bytes + header->translationsOffset);
    char expected[16];
    // With the default translation this is "040904b0\", nine characters and a terminator. The
    // comparison ignores case, so a caller may write the digits as "040904B0".
    std::snprintf(expected, sizeof expected, "%04x%04x\\", translation[0], translation[1]);
    if (StartsWithNoCase(table, expected)) {
      const char* key = table + std::strlen(expected);
      const char* entry = reinterpret_cast<const char*>(bytes + header->stringsOffset);
      // Pairs carry no lengths, so the walk steps over one terminator to reach the value and over
      // the next to reach the following key. The first matching key wins.
      for (DWORD i = 0; i < header->stringCount; ++i) {
        const char* value = entry + std::strlen(entry) + 1;
        if (strcasecmp(entry, key) == 0) {
          *buffer = const_cast<char*>(value);
          if (length != nullptr) *length = static_cast<UINT>(std::strlen(value) + 1);
          return TRUE;
        }
        entry = value + std::strlen(value) + 1;
      }
    }
  }
  // Reached for an unknown path, for strings under another translation and for a key that isn't in
  // the block.
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return FALSE;
}

namespace Win32TestDriver {

// The key must equal, character for character, the path that ToLinux yields for the file. An empty
// linuxText removes the redirect, and the name with ".version" added applies again.
void RedirectVersionText(const std::string& linuxFile, const std::string& linuxText) {
  VersionTextRedirects& redirects = Redirects();
  std::lock_guard<std::mutex> lock(redirects.mutex);
  if (linuxText.empty()) {
    redirects.texts.erase(linuxFile);
  } else {
    redirects.texts[linuxFile] = linuxText;
  }
}

}  // namespace Win32TestDriver
