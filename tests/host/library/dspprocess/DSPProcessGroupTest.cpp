/*
 * Checks how a process group obtains, shares, measures and gives back DSPs. Small subclasses
 * supply the load, share mode and DSP offer that a test chooses, so the real allocation code runs
 * without a resource file or DSP code. An acquisition asks the host for a DSP, queries the host's
 * value for it, announces the shell, may request masks, and enters the DSP in the group's lists; a
 * release undoes this. Tests compare these lists with the driver's request log. Driver state is
 * global, so the fixtures reset it around each test and delete the group before the final reset.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "HostRequests.h"
#include "hostdriver/Cards.h"
#include "hostdriver/DSPManager.h"
#include "hostdriver/Engine.h"
#include "host/library/dsp/DSPManagerAccess.h"
#include "host/library/dspprocess/DSPProcess.h"
#include "host/library/dspprocess/DSPProcessGroup.h"
#include "host/library/dspprocess/DSPProcessType.h"
#include "host/tdm/DSIAccess.h"
#include "host/tdm/ProcessDSP.h"

namespace {

const uint32_t kType = MakeOSType('T', 'w', 'D', 'S');

class LoadedProcess : public CDSPProcess {
 public:
  int16_t GetDSPLoad() override { return load; }
  // No view: these tests give no resource file.
  int32_t Initialize() override { return 0; }
  int32_t GetNumInputs(int16_t* count) override {
    *count = 1;
    return 0;
  }
  int32_t GetNumOutputs(int16_t* count) override {
    *count = 1;
    return 0;
  }
  // Public, so that a test can set the load of a single process after creating it.
  int16_t load = 100;
};

class LoadedType : public CDSPProcessType {
 public:
  LoadedType() : CDSPProcessType(nullptr) {}
  int32_t GetDSPShareMode() override { return shareMode; }
  // Only property 35 can be switched on, through maskProperty; other properties read as 0.
  int32_t QueryTypeProperty(int32_t which, int32_t* value) override {
    *value = which == 35 ? maskProperty : 0;
    return 0;
  }
  // The type reads both fields during an acquisition, so a test must set them before it asks for a
  // DSP.
  int32_t shareMode = 0;
  int32_t maskProperty = 0;
  int32_t GetTypeID(uint32_t* id) override {
    *id = kType;
    return 0;
  }
  CDSPProcess* NewProcess() override { return new LoadedProcess; }
  int32_t GetTypeInputCount(int32_t, int16_t* count) override {
    *count = 1;
    return 0;
  }
  int32_t GetTypeOutputCount(int32_t, int16_t* count) override {
    *count = 1;
    return 0;
  }
};

class CodelessDSP : public CProcessDSP {
 public:
  // Loads nothing, so acquiring a DSP needs no module with DSP code.
  void LoadShell(HMODULE, int32_t) override {}
  // Notes the mask, then lets the base do its work. A note of 0 after an acquisition means that no
  // address mask was sent, or that it was 0.
  int32_t Message7Address(int16_t mask) override {
    addressMask = mask;
    return CProcessDSP::Message7Address(mask);
  }
  int16_t addressMask = 0;
};

class TestDSPGroup : public CDSPProcessGroup {
 public:
  int32_t CreateProcessTypes() override {
    AddProcessType(new LoadedType);
    return 0;
  }
  int32_t GetGroupNameOfLength(char* text, int32_t) override {
    // A counted text: the byte 3, then three letters, without a terminator. The G is not a
    // hexadecimal digit, so it ends the escape.
    std::memcpy(text, "\x03Grp", 4);
    return 0;
  }
  int32_t GetTypeIdentifiers(int32_t, uint32_t*, uint32_t*, uint32_t*) override { return 0; }
  // The stand-in host gives no DSP for a request; with offeredValue set, the
  // test answers in its place: the first DSP of the installed cards, with
  // that value.
  int32_t RequestHostA(intptr_t* record, intptr_t* value, int32_t c, int32_t d, int32_t e, int32_t f) override {
    // With no value offered the real request goes out, and the host's own answer counts.
    if (offeredValue == 0) return CDSPProcessGroup::RequestHostA(record, value, c, d, e, f);
    *record = reinterpret_cast<intptr_t>(GetDSPList());
    *value = offeredValue;
    return 0;
  }
  // A nonzero answer stops the release of a DSP object and is returned to the caller.
  int32_t WillDeleteProcessDSP(CProcessDSP*) override { return willDeleteAnswer; }
  // These tests give the module no DSP code: the objects load none.
  CProcessDSP* NewProcessDSP(int16_t, int16_t, DSIDSPRecord*) override { return new CodelessDSP; }

  intptr_t offeredValue = 0;
  int32_t willDeleteAnswer = 0;

  LoadedProcess* Create() {
    // Straight through the type: the group's own creation needs the plug-in's
    // resource file, which these tests do not give.
    int32_t instance = 0;
    // Creation hands back an instance index, which the lookup below turns into the object. The
    // cast gives null if the lookup finds nothing of this class.
    EXPECT_EQ(FindProcessType(kType).CreateInstance(&instance), 0);
    return dynamic_cast<LoadedProcess*>(FindProcessType(kType).FindProcess(instance));
  }
};

// DSP records of no card: a DSP object attached to one has no host port.
DSIDSPRecord* Record(size_t n) {
  // Static and zeroed, so the addresses stay valid and the card pointers are null. The index must
  // be 0 or 1.
  static DSIDSPRecord records[2] = {};
  return &records[n];
}

class DSPProcessGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDSIAccessLayer();
    HostTestDriver::ResetCards();
    HostTestDriver::ResetDSPManager();
    // The interface pointer is kept across tests; without this a group could work with the one
    // found by an earlier test.
    HostLibraryTesting::ForgetDSPManagerInterface();
    group = new TestDSPGroup;
    ASSERT_EQ(group->Initialize(), 0);
  }
  void TearDown() override {
    // The group goes first, so whatever it does while being deleted still meets the driver state
    // of its test.
    delete group;
    HostTestDriver::ResetDSPManager();
    HostTestDriver::ResetEngineServices();
    ResetDSIAccessLayer();
  }
  TestDSPGroup* group = nullptr;
};

// The type's DSP allocation, with the host's request log.
class DSPAllocationTest : public DSPProcessGroupTest {
 protected:
  void SetUp() override {
    // The base must run first because it creates the group. Clearing the log last drops the
    // requests made during set-up.
    DSPProcessGroupTest::SetUp();
    group->SetHostCallback(HostTestDriver::HostCallback());
    HostTestDriver::ClearReceivedRequests();
  }
  void TearDown() override {
    // Uses the group, so it has to come before the base tear-down, which deletes it.
    group->SetHostCallback(nullptr);
    HostTestDriver::SetHostCallbackResult(0);
    HostTestDriver::ClearReceivedRequests();
    HostTestDriver::ForgetHostObjectValues();
    HostTestDriver::ResetCards();
    DSPProcessGroupTest::TearDown();
  }
  // A cast to a reference throws on a mismatch instead of giving a null that would be followed
  // later.
  CDSPProcessType& Type() { return dynamic_cast<CDSPProcessType&>(group->FindProcessType(kType)); }
  static std::vector<int16_t> RequestCodes() {
    std::vector<int16_t> codes;
    for (const auto& request : HostTestDriver::ReceivedRequests()) codes.push_back(request.code);
    return codes;
  }
  // Returns the block of the latest request with this code. A block of another size is passed
  // over, since copying it would read past its end or fill only part of the record. Without a
  // match the record is all zeros, which the callers' comparisons then reject. The bytes are
  // copied, so the type must be trivially copyable.
  template <typename Record>
  static Record LastBlockOf(int16_t code) {
    Record record{};
    for (const auto& request : HostTestDriver::ReceivedRequests()) {
      if (request.code == code && request.block.size() == sizeof record) {
        std::memcpy(&record, request.block.data(), sizeof record);
      }
    }
    return record;
  }
  // The first DSP of one installed card.
  static DSIDSPRecord* OfferOneCard() {
    HostTestDriver::OfferCards({{18, 2, 0}});
    // Unbinding first makes the following bind start afresh with the card just offered.
    UnbindDSIFunctions();
    EXPECT_EQ(BindDSIFunctions(), 0);
    return GetDSPList();
  }
};

TEST_F(DSPProcessGroupTest, UsePercentSumsTheLoadsOnOneDSPUpToAHundred) {
  struct Case {
    std::vector<int16_t> loads;
    int32_t percent;
  };
  // 60 + 70 = 130 is cut to 100, and 30 + 12 gives 42. Without a connected process the answer is
  // 0.
  const Case cases[] = {{{60, 70}, 100}, {{100}, 100}, {{30, 12}, 42}, {{}, 0}};
  for (const Case& c : cases) {
    // Owns the DSP objects of one case. The processes must be disconnected before it goes out of
    // scope, or they would point to deleted objects.
    std::vector<std::unique_ptr<CProcessDSP>> dsps;
    for (int16_t load : c.loads) {
      LoadedProcess* process = group->Create();
      process->load = load;
      dsps.emplace_back(new CProcessDSP);
      dsps.back()->Attach(Record(0));
      process->Connect(dsps.back().get());
    }
    // A process on the other record, with the default load of 100. If it were counted, the case of
    // 42 would come out as 100.
    LoadedProcess* elsewhere = group->Create();
    CProcessDSP other;
    other.Attach(Record(1));
    elsewhere->Connect(&other);
    EXPECT_EQ(group->GetDSPProperty(Record(0), 4, 0), c.percent);
    EXPECT_EQ(group->GetDSPProperty(Record(0), 2, 0), -1);
    // Works on a copy of the list, because DeleteInstance removes entries from the original and
    // would invalidate the loop's iterators.
    for (CProcess* process : std::vector<CProcess*>(group->FindProcessType(kType).Processes().begin(),
                                                    group->FindProcessType(kType).Processes().end())) {
      dynamic_cast<CDSPProcess*>(process)->Disconnect();
      ASSERT_EQ(group->DeleteInstance(kType, process->GetInstanceIndex()), 0);
    }
  }
}

TEST_F(DSPProcessGroupTest, DSPObjectsNoOneUsesGoWithTheLastInstance) {
  DSICardRecord card{nullptr, 18, nullptr, 0};
  DSIDSPRecord record{};
  record.card = &card;
  CProcessDSP* dsp = GetNewCProcessDSP(&record);
  dsp->Attach(&record);
  // The group's list now holds the object. The test does not delete it, but watches it leave the
  // list.
  group->GetProcessDSPList()->Add(dsp);
  LoadedProcess* first = group->Create();
  LoadedProcess* second = group->Create();
  first->Connect(dsp);
  second->Connect(dsp);
  EXPECT_TRUE(group->IsClientValueInUse(0));
  // The second process still uses the DSP, so it stays listed; deleting that process as well
  // empties the list.
  ASSERT_EQ(group->DeleteInstance(kType, first->GetInstanceIndex()), 0);
  EXPECT_EQ(group->GetProcessDSPList()->Size(), 1u);
  ASSERT_EQ(group->DeleteInstance(kType, second->GetInstanceIndex()), 0);
  EXPECT_EQ(group->GetProcessDSPList()->Size(), 0u);
}

TEST_F(DSPProcessGroupTest, TheGroupAnswersItsInterfaceAndAsksTheManagerForDSPs) {
  void* found = nullptr;
  ASSERT_EQ(group->NonDelegatingQueryInterface(IID_IProcessGroup, &found), S_OK);
  // Compares with the address of the IProcessGroup base, which can differ from that of the group
  // object under multiple inheritance.
  EXPECT_EQ(found, static_cast<IProcessGroup*>(group));
  // A successful query hands out a reference, which has to be given back.
  static_cast<IProcessGroup*>(found)->Release();
  // Only the address matters: it identifies the DSP that the manager hands out.
  int token = 0;
  HostTestDriver::SetAcquiredDSP(&token);
  void* dsp = nullptr;
  EXPECT_EQ(group->AcquireManagedDSP(&dsp), 0);
  EXPECT_EQ(dsp, &token);
  EXPECT_EQ(group->ReleaseManagedDSP(dsp), 0);
  const auto calls = HostTestDriver::DSPManagerCalls();
  ASSERT_EQ(calls.size(), 2u);
  // The cast goes through IProcessGroup to name one particular IUnknown base; the manager must
  // have received exactly that pointer.
  EXPECT_EQ(calls[0].object, static_cast<IUnknown*>(static_cast<IProcessGroup*>(group)));
  EXPECT_EQ(calls[1].object, &token);
}

TEST_F(DSPProcessGroupTest, SharedDSPsComeFromTheManagerAndGoBackToIt) {
  auto& type = dynamic_cast<CDSPProcessType&>(group->FindProcessType(kType));
  // No DSP given for a success: nothing is kept.
  void* dsp = &dsp;
  // The pointer starts as its own address, so the null afterwards shows that it was cleared. The
  // manager reports success without a DSP, which the type turns into an error.
  EXPECT_EQ(type.AcquireSharedDSP(&dsp), -7077);
  EXPECT_EQ(dsp, nullptr);
  EXPECT_EQ(group->GetSharedDSPList()->Size(), 0u);

  int token = 0;
  HostTestDriver::SetAcquiredDSP(&token);
  EXPECT_EQ(type.AcquireSharedDSP(&dsp), 0);
  EXPECT_EQ(dsp, &token);
  ASSERT_EQ(group->GetSharedDSPList()->Size(), 1u);
  EXPECT_TRUE(type.HasRoomOnDSP(&token));
  EXPECT_FALSE(type.HasCyclesOnSharedDSP(nullptr));  // no card: no cycles
  EXPECT_EQ(type.ReleaseSharedDSP(&token), 0);
  EXPECT_EQ(group->GetSharedDSPList()->Size(), 0u);

  // A DSP a process still uses stays.
  EXPECT_EQ(type.AcquireSharedDSP(&dsp), 0);
  LoadedProcess* user = group->Create();
  // A process marks its use of a shared DSP by holding the address as its client value. While it
  // does, the release below answers 0 and keeps the DSP listed; once the value is cleared, the
  // same call removes it.
  user->SetClientValue(reinterpret_cast<intptr_t>(&token));
  EXPECT_EQ(type.ReleaseSharedDSPIfUnused(&token), 0);
  EXPECT_EQ(group->GetSharedDSPList()->Size(), 1u);
  user->ClearClientValue();
  EXPECT_EQ(type.ReleaseSharedDSPIfUnused(&token), 0);
  EXPECT_EQ(group->GetSharedDSPList()->Size(), 0u);

  // When the manager refuses the release, its code is passed on and the entry stays, so the list
  // still matches what the group holds.
  HostTestDriver::SetDSPManagerResult("release", -7078);
  EXPECT_EQ(type.AcquireSharedDSP(&dsp), 0);
  EXPECT_EQ(type.ReleaseSharedDSP(&token), -7078);
  EXPECT_EQ(group->GetSharedDSPList()->Size(), 1u);
}

TEST_F(DSPProcessGroupTest, TheGroupNameComesAsACountedTextThroughThePointerSizedValue) {
  char name[17];
  // The fill leaves no accidental terminator, so the name can only be read by its count.
  std::memset(name, 'x', sizeof name);
  EXPECT_EQ(group->GetDSPProperty(nullptr, 1, reinterpret_cast<intptr_t>(name)), 0);
  // Through an unsigned char a count above 127 does not turn negative, which would become a huge
  // length.
  EXPECT_EQ(std::string(name + 1, static_cast<unsigned char>(name[0])), "Grp");
  EXPECT_EQ(group->GetDSPProperty(nullptr, 1, 0), -7053);
}

TEST_F(DSPAllocationTest, WithoutACardNoDSPIsGivenAndNothingIsKept) {
  struct Case {
    bool callback;
    int32_t answer;
    std::vector<int16_t> requests;
  };
  const Case cases[] = {
      {false, -7175, {}},                     // no host to ask
      {true, -7077, {HostRequest::kAnswer}},  // the host answers without a DSP
  };
  for (const Case& c : cases) {
    // Without a callback the answer differs and nothing is logged, so the missing host is noticed
    // before a request is sent.
    group->SetHostCallback(c.callback ? HostTestDriver::HostCallback() : nullptr);
    HostTestDriver::ClearReceivedRequests();
    CProcessDSP stale;
    CDSP* dsp = &stale;  // cleared on failure
    EXPECT_EQ(static_cast<IProcessType*>(&Type())->AcquireProcessDSP(&dsp, 0), c.answer);
    EXPECT_EQ(dsp, nullptr);
    EXPECT_EQ(RequestCodes(), c.requests);
    EXPECT_EQ(group->GetProcessDSPList()->Size(), 0u);
    EXPECT_EQ(group->GetContextList()->Size(), 0u);
  }
  EXPECT_EQ(static_cast<IProcessType*>(&Type())->AcquireProcessDSP(nullptr, 0), -7053);
}

TEST_F(DSPAllocationTest, ADSPOfACardIsAttachedAnnouncedSharedAndGivenBack) {
  DSIDSPRecord* record = OfferOneCard();
  ASSERT_NE(record, nullptr);
  // Two different values tell the sources apart: 77 comes with the offered DSP, while 99 is what
  // the host answers when asked about the record. The DSP object must end up with 99.
  group->offeredValue = 77;
  HostTestDriver::SetHostObjectValue(record, 99);
  CDSP* dsp = nullptr;
  ASSERT_EQ(static_cast<IProcessType*>(&Type())->AcquireProcessDSP(&dsp, 0), 0);
  ASSERT_NE(dsp, nullptr);
  EXPECT_EQ(dsp->GetDSPRecord(), record);
  EXPECT_EQ(dsp->GetUserValue(), 99);  // the host's value for the record
  ASSERT_EQ(group->GetProcessDSPList()->Size(), 1u);
  ASSERT_EQ(group->GetContextList()->Size(), 1u);
  EXPECT_EQ(group->GetContextList()->ElementAt(0), record);
  // The request for the DSP itself is answered by the test group and never reaches the log, so the
  // value query comes first.
  EXPECT_EQ(RequestCodes(), (std::vector<int16_t>{HostRequest::kValueAndPointer, HostRequest::kThreeValuesShort}));
  // The value query and the shell announcement carry the DSP's whole address.
  EXPECT_EQ(LastBlockOf<HostRequestValueAndPointer>(HostRequest::kValueAndPointer).value,
            reinterpret_cast<intptr_t>(record));
  const auto shell = LastBlockOf<HostRequestThreeValues>(HostRequest::kThreeValuesShort);
  EXPECT_EQ(shell.values[0], reinterpret_cast<intptr_t>(record));
  EXPECT_EQ(shell.values[1], 99);

  // The host giving the same DSP again: the object the list holds.
  CDSP* again = nullptr;
  ASSERT_EQ(static_cast<IProcessType*>(&Type())->AcquireProcessDSP(&again, 0), 0);
  // The record is looked up in the list before a new object is made. A second object for one
  // record would split the use count and could release the DSP too early.
  EXPECT_EQ(again, dsp);
  EXPECT_EQ(group->GetProcessDSPList()->Size(), 1u);

  // A DSP still used stays; an unused one goes back to the host.
  dsp->AddUse();
  // Being in use is no error: the call answers 0 and leaves the list alone.
  EXPECT_EQ(Type().ReleaseProcessDSP(dsp), 0);
  EXPECT_EQ(group->GetProcessDSPList()->Size(), 1u);
  dsp->RemoveUse();
  group->willDeleteAnswer = -7001;  // the group refuses: nothing is released
  EXPECT_EQ(Type().ReleaseProcessDSP(dsp), -7001);
  EXPECT_EQ(group->GetProcessDSPList()->Size(), 1u);
  group->willDeleteAnswer = 0;
  HostTestDriver::ClearReceivedRequests();
  // A leftover value, set so that the release can be seen to clear it.
  record->clientValue = 5;
  EXPECT_EQ(Type().ReleaseProcessDSP(dsp), 0);
  EXPECT_EQ(group->GetProcessDSPList()->Size(), 0u);
  EXPECT_EQ(group->GetContextList()->Size(), 0u);
  EXPECT_EQ(record->clientValue, 0);
  EXPECT_EQ(RequestCodes(), (std::vector<int16_t>{HostRequest::kContextPair}));
  const auto release = LastBlockOf<HostRequestWithContext>(HostRequest::kContextPair);
  EXPECT_EQ(release.a, reinterpret_cast<intptr_t>(record));
  // The release carries the user value 99, not the 77 that came with the offer.
  EXPECT_EQ(release.b, 99);
}

TEST_F(DSPAllocationTest, ASharingTypeGivesTheNewDSPTheHostsMasksAndTakesThemBack) {
  // The two lists are the host's mask answers, and an empty one means it gives none. The three
  // numbers are what the DSP object should then hold, and requests lists what should follow the
  // shell announcement.
  struct Case {
    const char* what;
    int32_t shareMode;
    int32_t maskProperty;
    std::vector<int32_t> sharedMasks;
    std::vector<int32_t> mask;
    int16_t first, second, addressMask;
    std::vector<int16_t> requests;
  };
  const int16_t kMasks = HostRequest::kValuesAndPointer, kMask = HostRequest::kThreeValues;
  // When the host gives no masks, presets apply, read as signed 16-bit numbers: 0xFC00 is 64512 -
  // 65536 = -1024, and 0xFFFF is -1. The share mode decides whether the shared masks are requested
  // and property 35 whether the address mask is, so the third case sends one request and the last
  // none.
  const Case cases[] = {
      {"the host's masks", 2, 1, {0x1234, 0x0F0F}, {0x00FF}, 0x1234, 0x0F0F, 0x00FF, {kMasks, kMask}},
      {"mode 2 and property 1 as preset", 2, 1, {}, {}, -1024, -1024, -1024, {kMasks, kMask}},  // 0xFC00
      {"another mode as preset", 1, 0, {}, {}, -1, -1, 0, {kMasks}},                            // 0xFFFF
      {"no masks", 0, 0, {}, {}, -1, -1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case offers the card again and starts from empty lists, because the previous one ended
    // with a release.
    DSIDSPRecord* record = OfferOneCard();
    group->offeredValue = 77;
    HostTestDriver::SetHostObjectValue(record, 99);
    HostTestDriver::SetDSPMaskAnswers(c.sharedMasks, c.mask);
    auto& type = dynamic_cast<LoadedType&>(Type());
    type.shareMode = c.shareMode;
    type.maskProperty = c.maskProperty;
    HostTestDriver::ClearReceivedRequests();
    CDSP* dsp = nullptr;
    ASSERT_EQ(static_cast<IProcessType*>(&Type())->AcquireProcessDSP(&dsp, 0), 0);
    std::vector<int16_t> requests = RequestCodes();
    // These two come first in each case. The erase relies on both being there, since the range
    // would otherwise run past the end.
    requests.erase(requests.begin(), requests.begin() + 2);  // the value query and the shell
    EXPECT_EQ(requests, c.requests);
    auto* processDSP = dynamic_cast<CProcessDSP*>(dsp);
    int16_t first = 0, second = 0;
    processDSP->GetMessage8Values(&first, &second);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    // Only the test's DSP class keeps this mask; it was noted on its way to the base.
    EXPECT_EQ(dynamic_cast<CodelessDSP*>(dsp)->addressMask, c.addressMask);
    if (c.shareMode != 0) {
      const auto masks = LastBlockOf<HostRequestWithPointer>(HostRequest::kValuesAndPointer);
      EXPECT_EQ(masks.a, reinterpret_cast<intptr_t>(record));
      EXPECT_EQ(masks.b, 99);
      EXPECT_EQ(masks.c, c.shareMode);
    }

    // Giving the DSP back undoes each request with the whole record.
    HostTestDriver::ClearReceivedRequests();
    EXPECT_EQ(Type().ReleaseProcessDSP(dsp), 0);
    std::vector<int16_t> undo;
    // The undo follows the order of the requests: shared masks, address mask, then the DSP itself.
    // A step that was not requested is not undone either, so the last case gives back only the
    // DSP.
    if (c.shareMode != 0) undo.push_back(HostRequest::kTwoValues14);
    if (c.maskProperty != 0) undo.push_back(HostRequest::kTwoValues);
    undo.push_back(HostRequest::kContextPair);
    EXPECT_EQ(RequestCodes(), undo);
    if (c.shareMode != 0) {
      EXPECT_EQ(LastBlockOf<HostRequestFourValues>(HostRequest::kTwoValues14).values[0],
                reinterpret_cast<intptr_t>(record));
    }
  }
  // The answers are kept in the driver, so they are emptied here instead of reaching the next
  // test.
  HostTestDriver::SetDSPMaskAnswers({}, {});
}

TEST_F(DSPAllocationTest, AFailedAllocationGivesTheDSPBackUnderTheHostsValue) {
  struct Case {
    const char* what;
    bool hostKnowsTheDSP;
    OSErr otherRequests;
    int32_t answer;
    std::vector<int16_t> requests;
    // The value that goes back with the DSP: the host's 99 if it knows the record, otherwise the
    // 77 from the offer.
    intptr_t releasedWith;
  };
  // In both cases the value is queried a second time, for the release. In the first case the query
  // works and the announcement fails with -20. In the second the query itself fails with -50, so
  // no announcement is sent and the release falls back on 77.
  const Case cases[] = {
      {"the shell announcement fails",
       true,
       -20,
       -20,
       {HostRequest::kValueAndPointer, HostRequest::kThreeValuesShort, HostRequest::kValueAndPointer,
        HostRequest::kContextPair},
       99},
      {"the host has no value for the DSP",
       false,
       0,
       -50,
       {HostRequest::kValueAndPointer, HostRequest::kValueAndPointer, HostRequest::kContextPair},
       77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DSIDSPRecord* record = OfferOneCard();
    group->offeredValue = 77;  // the DSP request is answered in the test
    // The first case leaves 99 behind for the record; without this the second would find it and
    // not fail.
    HostTestDriver::ForgetHostObjectValues();
    if (c.hostKnowsTheDSP) HostTestDriver::SetHostObjectValue(record, 99);
    // Set after the card is offered and before the acquisition, so it affects only the requests
    // under test.
    HostTestDriver::SetHostCallbackResult(c.otherRequests);
    HostTestDriver::ClearReceivedRequests();
    CDSP* dsp = nullptr;
    EXPECT_EQ(static_cast<IProcessType*>(&Type())->AcquireProcessDSP(&dsp, 0), c.answer);
    EXPECT_EQ(dsp, nullptr);
    // A failed acquisition leaves no entry in either list, so a later attempt cannot pick up an
    // object whose DSP has gone back.
    EXPECT_EQ(group->GetProcessDSPList()->Size(), 0u);
    EXPECT_EQ(group->GetContextList()->Size(), 0u);
    // The DSP goes back to the host.
    EXPECT_EQ(RequestCodes(), c.requests);
    const auto release = LastBlockOf<HostRequestWithContext>(HostRequest::kContextPair);
    EXPECT_EQ(release.a, reinterpret_cast<intptr_t>(record));
    EXPECT_EQ(release.b, c.releasedWith);
  }
}

}  // namespace
