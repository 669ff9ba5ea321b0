// A long run of a multiband filter of stereo mixer channels (four
// parameters per band, seven bands) for allocation tests: blocks of 64
// frames of a stereo signal where, in every 400 blocks, the band count
// drops to 3 and returns, band 3 is muted, band 5 soloed and both released,
// band 6's bypass and crossover 4's slope flip, blocks 200 ... 299 are
// silent, and every seventh block ramps "Freq 2-3"; outputs are updated
// and synced every 1,024 frames. The owner adds its own changes and ramps
// through the two hooks. The constructor sets seven bands and runs every
// path once, so that a counter made after it sees only the run.
#pragma once

#include <cmath>
#include <functional>

#include "dsp/streams/EmptyStreams.h"
#include "tests/dsp/support/ScopeTestSupport.h"

namespace TestSupport {

class CMultibandWorkout {
 public:
  enum { kBypass = 0, kMute = 1, kSolo = 2 };
  static int Switch(int band, int which) { return band * 9 + 1 + which; }
  static int Freq(int crossover) { return crossover * 9 + 8; }
  static int Slope(int crossover) { return (crossover + 1) * 9; }

  static constexpr int kBlock = 64;

  // The filter initialised for blocks of kBlock frames.
  explicit CMultibandWorkout(Pollux::Audio::DSP::IFilter& filter)
      : m_filter(filter), m_variations(filter), m_in(2, kBlock), m_out(2, kBlock), m_silence(2, kBlock) {
    Pollux::Audio::DSP::CopyFilterProperties(m_values, filter);
    for (int i = 0; i < kBlock; ++i) {
      m_in.At(0, i) = float(std::sin(0.05 * i));
      m_in.At(1, i) = float(std::cos(0.3 * i));
    }
    Change(0, 7.0);
    m_filter.Process(MakeBlock(&m_in.Streams(), &m_out.Streams(), kBlock));
    m_filter.UpdateOutputs();
    m_filter.SyncOutputs();
  }

  // One input value, only its flag set, now and as the ramps' start.
  void Change(int index, double value) {
    m_values.ClearChanges();
    m_values.GetParamsValues().SetValue(index, value);
    m_values.GetChanges(Pollux::Audio::DSP::kParamsGroup).GetAt(index)->SetDirty();
    m_filter.UpdateInputs(m_values);
    m_variations.SetStart(index, value);
  }

  // Called before block n runs, to change more values.
  std::function<void(int n)> extraChanges;
  // Called for a ramped block, to ramp more values.
  std::function<void(CBlockVariations& variations)> extraRamps;

  void Run(int blocks) {
    double freq = 400.0;
    for (int n = 0; n < blocks; ++n) {
      const bool first = n % 800 < 400;
      switch (n % 400) {
        case 10: Change(0, 3.0); break;
        case 20: Change(0, 7.0); break;
        case 30: Change(Switch(2, kMute), 1.0); break;
        case 40: Change(Switch(4, kSolo), 1.0); break;
        case 50: Change(Switch(2, kMute), 0.0); break;
        case 60: Change(Switch(4, kSolo), 0.0); break;
        case 70: Change(Switch(5, kBypass), first ? 1.0 : 0.0); break;
        case 80: Change(Slope(3), first ? 16.0 : 2.0); break;
        default: break;
      }
      if (extraChanges) extraChanges(n);
      if (n % 400 >= 200 && n % 400 < 300) {
        m_filter.ProcessSilentInput(MakeBlock(&m_silence, &m_out.Streams(), kBlock));
      } else if (n % 7 == 0) {
        freq = freq > 1000.0 ? 300.0 : freq * 1.1;
        m_variations.Change(Freq(1), freq);
        if (extraRamps) extraRamps(m_variations);
        m_filter.Process(MakeBlock(&m_in.Streams(), &m_out.Streams(), kBlock, &m_variations.Prepare(kBlock)));
        m_variations.Flip();
      } else {
        m_filter.Process(MakeBlock(&m_in.Streams(), &m_out.Streams(), kBlock));
      }
      if (n % (1024 / kBlock) == 0) {
        m_filter.UpdateOutputs();
        m_filter.SyncOutputs();
      }
    }
    m_filter.Reset();
  }

 private:
  Pollux::Audio::DSP::IFilter& m_filter;
  Pollux::Audio::DSP::CFilterProperties m_values;
  CBlockVariations m_variations;
  CChannelBuffers m_in, m_out;
  Pollux::Audio::DSP::CEmptyStreams m_silence;
};

}  // namespace TestSupport
