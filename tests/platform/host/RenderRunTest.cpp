// The host program's render: runs of blocks between two hand-offs to the
// audio thread must keep blocks, automation and idle where a hand-off per
// block puts them, and stream every input frame through once.
#include "platform/host/program/RenderRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

// What happened, in order: blocks as the entry saw them, and the main
// thread's idle and automation, each with the position reached.
std::vector<std::string> events;
int32_t renderedBlocks = 0;

// Output j = input j; a stereo instance's second input is the first one's
// negative when fed a mono input (the window repeats channel 0).
void CopyingEntry(void* instanceRecord, void* blockContext) {
  auto* record = static_cast<SPlugInInstanceRecord*>(instanceRecord);
  auto* context = static_cast<SPlugInBlockContext*>(blockContext);
  events.push_back("block " + std::to_string(context->midiBlockPosition) + "+" + std::to_string(context->blockLength));
  ++renderedBlocks;
  for (int32_t j = 0; j < 2; ++j) record->channels[2 + j] = record->channels[j];
}

const int32_t variableFlag = 1;

struct Case {
  const char* name;
  int64_t frames;
  int32_t block;
  bool variable;
  std::vector<int64_t> automation;
  int32_t inputChannels;
};

struct Outcome {
  std::vector<std::string> events;
  std::vector<std::vector<float>> output;
  int64_t handOffs = 0;
  // The audio thread's hooks: each run of blocks between one start and one
  // end, none of them on the main thread.
  int64_t starts = 0;
  int64_t ends = 0;
  bool hooksNested = false;
  bool hookOnMainThread = false;
};

// Renders a ramp (frame k of channel c is k + c / 4) through the copying
// entry, in runs or a block per hand-off.
Outcome Render(const Case& c, bool lockStep) {
  events.clear();
  HostTestDriver::PublishedWorker worker;
  worker.entry = &CopyingEntry;
  worker.customData = &variableFlag;
  worker.inputs = 2;
  worker.outputs = 2;
  HostTestDriver::RTASRenderer renderer(worker, c.block);
  RenderRun::Plan plan;
  plan.frames = c.frames;
  plan.block = c.block;
  plan.variable = c.variable;
  plan.idlePeriod = 441;
  plan.blocksPerRun = lockStep ? 1 : 0;
  plan.channels = 2;
  plan.automation = c.automation;
  RenderRun run(renderer, plan, c.inputChannels);
  HostTestDriver::LockStepAudioThread audio;
  Outcome outcome;
  outcome.output.resize(2);
  int64_t read = 0;
  RenderRun::Steps steps;
  steps.idle = [&] { events.push_back("idle at " + std::to_string(run.Position())); };
  steps.applyPoint = [&](size_t index) {
    events.push_back("point " + std::to_string(index) + " at " + std::to_string(run.Position()));
    return true;
  };
  steps.readInput = [&](float* const* channels, int64_t frames) {
    for (int64_t k = 0; k < frames; ++k) {
      for (int32_t ch = 0; ch < c.inputChannels; ++ch) channels[ch][k] = static_cast<float>(read + k) + ch / 4.0f;
    }
    read += frames;
    return frames;
  };
  steps.writeOutput = [&](const float* const* channels, int64_t frames) {
    for (int32_t ch = 0; ch < 2; ++ch) outcome.output[ch].insert(outcome.output[ch].end(), channels[ch], channels[ch] + frames);
    return true;
  };
  const std::thread::id mainThread = std::this_thread::get_id();
  steps.audioRunStarts = [&] {
    outcome.hooksNested = outcome.hooksNested || outcome.starts != outcome.ends;
    outcome.hookOnMainThread = outcome.hookOnMainThread || std::this_thread::get_id() == mainThread;
    ++outcome.starts;
  };
  steps.audioRunEnds = [&] {
    outcome.hookOnMainThread = outcome.hookOnMainThread || std::this_thread::get_id() == mainThread;
    ++outcome.ends;
  };
  EXPECT_TRUE(run.Render(audio, steps));
  EXPECT_EQ(run.FailedBlocks(), 0);
  outcome.events = events;
  outcome.handOffs = run.HandOffs();
  return outcome;
}

TEST(RenderRun, RunsKeepBlocksAutomationAndIdleWhereABlockPerHandOffPutsThem) {
  const int64_t window = RenderRun::kWindowFrames;
  const Case cases[] = {
      {"fixed blocks, a short last one", 3 * window + 77, 32, false, {0, 5, 5, 100, 441, window + 3, 3 * window + 70}, 2},
      {"variable blocks cut at points", 2 * window + 5, 7, true, {0, 5, 5, 100, 441, window, window + 1, 2 * window + 4}, 2},
      {"blocks longer than an idle period", 3 * window, 512, true, {1000, 1000, 40000}, 2},
      {"blocks longer than the window", 5 * window + 9, window + 1000, true, {3 * window}, 2},
      {"a mono input", window + 500, 32, false, {64}, 1},
  };
  for (const Case& c : cases) {
    const Outcome lockStep = Render(c, true);
    const Outcome runs = Render(c, false);
    EXPECT_EQ(runs.events, lockStep.events) << c.name;
    EXPECT_EQ(runs.output, lockStep.output) << c.name;
    for (const Outcome* outcome : {&lockStep, &runs}) {
      EXPECT_EQ(outcome->starts, outcome->handOffs) << c.name;
      EXPECT_EQ(outcome->ends, outcome->handOffs) << c.name;
      EXPECT_FALSE(outcome->hooksNested) << c.name;
      EXPECT_FALSE(outcome->hookOnMainThread) << c.name;
    }
    // Fewer hand-offs unless every block fills an idle period by itself.
    if (c.block < 441) {
      EXPECT_LT(runs.handOffs * 4, lockStep.handOffs) << c.name;
    } else {
      EXPECT_EQ(runs.handOffs, lockStep.handOffs) << c.name;
    }
    // Every input frame comes out once, in order; a mono input feeds both.
    ASSERT_EQ(runs.output[0].size(), static_cast<size_t>(c.frames)) << c.name;
    for (int64_t k : {int64_t{0}, c.frames / 2, c.frames - 1}) {
      EXPECT_EQ(runs.output[0][k], static_cast<float>(k)) << c.name << " frame " << k;
      EXPECT_EQ(runs.output[1][k], static_cast<float>(k) + (c.inputChannels > 1 ? 0.25f : 0.0f)) << c.name;
    }
  }
}

TEST(RenderRun, TheIdleFollowsTheBlockThatFillsItsPeriodAndPointsComeBeforeTheirBlock) {
  const Outcome outcome = Render({"fixed", 960, 32, false, {40, 448}, 2}, false);
  const std::vector<std::string> expected = {"block 0+32", "point 0 at 32", "block 32+32"};
  ASSERT_GE(outcome.events.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(outcome.events.begin(), outcome.events.begin() + 3), expected);
  // 14 blocks reach 448 >= 441: the idle, then the point at 448.
  const auto idle = std::find(outcome.events.begin(), outcome.events.end(), "idle at 448");
  ASSERT_NE(idle, outcome.events.end());
  EXPECT_EQ(*(idle - 1), "block 416+32");
  EXPECT_EQ(*(idle + 1), "point 1 at 448");
}

}  // namespace
