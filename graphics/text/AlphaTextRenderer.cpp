#include "graphics/text/AlphaTextRenderer.h"

#include "graphics/bitmaps/NativeBitmaps.h"
#include "graphics/text/AlphaTextRows.h"
#include "graphics/text/Font.h"

#include <cstdlib>
#include <cstring>

namespace Pollux {
namespace Graphics {

namespace {

int ClampToInt(int64_t value) { return Core::Geometry2DDetail::ClampToInt(value); }

int TextLength(const char* text) {
  const size_t length = std::strlen(text);
  return length > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(length);
}

}  // namespace

CAlphaTextRenderer::CAlphaTextRenderer(CDrawSurface& surface) : m_surface(surface), m_targetSize(0, 0) {
  // Only the pixels of a 32-bit picture in memory can be merged.
  const IBitmap* target = surface.GetBitmap();
  BITMAP description{};
  if (target && ReadBitmap(target->GetHandle(), description) && description.bmBitsPixel == 32 && description.bmBits) {
    m_targetBits = static_cast<uint32_t*>(description.bmBits);
    m_targetSize = Core::C2DSize(description.bmWidth, description.bmHeight);
  }
}

CAlphaTextRenderer::~CAlphaTextRenderer() { Discard(); }

void CAlphaTextRenderer::Discard() {
  if (m_scratch) m_scratch->End();
  m_scratch = nullptr;
  m_captureSize = Core::C2DSize(0, 0);
}

bool CAlphaTextRenderer::ReadFont(LOGFONTA& font) const {
  HGDIOBJ selected = GetCurrentObject(m_surface.GetHandle(), OBJ_FONT);
  return selected && GetObjectA(selected, sizeof font, &font) == static_cast<int>(sizeof font);
}

void CAlphaTextRenderer::Begin(const Core::C2DRectangle& area) {
  LOGFONTA font;
  Begin(area, ReadFont(font) ? &font : nullptr, nullptr);
}

Core::C2DRectangle CAlphaTextRenderer::TextReach(const CFormattedText& text, const Core::C2DSize& size,
                                                 const LOGFONTA* font) const {
  const Core::C2DRectangle cells = FormattedTextBox(
      m_surface.GetHandle(), text.text, Core::C2DRectangle(Core::C2DPoint(0, 0), size), text.format, text.angle);
  // Glyphs may reach past their cells sideways (a slant, a negative A or C
  // width): half the font's height and a pixel either side cover that. A
  // row above and below covers the rounding of a centring; a turned text
  // gets the whole margin on every side.
  const int64_t fontHeight = font && font->lfHeight != 0 ? std::abs(int64_t{font->lfHeight}) : cells.height;
  const int64_t sideways = fontHeight / 2 + 1, rows = text.angle != 0.0f ? sideways : 1;
  return Core::C2DRectangle(ClampToInt(cells.x - sideways), ClampToInt(cells.y - rows),
                            ClampToInt(cells.width + 2 * sideways), ClampToInt(cells.height + 2 * rows));
}

void CAlphaTextRenderer::Begin(const Core::C2DRectangle& area, const LOGFONTA* font, const CFormattedText* text) {
  Discard();
  if (m_targetBits == nullptr) return;
  const Core::C2DVector origin = m_surface.GetOrigin();
  // The area in device pixels of the target, cut to the target and to the
  // clip: only what the text can change is captured, however large the area.
  const Core::C2DRectangle inTarget(ClampToInt(int64_t{area.x} + origin.dx), ClampToInt(int64_t{area.y} + origin.dy),
                                    area.width, area.height);
  bool rectangularClip = false;
  Core::C2DRectangle clipBox = m_surface.GetClipRectangle(rectangularClip);
  clipBox += origin;
  Core::C2DRectangle captured = Core::C2DRectangle::Intersection(
      Core::C2DRectangle::Intersection(inTarget, Core::C2DRectangle(Core::C2DPoint(0, 0), m_targetSize)), clipBox);
  if (captured.width <= 0 || captured.height <= 0) return;
  // A formatted text touches only the part of its area its lines reach.
  if (text) {
    const Core::C2DRectangle reach = TextReach(*text, Core::C2DSize(area.width, area.height), font);
    captured = Core::C2DRectangle::Intersection(
        captured, Core::C2DRectangle(ClampToInt(int64_t{inTarget.x} + reach.x),
                                     ClampToInt(int64_t{inTarget.y} + reach.y), reach.width, reach.height));
    if (captured.width <= 0 || captured.height <= 0) return;
  }
  m_position = Core::C2DPoint(captured.x, captured.y);
  m_areaCorner =
      Core::C2DPoint(ClampToInt(int64_t{inTarget.x} - captured.x), ClampToInt(int64_t{inTarget.y} - captured.y));
  const Core::C2DSize size(captured.width, captured.height);

  // The surface's scratch: its pictures kept where it may keep them for the
  // size and the picture budget holds them, else leased for this text.
  HDC target = m_surface.GetHandle();
  CAlphaTextScratch& scratch = m_surface.GetAlphaTextScratch();
  if (!scratch.Reserve(size, target)) return;
  m_scratch = &scratch;
  m_captureSize = size;

  // The target's clip, in capture pixels. A clip that is one rectangle holds
  // all of the captured part: the capture needs none.
  HRGN clip = rectangularClip ? nullptr : m_scratch->GetClipRegion();
  if (clip && GetClipRgn(target, clip) == 1) {
    OffsetRgn(clip, -m_position.x, -m_position.y);
    m_scratch->SetCaptureClip(clip);
  } else {
    m_scratch->SetCaptureClip(nullptr);
  }

  // The capture starts as a copy of the part, every pixel marked untouched;
  // the mask black. Pixels outside the clip are copied too: the text never
  // touches them, so the merge leaves them as they are.
  const auto start = AlphaTextRows::ChosenRows().start;
  for (int j = 0; j < size.height; ++j)
    start(TargetRow(j), m_scratch->GetCaptureRow(j), m_scratch->GetMaskRow(j), size.width);

  if (font) m_scratch->SetFont(static_cast<HFONT>(GetCurrentObject(target, OBJ_FONT)), *font);
  m_scratch->SetTextColor(GetTextColor(target));
  m_scratch->SetBackgroundColor(GetBkColor(target));
  m_scratch->SetBackgroundMode(GetBkMode(target));
}

void CAlphaTextRenderer::DrawTextInRectangle(const char* text, const Core::C2DRectangle& area,
                                             const CTextFormat& format) {
  if (text == nullptr) return;
  LOGFONTA font;
  const bool hasFont = ReadFont(font);
  const float angle = hasFont ? NativeFontAngle(font) : 0.0f;
  const CFormattedText formatted{text, format, angle};
  Begin(area, hasFont ? &font : nullptr, &formatted);
  if (Ready()) {
    const Core::C2DRectangle local(m_areaCorner.x, m_areaCorner.y, area.width, area.height);
    DrawFormattedText(m_scratch->GetCaptureContext(), text, local, format, angle);
    DrawFormattedText(m_scratch->GetMaskContext(), text, local, format, angle);
  }
  End();
}

void CAlphaTextRenderer::DrawText(const char* text, const Core::C2DPoint& point) {
  if (text == nullptr) return;
  const int length = TextLength(text);
  HDC target = m_surface.GetHandle();
  SIZE extent{0, 0};
  GetTextExtentPoint32A(target, text, length, &extent);
  LOGFONTA font;
  const bool hasFont = ReadFont(font);
  // The area is the box the text's cell covers once turned about its
  // top-left corner, so that a rotated text lands where the same call on a
  // plain context puts it.
  const float angle = hasFont ? NativeFontAngle(font) : 0.0f;
  const Core::C2DRectangle box = TurnedTextBox(Core::C2DSize(extent.cx, extent.cy), angle);
  Begin(Core::C2DRectangle(ClampToInt(int64_t{point.x} + box.x), ClampToInt(int64_t{point.y} + box.y), box.width,
                           box.height),
        hasFont ? &font : nullptr, nullptr);
  if (Ready()) {
    const int x = ClampToInt(int64_t{m_areaCorner.x} - box.x), y = ClampToInt(int64_t{m_areaCorner.y} - box.y);
    TextOutA(m_scratch->GetCaptureContext(), x, y, text, length);
    TextOutA(m_scratch->GetMaskContext(), x, y, text, length);
  }
  End();
}

void CAlphaTextRenderer::End() {
  if (!Ready()) return;
  Merge();
  Discard();
}

uint32_t* CAlphaTextRenderer::TargetRow(int row) const {
  // Bottom-up rows.
  return m_targetBits +
         static_cast<size_t>(m_targetSize.height - 1 - (m_position.y + row)) * static_cast<size_t>(m_targetSize.width) +
         m_position.x;
}

void CAlphaTextRenderer::Merge() {
  const int width = m_captureSize.width, height = m_captureSize.height;
  const auto merge = AlphaTextRows::ChosenRows().merge;
  // The captured part lies within the target (Begin).
  for (int j = 0; j < height; ++j) merge(m_scratch->GetCaptureRow(j), m_scratch->GetMaskRow(j), TargetRow(j), width);
}

}  // namespace Graphics
}  // namespace Pollux
