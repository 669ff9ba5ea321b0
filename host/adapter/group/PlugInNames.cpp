/*
 * Derives the texts and codes that describe the product to the host. Names first have their
 * channel-layout suffixes rewritten and are then abbreviated to each width; stem formats and
 * categories come from fixed mappings.
 */
#include "host/adapter/group/PlugInNames.h"

#include "host/adapter/naming/NameAbbreviation.h"

namespace PolluxExt {
namespace RTASPlugin {

using Pollux::Core::CCharString;

namespace {

struct SuffixReplacement {
  const char* suffix;
  const char* replacement;
};

CCharString ReplaceSuffixes(const char* name, const SuffixReplacement (&replacements)[6]) {
  CCharString result(name);
  // Table order matters: the forms with a leading space go first, so "Gate (Mono)" becomes "Gate
  // M". With "(Mono)" first, the space before it would stay and give "Gate  M".
  for (const SuffixReplacement& r : replacements) result.ReplaceAll(r.suffix, r.replacement);
  return result;
}

const SuffixReplacement kLongNameSuffixes[6] = {{" (Stereo)", ""}, {" (Mono)", " M"}, {" (Dual)", " Dual"},
                                                {"(Stereo)", ""},  {"(Mono)", " M"},  {"(Dual)", " Dual"}};
const SuffixReplacement kShortNameSuffixes[6] = {{" (Stereo)", ""}, {" (Mono)", ""}, {" (Dual)", " Dual"},
                                                 {"(Stereo)", ""},  {"(Mono)", ""},  {"(Dual)", " Dual"}};

}  // namespace

CCharString CleanShortName(const char* name) { return ReplaceSuffixes(name, kShortNameSuffixes); }

CCharString MakePlugInNames(const Pollux::Audio::DSP::IConstFilterProductInfo& product) {
  CCharString names = AbbreviateName(ReplaceSuffixes(product.GetName(), kLongNameSuffixes), 31, nullptr);
  const CCharString shortName = CleanShortName(product.GetShortName());
  // Each width starts again from the full short name, not from the previous, already shortened
  // variant.
  for (int limit : {16, 12, 8, 4}) {
    names.Append("\n", false);
    names.AppendString(AbbreviateName(shortName, limit, nullptr), false);
  }
  return names;
}

int32_t StemFormatFromChannelCount(int channels) {
  // Indexed by channel count less one: 6 channels read entry 5, which is 6, and 8 channels read
  // entry 7, which is 10.
  static const int32_t kCodes[] = {0, 1, 2, 3, 5, 6, 8, 10};
  return channels >= 1 && channels <= 8 ? kCodes[channels - 1] : -1;
}

uint32_t PlugInCategoryFromKind(int kind) {
  switch (kind) {
    case 1:
      return 0x2;
    case 2:
    case 4:
      return 0x2000;
    case 3:
      return 0x1;
    case 5:
      return 0x20;
    default:
      return 0;
  }
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
