/*
 * Lists a folder through one Win32 search handle, which also serves as the done flag. Reset opens
 * the search and reads the first entry, Next moves on, and Stop closes the handle and clears the
 * entry.
 */
#include "plugin/presets/DirectoryWalker.h"

#include <cstring>

#include "core/system/Paths.h"

namespace Pollux {
namespace System {

CDirectoryWalker::CDirectoryWalker(const char* folder) : m_folder(folder) { std::memset(&m_entry, 0, sizeof m_entry); }

CDirectoryWalker::CDirectoryWalker(const CDirectoryWalker& other) : m_folder(other.m_folder) {
  std::memset(&m_entry, 0, sizeof m_entry);
}

CDirectoryWalker::~CDirectoryWalker() { Stop(); }

void CDirectoryWalker::Stop() {
  if (m_search != INVALID_HANDLE_VALUE) FindClose(m_search);
  m_search = INVALID_HANDLE_VALUE;
  std::memset(&m_entry, 0, sizeof m_entry);
}

void CDirectoryWalker::Reset() {
  Stop();
  Core::CCharString pattern(m_folder);
  CoreUtilities::AppendPathComponent(pattern, "*");
  m_search = FindFirstFileA(pattern.GetCString(), &m_entry);
  if (m_search == INVALID_HANDLE_VALUE) std::memset(&m_entry, 0, sizeof m_entry);
}

void CDirectoryWalker::Next() {
  if (IsDone()) return;
  // Stopping at the end closes the handle at once and makes IsDone true.
  if (!FindNextFileA(m_search, &m_entry)) Stop();
}

}  // namespace System
}  // namespace Pollux
