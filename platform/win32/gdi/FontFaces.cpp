// FreeType, the face table and private fonts (AddFontResourceExA,
// RemoveFontResourceExA).
#include "platform/win32/gdi/FontFaces.h"

#include "platform/win32/PathMapping.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>
#include <map>
#include <memory>
#include <strings.h>
#include <utility>
#include <vector>

namespace Win32Gdi {

namespace {

// Where Debian's fonts-dejavu-core and fonts-dejavu-extra put the faces.
constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

enum Family { kSans, kMono, kSerif };

struct NamedFamily {
  const char* name;
  Family family;
};

// Face names compare without case, as GDI compares them; any other name
// draws with DejaVu Sans.
const NamedFamily kFaceTable[] = {
    {"MS Shell Dlg", kSans},     {"MS Sans Serif", kSans},    {"Microsoft Sans Serif", kSans},
    {"Segoe UI", kSans},         {"Tahoma", kSans},           {"Arial", kSans},
    {"Verdana", kSans},          {"System", kSans},           {"DejaVu Sans", kSans},
    {"Courier New", kMono},      {"Consolas", kMono},         {"Lucida Console", kMono},
    {"DejaVu Sans Mono", kMono}, {"Times New Roman", kSerif}, {"Georgia", kSerif},
    {"DejaVu Serif", kSerif},
};

// Files by family, then [bold][italic].
const char* const kFaceFiles[3][2][2] = {
    {{"DejaVuSans.ttf", "DejaVuSans-Oblique.ttf"}, {"DejaVuSans-Bold.ttf", "DejaVuSans-BoldOblique.ttf"}},
    {{"DejaVuSansMono.ttf", "DejaVuSansMono-Oblique.ttf"},
     {"DejaVuSansMono-Bold.ttf", "DejaVuSansMono-BoldOblique.ttf"}},
    {{"DejaVuSerif.ttf", "DejaVuSerif-Italic.ttf"}, {"DejaVuSerif-Bold.ttf", "DejaVuSerif-BoldItalic.ttf"}},
};

// A file added with AddFontResourceExA, as often as it was added.
struct PrivateFont {
  // The path that MapPath produced; adding and removing find the entry by comparing this string
  // exactly.
  std::string path;
  // Goes up with each further add of the path and down with each removal; the entry is erased when
  // it reaches 0.
  int references = 0;
  // Borrowed from FaceState::faces, which owns them and drops none, so these pointers outlive this
  // entry.
  std::vector<const FontFace*> faces;
};

// Everything here is read and changed with FreeTypeMutex held; the functions ending in Locked
// expect their caller to have it.
struct FaceState {
  // Null when FreeType failed to start; LoadFaceLocked then returns null for every file.
  FT_Library library = nullptr;
  // The unique_ptr keeps a FontFace at one address while the map grows, so the raw pointers handed
  // out stay valid.
  std::map<std::pair<std::string, long>, std::unique_ptr<FontFace>> faces;  // by file and index
  std::vector<PrivateFont> privateFonts;
  // Moves only when an entry joins or leaves privateFonts, not when a reference count changes.
  uint64_t generation = 1;
};

// Never destroyed: fonts may still be drawn from static destructors.
FaceState& State() {
  static FaceState* state = [] {
    auto* created = new FaceState;
    if (FT_Init_FreeType(&created->library) != 0) created->library = nullptr;
    return created;
  }();
  return *state;
}

// A name record's text as bytes: UTF-16 big-endian (Windows names) with
// characters beyond Latin-1 as '?', or single bytes (Macintosh names).
std::string NameText(const FT_SfntName& name) {
  std::string text;
  if (name.platform_id == TT_PLATFORM_MICROSOFT) {
    // Steps over whole two-byte units and ignores an odd last byte. Bytes 00 41 give 0x41, an 'A';
    // 30 42 give 0x3042, a '?'. A surrogate pair becomes two '?'.
    for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
      const unsigned unit = (unsigned{name.string[i]} << 8) | name.string[i + 1];
      text.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
    }
  } else {
    text.assign(reinterpret_cast<const char*>(name.string), name.string_len);
  }
  return text;
}

// The family name GDI uses: the name table's family (name 1), US English
// Windows record first, else a Macintosh Roman one, else FreeType's own.
std::string GdiFamilyName(FT_Face face) {
  std::string macintosh;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != TT_NAME_ID_FONT_FAMILY) continue;
    if (name.platform_id == TT_PLATFORM_MICROSOFT && name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES &&
        (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_SYMBOL_CS)) {
      return NameText(name);
    }
    // Only remembered, not returned, because a Windows record may still follow; the first
    // Macintosh name is the one kept.
    if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN && macintosh.empty())
      macintosh = NameText(name);
  }
  if (!macintosh.empty()) return macintosh;
  return face->family_name ? face->family_name : "";
}

// Fills in the design metrics, replacing missing or unusable values with shares of the em. Needs a
// scalable face with a nonzero units_per_EM, which LoadFaceLocked has checked before.
void ReadMetrics(FontFace& entry) {
  FT_Face face = entry.face;
  entry.unitsPerEm = face->units_per_EM;
  entry.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  entry.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  entry.underlinePosition = face->underline_position;
  entry.underlineThickness = face->underline_thickness;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF. A table whose ascent and descent are
  // both 0 is passed over too, since the cell would have no height.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    entry.winAscent = os2->usWinAscent;
    entry.winDescent = os2->usWinDescent;
    entry.averageWidth = os2->xAvgCharWidth;
    entry.strikeoutPosition = os2->yStrikeoutPosition;
    entry.strikeoutThickness = os2->yStrikeoutSize;
  } else {
    // Without an OS/2 table: the horizontal header's extent and plain
    // proportions.
    entry.winAscent = face->ascender;
    // FreeType gives the descender as negative below the base line, while winDescent counts
    // downwards as positive.
    entry.winDescent = -face->descender;
    // With 2048 units per em this gives 1638 above and 409 below the base line.
    if (entry.winAscent + entry.winDescent <= 0) {
      entry.winAscent = entry.unitsPerEm * 4 / 5;
      entry.winDescent = entry.unitsPerEm / 5;
    }
    entry.averageWidth = entry.unitsPerEm / 2;
    entry.strikeoutPosition = entry.winAscent / 4;
    entry.strikeoutThickness = entry.underlineThickness;
  }
  // These repairs serve both branches. The underline comes before the strikeout, which may borrow
  // its thickness: with 2048 units per em and neither given, both become 102.
  if (entry.averageWidth <= 0) entry.averageWidth = entry.unitsPerEm / 2;
  if (entry.underlineThickness <= 0) entry.underlineThickness = entry.unitsPerEm / 20;
  if (entry.strikeoutThickness <= 0) entry.strikeoutThickness = entry.underlineThickness;
}

// A face of a file, loaded at its first use; null when FreeType cannot read
// it as a scalable face.
const FontFace* LoadFaceLocked(const std::string& path, long index) {
  FaceState& state = State();
  if (!state.library) return nullptr;
  const auto key = std::make_pair(path, index);
  const auto found = state.faces.find(key);
  // Only successful loads are kept here, so a file that failed is tried again at the next request.
  if (found != state.faces.end()) return found->second.get();
  FT_Face face = nullptr;
  // A face that opened but is a bitmap font or has no em size must be closed again; after a failed
  // open there is nothing to close.
  if (FT_New_Face(state.library, path.c_str(), index, &face) != 0 || !FT_IS_SCALABLE(face) ||
      face->units_per_EM == 0) {
    if (face) FT_Done_Face(face);
    return nullptr;
  }
  // The result is not checked: a face without a Unicode character map is still accepted.
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  auto entry = std::make_unique<FontFace>();
  entry->face = face;
  entry->path = path;
  entry->index = index;
  entry->family = GdiFamilyName(face);
  ReadMetrics(*entry);
  // Taken before the move, which hands over ownership but leaves the FontFace where it is.
  const FontFace* result = entry.get();
  state.faces.emplace(key, std::move(entry));
  return result;
}

// Picks a DejaVu file by using the two flags as array indexes. Bold italic serif tries
// DejaVuSerif-BoldItalic, DejaVuSerif-Bold, DejaVuSerif and DejaVuSans in that order; null means
// that none of them loaded.
const FontFace* TableFaceLocked(Family family, bool bold, bool italic) {
  // A missing file (the italics come from fonts-dejavu-extra) falls back to
  // the family's upright face, then to DejaVu Sans.
  const char* const candidates[] = {kFaceFiles[family][bold][italic], kFaceFiles[family][bold][0],
                                    kFaceFiles[family][0][0], kFaceFiles[kSans][0][0]};
  for (const char* file : candidates) {
    if (const FontFace* face = LoadFaceLocked(std::string(kDejaVuFolder) + file, 0)) return face;
  }
  return nullptr;
}

// Turns a Windows path into a Linux one and sets the last error on failure:
// ERROR_INVALID_PARAMETER for a null file, otherwise ToLinux's error, with ERROR_FILE_NOT_FOUND as
// the starting value.
bool MapPath(LPCSTR file, std::string& linuxPath) {
  DWORD error = ERROR_FILE_NOT_FOUND;
  if (!file || !Win32Paths::ToLinux(file, linuxPath, &error)) {
    SetLastError(file ? error : ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// Accepts either flag, both or none, and requires a null reserved pointer. The flags are only
// checked here, not stored with the font.
bool ValidFlags(DWORD flags, PVOID reserved) {
  if ((flags & ~DWORD{FR_PRIVATE | FR_NOT_ENUM}) != 0 || reserved != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

}  // namespace

// Allocated and never freed, like FaceState, so that the lock can still be taken during static
// destruction.
std::recursive_mutex& FreeTypeMutex() {
  static std::recursive_mutex* mutex = new std::recursive_mutex;
  return *mutex;
}

uint64_t FaceGenerationLocked() { return State().generation; }

// Scores the private faces of the requested family: a matching slant counts 2, a matching weight
// 1. For bold italic, a regular italic face (2) therefore beats an upright bold one (1).
const FontFace* ResolveFaceLocked(const LOGFONTA& font) {
  // A name that fills all LF_FACESIZE characters has no terminator, so the length is bounded.
  const std::string name(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
  const bool bold = font.lfWeight >= FW_SEMIBOLD;
  const bool italic = font.lfItalic != 0;
  const FontFace* best = nullptr;
  // Below the lowest score of 0, so a face that fits in neither slant nor weight is still taken
  // when it is the only one of its family.
  int bestScore = -1;
  for (const PrivateFont& file : State().privateFonts) {
    for (const FontFace* face : file.faces) {
      if (strcasecmp(face->family.c_str(), name.c_str()) != 0) continue;
      const int score = (face->italic == italic ? 2 : 0) + (face->bold == bold ? 1 : 0);
      // Strictly greater, so among equal scores the face added first wins.
      if (score > bestScore) {
        best = face;
        bestScore = score;
      }
    }
  }
  if (best) return best;
  Family family = kSans;
  for (const NamedFamily& entry : kFaceTable) {
    if (strcasecmp(entry.name, name.c_str()) == 0) {
      family = entry.family;
      break;
    }
  }
  return TableFaceLocked(family, bold, italic);
}

}  // namespace Win32Gdi

using namespace Win32Gdi;

// Returns the number of usable faces in the file, or 0 with the last error set. Adding a file
// again only counts a reference and returns the same number, so realised fonts stay as they are.
int WINAPI AddFontResourceExA(LPCSTR file, DWORD flags, PVOID reserved) {
  if (!ValidFlags(flags, reserved)) return 0;
  std::string path;
  if (!MapPath(file, path)) return 0;
  FreeTypeLock lock(FreeTypeMutex());
  FaceState& state = State();
  for (PrivateFont& added : state.privateFonts) {
    if (added.path == path) {
      ++added.references;
      return static_cast<int>(added.faces.size());
    }
  }
  // Face 0 must load, as it also tells how many faces the file has. Later faces that fail are left
  // out and not counted in the result.
  const FontFace* first = LoadFaceLocked(path, 0);
  if (!first) {
    SetLastError(ERROR_INVALID_DATA);
    return 0;
  }
  PrivateFont added;
  added.path = path;
  added.references = 1;
  added.faces.push_back(first);
  for (long index = 1; index < first->face->num_faces; ++index) {
    if (const FontFace* face = LoadFaceLocked(path, index)) added.faces.push_back(face);
  }
  state.privateFonts.push_back(std::move(added));
  // Makes Font::RealizeLocked resolve again, as a font that fell back to the fixed table may now
  // match this file.
  ++state.generation;
  return static_cast<int>(state.privateFonts.back().faces.size());
}

// Undoes one add: a file added twice still matches after the first removal and is gone after the
// second. The loaded faces stay cached, so adding it again does not read the file anew.
BOOL WINAPI RemoveFontResourceExA(LPCSTR file, DWORD flags, PVOID reserved) {
  if (!ValidFlags(flags, reserved)) return FALSE;
  std::string path;
  if (!MapPath(file, path)) return FALSE;
  FreeTypeLock lock(FreeTypeMutex());
  FaceState& state = State();
  for (auto added = state.privateFonts.begin(); added != state.privateFonts.end(); ++added) {
    if (added->path != path) continue;
    if (--added->references == 0) {
      // Erasing invalidates the iterator; the loop is left right after it.
      state.privateFonts.erase(added);
      ++state.generation;
    }
    return TRUE;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return FALSE;
}
