/*
 * Exercises the cache of shared pictures with files written to a folder. The first request for a
 * path decodes the file, later ones hand out another holder of the same bitmap, and a missing file
 * is remembered until the cache is cleared. Equal handles show that two results are one picture,
 * and share counts show how many still hold it. Several tests create or delete a file between
 * requests, so that an answer from the cache differs from a fresh read. The last tests pass a
 * CPictureBudget, which adds up the bytes of the pictures taken through it and counts refusals.
 */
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
  // The cache gives out a raw pointer that the caller must delete; the wrapper does so, and a
  // failed request becomes an empty unique_ptr that compares equal to nullptr.
  std::unique_ptr<ISharedImage> Get(const std::string& path, bool* hasAlpha = nullptr) {
    return std::unique_ptr<ISharedImage>(cache.GetImage(path.c_str(), hasAlpha));
  }
  // The bottom-up 32-bit pixel at (x, y) from the top.
  static uint32_t Pixel(const ISharedImage& image, int x, int y) {
    BITMAP description{};
    GetObjectA(image.GetHandle(), sizeof(description), &description);
    const auto* pixels = static_cast<const uint32_t*>(description.bmBits);
    // The top row is the last in memory: in a picture 2 high, y = 0 reads row 1. This needs a
    // 32-bit DIB section, as bmBits is null for other bitmaps and the index assumes rows without
    // padding.
    return pixels[(description.bmHeight - 1 - y) * description.bmWidth + x];
  }

  ImageTest::CPictureFolder folder;
  CGraphicResourcesManager cache;
};

// The extension picks the reader, here in capitals, and not the file's content.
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
  // The file exists from here on, yet the next request still fails: the first miss is kept under
  // this path until Clear(true).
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
  // The holders are lower and the cache. Had the second request found the same entry, the count
  // would be 3.
  EXPECT_EQ(lower->GetShareCount(), 2);
  // Whether the other spelling opens the file depends on the file system, so both outcomes are
  // allowed.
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
  // The combination is cached too, so a second request for the same two paths brings the same
  // bitmap.
  std::unique_ptr<ISharedImage> again(cache.GetMaskedImage(image.c_str(), mask.c_str()));
  EXPECT_EQ(again->GetHandle(), masked->GetHandle());
}

TEST_F(GraphicResources, WithoutAUsableMaskTheMaskedImageIsThePlainOne) {
  const std::string image = folder.Write("image.png", ImageTest::SolidPng(2, 2, "\x01\x02\x03"s));
  auto plain = Get(image);
  // A null and an empty mask path mean no mask; a path to a file that does not exist, tried below,
  // falls back the same way.
  for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
    bool hasAlpha = true;
    std::unique_ptr<ISharedImage> same(cache.GetMaskedImage(image.c_str(), empty, &hasAlpha));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetHandle(), plain->GetHandle());
    EXPECT_FALSE(hasAlpha);
  }
  const std::string mask = folder.Path("mask.png");
  // With this one, plain and the cache make the three holders counted at the end; each same is
  // gone with its turn of the loop.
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
  // Deletes the result at once, which leaves the cache as the only holder of this picture.
  Get(dropped).reset();
  // With both files gone, a request can succeed only from the cache.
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

// GetAlphaMask makes its 1-bit mask from the picture's opacity, GetBitmap from the picture itself.
// The left pixel is opaque white and the right one transparent black, so with either mask the left
// is hit and the right is not. A picture without alpha gives no alpha mask.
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

// ------------------------------------------------------------ picture budget

using Pollux::Graphics::CPictureBudget;

// 8 x 8 pictures of 32 bits: 256 bytes each.
constexpr uint64_t kPictureBytes = 8 * 8 * 4;

TEST_F(GraphicResources, ABudgetCountsEachPictureOnceAndRefusesOnesThatWouldPassIt) {
  std::string png[4];
  for (int i = 0; i < 4; ++i)
    png[i] = folder.Write("p" + std::to_string(i) + ".png", ImageTest::SolidPng(8, 8, "\x01\x02\x03"s));
  CPictureBudget budget(3 * kPictureBytes);
  std::unique_ptr<ISharedImage> shown[3];
  for (int i = 0; i < 3; ++i) shown[i].reset(cache.GetImage(png[i].c_str(), nullptr, &budget));
  // Already counted in this budget through shown[0], so it adds nothing and is not refused
  // although the budget is full.
  std::unique_ptr<ISharedImage> shared(cache.GetImage(png[0].c_str(), nullptr, &budget));
  ASSERT_TRUE(shown[0] && shown[1] && shown[2] && shared);
  EXPECT_EQ(budget.GetUsed(), 3 * kPictureBytes) << "a picture named twice counts once";
  EXPECT_EQ(budget.GetRefusals(), 0);

  // The fourth is refused, again at once when named again, and neither kept
  // nor remembered as broken: a skin with room loads it.
  EXPECT_EQ(cache.GetImage(png[3].c_str(), nullptr, &budget), nullptr);
  EXPECT_EQ(cache.GetImage(png[3].c_str(), nullptr, &budget), nullptr);
  EXPECT_EQ(budget.GetRefusals(), 2);
  EXPECT_EQ(budget.GetUsed(), 3 * kPictureBytes);
  // The next picture fits exactly, 256 of 256 bytes: only one that would pass the limit is
  // refused.
  CPictureBudget other(kPictureBytes);
  std::unique_ptr<ISharedImage> elsewhere(cache.GetImage(png[3].c_str(), nullptr, &other));
  ASSERT_NE(elsewhere, nullptr);
  EXPECT_EQ(elsewhere->GetShareCount(), 2) << "kept once loaded";
  // A picture the cache holds already counts for each budget that takes it.
  EXPECT_EQ(cache.GetImage(png[0].c_str(), nullptr, &other), nullptr);

  // A bitmap file tells its size only once decoded: decoded, then refused.
  Tests::BmpPicture bmp;
  bmp.width = 8;
  bmp.height = 8;
  // The file has 24-bit pixels, which become 32-bit ones when loaded, so this picture too needs
  // 256 bytes.
  for (int y = 0; y < 8; ++y) bmp.rows.push_back(Tests::PixelBytes(std::vector<uint32_t>(8, 0x336699), 3));
  const std::string bitmapFile = folder.Write("b.bmp", Tests::MakeBmp(bmp));
  EXPECT_EQ(cache.GetImage(bitmapFile.c_str(), nullptr, &budget), nullptr);
  EXPECT_EQ(budget.GetRefusals(), 3);
  // Loads without a budget, so the refusal was not remembered as a broken file.
  EXPECT_NE(std::unique_ptr<ISharedImage>(cache.GetImage(bitmapFile.c_str())), nullptr);

  // A new skin's budget of the same limit starts from nothing.
  CPictureBudget next(budget.GetLimit());
  std::unique_ptr<ISharedImage> again(cache.GetImage(png[3].c_str(), nullptr, &next));
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(next.GetUsed(), kPictureBytes);
  EXPECT_EQ(next.GetRefusals(), 0);
}

TEST_F(GraphicResources, APngDeclaringMoreThanTheBudgetLeftIsRefusedUndecoded) {
  // The signature and a header chunk declaring 8192 x 8192, no picture data
  // after: decoding it would fail as a broken file, not as a refusal.
  const std::string whole = ImageTest::SolidPng(1, 1, "\x01\x02\x03"s);
  // 33 bytes are the signature and the whole header chunk; the width is at offset 16, the height
  // at 20.
  std::string header = whole.substr(0, 33);
  header.replace(16, 8, "\x00\x00\x20\x00\x00\x00\x20\x00"s);
  // The checksum covers the chunk's 4 type bytes and 13 data bytes, from offset 12, and is stored
  // at 29 with the high byte first. Without renewing it the header would be damaged, and the test
  // would no longer be about the size alone.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(header.data() + 12), 17);
  for (int i = 0; i < 4; ++i) header[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  const std::string path = folder.Write("large.png", header);
  // 8192 * 8192 * 4 bytes are 256 MiB, 1 MiB more than this budget.
  CPictureBudget budget(uint64_t{255} << 20);
  EXPECT_EQ(cache.GetImage(path.c_str(), nullptr, &budget), nullptr);
  EXPECT_EQ(budget.GetRefusals(), 1);
  // 256 MiB fit the default budget: decoding is tried, and fails.
  CPictureBudget roomy;
  EXPECT_EQ(cache.GetImage(path.c_str(), nullptr, &roomy), nullptr);
  EXPECT_EQ(roomy.GetRefusals(), 0);
}

TEST_F(GraphicResources, MaskedPicturesAndHitTestMasksCountWhatTheyMake) {
  ImageFileTest::PngPicture half;
  half.width = 8;
  half.height = 8;
  half.colorType = PNG_COLOR_TYPE_RGBA;
  // Each row has 4 opaque white pixels and 4 transparent ones; the picture needs real alpha, as
  // GetAlphaMask gives null for an opaque one.
  half.rows.assign(8, std::string(16, '\xFF') + std::string(16, '\x00'));
  const std::string image = folder.Write("image.png", ImageFileTest::MakePng(half));
  const std::string mask = folder.Write("mask.png", ImageTest::SolidPng(8, 8, "\x80\x80\x80"s));
  // A 1-bit 8 x 8 mask: rows of 4 bytes.
  const uint64_t maskBytes = 8 * 4;

  // 3 * 256 + 32 = 800 bytes, used up to the last one by the masked picture and the hit-test mask.
  CPictureBudget budget(3 * kPictureBytes + maskBytes);
  std::unique_ptr<ISharedImage> masked(cache.GetMaskedImage(image.c_str(), mask.c_str(), nullptr, &budget));
  ASSERT_NE(masked, nullptr);
  EXPECT_EQ(budget.GetUsed(), 3 * kPictureBytes) << "the picture, its mask and their combination";
  std::unique_ptr<ISharedBitmap> hit(cache.GetAlphaMask(image.c_str(), &budget));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(budget.GetUsed(), 3 * kPictureBytes + maskBytes);
  EXPECT_EQ(cache.GetBitmap(mask.c_str(), &budget), nullptr) << "the budget is spent";
  EXPECT_EQ(budget.GetRefusals(), 1);

  // Without room for the combination, the masked picture is refused.
  CPictureBudget tight(2 * kPictureBytes);
  // A cache of its own, so that nothing comes from the pictures loaded above.
  Pollux::Graphics::CGraphicResourcesManager fresh;
  // The picture and its mask fit, 512 bytes, and stay counted; their combination would need 256
  // more.
  EXPECT_EQ(fresh.GetMaskedImage(image.c_str(), mask.c_str(), nullptr, &tight), nullptr);
  EXPECT_EQ(tight.GetRefusals(), 1);
  EXPECT_EQ(tight.GetUsed(), 2 * kPictureBytes);
}

}  // namespace
