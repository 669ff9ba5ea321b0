/*
 * Checks the newline-separated list of names offered to the host, from the longest variant to the
 * shortest, and the tables that turn channel counts and plug-in kinds into host codes. The name
 * tests build a product description, generate the list and compare its leading lines or the whole
 * of it. The last test looks at the product's default process information, which the effect types
 * are planned from.
 */
#include "host/adapter/group/PlugInNames.h"

#include <gtest/gtest.h>

#include <string>

#include "dsp/scope/ScopePluginDescription.h"
#include "host/adapter/group/DefaultProcessInfo.h"
#include "host/adapter/naming/NameAbbreviation.h"

namespace {

using namespace PolluxExt::RTASPlugin;
using Pollux::Audio::DSP::CFilterProductInfo;

std::string Names(const char* name, const char* shortName) {
  const CFilterProductInfo product("Maker", name, "1.0", "", "", 0, shortName);
  return MakePlugInNames(product).GetCString();
}

TEST(PlugInNamesTest, TheProductsNames) {
  const std::string names = MakePlugInNames(GetPluginProductInfo()).GetCString();
  EXPECT_EQ(0u, names.find("Tessaly's Tracewell 2\nTQ Tracewell 2\n")) << names;
  // Five variants, each within its width.
  size_t start = 0;
  // The widths stand in the order of the lines, so each pass cuts out the next line and measures
  // it against its own limit.
  for (size_t limit : {31, 16, 12, 8, 4}) {
    const size_t end = names.find('\n', start);
    const std::string variant = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
    EXPECT_FALSE(variant.empty());
    EXPECT_LE(variant.size(), limit) << variant;
    // After the last line end is npos and this wraps to 0, which does no harm because the loop
    // ends there.
    start = end + 1;
    if (limit == 4) {
      EXPECT_EQ(std::string::npos, end);
    }
  }
}

// The stereo suffix vanishes, mono leaves an M in the long name alone, and dual stays as a word in
// both. A missing space before the parenthesis makes no difference.
TEST(PlugInNamesTest, ChannelSuffixesAreCleaned) {
  struct Case {
    const char* name;
    const char* expectedLong;
    const char* expectedShort;
  } cases[] = {{"Scope (Stereo)", "Scope", "Scope"},         {"Scope (Mono)", "Scope M", "Scope"},
               {"Scope (Dual)", "Scope Dual", "Scope Dual"}, {"Scope(Stereo)", "Scope", "Scope"},
               {"Scope(Mono)", "Scope M", "Scope"},          {"Scope(Dual)", "Scope Dual", "Scope Dual"}};
  for (const Case& c : cases) {
    const std::string names = Names(c.name, c.name);
    // The inner find locates the first newline and the outer one the second, so the first two
    // variants are compared.
    EXPECT_EQ(std::string(c.expectedLong) + "\n" + c.expectedShort,
              names.substr(0, names.find('\n', names.find('\n') + 1)))
        << c.name;
  }
}

TEST(PlugInNamesTest, ShortVariantsDeriveFromTheCleanedShortName) {
  // An empty short name falls back to the product name.
  const std::string fromName = Names("Wide Scope Display", "");
  // Without its spaces the 18-character name has exactly the 16 that the second variant allows.
  EXPECT_EQ(0u, fromName.find("Wide Scope Display\nWideScopeDisplay\n")) << fromName;
  // Each width abbreviates the short name itself, not the previous variant.
  const CFilterProductInfo product("Maker", "Long Product Name", "1.0", "", "", 0, "Scope Display");
  const std::string names = MakePlugInNames(product).GetCString();
  const std::string expected = std::string("Long Product Name\nScope Display\n") +
                               AbbreviateName("Scope Display", 12, nullptr).GetCString() + "\n" +
                               AbbreviateName("Scope Display", 8, nullptr).GetCString() + "\n" +
                               AbbreviateName("Scope Display", 4, nullptr).GetCString();
  EXPECT_EQ(expected, names);
}

TEST(PlugInNamesTest, HostCodeTables) {
  // Indexed by channel count: 0 and 9 have no stem format and give -1. The codes skip some
  // numbers, so they cannot be computed from the count.
  const int32_t stems[] = {-1, 0, 1, 2, 3, 5, 6, 8, 10, -1};
  for (int channels = 0; channels <= 9; ++channels)
    EXPECT_EQ(stems[channels], StemFormatFromChannelCount(channels)) << channels;
  const uint32_t categories[] = {0, 0x2, 0x2000, 0x1, 0x2000, 0x20, 0, 0};
  for (int kind = 0; kind <= 7; ++kind) EXPECT_EQ(categories[kind], PlugInCategoryFromKind(kind)) << kind;
}

TEST(DefaultProcessInfoTest, TheProductsDSPHasTwoInputsAndNoAlternatives) {
  const auto& info = GetDefaultProcessInfo();
  // Compares addresses, so a second call must return the same object and not an equal copy.
  EXPECT_EQ(&info, &GetDefaultProcessInfo());  // learnt once
  EXPECT_EQ(2, info.GetInputs().GetCount());   // the stereo wrapper of the oscilloscope
  EXPECT_EQ(0, info.GetOutputs().GetCount());
  EXPECT_EQ(0, info.GetAlternativeConfigurations().GetCount());
}

}  // namespace
