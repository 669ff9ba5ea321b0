// Text on 32-bit pictures. Native text output knows nothing of alpha: into a
// premultiplied 32-bit bitmap it leaves alpha 0 on every pixel it writes,
// punching holes into the picture. This renderer draws the text twice into
// scratch bitmaps of the part of the text's area within the target and its
// clip (never larger than the target): in colour over a copy of that part,
// and white on black as a coverage mask; then it merges the pixels the text
// touched back into the target with an alpha of old alpha plus coverage over
// the rest, never below the largest colour byte. Pixels the text did not
// touch, and pixels outside the target's clip, stay as they are.
//
// One renderer serves one text call of a surface whose target is a 32-bit
// bitmap; the scratch bitmaps are new for every call.
#pragma once

#include "graphics/bitmaps/Bitmap.h"
#include "graphics/surfaces/GdiDrawSurface.h"

#include <memory>

namespace Pollux {
namespace Graphics {

class CAlphaTextRenderer {
 public:
  explicit CAlphaTextRenderer(CDrawSurface& surface);
  CAlphaTextRenderer(const CAlphaTextRenderer&) = delete;
  CAlphaTextRenderer& operator=(const CAlphaTextRenderer&) = delete;
  ~CAlphaTextRenderer();

  // Prepares the scratch pictures for an area in the target's logical
  // coordinates: nothing when the area does not reach into the target.
  void Begin(const Core::C2DRectangle& area);
  // Formatted text in the area, as the surface formats it.
  void DrawTextInRectangle(const char* text, const Core::C2DRectangle& area, const CTextFormat& format);
  // Text with its top-left corner at the point, rotated fonts included.
  void DrawText(const char* text, const Core::C2DPoint& point);
  // Merges what the text touched into the target and frees the scratch
  // surfaces.
  void End();

 private:
  void Merge();
  bool Ready() const { return m_captureSurface != nullptr && m_maskSurface != nullptr; }

  CDrawSurface& m_surface;
  IBitmap* m_target;
  Core::C2DPoint m_position;    // of the captured part in device pixels of the target
  Core::C2DPoint m_areaCorner;  // of the text's area in capture pixels
  Core::C2DSize m_targetSize;
  Core::C2DSize m_captureSize;
  CDIBBitmap m_capture;
  CDIBBitmap m_mask;
  std::unique_ptr<IDrawSurface> m_captureSurface;
  std::unique_ptr<IDrawSurface> m_maskSurface;
  HGDIOBJ m_captureFont = nullptr;
  HGDIOBJ m_maskFont = nullptr;
  HRGN m_clip = nullptr;
};

}  // namespace Graphics
}  // namespace Pollux
