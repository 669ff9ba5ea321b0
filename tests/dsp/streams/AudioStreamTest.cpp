/*
 * Checks audio streams, which are strided views or owners of float samples, along with the free
 * functions that copy, mix, clear, measure and fade them. Samples turns a stream into a plain
 * vector for comparison, and Channels supplies filled multi-channel buffers with streams pointing
 * into them. The tests go from single streams to collections, and fix what happens with missing
 * data, unequal channel counts and changes of ownership.
 */
#include "core/containers/DynamicCollection.h"
#include "dsp/streams/AudioStream.h"
#include "dsp/streams/AudioStreamFunctions.h"
#include "dsp/streams/AudioStreamToStreams.h"
#include "dsp/streams/AudioStreams.h"
#include "dsp/streams/DynamicAudioStream.h"
#include "dsp/streams/EmptyStreams.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Pollux::Audio::DSP;

namespace {

// Reads through a const reference, so it gets the const GetData. That matters for CEmptyStream,
// which offers readable zeros there but gives null to a caller who could write.
std::vector<float> Samples(const IAudioStream& stream) {
  std::vector<float> samples;
  const float* data = stream.GetData();
  for (int i = 0; i < stream.GetLength(); ++i) samples.push_back(data[i * stream.GetStride()]);
  return samples;
}

// count channels of n samples each, channel k filled with value + k.
struct Channels {
  // The vectors get their full size before pointers into them are taken. Resizing one later would
  // leave the streams pointing at freed memory.
  Channels(int count, int n, float value) : buffers(count, std::vector<float>(n)), pointers(count) {
    for (int k = 0; k < count; ++k) {
      for (float& s : buffers[k]) s = value + float(k);
      pointers[k] = buffers[k].data();
    }
    streams.reset(new CAudioStreams(pointers.data(), count));
    streams->SetStreamChannels(pointers.data(), n);
  }
  std::vector<std::vector<float>> buffers;
  std::vector<float*> pointers;
  std::unique_ptr<CAudioStreams> streams;
};

}  // namespace

TEST(AudioStream, LengthFollowsTheStride) {
  float buffer[32] = {};
  // The length is the number of strides that fit, so 32 samples at stride 3 give 10. Stride 0
  // repeats one sample and keeps the full 32.
  const struct {
    int stride;
    int length;
  } cases[] = {{1, 32}, {2, 16}, {3, 10}, {0, 32}};
  for (const auto& c : cases) {
    CAudioStream stream;
    stream.SetBuffer(buffer, 32, c.stride, false);
    EXPECT_EQ(stream.GetLength(), c.length) << c.stride;
  }

  CAudioStream fresh;
  EXPECT_EQ(fresh.GetData(), nullptr);
  EXPECT_EQ(fresh.GetLength(), 0);
  EXPECT_EQ(fresh.GetStride(), 1);

  CAudioStream offset;
  // The length does not include the offset: 30 samples from position 2 just reach the end of the
  // 32.
  offset.SetBuffer(buffer, 30, 1, false, 2);
  EXPECT_EQ(offset.GetData(), buffer + 2);
}

// A view pointed anew starts at the new buffer, whatever offset it had, and
// a stream that owned its buffer gives it up rather than free the view's.
TEST(AudioStream, AViewIsPointedWithoutOwning) {
  float buffer[32] = {};
  CAudioStream view;
  view.SetBuffer(buffer, 30, 1, false, 2);
  view.PointView(buffer, 32, 0);
  EXPECT_EQ(view.GetData(), buffer);
  EXPECT_EQ(view.GetStride(), 0);
  EXPECT_EQ(view.GetLength(), 32);

  // PointView takes the ownership away without freeing, so the test has to delete this buffer
  // itself at the end.
  float* owned = new float[8];
  CAudioStream stream;
  stream.SetBuffer(owned, 8, 1, true);
  stream.PointView(buffer, 16, 2);
  EXPECT_FALSE(stream.IsOwned());
  EXPECT_EQ(stream.GetLength(), 8);
  delete[] owned;
}

TEST(AudioStream, EmptyStreamReadsZerosAndTakesNoWrites) {
  CEmptyStream empty(64);
  EXPECT_EQ(Samples(empty), std::vector<float>(64, 0.0f));
  // The stream is not const here, so this is the writing GetData, and its null is what makes the
  // functions below leave the stream alone.
  EXPECT_EQ(empty.GetData(), nullptr);

  ClearStream(empty);
  float buffer[64];
  for (float& s : buffer) s = 3;
  CAudioStream source;
  source.SetBuffer(buffer, 64, 1, false);
  CopyStream(source, empty, 64);
  MixStream(source, empty, 64);
  EXPECT_EQ(Samples(empty), std::vector<float>(64, 0.0f));

  // As a source it copies silence.
  CopyStream(empty, source, 64);
  EXPECT_EQ(Samples(source), std::vector<float>(64, 0.0f));

  CEmptyStreams silent(3, 16);
  EXPECT_EQ(silent.GetCount(), 3);
  EXPECT_EQ(silent.GetAt(2)->GetLength(), 16);
  // Silence includes a magnitude equal to the threshold, so zeros pass even at 0.
  EXPECT_TRUE(AreStreamsSilent(silent, 0.0f));
}

TEST(AudioStream, CopyAndMixFollowStrides) {
  float interleaved[8] = {1, -1, 2, -2, 3, -3, 4, -4};
  float mono[4] = {};
  CAudioStream left, right, out;
  left.SetBuffer(interleaved, 8, 2, false);
  // Seven samples from offset 1 at stride 2 hold three values, -1, -2 and -3, which is why the mix
  // below takes only 3 and leaves the 4 in place.
  right.SetBuffer(interleaved, 7, 2, false, 1);
  out.SetBuffer(mono, 4, 1, false);

  CopyStream(left, out, 4);
  EXPECT_EQ(Samples(out), (std::vector<float>{1, 2, 3, 4}));
  MixStream(right, out, 3);
  EXPECT_EQ(Samples(out), (std::vector<float>{0, 0, 0, 4}));

  // A source without data copies zeros; a stream copied onto itself stays.
  CopyStream(left, out, 4);
  CopyStream(CAudioStream(), out, 2);
  EXPECT_EQ(Samples(out), (std::vector<float>{0, 0, 3, 4}));
  CopyStream(out, out, 4);
  EXPECT_EQ(Samples(out), (std::vector<float>{0, 0, 3, 4}));
  MixStream(CAudioStream(), out, 4);
  EXPECT_EQ(Samples(out), (std::vector<float>{0, 0, 3, 4}));

  // Clearing the left channel must step over the right one's samples lying in between.
  ClearStream(left);
  EXPECT_EQ(interleaved[0], 0);
  EXPECT_EQ(interleaved[1], -1);
  EXPECT_EQ(interleaved[6], 0);
}

TEST(AudioStream, SilenceIsMeasuredAgainstTheThreshold) {
  float samples[4] = {0, 1e-11f, -2e-10f, 0};
  CAudioStream stream;
  stream.SetBuffer(samples, 4, 1, false);
  // The sign is ignored: -2e-10 is louder than 1e-10 but only equal to 2e-10, and equal still
  // counts as silent.
  EXPECT_FALSE(IsStreamSilent(stream, 1e-10f));
  EXPECT_TRUE(IsStreamSilent(stream, 2e-10f));

  Channels channels(2, 4, 0);
  EXPECT_TRUE(AreStreamsSilent(*channels.streams, 1.0f));  // channel 1 holds 1s
  EXPECT_FALSE(AreStreamsSilent(*channels.streams, 0.9f));
  // A magnitude equal to the threshold is still below it.
  EXPECT_TRUE(StreamsBelowThreshold(*channels.streams, 1.0f));
  EXPECT_FALSE(StreamsBelowThreshold(*channels.streams, 0.9f));
}

TEST(AudioStream, CrossfadeRampsTheGainSampleBySample) {
  Channels a(1, 8, 0), b(1, 8, 1), out(1, 8, 9);
  float gain = 0;
  // The gain is passed by reference and moves by the step after each sample, so sample 0 uses 0
  // and sample 1 uses 0.25. It stops at 1, and false reports that the fade is over.
  EXPECT_FALSE(CrossfadeStreams(*a.streams, *b.streams, *out.streams, 8, gain, 0.25f));
  EXPECT_EQ(Samples(*out.streams->GetAt(0)), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1}));
  EXPECT_EQ(gain, 1);

  Channels a32(1, 32, 0), b32(1, 32, 1), out32(1, 32, 0);
  gain = 1;
  EXPECT_TRUE(CrossfadeStreams(*a32.streams, *b32.streams, *out32.streams, 32, gain, -0.001f));
  // After 32 steps the gain is 1 - 0.032 = 0.968, while the last sample was made with the gain
  // before the final step, 0.969. The fade has not reached 0, so the result is true.
  EXPECT_NEAR(gain, 0.968, 1e-5);
  EXPECT_NEAR(out32.buffers[0][31], 0.969, 1e-5);

  // Fading out to silence ends the fade.
  Channels source(1, 4, 2), destination(1, 4, 0);
  gain = 0.5f;
  EXPECT_FALSE(FadeStreams(*source.streams, *destination.streams, 4, gain, -0.25f));
  // The source of 2 is scaled by 0.5, 0.25, 0 and 0.
  EXPECT_EQ(destination.buffers[0], (std::vector<float>{1, 0.5f, 0, 0}));
  EXPECT_EQ(gain, 0);

  // Without channels the gain stays.
  CAudioStreams none(0);
  gain = 0.5f;
  EXPECT_TRUE(CrossfadeStreams(none, none, none, 8, gain, 0.25f));
  EXPECT_EQ(gain, 0.5f);
}

TEST(AudioStream, VectorFunctionsWorkOnTheCommonChannels) {
  // Channel values are 1 and 2 against 10, 11 and 12, so the third channel shows whether a
  // function went beyond the two in common.
  Channels two(2, 4, 1), three(3, 4, 10);
  CopyStreams(*two.streams, *three.streams, 4);
  EXPECT_EQ(three.buffers[0], std::vector<float>(4, 1));
  EXPECT_EQ(three.buffers[1], std::vector<float>(4, 2));
  EXPECT_EQ(three.buffers[2], std::vector<float>(4, 12));

  MixStreams(*three.streams, *two.streams, 2);
  // Only the first two samples are mixed: 2 + 2 = 4, and the rest keep 2.
  EXPECT_EQ(two.buffers[1], (std::vector<float>{4, 4, 2, 2}));

  float gain = 0.5f;
  Channels out(3, 4, 7);
  CrossfadeStreams(*two.streams, *three.streams, *out.streams, 4, gain, 0);
  // Channel 2 keeps its initial 7 + 2 = 9, because one source has only two channels.
  EXPECT_EQ(out.buffers[2], std::vector<float>(4, 9));

  ClearStreams(*three.streams);
  EXPECT_EQ(three.buffers[2], std::vector<float>(4, 0));
}

TEST(AudioStream, CollectionsOfStreams) {
  std::unique_ptr<CAudioStreams> created(CreateAudioStreams(2, 16));
  ASSERT_EQ(created->GetCount(), 2);
  EXPECT_EQ(created->GetAt(1)->GetLength(), 16);
  EXPECT_NE(created->GetAt(0)->GetData(), created->GetAt(1)->GetData());
  // A null channel array gives an empty collection, whatever count is passed.
  EXPECT_EQ(CAudioStreams(2, nullptr, false).GetCount(), 0);

  std::unique_ptr<CAudioStream> stream(CreateAudioStream(0));
  EXPECT_EQ(stream->GetData(), nullptr);

  CAudioStreamToStreams one(CreateAudioStream(8), true);
  EXPECT_EQ(one.GetCount(), 1);
  // One stream stands for all channels, so a higher index gives the same object.
  EXPECT_EQ(one.GetAt(0), one.GetAt(5));
  EXPECT_EQ(CAudioStreamToStreams(nullptr, false).GetCount(), 0);

  CDynamicAudioStream longer(8), shorter(2);
  for (int i = 0; i < 8; ++i) longer.GetData()[i] = float(i);
  // The copy has its own samples: assigning to longer below shrinks that stream to 2 and leaves
  // the copy at 8.
  CDynamicAudioStream copy(longer);
  EXPECT_EQ(Samples(copy), Samples(longer));
  longer = shorter;
  EXPECT_EQ(longer.GetLength(), 2);
  EXPECT_EQ(copy.GetLength(), 8);

  // Growable streams in a collection, as a vector of streams.
  Pollux::CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream> delayed(2);
  delayed.GetItem(0) = copy;
  delayed.GetItem(1).SetLength(3);
  ClearStreams(delayed);
  EXPECT_EQ(Samples(*delayed.GetAt(0)), std::vector<float>(8, 0.0f));
  EXPECT_EQ(delayed.GetAt(1)->GetLength(), 3);
}

#ifndef NDEBUG
TEST(AudioStreamDeathTest, DebugBuildsCatchACountBeyondTheStream) {
  float samples[4] = {};
  CAudioStream shortStream;
  shortStream.SetBuffer(samples, 4, 1, false);
  CDynamicAudioStream longStream(16);
  // The first call has too short a destination, the second too short a source. The empty pattern
  // accepts whatever the process prints when it dies.
  EXPECT_DEATH(CopyStream(longStream, shortStream, 16), "");
  EXPECT_DEATH(MixStream(shortStream, longStream, 16), "");
}
#endif
