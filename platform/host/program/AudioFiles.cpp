#include "platform/host/program/AudioFiles.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

// Frames interleaved at a time between libsndfile and the channels.
constexpr int64_t kPieceFrames = 4096;

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  return std::equal(end.rbegin(), end.rend(), text.rbegin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

uint32_t Little32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// libsndfile gives RF64 files (and the plain WAV files its RF64 writer ends
// as) a peak chunk that cannot be turned off, and the chunk holds the time
// of writing. In a header of such a file the chunk becomes a JUNK chunk of
// the same size, blank, which readers pass over: the same audio then gives
// the same bytes, and a header sent ahead of the audio claims no peaks.
void BlankPeakChunk(uint8_t* header, size_t size) {
  if (size < 12 || (std::memcmp(header, "RIFF", 4) != 0 && std::memcmp(header, "RF64", 4) != 0)) return;
  for (size_t at = 12; at + 8 <= size;) {
    const uint64_t chunkBytes = Little32(header + at + 4);
    if (std::memcmp(header + at, "data", 4) == 0) return;
    if (std::memcmp(header + at, "PEAK", 4) == 0) {
      std::memcpy(header + at, "JUNK", 4);
      std::fill(header + at + 8, header + std::min<uint64_t>(size, at + 8 + chunkBytes), uint8_t{0});
    }
    at += 8 + chunkBytes + (chunkBytes & 1);
  }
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
  frames_ = info.frames == SF_COUNT_MAX ? -1 : info.frames;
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

// The virtual file libsndfile writes a stream target through. libsndfile
// writes a header, then the samples, and at the end seeks back to rewrite the
// header with the lengths; a FIFO or a device cannot seek. So the header is
// held here until Send, which sends in its place the header of a file of the
// length the render announces; the samples go straight through, in order;
// and the header rewritten at the end is only compared with the one sent.
// With no descriptor, the samples are counted and dropped: that is how the
// header of a file of a given length is made without making the file.
struct AudioFileWriter::Stream {
  int descriptor = -1;
  std::vector<uint8_t> header;
  bool sent = false;
  sf_count_t dataOffset = -1;      // where the samples start, once known
  sf_count_t position = 0;
  sf_count_t length = 0;
  int failure = 0;                 // errno of a write to the stream
  std::vector<uint8_t> rewritten;  // the header as libsndfile last wrote it, after the one sent

  static sf_count_t Length(void* self) { return static_cast<Stream*>(self)->length; }
  static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
    auto* stream = static_cast<Stream*>(self);
    const sf_count_t base = whence == SEEK_CUR ? stream->position : whence == SEEK_END ? stream->length : 0;
    if (base + offset < 0) return -1;
    return stream->position = base + offset;
  }
  static sf_count_t Read(void*, sf_count_t, void*) { return 0; }
  static sf_count_t Tell(void* self) { return static_cast<Stream*>(self)->position; }
  static sf_count_t Write(const void* from, sf_count_t count, void* self) {
    return static_cast<Stream*>(self)->Put(static_cast<const uint8_t*>(from), count);
  }

  sf_count_t Put(const uint8_t* bytes, sf_count_t count) {
    if (dataOffset >= 0 && position >= dataOffset && descriptor < 0) {
      // Samples of a header being made: counted only.
    } else if (!sent) {
      if (header.size() < static_cast<size_t>(position + count)) header.resize(static_cast<size_t>(position + count));
      std::copy(bytes, bytes + count, header.begin() + position);
    } else {
      // Over the header sent (libsndfile writes it again before the first
      // samples and at the end): kept to be compared.
      const sf_count_t over = std::max<sf_count_t>(std::min(dataOffset - position, count), 0);
      std::copy(bytes, bytes + over, rewritten.begin() + position);
      if (over < count) {
        // The samples, one after the other: a stream takes nothing else.
        if (position + over != length || failure != 0) {
          if (failure == 0) failure = ESPIPE;
          return 0;
        }
        if (!SendBytes(bytes + over, static_cast<size_t>(count - over))) return over;
      }
    }
    position += count;
    length = std::max(length, position);
    return count;
  }

  bool SendBytes(const uint8_t* bytes, size_t count) {
    while (count > 0) {
      const ssize_t written = ::write(descriptor, bytes, count);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        failure = written < 0 ? errno : EIO;
        return false;
      }
      bytes += written;
      count -= static_cast<size_t>(written);
    }
    return true;
  }

  // Sends `made` (a header whose samples start where this one's do) in
  // place of the header held.
  bool Send(const std::vector<uint8_t>& made) {
    header = made;
    rewritten = made;
    dataOffset = position;
    sent = true;
    length = dataOffset;
    if (static_cast<sf_count_t>(made.size()) != dataOffset) {
      failure = EIO;
      return false;
    }
    return SendBytes(header.data(), header.size());
  }

  // The header of a file of `frames` frames in the format asked for: a file
  // made here with its samples counted and dropped.
  static bool MakeHeader(SF_INFO info, int64_t frames, std::vector<uint8_t>& made) {
    Stream dry;
    SF_VIRTUAL_IO io{&Stream::Length, &Stream::Seek, &Stream::Read, &Stream::Write, &Stream::Tell};
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &dry);
    if (file == nullptr) return false;
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    dry.dataOffset = dry.position;
    const sf_count_t frameBytes = sf_count_t{info.channels} * sf_count_t{sizeof(float)};
    const std::vector<uint8_t> silence(static_cast<size_t>(frameBytes * kPieceFrames * 16), 0);
    bool written = true;
    for (int64_t done = 0; written && done < frames;) {
      const int64_t piece = std::min<int64_t>(frames - done, kPieceFrames * 16);
      written = sf_write_raw(file, silence.data(), piece * frameBytes) == piece * frameBytes;
      done += piece;
    }
    const bool closed = sf_close(file) == 0;
    if (!written || !closed || dry.header.size() < static_cast<size_t>(dry.dataOffset)) return false;
    made.assign(dry.header.begin(), dry.header.begin() + dry.dataOffset);
    BlankPeakChunk(made.data(), made.size());
    return true;
  }
};

namespace {

// A size limit in words.
std::string LimitText(uint64_t bytes) {
  if (bytes == kLargestClassicAudioFile) return "4 GiB";
  return std::to_string(bytes) + " bytes";
}

// Bytes a header of the formats written takes at most.
constexpr uint64_t kHeaderAllowance = 4096;

}  // namespace

AudioFileWriter::AudioFileWriter() = default;

AudioFileWriter::~AudioFileWriter() {
  if (file_ != nullptr) sf_close(file_);
}

bool AudioFileWriter::Open(const std::string& path, int32_t sampleRate, int32_t channels, int64_t frames,
                           std::string& error) {
  if (channels < 1) {
    error = "no channels to write";
    return false;
  }
  path_ = path;
  channels_ = channels;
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
  const uint64_t frameBytes = static_cast<uint64_t>(channels) * sizeof(float);
  const bool known = frames >= 0 && static_cast<uint64_t>(frames) <= (UINT64_MAX - kHeaderAllowance) / frameBytes;
  const bool fits = known && static_cast<uint64_t>(frames) * frameBytes + kHeaderAllowance <= largestClassicFile_;

  target_ = std::make_unique<OutputFile>(path);
  if (!target_->Create(error)) return false;
  if (target_->IsStream() && !known) {
    target_->Abandon("the render's length is not known, and a stream's header must give it before the audio", error);
    return false;
  }
  // WAV: plain while it fits; RF64 from the start when it is known not to,
  // and, when the length is not known, plain until it passes (libsndfile's
  // downgrade of RF64).
  int format = info.format;
  bool downgrade = false;
  if (!aiff && !fits) {
    format = SF_FORMAT_RF64 | SF_FORMAT_FLOAT;
    downgrade = !known;
  }
  if (aiff || format == info.format) classicFormat_ = aiff ? "AIFF" : "WAV";
  rf64_ = format != info.format;
  info.format = format;
  if (!OpenFormat(info, known ? frames : -1, error)) return false;
  if (downgrade) sf_command(file_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
  if (classicFormat_ != nullptr && known &&
      headerBytes_ + static_cast<uint64_t>(frames) * frameBytes > largestClassicFile_) {
    // Refused before anything is rendered.
    sf_close(file_);
    file_ = nullptr;
    stream_.reset();
    target_->Abandon(std::to_string(frames) + " frames of " + std::to_string(channels) + " channels make a file past " +
                         LimitText(largestClassicFile_) + ", the most an " + classicFormat_ +
                         " file holds (write a WAV file, which becomes RF64)",
                     error);
    return false;
  }
  interleaved_.resize(static_cast<size_t>(kPieceFrames) * static_cast<size_t>(channels_));
  return true;
}

bool AudioFileWriter::OpenFormat(SF_INFO& info, int64_t frames, std::string& error) {
  if (!target_->IsStream()) {
    file_ = sf_open_fd(target_->Descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (file_ == nullptr) {
      target_->Abandon(sf_strerror(nullptr), error);
      return false;
    }
    // No peak chunk: it carries the time of writing, and the same audio must
    // give the same file.
    sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    const off_t start = lseek(target_->Descriptor(), 0, SEEK_CUR);
    headerBytes_ = start > 0 ? static_cast<uint64_t>(start) : 0;
    return true;
  }
  // A stream: the header of the whole length goes out first.
  std::vector<uint8_t> header;
  if (!Stream::MakeHeader(info, frames, header)) {
    target_->Abandon("the header for " + std::to_string(frames) + " frames could not be made", error);
    return false;
  }
  stream_ = std::make_unique<Stream>();
  stream_->descriptor = target_->Descriptor();
  SF_VIRTUAL_IO io{&Stream::Length, &Stream::Seek, &Stream::Read, &Stream::Write, &Stream::Tell};
  file_ = sf_open_virtual(&io, SFM_WRITE, &info, stream_.get());
  if (file_ == nullptr) {
    target_->Abandon(sf_strerror(nullptr), error);
    return false;
  }
  sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  headerBytes_ = header.size();
  announcedFrames_ = frames;
  if (!stream_->Send(header)) {
    const int failure = stream_->failure;
    sf_close(file_);
    file_ = nullptr;
    stream_.reset();
    target_->Abandon(WriteFailureReason(failure), error);
    return false;
  }
  return true;
}

void AudioFileWriter::BlankPeakChunkOfFile() {
  // The header lies in the file's first few hundred bytes.
  std::vector<uint8_t> header(kHeaderAllowance);
  const ssize_t got = pread(target_->Descriptor(), header.data(), header.size(), 0);
  if (got <= 0) return;
  std::vector<uint8_t> blanked(header.begin(), header.begin() + got);
  BlankPeakChunk(blanked.data(), blanked.size());
  if (std::equal(blanked.begin(), blanked.end(), header.begin())) return;
  if (pwrite(target_->Descriptor(), blanked.data(), blanked.size(), 0) != got) failure_ = errno != 0 ? errno : EIO;
}

void AudioFileWriter::GiveUp(const std::string& reason) {
  if (reason_.empty() && failure_ == 0) reason_ = reason;
  if (failure_ == 0) failure_ = EFBIG;
}

bool AudioFileWriter::Write(const float* const* channels, int64_t frames) {
  if (file_ == nullptr || failure_ != 0) return false;
  const uint64_t frameBytes = static_cast<uint64_t>(channels_) * sizeof(float);
  for (int64_t done = 0; done < frames;) {
    const int64_t piece = std::min<int64_t>(frames - done, kPieceFrames);
    const uint64_t pieceBytes = static_cast<uint64_t>(piece) * frameBytes;
    if (classicFormat_ != nullptr && headerBytes_ + dataBytes_ + pieceBytes > largestClassicFile_) {
      GiveUp(std::string("the audio passes ") + LimitText(largestClassicFile_) + ", the most an " + classicFormat_ +
             " file holds (write a WAV file, which becomes RF64)");
      return false;
    }
    if (announcedFrames_ >= 0 && writtenFrames_ + piece > announcedFrames_) {
      GiveUp("more audio came than the " + std::to_string(announcedFrames_) + " frames its header announced");
      return false;
    }
    for (int32_t c = 0; c < channels_; ++c) {
      const float* from = channels[c] + done;
      float* to = interleaved_.data() + c;
      for (int64_t frame = 0; frame < piece; ++frame) to[frame * channels_] = from[frame];
    }
    errno = 0;
    if (sf_writef_float(file_, interleaved_.data(), piece) != piece) {
      failure_ = stream_ != nullptr && stream_->failure != 0 ? stream_->failure : errno != 0 ? errno : EIO;
      return false;
    }
    done += piece;
    dataBytes_ += pieceBytes;
    writtenFrames_ += piece;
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
  if (stream_ != nullptr && failure_ == 0) {
    BlankPeakChunk(stream_->rewritten.data(), stream_->rewritten.size());
    if (stream_->failure != 0) {
      failure_ = stream_->failure;
    } else if (stream_->rewritten != stream_->header || writtenFrames_ != announcedFrames_) {
      GiveUp(std::to_string(writtenFrames_) + " frames came where the header sent announced " +
             std::to_string(announcedFrames_));
    }
  }
  if (stream_ == nullptr && rf64_ && failure_ == 0) BlankPeakChunkOfFile();
  stream_.reset();
  bool committed = false;
  if (!reason_.empty()) {
    target_->Abandon(reason_, error);
  } else {
    committed = target_->Commit(false, failure_, error);
  }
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

bool RenderInput::Open(const RenderInputChoice& choice, int32_t channels, std::string& error) {
  signal_ = !choice.signal.empty();
  if (signal_) {
    if (!generator_.Start(choice.signal, choice.rate, channels)) {
      error = "cannot generate '" + choice.signal + "' on " + std::to_string(channels) + " channel(s) at " +
              std::to_string(choice.rate) + " Hz";
      return false;
    }
    sampleRate_ = choice.rate;
    channels_ = channels;
    frames_ = static_cast<int64_t>(choice.seconds * choice.rate);
    return true;
  }
  if (!reader_.Open(choice.file, error)) return false;
  sampleRate_ = reader_.SampleRate();
  channels_ = reader_.Channels();
  frames_ = reader_.Frames() >= 0 ? reader_.Frames() : INT64_MAX;
  return true;
}

int32_t RenderInput::WindowChannels(int32_t taken) const {
  return signal_ ? channels_ : std::max(std::min(channels_, taken), 1);
}

int64_t RenderInput::Read(float* const* channels, int32_t count, int64_t frames) {
  if (!signal_) return reader_.Read(channels, count, frames);
  generator_.Generate(channels, frames);
  return frames;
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
