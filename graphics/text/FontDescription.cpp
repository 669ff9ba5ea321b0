/*
 * Keeps a font's attributes as values and defines when two descriptions are the same and how they
 * hash, which is what the font cache looks entries up by. Setters and Assign compare first and
 * notify after storing, so a value found equal raises no event and listeners read the new values.
 * Copying a description carries its attributes but not its listeners.
 */
#include "graphics/text/FontDescription.h"

#include <cmath>
#include <cstring>

namespace Pollux {
namespace Graphics {

namespace {
// A null name reads as empty, so the comparison and the hash treat both alike and never work on a
// null pointer.
const char* FaceText(const IFontDescription& description) {
  const char* name = description.GetFaceName();
  return name ? name : "";
}
}  // namespace

CFontDescription::CFontDescription(const CFontDescription& other)
    : IFontDescription(),
      m_faceName(other.m_faceName),
      m_width(other.m_width),
      m_height(other.m_height),
      m_quality(other.m_quality),
      m_weight(other.m_weight),
      m_italic(other.m_italic),
      m_underline(other.m_underline),
      m_strikeOut(other.m_strikeOut),
      m_angle(other.m_angle) {}

CFontDescription::CFontDescription(const IFontDescription& other) { CFontDescription::Assign(other); }

void CFontDescription::SetFaceName(const char* name) {
  if (m_faceName.EqualsText(name)) return;
  m_faceName.SetText(name);
  m_changed.Notify();
}

void CFontDescription::Assign(const CFontDescription& source) {
  CFontDescription::Assign(static_cast<const IFontDescription&>(source));
}

void CFontDescription::Assign(const IFontDescription& source) {
  if (CFontDescriptionEqual()(*this, source)) return;
  // The fields are written directly, not through the setters, so that listeners run once and see
  // the complete new description.
  m_faceName.SetText(source.GetFaceName());
  m_width = source.GetWidth();
  m_height = source.GetHeight();
  m_quality = source.GetQuality();
  m_weight = source.GetWeight();
  m_italic = source.GetItalic();
  m_underline = source.GetUnderline();
  m_strikeOut = source.GetStrikeOut();
  m_angle = source.GetAngle();
  m_changed.Notify();
}

void CFontDescription::Reset() { Assign(CFontDescription()); }

bool CFontDescriptionEqual::operator()(const IFontDescription& a, const IFontDescription& b) const {
  // Two NaN angles count as equal, so that a description with one finds
  // its own cache entry again.
  const float angleA = a.GetAngle(), angleB = b.GetAngle();
  const bool sameAngle = angleA == angleB || (std::isnan(angleA) && std::isnan(angleB));
  return sameAngle && a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
         a.GetQuality() == b.GetQuality() && a.GetWeight() == b.GetWeight() && a.GetItalic() == b.GetItalic() &&
         a.GetUnderline() == b.GetUnderline() && a.GetStrikeOut() == b.GetStrikeOut() &&
         std::strcmp(FaceText(a), FaceText(b)) == 0;
}

uint32_t CFontDescriptionHash::operator()(const IFontDescription& description) const {
  uint32_t h = 0;
  // "Ab" gives 5 x 65 + 98 = 423; equal names give equal hashes, as the equality needs.
  for (const char* c = FaceText(description); *c; ++c) h = 5 * h + static_cast<uint32_t>(static_cast<signed char>(*c));
  return h;
}

}  // namespace Graphics
}  // namespace Pollux
