// The library's one process group: who made the plug-in, its names, its
// version and its effect types, all learnt from the product's description
// and its DSP object's channel configurations.
#pragma once

#include <cstdint>

#include "dsp/descriptions/FilterProductInfo.h"
#include "dsp/descriptions/ProcessInfo.h"
#include "host/library/effect/EffectGroup.h"
#include "host/library/effect/EffectType.h"
#include "skin/parser/XercesSupport.h"

namespace PolluxExt {
namespace RTASPlugin {

class CRTASProcessGroup : public CEffectGroupMIDI {
 public:
  // Copies the product description and the process info; defines the maker
  // (the description's maker text and the maker code of the plug-in
  // description) and the plug-in (its name variants and version).
  CRTASProcessGroup(uint32_t productCode, CEffectType::ProcessFactory processFactory,
                    const Pollux::Audio::DSP::IConstFilterProductInfo& product,
                    const Pollux::Audio::DSP::IProcessInfo& processInfo, uint32_t version);
  // The library closes: what instances deleted inside a call of their
  // editor left behind goes now.
  ~CRTASProcessGroup() override;

  // Whether a mono-in/mono-out type joins a default type that is not one.
  void SetAddMonoType(bool add) { addMonoType_ = add; }

  int32_t CreateEffectTypes() override;
  // A rate the scope cannot take (not above 0, or above its maximum) is
  // refused with -7400 and the rate stays as it was: the instances would
  // otherwise go on at the old rate while the host believes the new one.
  int32_t SetSampleRate(int32_t rate) override;
  // What every type shares: names, default card value, property selectors and
  // the process factory; nothing for null.
  void ConfigureEffectType(CEffectType* type);

 private:
  CEffectType::ProcessFactory processFactory_;
  uint32_t productCode_;
  Pollux::Audio::DSP::CFilterProductInfo product_;
  Pollux::Audio::DSP::CProcessInfo processInfo_;
  bool addMonoType_ = false;
  // The skin parser's XML platform, up from the module's first open to its
  // last close: the instances' model files are parsed in between.
  Pollux::AppEngine::CXercesPlatformHold xmlPlatform_;
};

// The group NewPlugIn makes: the product's description, its DSP object's
// default process info (CDAEError -9006 when the description gives no DSP
// object) and the description's mono-type flag.
CProcessGroupInterface* CreateProcessGroup();

}  // namespace RTASPlugin
}  // namespace PolluxExt
