#include "platform/host/program/AudioFiles.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <numeric>

namespace {

// Frames interleaved at a time between libsndfile and the channels.
constexpr int64_t kPieceFrames = 4096;

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  return std::equal(end.rbegin(), end.rend(), text.rbegin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

AudioFileReader::~AudioFileReader() {
  if (file_ != nullptr) sf_close(file_);
}

bool AudioFileReader::Open(const std::string& path, std::string& error) {
  SF_INFO info{};
  file_ = sf_open(path.c_str(), SFM_READ, &info);
  if (file_ == nullptr) {
    error = "cannot read " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  if (info.channels < 1 || info.samplerate < 1) {
    error = path + " holds no audio channels";
    return false;
  }
  sampleRate_ = info.samplerate;
  channels_ = info.channels;
  frames_ = info.frames;
  interleaved_.resize(static_cast<size_t>(kPieceFrames) * static_cast<size_t>(channels_));
  return true;
}

int64_t AudioFileReader::Read(float* const* channels, int32_t count, int64_t frames) {
  if (file_ == nullptr) return 0;
  count = std::min(count, channels_);
  int64_t done = 0;
  while (done < frames) {
    const sf_count_t wanted = std::min<int64_t>(frames - done, kPieceFrames);
    const sf_count_t read = sf_readf_float(file_, interleaved_.data(), wanted);
    if (read <= 0) break;
    for (int32_t c = 0; c < count; ++c) {
      float* to = channels[c];
      if (to == nullptr) continue;
      to += done;
      const float* from = interleaved_.data() + c;
      for (sf_count_t frame = 0; frame < read; ++frame) to[frame] = from[frame * channels_];
    }
    done += read;
    if (read < wanted) break;
  }
  return done;
}

AudioFileWriter::~AudioFileWriter() {
  if (file_ != nullptr) sf_close(file_);
}

bool AudioFileWriter::Open(const std::string& path, int32_t sampleRate, int32_t channels, std::string& error) {
  if (channels < 1) {
    error = "no channels to write";
    return false;
  }
  const bool aiff = EndsWithIgnoringCase(path, ".aif") || EndsWithIgnoringCase(path, ".aiff");
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = (aiff ? SF_FORMAT_AIFF : SF_FORMAT_WAV) | SF_FORMAT_FLOAT;
  if (sf_format_check(&info) == 0) {
    error = "cannot write " + path + ": " + std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
            " Hz do not fit the format";
    return false;
  }
  target_ = std::make_unique<ReplacementFile>(path);
  if (!target_->Create(error)) return false;
  file_ = sf_open_fd(target_->Descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (file_ == nullptr) {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  // No peak chunk: it carries the time of writing, and the same audio must
  // give the same file.
  sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  path_ = path;
  channels_ = channels;
  interleaved_.resize(static_cast<size_t>(kPieceFrames) * static_cast<size_t>(channels_));
  return true;
}

bool AudioFileWriter::Write(const float* const* channels, int64_t frames) {
  if (file_ == nullptr || failure_ != 0) return false;
  for (int64_t done = 0; done < frames;) {
    const int64_t piece = std::min<int64_t>(frames - done, kPieceFrames);
    for (int32_t c = 0; c < channels_; ++c) {
      const float* from = channels[c] + done;
      float* to = interleaved_.data() + c;
      for (int64_t frame = 0; frame < piece; ++frame) to[frame * channels_] = from[frame];
    }
    errno = 0;
    if (sf_writef_float(file_, interleaved_.data(), piece) != piece) {
      failure_ = errno != 0 ? errno : EIO;
      return false;
    }
    done += piece;
  }
  return true;
}

bool AudioFileWriter::Commit(std::string& error) {
  if (target_ == nullptr) {
    error = "cannot write " + path_ + ": the file was not opened";
    return false;
  }
  // Closing writes the header's lengths.
  errno = 0;
  if (file_ != nullptr && sf_close(file_) != 0 && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
  file_ = nullptr;
  const bool committed = target_->Commit(false, failure_, error);
  target_.reset();
  return committed;
}

bool TestSignal::IsKnown(const std::string& kind) {
  return kind == "sine" || kind == "noise" || kind == "impulse" || kind == "silence";
}

bool TestSignal::Start(const std::string& kind, int32_t sampleRate, int32_t channelCount) {
  if (!IsKnown(kind) || sampleRate < 1 || channelCount < 1) return false;
  kind_ = kind == "sine" ? Kind::kSine : kind == "noise" ? Kind::kNoise : kind == "impulse" ? Kind::kImpulse
                                                                                           : Kind::kSilence;
  channelCount_ = channelCount;
  position_ = 0;
  noise_ = 0x2545F491u;
  periods_.clear();
  phases_.assign(static_cast<size_t>(channelCount), 0);
  if (kind_ == Kind::kSine) {
    // A whole number of cycles of f Hz fills rate / gcd(rate, f) samples, so
    // that many samples, worked out once, repeat exactly.
    const double kPi = 3.14159265358979323846;
    for (int32_t c = 0; c < channelCount; ++c) {
      const int32_t frequency = c % 2 == 0 ? 440 : 660;
      if (c >= 2) {
        periods_.push_back(periods_[c % 2]);
        continue;
      }
      const int64_t period = sampleRate / std::gcd(sampleRate, frequency);
      std::vector<float> samples(static_cast<size_t>(period));
      for (int64_t k = 0; k < period; ++k) {
        samples[k] = static_cast<float>(0.5 * std::sin(2.0 * kPi * frequency * k / sampleRate));
      }
      periods_.push_back(std::move(samples));
    }
  }
  return true;
}

void TestSignal::Generate(float* const* channels, int64_t frames) {
  if (frames <= 0) return;
  switch (kind_) {
    case Kind::kSilence:
    case Kind::kImpulse:
      for (int32_t c = 0; c < channelCount_; ++c) {
        std::fill(channels[c], channels[c] + frames, 0.0f);
        if (kind_ == Kind::kImpulse && position_ == 0) channels[c][0] = 1.0f;
      }
      break;
    case Kind::kSine:
      for (int32_t c = 0; c < channelCount_; ++c) {
        const std::vector<float>& period = periods_[c];
        size_t& phase = phases_[c];
        for (int64_t done = 0; done < frames;) {
          const int64_t piece = std::min<int64_t>(frames - done, static_cast<int64_t>(period.size() - phase));
          std::copy(period.begin() + phase, period.begin() + phase + piece, channels[c] + done);
          done += piece;
          phase = (phase + static_cast<size_t>(piece)) % period.size();
        }
      }
      break;
    case Kind::kNoise: {
      uint32_t state = noise_;
      for (int64_t k = 0; k < frames; ++k) {
        for (int32_t c = 0; c < channelCount_; ++c) {
          state = state * 1664525u + 1013904223u;
          channels[c][k] = static_cast<float>((state >> 8) / 16777216.0 - 0.5);
        }
      }
      noise_ = state;
      break;
    }
  }
  position_ += frames;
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
