// tracewell-host render as a user runs it: 600 s of stereo from a WAV file
// through the product in 512- and 32-sample blocks, against the floor a user
// would reach for, libsndfile's own converter copying the same file to 32-bit
// float WAV (`sndfile-convert -float32`, Debian's sndfile-programs), in the
// same run, both on two processors and on one (the commands run with their
// affinity set to the first one or two processors this benchmark may use:
// the render's audio thread and main thread hand over to each other, and on
// one processor the side waited for runs only once the waiting side sleeps).
// Each command is timed the same way: BM_HostRender and BM_SndfileConvert
// take off their own fixed cost (starting the program, and for the render
// loading and opening the module, making and deleting the instance), the
// median of three runs of the command on a file of one frame in the same
// format against the median of three on the whole file (the converter
// refuses a file without a sound), so their table compares the cost per
// frame of audio; BM_HostRenderWhole and BM_SndfileConvertWhole are the whole
// commands. BM_SndfileCopy, for information only, is a copy with libsndfile
// inside this process (read as floats, written as 32-bit float WAV without a
// peak chunk, as the render writes it), its fixed cost taken off the same
// way. The render rows also report the command's peak resident memory
// ("peak_MB"). Read the "median" column: the ratio of the median
// repetitions, which a run disturbed by the rest of the machine moves less
// than the fastest.
#include <benchmark/benchmark.h>

#include <sndfile.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
constexpr int64_t kFrames = 600 * kRate;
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

// The processors this benchmark may use, as it started.
const cpu_set_t& AllowedProcessors() {
  static const cpu_set_t allowed = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) CPU_SET(0, &set);
    return set;
  }();
  return allowed;
}

// While it lives, this thread, and every command it starts, may use only the
// first `count` of the allowed processors.
class CProcessors {
 public:
  explicit CProcessors(int count) {
    const cpu_set_t& allowed = AllowedProcessors();
    CPU_ZERO(&m_set);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
      if (CPU_ISSET(cpu, &allowed)) {
        CPU_SET(cpu, &m_set);
        ++taken;
      }
    }
    m_ok = taken == count && sched_setaffinity(0, sizeof m_set, &m_set) == 0;
  }
  ~CProcessors() { sched_setaffinity(0, sizeof(cpu_set_t), &AllowedProcessors()); }
  CProcessors(const CProcessors&) = delete;
  CProcessors& operator=(const CProcessors&) = delete;
  bool Ok() const { return m_ok; }

 private:
  cpu_set_t m_set;
  bool m_ok = false;
};

// The largest resident memory of a command so far, in kilobytes.
long g_peakKilobytes = 0;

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
  rusage usage{};
  const bool ended = spawned == 0 && wait4(child, &status, 0, &usage) == child;
  if (ended) g_peakKilobytes = std::max(g_peakKilobytes, long(usage.ru_maxrss));
  return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

constexpr int kRunsPerMeasurement = 3;

// The processors a case runs on: its second argument.
int Processors(const benchmark::State& state) { return static_cast<int>(state.range(1)); }

// One measurement: the median of three commands on the whole file less the
// median of three on the file of one frame, taken in turns, on the case's
// processors.
template <typename Command>
void TimeLessFixedCost(benchmark::State& state, Command command) {
  if (!MakeInputs()) return state.SkipWithError("cannot write the input");
  CProcessors processors(Processors(state));
  if (!processors.Ok()) return state.SkipWithError("too few processors allowed");
  bool ok = true;
  g_peakKilobytes = 0;
  for (auto _ : state) {
    std::vector<double> whole, single;
    for (int run = 0; run < kRunsPerMeasurement; ++run) {
      whole.push_back(Seconds([&] { return command(Folder() + "/input.wav"); }, ok));
      single.push_back(Seconds([&] { return command(Folder() + "/single.wav"); }, ok));
    }
    state.SetIterationTime(std::max(Median(whole) - Median(single), 1e-9));
  }
  if (!ok) state.SkipWithError("a command failed");
  Bench::ReportPerFrame(state, static_cast<int>(kFrames));
  state.counters["peak_MB"] = double(g_peakKilobytes) / 1024.0;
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
  CProcessors processors(Processors(state));
  if (!processors.Ok()) return state.SkipWithError("too few processors allowed");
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
// block; they are registered per block length and processor count so that
// each row finds its own.
void PerCase(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{512, 32}, {2, 1}})
      ->ArgNames({"block", "processors"})
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}
void LessFixedCost(benchmark::internal::Benchmark* b) { PerCase(b->Repetitions(5)); }
void Whole(benchmark::internal::Benchmark* b) { PerCase(b->Repetitions(5)); }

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
