// The host program's audio: files read and written with libsndfile a piece
// at a time, and the test signals it renders when no file is given. Samples
// are floats, one buffer per channel; memory does not grow with the audio's
// length.
#pragma once

#include "platform/host/program/OutputFiles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SF_INFO;
typedef struct sf_private_tag SNDFILE;

// Reads any file libsndfile knows (WAV, AIFF ...), in pieces of any length.
class AudioFileReader {
 public:
  AudioFileReader() = default;
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;
  ~AudioFileReader();

  // False with a reason naming the file.
  bool Open(const std::string& path, std::string& error);
  int32_t SampleRate() const { return sampleRate_; }
  int32_t Channels() const { return channels_; }
  // The length the file announces, -1 when it announces none (a stream).
  int64_t Frames() const { return frames_; }

  // Reads the next `frames` frames into channels[0 .. count - 1] (a null
  // buffer skips its channel; channels past the file's are left alone) and
  // answers how many it read: fewer only at the end of the file.
  int64_t Read(float* const* channels, int32_t count, int64_t frames);

 private:
  SNDFILE* file_ = nullptr;
  int32_t sampleRate_ = 0;
  int32_t channels_ = 0;
  int64_t frames_ = 0;
  std::vector<float> interleaved_;
};

// Formats whose sizes are 32-bit fields (WAV, AIFF) hold files of at most
// this many bytes.
constexpr uint64_t kLargestClassicAudioFile = 0xFFFFFFFFu;

// Writes 32-bit float samples, as WAV, or as AIFF when the name ends in
// ".aif" or ".aiff" (any case), without a peak chunk (which would carry the
// time), so the same audio gives the same bytes. The target is written as
// OutputFile writes it: a file through a new file beside it, which takes its
// place only at Commit (a write that fails or is never committed leaves the
// file there as it was); a FIFO or a device straight through.
//
// Lengths: a WAV file whose audio may pass what a WAV file holds is written
// as RF64 (its sizes are 64-bit): when the length is known and passes it, as
// RF64 from the start; when it is not known, as a plain WAV file that
// becomes RF64 only if it grows past it. AIFF has no such form: an AIFF file
// whose known length passes it is refused at Open, and one that grows past
// it fails. A FIFO or a device cannot seek back to put the lengths into the
// header, so its header goes out at Open with the length given, and Commit
// fails when another number of frames came.
class AudioFileWriter {
 public:
  AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;
  ~AudioFileWriter();

  // `frames` is the number of frames that will be written, -1 when it is not
  // known. False with a reason naming the file.
  bool Open(const std::string& path, int32_t sampleRate, int32_t channels, int64_t frames, std::string& error);
  // Appends `frames` frames of every channel; false once a write failed (the
  // reason comes with Commit).
  bool Write(const float* const* channels, int64_t frames);
  // Completes the file and puts it in place; false with a reason.
  bool Commit(std::string& error);

  // The largest file taken to fit the 32-bit formats (before Open): tests
  // lower it to reach the limit with small files.
  void SetLargestClassicFile(uint64_t bytes) { largestClassicFile_ = bytes; }

 private:
  struct Stream;

  // Opens the target in that format; a stream's header announces `frames`.
  bool OpenFormat(SF_INFO& info, int64_t frames, std::string& error);
  // The reason a write was given up for, when it was one of the writer's own.
  void GiveUp(const std::string& reason);
  // Blanks the peak chunk libsndfile puts into an RF64 file (it holds the
  // time of writing), once the file is complete.
  void BlankPeakChunkOfFile();

  std::unique_ptr<OutputFile> target_;
  std::unique_ptr<Stream> stream_;
  SNDFILE* file_ = nullptr;
  std::string path_;
  int32_t channels_ = 0;
  int failure_ = 0;
  std::string reason_;
  // Set for a format with 32-bit sizes: the file may not pass the limit.
  const char* classicFormat_ = nullptr;
  // Set when written by libsndfile's RF64 writer (which may end it as WAV).
  bool rf64_ = false;
  uint64_t largestClassicFile_ = kLargestClassicAudioFile;
  uint64_t headerBytes_ = 0;
  uint64_t dataBytes_ = 0;
  // The frames a stream's header announced; -1 for a file.
  int64_t announcedFrames_ = -1;
  int64_t writtenFrames_ = 0;
  std::vector<float> interleaved_;
};

// A generated signal, produced a piece at a time, the same samples on every
// run: "sine" (440 Hz at half scale; the second channel 660 Hz), "noise"
// (one pseudo-random sequence over the channels' interleaved samples, at
// half scale), "impulse" (one full-scale sample at the start of each
// channel) or "silence".
class TestSignal {
 public:
  static bool IsKnown(const std::string& kind);

  // False for an unknown kind, a rate or channel count below 1.
  bool Start(const std::string& kind, int32_t sampleRate, int32_t channelCount);
  // The next `frames` frames of channels[0 .. channel count - 1].
  void Generate(float* const* channels, int64_t frames);

 private:
  enum class Kind { kSilence, kImpulse, kSine, kNoise };
  Kind kind_ = Kind::kSilence;
  int32_t channelCount_ = 0;
  int64_t position_ = 0;
  uint32_t noise_ = 0;
  // The sine: one whole period of each channel, read round and round.
  std::vector<std::vector<float>> periods_;
  std::vector<size_t> phases_;
};

// What a command renders: an audio file, or a signal generated for `seconds`
// at `rate` (the options --signal KIND, --seconds S and --rate HZ).
struct RenderInputChoice {
  std::string file;    // used when no signal is given
  std::string signal;  // sine, noise, impulse or silence
  double seconds = 1.0;
  int32_t rate = 44100;
};

// The input of a render, read or generated a window at a time as it goes.
class RenderInput {
 public:
  // Opens the file, or starts the signal on `channels` channels; false with
  // a reason naming the file.
  bool Open(const RenderInputChoice& choice, int32_t channels, std::string& error);
  bool IsSignal() const { return signal_; }
  int32_t SampleRate() const { return sampleRate_; }
  // The file's channels, or the signal's.
  int32_t Channels() const { return channels_; }
  // The frames to render: the signal's length, the file's, or INT64_MAX for
  // a file that announces none (read to its end).
  int64_t Frames() const { return frames_; }
  // The channels a window keeps for an instance that takes `taken` inputs:
  // the file's channels it reads (at least one), or every signal channel.
  int32_t WindowChannels(int32_t taken) const;
  // The next `frames` frames into channels[0 .. count - 1]; answers how many
  // came (fewer only at the end of a file).
  int64_t Read(float* const* channels, int32_t count, int64_t frames);

 private:
  AudioFileReader reader_;
  TestSignal generator_;
  bool signal_ = false;
  int32_t sampleRate_ = 0;
  int32_t channels_ = 0;
  int64_t frames_ = 0;
};

// What a render leaves out of an input of `inputChannels` channels when the
// instance takes `takenChannels` of them (a mono input fed to more is
// repeated, not dropped); empty when it leaves out nothing.
std::string DescribeDroppedChannels(size_t inputChannels, int32_t takenChannels);
