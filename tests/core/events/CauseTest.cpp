// What a change causes: a scope adds its cause to the thread's current one
// and gives the one around back; a listener appended in a cause runs in it,
// joined with the cause of whatever notifies it, now or later, however the
// call ends; each thread has its own.
#include "core/events/Cause.h"

#include <gtest/gtest.h>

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

// A listener appended while a cause was current runs in it whenever a
// notification reaches it, joined with the notifier's; one appended
// outside every cause runs in the notifier's alone.
TEST(Cause, AListenerRunsInTheCauseItWasAppendedInJoinedWithTheNotifiers) {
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
  EXPECT_EQ(made.calls, (Calls{{built}, {built}, {built, notifier}}));
  EXPECT_FALSE(CCause::Current());
}

// A listener that removes itself, or destroys its event, as it runs: the
// cause it ran in stays until it returns, and the one around comes back.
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
  for (const bool destroy : {false, true}) {
    CEnds ends;
    ends.origin = origin;
    ends.event = &event;
    ends.destroy = destroy;
    {
      const CCauseScope change(CCause(), origin);
      event->AppendListener(ends);
    }
    event->Notify();
    EXPECT_TRUE(ends.seen);
    EXPECT_TRUE(ends.seenAfter);
    EXPECT_FALSE(CCause::Current());
  }
  EXPECT_FALSE(event);
}

// The cause belongs to the thread that appends; a listener appended on one
// thread keeps it when another notifies, and neither thread's current
// cause reaches the other.
TEST(Cause, EachThreadHasItsOwnCurrentCause) {
  const uint64_t origin = CCause::MakeOrigin();
  Pollux::System::CMTEventProvider event;
  CSeen seen({origin});
  const CCauseScope change(CCause(), origin);
  event.AppendListener(seen);
  bool elsewhere = true;
  std::thread other([&] {
    elsewhere = static_cast<bool>(CCause::Current());
    event.Notify();
  });
  other.join();
  EXPECT_FALSE(elsewhere);
  ASSERT_EQ(seen.calls.size(), 1u);
  EXPECT_EQ(seen.calls[0], std::vector<uint64_t>{origin});
  event.RemoveListener(seen);
}

}  // namespace
