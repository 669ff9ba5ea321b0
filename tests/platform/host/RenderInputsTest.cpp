/*
 * Checks what a render takes in before it runs: control settings and automation read from text,
 * the search for the host value at which a control shows a wanted text, and the notice about input
 * channels that are left out. The later tests write generated signals to audio files and read them
 * back. They share a fixture that makes a folder for each test and empties it afterwards; its
 * helpers fill channel buffers from a signal and pass them to a writer, whose commit decides the
 * result. Chunk sizes are picked to cross internal boundaries, since the way audio is cut up must
 * not change a sample.
 */
#include "platform/host/program/AudioFiles.h"
#include "platform/host/program/Automation.h"

#include "tests/support/ScratchFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// With two equals signs the last one splits, so a control name may itself hold one: " A=B = On "
// gives "A=B" and "On". Blanks around both halves are dropped.
TEST(RenderInputs, ControlSettingsSplitAtTheLastEquals) {
  ControlSetting setting;
  ASSERT_TRUE(ParseControlSetting("Delay=12.5", setting));
  EXPECT_EQ(setting.control, "Delay");
  EXPECT_EQ(setting.value, "12.5");
  ASSERT_TRUE(ParseControlSetting(" A=B = On ", setting));
  EXPECT_EQ(setting.control, "A=B");
  EXPECT_EQ(setting.value, "On");
  // Refused in turn: no equals sign, no control, no value, and two halves that are empty once
  // their blanks are dropped.
  for (const char* bad : {"Delay", "=3", "Delay=", " = "}) EXPECT_FALSE(ParseControlSetting(bad, setting)) << bad;
}

TEST(RenderInputs, AutomationLinesComeBackOrderedByPosition) {
  // The first word is the position and the last one the value, so the words between them form a
  // name that may hold a blank, as in "Trigger Level". Comments, empty lines, tabs, trailing
  // blanks and a carriage return before the line end must not disturb this.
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
  // Both points at 64 keep the order they have in the text, Trigger Level before Delay, so the
  // sort by position has to be stable.
  const std::vector<std::tuple<int64_t, std::string, std::string>> expected = {
      {0, "Delay", "12.5"}, {32, "Bypass", "On"}, {64, "Trigger Level", "0.25"}, {64, "Delay", "3"}};
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].sample, std::get<0>(expected[i]));
    EXPECT_EQ(points[i].setting.control, std::get<1>(expected[i]));
    EXPECT_EQ(points[i].setting.value, std::get<2>(expected[i]));
  }
}

TEST(RenderInputs, PointsAtOrPastTheEndAreCounted) {
  // The last position is the largest a signed 64-bit integer holds; it must be accepted, while one
  // more is refused in the test of bad lines.
  std::istringstream in("0 Delay 1\n99 Delay 2\n100 Delay 3\n9223372036854775807 Delay 4\n");
  std::vector<AutomationPoint> points;
  std::string error;
  ASSERT_TRUE(ParseAutomation(in, points, error)) << error;
  EXPECT_EQ(points.back().sample, INT64_MAX);
  // The end is exclusive: in a render of 100 frames position 99 is still played, and 100 and the
  // largest position are counted. With 0 frames all four points lie past the end.
  EXPECT_EQ(CountPointsPastTheEnd(points, 100), 2u);
  EXPECT_EQ(CountPointsPastTheEnd(points, 0), 4u);
}

TEST(RenderInputs, ABadAutomationLineIsNamedAndNothingIsTaken) {
  // Covers a missing position or value, a negative position, letters after the digits, and numbers
  // too large for 64 bits, the first of them by just one.
  for (const char* bad : {"Delay 3", "12 Delay", "-1 Delay 3", "1x Delay 3", "12", "9223372036854775808 Delay 3",
                          "99999999999999999999999 Delay 3"}) {
    std::istringstream in(std::string("0 Delay 1\n") + bad + "\n");
    // The list starts with one element so that a change shows: adding the good first line would
    // make the size 2, and clearing the list would make it 0.
    std::vector<AutomationPoint> points(1);
    std::string error;
    EXPECT_FALSE(ParseAutomation(in, points, error)) << bad;
    // Searching backwards from position 0 can match just at the start, so this asks that the
    // message begins with the line number.
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    EXPECT_EQ(points.size(), 1u);
  }
}

// A control reading 0 to 100 ms over the host range, shown to 0.1 ms; or,
// reversed, 100 down to 0.
std::function<bool(int32_t, std::string&)> Milliseconds(bool reversed) {
  return [reversed](int32_t value, std::string& text) {
    // Maps the lowest 32-bit value to 0 and the highest to 1. The cast comes before the addition
    // because the sum would not fit 32 bits.
    double position = (static_cast<double>(value) + 2147483648.0) / 4294967295.0;
    if (reversed) position = 1.0 - position;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f ms", 100.0 * position);
    text = buffer;
    return true;
  };
}

TEST(RenderInputs, ANumberIsFoundOnTheControlsOwnReading) {
  // Readings that rise with the value and readings that fall with it must both be searched
  // correctly.
  for (bool reversed : {false, true}) {
    int32_t value = 0;
    ASSERT_TRUE(FindControlValue(Milliseconds(reversed), 0, "12.5", value));
    std::string text;
    Milliseconds(reversed)(value, text);
    EXPECT_EQ(text, "12.5 ms");
    // The middle of the values showing "12.5 ms", not the first of them.
    const double position = (static_cast<double>(value) + 2147483648.0) / 4294967295.0;
    // The text "12.5 ms" covers readings from about 12.45 to 12.55, so the first matching value
    // would be 0.05 off, far outside this tolerance.
    EXPECT_NEAR(100.0 * (reversed ? 1.0 - position : position), 12.5, 1e-4);
    EXPECT_TRUE(FindControlValue(Milliseconds(reversed), 0, "100", value));
    // Numbers beyond either end of the readings are refused, not moved to the nearest end.
    EXPECT_FALSE(FindControlValue(Milliseconds(reversed), 0, "100.5", value));
    EXPECT_FALSE(FindControlValue(Milliseconds(reversed), 0, "-1", value));
  }
}

TEST(RenderInputs, AWordIsLookedForAmongTheSteps) {
  const auto words = [](int32_t value, std::string& text) {
    // The wide band around 0 makes the middle step read "Auto" whether its value is rounded to 0
    // or to -1.
    text = value < -1000000 ? "Off" : (value > 1000000 ? "On" : "Auto");
    return true;
  };
  int32_t value = 0;
  // Case is ignored, so "on" finds "On". Three steps lie at the bottom, middle and top of the
  // range, and "On" is the top one.
  ASSERT_TRUE(FindControlValue(words, 3, "on", value));
  EXPECT_EQ(value, 2147483647);
  ASSERT_TRUE(FindControlValue(words, 3, "Auto", value));
  EXPECT_NEAR(value, 0, 1);  // the middle of the host range
  EXPECT_FALSE(FindControlValue(words, 3, "Maybe", value));
}

TEST(RenderInputs, ANumberForNamedStepsIsTheStepsNumberAndForNumberedStepsAReading) {
  using TextOf = std::function<bool(int32_t, std::string&)>;
  // As "Stereo Mode" names its steps (with a third one that starts with a
  // digit but is no reading).
  const TextOf named = [](int32_t value, std::string& text) {
    // The middle step has number 1 but its text starts with 2. Asking for "2.0" must still give
    // step 2, "Mid-Side", so a leading digit alone does not make a text a reading.
    text = value < -1000000 ? "Left-Right" : (value > 1000000 ? "Mid-Side" : "2 Lanes");
    return true;
  };
  // Readings 1, 2, 4 and 8 ms, each shown around its step.
  const TextOf numbered = [](int32_t value, std::string& text) {
    const double position = (static_cast<double>(value) + 2147483648.0) / 4294967295.0;
    // The position picks an exponent from 0 to 3: a third of the way up gives 1, hence 1 << 1 and
    // "2 ms".
    text = std::to_string(1 << static_cast<int>(std::lround(position * 3))) + " ms";
    return true;
  };
  const struct {
    // Held by reference so that a case can be told apart by the address of its control when the
    // trace message is built.
    const TextOf& control;
    int32_t steps;
    const char* wanted;
    const char* shown;  // at the value found; null: refused
  } cases[] = {
      {named, 3, "0", "Left-Right"}, {named, 3, " 1 ", "2 Lanes"}, {named, 3, "2.0", "Mid-Side"},
      {named, 3, "3", nullptr},      {named, 3, "-1", nullptr},    {named, 3, "0.5", nullptr},
      {numbered, 4, "2", "2 ms"},    {numbered, 4, "8", "8 ms"},   {numbered, 4, "3", "2 ms"},
      {numbered, 4, "0", nullptr},
  };
  // For named steps the number counts from 0, so 3, -1 and 0.5 match none of three steps. For
  // numbered steps it is a reading: "2" means 2 ms, not step 2, which shows 4 ms. A 3 lies equally
  // far from 2 and 4 and takes the lower; 0 is below the lowest reading and is refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.wanted) + " of " + (&c.control == &named ? "named" : "numbered"));
    int32_t value = 0;
    ASSERT_EQ(FindControlValue(c.control, c.steps, c.wanted, value), c.shown != nullptr);
    if (c.shown == nullptr) continue;
    std::string text;
    c.control(value, text);
    EXPECT_EQ(text, c.shown);
  }
}

TEST(RenderInputs, AWordIsFoundWhereverAControlWithoutStepsShowsIt) {
  // As "Trigger Direction" shows its two words over the lower and upper half
  // of its range, without steps.
  const auto direction = [](int32_t value, std::string& text) {
    text = value < 0 ? "Up" : "Down";
    return true;
  };
  // Step counts of -1, 0 and 1 all mean a control without steps, so its range itself has to be
  // searched for the word.
  for (int32_t steps : {-1, 0, 1}) {
    int32_t value = 0;
    ASSERT_TRUE(FindControlValue(direction, steps, "down", value)) << steps;
    // "Down" is shown from 0 to the top of the range. A run that touches an end gives that end,
    // not its middle, and "Up" likewise gives the bottom.
    EXPECT_EQ(value, INT32_MAX) << "the end of the range its run reaches";
    ASSERT_TRUE(FindControlValue(direction, steps, "Up", value));
    EXPECT_EQ(value, INT32_MIN);
    EXPECT_FALSE(FindControlValue(direction, steps, "Sideways", value));
    EXPECT_FALSE(FindControlValue(direction, steps, "1", value)) << "a number is taken as a number";
  }
  // A word shown over a narrow stretch only, and at the range's ends.
  const auto narrow = [](int32_t value, std::string& text) {
    // "Peak" covers 1000001 to 2999999, less than a two-thousandth of the range, so a coarse scan
    // could step over it. "Max" is shown at a single value, which is found only if the end itself
    // is tried.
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
  // Channels are counted from 1 in the message, so with 2 taken the first one left out is 3. A
  // single one left out gets the singular wording.
  EXPECT_EQ(DescribeDroppedChannels(4, 2),
            "the input has 4 channels and the instance takes 2: channels 3 to 4 are not rendered");
  EXPECT_EQ(DescribeDroppedChannels(2, 1),
            "the input has 2 channels and the instance takes 1: channel 2 is not rendered");
  // The first pair fixes the element type and the braced ones convert to it. An input with no more
  // channels than the instance takes gives no message, and neither does one channel into an
  // instance that takes 0.
  for (const auto& kept : {std::make_pair<size_t, int32_t>(2, 2), {1, 2}, {1, 1}, {1, 0}}) {
    EXPECT_EQ(DescribeDroppedChannels(kept.first, kept.second), "") << kept.first << " into " << kept.second;
  }
}

class AudioFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    // The process id keeps test programs running at the same time out of each other's folder.
    folder_ = std::string(base ? base : "/tmp") + "/tw-render-" + std::to_string(getpid());
    mkdir(folder_.c_str(), 0700);
  }
  void TearDown() override {
    // A folder can be removed only when it is empty, so its files go first.
    for (const std::string& name : Tests::FolderEntries(folder_)) std::remove((folder_ + "/" + name).c_str());
    rmdir(folder_.c_str());
  }
  std::string Scratch(const std::string& name) const { return folder_ + "/" + name; }

  // Channels of `frames` frames, generated in pieces of the given lengths
  // (the last one repeated).
  static std::vector<std::vector<float>> Generate(const std::string& kind, int32_t rate, int32_t count,
                                                  int64_t frames, std::vector<int64_t> pieces) {
    std::vector<std::vector<float>> channels(static_cast<size_t>(count), std::vector<float>(frames));
    // One signal object serves all the pieces, so whatever state it keeps runs on from piece to
    // piece.
    TestSignal signal;
    // An ASSERT would not compile here, as it returns without a value and this function has one to
    // return.
    EXPECT_TRUE(signal.Start(kind, rate, count));
    for (int64_t done = 0, piece = 0; done < frames; ++piece) {
      // Once the list is used up its last length repeats, cut to the frames left. With 9000 frames
      // and {1, 2204, 2205, 7}, 4590 frames remain after the third piece: 655 pieces of 7 and one
      // of 5. The list must not be empty and its last length must be positive, or the loop would
      // not advance.
      const int64_t length = std::min(pieces[std::min<size_t>(piece, pieces.size() - 1)], frames - done);
      std::vector<float*> at;
      for (auto& channel : channels) at.push_back(channel.data() + done);
      signal.Generate(at.data(), length);
      done += length;
    }
    return channels;
  }

  // Expects at least one channel and equal lengths, since the first channel's size is announced
  // for all of them.
  static bool WriteWhole(const std::string& path, int32_t rate, const std::vector<std::vector<float>>& channels,
                         std::string& error) {
    std::vector<const float*> at;
    for (const auto& channel : channels) at.push_back(channel.data());
    AudioFileWriter writer;
    const int64_t frames = static_cast<int64_t>(channels[0].size());
    if (!writer.Open(path, rate, static_cast<int32_t>(channels.size()), frames, error)) return false;
    // Pieces across the writer's own.
    for (int64_t done = 0; done < frames;) {
      // 10000 frames go out as 3, 4100, 4100 and 1797, so the later pieces start at odd places.
      const int64_t length = std::min<int64_t>(done == 0 ? 3 : 4100, frames - done);
      std::vector<const float*> piece;
      for (const float* channel : at) piece.push_back(channel + done);
      // Write gives no error text, so a failure just ends the loop, and Commit then supplies the
      // result and the reason.
      if (!writer.Write(piece.data(), length)) break;
      done += length;
    }
    return writer.Commit(error);
  }

  std::string folder_;
};

TEST_F(AudioFiles, WavAndAiffKeepEverySampleAndTheRateWhateverThePieces) {
  const auto written = Generate("noise", 48000, 3, 10000, {10000});
  for (const char* name : {"a.wav", "b.AIFF", "c.aif"}) {
    const std::string path = Scratch(name);
    std::string error;
    ASSERT_TRUE(WriteWhole(path, 48000, written, error)) << error;
    AudioFileReader reader;
    ASSERT_TRUE(reader.Open(path, error)) << error;
    EXPECT_EQ(reader.SampleRate(), 48000) << name;
    ASSERT_EQ(reader.Channels(), 3) << name;
    EXPECT_EQ(reader.Frames(), 10000) << name;
    // The first and last channel only, in pieces across the reader's own; the
    // last read stops at the end.
    std::vector<std::vector<float>> read(2, std::vector<float>(10000 + 50, -9.0f));
    int64_t done = 0;
    // The first three reads take 9101 frames, so the last one asks for 1000 and gets 899.
    for (int64_t piece : {1, 5000, 4100, 1000}) {
      // A null pointer skips the middle channel, which is why the second buffer is compared with
      // channel 2 of what was written.
      float* into[] = {read[0].data() + done, nullptr, read[1].data() + done};
      const int64_t got = reader.Read(into, 3, piece);
      done += got;
      if (got < piece) break;
    }
    EXPECT_EQ(done, 10000) << name;
    EXPECT_EQ(std::vector<float>(read[0].begin(), read[0].begin() + 10000), written[0]) << name;
    EXPECT_EQ(std::vector<float>(read[1].begin(), read[1].begin() + 10000), written[2]) << name;
    EXPECT_EQ(read[0][10000], -9.0f) << "nothing past the end is touched";
  }
  EXPECT_EQ(Tests::FolderEntries(folder_), (std::vector<std::string>{"a.wav", "b.AIFF", "c.aif"}))
      << "no new file is left beside the written ones";
}

TEST_F(AudioFiles, AWriteThatFailsOrIsNeverCommittedLeavesThePreviousFile) {
  const std::string path = Scratch("kept.wav");
  std::string error;
  ASSERT_TRUE(WriteWhole(path, 44100, Generate("sine", 44100, 1, 100, {100}), error)) << error;
  const auto before = Tests::FolderEntries(folder_);
  {
    // All the announced frames are written, yet the writer goes out of scope without a commit;
    // complete data alone must not replace the file.
    AudioFileWriter abandoned;
    ASSERT_TRUE(abandoned.Open(path, 44100, 2, 1000, error)) << error;
    const auto samples = Generate("noise", 44100, 2, 1000, {1000});
    const float* at[] = {samples[0].data(), samples[1].data()};
    ASSERT_TRUE(abandoned.Write(at, 1000));
  }
  {
    // 400000 samples cannot fit in 64 KiB, so this write fails part way.
    Tests::ScopedFileSizeLimit limit(64 * 1024);
    EXPECT_FALSE(WriteWhole(path, 44100, Generate("noise", 44100, 2, 200000, {200000}), error));
    EXPECT_NE(error.find("file too large"), std::string::npos) << error;
    EXPECT_NE(error.find("left as it was"), std::string::npos) << error;
  }
  EXPECT_EQ(Tests::FolderEntries(folder_), before);
  AudioFileReader reader;
  ASSERT_TRUE(reader.Open(path, error)) << error;
  // Both later attempts had two channels, so one channel and 100 frames identify the first file.
  EXPECT_EQ(reader.Channels(), 1);
  EXPECT_EQ(reader.Frames(), 100);
}

TEST_F(AudioFiles, FailuresSayWhichFile) {
  std::string error;
  AudioFileReader reader;
  EXPECT_FALSE(reader.Open(Scratch("missing.wav"), error));
  EXPECT_NE(error.find("missing.wav"), std::string::npos);
  AudioFileWriter writer;
  EXPECT_FALSE(writer.Open(Scratch("none.wav"), 44100, 0, 100, error)) << "no channels";
  EXPECT_FALSE(writer.Open("/nonexistent-folder/out.wav", 44100, 1, 100, error));
  EXPECT_NE(error.find("/nonexistent-folder/out.wav"), std::string::npos);
  // A commit after a failed open has to fail as well.
  EXPECT_FALSE(writer.Commit(error));
}

TEST_F(AudioFiles, TestSignalsAreTheSameInAnyPiecesAndOnEveryRun) {
  for (const char* kind : {"noise", "sine", "impulse", "silence"}) {
    const auto whole = Generate(kind, 44100, 2, 9000, {9000});
    EXPECT_EQ(Generate(kind, 44100, 2, 9000, {1, 2204, 2205, 7}), whole) << kind;
    EXPECT_EQ(Generate(kind, 44100, 2, 9000, {9000}), whole) << kind;
  }
  // Far enough in for a phase that gathers rounding errors to drift out of the tolerance.
  const int64_t far = 3000000;
  const auto sine = Generate("sine", 44100, 2, far + 30, {4096});
  for (int64_t k : {int64_t{25}, far + 25}) {
    // 2205 frames hold exactly 22 periods of 440 Hz, and 735 hold 11 of 660 Hz, so the remainder
    // keeps the expected sine's argument small and exact at any position.
    EXPECT_NEAR(sine[0][k], 0.5 * std::sin(2 * M_PI * 440 * (k % 2205) / 44100.0), 1e-7) << k;
    EXPECT_NEAR(sine[1][k], 0.5 * std::sin(2 * M_PI * 660 * (k % 735) / 44100.0), 1e-7) << k;
  }
  EXPECT_EQ(sine[0][0], 0.0f);
  // Pieces of one frame show that the impulse belongs to the first frame of the signal and not to
  // the start of each piece.
  const auto impulse = Generate("impulse", 44100, 1, 4, {1});
  EXPECT_EQ(impulse[0], (std::vector<float>{1, 0, 0, 0}));
  TestSignal signal;
  EXPECT_FALSE(signal.Start("chirp", 44100, 1));
  EXPECT_FALSE(signal.Start("sine", 0, 1));
  EXPECT_FALSE(TestSignal::IsKnown("chirp"));
}

}  // namespace
