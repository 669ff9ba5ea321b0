// The adapters of one direction's parameters, in parameter order, owned by
// the collection: the input parameters as writable capture objects, the
// output parameters as read-only ones. The collection flags the changes of
// its adapters' values.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/containers/Vector.h"
#include "host/adapter/params/RTASParamAdapter.h"
#include "plugin/exchange/ParamsChangeFlags.h"

namespace PolluxExt {
namespace RTASPlugin {

template <class I>
class TRTASParamsAdapter : public virtual Pollux::Containers::IVector<I>,
                           public Pollux::Audio::Plugin::IParamsChangeFlags {
 public:
  typedef Pollux::Containers::IConstVector<Pollux::DataModel::Objects::IConstParamInfo> IDescriptions;
  typedef Pollux::Containers::IVector<Pollux::Audio::Plugin::IMIDICCSetting> ISettings;

  int GetCount() const override { return static_cast<int>(m_adapters.size()); }
  const I* GetAt(int index) const override { return Find(index); }
  I* GetAt(int index) override { return Find(index); }

  std::atomic<uint64_t>& GetChangeFlags() const override { return m_changeFlags; }

  CRTASParamAdapter& GetAdapter(int index) { return *m_adapters[index]; }
  const CRTASParamAdapter& GetAdapter(int index) const { return *m_adapters[index]; }

  // New adapters, one per description: its copy and default value, the
  // setting of the same index (none when settings is null or shorter) and
  // the control index firstIndex + i. Earlier adapters are dropped.
  void Setup(const IDescriptions& descriptions, ISettings* settings, int32_t firstIndex) {
    const int count = descriptions.GetCount();
    m_adapters.clear();
    m_adapters.reserve(count);
    for (int i = 0; i < count; ++i) {
      auto adapter = std::make_unique<CRTASParamAdapter>();
      if (const auto* info = descriptions.GetAt(i)) adapter->SetParamInfo(*info);
      if (settings != nullptr && i < settings->GetCount()) adapter->SetMIDICCSetting(settings->GetAt(i));
      adapter->SetControlIndex(firstIndex + i);
      adapter->SetChangeFlag(&m_changeFlags, FlagOf(i));
      adapter->SetEditQueue(m_queue);
      m_adapters.push_back(std::move(adapter));
    }
    m_changeFlags.store(~uint64_t(0), std::memory_order_release);
  }

  // The edit queue of every adapter, now and after Setup (main thread);
  // null gives each its own.
  void SetEditQueue(CRTASEditQueue* queue) {
    m_queue = queue;
    for (auto& adapter : m_adapters) adapter->SetEditQueue(queue);
  }

  // What waits in the adapters' queues, to the host.
  void ServiceHost(IRTASControlHost& host) {
    for (auto& adapter : m_adapters) adapter->ServiceHost(host);
  }
  // Forgets what waits and ends every touch the host holds.
  void EndHostTouches(IRTASControlHost& host) {
    for (auto& adapter : m_adapters) {
      adapter->GetEditQueue().Drop();
      adapter->EndHostTouch(host);
    }
  }
  // Ends every gesture still open on the adapters (the instance goes).
  void ReleaseCaptures() {
    for (auto& adapter : m_adapters) adapter->Release();
  }

 private:
  CRTASParamAdapter* Find(int index) const {
    return index >= 0 && index < GetCount() ? m_adapters[index].get() : nullptr;
  }

  // Before the adapters, which point at it.
  mutable std::atomic<uint64_t> m_changeFlags{0};
  std::vector<std::unique_ptr<CRTASParamAdapter>> m_adapters;
  CRTASEditQueue* m_queue = nullptr;
};

typedef Pollux::DataModel::TICaptureObject<double, Pollux::DataModel::Objects::IConstParamInfo> IRTASParam;
typedef Pollux::DataModel::TIConstCaptureObject<double, Pollux::DataModel::Objects::IConstParamInfo> IRTASConstParam;

class CRTASParamsAdapter : public TRTASParamsAdapter<IRTASParam> {};
class CConstRTASParamsAdapter : public TRTASParamsAdapter<IRTASConstParam> {};

}  // namespace RTASPlugin
}  // namespace PolluxExt
