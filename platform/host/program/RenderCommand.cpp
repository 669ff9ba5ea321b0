/*
 * Runs one offline render from command line to finished files. Options are parsed and every output
 * and input is checked before the module is loaded, so that bad usage or an unwritable path costs
 * no work. The instance then renders through a RenderRun, whose steps read the input, apply the
 * automation and write the audio as the render goes. Curves and state are taken while the instance
 * still exists, and the audio is committed last. Reasons for a failure travel in one error string,
 * which Fail prints as it answers status 1.
 */
#include "platform/host/program/RenderCommand.h"

#include "DAERender.h"
#include "PlugInDiagnostics.h"
#include "hostdriver/Engine.h"
#include "hostdriver/Render.h"
#include "platform/host/program/AudioFiles.h"
#include "platform/host/program/CommandOptions.h"
#include "platform/host/program/ChunkCommand.h"
#include "platform/host/program/Automation.h"
#include "platform/host/program/HostInstance.h"
#include "platform/host/program/InputFiles.h"
#include "platform/host/program/LocalText.h"
#include "platform/host/program/OutputFiles.h"
#include "platform/host/program/PlugInSession.h"
#include "platform/host/program/RenderRun.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <map>
#include <sstream>

// The defaults told here (2 seconds, block 32, maximum quantum 1024) are set in RenderOptions and
// TwoSecondsByDefault, and the two places must be changed together.
const char* const kRenderUsage =
    "usage: tracewell-host render [options] INPUT OUTPUT\n"
    "       tracewell-host render [options] --signal KIND OUTPUT\n"
    "\n"
    "Creates one instance of the module's stereo (or mono) type, applies the settings, renders\n"
    "INPUT (a WAV or AIFF file) or a generated signal through it block by block on an audio\n"
    "thread, writes the output audio to OUTPUT (AIFF when it ends in .aif or .aiff, else WAV)\n"
    "and the scope's published curves as CSV.\n"
    "\n"
    "options:\n"
    "  --module PATH      the plug-in module (default: the project's own)\n"
    "  --mono             a mono instance (default: stereo); a mono instance takes the first\n"
    "                     channel of the input, a stereo one repeats a mono input's channel\n"
    "  --set NAME=VALUE   sets a control before the render (repeatable); VALUE is a number in\n"
    "                     the control's units, one of its value texts, or for a control of\n"
    "                     named steps (a switch, a list of words) the step's number from 0\n"
    "  --automate FILE    automation: one point a line, \"sample control value\"; with 32-sample\n"
    "                     blocks a point takes effect at the start of its block, with other\n"
    "                     block lengths the block is cut at it (a regular file of at most\n"
    "                     16 MiB)\n"
    "  --signal KIND      renders a generated signal: sine, noise, impulse or silence\n"
    "  --seconds S        length of the generated signal (default 2)\n"
    "  --rate HZ          sample rate of the generated signal (default 44100)\n"
    "  --block N|max      block length: 32 (default), or N up to the host's maximum quantum,\n"
    "                     which the host then offers (the instance must take variable\n"
    "                     blocks); \"max\" renders in blocks of that maximum\n"
    "  --max-quantum N    the host's maximum quantum with variable blocks (default 1024)\n"
    "  --curves FILE      where the curves go (default: OUTPUT with .curves.csv appended, none\n"
    "                     when OUTPUT is a FIFO or a device)\n"
    "  --save-state FILE  after the render, saves the instance's chunks to a state file (as\n"
    "                     tracewell-host chunk save does)\n"
    "  --lock-step        hands the audio thread one block at a time (the engine's lock-step)\n"
    "                     instead of every block up to the next automation point or idle; the\n"
    "                     same output, slower: for comparisons\n"
    "\n"
    "Outputs: a symbolic link is followed (the file it leads to is replaced, the link stays);\n"
    "a FIFO or a character device is written straight through; a folder, a socket, a block\n"
    "device or a link to nothing is refused. A WAV file past 4 GiB is written as RF64; an AIFF\n"
    "file cannot pass 4 GiB.\n"
    "\n"
    "Exit status: 0 rendered, 1 the module, the instance or a file failed, 2 bad usage.\n";

namespace {

RenderInputChoice TwoSecondsByDefault() {
  RenderInputChoice choice;
  choice.seconds = 2.0;
  return choice;
}

// What the command line asks for. An empty file name means that the file was not asked for, and
// CheckOutputs and the render skip it on that ground.
struct RenderOptions {
  InstanceOptions instance;
  std::string automationFile;
  RenderInputChoice input = TwoSecondsByDefault();
  int32_t block = kFicFixedRTASQuantum;
  bool blockIsMaximum = false;
  int32_t maximumQuantum = 1024;
  std::string curvesFile;
  std::string stateFile;
  std::string output;
  bool lockStep = false;
};


// False with a reason for bad usage.
bool ParseOptions(const std::vector<std::string>& arguments, RenderOptions& options, std::string& error) {
  // Arguments that are no option, kept in order; how many there must be is known only once all
  // options are read, since --signal may come after OUTPUT.
  std::vector<std::string> positional;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const auto value = [&](std::string& into) { return TakeOptionValue(arguments, i, into, error); };
    std::string text;
    double number = 0.0;
    // The shared option parsers are asked first: negative is an error already described, positive
    // means the argument was theirs, and 0 leaves it to the next in line.
    const int taken = TakeInstanceOption(arguments, i, options.instance, error);
    if (taken < 0) return false;
    const int inputTaken = taken > 0 ? 0 : TakeRenderInputOption(arguments, i, options.input, 86400.0, error);
    if (inputTaken < 0) return false;
    if (taken > 0 || inputTaken > 0) {
      continue;
    } else if (argument == "--lock-step") {
      options.lockStep = true;
    } else if (argument == "--automate") {
      if (!value(options.automationFile)) return false;
    } else if (argument == "--curves") {
      if (!value(options.curvesFile)) return false;
    } else if (argument == "--save-state") {
      if (!value(options.stateFile)) return false;
    } else if (argument == "--max-quantum") {
      if (!value(text)) return false;
      // The range is tested before the cast, so the number fits an int32_t when it is converted.
      // The last test refuses fractions: 32.5 becomes 32, which differs.
      if (!ParseOptionNumber(text, number) || number < 1.0 || number > 1048576.0 ||
          number != static_cast<int32_t>(number)) {
        error = argument + " takes a whole number from 1, not '" + text + "'";
        return false;
      }
      options.maximumQuantum = static_cast<int32_t>(number);
    } else if (argument == "--block") {
      if (!value(text)) return false;
      if (text == "max") {
        options.blockIsMaximum = true;
      } else if (!ParseOptionNumber(text, number) || number < 1.0 || number > 1048576.0 ||
                 number != static_cast<int32_t>(number)) {
        error = "--block takes a whole number from 1 or 'max', not '" + text + "'";
        return false;
      } else {
        options.block = static_cast<int32_t>(number);
      }
    } else if (argument.size() > 1 && argument[0] == '-') {
      // A lone "-" is too short for this branch and counts as a path.
      error = "unknown option '" + argument + "'";
      return false;
    } else {
      positional.push_back(argument);
    }
  }
  // With a generated signal there is no INPUT, so one path is wanted instead of two.
  const size_t wanted = options.input.signal.empty() ? 2 : 1;
  if (positional.size() != wanted) {
    error = options.input.signal.empty() ? "give INPUT and OUTPUT (or --signal KIND and OUTPUT)"
                                         : "give OUTPUT only with --signal";
    return false;
  }
  if (options.input.signal.empty()) options.input.file = positional[0];
  options.output = positional.back();
  // Settled after the loop so that the order of the options does not matter: "--block max
  // --max-quantum 512" gives blocks of 512 as the reverse order does.
  if (options.blockIsMaximum) options.block = options.maximumQuantum;
  // This holds for the default block too: --max-quantum 16 alone is refused, because 32 is longer.
  if (options.block > options.maximumQuantum) {
    error = "--block " + std::to_string(options.block) + " is longer than the maximum quantum " +
            std::to_string(options.maximumQuantum);
    return false;
  }
  return true;
}

struct Curve {
  std::string name;
  std::vector<float> values;
};

// Called by the module once for a curve, with the vector of curves as its context. Name and values
// are copied into the vector; a null name becomes empty and a negative count gives a curve without
// values.
void CollectCurve(void* context, const char* name, const float* values, int32_t count) {
  auto* curves = static_cast<std::vector<Curve>*>(context);
  curves->push_back({name != nullptr ? name : "", std::vector<float>(values, values + std::max(count, 0))});
}

// The curves as CSV: a column of indexes, then one column per curve.
std::vector<uint8_t> CurvesText(const std::vector<Curve>& curves) {
  std::string text = "index";
  size_t rows = 0;
  for (const Curve& curve : curves) {
    std::string name = LocalToUtf8(curve.name);
    // The name stands between double quotes in the header, so a quote inside it would end the
    // field early.
    std::replace(name.begin(), name.end(), '"', '\'');
    text += ",\"" + name + '"';
    // The longest curve sets the number of rows. A shorter one leaves its cells empty below its
    // end: with curves of 3 and 2 values, the row of index 2 ends in a bare comma.
    rows = std::max(rows, curve.values.size());
  }
  text += '\n';
  char number[32];
  for (size_t row = 0; row < rows; ++row) {
    text += std::to_string(row);
    for (const Curve& curve : curves) {
      text += ',';
      if (row < curve.values.size()) {
        // Nine significant digits are enough to read the same float back, and the longest such
        // text fits the buffer with room to spare.
        std::snprintf(number, sizeof number, "%.9g", curve.values[row]);
        text += number;
      }
    }
    text += '\n';
  }
  return std::vector<uint8_t>(text.begin(), text.end());
}

int Fail(const std::string& reason) {
  std::fprintf(stderr, "tracewell-host render: %s\n", reason.c_str());
  return 1;
}

// A write of the audio failed: the new file goes, with the reason.
int FailWriting(AudioFileWriter& writer) {
  std::string error;
  // The commit's answer is not needed: a write has failed already, and only the reason is wanted
  // here.
  writer.Commit(error);
  return Fail(error);
}

// Whether every file the render writes can be written, so that no output is
// written when another cannot be.
bool CheckOutputs(const RenderOptions& options, std::string& error) {
  // OUTPUT comes first, so its own reason is reported before that of a curves file named after it.
  for (const std::string* path : {&options.output, &options.curvesFile, &options.stateFile}) {
    if (!path->empty() && !CheckOutputCanBeCreated(*path, error)) return false;
  }
  return true;
}

// Once for all the automation points the render never reaches.
void WarnAboutPointsPastTheEnd(const std::vector<AutomationPoint>& automation, int64_t frames) {
  const size_t past = CountPointsPastTheEnd(automation, frames);
  if (past == 0) return;
  std::fprintf(stderr,
               "tracewell-host render: warning: %zu automation point(s) lie at or past the end of the input "
               "(%lld samples) and are not applied\n",
               past, static_cast<long long>(frames));
}

}  // namespace

int RunRenderCommand(const std::vector<std::string>& arguments, const std::string& defaultModule) {
  // Help is recognised only as the first argument, and goes to stdout with status 0, unlike the
  // usage errors below.
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(kRenderUsage, stdout);
    return 0;
  }
  RenderOptions options;
  // Set before parsing, so that --module replaces it.
  options.instance.module = defaultModule;
  std::string error;
  if (!ParseOptions(arguments, options, error)) {
    std::fprintf(stderr, "tracewell-host render: %s (try --help)\n", error.c_str());
    return 2;
  }
  if (options.instance.module.empty()) {
    std::fprintf(stderr, "tracewell-host render: no module given and none built with the program\n");
    return 2;
  }

  // The curves go beside the output, unless that is a FIFO or a device
  // (nothing is made beside /dev/null); then only where --curves says.
  OutputTarget outputTarget;
  std::string unresolved;  // reported by the check below
  // A path that does not resolve counts as no stream here; CheckOutputs resolves it again and
  // gives the reason.
  const bool streamOutput = ResolveOutputTarget(options.output, outputTarget, unresolved) &&
                            outputTarget.kind == OutputTarget::Kind::kStream;
  const bool curvesWanted = !options.curvesFile.empty() || !streamOutput;
  // "out.wav" gives "out.wav.curves.csv". For a stream without --curves the name stays empty,
  // which also keeps CheckOutputs from looking at it.
  if (options.curvesFile.empty() && !streamOutput) options.curvesFile = options.output + ".curves.csv";

  // Every output checked, and everything read, before the module is touched.
  if (!CheckOutputs(options, error)) return Fail(error);
  std::vector<AutomationPoint> automation;
  if (!options.automationFile.empty()) {
    // A regular file of a text's size: a FIFO or a device might never end.
    std::string text;
    if (!ReadWholeRegularFile(options.automationFile, kMaximumAutomationFileSize, text, error)) return Fail(error);
    std::istringstream in(text);
    if (!ParseAutomation(in, automation, error)) return Fail(options.automationFile + ", " + error);
  }
  const int32_t channels = options.instance.mono ? 1 : 2;
  // The input, read or generated a window at a time as the render goes.
  RenderInput input;
  if (!input.Open(options.input, channels, error)) return Fail(error);
  const int32_t sampleRate = input.SampleRate();
  // INT64_MAX stands for a length not known in advance. The count is replaced by the samples
  // really rendered once the run is over.
  int64_t frames = input.Frames();
  WarnAboutPointsPastTheEnd(automation, frames);

  // The host offers variable blocks only when asked for them, before the
  // instance exists (it asks at creation).
  HostTestDriver::OfferVariableQuanta(options.block != kFicFixedRTASQuantum ? options.maximumQuantum : 0);

  // The order of these declarations matters: the instance in the inner block goes first, on an
  // early return too, and the module it belongs to is unloaded after it.
  PlugInSession plugIn;
  AudioFileWriter writer;
  {
    HostInstance instance(plugIn);
    if (!OpenInstance(options.instance, sampleRate, plugIn, instance, error)) return Fail(error);
    // Automation is checked whole before the render starts.
    for (const AutomationPoint& point : automation) {
      // Both results are dropped; the call only proves that each point names a control and a value
      // the instance knows. Otherwise a bad last line would show up only after most of the render.
      int32_t index = 0, value = 0;
      if (!instance.ValueOf(point.setting, index, value, error)) return Fail(options.automationFile + ": " + error);
    }
    HostTestDriver::PublishedWorker worker;
    // Looked for only now, because it is the opened instance that publishes the entry.
    if (!HostTestDriver::FindPublishedWorker(worker)) return Fail("the instance published no render entry");
    if (options.block != kFicFixedRTASQuantum && !worker.variableBlocks) {
      return Fail("the instance renders 32-sample blocks only: --block " + std::to_string(options.block) +
                  " cannot be given");
    }
    HostTestDriver::RTASRenderer renderer(worker, options.block);
    if (renderer.OutputChannels() < 1) return Fail("the instance has no output channels");
    // Opened only after the instance has passed the checks above, so a module that cannot render
    // leaves the output alone. A length of -1 tells the writer that it is not known yet.
    if (!writer.Open(options.output, sampleRate, renderer.OutputChannels(), frames == INT64_MAX ? -1 : frames, error)) {
      return Fail(error);
    }

    // The instance's channels: a mono instance takes the first channel, a
    // stereo one repeats a mono input's only channel.
    const int32_t taken = std::min(renderer.InputChannels(), channels);
    const std::string dropped = DescribeDroppedChannels(static_cast<size_t>(input.Channels()), taken);
    if (!dropped.empty()) std::fprintf(stderr, "tracewell-host render: warning: %s\n", dropped.c_str());

    RenderRun::Plan plan;
    plan.frames = frames;
    plan.block = options.block;
    plan.variable = options.block != kFicFixedRTASQuantum;
    // The idle comes about a hundred times a second of audio: at 44100 Hz the period is 441
    // samples, which 32-sample blocks reach after 14 blocks, at 448. At least 1, since with a
    // period of 0 the idle would be due before every block and none would ever be rendered.
    plan.idlePeriod = std::max(sampleRate / 100, 1);
    plan.blocksPerRun = options.lockStep ? 1 : 0;
    plan.channels = channels;
    // The plan gets the positions alone, in the same order, so the index handed to applyPoint
    // below finds the setting in this vector.
    for (const AutomationPoint& point : automation) plan.automation.push_back(point.sample);
    // Only the input channels the instance takes are read.
    const int32_t windowChannels = input.WindowChannels(taken);
    RenderRun run(renderer, std::move(plan), windowChannels);

    HostTestDriver::LockStepAudioThread audio;
    // Shown only for more than five seconds of audio, which is 220500 samples at 44100 Hz.
    const bool progress = frames > static_cast<int64_t>(sampleRate) * 5;
    int lastPercent = -1;
    RenderRun::Steps steps;
    steps.idle = [&] { instance.Idle(); };
    // A failed point leaves its reason in error, which is printed once Render has answered false.
    steps.applyPoint = [&](size_t point) { return instance.Apply(automation[point].setting, error); };
    steps.readInput = [&](float* const* into, int64_t wanted) { return input.Read(into, windowChannels, wanted); };
    // Render answers false for a failed write and a failed automation point alike; this flag tells
    // them apart, since the reason for a write is held by the writer and not in error.
    bool written = true;
    steps.writeOutput = [&](const float* const* rendered, int64_t count) {
      return written = writer.Write(rendered, count);
    };
    steps.progress = [&](int64_t position) {
      const int percent = static_cast<int>(100 * position / std::max<int64_t>(frames, 1));
      // Printed only when the whole percentage changes, not after each run.
      if (progress && percent != lastPercent) {
        std::fprintf(stderr, "\rrendering %3d%%", percent);
        lastPercent = percent;
      }
    };
    const bool rendered = run.Render(audio, steps);
    if (progress) std::fputc('\n', stderr);
    if (!written) return FailWriting(writer);
    if (!rendered) return Fail(error);
    // Render leaves the idle after the last block to its caller; it is given here, before the
    // curves and the state are taken.
    instance.Idle();
    // Failed blocks are reported but do not fail the command: the audio is still committed.
    if (run.FailedBlocks() > 0) {
      std::fprintf(stderr, "tracewell-host render: %lld block(s) failed and gave silence\n",
                   static_cast<long long>(run.FailedBlocks()));
    }
    // An input that ended early, or had no known length, gets its true count for the closing
    // message.
    frames = run.Position();

    std::vector<Curve> curves;
    FARPROC copyCurves = GetProcAddress(plugIn.Module(), PLUGIN_DIAGNOSTICS_ENTRY_NAME);
    if (!curvesWanted) {
      std::printf("the output is a stream: no curves written (--curves FILE writes them)\n");
    } else if (copyCurves == nullptr) {
      // A module without this export still renders; only the curves are left out and the exit
      // status is not touched.
      std::fprintf(stderr, "tracewell-host render: the module exports no %s; no curves written\n",
                   PLUGIN_DIAGNOSTICS_ENTRY_NAME);
    } else {
      auto copy = reinterpret_cast<PlugInCopyCurvesProc>(reinterpret_cast<void (*)()>(copyCurves));
      const int32_t copied = copy(instance.Type(), instance.Number(), &CollectCurve, &curves);
      // Returning here skips the commit below, so the audio file is not finished either.
      if (copied != 0) return Fail("the module gave no curves (" + std::to_string(copied) + ")");
      // Written as the audio and the state are: whole or not at all.
      if (!WriteFileAtomically(options.curvesFile, CurvesText(curves), error)) return Fail(error);
      std::printf("curves written to %s\n", options.curvesFile.c_str());
    }
    // Inside the block, because the state is read from the living instance.
    if (!options.stateFile.empty() && !SaveInstanceState(instance, options.stateFile, error)) return Fail(error);
  }
  // Commits the audio after the curves and the state, so a failure in either of them comes before
  // the output takes its place.
  if (!writer.Commit(error)) return Fail(error);
  // Closed apart from Unload so that the answer reaches the exit status; Unload drops what its own
  // Close answers. A module that fails to close gives status 1 although the files are written.
  const OSErr closed = plugIn.Close();
  plugIn.Unload();
  std::printf("rendered %lld samples at %d Hz to %s\n", static_cast<long long>(frames), sampleRate,
              options.output.c_str());
  return closed == 0 ? 0 : 1;
}
