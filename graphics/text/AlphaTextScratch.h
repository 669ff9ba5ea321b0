// The scratch pictures of the alpha text renderer (AlphaTextRenderer.h): a
// capture of the target's pixels that the text is drawn over in colour, and a
// mask the text is drawn into white on black, both 32-bit bottom-up DIB
// sections, each selected into a memory context of its own for as long as
// the scratch lives. A text uses the top-left part of its size: the pictures
// grow to the largest width and the largest height asked for, or, where
// that would hold more than kKeptPixels, to the size asked for alone.
//
// A surface keeps one scratch for areas up to kKeptPixels (freed with the
// surface's context), so that a run of labels makes no bitmaps or contexts;
// a larger area gets a scratch of its own, freed as soon as the text is
// merged. A kept scratch counts its pictures in the picture budget the
// surface was made under (PictureBudget.h): one the budget refuses is not
// kept, and the text gets a scratch of its own instead. The contexts draw
// with a font of the scratch's own, made from the description of the
// target's: no font of the caller's is ever selected in them, so that it
// stays free to be deleted.
#pragma once

#include "core/geometry/Geometry2D.h"
#include "graphics/images/PictureBudget.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <utility>

namespace Pollux {
namespace Graphics {

class CAlphaTextScratch {
 public:
  // The largest area in pixels a surface keeps a scratch for: 128 KiB per
  // picture.
  static constexpr int64_t kKeptPixels = 32768;

  // The pictures are counted in the budget (none: counted nowhere).
  explicit CAlphaTextScratch(std::shared_ptr<CPictureBudget> budget = nullptr) : m_account(std::move(budget)) {}
  CAlphaTextScratch(const CAlphaTextScratch&) = delete;
  CAlphaTextScratch& operator=(const CAlphaTextScratch&) = delete;
  ~CAlphaTextScratch();

  // Makes the pictures at least the size, on contexts compatible with the
  // given one, made at first use; false, with nothing held and nothing
  // counted, when the budget refuses the pictures or the system cannot make
  // them.
  bool Reserve(const Core::C2DSize& size, HDC compatible);

  // The pictures' size (their width is the pixels' row stride).
  const Core::C2DSize& GetSize() const { return m_size; }
  HDC GetCaptureContext() const { return m_captureDC; }
  HDC GetMaskContext() const { return m_maskDC; }
  // The pixel memory, bottom-up.
  uint32_t* GetCaptureBits() const { return m_captureBits; }
  uint32_t* GetMaskBits() const { return m_maskBits; }

  // The font of both contexts: a new font from the description, made only
  // when the description changes; none when the system cannot make it.
  void SetFont(const LOGFONTA& description);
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
  void Release();

  Core::C2DSize m_size{0, 0};
  HDC m_captureDC = nullptr;
  HDC m_maskDC = nullptr;
  HBITMAP m_capture = nullptr;
  HBITMAP m_mask = nullptr;
  HGDIOBJ m_captureDefault = nullptr;  // the contexts' own bitmaps
  HGDIOBJ m_maskDefault = nullptr;
  HFONT m_font = nullptr;
  LOGFONTA m_fontDescription{};
  HGDIOBJ m_captureDefaultFont = nullptr;  // the contexts' own fonts
  HGDIOBJ m_maskDefaultFont = nullptr;
  uint32_t* m_captureBits = nullptr;
  uint32_t* m_maskBits = nullptr;
  HRGN m_clipRegion = nullptr;
  COLORREF m_textColor = CLR_INVALID;  // none set yet
  COLORREF m_backgroundColor = CLR_INVALID;
  int m_backgroundMode = 0;            // none set yet
  bool m_clipped = false;
  CKeptPictureAccount m_account;
};

}  // namespace Graphics
}  // namespace Pollux
