// The drawing surface on a GDI device context. It owns the context: releasing
// it (destruction, Attach) deletes the fill brush and the pen object, then
// gives the context back with ReleaseDC when it belongs to a window and
// DeleteDC otherwise. A caller that lent the context takes it back with
// DetachHandle first. Bitmap and offscreen surfaces derive from it.
// Pictures are blitted from one memory context the surface keeps while it
// holds its context: each blit selects the picture into it and its default
// bitmap back afterwards, so no picture stays selected between draws. Text on
// a 32-bit target bitmap keeps its scratch with the surface in the same way,
// freed with the context: its contexts, and pictures counted in the picture
// budget current where the surface was made (graphics/images/PictureBudget.h)
// or, past what it holds, leased from the budget's pool for each text.
#pragma once

#include "graphics/surfaces/DrawSurface.h"
#include "graphics/surfaces/Pen.h"
#include "graphics/text/FontDescription.h"

#include <memory>

namespace Pollux {
namespace Graphics {

class CAlphaTextScratch;
class CPictureBudget;

class CDrawSurface : public virtual IAdaptedDrawSurface {
 public:
  // Takes the context (or none) with its window; what the surface keeps
  // counts against the picture budget current now.
  explicit CDrawSurface(HDC dc = nullptr);
  CDrawSurface(const CDrawSurface&) = delete;
  CDrawSurface& operator=(const CDrawSurface&) = delete;
  ~CDrawSurface() override;

  HDC GetHandle() const override { return m_dc; }
  HDC DetachHandle() override;

  void SetColor(const CRGBColor& color) override;
  void SetLineStyle(int32_t style) override;
  void DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) override;
  void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
  void DrawPolyline(const Core::C2DFloatPoint* points, int count) override;
  void DrawPolyline(const Core::C2DPoint* points, int count) override;
  void DrawPoint(const Core::C2DFloatPoint& point) override;
  void DrawPoint(const Core::C2DPoint& point) override;
  void DrawPoints(const Core::C2DFloatPoint* points, int count) override;
  void DrawPoints(const Core::C2DPoint* points, int count) override;
  void DrawRectangle(const Core::C2DRectangle& rectangle) override;
  void SetFillColor(const CRGBColor& color) override;
  // Nothing before the first SetFillColor.
  void FillRectangle(const Core::C2DRectangle& rectangle) override;
  void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                 const Core::C2DSize& size) override;
  void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                 const Core::C2DSize& size, uint32_t opacity) override;
  void DrawImageScaled(const IImage& image, const Core::C2DRectangle& source,
                       const Core::C2DRectangle& destination) override;
  void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                  const Core::C2DSize& size) override;
  void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                  const Core::C2DSize& size, uint32_t opacity) override;
  void DrawBitmapScaled(const IBitmap& bitmap, const Core::C2DRectangle& source,
                        const Core::C2DRectangle& destination) override;
  void DrawImage(const IImage& image, const Core::C2DPoint& destination) override;
  void DrawImage(const IImage& image, const Core::C2DPoint& destination, uint32_t opacity) override;
  void DrawImageScaled(const IImage& image, const Core::C2DRectangle& destination) override;
  void CopySurface(IDrawSurface& source, const Core::C2DPoint& from, const Core::C2DPoint& to,
                   const Core::C2DSize& size) override;
  // Text on a 32-bit target bitmap goes through the alpha text renderer
  // (graphics/text/AlphaTextRenderer.h), which keeps the picture's alpha.
  void DrawText(const char* text, const Core::C2DPoint& position) override;
  // Formatted with DrawTextA (the text is data: '&' is shown, never a
  // mnemonic); a rotated font ignores the format and turns the text about the
  // rectangle so that it stays inside it.
  void DrawTextInRectangle(const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format) override;
  void SetFont(IFont& font) override;
  void SetTextBackgroundTransparent(bool transparent) override;
  Core::C2DSize GetTextSize(const char* text) override;
  // Single-line text and rotated fonts measure as GetTextSize, whatever the
  // width.
  Core::C2DSize GetWrappedTextSize(const char* text, const CTextFormat& format, int32_t width) override;
  void OffsetOrigin(const Core::C2DVector& offset) override;
  Core::C2DVector GetOrigin() const override;
  Core::C2DRectangle GetClipRectangle() const override;
  // The same, and whether the clip is that rectangle alone.
  Core::C2DRectangle GetClipRectangle(bool& rectangular) const;
  void IntersectClipRectangle(const Core::C2DRectangle& rectangle) override;
  // The pen's native pen and SaveDC; the fill brush is the surface's own and
  // is not part of the saved state.
  void SaveState() override;
  void RestoreState() override;
  const IBitmap* GetBitmap() const override;
  IBitmap* GetBitmap() override { return nullptr; }

  // Releases the current context and takes another one.
  void Attach(HDC dc);
  // The pen object, made on the context at first use.
  CPen& GetPen();
  // The pen's colour; black before there is a pen object.
  CRGBColor GetColor() const;
  // The description of the font selected in the context, read into the
  // surface's own copy.
  IFontDescription& GetCurrentFontDescription();
  // Scaled drawing of a native bitmap: into a 32-bit target bitmap the
  // scaled picture replaces the destination's pixels, alpha included;
  // otherwise StretchBlt in HALFTONE.
  void StretchNativeBitmap(HBITMAP bitmap, const Core::C2DRectangle& source, const Core::C2DRectangle& destination);
  // The scratch pictures the alpha text renderer keeps with the surface,
  // made at first use, counted in the surface's picture budget and freed
  // with the context.
  CAlphaTextScratch& GetAlphaTextScratch();

 private:
  void Release();
  // Deletes the memory context pictures are blitted from, and the alpha text
  // renderer's scratch.
  void ReleaseSourceContext();
  // The memory context with the bitmap selected, made at first use; null
  // when the bitmap cannot be selected (selected in another context, or no
  // bitmap). DeselectSource puts the default bitmap back.
  HDC SelectSource(HBITMAP bitmap);
  void DeselectSource();
  // SelectSource and DeselectSource for one scope.
  class CSourceSelection;
  // True when the target is a 32-bit bitmap, whose alpha plain text output
  // would punch holes into.
  bool DrawsIntoAlphaBitmap() const;
  void CopyNativeBitmap(HBITMAP bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                        const Core::C2DSize& size);
  void BlendNativeBitmap(HBITMAP bitmap, int bitsPerPixel, const Core::C2DPoint& source,
                         const Core::C2DPoint& destination, const Core::C2DSize& size, uint32_t opacity);
  // The imaging component's scaling of the whole target bitmap; false, with
  // the target untouched, when the component cannot be made or a step fails.
  bool ScaleWithImagingComponent(HBITMAP bitmap, const Core::C2DRectangle& source,
                                 const Core::C2DRectangle& destination);
  void ReplaceWithScaled(HBITMAP bitmap, const Core::C2DRectangle& source, const Core::C2DRectangle& destination);

  HDC m_dc;
  CFontDescription m_fontDescription;
  HWND m_window;
  HBRUSH m_fillBrush = nullptr;
  int32_t m_saveLevel = 0;
  std::unique_ptr<CPen> m_pen;
  HDC m_sourceDC = nullptr;
  HGDIOBJ m_sourceDefault = nullptr;  // the source context's own bitmap
  std::shared_ptr<CPictureBudget> m_pictureBudget;
  std::unique_ptr<CAlphaTextScratch> m_alphaTextScratch;
};

// Text in a rectangle on a context, as a surface draws it: DrawTextA with
// the format, or for a font turned by angle degrees TextOutA from the
// rectangle's corner moved so that the turned text starts inside it.
void DrawFormattedText(HDC dc, const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format,
                       float angle);
// The cells of the text DrawFormattedText draws with the same arguments, in
// the rectangle's coordinates and before the rectangle cuts them: its lines
// as DrawTextA measures them, placed as the format aligns them (a pixel more
// where a centring rounds), or the turned cell of a rotated font. Glyphs may
// reach past their cells.
Core::C2DRectangle FormattedTextBox(HDC dc, const char* text, const Core::C2DRectangle& rectangle,
                                    const CTextFormat& format, float angle);
// The box a cell of that size covers once turned by angle degrees
// (counter-clockwise) about its top-left corner, relative to that corner.
Core::C2DRectangle TurnedTextBox(const Core::C2DSize& cell, float angle);

}  // namespace Graphics
}  // namespace Pollux
