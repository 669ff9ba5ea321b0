// The multiband core of a multiband mixer: the multiband split and sum over
// band filters (TMultibandFromFilterBase), publishing gain curves in dB over
// frequency in Hz. With n bands, G global curves and B per-band curves:
//   position g < G           global curve g: the sum over the bands k of
//                            band filter k's curve globalCurves[g] times band
//                            k's crossover response;
//   position G + j + m n     per-band curve m of band j: band filter j's
//                            curve perBandCurves[m] times band j's crossover
//                            response;
// each through the dB conversion (-200 ... 200 dB, a gain of 0 reading
// -200). A bypassed band counts with its crossover response alone (gain 1);
// a muted, solo-excluded or inactive band counts as 0 (-200 dB).
//
// The curves are function objects wired once (at construction and in a
// copy) and read by whoever evaluates them; nothing here samples them.
// SyncOutputs runs the split's sync (band responses rebuilt after a
// parameter change, band filters' curves refreshed); after a parameter
// change it applies the switches and band count to the wiring and flags
// every curve, otherwise it flags only the curves whose band filter curves
// changed. Between parameter changes the wiring stays as it was last
// applied, so a muted band's curve stays at -200 dB over any number of
// syncs. SyncOutputs allocates nothing.
//
// Curve names: a global curve takes the band filter's name of its curve,
// a per-band curve that name after the band prefix ("B1 ..."), as the
// parameter table names band parameters.
#pragma once

#include <vector>

#include "core/containers/DynamicCollection.h"
#include "core/text/CharString.h"
#include "dsp/algorithms/TodBFunction.h"
#include "dsp/descriptions/CurveInfo.h"
#include "dsp/descriptions/FilterProductInfo.h"
#include "dsp/multiband/MultibandFromFilterBase.h"
#include "math/functions/ConstantFunction.h"
#include "math/functions/FunctionsComposition.h"
#include "math/functions/FunctionsOperation.h"

namespace Pollux {
namespace Audio {
namespace DSP {

struct CMultibandCoreSetup {
  // Band filter output curves published once per band.
  std::vector<int> perBandCurves;
  // Band filter output curves summed over the bands into one curve each.
  std::vector<int> globalCurves;
  CMultibandSetup multiband;
};

// "MB Mixer Core", shared by every mixer core.
const IConstFilterProductInfo& MBMixerCoreProductInfo();

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux

namespace PluginsFilters {

template <class BandFilter>
class TMBMixerCore : public Pollux::Audio::DSP::TMultibandFromFilterBase<BandFilter> {
 public:
  typedef Pollux::Audio::DSP::TMultibandFromFilterBase<BandFilter> CBase;
  typedef Pollux::Audio::DSP::IFilter IFilter;

  // The dB range of the curves.
  static constexpr double kMindB = -200.0;
  static constexpr double kMaxdB = 200.0;

  explicit TMBMixerCore(const Pollux::Audio::DSP::CMultibandCoreSetup& setup);
  // The split's copy, the change flags, and curves of its own wired to it.
  TMBMixerCore(const TMBMixerCore& other);
  TMBMixerCore& operator=(const TMBMixerCore&) = delete;
  ~TMBMixerCore() override {}

  IFilter* Clone() const override { return new TMBMixerCore(*this); }
  const Pollux::Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override {
    return Pollux::Audio::DSP::MBMixerCoreProductInfo();
  }
  void SyncOutputs() override;
  IFilter::IDirtyFlags& GetOutputCurvesDirty() override { return m_curveChanged; }

  int GetCurveCount() const { return m_curveCount; }
  int GetGlobalCount() const { return m_globalCount; }
  int GetPerBandCount() const { return m_perBandCount; }
  // Position of per-band curve m of band j.
  int PerBandCurvePosition(int band, int m) const { return m_perBandOffset + band + m * this->m_bandCount; }

 protected:
  // The plain wiring: every band's curves times its response, the sums and
  // the dB conversions, and the output curve list.
  void LinkCurves();
  // Axes of every curve description: "Frequency" 20 ... 22000 Hz, "Gain"
  // -60 ... 60 dB (default 0 for the global curves, -60 for the others).
  void SetCurveAxes();

 private:
  typedef Pollux::CoreUtilities::TDynamicCollection<Pollux::Core::CDirty, Pollux::Core::IDirty> CDirtyFlags;

  void NameCurves();
  void BuildSlots();
  // Band j's curve index of its filter, the zero curve when it has none.
  Pollux::Math::IFunction* BandCurve(int band, int index) const;
  Pollux::Math::IFunction* BandResponse(int band);
  // Band j's change flag of curve index: true when it was set; clears it.
  bool TakeBandFlag(int band, int index);
  // Wires each band's switches and the band count into its products.
  void ApplySwitches();

  const int m_curveCount;
  const int m_perBandCount;
  const int m_globalCount;
  const int m_perBandOffset;
  const std::vector<int> m_perBandCurveIndices;
  const std::vector<int> m_globalCurveIndices;
  CDirtyFlags m_curveChanged;
  // Neither moved nor resized after construction: they point at each other.
  std::vector<Pollux::Math::CFunctionsProduct> m_bandProducts;  // j + m n
  std::vector<Pollux::Math::CFunctionsProduct> m_globalTerms;   // k + g n
  std::vector<Pollux::Math::CFunctionsSum> m_globalSums;
  std::vector<Pollux::Math::CFunctionsComposition> m_curveFunctions;
  Pollux::Audio::DSP::Algorithm::CTodBFunction m_todB;
};

// Definitions.

template <class BandFilter>
TMBMixerCore<BandFilter>::TMBMixerCore(const Pollux::Audio::DSP::CMultibandCoreSetup& setup)
    : CBase(setup.multiband),
      m_curveCount(int(setup.globalCurves.size() + setup.perBandCurves.size() * std::size_t(this->m_bandCount))),
      m_perBandCount(int(setup.perBandCurves.size())),
      m_globalCount(int(setup.globalCurves.size())),
      m_perBandOffset(m_globalCount),
      m_perBandCurveIndices(setup.perBandCurves),
      m_globalCurveIndices(setup.globalCurves),
      m_curveChanged(m_curveCount),
      m_bandProducts(std::size_t(m_perBandCount * this->m_bandCount)),
      m_globalTerms(std::size_t(m_globalCount * this->m_bandCount)),
      m_globalSums(std::size_t(m_globalCount)),
      m_curveFunctions(std::size_t(m_curveCount)),
      m_todB(kMindB, kMaxdB) {
  this->m_outputCurves.SetCount(m_curveCount);
  this->m_outputCurvesValues.SetPointerCount(m_curveCount);
  BuildSlots();
  LinkCurves();
  SetCurveAxes();
  NameCurves();
}

template <class BandFilter>
TMBMixerCore<BandFilter>::TMBMixerCore(const TMBMixerCore& other)
    : IFilter(),
      CBase(other),
      m_curveCount(other.m_curveCount),
      m_perBandCount(other.m_perBandCount),
      m_globalCount(other.m_globalCount),
      m_perBandOffset(other.m_perBandOffset),
      m_perBandCurveIndices(other.m_perBandCurveIndices),
      m_globalCurveIndices(other.m_globalCurveIndices),
      m_curveChanged(other.m_curveChanged),
      m_bandProducts(other.m_bandProducts.size()),
      m_globalTerms(other.m_globalTerms.size()),
      m_globalSums(other.m_globalSums.size()),
      m_curveFunctions(other.m_curveFunctions.size()),
      m_todB(kMindB, kMaxdB) {
  // The copy's responses are rebuilt (and the switches applied) at its
  // first sync.
  BuildSlots();
  LinkCurves();
}

template <class BandFilter>
void TMBMixerCore<BandFilter>::BuildSlots() {
  for (Pollux::Math::CFunctionsProduct& product : m_bandProducts) product.SetCount(2);
  for (Pollux::Math::CFunctionsProduct& term : m_globalTerms) term.SetCount(2);
  for (Pollux::Math::CFunctionsSum& sum : m_globalSums) sum.SetCount(this->m_bandCount);
  for (Pollux::Math::CFunctionsComposition& curve : m_curveFunctions) curve.SetCount(2);
}

template <class BandFilter>
Pollux::Math::IFunction* TMBMixerCore<BandFilter>::BandCurve(int band, int index) const {
  const auto& curves = this->m_bands[std::size_t(band)].GetOutputCurvesValues();
  if (index < 0 || index >= curves.GetCount()) return &Pollux::Math::GetZeroFunction();
  // Slots never change what they point at; they only evaluate it.
  return const_cast<Pollux::Math::IFunction*>(&curves.GetValue(index));
}

template <class BandFilter>
Pollux::Math::IFunction* TMBMixerCore<BandFilter>::BandResponse(int band) {
  if (band >= this->m_responses.GetBandCount()) return &Pollux::Math::GetZeroFunction();
  return &this->m_responses.GetBand(band);
}

template <class BandFilter>
void TMBMixerCore<BandFilter>::LinkCurves() {
  const int n = this->m_bandCount;
  for (int m = 0; m < m_perBandCount; ++m) {
    for (int j = 0; j < n; ++j) {
      const int a = j + m * n;
      Pollux::Math::CFunctionsProduct& product = m_bandProducts[std::size_t(a)];
      product.SetFunction(0, BandCurve(j, m_perBandCurveIndices[std::size_t(m)]));
      product.SetFunction(1, BandResponse(j));
      Pollux::Math::CFunctionsComposition& curve = m_curveFunctions[std::size_t(m_perBandOffset + a)];
      curve.SetFunction(0, &product);
      curve.SetFunction(1, &m_todB);
      this->m_outputCurvesValues.SetPointer(m_perBandOffset + a, &curve);
    }
  }
  for (int g = 0; g < m_globalCount; ++g) {
    Pollux::Math::CFunctionsSum& sum = m_globalSums[std::size_t(g)];
    Pollux::Math::CFunctionsComposition& curve = m_curveFunctions[std::size_t(g)];
    curve.SetFunction(0, &sum);
    curve.SetFunction(1, &m_todB);
    this->m_outputCurvesValues.SetPointer(g, &curve);
    for (int k = 0; k < n; ++k) {
      Pollux::Math::CFunctionsProduct& term = m_globalTerms[std::size_t(k + g * n)];
      term.SetFunction(0, BandCurve(k, m_globalCurveIndices[std::size_t(g)]));
      term.SetFunction(1, BandResponse(k));
      sum.SetFunction(k, &term);
    }
  }
}

template <class BandFilter>
void TMBMixerCore<BandFilter>::SetCurveAxes() {
  for (int i = 0; i < m_curveCount; ++i) {
    Pollux::DataModel::Objects::CCurveInfo& info = this->m_outputCurves.GetItem(i);
    Pollux::DataModel::Objects::CParamInfo& x = info.GetWritableXInfo();
    x.SetName("Frequency");
    x.SetMin(20.0);
    x.SetDefault(20.0);
    x.SetMax(22000.0);
    x.SetUnit("Hz");
    Pollux::DataModel::Objects::CParamInfo& y = info.GetWritableYInfo();
    y.SetName("Gain");
    y.SetMin(-60.0);
    y.SetDefault(i < m_globalCount ? 0.0 : y.GetMin());
    y.SetMax(60.0);
    y.SetUnit("dB");
  }
}

template <class BandFilter>
void TMBMixerCore<BandFilter>::NameCurves() {
  const auto& bandCurves = this->m_bands[0].GetOutputCurvesInfo();
  auto nameOf = [&bandCurves](int index) {
    const Pollux::DataModel::Objects::IConstCurveInfo* info = bandCurves.GetAt(index);
    return info != nullptr && info->GetName() != nullptr ? info->GetName() : "";
  };
  for (int g = 0; g < m_globalCount; ++g)
    this->m_outputCurves.GetItem(g).SetName(nameOf(m_globalCurveIndices[std::size_t(g)]));
  for (int m = 0; m < m_perBandCount; ++m) {
    for (int j = 0; j < this->m_bandCount; ++j) {
      Pollux::Core::CCharString name = Pollux::Audio::DSP::MultibandBandPrefix(j + 1);
      name.Append(nameOf(m_perBandCurveIndices[std::size_t(m)]), true);
      this->m_outputCurves.GetItem(PerBandCurvePosition(j, m)).SetName(name.GetCString());
    }
  }
}

template <class BandFilter>
void TMBMixerCore<BandFilter>::ApplySwitches() {
  const int n = this->m_bandCount;
  for (int j = 0; j < n; ++j) {
    const bool audible = j < this->m_activeBands && !this->m_faders[std::size_t(j)].GetState();
    const bool running = this->m_bypassManagers[std::size_t(j)].IsActive();
    Pollux::Math::IFunction* response = audible ? BandResponse(j) : &Pollux::Math::GetZeroFunction();
    for (int m = 0; m < m_perBandCount; ++m) {
      Pollux::Math::CFunctionsProduct& product = m_bandProducts[std::size_t(j + m * n)];
      product.SetFunction(0, running ? BandCurve(j, m_perBandCurveIndices[std::size_t(m)])
                                     : &Pollux::Math::GetUnitFunction());
      product.SetFunction(1, response);
    }
    for (int g = 0; g < m_globalCount; ++g) {
      Pollux::Math::CFunctionsProduct& term = m_globalTerms[std::size_t(j + g * n)];
      term.SetFunction(0, running ? BandCurve(j, m_globalCurveIndices[std::size_t(g)])
                                  : &Pollux::Math::GetUnitFunction());
      term.SetFunction(1, response);
    }
  }
}

template <class BandFilter>
bool TMBMixerCore<BandFilter>::TakeBandFlag(int band, int index) {
  Pollux::Core::IDirty* flag = this->m_bands[std::size_t(band)].GetOutputCurvesDirty().GetAt(index);
  if (flag == nullptr || !flag->IsDirty()) return false;
  flag->ClearDirty();
  return true;
}

template <class BandFilter>
void TMBMixerCore<BandFilter>::SyncOutputs() {
  const bool rebuilt = this->m_responsesDirty;
  CBase::SyncOutputs();
  if (rebuilt) ApplySwitches();
  const int n = this->m_bandCount;
  for (int m = 0; m < m_perBandCount; ++m) {
    for (int j = 0; j < n; ++j) {
      const bool changed = TakeBandFlag(j, m_perBandCurveIndices[std::size_t(m)]);
      if (rebuilt || changed) m_curveChanged.GetItem(PerBandCurvePosition(j, m)).SetDirty();
    }
  }
  for (int g = 0; g < m_globalCount; ++g) {
    bool changed = false;
    for (int k = 0; k < n; ++k) {
      if (TakeBandFlag(k, m_globalCurveIndices[std::size_t(g)])) changed = true;
    }
    if (rebuilt || changed) m_curveChanged.GetItem(g).SetDirty();
  }
}

}  // namespace PluginsFilters
