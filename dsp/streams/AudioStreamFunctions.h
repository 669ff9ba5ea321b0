#pragma once

#include "core/containers/Vector.h"
#include "dsp/streams/AudioStream.h"

namespace Pollux {
namespace Audio {
namespace DSP {

// Whole-block operations on streams and vectors of streams. Each follows the
// streams' own strides, reads through the read-only data and writes through
// the writable data. Vector operations work on the first min(counts)
// channels. The sample count n comes from the caller and is trusted (debug
// builds check it against the streams' lengths).

// destination[i] += source[i]; nothing when either has no data.
void MixStream(const IAudioStream& source, IAudioStream& destination, int n);
// destination[i] = source[i]; nothing for a destination without writable data
// or a source that is the destination (same data, same stride); a source
// without data copies zeros.
void CopyStream(const IAudioStream& source, IAudioStream& destination, int n);
// Every sample of the stream to 0 (nothing without writable data).
void ClearStream(IAudioStream& stream);
void ClearStreams(Containers::IVector<IAudioStream>& streams);
// True when no sample's magnitude exceeds the threshold.
bool IsStreamSilent(const IAudioStream& stream, float threshold);
bool AreStreamsSilent(const Containers::IConstVector<IAudioStream>& streams, float threshold);
// True when every sample of every stream has a magnitude of at most the
// threshold: AreStreamsSilent under the name the algorithm library uses.
inline bool StreamsBelowThreshold(const Containers::IConstVector<IAudioStream>& streams, float threshold) {
  return AreStreamsSilent(streams, threshold);
}
void MixStreams(const Containers::IConstVector<IAudioStream>& source, Containers::IVector<IAudioStream>& destination,
                int n);
void CopyStreams(const Containers::IConstVector<IAudioStream>& source, Containers::IVector<IAudioStream>& destination,
                 int n);

// out[i] = (b[i] - a[i]) * g + a[i], with g starting at gain and moving by
// increment after every sample, clamped to [0, 1]. The gain reached is stored
// back into gain (unchanged without channels). True while the fade runs
// (gain strictly between 0 and 1).
bool CrossfadeStreams(const Containers::IConstVector<IAudioStream>& a, const Containers::IConstVector<IAudioStream>& b,
                      Containers::IVector<IAudioStream>& out, int n, float& gain, float increment);
// destination[i] = source[i] * g, with g moving as in CrossfadeStreams.
bool FadeStreams(const Containers::IConstVector<IAudioStream>& source, Containers::IVector<IAudioStream>& destination,
                 int n, float& gain, float increment);

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
