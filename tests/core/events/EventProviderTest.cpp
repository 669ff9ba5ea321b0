#include "core/events/EventProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/ArgEventProvider.h"
#include "core/events/ListenerList.h"
#include "tests/support/AllocationCounter.h"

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

// Listeners that do nothing, so that a list can be made long enough to keep
// its index of entries by command before the listeners under test come.
template <class Command>
struct Padding {
  struct Silent : Command {
    void Execute() override {}
  };
  template <class Provider>
  Padding(Provider& provider, int count) : silent(count) {
    for (Silent& each : silent) provider.AppendListener(each);
  }
  std::vector<Silent> silent;
};

// Every case runs on a short list and on a long one.
struct ProviderFixture : ::testing::TestWithParam<int> {
  Log log;
  CEventProvider provider;
  Padding<ICommand> padding{provider, GetParam()};
  Listener a{log, "A"}, b{log, "B"}, c{log, "C"};
  void AddAll() {
    for (Listener* l : {&a, &b, &c}) provider.AddListener(l->command);
  }
};

TEST_P(ProviderFixture, ListenersRunInRegistrationOrderAsOftenAsTheyWereAdded) {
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
  EXPECT_EQ(1 + GetParam(), provider.GetListenerCount());
}

TEST_P(ProviderFixture, DetachWithDeleteDeletesEvenUnregisteredCommandsAndIgnoresNull) {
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

TEST_P(ProviderFixture, DisabledProviderNotifiesNobodyAndReplaysNothing) {
  AddAll();
  provider.SetEnabled(false);
  EXPECT_FALSE(provider.IsEnabled());
  provider.Notify();
  provider.SetEnabled(true);
  EXPECT_TRUE(log.empty());
  provider.Notify();
  EXPECT_EQ((Log{"A", "B", "C"}), log);
}

TEST_P(ProviderFixture, NestedNotificationSkipsRunningListenersAndEndsTheOuterWalk) {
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

// A listener that throws: the exception reaches the caller of the walk it
// is in; the walks around a nested one end with it, as they do when it
// reaches the end, even when their listener catches the exception, so no
// listener after the thrower runs in that notification.
TEST_P(ProviderFixture, AThrowingListenerEndsItsWalkAndTheWalksAroundGoOnAfterIt) {
  AddAll();
  Listener d{log, "D"};
  provider.AppendListener(d.command);
  bool threw = false;
  c.action = [&] {
    if (threw) return;
    threw = true;
    throw std::runtime_error("C");
  };
  EXPECT_THROW(provider.Notify(), std::runtime_error);
  EXPECT_EQ((Log{"A", "B", "C"}), log);

  // The list is whole afterwards; now B catches what its nested walk threw.
  log.clear();
  threw = false;
  bool nested = false;
  b.action = [&] {
    if (nested) return;
    nested = true;
    EXPECT_THROW(provider.Notify(), std::runtime_error);
  };
  provider.Notify();
  EXPECT_EQ((Log{"A", "B", "A", "C"}), log);
  // A plain walk of the list goes on as ever.
  log.clear();
  provider.Notify();
  EXPECT_EQ((Log{"A", "B", "C", "D"}), log);
}

// Only an entry taken out while its call runs counts as a running listener
// removed.
TEST_P(ProviderFixture, ListenersMayDetachOthersOrThemselvesDuringTheWalk) {
  const uint64_t running = CountRunningListenersRemoved();
  AddAll();
  a.action = [&] {
    ICommand* next = &b.command;
    provider.DetachListener(next, false);
  };
  provider.Notify();
  EXPECT_EQ((Log{"A", "C"}), log);
  EXPECT_EQ(CountRunningListenersRemoved(), running);

  log.clear();
  a.action = [&] { provider.RemoveListener(a.command); };
  provider.AddListener(b.command);
  provider.Notify();
  EXPECT_EQ((Log{"A", "C", "B"}), log);
  EXPECT_EQ(CountRunningListenersRemoved(), running + 1);

  log.clear();
  provider.Notify();
  EXPECT_EQ((Log{"C", "B"}), log);
  provider.RemoveListener(c.command);
  EXPECT_EQ(CountRunningListenersRemoved(), running + 1);
}

TEST_P(ProviderFixture, ListenerDeletingItsOwnCommandDuringTheWalkIsSafe) {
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

TEST_P(ProviderFixture, ListenersAddedDuringTheWalkRunInThatWalk) {
  provider.AddListener(a.command);
  a.action = [&] {
    a.action = nullptr;
    provider.AddListener(b.command);
  };
  provider.Notify();
  EXPECT_EQ((Log{"A", "B"}), log);
}

INSTANTIATE_TEST_SUITE_P(ShortAndLongLists, ProviderFixture, ::testing::Values(0, 40));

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

struct ArgProviderFixture : ::testing::TestWithParam<int> {
  Log log;
  TArgEventProvider<int> provider;
  struct SilentArg : TIArgCommand<int> {
    void Execute(int) override {}
  };
  std::vector<SilentArg> padding = std::vector<SilentArg>(GetParam());
  ArgProviderFixture() {
    for (SilentArg& each : padding) provider.AppendListener(each);
  }
};

TEST_P(ArgProviderFixture, EveryListenerGetsTheArgument) {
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

TEST_P(ArgProviderFixture, WalkSurvivesRemovalsAndNestedNotificationsGoOnAfterwards) {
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

INSTANTIATE_TEST_SUITE_P(ShortAndLongLists, ArgProviderFixture, ::testing::Values(0, 40));

// A listener may destroy the provider it listens to, as a widget's listener
// deletes the widget that embeds it. Three listeners A, B, C; the one named
// destroys the provider, in the walk itself or in a walk nested in it (B
// notifies again). The walk ends where the provider went, the listeners
// after it do not run, and nothing of the provider is touched afterwards
// (AddressSanitizer).
struct PlainKind {
  using Provider = CEventProvider;
  struct Command : ICommand {
    void Execute() override { run(); }
    std::function<void()> run;
  };
  static void Notify(Provider& provider) { provider.Notify(); }
};

struct ArgKind {
  using Provider = TArgEventProvider<int>;
  struct Command : TIArgCommand<int> {
    void Execute(int) override { run(); }
    std::function<void()> run;
  };
  static void Notify(Provider& provider) { provider.Notify(4); }
};

template <class Kind>
Log RunWithADestroyingListener(int padding, char destroyer, bool nested) {
  using Provider = typename Kind::Provider;
  std::unique_ptr<Provider> provider(new Provider);
  std::vector<typename Kind::Command> silent(padding);
  for (auto& each : silent) {
    each.run = [] {};
    provider->AppendListener(each);
  }
  Log log;
  typename Kind::Command listeners[3];
  bool inNested = false;
  for (int i = 0; i < 3; ++i) {
    const std::string name(1, static_cast<char>('A' + i));
    listeners[i].run = [&, name] {
      log.push_back(inNested ? name + " nested" : name);
      if (name[0] == 'B' && nested && !inNested) {
        inNested = true;
        Kind::Notify(*provider);
        inNested = false;
        log.push_back("B back");
        return;
      }
      if (name[0] == destroyer && nested == inNested) provider.reset();
    };
    provider->AppendListener(listeners[i]);
  }
  Kind::Notify(*provider);
  log.push_back(provider ? "provider lives" : "provider gone");
  return log;
}

TEST(DestroyedByItsListener, TheWalkEndsThereAndTouchesNothingOfTheProvider) {
  struct Case {
    char destroyer;
    bool nested;
    Log expected;
  };
  const Case cases[] = {
      {'A', false, {"A", "provider gone"}},
      {'B', false, {"A", "B", "provider gone"}},
      {'C', false, {"A", "B", "C", "provider gone"}},
      // The nested walk skips B (running); the outer one ends with it.
      {'A', true, {"A", "B", "A nested", "B back", "provider gone"}},
      {'C', true, {"A", "B", "A nested", "C nested", "B back", "provider gone"}},
  };
  for (int padding : {0, 40}) {
    for (const Case& each : cases) {
      SCOPED_TRACE(std::string(1, each.destroyer) + (each.nested ? " nested" : "") + ", padding " +
                   std::to_string(padding));
      EXPECT_EQ(each.expected, RunWithADestroyingListener<PlainKind>(padding, each.destroyer, each.nested));
      EXPECT_EQ(each.expected, RunWithADestroyingListener<ArgKind>(padding, each.destroyer, each.nested));
    }
  }
  // A provider that no listener destroyed goes on as before.
  EXPECT_EQ((Log{"A", "B", "C", "provider lives"}), RunWithADestroyingListener<PlainKind>(0, 'X', false));
  EXPECT_EQ((Log{"A", "B", "A nested", "C nested", "B back", "provider lives"}),
            RunWithADestroyingListener<PlainKind>(0, 'X', true));
  // Each walk of the argument provider goes on by itself.
  EXPECT_EQ((Log{"A", "B", "A nested", "C nested", "B back", "C", "provider lives"}),
            RunWithADestroyingListener<ArgKind>(0, 'X', true));
}

// Notifying allocates nothing, nested walks and a destroyed provider
// included, on short lists and on indexed ones.
TEST(DestroyedByItsListener, NotifyingAllocatesNothing) {
  for (int padding : {0, 1000}) {
    for (char destroyer : {'X', 'C'}) {
      std::unique_ptr<CEventProvider> plain(new CEventProvider);
      std::unique_ptr<TArgEventProvider<int>> withArg(new TArgEventProvider<int>);
      PlainKind::Command plainListener;
      ArgKind::Command argListener;
      int depth = 0;
      plainListener.run = [&] {
        if (depth++ == 0) plain->Notify();
        if (destroyer == 'C') plain.reset();
      };
      argListener.run = [&] {
        if (depth++ == 0) withArg->Notify(1);
        if (destroyer == 'C') withArg.reset();
      };
      std::vector<PlainKind::Command> silent(padding);
      std::vector<ArgKind::Command> silentArg(padding);
      for (size_t i = 0; i < silent.size(); ++i) {
        silent[i].run = silentArg[i].run = [] {};
        plain->AppendListener(silent[i]);
        withArg->AppendListener(silentArg[i]);
      }
      plain->AppendListener(plainListener);
      withArg->AppendListener(argListener);
      TestSupport::CAllocationCounter allocations;
      plain->Notify();
      depth = 0;
      withArg->Notify(2);
      EXPECT_EQ(0, allocations.GetCount()) << padding << destroyer;
    }
  }
}

// Many listeners on one provider, as thousands of controls on one parameter:
// removing each, whatever the order, looks at that command's entries alone,
// and the others keep their order.
template <class Provider, class Command, class Notify>
void CheckRemovalsLookAtTheirOwnEntries(Notify notify) {
  constexpr int kListeners = 20000;
  Provider provider;
  std::vector<int> calls;
  std::vector<std::unique_ptr<Command>> commands;
  const auto addAll = [&] {
    for (auto& command : commands) provider.AddListener(*command);
  };
  for (int i = 0; i < kListeners; ++i) commands.push_back(std::make_unique<Command>(&calls, i));
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "last first" : "first first");
    addAll();
    // Every other command twice more, once at the end.
    for (int i = 0; i < kListeners; i += 2) provider.AddListener(*commands[i]);
    ResetListenerEntriesVisited();
    for (int k = 0; k < kListeners / 2; ++k) {
      const int i = reverse ? kListeners - 1 - 2 * k : 2 * k + 1;
      provider.RemoveListener(*commands[i]);
    }
    EXPECT_LE(CountListenerEntriesVisited(), uint64_t{kListeners / 2});
    calls.clear();
    notify(provider);
    ASSERT_EQ(size_t{kListeners}, calls.size());
    for (size_t k = 0; k < calls.size(); ++k) EXPECT_EQ(static_cast<int>(2 * (k % (kListeners / 2))), calls[k]) << k;

    ResetListenerEntriesVisited();
    for (int k = 0; k < kListeners / 2; ++k) {
      const int i = reverse ? kListeners - 2 - 2 * k : 2 * k;
      provider.RemoveListener(*commands[i]);
    }
    EXPECT_LE(CountListenerEntriesVisited(), uint64_t{kListeners});
    calls.clear();
    notify(provider);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(0, provider.GetListenerCount());
  }
}

struct IndexedCommand : ICommand {
  IndexedCommand(std::vector<int>* calls, int index) : calls(calls), index(index) {}
  void Execute() override { calls->push_back(index); }
  std::vector<int>* calls;
  int index;
};

struct IndexedArgCommand : TIArgCommand<int> {
  IndexedArgCommand(std::vector<int>* calls, int index) : calls(calls), index(index) {}
  void Execute(int) override { calls->push_back(index); }
  std::vector<int>* calls;
  int index;
};

TEST(ManyListeners, RemovingACommandLooksAtItsOwnEntriesAlone) {
  CheckRemovalsLookAtTheirOwnEntries<CEventProvider, IndexedCommand>([](CEventProvider& p) { p.Notify(); });
  CheckRemovalsLookAtTheirOwnEntries<TArgEventProvider<int>, IndexedArgCommand>(
      [](TArgEventProvider<int>& p) { p.Notify(0); });
}

TEST(ManyListeners, DetachingTakesTheFirstEntryOfTheCommandAlone) {
  constexpr int kListeners = 20000;
  std::vector<int> calls;
  CEventProvider provider;
  std::vector<std::unique_ptr<IndexedCommand>> commands;
  for (int i = 0; i < kListeners; ++i) commands.push_back(std::make_unique<IndexedCommand>(&calls, i));
  for (auto& command : commands) provider.AddListener(*command);
  for (auto& command : commands) provider.AddListener(*command);
  ResetListenerEntriesVisited();
  // The first entries go, newest command first; the second ones stay.
  for (int i = kListeners - 1; i >= 0; --i) {
    ICommand* command = commands[i].get();
    provider.DetachListener(command, false);
  }
  EXPECT_LE(CountListenerEntriesVisited(), uint64_t{kListeners});
  provider.Notify();
  ASSERT_EQ(size_t{kListeners}, calls.size());
  for (int i = 0; i < kListeners; ++i) EXPECT_EQ(i, calls[i]);
}

// One command listening many times among others, detached one entry at a
// time: each detach does about the same work however many entries the
// command still has, the counter counting every entry looked at or moved,
// and the entries left keep their order.
TEST(ManyListeners, DetachingOneCommandAgainAndAgainCostsTheSameEachTime) {
  std::vector<int> calls;
  for (const int entries : {10000, 40000, 160000}) {
    SCOPED_TRACE(entries);
    CEventProvider provider;
    IndexedCommand repeated(&calls, -1), first(&calls, 1), middle(&calls, 2), last(&calls, 3);
    provider.AddListener(first);
    for (int i = 0; i < entries; ++i) {
      provider.AddListener(repeated);
      if (i == entries / 2) provider.AddListener(middle);
    }
    provider.AddListener(last);
    ResetListenerEntriesVisited();
    for (int i = 0; i < entries - 1; ++i) {
      ICommand* command = &repeated;
      provider.DetachListener(command, false);
    }
    EXPECT_LE(CountListenerEntriesVisited(), uint64_t{3} * entries);
    EXPECT_GE(CountListenerEntriesVisited(), uint64_t(entries - 1));
    calls.clear();
    provider.Notify();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, -1, 3}));
  }
}

}  // namespace
