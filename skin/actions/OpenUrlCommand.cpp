/*
 * Decides whether a text may be opened and hands it to the system shell. Execute reads the
 * string's text at that moment and asks IsOpenableAddress, which takes web and mail schemes by
 * their prefix and otherwise wants an existing file that IsProgram does not list. A refused text
 * ends as a warning in the model's log, if there is one.
 */
#include "skin/actions/OpenUrlCommand.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/system/FileSystem.h"

namespace Pollux {
namespace AppEngine {

namespace {

// The prefix must be lower case, as only the text is lowered. A text shorter than the prefix fails
// at its closing zero, so nothing behind it is read.
bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    if (std::tolower(static_cast<unsigned char>(*text)) != *prefix) return false;
  }
  return true;
}

// Extensions of files the shell would run rather than show.
bool IsProgram(const std::string& path) {
  static const char* const kPrograms[] = {"exe", "com", "bat", "cmd", "scr",     "pif", "msi", "msp", "vbs", "vbe",
                                          "js",  "jse", "wsf", "wsh", "ps1",     "lnk", "cpl", "hta", "jar", "reg",
                                          "dll", "sys", "inf", "sh",  "desktop", "app", "url", "py"};
  const size_t slash = path.find_last_of("\\/");
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: in "C:\my.app\readme" the dot is at 5 and the
  // slash at 9, so there is no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string extension = path.substr(dot + 1);
  // Trailing dots and spaces are dropped by the system when it opens a file.
  while (!extension.empty() && (extension.back() == '.' || extension.back() == ' ')) extension.pop_back();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* program : kPrograms) {
    if (extension == program) return true;
  }
  return false;
}

}  // namespace

bool IsOpenableAddress(const char* address) {
  if (address == nullptr || address[0] == '\0' || address[0] == '-') return false;
  for (const char* c = address; *c != '\0'; ++c) {
    // Without the cast, bytes from 0x80 up could be negative where char is signed, and accented
    // letters would count as control characters.
    if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) return false;
  }
  for (const char* scheme : {"http://", "https://", "mailto:"}) {
    if (StartsWithNoCase(address, scheme))
      return address[std::strlen(scheme)] != '\0' && std::strchr(address, ' ') == nullptr;
  }
  // Anything else must be a document that exists: no other scheme, no
  // folder, no program.
  if (std::strchr(address, ':') != nullptr && !(std::isalpha(static_cast<unsigned char>(address[0])) &&
                                                address[1] == ':' && std::strchr(address + 2, ':') == nullptr))
    return false;
  return CoreUtilities::FileExists(address) && !CoreUtilities::IsFolder(address) && !IsProgram(address);
}

void COpenUrlFunctionWrapperCommand::Execute() {
  if (m_text == nullptr) return;
  const char* address = m_text->GetValue();
  if (IsOpenableAddress(address)) {
    CoreUtilities::OpenWithShell(address);
    return;
  }
  Core::IMessageLog* log = m_model != nullptr ? m_model->GetObjects().GetMessageLog() : nullptr;
  if (log == nullptr) return;
  std::string text = address != nullptr ? address : "";
  text +=
      ": not opened, only http, https and mailto addresses and existing documents that are not programs can be opened.";
  log->AddMessage(Core::IMessageLog::kWarning, text.c_str(), 0);
}

}  // namespace AppEngine
}  // namespace Pollux
