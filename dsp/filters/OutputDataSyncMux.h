// The output data syncs of two filters shown as one. It keeps no state: every
// call goes to the syncs that the two filters return at that moment, and a
// filter without a sync is skipped.
#pragma once

#include "dsp/filters/Filter.h"
#include "dsp/filters/OutputDataSync.h"

namespace Pollux {
namespace Audio {
namespace DSP {

class COutputDataSyncMux : public virtual IOutputDataSync {
 public:
  // Neither filter is owned.
  COutputDataSyncMux(IFilter* first, IFilter* second) : m_first(first), m_second(second) {}

  // Either sync is ready (both are asked); false without any sync.
  bool IsReady() const override;
  void Reset() override;
  void SetRefreshRate(double rate) override;
  // The largest of 0 and the rates of the syncs.
  double GetRefreshRate() const override;

  // This view when at least one filter has a sync, null otherwise.
  IOutputDataSync* GetSyncIfAny();

  void SetFilters(IFilter* first, IFilter* second) {
    m_first = first;
    m_second = second;
  }

 private:
  IOutputDataSync* FirstSync() const { return m_first != nullptr ? m_first->GetOutputDataSync() : nullptr; }
  IOutputDataSync* SecondSync() const { return m_second != nullptr ? m_second->GetOutputDataSync() : nullptr; }

  IFilter* m_first;
  IFilter* m_second;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
