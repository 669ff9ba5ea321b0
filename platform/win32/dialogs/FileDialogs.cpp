// GetOpenFileNameA and GetSaveFileNameA: the call is recorded and the chosen
// file comes from the modal-answer script.
#include <windows.h>

#include <commdlg.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/ActivationContexts.h"
#include "platform/win32/ModalCalls.h"
#include "platform/win32/PathMapping.h"

namespace {

// Kept per thread, so CommDlgExtendedError reports on the calling thread's own last dialog. It
// stays 0 after a success and after a cancel, which is how a caller tells a cancel from a failure
// when both return FALSE.
thread_local DWORD lastDialogError = 0;

BOOL Fail(DWORD error) {
  lastDialogError = error;
  return FALSE;
}

// The (description, pattern) pairs of a block ended by an empty description.
std::vector<std::pair<std::string, std::string>> ReadFilters(LPCSTR block) {
  std::vector<std::pair<std::string, std::string>> filters;
  if (block == nullptr) return filters;
  while (*block != '\0') {
    std::string description = block;
    block += description.size() + 1;
    std::string pattern = block;
    block += pattern.size() + 1;
    // For "Text\0\0" the description is "Text" and the pattern is empty; block has then moved past
    // the final zero, so testing *block again would read beyond the filter text.
    const bool cutShort = pattern.empty();  // the zero after its description ended the block
    filters.emplace_back(std::move(description), std::move(pattern));
    if (cutShort) break;
  }
  return filters;
}

// Index where the file name begins: 0 without a separator, and path.size() when the path ends in
// one, which RunFileDialog takes to mean that no file is named.
size_t NameStart(const std::string& path) {
  const size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? 0 : separator + 1;
}

enum class FileState { Missing, File, Folder };

// Missing also covers a path that cannot be mapped and any failure of stat; File means anything
// there that is not a directory.
FileState StateOf(const std::string& windowsPath) {
  std::string linuxPath;
  struct stat info {};
  if (!Win32Paths::ToLinux(windowsPath.c_str(), linuxPath, nullptr) || stat(linuxPath.c_str(), &info) != 0) {
    return FileState::Missing;
  }
  return S_ISDIR(info.st_mode) ? FileState::Folder : FileState::File;
}

// The chosen path with the default extension added to a name without one.
std::string WithDefaultExtension(const std::string& path, LPCSTR defaultExtension) {
  if (defaultExtension == nullptr || *defaultExtension == '\0') return path;
  // The search starts at the name so that a dot in a folder does not count: "C:\dir.v1\notes" with
  // "txt" becomes "C:\dir.v1\notes.txt".
  if (path.find('.', NameStart(path)) != std::string::npos) return path;
  return path + "." + defaultExtension;
}

BOOL RunFileDialog(LPOPENFILENAMEA ofn, bool save) {
  lastDialogError = 0;
  if (ofn == nullptr) return Fail(CDERR_INITIALIZATION);
  if (ofn->lStructSize != sizeof(OPENFILENAMEA) && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400A) {
    return Fail(CDERR_STRUCTSIZE);
  }
  if (ofn->hwndOwner != nullptr && !IsWindow(ofn->hwndOwner)) return Fail(CDERR_DIALOGFAILURE);
  if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) return Fail(CDERR_INITIALIZATION);

  Win32TestDriver::ModalCall call;
  call.kind = save ? Win32TestDriver::ModalKind::SaveFileDialog : Win32TestDriver::ModalKind::OpenFileDialog;
  call.owner = reinterpret_cast<uintptr_t>(ofn->hwndOwner);
  call.title = ofn->lpstrTitle != nullptr ? ofn->lpstrTitle : (save ? "Save As" : "Open");
  call.flags = ofn->Flags;
  call.filters = ReadFilters(ofn->lpstrFilter);
  call.filterIndex = ofn->nFilterIndex;
  call.initialFolder = ofn->lpstrInitialDir != nullptr ? ofn->lpstrInitialDir : "";
  // The length is bounded by nMaxFile, so a buffer without a terminator is not read past its end.
  call.fileName.assign(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
  call.defaultExtension = ofn->lpstrDefExt != nullptr ? ofn->lpstrDefExt : "";

  std::string chosen;
  Win32TestDriver::ModalAnswer answer;
  const bool answered = Win32StandIn::AnswerModalCall(
      call,
      [&](const Win32TestDriver::ModalAnswer& candidate) {
        // A code of -1 is a cancel and needs no path; chosen then stays empty, so the cancel must
        // return before anything uses it.
        if (candidate.code == -1) return true;
        // Codes count filters from 1, and 0 names none: with two filters, 0 to 2 pass.
        if (candidate.code < 0 || static_cast<size_t>(candidate.code) > call.filters.size()) return false;
        const std::string& path = candidate.text;
        if (!Win32Paths::IsFullyQualified(path.c_str()) || NameStart(path) == path.size()) return false;
        // The extension is added before the file is looked up, so the checks and the overwrite
        // question concern the very path the caller receives.
        chosen = WithDefaultExtension(path, ofn->lpstrDefExt);
        const FileState state = StateOf(chosen);
        if (state == FileState::Folder) return false;
        // No user could pick a file that is not there when it must exist.
        return (ofn->Flags & OFN_FILEMUSTEXIST) == 0 || state == FileState::File;
      },
      answer);
  if (!answered) {
    SetLastError(ERROR_CANCELLED);
    return Fail(CDERR_DIALOGFAILURE);
  }
  // A cancel leaves the caller's structure and buffers as they were.
  if (answer.code == -1) return FALSE;

  if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) != 0 && StateOf(chosen) == FileState::File) {
    const std::string question = chosen.substr(NameStart(chosen)) + " already exists.\nDo you want to replace it?";
    const int reply = MessageBoxA(ofn->hwndOwner, question.c_str(), "Confirm Save As", MB_YESNO | MB_ICONWARNING);
    // A reply of 0 means the message box itself failed, so it is reported as an error, while any
    // answer but Yes counts as a cancel.
    if (reply == 0) return Fail(CDERR_DIALOGFAILURE);
    if (reply != IDYES) return FALSE;
  }

  // The terminator needs a byte too: a path of 12 characters fits only if nMaxFile is at least 13.
  if (chosen.size() + 1 > ofn->nMaxFile) {
    // As documented, the first two bytes then hold the size the path needs.
    if (ofn->nMaxFile >= 2) {
      const WORD needed = static_cast<WORD>(std::min<size_t>(chosen.size() + 1, 0xFFFF));
      std::memcpy(ofn->lpstrFile, &needed, sizeof(needed));
    }
    return Fail(FNERR_BUFFERTOOSMALL);
  }
  std::memcpy(ofn->lpstrFile, chosen.c_str(), chosen.size() + 1);
  const size_t nameStart = NameStart(chosen);
  // Testing nMaxFileTitle first keeps the unsigned subtraction below from wrapping round at 0.
  if (ofn->lpstrFileTitle != nullptr && ofn->nMaxFileTitle > 0) {
    // The name alone, cut to the buffer.
    const size_t length = std::min<size_t>(chosen.size() - nameStart, ofn->nMaxFileTitle - 1);
    std::memcpy(ofn->lpstrFileTitle, chosen.c_str() + nameStart, length);
    ofn->lpstrFileTitle[length] = '\0';
  }
  ofn->nFileOffset = static_cast<WORD>(std::min<size_t>(nameStart, 0xFFFF));
  const size_t dot = chosen.rfind('.');
  // A dot before the name belongs to a folder. "C:\a.b\notes" gives 12, the offset of the
  // terminator; "C:\a\n.txt" gives 7, just after the dot; a name ending in a dot gives 0.
  if (dot == std::string::npos || dot < nameStart) {
    ofn->nFileExtension = static_cast<WORD>(std::min<size_t>(chosen.size(), 0xFFFF));
  } else {
    ofn->nFileExtension = dot + 1 == chosen.size() ? 0 : static_cast<WORD>(std::min<size_t>(dot + 1, 0xFFFF));
  }
  if (answer.code > 0) {
    ofn->nFilterIndex = static_cast<DWORD>(answer.code);
  } else if (ofn->nFilterIndex == 0 && !call.filters.empty()) {
    ofn->nFilterIndex = 1;  // no custom filter: the first one was shown
  }
  return TRUE;
}

}  // namespace

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn) {
  Win32ActivationContexts::RecordCall("GetOpenFileNameA");
  return RunFileDialog(ofn, false);
}

BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn) {
  Win32ActivationContexts::RecordCall("GetSaveFileNameA");
  return RunFileDialog(ofn, true);
}

DWORD WINAPI CommDlgExtendedError(void) { return lastDialogError; }
