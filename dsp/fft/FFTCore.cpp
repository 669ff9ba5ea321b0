#include "dsp/fft/FFTCore.h"

#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {
namespace FFTCore {

// The complex transform is a decimation in frequency: split-radix stages
// leave the spectrum of a block of N points as the spectrum of its first
// half (the even frequencies) followed by those of its two last quarters
// (frequencies 4m + 1 and 4m + 3), each in the same form again; the result
// is the spectrum in bit-reversed order, put right by one permutation at the
// end. Blocks are transformed depth first, so that the small ones near the
// leaves stay in the cache while they are worked on.
//
// S is the sign of the exponent: W = e^(S 2 pi i/N). A twiddle (c, s) below
// is cos and sin of a positive angle; S turns it into W's direction.

namespace {

#if defined(__SSE2__)
// A complex value as one vector: real part low, imaginary part high. Every
// operation below is the scalar one on both parts at once, in the same
// order, so the results are the same to the bit.
typedef __m128d Complex2;

inline Complex2 Load(const double* p) { return _mm_loadu_pd(p); }
inline void Store(double* p, Complex2 v) { _mm_storeu_pd(p, v); }

// iS v: (-S vi, S vr).
template <int S>
inline Complex2 TimesIS(Complex2 v) {
  const Complex2 swapped = _mm_shuffle_pd(v, v, 1);
  return _mm_xor_pd(swapped, S > 0 ? _mm_set_pd(0.0, -0.0) : _mm_set_pd(-0.0, 0.0));
}

// y (c + i s): (yr c - yi s, yi c + yr s), the subtraction as the addition
// of the negated product it is.
inline Complex2 Rotate(Complex2 y, double c, double s) {
  return _mm_add_pd(_mm_mul_pd(y, _mm_set1_pd(c)), _mm_mul_pd(_mm_shuffle_pd(y, y, 1), _mm_set_pd(s, -s)));
}

// One split-radix butterfly at point k (k2 = 2k doubles) of a block whose
// quarters are q2 doubles long: with A, B, C, D the points k of the four
// quarters, A + C and B + D stay in the first two quarters, and
// (A - C + iS(B - D)) W^k, (A - C - iS(B - D)) W^3k go to the last two.
// (c1, s1) is W^k, (c3, s3) W^3k.
template <int S>
inline void Butterfly(double* a, int q2, int k2, double c1, double s1, double c3, double s3) {
  double* p0 = a + k2;
  double* p1 = p0 + q2;
  double* p2 = p1 + q2;
  double* p3 = p2 + q2;
  const Complex2 x0 = Load(p0), x1 = Load(p1), x2 = Load(p2), x3 = Load(p3);
  Store(p0, _mm_add_pd(x0, x2));
  Store(p1, _mm_add_pd(x1, x3));
  const Complex2 u = _mm_sub_pd(x0, x2), v = TimesIS<S>(_mm_sub_pd(x1, x3));
  Store(p2, Rotate(_mm_add_pd(u, v), c1, S * s1));
  Store(p3, Rotate(_mm_sub_pd(u, v), c3, S * s3));
}

// The butterfly at point 0, where both twiddles are 1.
template <int S>
inline void ButterflyAtZero(double* a, int q2) {
  double* p1 = a + q2;
  double* p2 = p1 + q2;
  double* p3 = p2 + q2;
  const Complex2 x0 = Load(a), x1 = Load(p1), x2 = Load(p2), x3 = Load(p3);
  Store(a, _mm_add_pd(x0, x2));
  Store(p1, _mm_add_pd(x1, x3));
  const Complex2 u = _mm_sub_pd(x0, x2), v = TimesIS<S>(_mm_sub_pd(x1, x3));
  Store(p2, _mm_add_pd(u, v));
  Store(p3, _mm_sub_pd(u, v));
}
#else
// One split-radix butterfly at point k (k2 = 2k doubles) of a block whose
// quarters are q2 doubles long: with A, B, C, D the points k of the four
// quarters, A + C and B + D stay in the first two quarters, and
// (A - C + iS(B - D)) W^k, (A - C - iS(B - D)) W^3k go to the last two.
// (c1, s1) is W^k, (c3, s3) W^3k.
template <int S>
inline void Butterfly(double* a, int q2, int k2, double c1, double s1, double c3, double s3) {
  double* p0 = a + k2;
  double* p1 = p0 + q2;
  double* p2 = p1 + q2;
  double* p3 = p2 + q2;
  const double ar = p0[0], ai = p0[1], br = p1[0], bi = p1[1];
  const double cr = p2[0], ci = p2[1], dr = p3[0], di = p3[1];
  p0[0] = ar + cr;
  p0[1] = ai + ci;
  p1[0] = br + dr;
  p1[1] = bi + di;
  const double ur = ar - cr, ui = ai - ci, vr = br - dr, vi = bi - di;
  const double y1r = ur - S * vi, y1i = ui + S * vr;
  const double y3r = ur + S * vi, y3i = ui - S * vr;
  const double ss1 = S * s1, ss3 = S * s3;
  p2[0] = y1r * c1 - y1i * ss1;
  p2[1] = y1i * c1 + y1r * ss1;
  p3[0] = y3r * c3 - y3i * ss3;
  p3[1] = y3i * c3 + y3r * ss3;
}

// The butterfly at point 0, where both twiddles are 1.
template <int S>
inline void ButterflyAtZero(double* a, int q2) {
  double* p1 = a + q2;
  double* p2 = p1 + q2;
  double* p3 = p2 + q2;
  const double ar = a[0], ai = a[1], br = p1[0], bi = p1[1];
  const double cr = p2[0], ci = p2[1], dr = p3[0], di = p3[1];
  a[0] = ar + cr;
  a[1] = ai + ci;
  p1[0] = br + dr;
  p1[1] = bi + di;
  const double ur = ar - cr, ui = ai - ci, vr = br - dr, vi = bi - di;
  p2[0] = ur - S * vi;
  p2[1] = ui + S * vr;
  p3[0] = ur + S * vi;
  p3[1] = ui - S * vr;
}
#endif

// The butterflies at points k and q - k: W^(q-k) is (sin, cos) of W^k's
// angle, and W^3(q-k) is (-sin, -cos) of W^3k's.
template <int S>
inline void ButterflyPair(double* a, int q2, int k2, double c1, double s1, double c3, double s3) {
  Butterfly<S>(a, q2, k2, c1, s1, c3, s3);
  Butterfly<S>(a, q2, q2 - k2, s1, c1, -s3, -c3);
}

// Two points.
inline void Dif2(double* a) {
#if defined(__SSE2__)
  const Complex2 x0 = Load(a), x1 = Load(a + 2);
  Store(a, _mm_add_pd(x0, x1));
  Store(a + 2, _mm_sub_pd(x0, x1));
#else
  const double xr = a[0] - a[2], xi = a[1] - a[3];
  a[0] += a[2];
  a[1] += a[3];
  a[2] = xr;
  a[3] = xi;
#endif
}

// Four, eight and sixteen points, the spectrum in bit-reversed order.
template <int S>
inline void Dif4(double* a) {
  ButterflyAtZero<S>(a, 2);
  Dif2(a);
}

template <int S>
inline void Dif8(double* a, double cos45) {
  ButterflyAtZero<S>(a, 4);
  Butterfly<S>(a, 4, 2, cos45, cos45, -cos45, cos45);
  Dif4<S>(a);
  Dif2(a + 8);
  Dif2(a + 12);
}

// (c8, s8) = (cos, sin) of pi/8.
template <int S>
inline void Dif16(double* a, double cos45, double c8, double s8) {
  ButterflyAtZero<S>(a, 8);
  ButterflyPair<S>(a, 8, 2, c8, s8, s8, c8);
  Butterfly<S>(a, 8, 4, cos45, cos45, -cos45, cos45);
  Dif8<S>(a, cos45);
  Dif4<S>(a + 16);
  Dif4<S>(a + 24);
}

// The first split-radix stage of a block of np >= 32 points, with the
// twiddle table t built for it (np/4 entries): W^k for even k below np/8
// come from the table, W^k for odd k is the mean of its two neighbours
// scaled by t[2] = 0.5 / cos(2 pi/np) (t[3] likewise for W^3k), points at
// and above np/8 mirror those below.
template <int S>
void SplitStage(double* a, int np, const double* t) {
  const int q2 = np / 2;
  const int e2 = q2 / 2;
  const double cos45 = t[1], mid1 = t[2], mid3 = t[3];
  ButterflyAtZero<S>(a, q2);
  double pc1 = 1.0, ps1 = 0.0, pc3 = 1.0, ps3 = 0.0;
  for (int k2 = 4; k2 < e2; k2 += 4) {
    const double c1 = t[k2], s1 = t[k2 + 1], c3 = t[k2 + 2], s3 = -t[k2 + 3];
    ButterflyPair<S>(a, q2, k2 - 2, (pc1 + c1) * mid1, (ps1 + s1) * mid1, (pc3 + c3) * mid3, (ps3 + s3) * mid3);
    ButterflyPair<S>(a, q2, k2, c1, s1, c3, s3);
    pc1 = c1;
    ps1 = s1;
    pc3 = c3;
    ps3 = s3;
  }
  // W^(np/8) = e^(i pi/4), W^(3np/8) = e^(3i pi/4).
  ButterflyPair<S>(a, q2, e2 - 2, (pc1 + cos45) * mid1, (ps1 + cos45) * mid1, (pc3 - cos45) * mid3,
                   (ps3 + cos45) * mid3);
  Butterfly<S>(a, q2, e2, cos45, cos45, -cos45, cos45);
}

#if defined(__GNUC__) && defined(__x86_64__)
// SplitStage on processors with AVX: each turn of its loop works on two
// neighbouring points k - 1 and k at once, and on their mirrors q - k and
// q - k + 1, one point in each half of a vector. The arithmetic is the
// scalar butterflies', operation for operation, so the results are the same
// to the bit.
typedef __m256d Complex4;

// y (c + i S s) for each of two points: (yr c - yi S s, yi c + yr S s),
// (ca, sa) for the first, (cb, sb) for the second.
template <int S>
__attribute__((target("avx"), always_inline)) inline Complex4 RotateTwo(Complex4 y, double ca, double sa, double cb,
                                                                          double sb) {
  const Complex4 c = _mm256_set_pd(cb, cb, ca, ca);
  const Complex4 s = _mm256_set_pd(S * sb, -(S * sb), S * sa, -(S * sa));
  return _mm256_add_pd(_mm256_mul_pd(y, c), _mm256_mul_pd(_mm256_permute_pd(y, 0x5), s));
}

// The split-radix butterfly of Butterfly on the two points at k2 (doubles)
// and k2 + 2, with twiddles (c1, s1, c3, s3) for the first and
// (d1, t1, d3, t3) for the second.
template <int S>
__attribute__((target("avx"), always_inline)) inline void ButterflyTwo(double* a, int q2, int k2, double c1,
                                                                         double s1, double c3, double s3, double d1,
                                                                         double t1, double d3, double t3) {
  double* p0 = a + k2;
  double* p1 = p0 + q2;
  double* p2 = p1 + q2;
  double* p3 = p2 + q2;
  const Complex4 x0 = _mm256_loadu_pd(p0), x1 = _mm256_loadu_pd(p1);
  const Complex4 x2 = _mm256_loadu_pd(p2), x3 = _mm256_loadu_pd(p3);
  _mm256_storeu_pd(p0, _mm256_add_pd(x0, x2));
  _mm256_storeu_pd(p1, _mm256_add_pd(x1, x3));
  const Complex4 u = _mm256_sub_pd(x0, x2);
  // iS (x1 - x3): (-S vi, S vr) in each point.
  const Complex4 negateReal = S > 0 ? _mm256_set_pd(0.0, -0.0, 0.0, -0.0) : _mm256_set_pd(-0.0, 0.0, -0.0, 0.0);
  const Complex4 v = _mm256_xor_pd(_mm256_permute_pd(_mm256_sub_pd(x1, x3), 0x5), negateReal);
  _mm256_storeu_pd(p2, RotateTwo<S>(_mm256_add_pd(u, v), c1, s1, d1, t1));
  _mm256_storeu_pd(p3, RotateTwo<S>(_mm256_sub_pd(u, v), c3, s3, d3, t3));
}

template <int S>
__attribute__((target("avx"))) void SplitStageWide(double* a, int np, const double* t) {
  const int q2 = np / 2;
  const int e2 = q2 / 2;
  const double cos45 = t[1], mid1 = t[2], mid3 = t[3];
  ButterflyAtZero<S>(a, q2);
  double pc1 = 1.0, ps1 = 0.0, pc3 = 1.0, ps3 = 0.0;
  for (int k2 = 4; k2 < e2; k2 += 4) {
    const double c1 = t[k2], s1 = t[k2 + 1], c3 = t[k2 + 2], s3 = -t[k2 + 3];
    const double m1 = (pc1 + c1) * mid1, n1 = (ps1 + s1) * mid1, m3 = (pc3 + c3) * mid3, n3 = (ps3 + s3) * mid3;
    // Points k - 1 and k, then their mirrors q - k and q - k + 1, whose
    // twiddles are the others' with cos and sin traded (see ButterflyPair).
    ButterflyTwo<S>(a, q2, k2 - 2, m1, n1, m3, n3, c1, s1, c3, s3);
    ButterflyTwo<S>(a, q2, q2 - k2, s1, c1, -s3, -c3, n1, m1, -n3, -m3);
    pc1 = c1;
    ps1 = s1;
    pc3 = c3;
    ps3 = s3;
  }
  ButterflyPair<S>(a, q2, e2 - 2, (pc1 + cos45) * mid1, (ps1 + cos45) * mid1, (pc3 - cos45) * mid3,
                   (ps3 + cos45) * mid3);
  Butterfly<S>(a, q2, e2, cos45, cos45, -cos45, cos45);
}

// ButterflyAtZero on point 0 and Butterfly on point 1 (twiddles (d1, t1,
// d3, t3)) at once: point 0's results are taken before any rotation.
template <int S>
__attribute__((target("avx"), always_inline)) inline void ButterflyTwoFromZero(double* a, int q2, double d1,
                                                                                 double t1, double d3, double t3) {
  double* p1 = a + q2;
  double* p2 = p1 + q2;
  double* p3 = p2 + q2;
  const Complex4 x0 = _mm256_loadu_pd(a), x1 = _mm256_loadu_pd(p1);
  const Complex4 x2 = _mm256_loadu_pd(p2), x3 = _mm256_loadu_pd(p3);
  _mm256_storeu_pd(a, _mm256_add_pd(x0, x2));
  _mm256_storeu_pd(p1, _mm256_add_pd(x1, x3));
  const Complex4 u = _mm256_sub_pd(x0, x2);
  const Complex4 negateReal = S > 0 ? _mm256_set_pd(0.0, -0.0, 0.0, -0.0) : _mm256_set_pd(-0.0, 0.0, -0.0, 0.0);
  const Complex4 v = _mm256_xor_pd(_mm256_permute_pd(_mm256_sub_pd(x1, x3), 0x5), negateReal);
  const Complex4 y1 = _mm256_add_pd(u, v), y3 = _mm256_sub_pd(u, v);
  _mm256_storeu_pd(p2, _mm256_blend_pd(RotateTwo<S>(y1, 1.0, 0.0, d1, t1), y1, 0x3));
  _mm256_storeu_pd(p3, _mm256_blend_pd(RotateTwo<S>(y3, 1.0, 0.0, d3, t3), y3, 0x3));
}

// Dif8 and Dif16 with their first stage two points at a time.
template <int S>
__attribute__((target("avx"), always_inline)) inline void Dif8Wide(double* a, double cos45) {
  ButterflyTwoFromZero<S>(a, 4, cos45, cos45, -cos45, cos45);
  Dif4<S>(a);
  Dif2(a + 8);
  Dif2(a + 12);
}

template <int S>
__attribute__((target("avx"), always_inline)) inline void Dif16Wide(double* a, double cos45, double c8, double s8) {
  ButterflyTwoFromZero<S>(a, 8, c8, s8, s8, c8);
  ButterflyTwo<S>(a, 8, 4, cos45, cos45, -cos45, cos45, s8, c8, -c8, -s8);
  Dif8Wide<S>(a, cos45);
  Dif4<S>(a + 16);
  Dif4<S>(a + 24);
}

// DifBlock (below) on processors with AVX.
template <int S>
__attribute__((target("avx"))) void DifBlockWide(double* a, int np, const double* wEnd) {
  if (np == 16) {
    const double* t = wEnd - 8;
    Dif16Wide<S>(a, t[1], t[2], t[3]);
    return;
  }
  if (np == 8) {
    Dif8Wide<S>(a, wEnd[-3]);
    return;
  }
  SplitStageWide<S>(a, np, wEnd - np / 2);
  DifBlockWide<S>(a, np / 2, wEnd);
  DifBlockWide<S>(a + np, np / 4, wEnd);
  DifBlockWide<S>(a + np + np / 2, np / 4, wEnd);
}

// Whether the processor runs the wide forms, as the library loads.
const bool s_wide = __builtin_cpu_supports("avx");
#endif

// A block of np >= 8 points; wEnd = w + nw, the table for blocks of m
// doubles (m/2 points) starting at wEnd - m/4.
template <int S>
void DifBlock(double* a, int np, const double* wEnd) {
  if (np == 16) {
    const double* t = wEnd - 8;
    Dif16<S>(a, t[1], t[2], t[3]);
    return;
  }
  if (np == 8) {
    Dif8<S>(a, wEnd[-3]);
    return;
  }
  SplitStage<S>(a, np, wEnd - np / 2);
  DifBlock<S>(a, np / 2, wEnd);
  DifBlock<S>(a + np, np / 4, wEnd);
  DifBlock<S>(a + np + np / 2, np / 4, wEnd);
}

// The point at p + i (doubles) with the one at q + j.
inline void SwapPoints(double* p, int i, double* q, int j) {
#if defined(__SSE2__)
  const Complex2 x = Load(p + i), y = Load(q + j);
  Store(p + i, y);
  Store(q + j, x);
#else
  std::swap(p[i], q[j]);
  std::swap(p[i + 1], q[j + 1]);
#endif
}

inline void SwapPoints(double* a, int i, int j) {
#if defined(__SSE2__)
  const Complex2 x = Load(a + i), y = Load(a + j);
  Store(a + i, y);
  Store(a + j, x);
#else
  std::swap(a[i], a[j]);
  std::swap(a[i + 1], a[j + 1]);
#endif
}

// Bit reversal of np >= 32 points through the table: with p the table level
// the size calls for (the level BuildBitReversalTable reaches for nw = np/2),
// a point index is a high and a low field of p bits around a middle field of
// 3 or 4 bits. Reversing it swaps the outer fields and reverses all three;
// the table gives the reversed low field in the place of the high one
// (rev[t] = 2^(p+3) times the p-bit reversal of t, in doubles). The points
// (rev b, r, a) and (rev a, rev r, b) trade places: for a > b all of them,
// for a = b those whose middle field is not its own reversal, once.
void BitReverse(int np, double* a, const int* ip) {
  static const int kReversed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
  int m = 2, p = 1;
  for (int l = np / 2; l > 32; l /= 4) {
    m *= 2;
    ++p;
  }
  int bits = 0;
  while ((1 << bits) < np) ++bits;
  const int midBits = bits - 2 * p;
  const int midCount = 1 << midBits;
  const int midShift = 4 - midBits;
  const int* rev = ip + m;
  const int highShift = midBits - 2;
  const int midStep = p + 1;

  // The middle field's places and those of its reversal, worked out once.
  int middle[16], reversedMiddle[16];
  for (int r = 0; r < midCount; ++r) {
    middle[r] = r << midStep;
    reversedMiddle[r] = (kReversed[r] >> midShift) << midStep;
  }
  for (int low = 0; low < m; ++low) {
    const int lowHigh = rev[low] << highShift;
    for (int other = 0; other < low; ++other) {
      double* i0 = a + (rev[other] << highShift) + 2 * low;
      double* j0 = a + lowHigh + 2 * other;
      for (int r = 0; r < midCount; ++r) SwapPoints(i0, middle[r], j0, reversedMiddle[r]);
    }
    const int d0 = lowHigh + 2 * low;
    for (int r = 0; r < midCount; ++r) {
      if (middle[r] < reversedMiddle[r]) SwapPoints(a, d0 + middle[r], d0 + reversedMiddle[r]);
    }
  }
}

void Reverse16(double* a) {
  SwapPoints(a, 2, 16);
  SwapPoints(a, 4, 8);
  SwapPoints(a, 6, 24);
  SwapPoints(a, 10, 20);
  SwapPoints(a, 14, 28);
  SwapPoints(a, 22, 26);
}

void Reverse8(double* a) {
  SwapPoints(a, 2, 8);
  SwapPoints(a, 6, 12);
}

template <int S>
void Complex(int n, double* a, const int* ip, const double* w) {
  const double* wEnd = w + ip[0];
  if (n > 32) {
#if defined(__GNUC__) && defined(__x86_64__)
    if (s_wide)
      DifBlockWide<S>(a, n / 2, wEnd);
    else
#endif
      DifBlock<S>(a, n / 2, wEnd);
    BitReverse(n / 2, a, ip);
  } else if (n == 32) {
    const double* t = wEnd - 8;
    Dif16<S>(a, t[1], t[2], t[3]);
    Reverse16(a);
  } else if (n == 16) {
    Dif8<S>(a, wEnd[-3]);
    Reverse8(a);
  } else if (n == 8) {
    Dif4<S>(a);
    SwapPoints(a, 2, 4);
  } else if (n == 4) {
    Dif2(a);
  }
}

// Between the transform Z of the pairs z[k] = x[2k] + i x[2k+1] and the
// transform X of the real samples: with w_k = (1 + iS e^(S 2 pi i k/n))/2
// and T = w_k (Z[k] - conj Z[N-k]), X[k] = Z[k] - T and X[N-k] =
// Z[N-k] + conj T (N = n/2). S = -1 undoes S = +1. The cosine table gives
// w_k: c[kk] = cos(2 pi k/n)/2, c[nc-kk] = sin(2 pi k/n)/2.
#if defined(__GNUC__) && defined(__x86_64__)
// SeparateHalves on processors with AVX: the points j and j + 2 (doubles)
// at once, with their mirrors n - j and n - j - 2, the arithmetic the
// scalar loop's, operation for operation.
template <int S>
__attribute__((target("avx"))) void SeparateHalvesWide(int n, double* a, int nc, const double* c) {
  const int step = 4 * nc / n;
  int kk = 0;
  int j = 2;
  // (r, i) -> (r, -i) and (r, i) -> (-r, i) in each point.
  const Complex4 negateImaginary = _mm256_set_pd(-0.0, 0.0, -0.0, 0.0);
  const Complex4 negateReal = _mm256_set_pd(0.0, -0.0, 0.0, -0.0);
  for (; j + 2 < n / 2; j += 4) {
    const int k = n - j - 2;
    const double wr0 = 0.5 - c[nc - (kk + step)], wi0 = S * c[kk + step];
    const double wr1 = 0.5 - c[nc - (kk + 2 * step)], wi1 = S * c[kk + 2 * step];
    kk += 2 * step;
    const Complex4 x = _mm256_loadu_pd(a + j);
    // The mirrors in the points' order: n - j, then n - j - 2.
    const Complex4 y = _mm256_permute2f128_pd(_mm256_loadu_pd(a + k), _mm256_loadu_pd(a + k), 0x01);
    // d = (xr - yr, xi + yi); t = d w = (wr dr - wi di, wr di + wi dr).
    const Complex4 d = _mm256_add_pd(x, _mm256_xor_pd(y, negateReal));
    const Complex4 t = _mm256_add_pd(_mm256_mul_pd(d, _mm256_set_pd(wr1, wr1, wr0, wr0)),
                                     _mm256_mul_pd(_mm256_permute_pd(d, 0x5), _mm256_set_pd(wi1, -wi1, wi0, -wi0)));
    _mm256_storeu_pd(a + j, _mm256_sub_pd(x, t));
    // (yr + tr, yi - ti), back in memory order.
    const Complex4 z = _mm256_add_pd(y, _mm256_xor_pd(t, negateImaginary));
    _mm256_storeu_pd(a + k, _mm256_permute2f128_pd(z, z, 0x01));
  }
  for (; j < n / 2; j += 2) {
    kk += step;
    const int k = n - j;
    const double wr = 0.5 - c[nc - kk], wi = S * c[kk];
    const double dr = a[j] - a[k], di = a[j + 1] + a[k + 1];
    const double tr = wr * dr - wi * di, ti = wr * di + wi * dr;
    a[j] -= tr;
    a[j + 1] -= ti;
    a[k] += tr;
    a[k + 1] -= ti;
  }
}
#endif

template <int S>
void SeparateHalves(int n, double* a, int nc, const double* c) {
#if defined(__GNUC__) && defined(__x86_64__)
  if (s_wide) {
    SeparateHalvesWide<S>(n, a, nc, c);
    return;
  }
#endif
  const int step = 4 * nc / n;
  int kk = 0;
  for (int j = 2; j < n / 2; j += 2) {
    kk += step;
    const int k = n - j;
    const double wr = 0.5 - c[nc - kk], wi = S * c[kk];
    const double dr = a[j] - a[k], di = a[j + 1] + a[k + 1];
    const double tr = wr * dr - wi * di, ti = wr * di + wi * dr;
    a[j] -= tr;
    a[j + 1] -= ti;
    a[k] += tr;
    a[k + 1] -= ti;
  }
}

}  // namespace

void ComplexForward(int n, double* a, const int* ip, const double* w) { Complex<1>(n, a, ip, w); }

void ComplexBackward(int n, double* a, const int* ip, const double* w) { Complex<-1>(n, a, ip, w); }

void RealForwardPairs(int n, double* a, const int* ip, const double* w, int nc, const double* c) {
  if (n < 4) return;
  Complex<1>(n, a, ip, w);
  SeparateHalves<1>(n, a, nc, c);
}

void RealBackwardPairs(int n, double* a, const int* ip, const double* w, int nc, const double* c) {
  if (n < 4) return;
  SeparateHalves<-1>(n, a, nc, c);
  Complex<-1>(n, a, ip, w);
}

}  // namespace FFTCore
}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
