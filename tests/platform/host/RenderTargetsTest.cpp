// tracewell-host with outputs and inputs that are not plain files: links,
// FIFOs, devices, folders, sockets, inputs that never end, and writes that
// fail half way. Whatever is refused is refused before the module is touched,
// and a file there before a failed write is there as it was, with no new file
// left beside it.
#include "testdriver/Paths.h"
#include "tests/platform/host/support/HostProgramRun.h"
#include "tests/support/FifoReader.h"
#include "tests/support/ScratchFiles.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened reads as an empty string, so comparisons with expected contents
// also fail when the file is missing.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the next step runs. Earlier contents are replaced.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Answers where the link itself points without following it, or an empty string when the path is
// no link. That shows whether a write replaced the link or went through it.
std::string LinkText(const std::string& path) {
  char text[PATH_MAX];
  const ssize_t length = readlink(path.c_str(), text, sizeof text);
  // readlink adds no terminating zero, so the length has to come from its result.
  return length < 0 ? std::string() : std::string(text, static_cast<size_t>(length));
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A short render of a generated signal into `output`, with more options.
Tests::HostProgramRun Render(const std::string& output, std::vector<std::string> options = {}) {
  std::vector<std::string> arguments = {"render", "--signal", "sine", "--seconds", "0.01"};
  // Options go between the fixed arguments and the output path, which stays last.
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(output);
  return Tests::RunHostProgram(arguments);
}

// Two folders are used so that a link and its target have different neighbours: a file left beside
// either of them shows up in that folder's listing.
class RenderTargets : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return scratch.LinuxPath() + "/" + name; }

  Win32TestDriver::ScratchFolder scratch;
  Win32TestDriver::ScratchFolder elsewhere;
};

TEST_F(RenderTargets, InputsThatAreNotRegularFilesEndTheCommandAtOnce) {
  // The link is followed, so the reported kind is that of its target. Reading /dev/zero would
  // never end, and opening a FIFO that has no writer would block, so the kind has to be checked
  // before any reading starts.
  ASSERT_EQ(symlink("/dev/zero", Path("zeros").c_str()), 0);
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  mkdir(Path("folder").c_str(), 0755);
  const struct {
    std::string file;
    const char* kind;
  } cases[] = {
      {Path("zeros"), "a character device"},
      {Path("pipe"), "a FIFO"},
      {Path("folder"), "a folder"},
  };
  for (const auto& c : cases) {
    const Tests::HostProgramRun run = Render(Path("out.wav"), {"--automate", c.file});
    EXPECT_EQ(1, run.status) << run.output;
    EXPECT_TRUE(Contains(run.output, "cannot read " + c.file + ": it is " + c.kind + ", not a regular file"))
        << run.output;
    // A state file is read the same way.
    const Tests::HostProgramRun load = Tests::RunHostProgram({"chunk", "load", c.file});
    EXPECT_EQ(1, load.status) << load.output;
    EXPECT_TRUE(Contains(load.output, "it is " + std::string(c.kind))) << load.output;
  }
  // No out.wav appears, so the bad automation file stopped the render before any output was
  // created.
  EXPECT_EQ((std::vector<std::string>{"folder", "pipe", "zeros"}), Tests::FolderEntries(scratch.LinuxPath()));
}

TEST_F(RenderTargets, OutputsAreWrittenAsTheirKindAsks) {
  // The reference: a plain file.
  Tests::HostProgramRun run = Render(Path("plain.wav"));
  ASSERT_EQ(0, run.status) << run.output;
  // Later renders use the same signal and length, so their bytes can be compared with these
  // whatever kind of output they go to.
  const std::string audio = FileText(Path("plain.wav"));

  // Through a link to a file elsewhere: that file is replaced, the link stays.
  WriteText(elsewhere.LinuxPath() + "/kept.wav", "previous");
  ASSERT_EQ(symlink((elsewhere.LinuxPath() + "/kept.wav").c_str(), Path("link.wav").c_str()), 0);
  run = Render(Path("link.wav"), {"--curves", Path("link.csv")});
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_EQ(audio, FileText(elsewhere.LinuxPath() + "/kept.wav"));
  EXPECT_EQ(elsewhere.LinuxPath() + "/kept.wav", LinkText(Path("link.wav")));
  // The target's folder holds nothing else, so no helper file was left beside the file that was
  // replaced.
  EXPECT_EQ(std::vector<std::string>{"kept.wav"}, Tests::FolderEntries(elsewhere.LinuxPath()));

  // Into a FIFO: the same bytes, in order; no curves beside it.
  ASSERT_EQ(mkfifo(Path("pipe.wav").c_str(), 0600), 0);
  {
    // The reader is set up before the program starts, because opening a FIFO for writing waits
    // until someone reads from it. Finish then hands over what arrived.
    Tests::FifoReader reader(Path("pipe.wav"));
    run = Render(Path("pipe.wav"));
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_EQ(audio, reader.Finish());
  }
  // A device: /dev/null takes it all, /dev/full none of it.
  run = Render("/dev/null");
  EXPECT_EQ(0, run.status) << run.output;
  // /dev/full fails each write with the "no space" error, so this checks that a failure while
  // writing to a device reaches the exit status and the message.
  run = Render("/dev/full");
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_TRUE(Contains(run.output, "cannot write /dev/full: No space left on device")) << run.output;

  // A state saved through a link, and a state file saved into a FIFO.
  WriteText(elsewhere.LinuxPath() + "/state.twck", "previous");
  ASSERT_EQ(symlink((elsewhere.LinuxPath() + "/state.twck").c_str(), Path("state.twck").c_str()), 0);
  run = Render(Path("plain.wav"), {"--save-state", Path("state.twck")});
  ASSERT_EQ(0, run.status) << run.output;
  // The first four bytes are the state file's mark, enough to show that the previous text was
  // replaced through the link.
  EXPECT_EQ("TWCK", FileText(elsewhere.LinuxPath() + "/state.twck").substr(0, 4));
  EXPECT_EQ(elsewhere.LinuxPath() + "/state.twck", LinkText(Path("state.twck")));
  // A plain state file serves as the reference for the FIFO; two separate runs have to save the
  // same bytes.
  run = Tests::RunHostProgram({"chunk", "save", Path("saved.twck")});
  ASSERT_EQ(0, run.status) << run.output;
  ASSERT_EQ(mkfifo(Path("state-pipe").c_str(), 0600), 0);
  {
    Tests::FifoReader reader(Path("state-pipe"));
    run = Tests::RunHostProgram({"chunk", "save", Path("state-pipe")});
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_EQ(FileText(Path("saved.twck")), reader.Finish());
  }
  // Without the curves option a plain output gets a file named after it with ".curves.csv" added.
  // The render through the link named its own curves file, and the FIFO gets none, so plain.wav
  // has the single default one here.
  EXPECT_EQ((std::vector<std::string>{"link.csv", "link.wav", "pipe.wav", "plain.wav", "plain.wav.curves.csv",
                                      "saved.twck", "state-pipe", "state.twck"}),
            Tests::FolderEntries(scratch.LinuxPath()));
}

TEST_F(RenderTargets, OtherKindsAreRefusedBeforeTheModuleIsTouched) {
  mkdir(Path("folder").c_str(), 0755);
  // The target is relative and missing. The link must neither be replaced nor have its target
  // created.
  ASSERT_EQ(symlink("nowhere.wav", Path("dangling.wav").c_str()), 0);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The structure starts zeroed and the copy leaves out the last byte, so the path is terminated.
  // Binding then creates the socket's entry in the folder.
  std::strncpy(address.sun_path, Path("socket").c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    std::string output;
    std::string reason;
  } cases[] = {
      {Path("folder"), "a folder is in the way"},
      {Path("dangling.wav"), "it is a link to nowhere.wav, which does not exist"},
      {Path("socket"), "it is a socket, not a file to write"},
  };
  for (const auto& c : cases) {
    // Each target is tried as audio output, as saved state, as curves file and as the file of a
    // chunk save. In the middle two the audio path itself is fine, so one bad side output must
    // stop the whole render.
    for (const auto& run : {Render(c.output), Render(Path("out.wav"), {"--save-state", c.output}),
                            Render(Path("out.wav"), {"--curves", c.output}),
                            Tests::RunHostProgram({"chunk", "save", c.output})}) {
      EXPECT_EQ(1, run.status) << run.output;
      EXPECT_TRUE(Contains(run.output, "cannot write " + c.output)) << run.output;
      EXPECT_TRUE(Contains(run.output, c.reason)) << run.output;
      // Neither success word may appear, as the refusal has to come before any work is reported
      // done.
      EXPECT_FALSE(Contains(run.output, "rendered") || Contains(run.output, "saved")) << run.output;
    }
  }
  close(listener);
  EXPECT_EQ("nowhere.wav", LinkText(Path("dangling.wav")));
  // out.wav is absent although two of the runs named it as a usable output.
  EXPECT_EQ((std::vector<std::string>{"dangling.wav", "folder", "socket"}), Tests::FolderEntries(scratch.LinuxPath()));
}

TEST_F(RenderTargets, AFailedCurvesWriteKeepsThePreviousFilesAndNamesTheCause) {
  WriteText(Path("out.wav"), "the previous audio");
  WriteText(Path("out.wav.curves.csv"), "the previous curves");
  Tests::HostProgramRun run;
  {
    // The audio of 1 ms (440 bytes) fits under the limit, the curves (6 kB) do not.
    Tests::ScopedFileSizeLimit limit(4096);
    // The limit is inherited by the program started below. Without it both files would be written
    // and the checks would say nothing about failure.
    ASSERT_TRUE(limit.IsSet());
    run = Tests::RunHostProgram({"render", "--signal", "sine", "--seconds", "0.001", Path("out.wav")});
  }
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_TRUE(Contains(run.output, "cannot write " + Path("out.wav.curves.csv") +
                                       ": file too large; the file there was left as it was"))
      << run.output;
  EXPECT_EQ("the previous curves", FileText(Path("out.wav.curves.csv")));
  // The audio fits under the limit and still must not replace the old file: a render whose curves
  // fail leaves both previous files in place.
  EXPECT_EQ("the previous audio", FileText(Path("out.wav")));
  EXPECT_EQ((std::vector<std::string>{"out.wav", "out.wav.curves.csv"}), Tests::FolderEntries(scratch.LinuxPath()));
}

// 1048576 frames a second for 513 seconds make 537919488 frames. At 8 bytes a frame, 512 seconds
// would fill 4 GiB exactly and 513 go past it, so the size has to be worked out from the arguments
// before any audio is made.
TEST_F(RenderTargets, AnAiffRenderPastFourGiBIsRefusedBeforeItStarts) {
  WriteText(Path("long.aiff"), "the previous audio");
  const Tests::HostProgramRun run = Tests::RunHostProgram(
      {"render", "--signal", "silence", "--rate", "1048576", "--seconds", "513", Path("long.aiff")});
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_TRUE(Contains(run.output, "past 4 GiB, the most an AIFF file holds")) << run.output;
  // Even the word that announces a start must be missing, not just the finished file.
  EXPECT_FALSE(Contains(run.output, "rendering")) << run.output;
  EXPECT_EQ("the previous audio", FileText(Path("long.aiff")));
  EXPECT_EQ(std::vector<std::string>{"long.aiff"}, Tests::FolderEntries(scratch.LinuxPath()));
}

}  // namespace
