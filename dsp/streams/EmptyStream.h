#pragma once

#include "dsp/streams/AudioStream.h"

namespace Pollux {
namespace Audio {
namespace DSP {

// A read-only stream of silence: length zeros read from one float with
// stride 0; it has no writable data.
class CEmptyStream : public IAudioStream {
 public:
  explicit CEmptyStream(int length = 0) : m_zero(0.0f), m_length(length) {}

  float* GetData() override { return nullptr; }
  const float* GetData() const override { return &m_zero; }
  int GetLength() const override { return m_length; }
  int GetStride() const override { return 0; }

  void SetLength(int length) { m_length = length; }

 private:
  float m_zero;
  int m_length;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
