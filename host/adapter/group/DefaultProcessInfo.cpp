/*
 * Asks a short-lived DSP object for its channel configurations and caches a copy in a
 * function-local static for later calls.
 */
#include "host/adapter/group/DefaultProcessInfo.h"

#include <memory>

#include "dsp/filters/Filter.h"
#include "dsp/scope/ScopePluginDescription.h"
#include "host/library/errors/DAEError.h"

namespace PolluxExt {
namespace RTASPlugin {

using Pollux::Audio::DSP::CProcessInfo;

const Pollux::Audio::DSP::IProcessInfo& GetDefaultProcessInfo() {
  static std::unique_ptr<CProcessInfo> info;
  // Set only once everything below has succeeded, so an exception leaves it empty and the next
  // call starts over.
  if (info) return *info;

  std::unique_ptr<Pollux::Audio::DSP::IFilter> filter(CreatePluginDSP());
  if (!filter) throw CDAEError(DAEErrorCode::kOutOfMemory);
  Pollux::Audio::DSP::CFilterSetup setup;
  setup.applyDefaults = true;
  setup.maxBlockSize = -1;
  setup.mode = 2;  // a temporary object asked for its process info
  setup.ioConfigurationIndex = -1;
  filter->Initialize(44100.0, setup);
  // A copy is needed because the filter that answered is destroyed on return.
  if (const auto* processInfo = filter->GetProcessInfo())
    info = std::make_unique<CProcessInfo>(*processInfo);
  else
    info = std::make_unique<CProcessInfo>(0, 0, nullptr, nullptr);
  return *info;
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
