/*
 * Checks single plug-ins with their ports, workers and data blocks: what they publish to the host
 * and in which order, how ports are numbered and counted, and how a data block shares its bytes
 * with the host. The plug-ins here have no type, so asking for a missing port throws instead of
 * finding a default. Ports join their plug-in on construction and are freed by it, which is why
 * many are made with a bare new. Recorded calls are reset after the set-up so that only the step
 * under test is compared.
 */
#include "tests/host/library/objects/ObjectServiceFixture.h"

#include "HostTypes.h"
#include "host/library/objects/PlugIn.h"
#include "host/library/objects/PlugInData.h"

#include <cstring>
#include <functional>

namespace {

const int32_t kTess = static_cast<int32_t>(MakeOSType('T', 'e', 's', 's'));
const int32_t kTrc2 = static_cast<int32_t>(MakeOSType('T', 'r', 'c', '2'));
const SPlugInIdentification kSpec{{7, kTess, kTrc2, 9}, 0};

// A plug-in whose port counts may change.
struct GrowingPlugIn : CPlugIn {
  using CPlugIn::CPlugIn;
  // Without these overrides a change of count is refused, with -7152 for inputs and -7153 for
  // outputs.
  bool CanChangeNumInputs() const override { return true; }
  bool CanChangeNumOutputs() const override { return true; }
};

// A data block with a long and a double.
struct TwoFields : CPlugInData {
  // Declaring a field stores its place in the block into the variable, so `level` and `gain` are
  // passed to the getters and setters as positions and do not hold the values.
  TwoFields() { DeclareLong(level).DeclareDouble(gain); }
  int32_t level = 0;
  int32_t gain = 0;
};

void RenderNothing(void*, void*) {}

// Answers 0 when nothing is thrown. Exceptions of other types, such as CDAEError, pass through and
// are not mistaken for a bare code.
int16_t BareErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (int16_t code) {
    return code;
  }
  return 0;
}

using PlugInObjects = ObjectServiceTest;

TEST_F(PlugInObjects, PublishesTheWholeTreeInOrder) {
  CPlugIn plugIn(kSpec);
  int context = 0;
  CPlugInWorker worker(&plugIn, &RenderNothing, &context);
  TwoFields data;
  worker.GetData().Add(&data);
  auto* input = new CPlugInInput(&plugIn, 0);
  new CPlugInOutput(&plugIn, 0);
  worker.GetInputs().Add(input);
  HostTestDriver::ResetObjectService();

  // A message starting with 2 comes first, then the input, output, worker and data; only after
  // them does the plug-in send the list that names its ports and worker, and a message starting
  // with 3 closes.
  plugIn.Publish();
  EXPECT_EQ(Publications(),
            (std::vector<std::pair<int32_t, uintptr_t>>{{0, 2}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 3}}));
  const auto calls = HostTestDriver::ObjectServiceCalls();
  ASSERT_EQ(calls.size(), 7u);
  const std::vector<void*> objects{&plugIn, input, plugIn.GetOutputs().GetAt(1), &worker, &data, &plugIn, &plugIn};
  for (size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(calls[i].object, objects[i]) << i;

  const auto u = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
  EXPECT_EQ(calls[1].words, (std::vector<uintptr_t>{1, u(&plugIn), 1}));
  // A count precedes the addresses: 1 and the data block, 1 and the input. The output was not
  // added to the worker, so its address is absent.
  EXPECT_EQ(calls[3].words, (std::vector<uintptr_t>{1, u(reinterpret_cast<const void*>(&RenderNothing)), 4, 1, u(&data),
                                                    1, u(input), 0, 0, u(&context), 0}));
  // The size 12 is a 4-byte long plus an 8-byte double. The last word is compared with itself, so
  // its value is left open.
  EXPECT_EQ(calls[4].words, (std::vector<uintptr_t>{1, 0, 12, calls[4].words[3]}));
  EXPECT_EQ(calls[5].words, (std::vector<uintptr_t>{1, 7, kTess, kTrc2, 9, 0, 1, u(input), 1,
                                                    u(plugIn.GetOutputs().GetAt(1)), 1, u(&worker)}));
}

TEST_F(PlugInObjects, PortsAreNumberedAndRegisteredByKind) {
  CPlugIn plugIn(kSpec);
  for (int i = 0; i < 3; ++i) new CPlugInInput(&plugIn, 0);
  auto* fourth = new CPlugInInput(&plugIn, 0);
  EXPECT_EQ(fourth->GetNumber(), 4);
  EXPECT_EQ(plugIn.GetInput(4), fourth);
  EXPECT_EQ(HostTestDriver::ObjectServiceCalls().back().kind, kPlugInObjectInput);
  // A port deleted directly leaves its plug-in's list, so the plug-in does not free it a second
  // time.
  delete fourth;
  EXPECT_EQ(plugIn.GetNumInputs(), 3);
  EXPECT_EQ(HostTestDriver::ObjectServiceCalls().back().call, HostTestDriver::ObjectCall::kUnregister);
  // No type: no default port.
  EXPECT_EQ(BareErrorOf([&] { plugIn.GetInput(4); }), -9060);
  EXPECT_EQ(BareErrorOf([&] { plugIn.GetUserInterface(); }), -9060);
}

TEST_F(PlugInObjects, PortCountsChangeOnlyWhereAllowedAndPublishEachTime) {
  CPlugIn fixed(kSpec);
  new CPlugInInput(&fixed, 0);
  HostTestDriver::ResetObjectService();
  EXPECT_EQ(fixed.SetNumInputs(1), 0);
  EXPECT_FALSE(Publications().empty());
  EXPECT_EQ(fixed.SetNumInputs(2), -7152);
  EXPECT_EQ(fixed.SetNumOutputs(1), -7153);
  // A count of -1 succeeds and leaves the single input in place.
  EXPECT_EQ(fixed.SetNumInputs(-1), 0);
  EXPECT_EQ(fixed.GetNumInputs(), 1);

  GrowingPlugIn growing(kSpec);
  new CPlugInInput(&growing, 0);
  new CPlugInInput(&growing, 0);
  HostTestDriver::ResetObjectService();
  // Three inputs join the two present and are registered before anything is published, so the
  // first recorded call is for an input.
  EXPECT_EQ(growing.SetNumInputs(5), 0);
  std::vector<int32_t> numbers;
  for (CPlugInPort* port : growing.GetInputs()) numbers.push_back(port->GetNumber());
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(HostTestDriver::ObjectServiceCalls().front().kind, kPlugInObjectInput);
  EXPECT_EQ(growing.SetNumInputs(1), 0);
  EXPECT_EQ(growing.GetNumInputs(), 1);
  // Inputs 5 down to 2 went.
  std::vector<void*> gone;
  for (const auto& call : HostTestDriver::ObjectServiceCalls())
    if (call.call == HostTestDriver::ObjectCall::kUnregister) gone.push_back(call.object);
  EXPECT_EQ(gone.size(), 4u);
}

TEST_F(PlugInObjects, DataMirrorsIntoTheBufferTheHostSetsOnPublication) {
  TwoFields data;
  // Set before the host has supplied a buffer; publishing has to carry both values over into it.
  data.SetLong(data.level, 42);
  data.SetDouble(data.gain, 0.5);
  data.Publish();
  const std::vector<uint8_t> host = HostTestDriver::HostDataBuffer(&data);
  ASSERT_EQ(host.size(), 12u);
  EXPECT_NE(data.GetHostBuffer(), nullptr);
  int32_t level;
  std::memcpy(&level, host.data(), 4);
  EXPECT_EQ(level, 42);

  const int32_t hostLevel = -3;
  ASSERT_TRUE(HostTestDriver::WriteHostDataBuffer(&data, 0, &hostLevel, 4));
  // Reads what the host wrote. Its 4 bytes at offset 0 cover the long alone, so the double keeps
  // 0.5.
  EXPECT_EQ(data.GetLong(data.level), -3);
  EXPECT_DOUBLE_EQ(data.GetDouble(data.gain), 0.5);
  data.SetLong(data.level, 8);
  std::memcpy(&level, HostTestDriver::HostDataBuffer(&data).data(), 4);
  EXPECT_EQ(level, 8);
}

TEST_F(PlugInObjects, DataWithoutFieldsOrOutsideThemIsRefused) {
  CPlugInData empty;
  EXPECT_EQ(BareErrorOf([&] { empty.GetLong(0); }), -9060);
  TwoFields data;
  // A position that was not declared throws a CDAEError, unlike the bare code of a block without
  // fields.
  EXPECT_THROW(data.GetDouble(data.gain + 1), CDAEError);
}

TEST_F(PlugInObjects, APlugInTakesItsRemainingPortsAndLeavesItsWorkers) {
  auto* plugIn = new CPlugIn(kSpec);
  CPlugInWorker* worker = new CPlugInWorker(plugIn, nullptr, nullptr);
  new CPlugInInput(plugIn, 0);
  new CPlugInOutput(plugIn, 0);
  // The plug-in goes first on purpose: it frees both ports, while the worker survives and must
  // still be deletable without it.
  delete plugIn;
  delete worker;
  EXPECT_EQ(HostTestDriver::LiveObjectCount(), 0);
}

}  // namespace
