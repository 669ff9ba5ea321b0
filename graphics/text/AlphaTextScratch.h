// The scratch of the alpha text renderer (AlphaTextRenderer.h): a capture
// of the target's pixels that the text is drawn over in colour, and a mask
// the text is drawn into white on black, both 32-bit bottom-up DIB
// sections, each selected for one text into a memory context of the
// scratch's own. A text uses the top-left part of its size of each picture.
//
// A surface keeps one scratch, freed with the surface's context: its two
// contexts and one font from the first text on, so that a run of labels
// makes no contexts or fonts, and, for areas up to kKeptPixels, its two
// pictures from one text to the next, each counted through an account of
// its own in the picture budget the surface was made under
// (PictureBudget.h). A kept picture grows to the largest width and the
// largest height asked for, or, where that would hold more than
// kKeptPixels, to the size asked for alone. A picture the budget refuses to
// keep, and the pictures of a larger area, are scratch pictures of the
// budget's pool (ScratchPictures.h, through CKeptOrScratchPicture), leased
// for the one text (without a budget, pictures made for it).
//
// Refused pictures go through the pool rather than being kept past the
// budget: a kept scratch is one per surface, and surfaces multiply with the
// widgets a skin repeats, whereas the pool's pictures are already counted,
// never refused and bounded by the largest parts drawn. A skin that fills
// the budget first so still makes no picture, context or font for each
// text. The contexts are not pictures and count nowhere.
//
// The contexts keep a font of their own, made from the description of the
// target's font at the first text. A text in another font draws with the
// target's own, selected for that text alone, so that no font is made for
// it and the caller stays free to delete its font between texts. A kept
// picture stays selected in its context from text to text; a leased one
// only for its text.
#pragma once

#include "core/geometry/Geometry2D.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/images/PictureBudget.h"
#include "graphics/images/ScratchPictures.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace Pollux {
namespace Graphics {

class CAlphaTextScratch {
 public:
  // The largest area in pixels a surface keeps pictures for: 128 KiB per
  // picture.
  static constexpr int64_t kKeptPixels = 32768;

  // The pictures are counted in the budget and leased from its pool (none:
  // counted nowhere, and made for each text they are not kept for).
  explicit CAlphaTextScratch(std::shared_ptr<CPictureBudget> budget = nullptr);
  CAlphaTextScratch(const CAlphaTextScratch&) = delete;
  CAlphaTextScratch& operator=(const CAlphaTextScratch&) = delete;
  ~CAlphaTextScratch();

  // Readies a capture and a mask of at least the size for one text,
  // selected into the contexts (made at first use, compatible with the given
  // one) until End or the next Reserve; false, with nothing selected, when
  // the contexts or the pictures could not be made.
  bool Reserve(const Core::C2DSize& size, HDC compatible);
  // Ends the text: leased pictures leave the contexts and go back, and so
  // does a font of the caller's.
  void End();

  // The size of the capture kept from text to text (0 x 0 while none is).
  Core::C2DSize GetKeptSize() const { return m_capture.own.GetSize(); }
  HDC GetCaptureContext() const { return m_capture.dc; }
  HDC GetMaskContext() const { return m_mask.dc; }
  // The pixels of the text's pictures, a row counted from the top (0 the
  // top one), between Reserve and End.
  uint32_t* GetCaptureRow(int row) const { return m_capture.Row(row); }
  uint32_t* GetMaskRow(int row) const { return m_mask.Row(row); }

  // The font of both contexts for the text under way: the target's font
  // and its description. The scratch's own font where the description is
  // its own (made at the first call), else the target's font itself.
  void SetFont(HFONT font, const LOGFONTA& description);
  // The capture context's text and background colours (an opaque
  // background boxes the text in the target's colour, while the mask's stays
  // white: full coverage) and the background mode of both, set only when
  // they change.
  void SetTextColor(COLORREF color);
  void SetBackgroundColor(COLORREF color);
  void SetBackgroundMode(int mode);
  // The clip of the capture context: the region (copied), or none when
  // null.
  void SetCaptureClip(HRGN region);
  // A region of the scratch's own to build a clip in, made at first use.
  HRGN GetClipRegion();

 private:
  // One of the two pictures with its context.
  struct SPicture {
    explicit SPicture(const std::shared_ptr<CPictureBudget>& budget) : account(budget) {}

    uint32_t* Row(int row) const { return bits + size_t(height - 1 - row) * size_t(width); }
    // Readies the picture for a text of that size, kept when keep, and
    // selects it; false when it could not be made or selected.
    bool Reserve(const Core::C2DSize& size, bool keep);
    void End();
    // Puts the context's own bitmap back.
    void Deselect();

    CKeptPictureAccount account;
    // The kept picture; empty while none is.
    CDIBBitmap own{Core::C2DSize(0, 0), 32};
    // The picture of the text under way: own, or leased.
    std::optional<CKeptOrScratchPicture> inUse;
    HDC dc = nullptr;
    HGDIOBJ defaultBitmap = nullptr;  // the context's own
    HGDIOBJ defaultFont = nullptr;
    // A picture is selected in the context, and it is own.
    bool selected = false;
    bool ownSelected = false;
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
  };

  SPicture m_capture;
  SPicture m_mask;
  // Selects the font in both contexts (none: the contexts' first font).
  void SelectFont(HGDIOBJ font);

  HFONT m_ownFont = nullptr;
  LOGFONTA m_ownDescription{};
  HGDIOBJ m_selectedFont = nullptr;  // none: the contexts' first font
  HRGN m_clipRegion = nullptr;
  COLORREF m_textColor = CLR_INVALID;  // none set yet
  COLORREF m_backgroundColor = CLR_INVALID;
  int m_backgroundMode = 0;  // none set yet
  bool m_clipped = false;
};

}  // namespace Graphics
}  // namespace Pollux
