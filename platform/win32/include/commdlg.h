// The common file dialogs. The stand-in shows nothing: the chosen file comes
// from the test driver's modal-answer script (testdriver/ModalScript.h), as
// platform/README.md describes under "Common file dialogs".
#pragma once

#include <windef.h>
#include <winuser.h>

#include <stddef.h>

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // pairs of description and pattern, each ended by a zero; a zero ends the block
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based
  LPSTR lpstrFile;     // in: the initial file name; out: the chosen path
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;  // out: the chosen file's name
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
} OPENFILENAMEA, *LPOPENFILENAMEA;

// lStructSize: the whole structure, or the structure up to and including
// lpTemplateName (without the trailing reserved members).
#define OPENFILENAME_SIZE_VERSION_400A (offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR))

#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_DONTADDTORECENT 0x02000000

// TRUE when a file was chosen. FALSE for a cancel (CommDlgExtendedError 0)
// and for every failure (CommDlgExtendedError tells which).
BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn);
// The same; with OFN_OVERWRITEPROMPT, an existing file is confirmed through
// a message box first.
BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn);

#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003

// The calling thread's error of its last common dialog; 0 after a choice or
// a cancel.
DWORD WINAPI CommDlgExtendedError(void);
