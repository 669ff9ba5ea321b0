/*
 * Exercises the shared data service through its C-style calls: names are reserved in a tree,
 * tokens are dispatched to them, and a task collects what its listeners heard. A dispatched token
 * goes into the host driver's bounded record and, when a listener matches, into a queue on that
 * listener's task, where it waits until the plug-in side takes it and reports it done. The fixture
 * resets the engine's state before and after a test, because names, tokens and queues live outside
 * the fixture's objects and would otherwise carry over into the next test.
 */
#include "DAE.h"
#include "hostdriver/Engine.h"

#include <gtest/gtest.h>

namespace {

constexpr OSType kCURV = MakeOSType('C', 'U', 'R', 'V');
constexpr OSType kCAVL = MakeOSType('C', 'A', 'V', 'L');

class SharedDataService : public ::testing::Test {
 protected:
  void SetUp() override {
    HostTestDriver::ResetEngineServices();
    server_ = FicNewServer();
    task_ = FicNewObject(server_, FicFindStandardType(server_, 57));
  }
  void TearDown() override {
    FicDelete(task_);
    FicDelete(server_);
    HostTestDriver::ResetEngineServices();
  }

  // Builds a listener on the fixture's task for the same type and subtype that the tests put in
  // their tokens. The latest flag is set, so a newer token replaces one still waiting. The caller
  // deletes the listener or leaves it to TearDown; taskValue comes back unchanged with a taken
  // token, so it must still be valid then.
  void* Listener(uint32_t name, void* taskValue) {
    void* listener = FicNewObject(server_, FicFindStandardType(server_, 56));
    FicSDSSetListenerName(listener, name, 0);
    FicSDSSetListenerType(listener, kCURV);
    FicSDSSetListenerSubType(listener, kCAVL);
    FicSDSSetListenerLatestFlag(listener, 1);
    FicSDSSetListenerTaskVal(listener, taskValue);
    FicSDSSetListenerTask(listener, task_);
    FicSDSSetListenerProtocol(listener, MakeOSType('C', 't', 'r', 'l'));
    FicSDSSetListenerManufacturer(listener, MakeOSType('D', 'G', 'D', 'N'));
    return listener;
  }

  void* server_ = nullptr;
  void* task_ = nullptr;
};

TEST_F(SharedDataService, NamesFormATreeFreedWithEverythingBelow) {
  uint32_t instance = 0, control = 0, other = 0, root = 0;
  ASSERT_EQ(FicSDSReserveName(0, "Plug-Ins/X/Inst0", &instance), 0);
  ASSERT_EQ(FicSDSReserveName(instance, "Gain", &control), 0);
  EXPECT_EQ(FicSDSReserveName(instance, "Gain", &other), kSharedDataNameInUse);
  EXPECT_EQ(FicSDSReserveName(12345, "Gain", &other), kSharedDataNoSuchName);
  // Looking the name up gives the id its reservation gave, so the refused duplicate above did not
  // disturb the first entry.
  EXPECT_EQ(FicSDSGetNameId(instance, "Gain", &other), 0);
  EXPECT_EQ(other, control);
  // The empty name under parent 0 resolves to the root itself, which has a nonzero id of its own.
  EXPECT_EQ(FicSDSGetNameId(0, "", &root), 0);
  EXPECT_NE(root, 0u);
  EXPECT_EQ(HostTestDriver::SharedDataNameOf(control), "Plug-Ins/X/Inst0|Gain");

  EXPECT_EQ(FicSDSFreeName(instance, "Gain"), 0);
  EXPECT_EQ(FicSDSFreeName(instance, "Gain"), kSharedDataNoSuchName);
  ASSERT_EQ(FicSDSReserveName(instance, "Mix", &control), 0);
  EXPECT_EQ(FicSDSFreeName(instance, nullptr), 0);  // the instance with its controls
  EXPECT_EQ(HostTestDriver::ReservedNameCount(), 0);
}

TEST_F(SharedDataService, OnlyTheLatestDispatchedTokensAreKept) {
  uint32_t name = 0;
  ASSERT_EQ(FicSDSReserveName(0, "A", &name), 0);
  SFicSDSToken token = HostTestDriver::MakeToken(name, kCURV, kCAVL, kValueTokenSize);
  // Ten more than the record holds, so values 0 to 9 drop out: the oldest kept is 10 and the
  // newest is count - 1.
  const int32_t count = static_cast<int32_t>(HostTestDriver::kKeptDispatchedTokens) + 10;
  for (int32_t value = 0; value < count; ++value) {
    token.SetPayloadLong(kTokenValueOffset, value);
    ASSERT_EQ(FicSDSDispatchToken(&token), 0);
  }
  const std::vector<SFicSDSToken> kept = HostTestDriver::DispatchedTokens();
  ASSERT_EQ(kept.size(), HostTestDriver::kKeptDispatchedTokens);
  EXPECT_EQ(kept.front().PayloadLong(kTokenValueOffset), 10);
  EXPECT_EQ(kept.back().PayloadLong(kTokenValueOffset), count - 1);
}

TEST_F(SharedDataService, TokensQueueOnTheTaskAndALatestOnlyListenerKeepsOne) {
  uint32_t name = 0, elsewhere = 0;
  ASSERT_EQ(FicSDSReserveName(0, "A", &name), 0);
  ASSERT_EQ(FicSDSReserveName(0, "B", &elsewhere), 0);
  int record = 0;
  void* listener = Listener(name, &record);

  SFicSDSToken token = HostTestDriver::MakeToken(name, kCURV, kCAVL, kValueTokenSize);
  for (int32_t value : {1, 2, 3}) {
    token.SetPayloadLong(kTokenValueOffset, value);
    EXPECT_EQ(FicSDSDispatchToken(&token), 0);
  }
  SFicSDSToken unheard = HostTestDriver::MakeToken(elsewhere, kCURV, kCAVL, kValueTokenSize);
  FicSDSDispatchToken(&unheard);
  // Three tokens for "A" and one for "B" were dispatched, and the record holds all four whether or
  // not anyone listened. Just one waits: "B" has no listener, and 3 replaced 1 and 2.
  EXPECT_EQ(HostTestDriver::DispatchedTokens().size(), 4u);
  EXPECT_EQ(HostTestDriver::WaitingTokenCount(), 1);

  void* from = nullptr;
  void* taskValue = nullptr;
  SFicSDSToken* taken = nullptr;
  ASSERT_EQ(FicSDSGetTokenAndTaskVal(task_, &from, &taskValue, &taken), 0);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->PayloadLong(kTokenValueOffset), 3);  // the latest only
  EXPECT_EQ(from, listener);
  EXPECT_EQ(taskValue, &record);
  EXPECT_EQ(HostTestDriver::TokensHeldByPlugIn(), 1);
  // The plug-in holds a taken token until this call. The next take finds the queue empty and sets
  // the token pointer to null, overwriting the old one.
  FicSDSDoneWithToken(taken);
  FicSDSGetTokenAndTaskVal(task_, &from, &taskValue, &taken);
  EXPECT_EQ(taken, nullptr);

  // A deleted listener's waiting tokens go with it.
  FicSDSDispatchToken(&token);
  FicDelete(listener);
  EXPECT_EQ(HostTestDriver::WaitingTokenCount(), 0);
  EXPECT_EQ(FicSDSSetListenerGoal(listener, 0), kSharedDataBadObject);
}

TEST_F(SharedDataService, ValueRequestsAreAnsweredAtTheHostsIdleOnly) {
  std::vector<std::pair<uint32_t, int32_t>> answered;
  HostTestDriver::AnswerValueTokensWith([&](uint32_t name, int32_t value) { answered.push_back({name, value}); });
  // Name 7 was never reserved here, and the answer still carries it, so answering depends on the
  // token's contents and not on the name tree.
  SFicSDSToken token = HostTestDriver::MakeToken(7, MakeOSType('S', 'E', 'T', 'V'), kCAVL, kValueTokenSize);
  token.SetPayloadLong(kTokenValueOffset, -9);
  FicSDSDispatchToken(&token);
  EXPECT_TRUE(answered.empty());
  // The idle call returns how many requests it answered, and an answered request is not repeated
  // on the next idle.
  EXPECT_EQ(HostTestDriver::RunHostIdle(), 1);
  EXPECT_EQ(answered, (std::vector<std::pair<uint32_t, int32_t>>{{7, -9}}));
  EXPECT_EQ(HostTestDriver::RunHostIdle(), 0);
}

}  // namespace
