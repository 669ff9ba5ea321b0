// The string viewer (relayed changes, text read at every call, connection
// telling of a change only for a different text) and the string control
// (typed text handed to the string, its own gesture passed on once per
// transition and carried across a reconnection or ended by destruction).
#include "datamodel/controls/StringViewer.h"

#include <gtest/gtest.h>

#include <memory>

#include "datamodel/capture/CaptureString.h"
#include "tests/support/CaptureEventLog.h"

namespace {

using namespace Pollux;
using DataModel::Controls::CStringControl;
using DataModel::Controls::CStringViewer;
using Testing::CCaptureEventLog;

// A string that counts every Capture and Release call it gets.
class CCountingString : public DataModel::Objects::CCaptureString {
 public:
  explicit CCountingString(const char* text = nullptr) { AssignValue(text); }
  void Capture() override {
    ++captures;
    CCaptureString::Capture();
  }
  void Release() override {
    ++releases;
    CCaptureString::Release();
  }
  int ListenerCount() const {
    return dynamic_cast<Core::CEventProvider&>(GetValueChangedEvent()).GetListenerCount();
  }
  int captures = 0;
  int releases = 0;
};

TEST(StringViewer, ConnectingTellsOfAChangeOnlyForADifferentText) {
  CCountingString first("Preset 1"), same("Preset 1"), other("Preset 2"), empty;
  CStringViewer viewer(first);
  EXPECT_EQ(first.ListenerCount(), 1);
  CCaptureEventLog log(viewer);

  viewer.Connect(&same);
  EXPECT_EQ(log.Changed(), 0);
  viewer.Connect(&other);
  EXPECT_EQ(log.Changed(), 1);
  EXPECT_STREQ(viewer.GetValue(), "Preset 2");
  viewer.Connect(&other);  // again: listens once, nothing to tell
  EXPECT_EQ(other.ListenerCount(), 1);
  EXPECT_EQ(log.Changed(), 1);
  viewer.Connect(nullptr);
  EXPECT_EQ(&viewer.GetString(), &other);
  EXPECT_EQ(first.ListenerCount() + same.ListenerCount(), 0);

  // Only the connected string is relayed.
  first.SetValue("x");
  EXPECT_EQ(log.Changed(), 1);
  other.SetValue("Preset 3");
  EXPECT_EQ(log.Changed(), 2);
  viewer.Connect(&empty);
  EXPECT_EQ(log.Changed(), 3);
  EXPECT_EQ(log.Captured() + log.Released(), 0);
}

TEST(StringViewer, ReadsTheStringsTextAndDescriptionOfTheMoment) {
  CCountingString string("before");
  string.GetStringInfo().SetName("preset.name");
  CStringViewer viewer(string);
  string.AssignValue("after");  // no event yet
  EXPECT_STREQ(viewer.GetValue(), "after");
  EXPECT_EQ(&viewer.GetInfo(), &string.GetInfo());
  EXPECT_FALSE(viewer.IsCaptured());
  // The string's own gesture is not the viewer's.
  string.Capture();
  EXPECT_FALSE(viewer.IsCaptured());
}

TEST(StringViewer, DestructionStopsListening) {
  CCountingString string("a");
  { CStringViewer viewer(string); }
  EXPECT_EQ(string.ListenerCount(), 0);
  string.SetValue("b");  // reaches nobody
}

TEST(StringControl, FramesOneGestureOnTheStringAndHandsItTheText) {
  CCountingString string("old");
  CStringControl control(string);
  CCaptureEventLog log(control);

  control.Capture();
  control.Capture();
  EXPECT_TRUE(control.IsCaptured());
  control.SetValue("typed");
  control.Release();
  control.Release();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"captured", "changed", "released"}));
  EXPECT_EQ(string.captures, 1);
  EXPECT_EQ(string.releases, 1);
  EXPECT_STREQ(string.GetValue(), "typed");
  EXPECT_STREQ(control.GetValue(), "typed");
  // The string keeps what it likes: the same text again changes nothing.
  control.SetValue("typed");
  EXPECT_EQ(log.Changed(), 1);
}

TEST(StringControl, EditsTheConnectedWritableStringAndCarriesTheGestureOver) {
  CCountingString first("one"), second("two");
  CStringControl control(first);
  control.Capture();
  control.Connect(&second);
  EXPECT_EQ(&control.GetControlledString(), &second);
  EXPECT_EQ(first.releases, 1);
  EXPECT_EQ(second.captures, 1);
  control.SetValue("typed");
  EXPECT_STREQ(second.GetValue(), "typed");
  EXPECT_STREQ(first.GetValue(), "one");
  // A read-only string cannot be edited: ignored.
  DataModel::Objects::CConstCaptureString readOnly("fixed");
  control.Connect(static_cast<DataModel::IConstCaptureString*>(&readOnly));
  EXPECT_EQ(&control.GetString(), &second);
  control.Release();
  EXPECT_EQ(second.releases, 1);
}

TEST(StringControl, DestroyedMidGestureReleasesTheString) {
  CCountingString string("a");
  {
    CStringControl control(string);
    control.Capture();
  }
  EXPECT_EQ(string.captures, 1);
  EXPECT_EQ(string.releases, 1);
  EXPECT_FALSE(string.IsCaptured());
  EXPECT_EQ(string.ListenerCount(), 0);
}

}  // namespace
