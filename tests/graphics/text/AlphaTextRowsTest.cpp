// The alpha text renderer's row work in both forms, whatever form this
// processor would choose: each row length from empty to past several vector
// widths, on random pixels, against the pixel-by-pixel rule; nothing outside
// the row changes.
#include "graphics/text/AlphaTextRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

namespace Rows = Pollux::Graphics::AlphaTextRows;

constexpr int kLongestRow = 41;
constexpr int kGuard = 9;  // pixels either side of a row that must stay
constexpr uint32_t kGuardPixel = 0xA5C3E1F7u;

// Random pixels; about half the capture pixels untouched (alpha 0xFF), as
// runs of them are passed over, and runs of eight alike now and then.
class CRandomRows {
 public:
  explicit CRandomRows(uint32_t seed) : m_random(seed) {}

  std::vector<uint32_t> Pixels(int count) {
    std::vector<uint32_t> pixels(count);
    for (uint32_t& pixel : pixels) pixel = m_random();
    return pixels;
  }
  std::vector<uint32_t> Capture(int count) {
    std::vector<uint32_t> pixels = Pixels(count);
    const bool runs = m_random() % 3 == 0;
    for (int i = 0; i < count; ++i) {
      const bool untouched = runs ? (i / 8) % 2 == 0 : m_random() % 2 == 0;
      if (untouched) pixels[i] |= 0xFF000000u;
    }
    return pixels;
  }

 private:
  std::mt19937 m_random;
};

// A row with guard pixels either side.
struct CGuardedRow {
  explicit CGuardedRow(const std::vector<uint32_t>& row) : pixels(kGuard, kGuardPixel) {
    pixels.insert(pixels.end(), row.begin(), row.end());
    pixels.insert(pixels.end(), kGuard, kGuardPixel);
  }
  uint32_t* Row() { return pixels.data() + kGuard; }
  static std::vector<uint32_t> Expected(const std::vector<uint32_t>& row) { return CGuardedRow(row).pixels; }

  std::vector<uint32_t> pixels;
};

void ExpectRowWork(const Rows::CRowWork& work, uint32_t seed) {
  CRandomRows random(seed);
  for (int count = 0; count <= kLongestRow; ++count) {
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE("count " + std::to_string(count) + " round " + std::to_string(round));
      // Start: the capture a copy marked untouched, the mask black.
      const std::vector<uint32_t> from = random.Pixels(count);
      CGuardedRow capture(random.Pixels(count)), mask(random.Pixels(count));
      work.start(from.data(), capture.Row(), mask.Row(), count);
      std::vector<uint32_t> startedCapture(from), startedMask(count, 0u);
      for (uint32_t& pixel : startedCapture) pixel |= 0xFF000000u;
      ASSERT_EQ(capture.pixels, capture.Expected(startedCapture));
      ASSERT_EQ(mask.pixels, mask.Expected(startedMask));

      // Merge: each pixel as MergePixel makes it; capture and mask stay.
      const std::vector<uint32_t> c = random.Capture(count), m = random.Pixels(count), old = random.Pixels(count);
      CGuardedRow target(old);
      work.merge(c.data(), m.data(), target.Row(), count);
      std::vector<uint32_t> merged(count);
      for (int i = 0; i < count; ++i) merged[i] = Rows::MergePixel(c[i], Rows::Coverage(m[i]), old[i]);
      ASSERT_EQ(target.pixels, target.Expected(merged));
    }
  }
}

TEST(AlphaTextRows, TheNarrowFormMergesAndStartsEveryRowLengthPixelByPixel) { ExpectRowWork(Rows::kNarrowRows, 1); }

TEST(AlphaTextRows, TheWideFormMergesAndStartsEveryRowLengthPixelByPixel) {
  if (!Rows::HasWideRows()) GTEST_SKIP() << "this processor has no AVX2";
  ExpectRowWork(Rows::kWideRows, 2);
}

// The rule itself on the pixels that decide it: untouched pixels stay, the
// coverage adds to the old alpha over what it leaves, a colour byte above
// the alpha raises it.
TEST(AlphaTextRows, APixelTakesTheCoverageOverItsOldAlphaAndNeverFallsBelowItsColour) {
  struct Case {
    uint32_t capture, mask, old, merged;
  };
  const Case cases[] = {
      {0xFF123456u, 0x00FFFFFFu, 0x80402010u, 0x80402010u},  // untouched
      {0x00000000u, 0x00FFFFFFu, 0x00000000u, 0xFF000000u},  // full coverage
      {0x00000000u, 0x00000000u, 0x80000000u, 0x80000000u},  // no coverage keeps the alpha
      {0x00101010u, 0x00808080u, 0x80000000u, 0xBF101010u},  // 128 + 128 * 127 / 255
      {0x00F01010u, 0x00101010u, 0x00000000u, 0xF0F01010u},  // the red byte above the alpha
      {0x00000000u, 0x00FF0000u, 0x00000000u, 0x3F000000u},  // red counts once, green twice
      {0x00000000u, 0x0000FF00u, 0x00000000u, 0x7F000000u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rows::MergePixel(c.capture, Rows::Coverage(c.mask), c.old), c.merged) << std::hex << c.capture;
  }
}

}  // namespace
