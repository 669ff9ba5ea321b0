#include "platform/win32/gdi/RealizedFont.h"

#include "platform/win32/CodePage1252.h"

#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace Win32Gdi {

namespace {

// The largest character height drawn, in pixels: larger requests (skins set
// sizes) draw at this size rather than asking for glyphs of any size.
constexpr double kMaximumEm = 1000.0;
// The height of a font whose lfHeight is 0: a cell of 16 pixels.
constexpr int64_t kDefaultCellHeight = 16;

int Round(double value) { return static_cast<int>(std::lround(value)); }

// Realised fonts by face, horizontal and vertical size (26.6 pixels),
// quality, the cell height kept (0: from the em) and the average width; an
// entry lives while some font object holds its realised font.
using Key = std::tuple<const FontFace*, FT_F26Dot6, FT_F26Dot6, bool, int64_t, int>;

std::map<Key, std::weak_ptr<RealizedFont>>& Cache() {
  static auto* cache = new std::map<Key, std::weak_ptr<RealizedFont>>;
  return *cache;
}

// Pixel metrics of a face at an em of em pixels; a positive cell height
// is kept exactly.
RealizedFont::Metrics MetricsAt(const FontFace& face, double em, int64_t cellHeight, int averageWidth) {
  RealizedFont::Metrics metrics;
  const double scale = em / face.unitsPerEm;
  if (cellHeight > 0) {
    metrics.ascent = Round(double(cellHeight) * face.winAscent / (face.winAscent + face.winDescent));
    metrics.descent = static_cast<int>(cellHeight) - metrics.ascent;
  } else {
    metrics.ascent = Round(face.winAscent * scale);
    metrics.descent = Round(face.winDescent * scale);
  }
  metrics.height = metrics.ascent + metrics.descent;
  metrics.averageWidth = averageWidth;
  metrics.underlineThickness = std::max(1, Round(face.underlineThickness * scale));
  metrics.underlineTop = metrics.ascent - Round(face.underlinePosition * scale) - metrics.underlineThickness / 2;
  metrics.strikeoutThickness = std::max(1, Round(face.strikeoutThickness * scale));
  metrics.strikeoutTop = metrics.ascent - Round(face.strikeoutPosition * scale);
  // Both lines stay inside the cell.
  const auto inside = [&](int& top, int thickness) {
    top = std::max(0, std::min(top, metrics.height - thickness));
  };
  inside(metrics.underlineTop, metrics.underlineThickness);
  inside(metrics.strikeoutTop, metrics.strikeoutThickness);
  return metrics;
}

}  // namespace

RealizedFont::RealizedFont(const FontFace& face, FT_Size size, const Metrics& metrics, bool monochrome)
    : m_face(face), m_size(size), m_metrics(metrics), m_monochrome(monochrome) {}

RealizedFont::~RealizedFont() {
  FreeTypeLock lock(FreeTypeMutex());
  FT_Done_Size(m_size);
}

const Glyph& RealizedFont::GlyphLocked(unsigned char character) {
  std::unique_ptr<Glyph>& slot = m_glyphs[character];
  if (slot) return *slot;
  slot = std::make_unique<Glyph>();
  Glyph& glyph = *slot;
  FT_Face face = m_face.face;
  FT_Activate_Size(m_size);
  const FT_UInt index = FT_Get_Char_Index(face, Win32StandIn::Windows1252ToUnicode(character));
  const FT_Int32 target = m_monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | target) != 0) return glyph;
  glyph.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  if (FT_Render_Glyph(face->glyph, m_monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return glyph;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  glyph.left = face->glyph->bitmap_left;
  glyph.top = face->glyph->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.coverage.assign(size_t(glyph.width) * glyph.rows, 0);
  for (int y = 0; y < glyph.rows; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    uint8_t* out = glyph.coverage.data() + size_t(y) * glyph.width;
    for (int x = 0; x < glyph.width; ++x) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        out[x] = (row[x / 8] & (0x80 >> (x & 7))) ? 255 : 0;
      } else if (bitmap.num_grays == 256) {
        out[x] = row[x];
      } else {
        out[x] = static_cast<uint8_t>(row[x] * 255 / std::max(1, bitmap.num_grays - 1));
      }
    }
  }
  return glyph;
}

std::shared_ptr<RealizedFont> RealizeFontLocked(const LOGFONTA& font) {
  const FontFace* face = ResolveFaceLocked(font);
  if (!face) return nullptr;
  // lfHeight < 0 is the em, > 0 the cell (ascent + descent), 0 a 16 px cell.
  const int64_t height = font.lfHeight;
  const int64_t cellHeight = height > 0 ? height : height == 0 ? kDefaultCellHeight : 0;
  const double cellUnits = face->winAscent + face->winDescent;
  double em = cellHeight > 0 ? double(cellHeight) * face->unitsPerEm / cellUnits : double(-height);
  const bool clamped = em > kMaximumEm;
  em = std::max(1.0, std::min(em, kMaximumEm));
  // lfWidth scales glyphs horizontally to that average character width.
  const double naturalWidth = double(face->averageWidth) * em / face->unitsPerEm;
  const int64_t wantedWidth = font.lfWidth < 0 ? -int64_t{font.lfWidth} : font.lfWidth;
  double emX = em;
  if (wantedWidth != 0) emX = std::max(1.0, std::min(em * double(wantedWidth) / naturalWidth, kMaximumEm));
  const int averageWidth = std::max(1, wantedWidth != 0 ? Round(naturalWidth * emX / em) : Round(naturalWidth));
  const bool monochrome = font.lfQuality == NONANTIALIASED_QUALITY;
  const FT_F26Dot6 sizeX = std::lround(emX * 64), sizeY = std::lround(em * 64);

  const int64_t keptCell = clamped ? 0 : cellHeight;
  const Key key(face, sizeX, sizeY, monochrome, keptCell, averageWidth);
  auto& cache = Cache();
  const auto found = cache.find(key);
  if (found != cache.end()) {
    if (std::shared_ptr<RealizedFont> shared = found->second.lock()) return shared;
  }
  FT_Size size = nullptr;
  if (FT_New_Size(face->face, &size) != 0) return nullptr;
  FT_Activate_Size(size);
  if (FT_Set_Char_Size(face->face, sizeX, sizeY, 72, 72) != 0) {
    FT_Done_Size(size);
    return nullptr;
  }
  const auto realized = std::make_shared<RealizedFont>(
      *face, size, MetricsAt(*face, em, keptCell, averageWidth), monochrome);
  // Forget entries whose fonts are gone, then keep this one.
  for (auto entry = cache.begin(); entry != cache.end();) {
    entry = entry->second.expired() ? cache.erase(entry) : std::next(entry);
  }
  cache[key] = realized;
  return realized;
}

}  // namespace Win32Gdi
