// Shell: special folders and folder creation.
#pragma once

#include <windows.h>

#define CSIDL_PERSONAL 0x0005
#define CSIDL_APPDATA 0x001a
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_MASK 0xFF00

#define SHGFP_TYPE_CURRENT 0

// Special folders in Windows form, without a trailing separator:
//   CSIDL_APPDATA         $TRACEWELL_APPDATA, else $XDG_CONFIG_HOME, else ~/.config
//   CSIDL_PERSONAL        $TRACEWELL_DOCUMENTS, else $XDG_DOCUMENTS_DIR, else ~/Documents
//   CSIDL_COMMON_APPDATA  $TRACEWELL_COMMON_APPDATA, else $XDG_DATA_HOME, else ~/.local/share
// With CSIDL_FLAG_CREATE a missing folder is created. S_OK when the folder
// exists; S_FALSE (and an empty text) when it does not; E_INVALIDARG for
// other folders.
HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);

// Creates a folder and every missing parent. The path must be fully qualified.
// ERROR_SUCCESS, ERROR_ALREADY_EXISTS (a folder is there), ERROR_FILE_EXISTS
// (a file is there), ERROR_BAD_PATHNAME (not fully qualified) or the error of
// the level that could not be made.
int SHCreateDirectoryExA(HWND owner, LPCSTR path, const SECURITY_ATTRIBUTES* attributes);
