/*
 * Walks one icon view through loading, reloading and clearing its icon, with an update after the
 * first load and another after the clearing. The counts of resource file opens and live blocks
 * show when an icon is read and that each one is given back.
 */
#include "host/views/leaf/IconView.h"

#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class IconViews : public ViewFixture {};

}  // namespace

TEST_F(IconViews, TheIconIsPlottedInTheFrameOverWhateverIsBehindIt) {
  UseResources({IconResource(128)});
  const int blocks = HostTestDriver::LiveBlockCount();
  {
    // The view has a scope of its own so that its destructor has run before the blocks are counted
    // again.
    CIconView view;
    view.SetSize(R(4, 4, 36, 36));
    view.SetPort(port_);
    view.SetIconId(128);
    const int opens = HostTestDriver::ResourceFileOpens();
    Handle icon = view.GetIcon();
    ASSERT_NE(icon, nullptr);
    view.SetIconId(128);  // the same id: nothing is read again
    EXPECT_EQ(view.GetIcon(), icon);
    EXPECT_EQ(HostTestDriver::ResourceFileOpens(), opens);

    HostTestDriver::ClearDrawingCalls();
    view.Update(nullptr);
    EXPECT_THAT(Calls("icon"), ElementsAre("icon ICON 128 4,4,36,36"));
    EXPECT_THAT(Calls("erase"), IsEmpty());

    view.SetIconId(129);  // no such icon
    EXPECT_EQ(view.GetIconId(), 129);
    EXPECT_EQ(view.GetIcon(), nullptr);
    // Gives the view an icon again, so that the -1 that follows has one to drop.
    view.SetIconId(128);
    view.SetIconId(-1);
    EXPECT_EQ(view.GetIcon(), nullptr);
    HostTestDriver::ClearDrawingCalls();
    view.Update(nullptr);
    EXPECT_THAT(Calls("icon"), IsEmpty());
    // The view is destroyed while it holds an icon, so the last count covers the destructor too.
    view.SetIconId(128);
  }
  EXPECT_EQ(HostTestDriver::LiveBlockCount(), blocks);  // every icon read was given back
}
