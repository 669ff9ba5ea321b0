// An enabled flag that announces its changes.
#pragma once

#include "core/events/EventProvider.h"

namespace Pollux {
namespace Core {

class IConstEnable {
 public:
  virtual bool IsEnabled() const = 0;
  virtual IEventProvider& GetEnabledChangedEvent() const = 0;
  virtual ~IConstEnable() = default;
};

class IEnable : public virtual IConstEnable {
 public:
  virtual void SetEnabled(bool enabled) = 0;
};

class CEnable : public virtual IEnable {
 public:
  explicit CEnable(bool enabled = true) : m_enabled(enabled) {}
  CEnable(const CEnable&) = delete;
  CEnable& operator=(const CEnable&) = delete;

  bool IsEnabled() const override { return m_enabled; }
  IEventProvider& GetEnabledChangedEvent() const override { return m_event; }
  // Stores and notifies only when the flag changes.
  void SetEnabled(bool enabled) override {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    m_event.Notify();
  }

 private:
  bool m_enabled;
  mutable CEventProvider m_event;
};

}  // namespace Core
}  // namespace Pollux
