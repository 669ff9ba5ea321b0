#include "dsp/composite/FilterChain.h"

#include <cstdint>
#include <limits>

#include "dsp/streams/AudioStreamFunctions.h"

namespace Pollux {
namespace Audio {
namespace DSP {

namespace {

int OutputCount(const IProcessInfo* info) { return info != nullptr ? info->GetOutputs().GetCount() : 0; }

// A sum that stops at the largest int rather than overflowing.
int SaturatedSum(std::int64_t sum) {
  const std::int64_t largest = std::numeric_limits<int>::max();
  return int(sum < largest ? sum : largest);
}

// Runs one member on block with its share of the block's variations, on the
// silent path or as audio; the member's answer on the silent path.
bool RunMember(CAggregateFilter::CFilterItem& item, CProcessBlock block,
               const IConstFilterPropertiesVariations* variations, CFilterPropertiesVariations& memberVariations,
               bool silent) {
  block.variations = nullptr;
  if (variations != nullptr) {
    item.BuildVariations(*variations, memberVariations);
    block.variations = &memberVariations;
  }
  bool sounding = false;
  if (silent)
    sounding = item.ProcessSilentInput(block);
  else
    item.Process(block);
  if (variations != nullptr) memberVariations.ReleaseValues();
  return sounding;
}

// The block's inputs into its outputs, for a first producing member that
// writes fewer channels than the chain has.
void CopyInputsToOutputs(const CProcessBlock& block) {
  if (block.inputs != nullptr && block.outputs != nullptr) CopyStreams(*block.inputs, *block.outputs, block.sampleCount);
}

}  // namespace

CFilterChain::CFilterChain(int memberCapacity) : CAggregateFilter(memberCapacity) {}

CFilterChain::CFilterChain(const CFilterChain& other) : IFilter(), CAggregateFilter(other) {}

CFilterChain::~CFilterChain() {}

int CFilterChain::GetTailLength() const {
  std::int64_t sum = 0;
  for (int m = 0; m < GetMemberCount(); ++m) {
    const IFilter* filter = GetMember(m).GetFilter();
    if (filter != nullptr && filter->GetTailLength() > 0) sum += filter->GetTailLength();
  }
  return SaturatedSum(sum);
}

int CFilterChain::GetLatency() const {
  std::int64_t sum = 0;
  for (int m = 0; m < GetMemberCount(); ++m) {
    const IFilter* filter = GetMember(m).GetFilter();
    if (filter != nullptr && filter->GetLatency() > 0) sum += filter->GetLatency();
  }
  return SaturatedSum(sum);
}

void CFilterChain::Process(const CProcessBlock& block) {
  const int chainOutputs = OutputCount(GetProcessInfo());
  bool started = false;
  for (int m = 0; m < GetMemberCount(); ++m) {
    CFilterItem& item = GetMember(m);
    const IFilter* filter = item.GetFilter();
    if (filter == nullptr) continue;
    CProcessBlock memberBlock = block;
    memberBlock.inputs = block.outputs;
    if (!started) {
      const int outputs = OutputCount(filter->GetProcessInfo());
      if (outputs > 0 && outputs < chainOutputs) {
        CopyInputsToOutputs(block);
      } else {
        memberBlock.inputs = block.inputs;
      }
      started = outputs > 0;
    }
    RunMember(item, memberBlock, block.variations, GetMemberVariations(), false);
  }
}

bool CFilterChain::ProcessSilentInput(const CProcessBlock& block) {
  const int chainOutputs = OutputCount(GetProcessInfo());
  bool started = false;
  bool sounding = false;
  for (int m = 0; m < GetMemberCount(); ++m) {
    CFilterItem& item = GetMember(m);
    const IFilter* filter = item.GetFilter();
    if (filter == nullptr) continue;
    if (sounding) {
      CProcessBlock inPlace = block;
      inPlace.inputs = block.outputs;
      RunMember(item, inPlace, block.variations, GetMemberVariations(), false);
      continue;
    }
    if (!started) {
      // As on the audio path, the channels a narrower first producer leaves
      // hold the (silent) input rather than what the buffers held before.
      const int outputs = OutputCount(filter->GetProcessInfo());
      if (outputs > 0 && outputs < chainOutputs) CopyInputsToOutputs(block);
      started = outputs > 0;
    }
    sounding = RunMember(item, block, block.variations, GetMemberVariations(), true);
  }
  return sounding;
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
