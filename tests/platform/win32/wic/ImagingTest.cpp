/*
 * Drives WIC bitmaps, scalers and flip-rotators through a factory and compares the pixels they
 * hand back with values worked out by hand. A picture usually starts as a GDI bitmap, becomes a
 * WIC bitmap, passes through further objects and is read with CopyPixels. The fixture counts live
 * imaging objects before it makes the factory and expects the same count after releasing it, so a
 * reference a test forgets makes that test fail. Failures scripted through the test driver stay in
 * force until cleared, which teardown does before anything else. The last test calls the scaling
 * routine directly, without COM.
 */
#include "tests/platform/win32/gdi/GdiTestSupport.h"

#include <objbase.h>
#include <wincodec.h>

#include "testdriver/Imaging.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Pixels = std::vector<uint32_t>;  // 0xAARRGGBB, rows top-down

// Releases what it holds at the end of a test.
template <class Interface>
class Held {
 public:
  Held() = default;
  // Runs when the test body ends, which is before TearDown counts the objects still alive.
  ~Held() {
    if (m_object) m_object->Release();
  }
  // A copy would release the same reference a second time.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  // Gives the address of the inner pointer, so a holder can be passed as a COM out-parameter.
  // Writing *&held = pointer takes over a reference without adding one. Nothing already held is
  // released here, so the holder must still be empty.
  Interface** operator&() { return &m_object; }
  Interface* operator->() const { return m_object; }
  Interface* get() const { return m_object; }

 private:
  Interface* m_object = nullptr;
};

// COM for the test's thread, a factory, and no imaging object left behind.
class Imaging : public ::testing::Test {
 protected:
  void SetUp() override {
    // S_OK rather than S_FALSE means COM was not yet open on this thread; CoUninitialize in
    // TearDown balances this call.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    // Taken before the factory exists, so the factory too must be gone when TearDown compares.
    m_objects = Win32TestDriver::CountImagingObjects();
    ASSERT_EQ(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
  }
  void TearDown() override {
    // A test may end with a failure still scripted, as the CopyPixels test does; without this it
    // would carry over into the next test.
    Win32TestDriver::ClearImagingFailures();
    factory->Release();
    for (HBITMAP bitmap : m_bitmaps) DeleteObject(bitmap);
    // The factory is released by now and the test's holders are destroyed, so a higher count means
    // a reference was leaked.
    EXPECT_EQ(Win32TestDriver::CountImagingObjects(), m_objects);
    CoUninitialize();
  }

  // A bottom-up 32-bit DIB section holding the pixels (given top-down).
  HBITMAP Dib32(int width, int height, const Pixels& pixels) {
    void* memory = nullptr;
    HBITMAP bitmap = GdiTest::MakeDib(width, height, 32, &memory);
    auto* rows = static_cast<uint32_t*>(memory);
    for (int y = 0; y < height; ++y) {
      // Row y goes to row height - 1 - y: in a 4 x 2 picture, pixel (2, 0) lands at index 1 * 4 +
      // 2 = 6. Rows of 32-bit pixels need no padding, so width is also the step between rows.
      for (int x = 0; x < width; ++x) rows[(height - 1 - y) * width + x] = pixels[y * width + x];
    }
    // TearDown deletes it; a test must not delete it as well.
    m_bitmaps.push_back(bitmap);
    return bitmap;
  }

  // The caller owns the returned reference and must release it or put it into a Held.
  IWICBitmap* FromDib(HBITMAP bitmap, WICBitmapAlphaChannelOption option = WICBitmapUsePremultipliedAlpha) {
    IWICBitmap* result = nullptr;
    EXPECT_EQ(factory->CreateBitmapFromHBITMAP(bitmap, nullptr, option, &result), S_OK);
    return result;
  }

  // Every pixel of a 32-bit source, top-down.
  static Pixels Read32(IWICBitmapSource* source) {
    UINT width = 0, height = 0;
    EXPECT_EQ(source->GetSize(&width, &height), S_OK);
    // The filler makes pixels that CopyPixels leaves unwritten show up in the comparison.
    Pixels pixels(width * height, 0xDEADBEEF);
    // A null rectangle asks for the whole picture. The rows are packed, width * 4 bytes apart, so
    // the result can be indexed as y * width + x.
    EXPECT_EQ(source->CopyPixels(nullptr, width * 4, width * height * 4, reinterpret_cast<BYTE*>(pixels.data())),
              S_OK);
    return pixels;
  }

  // The picture scaled to width x height in one mode, read back.
  Pixels Scaled(HBITMAP bitmap, UINT width, UINT height, WICBitmapInterpolationMode mode) {
    Held<IWICBitmap> source;
    *&source = FromDib(bitmap);
    Held<IWICBitmapScaler> scaler;
    EXPECT_EQ(factory->CreateBitmapScaler(&scaler), S_OK);
    EXPECT_EQ(scaler->Initialize(source.get(), width, height, mode), S_OK);
    // The pixels are copied out before the scaler and its source are released on return.
    return Read32(scaler.get());
  }

  IWICImagingFactory* factory = nullptr;

 private:
  int m_objects = 0;
  // Holds just what Dib32 makes. Bitmaps a test gets straight from GdiTest::MakeDib are deleted by
  // that test.
  std::vector<HBITMAP> m_bitmaps;
};

// Each pixel of a width x height picture as a factor x factor block.
Pixels Blocks(const Pixels& pixels, int width, int height, int factor) {
  // Integer division picks the source pixel: with factor 2, output columns 0 and 1 read column 0,
  // and columns 2 and 3 read column 1.
  Pixels result;
  for (int y = 0; y < height * factor; ++y)
    for (int x = 0; x < width * factor; ++x) result.push_back(pixels[(y / factor) * width + x / factor]);
  return result;
}

// One row of the scaling table. The source must hold sourceWidth * sourceHeight pixels and
// expected width * height, both top-down.
struct ScaleCase {
  const char* name;
  int sourceWidth, sourceHeight;
  Pixels source;
  UINT width, height;
  WICBitmapInterpolationMode mode;
  Pixels expected;
};

}  // namespace

TEST_F(Imaging, ScalingWeighsSourcePixelsByMode) {
  // Premultiplied pixels; each byte is averaged on its own.
  const Pixels block4x4 = {0x40102030, 0x80204060, 0x10000000, 0x30000000,  //
                           0xC0306090, 0xFF4080C0, 0x50000000, 0x70000000,  //
                           0x04040404, 0x08080808, 0xFFFFFFFF, 0xFFFFFFFF,  //
                           0x0C0C0C0C, 0x10101010, 0x01010101, 0x03030303};
  const Pixels block2x2 = {0x10203040, 0x50607080, 0x00000000, 0xFF8040FF};
  // Nearest neighbour from 4 to 2 has its centres at 1.0 and 3.0, on the edge between two pixels,
  // and takes the later one: columns and rows 1 and 3. Linear from 2 to 4 has its centres at
  // -0.25, 0.25, 0.75 and 1.25 in source pixels. The outer two are held at the edge pixels, and
  // the inner two give a quarter and three quarters of 0x80, which is 0x20 and 0x60.
  const ScaleCase cases[] = {
      // Fant averages whole blocks when reducing ...
      {"fant 4x4 to 2x2", 4, 4, block4x4, 2, 2, WICBitmapInterpolationModeFant,
       {0xA0285078, 0x40000000, 0x0A0A0A0A, 0x81818181}},
      // ... repeats pixels when enlarging ...
      {"fant 2x2 to 4x4", 2, 2, block2x2, 4, 4, WICBitmapInterpolationModeFant,
       {0x10203040, 0x10203040, 0x50607080, 0x50607080, 0x10203040, 0x10203040, 0x50607080, 0x50607080,
        0x00000000, 0x00000000, 0xFF8040FF, 0xFF8040FF, 0x00000000, 0x00000000, 0xFF8040FF, 0xFF8040FF}},
      {"fant 4x4 to 8x8", 4, 4, block4x4, 8, 8, WICBitmapInterpolationModeFant, Blocks(block4x4, 4, 4, 2)},
      // ... and weighs a pixel by the part of it a footprint covers: the
      // middle one counts half into each side, (2a + b) / 3 and (b + 2c) / 3.
      {"fant 3x1 to 2x1", 3, 1, {0x30060300, 0x0C0C0603, 0xFF600C09}, 2, 1, WICBitmapInterpolationModeFant,
       {0x24080401, 0xAE440A07}},
      // Nearest neighbour takes the pixel under each centre.
      {"nearest 4x4 to 2x2", 4, 4, block4x4, 2, 2, WICBitmapInterpolationModeNearestNeighbor,
       {0xFF4080C0, 0x70000000, 0x10101010, 0x03030303}},
      // Linear: centres a quarter into the neighbour, edges held.
      {"linear 2x1 to 4x1", 2, 1, {0x00000000, 0x80808080}, 4, 1, WICBitmapInterpolationModeLinear,
       {0x00000000, 0x20202020, 0x60606060, 0x80808080}},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Scaled(Dib32(c.sourceWidth, c.sourceHeight, c.source), c.width, c.height, c.mode), c.expected);
  }
}

TEST_F(Imaging, ThePartScaledAndFlippedLandsUprightInBottomUpRows) {
  // A 4 x 2 picture whose right half is taken and enlarged to 4 x 4.
  HBITMAP bitmap = Dib32(4, 2, {0x01010101, 0x02020202, 0x11111111, 0x22222222,  //
                                0x03030303, 0x04040404, 0x33333333, 0x44444444});
  Held<IWICBitmap> whole, part;
  *&whole = FromDib(bitmap);
  // The rectangle is x, y, width, height: columns 2 and 3 of both rows, so 0x11.. and 0x22.. above
  // 0x33.. and 0x44...
  ASSERT_EQ(factory->CreateBitmapFromSourceRect(whole.get(), 2, 0, 2, 2, &part), S_OK);
  Held<IWICBitmapScaler> scaler;
  ASSERT_EQ(factory->CreateBitmapScaler(&scaler), S_OK);
  ASSERT_EQ(scaler->Initialize(part.get(), 4, 4, WICBitmapInterpolationModeFant), S_OK);
  Held<IWICBitmapFlipRotator> flip;
  ASSERT_EQ(factory->CreateBitmapFlipRotator(&flip), S_OK);
  ASSERT_EQ(flip->Initialize(scaler.get(), WICBitmapTransformFlipVertical), S_OK);

  // Copied straight into a bottom-up DIB section's memory.
  GdiTest::Canvas target(4, 4);
  // The flip delivers the picture's bottom row first, and the first row in the section's memory is
  // its bottom row. The two reversals cancel out and the picture stands upright. The sizes are 4
  // pixels * 4 bytes = 16 a row, and 64 for four rows.
  ASSERT_EQ(flip->CopyPixels(nullptr, 16, 64, static_cast<BYTE*>(target.memory)), S_OK);
  const uint32_t expected[4][4] = {{0x11111111, 0x11111111, 0x22222222, 0x22222222},
                                   {0x11111111, 0x11111111, 0x22222222, 0x22222222},
                                   {0x33333333, 0x33333333, 0x44444444, 0x44444444},
                                   {0x33333333, 0x33333333, 0x44444444, 0x44444444}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target.Pixel32(x, y), expected[y][x]) << x << "," << y;
  }

  // A part of the flipped picture: rows 1 and 2, columns 1 to 3, flipped back.
  Pixels inner(6, 0);
  // Given as x, y, width, height in the flipped picture, whose rows 0 and 1 are 33 33 44 44 and
  // rows 2 and 3 are 11 11 22 22. Row 1 therefore gives 33 44 44 and row 2 gives 11 22 22.
  const WICRect rows = {1, 1, 3, 2};
  ASSERT_EQ(flip->CopyPixels(&rows, 12, 24, reinterpret_cast<BYTE*>(inner.data())), S_OK);
  EXPECT_EQ(inner, Pixels({0x33333333, 0x44444444, 0x44444444, 0x11111111, 0x22222222, 0x22222222}));
}

TEST_F(Imaging, BitmapsFromGdiKeepTheirDepthAndRows) {
  HBITMAP dib32 = Dib32(1, 1, {0x80402010});
  struct FormatCase {
    const char* name;
    WICBitmapAlphaChannelOption option;
    const WICPixelFormatGUID& format;
  };
  const FormatCase options[] = {{"premultiplied", WICBitmapUsePremultipliedAlpha, GUID_WICPixelFormat32bppPBGRA},
                                {"alpha", WICBitmapUseAlpha, GUID_WICPixelFormat32bppBGRA},
                                {"no alpha", WICBitmapIgnoreAlpha, GUID_WICPixelFormat32bppBGR}};
  for (const FormatCase& c : options) {
    SCOPED_TRACE(c.name);
    Held<IWICBitmap> bitmap;
    *&bitmap = FromDib(dib32, c.option);
    WICPixelFormatGUID format;
    ASSERT_EQ(bitmap->GetPixelFormat(&format), S_OK);
    EXPECT_TRUE(format == c.format);
    // The alpha option changes the reported format, not the stored bytes: even with alpha ignored,
    // the 0x80 comes back.
    EXPECT_EQ(Read32(bitmap.get()), Pixels{0x80402010});
  }

  // 24 and 16 bits as stored, rows from the top.
  void* memory = nullptr;
  HBITMAP dib24 = GdiTest::MakeDib(2, 2, 24, &memory);
  auto* bytes = static_cast<uint8_t*>(memory);  // bottom row first, rows of 8 bytes
  // Two 24-bit pixels take 6 bytes, and DIB rows are padded to a multiple of 4, hence the two
  // zeros after each row. The top row is the second one in memory, 7 to 12.
  const uint8_t rows24[16] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  std::copy(rows24, rows24 + 16, bytes);
  Held<IWICBitmap> bitmap24;
  ASSERT_EQ(factory->CreateBitmapFromHBITMAP(dib24, nullptr, WICBitmapUsePremultipliedAlpha, &bitmap24), S_OK);
  WICPixelFormatGUID format;
  ASSERT_EQ(bitmap24->GetPixelFormat(&format), S_OK);
  EXPECT_TRUE(format == GUID_WICPixelFormat24bppBGR);
  uint8_t top[6] = {};
  const WICRect topRow = {0, 0, 2, 1};
  // A stride of 6 is enough here: the caller's rows need not carry the padding of the DIB's 8-byte
  // rows.
  ASSERT_EQ(bitmap24->CopyPixels(&topRow, 6, 6, top), S_OK);
  EXPECT_EQ(std::vector<uint8_t>(top, top + 6), std::vector<uint8_t>({7, 8, 9, 10, 11, 12}));
  DeleteObject(dib24);

  // 1 bit: an odd part of a row arrives from the high bit of the first byte.
  HBITMAP dib1 = GdiTest::MakeDib(16, 1, 1, &memory);
  static_cast<uint8_t*>(memory)[0] = 0x5A;  // 0101 1010
  static_cast<uint8_t*>(memory)[1] = 0xF0;
  Held<IWICBitmap> bitmap1;
  ASSERT_EQ(factory->CreateBitmapFromHBITMAP(dib1, nullptr, WICBitmapUseAlpha, &bitmap1), S_OK);
  ASSERT_EQ(bitmap1->GetPixelFormat(&format), S_OK);
  EXPECT_TRUE(format == GUID_WICPixelFormat1bppIndexed);
  uint8_t bits[2] = {0, 0};
  const WICRect middle = {3, 0, 9, 1};  // 1 1010 1111
  // Bits 3 to 11 of 0101 1010 1111 0000 are 1101 0111 1. The first eight make 0xD7 and the ninth
  // becomes the high bit of the second byte, so nine pixels need a stride of 2.
  ASSERT_EQ(bitmap1->CopyPixels(&middle, 2, 2, bits), S_OK);
  EXPECT_EQ(bits[0], 0xD7);
  // Masked because the other seven bits lie outside the nine pixels asked for.
  EXPECT_EQ(bits[1] & 0x80, 0x80);
  DeleteObject(dib1);

  // Depths the component does not take, and handles that are no bitmap.
  HBITMAP dib4 = GdiTest::MakeDib(2, 2, 4);
  // Shared by the three failing calls below; it must still be null after them.
  IWICBitmap* none = nullptr;
  EXPECT_EQ(factory->CreateBitmapFromHBITMAP(dib4, nullptr, WICBitmapUseAlpha, &none),
            WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT);
  EXPECT_EQ(factory->CreateBitmapFromHBITMAP(nullptr, nullptr, WICBitmapUseAlpha, &none), E_INVALIDARG);
  EXPECT_EQ(factory->CreateBitmapFromHBITMAP(dib32, nullptr, static_cast<WICBitmapAlphaChannelOption>(7), &none),
            E_INVALIDARG);
  EXPECT_EQ(none, nullptr);
  DeleteObject(dib4);
}

TEST_F(Imaging, CopyPixelsChecksTheRequestAndWritesNothingWhenItFails) {
  Held<IWICBitmap> bitmap;
  *&bitmap = FromDib(Dib32(3, 2, {1, 2, 3, 4, 5, 6}));
  struct CopyCase {
    const char* name;
    WICRect rectangle;
    UINT stride, size;
    HRESULT result;
  };
  // A copy needs stride * (height - 1) plus the bytes of one row. Packed, that is 12 + 12 = 24, so
  // 23 is one byte short. With a stride of 20 it is 20 + 12 = 32, since nothing follows the last
  // row. The rectangles outside the picture have buffers that are large enough, so the position
  // alone is refused: x 1 plus width 3 passes the width of 3.
  const CopyCase cases[] = {
      {"exact", {0, 0, 3, 2}, 12, 24, S_OK},
      {"wide stride, last row unpadded", {0, 0, 3, 2}, 20, 32, S_OK},
      {"short buffer", {0, 0, 3, 2}, 12, 23, E_INVALIDARG},
      {"short stride", {0, 0, 3, 2}, 11, 64, E_INVALIDARG},
      {"right of the picture", {1, 0, 3, 1}, 12, 12, E_INVALIDARG},
      {"below the picture", {0, 1, 1, 2}, 4, 8, E_INVALIDARG},
      {"negative", {-1, 0, 1, 1}, 4, 4, E_INVALIDARG},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // As large as the biggest size claimed in the table; a byte that is no longer 0xAB after a
    // failed call was written by it.
    std::vector<uint8_t> buffer(64, 0xAB);
    EXPECT_EQ(bitmap->CopyPixels(&c.rectangle, c.stride, c.size, buffer.data()), c.result);
    if (FAILED(c.result)) {
      EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0xAB));
    }
  }
  EXPECT_EQ(bitmap->CopyPixels(nullptr, 12, 24, nullptr), E_INVALIDARG);

  // A copy the test driver fails writes nothing either.
  Win32TestDriver::FailImagingStep(Win32TestDriver::ImagingStep::CopyPixels, E_INVALIDARG);
  std::vector<uint8_t> buffer(24, 0xAB);
  // Stride and size fit the whole 3 x 2 picture, so the error can come only from the scripted
  // failure.
  EXPECT_EQ(bitmap->CopyPixels(nullptr, 12, 24, buffer.data()), E_INVALIDARG);
  EXPECT_EQ(buffer, std::vector<uint8_t>(24, 0xAB));
}

TEST_F(Imaging, ScalersAndFlipRotatorsAreInitialisedOnce) {
  Held<IWICBitmap> bitmap;
  *&bitmap = FromDib(Dib32(2, 2, {1, 2, 3, 4}));
  Held<IWICBitmapScaler> scaler;
  ASSERT_EQ(factory->CreateBitmapScaler(&scaler), S_OK);
  UINT width = 0, height = 0;
  EXPECT_EQ(scaler->GetSize(&width, &height), WINCODEC_ERR_NOTINITIALIZED);
  uint32_t pixel = 0;
  EXPECT_EQ(scaler->CopyPixels(nullptr, 4, 4, reinterpret_cast<BYTE*>(&pixel)), WINCODEC_ERR_NOTINITIALIZED);
  // A refused Initialize does not use up the single chance: after a zero width, a null source and
  // an unsupported mode, the valid call still succeeds. Once it has, even an identical call is a
  // wrong state.
  EXPECT_EQ(scaler->Initialize(bitmap.get(), 0, 1, WICBitmapInterpolationModeFant), E_INVALIDARG);
  EXPECT_EQ(scaler->Initialize(nullptr, 1, 1, WICBitmapInterpolationModeFant), E_INVALIDARG);
  EXPECT_EQ(scaler->Initialize(bitmap.get(), 1, 1, WICBitmapInterpolationModeCubic),
            WINCODEC_ERR_UNSUPPORTEDOPERATION);
  ASSERT_EQ(scaler->Initialize(bitmap.get(), 1, 1, WICBitmapInterpolationModeFant), S_OK);
  EXPECT_EQ(scaler->Initialize(bitmap.get(), 1, 1, WICBitmapInterpolationModeFant), WINCODEC_ERR_WRONGSTATE);
  ASSERT_EQ(scaler->GetSize(&width, &height), S_OK);
  EXPECT_EQ(width, 1u);
  EXPECT_EQ(height, 1u);

  // Indexed pictures are not scaled.
  HBITMAP dib8 = GdiTest::MakeDib(2, 2, 8);
  Held<IWICBitmap> indexed;
  ASSERT_EQ(factory->CreateBitmapFromHBITMAP(dib8, nullptr, WICBitmapUseAlpha, &indexed), S_OK);
  Held<IWICBitmapScaler> other;
  ASSERT_EQ(factory->CreateBitmapScaler(&other), S_OK);
  // Creating a bitmap from the 8-bit DIB works; the scaler refuses it, even in the mode that
  // blends no pixels.
  EXPECT_EQ(other->Initialize(indexed.get(), 1, 1, WICBitmapInterpolationModeNearestNeighbor),
            WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT);
  DeleteObject(dib8);

  Held<IWICBitmapFlipRotator> flip;
  ASSERT_EQ(factory->CreateBitmapFlipRotator(&flip), S_OK);
  // Refused for its transform, yet the rotator can still be initialised with another one
  // afterwards.
  EXPECT_EQ(flip->Initialize(bitmap.get(), WICBitmapTransformRotate90), WINCODEC_ERR_UNSUPPORTEDOPERATION);
  ASSERT_EQ(flip->Initialize(bitmap.get(), WICBitmapTransformRotate180), S_OK);
  EXPECT_EQ(flip->Initialize(bitmap.get(), WICBitmapTransformFlipVertical), WINCODEC_ERR_WRONGSTATE);
  // Half a turn reverses both rows and columns, so 1 2 over 3 4 reads back as 4 3 over 2 1.
  EXPECT_EQ(Read32(flip.get()), Pixels({4, 3, 2, 1}));
  IWICBitmap* part = nullptr;
  // Column 1 plus width 2 passes the picture's width of 2. The next call asks for an empty
  // rectangle; neither sets the out-pointer.
  EXPECT_EQ(factory->CreateBitmapFromSourceRect(bitmap.get(), 1, 0, 2, 1, &part), E_INVALIDARG);
  EXPECT_EQ(factory->CreateBitmapFromSourceRect(bitmap.get(), 0, 0, 0, 1, &part), E_INVALIDARG);
  EXPECT_EQ(part, nullptr);
}

TEST_F(Imaging, ObjectsLiveWhileReferencedAndAnswerTheirInterfaces) {
  // A plain pointer instead of a Held, because the test releases it by hand to see the remaining
  // count.
  IWICBitmap* bitmap = FromDib(Dib32(2, 1, {7, 9}));
  Held<IWICBitmapScaler> scaler;
  ASSERT_EQ(factory->CreateBitmapScaler(&scaler), S_OK);
  ASSERT_EQ(scaler->Initialize(bitmap, 4, 1, WICBitmapInterpolationModeNearestNeighbor), S_OK);
  // The scaler holds its source: the caller's release leaves it alive.
  EXPECT_EQ(bitmap->Release(), 1u);
  // Reading after the caller's release works through the scaler's own reference. The four centres
  // fall at 0.25, 0.75, 1.25 and 1.75, so each source pixel appears twice.
  EXPECT_EQ(Read32(scaler.get()), Pixels({7, 7, 9, 9}));

  // A part of a bitmap outlives the bitmap it was taken from.
  IWICBitmap* whole = FromDib(Dib32(3, 2, {1, 2, 3, 4, 5, 6}));
  Held<IWICBitmap> part;
  ASSERT_EQ(factory->CreateBitmapFromSourceRect(whole, 1, 1, 2, 1, &part), S_OK);
  // Zero shows that the part keeps no reference to the bitmap, so the pixels read next must be its
  // own.
  EXPECT_EQ(whole->Release(), 0u);
  EXPECT_EQ(Read32(part.get()), Pixels({5, 6}));

  IWICBitmapSource* source = nullptr;
  ASSERT_EQ(scaler->QueryInterface(IID_IWICBitmapSource, reinterpret_cast<void**>(&source)), S_OK);
  EXPECT_EQ(source, static_cast<IWICBitmapSource*>(scaler.get()));
  // A successful QueryInterface added a reference; keeping it would upset the object count in
  // TearDown.
  source->Release();
  // Starts non-null, so the null seen below must have been written by the failing QueryInterface.
  void* wrong = &wrong;
  EXPECT_EQ(scaler->QueryInterface(IID_IWICBitmap, &wrong), E_NOINTERFACE);
  EXPECT_EQ(wrong, nullptr);
  EXPECT_EQ(scaler->QueryInterface(IID_IWICBitmapScaler, nullptr), E_POINTER);
}

TEST_F(Imaging, EveryStepCanBeMadeToFail) {
  HBITMAP dib = Dib32(1, 1, {1});
  IWICBitmap* bitmap = nullptr;
  Win32TestDriver::FailImagingStep(Win32TestDriver::ImagingStep::CreateBitmapFromHBITMAP, E_OUTOFMEMORY);
  EXPECT_EQ(factory->CreateBitmapFromHBITMAP(dib, nullptr, WICBitmapUseAlpha, &bitmap), E_OUTOFMEMORY);
  // Needed before FromDib, which expects the same creation step to succeed.
  Win32TestDriver::ClearImagingFailures();
  Held<IWICBitmap> held;
  *&held = FromDib(dib);

  Win32TestDriver::FailImagingStep(Win32TestDriver::ImagingStep::CreateBitmapFromSourceRect, E_OUTOFMEMORY);
  EXPECT_EQ(factory->CreateBitmapFromSourceRect(held.get(), 0, 0, 1, 1, &bitmap), E_OUTOFMEMORY);
  Win32TestDriver::FailImagingStep(Win32TestDriver::ImagingStep::CreateBitmapScaler, E_FAIL);
  IWICBitmapScaler* scaler = nullptr;
  EXPECT_EQ(factory->CreateBitmapScaler(&scaler), E_FAIL);
  Win32TestDriver::FailImagingStep(Win32TestDriver::ImagingStep::CreateBitmapFlipRotator, E_FAIL);
  IWICBitmapFlipRotator* flip = nullptr;
  EXPECT_EQ(factory->CreateBitmapFlipRotator(&flip), E_FAIL);
  // The out-pointers began as null and must still be null, so a caller has nothing to release
  // after a failed creation.
  EXPECT_EQ(bitmap, nullptr);
  EXPECT_EQ(scaler, nullptr);
  EXPECT_EQ(flip, nullptr);
  Win32TestDriver::ClearImagingFailures();

  // Two failures stand at once, each for its own step: creating both objects still succeeds and
  // only their Initialize calls fail.
  Win32TestDriver::FailImagingStep(Win32TestDriver::ImagingStep::InitializeScaler, WINCODEC_ERR_VALUEOUTOFRANGE);
  Win32TestDriver::FailImagingStep(Win32TestDriver::ImagingStep::InitializeFlipRotator, E_FAIL);
  Held<IWICBitmapScaler> heldScaler;
  Held<IWICBitmapFlipRotator> heldFlip;
  ASSERT_EQ(factory->CreateBitmapScaler(&heldScaler), S_OK);
  ASSERT_EQ(factory->CreateBitmapFlipRotator(&heldFlip), S_OK);
  EXPECT_EQ(heldScaler->Initialize(held.get(), 2, 2, WICBitmapInterpolationModeFant), WINCODEC_ERR_VALUEOUTOFRANGE);
  EXPECT_EQ(heldFlip->Initialize(held.get(), WICBitmapTransformFlipVertical), E_FAIL);
  UINT width = 0, height = 0;
  // The scripted failure leaves the scaler uninitialised, like a refused argument does.
  EXPECT_EQ(heldScaler->GetSize(&width, &height), WINCODEC_ERR_NOTINITIALIZED);
}

TEST(ImagingPixels, TheScalerAloneWorksOnAnyRows) {
  // Bottom-up rows in, top-down rows out, through the test driver's entry.
  const uint8_t source[4] = {10, 20, 30, 40};  // rows of 2: bottom (10, 20), top (30, 40)
  uint8_t out[1] = {0};
  // Starting at the top row (30, 40) with a stride of -2 steps back to the bottom row (10, 20).
  // The single output byte is the mean of all four, 100 / 4 = 25.
  ASSERT_TRUE(Win32TestDriver::ScaleImagingPixels(WICBitmapInterpolationModeFant, 1, source + 2, -2, 2, 2, out, 1, 1,
                                                  1));
  EXPECT_EQ(out[0], 25);
  // Cubic is refused here as well, as it is by the scaler object's Initialize.
  EXPECT_FALSE(Win32TestDriver::ScaleImagingPixels(WICBitmapInterpolationModeCubic, 1, source, 2, 2, 2, out, 1, 1,
                                                   1));
}
