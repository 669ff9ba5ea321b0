/*
 * Mixes, copies, clears, level-checks and fades blocks of samples through each stream's data
 * pointer and stride. The vector versions pair channels by index and hand them to the
 * single-stream versions, while the two fades run their own loops because they carry a gain. A
 * stream whose data is null counts as silence when read and is skipped when written, so the
 * remaining channels are still handled. No state is kept between calls: a fade that spans several
 * blocks lives in the caller's gain variable.
 */
#include "dsp/streams/AudioStreamFunctions.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Pollux {
namespace Audio {
namespace DSP {

namespace {

// Needs static storage, because a Reader keeps pointing at it after its constructor has returned.
const float kSilence = 0.0f;

// The read-only samples of a stream; a stream without data reads as silence.
struct Reader {
  explicit Reader(const IAudioStream& stream) : data(stream.GetData()), stride(stream.GetStride()) {
    // With a stride of 0 every index lands on the one zero float, so the fade loops need no null
    // test per input sample.
    if (data == nullptr) {
      data = &kSilence;
      stride = 0;
    }
  }
  float operator[](int i) const { return data[i * stride]; }
  const float* data;
  int stride;
};

// The sum is clamped before it is narrowed to float, so a ramp ends on exactly 0 or 1, which
// IsFading relies on: 0.75 + 0.5 gives 1, not 1.25.
float NextGain(float gain, float increment) {
  double next = static_cast<double>(gain) + increment;
  if (next < 0.0) next = 0.0;
  if (next > 1.0) next = 1.0;
  return static_cast<float>(next);
}

bool IsFading(float gain) { return gain > 0.0f && gain < 1.0f; }

int ChannelCount(const Containers::IConstCount& a, const Containers::IConstCount& b) {
  return std::min(a.GetCount(), b.GetCount());
}

}  // namespace

void MixStream(const IAudioStream& source, IAudioStream& destination, int n) {
  const float* in = source.GetData();
  float* out = destination.GetData();
  // Adding silence changes nothing, so a null source may leave early here; CopyStream has to
  // overwrite the destination with zeros instead.
  if (in == nullptr || out == nullptr) return;
  assert(n <= source.GetLength() && n <= destination.GetLength());
  const int inStride = source.GetStride();
  const int outStride = destination.GetStride();
  for (int i = 0; i < n; ++i) out[i * outStride] += in[i * inStride];
}

void CopyStream(const IAudioStream& source, IAudioStream& destination, int n) {
  float* out = destination.GetData();
  if (out == nullptr) return;
  const float* in = source.GetData();
  const int inStride = source.GetStride();
  const int outStride = destination.GetStride();
  if (in == out && inStride == outStride) return;
  assert(n <= destination.GetLength());
  if (in == nullptr) {
    for (int i = 0; i < n; ++i) out[i * outStride] = 0.0f;
    return;
  }
  // Checked only after the null case, since a source without data may report a length of 0.
  assert(n <= source.GetLength());
  for (int i = 0; i < n; ++i) out[i * outStride] = in[i * inStride];
}

void ClearStream(IAudioStream& stream) {
  float* out = stream.GetData();
  if (out == nullptr) return;
  const int n = stream.GetLength();
  const int stride = stream.GetStride();
  for (int i = 0; i < n; ++i) out[i * stride] = 0.0f;
}

void ClearStreams(Containers::IVector<IAudioStream>& streams) {
  const int count = streams.GetCount();
  for (int k = 0; k < count; ++k) ClearStream(*streams.GetAt(k));
}

bool IsStreamSilent(const IAudioStream& stream, float threshold) {
  const float* in = stream.GetData();
  if (in == nullptr) return true;
  const int n = stream.GetLength();
  const int stride = stream.GetStride();
  for (int i = 0; i < n; ++i) {
    // A sample exactly at the threshold still counts as silent; the first louder one ends the
    // scan.
    if (std::fabs(in[i * stride]) > threshold) return false;
  }
  return true;
}

bool AreStreamsSilent(const Containers::IConstVector<IAudioStream>& streams, float threshold) {
  const int count = streams.GetCount();
  for (int k = 0; k < count; ++k) {
    if (!IsStreamSilent(*streams.GetAt(k), threshold)) return false;
  }
  return true;
}

void MixStreams(const Containers::IConstVector<IAudioStream>& source, Containers::IVector<IAudioStream>& destination,
                int n) {
  const int count = ChannelCount(source, destination);
  for (int k = 0; k < count; ++k) MixStream(*source.GetAt(k), *destination.GetAt(k), n);
}

void CopyStreams(const Containers::IConstVector<IAudioStream>& source, Containers::IVector<IAudioStream>& destination,
                 int n) {
  const int count = ChannelCount(source, destination);
  for (int k = 0; k < count; ++k) CopyStream(*source.GetAt(k), *destination.GetAt(k), n);
}

bool CrossfadeStreams(const Containers::IConstVector<IAudioStream>& a, const Containers::IConstVector<IAudioStream>& b,
                      Containers::IVector<IAudioStream>& out, int n, float& gain, float increment) {
  const int count = std::min(ChannelCount(a, b), out.GetCount());
  float reached = gain;
  for (int k = 0; k < count; ++k) {
    const IAudioStream& streamA = *a.GetAt(k);
    const IAudioStream& streamB = *b.GetAt(k);
    IAudioStream& streamOut = *out.GetAt(k);
    const Reader inA(streamA);
    const Reader inB(streamB);
    float* output = streamOut.GetData();
    const int outStride = streamOut.GetStride();
    assert(output == nullptr || n <= streamOut.GetLength());
    assert(streamA.GetData() == nullptr || n <= streamA.GetLength());
    assert(streamB.GetData() == nullptr || n <= streamB.GetLength());
    // Each channel restarts from the caller's gain so that all follow the same ramp. Writing gain
    // inside the channel loop would start the next channel where this one ended.
    float g = gain;
    for (int i = 0; i < n; ++i) {
      if (output != nullptr) {
        // Both inputs are read before the write, so out may share its samples and stride with a or
        // b.
        const float sampleA = inA[i];
        output[i * outStride] = (inB[i] - sampleA) * g + sampleA;
      }
      // Steps even when there is no output, so that the gain reached does not depend on which
      // channels are writable.
      g = NextGain(g, increment);
    }
    reached = g;
  }
  gain = reached;
  // For example, gain 0.5, increment 0.25 and n 2 weight b by 0.5 and 0.75, store 1 and return
  // false, although both samples were blended.
  return IsFading(gain);
}

bool FadeStreams(const Containers::IConstVector<IAudioStream>& source, Containers::IVector<IAudioStream>& destination,
                 int n, float& gain, float increment) {
  const int count = ChannelCount(source, destination);
  float reached = gain;
  for (int k = 0; k < count; ++k) {
    const IAudioStream& streamIn = *source.GetAt(k);
    IAudioStream& streamOut = *destination.GetAt(k);
    const Reader in(streamIn);
    float* output = streamOut.GetData();
    const int outStride = streamOut.GetStride();
    assert(output == nullptr || n <= streamOut.GetLength());
    assert(streamIn.GetData() == nullptr || n <= streamIn.GetLength());
    float g = gain;
    for (int i = 0; i < n; ++i) {
      // A negative increment fades out: gain 0.5, increment -0.25 and n 3 scale by 0.5, 0.25 and
      // 0, and the call returns false.
      if (output != nullptr) output[i * outStride] = in[i] * g;
      g = NextGain(g, increment);
    }
    reached = g;
  }
  gain = reached;
  return IsFading(gain);
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
