/*
 * Turns the DSP object's channel configurations into a list of effect types, without touching the
 * host. Channel counts are normalised first and then mapped to stem-format codes, while product
 * code and category are the same in each entry.
 */
#include "host/adapter/group/EffectTypePlan.h"

#include "host/adapter/channels/ChannelCounts.h"
#include "host/adapter/group/PlugInNames.h"

namespace PolluxExt {
namespace RTASPlugin {

std::vector<SEffectTypePlan> PlanEffectTypes(const Pollux::Audio::DSP::IProcessInfo& processInfo, bool addMonoType,
                                             uint32_t productCode, int productKind) {
  const uint32_t category = PlugInCategoryFromKind(productKind);
  std::vector<SEffectTypePlan> plan;
  auto add = [&](int in, int out) {
    // The size is read before the entry goes in, so identifiers run 0, 1, 2 in list order.
    plan.push_back(SEffectTypePlan{static_cast<int16_t>(plan.size()), productCode, category,
                                   StemFormatFromChannelCount(in), StemFormatFromChannelCount(out)});
  };

  const auto& alternatives = processInfo.GetAlternativeConfigurations();
  const int count = alternatives.GetCount();
  if (count > 0) {
    for (int i = 0; i < count; ++i) {
      int in = 0, out = 0;
      // A null entry still yields a type: its counts of 0 and 0 normalise to 2 and 2.
      if (const auto* configuration = alternatives.GetAt(i))
        GetIOConfigurationChannelCounts(*configuration, in, out);
      else
        NormalizeChannelCounts(in, out);
      add(in, out);
    }
    return plan;
  }

  int in = 0, out = 0;
  GetIOConfigurationChannelCounts(processInfo, in, out);
  add(in, out);
  // Compares normalised counts, so a default with one input and no output is already mono and gets
  // no second type.
  if (addMonoType && !(in == 1 && out == 1)) add(1, 1);
  return plan;
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
