/*
 * Checks an effect group that registers three effect types and one plain process type, using the
 * group's own calls and no live instance. Types are looked up by their four-character code or by
 * their position, counted from 1 in the order of registration. The tests cover names, properties,
 * MIDI instance numbers, the choice of a type by channel counts, and the identifiers stamped on
 * chunks. Set-up has to initialise the group before a test can ask about its types.
 */
#include "host/library/effect/EffectGroup.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <cstring>
#include <string>

#include "host/library/effect/EffectType.h"
#include "host/library/errors/DAEError.h"
#include "host/tdm/DSIAccess.h"
#include "hostdriver/Cards.h"
#include "hostdriver/DSPManager.h"
#include "hostdriver/Engine.h"
#include "tests/host/library/support/TestTypes.h"

namespace {

constexpr uint32_t kMaker = MakeOSType('T', 's', 'l', 'y');
constexpr uint32_t kProduct = MakeOSType('T', 'w', 'l', '2');
constexpr uint32_t kMono = MakeOSType('T', 'w', 'M', 'M');
constexpr uint32_t kStereo = MakeOSType('T', 'w', 'S', 'S');
constexpr uint32_t kMonoToStereo = MakeOSType('T', 'w', 'M', 'S');
constexpr uint32_t kPlain = MakeOSType('P', 'l', 'a', 'n');

class TestEffectGroup : public CEffectGroupMIDI {
 public:
  TestEffectGroup() {
    // Each line of a name is a shorter form of the one before, and the group picks a form that
    // fits the space a caller offers.
    DefineManufacturer("Tessaly Audio\nTessaly", kMaker);
    DefinePlugIn("Tracewell 2\nTracewell\nTw2", 258);
  }
  int32_t CreateEffectTypes() override {
    // The order matters: kStereo is found at position 2, and kMonoToStereo is the last effect type
    // tried when a spec matches none.
    AddEffectType(Effect(kMono, 0, 0));
    AddEffectType(Effect(kStereo, 1, 1));
    AddEffectType(Effect(kMonoToStereo, 0, 1));
    AddProcessType(new TestType(kPlain, CEffectType::kRealTimeKind, 1));
    return 0;
  }
  static CEffectType* Effect(uint32_t id, int32_t in, int32_t out) {
    auto* type = new CEffectType(id, kProduct, CEffectType::kRealTimeKind, 0x40);
    type->DefineStemFormats(in, out, -1);
    type->SetTypeNames(id == kStereo ? "Stereo\nSt" : "Mono\nM");
    type->SetDefaultCardValue(6);
    return type;
  }
};

// The reference cast throws std::bad_cast if the type found is not an effect type.
CEffectType& EffectOf(CEffectGroup& group, uint32_t id) {
  return dynamic_cast<CEffectType&>(group.FindProcessType(id));
}

// The product is fixed, so a test varies only the maker and the type; the other bytes stay zero.
SFicPlugInSpec Spec(uint32_t maker, uint32_t type) {
  SFicPlugInSpec spec{};
  SetPlugInSpecField(spec, kSpecMakerOffset, maker);
  SetPlugInSpecField(spec, kSpecProductOffset, kProduct);
  SetPlugInSpecField(spec, kSpecTypeOffset, type);
  return spec;
}

class EffectGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDSIAccessLayer();
    HostTestDriver::ResetCards();
    HostTestDriver::ResetDSPManager();
    ASSERT_EQ(0, group.Initialize());
  }
  void TearDown() override {
    HostTestDriver::ResetEngineServices();
    ResetDSIAccessLayer();
  }
  TestEffectGroup group;
};

TEST_F(EffectGroupTest, NamesTheGroupAndItsSharedDataBase) {
  char base[256];
  group.GetBaseName(base);
  EXPECT_STREQ("Plug-Ins/Tessaly Audio/Tracewell 2/2", base);
  EXPECT_EQ(258, group.GetGroupKind());
  EXPECT_EQ(3, group.GetGroupVersion());

  char name[32];
  ASSERT_EQ(0, group.GetGroupName(8, name));
  // Names carry their length in the first byte, so 8 bytes hold the 7 letters of "Tessaly"; the 13
  // of "Tessaly Audio" would not fit.
  EXPECT_EQ(std::string("\x07Tessaly"), std::string(name, 8));
  ASSERT_EQ(0, group.GetGroupNameOfLength(name, 4));
  EXPECT_EQ(std::string("\x03Tw2"), std::string(name, 4));
  ASSERT_EQ(0, group.GetTypeName(kStereo, 31, name));
  EXPECT_EQ(std::string("\x06Stereo"), std::string(name, 7));

  uint32_t maker = 0, product = 0, type = 0;
  ASSERT_EQ(0, group.GetTypeIdentifiers(2, &maker, &product, &type));
  EXPECT_EQ(kMaker, maker);
  EXPECT_EQ(kProduct, product);
  EXPECT_EQ(kStereo, type);
  // Position 4 is the plain type, which has no such identifiers, and 9 is past the end; both give
  // the same code.
  EXPECT_EQ(-77, group.GetTypeIdentifiers(4, &maker, &product, &type));
  EXPECT_EQ(-77, group.GetTypeIdentifiers(9, &maker, &product, &type));

  EventRecord event{};
  EXPECT_EQ(-7126, group.HandleProcessEvent(kStereo, 5, &event));
}

TEST_F(EffectGroupTest, NumbersMIDIInstancesFromTheFirstFree) {
  struct Case {
    int32_t asked, expected;
  } cases[] = {{0, 1}, {0, 2}, {0, 3}, {2, 4}, {7, 7}};
  // Asking for 0 takes the lowest free number. A taken number moves up to the next free one, so 2
  // becomes 4 while 3 is in use; 7 is free and granted as asked.
  for (const Case& c : cases) {
    int32_t number = c.asked;
    group.ReserveInstanceNumber(&number);
    EXPECT_EQ(c.expected, number) << c.asked;
  }
  group.ReleaseInstanceNumber(2);
  int32_t number = 2;
  EXPECT_TRUE(group.ReserveInstanceNumber(&number));
  EXPECT_EQ(2, number);

  // The search ends at the largest number and goes on from 1 (a saved state
  // may ask for any number): it never runs past the range.
  const struct {
    int32_t asked, expected;
  } top[] = {{INT32_MAX, INT32_MAX}, {INT32_MAX, 5}, {INT32_MAX - 1, INT32_MAX - 1}, {INT32_MAX - 1, 6}, {-5, 8}};
  // With 1 to 4, 7 and the maximum taken, asking for the maximum again wraps round to 5. The same
  // happens from one below it, giving 6, and -5 then finds 8.
  for (const auto& c : top) {
    number = c.asked;
    EXPECT_TRUE(group.ReserveInstanceNumber(&number));
    EXPECT_EQ(c.expected, number) << c.asked;
  }
  EXPECT_FALSE(group.ReserveInstanceNumber(nullptr));
}

TEST_F(EffectGroupTest, AnswersTypeProperties) {
  // The value passed in matters only for property 28, where 'midi' gives 2 and 5 gives 0.
  // Elsewhere the 9 is a filler that must be overwritten.
  struct Case {
    uint32_t type;
    int32_t which, in, expected;
  } cases[] = {
      {kStereo, 28, static_cast<int32_t>(MakeOSType('m', 'i', 'd', 'i')), 2},
      {kStereo, 28, 5, 0},
      {kStereo, 7, 9, 1},
      {kStereo, 29, 9, 1},
      {kStereo, 8, 9, 0},
      {kStereo, 21, 9, 0x40},
      {kStereo, 32, 9, 6},
  };
  for (const Case& c : cases) {
    int32_t value = c.in;
    EXPECT_EQ(0, group.QueryTypeProperty(c.type, c.which, &value)) << c.which;
    EXPECT_EQ(c.expected, value) << c.which;
  }
  EffectOf(group, kStereo).AddSelector(5);
  EffectOf(group, kStereo).AddSelector(41);
  int32_t value = 0;
  group.QueryTypeProperty(kStereo, 5, &value);
  EXPECT_EQ(3, value);
  group.QueryTypeProperty(kStereo, 30, &value);
  EXPECT_EQ(1, value);
  EXPECT_EQ(-7125, group.QueryTypeProperty(MakeOSType('N', 'o', 'n', 'e'), 7, &value));
}

TEST_F(EffectGroupTest, StemFormatsSetTheChannelCountsUnlessUnknown) {
  CEffectType type(kStereo, kProduct, CEffectType::kRealTimeKind, 0);
  type.DefineStemFormats(10, 1, 0);
  EXPECT_EQ(8, type.GetInputChannels());
  // Format -1 is stored but leaves the input count at the 8 that format 10 gave, while output
  // format 0 sets one channel.
  type.DefineStemFormats(-1, 0, 0);
  EXPECT_EQ(8, type.GetInputChannels());
  EXPECT_EQ(1, type.GetOutputChannels());
  SFicPlugInStemFormats formats;
  type.GetStemFormats(0, &formats);
  EXPECT_EQ(-1, formats.formats[0]);
  type.SetCardValue(0xFF, 29);
  type.SetCardValue(0xFF, 21);
  type.SetCardValue(0xFF, 99);
  EXPECT_EQ(7, type.GetCardValue(29));
  EXPECT_EQ(1, type.GetCardValue(21));
  EXPECT_EQ(1, type.GetCardValue(99));
}

TEST_F(EffectGroupTest, ConvertsAnInsertToTheTypeOfItsChannels) {
  // Mono to stereo channels: the mono-to-stereo type of the same family.
  SFicPlugInSpec spec = Spec(kMaker, kMono);
  EXPECT_EQ(0, group.ApplyPlugInSpec(&spec, 1, 2));
  EXPECT_EQ(kMonoToStereo, GetPlugInSpecField(spec, kSpecTypeOffset));

  // Six channels are left alone.
  spec = Spec(kMaker, kMono);
  const SFicPlugInSpec before = spec;
  EXPECT_EQ(0, group.ApplyPlugInSpec(&spec, 6, 6));
  EXPECT_EQ(0, std::memcmp(before.bytes, spec.bytes, sizeof spec.bytes));

  // Another kind matches nothing: the spec holds the last effect type tried.
  spec = Spec(kMaker, kStereo);
  EXPECT_EQ(-7055, group.ApplyPlugInSpec(&spec, -3, 1));
  EXPECT_EQ(kMonoToStereo, GetPlugInSpecField(spec, kSpecTypeOffset));

  spec = Spec(MakeOSType('O', 't', 'h', 'r'), kStereo);
  EXPECT_EQ(-7055, group.ApplyPlugInSpec(&spec, 2, 2));
  // A type the group doesn't have gets its own code, -7125. The plain type below is found but is
  // no effect type, so it answers -7055 like any other mismatch.
  spec = Spec(kMaker, MakeOSType('N', 'o', 'n', 'e'));
  EXPECT_EQ(-7125, group.ApplyPlugInSpec(&spec, 2, 2));
  spec = Spec(kMaker, kPlain);
  EXPECT_EQ(-7055, group.ApplyPlugInSpec(&spec, 2, 2));
}

TEST_F(EffectGroupTest, StampsChunksAndRefusesThoseOfAnotherMakerOrProduct) {
  std::vector<uint32_t> words(32, 0);
  auto* chunk = reinterpret_cast<SFicPlugInChunk*>(words.data());
  // Filled with a non-zero letter, so that the 0 expected in the first byte can only come from
  // stamping.
  std::memset(chunk->fName, 'x', sizeof chunk->fName);
  const uint32_t elck = MakeOSType('e', 'l', 'c', 'k');
  group.GetChunk(kStereo, 1, elck, chunk);  // no such instance: the header is stamped all the same
  EXPECT_EQ(258, chunk->fVersion);
  EXPECT_EQ(kMaker, chunk->fManufacturerID);
  EXPECT_EQ(kProduct, chunk->fProductID);
  EXPECT_EQ(kStereo, chunk->fTypeID);
  EXPECT_EQ(elck, chunk->fChunkID);
  EXPECT_EQ(0, chunk->fName[0]);

  chunk->fManufacturerID = MakeOSType('O', 't', 'h', 'r');
  // Instance 1 doesn't exist, yet the answer is the mismatch code: the identifiers are checked
  // first. Maker and product are altered one at a time to show that either is enough.
  EXPECT_EQ(-7157, group.SetChunk(kStereo, 1, elck, chunk));
  uint8_t differs = 0;
  EXPECT_EQ(-7157, group.CompareChunk(kStereo, 1, chunk, &differs));
  chunk->fManufacturerID = kMaker;
  chunk->fProductID = MakeOSType('O', 't', 'h', 'r');
  EXPECT_EQ(-7157, group.SetChunk(kStereo, 1, elck, chunk));
  EXPECT_EQ(-7157, group.CompareChunk(kStereo, 1, chunk, &differs));
}

}  // namespace
