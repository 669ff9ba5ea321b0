// What a dispatch puts aside: deleted at once outside every dispatch, at the
// end of the outermost one otherwise (nested ends release nothing), newest
// first, with whatever the deletions themselves put aside; a holder that
// goes first deletes what it holds and is not called again; each thread
// keeps its own dispatches.
#include "core/threads/DispatchScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Pollux::Core::CDispatchScope;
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
