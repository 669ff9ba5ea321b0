/*
 * Follows a cached picture through its use count and its handle. The first test asks a manager
 * twice for one id, then releases twice, and the picture leaves the manager with the second
 * release. The second test uses a picture without a manager and lets a load fail. Both compare the
 * number of live blocks with a count taken near the start.
 */
#include "host/views/leaf/CachedPicture.h"

#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class CachedPictures : public ViewFixture {};

}  // namespace

TEST_F(CachedPictures, UsersOfOnePictureShareItUntilTheLastLetsGo) {
  UseResources({PictureResource(128)});
  // Counted once the resources are set up, so whatever blocks that step leaves belong to the
  // baseline.
  const int blocks = HostTestDriver::LiveBlockCount();
  CCachedPictureManager manager;
  EXPECT_EQ(manager.GetCount(), 0);
  CCachedPicture* first = manager.GetPicture(128);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetId(), -1);  // found by its id only once loaded
  first->Load(128);
  EXPECT_EQ(first->GetId(), 128);
  EXPECT_NE(first->GetHandle(), nullptr);
  CCachedPicture* second = manager.GetPicture(128);
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->GetUseCount(), 2);
  EXPECT_EQ(manager.GetCount(), 1);

  // Both pointers are the same object, so the uses go from 2 to 1 here and to 0 at the release of
  // second. After that neither pointer may be used.
  manager.ReleasePicture(first);
  EXPECT_EQ(manager.FindPicture(128), first);
  EXPECT_EQ(first->GetUseCount(), 1);
  CCachedPicture stranger;
  manager.ReleasePicture(&stranger);  // not the manager's: ignored
  manager.ReleasePicture(second);
  EXPECT_EQ(manager.GetCount(), 0);
  EXPECT_EQ(manager.FindPicture(128), nullptr);
  EXPECT_EQ(HostTestDriver::LiveBlockCount(), blocks);  // the picture's handle went with it
}

TEST_F(CachedPictures, AMissingPictureLeavesNothingToDraw) {
  UseResources({PictureResource(128)});
  const int blocks = HostTestDriver::LiveBlockCount();
  CCachedPicture picture;
  picture.Load(128);
  picture.Load(129);  // the old handle goes first
  EXPECT_EQ(picture.GetId(), -1);
  EXPECT_EQ(picture.GetHandle(), nullptr);
  EXPECT_EQ(HostTestDriver::LiveBlockCount(), blocks);
  EXPECT_EQ(picture.RemoveUse(), 0);  // never below 0
  EXPECT_EQ(picture.GetUseCount(), 0);

  // Draw takes only a frame, so the port has to be made current first.
  DigiExt::SetPort()(port_);
  HostTestDriver::ClearDrawingCalls();
  const Rect frame = R(0, 0, 32, 32);
  picture.Draw(&frame);
  EXPECT_THAT(Calls("picture"), IsEmpty());
  picture.Load(128);
  picture.Draw(&frame);
  EXPECT_THAT(Calls("picture"), ElementsAre("picture PICT 128 0,0,32,32"));
}
