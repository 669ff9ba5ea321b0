#include "graphics/images/GraphicResourcesManager.h"

#include "graphics/images/ImageCatalog.h"
#include "graphics/images/ImageLoading.h"
#include "tests/graphics/images/support/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace std::string_literals;
using Pollux::Graphics::CGraphicResourcesManager;
using Pollux::Graphics::ISharedBitmap;
using Pollux::Graphics::ISharedImage;

namespace {

class GraphicResources : public ::testing::Test {
 protected:
  std::unique_ptr<ISharedImage> Get(const std::string& path, bool* hasAlpha = nullptr) {
    return std::unique_ptr<ISharedImage>(cache.GetImage(path.c_str(), hasAlpha));
  }
  // The bottom-up 32-bit pixel at (x, y) from the top.
  static uint32_t Pixel(const ISharedImage& image, int x, int y) {
    BITMAP description{};
    GetObjectA(image.GetHandle(), sizeof(description), &description);
    const auto* pixels = static_cast<const uint32_t*>(description.bmBits);
    return pixels[(description.bmHeight - 1 - y) * description.bmWidth + x];
  }

  ImageTest::CPictureFolder folder;
  CGraphicResourcesManager cache;
};

TEST_F(GraphicResources, APngNamedInCapitalsGoesToThePngReader) {
  const std::string png = ImageTest::SolidPng(2, 1, "\xC8\x64\x32\x80"s);
  bool hasAlpha = false;
  HBITMAP loaded = Pollux::Graphics::LoadImageFile(folder.Write("picture.PNG", png).c_str(), &hasAlpha);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(hasAlpha);
  DeleteObject(loaded);
  // The same bytes under another extension go to the system loader, which
  // reads no PNG.
  EXPECT_EQ(Pollux::Graphics::LoadImageFile(folder.Write("picture.bmp", png).c_str(), &hasAlpha), nullptr);
  EXPECT_FALSE(hasAlpha);
}

TEST_F(GraphicResources, AMissingFileGivesNullAndNoAlphaAndStaysRememberedUntilCleared) {
  bool hasAlpha = true;
  EXPECT_EQ(Get(folder.Path("late.png"), &hasAlpha), nullptr);
  EXPECT_FALSE(hasAlpha);
  EXPECT_EQ(Get(""), nullptr);
  folder.Write("late.png", ImageTest::SolidPng(1, 1, "\x01\x02\x03"s));
  EXPECT_EQ(Get(folder.Path("late.png")), nullptr);
  cache.Clear(true);
  EXPECT_NE(Get(folder.Path("late.png")), nullptr);
}

TEST_F(GraphicResources, EqualPathsShareOneDecodedPicture) {
  const std::string path = folder.Write("shared.png", ImageTest::SolidPng(3, 2, "\x10\x20\x30\x80"s));
  bool firstAlpha = false, secondAlpha = false;
  auto first = Get(path, &firstAlpha);
  folder.Remove("shared.png");  // a second decode would fail now
  auto second = Get(path, &secondAlpha);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetHandle(), second->GetHandle());
  EXPECT_EQ(first->GetShareCount(), 3);  // both results and the cache's holder
  EXPECT_TRUE(firstAlpha);
  EXPECT_TRUE(secondAlpha);
}

TEST_F(GraphicResources, PathsInOtherLetterCaseAreOtherEntries) {
  const std::string path = folder.Write("case.png", ImageTest::SolidPng(1, 1, "\x01\x02\x03"s));
  auto lower = Get(path);
  std::string upper = path;
  upper.replace(upper.size() - 8, 8, "CASE.png");
  auto other = Get(upper);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(lower->GetShareCount(), 2);
  if (other) {
    EXPECT_NE(other->GetHandle(), lower->GetHandle());
  }
}

TEST_F(GraphicResources, MaskedImagesTakeTheMasksBrightnessAsOpacity) {
  const std::string image = folder.Write("image.png", ImageTest::SolidPng(3, 1, "\xC8\x64\x32"s));
  ImageFileTest::PngPicture picture;
  picture.width = 3;
  picture.colorType = PNG_COLOR_TYPE_RGB;
  picture.rows = {"\xFF\xFF\xFF\x00\x00\x00\x80\x80\x80"s};
  const std::string mask = folder.Write("mask.png", ImageFileTest::MakePng(picture));
  bool hasAlpha = false;
  std::unique_ptr<ISharedImage> masked(cache.GetMaskedImage(image.c_str(), mask.c_str(), &hasAlpha));
  ASSERT_NE(masked, nullptr);
  EXPECT_TRUE(hasAlpha);
  EXPECT_EQ(Pixel(*masked, 0, 0), 0xFFC86432u);  // white: opaque
  EXPECT_EQ(Pixel(*masked, 1, 0), 0x00000000u);  // black: transparent
  EXPECT_EQ(Pixel(*masked, 2, 0), 0x80643219u);  // grey 128: 128, premultiplied
  std::unique_ptr<ISharedImage> again(cache.GetMaskedImage(image.c_str(), mask.c_str()));
  EXPECT_EQ(again->GetHandle(), masked->GetHandle());
}

TEST_F(GraphicResources, WithoutAUsableMaskTheMaskedImageIsThePlainOne) {
  const std::string image = folder.Write("image.png", ImageTest::SolidPng(2, 2, "\x01\x02\x03"s));
  auto plain = Get(image);
  for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
    bool hasAlpha = true;
    std::unique_ptr<ISharedImage> same(cache.GetMaskedImage(image.c_str(), empty, &hasAlpha));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetHandle(), plain->GetHandle());
    EXPECT_FALSE(hasAlpha);
  }
  const std::string mask = folder.Path("mask.png");
  std::unique_ptr<ISharedImage> fallback(cache.GetMaskedImage(image.c_str(), mask.c_str()));
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->GetHandle(), plain->GetHandle());
  // Nothing was stored under the combined key: the cache holds the picture
  // once, under its own path.
  EXPECT_EQ(plain->GetShareCount(), 3);
}

TEST_F(GraphicResources, ClearWithoutAllKeepsOnlyPicturesStillHeld) {
  const std::string held = folder.Write("held.png", ImageTest::SolidPng(1, 1, "\x01\x02\x03"s));
  const std::string dropped = folder.Write("dropped.png", ImageTest::SolidPng(1, 1, "\x01\x02\x03"s));
  auto shown = Get(held);
  Get(dropped).reset();
  folder.Remove("held.png");
  folder.Remove("dropped.png");
  cache.Clear(false);
  auto again = Get(held);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetHandle(), shown->GetHandle());
  EXPECT_EQ(Get(dropped), nullptr);  // reloaded from a file that is gone
  cache.Clear(true);
  EXPECT_EQ(shown->GetShareCount(), 2);  // the cache let go of its holder
}

TEST_F(GraphicResources, HitTestMasksFromPicturesAndFromAlpha) {
  ImageFileTest::PngPicture picture;
  picture.width = 2;
  picture.colorType = PNG_COLOR_TYPE_RGBA;
  picture.rows = {"\xFF\xFF\xFF\xFF\x00\x00\x00\x00"s};
  const std::string path = folder.Write("half.png", ImageFileTest::MakePng(picture));
  const std::string opaque = folder.Write("opaque.png", ImageTest::SolidPng(2, 1, "\x01\x02\x03"s));
  std::unique_ptr<ISharedBitmap> fromAlpha(cache.GetAlphaMask(path.c_str()));
  std::unique_ptr<ISharedBitmap> fromPicture(cache.GetBitmap(path.c_str()));
  ASSERT_TRUE(fromAlpha && fromPicture);
  EXPECT_EQ(fromAlpha->GetBitsPerPixel(), 1);
  EXPECT_EQ(fromPicture->GetBitsPerPixel(), 1);
  Pollux::Graphics::CImageCatalog catalog(1);
  std::unique_ptr<ISharedImage> image(cache.GetImage(path.c_str()));
  for (const ISharedBitmap* mask : {fromAlpha.get(), fromPicture.get()}) {
    catalog.SetImage(0, image.get(), mask);
    EXPECT_TRUE(catalog.HitTest(0, {0, 0}, 0.2f, {0, 0}));
    EXPECT_FALSE(catalog.HitTest(0, {1, 0}, 0.2f, {0, 0}));
  }
  std::unique_ptr<ISharedBitmap> again(cache.GetAlphaMask(path.c_str()));
  EXPECT_EQ(again->GetHandle(), fromAlpha->GetHandle());
  EXPECT_EQ(cache.GetAlphaMask(opaque.c_str()), nullptr);
  EXPECT_EQ(cache.GetBitmap(folder.Path("none.png").c_str()), nullptr);
}

}  // namespace
