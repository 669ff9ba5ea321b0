// Windows path texts to Linux paths and back, for the stand-in's file calls.
#pragma once

#include <windef.h>

#include <string>

namespace Win32Paths {

// Maps a Windows path onto Linux: its code page 1252 text becomes UTF-8,
// drive Z: is the root, a rooted path without a drive lies on Z:, a relative
// path stays relative to the current folder, and '\' and '/' both separate. Components that do not exist with the given
// case are looked up case-insensitively, as on Windows. Returns false (with
// the Win32 error in *error) for texts that name nothing here: null, other
// drives, network paths.
bool ToLinux(const char* windowsPath, std::string& linuxPath, DWORD* error);

// The Windows form of a Linux path, in code page 1252 ('?' for a character
// it lacks): absolute paths gain the drive Z:.
std::string ToWindows(const std::string& linuxPath);

// True for "X:\..." and "\\server\...": the paths Windows calls fully qualified.
bool IsFullyQualified(const char* windowsPath);

}  // namespace Win32Paths
