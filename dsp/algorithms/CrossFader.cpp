/*
 * Crossfades or copies blocks between two sources. The sign of the increment follows the selected
 * source, positive towards the second and negative towards the first, so the setters keep it in
 * step with the state. Process mixes while the fading flag is set and otherwise copies.
 */
#include "dsp/algorithms/CrossFader.h"

#include <algorithm>

#include "dsp/streams/AudioStreamFunctions.h"

namespace Pollux {
namespace Audio {
namespace DSP {

namespace {

// Milliseconds to seconds, with the single-precision factor.
const double kSecondsPerMillisecond = double(0.001f);

}  // namespace

void CCrossFader::SetSampleRate(double sampleRate) {
  m_sampleRate = sampleRate;
  Reset();
}

void CCrossFader::SetFadeTime(double milliseconds) {
  // At 48000 Hz and 10 ms this is 1 / 480, so a full fade takes about 480 samples.
  m_increment = m_sampleRate != 0.0 ? float(1.0 / (m_sampleRate * milliseconds * kSecondsPerMillisecond)) : 0.0f;
  if (!m_state) m_increment = -m_increment;
}

void CCrossFader::SetState(bool secondSource) {
  // Without this return, repeating the current state would flip the increment away from the
  // selected source.
  if (secondSource == m_state) return;
  m_state = secondSource;
  m_increment = -m_increment;
  m_fading = true;
}

void CCrossFader::Reset() {
  m_fading = false;
  m_position = m_state ? 1.0f : 0.0f;
}

void CCrossFader::Process(const Containers::IConstVector<IAudioStream>& first,
                          const Containers::IConstVector<IAudioStream>& second,
                          Containers::IVector<IAudioStream>& output, int sampleCount) {
  // An empty block must not end a fade that has not moved yet.
  if (sampleCount <= 0) return;
  if (m_fading) {
    m_fading = CrossfadeStreams(first, second, output, sampleCount, m_position, m_increment);
    return;
  }
  const Containers::IConstVector<IAudioStream>& source = m_state ? second : first;
  // The smallest count bounds every index: 2, 1 and 2 channels give one copied channel.
  const int channels = std::min(std::min(first.GetCount(), second.GetCount()), output.GetCount());
  for (int k = 0; k < channels; ++k) CopyStream(*source.GetAt(k), *output.GetAt(k), sampleCount);
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
