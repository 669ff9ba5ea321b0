// One plug-in parameter as both sides see it: to the plug-in internals an
// observable, capturable value in plug-in units; to the host a control value
// of the process's host control at controlIndex.
//
// Threads: the host's values arrive on its main thread (SetHostValue); the
// plug-in side sets values and gestures on its main or model thread
// (SetValue, Capture, Release) and output values on the audio thread
// (SendValueToHost). Those requests go to the host through an edit queue
// (RTASEditQueue.h), in order and none merged: the process's queue, which
// delivers the main thread's requests at once and the others' at idle
// (ServiceHost); until an adapter is given one, its own queue, from which
// every request waits for ServiceHost.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/events/MTEventProvider.h"
#include "datamodel/capture/CaptureValue.h"
#include "datamodel/midi/MIDIController.h"
#include "dsp/descriptions/ParamInfo.h"
#include "host/adapter/params/RTASEditQueue.h"

namespace PolluxExt {
namespace RTASPlugin {

// The host side of the adapters: the process's operations on its controls
// (1-based indices).
class IRTASControlHost {
 public:
  // A value from the plug-in that the host records as automation.
  virtual void SetControlHostValue(int32_t index, int32_t value) = 0;
  // A value that only updates the host's control.
  virtual void SetControlValue(int32_t index, int32_t value) = 0;
  virtual void BeginControlTouch(int32_t index) = 0;
  virtual void EndControlTouch(int32_t index) = 0;
  virtual ~IRTASControlHost() {}
};

class CRTASParamAdapter
    : public virtual Pollux::DataModel::TICaptureObject<double, Pollux::DataModel::Objects::IConstParamInfo> {
 public:
  // Index 0, a real-typed description with range and default 0, value 0,
  // an edit queue of its own.
  CRTASParamAdapter();
  CRTASParamAdapter(const CRTASParamAdapter&) = delete;
  CRTASParamAdapter& operator=(const CRTASParamAdapter&) = delete;
  ~CRTASParamAdapter() override;

  // Where the requests to the host go from now on (main thread, before the
  // plug-in side makes any); null returns to the adapter's own queue. Not
  // owned; it must outlive the adapter.
  void SetEditQueue(CRTASEditQueue* queue);
  CRTASEditQueue& GetEditQueue() const { return *m_queue; }

  // Copies the description; the value becomes its default (without notifying).
  void SetParamInfo(const Pollux::DataModel::Objects::IConstParamInfo& info);
  // Not owned; null means the parameter's whole range, linear.
  void SetMIDICCSetting(const Pollux::Audio::Plugin::IMIDICCSetting* setting) { m_ccSetting = setting; }
  const Pollux::Audio::Plugin::IMIDICCSetting* GetMIDICCSetting() const { return m_ccSetting; }
  // flag is set in flags after every change of the value; flags is not
  // owned and may be null.
  void SetChangeFlag(std::atomic<uint64_t>* flags, uint64_t flag) {
    m_changeFlags = flags;
    m_changeFlag = flag;
  }
  void SetControlIndex(int32_t index) { m_controlIndex.store(index, std::memory_order_release); }
  int32_t GetControlIndex() const { return m_controlIndex.load(std::memory_order_acquire); }

  // Plug-in units <-> the host's 32-bit control value, through the automation
  // range (values beyond it clamp on the way to the host).
  int32_t ValueToHostValue(double value) const;
  double HostValueToValue(int32_t controlValue) const;

  // A control value from the host. One equal to the current value's changes
  // nothing, so the echo of the adapter's own requests is absorbed here.
  void SetHostValue(int32_t controlValue);
  // A plug-in value that reaches the host's control without being recorded.
  void SendValueToHost(double value);

  // Hands what waits in the adapter's queue to host (main thread only).
  // Nothing reaches the host while the control index is below 1.
  void ServiceHost(IRTASControlHost& host) { m_queue->Deliver(host); }
  // Ends the host's touch when one is open (main thread only; the instance
  // is going away: the caller drops what waits in the queue first).
  void EndHostTouch(IRTASControlHost& host);

  const Pollux::DataModel::Objects::IConstParamInfo& GetInfo() const override { return m_info; }
  Pollux::DataModel::Objects::IConstParamInfo& GetInfo() override { return m_info; }
  Pollux::Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  double GetValue() const override { return m_value.load(std::memory_order_acquire); }
  // A plug-in value (editor, preset, MIDI, state): recorded by the host.
  void SetValue(double value) override;

  Pollux::Core::IEventProvider& GetCapturedEvent() const override { return m_capturedEvent; }
  Pollux::Core::IEventProvider& GetReleasedEvent() const override { return m_releasedEvent; }
  bool IsCaptured() const override { return m_captured.load(std::memory_order_acquire); }
  // The edit gesture: the host's touch and release. Nested begins and
  // unmatched ends are ignored.
  void Capture() override;
  void Release() override;

 private:
  friend class CRTASEditQueue;

  // Stores value when it differs; true when it did.
  bool Exchange(double value);
  void FlagChange();

  std::atomic<int32_t> m_controlIndex{0};
  Pollux::DataModel::Objects::CParamInfo m_info;
  const Pollux::Audio::Plugin::IMIDICCSetting* m_ccSetting = nullptr;
  mutable Pollux::System::CMTEventProvider m_valueChanged;
  mutable Pollux::System::CMTEventProvider m_capturedEvent;
  mutable Pollux::System::CMTEventProvider m_releasedEvent;
  std::atomic<bool> m_captured{false};
  std::atomic<double> m_value{0.0};
  std::atomic<uint64_t>* m_changeFlags = nullptr;
  uint64_t m_changeFlag = 0;

  // A small queue until the process gives its own.
  std::unique_ptr<CRTASEditQueue> m_ownQueue;
  CRTASEditQueue* m_queue;
  // The queue's: the newest output value that found the ring full
  // (sequence << 32 | control value; 0 for none), the sequence of the last
  // output value delivered, and whether the host holds a touch from this
  // adapter (the last two main thread only).
  std::atomic<uint64_t> m_overflowSlot{0};
  uint32_t m_lastOutputSequence = 0;
  bool m_hostTouched = false;
};

}  // namespace RTASPlugin
}  // namespace PolluxExt
