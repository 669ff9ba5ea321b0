// The host program's render on its audio thread: the blocks from one
// hand-off to the next, rendered out of a window of the streamed input into
// a window of the output. The main thread applies automation, runs the idle
// and moves the window between runs; a run stops before any block that one
// of them must come before, so the blocks, automation and idle keep the
// places a hand-off per block gives them.
#pragma once

#include "hostdriver/Render.h"

#include <cstdint>
#include <functional>
#include <vector>

class RenderRun {
 public:
  struct Plan {
    int64_t frames = 0;       // of the whole input
    int32_t block = 32;       // the block length asked for
    bool variable = false;    // blocks may be shorter than `block` (else the last one is rendered whole)
    int64_t idlePeriod = 1;   // the main thread's idle comes after the block that fills this much audio
    int64_t blocksPerRun = 0; // at most this many blocks per hand-off; 0 for no limit
  int32_t channels = 2;     // the instance's channels the input feeds: 1 mono, 2 stereo
    std::vector<int64_t> automation;  // the points' positions, in order
  };

  // Frames the window keeps beyond one block.
  static constexpr int64_t kWindowFrames = 16384;

  // `inputChannels` (1 or more) window buffers are made for the input: the
  // instance's inputs below plan.channels read them, channel c window channel
  // min(c, inputChannels - 1); its other inputs are silent.
  RenderRun(HostTestDriver::RTASRenderer& renderer, Plan plan, int32_t inputChannels);
  RenderRun(const RenderRun&) = delete;
  RenderRun& operator=(const RenderRun&) = delete;

  // What the main thread does between runs. Each answers false to end the
  // render (Render then answers false too).
  struct Steps {
    std::function<void()> idle;
    // Applies automation point `index` (in plan order).
    std::function<bool(size_t index)> applyPoint;
    // Puts the next `frames` input frames into the window channels;
    // answers how many came (fewer ends the input).
    std::function<int64_t(float* const* channels, int64_t frames)> readInput;
    // Takes `frames` rendered frames of every output channel.
    std::function<bool(const float* const* channels, int64_t frames)> writeOutput;
    // After each run, with the position reached (may be empty).
    std::function<void(int64_t position)> progress;
    // On the audio thread, before and after each run of blocks (each may be
    // empty): what the audio thread does there, such as its allocations.
    std::function<void()> audioRunStarts;
    std::function<void()> audioRunEnds;
  };
  // The whole render: runs of blocks handed to `audio`, and between them the
  // idle after the block that made it due, then the automation points due
  // before the next block, then the window's move when the next block does
  // not fit. The last output is written at the end; the idle that follows a
  // render is the caller's.
  bool Render(HostTestDriver::LockStepAudioThread& audio, const Steps& steps);
  // Hand-offs to the audio thread so far.
  int64_t HandOffs() const { return handOffs_; }
  // Samples rendered so far.
  int64_t Position() const { return position_; }

  // Blocks left on the fallback buffer.
  int64_t FailedBlocks() const { return failedBlocks_; }

 private:
  // Main thread, between runs.
  bool Finished() const { return position_ >= plan_.frames; }
  // Whether the idle is due (and, with TakeIdle, counts from here again).
  bool IdleDue() const { return sinceIdle_ >= plan_.idlePeriod; }
  void TakeIdle() { sinceIdle_ = 0; }
  // Whether the next automation point applies before the next block; the
  // caller applies it and calls TakeAutomationPoint.
  bool AutomationDue() const;
  void TakeAutomationPoint() { ++nextPoint_; }

  // Whether the window must move before the next block: the rendered output
  // goes out (WindowOutput, OutputFrames) and more input comes in.
  bool WindowFull() const;
  // The rendered output not yet taken, from the window's start.
  const float* const* WindowOutput() const { return outputPointers_.data(); }
  int64_t OutputFrames() const { return position_ - windowStart_; }
  // Drops the output taken, keeps the input not yet rendered and answers
  // where the next `*frames` input frames go (per window channel).
  float* const* MoveWindow(int64_t* frames);
  // After MoveWindow: that many frames came in (fewer than offered ends the
  // input there).
  void InputArrived(int64_t frames, bool endOfInput);

  // Render's runs, with steps_ set.
  bool RenderRuns(HostTestDriver::LockStepAudioThread& audio, const Steps& steps);

  // The audio thread's job for HostTestDriver::LockStepAudioThread::Run:
  // renders blocks until one must wait for the main thread.
  static void Run(void* context);
  void RenderBlocks();

  HostTestDriver::RTASRenderer& renderer_;
  Plan plan_;
  // The steps of the render under way, for the audio thread's hooks.
  const Steps* steps_ = nullptr;
  int64_t capacity_;
  std::vector<std::vector<float>> inputs_;
  std::vector<std::vector<float>> outputs_;
  std::vector<float*> inputPointers_;
  std::vector<float*> outputPointers_;
  int64_t windowStart_ = 0;
  int64_t windowFilled_ = 0;  // input frames held from windowStart_
  int64_t position_ = 0;
  int64_t sinceIdle_ = 0;
  size_t nextPoint_ = 0;
  int64_t failedBlocks_ = 0;
  int64_t handOffs_ = 0;
  // The block's channel pointers, as the renderer takes them.
  std::vector<const float*> blockInputs_;
  std::vector<float*> blockOutputs_;
};
