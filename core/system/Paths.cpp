/*
 * Builds, splits and compares Windows paths by their characters alone, without asking the file
 * system. Resolving, comparing and making relative start from NormalizePath, because the later
 * searches look for '\' only. The functions that split a path do not normalise it and treat '/' as
 * an ordinary character. IsPathInsideFolder and IsSamePath work on their own copies, which they
 * resolve and lower before comparing.
 */
#include "core/system/Paths.h"

#include <cstring>
#include <string>
#include <vector>

namespace Pollux {
namespace CoreUtilities {
namespace {

// The length excludes the terminator, and text need not end there: GetPathFolder passes the front
// part of a longer path.
char* NewText(const char* text, size_t length) {
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

char* NewText(const std::string& text) { return NewText(text.c_str(), text.size()); }

bool EndsWithSeparator(const Core::CCharString& path) {
  const int length = path.GetLength();
  return length > 0 && path.GetCString()[length - 1] == '\\';
}

}  // namespace

void ConstructPath(Core::CCharString& path, const char* text) { path.SetText(text); }

void AttachPathBuffer(Core::CCharString& path, char* text) { path.Attach(text); }

char* DetachPathBuffer(Core::CCharString& path) {
  char* text = path.Detach();
  // A string without a buffer detaches as null; a new empty text takes its place, so the caller
  // can read and free the result without a test.
  return text ? text : NewText("", 0);
}

const char* GetPathText(const Core::CCharString& path) { return path.GetCString(); }

bool IsAbsolutePath(const Core::CCharString& path) {
  const char* text = path.GetCString();
  const int length = path.GetLength();
  if (length > 2 && text[0] == '\\' && text[1] == '\\') return true;
  return length > 3 && text[1] == ':' && text[2] == '\\';
}

// For "//srv//a" the slashes turn first, giving "\\srv\\a"; the start "\\" is kept, "srv\" is
// copied, the empty component is skipped and "a" ends the result: "\\srv\a".
void NormalizePath(Core::CCharString& path) {
  std::string text = path.GetCString();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  const size_t first = text.find('\\');
  if (first == std::string::npos) {
    path.SetText(text.c_str());
    return;
  }
  std::string result;
  size_t position;
  if (first == 0) {
    const bool network = text.size() > 1 && text[1] == '\\';
    result = network ? "\\\\" : "\\";
    position = network ? 2 : 1;
  } else {
    result = text.substr(0, first + 1);
    position = first + 1;
  }
  for (;;) {
    const size_t next = text.find('\\', position);
    if (next == std::string::npos) {
      result += text.substr(position);
      break;
    }
    // An empty component comes from a repeated '\' and is dropped. Other components are copied
    // with their separator, so a single '\' at the end survives.
    if (next > position) result += text.substr(position, next - position + 1);
    position = next + 1;
  }
  path.SetText(result.c_str());
}

void AppendPathComponent(Core::CCharString& path, const char* text) {
  EnsureTrailingSeparator(path);
  path.Append(text, false);
}

// An empty path gets no separator, so AppendPathComponent on an empty path yields the text alone
// instead of one starting with '\'.
void EnsureTrailingSeparator(Core::CCharString& path) {
  if (path.GetLength() > 0 && !EndsWithSeparator(path)) path.Append("\\", false);
}

void ToForwardSlashes(Core::CCharString& path) {
  for (int i = 0; i < path.GetLength(); ++i) {
    char* c = path.GetCharPointer(i);
    if (*c == '\\') *c = '/';
  }
}

void InsertBeforeExtension(Core::CCharString& path, const char* text) {
  const char* dot = std::strrchr(path.GetCString(), '.');
  // The offset is taken before the insertion changes the text: "C:\a\b.txt" has its dot at 6, and
  // inserting "_1" gives "C:\a\b_1.txt".
  if (dot != nullptr) path.Insert(text, static_cast<int>(dot - path.GetCString()));
}

char* GetPathFolder(const Core::CCharString& path) {
  const char* text = path.GetCString();
  const char* separator = std::strrchr(text, '\\');
  return separator ? NewText(text, static_cast<size_t>(separator - text) + 1) : NewText("", 0);
}

char* GetPathExtension(const Core::CCharString& path) {
  const char* dot = std::strrchr(path.GetCString(), '.');
  return dot ? NewText(dot, std::strlen(dot)) : NewText("", 0);
}

char* GetPathFileName(const Core::CCharString& path) {
  const std::string text = path.GetCString();
  const size_t last = text.rfind('\\');
  if (last == std::string::npos) return NewText(text);
  if (last + 1 < text.size()) return NewText(text.substr(last + 1));
  // For the text "\" there is nothing before the separator, and last - 1 below would wrap around.
  if (last == 0) return NewText("", 0);
  const size_t previous = text.rfind('\\', last - 1);
  if (previous == std::string::npos) return NewText("", 0);
  return NewText(text.substr(previous + 1, last - previous - 1));
}

char* GetPathFileTitle(const Core::CCharString& path) {
  char* name = GetPathFileName(path);
  // The name is a fresh copy, so it can be cut in place. "a.tar.gz" becomes "a.tar", and a name
  // whose only '.' comes first becomes empty.
  if (char* dot = std::strrchr(name, '.')) *dot = '\0';
  return name;
}

void RemoveLastPathComponent(Core::CCharString& path) {
  NormalizePath(path);
  const std::string text = path.GetCString();
  const size_t last = text.rfind('\\');
  if (last == std::string::npos) {
    path.SetText("");
  } else if (last + 1 < text.size()) {
    path.SetText(text.substr(0, last).c_str());
  } else {
    // With a '\' at the end, the cut falls after the separator before it: in "C:\a\b\" last is 6
    // and previous is 4, so the first 5 characters, "C:\a\", remain.
    const size_t previous = last == 0 ? std::string::npos : text.rfind('\\', last - 1);
    path.SetText(previous == std::string::npos ? "" : text.substr(0, previous + 1).c_str());
  }
}

bool MakePathAbsolute(Core::CCharString& path, const char* baseFolder) {
  if (IsAbsolutePath(path) || baseFolder == nullptr || *baseFolder == '\0') return false;
  // The result is built in a separate string and stored at the end. Only the base is normalised;
  // the old path keeps its own separators.
  Core::CCharString result(baseFolder);
  NormalizePath(result);
  AppendPathComponent(result, path.GetCString());
  path.SetString(result);
  return true;
}

// The match uses lower-case copies. MakeLower keeps the length, so the length of the base also
// cuts the original text at the right place. The path stays normalised even when the answer is
// false.
bool MakePathRelative(Core::CCharString& path, const char* baseFolder) {
  NormalizePath(path);
  if (baseFolder == nullptr || *baseFolder == '\0') return false;
  Core::CCharString base(baseFolder);
  // The added '\' makes a match end at a component border, so base "C:\ab" does not match
  // "C:\abc\d". Normalising afterwards removes the surplus one if the base already ended with '\'.
  base.Append("\\", false);
  NormalizePath(base);
  base.MakeLower();
  Core::CCharString lowered(path);
  lowered.MakeLower();
  const int length = base.GetLength();
  if (length == 0 || std::strncmp(lowered.GetCString(), base.GetCString(), static_cast<size_t>(length)) != 0) {
    return false;
  }
  path.SetText(path.GetCString() + length);
  return true;
}

// The components after the root form a stack that ".." pops: "C:\a\.\b\..\c" pushes a and b, pops
// b, pushes c and gives "C:\a\c". A '\' after the last component is not kept. The path is written
// only on success.
bool ResolvePathDots(Core::CCharString& path) {
  Core::CCharString normalized(path);
  NormalizePath(normalized);
  if (!IsAbsolutePath(normalized)) return false;
  const std::string text = normalized.GetCString();
  // The root ("X:\" or "\\server\share\") stays; the components after it
  // are resolved.
  size_t rootLength = 3;
  if (text.compare(0, 2, "\\\\") == 0) {
    const size_t server = text.find('\\', 2);
    if (server == std::string::npos) return false;
    const size_t share = text.find('\\', server + 1);
    // A share with no '\' after it is root to its end, which leaves the loop nothing to resolve.
    // In "\\server\share\x" the root is the first 15 characters.
    rootLength = share == std::string::npos ? text.size() : share + 1;
  }
  std::vector<std::string> components;
  size_t position = rootLength;
  while (position < text.size()) {
    size_t next = text.find('\\', position);
    if (next == std::string::npos) next = text.size();
    const std::string component = text.substr(position, next - position);
    if (component == "..") {
      if (components.empty()) return false;
      components.pop_back();
    } else if (!component.empty() && component != ".") {
      components.push_back(component);
    }
    position = next + 1;
  }
  std::string result = text.substr(0, rootLength);
  // A root followed by components already ends with '\', so a separator is put only between
  // components.
  for (size_t i = 0; i < components.size(); ++i) result += (i > 0 ? "\\" : "") + components[i];
  path.SetText(result.c_str());
  return true;
}

bool IsPathInsideFolder(const char* path, const char* folder) {
  if (path == nullptr || folder == nullptr) return false;
  Core::CCharString resolvedPath(path);
  Core::CCharString resolvedFolder(folder);
  if (!ResolvePathDots(resolvedPath) || !ResolvePathDots(resolvedFolder)) return false;
  // Resolving drops a final '\', so it is added afterwards. It keeps "C:\data2\x" from matching
  // the folder "C:\data", and the strict length test below keeps the folder from counting as
  // inside itself.
  EnsureTrailingSeparator(resolvedFolder);
  resolvedPath.MakeLower();
  resolvedFolder.MakeLower();
  const size_t length = static_cast<size_t>(resolvedFolder.GetLength());
  return static_cast<size_t>(resolvedPath.GetLength()) > length &&
         std::strncmp(resolvedPath.GetCString(), resolvedFolder.GetCString(), length) == 0;
}

namespace {

// When ResolvePathDots refuses, the path keeps its normalised form, so relative paths compare with
// their dots as written: "a\.\b" and "a\b" differ.
Core::CCharString ComparablePath(const char* text) {
  Core::CCharString path(text != nullptr ? text : "");
  NormalizePath(path);
  ResolvePathDots(path);
  path.MakeLower();
  return path;
}

}  // namespace

bool IsSamePath(const char* first, const char* second) {
  return ComparablePath(first).Equals(ComparablePath(second));
}

}  // namespace CoreUtilities
}  // namespace Pollux
