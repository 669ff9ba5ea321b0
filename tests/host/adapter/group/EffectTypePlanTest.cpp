/*
 * Checks which effect types are planned for a set of process configurations. Each plan entry
 * carries a type id and stem formats, and the tests compare the formats in order, since the
 * position decides the id. They cover the product's own set-up, single default configurations and
 * lists of alternatives.
 */
#include "host/adapter/group/EffectTypePlan.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/adapter/group/DefaultProcessInfo.h"

namespace {

using namespace PolluxExt::RTASPlugin;
using Pollux::Audio::DSP::CIOConfiguration;
using Pollux::Audio::DSP::CProcessInfo;

typedef std::vector<std::pair<int32_t, int32_t>> Stems;

// Also checks on the way that type ids run from 0 without gaps, so every test using it covers the
// numbering.
Stems StemsOf(const std::vector<SEffectTypePlan>& plan) {
  Stems stems;
  for (size_t i = 0; i < plan.size(); ++i) {
    EXPECT_EQ(static_cast<int16_t>(i), plan[i].typeId);
    stems.emplace_back(plan[i].inputStemFormat, plan[i].outputStemFormat);
  }
  return stems;
}

TEST(EffectTypePlanTest, TheProductRegistersStereoThenMono) {
  const auto plan = PlanEffectTypes(GetDefaultProcessInfo(), true, 0x3535396D, 0);
  EXPECT_EQ((Stems{{1, 1}, {0, 0}}), StemsOf(plan));
  EXPECT_EQ(0x3535396Du, plan[1].productId);
  EXPECT_EQ(0u, plan[1].category);
}

TEST(EffectTypePlanTest, DefaultConfigurationsAndTheMonoType) {
  struct Case {
    int in, out;
    bool mono;
    Stems expected;
  } cases[] = {
      {1, 1, true, {{0, 0}}},          // already mono: no second type
      {1, 0, true, {{0, 0}}},          // one input counts as one-in/one-out
      {0, 2, true, {{1, 1}, {0, 0}}},  // no inputs: the outputs' count
      {0, 0, false, {{1, 1}}},         // no channels: stereo
      {9, 5, false, {{-1, 5}}},        // beyond the host's stem formats
  };
  for (const Case& c : cases) {
    const CProcessInfo info(c.in, c.out, nullptr, nullptr);
    EXPECT_EQ(c.expected, StemsOf(PlanEffectTypes(info, c.mono, 1, 2))) << c.in << "/" << c.out;
  }
}

// Although mono is asked for, neither the 1/1 default nor a mono type appears. 6/0 is completed to
// 6/6, and 7/8 channels become stem formats 8 and 10.
TEST(EffectTypePlanTest, AlternativesReplaceTheDefaultAndTheMonoType) {
  const CIOConfiguration alternatives[] = {CIOConfiguration(2, 2), CIOConfiguration(6, 0), CIOConfiguration(7, 8)};
  const CProcessInfo info(CIOConfiguration(1, 1), 3, alternatives, -1);
  const auto plan = PlanEffectTypes(info, true, 7, 4);
  EXPECT_EQ((Stems{{1, 1}, {6, 6}, {8, 10}}), StemsOf(plan));
  EXPECT_EQ(0x2000u, plan[2].category);
}

}  // namespace
