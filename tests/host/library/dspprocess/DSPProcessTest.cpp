/*
 * Checks DSP processes and their type against a test host driver that records what is asked of it.
 * The fixture joins a group, a type and the processes the type creates; tests connect a process to
 * a DSP object and compare the recorded manager calls, connection calls and DSP messages with
 * literal lists. Failures are steered through statics, driver results and the type's raise hook,
 * so tear-down puts shared state back. DSP objects are locals of a test while processes can live
 * until tear-down, so a process has to let go of its DSP before the test ends.
 */
#include <gtest/gtest.h>

#include "hostdriver/Connections.h"
#include "hostdriver/DSPManager.h"
#include "hostdriver/Engine.h"
#include "host/library/dsp/DSPManagerAccess.h"
#include "host/library/dspprocess/DSPProcess.h"
#include "host/library/entry/LibraryEntry.h"
#include "host/library/dspprocess/DSPProcessType.h"
#include "host/tdm/ProcessDSP.h"
#include "tests/host/library/support/TestGroups.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A DSP process with given channel counts that can fail its set-up.
class TestDSPProcess : public CDSPProcess {
 public:
  // The count rises here and falls in the destructor, so finding it unchanged after a failed
  // creation shows that the half-made process was destroyed.
  TestDSPProcess(int16_t inputs, int16_t outputs) : inputs_(inputs), outputs_(outputs) { ++live; }
  ~TestDSPProcess() override { --live; }
  int32_t GetNumInputs(int16_t* count) override {
    *count = inputs_;
    return 0;
  }
  int32_t GetNumOutputs(int16_t* count) override {
    *count = outputs_;
    return 0;
  }
  int32_t Initialize() override { return failInitialize ? -7400 : 0; }
  int32_t ResetInstance() override {
    ++resets;
    return 0;
  }
  static int live;
  static int resets;
  static bool failInitialize;

 private:
  int16_t inputs_, outputs_;
};
int TestDSPProcess::live = 0;
int TestDSPProcess::resets = 0;
bool TestDSPProcess::failInitialize = false;

// A group whose type property 5 (the side-chain channel) is set by the test.
class SideChainGroup : public RecordingGroup {
 public:
  int32_t QueryTypeProperty(uint32_t, int32_t which, int32_t* value) override {
    *value = which == 5 ? sideChain : 0;
    return 0;
  }
  int32_t sideChain = 0;
};

// Makes processes with two inputs and two outputs, so a connection covers channels 1 and 2 each
// way, plus a side-chain listener when the group names one.
class TestDSPType : public CDSPProcessType {
 public:
  explicit TestDSPType(CProcessGroupInterface* group) : CDSPProcessType(group) {}
  CDSPProcess* NewProcess() override { return new TestDSPProcess(2, 2); }
  int32_t GetTypeInputCount(int32_t, int16_t* count) override {
    *count = 2;
    return 0;
  }
  int32_t GetTypeOutputCount(int32_t, int16_t* count) override {
    *count = 2;
    return 0;
  }
  // What the processes ask of their type; each first runs raise when set.
  void RefreshProcesses() override {
    if (raise) raise();
    CDSPProcessType::RefreshProcesses();
  }
  int32_t NotifyFromProcess(int32_t value) override {
    if (raise) raise();
    return value;
  }
  int32_t QueryDSPCapability() override {
    if (raise) raise();
    return 27;
  }
  // While this is empty the three hooks above throw nothing and answer normally.
  std::function<void()> raise;
};

// Records the messages it receives.
class RecordingDSP : public CProcessDSP {
 public:
  // Entries start with the kind of message, followed by its arguments in order: type 0, DSP number
  // 2, channel 2 and value 7 become "1 0 2 2 7".
  int32_t Message1(int16_t type, int16_t dsp, int16_t channel, int16_t value) override {
    log.push_back("1 " + Words({type, dsp, channel, value}));
    return 0;
  }
  int32_t Message2Default(int16_t type, int16_t dsp, int16_t channel) override {
    log.push_back("2d " + Words({type, dsp, channel}));
    return 0;
  }
  int16_t InitShell() override {
    log.push_back("init shell");
    return 0;
  }
  std::vector<std::string> log;

 private:
  static std::string Words(std::initializer_list<int> words) {
    std::string out;
    for (int w : words) out += (out.empty() ? "" : " ") + std::to_string(w);
    return out;
  }
};

// Not an identifier the process answers.
constexpr IID IID_IProcess2Wrong = {0x297F5762, 0x2366, 0x11D2, {0x81, 0x7A, 0x00, 0x60, 0x08, 0x9A, 0x89, 0x16}};

// DSP records of no card: a DSP object attached to one has no host port.
DSIDSPRecord* Record(size_t n) {
  // Static storage keeps the records at fixed addresses, so a test can later compare a pointer
  // with Record(0). Valid indexes are 0 to 2.
  static DSIDSPRecord records[3] = {};
  return &records[n];
}

class DSPProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostTestDriver::ResetConnections();
    HostTestDriver::ResetDSPManager();
    // The type was built with a null group and is joined to the real one here, before a test
    // creates a process. Index 0 appears later as the type number in DSP messages.
    type.SetGroup(&group);
    type.SetIndex(0);
  }
  void TearDown() override {
    // Deleting an instance makes DSP manager calls of its own (unplace, then remove), so this runs
    // before the record is reset.
    type.DeleteAllProcesses();
    HostTestDriver::ResetConnections();
    HostTestDriver::ResetDSPManager();
    HostTestDriver::RemoveGestaltAnswer(MakeOSType('c', 'm', 'v', 'c'));
    HostTestDriver::RemoveGestaltAnswer(MakeOSType('p', 'r', 'e', 'c'));
    // Statics outlive the fixture and would carry into the next test. The live count is not reset,
    // because tests compare it with a value taken beforehand.
    TestDSPProcess::failInitialize = false;
    TestDSPProcess::resets = 0;
    HostLibraryTesting::ForgetDSPManagerInterface();
  }

  TestDSPProcess* Create() {
    int32_t instance = 0;
    EXPECT_EQ(type.CreateInstance(&instance), 0);
    return dynamic_cast<TestDSPProcess*>(type.FindProcess(instance));
  }

  // Turns the recorded calls into strings such as "prepare 1", so that a whole sequence can be
  // compared at once.
  static std::vector<std::string> ConnectionCalls() {
    std::vector<std::string> out;
    for (const auto& call : HostTestDriver::ConnectionCalls())
      if (call.call != "create spec") out.push_back(call.call + " " + std::to_string(call.value));
    return out;
  }

  // Declared before type and so destroyed after it, since type is given this group's address.
  SideChainGroup group;
  TestDSPType type{nullptr};
};

TEST_F(DSPProcessTest, IProcessAndIProcess2AreOneInterfaceAndOtherIdentifiersAreRefused) {
  TestDSPProcess* process = Create();
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(process->NonDelegatingQueryInterface(IID_IProcess, &first), S_OK);
  ASSERT_EQ(static_cast<IUnknown*>(static_cast<IProcess2*>(process))->QueryInterface(IID_IProcess2, &second), S_OK);
  EXPECT_EQ(first, second);
  // Creation accounts for one reference and each successful query for another. Both releases below
  // can go through second because first is the same pointer.
  EXPECT_EQ(process->GetReferenceCount(), 3);
  void* other = &first;
  EXPECT_EQ(process->NonDelegatingQueryInterface(IID_IProcess2Wrong, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  static_cast<IProcess2*>(second)->Release();
  static_cast<IProcess2*>(second)->Release();
  EXPECT_EQ(process->GetReferenceCount(), 1);
}

// Whatever the type throws stays behind the process's interface: a library
// error or a bare error value as its code, anything else -7401; the type
// queries answer 0.
TEST_F(DSPProcessTest, ExceptionsBecomeCodesAtTheProcessInterface) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    int32_t connectAnswer;
  };
  const Case cases[] = {
      {"a library error", [] { throw CDAEError(-7090); }, -7090},
      {"a bare error value", [] { throw int16_t{-9060}; }, -9060},
      {"anything else", [] { throw std::runtime_error("elsewhere"); }, -7401},
  };
  TestDSPProcess* process = Create();
  EXPECT_EQ(process->NotifyProcessType(5), 5);
  EXPECT_EQ(process->QueryProcessType(), 27);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    type.raise = c.raise;
    RecordingDSP dsp;
    IProcess* face = static_cast<IProcess2*>(process);
    // Connecting asks something of the type on the way, so the exception strikes midway. The
    // process must then give the DSP back, leaving its use count at 0.
    EXPECT_EQ(face->Connect(&dsp), c.connectAnswer);
    EXPECT_EQ(face->IsConnected(), 0);
    EXPECT_EQ(dsp.GetUseCount(), 0);
    EXPECT_EQ(face->NotifyProcessType(5), 0);
    EXPECT_EQ(face->QueryProcessType(), 0);
  }
  type.raise = nullptr;
}

TEST_F(DSPProcessTest, ReleasingTheLastReferenceDeletesTheObject) {
  const int before = DOA::CUnknown::GetLiveObjectCount();
  auto* process = new TestDSPProcess(1, 1);
  EXPECT_EQ(DOA::CUnknown::GetLiveObjectCount(), before + 1);
  // A new object already holds one reference, so this makes two and the releases answer 1 and then
  // 0.
  static_cast<IProcess2*>(process)->AddRef();
  EXPECT_EQ(static_cast<IProcess2*>(process)->Release(), 1u);
  EXPECT_EQ(static_cast<IProcess2*>(process)->Release(), 0u);
  EXPECT_EQ(DOA::CUnknown::GetLiveObjectCount(), before);
}

TEST_F(DSPProcessTest, InstancesTakeTheLowestFreeNumberAndGoToTheDSPManager) {
  TestDSPProcess* first = Create();
  Create();
  // Instances 1 and 2 exist here; removing 1 leaves a gap that the next creation fills instead of
  // taking 3.
  ASSERT_EQ(type.DeleteInstance(1), 0);
  TestDSPProcess* again = Create();
  EXPECT_EQ(again->GetInstanceIndex(), 1);
  (void)first;
  std::vector<std::string> calls;
  for (const auto& call : HostTestDriver::DSPManagerCalls()) calls.push_back(call.call);
  // Creation adds and then places a process; deletion goes the opposite way, unplace before
  // remove.
  EXPECT_EQ(calls, (std::vector<std::string>{"add", "place", "add", "place", "unplace", "remove", "add", "place"}));
  EXPECT_EQ(HostTestDriver::DSPManagerCalls().back().object, static_cast<IUnknown*>(static_cast<IProcess2*>(again)));
}

TEST_F(DSPProcessTest, TheAlternateOpenLeavesTheDSPManagerOut) {
  HostLibraryTesting::SetAlternateOpenMode(true);
  HostTestDriver::RefuseDSPManagerInterface(true);  // it would answer -7080
  HostLibraryTesting::ForgetDSPManagerInterface();
  TestDSPProcess* process = Create();
  // Switched back before the ASSERT, which leaves the test at once on failure and would let the
  // mode reach later tests.
  HostLibraryTesting::SetAlternateOpenMode(false);
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(process->GetInstanceIndex(), 1);
  EXPECT_TRUE(HostTestDriver::DSPManagerCalls().empty());
  HostTestDriver::RefuseDSPManagerInterface(false);
  HostLibraryTesting::ForgetDSPManagerInterface();
}

TEST_F(DSPProcessTest, AFailedCreationLeavesNoProcess) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    int32_t result;
  };
  const Case cases[] = {
      {"no DSP manager",
       [] {
         HostTestDriver::RefuseDSPManagerInterface(true);
         HostLibraryTesting::ForgetDSPManagerInterface();
       },
       -7080},
      {"add fails", [] { HostTestDriver::SetDSPManagerResult("add", -7081); }, -7081},
      {"place fails", [] { HostTestDriver::SetDSPManagerResult("place", -7082); }, -7082},
  };
  for (const Case& c : cases) {
    // An arrangement lasts until it is reset: without this, the refusal of the first case would
    // make the second answer -7080 instead of -7081.
    HostTestDriver::ResetDSPManager();
    HostLibraryTesting::ForgetDSPManagerInterface();
    c.arrange();
    const int live = TestDSPProcess::live;
    int32_t instance = 5;
    EXPECT_EQ(type.CreateInstance(&instance), c.result) << c.what;
    EXPECT_EQ(instance, 0) << c.what;
    EXPECT_EQ(type.GetNumProcesses(), 0) << c.what;
    EXPECT_EQ(TestDSPProcess::live, live) << c.what;
  }
  EXPECT_EQ(TestDSPProcess::resets, 3);
  EXPECT_EQ(HostTestDriver::DSPManagerCalls().back().call, "remove");  // the place failure gives the process back

  HostTestDriver::ResetDSPManager();
  TestDSPProcess::failInitialize = true;
  int32_t instance = 0;
  // A failing Initialize comes out of CreateInstance as an exception, unlike the manager failures
  // above, which are returned as codes.
  EXPECT_THROW(type.CreateInstance(&instance), CDAEError);
  EXPECT_EQ(type.GetNumProcesses(), 0);
}

TEST_F(DSPProcessTest, ConnectingPutsListenersThenTalkersBackInsideOneBracket) {
  HostTestDriver::SetGestaltAnswer(MakeOSType('c', 'm', 'v', 'c'), 1);
  // Channel 3 comes on top of the two inputs, hence three listeners but only two talkers below.
  group.sideChain = 3;
  TestDSPProcess* process = Create();
  RecordingDSP dsp;
  dsp.Attach(Record(0));
  dsp.SetUserValue(9);
  EXPECT_EQ(process->Connect(&dsp), 0);
  EXPECT_EQ(ConnectionCalls(), (std::vector<std::string>{"prepare 1", "reactivate listener 1", "reactivate listener 2",
                                                         "reactivate listener 3", "reactivate talker 1",
                                                         "reactivate talker 2", "prepare 0"}));
  EXPECT_EQ(process->IsConnected(), 1);
  EXPECT_EQ(dsp.GetUseCount(), 1);
  EXPECT_EQ(process->GetDSPPartner(), 9);
  EXPECT_EQ(process->GetDSPRecord(), Record(0));

  HostTestDriver::ResetConnections();
  EXPECT_EQ(process->Disconnect(), 0);
  // Talkers now go before listeners, the opposite of connecting, though channels within each group
  // still count upwards.
  EXPECT_EQ(ConnectionCalls(), (std::vector<std::string>{"prepare 1", "deactivate talker 1", "deactivate talker 2",
                                                         "deactivate listener 1", "deactivate listener 2",
                                                         "deactivate listener 3", "prepare 0"}));
  EXPECT_EQ(process->IsConnected(), 0);
  EXPECT_EQ(dsp.GetUseCount(), 0);
  EXPECT_EQ(process->GetDSP(), nullptr);
}

TEST_F(DSPProcessTest, AFailedTalkerUndoesTheListenersAndAnswersItsCode) {
  HostTestDriver::SetGestaltAnswer(MakeOSType('c', 'm', 'v', 'c'), 1);
  TestDSPProcess* process = Create();
  RecordingDSP dsp;
  HostTestDriver::SetConnectionResult("reactivate talker", 2, -7090);
  EXPECT_EQ(process->Connect(&dsp), -7090);
  // The undo also covers talker 2, the one that failed, before it takes down the listeners and
  // closes the bracket. No side-chain channel is set, so there are two listeners.
  EXPECT_EQ(ConnectionCalls(), (std::vector<std::string>{
                                   "prepare 1", "reactivate listener 1", "reactivate listener 2", "reactivate talker 1",
                                   "reactivate talker 2", "deactivate talker 1", "deactivate talker 2",
                                   "deactivate listener 1", "deactivate listener 2", "prepare 0"}));
  EXPECT_EQ(process->IsConnected(), 0);
  EXPECT_FALSE(HostTestDriver::ConnectionsPrepared());
  EXPECT_EQ(process->GetDSP(), nullptr);
  EXPECT_EQ(dsp.GetUseCount(), 0);
}

TEST_F(DSPProcessTest, PortMessagesGoToTheConnectedDSPAndProcessesAreNumberedPerDSP) {
  TestDSPProcess* a = Create();
  TestDSPProcess* b = Create();
  TestDSPProcess* c = Create();
  EXPECT_EQ(a->LinkPort(1, 5), 0);  // nothing connected: nothing sent
  RecordingDSP first, second;
  first.Attach(Record(1));
  second.Attach(Record(2));
  a->Connect(&first);
  b->Connect(&first);
  c->Connect(&second);
  // Numbering starts from 1 on each DSP: a and b share the first and get 1 and 2, while c is alone
  // on the second.
  EXPECT_EQ(a->GetDSPIndex(), 1);
  EXPECT_EQ(b->GetDSPIndex(), 2);
  EXPECT_EQ(c->GetDSPIndex(), 1);
  b->LinkPort(2, 7);
  b->DisconnectPort(1);
  // Both entries come from b, whose number on this DSP is 2. The link that a asked for before
  // connecting left no entry.
  EXPECT_EQ(first.log, (std::vector<std::string>{"1 0 2 2 7", "2d 0 2 1"}));

  // Deleting the last user lets the DSP's shell start again.
  c->Uninitialize();
  EXPECT_EQ(second.log, (std::vector<std::string>{"init shell"}));
  // The DSP these two share is a local that ends before tear-down deletes the processes, so they
  // must let go of it here.
  a->Disconnect();
  b->Disconnect();
}

TEST_F(DSPProcessTest, HostPrecCallbackRunsWhenOffered) {
  TestDSPProcess* process = Create();
  EXPECT_EQ(process->RunHostPrecCallback(), 0);
  // A lambda without captures converts to a plain function pointer, which can then travel as the
  // integer value of the gestalt answer.
  static int16_t (*const callback)() = [] { return int16_t{42}; };
  HostTestDriver::SetGestaltAnswer(MakeOSType('p', 'r', 'e', 'c'), reinterpret_cast<LONG_PTR>(callback));
  EXPECT_EQ(process->RunHostPrecCallback(), 42);
}

}  // namespace

namespace {

TEST_F(DSPProcessTest, TheTypeAnswersItsInterfacesWithTheDSPCode) {
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(type.NonDelegatingQueryInterface(IID_IProcessType, &first), S_OK);
  ASSERT_EQ(type.NonDelegatingQueryInterface(IID_IProcessType2, &second), S_OK);
  EXPECT_EQ(first, second);
  auto* process = static_cast<IProcessType2*>(first);
  uint32_t code = 0;
  EXPECT_EQ(process->GetTypeCode(&code), 0);
  EXPECT_EQ(code, MakeOSType('s', 'w', 'D', 'S'));
  EXPECT_EQ(process->GetProcessGroup(), nullptr);  // not a DSP process group
  char name[32] = {};
  // The limit of 31 leaves one byte of the zeroed buffer for the terminator that the string
  // comparison needs.
  EXPECT_EQ(process->GetTypeName(31, name), 0);
  EXPECT_STREQ(name, "Unnamed");
  process->Release();
  process->Release();
  EXPECT_EQ(type.GetReferenceCount(), 1);
  // The process's identifier is not the type's.
  void* other = &first;
  EXPECT_EQ(type.NonDelegatingQueryInterface(IID_IProcess, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(type.GetReferenceCount(), 1);
}

}  // namespace
