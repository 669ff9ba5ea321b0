// The host program's audio: files read and written with libsndfile, and the
// test signals it renders when no file is given. Samples are floats, one
// vector per channel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AudioSignal {
  int32_t sampleRate = 44100;
  std::vector<std::vector<float>> channels;

  int64_t Frames() const { return channels.empty() ? 0 : static_cast<int64_t>(channels[0].size()); }
};

// Reads any file libsndfile knows (WAV, AIFF ...); false with a reason.
bool ReadAudioFile(const std::string& path, AudioSignal& signal, std::string& error);
// Writes 32-bit float samples, as WAV, or as AIFF when the name ends in ".aif"
// or ".aiff" (any case), without a peak chunk (which would carry the time), so
// the same audio gives the same bytes; false with a reason.
bool WriteAudioFile(const std::string& path, const AudioSignal& signal, std::string& error);

// A generated signal: "sine" (440 Hz at half scale; the second channel
// 660 Hz), "noise" (the same pseudo-random sequence on every run, at half
// scale), "impulse" (one full-scale sample at the start) or "silence".
// False for any other kind.
bool MakeTestSignal(const std::string& kind, int32_t sampleRate, int32_t channelCount, int64_t frames,
                    AudioSignal& signal);

// What a render leaves out of an input of `inputChannels` channels when the
// instance takes `takenChannels` of them (a mono input fed to more is
// repeated, not dropped); empty when it leaves out nothing.
std::string DescribeDroppedChannels(size_t inputChannels, int32_t takenChannels);
