/*
 * Renders a stream in blocks through two windows of equal length, one for input and one for
 * output, that start at the same sample. RenderRuns works on the main thread: it clears whatever
 * stands before the next block, then hands RenderBlocks to the audio thread. RenderBlocks tests
 * the same conditions before each block and stops where one holds. Position, window and idle count
 * are shared between the two sides without a lock, so the main thread must touch them only between
 * runs.
 */
#include "platform/host/program/RenderRun.h"

#include <algorithm>
#include <utility>

RenderRun::RenderRun(HostTestDriver::RTASRenderer& renderer, Plan plan, int32_t inputChannels)
    : renderer_(renderer), plan_(std::move(plan)) {
  plan_.block = std::max(plan_.block, 1);
  // The extra block leaves room for a last block rendered whole: a block of 32 gives 16416 frames.
  capacity_ = kWindowFrames + plan_.block;
  const int32_t windowChannels = std::max(inputChannels, 1);
  inputs_.assign(static_cast<size_t>(windowChannels), std::vector<float>(static_cast<size_t>(capacity_), 0.0f));
  outputs_.assign(static_cast<size_t>(renderer_.OutputChannels()),
                  std::vector<float>(static_cast<size_t>(capacity_), 0.0f));
  // These pointers hold because the buffers are never resized after this.
  for (auto& channel : inputs_) inputPointers_.push_back(channel.data());
  for (auto& channel : outputs_) outputPointers_.push_back(channel.data());
  blockInputs_.assign(static_cast<size_t>(renderer_.InputChannels()), nullptr);
  blockOutputs_.assign(static_cast<size_t>(renderer_.OutputChannels()), nullptr);
}

bool RenderRun::AutomationDue() const {
  // Variable blocks are cut at a point, so it is due only when reached. Fixed blocks take it at
  // their start: at position 64 with blocks of 32, any point up to 95 is due.
  return nextPoint_ < plan_.automation.size() &&
         plan_.automation[nextPoint_] < position_ + (plan_.variable ? 1 : plan_.block);
}

bool RenderRun::WindowFull() const {
  // Near the end only the remaining frames must be held, but the second test still asks room for a
  // whole block. An empty window counts as full, which brings in the first input.
  const int64_t needed = std::min<int64_t>(plan_.block, plan_.frames - position_);
  return position_ + needed > windowStart_ + windowFilled_ || position_ - windowStart_ + plan_.block > capacity_;
}

float* const* RenderRun::MoveWindow(int64_t* frames) {
  const int64_t rendered = position_ - windowStart_;
  const int64_t kept = windowFilled_ - rendered;
  // Moves the unrendered input to the front; the output needs no move, as all of it was written
  // before.
  for (auto& channel : inputs_) std::copy(channel.begin() + rendered, channel.begin() + windowFilled_, channel.begin());
  windowStart_ = position_;
  windowFilled_ = kept;
  *frames = std::min(capacity_ - kept, plan_.frames - (windowStart_ + kept));
  for (size_t c = 0; c < inputs_.size(); ++c) inputPointers_[c] = inputs_[c].data() + kept;
  return inputPointers_.data();
}

void RenderRun::InputArrived(int64_t frames, bool endOfInput) {
  windowFilled_ += frames;
  // A short read fixes the real end: 600 frames held from sample 0 cut a plan of 1000 to 600.
  if (endOfInput) plan_.frames = std::min(plan_.frames, windowStart_ + windowFilled_);
}

bool RenderRun::Render(HostTestDriver::LockStepAudioThread& audio, const Steps& steps) {
  steps_ = &steps;
  const bool rendered = RenderRuns(audio, steps);
  steps_ = nullptr;
  return rendered;
}

bool RenderRun::RenderRuns(HostTestDriver::LockStepAudioThread& audio, const Steps& steps) {
  for (size_t point = 0;;) {
    // Tested before Finished, so an idle made due by the last block still runs.
    if (IdleDue()) {
      steps.idle();
      TakeIdle();
    }
    if (Finished()) break;
    for (; AutomationDue(); ++point) {
      if (!steps.applyPoint(point)) return false;
      TakeAutomationPoint();
    }
    if (WindowFull()) {
      // Must come before MoveWindow, which restarts the output at the current position.
      if (!steps.writeOutput(WindowOutput(), OutputFrames())) return false;
      int64_t wanted = 0;
      float* const* into = MoveWindow(&wanted);
      const int64_t arrived = steps.readInput(into, wanted);
      InputArrived(std::max<int64_t>(arrived, 0), arrived < wanted);
      // The read may have shown that nothing is left; the loop then ends without an empty run.
      if (Finished()) continue;
    }
    audio.Run(&RenderRun::Run, this);
    ++handOffs_;
    if (steps.progress) steps.progress(Position());
  }
  return steps.writeOutput(WindowOutput(), OutputFrames());
}

void RenderRun::Run(void* context) {
  auto* run = static_cast<RenderRun*>(context);
  if (run->steps_->audioRunStarts) run->steps_->audioRunStarts();
  run->RenderBlocks();
  if (run->steps_->audioRunEnds) run->steps_->audioRunEnds();
}

void RenderRun::RenderBlocks() {
  const int32_t taken = std::min<int32_t>(renderer_.InputChannels(), plan_.channels);
  const int32_t windowChannels = static_cast<int32_t>(inputs_.size());
  for (int64_t blocks = 0; position_ < plan_.frames; ++blocks) {
    if ((plan_.blocksPerRun > 0 && blocks >= plan_.blocksPerRun) || IdleDue() || AutomationDue() || WindowFull()) {
      break;
    }
    int64_t length = std::min<int64_t>(plan_.block, plan_.frames - position_);
    if (plan_.variable && nextPoint_ < plan_.automation.size()) {
      // A point at 50 cuts a block of 64 from 0 to 50 samples. The length stays above 0, since a
      // point already reached would have stopped the loop.
      length = std::min(length, plan_.automation[nextPoint_] - position_);
    }
    // The last short block of a fixed-length engine is rendered whole, on
    // silence past the end.
    const int32_t blockLength = plan_.variable ? static_cast<int32_t>(length) : plan_.block;
    const int64_t offset = position_ - windowStart_;
    // With 1000 frames in blocks of 32 the last block has 8 frames and 24 of silence, which clears
    // older input left in the window.
    if (blockLength > length) {
      for (auto& channel : inputs_) {
        std::fill(channel.begin() + offset + length, channel.begin() + offset + blockLength, 0.0f);
      }
    }
    for (int32_t c = 0; c < taken; ++c) blockInputs_[c] = inputs_[std::min(c, windowChannels - 1)].data() + offset;
    for (size_t c = 0; c < outputs_.size(); ++c) blockOutputs_[c] = outputs_[c].data() + offset;
    if (!renderer_.Render(blockInputs_.data(), static_cast<int32_t>(blockInputs_.size()), blockOutputs_.data(),
                          static_cast<int32_t>(blockOutputs_.size()), blockLength)) {
      ++failedBlocks_;
    }
    // Moves on by the real length, so padding is never written out, and a failed block keeps its
    // place in time.
    position_ += length;
    sinceIdle_ += length;
  }
}
