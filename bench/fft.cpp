// The FFT package with warm tables, n doubles from 2^5 to 2^16:
//   BM_RealDFT     RealDFT forward, then inverse
//   BM_ComplexDFT  ComplexDFT forward
// against, in the same run, the floor: FFTW in double precision, the same
// transforms on the same data (BM_RealFFTW: real-to-complex of n samples,
// then complex-to-real back, fftw_plan_dft_r2c_1d and _c2r_1d; BM_ComplexFFTW:
// the complex transform of n/2 points with the same exponent sign,
// fftw_plan_dft_1d), plans made once with FFTW_MEASURE outside the timed
// loop. Goal: at most 2.0 times FFTW's time from n = 256 to 4096, both
// transforms. For information, a textbook iterative radix-2 complex FFT on
// n/2 points (twiddles computed beforehand, bit-reversal permutation by a
// reversed counter), with the usual post-pass that separates the spectra of
// the even and odd samples for the real transform (BM_RealTextbook,
// BM_ComplexTextbook). Every iteration starts from the same input, copied in
// on every side. The table at the end gives nanoseconds per transform and the
// ratios.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "dsp/fft/FFT.h"

namespace {

using namespace Pollux::Audio::DSP::Algorithm;

std::vector<double> Input(int n) {
  std::vector<double> values(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) values[std::size_t(i)] = std::sin(0.37 * i) + 0.25 * std::cos(1.91 * i);
  return values;
}

// The package's tables, warmed by one transform of the size.
struct CPackage {
  explicit CPackage(int n) : ip(std::size_t(std::sqrt(double(n))) + 2, 0), w(std::size_t(n), 0.0), a(Input(n)) {
    std::vector<double> scratch = a;
    RealDFT(n, 1, scratch.data(), ip.data(), w.data());
  }
  std::vector<int> ip;
  std::vector<double> w;
  std::vector<double> a;
};

// Times transform (on n doubles) once per iteration, each time on a fresh
// copy of the input.
template <class Transform>
void TimeOnCopies(benchmark::State& state, const std::vector<double>& input, Transform transform) {
  std::vector<double> data(input.size());
  for (auto _ : state) {
    std::memcpy(data.data(), input.data(), sizeof(double) * data.size());
    transform(data.data());
    benchmark::DoNotOptimize(data.data());
  }
  Bench::SetItemsPerIteration(state, 1);
}

void BM_RealDFT(benchmark::State& state) {
  const int n = int(state.range(0));
  CPackage package(n);
  TimeOnCopies(state, package.a, [&](double* a) {
    RealDFT(n, 1, a, package.ip.data(), package.w.data());
    RealDFT(n, -1, a, package.ip.data(), package.w.data());
  });
}

void BM_ComplexDFT(benchmark::State& state) {
  const int n = int(state.range(0));
  CPackage package(n);
  TimeOnCopies(state, package.a, [&](double* a) { ComplexDFT(n, 1, a, package.ip.data(), package.w.data()); });
}

// For information: the radix-2 transform of n/2 complex points, as in
// textbooks.
class CRadix2 {
 public:
  explicit CRadix2(int n) : m_points(n / 2), m_twiddles(std::size_t(n / 2)), m_real(std::size_t(n / 2)) {
    // e^(i 2 pi k/N) for k < N/2, interleaved.
    for (int k = 0; k < m_points / 2; ++k) {
      m_twiddles[std::size_t(2 * k)] = std::cos(2.0 * M_PI * k / m_points);
      m_twiddles[std::size_t(2 * k + 1)] = std::sin(2.0 * M_PI * k / m_points);
    }
    // The real post-pass: (1 + i e^(i 2 pi k/n))/2 for k < N/2.
    for (int k = 0; k < m_points / 2; ++k) {
      m_real[std::size_t(2 * k)] = 0.5 - 0.5 * std::sin(2.0 * M_PI * k / n);
      m_real[std::size_t(2 * k + 1)] = 0.5 * std::cos(2.0 * M_PI * k / n);
    }
  }

  // sign +1: e^(+i ..), -1: e^(-i ..).
  void Complex(double* a, int sign) const {
    const int n = m_points;
    for (int i = 0, j = 0; i < n; ++i) {
      if (i < j) {
        std::swap(a[2 * i], a[2 * j]);
        std::swap(a[2 * i + 1], a[2 * j + 1]);
      }
      int bit = n >> 1;
      while (bit > 0 && (j & bit)) {
        j ^= bit;
        bit >>= 1;
      }
      j |= bit;
    }
    for (int length = 2; length <= n; length *= 2) {
      const int half = length / 2;
      const int stride = n / length;
      for (int start = 0; start < n; start += length) {
        for (int k = 0; k < half; ++k) {
          const double wr = m_twiddles[std::size_t(2 * k * stride)];
          const double wi = sign * m_twiddles[std::size_t(2 * k * stride + 1)];
          double* u = a + 2 * (start + k);
          double* v = u + 2 * half;
          const double tr = v[0] * wr - v[1] * wi, ti = v[0] * wi + v[1] * wr;
          v[0] = u[0] - tr;
          v[1] = u[1] - ti;
          u[0] += tr;
          u[1] += ti;
        }
      }
    }
  }

  // Between the spectrum of the pairs and that of the real samples.
  void RealPass(double* a, int sign) const {
    const int n = 2 * m_points;
    for (int k = 1; k < m_points / 2; ++k) {
      const int j = 2 * k, l = n - j;
      const double wr = m_real[std::size_t(2 * k)], wi = sign * m_real[std::size_t(2 * k + 1)];
      const double dr = a[j] - a[l], di = a[j + 1] + a[l + 1];
      const double tr = wr * dr - wi * di, ti = wr * di + wi * dr;
      a[j] -= tr;
      a[j + 1] -= ti;
      a[l] += tr;
      a[l + 1] -= ti;
    }
  }

  void RealForward(double* a) const {
    Complex(a, 1);
    RealPass(a, 1);
    const double difference = a[0] - a[1];
    a[0] += a[1];
    a[1] = difference;
  }

  void RealInverse(double* a) const {
    a[1] = 0.5 * (a[0] - a[1]);
    a[0] -= a[1];
    RealPass(a, -1);
    Complex(a, -1);
  }

 private:
  int m_points;
  std::vector<double> m_twiddles;
  std::vector<double> m_real;
};

void BM_RealTextbook(benchmark::State& state) {
  const CRadix2 radix2(int(state.range(0)));
  TimeOnCopies(state, Input(int(state.range(0))), [&](double* a) {
    radix2.RealForward(a);
    radix2.RealInverse(a);
  });
}

void BM_ComplexTextbook(benchmark::State& state) {
  const CRadix2 radix2(int(state.range(0)));
  TimeOnCopies(state, Input(int(state.range(0))), [&](double* a) { radix2.Complex(a, 1); });
}

// The floor: FFTW's real transform of n samples and back, in double.
void BM_RealFFTW(benchmark::State& state) {
  const int n = int(state.range(0));
  double* samples = fftw_alloc_real(std::size_t(n));
  fftw_complex* spectrum = fftw_alloc_complex(std::size_t(n / 2 + 1));
  const fftw_plan forward = fftw_plan_dft_r2c_1d(n, samples, spectrum, FFTW_MEASURE);
  const fftw_plan inverse = fftw_plan_dft_c2r_1d(n, spectrum, samples, FFTW_MEASURE);
  const std::vector<double> input = Input(n);
  for (auto _ : state) {
    std::memcpy(samples, input.data(), sizeof(double) * input.size());
    fftw_execute(forward);
    fftw_execute(inverse);
    benchmark::DoNotOptimize(samples);
  }
  fftw_destroy_plan(forward);
  fftw_destroy_plan(inverse);
  fftw_free(spectrum);
  fftw_free(samples);
  Bench::SetItemsPerIteration(state, 1);
}

// The floor: FFTW's complex transform of n/2 points in place, in double,
// with ComplexDFT's exponent sign (+).
void BM_ComplexFFTW(benchmark::State& state) {
  const int n = int(state.range(0));
  fftw_complex* points = fftw_alloc_complex(std::size_t(n / 2));
  const fftw_plan plan = fftw_plan_dft_1d(n / 2, points, points, FFTW_BACKWARD, FFTW_MEASURE);
  const std::vector<double> input = Input(n);
  for (auto _ : state) {
    std::memcpy(points, input.data(), sizeof(double) * input.size());
    fftw_execute(plan);
    benchmark::DoNotOptimize(points);
  }
  fftw_destroy_plan(plan);
  fftw_free(points);
  Bench::SetItemsPerIteration(state, 1);
}

// Each size on every side, one after the other, so that a change in the
// machine's load between sizes weighs on all sides alike.
void RegisterSizes() {
  typedef void (*CFunction)(benchmark::State&);
  const std::pair<const char*, CFunction> sides[] = {
      {"BM_RealDFT", BM_RealDFT},         {"BM_RealFFTW", BM_RealFFTW},
      {"BM_RealTextbook", BM_RealTextbook}, {"BM_ComplexDFT", BM_ComplexDFT},
      {"BM_ComplexFFTW", BM_ComplexFFTW},   {"BM_ComplexTextbook", BM_ComplexTextbook},
  };
  for (int n = 32; n <= 65536; n *= 2)
    for (const auto& side : sides) benchmark::RegisterBenchmark(side.first, side.second)->Arg(n)->ArgName("n");
}

}  // namespace

int main(int argc, char** argv) {
  RegisterSizes();
  const int result = Bench::RunWithRatios(
      argc, argv,
      {{"BM_RealDFT", "BM_RealFFTW"},
       {"BM_ComplexDFT", "BM_ComplexFFTW"},
       {"BM_RealDFT", "BM_RealTextbook"},
       {"BM_ComplexDFT", "BM_ComplexTextbook"}},
      "transform");
  fftw_cleanup();
  return result;
}
