// Iterates over the entries of one folder: every entry the system lists,
// "." and ".." included, files and sub-folders, in the system's order.
#pragma once

#include <windows.h>

#include "core/containers/Iterator.h"
#include "core/text/CharString.h"

namespace Pollux {
namespace System {

class CDirectoryWalker : public virtual Containers::IConstValueIterator<const char*> {
 public:
  explicit CDirectoryWalker(const char* folder);
  // Copies only the folder: the copy starts with no search open.
  CDirectoryWalker(const CDirectoryWalker& other);
  CDirectoryWalker& operator=(const CDirectoryWalker&) = delete;
  ~CDirectoryWalker() override;

  // Done when no search is open: before the first Reset, after the last
  // entry, and at once when the folder cannot be listed.
  bool IsDone() const override { return m_search == INVALID_HANDLE_VALUE; }
  void Stop() override;
  void Reset() override;
  void Next() override;
  // The current entry's name, valid until the next move.
  const char* GetValue() const override { return m_entry.cFileName; }
  // The current entry's file attributes (FILE_ATTRIBUTE_...).
  DWORD GetAttributes() const { return m_entry.dwFileAttributes; }
  const char* GetFolder() const { return m_folder.GetCString(); }

 private:
  Core::CCharString m_folder;
  HANDLE m_search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA m_entry;
};

}  // namespace System
}  // namespace Pollux
