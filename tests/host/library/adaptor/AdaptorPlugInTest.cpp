/*
 * Checks the adaptor that presents a process to the host as a plug-in worker. At construction it
 * derives the ports from the process's channel counts, the side-chain and the stems, and takes the
 * name and the render entry from the type. Publish then puts its custom data into a host buffer,
 * which the render entry reads for each block, so publishing has to come before rendering. The
 * tests steer it through a type and a process whose answers they set, and they share the
 * connection tables with it: they read what the entry wrote there, or take a connection away.
 */
#include "HostTypes.h"
#include "host/library/adaptor/AdaptorPlugIn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "hostdriver/Engine.h"
#include "hostdriver/PlugInObjects.h"
#include "hostdriver/Render.h"
#include "host/library/objects/HostPlugInObjectService.h"
#include "host/library/process/Process.h"
#include "host/library/stems/StemList.h"
#include "host/library/types/ProcessType.h"
#include "tests/host/library/support/TestGroups.h"

namespace {

const int32_t kTess = static_cast<int32_t>(MakeOSType('T', 'e', 's', 's'));
const int32_t kTrc2 = static_cast<int32_t>(MakeOSType('T', 'r', 'c', '2'));
const SPlugInIdentification kSpec{{1, kTess, kTrc2, 2}, 0};

// A type whose name and properties the test sets.
class PropertyType : public CProcessType {
 public:
  PropertyType() : CProcessType(nullptr) {}
  // Writes a Pascal string: the length in the first byte, then the characters without a
  // terminating zero. "Tracewell Stereo" gives 16 followed by its 16 letters, and a longer name is
  // cut to maximumLength. An empty name stands for one that cannot be had and answers -7000.
  int32_t GetTypeName(int32_t maximumLength, char* name) override {
    if (name_.empty()) return -7000;
    name[0] = static_cast<char>(std::min<size_t>(name_.size(), static_cast<size_t>(maximumLength)));
    std::memcpy(name + 1, name_.data(), static_cast<size_t>(name[0]));
    return 0;
  }
  // The map's operator[] adds a missing key with 0, so a property the test has not set reads as 0
  // and is no error.
  int32_t QueryTypeProperty(int32_t which, int32_t* value) override {
    *value = properties[which];
    return 0;
  }
  int32_t GetTypeInputCount(int32_t, int16_t* count) override {
    *count = 2;
    return 0;
  }
  int32_t GetTypeOutputCount(int32_t, int16_t* count) override {
    *count = 2;
    return 0;
  }
  std::string name_ = "Tracewell Stereo";
  std::map<int32_t, int32_t> properties;
};

// Two inputs and two outputs unless changed; counts its blocks and answers
// as told. Its stems answer the host's stem queries once it has any.
class BlockProcess : public CProcess {
 public:
  int32_t GetNumInputs(int16_t* count) override {
    *count = inputs;
    return 0;
  }
  int32_t GetNumOutputs(int16_t* count) override {
    *count = outputs;
    return 0;
  }
  // Rendering a block arrives here. The count shows whether the render entry reached the process
  // at all, and the answer lets a test make the block fail.
  int32_t GetInstanceValueF(int32_t*) override {
    ++blocks;
    return answer;
  }
  int32_t GetNumStems(int32_t* count) override {
    // Until a test sets answersStems, the base class answers, as for a process that knows nothing
    // of stems.
    if (!answersStems) return CProcess::GetNumStems(count);
    *count = stems.GetNumStems();
    return 0;
  }
  int32_t GetStemInfo(int32_t index, SFicPlugInStemInfo* info) override {
    // Reaching past the list answers an error, as a host might see.
    if (index >= stems.GetNumStems()) return -7103;
    stems.GetStemInfo(index, info);
    return 0;
  }
  int16_t inputs = 2, outputs = 2;
  int blocks = 0;
  int32_t answer = 0;
  bool answersStems = false;
  CStemList stems;
};

class AdaptorPlugInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingGroup group;
    // The callback has to outlast this local group, as it is needed during the test. TearDown
    // clears it through another group object.
    group.SetHostCallback(HostTestDriver::HostCallback());
    HostLibraryTesting::ForgetHostPlugInObjectService();
    HostTestDriver::ResetObjectService();
    process.SetOwnerType(&type);
  }
  void TearDown() override {
    RecordingGroup group;
    group.SetHostCallback(nullptr);
    // An answer left behind would offer variable quanta to the next test, which may rely on the
    // host not giving one.
    HostTestDriver::RemoveGestaltAnswer(MakeOSType('v', 'q', 't', 'a'));
  }

  // Lists the port numbers in the order of the ports, so comparing the result checks the order as
  // well as the numbers.
  static std::vector<int32_t> Numbers(OneBasedPtrVector<CPlugInPort>& ports) {
    std::vector<int32_t> out;
    for (CPlugInPort* port : ports) out.push_back(port->GetNumber());
    return out;
  }

  // The process keeps a pointer to its type. Members are destroyed in reverse order, so the type
  // has to be declared first.
  PropertyType type;
  BlockProcess process;
  // The third input record is for a side-chain beside the two normal inputs. The tables hold
  // pointers, so a test can remove one connection by setting its entry to null.
  SFicConnectionRecord inputs[3] = {}, outputs[2] = {};
  SFicConnectionRecord* inputTable[3] = {&inputs[0], &inputs[1], &inputs[2]};
  SFicConnectionRecord* outputTable[2] = {&outputs[0], &outputs[1]};
};

TEST_F(AdaptorPlugInTest, PortsFollowTheProcessWithTheSideChainLast) {
  // Property 5 gives the port number of the side-chain, here 3. That port joins the inputs at the
  // end but is not part of inputCount, which stays 2; its number is published separately.
  type.properties[5] = 3;
  CAdaptorPlugIn adaptor(kSpec, &process, inputTable, outputTable, nullptr);
  EXPECT_EQ(Numbers(adaptor.GetWorker().GetInputs()), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Numbers(adaptor.GetWorker().GetOutputs()), (std::vector<int32_t>{1, 2}));
  EXPECT_STREQ(adaptor.GetInstanceName(), "Tracewell Stereo");
  S_RTASP_CustomDataAdmin& data = adaptor.GetCustomData();
  EXPECT_EQ(data.GetPointer(data.process), reinterpret_cast<uintptr_t>(&process));
  EXPECT_EQ(data.GetLong(data.inputCount), 2);
  EXPECT_EQ(data.GetLong(data.sideChain), 3);
  // No entry was passed in, so the adaptor chose one itself; with property 38 unset it is the
  // standard one.
  EXPECT_EQ(adaptor.GetWorker().GetRenderEntry(), &CAdaptorPlugIn::StandardRenderEntry);
}

// The type reaches the process's stems through its instance index; a type
// that takes stems counts the channels of the present ones on both sides and
// then gives the inputs at least as many ports as the outputs.
TEST_F(AdaptorPlugInTest, StemsWidenThePortsOfATypeThatTakesThem) {
  struct Case {
    const char* what;
    bool takesStems, hasStems;
    int16_t inputs, outputs;
    // The side-chain's port number, 0 for none. It is published unchanged and left out of
    // publishedInputs, even when stems have moved it further back.
    int32_t side;
    std::vector<int32_t> inputPorts;
    int32_t publishedInputs, publishedOutputs;
  };
  const Case cases[] = {
      {"stems of a type without property 41", false, true, 2, 2, 0, {1, 2}, 2, 2},
      {"stereo and mono present, a mono absent", true, true, 2, 2, 0, {1, 2, 3, 4, 5}, 5, 5},
      {"stems and a side-chain", true, true, 2, 2, 7, {1, 2, 3, 4, 5, 7}, 5, 5},
      {"no stems, fewer inputs: they grow", true, false, 1, 2, 0, {1, 2}, 2, 2},
      {"growth keeps the side-chain last", true, false, 1, 2, 3, {1, 2, 3}, 2, 2},
      {"fewer inputs without property 41", false, false, 1, 2, 0, {1}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PropertyType stemType;
    BlockProcess stemProcess;
    stemProcess.SetOwnerType(&stemType);
    stemProcess.SetInstanceIndex(2);
    stemType.Processes().Add(&stemProcess);
    stemProcess.inputs = c.inputs;
    stemProcess.outputs = c.outputs;
    if (c.hasStems) {
      // A last argument of 0 marks a stem as absent, while -1 and 1 both count as present. The
      // stereo stem adds 2 channels and the present mono stem 1, so 2 ports become 5 on each side.
      stemProcess.stems.AddStem(new CAOSInfo(1, 3, "Wide", -1));
      stemProcess.stems.AddStem(new CAOSInfo(0, 5, "Off", 0));
      stemProcess.stems.AddStem(new CAOSInfo(0, 6, "Mono", 1));
    }
    stemProcess.answersStems = true;
    if (c.takesStems) stemType.properties[41] = 1;
    stemType.properties[5] = c.side;
    CAdaptorPlugIn adaptor(kSpec, &stemProcess, inputTable, outputTable, &CAdaptorPlugIn::StandardRenderEntry);
    EXPECT_EQ(Numbers(adaptor.GetWorker().GetInputs()), c.inputPorts);
    EXPECT_EQ(adaptor.GetWorker().GetOutputs().Size(), static_cast<size_t>(c.publishedOutputs));
    S_RTASP_CustomDataAdmin& data = adaptor.GetCustomData();
    EXPECT_EQ(data.GetLong(data.inputCount), c.publishedInputs);
    EXPECT_EQ(data.GetLong(data.outputCount), c.publishedOutputs);
    EXPECT_EQ(data.GetLong(data.sideChain), c.side);
    // The process is declared after the type and destroyed before it, so it is taken off the
    // type's list while it still exists.
    stemType.Processes().Remove(&stemProcess);
  }
}

TEST_F(AdaptorPlugInTest, StemCountsThatCannotBeHadLeaveThePortsAlone) {
  type.properties[41] = 1;
  // One input against two outputs would normally grow to two for a type with property 41, as in
  // the cases above. Here the stem count itself fails, and the growth is skipped with it.
  process.inputs = 1;
  process.answersStems = true;
  // The type has no process of this instance: no stem count, no growth.
  {
    CAdaptorPlugIn adaptor(kSpec, &process, inputTable, outputTable, nullptr);
    EXPECT_EQ(Numbers(adaptor.GetWorker().GetInputs()), (std::vector<int32_t>{1}));
  }
  // A stem whose format has no channel count ends the construction with a
  // plain code, which the creating process hands to the host.
  struct OddFormat : BlockProcess {
    // The base class fills in the stem first, so that just the format is replaced by one without a
    // channel count.
    int32_t GetStemInfo(int32_t index, SFicPlugInStemInfo* info) override {
      BlockProcess::GetStemInfo(index, info);
      info->fStemFormat = 11;
      return 0;
    }
  };
  OddFormat odd;
  odd.SetOwnerType(&type);
  odd.SetInstanceIndex(1);
  odd.answersStems = true;
  odd.stems.AddStem(new CAOSInfo(1, 3, "Wide", -1));
  type.Processes().Add(&odd);
  try {
    CAdaptorPlugIn adaptor(kSpec, &odd, inputTable, outputTable, nullptr);
    ADD_FAILURE() << "an unknown stem format was counted";
  } catch (int32_t code) {
    EXPECT_EQ(code, -7401);
  }
  type.Processes().Remove(&odd);
  // A constructor that throws does not get its destructor run, so the objects it had already made
  // in the host must be given back some other way.
  EXPECT_EQ(HostTestDriver::LiveObjectCount(), 0);
}

TEST_F(AdaptorPlugInTest, ANameThatCannotBeHadIsUnknown) {
  type.name_.clear();
  // Property 38 selects the alternate render entry when the caller passes none.
  type.properties[38] = 1;
  CAdaptorPlugIn adaptor(kSpec, &process, inputTable, outputTable, nullptr);
  EXPECT_STREQ(adaptor.GetInstanceName(), "<unknown>");
  EXPECT_EQ(adaptor.GetWorker().GetRenderEntry(), &CAdaptorPlugIn::AlternateRenderEntry);
}

TEST_F(AdaptorPlugInTest, TheRenderEntryReadsOnlyWhatWasPublished) {
  type.properties[48] = 1;  // quanta wanted, but the host does not answer 'vqta'
  CAdaptorPlugIn adaptor(kSpec, &process, inputTable, outputTable, nullptr);
  adaptor.Publish();
  S_RTASP_CustomDataAdmin& data = adaptor.GetCustomData();
  ASSERT_NE(data.GetHostBuffer(), nullptr);
  // Property 48 alone is not enough; without the host's answer the published value stays 0.
  EXPECT_EQ(data.GetLong(data.quanta), 0);

  float buffers[4][64] = {}, fallback[64] = {};
  // Inputs come first and outputs after them: channels 0 and 1 are the inputs, 2 and 3 the
  // outputs. That is why the second output record below points at buffers[3].
  float* channels[4] = {buffers[0], buffers[1], buffers[2], buffers[3]};
  SPlugInInstanceRecord record{data.GetHostBuffer(), channels};
  SPlugInBlockContext context{fallback, 64, 0, 0, 0};
  adaptor.GetWorker().GetRenderEntry()(&record, &context);
  EXPECT_EQ(process.blocks, 1);
  EXPECT_EQ(inputs[1].buffer, buffers[1]);
  // Without quanta the block has a length of 32, whereas the engine test below, with quanta
  // offered, passes on its caller's 100.
  EXPECT_EQ(inputs[0].length, 32);
  EXPECT_EQ(outputs[1].buffer, buffers[3]);
  EXPECT_EQ(outputs[1].length, 0);
  // After a good block the output channels still point at their own buffers.
  EXPECT_EQ(channels[2], buffers[2]);

  // A missing connection, or a failed block, leaves the outputs on the fallback.
  inputTable[1] = nullptr;
  // The adaptor holds the caller's table and not a copy of its entries, so the null is noticed
  // after publishing. The process is not called, the count stays 1, and both output channels are
  // redirected to the fallback.
  adaptor.GetWorker().GetRenderEntry()(&record, &context);
  EXPECT_EQ(process.blocks, 1);
  EXPECT_EQ(channels[2], fallback);
  EXPECT_EQ(channels[3], fallback);
}

TEST_F(AdaptorPlugInTest, DestructionTakesEveryObjectBackFromTheHost) {
  type.properties[5] = 3;
  { CAdaptorPlugIn adaptor(kSpec, &process, inputTable, outputTable, nullptr); }
  EXPECT_EQ(HostTestDriver::LiveObjectCount(), 0);
  // Zero live objects would also be the result of never making any, so the service must have been
  // called.
  EXPECT_FALSE(HostTestDriver::ObjectServiceCalls().empty());
}

// The engine finds the published worker and drives its entry with its own
// buffers and block lengths.
TEST_F(AdaptorPlugInTest, TheEngineRendersThroughWhatWasPublished) {
  // Offered before the adaptor is built, so that the host's answer is there when the adaptor
  // settles its quanta. Together with property 48 it makes the worker report variable blocks.
  HostTestDriver::OfferVariableQuanta(256);
  type.properties[48] = 1;
  CAdaptorPlugIn adaptor(kSpec, &process, inputTable, outputTable, nullptr);
  adaptor.Publish();
  HostTestDriver::PublishedWorker worker;
  ASSERT_TRUE(HostTestDriver::FindPublishedWorker(worker));
  EXPECT_EQ(worker.customData, adaptor.GetCustomData().GetHostBuffer());
  EXPECT_EQ(worker.inputs, 2);
  EXPECT_EQ(worker.outputs, 2);
  EXPECT_TRUE(worker.variableBlocks);

  HostTestDriver::RTASRenderer renderer(worker, 256);
  float in[100] = {}, out[100] = {};
  const float* ins[] = {in, in};
  float* outs[] = {out, out};
  EXPECT_TRUE(renderer.Render(ins, 2, outs, 2, 100));
  EXPECT_EQ(process.blocks, 1);
  EXPECT_EQ(inputs[0].length, 100);
  // The process reads from the renderer's own channel buffers and not from the caller's array.
  EXPECT_EQ(inputs[1].buffer, renderer.Record().channels[1]);

  process.answer = -1;  // a failed block
  EXPECT_FALSE(renderer.Render(ins, 2, outs, 2, 100));
  EXPECT_EQ(renderer.Record().channels[2], renderer.Context().fallbackBuffer);
  HostTestDriver::OfferVariableQuanta(0);
}

}  // namespace
