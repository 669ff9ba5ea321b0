#include "core/events/EventProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/ArgEventProvider.h"

using namespace Pollux::Core;

namespace {

using Log = std::vector<std::string>;

// A named listener that logs its calls and then runs an optional action.
struct Listener {
  Listener(Log& log, std::string name) : log(log), name(std::move(name)), command(this, &Listener::Run) {}
  void Run() {
    log.push_back(name);
    if (action) action();
  }
  Log& log;
  std::string name;
  std::function<void()> action;
  TCommand<Listener> command;
};

struct ProviderFixture : ::testing::Test {
  Log log;
  CEventProvider provider;
  Listener a{log, "A"}, b{log, "B"}, c{log, "C"};
  void AddAll() {
    for (Listener* l : {&a, &b, &c}) provider.AddListener(l->command);
  }
};

TEST_F(ProviderFixture, ListenersRunInRegistrationOrderAsOftenAsTheyWereAdded) {
  provider.AppendListener(a.command);
  provider.AddListener(b.command);
  provider.AppendListener(a.command);
  provider.Notify();
  EXPECT_EQ((Log{"A", "B", "A"}), log);

  log.clear();
  ICommand* detached = &a.command;
  provider.DetachListener(detached, false);
  EXPECT_EQ(&a.command, detached);
  provider.Notify();
  EXPECT_EQ((Log{"B", "A"}), log);

  log.clear();
  provider.AppendListener(a.command);
  provider.RemoveListener(a.command);
  provider.Notify();
  EXPECT_EQ((Log{"B"}), log);
  EXPECT_EQ(1, provider.GetListenerCount());
}

TEST_F(ProviderFixture, DetachWithDeleteDeletesEvenUnregisteredCommandsAndIgnoresNull) {
  bool deleted = false;
  struct Deletable : ICommand {
    explicit Deletable(bool* flag) : flag(flag) {}
    ~Deletable() override { *flag = true; }
    void Execute() override {}
    bool* flag;
  };
  ICommand* command = new Deletable(&deleted);
  provider.DetachListener(command, true);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(nullptr, command);

  ICommand* none = nullptr;
  provider.DetachListener(none, true);
  EXPECT_EQ(nullptr, none);
}

TEST_F(ProviderFixture, DisabledProviderNotifiesNobodyAndReplaysNothing) {
  AddAll();
  provider.SetEnabled(false);
  EXPECT_FALSE(provider.IsEnabled());
  provider.Notify();
  provider.SetEnabled(true);
  EXPECT_TRUE(log.empty());
  provider.Notify();
  EXPECT_EQ((Log{"A", "B", "C"}), log);
}

TEST_F(ProviderFixture, NestedNotificationSkipsRunningListenersAndEndsTheOuterWalk) {
  AddAll();
  bool nested = false;
  b.action = [&] {
    if (!nested) {
      nested = true;
      provider.Notify();
    }
  };
  provider.Notify();
  EXPECT_EQ((Log{"A", "B", "A", "C"}), log);
}

TEST_F(ProviderFixture, ListenersMayDetachOthersOrThemselvesDuringTheWalk) {
  AddAll();
  a.action = [&] {
    ICommand* next = &b.command;
    provider.DetachListener(next, false);
  };
  provider.Notify();
  EXPECT_EQ((Log{"A", "C"}), log);

  log.clear();
  a.action = [&] { provider.RemoveListener(a.command); };
  provider.AddListener(b.command);
  provider.Notify();
  EXPECT_EQ((Log{"A", "C", "B"}), log);

  log.clear();
  provider.Notify();
  EXPECT_EQ((Log{"C", "B"}), log);
}

TEST_F(ProviderFixture, ListenerDeletingItsOwnCommandDuringTheWalkIsSafe) {
  struct SelfDeleting : ICommand {
    SelfDeleting(CEventProvider& provider, Log& log) : provider(provider), log(log) {}
    void Execute() override {
      log.push_back("self");
      ICommand* me = this;
      provider.DetachListener(me, true);
    }
    CEventProvider& provider;
    Log& log;
  };
  provider.AddListener(*new SelfDeleting(provider, log));
  provider.AddListener(c.command);
  provider.Notify();
  provider.Notify();
  EXPECT_EQ((Log{"self", "C", "C"}), log);
}

TEST_F(ProviderFixture, ListenersAddedDuringTheWalkRunInThatWalk) {
  provider.AddListener(a.command);
  a.action = [&] {
    a.action = nullptr;
    provider.AddListener(b.command);
  };
  provider.Notify();
  EXPECT_EQ((Log{"A", "B"}), log);
}

// Argument-carrying listener.
struct ArgListener {
  ArgListener(std::vector<std::string>& log, std::string name)
      : log(log), name(std::move(name)), command(this, &ArgListener::Run) {}
  void Run(int value) {
    log.push_back(name + std::to_string(value));
    if (action) action(value);
  }
  std::vector<std::string>& log;
  std::string name;
  std::function<void(int)> action;
  TArgCommand<ArgListener, int> command;
};

TEST(ArgEventProvider, EveryListenerGetsTheArgument) {
  Log log;
  TArgEventProvider<int> provider;
  ArgListener a(log, "a"), b(log, "b");
  provider.AddListener(a.command);
  provider.AppendListener(b.command);
  provider.AppendListener(a.command);
  provider.Notify(7);
  EXPECT_EQ((Log{"a7", "b7", "a7"}), log);

  log.clear();
  TIArgCommand<int>* detached = &a.command;
  provider.DetachListener(detached, false);  // every entry of a goes
  provider.Notify(1);
  EXPECT_EQ((Log{"b1"}), log);
}

TEST(ArgEventProvider, WalkSurvivesRemovalsAndNestedNotificationsGoOnAfterwards) {
  Log log;
  TArgEventProvider<int> provider;
  ArgListener a(log, "a"), b(log, "b"), c(log, "c");
  for (ArgListener* l : {&a, &b, &c}) provider.AddListener(l->command);

  a.action = [&](int) {
    provider.RemoveListener(a.command);
    provider.RemoveListener(b.command);
  };
  provider.Notify(1);
  EXPECT_EQ((Log{"a1", "c1"}), log);

  log.clear();
  provider.AddListener(a.command);
  a.action = nullptr;
  c.action = [&](int value) {
    if (value == 2) provider.Notify(3);
  };
  provider.Notify(2);
  // The nested walk skips c (running); the outer walk then reaches a.
  EXPECT_EQ((Log{"c2", "a3", "a2"}), log);
}

}  // namespace
