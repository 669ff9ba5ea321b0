/*
 * Fans each call out to at most two syncs and merges their answers: readiness by OR, refresh rate
 * by maximum.
 */
#include "dsp/filters/OutputDataSyncMux.h"

namespace Pollux {
namespace Audio {
namespace DSP {

bool COutputDataSyncMux::IsReady() const {
  IOutputDataSync* first = FirstSync();
  IOutputDataSync* second = SecondSync();
  // Both results are taken before the OR, so a ready first sync does not keep the second from
  // being asked.
  const bool firstReady = first != nullptr && first->IsReady();
  const bool secondReady = second != nullptr && second->IsReady();
  return firstReady || secondReady;
}

void COutputDataSyncMux::Reset() {
  if (IOutputDataSync* first = FirstSync()) first->Reset();
  if (IOutputDataSync* second = SecondSync()) second->Reset();
}

void COutputDataSyncMux::SetRefreshRate(double rate) {
  if (IOutputDataSync* first = FirstSync()) first->SetRefreshRate(rate);
  if (IOutputDataSync* second = SecondSync()) second->SetRefreshRate(rate);
}

double COutputDataSyncMux::GetRefreshRate() const {
  // Starting at 0 drops negative and NaN rates; 30 and 60 give 60.
  double rate = 0.0;
  if (IOutputDataSync* first = FirstSync()) {
    if (first->GetRefreshRate() > rate) rate = first->GetRefreshRate();
  }
  if (IOutputDataSync* second = SecondSync()) {
    if (second->GetRefreshRate() > rate) rate = second->GetRefreshRate();
  }
  return rate;
}

IOutputDataSync* COutputDataSyncMux::GetSyncIfAny() {
  // The pointer is valid only while this object lives.
  return FirstSync() != nullptr || SecondSync() != nullptr ? this : nullptr;
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
