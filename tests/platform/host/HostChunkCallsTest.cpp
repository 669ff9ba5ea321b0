/*
 * Checks the chunk calls of HostTestDriver against a fake plug-in instance whose whole state sits
 * in one global, fake. A test passes an InstanceAddress; the driver gets routines through Routines
 * by selector and calls them with that type and instance, and they read or change fake.data.
 * Fields of fake make the get routine misbehave, so that tests can see what the driver notices.
 * SetUp starts a fresh fake for each test, and TearDown checks that the routines saw the expected
 * type and instance.
 */
#include "hostdriver/Chunks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

using HostTestDriver::ChunkCall;
using HostTestDriver::InstanceAddress;

constexpr uint32_t kType = 7;
constexpr int32_t kInstance = 3;
constexpr uint32_t kStateID = 0x53746174;  // 'Stat'
constexpr uint32_t kOtherID = 0x6F746872;  // 'othr'

// A fake instance's chunk routines: two chunks, each its identifier's data;
// the get routine can be made to write too much or a wrong size.
struct FakeInstance {
  // The map sorts by identifier, which fixes the order the tests expect: 0x53746174 comes before
  // 0x6F746872, so index 1 is kStateID and index 2 is kOtherID.
  std::map<uint32_t, std::string> data{{kStateID, "state text"}, {kOtherID, "xy"}};
  // Number of 'x' bytes GetChunk writes after the chunk's data; the size it reports does not
  // include them.
  int32_t extraWritten = 0;
  // Added to the size field GetChunk writes, while the bytes written stay the same.
  int32_t sizeFieldSkew = 0;
  // Stays 0 until SetChunk runs, so 0 proves that nothing was set.
  uint32_t lastSetID = 0;
  // Once false it stays false for the rest of the test, so a single wrong call is still seen in
  // TearDown.
  bool addressed = true;
};
FakeInstance fake;

bool Addressed(uint32_t type, int32_t instance) {
  // The old value is part of the condition, so a later correct call cannot hide an earlier wrong
  // one.
  fake.addressed = fake.addressed && type == kType && instance == kInstance;
  return fake.addressed;
}

int32_t NumChunks(uint32_t type, int32_t instance, int32_t* count) {
  Addressed(type, instance);
  *count = static_cast<int32_t>(fake.data.size());
  return 0;
}
int32_t ChunkID(uint32_t type, int32_t instance, int32_t index, uint32_t* id) {
  Addressed(type, instance);
  // Indexes count from 1: with two chunks, 1 and 2 are answered, while 0 and 3 give -7157.
  if (index < 1 || index > static_cast<int32_t>(fake.data.size())) return -7157;
  *id = std::next(fake.data.begin(), index - 1)->first;
  return 0;
}
int32_t ChunkName(uint32_t type, int32_t instance, uint32_t id, unsigned char* name) {
  Addressed(type, instance);
  const std::string text = id == kStateID ? "State" : "Other";
  // The name is a counted string, a length byte and then the characters without a terminator:
  // "State" takes 6 bytes, the first being 5.
  name[0] = static_cast<unsigned char>(text.size());
  std::memcpy(name + 1, text.data(), text.size());
  return 0;
}
// The size covers the 56 bytes before the data as well: "state text" gives 56 + 10 = 66 and "xy"
// gives 58.
int32_t ChunkSize(uint32_t type, int32_t instance, uint32_t id, int32_t* size) {
  Addressed(type, instance);
  auto found = fake.data.find(id);
  if (found == fake.data.end()) return -7157;
  *size = 56 + static_cast<int32_t>(found->second.size());
  return 0;
}
int32_t GetChunk(uint32_t type, int32_t instance, uint32_t id, SFicPlugInChunk* chunk) {
  Addressed(type, instance);
  // at() throws for an unknown identifier, so the caller has to have asked ChunkSize first, which
  // answers -7157 for one.
  const std::string& text = fake.data.at(id);
  // fChunkID is not written here; it stays as the caller left it.
  chunk->fSize = 56 + static_cast<int32_t>(text.size()) + fake.sizeFieldSkew;
  chunk->fManufacturerID = 0x54736C79;
  std::memcpy(chunk->fData, text.data(), text.size());
  // With extraWritten at 0 this writes nothing. With 1 it puts an 'x' right behind the announced
  // size, so the caller's buffer must have room there.
  std::memset(chunk->fData + text.size(), 'x', static_cast<size_t>(fake.extraWritten));
  return 0;
}
int32_t SetChunk(uint32_t type, int32_t instance, uint32_t id, SFicPlugInChunk* chunk) {
  Addressed(type, instance);
  fake.lastSetID = id;
  // The data length is fSize less 56, so fSize must be at least 56. An identifier not yet in the
  // map gains an entry.
  fake.data[id].assign(reinterpret_cast<const char*>(chunk->fData), static_cast<size_t>(chunk->fSize - 56));
  return 0;
}
int32_t CompareChunk(uint32_t type, int32_t instance, SFicPlugInChunk* chunk, unsigned char* equal) {
  Addressed(type, instance);
  *equal = fake.data[chunk->fChunkID] ==
           std::string(reinterpret_cast<const char*>(chunk->fData), static_cast<size_t>(chunk->fSize - 56));
  return 0;
}

// Hands out routines of different signatures as one pointer type, so the caller must cast each
// back to its own signature before calling it. An unlisted selector yields a null routine and
// kSelectorNotServed.
int32_t Routines(uint32_t selector, PIRoutine* routine) {
  const std::map<uint32_t, PIRoutine> table{
      {62, reinterpret_cast<PIRoutine>(&NumChunks)},    {63, reinterpret_cast<PIRoutine>(&ChunkID)},
      {64, reinterpret_cast<PIRoutine>(&ChunkName)},    {65, reinterpret_cast<PIRoutine>(&ChunkSize)},
      {66, reinterpret_cast<PIRoutine>(&GetChunk)},     {67, reinterpret_cast<PIRoutine>(&SetChunk)},
      {128, reinterpret_cast<PIRoutine>(&CompareChunk)}};
  auto found = table.find(selector);
  *routine = found == table.end() ? nullptr : found->second;
  return found == table.end() ? kSelectorNotServed : 0;
}

class HostChunkCalls : public ::testing::Test {
 protected:
  void SetUp() override { fake = FakeInstance(); }
  void TearDown() override { EXPECT_TRUE(fake.addressed) << "a routine was called for another instance"; }
  InstanceAddress address{&Routines, kType, kInstance};
};

TEST_F(HostChunkCalls, ListsAndSavesTheChunksInTheInstancesOrder) {
  std::vector<HostTestDriver::ListedChunk> chunks;
  ASSERT_TRUE(HostTestDriver::ListChunks(address, chunks).Succeeded());
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0].id, kStateID);
  EXPECT_EQ(chunks[0].name, "State");
  EXPECT_EQ(chunks[1].id, kOtherID);
  // An identifier of readable characters is shown in quotes; the value 1 has none and falls back
  // to eight hex digits.
  EXPECT_EQ(HostTestDriver::FourCharText(chunks[1].id), "'othr'");
  EXPECT_EQ(HostTestDriver::FourCharText(1), "0x00000001");

  std::vector<std::vector<uint8_t>> records;
  std::vector<HostTestDriver::ListedChunk> listed;
  ASSERT_TRUE(HostTestDriver::GetAllChunkRecords(address, records, &listed).Succeeded());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(HostTestDriver::ChunkRecordID(records[1]), kOtherID);
  EXPECT_EQ(listed[1].name, "Other");
}

TEST_F(HostChunkCalls, GetSetAndCompareGoThroughTheRecordsBytes) {
  std::vector<uint8_t> record;
  ASSERT_TRUE(HostTestDriver::GetChunkRecord(address, kStateID, record).Succeeded());
  ASSERT_EQ(record.size(), 56u + 10u);
  EXPECT_EQ(HostTestDriver::ChunkRecordID(record), kStateID);
  EXPECT_EQ(std::string(record.begin() + 56, record.end()), "state text");

  bool equal = false;
  ASSERT_TRUE(HostTestDriver::CompareChunkRecord(address, record, equal).Succeeded());
  EXPECT_TRUE(equal);
  // The record is the test's own copy, so changing the fake's text makes the two differ.
  fake.data[kStateID] = "changed";
  ASSERT_TRUE(HostTestDriver::CompareChunkRecord(address, record, equal).Succeeded());
  EXPECT_FALSE(equal);

  ASSERT_TRUE(HostTestDriver::SetChunkRecord(address, record).Succeeded());
  EXPECT_EQ(fake.lastSetID, kStateID);
  EXPECT_EQ(fake.data[kStateID], "state text");
}

TEST_F(HostChunkCalls, AnInstanceThatWritesOtherThanItAnnouncedIsCaught) {
  std::vector<uint8_t> record;
  // The size stays 66 while 67 bytes are written, so the fault can only come from looking behind
  // the announced end.
  fake.extraWritten = 1;
  ChunkCall call = HostTestDriver::GetChunkRecord(address, kStateID, record);
  EXPECT_NE(call.fault.find("past the 66 bytes"), std::string::npos) << call.fault;
  EXPECT_TRUE(record.empty());

  fake.extraWritten = 0;
  // Now the bytes are right but the size field says 56 + 10 - 1 = 65, against the 66 announced.
  fake.sizeFieldSkew = -1;
  call = HostTestDriver::GetChunkRecord(address, kStateID, record);
  EXPECT_NE(call.fault.find("wrote a size of 65"), std::string::npos) << call.fault;

  // Saving every chunk stops at the first that fails, naming it, and keeps nothing.
  std::vector<std::vector<uint8_t>> records{{1, 2, 3}};
  call = HostTestDriver::GetAllChunkRecords(address, records);
  // rfind with position 0 matches only at the start of the text. The skew is still -1, so the
  // first chunk in order, 'Stat', is the one that fails.
  EXPECT_EQ(call.fault.rfind("getting chunk 'Stat': ", 0), 0u) << call.fault;
  EXPECT_TRUE(records.empty());

  // No chunk has this identifier, so the failure is the instance's own answer, -7157, and Reason
  // reports that number.
  call = HostTestDriver::GetChunkRecord(address, 0x6E6F6E65, record);
  EXPECT_EQ(call.answer, -7157);
  EXPECT_FALSE(call.Succeeded());
  EXPECT_EQ(call.Reason(), "the instance answered -7157");
}

TEST_F(HostChunkCalls, MalformedRecordsAreNotHandedOver) {
  std::vector<uint8_t> good;
  ASSERT_TRUE(HostTestDriver::GetChunkRecord(address, kOtherID, good).Succeeded());
  // 40 bytes do not even fill the 56 that precede the data.
  std::vector<uint8_t> shortRecord(good.begin(), good.begin() + 40);
  std::vector<uint8_t> wrongSize = good;
  // The record is now 59 bytes long while its size field still says 58.
  wrongSize.push_back(0);
  for (const auto& bad : {shortRecord, wrongSize}) {
    // Starting from true shows that the failed comparison itself sets the result to false.
    bool equal = true;
    EXPECT_FALSE(HostTestDriver::SetChunkRecord(address, bad).fault.empty());
    EXPECT_FALSE(HostTestDriver::CompareChunkRecord(address, bad, equal).fault.empty());
    EXPECT_FALSE(equal);
  }
  EXPECT_EQ(fake.lastSetID, 0u);
}

}  // namespace
