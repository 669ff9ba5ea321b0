// UTF-8 text and the platform's wide characters, each way: a size query,
// then the conversion into a buffer of that size. Ill-formed input becomes
// U+FFFD; a text that cannot be converted at all gives the empty text.
#pragma once

#include <windows.h>

#include <string>

std::basic_string<WCHAR> UTF8ToWide(const char* text);
std::string WideToUTF8(const WCHAR* text);
