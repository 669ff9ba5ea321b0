// One block as the host program's audio thread renders it, with the count of
// heap allocations the render made on that thread.
#pragma once

#include "hostdriver/Render.h"
#include "platform/host/allocations/AllocationCounter.h"

struct AudioBlockJob {
  HostTestDriver::RTASRenderer* renderer = nullptr;
  const float* inputs[HostTestDriver::RTASRenderer::kMaximumChannels] = {};
  float* outputs[HostTestDriver::RTASRenderer::kMaximumChannels] = {};
  int32_t inputCount = 0;
  int32_t outputCount = 0;
  int32_t length = 0;
  bool rendered = false;
  int64_t allocations = 0;

  // The job for HostTestDriver::LockStepAudioThread::Run.
  static void Run(void* context) {
    auto* job = static_cast<AudioBlockJob*>(context);
    TestSupport::CAllocationCounter counter;
    job->rendered = job->renderer->Render(job->inputs, job->inputCount, job->outputs, job->outputCount, job->length);
    job->allocations = counter.GetCount();
  }
};
