/*
 * Switches a filter between active and bypassed by fading around it while it keeps running.
 * Initialize reads the filter's latency and channel counts and sizes the buffers; SetFadeTime
 * needs the rate and latency it stores. SetBypass starts or reverses a fade, and the processing
 * calls cut long blocks to the buffer capacity and advance it. Turning on runs InputFade, then
 * OutputCrossfade, then Steady; turning off runs the two fades in the opposite order. The sign of
 * m_increment gives the direction. The dry signal is delayed by the filter's latency to line up
 * with the processed one.
 */
#include "dsp/filters/FilterBypassManager.h"

#include <cmath>
#include <cstring>

#include "dsp/streams/AudioStreamFunctions.h"
#include "dsp/streams/EmptyStreams.h"

namespace Pollux {
namespace Audio {
namespace DSP {

namespace {

int Smallest(int a, int b) { return a < b ? a : b; }

// CrossfadeStreams, whose fade position also moves when no channel takes
// part (a filter without outputs), so that a fade always ends.
bool Crossfade(const Containers::IConstVector<IAudioStream>& a, const Containers::IConstVector<IAudioStream>& b,
               Containers::IVector<IAudioStream>& out, int n, float& gain, float increment) {
  if (Smallest(Smallest(a.GetCount(), b.GetCount()), out.GetCount()) > 0)
    return CrossfadeStreams(a, b, out, n, gain, increment);
  // With a step of 1/480 and blocks of 128 samples, a fade from 0 returns true three times; the
  // fourth block clamps the gain to 1 and returns false.
  for (int i = 0; i < n; ++i) {
    const double g = double(gain) + increment;
    gain = float(g < 0.0 ? 0.0 : g > 1.0 ? 1.0 : g);
  }
  return gain > 0.0f && gain < 1.0f;
}

// The block's outputs, or the given empty list when it has none.
Containers::IVector<IAudioStream>& OutputsOr(const CProcessBlock& block, CEmptyStreams& none) {
  if (block.outputs != nullptr) return *block.outputs;
  return none;
}

}  // namespace

CFilterBypassManagerBase::CFilterBypassManagerBase(CDynamicAudioStreams* workStreams) : m_work(workStreams) {}

CFilterBypassManagerBase::CFilterBypassManagerBase(const CFilterBypassManagerBase& other,
                                                   CDynamicAudioStreams* workStreams)
    : m_work(workStreams) {
  CopyStateFrom(other);
}

CFilterBypassManagerBase::~CFilterBypassManagerBase() {}

// Copies the filter pointer, not the filter, so both managers refer to the same filter until
// Initialize gives this one another. m_work is left out because it must keep pointing at this
// object's own streams.
void CFilterBypassManagerBase::CopyStateFrom(const CFilterBypassManagerBase& other) {
  m_sampleRate = other.m_sampleRate;
  m_state = other.m_state;
  m_gain = other.m_gain;
  m_increment = other.m_increment;
  m_active = other.m_active;
  m_filter = other.m_filter;
  m_dryLines = other.m_dryLines;
  m_latency = other.m_latency;
  m_capacity = other.m_capacity;
  m_inputPart = other.m_inputPart;
  m_outputPart = other.m_outputPart;
}

// A missing filter or configuration counts as zero channels.
int CFilterBypassManagerBase::InputCount() const {
  const IIOConfiguration* configuration = m_filter != nullptr ? m_filter->GetCurrentIOConfiguration() : nullptr;
  return configuration != nullptr ? configuration->GetInputs().GetCount() : 0;
}

int CFilterBypassManagerBase::OutputCount() const {
  const IIOConfiguration* configuration = m_filter != nullptr ? m_filter->GetCurrentIOConfiguration() : nullptr;
  return configuration != nullptr ? configuration->GetOutputs().GetCount() : 0;
}

// The filter must already be initialised, because its latency and current configuration are read
// here. The latency is stored, so a filter whose latency or channel layout changes needs another
// call.
void CFilterBypassManagerBase::Initialize(IFilter* filter, double sampleRate, int maxBlockSize) {
  m_filter = filter;
  m_sampleRate = sampleRate;
  m_latency = filter != nullptr && filter->GetLatency() > 0 ? filter->GetLatency() : 0;
  const int inputs = InputCount();
  const int outputs = OutputCount();
  m_capacity = maxBlockSize >= 1 ? Smallest(maxBlockSize, kMaxBlockCapacity) : kDefaultBlockCapacity;

  m_work->SetCount(inputs > outputs ? inputs : outputs);
  for (int i = 0; i < m_work->GetCount(); ++i) m_work->GetItem(i).SetLength(m_capacity, true);
  m_dryLines.SetCount(m_latency > 0 ? inputs : 0);
  for (int i = 0; i < m_dryLines.GetCount(); ++i) {
    CDynamicAudioStream& line = m_dryLines.GetItem(i);
    // Each line holds the last m_latency input samples followed by one block. Cleared lines make
    // the dry signal start with m_latency samples of silence.
    line.SetLength(m_capacity + m_latency, true);
    std::memset(line.GetData(), 0, sizeof(float) * std::size_t(line.GetLength()));
  }
  m_inputPart.SetCapacity(inputs);
  m_outputPart.SetCapacity(outputs);
  ResetFade();
}

void CFilterBypassManagerBase::SetFadeTime(double milliseconds) {
  if (m_sampleRate > 0.0 && milliseconds > 0.0) {
    const float perSample = float(1.0 / (m_sampleRate * milliseconds * double(0.001f)));
    const float perLatency = m_latency >= 1 ? 1.0f / float(m_latency) : 0.0f;
    // The smaller step wins, so a fade lasts at least as long as the latency: 10 ms at 48000 Hz is
    // 480 samples, but a latency of 1024 stretches it to 1024. Without latency the step is 0 and
    // SetBypass switches at once.
    m_increment = perSample >= perLatency ? perLatency : perSample;
  } else {
    m_increment = 0.0f;
    m_state = Steady;
  }
  // Keeps the sign rule: positive while active, negative while bypassed.
  if (!m_active) m_increment = -m_increment;
}

void CFilterBypassManagerBase::SetBypass(bool bypass) {
  if (m_active == !bypass) return;
  m_active = !bypass;
  m_increment = -m_increment;
  // During a fade the flipped sign is enough: the fade turns back from its current gain, without a
  // restart. With a zero step there is nothing to run and the state stays Steady.
  if (m_increment == 0.0f || m_state != Steady) return;
  if (m_active) {
    m_state = InputFade;
    m_gain = 0.0f;
    m_increment = std::fabs(m_increment);
  } else {
    m_state = OutputCrossfade;
    m_gain = 1.0f;
    m_increment = -std::fabs(m_increment);
  }
}

void CFilterBypassManagerBase::ResetFade() {
  m_state = Steady;
  m_gain = m_active ? 1.0f : 0.0f;
}

// Returns streams whose first n samples are the input delayed by m_latency; without latency these
// are the inputs themselves, so a caller must not overwrite them before reading the result.
const Containers::IConstVector<IAudioStream>& CFilterBypassManagerBase::DelayDrySignal(
    const Containers::IConstVector<IAudioStream>& inputs, int n) {
  if (m_latency < 1) return inputs;
  const int latency = m_latency;
  for (int i = 0; i < m_dryLines.GetCount(); ++i) {
    CDynamicAudioStream& line = m_dryLines.GetItem(i);
    const int length = line.GetLength();
    // Moves the newest samples to the front as history. With a latency of 4 after a block of 3,
    // the length is 7: samples 3 to 6 move to 0 to 3 and the new block is written from 4. The
    // ranges can overlap, hence memmove.
    if (length >= latency)
      std::memmove(line.GetData(), line.GetData() + (length - latency), sizeof(float) * std::size_t(latency));
    line.SetLength(n + latency, false);
    float* target = line.GetData() + latency;
    if (i < inputs.GetCount() && inputs.GetAt(i)->GetData() != nullptr) {
      const IAudioStream& input = *inputs.GetAt(i);
      const float* source = input.GetData();
      const long stride = input.GetStride();
      for (int j = 0; j < n; ++j) target[j] = source[j * stride];
    } else {
      for (int j = 0; j < n; ++j) target[j] = 0.0f;
    }
  }
  return m_dryLines;
}

void CFilterBypassManagerBase::SizeWorkStreams(int count, int n) {
  // Within the storage sized by Initialize: neither call reallocates.
  m_work->GetVector().SetSize(count, false);
  for (int i = 0; i < count; ++i) m_work->GetItem(i).SetLength(n, false);
}

// Runs part on pieces of at most m_capacity samples when the work streams or delay lines are
// needed, and returns true when at least one piece did.
template <class Part>
bool CFilterBypassManagerBase::InParts(const CProcessBlock& block, Part part) {
  const int n = block.sampleCount;
  if (n <= m_capacity || !NeedsBuffers()) return part(block);
  bool result = false;
  for (int start = 0; start < n; start += m_capacity) {
    const int length = Smallest(m_capacity, n - start);
    CProcessBlock piece = block;
    piece.sampleCount = length;
    // Only the last piece carries the parameter changes. With a capacity of 512, a block of 1000
    // becomes 512 samples without them and 488 with them.
    piece.variations = start + length >= n ? block.variations : nullptr;
    if (block.inputs != nullptr) {
      m_inputPart.Select(*block.inputs, start, length);
      piece.inputs = &m_inputPart;
    }
    if (block.outputs != nullptr) {
      m_outputPart.Select(*block.outputs, start, length);
      piece.outputs = &m_outputPart;
    }
    if (part(piece)) result = true;
  }
  return result;
}

void CFilterBypassManagerBase::Process(const CProcessBlock& block) {
  if (m_filter == nullptr) return;
  if (!NeedsBuffers()) {
    // The usual case, whatever the block's length: no fade and no dry signal
    // to keep.
    m_filter->Process(block);
    return;
  }
  InParts(block, [this](const CProcessBlock& part) {
    ProcessPart(part);
    return false;
  });
}

bool CFilterBypassManagerBase::ProcessSilentInput(const CProcessBlock& block) {
  if (m_filter == nullptr) return false;
  return InParts(block, [this](const CProcessBlock& part) { return ProcessSilentPart(part); });
}

void CFilterBypassManagerBase::ProcessPart(const CProcessBlock& block) {
  if (m_state == Steady && m_active && m_latency < 1) {
    // The usual case: no fade and no dry signal to keep.
    m_filter->Process(block);
    return;
  }
  const int n = block.sampleCount > 0 ? block.sampleCount : 0;
  const int inputs = InputCount();
  const int outputs = OutputCount();
  CEmptyStreams silence(inputs, n);
  CEmptyStreams none(0, 0);
  const Containers::IConstVector<IAudioStream>* inputList = block.inputs;
  if (inputList == nullptr) inputList = &silence;
  const Containers::IConstVector<IAudioStream>& in = *inputList;
  Containers::IVector<IAudioStream>& out = OutputsOr(block, none);
  // Must run for each piece, even while the filter is steadily active, or the delay lines would
  // miss samples when a bypass starts.
  const Containers::IConstVector<IAudioStream>& dry = DelayDrySignal(in, n);

  switch (m_state) {
    case InputFade: {
      // The work streams serve as both input and output of the filter here, so they take the
      // larger channel count.
      SizeWorkStreams(inputs > outputs ? inputs : outputs, n);
      const bool running = Crossfade(silence, in, *m_work, n, m_gain, m_increment);
      CProcessBlock faded = block;
      faded.inputs = m_work;
      faded.outputs = m_work;
      m_filter->Process(faded);
      if (!running) {
        // Going down, the filter's input is now silent and the bypass is complete. Going up, the
        // input has reached full level, so the output can start to move from dry to processed.
        if (m_increment < 0.0f) {
          m_state = Steady;
        } else {
          m_state = OutputCrossfade;
          m_gain = 0.0f;
        }
      }
      CopyStreams(dry, out, n);
      break;
    }
    case OutputCrossfade: {
      SizeWorkStreams(outputs, n);
      CProcessBlock processed = block;
      // The filter writes to the work streams because the dry signal is still needed for the
      // crossfade.
      processed.outputs = m_work;
      m_filter->Process(processed);
      if (!Crossfade(dry, *m_work, out, n, m_gain, m_increment)) {
        // Going down, the output is already dry, so the filter's input is faded out next, from
        // full gain.
        if (m_increment < 0.0f) {
          m_state = InputFade;
          m_gain = 1.0f;
        } else {
          m_state = Steady;
        }
      }
      break;
    }
    case Steady:
      if (m_active) {
        m_filter->Process(block);
      } else {
        // The bypassed filter keeps running on silent input and its output is dropped, so its time
        // goes on and its tail runs out unheard.
        SizeWorkStreams(outputs, n);
        CProcessBlock idle = block;
        idle.inputs = nullptr;
        idle.outputs = m_work;
        m_filter->ProcessSilentInput(idle);
        CopyStreams(dry, out, n);
      }
      break;
  }
}

// Handles a silent block. An input fade does not advance here, since fading silence changes
// nothing; its state and gain wait for the next block with a signal.
bool CFilterBypassManagerBase::ProcessSilentPart(const CProcessBlock& block) {
  const int n = block.sampleCount > 0 ? block.sampleCount : 0;
  const int outputs = OutputCount();
  CEmptyStreams silence(InputCount(), n);
  CEmptyStreams none(0, 0);
  Containers::IVector<IAudioStream>& out = OutputsOr(block, none);
  // The delay lines keep draining the last real input.
  const Containers::IConstVector<IAudioStream>& dry = DelayDrySignal(silence, n);

  bool result;
  if (m_state == OutputCrossfade) {
    SizeWorkStreams(outputs, n);
    CProcessBlock processed = block;
    processed.outputs = m_work;
    result = m_filter->ProcessSilentInput(processed);
    // Either way the fade ends in Steady: with a silent input there is no
    // input fade to run.
    if (!Crossfade(dry, *m_work, out, n, m_gain, m_increment)) m_state = Steady;
  } else if (m_active) {
    result = m_filter->ProcessSilentInput(block);
  } else {
    SizeWorkStreams(outputs, n);
    CProcessBlock idle = block;
    idle.outputs = m_work;
    // The result is the filter's own answer, although the output receives the delayed dry signal.
    result = m_filter->ProcessSilentInput(idle);
    CopyStreams(dry, out, n);
  }
  return result;
}

CFilterBypassManager::CFilterBypassManager() : CFilterBypassManagerBase(&m_held) {}

// Hands the base the address of the new object's own m_held; sharing the other's streams would let
// two managers write to the same buffers.
CFilterBypassManager::CFilterBypassManager(const CFilterBypassManager& other)
    : Core::THolder<CDynamicAudioStreams>(other.m_held), CFilterBypassManagerBase(other, &m_held) {}

CFilterBypassManager& CFilterBypassManager::operator=(const CFilterBypassManager& other) {
  if (this != &other) {
    // Copies the contents only: m_work already points at this m_held and stays valid.
    m_held = other.m_held;
    CopyStateFrom(other);
  }
  return *this;
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
