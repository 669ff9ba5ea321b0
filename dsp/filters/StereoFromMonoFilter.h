// Turns a one-channel filter into a two-channel one: two instances of Mono
// run side by side, the left one on channel 0 and the right one on channel
// 1. Both share one set of input parameters (the mono filter's own list);
// every output of the mono filter is published twice, first all of the left
// filter's (names with " (L)"), then all of the right filter's (" (R)").
//
// The wrapper has no signal state of its own. Blocks are expected to carry
// two input streams; a missing channel reaches its filter as an empty list.
// Processing allocates nothing.
#pragma once

#include <vector>

#include "core/containers/VectorMux.h"
#include "dsp/streams/AudioStreamToStreams.h"
#include "dsp/descriptions/ChannelInfo.h"
#include "dsp/filters/ConstParamsValuesMux.h"
#include "dsp/filters/Filter.h"
#include "dsp/descriptions/MonoToStereoInfo.h"
#include "dsp/filters/OutputDataSyncMux.h"
#include "dsp/descriptions/ProcessInfo.h"

namespace Pollux {
namespace Audio {
namespace DSP {

template <class Mono>
class TStereoFromMonoFilter : public virtual IFilter {
 public:
  TStereoFromMonoFilter() : m_views(m_left, m_right) {}
  // Both inner filters copied with their own copy constructors, everything
  // else rebuilt from the copies.
  TStereoFromMonoFilter(const TStereoFromMonoFilter& other)
      : IFilter(), m_left(other.m_left), m_right(other.m_right), m_views(m_left, m_right) {}
  TStereoFromMonoFilter& operator=(const TStereoFromMonoFilter&) = delete;

  IFilter* Clone() const override { return new TStereoFromMonoFilter(*this); }
  const IConstFilterProductInfo& GetProductInfo() const override { return m_left.GetProductInfo(); }

  void Initialize(double sampleRate, const CFilterSetup& setup) override {
    m_left.Initialize(sampleRate, setup);
    m_right.Initialize(sampleRate, setup);
  }
  void Uninitialize() override {
    m_left.Uninitialize();
    m_right.Uninitialize();
  }

  const IParamsInfo& GetInputParamsInfo() const override { return m_left.GetInputParamsInfo(); }
  const IStringsInfo& GetInputStringsInfo() const override { return m_left.GetInputStringsInfo(); }
  const ICurvesInfo& GetInputCurvesInfo() const override { return m_left.GetInputCurvesInfo(); }
  const ISurfacesInfo& GetInputSurfacesInfo() const override { return m_left.GetInputSurfacesInfo(); }
  const ICustomPropertiesInfo& GetInputCustomPropertiesInfo() const override {
    return m_left.GetInputCustomPropertiesInfo();
  }
  void UpdateInputs(const IConstFilterProperties& properties) override {
    m_left.UpdateInputs(properties);
    m_right.UpdateInputs(properties);
  }

  const IProcessInfo* GetProcessInfo() const override { return &m_views.processInfo; }
  const IIOConfiguration* GetCurrentIOConfiguration() const override { return &m_views.processInfo; }
  int GetTailLength() const override { return Larger(m_left.GetTailLength(), m_right.GetTailLength()); }
  int GetLatency() const override { return Larger(m_left.GetLatency(), m_right.GetLatency()); }

  void Process(const CProcessBlock& block) override {
    const int inputs = CarriedStreams(block.inputs, m_views.inputCount);
    const int outputs = CarriedStreams(block.outputs, m_views.outputCount);
    CProcessBlock channel = block;
    for (int c = 0; c < 2; ++c) {
      m_inputViews[c].SetStream(c < inputs ? const_cast<IAudioStream*>(block.inputs->GetAt(c)) : nullptr);
      m_outputViews[c].SetStream(c < outputs ? block.outputs->GetAt(c) : nullptr);
      channel.inputs = InputList(block, m_inputViews[c]);
      channel.outputs = OutputList(block, m_outputViews[c]);
      Filter(c).Process(channel);
    }
  }

  // Both filters always run; true when either processed its block as audio.
  bool ProcessSilentInput(const CProcessBlock& block) override {
    const int outputs = CarriedStreams(block.outputs, m_views.outputCount);
    CProcessBlock channel = block;
    bool processed = false;
    for (int c = 0; c < 2; ++c) {
      m_outputViews[c].SetStream(c < outputs ? block.outputs->GetAt(c) : nullptr);
      channel.outputs = OutputList(block, m_outputViews[c]);
      if (Filter(c).ProcessSilentInput(channel)) processed = true;
    }
    return processed;
  }

  void Reset() override {
    m_left.Reset();
    m_right.Reset();
  }

  // The joined sync when either filter has one, null otherwise.
  IOutputDataSync* GetOutputDataSync() override { return m_views.sync.GetSyncIfAny(); }
  void UpdateOutputs() override {
    m_left.UpdateOutputs();
    m_right.UpdateOutputs();
  }
  void SyncOutputs() override {
    m_left.SyncOutputs();
    m_right.SyncOutputs();
    JoinValues();
  }

  const IParamsInfo& GetOutputParamsInfo() const override { return m_views.outputParamsInfo; }
  const IParamsValues& GetOutputParamsValues() const override { return m_views.outputParamsValues; }
  const IParamsInfo& GetPrivateOutputParamsInfo() const override { return m_views.privateOutputParamsInfo; }
  const IParamsValues& GetPrivateOutputParamsValues() const override { return m_views.privateOutputParamsValues; }
  const IStringsInfo& GetOutputStringsInfo() const override { return m_views.outputStringsInfo; }
  const IStringsValues& GetOutputStringsValues() const override { return m_views.outputStringsValues; }
  IDirtyFlags& GetOutputStringsDirty() override { return m_views.outputStringsDirty; }
  const ICurvesInfo& GetOutputCurvesInfo() const override { return m_views.outputCurvesInfo; }
  const ICurvesValues& GetOutputCurvesValues() const override { return m_views.outputCurvesValues; }
  IDirtyFlags& GetOutputCurvesDirty() override { return m_views.outputCurvesDirty; }
  const ISurfacesInfo& GetOutputSurfacesInfo() const override { return m_views.outputSurfacesInfo; }
  const ISurfacesValues& GetOutputSurfacesValues() const override { return m_views.outputSurfacesValues; }
  IDirtyFlags& GetOutputSurfacesDirty() override { return m_views.outputSurfacesDirty; }
  const ICustomPropertiesInfo& GetOutputCustomPropertiesInfo() const override {
    return m_views.outputCustomPropertiesInfo;
  }
  const ICustomPropertiesValues& GetOutputCustomPropertiesValues() const override {
    return m_views.outputCustomPropertiesValues;
  }
  IDirtyFlags& GetOutputCustomPropertiesDirty() override { return m_views.outputCustomPropertiesDirty; }

  const ILegacyPresets& GetLegacyPresets() const override { return m_left.GetLegacyPresets(); }

  Mono& GetLeftFilter() { return m_left; }
  Mono& GetRightFilter() { return m_right; }
  const Mono& GetLeftFilter() const { return m_left; }
  const Mono& GetRightFilter() const { return m_right; }

 private:
  template <class C, class I>
  using TDoubled = TMonoToStereoInfo<C, I>;

  static int Larger(int a, int b) { return a > b ? a : b; }

  static int ChannelCount(const IProcessInfo* info, bool inputs) {
    if (info == nullptr) return 0;
    return inputs ? info->GetInputs().GetCount() : info->GetOutputs().GetCount();
  }

  // Twice the mono filter's channels, each a copy of its first input or
  // output description.
  static CProcessInfo BuildProcessInfo(const IProcessInfo* mono, int inputCount, int outputCount) {
    std::vector<CInputInfo> inputs;
    std::vector<COutputInfo> outputs;
    if (inputCount > 0) {
      const IInputInfo& first = *mono->GetInputs().GetAt(0);
      inputs.assign(std::size_t(inputCount), CInputInfo(first.GetName(), first.GetDescription()));
    }
    if (outputCount > 0) {
      const IOutputInfo& first = *mono->GetOutputs().GetAt(0);
      outputs.assign(std::size_t(outputCount), COutputInfo(first.GetName(), first.GetDescription()));
    }
    return CProcessInfo(inputCount, outputCount, inputs.empty() ? nullptr : inputs.data(),
                        outputs.empty() ? nullptr : outputs.data());
  }

  Mono& Filter(int channel) { return channel == 0 ? m_left : m_right; }

  // How many of the block's streams the filters read: none when the wrapper
  // has no such channels or the block no list.
  template <class List>
  static int CarriedStreams(List* list, int wrapperChannels) {
    return wrapperChannels == 0 || list == nullptr ? 0 : list->GetCount();
  }
  // A block without a list passes none on, unless the wrapper has no such
  // channels at all: then the inner filter gets an empty list.
  const Containers::IConstVector<IAudioStream>* InputList(const CProcessBlock& block,
                                                          const CAudioStreamToStreams& view) const {
    if (block.inputs == nullptr && m_views.inputCount > 0) return nullptr;
    return &view;
  }
  Containers::IVector<IAudioStream>* OutputList(const CProcessBlock& block, CAudioStreamToStreams& view) const {
    if (block.outputs == nullptr && m_views.outputCount > 0) return nullptr;
    return &view;
  }

  // Points the joined value views at the vectors the filters return now.
  void JoinValues() {
    m_views.outputParamsValues =
        CConstParamsValuesMux(&m_left.GetOutputParamsValues(), &m_right.GetOutputParamsValues());
    m_views.privateOutputParamsValues =
        CConstParamsValuesMux(&m_left.GetPrivateOutputParamsValues(), &m_right.GetPrivateOutputParamsValues());
    m_views.outputCurvesValues = CCurvesValues(&m_left.GetOutputCurvesValues(), &m_right.GetOutputCurvesValues());
    m_views.outputSurfacesValues =
        CSurfacesValues(&m_left.GetOutputSurfacesValues(), &m_right.GetOutputSurfacesValues());
    m_views.outputCustomPropertiesValues =
        CCustomPropertiesValues(&m_left.GetOutputCustomPropertiesValues(), &m_right.GetOutputCustomPropertiesValues());
  }

  typedef Containers::TConstValueVectorMux<const char*> CStringsValues;
  typedef Containers::TConstValueVectorMux<const Math::IFunction&> CCurvesValues;
  typedef Containers::TConstValueVectorMux<const Math::IBinaryFunction&> CSurfacesValues;
  typedef Containers::TConstValueVectorMux<const DataModel::Objects::IDynamicPropertyValue&> CCustomPropertiesValues;
  typedef Containers::TVectorMux<Core::IDirty> CDirtyFlags;

  Mono m_left;
  Mono m_right;
  // Each channel's streams as the one-stream lists its filter gets, pointed
  // at the block's streams on every block.
  CAudioStreamToStreams m_inputViews[2];
  CAudioStreamToStreams m_outputViews[2];

  // Everything built from the two filters, in construction order.
  struct CViews {
    CViews(Mono& left, Mono& right)
        : outputParamsInfo(left.GetOutputParamsInfo()),
          privateOutputParamsInfo(left.GetPrivateOutputParamsInfo()),
          outputStringsInfo(left.GetOutputStringsInfo()),
          outputCurvesInfo(left.GetOutputCurvesInfo()),
          outputSurfacesInfo(left.GetOutputSurfacesInfo()),
          outputCustomPropertiesInfo(left.GetOutputCustomPropertiesInfo()),
          outputParamsValues(&left.GetOutputParamsValues(), &right.GetOutputParamsValues()),
          privateOutputParamsValues(&left.GetPrivateOutputParamsValues(), &right.GetPrivateOutputParamsValues()),
          outputStringsValues(&left.GetOutputStringsValues(), &right.GetOutputStringsValues()),
          outputCurvesValues(&left.GetOutputCurvesValues(), &right.GetOutputCurvesValues()),
          outputSurfacesValues(&left.GetOutputSurfacesValues(), &right.GetOutputSurfacesValues()),
          outputCustomPropertiesValues(&left.GetOutputCustomPropertiesValues(),
                                       &right.GetOutputCustomPropertiesValues()),
          outputStringsDirty(&left.GetOutputStringsDirty(), &right.GetOutputStringsDirty()),
          outputCurvesDirty(&left.GetOutputCurvesDirty(), &right.GetOutputCurvesDirty()),
          outputSurfacesDirty(&left.GetOutputSurfacesDirty(), &right.GetOutputSurfacesDirty()),
          outputCustomPropertiesDirty(&left.GetOutputCustomPropertiesDirty(), &right.GetOutputCustomPropertiesDirty()),
          inputCount(2 * ChannelCount(left.GetProcessInfo(), true)),
          outputCount(2 * ChannelCount(left.GetProcessInfo(), false)),
          processInfo(BuildProcessInfo(left.GetProcessInfo(), inputCount, outputCount)),
          sync(&left, &right) {}

    TDoubled<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> outputParamsInfo;
    TDoubled<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> privateOutputParamsInfo;
    TDoubled<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo> outputStringsInfo;
    TDoubled<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo> outputCurvesInfo;
    TDoubled<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo> outputSurfacesInfo;
    TDoubled<DataModel::Objects::CCustomPropertyInfo, DataModel::Objects::IConstCustomPropertyInfo>
        outputCustomPropertiesInfo;
    CConstParamsValuesMux outputParamsValues;
    CConstParamsValuesMux privateOutputParamsValues;
    CStringsValues outputStringsValues;
    CCurvesValues outputCurvesValues;
    CSurfacesValues outputSurfacesValues;
    CCustomPropertiesValues outputCustomPropertiesValues;
    CDirtyFlags outputStringsDirty;
    CDirtyFlags outputCurvesDirty;
    CDirtyFlags outputSurfacesDirty;
    CDirtyFlags outputCustomPropertiesDirty;
    int inputCount;
    int outputCount;
    CProcessInfo processInfo;
    COutputDataSyncMux sync;
  };
  CViews m_views;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
