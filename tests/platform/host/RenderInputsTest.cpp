#include "platform/host/program/AudioFiles.h"
#include "platform/host/program/Automation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

TEST(RenderInputs, ControlSettingsSplitAtTheLastEquals) {
  ControlSetting setting;
  ASSERT_TRUE(ParseControlSetting("Delay=12.5", setting));
  EXPECT_EQ(setting.control, "Delay");
  EXPECT_EQ(setting.value, "12.5");
  ASSERT_TRUE(ParseControlSetting(" A=B = On ", setting));
  EXPECT_EQ(setting.control, "A=B");
  EXPECT_EQ(setting.value, "On");
  for (const char* bad : {"Delay", "=3", "Delay=", " = "}) EXPECT_FALSE(ParseControlSetting(bad, setting)) << bad;
}

TEST(RenderInputs, AutomationLinesComeBackOrderedByPosition) {
  std::istringstream in(
      "# sample control value\n"
      "\n"
      "64 Trigger Level 0.25\n"
      "0 Delay 12.5\r\n"
      "64 Delay 3\n"
      "  32\tBypass\tOn  \n");
  std::vector<AutomationPoint> points;
  std::string error;
  ASSERT_TRUE(ParseAutomation(in, points, error)) << error;
  ASSERT_EQ(points.size(), 4u);
  const std::vector<std::tuple<int64_t, std::string, std::string>> expected = {
      {0, "Delay", "12.5"}, {32, "Bypass", "On"}, {64, "Trigger Level", "0.25"}, {64, "Delay", "3"}};
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].sample, std::get<0>(expected[i]));
    EXPECT_EQ(points[i].setting.control, std::get<1>(expected[i]));
    EXPECT_EQ(points[i].setting.value, std::get<2>(expected[i]));
  }
}

TEST(RenderInputs, PointsAtOrPastTheEndAreCounted) {
  std::istringstream in("0 Delay 1\n99 Delay 2\n100 Delay 3\n9223372036854775807 Delay 4\n");
  std::vector<AutomationPoint> points;
  std::string error;
  ASSERT_TRUE(ParseAutomation(in, points, error)) << error;
  EXPECT_EQ(points.back().sample, INT64_MAX);
  EXPECT_EQ(CountPointsPastTheEnd(points, 100), 2u);
  EXPECT_EQ(CountPointsPastTheEnd(points, 0), 4u);
}

TEST(RenderInputs, ABadAutomationLineIsNamedAndNothingIsTaken) {
  for (const char* bad : {"Delay 3", "12 Delay", "-1 Delay 3", "1x Delay 3", "12", "9223372036854775808 Delay 3",
                          "99999999999999999999999 Delay 3"}) {
    std::istringstream in(std::string("0 Delay 1\n") + bad + "\n");
    std::vector<AutomationPoint> points(1);
    std::string error;
    EXPECT_FALSE(ParseAutomation(in, points, error)) << bad;
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    EXPECT_EQ(points.size(), 1u);
  }
}

// A control reading 0 to 100 ms over the host range, shown to 0.1 ms; or,
// reversed, 100 down to 0.
std::function<bool(int32_t, std::string&)> Milliseconds(bool reversed) {
  return [reversed](int32_t value, std::string& text) {
    double position = (static_cast<double>(value) + 2147483648.0) / 4294967295.0;
    if (reversed) position = 1.0 - position;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f ms", 100.0 * position);
    text = buffer;
    return true;
  };
}

TEST(RenderInputs, ANumberIsFoundOnTheControlsOwnReading) {
  for (bool reversed : {false, true}) {
    int32_t value = 0;
    ASSERT_TRUE(FindControlValue(Milliseconds(reversed), 0, "12.5", value));
    std::string text;
    Milliseconds(reversed)(value, text);
    EXPECT_EQ(text, "12.5 ms");
    // The middle of the values showing "12.5 ms", not the first of them.
    const double position = (static_cast<double>(value) + 2147483648.0) / 4294967295.0;
    EXPECT_NEAR(100.0 * (reversed ? 1.0 - position : position), 12.5, 1e-4);
    EXPECT_TRUE(FindControlValue(Milliseconds(reversed), 0, "100", value));
    EXPECT_FALSE(FindControlValue(Milliseconds(reversed), 0, "100.5", value));
    EXPECT_FALSE(FindControlValue(Milliseconds(reversed), 0, "-1", value));
  }
}

TEST(RenderInputs, AWordIsLookedForAmongTheSteps) {
  const auto words = [](int32_t value, std::string& text) {
    text = value < -1000000 ? "Off" : (value > 1000000 ? "On" : "Auto");
    return true;
  };
  int32_t value = 0;
  ASSERT_TRUE(FindControlValue(words, 3, "on", value));
  EXPECT_EQ(value, 2147483647);
  ASSERT_TRUE(FindControlValue(words, 3, "Auto", value));
  EXPECT_NEAR(value, 0, 1);  // the middle of the host range
  EXPECT_FALSE(FindControlValue(words, 3, "Maybe", value));
  // A control whose texts are not numbers takes no number.
  EXPECT_FALSE(FindControlValue(words, 3, "3", value));
}

TEST(RenderInputs, AWordIsFoundWhereverAControlWithoutStepsShowsIt) {
  // As "Trigger Direction" shows its two words over the lower and upper half
  // of its range, without steps.
  const auto direction = [](int32_t value, std::string& text) {
    text = value < 0 ? "Up" : "Down";
    return true;
  };
  for (int32_t steps : {-1, 0, 1}) {
    int32_t value = 0;
    ASSERT_TRUE(FindControlValue(direction, steps, "down", value)) << steps;
    EXPECT_EQ(value, INT32_MAX) << "the end of the range its run reaches";
    ASSERT_TRUE(FindControlValue(direction, steps, "Up", value));
    EXPECT_EQ(value, INT32_MIN);
    EXPECT_FALSE(FindControlValue(direction, steps, "Sideways", value));
    EXPECT_FALSE(FindControlValue(direction, steps, "1", value)) << "a number is taken as a number";
  }
  // A word shown over a narrow stretch only, and at the range's ends.
  const auto narrow = [](int32_t value, std::string& text) {
    text = value > 1000000 && value < 3000000 ? "Peak" : (value == INT32_MAX ? "Max" : "Flat");
    return true;
  };
  int32_t value = 0;
  ASSERT_TRUE(FindControlValue(narrow, -1, "peak", value));
  EXPECT_NEAR(value, 2000000, 1) << "the middle of the values showing it";
  ASSERT_TRUE(FindControlValue(narrow, -1, "Max", value));
  EXPECT_EQ(value, INT32_MAX);
}

TEST(RenderInputs, ChannelsPastTheInstancesAreNamed) {
  EXPECT_EQ(DescribeDroppedChannels(4, 2),
            "the input has 4 channels and the instance takes 2: channels 3 to 4 are not rendered");
  EXPECT_EQ(DescribeDroppedChannels(2, 1),
            "the input has 2 channels and the instance takes 1: channel 2 is not rendered");
  for (const auto& kept : {std::make_pair<size_t, int32_t>(2, 2), {1, 2}, {1, 1}, {1, 0}}) {
    EXPECT_EQ(DescribeDroppedChannels(kept.first, kept.second), "") << kept.first << " into " << kept.second;
  }
}

class AudioFiles : public ::testing::Test {
 protected:
  std::string Scratch(const std::string& name) {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder ? folder : "/tmp") + "/tw-render-" + std::to_string(getpid()) + name;
    made_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const std::string& path : made_) std::remove(path.c_str());
  }
  std::vector<std::string> made_;
};

TEST_F(AudioFiles, WavAndAiffKeepEverySampleAndTheRate) {
  AudioSignal written;
  ASSERT_TRUE(MakeTestSignal("noise", 48000, 2, 1000, written));
  for (const char* name : {".wav", ".AIFF", ".aif"}) {
    const std::string path = Scratch(name);
    std::string error;
    ASSERT_TRUE(WriteAudioFile(path, written, error)) << error;
    AudioSignal read;
    ASSERT_TRUE(ReadAudioFile(path, read, error)) << error;
    EXPECT_EQ(read.sampleRate, 48000) << name;
    EXPECT_EQ(read.channels, written.channels) << name;
  }
}

TEST_F(AudioFiles, FailuresSayWhichFile) {
  AudioSignal signal;
  std::string error;
  EXPECT_FALSE(ReadAudioFile(Scratch("missing.wav"), signal, error));
  EXPECT_NE(error.find("missing.wav"), std::string::npos);
  EXPECT_FALSE(WriteAudioFile("/nonexistent-folder/out.wav", signal, error));  // and no channels
  ASSERT_TRUE(MakeTestSignal("silence", 44100, 1, 10, signal));
  EXPECT_FALSE(WriteAudioFile("/nonexistent-folder/out.wav", signal, error));
  EXPECT_NE(error.find("/nonexistent-folder/out.wav"), std::string::npos);
}

TEST(RenderInputs, TestSignals) {
  AudioSignal a, b;
  ASSERT_TRUE(MakeTestSignal("noise", 44100, 2, 256, a));
  ASSERT_TRUE(MakeTestSignal("noise", 44100, 2, 256, b));
  EXPECT_EQ(a.channels, b.channels);
  ASSERT_TRUE(MakeTestSignal("sine", 44100, 2, 441, a));
  EXPECT_EQ(a.channels[0][0], 0.0f);
  EXPECT_NEAR(a.channels[0][25], 0.5 * std::sin(2 * M_PI * 440 * 25 / 44100.0), 1e-6);
  EXPECT_NE(a.channels[0][25], a.channels[1][25]);
  ASSERT_TRUE(MakeTestSignal("impulse", 44100, 1, 4, a));
  EXPECT_EQ(a.channels[0], (std::vector<float>{1, 0, 0, 0}));
  EXPECT_FALSE(MakeTestSignal("chirp", 44100, 1, 4, a));
  EXPECT_FALSE(MakeTestSignal("sine", 0, 1, 4, a));
}

}  // namespace
