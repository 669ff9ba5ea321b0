/*
 * Drives a CEffectProcess subclass through the calls a host makes: Initialize it, then save,
 * compare and restore its controls as chunks, and ask for meters, stems and texts. Controls are
 * reached by an index that starts at 1, the bypass first and the levels after it. A level goes in
 * through SetControlValue and is read back from the control itself. ChunkFor saves into a buffer
 * of words, which a test can damage before handing it back. Out parameters are checked beside the
 * return codes, since several calls write an answer even when they refuse.
 */
#include "host/library/effect/EffectProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/system/MessageLog.h"
#include "host/library/controls/ControlValueMapping.h"
#include "host/library/controls/PluginControl.h"
#include "host/views/tree/PlugInView.h"

namespace {

constexpr uint32_t kBypassID = MakeOSType('b', 'y', 'p', 'a');

// Both conversions use the same range of 0 to 100, so a level read back differs from the one set
// by rounding alone; hence the tolerance of 1e-6 in the tests.
class LinearControl : public CPluginControl_Continuous {
 public:
  explicit LinearControl(uint32_t id)
      : CPluginControl_Continuous(id, "Level\nLvl", 0, 100, 50, true, nullptr, nullptr) {
    // In a constructor the virtual call reaches this class's own conversion, so the start value is
    // on the same scale as the later SetLevel calls.
    SetValue(ConvertRealToValue(50));
  }
  int32_t ConvertRealToValue(double real) const override { return DoubleToControlValue(real, 0, 100); }
  double ConvertValueToReal(int32_t value) const override { return ControlValueToDouble(value, 0, 100); }
  int32_t GetNumSteps() const override { return 0; }
};

// Keeps a copy of each text, so the messages can be read after the caller's buffer is gone.
struct RecordingLog : Pollux::Core::IMessageLog {
  void AddMessage(int, const char* text, unsigned int) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

class TestEffect : public CEffectProcess {
 public:
  explicit TestEffect(bool withLevels) : withLevels_(withLevels) {}
  // The set-up undone, as the type does before it deletes a process.
  ~TestEffect() override { Uninitialize(); }
  void CreateControls() override {
    AddControl(new CPluginControl_OnOff(kBypassID, "Bypass\nByp", 0, true, nullptr, nullptr));
    if (withLevels_) {
      AddControl(new LinearControl(MakeOSType('a', 'b', 'c', 'd')));
      AddControl(new LinearControl(MakeOSType('w', 'x', 'y', 'z')));
    }
    // The index follows the order of the AddControl calls, so the bypass has to be added first;
    // the levels are then 2 and 3.
    SetBypassControlIndex(1);
  }
  CPlugInView* CreateView() override { return new CPlugInView; }
  // The cast holds for indexes 2 and 3 of a process made with levels. Index 1 is the on/off
  // control, which is no LinearControl.
  double Level(int32_t index) { return static_cast<LinearControl*>(GetControl(index))->GetValueAsReal(); }
  void SetLevel(int32_t index, double real) {
    SetControlValue(index, static_cast<LinearControl*>(GetControl(index))->ConvertRealToValue(real));
  }

 private:
  bool withLevels_;
};

// A chunk buffer of the size the process tells.
std::vector<uint32_t> ChunkFor(CEffectProcess& process, uint32_t id) {
  int32_t size = 0;
  EXPECT_EQ(0, process.GetChunkSize(id, &size));
  // Rounded up to whole words: 92 bytes give 95 / 4 = 23 words. Words instead of bytes also keep
  // the buffer aligned for the chunk's 32-bit fields.
  std::vector<uint32_t> words(static_cast<size_t>(size + 3) / 4, 0);
  auto* chunk = reinterpret_cast<SFicPlugInChunk*>(words.data());
  chunk->fChunkID = id;
  EXPECT_EQ(0, process.GetChunk(id, chunk));
  return words;
}

SFicPlugInChunk* AsChunk(std::vector<uint32_t>& words) { return reinterpret_cast<SFicPlugInChunk*>(words.data()); }

TEST(EffectProcessTest, SavesAndRestoresItsControlsWithoutTheBypass) {
  TestEffect process(true);
  ASSERT_EQ(2, process.Initialize());
  int32_t size = 0;
  ASSERT_EQ(0, process.GetChunkSize(kControlsChunkID, &size));
  // A header of 56 bytes, 4 bytes that start with the marker, and 16 for each level: 56 + 4 + 2 *
  // 16 = 92.
  EXPECT_EQ(92, size);
  process.SetLevel(2, 25);
  process.SetLevel(3, 75);
  ASSERT_EQ(0, process.GetChunkSize(kControlsChunkID, &size));
  EXPECT_EQ(92, size);  // the size does not follow the values
  std::vector<uint32_t> saved = ChunkFor(process, kControlsChunkID);
  EXPECT_EQ(92, AsChunk(saved)->fSize);
  // The first entry follows those 4 bytes. Its name takes 8 bytes: d_, the four characters of the
  // identifier in reading order, and two zeros, which memcmp compares too.
  EXPECT_EQ(0, std::memcmp(AsChunk(saved)->fData + 4, "d_abcd\0\0", 8));

  uint8_t equal = 0;
  EXPECT_EQ(0, process.CompareChunk(AsChunk(saved), &equal));
  EXPECT_EQ(1, equal);
  process.SetLevel(2, 90);
  // The chunk was saved with the bypass off, so a restore that included the bypass would switch it
  // off again.
  process.SetBypass(0, 1);
  EXPECT_EQ(0, process.CompareChunk(AsChunk(saved), &equal));
  EXPECT_EQ(0, equal);

  EXPECT_EQ(0, process.SetChunk(kControlsChunkID, AsChunk(saved)));
  EXPECT_NEAR(25, process.Level(2), 1e-6);
  EXPECT_NEAR(75, process.Level(3), 1e-6);
  uint8_t bypassed = 0;
  process.GetBypass(0, &bypassed);
  EXPECT_EQ(1, bypassed);  // the chunk never touches the bypass
  process.SetBypass(0, 0);
  process.GetBypass(0, &bypassed);
  EXPECT_EQ(0, bypassed);

  // A value that shows the same text compares as equal.
  process.SetLevel(2, 25.0000001);
  EXPECT_EQ(0, process.CompareChunk(AsChunk(saved), &equal));
  EXPECT_EQ(1, equal);
  // Chunks of other identifiers are accepted and equal.
  AsChunk(saved)->fChunkID = MakeOSType('o', 't', 'h', 'r');
  EXPECT_EQ(0, process.CompareChunk(AsChunk(saved), &equal));
  EXPECT_EQ(1, equal);
  EXPECT_EQ(0, process.SetChunk(MakeOSType('o', 't', 'h', 'r'), AsChunk(saved)));
}

TEST(EffectProcessTest, ADamagedControlsChunkChangesNothingAndSaysSo) {
  TestEffect process(true);
  ASSERT_EQ(2, process.Initialize());
  RecordingLog log;
  process.SetMessageLog(&log);
  process.SetLevel(2, 30);
  std::vector<uint32_t> saved = ChunkFor(process, kControlsChunkID);
  process.SetLevel(2, 60);

  // Each row breaks one thing. A size of 80 leaves 80 - 60 = 20 bytes for entries, one whole entry
  // and 4 bytes of the next; 20 is less than the header's 56. Both rows keep the marker at 1, so
  // the size alone is at fault.
  struct Case {
    const char* what;
    int32_t size;
    uint8_t firstByte;
  } cases[] = {{"cut entry", 80, 1}, {"missing marker", 92, 0}, {"size below the header", 20, 1}};
  for (const Case& c : cases) {
    std::vector<uint32_t> damaged = saved;
    AsChunk(damaged)->fSize = c.size;
    AsChunk(damaged)->fData[0] = c.firstByte;
    EXPECT_EQ(-7401, process.SetChunk(kControlsChunkID, AsChunk(damaged))) << c.what;
    // A 30 here would mean that the first entry was applied before the cut in the second was
    // noticed.
    EXPECT_NEAR(60, process.Level(2), 1e-6) << c.what;
  }
  EXPECT_EQ(3u, log.messages.size());

  // Compared, a chunk without the marker holds nothing that differs; one
  // smaller than its header is refused.
  std::vector<uint32_t> unmarked = saved;
  AsChunk(unmarked)->fData[0] = 0;
  uint8_t equal = 0;
  EXPECT_EQ(0, process.CompareChunk(AsChunk(unmarked), &equal));
  EXPECT_EQ(1, equal);
  AsChunk(unmarked)->fSize = 20;
  EXPECT_EQ(-7401, process.CompareChunk(AsChunk(unmarked), &equal));
  // The call before left a 1, so the refusing call itself has to write the 0.
  EXPECT_EQ(0, equal);
}

TEST(EffectProcessTest, ABypassOnlyProcessOffersNoControlsChunk) {
  TestEffect process(false);
  process.AddChunk(MakeOSType('T', 'w', 's', 't'), "Tessaly Audio Plugin State, with a name longer than a chunk's",
                   -152);
  ASSERT_EQ(0, process.Initialize());
  int32_t count = 0;
  ASSERT_EQ(0, process.GetNumChunks(&count));
  EXPECT_EQ(1, count);
  uint32_t id = 0;
  ASSERT_EQ(0, process.GetChunkID(1, &id));
  EXPECT_EQ(MakeOSType('T', 'w', 's', 't'), id);
  EXPECT_EQ(-7157, process.GetChunkID(2, &id));

  uint8_t name[32];
  ASSERT_EQ(0, process.GetChunkName(MakeOSType('T', 'w', 's', 't'), name));
  // A counted name: the length byte and 31 characters fill the 32 bytes, and the rest of the
  // longer name is cut.
  EXPECT_EQ(31, name[0]);
  int32_t size = 0;
  ASSERT_EQ(0, process.GetChunkSize(MakeOSType('T', 'w', 's', 't'), &size));
  // AddChunk was given the size of the data alone. The header's 56 bytes are added even to a
  // negative size, so the answer is -96.
  EXPECT_EQ(-152 + 56, size);
  EXPECT_EQ(-7157, process.GetChunkSize(MakeOSType('n', 'o', 'n', 'e'), &size));

  // Only the bypass: an empty controls chunk of 60 bytes.
  std::vector<uint32_t> empty = ChunkFor(process, kControlsChunkID);
  EXPECT_EQ(60, AsChunk(empty)->fSize);
}

TEST(EffectProcessTest, MeterQueriesOutsideTheMetersAnswerZero) {
  TestEffect process(false);
  ASSERT_EQ(0, process.Initialize());
  // Started away from 0, so the zeros checked below must have been written, also by the calls that
  // return -7300.
  int32_t count = 5, value = 9;
  EXPECT_EQ(0, process.GetNumMeters(&count));
  EXPECT_EQ(0, count);
  EXPECT_EQ(-7300, process.GetMeterValues(1, &value));
  EXPECT_EQ(0, value);
  EMeterOrientation orientation = 4;
  EXPECT_EQ(-7300, process.GetMeterOrientation(1, &orientation));
  EXPECT_EQ(0, orientation);
  uint8_t clip = 1;
  EXPECT_EQ(0, process.GetMeterClip(&clip));
  EXPECT_EQ(0, clip);
  EXPECT_EQ(0, process.ClearMeterClip());

  process.AddStem(new CAOSInfo(1, 1, "Main", -1));
  process.AddStem(new CAOSInfo(0, 3, "Side", 1));
  EXPECT_EQ(3, process.GetNumStemPorts());
  EXPECT_TRUE(process.IsPortInStem(3));
  process.GetNumStems(&count);
  EXPECT_EQ(2, count);
}

TEST(EffectProcessTest, KeyedTextsAndTheSharedDataBaseWithoutAGroup) {
  TestEffect process(false);
  process.AddKeyedText(2, "stereo");
  uint8_t text[256] = {};
  EXPECT_EQ(0, process.GetKeyedText(2, text));
  EXPECT_EQ(std::string("\x06stereo"), std::string(reinterpret_cast<char*>(text), 7));
  text[0] = 9;
  // An unknown key is no error: the answer is 0 and the buffer keeps its 9.
  EXPECT_EQ(0, process.GetKeyedText(3, text));
  EXPECT_EQ(9, text[0]);
  char base[256] = "x";
  EXPECT_EQ(0, process.GetSharedDataBaseName(base));
  EXPECT_STREQ("", base);
}

}  // namespace
