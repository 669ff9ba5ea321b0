/*
 * A small filter for tests, computing input * gain + offset while recording what its caller hands
 * it. UpdateInputs stores the values and flags it receives and takes over only the flagged ones.
 * OnProcess records its input and changes, applies the start properties of a varied block, ramps
 * the gain across the samples and finishes with the end properties. Tests can then compare both
 * the audio and the recorded calls with what they expected.
 */
#include "tests/dsp/support/MemberFilter.h"

#include <algorithm>

#include "dsp/descriptions/CurveInfo.h"

namespace TestSupport {

using namespace Pollux::Audio::DSP;
using Pollux::Containers::IConstValueVector;
using Pollux::Containers::IConstVector;
using Pollux::Containers::IVector;
using Pollux::DataModel::Objects::CCurveInfo;
using Pollux::DataModel::Objects::CParamInfo;

namespace {

typedef CBaseCoreDSPFilter::TInfoCollection<CParamInfo, Pollux::DataModel::Objects::IConstParamInfo> CParams;
typedef CBaseCoreDSPFilter::TInfoCollection<CCurveInfo, Pollux::DataModel::Objects::IConstCurveInfo> CCurves;

}  // namespace

CMemberFilter::CMemberFilter(int inputs, int outputs, double defaultGain, int inputCurves)
    : gain(defaultGain), m_info(inputs, outputs, nullptr, nullptr), m_level(1), m_shapes(1), m_shapeDirty(1) {
  CParams params(2);
  // The order fixes the indexes that UpdateInputs relies on, with gain at 0 and offset at 1. The
  // described default is the same value the gain member starts with.
  params.GetItem(0) = CParamInfo(2, 0.0, 4.0, defaultGain, "Gain", "", "", nullptr, nullptr);
  params.GetItem(1) = CParamInfo(2, -1.0, 1.0, 0.0, "Offset", "", "", nullptr, nullptr);
  AddInputParamsInfo(params);
  if (inputCurves > 0) {
    CCurves curves(inputCurves);
    for (int i = 0; i < inputCurves; ++i) curves.GetItem(i).SetName("Curve");
    AddInputCurvesInfo(curves);
  }
  CParams level(1);
  level.GetItem(0).SetName("Level");
  AddOutputParamsInfo(level);
  CCurves shape(1);
  shape.GetItem(0).SetName("Shape");
  AddOutputCurvesInfo(shape);
  // The vector holds a pointer to this object's own curve, which is why the copy constructor
  // cannot simply copy m_shapes.
  m_shapes.SetPointer(0, &m_shape);
}

// The records of calls are not in the list, so they are not taken over from the other filter.
CMemberFilter::CMemberFilter(const CMemberFilter& other)
    : IFilter(),
      CBaseCoreDSPFilter(other),
      gain(other.gain),
      offset(other.offset),
      m_info(other.m_info),
      m_level(other.m_level),
      m_shape(other.m_shape),
      m_shapes(1),
      m_shapeDirty(other.m_shapeDirty) {
  m_shapes.SetPointer(0, &m_shape);
}

const IConstFilterProductInfo& CMemberFilter::GetProductInfo() const {
  static const CFilterProductInfo s_info("Tests", "Member", "1.0", "", "A member of composite filters", 7, "");
  return s_info;
}

// A block with variations calls this twice, for its start and its end, so updateCount rises by 2
// and the recorded values are those of the end.
void CMemberFilter::UpdateInputs(const IConstFilterProperties& properties) {
  ++updateCount;
  const IConstValueVector<double>& values = properties.GetParamsValues();
  const IConstVector<Pollux::Core::IDirty>& flags = properties.GetChanges(kParamsGroup);
  // Keeps the full count even when more values arrive than the kMaxRecorded that are stored.
  updateParamCount = values.GetCount();
  for (int i = 0; i < values.GetCount() && i < kMaxRecorded; ++i) {
    updateValues[std::size_t(i)] = values.GetValue(i);
    updateFlags[std::size_t(i)] = flags.GetAt(i) != nullptr && flags.GetAt(i)->IsDirty();
  }
  updateFlaggedItems = 0;
  for (int group = kStringsGroup; group < kFilterPropertiesGroupCount; ++group) {
    const IConstVector<Pollux::Core::IDirty>& changes = properties.GetChanges(group);
    for (int i = 0; i < changes.GetCount(); ++i) updateFlaggedItems += changes.GetAt(i)->IsDirty() ? 1 : 0;
  }
  // A value without its flag is ignored, so the gain stays as it was even if the properties carry
  // another number.
  if (values.GetCount() > 0 && flags.GetAt(0)->IsDirty()) gain = values.GetValue(0);
  if (values.GetCount() > 1 && flags.GetAt(1)->IsDirty()) offset = values.GetValue(1);
}

void CMemberFilter::OnProcess(const IConstVector<IAudioStream>& inputs, IVector<IAudioStream>& outputs,
                              int sampleCount, const IConstFilterPropertiesVariations* variations) {
  ++processCount;
  lastInput = inputs.GetCount() > 0 ? inputs.GetAt(0)->GetData() : nullptr;
  // Read before the loop writes anything, since an output may share the input's buffer.
  lastInputSample = lastInput != nullptr ? lastInput[0] : 0.0f;
  lastChangeVectors = 0;
  double step = 0.0;
  if (variations != nullptr) {
    UpdateInputs(variations->GetStartProperties());
    const IConstFilterPropertiesVariations::IChangeList& changes = variations->GetChanges(kParamsGroup);
    lastChangeVectors = changes.GetCount();
    for (int v = 0; v < changes.GetCount() && v < kMaxRecorded; ++v) {
      const IConstValueVector<double>& vector = *changes.GetAt(v);
      for (int i = 0; i < vector.GetCount() && i < kMaxRecorded; ++i)
        lastChanges[std::size_t(v)][std::size_t(i)] = vector.GetValue(i);
    }
    // The first value of the first change vector serves as the gain step per sample for the whole
    // block. The offset has no ramp and keeps its start value.
    if (changes.GetCount() > 0) step = changes.GetAt(0)->GetValue(0);
  }
  // Only its own channels, however many the block carries.
  const int channels = std::min(outputs.GetCount(), m_info.GetOutputs().GetCount());
  for (int c = 0; c < channels; ++c) {
    IAudioStream& out = *outputs.GetAt(c);
    // With fewer inputs than outputs, the last input feeds the remaining channels, so one input
    // and two outputs give the same signal twice.
    const IAudioStream* in = inputs.GetCount() > 0 ? inputs.GetAt(c < inputs.GetCount() ? c : inputs.GetCount() - 1)
                                                   : nullptr;
    float* target = out.GetData();
    if (target == nullptr) continue;
    // Each channel ramps from the same gain: starting at 1 with a step of 0.25, the samples use 1,
    // 1.25, 1.5 and so on.
    double g = gain;
    for (int i = 0; i < sampleCount; ++i) {
      // A missing input counts as zeros, which leaves just the offset in the output.
      const float x = in != nullptr && in->GetData() != nullptr ? in->GetData()[i * in->GetStride()] : 0.0f;
      target[i * out.GetStride()] = float(x * g + offset);
      g += step;
    }
  }
  // The ramp ran on a local copy, so the gain member reaches its final value only through the end
  // properties.
  if (variations != nullptr) UpdateInputs(variations->GetEndProperties());
}

}  // namespace TestSupport
