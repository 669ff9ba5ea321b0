// The base of every concrete filter: implements the whole filter interface
// on top of ten description collections, a few counters and protected hooks,
// so that a concrete filter fills its descriptions in its constructor and
// overrides the hooks it needs.
//
// Silent input keeps a filter running on zeros until its tail (GetTailLength
// samples) has been played out; later silent blocks take the cheap silence
// path (ProcessSilence, outputs cleared). A normal block restarts the tail.
// Process and ProcessSilentInput allocate nothing.
#pragma once

#include <cstdint>

#include "core/containers/DynamicCollection.h"
#include "dsp/filters/Filter.h"

namespace Pollux {
namespace Audio {
namespace DSP {

class CBaseCoreDSPFilter : public virtual IFilter {
 public:
  template <class C, class I>
  using TInfoCollection = CoreUtilities::TDynamicCollection<C, I, Containers::IConstVector<I>>;
  typedef TInfoCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> CParamsInfo;
  typedef TInfoCollection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo> CStringsInfo;
  typedef TInfoCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo> CCurvesInfo;
  typedef TInfoCollection<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo> CSurfacesInfo;
  typedef TInfoCollection<DataModel::Objects::CCustomPropertyInfo, DataModel::Objects::IConstCustomPropertyInfo>
      CCustomPropertiesInfo;

  CBaseCoreDSPFilter();
  // Copies every field, the descriptions one by one.
  CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other);
  CBaseCoreDSPFilter& operator=(const CBaseCoreDSPFilter&) = delete;
  ~CBaseCoreDSPFilter() override;

  // Stores the configuration index and the rate, runs OnInitialize, applies
  // the defaults of every input when the setup asks for it, then clears the
  // silent count and runs OnReset.
  void Initialize(double sampleRate, const CFilterSetup& setup) override;
  void Uninitialize() override;

  const IParamsInfo& GetInputParamsInfo() const override { return m_inputParams; }
  const IStringsInfo& GetInputStringsInfo() const override { return m_inputStrings; }
  const ICurvesInfo& GetInputCurvesInfo() const override { return m_inputCurves; }
  const ISurfacesInfo& GetInputSurfacesInfo() const override { return m_inputSurfaces; }
  const ICustomPropertiesInfo& GetInputCustomPropertiesInfo() const override { return m_inputCustomProperties; }
  // Runs OnInputParamsChanged when any parameter flag of the set is set;
  // the other groups are left to derived filters.
  void UpdateInputs(const IConstFilterProperties& properties) override;

  // The alternative configuration chosen at initialisation when the index
  // lies within the list, otherwise the default one.
  const IIOConfiguration* GetCurrentIOConfiguration() const override;
  int GetTailLength() const override { return m_tailLength; }
  int GetLatency() const override { return m_latency; }

  // Defined here, so that a wrapper holding a filter of a known type can
  // reach the filter's hooks without a virtual call.
  void Process(const CProcessBlock& block) override {
    m_silentSampleCount = 0;
    if (block.inputs != nullptr && block.outputs != nullptr) {
      OnProcess(*block.inputs, *block.outputs, block.sampleCount, block.variations);
    }
    AfterProcess(block);
  }
  bool ProcessSilentInput(const CProcessBlock& block) override;
  void Reset() override;

  IOutputDataSync* GetOutputDataSync() override { return nullptr; }
  void UpdateOutputs() override;
  void SyncOutputs() override {}

  // The Info operations return the collections; the Values and Dirty
  // operations shared empty objects, which a filter with outputs of a kind
  // overrides.
  const IParamsInfo& GetOutputParamsInfo() const override { return m_outputParams; }
  const IParamsValues& GetOutputParamsValues() const override;
  const IParamsInfo& GetPrivateOutputParamsInfo() const override;
  const IParamsValues& GetPrivateOutputParamsValues() const override;
  const IStringsInfo& GetOutputStringsInfo() const override { return m_outputStrings; }
  const IStringsValues& GetOutputStringsValues() const override;
  IDirtyFlags& GetOutputStringsDirty() override;
  const ICurvesInfo& GetOutputCurvesInfo() const override { return m_outputCurves; }
  const ICurvesValues& GetOutputCurvesValues() const override;
  IDirtyFlags& GetOutputCurvesDirty() override;
  const ISurfacesInfo& GetOutputSurfacesInfo() const override { return m_outputSurfaces; }
  const ISurfacesValues& GetOutputSurfacesValues() const override;
  IDirtyFlags& GetOutputSurfacesDirty() override;
  const ICustomPropertiesInfo& GetOutputCustomPropertiesInfo() const override { return m_outputCustomProperties; }
  const ICustomPropertiesValues& GetOutputCustomPropertiesValues() const override;
  IDirtyFlags& GetOutputCustomPropertiesDirty() override;

  const ILegacyPresets& GetLegacyPresets() const override;

  double GetSampleRate() const { return m_sampleRate; }
  int GetIOConfigurationIndex() const { return m_ioConfigurationIndex; }
  // Samples of silent input processed since the last normal block.
  std::int64_t GetSilentSampleCount() const { return m_silentSampleCount; }

 protected:
  // Hooks, all empty by default.
  virtual void OnInputParamsChanged(const Containers::IConstValueVector<double>& values);
  virtual void ProcessSilence(int sampleCount);
  virtual void BeforeUpdateOutputs();
  virtual void OnUpdateOutputs();
  virtual void OnInitialize(const CFilterSetup& setup);
  virtual void OnReset();
  virtual void AfterProcess(const CProcessBlock&) {}
  // True keeps silent blocks on the audio path after the tail ran out.
  virtual bool WantsSilentInput();
  virtual void OnProcess(const Containers::IConstVector<IAudioStream>& inputs,
                         Containers::IVector<IAudioStream>& outputs, int sampleCount,
                         const IConstFilterPropertiesVariations* variations);

  // Each appends a copy of every description of the source.
  void AddInputParamsInfo(const IParamsInfo& source);
  void AddInputStringsInfo(const IStringsInfo& source);
  void AddInputCurvesInfo(const ICurvesInfo& source);
  void AddInputSurfacesInfo(const ISurfacesInfo& source);
  void AddInputCustomPropertiesInfo(const ICustomPropertiesInfo& source);
  void AddOutputParamsInfo(const IParamsInfo& source);
  void AddOutputStringsInfo(const IStringsInfo& source);
  void AddOutputCurvesInfo(const ICurvesInfo& source);
  void AddOutputSurfacesInfo(const ISurfacesInfo& source);
  void AddOutputCustomPropertiesInfo(const ICustomPropertiesInfo& source);

  double m_sampleRate = 0.0;
  int m_tailLength = 0;
  int m_latency = 0;

 private:
  CParamsInfo m_inputParams;
  CStringsInfo m_inputStrings;
  CCurvesInfo m_inputCurves;
  CSurfacesInfo m_inputSurfaces;
  CCustomPropertiesInfo m_inputCustomProperties;
  CParamsInfo m_outputParams;
  CStringsInfo m_outputStrings;
  CCurvesInfo m_outputCurves;
  CSurfacesInfo m_outputSurfaces;
  CCustomPropertiesInfo m_outputCustomProperties;
  std::int64_t m_silentSampleCount = 0;
  int m_ioConfigurationIndex = -1;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
