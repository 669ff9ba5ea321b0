#pragma once

#include "core/containers/Vector.h"
#include "dsp/streams/AudioStream.h"

namespace Pollux {
namespace Audio {
namespace DSP {

// A vector of streams over an array of CAudioStream records. The host side
// wraps its channel buffers in one without copying.
class CAudioStreams : public Containers::IVector<IAudioStream> {
 public:
  // Wraps an existing array (count becomes 0 for a null array); with owns
  // set, the array is deleted with the collection.
  // Inline: the audio thread wraps its records this way every block.
  CAudioStreams(int count, CAudioStream* streams, bool owns)
      : m_streams(streams), m_ownsStreams(owns), m_count(streams != nullptr && count > 0 ? count : 0) {}
  // count default streams, owned.
  explicit CAudioStreams(int count);
  // count streams pointing at the given channel buffers (not owned, size 0
  // until SetStreamChannels gives the length).
  CAudioStreams(float* const* channels, int count);
  CAudioStreams(const CAudioStreams&) = delete;
  CAudioStreams& operator=(const CAudioStreams&) = delete;
  ~CAudioStreams() override {
    if (m_ownsStreams) delete[] m_streams;
  }

  // Wraps another array it does not own, as the first constructor does; a
  // collection that owns its array keeps it and is left as it is.
  void Rewrap(int count, CAudioStream* streams) {
    if (m_ownsStreams) return;
    m_streams = streams;
    m_count = streams != nullptr && count > 0 ? count : 0;
  }

  int GetCount() const override { return m_count; }
  const IAudioStream* GetAt(int index) const override { return &m_streams[index]; }
  IAudioStream* GetAt(int index) override { return &m_streams[index]; }
  CAudioStream& GetStream(int index) { return m_streams[index]; }

  // Points stream i at channels[i]: not owned, length samples, stride 1.
  void SetStreamChannels(float* const* channels, int length);

 private:
  CAudioStream* m_streams;
  bool m_ownsStreams;
  int m_count;
};

// A new stream owning a new buffer of length floats (none for length 0),
// contents not initialised.
CAudioStream* CreateAudioStream(int length);
// A new collection of count streams, each owning a buffer of length floats.
CAudioStreams* CreateAudioStreams(int count, int length);

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
