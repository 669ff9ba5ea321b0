// What the audio thread exchanges with the rest of an instance around each
// block: the input values gathered into the filter's per-block properties,
// and the filter's outputs published to the other threads.
#pragma once

#include <atomic>

#include "core/threads/CriticalSection.h"
#include "datamodel/capture/CaptureValue.h"
#include "datamodel/factories/MTCaptureObjectFactory.h"
#include "dsp/filters/Filter.h"
#include "dsp/filters/FilterPropertiesVariations.h"
#include "dsp/filters/OutputDataSync.h"
#include "plugin/params/MTCaptureParam.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

typedef TMTRefCountCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo,
                                          DataModel::Objects::CStringInfo>
    CExchangeInputStrings;
typedef TMTRefCountCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                          DataModel::Objects::CCurveInfo>
    CExchangeInputCurves;
typedef TMTRefCountCaptureObjectFactories<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                                          DataModel::Objects::CSurfaceInfo>
    CExchangeInputSurfaces;
typedef TMTRefCountCaptureObjectFactories<const DataModel::Objects::IDynamicPropertyValue&,
                                          DataModel::Objects::IConstCustomPropertyInfo,
                                          DataModel::Objects::CCustomPropertyInfo>
    CExchangeInputCustomProperties;
typedef TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo,
                                       DataModel::Objects::CStringInfo>
    CExchangeOutputStrings;
typedef TConstMTCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                       DataModel::Objects::CCurveInfo>
    CExchangeOutputCurves;
typedef TConstMTCaptureObjectFactories<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                                       DataModel::Objects::CSurfaceInfo>
    CExchangeOutputSurfaces;
typedef TConstMTCaptureObjectFactories<const DataModel::Objects::IDynamicPropertyValue&,
                                       DataModel::Objects::IConstCustomPropertyInfo,
                                       DataModel::Objects::CCustomPropertyInfo>
    CExchangeOutputCustomProperties;
typedef DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo> IExchangeParam;

// The parts of an instance the exchange works on; none is owned. The input
// elements use inputLock as their shared lock, the output elements
// outputLock.
struct CAudioThreadExchangeParts {
  DSP::IFilter* filter = nullptr;
  DSP::CFilterPropertiesVariations* properties = nullptr;
  System::CCriticalSection* inputLock = nullptr;
  System::CCriticalSection* outputLock = nullptr;
  CExchangeInputStrings* inputStrings = nullptr;
  CExchangeInputCurves* inputCurves = nullptr;
  CExchangeInputSurfaces* inputSurfaces = nullptr;
  CExchangeInputCustomProperties* inputCustomProperties = nullptr;
  CExchangeOutputStrings* outputStrings = nullptr;
  CExchangeOutputCurves* outputCurves = nullptr;
  CExchangeOutputSurfaces* outputSurfaces = nullptr;
  CExchangeOutputCustomProperties* outputCustomProperties = nullptr;
  // The filter's private outputs, in its order.
  Containers::IVector<DataModel::Objects::CMTCaptureParam>* privateOutputParams = nullptr;
  // Used when the filter has no output sync of its own.
  DSP::COutputDataSync* ownOutputSync = nullptr;
};

// The audio thread never waits here for the output lock, never allocates a
// shared value and never frees one: input objects reach the filter as new
// references to the items the input elements hold, and outputs are handed
// over by reference (texts are copied).
class CAudioThreadExchange {
 public:
  // The property sets are sized for the filter.
  explicit CAudioThreadExchange(const CAudioThreadExchangeParts& parts);
  CAudioThreadExchange(const CAudioThreadExchange&) = delete;
  CAudioThreadExchange& operator=(const CAudioThreadExchange&) = delete;

  // The host's parameters in the instance's numbering ("Bypass" first, which
  // never reaches the filter); null when none are connected.
  // May change while the audio thread runs; the vector must outlive its use.
  // When the vector also flags its changes (IParamsChangeFlags), a block
  // reads only the values flagged since the last block.
  void SetInputParams(const Containers::IConstVector<IExchangeParam>* params) { m_inputParams.store(params); }

  // Gathers changed inputs into the end set of the properties: the end set,
  // or null when nothing changed. Until inputs are applied, every input
  // counts as changed.
  const DSP::IConstFilterProperties* UpdateInputs();
  // UpdateInputs, then the per-sample changes for a block of sampleCount;
  // null when nothing changed. The caller flips them after the block.
  // Inline: the common block, with nothing changed, costs a few loads.
  const DSP::IConstFilterPropertiesVariations* PrepareBlockInputs(int sampleCount) {
    if (NothingToUpdate()) return nullptr;
    return PrepareChangedBlockInputs(sampleCount);
  }
  // After the block that PrepareBlockInputs prepared: the end values become
  // the start values of the next block.
  void FlipBlockInputs() { m_parts.properties->Flip(); }
  // Outside a block (after a sample-rate change): hands every input value to
  // the filter and marks inputs applied.
  void ApplyAllInputs();
  bool AreInputsApplied() const { return m_inputsApplied; }

  // Publishes the filter's output objects and private output parameters.
  // Without force the output lock is only tried: false when it is busy
  // (nothing published; retry after the next block). With force (the host's
  // main thread) it is waited for, and the value-changed events of the
  // published elements are raised at once; without it they wait for
  // NotifyOutputChanges, which the instance runs on a thread of its own so
  // that no listener runs on the audio thread.
  bool PublishOutputs(bool force);
  // Raises the value-changed event of every output element flagged as
  // changed, clearing the flag (strings, curves, surfaces, custom
  // properties, in order).
  void NotifyOutputChanges();

  // The filter's own output sync, or the exchange's when it has none. The
  // filter's is looked up when the exchange is made and again by
  // LookUpOutputDataSync, which runs whenever the filter was set up.
  DSP::IOutputDataSync& GetOutputDataSync() {
    if (DSP::IOutputDataSync* filters = m_filterSync.load(std::memory_order_acquire)) return *filters;
    return *m_parts.ownOutputSync;
  }
  // Advances the exchange's own sync when the filter has none; answers the
  // sync in use, as GetOutputDataSync does.
  DSP::IOutputDataSync& AdvanceOutputDataSync(int sampleCount) {
    if (DSP::IOutputDataSync* filters = m_filterSync.load(std::memory_order_acquire)) return *filters;
    m_parts.ownOutputSync->Advance(sampleCount);
    return *m_parts.ownOutputSync;
  }
  // After the filter was set up (Initialize), outside a block; also takes
  // whether the filter has output objects, which PublishOutputs asks.
  void LookUpOutputDataSync();
  // The global refresh rate changed.
  void SetOutputRefreshRate(double rate) { GetOutputDataSync().SetRefreshRate(rate); }

 private:
  // True only when UpdateInputs would find nothing to gather: inputs
  // applied, no input objects to look at, and the parameters read last
  // flagging no change since.
  bool NothingToUpdate() const {
    if (!m_inputsApplied || m_hasInputObjects) return false;
    const Containers::IConstVector<IExchangeParam>* params = m_inputParams.load();
    if (params == nullptr) return true;
    return params == m_readParams && m_paramsChangeFlags != nullptr &&
           m_paramsChangeFlags->load(std::memory_order_relaxed) == 0;
  }
  const DSP::IConstFilterPropertiesVariations* PrepareChangedBlockInputs(int sampleCount);
  // Takes the values of the parameters flagged in toRead (IParamsChangeFlags
  // numbering) that differ from the end set's, flagging them there; true when
  // any did.
  bool ReadInputParams(const Containers::IConstVector<IExchangeParam>& params, uint64_t toRead,
                       DSP::CFilterProperties& end);
  bool HasInputObjects() const;
  bool AnyInputObjectChanged() const;
  bool HasOutputObjects() const;
  // Which values of params must be read, as change flags: all unless they
  // flag their changes (then those flagged since the last read).
  uint64_t InputParamsToRead(const Containers::IConstVector<IExchangeParam>* params);

  CAudioThreadExchangeParts m_parts;
  // The input elements are made with the instance and never change in number.
  bool m_hasInputObjects = false;
  std::atomic<const Containers::IConstVector<IExchangeParam>*> m_inputParams{nullptr};
  bool m_inputsApplied = false;
  // The parameters the last block read and their change flags (null when
  // they keep none).
  const Containers::IConstVector<IExchangeParam>* m_readParams = nullptr;
  std::atomic<uint64_t>* m_paramsChangeFlags = nullptr;
  // The filter's output sync as last looked up (null: it has none), and
  // whether it had output objects then.
  std::atomic<DSP::IOutputDataSync*> m_filterSync{nullptr};
  std::atomic<bool> m_hasOutputObjects{false};
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
