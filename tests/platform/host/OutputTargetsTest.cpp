// What the host program writes to and reads from, whatever a path names:
// files replaced whole through a new file beside them, links followed, FIFOs
// and devices written straight through, other kinds refused; audio past what
// 32-bit sizes hold as RF64 or refused; and only regular files of a bounded
// size read whole.
#include "platform/host/program/AudioFiles.h"
#include "platform/host/program/InputFiles.h"
#include "platform/host/program/OutputFiles.h"
#include "testdriver/Paths.h"
#include "tests/support/FifoReader.h"
#include "tests/support/ScratchFiles.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sndfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// An absent or unreadable file gives an empty string here, the same as an empty file. The expected
// texts in these tests are not empty, so a missing output still fails its comparison.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary: it truncates what was there, and it is flushed and closed at the end
// of the statement, so the next line finds the bytes in the file.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Gives the link's own text without following it. readlink adds no terminator, so the string is
// built from the length returned. Anything that is not a link gives an empty string.
std::string LinkText(const std::string& path) {
  char text[PATH_MAX];
  const ssize_t length = readlink(path.c_str(), text, sizeof text);
  return length < 0 ? std::string() : std::string(text, static_cast<size_t>(length));
}

// Asks with lstat, so a link is reported as a link and not as what it leads to. Zero means that
// nothing has that name, which the last check of the RF64 test relies on.
mode_t KindOf(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A listening socket at path, closed with the object.
class Socket {
 public:
  // The address starts zeroed and the copy stops one byte short of the array, so sun_path always
  // ends in a zero.
  explicit Socket(const std::string& path) : m_socket(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // It is bind that makes the entry in the folder. If socket or bind fails, m_bound stays false,
    // and the test has to ask IsBound before it relies on the entry.
    m_bound = m_socket >= 0 && bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Socket() {
    if (m_socket >= 0) close(m_socket);
  }
  // A copy would close the same descriptor a second time.
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  bool IsBound() const { return m_bound; }

 private:
  int m_socket;
  bool m_bound = false;
};

// Every test gets a new fixture, and so two new folders, which is why the tests can compare whole
// folder listings. The second folder holds what links lead to outside the first, so a file left
// beside a link and one left beside its target show up in different listings.
class OutputTargets : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return scratch.LinuxPath() + "/" + name; }

  Win32TestDriver::ScratchFolder scratch;
  Win32TestDriver::ScratchFolder elsewhere;
};

// Sets up one entry of each kind, writes the same bytes to each path in turn, and then compares
// links, kinds and listings with what was there before. The FIFO is left out of the table because
// it needs a reader at its other end; it is written last.
TEST_F(OutputTargets, EachKindOfTargetIsWrittenAsUnixToolsWriteIt) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  mkdir(Path("folder").c_str(), 0755);
  Socket socket(Path("socket"));
  ASSERT_TRUE(socket.IsBound());
  WriteText(Path("file"), "previous");
  WriteText(Path("target"), "previous");
  WriteText(elsewhere.LinuxPath() + "/kept", "previous");
  ASSERT_EQ(symlink("target", Path("near").c_str()), 0);
  ASSERT_EQ(symlink((elsewhere.LinuxPath() + "/kept").c_str(), Path("far").c_str()), 0);
  ASSERT_EQ(symlink("near", Path("chain").c_str()), 0);
  ASSERT_EQ(symlink("nowhere/at/all", Path("dangling").c_str()), 0);
  ASSERT_EQ(symlink("folder", Path("to-folder").c_str()), 0);
  // Taken after the whole setup and before the first write, so that the listing after the writes
  // may differ from it by the name "new" alone.
  const std::vector<std::string> entries = Tests::FolderEntries(scratch.LinuxPath());

  const std::string written = "the new bytes";
  const struct {
    std::string path;
    std::string refusal;       // empty when the write succeeds
    std::string writtenFile;   // where the bytes must be after it
  } cases[] = {
      {Path("file"), "", Path("file")},
      {Path("new"), "", Path("new")},
      {Path("near"), "", Path("target")},
      {Path("chain"), "", Path("target")},
      {Path("far"), "", elsewhere.LinuxPath() + "/kept"},
      {Path("dangling"), "it is a link to nowhere/at/all, which does not exist", ""},
      {Path("folder"), "a folder is in the way", ""},
      {Path("to-folder"), "a folder is in the way", ""},
      {Path("socket"), "it is a socket, not a file to write", ""},
      {"/dev/null", "", ""},
      {"/dev/full", "No space left on device", ""},
  };
  for (const auto& c : cases) {
    std::string error;
    const bool succeeded = WriteFileAtomically(c.path, Bytes(written), error);
    // An empty refusal stands for an expected success, so both sides of this comparison must be
    // true together or false together.
    EXPECT_EQ(c.refusal.empty(), succeeded) << c.path << ": " << error;
    if (!c.refusal.empty()) {
      // The message must name the path that was asked for, also where that path is a link and the
      // refusal concerns what the link leads to.
      EXPECT_TRUE(Contains(error, "cannot write " + c.path)) << error;
      EXPECT_TRUE(Contains(error, c.refusal)) << error;
    }
    if (!c.writtenFile.empty()) {
      EXPECT_EQ(written, FileText(c.writtenFile)) << c.path;
    }
  }
  // Links stay links to what they named; nothing else changed kind; the one
  // new name is the new file; no new file is left anywhere.
  EXPECT_EQ("target", LinkText(Path("near")));
  EXPECT_EQ("near", LinkText(Path("chain")));
  EXPECT_EQ(elsewhere.LinuxPath() + "/kept", LinkText(Path("far")));
  EXPECT_EQ("nowhere/at/all", LinkText(Path("dangling")));
  EXPECT_EQ(static_cast<mode_t>(S_IFIFO), KindOf(Path("pipe")));
  EXPECT_EQ(static_cast<mode_t>(S_IFCHR), KindOf("/dev/null"));
  EXPECT_EQ(static_cast<mode_t>(S_IFCHR), KindOf("/dev/full"));
  // The vectors are compared element by element, so the added name has to be sorted into its place
  // first.
  std::vector<std::string> expected = entries;
  expected.push_back("new");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, Tests::FolderEntries(scratch.LinuxPath()));
  // A replacement for "far" is made beside the link's target, so a leftover of it would be listed
  // here and not in the first folder.
  EXPECT_EQ(std::vector<std::string>{"kept"}, Tests::FolderEntries(elsewhere.LinuxPath()));
  EXPECT_TRUE(Tests::FolderEntries(Path("folder")).empty());

  // A FIFO gets the bytes in order, and stays a FIFO.
  Tests::FifoReader reader(Path("pipe"));
  std::string error;
  // The reader is made before this call because opening a FIFO for writing normally waits until
  // some reader has it open.
  EXPECT_TRUE(WriteFileAtomically(Path("pipe"), Bytes(written), error)) << error;
  EXPECT_EQ(written, reader.Finish());
  EXPECT_EQ(static_cast<mode_t>(S_IFIFO), KindOf(Path("pipe")));
}

// Makes a write fail on its size while the path is a link into the other folder, then checks that
// the old text survives and that neither folder has gained a file.
TEST_F(OutputTargets, AFailedWriteThroughALinkKeepsWhatItLeadsTo) {
  WriteText(elsewhere.LinuxPath() + "/state.twck", "the previous state");
  ASSERT_EQ(symlink((elsewhere.LinuxPath() + "/state.twck").c_str(), Path("state.twck").c_str()), 0);
  std::string error;
  // Starts as true so that the check below can pass only on a false that came from the call
  // itself.
  bool written = true;
  {
    // The data is 4096 bytes against a limit of 1024, so it cannot be written whole. The block
    // ends the limit before the checks that follow.
    Tests::ScopedFileSizeLimit limit(1024);
    ASSERT_TRUE(limit.IsSet());
    written = WriteFileAtomically(Path("state.twck"), std::vector<uint8_t>(4096, 'x'), error);
  }
  EXPECT_FALSE(written);
  EXPECT_TRUE(Contains(error, "file too large; the file there was left as it was")) << error;
  EXPECT_EQ("the previous state", FileText(elsewhere.LinuxPath() + "/state.twck"));
  EXPECT_EQ(std::vector<std::string>{"state.twck"}, Tests::FolderEntries(elsewhere.LinuxPath()));
  EXPECT_EQ(std::vector<std::string>{"state.twck"}, Tests::FolderEntries(scratch.LinuxPath()));
}

TEST_F(OutputTargets, OutputsAreCheckedWithoutOpeningThem) {
  // A FIFO without a reader would hold an open; a check opens nothing.
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("pipe", Path("to-pipe").c_str()), 0);
  ASSERT_EQ(symlink("gone", Path("dangling").c_str()), 0);
  Socket socket(Path("socket"));
  std::string error;
  for (const std::string& path : {Path("pipe"), Path("to-pipe"), std::string("/dev/null"), Path("new")}) {
    EXPECT_TRUE(CheckOutputCanBeCreated(path, error)) << path << ": " << error;
  }
  for (const std::string& path : {Path("dangling"), Path("socket")}) {
    EXPECT_FALSE(CheckOutputCanBeCreated(path, error)) << path;
  }
  // A block device, if the system shows one: refused by its kind alone.
  if (DIR* devices = opendir("/dev")) {
    // KindOf does not follow links, so a link in /dev to a block device is passed over. Where the
    // system shows no block device, the loop ends without checking anything.
    while (const dirent* entry = readdir(devices)) {
      const std::string device = std::string("/dev/") + entry->d_name;
      if (KindOf(device) != S_IFBLK) continue;
      EXPECT_FALSE(CheckOutputCanBeCreated(device, error));
      EXPECT_TRUE(Contains(error, "it is a block device")) << error;
      break;
    }
    closedir(devices);
  }
}

TEST_F(OutputTargets, OnlyRegularFilesWithinTheBoundAreReadWhole) {
  WriteText(Path("points"), "0 Delay 1\n");
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  // /dev/zero never reaches an end and its status shows no useful size, so it must be refused for
  // its kind, found by following the link.
  ASSERT_EQ(symlink("/dev/zero", Path("zeros").c_str()), 0);
  mkdir(Path("folder").c_str(), 0755);
  WriteText(Path("large"), "x");
  // Sets the length to 1,048,577 bytes, one more than the bound passed below, without writing that
  // much data.
  ASSERT_EQ(truncate(Path("large").c_str(), 1024 * 1024 + 1), 0);
  const struct {
    std::string path;
    const char* reason;
  } refused[] = {
      {Path("pipe"), "it is a FIFO, not a regular file"},
      {Path("zeros"), "it is a character device, not a regular file"},
      {Path("folder"), "it is a folder, not a regular file"},
      {Path("large"), "it is larger than 1 MiB"},
      {Path("missing"), "No such file or directory"},
  };
  // Both strings are shared by all the cases. The text must be empty after each refusal, so a
  // caller cannot take part of a refused file for its content.
  std::string text, error;
  for (const auto& c : refused) {
    EXPECT_FALSE(ReadWholeRegularFile(c.path, 1024 * 1024, text, error)) << c.path;
    EXPECT_TRUE(Contains(error, "cannot read " + c.path + ": " + c.reason)) << error;
    EXPECT_TRUE(text.empty());
  }
  ASSERT_TRUE(ReadWholeRegularFile(Path("points"), 1024 * 1024, text, error)) << error;
  EXPECT_EQ("0 Delay 1\n", text);
}

// Audio: a ramp, the same on every channel but for its sign.
struct Audio {
  // Sample k is k / 65536, negated on odd channels. Dividing by a power of two is exact in a float
  // for these lengths, so the tests may compare samples with ==, and the sign shows up swapped
  // channels. The longest ramp, 20000 frames, stays below 0.31.
  Audio(int32_t channels, int64_t frames) : samples(static_cast<size_t>(channels)) {
    for (int32_t c = 0; c < channels; ++c) {
      for (int64_t k = 0; k < frames; ++k) samples[c].push_back(static_cast<float>((c % 2 ? -1 : 1) * k / 65536.0));
      // Taken only once the channel is full, because push_back may move the samples. The pointers
      // refer to this object's own vectors, so a copy of an Audio would still point into the
      // original.
      pointers.push_back(samples[c].data());
    }
  }
  std::vector<std::vector<float>> samples;
  std::vector<const float*> pointers;
};

// Writes the audio through a writer (set up by `prepare`), in pieces.
bool WriteAudio(const std::string& path, const Audio& audio, int64_t announced, std::string& error,
                const std::function<void(AudioFileWriter&)>& prepare = nullptr) {
  AudioFileWriter writer;
  // Has to come before Open, which already judges an announced length against the limit set here.
  if (prepare) prepare(writer);
  const int64_t frames = static_cast<int64_t>(audio.samples[0].size());
  if (!writer.Open(path, 44100, static_cast<int32_t>(audio.samples.size()), announced, error)) return false;
  std::vector<const float*> at = audio.pointers;
  // Pieces of at most 5000 frames make the writer join several calls: 12345 frames go in as 5000,
  // 5000 and 2345.
  for (int64_t done = 0; done < frames;) {
    const int64_t piece = std::min<int64_t>(5000, frames - done);
    // Write has no error text to give. After a failed piece the loop stops and Commit is still
    // called, since it is Commit that returns the failure and its reason.
    if (!writer.Write(at.data(), piece)) break;
    for (auto& pointer : at) pointer += piece;
    done += piece;
  }
  return writer.Commit(error);
}

// The defaults are what a file that libsndfile cannot open gives: type 0 matches none of the
// formats expected here.
struct ReadBack {
  int type = 0;
  int64_t frames = 0;
  std::vector<float> interleaved;
};

ReadBack ReadAudio(const std::string& path) {
  ReadBack back;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return back;
  // The mask drops the sample encoding and keeps the container, which is what tells WAV, WAVEX and
  // RF64 apart.
  back.type = info.format & SF_FORMAT_TYPEMASK;
  back.frames = info.frames;
  back.interleaved.resize(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, back.interleaved.data(), info.frames);
  sf_close(file);
  return back;
}

// Lowers the limit to 64 KiB so that small files can stand on both sides of it. With two channels
// of 4-byte samples, 1000 frames take 8,000 bytes and fit, while 20,000 frames take 160,000 and do
// not.
TEST_F(OutputTargets, AudioPastTheLimitOf32BitSizesIsRF64OrRefused) {
  const uint64_t limit = 64 * 1024;
  const auto lowered = [](AudioFileWriter& writer) { writer.SetLargestClassicFile(limit); };
  const Audio small(2, 1000);
  const Audio large(2, 20000);  // 160,000 bytes of samples

  // WAV: plain while it fits, RF64 past the limit, every frame read back.
  std::string error;
  ASSERT_TRUE(WriteAudio(Path("small.wav"), small, 1000, error, lowered)) << error;
  EXPECT_EQ(SF_FORMAT_WAV, ReadAudio(Path("small.wav")).type);
  ASSERT_TRUE(WriteAudio(Path("large.wav"), large, 20000, error, lowered)) << error;
  const ReadBack back = ReadAudio(Path("large.wav"));
  EXPECT_EQ(SF_FORMAT_RF64, back.type);
  // Asserted, not just expected, because the next two lines index the samples by this length.
  ASSERT_EQ(20000, back.frames);
  // Samples are interleaved by frame, so the last frame has its left sample at 39998 and its right
  // one at 39999, the last two elements. A file cut short or with swapped channels would fail
  // here.
  EXPECT_EQ(large.samples[0][19999], back.interleaved[2 * 19999]);
  EXPECT_EQ(large.samples[1][19999], back.interleaved[2 * 19999 + 1]);
  // A length not known: RF64 that libsndfile ends as a WAV file (of the
  // extensible form) when it is small; its peak chunk, which would hold the
  // time, is blanked.
  ASSERT_TRUE(WriteAudio(Path("unknown.wav"), small, -1, error, lowered)) << error;
  EXPECT_EQ(SF_FORMAT_WAVEX, ReadAudio(Path("unknown.wav")).type);
  EXPECT_EQ(1000, ReadAudio(Path("unknown.wav")).frames);
  for (const char* name : {"unknown.wav", "large.wav"}) {
    const std::string bytes = FileText(Path(name));
    EXPECT_EQ(std::string::npos, bytes.find("PEAK")) << name;
    EXPECT_NE(std::string::npos, bytes.find("JUNK")) << name;
  }
  const std::string before = FileText(Path("large.wav"));
  ASSERT_TRUE(WriteAudio(Path("large.wav"), large, 20000, error, lowered)) << error;
  EXPECT_EQ(before, FileText(Path("large.wav"))) << "the same audio gives the same bytes";

  // AIFF: refused at Open when the length is known to pass the limit, and
  // when the audio grows past it; the previous file stays as it was.
  WriteText(Path("out.aiff"), "the previous audio");
  // With 20000 the length is known in advance; with -1 the writer can notice only as the frames
  // arrive. Both ways must end in the same message and the same untouched file.
  for (const int64_t announced : {int64_t{20000}, int64_t{-1}}) {
    EXPECT_FALSE(WriteAudio(Path("out.aiff"), large, announced, error, lowered)) << announced;
    EXPECT_TRUE(Contains(error, "the most an AIFF file holds")) << error;
    EXPECT_TRUE(Contains(error, "the file there was left as it was")) << error;
    EXPECT_EQ("the previous audio", FileText(Path("out.aiff")));
  }
  ASSERT_TRUE(WriteAudio(Path("fits.aiff"), small, 1000, error, lowered)) << error;
  EXPECT_EQ(1000, ReadAudio(Path("fits.aiff")).frames);
  // The refused AIFF writes left only the old out.aiff, and no unfinished file beside it.
  EXPECT_EQ((std::vector<std::string>{"fits.aiff", "large.wav", "out.aiff", "small.wav", "unknown.wav"}),
            Tests::FolderEntries(scratch.LinuxPath()));

  // At the real limit an AIFF file of a length past 4 GiB is refused before
  // anything of it is written.
  AudioFileWriter writer;
  // This writer keeps its default limit. 513 * 1048576 frames of two 4-byte samples make 4104 MiB,
  // 8 MiB more than 4 GiB, and no sample has to be produced to show the refusal.
  EXPECT_FALSE(writer.Open(Path("huge.aiff"), 1048576, 2, int64_t{513} * 1048576, error));
  EXPECT_TRUE(Contains(error, "past 4 GiB")) << error;
  EXPECT_EQ(0u, static_cast<unsigned>(KindOf(Path("huge.aiff"))));
}

// Writes each format to a file first and then to a FIFO, using the file's bytes as the expected
// stream. A FIFO cannot be rewound to correct its header, so the header must be right when it is
// sent.
TEST_F(OutputTargets, AudioGoesStraightThroughAFifoOrADevice) {
  ASSERT_EQ(mkfifo(Path("pipe.wav").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(Path("pipe.aiff").c_str(), 0600), 0);
  const Audio audio(2, 12345);
  std::string error;
  // The same bytes as a file of the same audio, RF64 included.
  const struct {
    const char* file;
    const char* pipe;
    uint64_t limit;
  } cases[] = {
      {"file.wav", "pipe.wav", kLargestClassicAudioFile},
      {"file.aiff", "pipe.aiff", kLargestClassicAudioFile},
      {"file-rf64.wav", "pipe.wav", 4096},
  };
  // The last case lowers the limit to 4096 bytes, which the 98,760 bytes of samples pass, so it
  // goes out as RF64. It uses pipe.wav again, with a new reader for each round.
  for (const auto& c : cases) {
    const auto prepare = [&c](AudioFileWriter& writer) { writer.SetLargestClassicFile(c.limit); };
    ASSERT_TRUE(WriteAudio(Path(c.file), audio, 12345, error, prepare)) << error;
    Tests::FifoReader reader(Path(c.pipe));
    EXPECT_TRUE(WriteAudio(Path(c.pipe), audio, 12345, error, prepare)) << c.file << ": " << error;
    EXPECT_EQ(FileText(Path(c.file)), reader.Finish()) << c.file;
  }
  EXPECT_EQ(SF_FORMAT_RF64, ReadAudio(Path("file-rf64.wav")).type);
  EXPECT_EQ(static_cast<mode_t>(S_IFIFO), KindOf(Path("pipe.wav")));

  {
    // Fewer frames than the header sent announced: said so.
    Tests::FifoReader reader(Path("pipe.wav"));
    // The whole audio has gone out by the time the shortfall is known, so the failure can only be
    // reported, not undone.
    EXPECT_FALSE(WriteAudio(Path("pipe.wav"), audio, 20000, error));
    EXPECT_TRUE(Contains(error, "12345 frames came where the header sent announced 20000")) << error;
    reader.Finish();
  }
  {
    // A stream's header needs the length.
    Tests::FifoReader reader(Path("pipe.wav"));
    // The same -1 is accepted for a WAV file in the test above; it is the FIFO that makes it an
    // error.
    EXPECT_FALSE(WriteAudio(Path("pipe.wav"), audio, -1, error));
    EXPECT_TRUE(Contains(error, "the render's length is not known")) << error;
    reader.Finish();
  }
  EXPECT_TRUE(WriteAudio("/dev/null", audio, 12345, error)) << error;
  EXPECT_FALSE(WriteAudio("/dev/full", audio, 12345, error));
  EXPECT_TRUE(Contains(error, "cannot write /dev/full: No space left on device")) << error;
  EXPECT_EQ(static_cast<mode_t>(S_IFCHR), KindOf("/dev/full"));
  // The pipes are still there under their names, and nothing was made beside them, not even by the
  // writes that failed.
  EXPECT_EQ((std::vector<std::string>{"file-rf64.wav", "file.aiff", "file.wav", "pipe.aiff", "pipe.wav"}),
            Tests::FolderEntries(scratch.LinuxPath()));
}

}  // namespace
