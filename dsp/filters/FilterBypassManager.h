// Switches a filter in and out of the signal path without clicks, keeping
// the output time-aligned. Every host block reaches the filter through it.
//
// The dry signal that replaces the filter's output is delayed by the
// filter's latency. Switching runs two crossfade phases of 1 / |increment|
// samples each:
//   activating  InputFade (the filter's input rises from silence while the
//               output stays dry), then OutputCrossfade (the output moves
//               from dry to processed);
//   bypassing   OutputCrossfade (processed to dry), then InputFade (the
//               filter's input falls to silence, the output dry).
// Reversing the switch during a phase runs that phase back from where it
// is. A filter without latency switches at once, with no fade.
//
// A silent host block goes through ProcessSilentInput, which gives the
// filter its own silent path.
//
// Initialize sizes the scratch streams and the dry delay lines for the
// host's largest block, or for kDefaultBlockCapacity samples when the host
// gives none; when a block is longer and the manager needs them, it is
// processed in parts of that size (the block's variations going with the
// last part). Nothing on the audio path allocates, locks or waits.
//
// All calls come from the audio thread, or from the plug-in shell while it
// re-initialises the filter (Initialize, then SetFadeTime).
#pragma once

#include "core/containers/DynamicCollection.h"
#include "core/objects/Holder.h"
#include "dsp/streams/AudioStreamsSlice.h"
#include "dsp/streams/DynamicAudioStream.h"
#include "dsp/filters/Filter.h"

namespace Pollux {
namespace Audio {
namespace DSP {

enum EBypassFadeState {
  // The filter runs on its input faded between silence and the real input;
  // the output is the delayed dry signal.
  InputFade = 0,
  // The filter runs on the real input; the output is crossfaded between the
  // delayed dry signal and the filter's output.
  OutputCrossfade = 1,
  // No fade: an active filter processes the block directly; a bypassed one
  // runs its silent path and the output is the delayed dry signal.
  Steady = 2
};

typedef CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream> CDynamicAudioStreams;

class CFilterBypassManagerBase {
 public:
  static constexpr int kDefaultBlockCapacity = 2048;
  static constexpr int kMaxBlockCapacity = 65536;

  // The work streams are scratch buffers kept by the owner (not owned).
  explicit CFilterBypassManagerBase(CDynamicAudioStreams* workStreams);
  virtual ~CFilterBypassManagerBase();

  // Binds the filter (not owned; may be null) at a sample rate; a largest
  // block of -1 or 0 means the host gives none. Reads the filter's latency
  // and configuration, sizes the buffers, silences the delay lines and ends
  // any fade.
  void Initialize(IFilter* filter, double sampleRate, int maxBlockSize);
  // The length of each fade phase; call it after Initialize.
  void SetFadeTime(double milliseconds);
  // True takes the filter out of the signal path.
  void SetBypass(bool bypass);
  // Ends any fade at once.
  void ResetFade();

  // Without a filter nothing happens (the outputs are left untouched).
  void Process(const CProcessBlock& block);
  // The filter's answer (false without a filter).
  bool ProcessSilentInput(const CProcessBlock& block);

  // The block's dry signal: the inputs themselves without latency, else the
  // delay lines, each its input delayed by the latency. n must not exceed
  // the block capacity.
  const Containers::IConstVector<IAudioStream>& DelayDrySignal(const Containers::IConstVector<IAudioStream>& inputs,
                                                               int n);

  EBypassFadeState GetState() const { return m_state; }
  float GetGain() const { return m_gain; }
  float GetIncrement() const { return m_increment; }
  bool IsActive() const { return m_active; }
  IFilter* GetFilter() const { return m_filter; }
  double GetSampleRate() const { return m_sampleRate; }
  int GetLatency() const { return m_latency; }
  // The longest part a block is processed in.
  int GetBlockCapacity() const { return m_capacity; }

 protected:
  // Every field copied, the delay lines with their samples; the work streams
  // are the given ones.
  CFilterBypassManagerBase(const CFilterBypassManagerBase& other, CDynamicAudioStreams* workStreams);
  void CopyStateFrom(const CFilterBypassManagerBase& other);

 private:
  CFilterBypassManagerBase(const CFilterBypassManagerBase&) = delete;
  CFilterBypassManagerBase& operator=(const CFilterBypassManagerBase&) = delete;

  int InputCount() const;
  int OutputCount() const;
  // Whether a block needs the scratch streams or the delay lines.
  bool NeedsBuffers() const { return m_latency > 0 || m_state != Steady || !m_active; }
  void SizeWorkStreams(int count, int n);
  // Process or ProcessSilentInput of the filter on one part of a block.
  void ProcessPart(const CProcessBlock& block);
  bool ProcessSilentPart(const CProcessBlock& block);
  // Runs part(block) over parts of at most the capacity when the block is
  // longer and buffers are needed; ORs the results.
  template <class Part>
  bool InParts(const CProcessBlock& block, Part part);

  CDynamicAudioStreams* m_work;
  double m_sampleRate = 0.0;
  EBypassFadeState m_state = Steady;
  float m_gain = 0.0f;
  float m_increment = 0.0f;
  bool m_active = true;
  IFilter* m_filter = nullptr;
  CDynamicAudioStreams m_dryLines;
  int m_latency = 0;
  int m_capacity = 0;
  CAudioStreamsSlice m_inputPart;
  CAudioStreamsSlice m_outputPart;
};

// The manager with its own work streams.
class CFilterBypassManager : public Core::THolder<CDynamicAudioStreams>, public CFilterBypassManagerBase {
 public:
  CFilterBypassManager();
  // A copy of every field, the delay lines with their samples, and work
  // streams of the same sizes.
  CFilterBypassManager(const CFilterBypassManager& other);
  CFilterBypassManager& operator=(const CFilterBypassManager& other);
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
