// Text on 32-bit pictures. Native text output knows nothing of alpha: into a
// premultiplied 32-bit bitmap it leaves alpha 0 on every pixel it writes,
// punching holes into the picture. This renderer draws the text twice into
// scratch pictures of the part of the text's area within the target and its
// clip (never larger than the target; of a formatted text, only what its
// lines can reach, however large the area): in colour over a copy of that
// part, and white on black as a coverage mask; then it merges the pixels the
// text touched back into the target with an alpha of old alpha plus
// coverage over the rest, never below the largest colour byte. Pixels the
// text did not touch, and pixels outside the target's clip, stay as they
// are.
//
// One renderer serves one text call of a surface whose target is a 32-bit
// bitmap. The scratch pictures and their contexts are the surface's
// (AlphaTextScratch.h): the contexts kept from one text to the next, the
// pictures too, except for areas too large to keep and pictures the budget
// refuses to keep, which are scratch pictures of the budget's pool leased
// for the one text.
#pragma once

#include "graphics/surfaces/GdiDrawSurface.h"
#include "graphics/text/AlphaTextScratch.h"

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
  // Merges what the text touched into the target and gives the scratch
  // back.
  void End();

 private:
  // A text as the surface formats it in its area.
  struct CFormattedText {
    const char* text;
    const CTextFormat& format;
    float angle;
  };

  // The description of the font selected in the target; false when there is
  // none.
  bool ReadFont(LOGFONTA& font) const;
  // The part of an area of that size, relative to its corner, that the
  // text formatted in it can touch.
  Core::C2DRectangle TextReach(const CFormattedText& text, const Core::C2DSize& size, const LOGFONTA* font) const;
  // Begin with the target font's description as read (none: the scratch's
  // font stays); with a formatted text, only what it can touch is captured.
  void Begin(const Core::C2DRectangle& area, const LOGFONTA* font, const CFormattedText* text);
  void Merge();
  // The first target pixel of a row of the captured part (0 the top one).
  uint32_t* TargetRow(int row) const;
  // Gives the scratch up without merging.
  void Discard();
  bool Ready() const { return m_scratch != nullptr; }

  CDrawSurface& m_surface;
  Core::C2DPoint m_position;         // of the captured part in device pixels of the target
  Core::C2DPoint m_areaCorner;       // of the text's area in capture pixels
  uint32_t* m_targetBits = nullptr;  // of the target, when it is a 32-bit DIB section
  Core::C2DSize m_targetSize;
  Core::C2DSize m_captureSize;
  CAlphaTextScratch* m_scratch = nullptr;  // the surface's, between Begin and End
};

}  // namespace Graphics
}  // namespace Pollux
