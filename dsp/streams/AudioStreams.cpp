/*
 * Builds stream collections in two ways: over channel buffers that stay the caller's, or with a
 * new buffer owned by each stream.
 */
#include "dsp/streams/AudioStreams.h"

namespace Pollux {
namespace Audio {
namespace DSP {

CAudioStreams::CAudioStreams(int count)
    : m_streams(count > 0 ? new CAudioStream[count] : nullptr), m_ownsStreams(true), m_count(count > 0 ? count : 0) {}

CAudioStreams::CAudioStreams(float* const* channels, int count) : CAudioStreams(count) {
  for (int i = 0; i < m_count; ++i) m_streams[i].SetBuffer(channels[i], 0, 1, false);
}

void CAudioStreams::SetStreamChannels(float* const* channels, int length) {
  // SetBuffer frees a buffer the stream owned when the new pointer differs, so this also works on
  // streams that held their own memory.
  for (int i = 0; i < m_count; ++i) m_streams[i].SetBuffer(channels[i], length, 1, false);
}

CAudioStream* CreateAudioStream(int length) {
  CAudioStream* stream = new CAudioStream();
  if (length > 0) stream->SetBuffer(new float[length], length, 1, true);
  return stream;
}

CAudioStreams* CreateAudioStreams(int count, int length) {
  CAudioStreams* streams = new CAudioStreams(count);
  if (length > 0) {
    // Loops to GetCount rather than count, since the constructor turns a negative count into 0.
    for (int i = 0; i < streams->GetCount(); ++i) {
      streams->GetStream(i).SetBuffer(new float[length], length, 1, true);
    }
  }
  return streams;
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
