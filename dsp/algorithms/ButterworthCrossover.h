// Linkwitz-Riley crossover sections and banks of them.
//
// A section splits a signal in two: the low band is a Butterworth low-pass
// of order N applied twice (the Linkwitz-Riley low-pass of order 2N), the
// high band is the Butterworth all-pass of the input with the same poles
// minus the low band. The two bands therefore always sum to the all-pass of
// the input. A bank holds the sections of an n-band split and the extra
// all-passes that align the phases of the bands; its owner chooses the
// orders and frequencies, designs the filters and runs the splits.
#pragma once

#include <cmath>
#include <vector>

#include "dsp/algorithms/Denormals.h"
#include "dsp/algorithms/FiltersCascade.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

template <class T>
struct TCrossoverBands {
  T low;
  T high;
};

template <class T>
class TButterworthCrossover {
 public:
  // The three filters with (order, channels).
  TButterworthCrossover(int order, int channels)
      : m_lowPass(order, channels),
        m_lowPassCopy(order, channels),
        m_allPass(order, channels),
        m_channels(channels < 1 ? 1 : channels) {}

  // The low-pass and all-pass at w0 (radians per sample), both after the
  // low-pass's order; the three filters must have been given the same one.
  void Design(double w0) {
    const double sinW0 = std::sin(w0), cosW0 = std::cos(w0);
    const int n = m_lowPass.GetActiveStages();
    const int allPassStages = m_allPass.GetStageCapacity();
    for (int k = 0; k < n; ++k) {
      const Butterworth::CPoleTerms terms = Butterworth::PoleTerms(k, m_lowPass.GetPoleAngleStep(), sinW0);
      Butterworth::DesignLowPass(m_lowPass.GetStage(k), terms, cosW0);
      if (k < allPassStages) Butterworth::DesignAllPass(m_allPass.GetStage(k), terms, cosW0);
    }
    if (m_lowPass.IsOdd()) {
      Butterworth::DesignLowPass(m_lowPass.GetFirstOrderStage(), sinW0, cosW0);
      Butterworth::DesignAllPass(m_allPass.GetFirstOrderStage(), sinW0, cosW0);
    }
    m_lowPassCopy.CopyCoefficients(m_lowPass);
  }

  // One sample into its low and high bands; a high band that comes out
  // denormal (or -0) is +0.
  TCrossoverBands<T> Split(T x) {
    const T low = m_lowPassCopy.Process(m_lowPass.Process(x));
    const T all = m_allPass.Process(x);
    return {low, FlushDenormal(all - low)};
  }

  // n samples from in into low and high (in may be either of them), each
  // exactly as Split(T) gives it. While the three filters have the same
  // active stages (at most TFiltersCascade's kMaxLocalStages) and parity,
  // as after Design, their state stays in locals over the whole block;
  // otherwise the samples go through Split(T) one by one.
  void Split(const T* in, T* low, T* high, int n) {
    const int stages = m_lowPass.GetActiveStages();
    const bool odd = m_lowPass.IsOdd();
    const bool alike = m_lowPassCopy.GetActiveStages() == stages && m_allPass.GetActiveStages() == stages &&
                       m_lowPassCopy.IsOdd() == odd && m_allPass.IsOdd() == odd;
    if (alike && TFiltersCascade<T>::WithLocalStages(stages, [&](auto local) {
          if (odd)
            SplitLocal<decltype(local)::value, true>(in, low, high, n);
          else
            SplitLocal<decltype(local)::value, false>(in, low, high, n);
        }))
      return;
    for (int i = 0; i < n; ++i) {
      const TCrossoverBands<T> bands = Split(in[i]);
      low[i] = bands.low;
      high[i] = bands.high;
    }
  }

  TButterworthFilter<T>& GetLowPass() { return m_lowPass; }
  const TButterworthFilter<T>& GetLowPass() const { return m_lowPass; }
  TButterworthFilter<T>& GetLowPassCopy() { return m_lowPassCopy; }
  const TButterworthFilter<T>& GetLowPassCopy() const { return m_lowPassCopy; }
  TButterworthFilter<T>& GetAllPass() { return m_allPass; }
  const TButterworthFilter<T>& GetAllPass() const { return m_allPass; }
  int GetChannels() const { return m_channels; }

 private:
  template <int N, bool Odd>
  void SplitLocal(const T* in, T* low, T* high, int n) {
    typename TFiltersCascade<T>::template TLocal<N> lowPass = m_lowPass.template GetLocal<N>();
    typename TFiltersCascade<T>::template TLocal<N> lowPassCopy = m_lowPassCopy.template GetLocal<N>();
    typename TFiltersCascade<T>::template TLocal<N> allPass = m_allPass.template GetLocal<N>();
    for (int i = 0; i < n; ++i) {
      const double x = in[i];
      const T once = FlushDenormal(static_cast<float>(lowPass.template Process<Odd>(x)));
      const T l = FlushDenormal(static_cast<float>(lowPassCopy.template Process<Odd>(once)));
      const T a = FlushDenormal(static_cast<float>(allPass.template Process<Odd>(x)));
      low[i] = l;
      high[i] = FlushDenormal(a - l);
    }
    m_lowPass.SetLocalState(lowPass);
    m_lowPassCopy.SetLocalState(lowPassCopy);
    m_allPass.SetLocalState(allPass);
  }

  TButterworthFilter<T> m_lowPass;
  TButterworthFilter<T> m_lowPassCopy;  // the second pass, same coefficients
  TButterworthFilter<T> m_allPass;
  int m_channels;
};

// The crossover sections of a split into `bands` bands (bands - 1 of them)
// and bands - 2 all-passes for the phase alignment, every filter set to the
// given order. Nothing is designed: every filter outputs silence until the
// owner designs it. The owner lowers or raises the active counts (up to the
// capacities) to follow its current band count.
template <class T>
class TButterworthCrossoverBank {
 public:
  TButterworthCrossoverBank(int order, int bands) {
    const int sections = bands > 1 ? bands - 1 : 0;
    const int allPasses = bands > 2 ? bands - 2 : 0;
    m_sections.reserve(std::size_t(sections));
    for (int i = 0; i < sections; ++i) {
      m_sections.emplace_back(0, 1);
      TButterworthCrossover<T>& section = m_sections.back();
      Prepare(section.GetLowPass(), order);
      Prepare(section.GetLowPassCopy(), order);
      Prepare(section.GetAllPass(), order);
    }
    m_allPasses.reserve(std::size_t(allPasses));
    for (int i = 0; i < allPasses; ++i) {
      m_allPasses.emplace_back(4, 1);
      Prepare(m_allPasses.back(), order);
    }
    m_activeSections = sections;
    m_activeAllPasses = allPasses;
  }

  int GetSectionCapacity() const { return int(m_sections.size()); }
  int GetActiveSections() const { return m_activeSections; }
  // Clamped to [0, the capacity].
  void SetActiveSections(int count) { m_activeSections = Clamp(count, GetSectionCapacity()); }
  TButterworthCrossover<T>& GetSection(int i) { return m_sections[std::size_t(i)]; }
  const TButterworthCrossover<T>& GetSection(int i) const { return m_sections[std::size_t(i)]; }

  int GetAllPassCapacity() const { return int(m_allPasses.size()); }
  int GetActiveAllPasses() const { return m_activeAllPasses; }
  // Clamped to [0, the capacity].
  void SetActiveAllPasses(int count) { m_activeAllPasses = Clamp(count, GetAllPassCapacity()); }
  TButterworthFilter<T>& GetAllPass(int i) { return m_allPasses[std::size_t(i)]; }
  const TButterworthFilter<T>& GetAllPass(int i) const { return m_allPasses[std::size_t(i)]; }

 private:
  static void Prepare(TButterworthFilter<T>& filter, int order) {
    filter.SetCapacity(order / 2);
    filter.SetOrder(order);
  }
  static int Clamp(int count, int capacity) { return count < 0 ? 0 : count > capacity ? capacity : count; }

  std::vector<TButterworthCrossover<T>> m_sections;
  int m_activeSections;
  std::vector<TButterworthFilter<T>> m_allPasses;
  int m_activeAllPasses;
};

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
