#pragma once

#include "core/containers/Vector.h"
#include "dsp/streams/EmptyStream.h"

namespace Pollux {
namespace Audio {
namespace DSP {

// count silent streams of length samples each, all served by one embedded
// empty stream; a small value object for silent blocks.
class CEmptyStreams : public Containers::IVector<IAudioStream> {
 public:
  CEmptyStreams(int count, int length) : m_count(count), m_stream(length) {}

  int GetCount() const override { return m_count; }
  const IAudioStream* GetAt(int) const override { return &m_stream; }
  IAudioStream* GetAt(int) override { return &m_stream; }

 private:
  int m_count;
  CEmptyStream m_stream;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
