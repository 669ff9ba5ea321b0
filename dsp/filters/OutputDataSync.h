// Paces the display outputs of a filter: counts processed samples and says
// when the next display frame is due (sample rate / refresh rate samples
// after the previous one).
#pragma once

#include <climits>

namespace Pollux {
namespace Audio {
namespace DSP {

class IOutputDataSync {
 public:
  virtual ~IOutputDataSync() {}

  virtual bool IsReady() const = 0;
  virtual void Reset() = 0;
  // Display frames per second.
  virtual void SetRefreshRate(double rate) = 0;
  virtual double GetRefreshRate() const = 0;
};

class COutputDataSync : public virtual IOutputDataSync {
 public:
  COutputDataSync() {}

  bool IsReady() const override;
  void Reset() override;
  void SetRefreshRate(double rate) override;
  double GetRefreshRate() const override;

  // Counts n more processed samples (the count stops at the largest int).
  void Advance(int n) {
    if (n <= 0) return;
    m_counter = n > INT_MAX - m_counter ? INT_MAX : m_counter + n;
  }
  // Stores the sample rate, recomputes the threshold and makes the sync
  // ready at once.
  void SetSampleRate(double rate);
  void UpdateThreshold();

  int GetCounter() const { return m_counter; }
  int GetThreshold() const { return m_threshold; }
  double GetSampleRate() const { return m_sampleRate; }

  // Samples per display frame: sampleRate / refreshRate truncated, 0 when
  // the refresh rate is not above 0 (every check is then ready), saturated
  // to [0, largest int] when the quotient does not fit.
  static int ComputeThreshold(double sampleRate, double refreshRate);

 private:
  int m_counter = 0;
  int m_threshold = 0;
  double m_refreshRate = 0.0;
  double m_sampleRate = 0.0;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
