/*
 * Follows a MIDI instance number as processes take it, save it, restore it and give it back.
 * Registering a client takes a number, unregistering frees it, and the connection chunk carries it
 * from one instance to another; the group that the instances share answers which numbers are in
 * use. The fixture initializes that group before making instances, because each one gets its owner
 * type from it.
 */
#include "host/library/effect/EffectProcessMIDI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/library/effect/EffectGroup.h"
#include "host/library/effect/EffectType.h"
#include "host/tdm/DSIAccess.h"
#include "host/views/tree/PlugInView.h"
#include "hostdriver/Cards.h"
#include "hostdriver/DSPManager.h"
#include "hostdriver/Engine.h"
#include "hostdriver/MIDI.h"

namespace {

constexpr uint32_t kType = MakeOSType('T', 'w', 'S', 'S');

class MIDIGroup : public CEffectGroupMIDI {
 public:
  MIDIGroup() {
    DefineManufacturer("Tessaly Audio", MakeOSType('T', 's', 'l', 'y'));
    DefinePlugIn("Tracewell", 1);
  }
  int32_t CreateEffectTypes() override {
    auto* type = new CEffectType(kType, MakeOSType('T', 'w', 'l', '2'), CEffectType::kRealTimeKind, 0);
    type->DefineStemFormats(1, 1, -1);
    AddEffectType(type);
    return 0;
  }
};

class MIDIEffect : public CEffectProcessMIDI {
 public:
  // Called here because the object is still a MIDIEffect; inside a base destructor, virtual calls
  // would no longer reach this class.
  ~MIDIEffect() override { Uninitialize(); }
  CPlugInView* CreateView() override { return new CPlugInView; }
};

// Asks for the size first and rounds it up to whole words, so 80 bytes take 20. Word storage also
// keeps the chunk header aligned.
std::vector<uint32_t> ChunkOf(MIDIEffect& process) {
  int32_t size = 0;
  EXPECT_EQ(0, process.GetChunkSize(kMIDIConnectionChunkID, &size));
  std::vector<uint32_t> words(static_cast<size_t>(size + 3) / 4, 0);
  EXPECT_EQ(0, process.GetChunk(kMIDIConnectionChunkID, reinterpret_cast<SFicPlugInChunk*>(words.data())));
  return words;
}

SFicPlugInChunk* AsChunk(std::vector<uint32_t>& words) { return reinterpret_cast<SFicPlugInChunk*>(words.data()); }

class EffectProcessMIDITest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDSIAccessLayer();
    HostTestDriver::ResetCards();
    HostTestDriver::ResetDSPManager();
    HostTestDriver::ResetDirectMIDI();
    ASSERT_EQ(0, group.Initialize());
  }
  // Clients are unregistered while the driver still knows them; the resets follow.
  void TearDown() override {
    for (auto& process : processes) {
      if (process->IsMIDIRegistered()) process->UnregisterMIDIClient();
    }
    HostTestDriver::ResetDirectMIDI();
    HostTestDriver::ResetEngineServices();
    ResetDSIAccessLayer();
  }
  // Instances sit behind unique_ptr, so references handed out earlier stay valid when the vector
  // grows.
  MIDIEffect& NewInstance() {
    processes.push_back(std::make_unique<MIDIEffect>());
    processes.back()->SetOwnerType(&group.FindProcessType(kType));
    return *processes.back();
  }

  // Declared before the processes so that it outlives them; their owner type lives in it.
  MIDIGroup group;
  std::vector<std::unique_ptr<MIDIEffect>> processes;
};

TEST_F(EffectProcessMIDITest, InstancesKeepTheirNumberInTheConnectionChunk) {
  MIDIEffect& first = NewInstance();
  MIDIEffect& second = NewInstance();
  ASSERT_EQ(0, first.RegisterMIDIClient());
  ASSERT_EQ(0, second.RegisterMIDIClient());
  EXPECT_EQ(1, first.GetInstanceNumber());
  EXPECT_EQ(2, second.GetInstanceNumber());
  EXPECT_EQ(kFicDirectMIDIVersion, second.GetMIDIClient().version);

  std::vector<uint32_t> saved = ChunkOf(first);
  EXPECT_EQ(80, AsChunk(saved)->fSize);

  // The second instance frees 2 and takes the first free number from 1: 2.
  EXPECT_EQ(0, second.SetChunk(kMIDIConnectionChunkID, AsChunk(saved)));
  EXPECT_EQ(2, second.GetInstanceNumber());

  // A third, with 1 and 2 in use, gets 3; its node is renamed with it.
  MIDIEffect& third = NewInstance();
  ASSERT_EQ(0, third.RegisterMIDIClient());
  std::vector<SFicMIDIEvent> buffer(kFicMIDIBufferEvents);
  CEffectMIDIOtherBufferedNode node(&third.GetMIDIClient(), 0, 0, "Tracewell", buffer.data());
  ASSERT_EQ(0, node.Connect(0xFFFF, true));
  EXPECT_EQ("Tracewell 3", HostTestDriver::DirectMIDINodes().back().name);
  // The number is already 3 here, so without this change a SetChunk that did nothing would pass.
  // The chunk asks for 1, but 1 and 2 are held by others.
  third.GetMIDIClient().instanceNumber = 7;  // as a stale number would be
  EXPECT_EQ(0, third.SetChunk(kMIDIConnectionChunkID, AsChunk(saved)));
  EXPECT_EQ(3, third.GetInstanceNumber());
  EXPECT_EQ("Tracewell 3", HostTestDriver::DirectMIDINodes().back().name);
  // The node uses the third instance's client and the local buffer, so it lets go before either of
  // them does.
  node.Detach();
}

TEST_F(EffectProcessMIDITest, AChunkThatCannotApplyKeepsTheNumberReserved) {
  MIDIEffect& registered = NewInstance();
  ASSERT_EQ(0, registered.RegisterMIDIClient());
  MIDIEffect& unregistered = NewInstance();
  // An unregistered instance saves no number, which makes its chunk 20 bytes shorter than the 80
  // of a registered one.
  std::vector<uint32_t> empty = ChunkOf(unregistered);
  EXPECT_EQ(60, AsChunk(empty)->fSize);

  // An intact chunk without a number and a damaged one get different codes, and both leave the
  // instance its 1.
  EXPECT_EQ(CEffectProcessMIDI::kNoInstanceNumber, registered.SetChunk(kMIDIConnectionChunkID, AsChunk(empty)));
  std::vector<uint32_t> damaged = empty;
  AsChunk(damaged)->fData[0] = 0;
  EXPECT_EQ(-7401, registered.SetChunk(kMIDIConnectionChunkID, AsChunk(damaged)));
  EXPECT_EQ(1, registered.GetInstanceNumber());
  EXPECT_TRUE(group.IsInstanceNumberInUse(1));

  // Unregistering gives the number back; a reset of a registered instance
  // unregisters it.
  EXPECT_EQ(0, registered.UnregisterMIDIClient());
  EXPECT_FALSE(group.IsInstanceNumberInUse(1));
  ASSERT_EQ(0, registered.RegisterMIDIClient());
  EXPECT_EQ(1, HostTestDriver::DirectMIDIClientCount());
  registered.ResetInstance();
  EXPECT_EQ(0, HostTestDriver::DirectMIDIClientCount());
  EXPECT_FALSE(registered.IsMIDIRegistered());
}

// A connection chunk holding the number 5, then `trailing` bytes.
std::vector<uint32_t> NumberFiveChunk(const std::vector<uint8_t>& trailing) {
  ChunkDataParser parser;
  parser.AddLong("Instance ID", 5);
  const size_t size = static_cast<size_t>(parser.GetChunkSize()) + trailing.size();
  std::vector<uint32_t> words((size + 3) / 4, 0);
  EXPECT_EQ(0, parser.Write(AsChunk(words), parser.GetChunkSize()));
  std::copy(trailing.begin(), trailing.end(), reinterpret_cast<uint8_t*>(words.data()) + parser.GetChunkSize());
  // The size has to cover the trailing bytes too; otherwise they would lie outside the chunk and
  // go unnoticed.
  AsChunk(words)->fSize = static_cast<int32_t>(size);
  return words;
}

TEST_F(EffectProcessMIDITest, BytesAfterTheEntriesAreDamageAndChangeNothing) {
  MIDIEffect& process = NewInstance();
  ASSERT_EQ(0, process.RegisterMIDIClient());
  const struct {
    const char* what;
    std::vector<uint8_t> trailing;
  } damaged[] = {
      {"16 MiB of zeros", std::vector<uint8_t>(16u << 20, 0)},
      {"garbage", {'j', 'u', 'n', 'k', 0, 0, 0, 0}},
      {"garbage without an end", std::vector<uint8_t>(4096, 0xA5)},
  };
  // The readable 5 comes before the bad bytes. That the number stays 1 shows that nothing is
  // applied until the whole chunk has been checked.
  for (const auto& c : damaged) {
    std::vector<uint32_t> chunk = NumberFiveChunk(c.trailing);
    EXPECT_EQ(-7401, process.SetChunk(kMIDIConnectionChunkID, AsChunk(chunk))) << c.what;
    EXPECT_EQ(1, process.GetInstanceNumber()) << c.what;
  }
  // The same entries alone are taken.
  std::vector<uint32_t> whole = NumberFiveChunk({});
  EXPECT_EQ(0, process.SetChunk(kMIDIConnectionChunkID, AsChunk(whole)));
  // 5 is free, so it is taken as saved, with no search from 1.
  EXPECT_EQ(5, process.GetInstanceNumber());
}

TEST_F(EffectProcessMIDITest, AHostWithoutMIDILeavesTheInstanceUnregistered) {
  // With the version capped at 0, registration is refused, and the chunk keeps the 60 bytes of one
  // without a number.
  HostTestDriver::SetDirectMIDIVersionCap(0);
  MIDIEffect& process = NewInstance();
  EXPECT_EQ(kFicDirectMIDIVersionRefused, process.RegisterMIDIClient());
  EXPECT_FALSE(process.IsMIDIRegistered());
  int32_t size = 0;
  process.GetChunkSize(kMIDIConnectionChunkID, &size);
  EXPECT_EQ(60, size);
}

}  // namespace
