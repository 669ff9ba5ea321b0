#include "graphics/text/AlphaTextRows.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define POLLUX_WIDE_ROWS 1
#endif

namespace Pollux {
namespace Graphics {
namespace AlphaTextRows {

namespace {

#if defined(__SSE2__) || defined(_M_X64)
// MergePixel for four pixels in 32-bit lanes: coverage and alpha in the low
// 16 bits (no product exceeds 65,025), the largest colour byte found in the
// top byte.
inline __m128i MergeFour(__m128i c, __m128i m, __m128i old) {
  const __m128i alphaMark = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i untouched = _mm_cmpeq_epi32(_mm_and_si128(c, alphaMark), alphaMark);
  // red + blue in one multiply-add of the 16-bit halves, plus 2 green.
  const __m128i coverage = _mm_srli_epi32(
      _mm_add_epi32(_mm_madd_epi16(_mm_and_si128(m, _mm_set1_epi32(0x00FF00FF)), _mm_set1_epi32(0x00010001)),
                    _mm_and_si128(_mm_srli_epi32(m, 7), _mm_set1_epi32(0x1FE))),
      2);
  const __m128i oldAlpha = _mm_srli_epi32(old, 24);
  // oldAlpha + coverage (255 - oldAlpha) / 255, dividing by 255 as
  // x * 0x8081 >> 23, exact for every 16-bit x.
  const __m128i product = _mm_mullo_epi16(coverage, _mm_sub_epi32(_mm_set1_epi32(255), oldAlpha));
  const __m128i alpha = _mm_add_epi32(oldAlpha, _mm_srli_epi32(_mm_mulhi_epu16(product, _mm_set1_epi32(0x8081)), 7));
  const __m128i largestColour =
      _mm_max_epu8(_mm_max_epu8(_mm_slli_epi32(c, 8), _mm_slli_epi32(c, 16)), _mm_slli_epi32(c, 24));
  const __m128i merged = _mm_or_si128(_mm_andnot_si128(alphaMark, c),
                                      _mm_and_si128(_mm_max_epu8(_mm_slli_epi32(alpha, 24), largestColour), alphaMark));
  return _mm_or_si128(_mm_and_si128(untouched, old), _mm_andnot_si128(untouched, merged));
}

inline __m128i Load(const uint32_t* pixels) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)); }
#endif

// MergePixel over a row of count pixels. With SSE2 four pixels go at once,
// runs of four untouched ones are passed over, and a row's last four are
// merged ahead (from the pixels as they were) and stored last, over what the
// loop left there.
void MergeRowNarrow(const uint32_t* capture, const uint32_t* mask, uint32_t* target, int count) {
  int i = 0;
#if defined(__SSE2__) || defined(_M_X64)
  if (count >= 4) {
    const int last = count - 4;
    const __m128i tail = MergeFour(Load(capture + last), Load(mask + last), Load(target + last));
    const __m128i alphaMark = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
      const __m128i c = Load(capture + i);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(c, alphaMark), alphaMark)) == 0xFFFF) continue;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), MergeFour(c, Load(mask + i), Load(target + i)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + last), tail);
    return;
  }
#endif
  for (; i < count; ++i) target[i] = MergePixel(capture[i], Coverage(mask[i]), target[i]);
}

// A scratch row as a text starts, four pixels at a time with SSE2.
void StartRowNarrow(const uint32_t* from, uint32_t* capture, uint32_t* mask, int count) {
  int i = 0;
#if defined(__SSE2__) || defined(_M_X64)
  if (count >= 4) {
    // The last four go last, over what the loop wrote there.
    const __m128i alphaMark = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i black = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(capture + i), _mm_or_si128(Load(from + i), alphaMark));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(mask + i), black);
    }
    const int last = count - 4;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(capture + last), _mm_or_si128(Load(from + last), alphaMark));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(mask + last), black);
    return;
  }
#endif
  for (; i < count; ++i) {
    capture[i] = from[i] | 0xFF000000u;
    mask[i] = 0;
  }
}

#ifdef POLLUX_WIDE_ROWS
// MergeFour for eight pixels, on processors that have AVX2.
__attribute__((target("avx2"), always_inline)) inline __m256i MergeEight(__m256i c, __m256i m, __m256i old) {
  const __m256i alphaMark = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i untouched = _mm256_cmpeq_epi32(_mm256_and_si256(c, alphaMark), alphaMark);
  // blue + 2 green and red + 0 alpha in 16-bit halves, then their sum.
  const __m256i coverage = _mm256_srli_epi32(
      _mm256_madd_epi16(_mm256_maddubs_epi16(m, _mm256_set1_epi32(0x00010201)), _mm256_set1_epi32(0x00010001)), 2);
  const __m256i oldAlpha = _mm256_srli_epi32(old, 24);
  const __m256i product = _mm256_mullo_epi16(coverage, _mm256_sub_epi32(_mm256_set1_epi32(255), oldAlpha));
  const __m256i alpha =
      _mm256_add_epi32(oldAlpha, _mm256_srli_epi32(_mm256_mulhi_epu16(product, _mm256_set1_epi32(0x8081)), 7));
  const __m256i largestColour =
      _mm256_max_epu8(_mm256_max_epu8(_mm256_slli_epi32(c, 8), _mm256_slli_epi32(c, 16)), _mm256_slli_epi32(c, 24));
  // The alpha byte from the largest, the colour bytes from the capture.
  const __m256i merged = _mm256_blendv_epi8(c, _mm256_max_epu8(_mm256_slli_epi32(alpha, 24), largestColour), alphaMark);
  return _mm256_blendv_epi8(merged, old, untouched);
}

__attribute__((target("avx2"), always_inline)) inline __m256i LoadEight(const uint32_t* pixels) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
}

// MergeRowNarrow eight pixels at a time.
__attribute__((target("avx2"))) void MergeRowWide(const uint32_t* capture, const uint32_t* mask, uint32_t* target,
                                                  int count) {
  if (count < 8) {
    MergeRowNarrow(capture, mask, target, count);
    return;
  }
  const int last = count - 8;
  const __m256i tail = MergeEight(LoadEight(capture + last), LoadEight(mask + last), LoadEight(target + last));
  const __m256i alphaMark = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  for (int i = 0; i + 8 <= count; i += 8) {
    const __m256i c = LoadEight(capture + i);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(c, alphaMark), alphaMark)) == -1) continue;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i),
                        MergeEight(c, LoadEight(mask + i), LoadEight(target + i)));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + last), tail);
}

// StartRowNarrow eight pixels at a time.
__attribute__((target("avx2"))) void StartRowWide(const uint32_t* from, uint32_t* capture, uint32_t* mask, int count) {
  if (count < 8) {
    StartRowNarrow(from, capture, mask, count);
    return;
  }
  const __m256i alphaMark = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i black = _mm256_setzero_si256();
  for (int i = 0; i + 8 <= count; i += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(capture + i), _mm256_or_si256(LoadEight(from + i), alphaMark));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(mask + i), black);
  }
  const int last = count - 8;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(capture + last), _mm256_or_si256(LoadEight(from + last), alphaMark));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(mask + last), black);
}
#endif

}  // namespace

const CRowWork kNarrowRows = {&StartRowNarrow, &MergeRowNarrow};

#ifdef POLLUX_WIDE_ROWS
const CRowWork kWideRows = {&StartRowWide, &MergeRowWide};
bool HasWideRows() { return __builtin_cpu_supports("avx2"); }
#else
const CRowWork kWideRows = {nullptr, nullptr};
bool HasWideRows() { return false; }
#endif

const CRowWork& ChosenRows() {
  static const CRowWork& chosen = HasWideRows() ? kWideRows : kNarrowRows;
  return chosen;
}

}  // namespace AlphaTextRows
}  // namespace Graphics
}  // namespace Pollux
