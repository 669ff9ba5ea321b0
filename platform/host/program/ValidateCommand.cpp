/*
 * Drives a plug-in module through a host session as a strict validator would, printing a result
 * line for each check and answering an exit status. The command entry parses the options, seeds
 * one random generator, loads and opens the module, and hands session, generator, check list and
 * plan by reference to a validation object. That object first finds the usable process types, and
 * the later stages create their own instances from that list: rendering, chunk round trips,
 * damaged chunks, then instances in random order. Checks don't throw; a failed one is counted, and
 * where later steps depend on it the method returns early. Leak counts are read last, after the
 * module is closed and before it is unloaded.
 */
#include "platform/host/program/ValidateCommand.h"

#include "DAERender.h"
#include "hostdriver/Chunks.h"
#include "hostdriver/Engine.h"
#include "hostdriver/Extension.h"
#include "hostdriver/Render.h"
#include "platform/host/program/AudioBlock.h"
#include "platform/host/program/HostInstance.h"
#include "platform/host/program/LocalText.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

namespace {

const std::string kUsage = std::string(
    "usage: tracewell-host validate [--quick] [--seed N] [--module PATH]\n"
    "\n"
    "Validates a plug-in module the way the strictest plug-in validators do, and prints\n"
    "each check and a summary:\n"
    "  - every process type, each rendered at sample rates from 22050 to 192000 Hz by a\n"
    "    host of variable blocks (1 to 4096 samples, lengths changing from block to\n"
    "    block) and by a host of fixed 32-sample blocks, while every control is\n"
    "    automated at random and bypass is switched on and off;\n"
    "  - inputs of signals, silence, NaN, denormal and huge values: the output must be\n"
    "    the input, bit for bit, every block rendered, nothing lost;\n"
    "  - no heap allocation on the audio thread;\n"
    "  - chunk save and restore round trips, checked byte for byte, and damaged state\n"
    "    chunks that must leave the state as it was;\n"
    "  - instances created and deleted in random order, leaving the others alone;\n"
    "  - closing the module gives back every lock, shared-data name and object.\n"
    "\n"
    "options:\n"
    "  --quick            a representative subset (three sample rates, shorter runs,\n"
    "                     fewer round trips)\n"
    "  --seed N           the random seed (default: from the clock); printed first, so\n"
    "                     that a failing run can be repeated\n"
    "  --module PATH      the plug-in module (default: the project's own)\n"
    "\n"
    "Exit status: 0 every check passed, 1 a check failed, 2 bad usage.\n");

using Random = std::mt19937_64;

constexpr double kTwoPi = 6.283185307179586;

// The checks made so far; each is printed as it is made.
class CheckList {
 public:
  // Answers `passed` unchanged, so that a caller can both record a check and return early on it.
  // The detail is printed for passed checks too. The flush puts each line out at once, so if the
  // module crashes the process, the last line shown tells how far the run came.
  bool Check(bool passed, const std::string& name, const std::string& detail = std::string()) {
    ++count_;
    if (!passed) ++failed_;
    std::printf("  %s %s%s%s\n", passed ? "ok  " : "FAIL", name.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    std::fflush(stdout);
    return passed;
  }
  void Section(const std::string& title) {
    std::printf("%s\n", title.c_str());
    std::fflush(stdout);
  }
  int Count() const { return count_; }
  int Failed() const { return failed_; }

 private:
  int count_ = 0;
  int failed_ = 0;
};

// How much work a run does. secondsPerRun is seconds of audio, not of running time: it is
// multiplied by the sample rate to get the number of samples a render run covers.
struct Plan {
  std::vector<int32_t> sampleRates;
  double secondsPerRun;
  int roundTrips;
  int instanceOperations;
  bool sweep;  // each type also renders blocks of every length once
};

// The full plan gives each type 17 render runs: eight rates, each with variable and with fixed
// blocks, and one sweep. The quick plan gives six: three rates, two block modes and no sweep.
Plan MakePlan(bool quick) {
  if (quick) return {{22050, 48000, 192000}, 0.5, 500, 100, false};
  return {{22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000}, 2.0, 3000, 400, true};
}

struct TypeInfo {
  uint32_t type = 0;
  int16_t inputs = 0;
  int16_t outputs = 0;
  // The layout comes from the input count alone: 1 gives "mono", 2 gives "stereo", 6 gives "6-in".
  // The outputs are not part of the name.
  std::string Name() const {
    const std::string layout = inputs == 1 ? "mono" : inputs == 2 ? "stereo" : std::to_string(inputs) + "-in";
    return layout + " type " + HostTestDriver::FourCharText(type);
  }
};

// A control as the validation automates it.
struct ControlInfo {
  int32_t index = 0;
  int32_t steps = 0;
  std::string name;
};

// Control indices start at 1, so the loop runs to `count` inclusive. The bypass control is not
// filtered out here; callers that must leave it alone compare indices themselves.
std::vector<ControlInfo> ControlsOf(const HostInstance& instance) {
  std::vector<ControlInfo> controls;
  const int32_t count = instance.ControlCount();
  for (int32_t index = 1; index <= count; ++index) {
    controls.push_back({index, instance.ControlSteps(index), instance.ControlName(index)});
  }
  return controls;
}

// A control with two or more steps gets the value of a randomly chosen step, 0 to steps - 1. With
// fewer than two steps it is treated as continuous and may get any 32-bit value, the two extremes
// included.
int32_t RandomValue(const ControlInfo& control, Random& random) {
  if (control.steps >= 2) {
    return StepControlValue(std::uniform_int_distribution<int32_t>(0, control.steps - 1)(random), control.steps);
  }
  return std::uniform_int_distribution<int32_t>(std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max())(random);
}

// Sets every control (the bypass control too, unless left out) to a random
// value; answers the first failing answer, 0 when all were taken.
int32_t AutomateAll(const HostInstance& instance, const std::vector<ControlInfo>& controls, Random& random,
                    int32_t leaveOut = 0) {
  int32_t first = 0;
  for (const ControlInfo& control : controls) {
    if (control.index == leaveOut) continue;
    const int32_t answer = instance.SetControlValue(control.index, RandomValue(control, random));
    // Keeps the first nonzero answer and goes on, so one refused control does not keep the later
    // ones from being set.
    if (first == 0) first = answer;
  }
  return first;
}

// Every chunk the instance lists, as records.
bool SaveAll(const HostInstance& instance, HostTestDriver::ChunkCall& failed, std::vector<std::vector<uint8_t>>& out) {
  // Despite its name, `failed` receives the call's result on success as well; callers use it for
  // the reason text when this answers false.
  failed = HostTestDriver::GetAllChunkRecords(instance.Address(), out);
  return failed.Succeeded();
}

// The kinds of input a block is filled with.
enum class Input { kSine, kNoise, kSilence, kNaN, kDenormal, kHuge, kMixed, kCount };
// Indexed by the Input value, so the order must follow the enum and a new kind needs its name
// here. kCount is a count, not a kind, and has no entry.
const char* const kInputNames[] = {"sine", "noise", "silence", "NaN", "denormal", "huge", "mixed"};

// Makes one sample of the kinds that need particular bit patterns. `pick` draws 0 to 7, so a test
// against 4 is true half the time, and the same range indexes the eight entries of kHuge:
// shortening that table means narrowing the range.
float SpecialValue(Input kind, Random& random) {
  static const float kHuge[] = {
      FLT_MAX, -FLT_MAX, 1e30f, -1e30f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
      3.4e38f, 1e20f};
  std::uniform_int_distribution<int> pick(0, 7);
  switch (kind) {
    case Input::kNaN: {
      // Quiet NaNs of both signs and with payloads, among ordinary samples.
      if (pick(random) < 4) return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random);
      // 0x7FC00000 sets the whole exponent and the quiet bit; the mask fills the 22 bits below
      // with a random payload. Building the bits by hand and copying them with memcpy keeps the
      // payload exact, which matters because outputs are compared bit for bit.
      uint32_t bits = 0x7FC00000u | (static_cast<uint32_t>(random()) & 0x003FFFFFu);
      if (pick(random) < 4) bits |= 0x80000000u;
      float value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case Input::kDenormal: {
      uint32_t bits = static_cast<uint32_t>(random()) & 0x007FFFFFu;  // exponent 0: subnormal (or zero)
      if (pick(random) < 4) bits |= 0x80000000u;
      float value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case Input::kHuge:
      return kHuge[pick(random)];
    // Sine, noise, silence and mixed are dealt with in FillInput before it calls here, so this
    // only gives the switch an answer for them.
    default:
      return 0.0f;
  }
}

// Fills the first `length` samples of each channel and leaves the rest of the buffer as it was.
// `position` is the block's start in the whole run, counted in samples, and each channel must hold
// at least `length` samples.
void FillInput(Input kind, std::vector<std::vector<float>>& channels, int32_t length, int64_t position, int32_t rate,
               Random& random) {
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (size_t c = 0; c < channels.size(); ++c) {
    float* samples = channels[c].data();
    for (int32_t i = 0; i < length; ++i) {
      Input sample = kind;
      // kMixed is the last real kind, with value 6, so the remainder is 0 to 5, sine to huge. The
      // draw can't yield kMixed itself, and a mixed block changes kind from one sample to the
      // next.
      if (kind == Input::kMixed) sample = static_cast<Input>(random() % static_cast<unsigned>(Input::kMixed));
      switch (sample) {
        case Input::kSine:
          // The phase comes from the position in the run, so the sine carries on across blocks of
          // any length. Each channel has its own pitch, 440 Hz for the first and 660 Hz for the
          // second, so swapped channels show up as differences.
          samples[i] = static_cast<float>(0.5 * std::sin(kTwoPi * (440.0 + 220.0 * static_cast<double>(c)) *
                                                         static_cast<double>(position + i) / rate));
          break;
        case Input::kNoise:
          samples[i] = noise(random);
          break;
        case Input::kSilence:
          samples[i] = 0.0f;
          break;
        default:
          samples[i] = SpecialValue(sample, random);
          break;
      }
    }
  }
}

// The block lengths a variable-block host picks: every length from 1 to
// 4096 can come, the edges and powers of two more often.
int32_t PickBlockLength(Random& random) {
  static const int32_t kEdges[] = {1,   2,   3,   7,   16,   31,   32,   33,   63,   64,   65,   127,  128,
                                   255, 256, 511, 512, 1000, 1023, 1024, 1025, 2047, 2048, 2049, 4095, 4096};
  // One draw in three takes an edge length from the table, the others are uniform over 1 to 4096.
  // The longest length must stay within the 4096 samples that RenderRun offers the module and
  // allocates for its buffers.
  if (random() % 3 == 0) return kEdges[random() % (sizeof kEdges / sizeof kEdges[0])];
  return std::uniform_int_distribution<int32_t>(1, 4096)(random);
}

// The first sample where an output is not its input, or -1.
int64_t FirstDifference(const float* output, const float* input, int32_t length) {
  // Bytes are compared instead of floats because a NaN is not equal to itself, while 0.0 and -0.0
  // are equal though their bits differ. The whole block is tried first, as it normally matches;
  // only a mismatch is searched sample by sample.
  if (std::memcmp(output, input, sizeof(float) * static_cast<size_t>(length)) == 0) return -1;
  for (int32_t i = 0; i < length; ++i) {
    if (std::memcmp(output + i, input + i, sizeof(float)) != 0) return i;
  }
  return -1;
}

// A text as chunk data, with its terminator.
std::vector<uint8_t> Text(const std::string& text) {
  std::vector<uint8_t> data(text.begin(), text.end());
  data.push_back(0);
  return data;
}

// Opens `depth` elements and closes none. A depth of 100000 gives 300001 bytes, the terminator
// included, which tries a parser's handling of deep nesting.
std::vector<uint8_t> Nested(size_t depth) {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += "<a>";
  return Text(text);
}

// The bits are shown beside the number because two NaNs with different payloads, or two floats
// that round to the same short text, would otherwise look alike in a report of a difference.
std::string SampleText(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  char text[48];
  std::snprintf(text, sizeof text, "%g (0x%08x)", static_cast<double>(value), bits);
  return text;
}

// Holds references only, so the session, generator, check list and plan must outlive it. Its
// methods draw from the one generator, so the order in which they are called is part of what a
// seed repeats.
class Validation {
 public:
  Validation(const PlugInSession& plugIn, Random& random, CheckList& checks, const Plan& plan)
      : plugIn_(plugIn), random_(random), checks_(checks), plan_(plan) {}

  bool FindTypes(std::vector<TypeInfo>& types);
  // A render by a variable-block host (random lengths, or with `sweep` every
  // length from 1 to 4096 in turn) or a fixed-block one.
  void RenderRun(const TypeInfo& type, int32_t rate, bool variable, bool sweep = false);
  void ChunkRoundTrips(const TypeInfo& type);
  void DamagedStateChunks(const TypeInfo& type);
  void InstancesInRandomOrder(const std::vector<TypeInfo>& types);

 private:
  const PlugInSession& plugIn_;
  Random& random_;
  CheckList& checks_;
  const Plan& plan_;
};

// Asks the module how many types it has, then identifies each by its index from 1, creates an
// instance of it and reads its channel counts. Only types that pass the usable check are added to
// `types`. The answer is false when there is none to work with, and the caller then goes straight
// to closing the module.
bool Validation::FindTypes(std::vector<TypeInfo>& types) {
  int16_t count = 0;
  const int32_t answer = plugIn_.Call<int16_t*>(22, &count);
  if (!checks_.Check(answer == 0 && count > 0, "the module offers process types",
                     std::to_string(count) + " type(s), answer " + std::to_string(answer))) {
    return false;
  }
  for (int16_t index = 1; index <= count; ++index) {
    uint32_t maker = 0, product = 0, type = 0;
    const int32_t identified =
        plugIn_.Call<int32_t, uint32_t*, uint32_t*, uint32_t*>(6, index, &maker, &product, &type);
    HostInstance instance(plugIn_);
    std::string error;
    // Creation is tried only when the type was identified; otherwise `type` might still be 0. The
    // detail of the check below makes the same distinction, giving the selector's answer or the
    // creation error.
    const bool created = identified == 0 && instance.CreateOfType(type, error);
    TypeInfo info;
    info.type = type;
    if (created) {
      // Both counts start at 0, so if a call leaves its count unset the type fails the check for
      // at least one input and one output.
      plugIn_.Call<uint32_t, int32_t, int16_t*>(10, type, instance.Number(), &info.inputs);
      plugIn_.Call<uint32_t, int32_t, int16_t*>(17, type, instance.Number(), &info.outputs);
    }
    const bool usable = created && info.inputs >= 1 && info.outputs >= 1 &&
                        info.inputs + info.outputs <= HostTestDriver::RTASRenderer::kMaximumChannels;
    if (checks_.Check(
            usable, "type " + std::to_string(index) + " creates an instance with inputs and outputs",
            created ? info.Name() + ", " + std::to_string(info.inputs) + " in, " + std::to_string(info.outputs) + " out"
                    : (identified != 0 ? "selector 6 answered " + std::to_string(identified) : error))) {
      types.push_back(info);
    }
    const int32_t deleted = instance.Delete();
    checks_.Check(deleted == 0, "type " + std::to_string(index) + " deletes its instance",
                  "answer " + std::to_string(deleted));
  }
  const bool stereo = std::any_of(types.begin(), types.end(), [](const TypeInfo& t) { return t.inputs == 2; });
  const bool mono = std::any_of(types.begin(), types.end(), [](const TypeInfo& t) { return t.inputs == 1; });
  // A missing layout is a failed check but does not end the validation: the types that were found
  // are still tested.
  checks_.Check(stereo && mono, "the module has a stereo and a mono type");
  return !types.empty();
}

// Renders one run of `frames` samples through a new instance. For each block it fills the inputs,
// changes controls and bypass, perhaps saves and restores the state, renders on the audio thread
// and compares outputs with inputs. Problems are counted in the loop and checked once after it, so
// a run prints a fixed handful of lines however many blocks go wrong.
void Validation::RenderRun(const TypeInfo& type, int32_t rate, bool variable, bool sweep) {
  const std::string run = type.Name() + " at " + std::to_string(rate) + " Hz, " +
                          (sweep      ? "blocks of every length from 1 to 4096"
                           : variable ? "variable blocks"
                                      : "32-sample blocks");
  // The block mode and the sample rate are set before the instance is created, since the render
  // entry looked up below is the one its creation published. Both settings outlast this method, so
  // each run sets them anew.
  HostTestDriver::OfferVariableQuanta(variable ? 4096 : 0);
  plugIn_.Call<int32_t>(7, rate);
  HostInstance instance(plugIn_);
  std::string error;
  if (!checks_.Check(instance.CreateOfType(type.type, error), run + ": instance created", error)) return;
  HostTestDriver::PublishedWorker worker;
  // Looked up right after the creation, before another instance can publish an entry of its own.
  if (!checks_.Check(HostTestDriver::FindPublishedWorker(worker), run + ": render entry published")) return;
  if (variable && !checks_.Check(worker.variableBlocks, run + ": takes variable blocks when offered")) return;
  // The entry may have more inputs than the type, but its outputs must match exactly.
  if (!checks_.Check(worker.inputs >= type.inputs && worker.outputs == type.outputs,
                     run + ": render ports match the type",
                     std::to_string(worker.inputs) + " in, " + std::to_string(worker.outputs) + " out")) {
    return;
  }
  const std::vector<ControlInfo> controls = ControlsOf(instance);
  // An index of 0 means there is no bypass control: control indices start at 1, and the bypass
  // steps below are skipped for 0.
  const int32_t bypass = instance.BypassControlIndex();

  HostTestDriver::RTASRenderer renderer(worker, variable ? 4096 : kFicFixedRTASQuantum);
  // Allocated once at 4096 samples, the longest block of either mode. The job below keeps raw
  // pointers into these vectors, so they must not be resized while the run goes on.
  std::vector<std::vector<float>> inputs(static_cast<size_t>(type.inputs), std::vector<float>(4096));
  std::vector<std::vector<float>> outputs(static_cast<size_t>(renderer.OutputChannels()), std::vector<float>(4096));
  HostTestDriver::LockStepAudioThread audio;
  AudioBlockJob job;
  job.renderer = &renderer;
  job.inputCount = type.inputs;
  job.outputCount = renderer.OutputChannels();
  for (int32_t c = 0; c < job.inputCount; ++c) job.inputs[c] = inputs[c].data();
  for (int32_t c = 0; c < job.outputCount; ++c) job.outputs[c] = outputs[c].data();

  // The sweep needs 1 + 2 + ... + 4096 = 8390656 samples. Other runs are rounded down to a
  // multiple of 32 so that fixed blocks fit exactly: 2 seconds at 44100 Hz is 88200 samples, which
  // becomes 88192, or 2756 blocks. No run is shorter than 4096 samples.
  const int64_t frames = sweep ? int64_t{4096} * 4097 / 2
                               : std::max<int64_t>(static_cast<int64_t>(plan_.secondsPerRun * rate) / 32 * 32, 4096);
  int64_t position = 0, blocks = 0, failedBlocks = 0, allocations = 0, automated = 0, bypassSwitches = 0;
  int64_t sinceIdle = 0, differing = 0, chunkTrips = 0;
  int32_t shortest = std::numeric_limits<int32_t>::max(), longest = 0;
  int32_t badAnswer = 0;
  std::string firstDifference, bypassProblem, chunkProblem;
  bool bypassed = false;
  Input kind = Input::kSine;
  while (position < frames) {
    const int32_t wanted = sweep      ? static_cast<int32_t>(blocks % 4096) + 1
                           : variable ? PickBlockLength(random_)
                                      : kFicFixedRTASQuantum;
    // The last block of a variable run is cut short so that the run ends exactly at `frames`, the
    // position the renderer is checked against afterwards.
    const int32_t length = static_cast<int32_t>(std::min<int64_t>(wanted, frames - position));
    // A kind of input stays for eight blocks on average before a new draw, so the plug-in meets
    // both steady stretches and abrupt changes between kinds.
    if (random_() % 8 == 0) kind = static_cast<Input>(random_() % static_cast<unsigned>(Input::kCount));
    FillInput(kind, inputs, length, position, rate, random_);

    // The main thread's automation between blocks: some controls each block,
    // now and then every one; bypass switched now and then.
    if (!controls.empty()) {
      // Controls are drawn with repeats. One block in 16 gets as many changes as there are
      // controls, the others get none, one or two.
      const int touches = random_() % 16 == 0 ? static_cast<int>(controls.size()) : static_cast<int>(random_() % 3);
      for (int t = 0; t < touches; ++t) {
        const ControlInfo& control = controls[random_() % controls.size()];
        const int32_t answer = instance.SetControlValue(control.index, RandomValue(control, random_));
        if (answer != 0 && badAnswer == 0) badAnswer = answer;
        ++automated;
      }
    }
    if (bypass != 0 && random_() % 24 == 0) {
      bypassed = !bypassed;
      // Selector 39 switches the bypass and selector 51 reads it back. Both the answer and the
      // state reported must fit, so a switch that is accepted but not carried out is noticed as
      // well.
      const int32_t answer =
          plugIn_.Call<uint32_t, int32_t, int32_t, uint8_t>(39, type.type, instance.Number(), bypass, bypassed);
      uint8_t reported = 0;
      plugIn_.Call<uint32_t, int32_t, int32_t, uint8_t*>(51, type.type, instance.Number(), bypass, &reported);
      if ((answer != 0 || (reported != 0) != bypassed) && bypassProblem.empty()) {
        bypassProblem = "switching bypass " + std::string(bypassed ? "on" : "off") + " answered " +
                        std::to_string(answer) + " and the instance reports it " + (reported ? "on" : "off");
      }
      ++bypassSwitches;
    }

    // Now and then the host saves the state while the transport runs and
    // puts it straight back: nothing may change.
    if (random_() % (variable ? 8 : 64) == 0) {
      HostTestDriver::ChunkCall call;
      std::vector<std::vector<uint8_t>> saved, again;
      bool same = SaveAll(instance, call, saved);
      // Succeeded() stands before `same` in the condition, so each record is put back even after
      // an earlier one failed. The other way round, the first failure would leave the remaining
      // chunks unrestored.
      for (const auto& record : saved)
        same = HostTestDriver::SetChunkRecord(instance.Address(), record).Succeeded() && same;
      same = same && SaveAll(instance, call, again) && again == saved;
      if (!same && chunkProblem.empty()) chunkProblem = "after " + std::to_string(blocks) + " blocks: " + call.Reason();
      ++chunkTrips;
    }

    job.length = length;
    // The job's results and the output buffers are read right after this call, so it has to return
    // only once the audio thread has finished the block.
    audio.Run(&AudioBlockJob::Run, &job);
    ++blocks;
    if (!job.rendered) ++failedBlocks;
    allocations += job.allocations;
    shortest = std::min(shortest, length);
    longest = std::max(longest, length);
    for (int32_t c = 0; c < job.outputCount; ++c) {
      // An output beyond the last input is compared with that last input. With one input and two
      // outputs, both outputs must equal the single input.
      const float* input = inputs[static_cast<size_t>(std::min(c, job.inputCount - 1))].data();
      const int64_t at = FirstDifference(outputs[c].data(), input, length);
      if (at < 0) continue;
      // Only the first difference is described. The bypass state is named in the text but does not
      // change what is expected: the output must equal the input either way.
      if (firstDifference.empty()) {
        firstDifference = "output " + std::to_string(c + 1) + " at sample " + std::to_string(position + at) + " (" +
                          kInputNames[static_cast<int>(kind)] + " input" + (bypassed ? ", bypassed" : "") + ") is " +
                          SampleText(outputs[c][at]) + " for " + SampleText(input[at]);
      }
      ++differing;
    }
    position += length;
    sinceIdle += length;
    // Gives the instance its idle time about every 10 ms of rendered audio. At 48000 Hz that is
    // 480 samples, or 15 fixed blocks; a 4096-sample block passes the mark at once and still
    // brings just one call.
    if (sinceIdle >= rate / 100) {
      instance.Idle();
      sinceIdle = 0;
    }
  }
  instance.Idle();
  const std::string blocksText = std::to_string(blocks) + " blocks of " + std::to_string(shortest) + " to " +
                                 std::to_string(longest) + " samples, " + std::to_string(automated) +
                                 " control changes, bypass switched " + std::to_string(bypassSwitches) + " times";
  // Two separate conditions: no block may be left unrendered, and the renderer's own position must
  // have advanced by the full number of samples. The second notices samples lost even when each
  // block was reported as rendered.
  checks_.Check(failedBlocks == 0 && renderer.Position() == frames, run + ": every block rendered, nothing lost",
                failedBlocks == 0 && renderer.Position() == frames
                    ? blocksText
                    : std::to_string(failedBlocks) + " block(s) left on the fallback buffer, " +
                          std::to_string(renderer.Position()) + " of " + std::to_string(frames) + " samples");
  checks_.Check(differing == 0, run + ": output is the input, bit for bit",
                differing == 0 ? std::string()
                               : std::to_string(differing) + " channel block(s) differ; first: " + firstDifference);
  checks_.Check(allocations == 0, run + ": no allocation on the audio thread",
                allocations == 0 ? std::string() : std::to_string(allocations) + " allocation(s)");
  checks_.Check(badAnswer == 0, run + ": every automated control change taken",
                badAnswer == 0 ? std::string() : "answer " + std::to_string(badAnswer));
  if (bypass != 0) checks_.Check(bypassProblem.empty(), run + ": bypass switches as asked", bypassProblem);
  checks_.Check(
      chunkProblem.empty(), run + ": the state saved and restored between blocks is the same bytes",
      chunkProblem.empty() ? std::to_string(chunkTrips) + " round trips" : "the chunks changed " + chunkProblem);
  const int32_t deleted = instance.Delete();
  checks_.Check(deleted == 0, run + ": instance deleted", "answer " + std::to_string(deleted));
}

// Each trip sets random values, saves, moves the controls elsewhere, restores and checks the
// result in three ways: the chunks saved again must have the same bytes, the plug-in's own
// comparison must call them equal, and each control must be back at its value. Counts and the
// first problem of each kind are gathered over the trips and checked at the end.
void Validation::ChunkRoundTrips(const TypeInfo& type) {
  const std::string name = type.Name();
  HostInstance instance(plugIn_), other(plugIn_);
  std::string error;
  if (!checks_.Check(instance.CreateOfType(type.type, error) && other.CreateOfType(type.type, error),
                     name + ": two instances for the round trips", error)) {
    return;
  }
  // Bypass is the host's to keep, not part of the saved state: it stays as it is.
  const std::vector<ControlInfo> controls = ControlsOf(instance);
  const int32_t bypass = instance.BypassControlIndex();
  HostTestDriver::ChunkCall call;
  std::vector<std::vector<uint8_t>> saved, again;
  int trips = 0, differing = 0, notEqual = 0, valuesLost = 0;
  // The first problem of each kind.
  std::string bytesProblem, equalProblem, valuesProblem;
  const auto note = [](std::string& first, const std::string& text) {
    if (first.empty()) first = text;
  };
  const auto idOf = [](const std::vector<uint8_t>& record) {
    return HostTestDriver::FourCharText(HostTestDriver::ChunkRecordID(record));
  };
  for (int trip = 0; trip < plan_.roundTrips; ++trip) {
    AutomateAll(instance, controls, random_, bypass);
    if (!SaveAll(instance, call, saved)) {
      note(bytesProblem, "saving: " + call.Reason());
      break;
    }
    // Read while the instance still holds the state just saved, and in the order of `controls`, so
    // that values[i] belongs to controls[i] in the comparison below.
    std::vector<int32_t> values;
    for (const ControlInfo& control : controls) values.push_back(instance.ControlValue(control.index));
    // Move the state away, then restore it.
    AutomateAll(instance, controls, random_, bypass);
    for (const auto& record : saved) {
      call = HostTestDriver::SetChunkRecord(instance.Address(), record);
      // A record that can't be restored is noted and the trip goes on with the next one. The note
      // alone makes the final check fail, even if no chunk differs afterwards.
      if (!call.Succeeded()) note(bytesProblem, "restoring " + idOf(record) + ": " + call.Reason());
    }
    instance.Idle();
    if (!SaveAll(instance, call, again)) {
      note(bytesProblem, "saving after restoring: " + call.Reason());
      break;
    }
    // Only trips whose two saves both worked are counted. A failed save ends the loop, so the
    // total falls short of the plan and the final check fails.
    ++trips;
    for (size_t i = 0; i < saved.size(); ++i) {
      // Chunks are matched by their place in the list, so the order must be the same in both
      // saves. One that is missing from the second save counts as differing.
      if (i < again.size() && saved[i] == again[i]) continue;
      ++differing;
      note(bytesProblem, "chunk " + idOf(saved[i]) + " saved after restoring is not the chunk restored");
    }
    for (const auto& record : saved) {
      bool equal = false;
      call = HostTestDriver::CompareChunkRecord(instance.Address(), record, equal);
      if (call.Succeeded() && equal) continue;
      ++notEqual;
      note(equalProblem, "chunk " + idOf(record) + " restored does not compare equal" +
                             (call.Succeeded() ? "" : ": " + call.Reason()));
    }
    for (size_t i = 0; i < controls.size(); ++i) {
      // Two values that show the same text are the same setting (a step has
      // more than one value).
      const int32_t now = instance.ControlValue(controls[i].index);
      // The texts are asked for only when the numbers differ. The bypass control is skipped
      // because it was left out of the random changes and is not part of the saved state.
      if (controls[i].index == bypass || now == values[i] ||
          instance.ValueText(controls[i].index, now) == instance.ValueText(controls[i].index, values[i])) {
        continue;
      }
      ++valuesLost;
      // The name is cut at its first line break to keep the report on one line. Without a line
      // break, find answers npos and substr takes the whole name.
      note(valuesProblem, "control " + std::to_string(controls[i].index) + " \"" +
                              LocalToUtf8(controls[i].name.substr(0, controls[i].name.find('\n'))) + "\" is " +
                              std::to_string(now) + " after restoring, was " + std::to_string(values[i]));
    }
    // Now and then the state goes into the other instance too, which must
    // then hold it (its chunks may carry what is its own alone, such as its
    // identity, so they are compared there, not matched byte for byte).
    if (trip % 10 == 0) {
      // The second instance is moved to other values first, so that comparing equal afterwards
      // shows the chunks took effect. With every tenth trip, starting at the first, a plan of 3000
      // trips does this 300 times.
      AutomateAll(other, controls, random_, bypass);
      for (const auto& record : saved) {
        bool equal = false;
        const HostTestDriver::ChunkCall set = HostTestDriver::SetChunkRecord(other.Address(), record);
        call = HostTestDriver::CompareChunkRecord(other.Address(), record, equal);
        if (set.Succeeded() && call.Succeeded() && equal) continue;
        ++notEqual;
        note(equalProblem, "chunk " + idOf(record) + " restored into a second instance does not compare equal there");
      }
    }
  }
  // Empty when there is nothing to report. A problem noted without a count, such as a record that
  // was not restored, still gives a text, beginning "0 failed".
  const auto detail = [](int count, const std::string& problem) {
    return count == 0 && problem.empty() ? std::string() : std::to_string(count) + " failed; first: " + problem;
  };
  checks_.Check(trips == plan_.roundTrips && differing == 0 && bytesProblem.empty(),
                name + ": chunk save and restore round trips, byte for byte",
                std::to_string(trips) + " round trips of " + std::to_string(saved.size()) + " chunks" +
                    (bytesProblem.empty() ? std::string() : "; " + detail(differing, bytesProblem)));
  checks_.Check(notEqual == 0, name + ": restored chunks compare equal, in the instance and in a second one",
                detail(notEqual, equalProblem));
  checks_.Check(valuesLost == 0, name + ": every control value restored", detail(valuesLost, valuesProblem));
}

// Feeds damaged versions of each text chunk to one instance and saves its state after each. The
// instance is not reset between cases, because each must leave the state as it was; once one
// changes it, the later comparisons differ too, and that is why only the first problem is kept.
void Validation::DamagedStateChunks(const TypeInfo& type) {
  const std::string name = type.Name();
  HostInstance instance(plugIn_);
  std::string error;
  if (!checks_.Check(instance.CreateOfType(type.type, error), name + ": instance for damaged chunks", error)) return;
  const std::vector<ControlInfo> controls = ControlsOf(instance);
  AutomateAll(instance, controls, random_);
  HostTestDriver::ChunkCall call;
  std::vector<std::vector<uint8_t>> before, after;
  if (!checks_.Check(SaveAll(instance, call, before), name + ": chunks saved before damage", call.Reason())) return;
  // The damage goes to every chunk whose data is text (the plug-in's state).
  int damaged = 0;
  std::string problem;
  for (const auto& record : before) {
    // Takes a chunk as text when its data starts with '<' at byte 56 and ends with a zero byte. At
    // least 58 bytes are needed for both to be there, and the size test must come first because it
    // guards the access to record[56]. The literal 56 has to agree with kPlugInChunkHeaderSize,
    // which is used to cut the data out below.
    if (record.size() < 58 || record.back() != 0 || record[56] != '<') continue;
    const std::string id = HostTestDriver::FourCharText(HostTestDriver::ChunkRecordID(record));
    // Keeps the record's header and swaps its data, then writes the new total size, header
    // included, into the first four bytes. With the size matching the data, the damage is in the
    // text alone and not in the framing around it.
    const auto withData = [&record](const std::vector<uint8_t>& data) {
      std::vector<uint8_t> damage(record.begin(), record.end());
      damage.resize(kPlugInChunkHeaderSize + data.size());
      std::copy(data.begin(), data.end(), damage.begin() + kPlugInChunkHeaderSize);
      const int32_t size = static_cast<int32_t>(damage.size());
      std::memcpy(damage.data(), &size, sizeof size);
      return damage;
    };
    const std::vector<uint8_t> text(record.begin() + kPlugInChunkHeaderSize, record.end());
    // Half the bytes and a new terminator: a text of 1001 bytes becomes 500 bytes and a zero. It
    // is a well-terminated string whose content breaks off, which makes it a different case from
    // the missing terminator.
    std::vector<uint8_t> cut(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.size() / 2));
    cut.push_back(0);
    std::vector<uint8_t> unterminated(text.begin(), text.end() - 1);
    std::vector<uint8_t> noise(text.size());
    for (auto& byte : noise) byte = static_cast<uint8_t>(random_());
    // Each damage, and whether the instance must refuse it with an error (a
    // text without its terminator is still the whole state's text).
    const struct {
      const char* what;
      std::vector<uint8_t> data;
      bool refused;
    } cases[] = {
        {"cut in half", cut, true},
        {"without its terminator", unterminated, false},
        {"random bytes", noise, true},
        {"one zero byte", {0}, true},
        {"with an unclosed element", Text("<Preset version=\"3\"><inputParams count=\"7\" p0=\"1\""), true},
        {"nested past any document", Nested(100000), true},
    };
    for (const auto& damage : cases) {
      ++damaged;
      const std::string what = "chunk " + id + " " + damage.what;
      call = HostTestDriver::SetChunkRecord(instance.Address(), withData(damage.data));
      // A fault in the call is a problem for any case. Taking the chunk without an error is one
      // only where refusal is required; for the unterminated text either answer will do, as it
      // carries the state the instance already has.
      if (!call.fault.empty() && problem.empty()) problem = what + ": " + call.fault;
      if (damage.refused && call.answer == 0 && problem.empty()) problem = what + " was taken without an error";
      if (!SaveAll(instance, call, after)) {
        if (problem.empty()) problem = what + ": saving afterwards: " + call.Reason();
        continue;
      }
      if (after != before && problem.empty()) problem = what + " changed the state";
    }
  }
  // Requires at least one damaged chunk, so that a type without a text chunk fails here instead of
  // passing with nothing tested.
  checks_.Check(damaged > 0 && problem.empty(),
                name + ": damaged state chunks are refused and leave the state as it was",
                problem.empty() ? std::to_string(damaged) + " damaged chunks" : problem);
}

// One 32-sample block of noise through a renderer on the audio thread: false
// with a reason when it was not rendered, allocated or did not pass the
// input through.
bool RenderNoiseBlock(HostTestDriver::RTASRenderer& renderer, HostTestDriver::LockStepAudioThread& audio,
                      Random& random, std::string& problem) {
  // Has at least one channel even for a renderer without inputs, so that the comparison below
  // always finds a first row to read.
  std::vector<std::vector<float>> inputs(static_cast<size_t>(std::max(renderer.InputChannels(), 1)),
                                         std::vector<float>(kFicFixedRTASQuantum));
  std::vector<std::vector<float>> outputs(static_cast<size_t>(renderer.OutputChannels()),
                                          std::vector<float>(kFicFixedRTASQuantum));
  FillInput(Input::kNoise, inputs, kFicFixedRTASQuantum, 0, 44100, random);
  AudioBlockJob job;
  job.renderer = &renderer;
  job.inputCount = renderer.InputChannels();
  job.outputCount = renderer.OutputChannels();
  job.length = kFicFixedRTASQuantum;
  for (int32_t c = 0; c < job.inputCount; ++c) job.inputs[c] = inputs[c].data();
  for (int32_t c = 0; c < job.outputCount; ++c) job.outputs[c] = outputs[c].data();
  audio.Run(&AudioBlockJob::Run, &job);
  // `problem` must be empty on entry, since the answer is whether it is still empty at the end. An
  // allocation replaces the message of an unrendered block, and after either of them the outputs
  // are not compared.
  if (!job.rendered) problem = "a block was left on the fallback buffer";
  if (job.allocations != 0) problem = std::to_string(job.allocations) + " allocation(s) on the audio thread";
  for (int32_t c = 0; c < job.outputCount && problem.empty(); ++c) {
    const float* input = inputs[static_cast<size_t>(std::min(c, std::max(job.inputCount - 1, 0)))].data();
    if (FirstDifference(outputs[c].data(), input, kFicFixedRTASQuantum) >= 0) {
      problem = "output " + std::to_string(c + 1) + " is not its input";
    }
  }
  return problem.empty();
}

// Creates and deletes instances at random and renders through those alive, while a witness
// instance is left untouched after its first setup. Its chunks are saved before and after, so
// state leaking from one instance into another shows up as a difference in the witness.
void Validation::InstancesInRandomOrder(const std::vector<TypeInfo>& types) {
  // A witness instance whose state must stay its own while others come and go.
  HostInstance witness(plugIn_);
  std::string error;
  if (!checks_.Check(witness.CreateOfType(types.front().type, error), "a witness instance", error)) return;
  const std::vector<ControlInfo> witnessControls = ControlsOf(witness);
  AutomateAll(witness, witnessControls, random_);
  HostTestDriver::ChunkCall call;
  std::vector<std::vector<uint8_t>> witnessBefore, witnessAfter;
  SaveAll(witness, call, witnessBefore);
  // Counted while the witness exists. It is still alive at the final count, so its names are in
  // both numbers and only the other instances can make a difference.
  const int namesBefore = HostTestDriver::ReservedNameCount();

  // Each live instance with its own render entry (the publication its
  // creation made), rendered in turn with the others alive.
  struct Live {
    // Both are held by pointer, so that they stay at their addresses while the vector moves its
    // elements on growing and erasing.
    std::unique_ptr<HostInstance> instance;
    std::unique_ptr<HostTestDriver::RTASRenderer> renderer;
  };
  std::vector<Live> live;
  HostTestDriver::LockStepAudioThread audio;
  int created = 0, deleted = 0, failures = 0, duplicates = 0, rendered = 0, renderFailures = 0;
  size_t most = 0;
  std::string problem, renderProblem;
  for (int operation = 0; operation < plan_.instanceOperations; ++operation) {
    // An empty list forces a creation and 24 live instances force a deletion; in between it is an
    // even chance. The generator is only asked in that middle range.
    const bool create = live.empty() || (live.size() < 24 && random_() % 2 == 0);
    if (create) {
      const TypeInfo& type = types[random_() % types.size()];
      Live made{std::make_unique<HostInstance>(plugIn_), nullptr};
      HostTestDriver::PublishedWorker worker;
      if (!made.instance->CreateOfType(type.type, error) || !HostTestDriver::FindPublishedWorker(worker)) {
        ++failures;
        if (problem.empty()) problem = error.empty() ? "an instance published no render entry" : error;
        continue;
      }
      // The entry was looked up straight after this instance's creation, so this renderer stays
      // tied to it while later instances publish theirs.
      made.renderer = std::make_unique<HostTestDriver::RTASRenderer>(worker, kFicFixedRTASQuantum);
      const HostInstance& instance = *made.instance;
      for (const auto& other : live) {
        // A clash needs both type and number to be the same: instances of different types may
        // share a number. The new instance joins `live` only after this loop, so it is not
        // compared with itself.
        if (other.instance->Type() == instance.Type() && other.instance->Number() == instance.Number()) ++duplicates;
      }
      if (witness.Type() == instance.Type() && witness.Number() == instance.Number()) ++duplicates;
      AutomateAll(instance, ControlsOf(instance), random_);
      live.push_back(std::move(made));
      ++created;
      most = std::max(most, live.size());
    } else {
      const size_t which = random_() % live.size();
      const int32_t answer = live[which].instance->Delete();
      if (answer != 0) {
        ++failures;
        if (problem.empty()) problem = "deleting answered " + std::to_string(answer);
      }
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(which));
      ++deleted;
    }
    // A few blocks through instances picked at random.
    for (int block = 0; block < 3 && !live.empty(); ++block) {
      std::string blockProblem;
      ++rendered;
      // The pick is made among the instances alive, newest and oldest alike, so an instance is
      // rendered after others were created or deleted around it.
      if (!RenderNoiseBlock(*live[random_() % live.size()].renderer, audio, random_, blockProblem)) {
        ++renderFailures;
        if (renderProblem.empty()) renderProblem = blockProblem;
      }
    }
  }
  // Deletes what is left, again in random order. An entry is erased whatever Delete answers, so
  // the loop ends even when deletions fail.
  while (!live.empty()) {
    const size_t which = random_() % live.size();
    if (live[which].instance->Delete() != 0) ++failures;
    live.erase(live.begin() + static_cast<std::ptrdiff_t>(which));
    ++deleted;
  }
  checks_.Check(failures == 0, "instances created and deleted in random order",
                std::to_string(created) + " created, " + std::to_string(deleted) + " deleted, up to " +
                    std::to_string(most) + " at once" + (problem.empty() ? "" : "; " + problem));
  checks_.Check(duplicates == 0, "live instances never share a number",
                duplicates == 0 ? std::string() : std::to_string(duplicates) + " shared");
  checks_.Check(
      renderFailures == 0, "instances alive together each pass their own input through, allocating nothing",
      std::to_string(rendered) + " blocks" +
          (renderProblem.empty() ? "" : ", " + std::to_string(renderFailures) + " failed; first: " + renderProblem));
  SaveAll(witness, call, witnessAfter);
  // The test for an empty first save matters: if both saves failed and left their lists empty, the
  // two would compare equal and the check would pass without evidence.
  checks_.Check(!witnessBefore.empty() && witnessAfter == witnessBefore, "the witness instance's state stayed its own");
  checks_.Check(HostTestDriver::ReservedNameCount() == namesBefore,
                "deleted instances gave back their shared-data names",
                std::to_string(HostTestDriver::ReservedNameCount()) + " names for " + std::to_string(namesBefore));
}

// Takes a whole decimal number that fits 64 bits. The empty text and a leading minus are refused
// up front because strtoull would accept them: it leaves `end` at the terminator for the first and
// turns "-1" into 18446744073709551615.
bool ParseSeed(const std::string& text, uint64_t& seed) {
  if (text.empty() || text[0] == '-') return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it on success, so an old value would refuse
  // a good number. The test of `end` refuses trailing text: "12a" stops at the "a".
  errno = 0;
  seed = std::strtoull(text.c_str(), &end, 10);
  return *end == '\0' && errno == 0;
}

}  // namespace

// Arguments are handled from left to right, so a request for help answers 0 at once unless a bad
// argument came before it. Usage errors answer 2 before the module is touched; from then on the
// status depends only on the checks.
int RunValidateCommand(const std::vector<std::string>& arguments, const std::string& defaultModule) {
  std::string module = defaultModule;
  bool quick = false, seedGiven = false;
  uint64_t seed = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage.c_str(), stdout);
      return 0;
    }
    if (argument == "--quick") {
      quick = true;
    } else if ((argument == "--seed" || argument == "--module") && i + 1 < arguments.size()) {
      // Takes the next argument as the value, whatever it looks like, and steps past it. An option
      // that comes last has no value and falls through to the final branch, where the message
      // tells it from an unknown argument.
      const std::string& value = arguments[++i];
      if (argument == "--module") {
        module = value;
      } else if (!ParseSeed(value, seed)) {
        std::fprintf(stderr, "tracewell-host validate: --seed takes a whole number from 0, not '%s' (try --help)\n",
                     value.c_str());
        return 2;
      } else {
        seedGiven = true;
      }
    } else {
      std::fprintf(stderr, "tracewell-host validate: %s '%s' (try --help)\n",
                   argument == "--seed" || argument == "--module" ? "no value for" : "unknown argument",
                   argument.c_str());
      return 2;
    }
  }
  if (module.empty()) {
    std::fprintf(stderr, "tracewell-host validate: no module given and none built with the program\n");
    return 2;
  }
  // A separate flag tells whether a seed was given, because 0 is a valid seed and can't stand for
  // "none".
  if (!seedGiven) seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const auto started = std::chrono::steady_clock::now();
  std::printf("validating %s%s with seed %llu (repeat with --seed %llu)\n", module.c_str(), quick ? " (quick)" : "",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
  // Everything random comes from this one generator, so repeating a run takes the same seed, the
  // same module and the same choice of --quick: a different plan draws a different number of
  // values and shifts what follows. The standard distributions may also give other values with
  // another standard library.
  Random random(seed);
  const Plan plan = MakePlan(quick);
  CheckList checks;

  PlugInSession plugIn;
  std::string error;
  checks.Section("module");
  // Each stage is nested in the check of the one before it. A module that doesn't load or open
  // goes straight to the unloading and the summary; one that opens is closed and counted for leaks
  // even if it has no usable type.
  if (checks.Check(plugIn.Load(module, error), "loads", error)) {
    const OSErr opened = plugIn.Open();
    if (checks.Check(opened == 0, "opens", "answer " + std::to_string(opened))) {
      plugIn.SetUp(44100);
      Validation validation(plugIn, random, checks, plan);
      std::vector<TypeInfo> types;
      if (validation.FindTypes(types)) {
        checks.Section("rendering");
        for (const TypeInfo& type : types) {
          for (const int32_t rate : plan.sampleRates) {
            validation.RenderRun(type, rate, true);
            validation.RenderRun(type, rate, false);
          }
          if (plan.sweep) validation.RenderRun(type, 44100, true, true);
        }
        // The last render run may have left variable blocks on offer and another sample rate. The
        // instances stage builds its renderers for fixed blocks, so both settings are put back
        // before more instances are created.
        HostTestDriver::OfferVariableQuanta(0);
        plugIn.Call<int32_t>(7, 44100);
        checks.Section("state chunks (the instance reports each damaged chunk it refuses: those reports are expected)");
        for (const TypeInfo& type : types) {
          validation.ChunkRoundTrips(type);
          validation.DamagedStateChunks(type);
        }
        checks.Section("instances");
        validation.InstancesInRandomOrder(types);
      }
      checks.Section("closing");
      // Instances are local to the validation methods, so none is in scope by now. The counts that
      // follow must come after closing, since until then the module may rightly hold locks, names
      // and objects.
      const OSErr closed = plugIn.Close();
      checks.Check(closed == 0, "closes", "answer " + std::to_string(closed));
      checks.Check(HostTestDriver::LiveLockCount() == 0, "every lock given back",
                   std::to_string(HostTestDriver::LiveLockCount()) + " live");
      checks.Check(HostTestDriver::LiveSharedDataObjectCount() == 0, "every shared-data object deleted",
                   std::to_string(HostTestDriver::LiveSharedDataObjectCount()) + " live");
      checks.Check(HostTestDriver::ReservedNameCount() == 0, "every shared-data name freed",
                   std::to_string(HostTestDriver::ReservedNameCount()) + " reserved");
      checks.Check(HostTestDriver::OpenResourceFiles().empty(), "the resource file closed");
    }
  }
  // Done on each path past the argument checks, including after a failed load or open.
  plugIn.Unload();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%d checks, %d failed, in %.1f s (seed %llu)\n", checks.Count(), checks.Failed(), seconds,
              static_cast<unsigned long long>(seed));
  return checks.Failed() == 0 ? 0 : 1;
}
