// What a change causes: a scope adds its cause to the thread's current one
// and gives the one around back; a listener runs in the cause of whatever
// notifies it, except that a walk already under way when the listener was
// appended in a cause calls it in that cause too, however the call ends;
// each thread has its own.
#include "core/events/Cause.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/events/ArgEventProvider.h"
#include "core/events/EventProvider.h"
#include "core/events/MTEventProvider.h"

namespace {

using Pollux::Core::CCause;
using Pollux::Core::CCauseScope;
using Pollux::Core::CEventProvider;

// The origins of the cause current at each call, out of those asked about.
struct CSeen : Pollux::Core::ICommand {
  explicit CSeen(std::vector<uint64_t> origins) : origins(std::move(origins)) {}
  void Execute() override {
    std::vector<uint64_t> now;
    for (uint64_t origin : origins)
      if (CCause::Current().Has(origin)) now.push_back(origin);
    calls.push_back(now);
  }
  void OnArgument(int) { Execute(); }
  std::vector<uint64_t> origins;
  std::vector<std::vector<uint64_t>> calls;
};

TEST(Cause, AScopeJoinsItsCauseToTheCurrentOneUntilItEnds) {
  const uint64_t a = CCause::MakeOrigin();
  const uint64_t b = CCause::MakeOrigin();
  EXPECT_NE(a, b);
  EXPECT_FALSE(CCause::Current());
  {
    const CCauseScope first(CCause(), a);
    EXPECT_TRUE(CCause::Current().Has(a));
    const CCause kept = CCause::Current();
    {
      const CCauseScope second(CCause(), b);
      EXPECT_TRUE(CCause::Current().Has(a));
      EXPECT_TRUE(CCause::Current().Has(b));
      // Adding what it has already changes nothing.
      const CCauseScope again(kept, a);
      EXPECT_EQ(CCause::Current().GetSize(), 2);
    }
    EXPECT_FALSE(CCause::Current().Has(b));
    EXPECT_EQ(CCause::Current().GetSize(), 1);
    // A cause kept outlives its scope.
    const CCauseScope none{CCause()};
    EXPECT_EQ(CCause::Current().GetSize(), 1);
  }
  EXPECT_FALSE(CCause::Current());
}

// A listener runs in its notifier's cause, whatever cause it was appended
// in: what reaches it later from outside is not the appender's doing.
TEST(Cause, AListenerRunsInTheCauseOfWhatNotifiesIt) {
  const uint64_t built = CCause::MakeOrigin();
  const uint64_t notifier = CCause::MakeOrigin();
  CSeen old({built, notifier});
  CSeen made({built, notifier});
  CEventProvider event;
  Pollux::Core::TArgEventProvider<int> argEvent;
  Pollux::Core::TArgCommand<CSeen, int> madeWithArg(&made, &CSeen::OnArgument);
  event.AppendListener(old);
  {
    const CCauseScope change(CCause(), built);
    event.AppendListener(made);
    argEvent.AppendListener(madeWithArg);
  }
  event.Notify();
  argEvent.Notify(1);
  {
    const CCauseScope other(CCause(), notifier);
    event.Notify();
  }
  using Calls = std::vector<std::vector<uint64_t>>;
  EXPECT_EQ(old.calls, (Calls{{}, {notifier}}));
  EXPECT_EQ(made.calls, (Calls{{}, {}, {notifier}}));
  EXPECT_FALSE(CCause::Current());
}

// A listener appended in a cause while walks of its list run is reached by
// them in that cause, joined with theirs: the notification began before it
// existed, so what it does then follows from whatever appended it. Walks
// that begin later, nested in those or after them, call it in their own
// cause alone.
TEST(Cause, AWalkUnderWayCallsWhatWasAppendedDuringItInTheAppendersCause) {
  const uint64_t built = CCause::MakeOrigin();
  const uint64_t notifier = CCause::MakeOrigin();
  const uint64_t inner = CCause::MakeOrigin();
  for (const bool argument : {false, true}) {
    SCOPED_TRACE(argument ? "with an argument" : "plain");
    CEventProvider event;
    Pollux::Core::TArgEventProvider<int> argEvent;
    CSeen made({built, notifier, inner});
    Pollux::Core::TArgCommand<CSeen, int> madeWithArg(&made, &CSeen::OnArgument);
    const auto notify = [&] {
      if (argument) {
        argEvent.Notify(1);
      } else {
        event.Notify();
      }
    };
    // The first listener appends the other in the change's cause, then
    // notifies again from inside, in another cause, once.
    struct CBuilder : Pollux::Core::ICommand {
      void Execute() override {
        if (!appended) {
          appended = true;
          const CCauseScope change(CCause(), built);
          append();
        } else if (!nested) {
          nested = true;
          const CCauseScope other(CCause(), inner);
          notify();
        }
      }
      void OnArgument(int) { Execute(); }
      uint64_t built = 0, inner = 0;
      std::function<void()> append, notify;
      bool appended = false, nested = false;
    } builder;
    Pollux::Core::TArgCommand<CBuilder, int> builderWithArg(&builder, &CBuilder::OnArgument);
    builder.built = built;
    builder.inner = inner;
    builder.notify = notify;
    builder.append = [&] {
      if (argument) {
        argEvent.AppendListener(madeWithArg);
      } else {
        event.AppendListener(made);
      }
    };
    if (argument) {
      argEvent.AppendListener(builderWithArg);
    } else {
      event.AppendListener(builder);
    }
    {
      const CCauseScope walk(CCause(), notifier);
      notify();  // appends, and the walk reaches it
    }
    notify();  // the builder notifies again from inside
    using Calls = std::vector<std::vector<uint64_t>>;
    // The first walk: in the appender's cause and the walk's. The second
    // walk's nested one (the plain provider's walks end together, so only
    // the inner one reaches it there) calls it in its own cause alone.
    const Calls expected = argument ? Calls{{built, notifier}, {inner}, {}} : Calls{{built, notifier}, {inner}};
    EXPECT_EQ(made.calls, expected);
    EXPECT_FALSE(CCause::Current());
  }
}

// A listener that removes itself, or destroys its event, as a walk calls it
// in the cause it was appended in: that cause stays until it returns, and
// the one around comes back.
TEST(Cause, TheCauseAroundComesBackHoweverTheCallEnds) {
  const uint64_t origin = CCause::MakeOrigin();
  auto event = std::make_unique<CEventProvider>();
  struct CEnds : Pollux::Core::ICommand {
    void Execute() override {
      seen = CCause::Current().Has(origin);
      if (destroy) {
        event->reset();
      } else {
        (*event)->RemoveListener(*this);
      }
      seenAfter = CCause::Current().Has(origin);
    }
    uint64_t origin = 0;
    std::unique_ptr<CEventProvider>* event = nullptr;
    bool destroy = false;
    bool seen = false, seenAfter = false;
  };
  // Appends the listener in the origin's cause as the walk begins.
  struct CAppends : Pollux::Core::ICommand {
    void Execute() override {
      const CCauseScope change(CCause(), origin);
      (*event)->AppendListener(*ends);
      (*event)->RemoveListener(*this);
    }
    uint64_t origin = 0;
    std::unique_ptr<CEventProvider>* event = nullptr;
    CEnds* ends = nullptr;
  };
  for (const bool destroy : {false, true}) {
    CEnds ends;
    ends.origin = origin;
    ends.event = &event;
    ends.destroy = destroy;
    CAppends appends;
    appends.origin = origin;
    appends.event = &event;
    appends.ends = &ends;
    event->AppendListener(appends);
    event->Notify();
    EXPECT_TRUE(ends.seen);
    EXPECT_TRUE(ends.seenAfter);
    EXPECT_FALSE(CCause::Current());
  }
  EXPECT_FALSE(event);
}

// The cause belongs to the thread: a listener appended on one thread in a
// cause runs in the cause of the thread that notifies it, and neither
// thread's current cause reaches the other.
TEST(Cause, EachThreadHasItsOwnCurrentCause) {
  const uint64_t origin = CCause::MakeOrigin();
  const uint64_t there = CCause::MakeOrigin();
  Pollux::System::CMTEventProvider event;
  CSeen seen({origin, there});
  const CCauseScope change(CCause(), origin);
  event.AppendListener(seen);
  bool elsewhere = true;
  std::thread other([&] {
    elsewhere = static_cast<bool>(CCause::Current());
    const CCauseScope change(CCause(), there);
    event.Notify();
  });
  other.join();
  EXPECT_FALSE(elsewhere);
  ASSERT_EQ(seen.calls.size(), 1u);
  EXPECT_EQ(seen.calls[0], std::vector<uint64_t>{there});
  event.RemoveListener(seen);
}

}  // namespace
