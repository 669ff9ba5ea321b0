/*
 * Carries out the drawing interface with GDI calls on one device context, which the surface owns
 * until DetachHandle gives it back. Lines and points go to a pen object made at first need, fills
 * to a brush, and pictures through a memory context that holds the source bitmap just for the
 * blit. The bitmap reported by GetBitmap decides the route of text and stretched pictures, since a
 * 32-bit target needs its alpha looked after. Origin, clip, font and text colours live in the
 * context itself, so SaveState and RestoreState rest on SaveDC and RestoreDC and add the pen's own
 * state.
 */
#include "graphics/surfaces/GdiDrawSurface.h"

#include "graphics/images/PictureBudget.h"
#include "graphics/raster/PixelCoordinates.h"
#include "graphics/text/AlphaTextRenderer.h"
#include "graphics/text/AlphaTextScratch.h"

#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Pollux {
namespace Graphics {

namespace {

constexpr double kPi = 3.14159265358979323846;

int ClampToInt(int64_t value) { return Core::Geometry2DDetail::ClampToInt(value); }

COLORREF NativeColor(const CRGBColor& color) { return RGB(color.red, color.green, color.blue); }

// Right and bottom are the edges just past the rectangle, as GDI expects. They are summed in 64
// bits and clamped, so a very wide rectangle ends at the int limit and does not turn inside out.
RECT NativeRectangle(const Core::C2DRectangle& rectangle) {
  return RECT{rectangle.x, rectangle.y, ClampToInt(int64_t{rectangle.x} + rectangle.width),
              ClampToInt(int64_t{rectangle.y} + rectangle.height)};
}

int TextLength(const char* text) {
  const size_t length = std::strlen(text);
  return length > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(length);
}

// DrawTextA's flags for a format; the text is data, never mnemonics.
UINT NativeTextFlags(const CTextFormat& format) {
  UINT flags = DT_NOPREFIX;
  if (format.flags & kTextSingleLine) flags |= DT_SINGLELINE;
  if (format.flags & kTextWordWrap) flags |= DT_WORDBREAK;
  if (format.horizontalAlignment == kTextHorizontalCenter) flags |= DT_CENTER;
  if (format.horizontalAlignment == kTextRight) flags |= DT_RIGHT;
  if (format.verticalAlignment == kTextVerticalCenter) flags |= DT_VCENTER;
  if (format.verticalAlignment == kTextBottom) flags |= DT_BOTTOM;
  return flags;
}

// floor(value / 2).
int64_t FloorHalf(int64_t value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

// Where DrawFormattedText starts a text of that extent in a font turned by
// angle degrees: the rectangle's corner, moved so that the text turned about
// it starts inside the rectangle.
Core::C2DPoint TurnedTextStart(const Core::C2DRectangle& rectangle, const SIZE& extent, float angle) {
  // The angle goes from degrees to radians. Positive angles turn the text counter-clockwise on the
  // screen, where y grows downwards.
  const float theta = static_cast<float>(angle * 0.017453292519943295);
  const float s = std::sin(theta), c = std::cos(theta);
  const float cx = static_cast<float>(extent.cx), cy = static_cast<float>(extent.cy);
  int64_t x = rectangle.x, y = rectangle.y;
  // With a positive sine the text climbs by cx * s over its length, so the start moves down by
  // that much: text 100 wide at 90 degrees starts about 100 pixels lower.
  if (s > 0.0f) {
    y += SaturatedInt(cx * s + 0.5f);
  } else if (s < 0.0f && c > 0.0f) {
    // Here the text descends and its cell's lower left corner swings left by cy * |s|, so the
    // start moves right by that much.
    x += SaturatedInt(std::fabs(s) * cy + 0.5f);
  } else if (s < 0.0f && c < 0.0f) {
    // Both terms are negative in this quadrant, so subtracting moves the start right and down. A
    // half turn lands here too, as pi rounded to float lies just above pi and gives a tiny
    // negative sine: text of 100 x 20 then starts about 100 to the right and 20 down.
    x -= SaturatedInt(cx * c + cy * s - 0.5f);
    y -= SaturatedInt(cy * c - 0.5f);
  }
  return Core::C2DPoint(ClampToInt(x), ClampToInt(y));
}

// Sets a stretch mode for one scope and puts the previous one back.
class CStretchMode {
 public:
  CStretchMode(HDC dc, int mode) : m_dc(dc), m_previous(SetStretchBltMode(dc, mode)) {}
  ~CStretchMode() {
    // A previous mode of 0 means that setting the mode failed, so there is nothing to put back.
    if (m_previous) SetStretchBltMode(m_dc, m_previous);
  }
  CStretchMode(const CStretchMode&) = delete;
  CStretchMode& operator=(const CStretchMode&) = delete;

 private:
  HDC m_dc;
  int m_previous;
};

// A 1 x 1 black 24-bit bitmap: stretched over a 32-bit target with a plain
// copy it leaves every byte 0, transparent black.
HBITMAP CreateBlackPixel() {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 1;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
}

}  // namespace

// Holds a bitmap in the surface's source context for one scope. GDI lets a bitmap be selected in
// one context at a time and does not delete a selected one, so the selection must end as soon as
// the blit is done. There is one source context per surface: two of these must not overlap. Test
// the object before use, as a failed selection leaves Get null.
class CDrawSurface::CSourceSelection {
 public:
  CSourceSelection(CDrawSurface& surface, HBITMAP bitmap) : m_surface(surface), m_dc(surface.SelectSource(bitmap)) {}
  ~CSourceSelection() {
    if (m_dc) m_surface.DeselectSource();
  }
  CSourceSelection(const CSourceSelection&) = delete;
  CSourceSelection& operator=(const CSourceSelection&) = delete;

  explicit operator bool() const { return m_dc != nullptr; }
  HDC Get() const { return m_dc; }

 private:
  CDrawSurface& m_surface;
  HDC m_dc;
};

// WindowFromDC gives null for a memory context, and Release later picks the way to free the
// context by that. The picture budget is the one in force at construction; it is kept for the text
// scratch, which may be made much later.
CDrawSurface::CDrawSurface(HDC dc)
    : m_dc(dc), m_window(dc ? WindowFromDC(dc) : nullptr), m_pictureBudget(CPictureBudgetScope::Current()) {}

CDrawSurface::~CDrawSurface() { Release(); }

// The source context was made to match the current m_dc, so it goes whenever that one does, and
// SelectSource makes another on demand. Its default bitmap is forgotten with it, since that handle
// belongs to the deleted context.
void CDrawSurface::ReleaseSourceContext() {
  if (m_sourceDC) DeleteDC(m_sourceDC);
  m_sourceDC = nullptr;
  m_sourceDefault = nullptr;
  m_alphaTextScratch.reset();
}

// Made at first use and kept for later texts. The reference ends with ReleaseSourceContext, that
// is with Release, Attach or DetachHandle, so callers should not hold it across those.
CAlphaTextScratch& CDrawSurface::GetAlphaTextScratch() {
  if (!m_alphaTextScratch) m_alphaTextScratch.reset(new CAlphaTextScratch(m_pictureBudget));
  return *m_alphaTextScratch;
}

// Returns the source context with the bitmap selected, or null with the selection unchanged. A
// non-null result must be followed by DeselectSource, which CSourceSelection takes care of.
HDC CDrawSurface::SelectSource(HBITMAP bitmap) {
  if (!m_dc || !bitmap) return nullptr;
  if (!m_sourceDC) m_sourceDC = CreateCompatibleDC(m_dc);
  if (!m_sourceDC) return nullptr;
  HGDIOBJ previous = SelectObject(m_sourceDC, bitmap);
  // SelectObject fails, for instance, for a bitmap still selected in another context; the picture
  // is then simply not drawn.
  if (!previous) return nullptr;
  // Between blits the context holds its own bitmap: the first selection
  // gives it.
  if (!m_sourceDefault) m_sourceDefault = previous;
  return m_sourceDC;
}

// Valid only after a successful SelectSource, which has set both the context and its default
// bitmap.
void CDrawSurface::DeselectSource() { SelectObject(m_sourceDC, m_sourceDefault); }

// Frees what the surface holds and clears the fields, so that a second call, such as the
// destructor's after Attach(nullptr), does nothing. The pen was made on m_dc and so goes before
// it.
void CDrawSurface::Release() {
  ReleaseSourceContext();
  if (m_fillBrush) DeleteObject(m_fillBrush);
  m_fillBrush = nullptr;
  m_pen.reset();
  if (m_dc) {
    // A context got from a window has to go back through ReleaseDC, while a memory context is
    // deleted.
    if (m_window) {
      ReleaseDC(m_window, m_dc);
    } else {
      DeleteDC(m_dc);
    }
  }
  m_dc = nullptr;
  m_window = nullptr;
  m_saveLevel = 0;
}

// The old context is given up first, so dc must not be the one already held. The picture budget
// stays the one taken at construction.
void CDrawSurface::Attach(HDC dc) {
  Release();
  m_dc = dc;
  m_window = dc ? WindowFromDC(dc) : nullptr;
}

// Does what Release does except for freeing the context, whose ownership passes to the caller.
// States saved on it with SaveDC are not unwound, and the surface holds no context until Attach.
HDC CDrawSurface::DetachHandle() {
  ReleaseSourceContext();
  if (m_fillBrush) DeleteObject(m_fillBrush);
  m_fillBrush = nullptr;
  m_pen.reset();
  HDC dc = m_dc;
  m_dc = nullptr;
  m_window = nullptr;
  m_saveLevel = 0;
  return dc;
}

// The pen is made on the first call that needs one, so a surface that just copies pictures never
// makes any. It is bound to the m_dc of that moment, which is why Release and DetachHandle drop
// it.
CPen& CDrawSurface::GetPen() {
  if (!m_pen) m_pen.reset(new CPen(m_dc));
  return *m_pen;
}

// Before a pen exists this is a default CRGBColor, whatever text colour the context has.
CRGBColor CDrawSurface::GetColor() const { return m_pen ? m_pen->GetColor() : CRGBColor(); }

// Lines take their colour from the pen and text from the context, so both are set together.
void CDrawSurface::SetColor(const CRGBColor& color) {
  GetPen().SetColor(color);
  SetTextColor(m_dc, NativeColor(color));
}

void CDrawSurface::SetLineStyle(int32_t style) { GetPen().SetStyle(style); }

void CDrawSurface::DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) {
  GetPen().DrawLine(from, to);
}

void CDrawSurface::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) { GetPen().DrawLine(from, to); }

void CDrawSurface::DrawPolyline(const Core::C2DFloatPoint* points, int count) { GetPen().DrawPolyline(points, count); }

void CDrawSurface::DrawPolyline(const Core::C2DPoint* points, int count) { GetPen().DrawPolyline(points, count); }

void CDrawSurface::DrawPoint(const Core::C2DFloatPoint& point) { GetPen().DrawPoint(point); }

void CDrawSurface::DrawPoint(const Core::C2DPoint& point) { GetPen().DrawPoint(point); }

void CDrawSurface::DrawPoints(const Core::C2DFloatPoint* points, int count) { GetPen().DrawPoints(points, count); }

void CDrawSurface::DrawPoints(const Core::C2DPoint* points, int count) { GetPen().DrawPoints(points, count); }

void CDrawSurface::DrawRectangle(const Core::C2DRectangle& rectangle) { GetPen().DrawRectangle(rectangle); }

// The colour serves twice: as the brush of FillRectangle and as the background behind opaque text.
// If no brush can be made, the old one is gone all the same and fills draw nothing until the next
// successful call.
void CDrawSurface::SetFillColor(const CRGBColor& color) {
  const LOGBRUSH description = {BS_SOLID, NativeColor(color), 0};
  HBRUSH brush = CreateBrushIndirect(&description);
  if (m_fillBrush) DeleteObject(m_fillBrush);
  m_fillBrush = brush;
  SetBkColor(m_dc, NativeColor(color));
}

void CDrawSurface::FillRectangle(const Core::C2DRectangle& rectangle) {
  // There is no default fill: nothing is painted before SetFillColor.
  if (!m_fillBrush) return;
  const RECT rect = NativeRectangle(rectangle);
  FillRect(m_dc, &rect, m_fillBrush);
}

void CDrawSurface::CopyNativeBitmap(HBITMAP bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                                    const Core::C2DSize& size) {
  if (!m_dc) return;
  CSourceSelection context(*this, bitmap);
  if (!context) return;
  // A straight copy: the source's alpha has no say in what reaches the target, unlike in
  // BlendNativeBitmap.
  BitBlt(m_dc, destination.x, destination.y, size.width, size.height, context.Get(), source.x, source.y, SRCCOPY);
}

// The opacity scales the whole picture, on top of its own alpha when it has 32 bits. As only the
// low byte is used, 256 counts as 0 and draws nothing, while 0x1FF counts as 255.
void CDrawSurface::BlendNativeBitmap(HBITMAP bitmap, int bitsPerPixel, const Core::C2DPoint& source,
                                     const Core::C2DPoint& destination, const Core::C2DSize& size,
                                     uint32_t opacity) {
  if (!m_dc) return;
  CSourceSelection context(*this, bitmap);
  if (!context) return;
  // 32-bit pictures are premultiplied and blend with their own alpha.
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(opacity & 0xFF),
                               static_cast<BYTE>(bitsPerPixel == 32 ? AC_SRC_ALPHA : 0)};
  AlphaBlend(m_dc, destination.x, destination.y, size.width, size.height, context.Get(), source.x, source.y,
             size.width, size.height, blend);
}

void CDrawSurface::DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                             const Core::C2DSize& size) {
  CopyNativeBitmap(image.GetHandle(), source, destination, size);
}

void CDrawSurface::DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                             const Core::C2DSize& size, uint32_t opacity) {
  BlendNativeBitmap(image.GetHandle(), image.GetBitsPerPixel(), source, destination, size, opacity);
}

void CDrawSurface::DrawImageScaled(const IImage& image, const Core::C2DRectangle& source,
                                   const Core::C2DRectangle& destination) {
  StretchNativeBitmap(image.GetHandle(), source, destination);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                              const Core::C2DSize& size) {
  CopyNativeBitmap(bitmap.GetHandle(), source, destination, size);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                              const Core::C2DSize& size, uint32_t opacity) {
  BlendNativeBitmap(bitmap.GetHandle(), bitmap.GetBitsPerPixel(), source, destination, size, opacity);
}

void CDrawSurface::DrawBitmapScaled(const IBitmap& bitmap, const Core::C2DRectangle& source,
                                    const Core::C2DRectangle& destination) {
  StretchNativeBitmap(bitmap.GetHandle(), source, destination);
}

void CDrawSurface::DrawImage(const IImage& image, const Core::C2DPoint& destination) {
  // Passes through the virtual form for a part, so a class that overrides that one changes
  // whole-image drawing too.
  DrawImage(image, Core::C2DPoint(0, 0), destination, image.GetSize());
}

void CDrawSurface::DrawImage(const IImage& image, const Core::C2DPoint& destination, uint32_t opacity) {
  DrawImage(image, Core::C2DPoint(0, 0), destination, image.GetSize(), opacity);
}

void CDrawSurface::DrawImageScaled(const IImage& image, const Core::C2DRectangle& destination) {
  DrawImageScaled(image, Core::C2DRectangle(Core::C2DPoint(0, 0), image.GetSize()), destination);
}

void CDrawSurface::CopySurface(IDrawSurface& source, const Core::C2DPoint& from, const Core::C2DPoint& to,
                               const Core::C2DSize& size) {
  HDC sourceDC = source.GetHandle();
  if (!m_dc || !sourceDC) return;
  // Each point is in the logical coordinates of its own surface, so the two origins apply
  // separately.
  BitBlt(m_dc, to.x, to.y, size.width, size.height, sourceDC, from.x, from.y, SRCCOPY);
}

// Scales the source part and writes it straight into the target bitmap's memory, past GDI. The row
// length comes from the destination's width, so the caller must have made sure that the
// destination matches the whole 32-bit target. False means that the caller has to draw the picture
// another way.
bool CDrawSurface::ScaleWithImagingComponent(HBITMAP bitmap, const Core::C2DRectangle& source,
                                             const Core::C2DRectangle& destination) {
  // COM is the host's to initialise; where the component cannot be made, or
  // any step fails, the native blend does the scaling instead.
  IBitmap* target = GetBitmap();
  void* pixels = target ? target->GetBits() : nullptr;
  // The values are cast to unsigned below, where a negative one would become a huge position or
  // size.
  if (!pixels || source.x < 0 || source.y < 0 || source.width <= 0 || source.height <= 0 ||
      destination.width <= 0 || destination.height <= 0) {
    return false;
  }
  const UINT width = static_cast<UINT>(destination.width), height = static_cast<UINT>(destination.height);
  const uint64_t stride = uint64_t{width} * 4, size = stride * height;
  // The component takes the buffer size as 32 bits: 32768 x 32768 pixels need exactly 4 GiB, one
  // byte more than fits, and go to the GDI path.
  if (size > UINT32_MAX) return false;

  IWICImagingFactory* factory = nullptr;
  IWICBitmap* whole = nullptr;
  IWICBitmap* part = nullptr;
  IWICBitmapScaler* scaler = nullptr;
  IWICBitmapFlipRotator* flip = nullptr;
  // From here on each step runs only if the ones before it succeeded, so one failure falls through
  // to the releases and the final result.
  HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                    reinterpret_cast<void**>(&factory));
  if (SUCCEEDED(result))
    result = factory->CreateBitmapFromHBITMAP(bitmap, nullptr, WICBitmapUsePremultipliedAlpha, &whole);
  if (SUCCEEDED(result)) {
    result = factory->CreateBitmapFromSourceRect(whole, static_cast<UINT>(source.x), static_cast<UINT>(source.y),
                                                 static_cast<UINT>(source.width), static_cast<UINT>(source.height),
                                                 &part);
  }
  if (SUCCEEDED(result)) result = factory->CreateBitmapScaler(&scaler);
  if (SUCCEEDED(result)) result = scaler->Initialize(part, width, height, WICBitmapInterpolationModeFant);
  if (SUCCEEDED(result)) result = factory->CreateBitmapFlipRotator(&flip);
  // The target keeps its rows bottom-up.
  if (SUCCEEDED(result)) result = flip->Initialize(scaler, WICBitmapTransformFlipVertical);
  // Only premultiplied 32-bit pixels may go into the target's memory as they
  // come: a source of another depth keeps its own row layout through the
  // component.
  WICPixelFormatGUID format;
  if (SUCCEEDED(result)) result = flip->GetPixelFormat(&format);
  if (SUCCEEDED(result) && format != GUID_WICPixelFormat32bppPBGRA) result = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  if (SUCCEEDED(result)) {
    const WICRect all = {0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    result = flip->CopyPixels(&all, static_cast<UINT>(stride), static_cast<UINT>(size), static_cast<BYTE*>(pixels));
  }
  // The pointers started as null, so whatever was not made is skipped; the rest go in the reverse
  // order of their making.
  if (flip) flip->Release();
  if (scaler) scaler->Release();
  if (part) part->Release();
  if (whole) whole->Release();
  if (factory) factory->Release();
  return SUCCEEDED(result);
}

void CDrawSurface::ReplaceWithScaled(HBITMAP bitmap, const Core::C2DRectangle& source,
                                     const Core::C2DRectangle& destination) {
  // Transparent black first, so that blending the source over it leaves
  // exactly the scaled premultiplied source, colour and alpha.
  HBITMAP black = CreateBlackPixel();
  // The inner scope ends the selection before the bitmap is deleted below and before the real
  // source is selected.
  if (black) {
    CSourceSelection clear(*this, black);
    if (clear) {
      CStretchMode mode(m_dc, COLORONCOLOR);
      StretchBlt(m_dc, destination.x, destination.y, destination.width, destination.height, clear.Get(), 0, 0, 1, 1,
                 SRCCOPY);
    }
  }
  if (black) DeleteObject(black);
  CSourceSelection context(*this, bitmap);
  if (!context) return;
  CStretchMode mode(m_dc, HALFTONE);
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // With source-over each target pixel becomes source + target * (1 - alpha). On cleared pixels
  // the second term is 0, so half-transparent red stored as (128, 0, 0) with alpha 128 arrives
  // unchanged; over old blue, about half of the blue would stay.
  AlphaBlend(m_dc, destination.x, destination.y, destination.width, destination.height, context.Get(), source.x,
             source.y, source.width, source.height, blend);
}

// Takes one of three ways. A 32-bit target filled completely goes to the imaging component; any
// other stretch into 32 bits, or one that the component refuses, is cleared and blended; all other
// targets get a plain halftone StretchBlt.
void CDrawSurface::StretchNativeBitmap(HBITMAP bitmap, const Core::C2DRectangle& source,
                                       const Core::C2DRectangle& destination) {
  if (!m_dc) return;
  const IBitmap* target = GetBitmap();
  if (target && target->GetBitsPerPixel() == 32) {
    // The imaging component writes the whole target bitmap, whatever the
    // position, origin and clip: only a destination that is the whole
    // bitmap at its origin may go that way.
    const Core::C2DVector origin = GetOrigin();
    // The position is tested in device pixels: a destination at x 10 under an origin of -10 still
    // starts at the bitmap's left edge. The sums are made in 64 bits so that they cannot overflow.
    const bool wholeTarget = target->GetSize() == Core::C2DSize(destination.width, destination.height) &&
                             int64_t{destination.x} + origin.dx == 0 && int64_t{destination.y} + origin.dy == 0;
    if (wholeTarget && ScaleWithImagingComponent(bitmap, source, destination)) return;
    ReplaceWithScaled(bitmap, source, destination);
    return;
  }
  CSourceSelection context(*this, bitmap);
  if (!context) return;
  CStretchMode mode(m_dc, HALFTONE);
  StretchBlt(m_dc, destination.x, destination.y, destination.width, destination.height, context.Get(), source.x,
             source.y, source.width, source.height, SRCCOPY);
}

// The result refers to a member that the next call overwrites, so callers read what they need at
// once. When no font can be got from the context, the description read last is returned.
IFontDescription& CDrawSurface::GetCurrentFontDescription() {
  // Read straight from the selected font: a font object made on the handle
  // would own it and delete it, while the context (and whoever selected it)
  // still uses it.
  HGDIOBJ font = m_dc ? GetCurrentObject(m_dc, OBJ_FONT) : nullptr;
  if (font) ReadNativeFont(static_cast<HFONT>(font), m_fontDescription);
  return m_fontDescription;
}

void CDrawSurface::DrawText(const char* text, const Core::C2DPoint& position) {
  if (!text) return;
  // GDI's text output does not maintain the alpha byte of 32-bit pixels, so such bitmaps have a
  // renderer of their own.
  if (DrawsIntoAlphaBitmap()) {
    CAlphaTextRenderer renderer(*this);
    renderer.DrawText(text, position);
    return;
  }
  TextOutA(m_dc, position.x, position.y, text, TextLength(text));
}

void CDrawSurface::DrawTextInRectangle(const char* text, const Core::C2DRectangle& rectangle,
                                       const CTextFormat& format) {
  if (!text) return;
  if (DrawsIntoAlphaBitmap()) {
    CAlphaTextRenderer renderer(*this);
    renderer.DrawTextInRectangle(text, rectangle, format);
    return;
  }
  // The angle is read from the font now selected, since SetFont keeps nothing but the selection in
  // the context.
  DrawFormattedText(m_dc, text, rectangle, format, GetCurrentFontDescription().GetAngle());
}

// Asks the virtual GetBitmap, so a derived surface switches its text route just by reporting a
// bitmap.
bool CDrawSurface::DrawsIntoAlphaBitmap() const {
  const IBitmap* bitmap = GetBitmap();
  return bitmap != nullptr && bitmap->GetBitsPerPixel() == 32;
}

// Level text gets the full format from DrawTextA. Turned text is put out as one line by TextOutA
// from a computed start, so wrapping and alignment have no effect on it.
void DrawFormattedText(HDC dc, const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format,
                       float angle) {
  if (!text) return;
  if (angle == 0.0f) {
    RECT rect = NativeRectangle(rectangle);
    DrawTextA(dc, text, -1, &rect, NativeTextFlags(format));
    return;
  }
  const int length = TextLength(text);
  SIZE extent{0, 0};
  // The extent is that of the level text, as this call takes no account of the font's turn;
  // TurnedTextStart does the turning.
  GetTextExtentPoint32A(dc, text, length, &extent);
  const Core::C2DPoint start = TurnedTextStart(rectangle, extent, angle);
  TextOutA(dc, start.x, start.y, text, length);
}

// Foretells the box that DrawFormattedText covers for the same arguments. The two share
// TurnedTextStart and NativeTextFlags, and a change to how one places text has to be made in the
// other as well.
Core::C2DRectangle FormattedTextBox(HDC dc, const char* text, const Core::C2DRectangle& rectangle,
                                    const CTextFormat& format, float angle) {
  if (!text) return Core::C2DRectangle(rectangle.x, rectangle.y, 0, 0);
  if (angle != 0.0f) {
    SIZE extent{0, 0};
    GetTextExtentPoint32A(dc, text, TextLength(text), &extent);
    const Core::C2DPoint start = TurnedTextStart(rectangle, extent, angle);
    const Core::C2DRectangle box = TurnedTextBox(Core::C2DSize(extent.cx, extent.cy), angle);
    // TurnedTextBox measures from the start point, so its corner is added to that point; box.x and
    // box.y may be negative.
    return Core::C2DRectangle(ClampToInt(int64_t{start.x} + box.x), ClampToInt(int64_t{start.y} + box.y), box.width,
                              box.height);
  }
  // The widest line and the lines' height, placed in the rectangle as
  // DrawTextA places them: vertical alignment acts on single-line text only.
  const RECT rect = NativeRectangle(rectangle);
  // Measuring overwrites the rectangle it is given, so it works on a copy and rect keeps the room
  // available.
  RECT measured = rect;
  DrawTextA(dc, text, -1, &measured, NativeTextFlags(format) | DT_CALCRECT);
  const int64_t width = int64_t{measured.right} - measured.left, height = int64_t{measured.bottom} - measured.top;
  // Negative when the text is larger than the rectangle; centred or right-aligned text then starts
  // left of it.
  const int64_t spareWidth = int64_t{rect.right} - rect.left - width;
  const int64_t spareHeight = int64_t{rect.bottom} - rect.top - height;
  int64_t x = rect.left, y = rect.top, roundedWidth = width, roundedHeight = height;
  if (format.horizontalAlignment == kTextHorizontalCenter) {
    // An odd spare width can be halved either way, so the box starts at the lower half and is one
    // pixel wider. Text 41 wide in 100 leaves 59: the box runs from 29 to 71 and covers a start at
    // 29 or at 30. A spare of -3 gives -2.
    x += FloorHalf(spareWidth);
    ++roundedWidth;
  } else if (format.horizontalAlignment == kTextRight) {
    x += spareWidth;
  }
  if (format.flags & kTextSingleLine) {
    if (format.verticalAlignment == kTextVerticalCenter) {
      y += FloorHalf(spareHeight);
      ++roundedHeight;
    } else if (format.verticalAlignment == kTextBottom) {
      y += spareHeight;
    }
  }
  return Core::C2DRectangle(ClampToInt(x), ClampToInt(y), ClampToInt(roundedWidth), ClampToInt(roundedHeight));
}

// The box of a text cell turned about its top-left corner, relative to that corner. The four
// corners are turned and the extremes rounded outwards: a 100 x 20 cell at 45 degrees spans 0 to
// 84.85 across and -70.71 to 14.14 down, which gives (0, -71) and a size of 85 x 86.
Core::C2DRectangle TurnedTextBox(const Core::C2DSize& cell, float angle) {
  if (angle == 0.0f) return Core::C2DRectangle(0, 0, cell.width, cell.height);
  const double theta = angle * 0.017453292519943295, c = std::cos(theta), s = std::sin(theta);
  const double corners[4][2] = {
      {0, 0}, {double(cell.width), 0}, {0, double(cell.height)}, {double(cell.width), double(cell.height)}};
  // Starting from 0 is right because the corner (0, 0) stays where it is and so always belongs to
  // the box.
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const auto& corner : corners) {
    const double dx = corner[0] * c + corner[1] * s, dy = -corner[0] * s + corner[1] * c;
    minX = std::min(minX, dx), maxX = std::max(maxX, dx), minY = std::min(minY, dy), maxY = std::max(maxY, dy);
  }
  const int64_t left = static_cast<int64_t>(std::floor(minX)), top = static_cast<int64_t>(std::floor(minY));
  return Core::C2DRectangle(ClampToInt(left), ClampToInt(top), ClampToInt(static_cast<int64_t>(std::ceil(maxX)) - left),
                            ClampToInt(static_cast<int64_t>(std::ceil(maxY)) - top));
}

void CDrawSurface::SetFont(IFont& font) {
  HFONT handle = font.GetHandle();
  // A font without a handle leaves the earlier one selected. The context holds the bare handle, so
  // the font has to live as long as it is selected here.
  if (handle) SelectObject(m_dc, handle);
}

void CDrawSurface::SetTextBackgroundTransparent(bool transparent) {
  // Opaque text fills its background with the colour last given to SetFillColor.
  SetBkMode(m_dc, transparent ? TRANSPARENT : OPAQUE);
}

Core::C2DSize CDrawSurface::GetTextSize(const char* text) {
  if (!text) return Core::C2DSize(0, 0);
  SIZE extent{0, 0};
  GetTextExtentPoint32A(m_dc, text, TextLength(text), &extent);
  const float angle = GetCurrentFontDescription().GetAngle();
  if (angle == 0.0f) return Core::C2DSize(extent.cx, extent.cy);
  // The bounding box of the turned text.
  const float theta = static_cast<float>(static_cast<double>(angle * 0.0055555557f) * kPi);
  // Absolute values give the same size in all four quadrants. Text of 100 x 20 at 45 degrees comes
  // to 84.85 each way before the 0.5 is added, whereas TurnedTextBox rounds outwards and can be a
  // pixel larger.
  const float C = std::fabs(std::cos(theta)), S = std::fabs(std::sin(theta));
  const float cx = static_cast<float>(extent.cx), cy = static_cast<float>(extent.cy);
  return Core::C2DSize(SaturatedInt(cy * S + cx * C + 0.5f), SaturatedInt(cx * S + cy * C + 0.5f));
}

Core::C2DSize CDrawSurface::GetWrappedTextSize(const char* text, const CTextFormat& format, int32_t width) {
  if (!text) return Core::C2DSize(0, 0);
  // Text on a single line or in a turned font is not wrapped, so the width does not matter and its
  // plain size is returned.
  if ((format.flags & kTextSingleLine) || GetCurrentFontDescription().GetAngle() != 0.0f) return GetTextSize(text);
  // The width is the limit for wrapping; the height may start at 0, since measuring sets it. As
  // the rectangle starts at (0, 0), its right and bottom edges are read as the size.
  RECT rect = {0, 0, width, 0};
  DrawTextA(m_dc, text, -1, &rect, NativeTextFlags(format) | DT_CALCRECT);
  return Core::C2DSize(rect.right, rect.bottom);
}

// Offsets add up: two calls with (10, 0) move the origin by 20. The way back is the opposite
// offset or RestoreState.
void CDrawSurface::OffsetOrigin(const Core::C2DVector& offset) { OffsetViewportOrgEx(m_dc, offset.dx, offset.dy, nullptr); }

Core::C2DVector CDrawSurface::GetOrigin() const {
  // Preset to zero, so that the origin reads as (0, 0) when there is no context to ask.
  POINT origin{0, 0};
  GetViewportOrgEx(m_dc, &origin);
  return Core::C2DVector(origin.x, origin.y);
}

Core::C2DRectangle CDrawSurface::GetClipRectangle() const {
  bool rectangular = false;
  return GetClipRectangle(rectangular);
}

// Also tells whether the box is the exact clip. With a clip of several rectangles the box covers
// pixels that drawing cannot reach, and rectangular is false; it is false for an empty clip too.
Core::C2DRectangle CDrawSurface::GetClipRectangle(bool& rectangular) const {
  RECT box{0, 0, 0, 0};
  rectangular = GetClipBox(m_dc, &box) == SIMPLEREGION;
  return Core::C2DRectangle(box.left, box.top, ClampToInt(int64_t{box.right} - box.left),
                            ClampToInt(int64_t{box.bottom} - box.top));
}

// The clip can only shrink this way; a wider one comes back through RestoreState.
void CDrawSurface::IntersectClipRectangle(const Core::C2DRectangle& rectangle) {
  const RECT rect = NativeRectangle(rectangle);
  IntersectClipRect(m_dc, rect.left, rect.top, rect.right, rect.bottom);
}

// SaveDC returns the depth of the saved state, which RestoreState needs. A pen not made yet has
// nothing to save.
void CDrawSurface::SaveState() {
  if (m_pen) m_pen->SavePen();
  m_saveLevel = SaveDC(m_dc);
}

// Returns to the state at m_saveLevel and then steps down to the save around it: after two nested
// saves the level is 2, the first restore goes back to state 2 and leaves 1 for the next. Calls
// must pair with SaveState.
void CDrawSurface::RestoreState() {
  RestoreDC(m_dc, m_saveLevel);
  if (m_pen) m_pen->RestorePen();
  if (m_saveLevel > 0) --m_saveLevel;
}

// Hands over to the virtual non-const form, so a derived class that overrides just that one is
// answered correctly through both.
const IBitmap* CDrawSurface::GetBitmap() const { return const_cast<CDrawSurface*>(this)->GetBitmap(); }

}  // namespace Graphics
}  // namespace Pollux
