#include "HostTypes.h"
#include "host/library/adaptor/AdaptorPlugIn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "hostdriver/Engine.h"
#include "hostdriver/PlugInObjects.h"
#include "host/library/objects/HostPlugInObjectService.h"
#include "host/library/process/Process.h"
#include "host/library/types/ProcessType.h"
#include "tests/host/library/support/TestGroups.h"

namespace {

const int32_t kTess = static_cast<int32_t>(MakeOSType('T', 'e', 's', 's'));
const int32_t kTrc2 = static_cast<int32_t>(MakeOSType('T', 'r', 'c', '2'));
const SPlugInIdentification kSpec{{1, kTess, kTrc2, 2, 0}};

// A type whose name and properties the test sets.
class PropertyType : public CProcessType {
 public:
  PropertyType() : CProcessType(nullptr) {}
  int32_t GetTypeName(int32_t maximumLength, char* name) override {
    if (name_.empty()) return -7000;
    name[0] = static_cast<char>(std::min<size_t>(name_.size(), static_cast<size_t>(maximumLength)));
    std::memcpy(name + 1, name_.data(), static_cast<size_t>(name[0]));
    return 0;
  }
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

// Two inputs and two outputs; counts its blocks and answers as told.
class BlockProcess : public CProcess {
 public:
  int32_t GetNumInputs(int16_t* count) override {
    *count = 2;
    return 0;
  }
  int32_t GetNumOutputs(int16_t* count) override {
    *count = 2;
    return 0;
  }
  int32_t GetInstanceValueF(int32_t*) override {
    ++blocks;
    return answer;
  }
  int blocks = 0;
  int32_t answer = 0;
};

class AdaptorPlugInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingGroup group;
    group.SetHostCallback(HostTestDriver::HostCallback());
    HostLibraryTesting::ForgetHostPlugInObjectService();
    HostTestDriver::ResetObjectService();
    process.SetOwnerType(&type);
  }
  void TearDown() override {
    RecordingGroup group;
    group.SetHostCallback(nullptr);
    HostTestDriver::RemoveGestaltAnswer(MakeOSType('v', 'q', 't', 'a'));
  }

  static std::vector<int32_t> Numbers(OneBasedPtrVector<CPlugInPort>& ports) {
    std::vector<int32_t> out;
    for (CPlugInPort* port : ports) out.push_back(port->GetNumber());
    return out;
  }

  PropertyType type;
  BlockProcess process;
  SFicConnectionRecord inputs[3] = {}, outputs[2] = {};
  SFicConnectionRecord* inputTable[3] = {&inputs[0], &inputs[1], &inputs[2]};
  SFicConnectionRecord* outputTable[2] = {&outputs[0], &outputs[1]};
};

TEST_F(AdaptorPlugInTest, PortsFollowTheProcessWithTheSideChainLast) {
  type.properties[5] = 3;
  CAdaptorPlugIn adaptor(kSpec, &process, inputTable, outputTable, nullptr);
  EXPECT_EQ(Numbers(adaptor.GetWorker().GetInputs()), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Numbers(adaptor.GetWorker().GetOutputs()), (std::vector<int32_t>{1, 2}));
  EXPECT_STREQ(adaptor.GetInstanceName(), "Tracewell Stereo");
  S_RTASP_CustomDataAdmin& data = adaptor.GetCustomData();
  EXPECT_EQ(data.GetPointer(data.process), reinterpret_cast<uintptr_t>(&process));
  EXPECT_EQ(data.GetLong(data.inputCount), 2);
  EXPECT_EQ(data.GetLong(data.sideChain), 3);
  EXPECT_EQ(adaptor.GetWorker().GetRenderEntry(), &CAdaptorPlugIn::StandardRenderEntry);
}

TEST_F(AdaptorPlugInTest, ANameThatCannotBeHadIsUnknown) {
  type.name_.clear();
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
  EXPECT_EQ(data.GetLong(data.quanta), 0);

  float buffers[4][64] = {}, fallback[64] = {};
  float* channels[4] = {buffers[0], buffers[1], buffers[2], buffers[3]};
  SPlugInInstanceRecord record{data.GetHostBuffer(), channels};
  SPlugInBlockContext context{fallback, 64};
  adaptor.GetWorker().GetRenderEntry()(&record, &context);
  EXPECT_EQ(process.blocks, 1);
  EXPECT_EQ(inputs[1].buffer, buffers[1]);
  EXPECT_EQ(inputs[0].length, 32);
  EXPECT_EQ(outputs[1].buffer, buffers[3]);
  EXPECT_EQ(outputs[1].length, 0);
  EXPECT_EQ(channels[2], buffers[2]);

  // A missing connection, or a failed block, leaves the outputs on the fallback.
  inputTable[1] = nullptr;
  adaptor.GetWorker().GetRenderEntry()(&record, &context);
  EXPECT_EQ(process.blocks, 1);
  EXPECT_EQ(channels[2], fallback);
  EXPECT_EQ(channels[3], fallback);
}

TEST_F(AdaptorPlugInTest, DestructionTakesEveryObjectBackFromTheHost) {
  type.properties[5] = 3;
  { CAdaptorPlugIn adaptor(kSpec, &process, inputTable, outputTable, nullptr); }
  EXPECT_EQ(HostTestDriver::LiveObjectCount(), 0);
  EXPECT_FALSE(HostTestDriver::ObjectServiceCalls().empty());
}

}  // namespace
