#include "plugin/exchange/AudioThreadExchange.h"

#include <algorithm>

#include "core/threads/AutoLock.h"
#include "dsp/filters/FilterProperties.h"
#include "plugin/exchange/ParamsChangeFlags.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

// Hands the current item of every changed input element (or of every element
// when all is set) to the property set; the caller holds the elements' lock.
template <class Inputs, class X>
bool TakeInputObjects(Inputs* inputs, Containers::IValueVector<Core::IRefCountItem<X>*>& values,
                      Containers::IVector<Core::IDirty>& flags, bool all) {
  if (inputs == nullptr) return false;
  bool changed = false;
  const int count = std::min(inputs->GetCount(), values.GetCount());
  for (int i = 0; i < count; ++i) {
    auto& element = inputs->GetElement(i);
    if (!all && !element.IsChanged()) continue;
    if (auto* item = element.GetCurrentItem()) values.SetValue(i, item);
    if (Core::IDirty* flag = flags.GetAt(i)) flag->SetDirty();
    element.SetChanged(false);
    changed = true;
  }
  return changed;
}

template <class Inputs>
bool AnyElementChanged(Inputs* inputs) {
  if (inputs == nullptr) return false;
  const int count = inputs->GetCount();
  for (int i = 0; i < count; ++i) {
    if (inputs->GetElement(i).IsChanged()) return true;
  }
  return false;
}

// The filter's lists are reached through their interfaces, so a kind the
// instance holds no output element of is passed over before any of them is
// asked for.
template <class Outputs, class Filter, class ValuesOf, class DirtyOf>
void ReferToDirtyOutputs(Outputs* outputs, Filter& filter, ValuesOf valuesOf, DirtyOf dirtyOf) {
  if (outputs == nullptr) return;
  const int elements = outputs->GetCount();
  if (elements == 0) return;
  const auto& values = (filter.*valuesOf)();
  Containers::IVector<Core::IDirty>& dirty = (filter.*dirtyOf)();
  const int count = std::min(std::min(elements, values.GetCount()), dirty.GetCount());
  for (int i = 0; i < count; ++i) {
    Core::IDirty* flag = dirty.GetAt(i);
    if (flag == nullptr || !flag->IsDirty()) continue;
    flag->ClearDirty();
    auto& element = outputs->GetElement(i);
    element.ReferTo(values.GetValue(i));
    element.SetChanged(true);
  }
}

template <class Outputs>
void NotifyChanged(Outputs* outputs) {
  if (outputs == nullptr) return;
  for (int i = 0; i < outputs->GetCount(); ++i) {
    auto& element = outputs->GetElement(i);
    bool changed;
    {
      element.Lock();
      changed = element.IsChanged();
      element.SetChanged(false);
      element.Unlock();
    }
    if (changed) element.NotifyValueChanged();
  }
}

void FlagAll(DSP::CFilterProperties& set) {
  for (int group = 0; group < DSP::kFilterPropertiesGroupCount; ++group) {
    Containers::IVector<Core::IDirty>& flags = set.GetChanges(group);
    for (int i = 0; i < flags.GetCount(); ++i) flags.GetAt(i)->SetDirty();
  }
}

}  // namespace

CAudioThreadExchange::CAudioThreadExchange(const CAudioThreadExchangeParts& parts)
    : m_parts(parts), m_hasInputObjects(HasInputObjects()) {
  m_parts.properties->SizeForFilter(*m_parts.filter, 1);
  DSP::CopyFilterProperties(m_parts.properties->GetEnd(), *m_parts.filter);
  LookUpOutputDataSync();
}

const DSP::IConstFilterProperties* CAudioThreadExchange::UpdateInputs() {
  DSP::CFilterProperties& end = m_parts.properties->GetEnd();
  bool changed = false;
  const Containers::IConstVector<IExchangeParam>* params = m_inputParams.load();
  const uint64_t toRead = params != nullptr ? InputParamsToRead(params) : 0;
  if (toRead != 0) changed = ReadInputParams(*params, toRead, end);
  const bool all = !m_inputsApplied;
  // The audio thread does not wait for the input objects' lock: while another
  // thread holds it, the objects' changes stay flagged for the next block.
  // Only before the inputs were first applied does the block wait for them.
  // Without a changed element the lock is not even tried; an element flagged
  // after this look is taken by the next block.
  if (m_parts.inputLock != nullptr && m_hasInputObjects &&
      (all || (AnyInputObjectChanged() && m_parts.inputLock->TryLock()))) {
    if (all) m_parts.inputLock->Lock();
    changed = TakeInputObjects(m_parts.inputStrings, end.GetStringsValues(), end.GetChanges(DSP::kStringsGroup), all) ||
              changed;
    changed =
        TakeInputObjects(m_parts.inputCurves, end.GetCurvesValues(), end.GetChanges(DSP::kCurvesGroup), all) || changed;
    changed =
        TakeInputObjects(m_parts.inputSurfaces, end.GetSurfacesValues(), end.GetChanges(DSP::kSurfacesGroup), all) ||
        changed;
    changed = TakeInputObjects(m_parts.inputCustomProperties, end.GetCustomPropertiesValues(),
                               end.GetChanges(DSP::kCustomPropertiesGroup), all) ||
              changed;
    m_parts.inputLock->Unlock();
  }
  if (all) {
    FlagAll(end);
    return &end;
  }
  return changed ? &end : nullptr;
}

bool CAudioThreadExchange::ReadInputParams(const Containers::IConstVector<IExchangeParam>& params, uint64_t toRead,
                                           DSP::CFilterProperties& end) {
  // The end set's own values and flags, which it sizes alike.
  double* values = end.GetParams().GetData();
  auto& flags = end.GetFlags(DSP::kParamsGroup).GetVector();
  // Parameter k (from 1: "Bypass" never reaches the filter) is the filter's
  // k - 1; a value equal to the one held is no change.
  const int count = std::min(std::min(end.GetParams().GetCount(), flags.size) + 1, params.GetCount());
  const auto read = [&](int k) {
    const IExchangeParam* param = params.GetAt(k);
    if (param == nullptr) return false;
    const double value = param->GetValue();
    if (value == values[k - 1]) return false;
    values[k - 1] = value;
    flags.data[k - 1].SetDirty();
    return true;
  };
  bool changed = false;
  // Only the flagged parameters: one step per set flag below the last, which
  // covers every parameter from its index on.
  constexpr int kLast = IParamsChangeFlags::kLastFlag;
  for (uint64_t bits = toRead & ~IParamsChangeFlags::FlagOf(kLast) & ~uint64_t(1); bits != 0; bits &= bits - 1) {
    const int k = __builtin_ctzll(bits);
    if (k >= count) break;
    changed = read(k) || changed;
  }
  if ((toRead & IParamsChangeFlags::FlagOf(kLast)) != 0) {
    for (int k = kLast; k < count; ++k) changed = read(k) || changed;
  }
  return changed;
}

const DSP::IConstFilterPropertiesVariations* CAudioThreadExchange::PrepareChangedBlockInputs(int sampleCount) {
  if (UpdateInputs() == nullptr) return nullptr;
  m_parts.properties->PrepareRamps(sampleCount);
  return m_parts.properties;
}

void CAudioThreadExchange::ApplyAllInputs() {
  m_inputsApplied = false;
  const DSP::IConstFilterProperties* set = UpdateInputs();
  m_inputsApplied = true;
  m_parts.filter->UpdateInputs(*set);
  m_parts.properties->Flip();
}

bool CAudioThreadExchange::HasInputObjects() const {
  const auto has = [](const auto* inputs) { return inputs != nullptr && inputs->GetCount() > 0; };
  return has(m_parts.inputStrings) || has(m_parts.inputCurves) || has(m_parts.inputSurfaces) ||
         has(m_parts.inputCustomProperties);
}

bool CAudioThreadExchange::AnyInputObjectChanged() const {
  return AnyElementChanged(m_parts.inputStrings) || AnyElementChanged(m_parts.inputCurves) ||
         AnyElementChanged(m_parts.inputSurfaces) || AnyElementChanged(m_parts.inputCustomProperties);
}

uint64_t CAudioThreadExchange::InputParamsToRead(const Containers::IConstVector<IExchangeParam>* params) {
  constexpr uint64_t kAll = ~uint64_t(0);
  if (params != m_readParams) {
    // Once per new vector, not per block; its flags so far are read with all.
    const auto* flagging = dynamic_cast<const IParamsChangeFlags*>(params);
    m_paramsChangeFlags = flagging != nullptr ? &flagging->GetChangeFlags() : nullptr;
    m_readParams = params;
    if (m_paramsChangeFlags != nullptr) m_paramsChangeFlags->exchange(0, std::memory_order_acq_rel);
    return kAll;
  }
  if (m_paramsChangeFlags == nullptr) return kAll;
  // The common case, nothing changed, costs one load and no write.
  uint64_t flags = 0;
  if (m_paramsChangeFlags->load(std::memory_order_relaxed) != 0)
    flags = m_paramsChangeFlags->exchange(0, std::memory_order_acq_rel);
  return m_inputsApplied ? flags : kAll;
}

bool CAudioThreadExchange::HasOutputObjects() const {
  const DSP::IFilter& filter = *m_parts.filter;
  return filter.GetOutputStringsInfo().GetCount() > 0 || filter.GetOutputCurvesInfo().GetCount() > 0 ||
         filter.GetOutputSurfacesInfo().GetCount() > 0 || filter.GetOutputCustomPropertiesInfo().GetCount() > 0;
}

void CAudioThreadExchange::LookUpOutputDataSync() {
  m_hasOutputObjects.store(HasOutputObjects(), std::memory_order_release);
  m_filterSync.store(m_parts.filter->GetOutputDataSync(), std::memory_order_release);
}

bool CAudioThreadExchange::PublishOutputs(bool force) {
  if (!m_hasOutputObjects.load(std::memory_order_acquire)) return true;
  DSP::IFilter& filter = *m_parts.filter;
  if (force) {
    m_parts.outputLock->Lock();
  } else if (!m_parts.outputLock->TryLock()) {
    return false;
  }
  filter.SyncOutputs();
  ReferToDirtyOutputs(m_parts.outputStrings, filter, &DSP::IFilter::GetOutputStringsValues,
                      &DSP::IFilter::GetOutputStringsDirty);
  ReferToDirtyOutputs(m_parts.outputCurves, filter, &DSP::IFilter::GetOutputCurvesValues,
                      &DSP::IFilter::GetOutputCurvesDirty);
  ReferToDirtyOutputs(m_parts.outputSurfaces, filter, &DSP::IFilter::GetOutputSurfacesValues,
                      &DSP::IFilter::GetOutputSurfacesDirty);
  ReferToDirtyOutputs(m_parts.outputCustomProperties, filter, &DSP::IFilter::GetOutputCustomPropertiesValues,
                      &DSP::IFilter::GetOutputCustomPropertiesDirty);
  m_parts.outputLock->Unlock();

  const int privateCount = m_parts.privateOutputParams != nullptr ? m_parts.privateOutputParams->GetCount() : 0;
  if (privateCount > 0) {
    const DSP::IFilter::IParamsValues& values = filter.GetPrivateOutputParamsValues();
    const int count = std::min(values.GetCount(), privateCount);
    for (int i = 0; i < count; ++i) {
      if (auto* param = m_parts.privateOutputParams->GetAt(i)) param->SetValue(values.GetValue(i));
    }
  }
  if (force) NotifyOutputChanges();
  return true;
}

void CAudioThreadExchange::NotifyOutputChanges() {
  NotifyChanged(m_parts.outputStrings);
  NotifyChanged(m_parts.outputCurves);
  NotifyChanged(m_parts.outputSurfaces);
  NotifyChanged(m_parts.outputCustomProperties);
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
