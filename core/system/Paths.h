// Path texts with Windows rules: '\' separates, "X:\" and "\\server\" start
// absolute paths. A path is a framework string; the operations below work on
// it in place, or return a new text that the caller frees with delete[].
#pragma once

#include "core/text/CharString.h"

namespace Pollux {
namespace CoreUtilities {

void ConstructPath(Core::CCharString& path, const char* text);
// Adopts an array-new text.
void AttachPathBuffer(Core::CCharString& path, char* text);
// Hands the text to the caller (never null; freed with delete[]); the path becomes empty.
char* DetachPathBuffer(Core::CCharString& path);
const char* GetPathText(const Core::CCharString& path);

// Longer than 2 characters starting with "\\", or longer than 3 with ':' at
// index 1 and '\' at index 2.
bool IsAbsolutePath(const Core::CCharString& path);
// '/' becomes '\' and runs of '\' collapse into one, except a leading "\\".
void NormalizePath(Core::CCharString& path);
// Appends '\' when the path is not empty and does not end with one, then text.
void AppendPathComponent(Core::CCharString& path, const char* text);
void EnsureTrailingSeparator(Core::CCharString& path);
void ToForwardSlashes(Core::CCharString& path);
// Inserts text before the path's last '.'; nothing without a '.'.
void InsertBeforeExtension(Core::CCharString& path, const char* text);

// Up to and including the last '\'; empty without one.
char* GetPathFolder(const Core::CCharString& path);
// From the last '.' of the whole path on; empty without one.
char* GetPathExtension(const Core::CCharString& path);
// After the last '\'; for a path ending with '\', the component before it when
// a '\' precedes that ("C:\dir\" gives "dir", "dir\" gives ""); the whole
// path without a '\'.
char* GetPathFileName(const Core::CCharString& path);
// The file name without the part from its last '.'.
char* GetPathFileTitle(const Core::CCharString& path);

// Normalises, then drops the last component: "C:\a\b" gives "C:\a", "C:\a\b\"
// gives "C:\a\"; empty when no separator is left to cut at.
void RemoveLastPathComponent(Core::CCharString& path);
// A relative path becomes the normalised base folder, '\' and the old path;
// true. An absolute path, or an empty base, leaves the path as it is; false.
bool MakePathAbsolute(Core::CCharString& path, const char* baseFolder);
// Normalises an absolute path and resolves its "." and ".." components by
// their text; true. A relative path, or one whose ".." climbs above its root
// ("X:\" or "\\server\share\"), is left as it is; false.
bool ResolvePathDots(Core::CCharString& path);
// Whether the path, resolved, lies below the folder, resolved (ignoring
// case); never for a relative path or one that climbs above its root.
bool IsPathInsideFolder(const char* path, const char* folder);
// Normalises the path; when it starts with the normalised base folder and a
// '\' (ignoring case), only the rest remains (in its own case); true.
bool MakePathRelative(Core::CCharString& path, const char* baseFolder);
// Whether two paths name the same file as Windows compares them: normalised,
// their "." and ".." resolved where they are absolute, ignoring case. Null
// compares as the empty path.
bool IsSamePath(const char* first, const char* second);

}  // namespace CoreUtilities
}  // namespace Pollux
