// Blocks of the shared stereo signal as a host hands them to a filter: the
// input streams move through the signal block after block (starting again
// before it runs out), the output streams are two buffers of one block.
#pragma once

#include <vector>

#include "bench/support/StereoSignal.h"
#include "dsp/filters/Filter.h"
#include "dsp/streams/AudioStreams.h"

namespace Bench {

struct CStereoBlocks {
  explicit CStereoBlocks(int block)
      : left(std::size_t(block)), right(std::size_t(block)), inputs(in, 2), outputs(out, 2) {
    out[0] = left.data();
    out[1] = right.data();
    outputs.SetStreamChannels(out, block);
  }
  void Advance(int block) {
    const CStereoSignal& signal = StereoSignal();
    in[0] = const_cast<float*>(signal.left.data()) + position;
    in[1] = const_cast<float*>(signal.right.data()) + position;
    inputs.SetStreamChannels(in, block);
    position += block;
    if (position + block > kSignalLength) position = 0;
  }
  Pollux::Audio::DSP::CProcessBlock Block(int block,
                                          const Pollux::Audio::DSP::IConstFilterPropertiesVariations* variations) {
    Pollux::Audio::DSP::CProcessBlock result;
    result.inputs = &inputs;
    result.outputs = &outputs;
    result.sampleCount = block;
    result.variations = variations;
    return result;
  }

  std::vector<float> left;
  std::vector<float> right;
  float* in[2] = {nullptr, nullptr};
  float* out[2] = {nullptr, nullptr};
  Pollux::Audio::DSP::CAudioStreams inputs;
  Pollux::Audio::DSP::CAudioStreams outputs;
  int position = 0;
};

}  // namespace Bench
