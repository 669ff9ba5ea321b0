/*
 * Checks a catalogue of indexed image elements: hit tests against masks or bounds, draws,
 * cross-fades and who holds the pictures. Draws go to a CCanvas that notes each call as text with
 * source area, target and opacity, such as 0,0 2x2 -> 5,6 @191, so no pixels are compared.
 * Elements keep shared holders of their own, which the tests follow through share counts. An index
 * past the end is allowed: it draws nothing and is not hit.
 */
#include "graphics/images/ImageCatalog.h"

#include "tests/graphics/images/support/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using Pollux::Graphics::CDynamicImageCatalog;
using Pollux::Graphics::CImageCatalog;
using Pollux::Graphics::CSharedBitmap;
using Pollux::Graphics::CSharedImage;
using ImageTest::CCanvas;
using Strings = std::vector<std::string>;

namespace {

TEST(ImageCatalog, MaskHitTestsCompareTheLevelWithTheThreshold) {
  std::unique_ptr<CSharedImage> image(ImageTest::MakeImage(4, 2));
  // 3 x 2 levels for an image 4 wide, so the bounds of mask and image can be told apart. The
  // threshold 0.2 is 51 of 255: level 51 is a hit, 50 is not.
  std::unique_ptr<CSharedBitmap> mask(ImageTest::MakeMask({{51, 50, 255}, {0, 52, 255}}));
  CImageCatalog catalog(2);
  catalog.SetImage(0, image.get(), mask.get());
  catalog.SetImage(1, image.get(), nullptr);
  EXPECT_TRUE(catalog.HitTest(0, {0, 0}, 0.2f, {0, 0}));
  EXPECT_FALSE(catalog.HitTest(0, {1, 0}, 0.2f, {0, 0}));
  EXPECT_TRUE(catalog.HitTest(0, {1, 1}, 0.2f, {0, 0}));
  EXPECT_TRUE(catalog.HitTest(0, {12, 11}, 0.2f, {10, 10}));  // origin moves the mask
  EXPECT_FALSE(catalog.HitTest(0, {3, 0}, 0.2f, {0, 0}));    // x = mask width, inside the image
  EXPECT_FALSE(catalog.HitTest(0, {0, 2}, 0.2f, {0, 0}));
  EXPECT_FALSE(catalog.HitTest(0, {-1, 0}, 0.2f, {0, 0}));
  // Without a mask the image's bounds decide.
  EXPECT_TRUE(catalog.HitTest(1, {3, 1}, 0.2f, {0, 0}));
  EXPECT_FALSE(catalog.HitTest(1, {4, 1}, 0.2f, {0, 0}));
  EXPECT_FALSE(catalog.HitTest(2, {0, 0}, 0.2f, {0, 0}));
}

TEST(ImageCatalog, BlendedDrawsCrossFadeNeighbouringElements) {
  std::unique_ptr<CSharedImage> images[3] = {std::unique_ptr<CSharedImage>(ImageTest::MakeImage(2, 2)),
                                             std::unique_ptr<CSharedImage>(ImageTest::MakeImage(2, 2)),
                                             std::unique_ptr<CSharedImage>(ImageTest::MakeImage(2, 2))};
  CImageCatalog catalog(3);
  // The opacity of 10 must not show up in the calls: a blended draw takes its opacity from the
  // position instead.
  for (int i = 0; i < 3; ++i) catalog.SetAlphaImage(i, images[i].get(), nullptr, 10);
  struct Case {
    float position;
    Strings calls;
    std::vector<int> elements;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {2.25f, {"0,0 2x2 -> 5,6 @191"}, {2}},
      {1.0f, {"0,0 2x2 -> 5,6 @255"}, {1}},
      {0.5f, {"0,0 2x2 -> 5,6 @128", "0,0 2x2 -> 5,6 @127"}, {0, 1}},
      {3.0f, {}, {}},
      {nan, {}, {}},
      {-0.5f, {}, {}},
  };
  for (const Case& c : cases) {
    CCanvas canvas;
    catalog.DrawBlended(c.position, *canvas, {5, 6});
    EXPECT_EQ(canvas->Calls(), c.calls) << c.position;
    for (size_t i = 0; i < c.elements.size() && i < canvas->drawns.size(); ++i)
      EXPECT_EQ(canvas->drawns[i].picture, images[c.elements[i]]->GetHandle());
  }
  CCanvas canvas;
  catalog.DrawBlendedPart(2.25f, *canvas, {1, 1, 5, 5}, {0, 0});
  EXPECT_EQ(canvas->Calls(), Strings({"1,1 1x1 -> 0,0 @191"}));
}

TEST(ImageCatalog, PartsAreCutToThePictureAndElementsKeepTheirOpacity) {
  std::unique_ptr<CSharedImage> image(ImageTest::MakeImage(10, 10));
  CImageCatalog catalog(2);
  catalog.SetImage(0, image.get(), nullptr);
  catalog.SetAlphaImage(1, image.get(), nullptr, 77);
  CCanvas canvas;
  // The part is cut to the picture, 10 x 2 pixels from (0, 8), while the target stays at (3, 4)
  // though the left edge moved by 5.
  catalog.DrawImagePart(0, *canvas, {-5, 8, 20, 20}, {3, 4});
  catalog.DrawImage(1, *canvas, {1, 2});
  catalog.DrawImagePart(1, *canvas, {20, 20, 5, 5}, {0, 0});  // outside: nothing
  catalog.DrawImage(2, *canvas, {0, 0});
  EXPECT_EQ(canvas->Calls(), Strings({"0,8 10x2 -> 3,4", "0,0 10x10 -> 1,2 @77"}));
  EXPECT_FALSE(catalog.HasAlpha(0));
  EXPECT_TRUE(catalog.HasAlpha(1));
  EXPECT_TRUE(catalog.HasAlpha(5));
  // The elements hold shared copies: the picture outlives its first holder.
  const HBITMAP handle = image->GetHandle();
  image.reset();
  EXPECT_EQ(catalog.GetImage(0).GetHandle(), handle);
  EXPECT_EQ(catalog.GetImage(0).GetShareCount(), 2);
}

TEST(ImageCatalog, SameImagesCountsAndSizes) {
  std::unique_ptr<CSharedImage> a(ImageTest::MakeImage(3, 4)), b(ImageTest::MakeImage(3, 4));
  CDynamicImageCatalog catalog(1);
  catalog.SetCount(4);
  catalog.SetImage(0, a.get(), nullptr);
  catalog.SetAlphaImage(1, a.get(), nullptr, 255);
  catalog.SetImage(2, b.get(), nullptr);
  catalog.SetImage(9, b.get(), nullptr);  // ignored
  // Sameness goes by the picture, not by the opacity; a and b are equal in size and still differ.
  EXPECT_TRUE(catalog.IsSameImage(0, 1));
  EXPECT_FALSE(catalog.IsSameImage(0, 2));
  EXPECT_FALSE(catalog.IsSameImage(0, 3));
  EXPECT_EQ(catalog.GetImageSize(2), Pollux::Core::C2DSize(3, 4));
  EXPECT_EQ(catalog.GetImageSize(3), Pollux::Core::C2DSize(0, 0));
  catalog.SetCount(1);
  EXPECT_EQ(b->GetShareCount(), 1);  // the dropped element let go
  // Growing again gives empty elements; the one dropped before does not return.
  catalog.SetCount(3);
  EXPECT_EQ(catalog.GetElement(2), nullptr);
}

TEST(ImageCatalog, SizesFollowThePictureTheImageHolds) {
  // An element keeps its picture's size; when the shared record lets the
  // picture go, the element draws and hits nothing.
  Pollux::Graphics::CSharedBitmapHandle* record =
      Pollux::Graphics::CSharedBitmapHandle::Create(GraphicsTest::MakeDib(4, 3, 32));
  CSharedImage image(record);
  // Gives up the share that came with Create; from here on the pointer is valid only because
  // others hold the record.
  record->Release();  // the image is the only holder
  CImageCatalog catalog(1);
  catalog.SetAlphaImage(0, &image, nullptr, 255);
  CCanvas canvas;
  catalog.DrawImage(0, *canvas, {1, 2});
  catalog.DrawBlended(0.0f, *canvas, {0, 0});
  EXPECT_EQ(canvas->Calls(), Strings({"0,0 4x3 -> 1,2 @255", "0,0 4x3 -> 0,0 @255"}));
  EXPECT_TRUE(catalog.HitTest(0, {3, 2}, 0.2f, {0, 0}));
  // Detach takes the bitmap out of the record, so the test must delete it itself. The element
  // still holds the record but finds no picture in it.
  HBITMAP taken = record->Detach();
  catalog.DrawImage(0, *canvas, {1, 2});
  catalog.DrawImagePart(0, *canvas, {0, 0, 2, 2}, {0, 0});
  catalog.DrawBlended(0.0f, *canvas, {0, 0});
  EXPECT_EQ(canvas->Calls().size(), 2u);
  EXPECT_EQ(catalog.GetImageSize(0), Pollux::Core::C2DSize(0, 0));
  EXPECT_FALSE(catalog.HitTest(0, {3, 2}, 0.2f, {0, 0}));
  DeleteObject(taken);
}

}  // namespace
