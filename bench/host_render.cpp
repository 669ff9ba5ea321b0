// tracewell-host render as a user runs it: 60 s of stereo from a WAV file
// through the product in 512- and 32-sample blocks, against the floor a user
// would reach for, libsndfile's own converter copying the same file to 32-bit
// float WAV (`sndfile-convert -float32`, Debian's sndfile-programs), in the
// same run. Each command is timed the same way: BM_HostRender and
// BM_SndfileConvert take off their own fixed cost (starting the program, and
// for the render loading and opening the module, making and deleting the
// instance), the fastest of five runs of the command on a file of one frame
// in the same format against the fastest of five on the whole file (the
// converter refuses a file without a sound), so their table
// compares the cost per frame of audio; BM_HostRenderWhole and
// BM_SndfileConvertWhole are the whole commands. BM_SndfileCopy, for
// information only, is a copy with libsndfile inside this process (read as
// floats, written as 32-bit float WAV without a peak chunk, as the render
// writes it), its fixed cost taken off the same way.
#include <benchmark/benchmark.h>

#include <sndfile.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"

extern char** environ;

namespace {

constexpr int32_t kRate = 44100;
constexpr int64_t kFrames = 60 * kRate;
constexpr int64_t kPiece = 4096;

std::string Folder() {
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string path = std::string(base ? base : "/tmp") + "/tw-bench-host-render-" + std::to_string(getpid());
    mkdir(path.c_str(), 0700);
    return path;
  }();
  return folder;
}

SNDFILE* OpenForWriting(const std::string& path) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file != nullptr) sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  return file;
}

// The input (noise at half scale) and a file of one frame of it in the same
// format, once.
bool MakeInputs() {
  static const bool made = [] {
    SNDFILE* file = OpenForWriting(Folder() + "/input.wav");
    if (file == nullptr) return false;
    std::vector<float> piece(kPiece * 2);
    uint32_t state = 12345u;
    for (int64_t done = 0; done < kFrames; done += kPiece) {
      for (float& sample : piece) {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<float>((state >> 8) / 16777216.0 - 0.5);
      }
      sf_writef_float(file, piece.data(), std::min(kPiece, kFrames - done));
    }
    SNDFILE* single = OpenForWriting(Folder() + "/single.wav");
    const bool closed = sf_close(file) == 0 && single != nullptr && sf_writef_float(single, piece.data(), 1) == 1 &&
                        sf_close(single) == 0;
    return closed;
  }();
  return made;
}

// The floor: libsndfile alone, a piece at a time.
bool Copy(const std::string& from, const std::string& to) {
  SF_INFO info{};
  SNDFILE* in = sf_open(from.c_str(), SFM_READ, &info);
  if (in == nullptr) return false;
  SNDFILE* out = OpenForWriting(to);
  if (out == nullptr) {
    sf_close(in);
    return false;
  }
  std::vector<float> piece(kPiece * static_cast<size_t>(info.channels));
  for (sf_count_t read; (read = sf_readf_float(in, piece.data(), kPiece)) > 0;) sf_writef_float(out, piece.data(), read);
  sf_close(in);
  return sf_close(out) == 0;
}

// Runs a program with its output on /dev/null; true when it ends with 0.
bool RunCommand(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RenderCommand(int block, const std::string& input) {
  return RunCommand({TRACEWELL_HOST_PROGRAM, "render", "--block", std::to_string(block), "--max-quantum", "1024", input,
                     Folder() + "/rendered.wav"});
}

bool ConvertCommand(const std::string& input) {
  return RunCommand({SNDFILE_CONVERT_PROGRAM, "-float32", input, Folder() + "/converted.wav"});
}

// The time of one command, its output removed first (untimed), so that no
// command pays for dropping the one before.
template <typename Work>
double Seconds(Work work, bool& ok) {
  for (const char* name : {"/copy.wav", "/rendered.wav", "/converted.wav"}) std::remove((Folder() + name).c_str());
  const auto start = std::chrono::steady_clock::now();
  ok = work() && ok;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One measurement: the fastest of five commands on the whole file less
// the fastest of five on the file of one frame, taken in turns (the fastest run is
// the one least disturbed by other work on the machine).
template <typename Command>
void TimeLessFixedCost(benchmark::State& state, Command command) {
  if (!MakeInputs()) return state.SkipWithError("cannot write the input");
  bool ok = true;
  for (auto _ : state) {
    double whole = 1e9, single = 1e9;
    for (int run = 0; run < 5; ++run) {
      whole = std::min(whole, Seconds([&] { return command(Folder() + "/input.wav"); }, ok));
      single = std::min(single, Seconds([&] { return command(Folder() + "/single.wav"); }, ok));
    }
    state.SetIterationTime(std::max(whole - single, 1e-9));
  }
  if (!ok) state.SkipWithError("a command failed");
  Bench::ReportPerFrame(state, static_cast<int>(kFrames));
}

void BM_SndfileConvert(benchmark::State& state) { TimeLessFixedCost(state, ConvertCommand); }

void BM_HostRender(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  TimeLessFixedCost(state, [block](const std::string& input) { return RenderCommand(block, input); });
}

void BM_SndfileCopy(benchmark::State& state) {
  TimeLessFixedCost(state, [](const std::string& input) { return Copy(input, Folder() + "/copy.wav"); });
}

// The whole command on the whole file.
template <typename Command>
void TimeWhole(benchmark::State& state, Command command) {
  if (!MakeInputs()) return state.SkipWithError("cannot write the input");
  bool ok = true;
  for (auto _ : state) state.SetIterationTime(Seconds([&] { return command(Folder() + "/input.wav"); }, ok));
  if (!ok) state.SkipWithError("a command failed");
  Bench::ReportPerFrame(state, static_cast<int>(kFrames));
}

void BM_SndfileConvertWhole(benchmark::State& state) { TimeWhole(state, ConvertCommand); }

void BM_HostRenderWhole(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  TimeWhole(state, [block](const std::string& input) { return RenderCommand(block, input); });
}

// Every side runs one command (or one set of three pairs) per repetition, its
// repetitions interleaved with the others'. The floors do not depend on the
// block; they are registered per block length so that each row finds its own.
void PerBlock(benchmark::internal::Benchmark* b) {
  b->Arg(512)->Arg(32)->ArgName("block")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}
void LessFixedCost(benchmark::internal::Benchmark* b) { PerBlock(b->Repetitions(3)); }
void Whole(benchmark::internal::Benchmark* b) { PerBlock(b->Repetitions(8)); }

BENCHMARK(BM_SndfileConvert)->Apply(LessFixedCost);
BENCHMARK(BM_HostRender)->Apply(LessFixedCost);
BENCHMARK(BM_SndfileCopy)->Apply(LessFixedCost);
BENCHMARK(BM_SndfileConvertWhole)->Apply(Whole);
BENCHMARK(BM_HostRenderWhole)->Apply(Whole);

}  // namespace

int main(int argc, char** argv) {
  const int result = Bench::RunWithRatios(
      argc, argv,
      {{"BM_HostRender", "BM_SndfileConvert"},
       {"BM_HostRenderWhole", "BM_SndfileConvertWhole"},
       {"BM_HostRender", "BM_SndfileCopy"}},
      "frame");
  for (const char* name :
       {"input.wav", "single.wav", "copy.wav", "converted.wav", "rendered.wav", "rendered.wav.curves.csv"}) {
    std::remove((Folder() + "/" + name).c_str());
  }
  rmdir(Folder().c_str());
  return result;
}
