/*
 * Converts descriptions to and from GDI's LOGFONTA and keeps the native handle of a font that owns
 * one. A changed attribute raises the description's event, whose listener marks the handle stale,
 * and GetHandle replaces a stale handle before returning it. Constructing from a handle or
 * attaching one goes the other way, reading the attributes through the setters, and both take care
 * that this does not mark the handle stale.
 */
#include "graphics/text/Font.h"

#include <cmath>
#include <cstring>
#include <string>

namespace Pollux {
namespace Graphics {

namespace {

// Tenths of a degree, rounded as angle x 10 + 0.5 truncated toward zero;
// 0 for what has no such value (NaN, infinities, beyond 32 bits).
LONG EscapementOf(float angle) {
  // 12.36 degrees gives 123.6 + 0.5 = 124.1, so 124 tenths.
  const double tenths = static_cast<double>(angle * 10.0f) + 0.5;
  // Converting a double outside LONG's range is undefined, so the range is tested first; the
  // negated form also catches NaN, for which both comparisons are false.
  if (!(tenths > -2147483649.0 && tenths < 2147483648.0)) return 0;
  return static_cast<LONG>(tenths);
}

BYTE NativeQuality(int quality) {
  switch (quality) {
    case kFontQualityAntialiased:
      return ANTIALIASED_QUALITY;
    case kFontQualityClearType:
      return CLEARTYPE_QUALITY;
    case kFontQualityNotAntialiased:
      return NONANTIALIASED_QUALITY;
    default:
      return DEFAULT_QUALITY;
  }
}

int QualityOf(BYTE nativeQuality) {
  switch (nativeQuality) {
    case NONANTIALIASED_QUALITY:
      return kFontQualityNotAntialiased;
    case ANTIALIASED_QUALITY:
      return kFontQualityAntialiased;
    case CLEARTYPE_QUALITY:
      return kFontQualityClearType;
    default:
      return kFontQualityDefault;
  }
}

}  // namespace

HFONT CreateNativeFont(const IFontDescription& description) {
  LOGFONTA font;
  std::memset(&font, 0, sizeof font);
  font.lfHeight = description.GetHeight();
  font.lfWidth = description.GetWidth();
  font.lfWeight = description.GetWeight();
  font.lfEscapement = font.lfOrientation = EscapementOf(description.GetAngle());
  font.lfItalic = description.GetItalic() ? 1 : 0;
  font.lfUnderline = description.GetUnderline() ? 1 : 0;
  font.lfStrikeOut = description.GetStrikeOut() ? 1 : 0;
  font.lfCharSet = ANSI_CHARSET;
  font.lfOutPrecision = OUT_STRING_PRECIS;
  font.lfClipPrecision = CLIP_STROKE_PRECIS;
  font.lfPitchAndFamily = 0;
  font.lfQuality = NativeQuality(description.GetQuality());
  // At most 31 characters are copied, so the last byte keeps the zero memset wrote and ends a
  // longer name.
  if (const char* name = description.GetFaceName()) std::strncpy(font.lfFaceName, name, LF_FACESIZE - 1);
  return CreateFontIndirectA(&font);
}

float NativeFontAngle(const LOGFONTA& font) { return static_cast<float>(font.lfEscapement * 0.1); }

bool ReadNativeFont(HFONT handle, IFontDescription& description) {
  LOGFONTA font;
  // GetObjectA returns the bytes it wrote, so another kind of object, such as a brush, fails the
  // size test before a setter has run.
  if (!handle || GetObjectA(handle, sizeof font, &font) != static_cast<int>(sizeof font)) return false;
  // The name as stored need not end within its field.
  description.SetFaceName(std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)).c_str());
  description.SetWidth(font.lfWidth);
  description.SetHeight(font.lfHeight);
  description.SetQuality(QualityOf(font.lfQuality));
  description.SetWeight(font.lfWeight);
  description.SetItalic(font.lfItalic == 1);
  description.SetUnderline(font.lfUnderline == 1);
  description.SetStrikeOut(font.lfStrikeOut == 1);
  description.SetAngle(NativeFontAngle(font));
  return true;
}

CFont::CFont(const IFontDescription& description)
    : CFontDescription(description), m_listener(this, &CFont::DescriptionChanged) {
  Listen();
}

CFont::CFont(HFONT font) : m_font(font), m_rebuild(false), m_listener(this, &CFont::DescriptionChanged) {
  // Runs before Listen, so the setters cannot set m_rebuild and the given handle is kept.
  ReadNativeFont(font, *this);
  Listen();
}

CFont::CFont(const CFont& other)
    : IFontDescription(),
      IFont(),
      CFontDescription(other),
      m_listener(this, &CFont::DescriptionChanged) {
  Listen();
}

CFont::~CFont() {
  // The event belongs to the base class and outlives m_listener, so the listener is taken out
  // while both exist.
  GetChangeEvent().RemoveListener(m_listener);
  if (m_font) DeleteObject(m_font);
}

IFont* CFont::Clone() const { return new CFont(static_cast<const IFontDescription&>(*this)); }

HFONT CFont::GetHandle() const {
  if (m_rebuild) {
    if (m_font) DeleteObject(m_font);
    m_font = CreateNativeFont(*this);
    m_rebuild = false;
  }
  return m_font;
}

void CFont::Attach(HFONT font) {
  // Attaching the held handle again must not delete it, since it is read next and stays in use.
  if (m_font && m_font != font) DeleteObject(m_font);
  m_font = font;
  if (!font || !ReadNativeFont(font, *this)) Reset();
  // Cleared last, because the setters and Reset raise the change event, which would make GetHandle
  // replace the attached font.
  m_rebuild = false;
}

HFONT CFont::Detach() {
  // Builds a pending change first, so the caller gets a font that matches the current description.
  HFONT font = GetHandle();
  m_font = nullptr;
  m_rebuild = false;
  return font;
}

}  // namespace Graphics
}  // namespace Pollux
