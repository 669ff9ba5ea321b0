// The skin parser's path lookups: file attributes resolved against the root
// folder, with variants named by suffixes (an image's state, its mask).
#include <vector>

#include "core/system/Paths.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/parser/SkinParser.h"

namespace Pollux {
namespace AppEngine {

namespace {

// Parts first..last joined (last < 0 or beyond the end: to the end).
Core::CCharString JoinParts(const char* const* parts, int count, int first, int last) {
  // Clamping last does not keep first below it: when first equals count the loop never runs and
  // the result is empty. FindExistingPathVariant depends on that for its longest name, where
  // nothing is left to insert.
  if (last < 0 || last >= count) last = count - 1;
  Core::CCharString joined;
  for (int i = first; i <= last; ++i) joined.Append(parts[i], false);
  return joined;
}

// Takes over the path buffer, so the caller must go on with the returned pointer alone. An empty
// insertion hands the same buffer back.
char* InsertBeforeExtension(char* path, const Core::CCharString& insertion) {
  if (path == nullptr || insertion.GetLength() == 0) return path;
  Core::CCharString text;
  text.Attach(path);
  CoreUtilities::InsertBeforeExtension(text, insertion.GetCString());
  return CoreUtilities::DetachPathBuffer(text);
}

}  // namespace

// The attribute name + suffix wins; with "image" and "_mask", "image_mask" is read first, and if
// it gives no path the insertion goes into the path of "image". Neither result is checked for
// existence.
char* CSkinParser::GetPathAttributeVariant(const IConstNamedAttributes& source, const char* name, const char* suffix,
                                           const char* insertion) {
  Core::CCharString variant(name);
  variant.Append(suffix, false);
  if (char* path = GetPathAttribute(source, variant.GetCString(), GetRootFolder())) return path;
  return InsertBeforeExtension(GetPathAttribute(source, name, GetRootFolder()), Core::CCharString(insertion));
}

char* CSkinParser::GetJoinedPathAttribute(const IConstNamedAttributes& source, const CNameParts& parts) {
  return GetPathAttribute(source, JoinParts(parts.data, parts.size, 0, -1).GetCString(), GetRootFolder());
}

char* CSkinParser::FindExistingPathVariant(const IConstNamedAttributes& source, const CNameParts& parts) {
  return FindExistingPathVariant(source, parts.data, parts.size);
}

// Moves parts from the attribute name into the file name, last part first. For "image", "_over",
// "_mask" with only image="a.png" set, the attributes image_over_mask and image_over give nothing,
// then image leads to a_over_mask.png.
char* CSkinParser::FindExistingPathVariant(const IConstNamedAttributes& source, const char* const* parts, int count) {
  for (int k = count - 1; k >= 0; --k) {
    char* path = GetPathAttribute(source, JoinParts(parts, count, 0, k).GetCString(), GetRootFolder());
    if (path == nullptr) continue;
    path = InsertBeforeExtension(path, JoinParts(parts, count, k + 1, -1));
    if (FileExists(path)) return path;
    // A rejected candidate is freed here; the one returned belongs to the caller.
    delete[] path;
  }
  return nullptr;
}

char* CSkinParser::FindImagePath(const IConstNamedAttributes& source, const CNameParts& parts) {
  // An attribute with the full name settles the matter: its path is returned even if no such file
  // exists, with no fallback to shorter names.
  if (source.GetAttribute(JoinParts(parts.data, parts.size, 0, -1).GetCString()) != nullptr) {
    return GetJoinedPathAttribute(source, parts);
  }
  // Drops trailing parts one at a time, so a missing state falls back to the plainer image.
  for (int m = parts.size; m >= 1; --m) {
    if (char* path = FindExistingPathVariant(source, parts.data, m)) return path;
  }
  return nullptr;
}

char* CSkinParser::FindCompanionImagePath(const IConstNamedAttributes& source, const CNameParts& parts,
                                          const CNameParts& companionParts) {
  std::vector<const char*> all(parts.data, parts.data + parts.size);
  all.insert(all.end(), companionParts.data, companionParts.data + companionParts.size);
  const Core::CCharString fullName = JoinParts(all.data(), static_cast<int>(all.size()), 0, -1);
  if (source.GetAttribute(fullName.GetCString()) != nullptr) {
    return GetPathAttribute(source, fullName.GetCString(), GetRootFolder());
  }
  // Tries the most specific name first. Parts a, b with companion parts c, d give abcd, abd, acd,
  // ad: the companion's leading parts go before the image's trailing ones, and the companion's
  // last part stays in every candidate.
  for (int m = parts.size; m >= 1; --m) {
    for (int j = 0; j < companionParts.size; ++j) {
      std::vector<const char*> candidate(parts.data, parts.data + m);
      candidate.insert(candidate.end(), companionParts.data + j, companionParts.data + companionParts.size);
      if (char* path = FindExistingPathVariant(source, candidate.data(), static_cast<int>(candidate.size()))) {
        return path;
      }
    }
  }
  return nullptr;
}

}  // namespace AppEngine
}  // namespace Pollux
