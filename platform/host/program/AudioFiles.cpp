#include "platform/host/program/AudioFiles.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  return std::equal(end.rbegin(), end.rend(), text.rbegin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

bool ReadAudioFile(const std::string& path, AudioSignal& signal, std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    error = "cannot read " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  if (info.channels < 1 || info.samplerate < 1) {
    sf_close(file);
    error = path + " holds no audio channels";
    return false;
  }
  std::vector<float> interleaved(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
  sf_close(file);
  signal.sampleRate = info.samplerate;
  signal.channels.assign(static_cast<size_t>(info.channels), std::vector<float>(static_cast<size_t>(read)));
  for (sf_count_t frame = 0; frame < read; ++frame) {
    for (int channel = 0; channel < info.channels; ++channel) {
      signal.channels[channel][frame] = interleaved[static_cast<size_t>(frame * info.channels + channel)];
    }
  }
  return true;
}

bool WriteAudioFile(const std::string& path, const AudioSignal& signal, std::string& error) {
  const bool aiff = EndsWithIgnoringCase(path, ".aif") || EndsWithIgnoringCase(path, ".aiff");
  SF_INFO info{};
  info.samplerate = signal.sampleRate;
  info.channels = static_cast<int>(signal.channels.size());
  info.format = (aiff ? SF_FORMAT_AIFF : SF_FORMAT_WAV) | SF_FORMAT_FLOAT;
  if (info.channels < 1) {
    error = "no channels to write";
    return false;
  }
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  // No peak chunk: it carries the time of writing, and the same audio must
  // give the same file.
  sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  const int64_t frames = signal.Frames();
  std::vector<float> interleaved(static_cast<size_t>(frames) * static_cast<size_t>(info.channels));
  for (int64_t frame = 0; frame < frames; ++frame) {
    for (int channel = 0; channel < info.channels; ++channel) {
      interleaved[static_cast<size_t>(frame * info.channels + channel)] = signal.channels[channel][frame];
    }
  }
  const sf_count_t written = sf_writef_float(file, interleaved.data(), frames);
  const int closed = sf_close(file);
  if (written != frames || closed != 0) {
    error = "cannot write " + path + ": the file is incomplete";
    return false;
  }
  return true;
}

bool MakeTestSignal(const std::string& kind, int32_t sampleRate, int32_t channelCount, int64_t frames,
                    AudioSignal& signal) {
  if (sampleRate < 1 || channelCount < 1 || frames < 0) return false;
  signal.sampleRate = sampleRate;
  signal.channels.assign(static_cast<size_t>(channelCount), std::vector<float>(static_cast<size_t>(frames), 0.0f));
  if (kind == "silence") return true;
  if (kind == "impulse") {
    for (auto& channel : signal.channels) {
      if (frames > 0) channel[0] = 1.0f;
    }
    return true;
  }
  if (kind == "sine") {
    const double kPi = 3.14159265358979323846;
    for (int32_t c = 0; c < channelCount; ++c) {
      const double frequency = c % 2 == 0 ? 440.0 : 660.0;
      for (int64_t k = 0; k < frames; ++k) {
        signal.channels[c][k] = static_cast<float>(0.5 * std::sin(2.0 * kPi * frequency * k / sampleRate));
      }
    }
    return true;
  }
  if (kind == "noise") {
    uint32_t state = 0x2545F491u;
    for (int64_t k = 0; k < frames; ++k) {
      for (int32_t c = 0; c < channelCount; ++c) {
        state = state * 1664525u + 1013904223u;
        signal.channels[c][k] = static_cast<float>((state >> 8) / 16777216.0 - 0.5);
      }
    }
    return true;
  }
  return false;
}

std::string DescribeDroppedChannels(size_t inputChannels, int32_t takenChannels) {
  const size_t taken = static_cast<size_t>(takenChannels > 0 ? takenChannels : 0);
  if (inputChannels <= std::max<size_t>(taken, 1)) return std::string();
  const std::string dropped = inputChannels == taken + 1 ? "channel " + std::to_string(taken + 1) + " is"
                                                         : "channels " + std::to_string(taken + 1) + " to " +
                                                               std::to_string(inputChannels) + " are";
  return "the input has " + std::to_string(inputChannels) + " channels and the instance takes " +
         std::to_string(taken) + ": " + dropped + " not rendered";
}
