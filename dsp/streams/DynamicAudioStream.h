#pragma once

#include "core/containers/DynamicVector.h"
#include "dsp/streams/AudioStream.h"

namespace Pollux {
namespace Audio {
namespace DSP {

// A stream owning a growable buffer of samples, stride 1. Copies copy the
// samples.
class CDynamicAudioStream : public IAudioStream {
 public:
  explicit CDynamicAudioStream(int length = 0) : m_samples(length > 0 ? length : 0) {}
  CDynamicAudioStream(const CDynamicAudioStream& other) : IAudioStream(), m_samples(other.m_samples) {}
  // Resizes to the other's length (shrinking allowed) and copies the samples.
  CDynamicAudioStream& operator=(const CDynamicAudioStream& other) {
    m_samples = other.m_samples;
    return *this;
  }

  float* GetData() override { return m_samples.GetData(); }
  const float* GetData() const override { return m_samples.GetData(); }
  int GetLength() const override { return m_samples.GetSize(); }
  int GetStride() const override { return 1; }

  // Resizes the buffer, keeping the samples that fit; new samples are not
  // initialised. Allocates when the length exceeds the capacity, or when it
  // shrinks with allowShrink set: not for the audio thread then.
  void SetLength(int length, bool allowShrink = true) { m_samples.SetSize(length > 0 ? length : 0, allowShrink); }
  // Samples the buffer holds without reallocating.
  int GetCapacity() const { return m_samples.GetCapacity(); }

 private:
  Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier<float>> m_samples;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
