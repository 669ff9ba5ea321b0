#pragma once

#include "core/containers/Vector.h"
#include "dsp/streams/AudioStream.h"

namespace Pollux {
namespace Audio {
namespace DSP {

// One stream seen as a vector of one (none for a null stream): hands one
// channel of a multi-channel signal to a mono filter. Every index reads the
// one stream.
class CAudioStreamToStreams : public Containers::IVector<IAudioStream> {
 public:
  CAudioStreamToStreams(IAudioStream* stream, bool owned)
      : m_stream(stream), m_owned(owned), m_count(stream != nullptr ? 1 : 0) {}
  // A view of no stream that owns nothing, pointed at one later.
  CAudioStreamToStreams() : m_stream(nullptr), m_owned(false), m_count(0) {}
  CAudioStreamToStreams(const CAudioStreamToStreams&) = delete;
  CAudioStreamToStreams& operator=(const CAudioStreamToStreams&) = delete;
  ~CAudioStreamToStreams() override {
    if (m_owned) delete m_stream;
  }

  // Points the view at another stream (or none); a stream the view owned is
  // deleted first.
  void SetStream(IAudioStream* stream) {
    if (stream == m_stream) return;
    if (m_owned) delete m_stream;
    m_stream = stream;
    m_owned = false;
    m_count = stream != nullptr ? 1 : 0;
  }

  int GetCount() const override { return m_count; }
  const IAudioStream* GetAt(int) const override { return m_stream; }
  IAudioStream* GetAt(int) override { return m_stream; }

 private:
  IAudioStream* m_stream;
  bool m_owned;
  int m_count;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
