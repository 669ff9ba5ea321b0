#pragma once

// A decorative frame of any size made of nine pictures (the IMAGE_GROUP_BOX
// element): four corners at their own size, four edges filling along their
// side and a centre filling both ways, each edge or the centre repeated
// (fill mode 1, as constructed) or stretched (2). Pieces by index:
//
//   0 top-left   4 top     1 top-right
//   5 left       8 centre  6 right
//   2 bottom-left 7 bottom 3 bottom-right
//
// SetSize lays the pieces out from their pictures' own sizes: each edge runs
// between the two corners at its ends and the centre lies inside the left
// and right edges and between the top and bottom ones. Pieces are not
// measured against each other, so corners of unequal sizes leave gaps or
// overlaps; a span below 1 pixel becomes 0. A new picture redraws the box
// but lays nothing out until the next SetSize.
//
// The box is transparent when a piece has alpha, when it has no picture at
// all, or when a row or a column of the grid mixes pieces with and without
// a picture; a centre alone fills the box and is opaque.
//
// The widget takes no mouse input: clicks reach what lies below it. GUI
// thread only.

#include "graphics/images/ImageGraphics.h"
#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace ImageGroupBox {

enum EPiece {
  kTopLeft = 0,
  kTopRight = 1,
  kBottomLeft = 2,
  kBottomRight = 3,
  kTop = 4,
  kLeft = 5,
  kRight = 6,
  kBottom = 7,
  kCenter = 8,
};

constexpr int kPiecesCount = 9;

}  // namespace ImageGroupBox

class CImageGroupBoxGraphics : public Graphics::C2DGraphicsBase {
 public:
  CImageGroupBoxGraphics();

  // The picture of one piece; other indexes are ignored. Redraws the box.
  void SetImage(int piece, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask);
  // The same with a constant opacity 0 to 255.
  void SetAlphaImage(int piece, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask,
                     int opacity);
  // The fill mode of the edges and the centre (1 repeat, 2 stretch); the box
  // redraws when it changed.
  void SetFillMode(int mode);
  int GetFillMode() const { return m_fillMode; }

  // The piece's place in the box, as the last SetSize laid it out.
  Core::C2DRectangle GetPieceRectangle(int piece) const;
  const Graphics::CImageGraphics& GetPiece(int piece) const { return m_pieces[piece]; }

  // Lays the pieces out, also when the size stays.
  void SetSize(const Core::C2DSize& size) override;
  // Each piece in index order, in its own coordinates and limited to the
  // part of the region (or of the box) inside it.
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  // The first piece whose rectangle holds the point and whose picture is
  // hit there, the point taken into the piece's coordinates.
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override;

 private:
  bool IsPiece(int piece) const { return piece >= 0 && piece < ImageGroupBox::kPiecesCount; }
  bool IsEmpty(int piece) const;

  Graphics::CImageGraphics m_pieces[ImageGroupBox::kPiecesCount];
  Core::C2DPoint m_positions[ImageGroupBox::kPiecesCount];
  Core::C2DSize m_sizes[ImageGroupBox::kPiecesCount];
  int m_fillMode = Graphics::CImageGraphics::kFillRepeat;
};

class CGUIImageGroupBox : public GUI::CLightWidget {
 public:
  CGUIImageGroupBox();
  ~CGUIImageGroupBox() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }
  CImageGroupBoxGraphics& GetBoxGraphics() { return m_graphics; }

 private:
  CImageGroupBoxGraphics m_graphics;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
