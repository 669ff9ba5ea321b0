#include "host/adapter/render/AudioBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define TRACEWELL_WIDE_COPY 1
#endif

namespace PolluxExt {
namespace RTASPlugin {

namespace {

// The largest float not beyond the threshold: a float sample lies beyond the
// threshold exactly when its magnitude exceeds this (NaN never does).
float FloatThreshold() {
  float threshold = static_cast<float>(kSilenceThreshold);
  if (static_cast<double>(threshold) > kSilenceThreshold) threshold = std::nextafter(threshold, 0.0f);
  return threshold;
}

const float kFloatThreshold = FloatThreshold();
constexpr int32_t kStretch = 32;

// Whether a sample of the n lies beyond the threshold (a NaN never does),
// with every sample looked at, four at a time where the processor compares
// four floats at once.
inline bool AnyBeyond(const float* samples, int32_t n) {
  const float threshold = kFloatThreshold;
  int32_t k = 0;
  bool beyond = false;
#if defined(__SSE2__) || defined(_M_X64)
  // The largest magnitude, as two running maxima compared once at the end. A
  // NaN sample is passed over: the maximum of a NaN and another value is the
  // other value when the NaN comes first.
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  __m128 even = _mm_setzero_ps(), odd = _mm_setzero_ps();
  for (; k + 8 <= n; k += 8) {
    even = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(samples + k), magnitude), even);
    odd = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(samples + k + 4), magnitude), odd);
  }
  if (k + 4 <= n) {
    even = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(samples + k), magnitude), even);
    k += 4;
  }
  beyond = _mm_movemask_ps(_mm_cmpgt_ps(_mm_max_ps(even, odd), _mm_set1_ps(threshold))) != 0;
#endif
  for (; k < n; ++k) {
    if (std::fabs(samples[k]) > threshold) beyond = true;
  }
  return beyond;
}

// Copies n samples to a buffer apart from them; a block of one stretch
// without a library call.
inline void CopySamples(const float* from, float* to, int32_t n) {
#if defined(__SSE2__) || defined(_M_X64)
  if (n == kStretch) {
    for (int32_t k = 0; k < kStretch; k += 4) _mm_storeu_ps(to + k, _mm_loadu_ps(from + k));
    return;
  }
#endif
  std::memcpy(to, from, sizeof(float) * static_cast<size_t>(n));
}

// Copies channels to buffers apart from them while keeping the largest
// magnitude of their samples, NaN passed over as in AnyBeyond: the silence
// test and the pass-through in one pass.
class CCopyingLoudness {
 public:
  // Copy for n a multiple of 16.
  void CopyWhole(const float* from, float* to, int32_t n) {
#if defined(__SSE2__) || defined(_M_X64)
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    // Each running maximum is the second operand of its maximum, so that a
    // NaN never enters one.
    for (int32_t k = 0; k < n; k += 16) {
      const __m128 a = _mm_loadu_ps(from + k), b = _mm_loadu_ps(from + k + 4);
      const __m128 c = _mm_loadu_ps(from + k + 8), d = _mm_loadu_ps(from + k + 12);
      _mm_storeu_ps(to + k, a);
      _mm_storeu_ps(to + k + 4, b);
      _mm_storeu_ps(to + k + 8, c);
      _mm_storeu_ps(to + k + 12, d);
      m0_ = _mm_max_ps(_mm_and_ps(a, magnitude), m0_);
      m1_ = _mm_max_ps(_mm_and_ps(b, magnitude), m1_);
      m2_ = _mm_max_ps(_mm_and_ps(c, magnitude), m2_);
      m3_ = _mm_max_ps(_mm_and_ps(d, magnitude), m3_);
    }
#else
    for (int32_t k = 0; k < n; ++k) {
      to[k] = from[k];
      if (std::fabs(from[k]) > kFloatThreshold) beyond_ = true;
    }
#endif
  }

  void Copy(const float* from, float* to, int32_t n) {
    int32_t k = n & ~15;
    CopyWhole(from, to, k);
#if defined(__SSE2__) || defined(_M_X64)
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    for (; k + 4 <= n; k += 4) {
      const __m128 a = _mm_loadu_ps(from + k);
      _mm_storeu_ps(to + k, a);
      m0_ = _mm_max_ps(_mm_and_ps(a, magnitude), m0_);
    }
#endif
    for (; k < n; ++k) {
      const float sample = from[k];
      to[k] = sample;
      if (std::fabs(sample) > kFloatThreshold) beyond_ = true;
    }
  }

  // Whether a sample copied so far lies beyond the threshold.
  bool Beyond() const {
#if defined(__SSE2__) || defined(_M_X64)
    const __m128 largest = _mm_max_ps(_mm_max_ps(m0_, m1_), _mm_max_ps(m2_, m3_));
    if (_mm_movemask_ps(_mm_cmpgt_ps(largest, _mm_set1_ps(kFloatThreshold))) != 0) return true;
#endif
    return beyond_;
  }

  // Takes in a channel's answer found apart.
  void Add(bool beyond) { beyond_ = beyond_ || beyond; }

 private:
#if defined(__SSE2__) || defined(_M_X64)
  __m128 m0_ = _mm_setzero_ps(), m1_ = _mm_setzero_ps(), m2_ = _mm_setzero_ps(), m3_ = _mm_setzero_ps();
#endif
  bool beyond_ = false;
};

// Whether a sample lies beyond the threshold, a stretch of fixed length at a
// time, so that a loud channel is told early.
inline bool AnyBeyondInStretches(const float* samples, int32_t n) {
  int32_t k = 0;
  for (; k + kStretch <= n; k += kStretch) {
    if (AnyBeyond(samples + k, kStretch)) return true;
  }
  return k < n && AnyBeyond(samples + k, n - k);
}

// Whether two runs of `bytes` bytes share memory.
inline bool Overlap(const void* a, const void* b, size_t bytes) {
  const uintptr_t distance = reinterpret_cast<uintptr_t>(a) - reinterpret_cast<uintptr_t>(b);
  return distance + (bytes - 1) < 2 * bytes - 1;
}

// Whether every output lies wholly below or wholly above the span of the
// inputs: the host's usual buffers. With low and high the lowest and highest
// input, an output at `at` meets an input exactly when
// low - bytes < at < high + bytes, told as one unsigned comparison, so that
// the outputs are looked at without a branch each.
__attribute__((always_inline)) inline bool OutputsApartFromInputs(const float* const* inputs, int32_t inputCount,
                                                                  float* const* outputs, int32_t outputCount,
                                                                  size_t bytes) {
  if (inputCount <= 0) return true;
  uintptr_t low = reinterpret_cast<uintptr_t>(inputs[0]), high = low;
  for (int32_t i = 1; i < inputCount; ++i) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(inputs[i]);
    low = at < low ? at : low;
    high = at > high ? at : high;
  }
  const uintptr_t first = low - bytes + 1, span = high + bytes - first;
  bool meets = false;
  for (int32_t j = 0; j < outputCount; ++j) meets |= reinterpret_cast<uintptr_t>(outputs[j]) - first < span;
  return !meets;
}

// One output channel of the pass-through: the input's n samples (none for a
// missing input: silence). Buffers apart are copied in place; overlapping ones
// as if copied whole first.
inline void PassThroughChannel(const float* from, float* to, int32_t n) {
  const size_t bytes = sizeof(float) * static_cast<size_t>(n);
  if (from == nullptr) {
    std::memset(to, 0, bytes);
  } else if (to == from) {
    return;
  } else if (Overlap(to, from, bytes)) {
    std::memmove(to, from, bytes);
  } else {
    CopySamples(from, to, n);
  }
}

}  // namespace

bool IsSilentBlock(const float* const* channels, int32_t channelCount, int32_t n) {
  for (int32_t c = 0; c < channelCount; ++c) {
    if (AnyBeyondInStretches(channels[c], n)) return false;
  }
  return true;
}

void PassThroughAudio(const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount,
                      int32_t n) {
  if (n <= 0) return;
  for (int32_t j = 0; j < outputCount; ++j) PassThroughChannel(j < inputCount ? inputs[j] : nullptr, outputs[j], n);
}

namespace {

// PassThroughTestingSilence once the outputs are known not to overlap the
// tested inputs, but for an output that is its own input's buffer.
bool CopyAndTestApart(const float* const* inputs, int32_t inputCount, int32_t testCount, float* const* outputs,
                      int32_t outputCount, int32_t n) {
  CCopyingLoudness loudness;
  int32_t c = 0;
  for (; c < testCount; ++c) {
    const float* from = inputs[c];
    if (c < outputCount && outputs[c] != from)
      loudness.Copy(from, outputs[c], n);
    else
      loudness.Add(AnyBeyondInStretches(from, n));
  }
  for (; c < outputCount; ++c) PassThroughChannel(c < inputCount ? inputs[c] : nullptr, outputs[c], n);
  return loudness.Beyond();
}

}  // namespace

namespace AudioBlockDetail {

int CopyWholeTestingNarrow(const float* const* inputs, float* const* outputs, int32_t count, int32_t n) {
  if (!OutputsApartFromInputs(inputs, count, outputs, count, sizeof(float) * static_cast<size_t>(n))) return -1;
  CCopyingLoudness loudness;
  for (int32_t c = 0; c < count; ++c) loudness.CopyWhole(inputs[c], outputs[c], n);
  return loudness.Beyond() ? 1 : 0;
}

namespace {

#ifdef TRACEWELL_WIDE_COPY
// Running maxima of the copied samples' magnitudes, eight lanes each.
struct SWideLoudness {
  __m256 m0, m1, m2, m3;
};

// Copies 16 or 32 samples (kSamples) to a buffer apart from them and keeps
// their magnitudes in the running maxima, each the second operand of its
// maximum, so that a NaN never enters one.
template <int kSamples>
__attribute__((target("avx"), always_inline)) inline void CopyKeepingWide(const float* from, float* to,
                                                                          SWideLoudness& loudness) {
  static_assert(kSamples == 16 || kSamples == 32, "two or four vectors");
  const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
  const __m256 a = _mm256_loadu_ps(from), b = _mm256_loadu_ps(from + 8);
  _mm256_storeu_ps(to, a);
  _mm256_storeu_ps(to + 8, b);
  loudness.m0 = _mm256_max_ps(_mm256_and_ps(a, magnitude), loudness.m0);
  loudness.m1 = _mm256_max_ps(_mm256_and_ps(b, magnitude), loudness.m1);
  if (kSamples == 32) {
    const __m256 d = _mm256_loadu_ps(from + 16), e = _mm256_loadu_ps(from + 24);
    _mm256_storeu_ps(to + 16, d);
    _mm256_storeu_ps(to + 24, e);
    loudness.m2 = _mm256_max_ps(_mm256_and_ps(d, magnitude), loudness.m2);
    loudness.m3 = _mm256_max_ps(_mm256_and_ps(e, magnitude), loudness.m3);
  }
}

// 1 when a sample kept lies beyond the threshold, else 0.
__attribute__((target("avx"), always_inline)) inline int BeyondWide(const SWideLoudness& loudness) {
  // The maxima hold no NaN: their order does not matter.
  const __m256 largest =
      _mm256_max_ps(_mm256_max_ps(loudness.m0, loudness.m1), _mm256_max_ps(loudness.m2, loudness.m3));
  return _mm256_movemask_ps(_mm256_cmp_ps(largest, _mm256_set1_ps(kFloatThreshold), _CMP_GT_OQ)) != 0 ? 1 : 0;
}

// The host's fixed block length, and so the usual block.
constexpr int32_t kFixedBlock = 32;

// CopyWholeTestingWide for a block of the fixed length on kChannels
// channels, straight through: the render's usual block, without a loop.
template <int kChannels>
__attribute__((target("avx"), always_inline)) inline int CopyFixedBlockWide(const float* const* inputs,
                                                                             float* const* outputs) {
  if (!OutputsApartFromInputs(inputs, kChannels, outputs, kChannels, sizeof(float) * kFixedBlock)) return -1;
  SWideLoudness loudness{_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
  for (int c = 0; c < kChannels; ++c) CopyKeepingWide<kFixedBlock>(inputs[c], outputs[c], loudness);
  return BeyondWide(loudness);
}

// The same eight samples at a time, on processors that have AVX, 32 a turn
// where n allows; NaN passed over as in CCopyingLoudness.
__attribute__((target("avx"))) int CopyWholeTestingWide(const float* const* inputs, float* const* outputs,
                                                        int32_t count, int32_t n) {
  if (n == kFixedBlock && count == 2) return CopyFixedBlockWide<2>(inputs, outputs);
  if (n == kFixedBlock && count == 1) return CopyFixedBlockWide<1>(inputs, outputs);
  if (count <= 0) return 0;
  if (!OutputsApartFromInputs(inputs, count, outputs, count, sizeof(float) * static_cast<size_t>(n))) return -1;
  SWideLoudness loudness{_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
  const int32_t whole = n & ~31;
  for (int32_t c = 0; c < count; ++c) {
    int32_t k = 0;
    for (; k < whole; k += 32) CopyKeepingWide<32>(inputs[c] + k, outputs[c] + k, loudness);
    if (k < n) CopyKeepingWide<16>(inputs[c] + k, outputs[c] + k, loudness);
  }
  return BeyondWide(loudness);
}

// Takes the wide copy when the processor has AVX, as the library loads.
struct CWideCopyChoice {
  CWideCopyChoice() {
    if (__builtin_cpu_supports("avx")) copyWholeTesting = &CopyWholeTestingWide;
  }
} s_wideCopyChoice;
#endif

}  // namespace

CopyWholeTestingProc copyWholeTesting = &CopyWholeTestingNarrow;

bool PassThroughTestingSilenceInGeneral(const float* const* inputs, int32_t inputCount, int32_t testCount,
                                        float* const* outputs, int32_t outputCount, int32_t n, bool& silent) {
  if (n <= 0) {
    silent = true;
    return true;
  }
  const size_t bytes = sizeof(float) * static_cast<size_t>(n);
  if (!OutputsApartFromInputs(inputs, testCount, outputs, outputCount, bytes)) {
    for (int32_t j = 0; j < outputCount; ++j) {
      for (int32_t i = 0; i < testCount; ++i) {
        if (Overlap(outputs[j], inputs[i], bytes) && (i != j || outputs[j] != inputs[i])) return false;
      }
    }
  }
  silent = !CopyAndTestApart(inputs, inputCount, testCount, outputs, outputCount, n);
  return true;
}

}  // namespace AudioBlockDetail

}  // namespace RTASPlugin
}  // namespace PolluxExt
