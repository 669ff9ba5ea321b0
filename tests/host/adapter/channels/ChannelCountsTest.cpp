/*
 * Runs one table of channel counts through two routes: the function that fills in plain numbers,
 * and the one that reads the counts from a configuration. The stub configuration supplies nothing
 * but list sizes, and both routes must give the same result for each case.
 */
#include "host/adapter/channels/ChannelCounts.h"

#include <gtest/gtest.h>

namespace {

using namespace Pollux::Audio::DSP;
using Pollux::Containers::IVector;

// GetAt returns null even for an index below the count, so code given this list may ask for its
// size but must not use an element.
template <class I>
class CountOnly : public IVector<I> {
 public:
  explicit CountOnly(int count) : m_count(count) {}
  int GetCount() const override { return m_count; }
  I* GetAt(int) override { return nullptr; }
  const I* GetAt(int) const override { return nullptr; }

 private:
  int m_count;
};

class Configuration : public IIOConfiguration {
 public:
  Configuration(int in, int out) : m_inputs(in), m_outputs(out), m_buses(0) {}
  IVector<IInputInfo>& GetInputs() override { return m_inputs; }
  const IVector<IInputInfo>& GetInputs() const override { return m_inputs; }
  IVector<IOutputInfo>& GetOutputs() override { return m_outputs; }
  const IVector<IOutputInfo>& GetOutputs() const override { return m_outputs; }
  IVector<IBusInfo>& GetInputBuses() override { return m_buses; }
  const IVector<IBusInfo>& GetInputBuses() const override { return m_buses; }
  IVector<IBusInfo>& GetOutputBuses() override { return m_buses; }
  const IVector<IBusInfo>& GetOutputBuses() const override { return m_buses; }

 private:
  CountOnly<IInputInfo> m_inputs;
  CountOnly<IOutputInfo> m_outputs;
  CountOnly<IBusInfo> m_buses;
};

// A zero side takes the other's count, so 6/0 becomes 6/6. With both zero the result is 2/2, and
// 1/2 stays as it is.
TEST(ChannelCountsTest, MissingSidesAreFilledIn) {
  struct Case {
    int in, out, expectedIn, expectedOut;
  } cases[] = {{1, 0, 1, 1}, {0, 2, 2, 2}, {0, 0, 2, 2}, {1, 2, 1, 2}, {6, 0, 6, 6}};
  for (const Case& c : cases) {
    int in = c.in, out = c.out;
    PolluxExt::RTASPlugin::NormalizeChannelCounts(in, out);
    EXPECT_EQ(in, c.expectedIn) << c.in << "/" << c.out;
    EXPECT_EQ(out, c.expectedOut) << c.in << "/" << c.out;

    // No case expects -1, so a count left unwritten fails the check.
    int fromIn = -1, fromOut = -1;
    PolluxExt::RTASPlugin::GetIOConfigurationChannelCounts(Configuration(c.in, c.out), fromIn, fromOut);
    EXPECT_EQ(fromIn, c.expectedIn);
    EXPECT_EQ(fromOut, c.expectedOut);
  }
}

}  // namespace
