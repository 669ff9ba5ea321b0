#include "graphics/images/PictureBudget.h"

#include "core/system/MemMessageLog.h"
#include "graphics/images/ScratchPictures.h"
#include "testdriver/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Pollux::Core::C2DSize;
using Pollux::Graphics::CKeptPictureAccount;
using Pollux::Graphics::CPictureBudget;
using Pollux::Graphics::CPictureBudgetScope;
using Pollux::Graphics::CScratchLease;
using Pollux::Graphics::CScratchPictures;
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
    // Asking whether a picture would fit counts nothing, refusals included.
    EXPECT_FALSE(gone.Fits(C2DSize(1, 1)));
    EXPECT_TRUE(second.Fits(C2DSize(100, 5))) << "what it holds counts as free";
    EXPECT_FALSE(second.Fits(C2DSize(100, 11)));
    EXPECT_EQ(budget->GetKeptRefusals(), 2);
    EXPECT_FALSE(gone.Hold(C2DSize(1, 1)));
  }
  second.Release();
  EXPECT_EQ(budget->GetKept(), PictureBytes(C2DSize(100, 50)));
  EXPECT_EQ(budget->GetUsed(), PictureBytes(C2DSize(100, 90)));
  EXPECT_EQ(budget->GetPeakKept(), PictureBytes(C2DSize(100, 60)));

  // Three refusals, one line.
  EXPECT_EQ(budget->GetKeptRefusals(), 3);
  ASSERT_EQ(log.CountAllMessages(), 1);
  EXPECT_STREQ(log.GetEntries()[0].text.GetCString(), "kept pictures refused");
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

  // An account outlives the skin's budget holder: it keeps the budget alive
  // and counts in it until it goes.
  ASSERT_TRUE(inInner->Hold(C2DSize(10, 10)));
  const std::weak_ptr<CPictureBudget> watched = inner;
  inner.reset();
  ASSERT_FALSE(watched.expired());
  EXPECT_EQ(watched.lock()->GetKept(), PictureBytes(C2DSize(10, 10)));
  inInner.reset();
  EXPECT_TRUE(watched.expired());
}

int LiveBitmaps() { return Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap); }

TEST(ScratchPictures, LeasesReuseTheBudgetsPicturesCountedOnceNeverRefused) {
  // A budget full of a kept picture: the pool is counted past its limit.
  auto budget = std::make_shared<CPictureBudget>(PictureBytes(C2DSize(10, 10)));
  auto full = std::make_unique<CKeptPictureAccount>(budget);
  ASSERT_TRUE(full->Hold(C2DSize(10, 10)));
  const int bitmaps = LiveBitmaps();
  const CScratchPictures& pool = budget->GetScratchPictures();
  HBITMAP outer = nullptr;
  for (int draw = 0; draw < 3; ++draw) {
    CScratchLease lease(budget, C2DSize(40, 30));
    ASSERT_NE(lease.GetPicture().GetHandle(), nullptr);
    EXPECT_EQ(lease.GetPicture().GetBitsPerPixel(), 32);
    if (draw == 0) outer = lease.GetPicture().GetHandle();
    EXPECT_EQ(lease.GetPicture().GetHandle(), outer) << "the same picture at every draw";
    // A lease inside another takes another picture, the same each time.
    CScratchLease inner(budget, C2DSize(5, 5));
    EXPECT_NE(inner.GetPicture().GetHandle(), outer);
  }
  EXPECT_EQ(pool.GetMade(), 2);
  EXPECT_EQ(LiveBitmaps(), bitmaps + 2);
  EXPECT_EQ(budget->GetScratch(), PictureBytes(C2DSize(40, 30)) + PictureBytes(C2DSize(5, 5)));
  EXPECT_EQ(budget->GetUsed(), PictureBytes(C2DSize(10, 10)) + budget->GetScratch());
  EXPECT_EQ(budget->GetKept(), PictureBytes(C2DSize(10, 10)));
  EXPECT_EQ(budget->GetKeptRefusals(), 0);

  // A smaller part takes the smallest picture that holds it.
  {
    CScratchLease smaller(budget, C2DSize(4, 30));
    EXPECT_EQ(smaller.GetPicture().GetHandle(), outer);
    CScratchLease smallest(budget, C2DSize(3, 3));
    EXPECT_EQ(smallest.GetPicture().GetSize(), C2DSize(5, 5));
  }
  EXPECT_EQ(pool.GetMade(), 2);
  // A part no picture holds grows the one that grows least, within kGrowth
  // times its pixels: the 5 x 5 becomes 60 x 10, while the 40 x 30 grown
  // to 60 x 30 would hold three times the part.
  {
    CScratchLease wider(budget, C2DSize(60, 10));
    EXPECT_EQ(wider.GetPicture().GetSize(), C2DSize(60, 10));
    CScratchLease inside(budget, C2DSize(30, 20));
    EXPECT_EQ(inside.GetPicture().GetHandle(), outer);
  }
  EXPECT_EQ(pool.GetMade(), 3);
  EXPECT_EQ(LiveBitmaps(), bitmaps + 2);
  EXPECT_EQ(budget->GetScratch(), PictureBytes(C2DSize(40, 30)) + PictureBytes(C2DSize(60, 10)));

  // Past kPictures leases at once, a lease makes a picture of its own for
  // its draw, counted nowhere.
  {
    std::vector<std::unique_ptr<CScratchLease>> nested;
    for (int i = 0; i <= CScratchPictures::kPictures; ++i)
      nested.emplace_back(new CScratchLease(budget, C2DSize(8, 8)));
    // Two take the pictures there are, smaller first; two are new.
    EXPECT_EQ(nested[0]->GetPicture().GetSize(), C2DSize(60, 10));
    EXPECT_EQ(nested[1]->GetPicture().GetHandle(), outer);
    EXPECT_EQ(pool.GetMade(), 3 + CScratchPictures::kPictures - 2);
    EXPECT_NE(nested.back()->GetPicture().GetHandle(), nullptr);
    EXPECT_EQ(LiveBitmaps(), bitmaps + CScratchPictures::kPictures + 1);
  }
  EXPECT_EQ(LiveBitmaps(), bitmaps + CScratchPictures::kPictures);
  const uint64_t pooled = budget->GetScratch();
  EXPECT_EQ(pooled, PictureBytes(C2DSize(40, 30)) + PictureBytes(C2DSize(60, 10)) + PictureBytes(C2DSize(8, 8)) * 2);

  // Without a budget, a lease's picture is its own.
  {
    CScratchLease alone(nullptr, C2DSize(3, 3));
    EXPECT_EQ(alone.GetPicture().GetSize(), C2DSize(3, 3));
  }
  EXPECT_EQ(budget->GetScratch(), pooled);

  // The pool goes with its budget.
  full.reset();
  budget.reset();
  EXPECT_EQ(LiveBitmaps(), bitmaps);
}

// Thin parts that cross, as wide and as tall as large windows, each keep a
// picture of their own: the pool never holds one of both sides (8000 x 8000
// pixels, 244 MiB), and stays within kPictures pictures of kGrowth times
// the largest part asked. Once each part has its picture, draws make none.
TEST(ScratchPictures, CrossingThinPartsStayWithinTheBoundAndMakeNoPictureOnceServed) {
  auto budget = std::make_shared<CPictureBudget>();
  const CScratchPictures& pool = budget->GetScratchPictures();
  const C2DSize parts[] = {C2DSize(4096, 2), C2DSize(2, 4096), C2DSize(8000, 3), C2DSize(3, 8000)};
  const uint64_t largest = PictureBytes(C2DSize(8000, 3));
  const uint64_t bound = uint64_t{CScratchPictures::kPictures} * CScratchPictures::kGrowth * largest;
  int made = 0;
  uint64_t asked = 0;
  for (int round = 0; round < 3; ++round) {
    for (const C2DSize& part : parts) {
      asked = std::max(asked, PictureBytes(part));
      CScratchLease lease(budget, part);
      const C2DSize held = lease.GetPicture().GetSize();
      EXPECT_GE(held.width, part.width);
      EXPECT_GE(held.height, part.height);
      EXPECT_LE(PictureBytes(held), CScratchPictures::kGrowth * asked);
      EXPECT_LE(budget->GetScratch(), bound);
    }
    if (round == 0) made = pool.GetMade();
    EXPECT_EQ(pool.GetMade(), made) << "round " << round;
  }
  // The wide pictures grew into the wider part, the tall ones into the
  // taller: two pictures.
  EXPECT_EQ(budget->GetScratch(), 2 * largest);

  // With every place used and no picture that holds or may grow to a part,
  // the picture leased least recently makes way for one of the part.
  for (const C2DSize& part : {C2DSize(100, 10), C2DSize(10, 100)}) CScratchLease lease(budget, part);
  const int full = pool.GetMade();
  EXPECT_EQ(budget->GetScratch(), 2 * largest + 2 * PictureBytes(C2DSize(100, 10)));
  {
    CScratchLease square(budget, C2DSize(30, 30));
    EXPECT_EQ(square.GetPicture().GetSize(), C2DSize(30, 30));
  }
  EXPECT_EQ(pool.GetMade(), full + 1);
  EXPECT_EQ(budget->GetScratch(), largest + 2 * PictureBytes(C2DSize(100, 10)) + PictureBytes(C2DSize(30, 30)));
  // The tall picture stayed: the tall part makes nothing.
  { CScratchLease tall(budget, C2DSize(3, 8000)); }
  EXPECT_EQ(pool.GetMade(), full + 1);
}

TEST(PictureBudget, PictureBytesFollowPaddedRows) {
  EXPECT_EQ(PictureBytes(C2DSize(3, 2), 32), 24u);
  EXPECT_EQ(PictureBytes(C2DSize(3, 2), 1), 8u);
  EXPECT_EQ(PictureBytes(C2DSize(0, 5)), 0u);
  EXPECT_EQ(PictureBytes(C2DSize(-1, 5)), 0u);
  EXPECT_EQ(PictureBytes(C2DSize(32767, 32767)), uint64_t{32767} * 32767 * 4);
}

}  // namespace
