// The one drawing interface of the system: every widget and graphics object
// draws through it. Coordinates are logical pixels of the surface's device
// context: the origin can be moved and the clip narrowed, and both are part
// of the saved state. Float points are the anti-aliased forms. Opacities are
// 32-bit values of which only the low 8 bits count (0 transparent, 255
// opaque). No operation reports failure.
#pragma once

#include "core/geometry/Rectangle2D.h"
#include "graphics/bitmaps/BitmapInterfaces.h"
#include "graphics/color/RGBColor.h"
#include "graphics/surfaces/TextFormat.h"
#include "graphics/text/Font.h"

#include <windows.h>

#include <cstdint>

namespace Pollux {
namespace Graphics {

// Line styles of SetLineStyle.
enum ELineStyle { kLineSolid = 0, kLineDash = 1, kLineDot = 2, kLineDashDot = 3, kLineDashDotDot = 4 };

class IDrawSurface {
 public:
  virtual HDC GetHandle() const = 0;
  // The colour of lines and text.
  virtual void SetColor(const CRGBColor& color) = 0;
  virtual void SetLineStyle(int32_t style) = 0;
  virtual void DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) = 0;
  virtual void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) = 0;
  virtual void DrawPolyline(const Core::C2DFloatPoint* points, int count) = 0;
  virtual void DrawPolyline(const Core::C2DPoint* points, int count) = 0;
  virtual void DrawPoint(const Core::C2DFloatPoint& point) = 0;
  virtual void DrawPoint(const Core::C2DPoint& point) = 0;
  virtual void DrawPoints(const Core::C2DFloatPoint* points, int count) = 0;
  virtual void DrawPoints(const Core::C2DPoint* points, int count) = 0;
  // The outline inside the rectangle's pixels.
  virtual void DrawRectangle(const Core::C2DRectangle& rectangle) = 0;
  // The colour of fills and of the text background.
  virtual void SetFillColor(const CRGBColor& color) = 0;
  virtual void FillRectangle(const Core::C2DRectangle& rectangle) = 0;
  // Part of an image copied, or blended with an opacity.
  virtual void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                         const Core::C2DSize& size) = 0;
  virtual void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                         const Core::C2DSize& size, uint32_t opacity) = 0;
  virtual void DrawImageScaled(const IImage& image, const Core::C2DRectangle& source,
                               const Core::C2DRectangle& destination) = 0;
  virtual void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                          const Core::C2DSize& size) = 0;
  virtual void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                          const Core::C2DSize& size, uint32_t opacity) = 0;
  virtual void DrawBitmapScaled(const IBitmap& bitmap, const Core::C2DRectangle& source,
                                const Core::C2DRectangle& destination) = 0;
  // The whole image.
  virtual void DrawImage(const IImage& image, const Core::C2DPoint& destination) = 0;
  virtual void DrawImage(const IImage& image, const Core::C2DPoint& destination, uint32_t opacity) = 0;
  virtual void DrawImageScaled(const IImage& image, const Core::C2DRectangle& destination) = 0;
  // Copies part of another surface.
  virtual void CopySurface(IDrawSurface& source, const Core::C2DPoint& from, const Core::C2DPoint& to,
                           const Core::C2DSize& size) = 0;
  // Text with its top-left corner at the point; a null text draws nothing.
  virtual void DrawText(const char* text, const Core::C2DPoint& position) = 0;
  virtual void DrawTextInRectangle(const char* text, const Core::C2DRectangle& rectangle,
                                   const CTextFormat& format) = 0;
  // Selects the font's native font; the surface keeps no reference to it.
  virtual void SetFont(IFont& font) = 0;
  virtual void SetTextBackgroundTransparent(bool transparent) = 0;
  // The bounding box of the text as drawn, rotated fonts included.
  virtual Core::C2DSize GetTextSize(const char* text) = 0;
  virtual Core::C2DSize GetWrappedTextSize(const char* text, const CTextFormat& format, int32_t width) = 0;
  virtual void OffsetOrigin(const Core::C2DVector& offset) = 0;
  virtual Core::C2DVector GetOrigin() const = 0;
  // The box of what drawing reaches, in logical coordinates.
  virtual Core::C2DRectangle GetClipRectangle() const = 0;
  virtual void IntersectClipRectangle(const Core::C2DRectangle& rectangle) = 0;
  // Nested save and restore of origin, clip, colours, font and styles.
  virtual void SaveState() = 0;
  virtual void RestoreState() = 0;
  // The bitmap the surface draws into, or null.
  virtual const IBitmap* GetBitmap() const = 0;
  virtual IBitmap* GetBitmap() = 0;
  virtual ~IDrawSurface() = default;
};

// A surface that can give its device context back to whoever lent it.
class IAdaptedDrawSurface : public virtual IDrawSurface {
 public:
  // The device context, which the surface then no longer holds or releases.
  virtual HDC DetachHandle() = 0;
};

}  // namespace Graphics
}  // namespace Pollux
