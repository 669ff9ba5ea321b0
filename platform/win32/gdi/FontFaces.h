// Font faces: FreeType behind one lock, the fixed table that maps face names
// onto the DejaVu faces, and the process's private fonts. A face file is
// loaded once per process and stays loaded.
#pragma once

#include <windows.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <mutex>
#include <string>

namespace Win32Gdi {

// Every FreeType call is made under this lock. Recursive, so that a
// realised font given up while it is held can still free its FreeType size.
std::recursive_mutex& FreeTypeMutex();
using FreeTypeLock = std::lock_guard<std::recursive_mutex>;

// One face of a font file with the design metrics text needs, in font units.
struct FontFace {
  FT_Face face = nullptr;
  std::string path;  // Linux path of the file
  long index = 0;    // the face within the file
  std::string family;  // the family name GDI matches lfFaceName against
  bool bold = false;
  bool italic = false;
  int unitsPerEm = 2048;
  int winAscent = 0;  // above the base line
  int winDescent = 0;  // below it; ascent + descent is the cell
  int averageWidth = 0;
  int underlinePosition = 0;  // the line's centre, negative below the base line
  int underlineThickness = 0;
  int strikeoutPosition = 0;  // the line's bottom, above the base line
  int strikeoutThickness = 0;
};

// The face a font draws with: a private font of that family first (the face
// whose boldness and slant fit best), then the fixed table (unknown names:
// DejaVu Sans), weight 600 and more taking the bold face and italic the
// oblique one. Null when no face file can be read. Under the lock.
const FontFace* ResolveFaceLocked(const LOGFONTA& font);

// Changes whenever private fonts are added or removed, so that fonts
// resolved before look for their face again. Under the lock.
uint64_t FaceGenerationLocked();

}  // namespace Win32Gdi
