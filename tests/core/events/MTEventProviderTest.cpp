#include "core/events/AsyncCommand.h"
#include "core/threads/MessageLoop.h"
#include "core/events/MTEventProvider.h"

#include "tests/core/support/InvokerTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace Pollux;
using Testing::CGate;
using Testing::CRecordingCommand;

// A listener added from a second thread while a notification runs on the
// first joins only after that notification has finished.
TEST(MTEventProvider, ListenersAddedDuringANotificationWaitForItsEnd) {
  System::CMTEventProvider provider;
  CRecordingCommand::CLog log;
  CGate inside, release, adderStarted;
  CRecordingCommand late(log, 2);
  CRecordingCommand first(log, 1, [&] {
    inside.Open();
    release.Wait();
  });
  provider.AddListener(first);

  std::thread notifier([&] { provider.Notify(); });
  inside.Wait();
  bool added = false;
  std::thread adder([&] {
    adderStarted.Open();
    provider.AddListener(late);
    added = true;
  });
  adderStarted.Wait();
  // However far the adder got, it cannot have added while the notifier holds the lock.
  release.Open();
  notifier.join();
  adder.join();
  EXPECT_TRUE(added);
  EXPECT_EQ(log.Labels(), (std::vector<int>{1}));

  // A listener may call back into the provider on its own thread.
  CRecordingCommand remover(log, 3, [&] { provider.RemoveListener(late); });
  provider.RemoveListener(first);
  provider.AddListener(remover);
  provider.Notify();
  provider.Notify();
  EXPECT_EQ(log.Labels(), (std::vector<int>{1, 2, 3, 3}));
}

class CTarget {
 public:
  void Run() {
    ranOn = GetCurrentThreadId();
    ran.Open();
  }
  DWORD ranOn = 0;
  CGate ran;
};

TEST(AsyncCommand, ExecuteReturnsAtOnceAndTheInvokerThreadRunsTheMember) {
  System::CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  CGate hold;
  CRecordingCommand::CLog log;
  // Keeps the loop busy, so the member cannot have run when Execute returns.
  loop.InvokeAsync(new CRecordingCommand(log, 1, [&] { hold.Wait(); }), true);
  CTarget target;
  System::TAsyncCommand<CTarget> command(&target, &CTarget::Run, &loop);
  command.Execute();
  EXPECT_EQ(target.ranOn, 0u);
  hold.Open();
  target.ran.Wait();
  EXPECT_NE(target.ranOn, GetCurrentThreadId());
  EXPECT_EQ(target.ranOn, log.threads[0]);
}

}  // namespace
