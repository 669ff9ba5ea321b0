// The contract between an audio-processing object and everything around it:
// its descriptions (inputs, outputs, I/O configuration, product), its
// initialisation, the processing of audio blocks with the parameter changes
// of each block, and the computing and publishing of its display outputs.
//
// Calling order expected from the owner: construct; Initialize (again at
// every sample-rate or configuration change); per block Process or
// ProcessSilentInput; when the output data sync is ready, UpdateOutputs then
// SyncOutputs, then read the outputs whose dirty flags are set; Reset at any
// time between blocks; Uninitialize before destruction or re-initialisation.
//
// The processing operations (Process, ProcessSilentInput, UpdateInputs,
// UpdateOutputs, SyncOutputs, Reset) run on the audio thread in the owner's
// order. The description operations may be called from any thread once the
// filter is constructed. Everything returned stays owned by the filter and
// lives as long as it does; index i of an Info collection is index i of the
// matching Values vector and Dirty collection.
#pragma once

#include "core/objects/Dirty.h"
#include "core/containers/ValueVector.h"
#include "core/containers/Vector.h"
#include "dsp/streams/AudioStream.h"
#include "dsp/descriptions/CurveInfo.h"
#include "dsp/descriptions/CustomPropertyInfo.h"
#include "dsp/descriptions/FilterProductInfo.h"
#include "dsp/filters/FilterProperties.h"
#include "dsp/filters/FilterPropertiesVariations.h"
#include "dsp/filters/LegacyPresets.h"
#include "dsp/filters/OutputDataSync.h"
#include "dsp/descriptions/ParamInfo.h"
#include "dsp/descriptions/ProcessInfo.h"
#include "dsp/descriptions/StringInfo.h"
#include "dsp/descriptions/SurfaceInfo.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Audio {
namespace DSP {

// What Initialize is given besides the sample rate.
struct CFilterSetup {
  // Apply the default value of every input description.
  bool applyDefaults = true;
  // Largest block the host will pass, or -1 when it gives none.
  int maxBlockSize = -1;
  // Processing mode word of the host adapter (1 audio instance, 2 a
  // temporary object asked for its process info); no filter reads it.
  int mode = 0;
  // Index into the process info's alternative configurations, -1 for the
  // default configuration.
  int ioConfigurationIndex = -1;
};

// One block of audio with the parameter changes that happen during it.
struct CProcessBlock {
  // One stream per input channel; may be null.
  const Containers::IConstVector<IAudioStream>* inputs = nullptr;
  // One stream per output channel; may be null.
  Containers::IVector<IAudioStream>* outputs = nullptr;
  int sampleCount = 0;
  // The input values at the start and at the end of the block, with their
  // per-sample changes; null for a block without changes.
  const IConstFilterPropertiesVariations* variations = nullptr;
  // Passed on unchanged by every wrapper.
  void* reserved = nullptr;
};

class IFilter {
 public:
  typedef Containers::IConstVector<DataModel::Objects::IConstParamInfo> IParamsInfo;
  typedef Containers::IConstVector<DataModel::Objects::IConstStringInfo> IStringsInfo;
  typedef Containers::IConstVector<DataModel::Objects::IConstCurveInfo> ICurvesInfo;
  typedef Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo> ISurfacesInfo;
  typedef Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo> ICustomPropertiesInfo;
  typedef Containers::IConstValueVector<double> IParamsValues;
  typedef Containers::IConstValueVector<const char*> IStringsValues;
  typedef Containers::IConstValueVector<const Math::IFunction&> ICurvesValues;
  typedef Containers::IConstValueVector<const Math::IBinaryFunction&> ISurfacesValues;
  typedef Containers::IConstValueVector<const DataModel::Objects::IDynamicPropertyValue&> ICustomPropertiesValues;
  typedef Containers::IVector<Core::IDirty> IDirtyFlags;

  // A new filter equal to this one; the caller owns it.
  virtual IFilter* Clone() const = 0;
  virtual const IConstFilterProductInfo& GetProductInfo() const = 0;
  virtual void Initialize(double sampleRate, const CFilterSetup& setup) = 0;
  // Releases what Initialize sized.
  virtual void Uninitialize() = 0;

  virtual const IParamsInfo& GetInputParamsInfo() const = 0;
  virtual const IStringsInfo& GetInputStringsInfo() const = 0;
  virtual const ICurvesInfo& GetInputCurvesInfo() const = 0;
  virtual const ISurfacesInfo& GetInputSurfacesInfo() const = 0;
  virtual const ICustomPropertiesInfo& GetInputCustomPropertiesInfo() const = 0;
  virtual void UpdateInputs(const IConstFilterProperties& properties) = 0;

  // The default I/O configuration and its alternatives; null when the filter
  // has none.
  virtual const IProcessInfo* GetProcessInfo() const = 0;
  // The configuration in force; null when there is no process info.
  virtual const IIOConfiguration* GetCurrentIOConfiguration() const = 0;
  // Samples for which the filter still produces output once its input went
  // silent.
  virtual int GetTailLength() const = 0;
  // Samples of delay between input and output.
  virtual int GetLatency() const = 0;

  virtual void Process(const CProcessBlock& block) = 0;
  // Runs a block of silent input: true when the filter processed it as
  // audio, false when it took its cheaper silence path.
  virtual bool ProcessSilentInput(const CProcessBlock& block) = 0;
  // Clears all signal state.
  virtual void Reset() = 0;

  // Null when the filter has no sync of its own.
  virtual IOutputDataSync* GetOutputDataSync() = 0;
  // Computes the display outputs from the signal state.
  virtual void UpdateOutputs() = 0;
  // Copies the computed outputs into the published values and marks them
  // dirty.
  virtual void SyncOutputs() = 0;

  virtual const IParamsInfo& GetOutputParamsInfo() const = 0;
  virtual const IParamsValues& GetOutputParamsValues() const = 0;
  // Outputs shown to the editor only, not to the host.
  virtual const IParamsInfo& GetPrivateOutputParamsInfo() const = 0;
  virtual const IParamsValues& GetPrivateOutputParamsValues() const = 0;
  virtual const IStringsInfo& GetOutputStringsInfo() const = 0;
  virtual const IStringsValues& GetOutputStringsValues() const = 0;
  virtual IDirtyFlags& GetOutputStringsDirty() = 0;
  virtual const ICurvesInfo& GetOutputCurvesInfo() const = 0;
  virtual const ICurvesValues& GetOutputCurvesValues() const = 0;
  virtual IDirtyFlags& GetOutputCurvesDirty() = 0;
  virtual const ISurfacesInfo& GetOutputSurfacesInfo() const = 0;
  virtual const ISurfacesValues& GetOutputSurfacesValues() const = 0;
  virtual IDirtyFlags& GetOutputSurfacesDirty() = 0;
  virtual const ICustomPropertiesInfo& GetOutputCustomPropertiesInfo() const = 0;
  virtual const ICustomPropertiesValues& GetOutputCustomPropertiesValues() const = 0;
  virtual IDirtyFlags& GetOutputCustomPropertiesDirty() = 0;

  virtual const ILegacyPresets& GetLegacyPresets() const = 0;

  virtual ~IFilter() {}
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
