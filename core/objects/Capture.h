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

}  // namespace Core
}  // namespace Pollux
