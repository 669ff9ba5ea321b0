// What the adapter's render does to the host's channels around the DSP
// object: the silence test of a block's real inputs and the copy of inputs to
// outputs when the DSP object has no outputs of its own, apart or in one pass.
#pragma once

#include <cstdint>

namespace PolluxExt {
namespace RTASPlugin {

// Samples at most this far from zero are silence.
constexpr double kSilenceThreshold = 1e-10;

// True when no sample of the first `channelCount` channels (n samples each)
// lies beyond the threshold (compared as doubles; a NaN never is); it stops
// at the first stretch of 32 samples holding a louder one.
bool IsSilentBlock(const float* const* channels, int32_t channelCount, int32_t n);

// Output channel j < outputCount gets input j when j < inputCount, else
// silence. The host's buffers may be one and the same.
void PassThroughAudio(const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount,
                      int32_t n);

namespace AudioBlockDetail {
// PassThroughTestingSilence's usual block: each of `count` channels copied
// whole (n a multiple of 16) to an output of its own. -1 when an output is
// not apart from every input (nothing written), else 1 when a copied sample
// lies beyond the threshold, 0 when none does. Chosen for the processor
// when the library loads.
typedef int (*CopyWholeTestingProc)(const float* const* inputs, float* const* outputs, int32_t count, int32_t n);
extern CopyWholeTestingProc copyWholeTesting;
// The same four samples at a time: copyWholeTesting on processors without
// AVX.
int CopyWholeTestingNarrow(const float* const* inputs, float* const* outputs, int32_t count, int32_t n);
// PassThroughTestingSilence for every other block.
bool PassThroughTestingSilenceInGeneral(const float* const* inputs, int32_t inputCount, int32_t testCount,
                                        float* const* outputs, int32_t outputCount, int32_t n, bool& silent);
}  // namespace AudioBlockDetail

// PassThroughAudio and IsSilentBlock over the first `testCount` inputs
// (at most inputCount) in one pass over the samples, before the DSP object
// reads the inputs: `silent` gets the silence test's answer and the outputs
// what PassThroughAudio writes. It declines (false; nothing written, `silent`
// untouched) when an output shares memory with one of the tested inputs
// other than being that same channel's buffer, since writing it would change
// what the test or the DSP object reads. Inline: the render calls it every
// block, and the usual block goes straight to its copy.
inline bool PassThroughTestingSilence(const float* const* inputs, int32_t inputCount, int32_t testCount,
                                      float* const* outputs, int32_t outputCount, int32_t n, bool& silent) {
  if (testCount > inputCount) testCount = inputCount;
  if (n > 0 && (n & 15) == 0 && outputCount == testCount) {
    const int loud = AudioBlockDetail::copyWholeTesting(inputs, outputs, testCount, n);
    if (loud >= 0) {
      silent = loud == 0;
      return true;
    }
  }
  return AudioBlockDetail::PassThroughTestingSilenceInGeneral(inputs, inputCount, testCount, outputs, outputCount, n,
                                                              silent);
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
