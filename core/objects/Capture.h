// The capture state of a user's edit gesture on a value: Capture when the
// gesture begins, Release when it ends. Each transition fires its event once;
// repeated calls in the same state do nothing.
#pragma once

#include "core/events/EventProvider.h"

namespace Pollux {
namespace Core {

class IConstCapture {
 public:
  virtual IEventProvider& GetCapturedEvent() const = 0;
  virtual IEventProvider& GetReleasedEvent() const = 0;
  virtual bool IsCaptured() const = 0;
  virtual ~IConstCapture() = default;
};

class ICapture : public virtual IConstCapture {
 public:
  virtual void Capture() = 0;
  virtual void Release() = 0;
};

class CCapture : public virtual ICapture {
 public:
  CCapture() = default;
  CCapture(const CCapture&) = delete;
  CCapture& operator=(const CCapture&) = delete;

  IEventProvider& GetCapturedEvent() const override { return m_captured; }
  IEventProvider& GetReleasedEvent() const override { return m_released; }
  bool IsCaptured() const override { return m_isCaptured; }
  void Capture() override {
    if (m_isCaptured) return;
    m_isCaptured = true;
    m_captured.Notify();
  }
  void Release() override {
    if (!m_isCaptured) return;
    m_isCaptured = false;
    m_released.Notify();
  }

 private:
  bool m_isCaptured = false;
  mutable CEventProvider m_captured;
  mutable CEventProvider m_released;
};

// A gesture of one of several parties that drive the same capture (a
// widget's mouse and keys, an edit dialog): it captures only when no other
// gesture holds the capture, and answers whether it did. The party releases
// only a capture it began, so that a gesture inside another one (a key
// pressed during a drag) never ends the outer one.
inline bool CaptureUnlessHeld(ICapture& capture) {
  if (capture.IsCaptured()) return false;
  capture.Capture();
  return true;
}

// One edit made as a gesture of its own, unless another gesture holds the
// capture already: captures for the scope's life when none does.
class CCaptureScope {
 public:
  explicit CCaptureScope(ICapture& capture) : m_capture(capture), m_began(CaptureUnlessHeld(capture)) {}
  ~CCaptureScope() {
    if (m_began) m_capture.Release();
  }
  CCaptureScope(const CCaptureScope&) = delete;
  CCaptureScope& operator=(const CCaptureScope&) = delete;

 private:
  ICapture& m_capture;
  const bool m_began;
};

}  // namespace Core
}  // namespace Pollux
