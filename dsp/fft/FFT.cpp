#include "dsp/fft/FFT.h"

#include <cassert>

#include "dsp/fft/FFTCore.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

using namespace FFTCore;

namespace {

[[maybe_unused]] bool IsTransformSize(int n) { return n >= 2 && (n & (n - 1)) == 0; }

// The cosine (S = 1) and sine (S = -1) transforms of size n on tables
// already built: type III for isgn >= 0, type II otherwise. Both go through
// the real DFT of size n around a rotation of the pairs (a[j], a[n-j]) by
// the angle pi j/(2n) (c[kk] = cos(pi j/(2n))/2 with kk = j nc/n), in their
// own order: type II folds the samples into the pairs of an inverse real DFT,
// runs it and rotates; type III rotates, runs the forward real DFT and
// unfolds. The sine transforms differ from the cosine ones only in signs.
template <int S>
void CosineOrSineCore(int n, int isgn, double* a, const int* ip, const double* w) {
  const int nc = ip[1];
  const double* c = w + ip[0];
  if (isgn < 0) {
    const double last = a[n - 1];
    for (int j = n - 2; j >= 2; j -= 2) {
      a[j + 1] = S * a[j] - a[j - 1];
      a[j] += S * a[j - 1];
    }
    a[1] = a[0] - S * last;
    a[0] += S * last;
    RealBackwardPairs(n, a, ip, w, nc, c);
  }

  const int step = nc / n;
  int kk = 0;
  for (int j = 1; j < n / 2; ++j) {
    kk += step;
    const int k = n - j;
    const double wr = c[kk] - c[nc - kk], wi = c[kk] + c[nc - kk];
    const double x = S * wr * a[j] + wi * a[k];
    a[k] = wi * a[j] - S * wr * a[k];
    a[j] = x;
  }
  a[n / 2] *= c[0];

  if (isgn >= 0) {
    RealForwardPairs(n, a, ip, w, nc, c);
    const double x0 = a[0], x1 = a[1];
    a[0] = x0 + x1;
    for (int j = 2; j < n; j += 2) {
      a[j - 1] = S * a[j] - a[j + 1];
      a[j] += S * a[j + 1];
    }
    a[n - 1] = S * (x0 - x1);
  }
}

void CosineCore(int n, int isgn, double* a, const int* ip, const double* w) { CosineOrSineCore<1>(n, isgn, a, ip, w); }

void SineCore(int n, int isgn, double* a, const int* ip, const double* w) { CosineOrSineCore<-1>(n, isgn, a, ip, w); }

// Type I cosine transform of p[0 .. m] with m + 1 values of scratch at q
// reaching from q[0] to q[m/2] (and more below for the smaller sizes): the
// even outputs are the type I transform of size m/2 of the mirrored sums
// p[j] + p[m-j], the odd ones the type III transform of size m/2 of the
// differences p[j] - p[m-j]. The sums go to q, the differences stay in
// p[0 .. m/2), the smaller type I transform runs in q with p[m/2 .. m] as
// its scratch, and the two halves are interleaved back into p.
void SymmetricCosineStep(int m, double* p, double* q, const int* ip, const double* w) {
  if (m == 2) {
    const double y0 = p[0], y1 = p[1], y2 = p[2];
    p[0] = y0 + y1 + y2;
    p[1] = y0 - y2;
    p[2] = y0 - y1 + y2;
    return;
  }
  const int h = m / 2;
  for (int j = 0; j < h; ++j) {
    const double x = p[j], y = p[m - j];
    q[j] = x + y;
    p[j] = x - y;
  }
  q[h] = p[h];
  CosineCore(h, 1, p, ip, w);
  SymmetricCosineStep(h, q, p + h, ip, w);
  for (int k = h - 1; k >= 0; --k) p[2 * k + 1] = p[k];
  for (int k = 0; k <= h; ++k) p[2 * k] = q[k];
}

// Type I sine transform of p[1 .. m-1] with scratch q[1 .. m/2 - 1]: the
// odd outputs are the type III sine transform of size m/2 of the mirrored
// sums (p[m/2] in the place of the last), the even ones the type I sine
// transform of size m/2 of the differences.
void AntisymmetricSineStep(int m, double* p, double* q, const int* ip, const double* w) {
  if (m == 2) {
    p[0] = 0.0;
    return;
  }
  const int h = m / 2;
  const double middle = p[h];
  for (int j = 1; j < h; ++j) {
    const double x = p[j], y = p[m - j];
    p[j] = x + y;
    q[j] = x - y;
  }
  p[0] = middle;
  SineCore(h, 1, p, ip, w);
  AntisymmetricSineStep(h, q, p + h, ip, w);
  for (int k = h - 1; k >= 0; --k) p[2 * k + 1] = p[k];
  for (int k = 1; k < h; ++k) p[2 * k] = q[k];
  p[0] = 0.0;
}

}  // namespace

void ComplexDFT(int n, int isgn, double* a, int* ip, double* w) {
  assert(IsTransformSize(n));
  if (n > 4 * ip[0]) BuildTwiddleTable(n / 4, ip, w);
  if (isgn >= 0)
    ComplexForward(n, a, ip, w);
  else
    ComplexBackward(n, a, ip, w);
}

void RealDFT(int n, int isgn, double* a, int* ip, double* w) {
  assert(IsTransformSize(n));
  if (n > 4 * ip[0]) BuildTwiddleTable(n / 4, ip, w);
  if (n > 4 * ip[1]) BuildCosineTable(n / 4, ip, w + ip[0]);
  const int nc = ip[1];
  const double* c = w + ip[0];
  if (isgn >= 0) {
    RealForwardPairs(n, a, ip, w, nc, c);
    const double difference = a[0] - a[1];
    a[0] += a[1];
    a[1] = difference;
  } else {
    a[1] = 0.5 * (a[0] - a[1]);
    a[0] -= a[1];
    RealBackwardPairs(n, a, ip, w, nc, c);
  }
}

void DiscreteCosineTransform(int n, int isgn, double* a, int* ip, double* w) {
  assert(IsTransformSize(n));
  if (n > 4 * ip[0]) BuildTwiddleTable(n / 4, ip, w);
  if (n > ip[1]) BuildCosineTable(n, ip, w + ip[0]);
  CosineCore(n, isgn, a, ip, w);
}

void DiscreteSineTransform(int n, int isgn, double* a, int* ip, double* w) {
  assert(IsTransformSize(n));
  if (n > 4 * ip[0]) BuildTwiddleTable(n / 4, ip, w);
  if (n > ip[1]) BuildCosineTable(n, ip, w + ip[0]);
  SineCore(n, isgn, a, ip, w);
}

void SymmetricCosineTransform(int n, double* a, double* t, int* ip, double* w) {
  assert(IsTransformSize(n));
  if (n > 8 * ip[0]) BuildTwiddleTable(n / 8, ip, w);
  if (n > 2 * ip[1]) BuildCosineTable(n / 2, ip, w + ip[0]);
  SymmetricCosineStep(n, a, t, ip, w);
}

void AntisymmetricSineTransform(int n, double* a, double* t, int* ip, double* w) {
  assert(IsTransformSize(n));
  if (n > 8 * ip[0]) BuildTwiddleTable(n / 8, ip, w);
  if (n > 2 * ip[1]) BuildCosineTable(n / 2, ip, w + ip[0]);
  AntisymmetricSineStep(n, a, t, ip, w);
}

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
