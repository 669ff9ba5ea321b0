// Recursive filters of the algorithm library: a cascade of second-order
// sections with an optional first-order section, and its Butterworth flavour.
//
// A cascade filters one signal sample by sample in double precision. Its
// stages keep delay state for the channel count given at construction, but
// only channel 0 is ever processed; the other entries are only cleared.
// Coefficients follow the library's sign convention: the feedback terms are
// added, y[n] = c0 x[n] + c1 x[n-1] + c2 x[n-2] + c3 y[n-1] + c4 y[n-2], that
// is H(z) = (c0 + c1 z^-1 + c2 z^-2) / (1 - c3 z^-1 - c4 z^-2).
//
// Calling order: construct, SetOrder, a design whenever the order or the
// frequency changes, Process per sample or per block, Reset when the signal
// is interrupted. Frequencies enter as angular frequencies in radians per
// sample (2 pi f / sample rate). Processing never allocates; every stage
// output is flushed to 0 below 2^-1021, and the result is narrowed to float
// with denormals returned as +0.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <vector>

#include "core/system/CompilerHints.h"
#include "dsp/algorithms/Denormals.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

// The recursions of the two section kinds on one channel's state, written
// once for the per-sample and the block paths so that both round alike:
// y = c3 y1 + c1 x1 + c4 y2 + c2 x2 + c0 v (summed in this order), flushed
// below 2^-1021, then the state moves on.
POLLUX_ALWAYS_INLINE double SecondOrderStep(double c0, double c1, double c2, double c3, double c4, double& x1,
                                            double& x2, double& y1, double& y2, double v) {
  const double y = FlushTiny(c3 * y1 + c1 * x1 + c4 * y2 + c2 * x2 + c0 * v);
  x2 = x1;
  x1 = v;
  y2 = y1;
  y1 = y;
  return y;
}

// y = c2 y1 + c1 x1 + c0 v, flushed the same way.
POLLUX_ALWAYS_INLINE double FirstOrderStep(double c0, double c1, double c2, double& x1, double& y1, double v) {
  const double y = FlushTiny(c2 * y1 + c1 * x1 + c0 * v);
  x1 = v;
  y1 = y;
  return y;
}

// One second-order section: its five coefficients and, per channel, the
// delay state x[n-1], x[n-2], y[n-1], y[n-2]. Channel 0, the one processed,
// is held in the stage itself; further channels in an array beside it.
class CSecondOrderStage {
 public:
  explicit CSecondOrderStage(int channels = 1) : m_more(4 * std::size_t(channels > 1 ? channels - 1 : 0), 0.0) {}

  int GetChannels() const { return 1 + int(m_more.size() / 4); }
  double GetX1(int channel = 0) const { return State(channel)[0]; }
  double GetX2(int channel = 0) const { return State(channel)[1]; }
  double GetY1(int channel = 0) const { return State(channel)[2]; }
  double GetY2(int channel = 0) const { return State(channel)[3]; }
  void ClearState() {
    m_state[0] = m_state[1] = m_state[2] = m_state[3] = 0.0;
    std::fill(m_more.begin(), m_more.end(), 0.0);
  }
  void CopyCoefficients(const CSecondOrderStage& source) {
    c0 = source.c0, c1 = source.c1, c2 = source.c2, c3 = source.c3, c4 = source.c4;
  }

  // One sample through channel 0.
  double Process(double v) {
    return SecondOrderStep(c0, c1, c2, c3, c4, m_state[0], m_state[1], m_state[2], m_state[3], v);
  }

  // The coefficients and channel 0's state as plain values, for a block loop
  // that keeps them in registers and hands the state back at its end.
  struct CLocal {
    POLLUX_ALWAYS_INLINE double Process(double v) { return SecondOrderStep(c0, c1, c2, c3, c4, x1, x2, y1, y2, v); }
    double c0, c1, c2, c3, c4;
    double x1, x2, y1, y2;
  };
  CLocal GetLocal() const { return {c0, c1, c2, c3, c4, m_state[0], m_state[1], m_state[2], m_state[3]}; }
  void SetLocalState(const CLocal& local) {
    m_state[0] = local.x1, m_state[1] = local.x2, m_state[2] = local.y1, m_state[3] = local.y2;
  }

  double c0 = 0.0, c1 = 0.0, c2 = 0.0;  // feed-forward of x[n], x[n-1], x[n-2]
  double c3 = 0.0, c4 = 0.0;            // feedback of y[n-1], y[n-2], added

 private:
  const double* State(int channel) const { return channel == 0 ? m_state : &m_more[4 * std::size_t(channel - 1)]; }

  double m_state[4] = {0.0, 0.0, 0.0, 0.0};  // channel 0: x1, x2, y1, y2
  std::vector<double> m_more;                // the same for channels 1 ...
};

// The first-order section: y[n] = c0 x[n] + c1 x[n-1] + c2 y[n-1], with one
// channel of state.
struct CFirstOrderStage {
  void ClearState() { x1 = y1 = 0.0; }
  void CopyCoefficients(const CFirstOrderStage& source) { c0 = source.c0, c1 = source.c1, c2 = source.c2; }

  POLLUX_ALWAYS_INLINE double Process(double v) { return FirstOrderStep(c0, c1, c2, x1, y1, v); }

  double c0 = 0.0, c1 = 0.0;  // feed-forward of x[n], x[n-1]
  double c2 = 0.0;            // feedback of y[n-1], added
  double x1 = 0.0, y1 = 0.0;
};

// Second-order stages in processing order, then the first-order stage when
// the order is odd. T is the sample type of Process (32-bit float).
template <class T>
class TFiltersCascade {
  static_assert(std::is_same<T, float>::value, "cascades filter 32-bit float samples");

 public:
  // order / 2 second-order stages, all active, every coefficient and state 0;
  // an order below 0 counts as 0 and a channel count below 1 as 1.
  TFiltersCascade(int order, int channels) {
    if (order < 0) order = 0;
    if (channels < 1) channels = 1;
    m_odd = order % 2 != 0;
    m_stages.assign(std::size_t(order / 2), CSecondOrderStage(channels));
    m_activeStages = order / 2;
    // Order 0 gives an infinite step, which no design reads with no stage.
    m_poleAngleStep = kPi / double(order);
  }
  TFiltersCascade(const TFiltersCascade&) = default;
  TFiltersCascade(TFiltersCascade&&) = default;
  TFiltersCascade& operator=(const TFiltersCascade&) = default;
  TFiltersCascade& operator=(TFiltersCascade&&) = default;
  virtual ~TFiltersCascade() {}

  // Resizes the stage array (below 0 counts as 0). Kept stages keep their
  // coefficients and state; new ones are zero with one channel of state.
  // Callers follow with SetOrder; meanwhile the active stages are cut to the
  // new capacity.
  void SetCapacity(int stages) {
    if (stages < 0) stages = 0;
    m_stages.resize(std::size_t(stages), CSecondOrderStage(1));
    m_activeStages = std::min(m_activeStages, stages);
  }

  // Activates min(capacity, order / 2) stages and the first-order stage for
  // an odd order (below 0 counts as 0). Stages that become active start from
  // a cleared state; the first-order stage does too when it comes into use
  // as the order grows (going down to an odd order it keeps the state it had
  // when last used). Past the capacity the pole angles still follow the
  // order, with only the capacity's stages.
  void SetOrder(int order) {
    if (order < 0) order = 0;
    const double step = kPi / double(order);
    const bool grew = m_poleAngleStep > step;
    m_poleAngleStep = step;
    const int n = std::min(GetStageCapacity(), order / 2);
    for (int k = m_activeStages; k < n; ++k) m_stages[std::size_t(k)].ClearState();
    m_activeStages = n;
    const bool odd = order % 2 != 0;
    if (odd != m_odd) {
      m_odd = odd;
      if (odd && grew) m_firstOrderStage.ClearState();
    }
  }

  // Clears the state of the active stages (every channel) and of the
  // first-order stage.
  void Reset() {
    for (int k = 0; k < m_activeStages; ++k) m_stages[std::size_t(k)].ClearState();
    m_firstOrderStage.ClearState();
  }

  T Process(T x) {
    double v = x;
    CSecondOrderStage* stage = m_stages.data();
    for (int k = 0; k < m_activeStages; ++k) v = stage[k].Process(v);
    if (m_odd) v = m_firstOrderStage.Process(v);
    return FlushDenormal(static_cast<float>(v));
  }

  // n samples from in to out (the two may be the same buffer), each exactly
  // as Process(T) gives it. Up to kMaxLocalStages active stages the state
  // stays in locals over the whole block, so that a stage's recursion does
  // not pass through memory from one sample to the next; beyond that the
  // samples go through Process(T) one by one.
  void Process(const T* in, T* out, int n) {
    const bool local = WithLocalStages(m_activeStages, [&](auto stages) {
      if (m_odd)
        ProcessLocal<decltype(stages)::value, true>(in, out, n);
      else
        ProcessLocal<decltype(stages)::value, false>(in, out, n);
    });
    if (!local)
      for (int i = 0; i < n; ++i) out[i] = Process(in[i]);
  }

  // The most active stages whose state a block keeps in locals: eight, for
  // order 16 (17 with the first-order stage).
  static constexpr int kMaxLocalStages = 8;

  // Calls run(std::integral_constant<int, stages>()) and gives true for 0 to
  // kMaxLocalStages stages, gives false beyond.
  template <int N = 0, class Run>
  static bool WithLocalStages(int stages, Run&& run) {
    if (stages == N) return run(std::integral_constant<int, N>()), true;
    if constexpr (N < kMaxLocalStages) return WithLocalStages<N + 1>(stages, run);
    return false;
  }

  // For block loops that run several cascades side by side: the first N
  // stages and the first-order stage as locals, and back.
  template <int N>
  struct TLocal {
    std::array<CSecondOrderStage::CLocal, N> stages;
    CFirstOrderStage first;

    template <bool Odd>
    POLLUX_ALWAYS_INLINE double Process(double v) {
#pragma GCC unroll 8
      for (int k = 0; k < N; ++k) v = stages[std::size_t(k)].Process(v);
      if (Odd) v = first.Process(v);
      return v;
    }
  };
  template <int N>
  TLocal<N> GetLocal() const {
    TLocal<N> local;
    for (int k = 0; k < N; ++k) local.stages[std::size_t(k)] = m_stages[std::size_t(k)].GetLocal();
    local.first = m_firstOrderStage;
    return local;
  }
  template <int N>
  void SetLocalState(const TLocal<N>& local) {
    for (int k = 0; k < N; ++k) m_stages[std::size_t(k)].SetLocalState(local.stages[std::size_t(k)]);
    m_firstOrderStage.x1 = local.first.x1;
    m_firstOrderStage.y1 = local.first.y1;
  }

  // The coefficients of the first min(active stages, source's active
  // stages) stages and, when this cascade's order is odd, of the first-order
  // stage; state, counts and flags stay.
  void CopyCoefficients(const TFiltersCascade& source) {
    const int n = std::min(m_activeStages, source.m_activeStages);
    for (int k = 0; k < n; ++k) m_stages[std::size_t(k)].CopyCoefficients(source.m_stages[std::size_t(k)]);
    if (m_odd) m_firstOrderStage.CopyCoefficients(source.m_firstOrderStage);
  }

  bool IsOdd() const { return m_odd; }
  int GetStageCapacity() const { return int(m_stages.size()); }
  int GetActiveStages() const { return m_activeStages; }
  // pi / order.
  double GetPoleAngleStep() const { return m_poleAngleStep; }
  CSecondOrderStage& GetStage(int k) { return m_stages[std::size_t(k)]; }
  const CSecondOrderStage& GetStage(int k) const { return m_stages[std::size_t(k)]; }
  CFirstOrderStage& GetFirstOrderStage() { return m_firstOrderStage; }
  const CFirstOrderStage& GetFirstOrderStage() const { return m_firstOrderStage; }

 private:
  static constexpr double kPi = 3.141592653589793;

  template <int N, bool Odd>
  void ProcessLocal(const T* in, T* out, int n) {
    TLocal<N> local = GetLocal<N>();
    for (int i = 0; i < n; ++i) out[i] = FlushDenormal(static_cast<float>(local.template Process<Odd>(in[i])));
    SetLocalState(local);
  }

  bool m_odd;
  int m_activeStages;
  std::vector<CSecondOrderStage> m_stages;  // the capacity
  CFirstOrderStage m_firstOrderStage;
  double m_poleAngleStep;
};

// Butterworth designs over the bilinear transform. For stage k of order N
// the pole term is alpha_k = sin((k + 0.5) pi / N) sin(w0), that is sin(w0)
// over twice the stage's quality factor, and h_k = 1 / (1 + alpha_k).
namespace Butterworth {

struct CPoleTerms {
  double alpha;
  double h;
};

inline CPoleTerms PoleTerms(int k, double poleAngleStep, double sinW0) {
  const double alpha = std::sin((k + 0.5) * poleAngleStep) * sinW0;
  return {alpha, 1.0 / (1.0 + alpha)};
}

inline void DesignLowPass(CSecondOrderStage& stage, const CPoleTerms& p, double cosW0) {
  stage.c1 = p.h * (1.0 - cosW0);
  stage.c0 = stage.c1 * 0.5;
  stage.c2 = stage.c0;
  stage.c3 = p.h * (2.0 * cosW0);
  stage.c4 = (p.alpha - 1.0) * p.h;
}

inline void DesignAllPass(CSecondOrderStage& stage, const CPoleTerms& p, double cosW0) {
  stage.c0 = (1.0 - p.alpha) * p.h;
  stage.c1 = -2.0 * cosW0 * p.h;
  stage.c2 = p.h * (1.0 + p.alpha);
  stage.c3 = 2.0 * cosW0 * p.h;
  stage.c4 = (p.alpha - 1.0) * p.h;
}

// The bilinear first-order low-pass with K = tan(w0 / 2).
inline void DesignLowPass(CFirstOrderStage& stage, double sinW0, double cosW0) {
  const double g = 1.0 / (cosW0 + sinW0 + 1.0);
  stage.c0 = stage.c1 = sinW0 * g;
  stage.c2 = (cosW0 - sinW0 + 1.0) * g;
}

// The first-order all-pass with the same pole.
inline void DesignAllPass(CFirstOrderStage& stage, double sinW0, double cosW0) {
  const double g = 1.0 / (cosW0 + sinW0 + 1.0);
  stage.c0 = (sinW0 - (cosW0 + 1.0)) * g;
  stage.c1 = 1.0;
  stage.c2 = -stage.c0;
}

}  // namespace Butterworth

template <class T>
class TButterworthFilter : public TFiltersCascade<T> {
 public:
  TButterworthFilter(int order, int channels) : TFiltersCascade<T>(order, channels) {}

  // The Butterworth all-pass of the current order at w0 (radians per
  // sample), into the active stages and, for an odd order, the first-order
  // stage.
  void DesignAllPass(double w0) {
    const double sinW0 = std::sin(w0), cosW0 = std::cos(w0);
    const int n = this->GetActiveStages();
    for (int k = 0; k < n; ++k)
      Butterworth::DesignAllPass(this->GetStage(k), Butterworth::PoleTerms(k, this->GetPoleAngleStep(), sinW0), cosW0);
    if (this->IsOdd()) Butterworth::DesignAllPass(this->GetFirstOrderStage(), sinW0, cosW0);
  }
};

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
