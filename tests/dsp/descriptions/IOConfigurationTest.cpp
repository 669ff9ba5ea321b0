/*
 * Checks the descriptions of a processor's inputs, outputs and buses, and the set of alternative
 * configurations it offers. Configurations are built from counts and optional templates, and a
 * missing template gives the default description. Copies, whether made from the same class or
 * through the read-only interface, hold descriptions of their own. A process info adds
 * alternatives and a tag, and derives its own channel counts from the alternatives when no default
 * is passed.
 */
#include "dsp/descriptions/ProcessInfo.h"

#include <gtest/gtest.h>

using namespace Pollux::Audio::DSP;

// A bus that was never given a range reads -1 for both of its values; CopyFrom takes over the
// range along with the name.
TEST(IOConfiguration, DefaultDescriptions) {
  EXPECT_STREQ(CInputInfo().GetName(), "In");
  EXPECT_STREQ(COutputInfo().GetName(), "Out");
  CBusInfo bus;
  EXPECT_STREQ(bus.GetName(), "");
  EXPECT_EQ(bus.GetFirstValue(), -1);
  EXPECT_EQ(bus.GetSecondValue(), -1);

  CBusInfo stereo(0, 2, "Main");
  bus.CopyFrom(stereo);
  EXPECT_STREQ(bus.GetName(), "Main");
  EXPECT_EQ(bus.GetSecondValue(), 2);
}

// One input and no outputs, so the output template may be null. What is not passed stays empty,
// and the tag falls back to -1.
TEST(IOConfiguration, TheScopesProcessInfo) {
  const CInputInfo input;
  const CProcessInfo info(1, 0, &input, nullptr);
  EXPECT_EQ(info.GetInputs().GetCount(), 1);
  EXPECT_STREQ(info.GetInputs().GetAt(0)->GetName(), "In");
  EXPECT_EQ(info.GetOutputs().GetCount(), 0);
  EXPECT_EQ(info.GetInputBuses().GetCount(), 0);
  EXPECT_EQ(info.GetOutputBuses().GetCount(), 0);
  EXPECT_EQ(info.GetAlternativeConfigurations().GetCount(), 0);
  EXPECT_EQ(info.GetConfigurationTag(), -1);
}

// The input array needs one entry per input and the bus array one per bus. The outputs have no
// template, so both are called "Out".
TEST(IOConfiguration, TemplatesAndBusesAreCopied) {
  const CInputInfo inputs[] = {CInputInfo("Left", "l"), CInputInfo("Right", "r")};
  const CBusInfo buses[] = {CBusInfo(0, 2, "Main")};
  CIOConfiguration configuration(2, 2, inputs, nullptr, 1, 0, buses, nullptr);
  EXPECT_STREQ(configuration.GetInputs().GetAt(1)->GetName(), "Right");
  EXPECT_STREQ(configuration.GetInputs().GetAt(1)->GetDescription(), "r");
  EXPECT_STREQ(configuration.GetOutputs().GetAt(1)->GetName(), "Out");
  ASSERT_EQ(configuration.GetInputBuses().GetCount(), 1);
  EXPECT_EQ(configuration.GetInputBuses().GetAt(0)->GetSecondValue(), 2);

  // Copies hold their own descriptions.
  CIOConfiguration copy(configuration);
  copy.GetInputList().GetItem(0).SetName("Mid");
  EXPECT_STREQ(configuration.GetInputs().GetAt(0)->GetName(), "Left");
  // Through the interface reference another constructor is chosen than for the copy above, one
  // that can read any implementation. It has to carry the buses over as well.
  const IIOConfiguration& seen = configuration;
  CIOConfiguration viaInterface(seen);
  EXPECT_STREQ(viaInterface.GetInputBuses().GetAt(0)->GetName(), "Main");
  EXPECT_EQ(viaInterface.GetInputBuses().GetAt(0)->GetFirstValue(), 0);

  // Assignment resizes every list, shrinking too.
  CIOConfiguration small(1, 0, nullptr, nullptr);
  // The target goes from two inputs, two outputs and one bus to a single input. Left-over entries
  // would show in the counts, and the old name "Left" must give way to "In".
  viaInterface = small;
  EXPECT_EQ(viaInterface.GetInputs().GetCount(), 1);
  EXPECT_EQ(viaInterface.GetOutputs().GetCount(), 0);
  EXPECT_EQ(viaInterface.GetInputBuses().GetCount(), 0);
  EXPECT_STREQ(viaInterface.GetInputs().GetAt(0)->GetName(), "In");
}

// The widest count is taken separately for inputs and outputs: the alternatives 2/2, 1/0 and 4/1
// give 4 inputs and 2 outputs, a combination none of them offers by itself.
TEST(IOConfiguration, DefaultIsWidenedToTheWidestAlternative) {
  const CIOConfiguration alternatives[] = {CIOConfiguration(2, 2), CIOConfiguration(1, 0), CIOConfiguration(4, 1)};
  CProcessInfo info(3, alternatives, 7);
  EXPECT_EQ(info.GetInputs().GetCount(), 4);
  EXPECT_EQ(info.GetOutputs().GetCount(), 2);
  EXPECT_STREQ(info.GetInputs().GetAt(3)->GetName(), "In");
  EXPECT_EQ(info.GetConfigurationTag(), 7);
  ASSERT_EQ(info.GetAlternativeConfigurations().GetCount(), 3);
  EXPECT_EQ(info.GetAlternativeConfigurations().GetAt(2)->GetInputs().GetCount(), 4);

  const CIOConfiguration mono(1, 1);
  // A default that is passed explicitly is kept at its own width; the alternatives do not widen
  // it.
  CProcessInfo withDefault(mono, 3, alternatives, 2);
  EXPECT_EQ(withDefault.GetInputs().GetCount(), 1);
  EXPECT_EQ(withDefault.GetAlternativeConfigurations().GetCount(), 3);

  CProcessInfo copy(info);
  EXPECT_EQ(copy.GetConfigurationTag(), 7);
  EXPECT_EQ(copy.GetAlternativeConfigurations().GetAt(0)->GetOutputs().GetCount(), 2);
  // Reading through the interface must keep the derived width and the alternatives, just as the
  // plain copy does.
  const IProcessInfo& seen = info;
  CProcessInfo viaInterface(seen);
  EXPECT_EQ(viaInterface.GetInputs().GetCount(), 4);
  EXPECT_EQ(viaInterface.GetAlternativeConfigurations().GetCount(), 3);
}
