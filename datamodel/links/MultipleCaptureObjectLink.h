#pragma once

// Multiple links: a list of read-only sources and a list of writable
// targets. When a source changes, the link combines the values of all its
// sources into one and writes it to every target (except the object whose
// change it is handling, when that object is also a target). When a source
// is grabbed, every other target is grabbed; when it is let go, they are
// let go.
//
// States as for single links: disabled (initial), enabled and running,
// enabled and paused (sources ignored; resuming refreshes the targets). The
// link never owns its sources or targets. A gesture spread to the targets
// ends before the link is disabled, disconnected or destroyed. An update
// never runs inside another one, so a target that is also a source cannot
// make the link loop. No locks.

#include <memory>
#include <vector>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Enable.h"
#include "datamodel/links/LinkInterfaces.h"

namespace Pollux {
namespace DataModel {

template <class TSource, class TTarget>
class TMultipleCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause {
 public:
  TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink&) = delete;
  TMultipleCaptureObjectLink& operator=(const TMultipleCaptureObjectLink&) = delete;

  ~TMultipleCaptureObjectLink() override {
    EndGesture();
    m_enabled = false;
    RemoveSources();
    m_targets.clear();
  }

  // A null source is ignored. An enabled link then updates the targets
  // (unless it triggers on modifications only).
  void AddSource(TSource* source) {
    if (source == nullptr) return;
    m_sources.emplace_back(new CItem(*this, source));
    OnSourceAdded();
    if (m_enabled && !m_triggerOnModify) UpdateTarget(source);
  }
  // A null target is ignored.
  void AddTarget(TTarget* target) {
    if (target == nullptr) return;
    m_targets.push_back(target);
    if (m_enabled && !m_triggerOnModify) UpdateTarget(nullptr);
  }
  int GetSourceCount() const { return static_cast<int>(m_sources.size()); }
  int GetTargetCount() const { return static_cast<int>(m_targets.size()); }

  // Writes the targets from the sources' values, when enabled, running and
  // not already updating; changed is the source whose change caused it, or
  // null.
  void UpdateTarget(TSource* changed) {
    if (m_paused || !m_enabled || m_updating) return;
    GuardedUpdate(changed);
  }

  void SetTriggerOnModify(bool onModify) { m_triggerOnModify = onModify; }
  bool IsTriggerOnModify() const { return m_triggerOnModify; }

  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  void SetEnabled(bool enabled) override {
    if (enabled == m_enabled) return;
    if (enabled) {
      m_enabled = true;
      if (AnySourceCaptured()) PropagateCaptureBegin(nullptr);
      if (!m_triggerOnModify && !m_paused && !m_updating) GuardedUpdate(nullptr);
    } else {
      EndGesture();
      m_enabled = false;
    }
    m_enabledChanged.Notify();
  }

  // Ends a spread gesture, then forgets every target and source; the
  // enabled state stays.
  void Disconnect() override {
    EndGesture();
    m_targets.clear();
    RemoveSources();
  }

  void Pause(bool paused) override {
    if (paused == m_paused) return;
    m_paused = paused;
    if (paused || !m_enabled) return;
    SetEnabled(false);
    SetEnabled(true);
  }
  bool IsPaused() const { return m_paused; }

 protected:
  TMultipleCaptureObjectLink() = default;

  // Writes the targets; changed as for UpdateTarget.
  virtual void Update(TSource* changed) = 0;
  virtual void OnSourceAdded() {}
  virtual void OnSourcesRemoved() {}

  // Runs Update inside the updating guard, whatever the link's state (the
  // setters of a link's settings use it).
  void GuardedUpdate(TSource* changed) {
    const bool outer = m_updating;
    m_updating = true;
    Update(changed);
    m_updating = outer;
  }
  // Update unless the link triggers on modifications only, when enabled.
  void UpdateAfterSetting() {
    if (m_enabled && !m_triggerOnModify) GuardedUpdate(nullptr);
  }

  // Whether a target is the given source object.
  static bool IsSame(TTarget* target, TSource* source) {
    return source != nullptr && static_cast<TSource*>(target) == source;
  }

  TSource* GetSource(int index) const { return m_sources[index]->source; }
  const std::vector<TTarget*>& GetTargets() const { return m_targets; }

 private:
  // One source and the three listeners the link keeps on it.
  struct CItem {
    CItem(TMultipleCaptureObjectLink& link, TSource* s)
        : source(s),
          onCaptured(link, s, &TMultipleCaptureObjectLink::PropagateCaptureBegin),
          onReleased(link, s, &TMultipleCaptureObjectLink::PropagateCaptureEnd),
          onChanged(link, s, &TMultipleCaptureObjectLink::UpdateTarget) {
      source->GetCapturedEvent().AppendListener(onCaptured);
      source->GetReleasedEvent().AppendListener(onReleased);
      source->GetValueChangedEvent().AppendListener(onChanged);
    }
    ~CItem() {
      source->GetCapturedEvent().RemoveListener(onCaptured);
      source->GetReleasedEvent().RemoveListener(onReleased);
      source->GetValueChangedEvent().RemoveListener(onChanged);
    }
    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;

    // Calls a member of the link with the item's source.
    class CListener : public Core::ICommand {
     public:
      typedef void (TMultipleCaptureObjectLink::*Member)(TSource*);
      CListener(TMultipleCaptureObjectLink& link, TSource* source, Member member)
          : m_link(link), m_source(source), m_member(member) {}
      void Execute() override { (m_link.*m_member)(m_source); }

     private:
      TMultipleCaptureObjectLink& m_link;
      TSource* m_source;
      Member m_member;
    };

    TSource* source;
    CListener onCaptured;
    CListener onReleased;
    CListener onChanged;
  };

  bool AnySourceCaptured() const {
    for (const auto& item : m_sources)
      if (item->source->IsCaptured()) return true;
    return false;
  }

  void PropagateCaptureBegin(TSource* source) {
    if (m_paused || !m_enabled) return;
    m_gestureOpen = true;
    if (m_capturing) return;
    m_capturing = true;
    for (TTarget* target : std::vector<TTarget*>(m_targets))
      if (!IsSame(target, source) && !target->IsCaptured()) target->Capture();
    m_capturing = false;
  }

  void PropagateCaptureEnd(TSource* source) {
    if (m_paused || !m_enabled) return;
    ReleaseTargets(source);
  }

  void ReleaseTargets(TSource* source) {
    m_gestureOpen = false;
    if (m_releasing) return;
    m_releasing = true;
    for (TTarget* target : std::vector<TTarget*>(m_targets))
      if (!IsSame(target, source) && target->IsCaptured()) target->Release();
    m_releasing = false;
  }

  // Ends a spread gesture whatever the link's state.
  void EndGesture() {
    if (m_gestureOpen) ReleaseTargets(nullptr);
  }

  void RemoveSources() {
    if (m_sources.empty()) return;
    m_sources.clear();
    OnSourcesRemoved();
  }

  std::vector<std::unique_ptr<CItem>> m_sources;
  std::vector<TTarget*> m_targets;
  bool m_enabled = false;
  bool m_paused = false;
  bool m_triggerOnModify = false;
  bool m_updating = false;
  bool m_capturing = false;
  bool m_releasing = false;
  mutable Core::CEventProvider m_enabledChanged;
  bool m_gestureOpen = false;
};

}  // namespace DataModel
}  // namespace Pollux
