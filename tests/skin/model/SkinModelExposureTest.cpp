/*
 * Feeds reference names and star patterns to a CSkinModelExposure and checks which names count as
 * referenced and which bits the masks then hold. References accumulate in the exposure, so a fresh
 * one is used wherever earlier references would change the answer.
 */
#include <gtest/gtest.h>

#include "skin/model/SkinModelExposure.h"

using namespace Pollux::AppEngine;

TEST(SkinModelExposure, ExactIdsAndPatternsGiveTheMasks) {
  CSkinModelExposure exposure;
  EXPECT_EQ(0, exposure.GetParamMask("dsp.gain"));
  EXPECT_EQ(0, exposure.GetCurveMask("dsp.gain"));
  EXPECT_EQ(0, exposure.GetStringMask("dsp.gain"));

  // The pattern covers dsp.gain and also longer names such as dsp.gain.max, so dsp.gain gets the
  // full 0x1F, while param, reached just through param.max, gets 0x10.
  exposure.AddReference("dsp.*");
  exposure.AddReference("midi.input1.cc");
  exposure.AddReference("midi.input1.cc");
  exposure.AddReference("curve.y_info");
  exposure.AddReference("param.max");
  EXPECT_TRUE(exposure.IsReferenced("dsp.input0"));
  EXPECT_FALSE(exposure.IsReferenced("dsp"));
  EXPECT_FALSE(exposure.IsReferenced("Dsp.x"));
  EXPECT_EQ(0x01, exposure.GetParamMask("midi.input1.cc"));
  EXPECT_EQ(0x1F, exposure.GetParamMask("dsp.gain"));
  EXPECT_EQ(0x10, exposure.GetParamMask("param"));
  EXPECT_EQ(0x02, exposure.GetCurveMask("curve"));
  EXPECT_EQ(0x02, exposure.GetSurfaceMask("curve"));
  EXPECT_EQ(0x00, exposure.GetPropertyMask("curve"));
}

TEST(SkinModelExposure, AStarAloneMakesEveryMaskFull) {
  CSkinModelExposure exposure;
  exposure.AddReference("*");
  EXPECT_EQ(0x1F, exposure.GetParamMask("x"));
  EXPECT_EQ(0x03, exposure.GetCurveMask("x"));
  EXPECT_EQ(0x03, exposure.GetSurfaceMask("x"));
  EXPECT_EQ(0x01, exposure.GetStringMask("x"));
  EXPECT_EQ(0x01, exposure.GetPropertyMask("x"));
}

TEST(SkinModelExposure, PatternsMatchTheWholeName) {
  struct Case {
    const char* pattern;
    const char* name;
    bool referenced;
  };
  // In the first case the star has to take "bc": settling for the first "bc" in abcbc would leave
  // the second one unmatched.
  const Case cases[] = {
      {"a*bc", "abcbc", true},  {"a*bc", "aXbc", true}, {"*b", "abc", false},
      {"a*b*c", "aXbYc", true}, {"a?c*", "abc", false}, {"*", "", true},
  };
  for (const Case& c : cases) {
    CSkinModelExposure exposure;
    exposure.AddReference(c.pattern);
    EXPECT_EQ(c.referenced, exposure.IsReferenced(c.name)) << c.pattern << " / " << c.name;
  }
}
