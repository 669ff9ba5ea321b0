// The product's DSP object as a host runs it: set up for one block length,
// its outputs refreshed at the product's default rate, behind a bypass
// manager with a 10 ms fade.
#pragma once

#include <memory>

#include "dsp/filters/FilterBypassManager.h"
#include "dsp/scope/ScopePluginDescription.h"

namespace Bench {

struct CProductDSP {
  CProductDSP(double rate, int block) : dsp(CreatePluginDSP()) {
    Pollux::Audio::DSP::CFilterSetup setup;
    setup.maxBlockSize = block;
    setup.mode = 1;
    dsp->Initialize(rate, setup);
    sync = dsp->GetOutputDataSync();
    sync->SetRefreshRate(GetPluginDefaultRefreshRate());
    bypass.Initialize(dsp.get(), rate, block);
    bypass.SetFadeTime(10.0);
  }

  // Updates and publishes the outputs when the refresh rate says they are due.
  void PublishWhenDue() {
    if (!sync->IsReady()) return;
    sync->Reset();
    dsp->UpdateOutputs();
    dsp->SyncOutputs();
  }

  std::unique_ptr<Pollux::Audio::DSP::IFilter> dsp;
  Pollux::Audio::DSP::IOutputDataSync* sync = nullptr;
  Pollux::Audio::DSP::CFilterBypassManager bypass;
};

}  // namespace Bench
