// tracewell-host render as a user runs it: 60 s of stereo from a WAV file
// through the product in 512- and 32-sample blocks, against copying the same
// file with libsndfile alone (read as floats, written as 32-bit float WAV
// without a peak chunk, as the render writes it), in the same run.
// BM_HostRender and BM_SndfileCopy each take off their own fixed cost (the
// fastest of five runs of the same command on an empty file of the same
// format, against the fastest of five on the whole file) (for the render: starting
// the program, loading and opening the module, making and deleting the
// instance, about a quarter of a second here)), so the table compares the
// cost per frame of audio; BM_HostRenderWhole is the whole command.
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

// The input (noise at half scale) and an empty file of the same format, once.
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
    SNDFILE* empty = OpenForWriting(Folder() + "/empty.wav");
    const bool closed = sf_close(file) == 0 && empty != nullptr && sf_close(empty) == 0;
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

bool RenderCommand(int block, const std::string& input) {
  std::vector<std::string> arguments = {TRACEWELL_HOST_PROGRAM, "render", "--block", std::to_string(block),
                                        "--max-quantum", "1024", input, Folder() + "/rendered.wav"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The time of one command, its output removed first (untimed), so that no
// command pays for dropping the one before.
template <typename Work>
double Seconds(Work work, bool& ok) {
  for (const char* name : {"/copy.wav", "/rendered.wav"}) std::remove((Folder() + name).c_str());
  const auto start = std::chrono::steady_clock::now();
  ok = work() && ok;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One measurement: the fastest of several commands on the whole file less
// the fastest of as many on the empty one (the fastest run is the one least
// disturbed by other work on the machine).
template <typename Command>
void TimeLessFixedCost(benchmark::State& state, Command command) {
  if (!MakeInputs()) return state.SkipWithError("cannot write the input");
  bool ok = true;
  for (auto _ : state) {
    double whole = 1e9, empty = 1e9;
    for (int run = 0; run < 5; ++run) {
      whole = std::min(whole, Seconds([&] { return command(Folder() + "/input.wav"); }, ok));
      empty = std::min(empty, Seconds([&] { return command(Folder() + "/empty.wav"); }, ok));
    }
    state.SetIterationTime(std::max(whole - empty, 1e-9));
  }
  if (!ok) state.SkipWithError("a command failed");
  Bench::ReportPerFrame(state, static_cast<int>(kFrames));
}

void BM_SndfileCopy(benchmark::State& state) {
  TimeLessFixedCost(state, [](const std::string& input) { return Copy(input, Folder() + "/copy.wav"); });
}

void BM_HostRender(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  TimeLessFixedCost(state, [block](const std::string& input) { return RenderCommand(block, input); });
}

void BM_HostRenderWhole(benchmark::State& state) {
  if (!MakeInputs()) return state.SkipWithError("cannot write the input");
  const int block = static_cast<int>(state.range(0));
  bool ok = true;
  for (auto _ : state) {
    state.SetIterationTime(Seconds([&] { return RenderCommand(block, Folder() + "/input.wav"); }, ok));
  }
  if (!ok) state.SkipWithError("the render failed");
  Bench::ReportPerFrame(state, static_cast<int>(kFrames));
}

// The copy does not depend on the block; it is registered per block length
// so that each row finds its floor.
BENCHMARK(BM_SndfileCopy)->Arg(512)->Arg(32)->UseManualTime()->Iterations(1)->Repetitions(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostRender)->Arg(512)->Arg(32)->UseManualTime()->Iterations(1)->Repetitions(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostRenderWhole)->Arg(512)->Arg(32)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int result = Bench::RunWithRatios(
      argc, argv, {{"BM_HostRender", "BM_SndfileCopy"}, {"BM_HostRenderWhole", "BM_SndfileCopy"}}, "frame");
  for (const char* name : {"input.wav", "empty.wav", "copy.wav", "rendered.wav", "rendered.wav.curves.csv"}) {
    std::remove((Folder() + "/" + name).c_str());
  }
  rmdir(Folder().c_str());
  return result;
}
