/*
 * Checks the queue that carries parameter edits from any thread to the host. Adapters put touches,
 * values and releases into it. Edits from other threads wait until Deliver is called, while those
 * from the registered main thread reach the host before the call returns. Output values go through
 * a ring of fixed size with a fallback for when it is full. A recording host keeps the calls in
 * order, so the tests can check sequence and content.
 */
#include "host/adapter/params/RTASEditQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "host/adapter/params/RTASParamAdapter.h"

namespace {

using namespace PolluxExt::RTASPlugin;
using Pollux::DataModel::Objects::CParamInfo;

// Each call is marked with a letter: r and v for the two ways of setting a value, t and e for the
// start and end of a touch. The list has no lock, so the tests join their threads before reading
// it.
class CCountingHost : public IRTASControlHost {
 public:
  void SetControlHostValue(int32_t index, int32_t value) override { calls.push_back({'r', index, value}); }
  void SetControlValue(int32_t index, int32_t value) override { calls.push_back({'v', index, value}); }
  void BeginControlTouch(int32_t index) override { calls.push_back({'t', index, 0}); }
  void EndControlTouch(int32_t index) override { calls.push_back({'e', index, 0}); }

  struct Call {
    char what;
    int32_t index;
    int32_t value;
  };
  std::vector<Call> calls;
};

class RTASEditQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 2; ++i) {
      // The wide range gives each whole number used here its own host value, about 42950 apart, so
      // a lost or swapped edit shows.
      adapters[i].SetParamInfo(CParamInfo(2, 0.0, 100000.0, 0.0, "Level", "", "", nullptr, nullptr));
      adapters[i].SetControlIndex(i + 1);
      adapters[i].SetEditQueue(&queue);
    }
  }
  void TearDown() override {
    // Detaches the adapters while the queue still exists.
    for (auto& adapter : adapters) adapter.SetEditQueue(nullptr);
  }

  CRTASEditQueue queue;
  CRTASParamAdapter adapters[2];
  CCountingHost host;
};

TEST_F(RTASEditQueueTest, AGestureFromTheModelThreadReachesTheHostWholeAndInOrderAtIdle) {
  queue.SetMainThread(GetCurrentThreadId());
  queue.SetHost(&host);
  CRTASParamAdapter& level = adapters[0];
  std::thread model([&] {
    level.Capture();
    for (int i = 1; i <= 500; ++i) level.SetValue(i);
    level.Release();
  });
  model.join();
  EXPECT_TRUE(host.calls.empty()) << "nothing before the idle";
  queue.Deliver(host);
  // One touch, 500 values and one release. The touch sits at index 0, so value i is found at index
  // i.
  ASSERT_EQ(502u, host.calls.size());
  EXPECT_EQ('t', host.calls.front().what);
  for (int i = 1; i <= 500; ++i) {
    EXPECT_EQ('r', host.calls[i].what);
    EXPECT_EQ(level.ValueToHostValue(i), host.calls[i].value) << i;
  }
  EXPECT_EQ('e', host.calls.back().what);
  queue.Deliver(host);
  EXPECT_EQ(502u, host.calls.size()) << "each request once";
}

TEST_F(RTASEditQueueTest, TheMainThreadsEditsReachTheHostBeforeEachCallReturnsAfterWhatWaited) {
  queue.SetMainThread(GetCurrentThreadId());
  queue.SetHost(&host);
  std::thread model([&] { adapters[1].SetValue(7.0); });
  model.join();
  adapters[0].Capture();
  // The other adapter's waiting value is delivered first, then this touch.
  ASSERT_EQ(2u, host.calls.size()) << "what waited goes first";
  EXPECT_EQ('r', host.calls[0].what);
  EXPECT_EQ(2, host.calls[0].index);
  EXPECT_EQ('t', host.calls[1].what);
  for (int i = 1; i <= 500; ++i) {
    adapters[0].SetValue(i);
    ASSERT_EQ(2u + i, host.calls.size());
    EXPECT_EQ(adapters[0].ValueToHostValue(i), host.calls.back().value);
  }
  adapters[0].Release();
  EXPECT_EQ('e', host.calls.back().what);
}

TEST_F(RTASEditQueueTest, AFullRingKeepsTheNewestOutputValueAndCountsTheOverflow) {
  ASSERT_EQ(4096u, queue.GetRingCapacity());
  CRTASParamAdapter& output = adapters[1];
  std::thread audio([&] {
    for (int i = 1; i <= 10000; ++i) output.SendValueToHost(i);
  });
  audio.join();
  // The ring takes the first 4096 values, and the other 5904 count as overflow.
  EXPECT_EQ(10000u - 4096u, queue.GetOverflowCount());
  queue.Deliver(host);
  // The 4096 values from the ring come first, followed by the newest one, 10000. Those between are
  // never delivered.
  ASSERT_EQ(4097u, host.calls.size());
  for (int i = 0; i < 4096; ++i) {
    ASSERT_EQ('v', host.calls[i].what);
    ASSERT_EQ(output.ValueToHostValue(i + 1), host.calls[i].value) << i;
  }
  EXPECT_EQ(output.ValueToHostValue(10000), host.calls.back().value);

  // The ring is free again; nothing older than what the host has goes after it.
  host.calls.clear();
  std::thread more([&] { output.SendValueToHost(5.0); });
  more.join();
  queue.Deliver(host);
  ASSERT_EQ(1u, host.calls.size());
  EXPECT_EQ(output.ValueToHostValue(5.0), host.calls[0].value);
}

TEST_F(RTASEditQueueTest, DroppingForgetsWhatWaitsInEveryPart) {
  std::thread model([&] { adapters[0].SetValue(1.0); });
  model.join();
  // 5000 values overfill the ring, so Drop must also forget the newest value kept outside it.
  for (int i = 1; i <= 5000; ++i) adapters[1].SendValueToHost(i);  // no main thread: the ring
  queue.Drop();
  queue.Deliver(host);
  EXPECT_TRUE(host.calls.empty());
}

}  // namespace
