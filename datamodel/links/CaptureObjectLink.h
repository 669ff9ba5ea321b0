#pragma once

// Single links: a writable capture object (the target) that follows a
// read-only one (the source). When the source's value changes the link
// writes a value computed from it into the target; when the user grabs or
// lets go of the source, the link grabs or lets go of the target, so an edit
// gesture on one value is a gesture on every value that follows it.
//
// A link starts disabled. Enabled and running, it updates the target at once
// (unless it triggers on modifications only) and on every change of the
// source; paused, it ignores the source until resumed, and resuming brings
// the target up to date. A link never owns its ends: it must be destroyed or
// disconnected before its source goes, since its listeners stay attached to
// the source until then. A gesture the link began on a target always ends
// before the link lets go of that target (new target, disconnection,
// destruction).
//
// A link that is already updating does not update again from a notification
// its own write caused, so links in a cycle settle. No locks: links run on
// the thread that raises the source's events.

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Enable.h"
#include "datamodel/links/LinkInterfaces.h"

namespace Pollux {
namespace DataModel {

template <class TSource, class TTarget>
class TBaseCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause {
 public:
  TBaseCaptureObjectLink(const TBaseCaptureObjectLink&) = delete;
  TBaseCaptureObjectLink& operator=(const TBaseCaptureObjectLink&) = delete;

  ~TBaseCaptureObjectLink() override {
    EndTargetGesture();
    DetachSource();
    m_source = nullptr;
    m_enabled = false;
  }

  // Moves the link's listeners to the new source (or none); an enabled link
  // is disabled and enabled again around the change, which updates the
  // target from the new source.
  void SetSource(TSource* source) {
    const bool wasEnabled = m_enabled;
    SetEnabled(false);
    DetachSource();
    OnSourceChanging();
    m_source = source;
    if (m_source != nullptr) {
      m_source->GetValueChangedEvent().AppendListener(m_onValueChanged);
      m_source->GetCapturedEvent().AppendListener(m_onCaptured);
      m_source->GetReleasedEvent().AppendListener(m_onReleased);
    }
    OnSourceChanged();
    SetEnabled(wasEnabled);
  }
  TSource* GetSource() const { return m_source; }

  // Ends a gesture the link holds on the old target; begins one on the new
  // target when the source is being edited; then, unless the link triggers
  // on modifications only, updates it (when enabled and running).
  void SetTarget(TTarget* target) {
    if (target != m_target) {
      EndTargetGesture();
      m_target = target;
      OnTargetChanged();
      if (m_target != nullptr && m_source != nullptr && m_source->IsCaptured()) OnSourceCaptured();
    }
    if (m_target != nullptr && !m_triggerOnModify) OnSourceValueChanged();
  }
  TTarget* GetTarget() const { return m_target; }

  // When set, the link writes only when the source's value changes: never
  // when it is enabled, resumed, connected or reconfigured.
  void SetTriggerOnModify(bool onModify) { m_triggerOnModify = onModify; }
  bool IsTriggerOnModify() const { return m_triggerOnModify; }

  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  void SetEnabled(bool enabled) override {
    if (enabled == m_enabled) return;
    if (enabled) {
      EnableStep();
    } else {
      DisableStep();
    }
    m_enabledChanged.Notify();
  }

  // Clears the target, then the source; the enabled flag stays.
  void Disconnect() override {
    SetTarget(nullptr);
    SetSource(nullptr);
  }

  void Pause(bool paused) override {
    if (paused == m_paused) return;
    m_paused = paused;
    if (paused || !m_enabled) return;
    DisableStep();
    EnableStep();
  }
  bool IsPaused() const { return m_paused; }

 protected:
  TBaseCaptureObjectLink(TSource* source, TTarget* target)
      : m_onValueChanged(this, &TBaseCaptureObjectLink::OnSourceValueChanged),
        m_onCaptured(this, &TBaseCaptureObjectLink::OnSourceCaptured),
        m_onReleased(this, &TBaseCaptureObjectLink::OnSourceReleased) {
    // During construction the hooks are this class's own (empty) ones; a
    // subclass that needs its hooks for the initial ends runs them itself.
    SetSource(source);
    m_target = target;
  }

  // Computes the target's value from the source and writes it.
  virtual void Update() = 0;
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnSourceChanging() {}
  virtual void OnSourceChanged() {}
  virtual void OnTargetChanged() {}

  // Begins a gesture on the target (enabled, running, with a target).
  virtual void OnSourceCaptured() {
    if (m_paused || !m_enabled || m_target == nullptr) return;
    m_targetCaptureHeld = true;
    m_target->Capture();
  }
  virtual void OnSourceValueChanged() {
    if (m_paused || !m_enabled) return;
    RunUpdate();
  }
  // Ends the gesture on the target (enabled, running, with a target).
  virtual void OnSourceReleased() {
    if (m_paused || !m_enabled || m_target == nullptr) return;
    m_targetCaptureHeld = false;
    m_target->Release();
  }

  // Update, unless the link is already inside it.
  void RunUpdate() {
    if (m_updating) return;
    m_updating = true;
    Update();
    m_updating = false;
  }

  // Releases the target when the link holds a gesture on it, whatever the
  // link's state.
  void EndTargetGesture() {
    if (!m_targetCaptureHeld) return;
    m_targetCaptureHeld = false;
    if (m_target != nullptr) m_target->Release();
  }
  bool HoldsTargetGesture() const { return m_targetCaptureHeld; }
  bool IsUpdating() const { return m_updating; }

 private:
  void EnableStep() {
    if (m_source == nullptr || m_enabled) {
      m_enabled = true;
      return;
    }
    m_enabled = true;
    if (m_source->IsCaptured()) OnSourceCaptured();
    OnEnabled();
    if (!m_triggerOnModify) OnSourceValueChanged();
  }

  void DisableStep() {
    if (m_source == nullptr) {
      m_enabled = false;
      return;
    }
    if (m_targetCaptureHeld) OnSourceReleased();
    m_enabled = false;
    OnDisabled();
  }

  void DetachSource() {
    if (m_source == nullptr) return;
    m_source->GetValueChangedEvent().RemoveListener(m_onValueChanged);
    m_source->GetCapturedEvent().RemoveListener(m_onCaptured);
    m_source->GetReleasedEvent().RemoveListener(m_onReleased);
  }

  TSource* m_source = nullptr;
  TTarget* m_target = nullptr;
  bool m_triggerOnModify = false;
  bool m_targetCaptureHeld = false;
  Core::TCommand<TBaseCaptureObjectLink> m_onValueChanged;
  Core::TCommand<TBaseCaptureObjectLink> m_onCaptured;
  Core::TCommand<TBaseCaptureObjectLink> m_onReleased;
  bool m_enabled = false;
  bool m_paused = false;
  bool m_updating = false;
  mutable Core::CEventProvider m_enabledChanged;
};

// The copying link: the target takes the source's value as it is.
template <class TSource, class TTarget>
class TCaptureObjectLink : public TBaseCaptureObjectLink<TSource, TTarget> {
 public:
  explicit TCaptureObjectLink(TSource* source = nullptr, TTarget* target = nullptr)
      : TBaseCaptureObjectLink<TSource, TTarget>(source, target) {}

 protected:
  void Update() override {
    if (this->GetSource() == nullptr || this->GetTarget() == nullptr) return;
    this->GetTarget()->SetValue(this->GetSource()->GetValue());
  }
};

}  // namespace DataModel
}  // namespace Pollux
