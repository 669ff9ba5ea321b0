// Merging a mask's brightness into a picture as its premultiplied opacity:
// the merge pixel by pixel, what it refuses, and a masked picture drawn at
// an opacity.
#include "graphics/images/MaskPictures.h"

#include "graphics/bitmaps/Bitmap.h"
#include "tests/graphics/images/support/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using Pollux::Graphics::CDIBBitmap;
using Pollux::Graphics::CreateAlphaMaskedBitmap;
using Pollux::Graphics::CSharedBitmap;
using Pollux::Graphics::CSharedImage;
using Pollux::Graphics::ISharedBitmap;
using Pollux::Graphics::ISharedImage;
using Pollux::Graphics::MergeAlphaMask;

namespace {

// A 32-bit bitmap holding the pixels (0xAARRGGBB) in memory order.
CSharedBitmap* Pixels(const std::vector<uint32_t>& values) {
  void* bits = nullptr;
  HBITMAP bitmap = GraphicsTest::MakeDib(static_cast<int>(values.size()), 1, 32, &bits);
  auto* pixels = static_cast<uint32_t*>(bits);
  for (size_t i = 0; i < values.size(); ++i) pixels[i] = values[i];
  return new CSharedBitmap(bitmap);
}

std::vector<uint32_t> PixelsOf(HBITMAP bitmap) {
  BITMAP description{};
  GetObjectA(bitmap, sizeof(description), &description);
  const auto* pixels = static_cast<const uint32_t*>(description.bmBits);
  return std::vector<uint32_t>(pixels, pixels + description.bmWidth * description.bmHeight);
}

TEST(MaskPictures, TheMasksLevelBecomesThePremultipliedOpacity) {
  struct Case {
    uint32_t colour;
    uint32_t mask;  // only its colour bytes count
    uint32_t merged;
  };
  const Case cases[] = {
      {0xFFC86432, 0xFFFFFFFF, 0xFFC86432},  // white: opaque
      {0xFFC86432, 0xFF000000, 0x00000000},  // black: transparent
      {0xFFC86432, 0x00808080, 0x80643219},  // grey 128, whatever the mask's alpha
      {0xFFC86432, 0xFF00FF00, 0x7F633118},  // green weighs twice: (0 + 510 + 0) / 4 = 127
      {0xFFC86432, 0xFFFF0000, 0x3F31180C},  // red alone: 255 / 4 = 63
      {0x40302010, 0xFFFFFFFF, 0xFF302010},  // the colour's own alpha is replaced
  };
  std::vector<uint32_t> colours, masks, expected;
  for (const Case& c : cases) {
    colours.push_back(c.colour);
    masks.push_back(c.mask);
    expected.push_back(c.merged);
  }
  std::unique_ptr<CSharedBitmap> colour(Pixels(colours)), mask(Pixels(masks));
  std::unique_ptr<ISharedBitmap> merged(MergeAlphaMask(*colour, *mask));
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetBitsPerPixel(), 32);
  EXPECT_EQ(PixelsOf(merged->GetHandle()), expected);
  // The inputs are left as they were.
  EXPECT_EQ(PixelsOf(colour->GetHandle()), colours);
}

TEST(MaskPictures, OnlyTwo32BitBitmapsOfOneSizeMerge) {
  std::unique_ptr<CSharedBitmap> two(Pixels({0xFFFFFFFF, 0xFFFFFFFF})), three(Pixels({0, 0, 0}));
  CDIBBitmap grey(Pollux::Core::C2DSize(2, 1), 8), empty(Pollux::Core::C2DSize(0, 0), 32);
  EXPECT_EQ(MergeAlphaMask(*two, *three), nullptr);
  EXPECT_EQ(MergeAlphaMask(*three, *two), nullptr);
  EXPECT_EQ(MergeAlphaMask(grey, *two), nullptr);
  EXPECT_EQ(MergeAlphaMask(*two, grey), nullptr);
  EXPECT_EQ(MergeAlphaMask(empty, empty), nullptr);
}

// A 24-bit picture of one colour (blue, green, red bytes).
CSharedImage* Picture24(int width, const uint8_t (&bgr)[3]) {
  void* bits = nullptr;
  HBITMAP bitmap = GraphicsTest::MakeDib(width, 1, 24, &bits);
  for (int x = 0; x < width; ++x)
    for (int c = 0; c < 3; ++c) static_cast<uint8_t*>(bits)[3 * x + c] = bgr[c];
  return new CSharedImage(bitmap);
}

TEST(MaskPictures, AMaskedPictureDrawsBothPicturesAtTheOpacityBeforeMerging) {
  std::unique_ptr<CSharedImage> mask(ImageTest::MakeImage(2, 1, 0xFFFFFFFF));
  // The same colour, premultiplied opaque in 32 bits and without alpha in 24.
  std::unique_ptr<CSharedImage> images[] = {std::unique_ptr<CSharedImage>(ImageTest::MakeImage(2, 1, 0xFFC86432)),
                                            std::unique_ptr<CSharedImage>(Picture24(2, {0x32, 0x64, 0xC8}))};
  struct Case {
    uint32_t opacity;
    uint32_t pixel;
  };
  for (const auto& image : images) {
    // At 128 the picture becomes 0x80643219 and the white mask level 128,
    // which scales it once more.
    for (const Case& c : {Case{255, 0xFFC86432}, Case{128, 0x8032190C}, Case{0, 0}}) {
      SCOPED_TRACE(testing::Message() << image->GetBitsPerPixel() << " bits at " << c.opacity);
      std::unique_ptr<ISharedImage> masked(CreateAlphaMaskedBitmap(*image, *mask, c.opacity));
      ASSERT_NE(masked, nullptr);
      EXPECT_EQ(masked->GetSize(), image->GetSize());
      EXPECT_EQ(PixelsOf(masked->GetHandle()), std::vector<uint32_t>(2, c.pixel));
    }
  }
  std::unique_ptr<CSharedImage> none(new CSharedImage(static_cast<HBITMAP>(nullptr)));
  EXPECT_EQ(CreateAlphaMaskedBitmap(*none, *mask, 255), nullptr);
  EXPECT_EQ(CreateAlphaMaskedBitmap(*images[0], *none, 255), nullptr);
}

}  // namespace
