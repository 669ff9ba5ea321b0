// The host program's texts against the plug-in's. What a plug-in hands the
// host (names, value texts, message boxes) is in the local (ANSI) code page,
// 1252, as are the paths of the system's ANSI calls; the program's command
// line, its files and what it prints are UTF-8.
#pragma once

#include <string>

// A text of the local code page as UTF-8, to be printed or compared with
// what a user typed.
std::string LocalToUtf8(const std::string& text);
// A UTF-8 text in the local code page; false when it holds a character
// that code page lacks, or is not UTF-8.
bool Utf8ToLocal(const std::string& text, std::string& local);
