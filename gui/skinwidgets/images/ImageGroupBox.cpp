/*
 * Composes a resizable box from nine picture drawers, each with a stored position and size in box
 * coordinates. SetSize derives these rectangles from the pictures' own sizes and passes each
 * drawer its size. Draw and HitTest only read the stored rectangles and shift by the piece's
 * position into its own coordinates, so pictures must be set before SetSize for the layout to fit
 * them. IsTransparent ignores the rectangles and asks the pieces and their pictures instead.
 */
#include "gui/skinwidgets/images/ImageGroupBox.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

using namespace ImageGroupBox;

namespace {

// A span between two pieces; less than one pixel is none.
int Clip(int span) { return span >= 1 ? span : 0; }

// The grid's rows and columns, for the transparency.
const int kLines[6][3] = {
    {kTopLeft, kTop, kTopRight},    {kLeft, kCenter, kRight},     {kBottomLeft, kBottom, kBottomRight},
    {kTopLeft, kLeft, kBottomLeft}, {kTop, kCenter, kBottom},     {kTopRight, kRight, kBottomRight},
};

// A rectangle as a drawing region, without a GDI region behind it: each
// piece is drawn in its rectangular part of the area, and the pieces only
// read the bounds (the surface's clip keeps the exact area).
class CRectangleRegion : public Graphics::ISimple2DRegion {
 public:
  explicit CRectangleRegion(const Core::C2DRectangle& rectangle) : m_rectangle(rectangle) {}

  Core::C2DRectangle GetBoundingRectangle() const override {
    // An intersection or a caller can leave a zero or negative side; every such rectangle is
    // reported as the default one.
    return IsEmpty() ? Core::C2DRectangle() : m_rectangle;
  }
  bool IsEmpty() const override { return m_rectangle.width <= 0 || m_rectangle.height <= 0; }
  ISimple2DRegion* Clone() const override { return new CRectangleRegion(m_rectangle); }
  void IntersectRectangle(const Core::C2DRectangle& rectangle) override {
    Core::C2DRectangle::IntersectInPlace(m_rectangle, rectangle);
  }
  void Offset(const Core::C2DVector& offset) override { m_rectangle += offset; }
  Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rectangle) const override {
    return Core::C2DRectangle::Intersection(m_rectangle, rectangle);
  }

 private:
  Core::C2DRectangle m_rectangle;
};

}  // namespace

// Goes through the setter so that the edge and centre pieces get the mode too; m_fillMode already
// holds it, so no redraw is requested.
CImageGroupBoxGraphics::CImageGroupBoxGraphics() { SetFillMode(Graphics::CImageGraphics::kFillRepeat); }

void CImageGroupBoxGraphics::SetImage(int piece, const Graphics::ISharedImage* image,
                                      const Graphics::ISharedBitmap* mask) {
  if (!IsPiece(piece)) return;
  m_pieces[piece].SetImage(image, mask);
  Invalidate();
}

void CImageGroupBoxGraphics::SetAlphaImage(int piece, const Graphics::ISharedImage* image,
                                           const Graphics::ISharedBitmap* mask, int opacity) {
  if (!IsPiece(piece)) return;
  m_pieces[piece].SetAlphaImage(image, mask, opacity);
  Invalidate();
}

void CImageGroupBoxGraphics::SetFillMode(int mode) {
  const bool changed = mode != m_fillMode;
  m_fillMode = mode;
  // Relies on the enum order: kTop to kCenter are the contiguous indexes 4 to 8, and the corners 0
  // to 3 are left alone.
  for (int piece = kTop; piece <= kCenter; ++piece) m_pieces[piece].SetFillMode(mode);
  if (changed) Invalidate();
}

Core::C2DRectangle CImageGroupBoxGraphics::GetPieceRectangle(int piece) const {
  if (!IsPiece(piece)) return Core::C2DRectangle();
  return Core::C2DRectangle(m_positions[piece], m_sizes[piece]);
}

void CImageGroupBoxGraphics::SetSize(const Core::C2DSize& size) {
  // A listener of the size may destroy the widget, and this graphics with it.
  const Graphics::CGraphicsWatch self(*this);
  C2DGraphicsBase::SetSize(size);
  if (self.Gone()) return;
  // Read back after the notification, so the layout follows the size the base now holds, even if a
  // listener set another one.
  const Core::C2DSize box = GetSize();
  const int W = box.width, H = box.height;
  Core::C2DSize own[kPiecesCount];
  for (int piece = 0; piece < kPiecesCount; ++piece) own[piece] = m_pieces[piece].GetImageSize();
  auto place = [&](int piece, int x, int y, int width, int height) {
    m_positions[piece] = Core::C2DPoint(x, y);
    m_sizes[piece] = Core::C2DSize(width, height);
  };
  place(kTopLeft, 0, 0, own[kTopLeft].width, own[kTopLeft].height);
  // Right and bottom pieces are measured from the far side, so x or y goes negative in a small
  // box: a 12 wide corner in a box 8 wide starts at -4.
  place(kTopRight, W - own[kTopRight].width, 0, own[kTopRight].width, own[kTopRight].height);
  place(kBottomLeft, 0, H - own[kBottomLeft].height, own[kBottomLeft].width, own[kBottomLeft].height);
  place(kBottomRight, W - own[kBottomRight].width, H - own[kBottomRight].height, own[kBottomRight].width,
        own[kBottomRight].height);
  // With W = 100 and corners 10 and 12 wide, the top edge starts at 10 and is 78 wide. With W = 20
  // the span would be -2, so it becomes 0 and the corners overlap by 2 pixels.
  place(kTop, own[kTopLeft].width, 0, Clip(W - own[kTopLeft].width - own[kTopRight].width), own[kTop].height);
  place(kLeft, 0, own[kTopLeft].height, own[kLeft].width, Clip(H - own[kTopLeft].height - own[kBottomLeft].height));
  place(kRight, W - own[kRight].width, own[kTopRight].height, own[kRight].width,
        Clip(H - own[kTopRight].height - own[kBottomRight].height));
  place(kBottom, own[kBottomLeft].width, H - own[kBottom].height,
        Clip(W - own[kBottomLeft].width - own[kBottomRight].width), own[kBottom].height);
  // Bounded by the edges' thickness, not by the corners: edges 6 wide in a box 100 wide give x = 6
  // and width 88.
  place(kCenter, own[kLeft].width, own[kTop].height, Clip(W - own[kLeft].width - own[kRight].width),
        Clip(H - own[kTop].height - own[kBottom].height));
  for (int piece = 0; piece < kPiecesCount; ++piece) m_pieces[piece].SetSize(m_sizes[piece]);
}

void CImageGroupBoxGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  // The pieces draw the bounds of their part; the surface clips to the
  // exact region.
  const Core::C2DRectangle area =
      region != nullptr ? region->GetBoundingRectangle() : Core::C2DRectangle(Core::C2DPoint(0, 0), GetSize());
  if (area.width <= 0 || area.height <= 0) return;
  // Index order puts the corners down first and the centre last, so where pieces overlap the later
  // one is drawn over the earlier.
  for (int piece = 0; piece < kPiecesCount; ++piece) {
    Core::C2DRectangle part =
        Core::C2DRectangle::Intersection(area, Core::C2DRectangle(m_positions[piece], m_sizes[piece]));
    if (part.width <= 0 || part.height <= 0) continue;
    const Core::C2DVector offset(m_positions[piece].x, m_positions[piece].y);
    // From box to piece coordinates: a part starting at x = 90 in a piece placed at 88 starts at 2
    // for the piece.
    part.x -= offset.dx;
    part.y -= offset.dy;
    const CRectangleRegion limit(part);
    surface.OffsetOrigin(offset);
    m_pieces[piece].Draw(surface, &limit);
    // Undone before the next piece, whose offset counts from the box's origin; otherwise the
    // offsets would add up.
    surface.OffsetOrigin(Core::C2DVector(-offset.dx, -offset.dy));
  }
}

bool CImageGroupBoxGraphics::HitTest(const Core::C2DPoint& point) const {
  for (int piece = 0; piece < kPiecesCount; ++piece) {
    if (!Core::C2DRectangle::Contains(point, GetPieceRectangle(piece))) continue;
    const Core::C2DPoint inside(point.x - m_positions[piece].x, point.y - m_positions[piece].y);
    // A miss in the picture moves on to the next piece, which may overlap this one.
    if (m_pieces[piece].HitTest(inside)) return true;
  }
  return false;
}

// The index is not checked here; callers pass 0 to 8.
bool CImageGroupBoxGraphics::IsEmpty(int piece) const {
  const Core::C2DSize size = m_pieces[piece].GetImageSize();
  return size.width == 0 || size.height == 0;
}

bool CImageGroupBoxGraphics::IsTransparent() const {
  // A piece without a picture draws nothing: its alpha says nothing.
  for (int piece = 0; piece < kPiecesCount; ++piece) {
    if (!IsEmpty(piece) && m_pieces[piece].IsTransparent()) return true;
  }
  int empty = 0;
  for (int piece = 0; piece < kPiecesCount; ++piece) empty += IsEmpty(piece) ? 1 : 0;
  if (empty == kPiecesCount) return true;
  // Must come before the grid test, which would find the centre's row mixed and answer
  // transparent.
  if (empty == kPiecesCount - 1 && !IsEmpty(kCenter)) return false;
  // Uniform rows and columns together mean all nine pieces agree, and the all-empty case has
  // already returned, so only a full grid gets past this loop. Left, centre and right alone fill
  // their row but fail on the first column.
  for (const auto& line : kLines) {
    const bool first = IsEmpty(line[0]);
    if (IsEmpty(line[1]) != first || IsEmpty(line[2]) != first) return true;
  }
  return false;
}

CGUIImageGroupBox::CGUIImageGroupBox() {
  ConnectGraphics();
  // Hit tests pass over the box to the widgets placed over or under it.
  SetMouseSensitive(false);
}

CGUIImageGroupBox::~CGUIImageGroupBox() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
