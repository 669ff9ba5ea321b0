/*
 * Runs CDSP objects on simulated cards and compares what reaches the host port and the shell
 * functions with expected texts, in order. A test installs cards, which also settles direct or
 * accessor mode, attaches an object to a DSP record, and then sends commands and words or loads a
 * shell. The record's client value holds the address of an object, and the shell's host routines
 * and the functions ending in ForDSP find the object through it. It therefore must not outlive the
 * object, which the last tests check.
 */
#include "host/tdm/DSP.h"

#include "host/library/errors/DAEError.h"
#include "tests/host/library/support/PlugInResources.h"
#include "tests/host/tdm/DSPFixture.h"
#include "testdriver/Paths.h"

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

using HostTestDriver::HostPortRegister;

// A module file whose resources hold DSP code number 3.
class CodeModule {
 public:
  // The folder named after the file with .resources added holds one folder for a resource type and
  // in it one file for a number.
  CodeModule() {
    const std::string file = folder_.LinuxPath() + "/Plugin.dll";
    // The stream is a temporary, so the file is written and closed at the end of the statement,
    // before the module is loaded.
    std::ofstream(file) << "module";
    mkdir((file + ".resources").c_str(), 0755);
    mkdir((file + ".resources/DSPCODE").c_str(), 0755);
    std::ofstream(file + ".resources/DSPCODE/3") << "dsp code";
    // Opened as a data file, so none of its code runs and plain text can serve as the module.
    module_ = LoadLibraryExA((folder_.WindowsPath() + "\\Plugin.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  // The destructor body runs before the members go, so the module is released before folder_ is
  // destroyed.
  ~CodeModule() { FreeLibrary(module_); }
  HMODULE Handle() const { return module_; }

 private:
  Win32TestDriver::ScratchFolder folder_;
  HMODULE module_ = nullptr;
};

std::vector<std::string> ShellCalls() {
  std::vector<std::string> texts;
  for (const auto& call : HostTestDriver::DSIShellCalls()) {
    std::string text = call.function;
    for (intptr_t argument : call.arguments) text += " " + std::to_string(argument);
    texts.push_back(text);
  }
  return texts;
}

// Writes a pointer as the same decimal number that ShellCalls gives for an argument, so the two
// texts can be compared.
std::string Address(const void* pointer) { return std::to_string(reinterpret_cast<intptr_t>(pointer)); }

// A DSP object whose code information cannot be had.
class ThrowingDSP : public CDSP {
 public:
  // This is not a CDAEError, so the host routine that calls it has to catch more than the
  // library's own errors.
  int16_t GetDSPCodeInfo(int16_t, void*) override { throw std::runtime_error("no code information"); }
};

using DSPHostPort = DSPFixture;

TEST_F(DSPHostPort, DirectModeWritesTheRegistersOfTheClassicLayout) {
  DSIDSPRecord* dsp = Install({{18, 1, 0}})[0];
  ASSERT_FALSE(IsDSIAccessorMode());
  CDSP object;
  object.Attach(dsp);
  ASSERT_NE(object.GetHostPort(), nullptr);
  EXPECT_EQ(object.GetHostPort()[0], dsp->info.hostPortRegisters[0]);  // from the record's copy
  EXPECT_NE(object.GetShell(), nullptr);

  object.HostCommand(5);  // 5 + 18 + 128
  // The word goes out as three bytes, highest first: 0x12 is 18, 0x34 is 52 and 0x56 is 86.
  object.WriteWord(0x123456);
  // Replies are signed 24-bit words: 0x800000 is extended to -8388608, while 0x7FFFFF stays
  // positive.
  HostTestDriver::QueueDSPReplyWords(dsp, {0x800000, 0x7FFFFF});
  EXPECT_EQ(object.ReadWord(), -8388608);
  EXPECT_EQ(object.ReadWord(), 0x7FFFFF);
  EXPECT_EQ(PortCalls(dsp),
            (std::vector<std::string>{"command 151", "data byte 23 18", "data byte 27 52", "data byte 31 86"}));

  // Host flags in the interrupt-control register; bits past its 8 are not there.
  object.SetHostFlag1();
  EXPECT_TRUE(object.GetHostFlag1());
  // Compares the whole register, so the flag must set 0x10 and no other bit.
  EXPECT_EQ(HostTestDriver::HostPortRegisterValue(dsp, HostPortRegister::kInterruptControl), 0x10u);
  object.ClearControlBit(10);
  object.SetControlBit(10);
  EXPECT_FALSE(object.GetControlBit(10));
  HostTestDriver::SetDSPHostBit(dsp, 7, true);  // the DSP raises its flag 3
  EXPECT_TRUE(object.GetDSPFlag3());

  // Without a record nothing reaches any port.
  CDSP unattached;
  // A DSP that sends 0xFFFFFF also reads as -1, so the value alone does not tell a caller that no
  // record is attached.
  EXPECT_EQ(unattached.ReadWord(), -1);
  EXPECT_EQ(unattached.HostCommand(5), 0);
}

TEST_F(DSPHostPort, AStuckCommandBitHoldsTheNextCommandForAMillionPolls) {
  DSIDSPRecord* dsp = Install({{18, 1, 0, true}})[0];
  CDSP object;
  object.Attach(dsp);
  // The first command measures the reads that a command costs with the bit clear, so that the
  // difference taken later is the waiting alone.
  int before = HostTestDriver::HostPortSyncReads(dsp);
  object.HostCommand(5);
  const int idle = HostTestDriver::HostPortSyncReads(dsp) - before;

  HostTestDriver::HoldHostPortBit(dsp, HostPortRegister::kCommandVector, 7, true);
  before = HostTestDriver::HostPortSyncReads(dsp);
  object.HostCommand(6);
  // The wait is bounded: after a million extra reads the command is written with the bit still
  // set, so a stuck DSP delays the caller but does not hang it.
  EXPECT_EQ(HostTestDriver::HostPortSyncReads(dsp) - before - idle, 1000000);
  EXPECT_EQ(PortCalls(dsp), (std::vector<std::string>{"command 151", "command 152"}));  // it went ahead
}

TEST_F(DSPHostPort, AccessorModeGoesThroughTheInterfacesHostPortFunctions) {
  DSIDSPRecord* dsp = Install({{25, 1, 0}})[0];
  ASSERT_TRUE(IsDSIAccessorMode());
  CDSP object;
  object.Attach(dsp);
  // There is no register pointer in this mode, so every access has to go through the interface.
  EXPECT_EQ(object.GetHostPort(), nullptr);
  // Goes out as 5 + 18 = 23; the 128 of direct mode is not added.
  object.HostCommand(5);
  object.HostCommandWhenEmpty(5);
  int32_t reply = 0;
  HostTestDriver::QueueDSPReplyWords(dsp, {0xFFFFFE});
  // The call passes command 23, a 0, the counts of one reply and two words, and then the words.
  // The queued 0xFFFFFE is sign-extended to -2.
  EXPECT_EQ(object.HostCommandWithWords(5, 1, &reply, {7, 8}), 0);
  EXPECT_EQ(reply, -2);
  const int32_t block[] = {1, 2};
  object.WriteWords(block, 2);
  // Has to come before the comparison, because detaching adds the last call, which sets host bit
  // 10 to 0.
  object.Detach();
  EXPECT_EQ(PortCalls(dsp),
            (std::vector<std::string>{"_DsiDoHostCommand@12 23 1000000000",
                                      "_DsiDoHostCommandOnEmptyHostPort@12 23 1000000000",
                                      "_DsiDoHostCommandWithDataList@28 23 0 1 2 7 8",
                                      "_DsiSendLo24of32Check@16 1 2 2 2000000000", "_DsiSetHostBit@12 10 0"}));
}

TEST_F(DSPHostPort, WithoutTheDataListTheWordsGoOneByOneAndTheFirstFailureIsAnswered) {
  // failing names the interface function made to answer -5, or is null, and calls lists what must
  // have reached the port by the time the exchange ends.
  struct Case {
    const char* what;
    bool wordsFirst;
    const char* failing;
    std::vector<int32_t> replies;
    int16_t answer;
    std::vector<std::string> calls;
  };
  const std::string command = "_DsiDoHostCommandOnEmptyHostPort@12 23 1000000000";
  const std::string wait = "_DsiWaitHostBit@16 2 1 1000000000";
  const std::string send7 = "_DsiSendLo24of32@12 7 1000000000";
  const std::string send8 = "_DsiSendLo24of32@12 8 1000000000";
  const std::string read = "_DsiGetLo24ofS32@12 1000000000";
  const Case cases[] = {
      {"command, words, reply", false, nullptr, {4}, 0, {command, send7, send8, read}},
      {"no reply comes", false, nullptr, {}, kDSITimedOut, {command, send7, send8, read}},
      {"a word is refused", false, "_DsiSendLo24of32@12", {4}, -5, {command, send7}},
      {"words first", true, nullptr, {4}, 0, {send7, send8, command, read}},
      {"the port never empties", false, "_DsiDoHostCommandOnEmptyHostPort@12", {4}, -5, {command}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a reset in the loop, a failing answer or an unread reply would carry over into the
    // next case. The name has to be withheld before Install, which does the binding.
    Reset();
    HostTestDriver::WithholdDSIName("_DsiDoHostCommandWithDataList@28");
    DSIDSPRecord* dsp = Install({{25, 1, 0}})[0];
    if (c.failing != nullptr) HostTestDriver::SetDSIFunctionAnswer(c.failing, -5);
    HostTestDriver::QueueDSPReplyWords(dsp, c.replies);
    CDSP object;
    object.Attach(dsp);
    int32_t reply = 0;
    const int16_t answer = c.wordsFirst ? object.WordsThenHostCommand(5, 1, &reply, {7, 8})
                                        : object.HostCommandWithWords(5, 1, &reply, {7, 8});
    EXPECT_EQ(answer, c.answer);
    // The list ends with the first call that fails: when word 7 is refused, 8 is not sent and no
    // reply is read, although one is queued.
    EXPECT_EQ(PortCalls(dsp), c.calls);
  }

  // Without the on-empty form: a wait for an empty port, then the command.
  Reset();
  HostTestDriver::WithholdDSIName("_DsiDoHostCommandOnEmptyHostPort@12");
  DSIDSPRecord* dsp = Install({{25, 1, 0}})[0];
  CDSP object;
  object.Attach(dsp);
  object.HostCommandWhenEmpty(5);
  EXPECT_EQ(PortCalls(dsp), (std::vector<std::string>{wait, "_DsiDoHostCommand@12 23 1000000000"}));
}

using DSPShell = DSPFixture;

TEST_F(DSPShell, TheLibrarysShellFollowsTheStandardOneWithTheObjectAsClientValue) {
  CodeModule code;
  DSIDSPRecord* dsp = Install({{18, 2, 0}})[0];
  CDSP object;
  object.Attach(dsp);
  DSIShellRecord* own = object.GetShell();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->shellID, MakeOSType('D', 'i', 'g', 'i'));
  EXPECT_EQ(own->isStandard, 1);
  EXPECT_EQ(own->hostCodeHandler, reinterpret_cast<void*>(&LookUpShellHostRoutine));
  // The second argument becomes the DSP's client value, so loading the shell is also what ties the
  // DSP to this object.
  const std::string loadOwn = "DsiLoadShell " + Address(own) + " " + Address(&object);

  // A DSP running the standard shell is not reset.
  dsp->shell = HostTestDriver::StandardShell();
  object.LoadShell(code.Handle(), 3);
  EXPECT_EQ(ShellCalls(), (std::vector<std::string>{loadOwn}));
  EXPECT_EQ(dsp->clientValue, reinterpret_cast<intptr_t>(&object));
  EXPECT_EQ(dsp->shell, own);
  EXPECT_EQ(own->dspCode, nullptr);  // the code went to the DSP with the shell

  // Any other shell: reset, the standard shell, then the library's.
  object.LoadShell(code.Handle(), 3);
  // The record of calls keeps growing, so the first entry is from the load above. By now the DSP
  // runs the library's own shell, and even that counts as another one and brings the reset.
  EXPECT_EQ(ShellCalls(),
            (std::vector<std::string>{loadOwn, "ResetDSP",
                                      "DsiLoadShell " + Address(HostTestDriver::StandardShell()) + " 0", loadOwn}));

  // Detaching puts the standard shell back and frees the DSP.
  object.Detach();
  EXPECT_EQ(dsp->shell, HostTestDriver::StandardShell());
  EXPECT_EQ(dsp->clientValue, 0);

  try {
    // The module holds only number 3, so there is no code to load for 4.
    object.LoadShell(code.Handle(), 4);
    ADD_FAILURE() << "no DSP code";
  } catch (const CDAEError& error) {
    EXPECT_EQ(error.GetCode(), -7061);
  }
  HostTestDriver::SetDSIFunctionAnswer("ResetDSP", -33);
  // Detach left the standard shell in place, and with it no reset would be tried; null forces the
  // load onto the path where ResetDSP fails.
  dsp->shell = nullptr;
  try {
    object.LoadShell(code.Handle(), 3);
    ADD_FAILURE() << "the reset failed";
  } catch (const CDAEError& error) {
    EXPECT_EQ(error.GetCode(), -33);
  }
}

TEST_F(DSPShell, PENResourcesLoadTheSACDWordsAndRefuseCodeTwiceOnATDM2DSP) {
  CodeModule code;
  // The type 18 card is there to keep direct mode; the DSP used below is the one on the type 25
  // card.
  const std::vector<DSIDSPRecord*> dsps = Install({{18, 1, 0}, {25, 1, 0}});
  {
    HostResources::Resource pen{MakeOSType('P', 'E', 'N', ' '), 1, "", {0}};
    HostResources::Resource words{MakeOSType('S', 'A', 'C', 'D'), 5, "", {1, 2, 3, 4, 5, 6}};
    // Comes before the object, because the presence of a PEN resource is taken when a CDSP is
    // built, and the lookup two lines down already depends on it.
    ScratchPlugInResources resources({pen, words});
    CDSP object;
    // The range reaches past both ends of the routine numbers 256 to 273; with a PEN resource
    // present none of them is answered.
    for (int32_t selector = 250; selector < 280; ++selector) EXPECT_EQ(LookUpShellHostRoutine(selector), nullptr);
    object.Attach(dsps[1]);
    object.LoadShell(code.Handle(), 5);  // no DSP code resource, but SACD words
    EXPECT_EQ(dsps[1]->shell, object.GetShell());
    struct Case {
      int32_t codeId;
      int32_t error;
    };
    // Number 3 has DSP code but no SACD words and 6 has neither, so the two failures can be told
    // apart by their codes.
    for (const Case& c : {Case{3, -7059}, Case{6, -7061}}) {
      try {
        object.LoadShell(code.Handle(), c.codeId);
        ADD_FAILURE() << c.codeId;
      } catch (const CDAEError& error) {
        EXPECT_EQ(error.GetCode(), c.error);
      }
    }
  }
  CDSP withoutPEN;  // the next object takes the flag again
  // The lookup takes no object, so the flag it reads is shared by all of them. The scope above has
  // ended, and this object was built with the PEN resource gone.
  EXPECT_NE(LookUpShellHostRoutine(256), nullptr);
}

TEST_F(DSPShell, HostRoutinesReachTheObjectOfTheClientValue) {
  EXPECT_EQ(LookUpShellHostRoutine(255), nullptr);
  EXPECT_EQ(LookUpShellHostRoutine(274), nullptr);
  for (int32_t selector = 256; selector <= 273; ++selector) EXPECT_NE(LookUpShellHostRoutine(selector), nullptr);

  DSIDSPRecord* dsp = Install({{18, 1, 0}})[0];
  // The lookup returns one pointer type for all routines, so each cast must name the signature
  // that belongs to its number; the compiler cannot check it.
  auto readX = reinterpret_cast<DSIReadWordRoutine>(LookUpShellHostRoutine(256));
  auto initShell = reinterpret_cast<DSIPlainRoutine>(LookUpShellHostRoutine(266));
  auto codeInfo = reinterpret_cast<DSICodeInfoRoutine>(LookUpShellHostRoutine(273));
  int32_t word = 0;
  EXPECT_EQ(readX(dsp, 0x40, &word), 0);  // no client value: what reading it answered
  EXPECT_TRUE(HostTestDriver::DSIShellCalls().empty());

  {
    CDSP object;
    object.Attach(dsp);
    dsp->clientValue = reinterpret_cast<intptr_t>(&object);
    HostTestDriver::SetDSIFunctionAnswer("SGetXWord", 0x1234);
    // The answer of SGetXWord comes back unchanged, so the routine hands the result on without
    // turning it into an error or a zero.
    EXPECT_EQ(readX(dsp, 0x40, &word), 0x1234);
    EXPECT_EQ(initShell(dsp), 0);
    EXPECT_EQ(ShellCalls(), (std::vector<std::string>{"SGetXWord 64 " + Address(&word), "SInitShell"}));

    ThrowingDSP throwing;
    // The client value alone picks the object: this one was never attached, yet a routine called
    // for the DSP reaches its override.
    dsp->clientValue = reinterpret_cast<intptr_t>(&throwing);
    // The exception ends inside the routine, which turns it into -1, so the caller sees only a
    // number.
    EXPECT_EQ(codeInfo(dsp, 1, &word), -1);
    // Cleared by hand, because the value names an object that was never attached and goes out of
    // scope next.
    dsp->clientValue = 0;
  }

  // In accessor mode without the client-value function: its -1.
  Reset();
  HostTestDriver::WithholdDSIName("_DsiGetDSPClientVal@8");
  DSIDSPRecord* other = Install({{25, 1, 0}})[0];
  EXPECT_EQ(readX(other, 0x40, &word), -1);
}

TEST_F(DSPShell, TheClientValueLeadsToTheObjectAndIsClearedWithIt) {
  DSIDSPRecord* dsp = Install({{18, 1, 0}})[0];
  HostCommandForDSP(dsp, 5);  // no object yet: nothing happens
  EXPECT_EQ(ReadWordForDSP(dsp), 0);
  EXPECT_EQ(ReadWordForDSP(nullptr), 0);
  {
    CDSP object;
    object.Attach(dsp);
    // Set by hand here, as no shell is loaded; loading one would store the same address.
    dsp->clientValue = reinterpret_cast<intptr_t>(&object);
    HostCommandForDSP(dsp, 5);
    WriteWordForDSP(dsp, 0x10203);
    HostTestDriver::QueueDSPReplyWords(dsp, {9});
    EXPECT_EQ(ReadWordForDSP(dsp), 9);
    // Reading the port leaves no entry in direct mode, so the list ends with the three bytes
    // written.
    EXPECT_EQ(PortCalls(dsp),
              (std::vector<std::string>{"command 151", "data byte 23 1", "data byte 27 2", "data byte 31 3"}));
  }
  EXPECT_EQ(dsp->clientValue, 0);  // the object went: DSI no longer reaches it
  {
    CDSP object;
    object.Attach(dsp);
    dsp->clientValue = 77;  // another client's
  }
  // The destructor clears the client value only while it holds the object's own address, so a
  // value stored by someone else survives.
  EXPECT_EQ(dsp->clientValue, 77);
}

}  // namespace
