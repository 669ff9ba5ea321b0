// Member filters run in series. The first member that produces output reads
// the block's input and writes the block's outputs; every later member works
// on the outputs in place. A member without outputs (an analyser) placed
// before it sees the block's input; a first producing member with fewer
// outputs than the chain leaves the other output channels holding the
// input.
//
// On a silent block each member takes its silent path, until one answers
// that it still sounds (its tail): the members after it process the outputs
// in place as audio.
//
// Latency and tail length are the members' sums. The chain keeps no state
// of its own between blocks; processing allocates nothing.
#pragma once

#include "dsp/composite/AggregateFilter.h"

namespace Pollux {
namespace Audio {
namespace DSP {

class CFilterChain : public CAggregateFilter {
 public:
  // Room for memberCapacity members (see CAggregateFilter).
  explicit CFilterChain(int memberCapacity = 4);
  // The members cloned with everything else (CAggregateFilter).
  CFilterChain(const CFilterChain& other);
  ~CFilterChain() override;

  IFilter* Clone() const override { return new CFilterChain(*this); }
  int GetTailLength() const override;
  int GetLatency() const override;
  void Process(const CProcessBlock& block) override;
  // True when any member processed the block as audio.
  bool ProcessSilentInput(const CProcessBlock& block) override;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
