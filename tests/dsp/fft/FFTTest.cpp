/*
 * Checks in-place transforms of power-of-two size: complex, real, cosine and sine. Transform turns
 * one enum value into the matching library call, and CReference works out the same result in the
 * same packing from a plain double sum, so both can be compared value by value. CTables carries
 * the work tables from call to call, and the tests lean on that state: they grow it, reuse it for
 * smaller sizes and read its first two ints to see what has been built. Above 4096 points, round
 * trips and a single cosine tone replace the quadratic reference.
 */
#include "dsp/fft/FFT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace Pollux::Audio::DSP::Algorithm;

namespace {

// The work tables for transforms of up to maxN doubles, "no table yet": the
// cosine transforms build n/4 twiddles and n cosines.
struct CTables {
  // For maxN 4096 this gives 2 + 64 = 66 ints and 1024 + 4096 = 5120 doubles. The zeros in ip[0]
  // and ip[1] matter: they make the first transform build its tables, and later calls find the
  // state left there.
  explicit CTables(int maxN) : ip(std::size_t(2 + std::sqrt(double(maxN))), 0), w(std::size_t(maxN / 4 + maxN), 0.0) {}
  std::vector<int> ip;
  std::vector<double> w;
};

// The values run from 0 without gaps, because they index kTransformNames and one test loops over
// them as plain ints from the first to the last.
enum ETransform {
  kComplexForward,
  kComplexBackward,
  kRealForward,
  kRealInverse,
  kCosineIII,
  kCosineII,
  kSineIII,
  kSineII,
  kSymmetricCosine,
  kAntisymmetricSine,
};

// Must keep the order of ETransform, whose values are the indices here.
const char* const kTransformNames[] = {"ComplexForward", "ComplexBackward", "RealForward", "RealInverse",
                                       "CosineIII",      "CosineII",        "SineIII",     "SineII",
                                       "SymmetricCosine", "AntisymmetricSine"};

// How many values of a a transform of size n reads and writes.
int ValueCount(ETransform kind, int n) { return kind == kSymmetricCosine ? n + 1 : n; }

// Works in place: a is input and output and must hold ValueCount(kind, n) values. The tables must
// be large enough for n, and whatever this call builds in them stays for the next one.
void Transform(ETransform kind, int n, std::vector<double>& a, CTables& tables) {
  // Scratch space that only the symmetric cosine and antisymmetric sine calls take; for n = 8 it
  // has 5 values.
  std::vector<double> t(std::size_t(n / 2 + 1));
  int* ip = tables.ip.data();
  double* w = tables.w.data();
  switch (kind) {
    case kComplexForward: ComplexDFT(n, 1, a.data(), ip, w); break;
    case kComplexBackward: ComplexDFT(n, -1, a.data(), ip, w); break;
    case kRealForward: RealDFT(n, 1, a.data(), ip, w); break;
    case kRealInverse: RealDFT(n, -1, a.data(), ip, w); break;
    case kCosineIII: DiscreteCosineTransform(n, 1, a.data(), ip, w); break;
    case kCosineII: DiscreteCosineTransform(n, -1, a.data(), ip, w); break;
    case kSineIII: DiscreteSineTransform(n, 1, a.data(), ip, w); break;
    case kSineII: DiscreteSineTransform(n, -1, a.data(), ip, w); break;
    case kSymmetricCosine: SymmetricCosineTransform(n, a.data(), t.data(), ip, w); break;
    case kAntisymmetricSine: AntisymmetricSineTransform(n, a.data(), t.data(), ip, w); break;
  }
}

// The defining sums, in long double. Every angle is 2 pi m/(4n) for a whole
// m, read from one table of cosines.
class CReference {
 public:
  // With n = 8 the period is 32, so one table step is 1/32 of a turn. That is fine enough for the
  // half-sample shifts of the cosine and sine types, which need steps of 1/(4n).
  explicit CReference(int n) : m_n(n), m_period(4 * n), m_cos(std::size_t(4 * n)) {
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int m = 0; m < m_period; ++m) m_cos[std::size_t(m)] = std::cos(2 * pi * m / m_period);
  }

  // Costs on the order of n squared steps. x must hold ValueCount(kind, n) values, and the result
  // has the same length and packing as the output of Transform.
  std::vector<double> Apply(ETransform kind, const std::vector<double>& x) const {
    const int n = m_n;
    const int h = n / 2;
    std::vector<long double> y(x.size(), 0.0L);
    switch (kind) {
      case kComplexForward:
      case kComplexBackward: {
        // The forward direction takes the positive exponent, so both directions differ only in the
        // sign of the sine.
        const int sign = kind == kComplexForward ? 1 : -1;
        for (int k = 0; k < h; ++k) {
          long double re = 0, im = 0;
          for (int j = 0; j < h; ++j) {
            // There are h = n/2 complex points, so the angle 2 pi jk/h equals 2 pi m/(4n) with m =
            // 8jk.
            const long long m = 8LL * j * k;
            const long double c = Cos(m), s = sign * Sin(m);
            re += x[2 * j] * c - x[2 * j + 1] * s;
            im += x[2 * j] * s + x[2 * j + 1] * c;
          }
          y[2 * k] = re;
          y[2 * k + 1] = im;
        }
        break;
      }
      case kRealForward:
        // Bins 0 to n/2 are enough for real input, since the others mirror them.
        for (int k = 0; k <= h; ++k) {
          long double re = 0, im = 0;
          for (int j = 0; j < n; ++j) {
            re += x[j] * Cos(4LL * j * k);
            im += x[j] * Sin(4LL * j * k);
          }
          // Bins 0 and n/2 have no imaginary part, so both real parts fit in the first pair. For n
          // = 8, y[1] holds bin 4, and bins 1 to 3 fill y[2] to y[7].
          if (k == 0) {
            y[0] = re;
          } else if (k == h) {
            y[1] = re;
          } else {
            y[2 * k] = re;
            y[2 * k + 1] = im;
          }
        }
        break;
      case kRealInverse:
        for (int j = 0; j < n; ++j) {
          // Both end bins count half, while x[1] alternates in sign: for j = 1 the index 2n is
          // half a period, a cosine of -1. Applied after the forward sum this yields n/2 times the
          // input.
          long double v = (x[0] + x[1] * Cos(2LL * j * n)) / 2;
          for (int k = 1; k < h; ++k) v += x[2 * k] * Cos(4LL * j * k) + x[2 * k + 1] * Sin(4LL * j * k);
          y[j] = v;
        }
        break;
      case kCosineIII:
        // The term j = 0 enters with full weight, which is why the round trip below halves a[0]
        // before it calls this type.
        for (int k = 0; k < n; ++k)
          for (int j = 0; j < n; ++j) y[k] += x[j] * Cos(1LL * j * (2 * k + 1));
        break;
      case kCosineII:
        for (int k = 0; k < n; ++k)
          for (int j = 0; j < n; ++j) y[k] += x[j] * Cos(1LL * (2 * j + 1) * k);
        break;
      case kSineIII:
        // Terms run from 1 to n, and the term n sits in slot 0, because a sine term of index 0
        // would be zero anyway.
        for (int k = 0; k < n; ++k)
          for (int j = 1; j <= n; ++j) y[k] += (j < n ? x[j] : x[0]) * Sin(1LL * j * (2 * k + 1));
        break;
      case kSineII:
        for (int k = 1; k <= n; ++k) {
          long double v = 0;
          for (int j = 0; j < n; ++j) v += x[j] * Sin(1LL * (2 * j + 1) * k);
          // Bin n goes to slot 0, the same place where the type III sum reads it.
          y[k < n ? k : 0] = v;
        }
        break;
      case kSymmetricCosine:
        // Reads and writes n + 1 values, with full weight on both ends.
        for (int k = 0; k <= n; ++k)
          for (int j = 0; j <= n; ++j) y[k] += x[j] * Cos(2LL * j * k);
        break;
      case kAntisymmetricSine:
        // Starts at 1 on both sides: x[0] is not read and y[0] keeps its initial zero.
        for (int k = 1; k < n; ++k)
          for (int j = 1; j < n; ++j) y[k] += x[j] * Sin(2LL * j * k);
        break;
    }
    // Rounding to double happens only here, after the sums are complete.
    return std::vector<double>(y.begin(), y.end());
  }

 private:
  // m must not be negative, since % would then give a negative index.
  long double Cos(long long m) const { return m_cos[std::size_t(m % m_period)]; }
  // A sine is the cosine three quarters of a turn further on. With a period of 32, m = 8 reads
  // entry (8 + 24) % 32 = 0, which is 1.
  long double Sin(long long m) const { return m_cos[std::size_t((m + 3LL * m_period / 4) % m_period)]; }

  int m_n;
  int m_period;
  std::vector<long double> m_cos;
};

// A fixed seed repeats the same values on each run, so a failure can be reproduced.
std::vector<double> RandomValues(int count, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> values(static_cast<std::size_t>(count));
  for (double& v : values) v = uniform(generator);
  return values;
}

// The largest difference, relative to the largest magnitude of the expected
// values.
double RelativeError(const std::vector<double>& actual, const std::vector<double>& expected) {
  // One scale for the whole vector keeps values near zero from blowing up the ratio: an error of
  // 0.0004 against a largest value of 4 gives 0.0001. If all expected values are zero, the
  // absolute error is returned instead.
  double largest = 0.0, error = 0.0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    largest = std::max(largest, std::fabs(expected[i]));
    error = std::max(error, std::fabs(actual[i] - expected[i]));
  }
  return largest > 0.0 ? error / largest : error;
}

// A relative bound; the tone test multiplies it by the peak height n/2 to get an absolute one.
const double kTolerance = 1e-12;

TEST(FFT, SmallTransformsGiveTheirKnownValues) {
  struct CCase {
    ETransform kind;
    std::vector<double> input;
    std::vector<double> output;
  };
  // All three are exact in binary, so the short cases add no rounding through their inputs.
  const double p = 0.75, q = -2.5, r = 1.25;
  // The second row feeds the first row's output back and expects 4 times the first input, the
  // factor n/2 for n = 8. In the last row p vanishes, because the antisymmetric sine ignores its
  // first value and writes zero there.
  const CCase cases[] = {
      {kRealForward,
       {0.3, -1.2, 2.5, 0.7, -0.4, 1.9, 0.2, -2.2},
       {1.8, 3.4, -3.542641, 2.158579, -2.8, 2.2, 4.942641, -2.441421}},
      {kRealInverse,
       {1.8, 3.4, -3.542641, 2.158579, -2.8, 2.2, 4.942641, -2.441421},
       {0.3 * 4, -1.2 * 4, 2.5 * 4, 0.7 * 4, -0.4 * 4, 1.9 * 4, 0.2 * 4, -2.2 * 4}},
      {kRealForward, {p, q}, {p + q, p - q}},
      {kRealInverse, {p + q, p - q}, {p, q}},
      {kComplexForward, {p, q}, {p, q}},
      {kComplexBackward, {p, q}, {p, q}},
      {kSymmetricCosine, {p, q, r}, {p + q + r, p - r, p - q + r}},
      {kAntisymmetricSine, {p, q}, {0.0, q}},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(kTransformNames[c.kind]);
    CTables tables(64);
    std::vector<double> a = c.input;
    // The symmetric cosine has one value more than its size, so three inputs mean n = 2.
    Transform(c.kind, int(c.input.size()) - (c.kind == kSymmetricCosine ? 1 : 0), a, tables);
    ASSERT_EQ(a.size(), c.output.size());
    // The published eight-point values have six decimals.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], c.output[i], 1e-6) << "value " << i;
  }
}

// Every transform against its defining sum for every size up to 4096: once
// with tables grown size by size, once with tables built for a larger size
// before (they must serve every smaller one).
TEST(FFT, TransformsAgreeWithTheirDefiningSums) {
  const int largest = 4096;
  for (int kind = kComplexForward; kind <= kAntisymmetricSine; ++kind) {
    // The loop counter is an int because an enum has no increment of its own.
    const ETransform transform = ETransform(kind);
    CTables grown(largest);
    CTables prebuilt(largest);
    std::vector<double> warm(std::size_t(largest + 1), 0.0);
    // Transforms zeros only to fill the tables for the largest size. The vector has one spare
    // value because the symmetric cosine needs n + 1.
    Transform(transform, largest, warm, prebuilt);
    for (int n = 2; n <= largest; n *= 2) {
      SCOPED_TRACE(std::string(kTransformNames[kind]) + " of size " + std::to_string(n));
      // The seed mixes size and kind, so each combination gets its own input.
      const std::vector<double> input = RandomValues(ValueCount(transform, n), unsigned(n + 17 * kind));
      const std::vector<double> expected = CReference(n).Apply(transform, input);
      // Each table set gets a fresh copy of the input, because the transform overwrites it.
      for (CTables* tables : {&grown, &prebuilt}) {
        std::vector<double> a = input;
        Transform(transform, n, a, *tables);
        if (transform == kAntisymmetricSine) {
          // Compared exactly, since the tolerance below would let a small leftover pass.
          EXPECT_EQ(a[0], 0.0);
        }
        EXPECT_LT(RelativeError(a, expected), kTolerance);
      }
    }
  }
}

// Each transform followed by its inverse and the scaling 2/n gives the input
// back, up to 65536 points.
TEST(FFT, InversesRestoreTheInputAtLargeSizes) {
  // One signature for all trips lets lambdas without captures convert to plain function pointers;
  // those that need no scratch leave t unnamed.
  typedef void (*CRun)(int n, double* a, double* t, int* ip, double* w);
  struct CRoundTrip {
    const char* name;
    int extraValues;  // beyond n
    // Set when the transform ignores a[0] and returns zero there. The input value is then cleared,
    // as it could not come back.
    bool firstUnused;
    CRun run;
  };
  const CRoundTrip trips[] = {
      {"complex", 0, false,
       [](int n, double* a, double*, int* ip, double* w) {
         ComplexDFT(n, 1, a, ip, w);
         ComplexDFT(n, -1, a, ip, w);
       }},
      {"real", 0, false,
       [](int n, double* a, double*, int* ip, double* w) {
         RealDFT(n, 1, a, ip, w);
         RealDFT(n, -1, a, ip, w);
       }},
      {"cosine", 0, false,
       [](int n, double* a, double*, int* ip, double* w) {
         DiscreteCosineTransform(n, -1, a, ip, w);
         // Type III counts its first term fully, so it is halved here. For n = 2 and input {1, 0},
         // type II gives {1, 0.7071}; with 0.5 in front, type III returns {1, 0}, which is n/2
         // times the input.
         a[0] *= 0.5;
         DiscreteCosineTransform(n, 1, a, ip, w);
       }},
      {"sine", 0, false,
       [](int n, double* a, double*, int* ip, double* w) {
         DiscreteSineTransform(n, -1, a, ip, w);
         // Slot 0 holds bin n here, the end term that must count half for the inverse to work.
         a[0] *= 0.5;
         DiscreteSineTransform(n, 1, a, ip, w);
       }},
      {"symmetric cosine", 1, false,
       [](int n, double* a, double* t, int* ip, double* w) {
         // Type I is its own inverse with both ends weighted by half.
         for (int pass = 0; pass < 2; ++pass) {
           a[0] *= 0.5;
           a[n] *= 0.5;
           SymmetricCosineTransform(n, a, t, ip, w);
         }
       }},
      {"antisymmetric sine", 0, true,
       [](int n, double* a, double* t, int* ip, double* w) {
         AntisymmetricSineTransform(n, a, t, ip, w);
         AntisymmetricSineTransform(n, a, t, ip, w);
       }},
  };
  for (int n = 8192; n <= 65536; n *= 2) {
    // All trips of one size share these tables, so each later transform runs on what the earlier
    // ones left behind.
    CTables tables(n);
    std::vector<double> t(std::size_t(n / 2 + 1));
    for (const CRoundTrip& trip : trips) {
      SCOPED_TRACE(std::string(trip.name) + " of size " + std::to_string(n));
      std::vector<double> input = RandomValues(n + trip.extraValues, unsigned(n));
      if (trip.firstUnused) input[0] = 0.0;
      std::vector<double> a = input;
      trip.run(n, a.data(), t.data(), tables.ip.data(), tables.w.data());
      for (double& v : a) v *= 2.0 / n;
      EXPECT_LT(RelativeError(a, input), kTolerance);
    }

    // A unit cosine at bin k: n/2 there, nothing elsewhere. The phase is
    // reduced exactly, so that the input holds no frequency error of its own.
    const int k = n / 8 + 3;
    std::vector<double> a(static_cast<std::size_t>(n));
    // Whole turns drop out in integer arithmetic before the division: j = 8 gives 8216 % 8192 =
    // 24.
    for (int j = 0; j < n; ++j) a[std::size_t(j)] = std::cos(2.0 * M_PI * double((long long)j * k % n) / n);
    RealDFT(n, 1, a.data(), tables.ip.data(), tables.w.data());
    for (int i = 0; i < n; ++i) {
      const double expected = i == 2 * k ? n / 2.0 : 0.0;
      // Stops at the first miss, so a broken transform does not report thousands of values.
      ASSERT_NEAR(a[std::size_t(i)], expected, kTolerance * n / 2) << "size " << n << ", value " << i;
    }
  }
}

TEST(FFT, TablesGrowOnlyWhenATransformNeedsMore) {
  CTables tables(4096);
  int* ip = tables.ip.data();
  std::vector<double> a = RandomValues(4096, 5);
  RealDFT(1024, 1, a.data(), ip, tables.w.data());
  // A real transform of size n needs n/4 entries in each of its two tables: 1024 / 4 = 256.
  EXPECT_EQ(ip[0], 256);
  EXPECT_EQ(ip[1], 256);
  const std::vector<int> ipAfter1024 = tables.ip;
  const std::vector<double> wAfter1024 = tables.w;

  std::vector<double> small = RandomValues(64, 6);
  const std::vector<double> expected = CReference(64).Apply(kRealForward, small);
  RealDFT(64, 1, small.data(), ip, tables.w.data());
  // Comparing the whole vectors shows that the smaller transform wrote nothing into the tables,
  // not merely that the sizes stayed.
  EXPECT_EQ(tables.ip, ipAfter1024);
  EXPECT_EQ(tables.w, wAfter1024);
  EXPECT_LT(RelativeError(small, expected), kTolerance);

  // The first quarter of a already holds transformed values; that does no harm, as only the table
  // sizes are checked afterwards.
  RealDFT(4096, 1, a.data(), ip, tables.w.data());
  EXPECT_EQ(ip[0], 1024);
  EXPECT_EQ(ip[1], 1024);
}

TEST(FFT, ALargerComplexTransformMovesTheCosineTable) {
  CTables tables(1024);
  int* ip = tables.ip.data();
  std::vector<double> first = RandomValues(64, 7);
  RealDFT(64, 1, first.data(), ip, tables.w.data());
  EXPECT_EQ(ip[1], 16);

  std::vector<double> complex = RandomValues(1024, 8);
  ComplexDFT(1024, 1, complex.data(), ip, tables.w.data());
  EXPECT_EQ(ip[0], 256);
  // The cosines lie behind the twiddles in w, so 256 twiddles run over the place where the 16
  // cosines were. The 1 marks them as gone.
  EXPECT_EQ(ip[1], 1);

  std::vector<double> second = RandomValues(64, 9);
  const std::vector<double> expected = CReference(64).Apply(kRealForward, second);
  RealDFT(64, 1, second.data(), ip, tables.w.data());
  // The next real transform must rebuild its 16 cosines behind the larger twiddle table; the
  // comparison below fails if it uses stale ones.
  EXPECT_EQ(ip[1], 16);
  EXPECT_LT(RelativeError(second, expected), kTolerance);
}

// The table layouts, from their descriptions: every table of the twiddle
// chain is the main table of its own size, the bit-reversal levels hold
// scaled bit reversals, the cosines their half values.
TEST(FFT, TablesHoldTheirDescribedLayout) {
  const int nw = 256;
  std::vector<int> ip(64, 0);
  std::vector<double> w(nw + 64, 0.0);
  BuildTwiddleTable(nw, ip.data(), w.data());
  EXPECT_EQ(ip[0], nw);
  EXPECT_EQ(ip[1], 1);

  const double pi4 = std::atan(1.0);
  int start = 0;
  // Each table takes size/2 doubles and the next, half as large, follows directly. The starts are
  // 0, 128, 192, 224, 240, 248 and 252, hence start = nw - size.
  for (int size = nw; size / 2 >= 2; start += size / 2, size /= 2) {
    SCOPED_TRACE("table of size " + std::to_string(size));
    const int h = size / 2;
    const double d = pi4 / h;
    EXPECT_EQ(start, nw - size);
    EXPECT_EQ(w[std::size_t(start)], 1.0);
    EXPECT_NEAR(w[std::size_t(start + 1)], std::cos(pi4), 1e-16);
    // Only larger tables have the two scaling factors in slots 2 and 3. A table with h = 4 keeps a
    // plain cosine and sine there, and one with h = 2 ends after slot 1.
    if (h == 4) {
      EXPECT_NEAR(w[std::size_t(start + 2)], std::cos(2 * d), 1e-15);
      EXPECT_NEAR(w[std::size_t(start + 3)], std::sin(2 * d), 1e-15);
    } else if (h > 4) {
      EXPECT_NEAR(w[std::size_t(start + 2)], 0.5 / std::cos(2 * d), 1e-15);
      EXPECT_NEAR(w[std::size_t(start + 3)], 0.5 / std::cos(6 * d), 1e-15);
      // Groups of four hold the factor for angle j d and the one for three times that angle, the
      // latter with its sine negated.
      for (int j = 4; j < h; j += 4) {
        EXPECT_NEAR(w[std::size_t(start + j)], std::cos(j * d), 1e-15);
        EXPECT_NEAR(w[std::size_t(start + j + 1)], std::sin(j * d), 1e-15);
        EXPECT_NEAR(w[std::size_t(start + j + 2)], std::cos(3 * j * d), 1e-15);
        EXPECT_NEAR(w[std::size_t(start + j + 3)], -std::sin(3 * j * d), 1e-15);
      }
    }
  }

  // nw 256 reaches levels 2, 4 and 8.
  for (int m = 2; m <= 8; m *= 2) {
    for (int t = 0; t < m; ++t) {
      int reversed = 0;
      // Mirrors the bits of t within the width of m. For m = 4 and t = 1 the result is 2, so ip[5]
      // must be 8 * 4 * 2 = 64.
      for (int bit = 1, r = m / 2; bit < m; bit *= 2, r /= 2)
        if (t & bit) reversed += r;
      EXPECT_EQ(ip[std::size_t(m + t)], 8 * m * reversed) << "level " << m << ", entry " << t;
    }
  }

  const int nc = 64;
  double* c = w.data() + nw;
  BuildCosineTable(nc, ip.data(), c);
  EXPECT_EQ(ip[1], nc);
  // Slot 0 is the exception: it holds the full cosine of pi/4, not half of one.
  EXPECT_NEAR(c[0], std::cos(pi4), 1e-16);
  for (int j = 1; j < nc; ++j) EXPECT_NEAR(c[j], 0.5 * std::cos(j * pi4 / (nc / 2)), 1e-16) << j;
}

}  // namespace
