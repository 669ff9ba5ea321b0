// The image group box: the nine pieces laid out around the corners (also
// when the box is smaller than they are), drawn at their places and limited
// to the region, the transparency by rows and columns, the redraws of the
// fill mode and of new pictures, the hit test in piece coordinates, and
// clicks passing through to the widget below.
#include "gui/skinwidgets/images/ImageGroupBox.h"

#include "gui/lightwidgets/LightInputRouting.h"
#include "tests/graphics/images/support/ImageTestSupport.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::DataModel::GUIWidgets::CGUIImageGroupBox;
using Pollux::DataModel::GUIWidgets::CImageGroupBoxGraphics;
using Pollux::Graphics::CSharedImage;
namespace Box = Pollux::DataModel::GUIWidgets::ImageGroupBox;

// Pictures of the nine pieces by index, each of its own opaque colour
// 0xFF000000 | (index + 1) * 0x101010.
class Pictures {
 public:
  // Sizes by piece index; a 0 x 0 entry leaves the piece without picture.
  void Load(CImageGroupBoxGraphics& box, const std::vector<C2DSize>& sizes) {
    for (int piece = 0; piece < Box::kPiecesCount; ++piece) {
      const C2DSize size = sizes[piece];
      if (size.width == 0 || size.height == 0) continue;
      pictures_[piece].reset(ImageTest::MakeImage(size.width, size.height, ColourOf(piece)));
      box.SetImage(piece, pictures_[piece].get(), nullptr);
    }
  }
  static uint32_t ColourOf(int piece) { return 0xFF000000u | static_cast<uint32_t>(piece + 1) * 0x101010u; }

 private:
  std::unique_ptr<CSharedImage> pictures_[Box::kPiecesCount];
};

// Corners 10 x 10; top h4 = 4, left w5 = 5, right w6 = 6, bottom h7 = 7.
const std::vector<C2DSize> kUnequal = {{10, 10}, {10, 10}, {10, 10}, {10, 10}, {3, 4},
                                       {5, 3},   {6, 3},   {3, 7},   {2, 2}};
// Corners 4 x 4 and edges 4 thick: the pieces tile the box exactly.
const std::vector<C2DSize> kEven = {{4, 4}, {4, 4}, {4, 4}, {4, 4}, {1, 4}, {4, 1}, {4, 1}, {1, 4}, {1, 1}};

TEST(ImageGroupBox, LaysTheEdgesBetweenTheCornersAndTheCentreInsideTheEdges) {
  CImageGroupBoxGraphics box;
  Pictures pictures;
  pictures.Load(box, kUnequal);
  box.SetSize(C2DSize(100, 60));
  const C2DRectangle expected[Box::kPiecesCount] = {
      {0, 0, 10, 10},  {90, 0, 10, 10}, {0, 50, 10, 10}, {90, 50, 10, 10}, {10, 0, 80, 4},
      {0, 10, 5, 40},  {94, 10, 6, 40}, {10, 53, 80, 7}, {5, 4, 89, 49},
  };
  for (int piece = 0; piece < Box::kPiecesCount; ++piece) {
    EXPECT_EQ(box.GetPieceRectangle(piece), expected[piece]) << piece;
    EXPECT_EQ(box.GetPiece(piece).GetSize(), C2DSize(expected[piece].width, expected[piece].height)) << piece;
  }
  EXPECT_EQ(box.GetPiece(Box::kTopLeft).GetFillMode(), 0);
  EXPECT_EQ(box.GetPiece(Box::kCenter).GetFillMode(), 1);
}

TEST(ImageGroupBox, ABoxSmallerThanItsCornersGivesTheEdgesAndTheCentreNoSize) {
  CImageGroupBoxGraphics box;
  Pictures pictures;
  pictures.Load(box, kUnequal);
  box.SetSize(C2DSize(9, 8));
  for (int piece = Box::kTop; piece <= Box::kCenter; ++piece) {
    const C2DRectangle size = box.GetPieceRectangle(piece);
    const bool alongX = piece == Box::kTop || piece == Box::kBottom || piece == Box::kCenter;
    const bool alongY = piece == Box::kLeft || piece == Box::kRight || piece == Box::kCenter;
    if (alongX) {
      EXPECT_EQ(size.width, 0) << piece;
    }
    if (alongY) {
      EXPECT_EQ(size.height, 0) << piece;
    }
  }
  // The corners overlap.
  EXPECT_EQ(box.GetPieceRectangle(Box::kBottomRight), C2DRectangle(-1, -2, 10, 10));
  ImageTest::CCanvas canvas;
  box.Draw(*canvas, nullptr);
  // Four corners and nothing of a piece with no size.
  EXPECT_EQ(canvas->drawns.size(), 4u);
}

// The colour at (x, y) of a 64 x 64 canvas (bottom-up rows).
uint32_t PixelAt(const ImageTest::CCanvas& canvas, int x, int y) {
  return static_cast<const uint32_t*>(canvas.bits)[(63 - y) * 64 + x] | 0xFF000000u;
}

TEST(ImageGroupBox, DrawsEachPieceAtItsPlaceAndOnlyInsideTheRegion) {
  CImageGroupBoxGraphics box;
  Pictures pictures;
  pictures.Load(box, kEven);
  box.SetSize(C2DSize(40, 30));
  ImageTest::CCanvas canvas;
  box.Draw(*canvas, nullptr);
  struct Probe {
    int x, y, piece;
  };
  for (const Probe& p : {Probe{0, 0, Box::kTopLeft}, Probe{39, 0, Box::kTopRight}, Probe{0, 29, Box::kBottomLeft},
                         Probe{39, 29, Box::kBottomRight}, Probe{20, 3, Box::kTop}, Probe{3, 15, Box::kLeft},
                         Probe{36, 15, Box::kRight}, Probe{20, 26, Box::kBottom}, Probe{4, 4, Box::kCenter},
                         Probe{35, 25, Box::kCenter}}) {
    EXPECT_EQ(PixelAt(canvas, p.x, p.y), Pictures::ColourOf(p.piece)) << p.x << "," << p.y;
  }

  ImageTest::CCanvas limited;
  const Pollux::Graphics::CSimple2DRegion region(C2DRectangle(2, 2, 6, 6));
  box.Draw(*limited, &region);
  EXPECT_EQ(PixelAt(limited, 2, 2), Pictures::ColourOf(Box::kTopLeft));
  EXPECT_EQ(PixelAt(limited, 7, 3), Pictures::ColourOf(Box::kTop));
  EXPECT_EQ(PixelAt(limited, 7, 7), Pictures::ColourOf(Box::kCenter));
  for (const C2DPoint& outside : {C2DPoint(1, 1), C2DPoint(8, 2), C2DPoint(2, 8), C2DPoint(20, 15)})
    EXPECT_EQ(PixelAt(limited, outside.x, outside.y), 0xFF000000u) << outside.x << "," << outside.y;
}

TEST(ImageGroupBox, IsTransparentWhenARowOrAColumnMixesPicturesAndGaps) {
  const C2DSize none(0, 0), some(4, 4);
  struct Case {
    const char* name;
    std::vector<int> pieces;
    bool transparent;
  };
  const Case cases[] = {
      {"nothing", {}, true},
      {"centre only", {Box::kCenter}, false},
      {"corners only", {Box::kTopLeft, Box::kTopRight, Box::kBottomLeft, Box::kBottomRight}, true},
      {"all nine", {0, 1, 2, 3, 4, 5, 6, 7, 8}, false},
      {"frame without centre", {0, 1, 2, 3, 4, 5, 6, 7}, true},
      {"top row", {Box::kTopLeft, Box::kTop, Box::kTopRight}, true},
  };
  for (const Case& c : cases) {
    CImageGroupBoxGraphics box;
    Pictures pictures;
    std::vector<C2DSize> sizes(Box::kPiecesCount, none);
    for (int piece : c.pieces) sizes[piece] = some;
    pictures.Load(box, sizes);
    box.SetSize(C2DSize(20, 20));
    EXPECT_EQ(box.IsTransparent(), c.transparent) << c.name;
  }

  // A centre alone fills the box, unless its picture has alpha.
  CImageGroupBoxGraphics box;
  std::unique_ptr<CSharedImage> centre(ImageTest::MakeImage(4, 4));
  box.SetImage(Box::kCenter, centre.get(), nullptr);
  box.SetSize(C2DSize(30, 20));
  EXPECT_EQ(box.GetPieceRectangle(Box::kCenter), C2DRectangle(0, 0, 30, 20));
  EXPECT_FALSE(box.IsTransparent());
  box.SetAlphaImage(Box::kCenter, centre.get(), nullptr, 255);
  EXPECT_TRUE(box.IsTransparent());
}

TEST(ImageGroupBox, TheFillModeRedrawsOnceOnAChangeAndANewPictureRedrawsWithoutLayout) {
  CImageGroupBoxGraphics box;
  Pictures pictures;
  pictures.Load(box, kEven);
  box.SetSize(C2DSize(40, 30));
  ImageTest::CRedrawCount redraws(box);
  box.SetFillMode(2);
  EXPECT_EQ(redraws.count, 1);
  box.SetFillMode(2);
  EXPECT_EQ(redraws.count, 1);
  for (int piece = 0; piece < Box::kPiecesCount; ++piece)
    EXPECT_EQ(box.GetPiece(piece).GetFillMode(), piece >= Box::kTop ? 2 : 0) << piece;

  std::unique_ptr<CSharedImage> wider(ImageTest::MakeImage(8, 8));
  box.SetImage(Box::kTopLeft, wider.get(), nullptr);
  EXPECT_EQ(redraws.count, 2);
  EXPECT_EQ(box.GetPieceRectangle(Box::kTopLeft), C2DRectangle(0, 0, 4, 4));
  EXPECT_EQ(box.GetPieceRectangle(Box::kTop), C2DRectangle(4, 0, 32, 4));
  // Indexes outside 0..8 are ignored.
  box.SetImage(9, wider.get(), nullptr);
  box.SetAlphaImage(-1, wider.get(), nullptr, 255);
  EXPECT_EQ(redraws.count, 2);
  // The next size lays the new picture out, also when the size stays.
  box.SetSize(C2DSize(40, 30));
  EXPECT_EQ(box.GetPieceRectangle(Box::kTopLeft), C2DRectangle(0, 0, 8, 8));
  EXPECT_EQ(box.GetPieceRectangle(Box::kTop), C2DRectangle(8, 0, 28, 4));
}

TEST(ImageGroupBox, HitTestsEachPieceInItsOwnCoordinates) {
  CImageGroupBoxGraphics box;
  Pictures pictures;
  pictures.Load(box, {{4, 4}, {4, 4}, {4, 4}, {4, 4}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
  box.SetSize(C2DSize(40, 30));
  EXPECT_TRUE(box.HitTest(C2DPoint(39, 29)));  // the bottom-right corner
  EXPECT_TRUE(box.HitTest(C2DPoint(37, 1)));   // the top-right one
  EXPECT_TRUE(box.HitTest(C2DPoint(0, 0)));
  EXPECT_FALSE(box.HitTest(C2DPoint(20, 15)));  // the gap between the corners
  EXPECT_FALSE(box.HitTest(C2DPoint(35, 29)));
}

// The box lies over a widget of the same place; the tree outlives nothing.
class ImageGroupBoxClickTest : public AdapterTest::AdapterFixture {};

TEST_F(ImageGroupBoxClickTest, AClickReachesTheWidgetBelow) {
  auto* root = new AdapterTest::CInputWidget("root", C2DPoint(0, 0), C2DSize(300, 200));
  auto* below = new AdapterTest::CInputWidget("below", C2DPoint(10, 10), C2DSize(100, 60));
  auto* box = new CGUIImageGroupBox;
  std::unique_ptr<CSharedImage> centre(ImageTest::MakeImage(4, 4));
  box->GetBoxGraphics().SetImage(Box::kCenter, centre.get(), nullptr);
  box->SetSize(C2DSize(100, 60));
  box->SetPosition(C2DPoint(10, 10));
  root->AddChild(below, true);
  root->AddChild(box, true);
  Show(root);

  EXPECT_FALSE(box->IsMouseSensitive());
  EXPECT_EQ(Pollux::GUI::FindLightWidgetAt(*root, C2DPoint(50, 30)), below);
  Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, Screen(50, 30));
  Pump();
  const std::vector<std::string> entries = AdapterTest::EntriesOf("below");
  EXPECT_NE(std::find(entries.begin(), entries.end(), "LeftClick(40,20)"), entries.end());
  adapter.reset();  // the picture goes after the box
  window.reset();
}

}  // namespace
