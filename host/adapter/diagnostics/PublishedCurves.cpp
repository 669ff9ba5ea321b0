// The module's diagnostics entry: an instance's published curves, each
// sampled at evenly spaced points over its x range, for the host program and
// tests (the host's own interface has no road to them).
#include <memory>
#include <vector>

#include "PlugInDiagnostics.h"
#include "host/adapter/process/RTASEffectProcess.h"
#include "host/library/entry/LibraryEntry.h"
#include "host/library/group/ProcessGroup.h"
#include "host/library/types/ProcessType.h"

namespace {

constexpr int32_t kCurvePoints = 512;
constexpr int32_t kNoSuchInstance = -7126;

}  // namespace

extern "C" int32_t TracewellCopyPublishedCurves(uint32_t type, int32_t instance, PlugInCurveSink sink, void* context) {
  auto* group = dynamic_cast<CProcessGroup*>(GetLibraryGroup());
  CProcessType* processType = group != nullptr ? group->LookupProcessType(type) : nullptr;
  auto* process = dynamic_cast<PolluxExt::RTASPlugin::CRTASEffectProcess*>(
      processType != nullptr ? processType->FindProcess(instance) : nullptr);
  if (process == nullptr || sink == nullptr) return kNoSuchInstance;

  auto* curves = process->GetInternals().GetConnections().GetOutputCurves();
  const int count = curves != nullptr ? curves->GetCount() : 0;
  std::vector<float> values(kCurvePoints);
  for (int i = 0; i < count; ++i) {
    const Pollux::DataModel::IConstCurveFactory* curve = curves->GetAt(i);
    if (curve == nullptr) continue;
    const auto& info = curve->GetInfo();
    std::unique_ptr<const Pollux::Math::IFunction> function(curve->GetValue());
    const double low = info.GetXInfo().GetMin();
    const double high = info.GetXInfo().GetMax();
    for (int32_t k = 0; k < kCurvePoints; ++k) {
      const double x = low + (high - low) * k / (kCurvePoints - 1);
      values[k] = function != nullptr ? static_cast<float>(function->Evaluate(x)) : 0.0f;
    }
    sink(context, info.GetName(), values.data(), kCurvePoints);
  }
  return 0;
}
