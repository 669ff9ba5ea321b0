/*
 * Builds the product's process group and, while the module's statics are initialised, registers
 * the function that makes it. That function fetches the channel configurations, constructs the
 * group and sets its mono option. CreateEffectTypes then plans one entry per type, gives each type
 * the shared setup and its own stem formats, and hands it to the base group.
 */
#include "host/adapter/group/RTASProcessGroup.h"

#include <memory>

#include "dsp/scope/Oscilloscope.h"
#include "dsp/scope/ScopePluginDescription.h"
#include "host/adapter/group/DefaultProcessInfo.h"
#include "host/adapter/group/EffectTypePlan.h"
#include "host/adapter/group/PlugInNames.h"
#include "host/adapter/process/RTASEffectProcess.h"
#include "host/library/effect/EffectTypeRTAS.h"
#include "host/library/entry/LibraryEntry.h"

namespace PolluxExt {
namespace RTASPlugin {

CRTASProcessGroup::CRTASProcessGroup(uint32_t productCode, CEffectType::ProcessFactory processFactory,
                                     const Pollux::Audio::DSP::IConstFilterProductInfo& product,
                                     const Pollux::Audio::DSP::IProcessInfo& processInfo, uint32_t version)
    : processFactory_(processFactory), productCode_(productCode), product_(product), processInfo_(processInfo) {
  // Read from the member copies, so the group does not depend on the caller's description after
  // construction.
  const char* maker = product_.GetManufacturer();
  DefineManufacturer(maker != nullptr ? maker : "", GetPluginMakerCode());
  DefinePlugIn(MakePlugInNames(product_).GetCString(), version);
}

// The body runs before the members are destroyed, so the XML platform hold is still in place while
// retired instances are released.
CRTASProcessGroup::~CRTASProcessGroup() { CRTASEffectProcess::ReleaseRetired(); }

void CRTASProcessGroup::ConfigureEffectType(CEffectType* type) {
  if (type == nullptr) return;
  type->SetTypeNames(MakePlugInNames(product_).GetCString());
  type->SetDefaultCardValue(6);
  for (int32_t selector : {8, 48, 55, 60}) type->AddSelector(selector);
  type->SetProcessFactory(processFactory_);
}

int32_t CRTASProcessGroup::SetSampleRate(int32_t rate) {
  // Checked before the base class is called, so a refused rate changes nothing there.
  if (rate <= 0 || rate > PluginsFilters::COscilloscope::kMaxSampleRate) {
    return DAEErrorCode::kCheckFailed;
  }
  return CEffectGroupMIDI::SetSampleRate(rate);
}

int32_t CRTASProcessGroup::CreateEffectTypes() {
  for (const SEffectTypePlan& plan : PlanEffectTypes(processInfo_, addMonoType_, productCode_, product_.GetKind())) {
    // Owned here until AddEffectType receives it, so an exception during the setup frees the type.
    std::unique_ptr<CEffectType> type(
        new CEffectTypeRTAS(static_cast<uint32_t>(plan.typeId), plan.productId, static_cast<int32_t>(plan.category)));
    ConfigureEffectType(type.get());
    type->DefineStemFormats(plan.inputStemFormat, plan.outputStemFormat, 0);
    AddEffectType(type.release());
  }
  return 0;
}

CProcessGroupInterface* CreateProcessGroup() {
  // Fetched before the group is allocated: if this throws, there is no group to clean up.
  const Pollux::Audio::DSP::IProcessInfo& processInfo = GetDefaultProcessInfo();
  auto* group = new CRTASProcessGroup(GetPluginProductCode(), &CRTASEffectProcess::Create, GetPluginProductInfo(),
                                      processInfo, 1);
  // Must precede CreateEffectTypes, which passes the flag to the plan.
  group->SetAddMonoType(GetPluginGroupOption());
  return group;
}

namespace {

// The library's group is the product's from the moment the module is loaded.
[[maybe_unused]] const bool registered = (SetProcessGroupFactory(&CreateProcessGroup), true);

}  // namespace

}  // namespace RTASPlugin
}  // namespace PolluxExt
