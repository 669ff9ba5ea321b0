// Runs a block through an owner frame by frame: the samples of every input
// stream at one position form a frame, the owner processes it in place, and
// the frame goes out to the output streams. Parameter ramps of the block are
// handed to the owner before the first frame and stepped after every frame.
//
// The owner provides, besides the filter interface (UpdateInputs):
//   void ReadParams(const IConstValueVector<double>& values, int order)
//       order 0: the values in force; order k >= 1: the per-sample
//       differences of order k;
//   void ProcessFrame(float* frame)
//   void StepRamps(int orders)      advances the ramped values by a sample;
//   void UpdateNormalizedGain()     recomputes what derives from them, every
//                                   2^updateShift samples.
// The ramp holds at most kMaxRampOrders orders of differences; further
// change vectors of a block are ignored.
//
// Process never allocates.
#pragma once

#include <vector>

#include "core/containers/Vector.h"
#include "dsp/filters/Filter.h"
#include "dsp/streams/AudioStreamFunctions.h"

namespace Pollux {
namespace Audio {
namespace DSP {

template <class Owner>
class TFrameProcessor {
 public:
  static constexpr int kMaxRampOrders = 2;

  // Counts below 0 count as 0.
  TFrameProcessor(int inputs, int outputs, int updateShift)
      : m_inputs(inputs > 0 ? inputs : 0),
        m_outputs(outputs > 0 ? outputs : 0),
        m_updateMask((1 << updateShift) - 1),
        m_frame(std::size_t(m_inputs > m_outputs ? m_inputs : m_outputs), 0.0f),
        m_inputBase(std::size_t(m_inputs), nullptr),
        m_outputBase(std::size_t(m_outputs), nullptr),
        m_inputStride(std::size_t(m_inputs), 0),
        m_outputStride(std::size_t(m_outputs), 0),
        m_inputOffset(std::size_t(m_inputs), 0),
        m_outputOffset(std::size_t(m_outputs), 0) {}
  // The configuration; the iteration state starts afresh.
  TFrameProcessor(const TFrameProcessor& other)
      : TFrameProcessor(other.m_inputs, other.m_outputs, UpdateShift(other.m_updateMask)) {}
  TFrameProcessor& operator=(const TFrameProcessor&) = delete;

  // Without either stream list, or with fewer streams than configured, no
  // frame is processed: the output streams that are there are cleared and
  // the block's end values still reach the owner, so that no parameter
  // change is lost.
  void Process(Owner& owner, const Containers::IConstVector<IAudioStream>* inputs,
               Containers::IVector<IAudioStream>* outputs, int sampleCount,
               const IConstFilterPropertiesVariations* variations) {
    if (inputs == nullptr || outputs == nullptr || inputs->GetCount() < m_inputs ||
        outputs->GetCount() < m_outputs) {
      if (outputs != nullptr) ClearStreams(*outputs);
      if (variations != nullptr) owner.UpdateInputs(variations->GetEndProperties());
      return;
    }

    int orders = 0;
    if (variations != nullptr) {
      owner.UpdateInputs(variations->GetStartProperties());
      const IConstFilterPropertiesVariations::IChangeList& changes = variations->GetChanges(kParamsGroup);
      orders = changes.GetCount() < kMaxRampOrders ? changes.GetCount() : kMaxRampOrders;
      for (int k = 1; k <= orders; ++k) owner.ReadParams(*changes.GetAt(k - 1), k);
    }

    for (int j = 0; j < m_inputs; ++j) {
      const IAudioStream& stream = *inputs->GetAt(j);
      m_inputBase[std::size_t(j)] = stream.GetData();
      m_inputStride[std::size_t(j)] = stream.GetStride();
      m_inputOffset[std::size_t(j)] = 0;
    }
    for (int j = 0; j < m_outputs; ++j) {
      IAudioStream& stream = *outputs->GetAt(j);
      m_outputBase[std::size_t(j)] = stream.GetData();
      m_outputStride[std::size_t(j)] = stream.GetStride();
      m_outputOffset[std::size_t(j)] = 0;
    }

    if (m_inputs == 2 && m_outputs == 2) {
      ProcessFrames<2, 2>(owner, sampleCount, orders);
    } else {
      ProcessFrames(owner, sampleCount, orders);
    }

    if (variations != nullptr) owner.UpdateInputs(variations->GetEndProperties());
  }

  int GetInputs() const { return m_inputs; }
  int GetOutputs() const { return m_outputs; }
  int GetUpdateMask() const { return m_updateMask; }

 private:
  static int UpdateShift(int mask) {
    int shift = 0;
    while ((1 << shift) - 1 < mask) ++shift;
    return shift;
  }

  // Any counts: the frame and the stream positions in the member arrays.
  void ProcessFrames(Owner& owner, int sampleCount, int orders) {
    float* frame = m_frame.data();
    for (int i = 0; i < sampleCount; ++i) {
      for (int j = 0; j < m_inputs; ++j) {
        const float* base = m_inputBase[std::size_t(j)];
        frame[j] = base != nullptr ? base[m_inputOffset[std::size_t(j)]] : 0.0f;
        m_inputOffset[std::size_t(j)] += m_inputStride[std::size_t(j)];
      }
      owner.ProcessFrame(frame);
      for (int j = 0; j < m_outputs; ++j) {
        float* base = m_outputBase[std::size_t(j)];
        if (base != nullptr) base[m_outputOffset[std::size_t(j)]] = frame[j];
        m_outputOffset[std::size_t(j)] += m_outputStride[std::size_t(j)];
      }
      StepRamps(owner, i, orders);
    }
  }

  // Stereo, known when compiling: the frame and the positions stay
  // in registers. A stream without data reads as zeros and takes no writes.
  template <int kInputs, int kOutputs>
  void ProcessFrames(Owner& owner, int sampleCount, int orders) {
    static const float s_zero = 0.0f;
    float sink = 0.0f;
    const float* in[kInputs];
    int inStride[kInputs];
    float* out[kOutputs];
    int outStride[kOutputs];
    for (int j = 0; j < kInputs; ++j) {
      const float* base = m_inputBase[std::size_t(j)];
      in[j] = base != nullptr ? base : &s_zero;
      inStride[j] = base != nullptr ? m_inputStride[std::size_t(j)] : 0;
    }
    for (int j = 0; j < kOutputs; ++j) {
      float* base = m_outputBase[std::size_t(j)];
      out[j] = base != nullptr ? base : &sink;
      outStride[j] = base != nullptr ? m_outputStride[std::size_t(j)] : 0;
    }
    float frame[kInputs > kOutputs ? kInputs : kOutputs];
    for (int i = 0; i < sampleCount; ++i) {
      for (int j = 0; j < kInputs; ++j) frame[j] = in[j][std::ptrdiff_t(i) * inStride[j]];
      owner.ProcessFrame(frame);
      for (int j = 0; j < kOutputs; ++j) out[j][std::ptrdiff_t(i) * outStride[j]] = frame[j];
      StepRamps(owner, i, orders);
    }
  }

  void StepRamps(Owner& owner, int i, int orders) {
    if (orders == 0) return;
    owner.StepRamps(orders);
    if ((i & m_updateMask) == 0) owner.UpdateNormalizedGain();
  }

  int m_inputs;
  int m_outputs;
  int m_updateMask;
  std::vector<float> m_frame;
  std::vector<const float*> m_inputBase;
  std::vector<float*> m_outputBase;
  std::vector<int> m_inputStride;
  std::vector<int> m_outputStride;
  std::vector<int> m_inputOffset;
  std::vector<int> m_outputOffset;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
