// The common open and save dialogs: the caller sets a title, an initial file
// name or folder, filters and options, runs the dialog for an owner and
// receives the chosen path. A dialog object may be run several times.
#pragma once

#include <utility>
#include <vector>

#include "core/text/CharString.h"

#include <windows.h>

#include <commdlg.h>

namespace Pollux {
namespace GUI {
namespace Dialogs {

class CFileDialog {
 public:
  // The size of the path and name buffers, terminator included.
  static constexpr int kMaxPath = 520;

  CFileDialog() = default;
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;
  virtual ~CFileDialog() = default;

  // Shows the common dialog for the prepared request; its result.
  virtual BOOL ShowDialog(OPENFILENAMEA& request) = 0;

  // null: the dialog's own title.
  void SetTitle(const char* title);
  // The initial file name, normalised ('/' becomes '\', runs of '\' collapse,
  // a leading network prefix stays); null clears it. A name that does not fit
  // the path buffer reaches the dialog cut to its first kMaxPath - 1 characters.
  void SetFileName(const char* path);
  // The folder the dialog starts in, normalised the same way; null clears it.
  void SetInitialFolder(const char* path);
  // Both from one path, normalised: an existing folder becomes the initial
  // folder with no file name; any other path gives its folder (a root keeps
  // its separator) and its last component as the file name. Null clears both.
  void SetInitialPath(const char* path);
  // Given to a chosen name without extension; empty for none.
  void SetDefaultExtension(const char* extension) { m_defaultExtension = extension; }
  // The filter selected first, counting from 0.
  void SetFilterIndex(int index) { m_filterIndex = index; }
  void SetAddToRecent(bool add) { m_addToRecent = add; }
  void SetShowReadOnly(bool show) { m_showReadOnly = show; }
  void SetFileMustExist(bool mustExist) { m_fileMustExist = mustExist; }
  // Appends a filter: its description and its pattern ("*.preset").
  void AddFilter(const char* description, const char* pattern);
  void ClearFilters() { m_filters.clear(); }

  // Shows the dialog for the owner window (null: none). True when a file was
  // chosen: path receives it as a new text that the caller frees with
  // delete[]. False for a cancel and every failure, with path null.
  bool Run(HWND owner, char*& path);
  // The same for a window or widget: the owner is its native window.
  template <class TOwner>
  bool Run(const TOwner* owner, char*& path) {
    return Run(owner != nullptr ? owner->GetHandle() : HWND(nullptr), path);
  }

 private:
  // The filter block: each description and pattern ended by a zero, then two
  // more zeros; empty without filters.
  std::vector<char> MakeFilterBlock() const;

  int m_filterIndex = 0;
  Core::CCharString m_initialFolder;
  Core::CCharString m_fileName;
  Core::CCharString m_title;
  Core::CCharString m_defaultExtension;
  bool m_titleSet = false;
  bool m_addToRecent = true;
  bool m_showReadOnly = false;
  bool m_fileMustExist = true;
  std::vector<std::pair<Core::CCharString, Core::CCharString>> m_filters;
};

// Asks for an existing file to open.
class CFileOpenDialog : public CFileDialog {
 public:
  BOOL ShowDialog(OPENFILENAMEA& request) override;
};

// Asks for a file to save into: a new name is fine, an existing file is
// confirmed with the overwrite prompt.
class CFileSaveDialog : public CFileDialog {
 public:
  BOOL ShowDialog(OPENFILENAMEA& request) override;
};

}  // namespace Dialogs
}  // namespace GUI
}  // namespace Pollux
