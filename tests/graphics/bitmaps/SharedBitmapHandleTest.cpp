/*
 * Follows a shared bitmap record through its life and compares GDI object counts before and after.
 * A new record has one holder; AddHolder and Release move the count and raise the holder event,
 * and the release by the last holder deletes the bitmap together with the record. A null bitmap or
 * one taken out with Detach is left alone.
 */
#include "graphics/bitmaps/SharedBitmapHandle.h"

#include "core/events/Command.h"
#include "testdriver/Gdi.h"
#include "tests/graphics/support/DibTestSupport.h"

#include <gtest/gtest.h>

using Pollux::Graphics::CSharedBitmapHandle;
using Win32TestDriver::CountGdiObjects;
using Win32TestDriver::GdiObjectKind;

namespace {

HBITMAP MakeBitmap() { return GraphicsTest::MakeDib(2, 2, 32); }

struct CCounter {
  void Count() { ++calls; }
  int calls = 0;
};

}  // namespace

TEST(SharedBitmapHandle, TheLastHolderDeletesTheBitmapAndEveryChangeNotifiesOnce) {
  const int before = CountGdiObjects(GdiObjectKind::Bitmap);
  // Create already counts its caller as a holder, so Release is due once more than AddHolder.
  CSharedBitmapHandle* record = CSharedBitmapHandle::Create(MakeBitmap());
  ASSERT_NE(record->GetHandle(), nullptr);
  EXPECT_EQ(record->GetHolderCount(), 1);
  CCounter counter;
  Pollux::Core::TCommand<CCounter> listener(&counter, &CCounter::Count);
  record->GetHolderEvent().AddListener(listener);
  record->AddHolder();
  record->AddHolder();
  EXPECT_EQ(record->GetHolderCount(), 3);
  EXPECT_EQ(counter.calls, 2);
  record->Release();
  record->Release();
  EXPECT_EQ(counter.calls, 4);
  EXPECT_EQ(CountGdiObjects(GdiObjectKind::Bitmap), before + 1);
  record->Release();  // the last holder: the bitmap and the record go
  // The final release notifies as well (2 + 3 = 5), so the counter and listener must outlive the
  // record.
  EXPECT_EQ(counter.calls, 5);
  EXPECT_EQ(CountGdiObjects(GdiObjectKind::Bitmap), before);
}

TEST(SharedBitmapHandle, ANullOrDetachedBitmapIsNeverDeleted) {
  const int before = CountGdiObjects();
  CSharedBitmapHandle* empty = CSharedBitmapHandle::Create(nullptr);
  EXPECT_EQ(empty->GetHolderCount(), 1);
  empty->Release();
  EXPECT_EQ(CountGdiObjects(), before);

  HBITMAP bitmap = MakeBitmap();
  CSharedBitmapHandle* record = CSharedBitmapHandle::Create(bitmap);
  EXPECT_EQ(record->Detach(), bitmap);
  EXPECT_EQ(record->GetHandle(), nullptr);
  record->Release();
  // With a null buffer GetObjectA returns the size the description needs, which it can do only for
  // a live handle.
  EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));  // still a bitmap
  EXPECT_TRUE(DeleteObject(bitmap));
}
