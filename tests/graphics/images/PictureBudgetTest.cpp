#include "graphics/images/PictureBudget.h"

#include "core/system/MemMessageLog.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Pollux::Core::C2DSize;
using Pollux::Graphics::CKeptPictureAccount;
using Pollux::Graphics::CPictureBudget;
using Pollux::Graphics::CPictureBudgetScope;
using Pollux::Graphics::PictureBytes;

TEST(PictureBudget, KeptPicturesShareTheLimitWithDecodedOnesWhileTheyAreKept) {
  Pollux::CoreUtilities::CMemMessageLog log;
  auto budget = std::make_shared<CPictureBudget>(PictureBytes(C2DSize(100, 100)));
  budget->SetKeptRefusalReport(&log, Pollux::Core::IMessageLog::kWarning, "kept pictures refused");
  ASSERT_TRUE(budget->Charge("decoded.png", PictureBytes(C2DSize(100, 40))));

  CKeptPictureAccount first(budget), second(budget);
  EXPECT_TRUE(first.Hold(C2DSize(100, 50)));
  EXPECT_FALSE(second.Hold(C2DSize(100, 20))) << "40 + 50 + 20 rows pass 100";
  EXPECT_EQ(second.GetHeld(), 0u);
  EXPECT_TRUE(second.Hold(C2DSize(100, 10)));
  EXPECT_EQ(budget->GetUsed(), budget->GetLimit());
  EXPECT_EQ(budget->GetKept(), PictureBytes(C2DSize(100, 60)));

  // A holder that grows gives back what it held first; one that cannot grow
  // holds nothing.
  EXPECT_FALSE(first.Hold(C2DSize(100, 60)));
  EXPECT_EQ(budget->GetKept(), PictureBytes(C2DSize(100, 10)));
  EXPECT_TRUE(first.Hold(C2DSize(100, 50)));
  {
    CKeptPictureAccount gone(budget);
    EXPECT_FALSE(gone.Hold(C2DSize(1, 1)));
  }
  second.Release();
  EXPECT_EQ(budget->GetKept(), PictureBytes(C2DSize(100, 50)));
  EXPECT_EQ(budget->GetPeakKept(), PictureBytes(C2DSize(100, 60)));

  // Three refusals, one line.
  EXPECT_EQ(budget->GetKeptRefusals(), 3);
  ASSERT_EQ(log.CountAllMessages(), 1);
  EXPECT_STREQ(log.GetEntries()[0].text.GetCString(), "kept pictures refused");

  // A new skin's decoded pictures start from nothing; what is still kept
  // stays counted.
  budget->Clear();
  EXPECT_EQ(budget->GetUsed(), PictureBytes(C2DSize(100, 50)));
}

TEST(PictureBudget, AccountsCountAgainstTheBudgetOfTheScopeTheyWereMadeIn) {
  auto outer = std::make_shared<CPictureBudget>(), inner = std::make_shared<CPictureBudget>();
  CKeptPictureAccount free;
  std::unique_ptr<CKeptPictureAccount> inOuter, inInner, afterInner;
  {
    CPictureBudgetScope outerScope(outer);
    inOuter.reset(new CKeptPictureAccount);
    {
      CPictureBudgetScope innerScope(inner);
      inInner.reset(new CKeptPictureAccount);
    }
    afterInner.reset(new CKeptPictureAccount);
  }
  EXPECT_EQ(CPictureBudgetScope::Current(), nullptr);
  EXPECT_EQ(free.GetBudget(), nullptr);
  EXPECT_TRUE(free.Hold(C2DSize(1 << 20, 1 << 20))) << "outside every skin, anything may be kept";
  EXPECT_EQ(inOuter->GetBudget(), outer);
  EXPECT_EQ(inInner->GetBudget(), inner);
  EXPECT_EQ(afterInner->GetBudget(), outer);

  // An account outlives the skin's budget holder: it keeps the budget alive.
  ASSERT_TRUE(inInner->Hold(C2DSize(10, 10)));
  inner.reset();
  inInner.reset();
}

TEST(PictureBudget, PictureBytesFollowPaddedRows) {
  EXPECT_EQ(PictureBytes(C2DSize(3, 2), 32), 24u);
  EXPECT_EQ(PictureBytes(C2DSize(3, 2), 1), 8u);
  EXPECT_EQ(PictureBytes(C2DSize(0, 5)), 0u);
  EXPECT_EQ(PictureBytes(C2DSize(-1, 5)), 0u);
  EXPECT_EQ(PictureBytes(C2DSize(32767, 32767)), uint64_t{32767} * 32767 * 4);
}

}  // namespace
