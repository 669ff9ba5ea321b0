// Conversions between multi-byte text and the platform's wide characters.
// Wide characters are UTF-16 code units, 16 bits as on Windows (char16_t
// here, since Linux's wchar_t is 32 bits). The stand-in converts code page
// 65001 (UTF-8) and the ANSI code page (CP_ACP, 1252) both ways.
#pragma once

#include <windef.h>

typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef const WCHAR* LPCWCH;
typedef const char* LPCCH;

#define CP_ACP 0  // the ANSI code page: 1252
#define CP_UTF8 65001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

// Counts of -1 take the text up to and with its terminator; a destination
// count of 0 asks for the size needed. Invalid input becomes U+FFFD unless
// the flag asks for ERROR_NO_UNICODE_TRANSLATION. Into the ANSI code page a
// character it lacks becomes the default character ('?' unless given), and
// *usedDefaultChar tells whether one was used; the stand-in never maps a
// character to a look-alike, with or without WC_NO_BEST_FIT_CHARS.
int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH multiByte, int multiByteCount, LPWSTR wide,
                               int wideCount);
int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wide, int wideCount, LPSTR multiByte,
                               int multiByteCount, LPCCH defaultChar, LPBOOL usedDefaultChar);
