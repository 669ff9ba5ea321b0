#include "testdriver/Clock.h"
#include "tests/host/library/process/ProcessFixture.h"

#include <climits>

namespace process_test {
namespace {

// As the tests use them, CURV/CAVL tells of a changed value, GETV/CAVL asks for the present one,
// SETV/CAVL asks the host to set one, SETV/CTCH marks a touch and SETV/CHIL a highlight.
constexpr OSType kCURV = MakeOSType('C', 'U', 'R', 'V');
constexpr OSType kGETV = MakeOSType('G', 'E', 'T', 'V');
constexpr OSType kSETV = MakeOSType('S', 'E', 'T', 'V');
constexpr OSType kCAVL = MakeOSType('C', 'A', 'V', 'L');
constexpr OSType kCHIL = MakeOSType('C', 'H', 'I', 'L');
constexpr OSType kCTCH = MakeOSType('C', 'T', 'C', 'H');

using SharedData = ProcessTest;

// The name arrives as a pointer whose integer value is the identifier; it is not an address to
// follow.
uint32_t NameId(TestProcess& process) {
  void* name = nullptr;
  process.GetSharedDataName(&name);
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
}

// Controls count from 1. An index without a control, such as 9, gives 0, so 0 never stands for a
// reserved name here.
uint32_t ControlNameId(TestProcess& process, int32_t index) {
  void* token = nullptr;
  process.GetControlToken(index, &token);
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(token));
}

// A token as "TYPE/SUBT to <name>" with its payload where it has one.
std::string Describe(const SFicSDSToken& token) {
  std::string text;
  for (uint32_t code : {token.type, token.subType}) {
    // Takes the highest byte first, so a code reads in the order its letters were given to
    // MakeOSType.
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>(code >> shift);
    text += code == token.type ? "/" : "";
  }
  text += " to " + HostTestDriver::SharedDataNameOf(token.addressee);
  // The size alone decides which payload is shown; a token of another size is described by its
  // codes and addressee.
  if (token.size == kValueTokenSize) text += " value " + std::to_string(token.PayloadLong(kTokenValueOffset));
  if (token.size == kTouchTokenSize) text += " state " + std::to_string(token.PayloadShort(kTokenTouchStateOffset));
  return text;
}

// Empties the record as it reads it, so each call answers just the tokens sent since the one
// before.
std::vector<std::string> Sent() {
  std::vector<std::string> sent;
  for (const SFicSDSToken& token : HostTestDriver::DispatchedTokens()) sent.push_back(Describe(token));
  HostTestDriver::ClearDispatchedTokens();
  return sent;
}

TEST_F(SharedData, InstancesAndControlsAreNamedAndListenedTo) {
  TestProcess& first = Create();
  TestProcess& second = Create();
  EXPECT_EQ(HostTestDriver::SharedDataNameOf(NameId(first)), "Plug-Ins/Undefined BaseName/Inst0");
  EXPECT_EQ(HostTestDriver::SharedDataNameOf(NameId(second)), "Plug-Ins/Undefined BaseName/Inst1");
  EXPECT_EQ(HostTestDriver::SharedDataNameOf(ControlNameId(second, 3)), "Plug-Ins/Undefined BaseName/Inst1|Gamma");
  // Each instance reserves one name for itself and one for each of its three controls.
  EXPECT_EQ(HostTestDriver::ReservedNameCount(), 2 * 4);
  EXPECT_EQ(ControlNameId(first, 9), 0u);

  // Three listeners per control, each on the group's one task and carrying its
  // process and control.
  int seen = 0;
  for (const HostTestDriver::ListenerSettings& listener : HostTestDriver::SharedDataListeners()) {
    if (listener.name != ControlNameId(first, 2)) continue;
    ++seen;
    EXPECT_EQ(listener.task, GetSharedDataTaskObject());
    EXPECT_EQ(listener.protocol, MakeOSType('C', 't', 'r', 'l'));
    EXPECT_EQ(listener.manufacturer, MakeOSType('D', 'G', 'D', 'N'));
    EXPECT_TRUE(listener.latestOnly);
    EXPECT_FALSE(listener.critical);
    EXPECT_EQ(listener.goal, 0);
    // The listener carries a pointer to this record, which is how a token taken from the shared
    // task is traced to its process and control.
    const auto* record = static_cast<const CProcess::ListenerRecord*>(listener.taskValue);
    EXPECT_EQ(record->process, &first);
    EXPECT_EQ(record->index, 2);
    EXPECT_TRUE((listener.type == kCURV && listener.subType == kCAVL) ||
                (listener.type == kGETV && listener.subType == kCAVL) ||
                (listener.type == kSETV && listener.subType == kCHIL));
  }
  EXPECT_EQ(seen, 3);
  // Two instances, three controls each, three listeners per control: 18.
  EXPECT_EQ(HostTestDriver::SharedDataListeners().size(), 2u * 3 * 3);

  // Deleting an instance frees its names and listeners; the next creation
  // counts on from the instances created so far.
  Group().DeleteInstance(kTypeID, second.GetInstanceIndex());
  // The instance is destroyed by now, so `second` must not be used from here on.
  EXPECT_EQ(HostTestDriver::ReservedNameCount(), 4);
  EXPECT_EQ(HostTestDriver::SharedDataListeners().size(), 9u);
  // CreateProcess gives out the lowest free instance index, here the 2 just released, but the name
  // does not follow it: it ends in Inst2 and not in the earlier Inst1.
  TestProcess& third = Create();
  EXPECT_EQ(HostTestDriver::SharedDataNameOf(NameId(third)), "Plug-Ins/Undefined BaseName/Inst2");
}

TEST_F(SharedData, WithoutTheServiceNothingIsSentAndViewsAreRefreshedDirectly) {
  // Has to come before Create, because names and listeners are set up while the instance is
  // created.
  HostTestDriver::OfferSharedDataService(false);
  TestProcess& process = Create();
  EXPECT_NE(process.GetView(), nullptr);
  EXPECT_FALSE(process.HasSharedDataArrays());
  EXPECT_EQ(HostTestDriver::ReservedNameCount(), 0);

  EXPECT_EQ(process.SetControlValue(1, 10), 0);
  process.BeginControlTouch(1);
  // Without the service there is no host to ask, so 20 is in place at once and does not wait for
  // an idle.
  EXPECT_EQ(process.SetControlHostValue(1, 20), 0);
  process.EndControlTouch(1);
  int32_t value = 0;
  process.GetControlHostValue(1, &value);
  EXPECT_EQ(value, 20);
  EXPECT_EQ(process.Refreshes(1), 1);
  EXPECT_TRUE(HostTestDriver::DispatchedTokens().empty());
  process.Idle(nullptr);
  EXPECT_EQ(HostTestDriver::PersonalityIdleCount(), 0);
}

TEST_F(SharedData, ValueChangesAreSentToTheControlsName) {
  TestProcess& process = Create();
  HostTestDriver::ClearDispatchedTokens();
  EXPECT_EQ(process.SetControlValue(2, -77), 0);
  const std::vector<SFicSDSToken> tokens = HostTestDriver::DispatchedTokens();
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].size, kValueTokenSize);
  // The control's name is both sender and addressee, so the instance's own listener on that name
  // hears the change as well.
  EXPECT_EQ(tokens[0].sender, tokens[0].addressee);
  EXPECT_EQ(tokens[0].reserved[0], 0u);
  EXPECT_EQ(Describe(tokens[0]), "CURV/CAVL to Plug-Ins/Undefined BaseName/Inst0|Beta value -77");
}

TEST_F(SharedData, NestedTouchesSendOneBeginOneGestureAndOneEnd) {
  TestProcess& process = Create();
  HostTestDriver::ClearDispatchedTokens();
  process.BeginControlTouch(3);
  // The count runs 1, then 2 and back to 1 inside this call, 2 with the next begin and 1 after its
  // end. Only the steps from 0 to 1 and from 1 to 0 send a touch token.
  process.SetControlHostValue(3, 5);  // touches again inside
  process.BeginControlTouch(3);
  process.EndControlTouch(3);
  EXPECT_EQ(process.GetTouchCount(3), 1);
  const std::string control = " to Plug-Ins/Undefined BaseName/Inst0|Gamma";
  EXPECT_EQ(Sent(), (std::vector<std::string>{"SETV/CTCH" + control + " state 1", "SETV/GIAC to ",
                                              "SETV/CAVL" + control + " value 5"}));
  process.EndControlTouch(3);
  EXPECT_EQ(Sent(), std::vector<std::string>{"SETV/CTCH" + control + " state 0"});
  // The count stays at 0 and does not go negative, so a later begin would still be seen as the
  // first.
  process.EndControlTouch(3);  // an end without a begin sends nothing
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(process.GetTouchCount(3), 0);
}

TEST_F(SharedData, TheHostSetsARequestedValueAtItsNextIdle) {
  TestProcess& process = Create();
  // Plays the host: it finds the control whose reserved name the request was sent to and sets the
  // value through the group.
  HostTestDriver::AnswerValueTokensWith([this, &process](uint32_t name, int32_t value) {
    for (int32_t index = 1; index <= 3; ++index)
      if (ControlNameId(process, index) == name)
        Group().SetControlValue(kTypeID, process.GetInstanceIndex(), index, value);
  });
  process.SetControlHostValue(1, 1234);
  int32_t value = 0;
  process.GetControlHostValue(1, &value);
  // The call has only sent a request; the value changes when the host calls back.
  EXPECT_NE(value, 1234);  // not inside the call
  // Drops the touch and request tokens, leaving the later check with only the change that the idle
  // causes.
  HostTestDriver::ClearDispatchedTokens();
  EXPECT_EQ(HostTestDriver::RunHostIdle(), 1);
  process.GetControlHostValue(1, &value);
  EXPECT_EQ(value, 1234);
  EXPECT_EQ(Sent(), std::vector<std::string>{"CURV/CAVL to Plug-Ins/Undefined BaseName/Inst0|Alpha value 1234"});
}

TEST_F(SharedData, IdleAnswersTokensFromTheHost) {
  TestProcess& first = Create();
  TestProcess& second = Create();
  first.SetControlValue(3, 4242);
  // Empties the record of sent tokens but not the queue of waiting ones. The change to 4242 still
  // waits for the first instance's listener and, with the three tokens sent below, makes four.
  HostTestDriver::ClearDispatchedTokens();

  // A value request for control 3 of the first instance, a value change for
  // the second instance's control 1, a highlight with a name filling its
  // field, and a token no listener of the library handles as such.
  HostTestDriver::SendHostToken(HostTestDriver::MakeToken(ControlNameId(first, 3), kGETV, kCAVL, kValueTokenSize));
  HostTestDriver::SendHostToken(HostTestDriver::MakeToken(ControlNameId(second, 1), kCURV, kCAVL, kValueTokenSize));
  SFicSDSToken highlight = HostTestDriver::MakeToken(ControlNameId(second, 2), kSETV, kCHIL, 56);
  highlight.SetPayloadShort(kTokenHighlightOnOffset, 1);
  highlight.SetPayloadShort(kTokenHighlightCodeOffset, 9);
  // Fills the whole field and leaves no terminator, so the reader has to stop at the field's end:
  // 12 letters, A to L, come out of the 16 given.
  std::memcpy(highlight.payload + kTokenHighlightNameOffset, "ABCDEFGHIJKLMNOP", kTokenHighlightNameLength);
  highlight.SetPayloadShort(kTokenHighlightColourOffset, 2);
  HostTestDriver::SendHostToken(highlight);
  // The first instance also hears its own value change.
  EXPECT_EQ(HostTestDriver::WaitingTokenCount(), 4);

  second.Idle(nullptr);  // one task for the whole library: any idle drains it
  // Only the request is answered. The answer is itself a value change sent to the control's name,
  // so the first instance hears it within this same idle, and nothing is left waiting afterwards.
  EXPECT_EQ(Sent(), std::vector<std::string>{"CURV/CAVL to Plug-Ins/Undefined BaseName/Inst0|Gamma value 4242"});
  EXPECT_EQ(second.Refreshes(1), 1);
  EXPECT_EQ(first.Refreshes(3), 2);  // its change and the answer, both heard
  CProcessControlView* view = second.ControlView(2);
  EXPECT_TRUE(view->IsHighlighted());
  int16_t colour = 0, code = 0;
  char name[256] = "";
  view->GetHighlightInfo(&colour, &code, name);
  EXPECT_EQ(colour, 2);
  EXPECT_EQ(code, 9);
  EXPECT_STREQ(name, "ABCDEFGHIJKL");  // bounded by its field and terminated
  EXPECT_EQ(HostTestDriver::WaitingTokenCount(), 0);
  EXPECT_EQ(HostTestDriver::TokensHeldByPlugIn(), 0);
  EXPECT_EQ(HostTestDriver::PersonalityIdleCount(), 1);
  EXPECT_TRUE(options_.otherTokens.empty());
}

TEST_F(SharedData, IdleSpendsAboutTwoTicksOnTokens) {
  // Time now moves only when the test moves it, which makes the number of tokens per idle exact.
  Win32TestDriver::UseVirtualClock(true);
  TestProcess& process = Create();
  for (int32_t index = 1; index <= 3; ++index) {
    HostTestDriver::SendHostToken(HostTestDriver::MakeToken(ControlNameId(process, index), kGETV, kCAVL, 42));
    HostTestDriver::SendHostToken(HostTestDriver::MakeToken(ControlNameId(process, index), kCURV, kCAVL, 42));
  }
  // Each token taken moves the clock past two ticks: one token per idle.
  HostTestDriver::AdvanceClockOnEachTokenTaken(34);
  // Six tokens were sent. An idle takes one even if that uses up its time, so 5 and then 4 remain;
  // once the clock stands still, a single idle takes the rest.
  process.Idle(nullptr);
  EXPECT_EQ(HostTestDriver::WaitingTokenCount(), 5);
  process.Idle(nullptr);
  EXPECT_EQ(HostTestDriver::WaitingTokenCount(), 4);
  HostTestDriver::AdvanceClockOnEachTokenTaken(0);
  process.Idle(nullptr);
  EXPECT_EQ(HostTestDriver::WaitingTokenCount(), 0);
  EXPECT_EQ(HostTestDriver::PersonalityIdleCount(), 3);
  // The fixture's TearDown makes no such call, so the test turns the virtual clock off itself.
  Win32TestDriver::UseVirtualClock(false);
}

TEST_F(SharedData, OtherTokensGoToTheIdlingProcess) {
  TestProcess& process = Create();
  // A listener of its own on the group's task, hearing touches of control 1.
  void* server = GetSharedDataServer();
  void* listener = FicNewObject(server, FicFindStandardType(server, 56));
  ASSERT_NE(listener, nullptr);
  // The listener keeps this record's address, so the record has to outlive it; the listener is
  // deleted before the function returns.
  CProcess::ListenerRecord record{&process, 1};
  FicSDSSetListenerName(listener, ControlNameId(process, 1), 0);
  FicSDSSetListenerType(listener, kSETV);
  FicSDSSetListenerSubType(listener, kCTCH);
  FicSDSSetListenerTaskVal(listener, &record);
  // Sharing the group's task puts this listener's tokens among those that Idle drains.
  FicSDSSetListenerTask(listener, GetSharedDataTaskObject());
  FicSDSSetListenerProtocol(listener, MakeOSType('C', 't', 'r', 'l'));
  FicSDSSetListenerManufacturer(listener, MakeOSType('D', 'G', 'D', 'N'));
  HostTestDriver::SendHostToken(HostTestDriver::MakeToken(ControlNameId(process, 1), kSETV, kCTCH, 44));
  process.Idle(nullptr);
  // HandleOtherToken joins the two codes without the slash that Describe puts between them.
  EXPECT_EQ(options_.otherTokens, std::vector<std::string>{"SETVCTCH"});
  EXPECT_EQ(HostTestDriver::TokensHeldByPlugIn(), 0);
  FicDelete(listener);
}

TEST_F(SharedData, AFailedNameReservationFailsTheCreationAndLeavesNothing) {
  // Both names would end in "|Alpha" under the same instance, so the second reservation clashes
  // with the first.
  options_.sameNames = true;  // the third control's name is taken by the first
  int32_t reference = 0;
  // CreateProcess catches the error thrown by Initialize, resets and deletes the process and
  // returns the code. The process is added to the type's list only after success, so no instance
  // is counted.
  EXPECT_EQ(Group().CreateInstance(kTypeID, &reference), kSharedDataNameInUse);
  EXPECT_EQ(Group().GetInstanceCount(), 0);
  // Names reserved before the clash, the first control's among them, have to be given back as
  // well.
  EXPECT_EQ(HostTestDriver::ReservedNameCount(), 0);
  EXPECT_TRUE(HostTestDriver::SharedDataListeners().empty());
}

}  // namespace
}  // namespace process_test
