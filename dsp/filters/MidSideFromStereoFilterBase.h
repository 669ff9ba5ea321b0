// Lets a two-channel filter work on the left and right channels or on their
// mid and side signals. The two input channels are encoded with a 2 x 2
// matrix before the inner filter, and the inner filter's two output channels
// decoded in place with the inverse matrix after it. With m the matrix
// coefficient (a derived class turns its own parameters into it) and L, R
// the input samples:
//   encoded 0 = ((1 + m) R + (1 - m) L) / 2     m = -1: L      m = 0: mid
//   encoded 1 = ((1 - m) R - (1 + m) L) / 2     m = -1: R      m = 0: side
// Decoding inverts encoding exactly for every m, so a ramp between the modes
// blends without loss.
//
// The coefficient follows the block's parameter variations sample by sample:
// term 0 of the coefficient terms is the value, terms 1 and 2 its forward
// differences (a ramp has one; a block may carry at most two, more are
// ignored). At the end of every block with variations the coefficient is
// set from the block's end values.
//
// The wrapper's input parameters are its own ones (first, or last when
// asked) joined with the inner filter's; every other description is the
// inner filter's with "(L)" and "(R)" relabelled by the two given texts.
// The inner filter sees each block's variations and each property set
// narrowed to its own inputs.
//
// The encoded signal lives in a buffer sized at construction and by
// Initialize (the set-up's largest block, or kDefaultBlockCapacity when the
// host gives none); it never grows while audio runs: a longer block is
// processed in parts, the block's variations going with the last part.
// Processing allocates nothing.
#pragma once

#include <cmath>

#include "core/containers/Collection.h"
#include "core/containers/DynamicCollection.h"
#include "core/containers/VectorMux.h"
#include "dsp/streams/AudioStreamsSlice.h"
#include "dsp/streams/DynamicAudioStream.h"
#include "dsp/filters/Filter.h"
#include "dsp/filters/FilterPropertiesAdapter.h"
#include "dsp/filters/FilterPropertiesVariationsAdapter.h"
#include "dsp/descriptions/StereoToMidSideInfo.h"

namespace Pollux {
namespace Audio {
namespace DSP {

template <class Inner>
class TMidSideFromStereoFilterBase : public virtual IFilter {
 public:
  // Samples the encoded buffer holds when the host gives no largest block,
  // and the most it is ever sized to.
  static constexpr int kDefaultBlockCapacity = 2048;
  static constexpr int kMaxBlockCapacity = 65536;

  const IConstFilterProductInfo& GetProductInfo() const override { return m_inner.GetProductInfo(); }

  // The inner filter with the same rate and set-up; the coefficient from
  // the defaults when the set-up asks for them; the encoded buffer sized.
  void Initialize(double sampleRate, const CFilterSetup& setup) override {
    m_inner.Initialize(sampleRate, setup);
    CountInnerChannels();
    // The inner filter's inputs are counted afresh at the next block.
    m_innerRangesSet = false;
    if (setup.applyDefaults) {
      CFilterProperties defaults;
      CopyFilterProperties(defaults, *this);
      SetMatrixCoefficient(defaults.GetParamsValues(), 0);
    }
    const int largest = setup.maxBlockSize;
    SizeEncoded(largest > 0 ? (largest < kMaxBlockCapacity ? largest : kMaxBlockCapacity) : kDefaultBlockCapacity);
  }
  // Frees the encoded buffer: no block is processed until the next
  // Initialize.
  void Uninitialize() override {
    SizeEncoded(0);
    m_inner.Uninitialize();
  }

  const IParamsInfo& GetInputParamsInfo() const override { return m_inputParams; }
  const IStringsInfo& GetInputStringsInfo() const override { return m_lists.inputStrings; }
  const ICurvesInfo& GetInputCurvesInfo() const override { return m_lists.inputCurves; }
  const ISurfacesInfo& GetInputSurfacesInfo() const override { return m_lists.inputSurfaces; }
  const ICustomPropertiesInfo& GetInputCustomPropertiesInfo() const override { return m_lists.inputCustomProperties; }

  // The inner filter gets the set narrowed to its inputs; the coefficient
  // follows the set's values whether or not they are flagged.
  void UpdateInputs(const IConstFilterProperties& properties) override {
    m_innerProperties.Attach(&properties);
    for (int group = 0; group < kFilterPropertiesGroupCount; ++group)
      m_innerProperties.SetRange(group, InnerOffset(group), GetInputCount(m_inner, group));
    m_inner.UpdateInputs(m_innerProperties);
    SetMatrixCoefficient(properties.GetParamsValues(), 0);
  }

  const IProcessInfo* GetProcessInfo() const override { return m_inner.GetProcessInfo(); }
  const IIOConfiguration* GetCurrentIOConfiguration() const override { return m_inner.GetCurrentIOConfiguration(); }
  int GetTailLength() const override { return m_inner.GetTailLength(); }
  int GetLatency() const override { return m_inner.GetLatency(); }

  // Nothing happens when the block carries fewer streams than the inner
  // filter's default configuration needs (two at least for a side that the
  // inner filter has).
  void Process(const CProcessBlock& block) override {
    const int innerInputs = m_innerInputs;
    const int innerOutputs = m_innerOutputs;
    if (!HasChannels(block.inputs, innerInputs) || !HasChannels(block.outputs, innerOutputs)) return;
    if (m_capacity <= 0) return;

    int order = 0;
    if (block.variations != nullptr) order = StartRamp(*block.variations);
    double encodeTerms[kTerms] = {m_terms[0], m_terms[1], m_terms[2]};
    double decodeTerms[kTerms] = {m_terms[0], m_terms[1], m_terms[2]};

    const int n = block.sampleCount > 0 ? block.sampleCount : 0;
    const bool inParts = n > m_capacity;
    int start = 0;
    for (;;) {
      const int length = n - start < m_capacity ? n - start : m_capacity;
      const bool last = start + length >= n;
      SetEncodedLength(length);
      if (innerInputs > 0) Encode(*block.inputs, start, length, encodeTerms, order);

      CProcessBlock inner = block;
      inner.inputs = &m_encoded;
      inner.sampleCount = length;
      inner.variations = nullptr;
      if (block.variations != nullptr && last) inner.variations = &m_innerVariations;
      if (inParts && block.outputs != nullptr) {
        m_outputPart.Select(*block.outputs, start, length);
        inner.outputs = &m_outputPart;
      }
      m_inner.Process(inner);

      if (innerOutputs > 0) Decode(*block.outputs, start, length, decodeTerms, order);
      start += length;
      if (last) break;
    }

    m_terms[0] = encodeTerms[0];
    if (block.variations != nullptr) EndRamp(*block.variations);
  }

  // The inner filter's silent path (nothing to encode), then its outputs
  // decoded in place. False when the block carries too few output streams.
  bool ProcessSilentInput(const CProcessBlock& block) override {
    const int innerOutputs = m_innerOutputs;
    if (!HasChannels(block.outputs, innerOutputs)) return false;
    int order = 0;
    if (block.variations != nullptr) order = StartRamp(*block.variations);
    double decodeTerms[kTerms] = {m_terms[0], m_terms[1], m_terms[2]};

    CProcessBlock inner = block;
    inner.variations = nullptr;
    if (block.variations != nullptr) inner.variations = &m_innerVariations;
    const bool processed = m_inner.ProcessSilentInput(inner);
    if (innerOutputs > 0 && block.sampleCount > 0) Decode(*block.outputs, 0, block.sampleCount, decodeTerms, order);
    if (block.variations != nullptr) EndRamp(*block.variations);
    return processed;
  }

  void Reset() override { m_inner.Reset(); }
  IOutputDataSync* GetOutputDataSync() override { return m_inner.GetOutputDataSync(); }
  void UpdateOutputs() override { m_inner.UpdateOutputs(); }
  void SyncOutputs() override { m_inner.SyncOutputs(); }

  const IParamsInfo& GetOutputParamsInfo() const override { return m_lists.outputParams; }
  const IParamsValues& GetOutputParamsValues() const override { return m_inner.GetOutputParamsValues(); }
  const IParamsInfo& GetPrivateOutputParamsInfo() const override { return m_lists.privateOutputParams; }
  const IParamsValues& GetPrivateOutputParamsValues() const override { return m_inner.GetPrivateOutputParamsValues(); }
  const IStringsInfo& GetOutputStringsInfo() const override { return m_lists.outputStrings; }
  const IStringsValues& GetOutputStringsValues() const override { return m_inner.GetOutputStringsValues(); }
  IDirtyFlags& GetOutputStringsDirty() override { return m_inner.GetOutputStringsDirty(); }
  const ICurvesInfo& GetOutputCurvesInfo() const override { return m_lists.outputCurves; }
  const ICurvesValues& GetOutputCurvesValues() const override { return m_inner.GetOutputCurvesValues(); }
  IDirtyFlags& GetOutputCurvesDirty() override { return m_inner.GetOutputCurvesDirty(); }
  const ISurfacesInfo& GetOutputSurfacesInfo() const override { return m_lists.outputSurfaces; }
  const ISurfacesValues& GetOutputSurfacesValues() const override { return m_inner.GetOutputSurfacesValues(); }
  IDirtyFlags& GetOutputSurfacesDirty() override { return m_inner.GetOutputSurfacesDirty(); }
  const ICustomPropertiesInfo& GetOutputCustomPropertiesInfo() const override { return m_lists.outputCustomProperties; }
  const ICustomPropertiesValues& GetOutputCustomPropertiesValues() const override {
    return m_inner.GetOutputCustomPropertiesValues();
  }
  IDirtyFlags& GetOutputCustomPropertiesDirty() override { return m_inner.GetOutputCustomPropertiesDirty(); }

  const ILegacyPresets& GetLegacyPresets() const override { return m_inner.GetLegacyPresets(); }

  Inner& GetInnerFilter() { return m_inner; }
  const Inner& GetInnerFilter() const { return m_inner; }
  // The coefficient in force (where the last block's ramp ended).
  double GetMatrixCoefficient() const { return m_terms[0]; }
  // Samples the encoded buffer holds: the longest part a block is cut into.
  int GetBlockCapacity() const { return m_capacity; }
  int GetModeParamIndex() const { return m_modeParamIndex; }

 protected:
  typedef CoreUtilities::TCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> COwnParams;

  // The own parameter descriptions start as one default description, which
  // the derived class replaces.
  TMidSideFromStereoFilterBase(const char* firstText, const char* secondText, bool ownParamsLast)
      : m_ownParams(1),
        m_lists(m_inner, firstText, secondText),
        m_inputParams(&m_ownParams, &m_lists.innerInputParams),
        m_ownParamsLast(ownParamsLast) {
    if (ownParamsLast) {
      m_modeParamIndex = m_inner.GetInputParamsInfo().GetCount();
      m_inputParams.Swap();
    }
    m_encoded.SetCount(2);
    m_outputPart.SetCapacity(2);
    SizeEncoded(kDefaultBlockCapacity);
    CountInnerChannels();
  }
  // The inner filter copied, everything else rebuilt as in the constructor.
  TMidSideFromStereoFilterBase(const TMidSideFromStereoFilterBase& other)
      : IFilter(),
        m_modeParamIndex(other.m_modeParamIndex),
        m_inner(other.m_inner),
        m_ownParams(other.m_ownParams),
        m_terms{other.m_terms[0], 0.0, 0.0},
        m_lists(m_inner, other.m_lists.firstText.GetCString(), other.m_lists.secondText.GetCString()),
        m_inputParams(&m_ownParams, &m_lists.innerInputParams),
        m_ownParamsLast(other.m_ownParamsLast) {
    if (m_ownParamsLast) m_inputParams.Swap();
    m_encoded.SetCount(2);
    m_outputPart.SetCapacity(2);
    SizeEncoded(other.m_capacity);
    CountInnerChannels();
  }
  TMidSideFromStereoFilterBase& operator=(const TMidSideFromStereoFilterBase&) = delete;

  // Sets coefficient term `term` from the wrapper's input parameter values:
  // term 0 from values in force, terms 1 and 2 from per-sample differences.
  virtual void SetMatrixCoefficient(const Containers::IConstValueVector<double>& values, int term) = 0;

  static constexpr int kTerms = 3;

  int m_modeParamIndex = 0;
  Inner m_inner;
  COwnParams m_ownParams;
  double m_terms[kTerms] = {0.0, 0.0, 0.0};

 private:
  typedef TStereoToMidSideInfo<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> CParamsList;

  // The relabelled description lists of the inner filter.
  struct CLists {
    CLists(const Inner& inner, const char* first, const char* second)
        : firstText(first),
          secondText(second),
          inputStrings(inner.GetInputStringsInfo(), first, second),
          inputCurves(inner.GetInputCurvesInfo(), first, second),
          inputSurfaces(inner.GetInputSurfacesInfo(), first, second),
          inputCustomProperties(inner.GetInputCustomPropertiesInfo(), first, second),
          outputParams(inner.GetOutputParamsInfo(), first, second),
          privateOutputParams(inner.GetPrivateOutputParamsInfo(), first, second),
          outputStrings(inner.GetOutputStringsInfo(), first, second),
          outputCurves(inner.GetOutputCurvesInfo(), first, second),
          outputSurfaces(inner.GetOutputSurfacesInfo(), first, second),
          outputCustomProperties(inner.GetOutputCustomPropertiesInfo(), first, second),
          innerInputParams(inner.GetInputParamsInfo(), first, second) {}

    Core::CCharString firstText;
    Core::CCharString secondText;
    TStereoToMidSideInfo<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo> inputStrings;
    TStereoToMidSideInfo<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo> inputCurves;
    TStereoToMidSideInfo<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo> inputSurfaces;
    TStereoToMidSideInfo<DataModel::Objects::CCustomPropertyInfo, DataModel::Objects::IConstCustomPropertyInfo>
        inputCustomProperties;
    CParamsList outputParams;
    CParamsList privateOutputParams;
    TStereoToMidSideInfo<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo> outputStrings;
    TStereoToMidSideInfo<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo> outputCurves;
    TStereoToMidSideInfo<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo> outputSurfaces;
    TStereoToMidSideInfo<DataModel::Objects::CCustomPropertyInfo, DataModel::Objects::IConstCustomPropertyInfo>
        outputCustomProperties;
    CParamsList innerInputParams;
  };

  typedef CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream> CEncoded;

  int InnerChannels(bool inputs) const {
    const IIOConfiguration* configuration = m_inner.GetProcessInfo();
    if (configuration == nullptr) return 0;
    return inputs ? configuration->GetInputs().GetCount() : configuration->GetOutputs().GetCount();
  }
  // The inner filter's default channel counts, looked up when it is made or
  // set up rather than for every block.
  void CountInnerChannels() {
    m_innerInputs = InnerChannels(true);
    m_innerOutputs = InnerChannels(false);
  }

  static bool HasChannels(const Containers::IConstVector<IAudioStream>* streams, int needed) {
    if (needed <= 0) return true;
    return streams != nullptr && streams->GetCount() >= (needed > 2 ? needed : 2);
  }

  // Where the inner filter's inputs of a group start in the wrapper's.
  int InnerOffset(int group) const { return group == kParamsGroup && !m_ownParamsLast ? 1 : 0; }

  void SizeEncoded(int capacity) {
    if (capacity < 0) capacity = 0;
    for (int c = 0; c < 2; ++c) m_encoded.GetItem(c).SetLength(capacity, true);
    m_capacity = capacity;
    m_encodedLength = capacity;
  }
  // Within the capacity: never reallocates. Blocks of one length leave it.
  void SetEncodedLength(int length) {
    if (length == m_encodedLength) return;
    for (int c = 0; c < 2; ++c) m_encoded.GetItem(c).SetLength(length, false);
    m_encodedLength = length;
  }

  // Points the inner variations at the block's and sets the coefficient
  // terms from its start values and per-sample changes; returns the number
  // of differences in use, leaving out the highest ones while they are 0
  // (a block that changes only the inner filter's parameters encodes with a
  // constant coefficient, exactly as with the differences of 0 stepped
  // through). The view's ranges are the inner filter's and stay: after the
  // first block it only follows the block's variations.
  int StartRamp(const IConstFilterPropertiesVariations& variations) {
    if (m_innerRangesSet) {
      m_innerVariations.Follow(&variations);
    } else {
      m_innerVariations.Attach(&variations);
      for (int group = 0; group < kFilterPropertiesGroupCount; ++group)
        m_innerVariations.SetRange(group, InnerOffset(group), GetInputCount(m_inner, group));
      m_innerRangesSet = true;
    }

    SetMatrixCoefficient(variations.GetStartProperties().GetParamsValues(), 0);
    const IConstFilterPropertiesVariations::IChangeList& changes = variations.GetChanges(kParamsGroup);
    int order = changes.GetCount();
    if (order > kTerms - 1) order = kTerms - 1;
    for (int k = 1; k <= order; ++k) SetMatrixCoefficient(*changes.GetAt(k - 1), k);
    for (int k = order + 1; k < kTerms; ++k) m_terms[k] = 0.0;
    while (order > 0 && m_terms[order] == 0.0) --order;
    return order;
  }
  void EndRamp(const IConstFilterPropertiesVariations& variations) {
    SetMatrixCoefficient(variations.GetEndProperties().GetParamsValues(), 0);
    m_terms[1] = m_terms[2] = 0.0;
  }

  static void Step(double* terms, int order) {
    for (int k = order - 1; k >= 0; --k) terms[k] += terms[k + 1];
  }
  // The coefficient as a float; a denormal counts as 0.
  static float Coefficient(double term) {
    const float m = float(term);
    return std::fpclassify(m) == FP_SUBNORMAL ? 0.0f : m;
  }

  void Encode(const Containers::IConstVector<IAudioStream>& inputs, int start, int length, double* terms, int order) {
    static const float s_zero = 0.0f;
    const IAudioStream& leftStream = *inputs.GetAt(0);
    const IAudioStream& rightStream = *inputs.GetAt(1);
    const float* left = leftStream.GetData();
    const float* right = rightStream.GetData();
    long leftStride = leftStream.GetStride();
    long rightStride = rightStream.GetStride();
    if (left == nullptr)
      left = &s_zero, leftStride = 0;
    else
      left += long(start) * leftStride;
    if (right == nullptr)
      right = &s_zero, rightStride = 0;
    else
      right += long(start) * rightStride;
    float* first = m_encoded.GetItem(0).GetData();
    float* second = m_encoded.GetItem(1).GetData();
    if (order == 0) {
      // A constant coefficient: the same arithmetic with the factors held.
      const float m = Coefficient(terms[0]);
      const float plus = 1.0f + m;
      const float minus = 1.0f - m;
      int i = 0;
      // Groups where each channel is a run of samples or one repeated sample
      // (a missing channel's stride of 0).
      if (leftStride == 1 && rightStride == 1) {
        for (; i + kEncodeGroup <= length; i += kEncodeGroup)
          EncodeGroup<1, 1>(left + i, right + i, first + i, second + i, plus, minus);
      } else if (leftStride == 1 && rightStride == 0) {
        for (; i + kEncodeGroup <= length; i += kEncodeGroup)
          EncodeGroup<1, 0>(left + i, right, first + i, second + i, plus, minus);
      } else if (leftStride == 0 && rightStride == 1) {
        for (; i + kEncodeGroup <= length; i += kEncodeGroup)
          EncodeGroup<0, 1>(left, right + i, first + i, second + i, plus, minus);
      }
      for (; i < length; ++i) {
        const float l = left[i * leftStride];
        const float r = right[i * rightStride];
        first[i] = (plus * r + minus * l) * 0.5f;
        second[i] = (minus * r - plus * l) * 0.5f;
      }
      return;
    }
    for (int i = 0; i < length; ++i) {
      const float m = Coefficient(terms[0]);
      const float l = left[i * leftStride];
      const float r = right[i * rightStride];
      first[i] = ((1.0f + m) * r + (1.0f - m) * l) * 0.5f;
      second[i] = ((1.0f - m) * r - (1.0f + m) * l) * 0.5f;
      Step(terms, order);
    }
  }

  // Encodes a fixed number of adjacent samples at a time, so that the
  // compiler can encode them side by side.
  static constexpr int kEncodeGroup = 8;
  template <int LeftStride, int RightStride>
  static void EncodeGroup(const float* left, const float* right, float* __restrict first, float* __restrict second,
                          float plus, float minus) {
    for (int i = 0; i < kEncodeGroup; ++i) {
      const float l = left[i * LeftStride];
      const float r = right[i * RightStride];
      first[i] = (plus * r + minus * l) * 0.5f;
      second[i] = (minus * r - plus * l) * 0.5f;
    }
  }

  void Decode(Containers::IVector<IAudioStream>& outputs, int start, int length, double* terms, int order) {
    IAudioStream& firstStream = *outputs.GetAt(0);
    IAudioStream& secondStream = *outputs.GetAt(1);
    float* first = firstStream.GetData();
    float* second = secondStream.GetData();
    const long firstStride = firstStream.GetStride();
    const long secondStride = secondStream.GetStride();
    if (first == nullptr || second == nullptr) {
      for (int i = 0; i < length; ++i) Step(terms, order);
      return;
    }
    first += long(start) * firstStride;
    second += long(start) * secondStride;
    for (int i = 0; i < length; ++i) {
      const float m = Coefficient(terms[0]);
      const float p = first[i * firstStride];
      const float q = second[i * secondStride];
      const float norm = 1.0f + m * m;
      first[i * firstStride] = ((1.0f - m) * p - (1.0f + m) * q) / norm;
      second[i * secondStride] = ((1.0f - m) * q + (1.0f + m) * p) / norm;
      Step(terms, order);
    }
  }

  CLists m_lists;
  Containers::TConstVectorMux<DataModel::Objects::IConstParamInfo> m_inputParams;
  CFilterPropertiesVariationsAdapter m_innerVariations;
  // Whether the view's ranges are those of the inner filter (set at the
  // first block with variations after Initialize, which alone may change the
  // inner filter's inputs in number).
  bool m_innerRangesSet = false;
  CFilterPropertiesAdapter m_innerProperties;
  CEncoded m_encoded;
  CAudioStreamsSlice m_outputPart;
  int m_capacity = 0;
  int m_encodedLength = 0;
  int m_innerInputs = 0;
  int m_innerOutputs = 0;
  bool m_ownParamsLast;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
