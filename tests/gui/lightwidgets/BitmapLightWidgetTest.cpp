// The image widget: its size from the picture, repeated pictures anchored to
// the widget whatever part is redrawn, the stretched copy rebuilt only for a
// new size, hit tests through the picture's mask (or everywhere when
// stretched), and opacity blending with what lies below.
#include "gui/lightwidgets/BitmapLightWidget.h"

#include "graphics/bitmaps/Region.h"
#include "gui/lightwidgets/LightInputRouting.h"
#include "tests/graphics/images/support/ImageTestSupport.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace LightWidgetTest;
using Pollux::Graphics::CImageGraphics;
using Pollux::Graphics::CSharedImage;
using Pollux::GUI::LightWidgets::CBitmapLightWidget;

// A picture whose pixels are told apart by the colour function (x, y from
// the top, 0xRRGGBB), opaque; bits gives its pixels.
class CPattern {
 public:
  CPattern(int width, int height, uint32_t (*color)(int x, int y)) : width(width), height(height) {
    HBITMAP bitmap = GraphicsTest::MakeDib(width, height, 32, &bits);
    image.reset(new CSharedImage(bitmap));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) At(x, y) = 0xFF000000u | color(x, y);
  }
  uint32_t& At(int x, int y) { return static_cast<uint32_t*>(bits)[(height - 1 - y) * width + x]; }
  void Fill(uint32_t rgb) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) At(x, y) = 0xFF000000u | rgb;
  }

  int width, height;
  void* bits = nullptr;
  std::unique_ptr<CSharedImage> image;
};

uint32_t Tile(int x, int y) { return Rgb(40 + x * 50, 30 + y * 60, 200); }
uint32_t Red(int, int) { return Rgb(255, 0, 0); }

TEST(BitmapLightWidget, TakesThePicturesSizeUnlessGivenOne) {
  CPattern picture(10, 8, &Red);
  CBitmapLightWidget widget;
  EXPECT_EQ(widget.GetSize(), C2DSize(0, 0));
  EXPECT_EQ(widget.GetOwnGraphics(), &widget.GetImageGraphics());
  EXPECT_EQ(widget.GetImageGraphics().GetFillMode(), CImageGraphics::kFillPlain);
  EXPECT_TRUE(widget.IsTransparent());  // no picture yet

  CCounter sizes;
  widget.GetSizeChangedEvent().AddListener(sizes);
  widget.GetImageGraphics().SetImage(picture.image.get(), nullptr);
  widget.GetImageGraphics().FitSizeToImage();
  EXPECT_EQ(widget.GetSize(), C2DSize(10, 8));
  EXPECT_EQ(sizes.count, 1);
  EXPECT_FALSE(widget.IsTransparent());
  widget.SetSize(C2DSize(30, 8));  // a width only: the height stays
  EXPECT_EQ(widget.GetImageGraphics().GetSize(), C2DSize(30, 8));
  widget.GetSizeChangedEvent().RemoveListener(sizes);
  // An alpha picture makes the widget transparent.
  widget.GetImageGraphics().SetAlphaImage(picture.image.get(), nullptr, 255);
  EXPECT_TRUE(widget.IsTransparent());
}

TEST(BitmapLightWidget, ARepeatedPictureRedrawnFromTheMiddleOfATileContinuesTheTiling) {
  CPattern picture(4, 4, &Tile);
  CBitmapLightWidget widget;
  widget.GetImageGraphics().SetImage(picture.image.get(), nullptr);
  widget.GetImageGraphics().SetFillMode(CImageGraphics::kFillRepeat);
  widget.SetSize(C2DSize(20, 12));

  CPicture whole(C2DSize(20, 12), CRGBColor(0, 0, 0));
  widget.GetRecursiveGraphics()->Draw(*whole.surface, nullptr);
  const C2DRectangle area(6, 5, 9, 6);  // starts inside the second tile of the second row
  CPicture part(C2DSize(20, 12), CRGBColor(0, 0, 0));
  Pollux::Graphics::CSimple2DRegion region(area);
  widget.GetRecursiveGraphics()->Draw(*part.surface, &region);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 20; ++x) {
      ASSERT_EQ(whole.Pixel(x, y), Tile(x % 4, y % 4)) << x << "," << y;
      if (C2DRectangle::Contains(C2DPoint(x, y), area)) {
        ASSERT_EQ(part.Pixel(x, y), Tile(x % 4, y % 4)) << x << "," << y;
      }
    }
  }
}

TEST(BitmapLightWidget, AStretchedPictureIsRebuiltOnlyForANewSizeOrPicture) {
  CPattern picture(2, 2, &Red);
  CBitmapLightWidget widget;
  widget.GetImageGraphics().SetImage(picture.image.get(), nullptr);
  widget.GetImageGraphics().SetFillMode(CImageGraphics::kFillStretch);
  widget.GetImageGraphics().FitSizeToImage();
  // The colour drawn at the middle: what the stretched copy holds.
  auto drawn = [&widget]() {
    const C2DSize size = widget.GetSize();
    CPicture target(size, CRGBColor(0, 0, 0));
    widget.GetRecursiveGraphics()->Draw(*target.surface, nullptr);
    return target.Pixel(size.width / 2, size.height / 2);
  };
  EXPECT_EQ(drawn(), Rgb(255, 0, 0));
  // The picture's pixels change behind the widget's back: only a rebuild
  // shows them.
  picture.Fill(Rgb(0, 255, 0));
  widget.SetSize(C2DSize(8, 4));
  EXPECT_EQ(drawn(), Rgb(0, 255, 0));  // a new size: rebuilt
  picture.Fill(Rgb(0, 0, 255));
  widget.SetSize(C2DSize(8, 4));
  EXPECT_EQ(drawn(), Rgb(0, 255, 0));  // the same size: kept
  widget.GetImageGraphics().SetImage(picture.image.get(), nullptr);
  EXPECT_EQ(drawn(), Rgb(0, 0, 255));  // a new picture: rebuilt
}

class BitmapLightWidgetClickTest : public AdapterTest::AdapterFixture {
 protected:
  BitmapLightWidgetClickTest() : picture(10, 10, &Red) {
    // Black (transparent) in the top-left 3 x 3 corner, white elsewhere.
    std::vector<std::vector<int>> levels(10, std::vector<int>(10, 255));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) levels[y][x] = 0;
    mask.reset(ImageTest::MakeMask(levels));
  }
  CPattern picture;
  std::unique_ptr<Pollux::Graphics::CSharedBitmap> mask;
};

TEST_F(BitmapLightWidgetClickTest, AClickOnAMaskedCornerFallsThroughUnlessStretched) {
  auto* root = new AdapterTest::CInputWidget("root", C2DPoint(0, 0), C2DSize(300, 200));
  auto* below = new AdapterTest::CInputWidget("below", C2DPoint(10, 10), C2DSize(40, 40));
  auto* image = new CBitmapLightWidget;
  image->GetImageGraphics().SetImage(picture.image.get(), mask.get());
  image->GetImageGraphics().FitSizeToImage();
  image->SetPosition(C2DPoint(10, 10));
  root->AddChild(below, true);
  root->AddChild(image, true);
  Show(root);

  auto clicked = [this](int x, int y) {
    AdapterTest::Log().clear();
    Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, Screen(x, y));
    Pump();
    Win32TestDriver::AdvanceVirtualClock(600);  // no double click
    const std::vector<std::string> entries = AdapterTest::EntriesOf("below");
    return std::find_if(entries.begin(), entries.end(),
                        [](const std::string& e) { return e.rfind("LeftClick", 0) == 0; }) != entries.end();
  };
  EXPECT_EQ(Pollux::GUI::FindLightWidgetAt(*root, C2DPoint(11, 11)), below);
  EXPECT_TRUE(clicked(11, 11));
  EXPECT_EQ(Pollux::GUI::FindLightWidgetAt(*root, C2DPoint(17, 17)), image);
  EXPECT_FALSE(clicked(17, 17));

  image->GetImageGraphics().SetFillMode(CImageGraphics::kFillStretch);
  EXPECT_EQ(Pollux::GUI::FindLightWidgetAt(*root, C2DPoint(11, 11)), image);
  EXPECT_FALSE(clicked(11, 11));
}

TEST(BitmapLightWidget, AtHalfOpacityThePictureIsBlendedWithWhatLiesBelow) {
  CPattern picture(10, 10, &Red);
  CProbeWidget root(C2DPoint(0, 0), C2DSize(20, 20), CRGBColor(0, 0, 255));
  auto* image = new CBitmapLightWidget;
  image->GetImageGraphics().SetImage(picture.image.get(), nullptr);
  image->GetImageGraphics().FitSizeToImage();
  image->SetPosition(C2DPoint(5, 5));
  root.AddChild(image, true);
  EXPECT_FALSE(image->IsTransparent());
  image->SetOpacity(0.5f);
  EXPECT_TRUE(image->IsTransparent());

  CPicture target(C2DSize(20, 20), CRGBColor(0, 0, 0));
  root.GetRecursiveGraphics()->Draw(*target.surface, nullptr);
  const uint32_t blended = target.Pixel(9, 9);
  EXPECT_NEAR(static_cast<int>(blended >> 16 & 0xFF), 128, 2);
  EXPECT_EQ(blended >> 8 & 0xFF, 0u);
  EXPECT_NEAR(static_cast<int>(blended & 0xFF), 128, 2);
  EXPECT_EQ(target.Pixel(2, 2), Rgb(0, 0, 255));  // outside the picture
}

}  // namespace
