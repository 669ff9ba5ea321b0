// What a dispatch puts aside: deleted at once outside every dispatch, at the
// end of the outermost one otherwise, newest first, with whatever the
// deletions themselves put aside; what was put aside with the moment it was
// made goes earlier, at the end of the dispatch it was made in, or of the
// one a nested loop serves when it was made inside the loop; a holder that
// goes first deletes what it holds and is not called again; each thread
// keeps its own dispatches.
#include "core/threads/DispatchScope.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Pollux::Core::CDispatchScope;
using Pollux::Core::CInnerDispatchScope;
using Pollux::Core::CNestedLoopScope;
using Pollux::Core::TDeferredDeletion;

// Writes its name into the log when it goes, and may then put another
// object aside in a holder.
struct CLogged {
  CLogged(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
  ~CLogged() {
    log.push_back(name);
    if (holder != nullptr) holder->Delete(std::move(next));
  }
  std::vector<std::string>& log;
  std::string name;
  TDeferredDeletion<CLogged>* holder = nullptr;
  std::unique_ptr<CLogged> next;
};

TEST(DispatchScope, OutsideEveryDispatchTheObjectGoesAtOnce) {
  std::vector<std::string> log;
  TDeferredDeletion<CLogged> holder;
  EXPECT_FALSE(CDispatchScope::IsDispatching());
  holder.Delete(std::make_unique<CLogged>(log, "a"));
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  EXPECT_EQ(holder.GetCount(), 0u);
}

TEST(DispatchScope, TheOutermostEndDeletesNewestFirstWithWhatTheDeletionsPutAside) {
  std::vector<std::string> log;
  TDeferredDeletion<CLogged> first;
  TDeferredDeletion<CLogged> second;
  {
    const CDispatchScope outer;
    {
      const CDispatchScope inner;
      EXPECT_TRUE(CDispatchScope::IsDispatching());
      second.Delete(std::make_unique<CLogged>(log, "d"));
      first.Delete(std::make_unique<CLogged>(log, "a"));
      auto b = std::make_unique<CLogged>(log, "b");
      // b's deletion puts c aside in the second holder, which has been
      // released already by then: the same end releases it again.
      b->holder = &second;
      b->next = std::make_unique<CLogged>(log, "c");
      first.Delete(std::move(b));
    }
    EXPECT_TRUE(log.empty()) << "a nested end released";
    EXPECT_EQ(first.GetCount(), 2u);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"d", "b", "a", "c"}));
  EXPECT_EQ(first.GetCount() + second.GetCount(), 0u);
  EXPECT_FALSE(CDispatchScope::IsDispatching());
}

// Code of an object runs only in what was called after it was made: each
// object goes at the end of the first dispatch that began before it was
// made, or of the first one a nested loop that began before it serves; one
// put aside without its moment waits for the outermost end.
TEST(DispatchScope, WhatWasMadeInADispatchOrANestedLoopGoesWhenTheDispatchEnds) {
  std::vector<std::string> log;
  TDeferredDeletion<CLogged> holder;
  const auto made = [&log](const char* name) { return std::make_unique<CLogged>(log, name); };
  {
    const CDispatchScope outer;  // the window procedure that opened a box
    const uint64_t beforeTheLoop = CDispatchScope::Now();
    auto old = made("made before the loop");
    {
      const CNestedLoopScope loop;  // the box waits
      std::unique_ptr<CLogged> fromAnEarlierDispatch;
      uint64_t earlier = 0;
      {
        const CDispatchScope timer;
        earlier = CDispatchScope::Now();
        fromAnEarlierDispatch = made("made in an earlier dispatch of the loop");
      }
      {
        const CDispatchScope timer;
        holder.Delete(std::move(old), beforeTheLoop);
        holder.Delete(std::move(fromAnEarlierDispatch), earlier);
        holder.Delete(made("made without its moment"));
        {
          // Not served by the loop: only what was made in it goes.
          const CDispatchScope sent;
          const uint64_t now = CDispatchScope::Now();
          auto a = made("made in a dispatch of the loop's dispatch");
          holder.Delete(made("made there too"), now);
          holder.Delete(std::move(a), now);
          {
            const CDispatchScope deeper;
            holder.Delete(made("made in a deeper one, put aside there"), CDispatchScope::Now());
          }
          EXPECT_EQ(log, std::vector<std::string>{"made in a deeper one, put aside there"});
        }
        EXPECT_EQ(log.size(), 3u);
        EXPECT_EQ(holder.GetCount(), 3u);
      }
      EXPECT_EQ(log, (std::vector<std::string>{"made in a deeper one, put aside there",
                                               "made in a dispatch of the loop's dispatch", "made there too",
                                               "made in an earlier dispatch of the loop"}));
    }
    EXPECT_EQ(holder.GetCount(), 2u);
  }
  EXPECT_EQ(log.size(), 6u);
  EXPECT_EQ(log[4], "made without its moment");
  EXPECT_EQ(log[5], "made before the loop");
}

// What a loop's dispatch releases may put more aside: made meanwhile, it
// goes in the same release; the loops nest, the innermost serving.
TEST(DispatchScope, NestedLoopsServeTheirOwnDispatchesAndAReleaseTakesWhatItPutsAside) {
  std::vector<std::string> log;
  TDeferredDeletion<CLogged> first;
  TDeferredDeletion<CLogged> second;
  const CDispatchScope outer;
  const CNestedLoopScope menu;
  {
    const CDispatchScope click;
    const uint64_t inTheMenu = CDispatchScope::Now();
    auto a = std::make_unique<CLogged>(log, "a");
    {
      const CNestedLoopScope box;
      {
        const CDispatchScope timer;
        first.Delete(std::move(a), inTheMenu);
        auto b = std::make_unique<CLogged>(log, "b");
        b->holder = &second;
        b->next = std::make_unique<CLogged>(log, "c");
        first.Delete(std::move(b), CDispatchScope::Now());
      }
      EXPECT_EQ(log, (std::vector<std::string>{"b"}));
      EXPECT_EQ(second.GetCount(), 1u) << "c was put aside without its moment";
      EXPECT_EQ(first.GetCount(), 1u) << "a was made before the box";
    }
  }
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(second.GetCount(), 1u);
}

// An inner dispatch puts aside even outside every dispatch, and ending it
// releases nothing, not even what was made inside it: what it put aside
// waits for the end of the dispatch around it, else of the next outermost
// one, or for its holder.
TEST(DispatchScope, AnInnerDispatchPutsAsideAndReleasesNothing) {
  std::vector<std::string> log;
  const auto made = [&log](const char* name) { return std::make_unique<CLogged>(log, name); };
  {
    TDeferredDeletion<CLogged> holder;
    const uint64_t before = CDispatchScope::Now();
    {
      const CInnerDispatchScope connecting;
      EXPECT_TRUE(CDispatchScope::PutsAside());
      holder.Delete(made("older"), before);
      holder.Delete(made("unstamped"));
      holder.Delete(made("newer"), CDispatchScope::Now());
    }
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(CDispatchScope::IsDispatching());
    {
      const CDispatchScope outer;
      {
        const CInnerDispatchScope connecting;
        holder.Delete(made("inside"), CDispatchScope::Now());
      }
      EXPECT_EQ(log.size(), 0u) << "the dispatch around it has not ended";
    }
    EXPECT_EQ(log, (std::vector<std::string>{"inside", "newer", "unstamped", "older"}));

    const CInnerDispatchScope connecting;
    holder.Delete(made("held"));
  }
  EXPECT_EQ(log.back(), "held") << "the holder going deletes what it holds";
}

// A span is the outermost dispatch, or a dispatch a nested loop serves:
// the dispatches nested in it, inner ones included, belong to it, and it
// ends with them.
TEST(DispatchScope, ASpanIsTheOutermostDispatchOrOneANestedLoopServes) {
  EXPECT_EQ(CDispatchScope::Span(), 0u);
  {
    const CDispatchScope outer;
    const uint64_t span = CDispatchScope::Span();
    EXPECT_NE(span, 0u);
    {
      const CDispatchScope nested;
      const CInnerDispatchScope connecting;
      EXPECT_EQ(CDispatchScope::Span(), span);
    }
    uint64_t served = 0;
    {
      const CNestedLoopScope waiting;
      EXPECT_EQ(CDispatchScope::Span(), span) << "the wait itself belongs to its caller's span";
      for (int i = 0; i < 2; ++i) {
        const CDispatchScope tick;
        EXPECT_NE(CDispatchScope::Span(), span);
        EXPECT_NE(CDispatchScope::Span(), served) << "each dispatch the loop serves is a span";
        served = CDispatchScope::Span();
        const CDispatchScope nested;
        EXPECT_EQ(CDispatchScope::Span(), served);
      }
    }
    EXPECT_EQ(CDispatchScope::Span(), span);
  }
  EXPECT_EQ(CDispatchScope::Span(), 0u);
  const CDispatchScope next;
  EXPECT_NE(CDispatchScope::Span(), 0u);
}

// What a nested loop's own level runs between the dispatches it serves (a
// plain timer procedure, a host's callback) runs in a span of its own from
// each step of the loop on, as what the loop serves does; once the loop
// ends, its caller's span goes on.
TEST(DispatchScope, EachStepOfANestedLoopBeginsASpanForItsOwnLevel) {
  const CDispatchScope opener;
  const uint64_t span = CDispatchScope::Span();
  {
    const CNestedLoopScope waiting;
    std::vector<uint64_t> spans{span};
    for (int i = 0; i < 3; ++i) {
      CNestedLoopScope::Step();
      const uint64_t step = CDispatchScope::Span();
      EXPECT_EQ(std::count(spans.begin(), spans.end(), step), 0) << "step " << i;
      spans.push_back(step);
      {
        const CDispatchScope served;
        EXPECT_NE(CDispatchScope::Span(), step);
        CNestedLoopScope::Step();  // inside a dispatch: no step
        const uint64_t inner = CDispatchScope::Span();
        const CDispatchScope nested;
        EXPECT_EQ(CDispatchScope::Span(), inner);
      }
      EXPECT_EQ(CDispatchScope::Span(), step) << "the step's span goes on after what the loop served";
    }
    MSG message{nullptr, WM_NULL, 0, 0, 0, POINT{0, 0}};
    CallMsgFilterA(&message, MSGF_DIALOGBOX);
    EXPECT_EQ(std::count(spans.begin(), spans.end(), CDispatchScope::Span()), 0) << "a message about to be served";
  }
  EXPECT_EQ(CDispatchScope::Span(), span);
  {
    const Pollux::Core::CTeardownScope teardown;
    const CNestedLoopScope waiting;
    CNestedLoopScope::Step();
    EXPECT_EQ(CDispatchScope::Span(), span) << "no step under a teardown";
  }
}

// What a nested loop's own level removes (a plain timer procedure or a
// host callback writing a skin's values between the dispatches the loop
// serves) goes at the loop's next step when it was made since the loop
// began; what was made before waits for the dispatch around the loop. A
// dispatch at the loop's level leaves it alone: code of that level may have
// opened it and still run below it (a collection item's link that took its
// own count down, whose windows the layout moves), while what was made and
// put aside in the dispatch goes as it ends. A system loop's step is each
// message it serves, told through the thread's message filter.
TEST(DispatchScope, AStepOfANestedLoopReleasesWhatWasMadeSinceItBegan) {
  std::vector<std::string> log;
  TDeferredDeletion<CLogged> holder;
  {
    const CDispatchScope opener;
    const uint64_t before = CDispatchScope::Now();
    {
      const CNestedLoopScope waiting;
      holder.Delete(std::make_unique<CLogged>(log, "older"), before);
      holder.Delete(std::make_unique<CLogged>(log, "newer"), CDispatchScope::Now());
      {
        const CDispatchScope moved;
        CNestedLoopScope::Step();
        EXPECT_TRUE(log.empty()) << "nothing inside a dispatch at the loop's level";
        holder.Delete(std::make_unique<CLogged>(log, "made in the dispatch"), CDispatchScope::Now());
      }
      EXPECT_EQ(log, std::vector<std::string>{"made in the dispatch"});
      log.clear();
      holder.Delete(std::make_unique<CLogged>(log, "again"), CDispatchScope::Now());
      MSG message{nullptr, WM_NULL, 0, 0, 0, POINT{0, 0}};
      CallMsgFilterA(&message, MSGF_DIALOGBOX);
      EXPECT_EQ(log, (std::vector<std::string>{"again", "newer"}));
      EXPECT_EQ(holder.GetCount(), 1u);
    }
    EXPECT_EQ(holder.GetCount(), 1u);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"again", "newer", "older"}));
  // Without a loop, a step changes nothing.
  const CDispatchScope alone;
  holder.Delete(std::make_unique<CLogged>(log, "kept"), CDispatchScope::Now());
  CNestedLoopScope::Step();
  EXPECT_EQ(holder.GetCount(), 1u);
}

// Only a nested loop's own level knows when the loop began, and there an
// owner that knows no code of what it put aside runs any more lets go of
// what it put aside since a mark and was made since a moment.
TEST(DispatchScope, AnOwnerLetsGoOfWhatItPutAsideAtALoopsOwnLevelSinceAMark) {
  std::vector<std::string> log;
  TDeferredDeletion<CLogged> holder;
  const auto made = [&log](const char* name) { return std::make_unique<CLogged>(log, name); };
  const CDispatchScope opener;
  EXPECT_EQ(CNestedLoopScope::OwnLevelBegan(), 0u) << "outside every loop";
  const uint64_t before = CDispatchScope::Now();
  const CNestedLoopScope waiting;
  const uint64_t began = CNestedLoopScope::OwnLevelBegan();
  EXPECT_GT(began, before);
  {
    const CDispatchScope served;
    EXPECT_EQ(CNestedLoopScope::OwnLevelBegan(), 0u) << "inside a dispatch";
  }
  {
    const Pollux::Core::CTeardownScope teardown;
    EXPECT_EQ(CNestedLoopScope::OwnLevelBegan(), 0u) << "under a teardown";
  }
  holder.Delete(made("put aside before the mark"), CDispatchScope::Now());
  const uint64_t mark = holder.CountPutAside();
  holder.Delete(made("made before the loop"), before);
  holder.Delete(made("made since"), CDispatchScope::Now());
  holder.Delete(made("made since too"), CDispatchScope::Now());
  holder.DeleteMadeSince(began, mark);
  EXPECT_EQ(log, (std::vector<std::string>{"made since too", "made since"}));
  EXPECT_EQ(holder.GetCount(), 2u);
  EXPECT_EQ(holder.CountPutAside(), mark + 3);
}

TEST(DispatchScope, AHolderThatGoesFirstDeletesWhatItHoldsAndIsNotCalledAgain) {
  std::vector<std::string> log;
  TDeferredDeletion<CLogged> stays;
  {
    const CDispatchScope dispatch;
    {
      TDeferredDeletion<CLogged> goes;
      goes.Delete(std::make_unique<CLogged>(log, "a"));
      stays.Delete(std::make_unique<CLogged>(log, "b"));
    }
    EXPECT_EQ(log, std::vector<std::string>{"a"});
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(DispatchScope, ATeardownDeletesAtOnceEvenInsideADispatch) {
  std::vector<std::string> log;
  TDeferredDeletion<CLogged> holder;
  const CDispatchScope dispatch;
  {
    const Pollux::Core::CTeardownScope teardown;
    EXPECT_FALSE(CDispatchScope::PutsAside());
    holder.Delete(std::make_unique<CLogged>(log, "a"));
    EXPECT_EQ(log, std::vector<std::string>{"a"});
  }
  EXPECT_TRUE(CDispatchScope::PutsAside());
  holder.Delete(std::make_unique<CLogged>(log, "b"));
  EXPECT_EQ(holder.GetCount(), 1u);
}

TEST(DispatchScope, EachThreadKeepsItsOwnDispatches) {
  std::vector<std::string> log;
  const CDispatchScope dispatch;
  std::vector<std::string> otherLog;
  std::thread other([&otherLog] {
    TDeferredDeletion<CLogged> holder;
    EXPECT_FALSE(CDispatchScope::IsDispatching());
    holder.Delete(std::make_unique<CLogged>(otherLog, "x"));
  });
  other.join();
  EXPECT_EQ(otherLog, std::vector<std::string>{"x"});
  EXPECT_TRUE(CDispatchScope::IsDispatching());
}

}  // namespace
