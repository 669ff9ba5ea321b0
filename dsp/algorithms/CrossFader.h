// Switches audio blocks between two sources with a linear crossfade.
//
// The mix position runs from 0 (first source only) to 1 (second source
// only) by a per-sample increment worked out from the sample rate and the
// fade time; SetState starts a fade towards the selected source from
// wherever the position is, also in the middle of a fade. Only the channels
// present in both sources and the output are written, whether fading or
// not.
//
// Calling order: SetSampleRate, SetFadeTime (again after every
// SetSampleRate), then SetState and Process per block; Reset when the audio
// is interrupted.
#pragma once

#include "core/containers/Vector.h"
#include "dsp/streams/AudioStream.h"

namespace Pollux {
namespace Audio {
namespace DSP {

class CCrossFader {
 public:
  CCrossFader() = default;
  virtual ~CCrossFader() {}

  // Ends any fade at the selected source. The increment stays as it was.
  void SetSampleRate(double sampleRate);
  // increment = 1 / (rate * milliseconds * 0.001), towards the selected
  // source; 0 before a sample rate is set. A fade time of 0 switches after
  // the first sample of the next block.
  void SetFadeTime(double milliseconds);
  // false selects the first source, true the second; a change starts a fade.
  void SetState(bool secondSource);
  // Ends any fade at the selected source.
  void Reset();
  // Copies the selected source into the output, or mixes the two while a
  // fade is under way; the fade ends when the position reaches 0 or 1.
  void Process(const Containers::IConstVector<IAudioStream>& first,
               const Containers::IConstVector<IAudioStream>& second, Containers::IVector<IAudioStream>& output,
               int sampleCount);

  double GetSampleRate() const { return m_sampleRate; }
  bool IsFading() const { return m_fading; }
  float GetPosition() const { return m_position; }
  float GetIncrement() const { return m_increment; }
  bool GetState() const { return m_state; }

 private:
  double m_sampleRate = 0.0;
  bool m_fading = false;
  float m_position = 0.0f;
  float m_increment = 0.0f;
  bool m_state = false;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
