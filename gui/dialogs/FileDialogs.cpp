/*
 * Collects the settings of a file dialog and runs the system's open or save dialog with them. The
 * setters and AddFilter only store values; Run turns them into one request structure, hands it to
 * the virtual ShowDialog, where opening and saving differ, and copies the chosen path out. The
 * request points into the object's own strings and Run's local buffers, so these must stay
 * unchanged until the dialog returns.
 */
#include "gui/dialogs/FileDialogs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/system/ActivationContext.h"
#include "core/system/FileSystem.h"
#include "core/system/Paths.h"
#include "core/threads/DispatchScope.h"
#include "gui/services/ModalLoops.h"

namespace Pollux {
namespace GUI {
namespace Dialogs {

namespace {

void StoreNormalizedPath(Core::CCharString& target, const char* path) {
  target.SetText(path);
  CoreUtilities::NormalizePath(target);
}

}  // namespace

void CFileDialog::SetTitle(const char* title) {
  m_title.SetText(title);
  // An empty title still counts as set; null gives the choice back to the system's own title.
  m_titleSet = title != nullptr;
}

void CFileDialog::SetFileName(const char* path) { StoreNormalizedPath(m_fileName, path); }

void CFileDialog::SetInitialFolder(const char* path) { StoreNormalizedPath(m_initialFolder, path); }

void CFileDialog::SetInitialPath(const char* path) {
  Core::CCharString normalized(path);
  CoreUtilities::NormalizePath(normalized);
  const std::string text(normalized.GetCString(), static_cast<size_t>(normalized.GetLength()));
  if (!text.empty() && CoreUtilities::IsFolder(text.c_str())) {
    m_initialFolder.SetText(text.c_str());
    m_fileName.SetText(nullptr);
    return;
  }
  // Splits at the last backslash: "C:\docs\a.txt" gives the folder "C:\docs" and the name "a.txt",
  // while "C:\a.txt" gives "C:\", as the separator at index 2 follows a colon.
  const size_t separator = text.rfind('\\');
  if (separator == std::string::npos) {
    m_initialFolder.SetText(nullptr);
    m_fileName.SetText(text.empty() ? nullptr : text.c_str());
    return;
  }
  // A root ("X:\" or a leading separator) keeps its separator: without it, no folder.
  const bool root = separator == 0 || (separator == 2 && text[1] == ':');
  m_initialFolder.SetText(text.substr(0, root ? separator + 1 : separator).c_str());
  const std::string name = text.substr(separator + 1);
  m_fileName.SetText(name.empty() ? nullptr : name.c_str());
}

void CFileDialog::AddFilter(const char* description, const char* pattern) {
  m_filters.emplace_back(Core::CCharString(description), Core::CCharString(pattern));
}

// Each filter becomes its description and its pattern, both terminated, and further zeros end the
// list. Without filters the block is empty and Run leaves the request's filter null.
std::vector<char> CFileDialog::MakeFilterBlock() const {
  std::vector<char> block;
  if (m_filters.empty()) return block;
  for (const auto& filter : m_filters) {
    for (const Core::CCharString* text : {&filter.first, &filter.second}) {
      block.insert(block.end(), text->GetCString(), text->GetCString() + text->GetLength());
      block.push_back('\0');
    }
  }
  block.push_back('\0');
  block.push_back('\0');
  return block;
}

// On success path is a new array that the caller must release with delete[]; otherwise it is null
// and the result false.
bool CFileDialog::Run(HWND owner, char*& path) {
  CModalLoopScope modal;
  path = nullptr;
  OPENFILENAMEA request{};
  request.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  request.hwndOwner = owner;

  char file[kMaxPath] = {};
  char fileTitle[kMaxPath] = {};
  if (m_fileName.GetLength() > 0) {
    // A longer name is cut to leave the last byte of the zeroed buffer as terminator.
    const size_t length = std::min<size_t>(static_cast<size_t>(m_fileName.GetLength()), kMaxPath - 1);
    std::memcpy(file, m_fileName.GetCString(), length);
  }
  request.lpstrFile = file;
  request.nMaxFile = kMaxPath;
  request.lpstrFileTitle = fileTitle;
  request.nMaxFileTitle = kMaxPath;

  if (m_defaultExtension.GetLength() > 0) request.lpstrDefExt = m_defaultExtension.GetCString();
  if (m_initialFolder.GetLength() > 0) request.lpstrInitialDir = m_initialFolder.GetCString();
  if (m_titleSet) request.lpstrTitle = m_title.GetCString();

  if (!m_showReadOnly) request.Flags |= OFN_HIDEREADONLY;
  if (!m_addToRecent) request.Flags |= OFN_DONTADDTORECENT;
  if (m_fileMustExist) request.Flags |= OFN_FILEMUSTEXIST;
  // The request counts filters from 1, the member from 0.
  request.nFilterIndex = static_cast<DWORD>(m_filterIndex + 1);

  // Held in a local variable because the request keeps only a pointer into it while the dialog
  // runs.
  const std::vector<char> filters = MakeFilterBlock();
  if (!filters.empty()) request.lpstrFilter = filters.data();

  bool chosen = false;
  {
    const Core::CNestedLoopScope waiting;
    chosen = ShowDialog(request) != FALSE;
  }
  if (!chosen) {
    CommDlgExtendedError();  // a cancel and an error end alike
    return false;
  }
  file[kMaxPath - 1] = '\0';
  const size_t length = std::strlen(file);
  path = new char[length + 1];
  std::memcpy(path, file, length + 1);
  return true;
}

BOOL CFileOpenDialog::ShowDialog(OPENFILENAMEA& request) {
  return System::CallInActivationContext([&] { return GetOpenFileNameA(&request); });
}

BOOL CFileSaveDialog::ShowDialog(OPENFILENAMEA& request) {
  // Saving under a new name must stay possible, whatever was asked.
  request.Flags = (request.Flags & ~DWORD(OFN_FILEMUSTEXIST)) | OFN_OVERWRITEPROMPT;
  return System::CallInActivationContext([&] { return GetSaveFileNameA(&request); });
}

}  // namespace Dialogs
}  // namespace GUI
}  // namespace Pollux
