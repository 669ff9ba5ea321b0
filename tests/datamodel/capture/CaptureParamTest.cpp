/*
 * Checks the numeric parameter and the text value side by side, using counters attached to their
 * events. The parameter clamps what it is given and separates two events: one for each set and one
 * for a changed result. The text notifies on each set. Both share the capture behaviour, in which
 * repeated calls are silent.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/events/Command.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/capture/CaptureText.h"

using Pollux::DataModel::CCaptureText;
using Pollux::DataModel::Objects::CCaptureParam;

namespace {

class CCounter : public Pollux::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// Counts the events of a capture value.
struct CEvents {
  // A template lets the same counters attach to the parameter and to the text.
  template <class V>
  explicit CEvents(V& value) {
    value.GetValueChangedEvent().AddListener(changed);
    value.GetCapturedEvent().AddListener(captured);
    value.GetReleasedEvent().AddListener(released);
  }
  CCounter changed, captured, released;
};

}  // namespace

TEST(CaptureParam, ClampsToTheRangeAndNotifiesChangesOnly) {
  CCaptureParam param;
  CEvents events(param);
  CCounter set;
  param.GetValueSetEvent().AddListener(set);

  // 5 is clamped to 0, the value already held, so the set event fires and the changed event does
  // not.
  param.SetValue(5);  // range 0 to 0
  EXPECT_EQ(0.0, param.GetValue());
  EXPECT_EQ(0, events.changed.count);
  EXPECT_EQ(1, set.count);

  param.GetParamInfo().SetMin(-1);
  param.GetParamInfo().SetMax(1);
  param.SetValue(2);
  EXPECT_EQ(1.0, param.GetValue());
  // Both 2 and 3 clamp to 1, so only the first of them is a change.
  param.SetValue(3);
  EXPECT_EQ(1, events.changed.count);
  EXPECT_EQ(3, set.count);

  param.GetParamInfo().SetMin(5);  // minimum above maximum: the maximum wins
  param.SetValue(-3);
  EXPECT_EQ(1.0, param.GetValue());

  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN is unequal even to itself, so each of the two sets counts as a change and the total goes
  // from 1 to 3.
  param.SetValue(nan);
  param.SetValue(nan);
  EXPECT_EQ(3, events.changed.count);
  EXPECT_EQ(&param.GetInfo(), &static_cast<const CCaptureParam&>(param).GetInfo());
}

TEST(CaptureParam, CaptureFiresOncePerTransition) {
  CCaptureParam param;
  CCaptureText text;
  CEvents paramEvents(param), textEvents(text);
  for (Pollux::Core::ICapture* value :
       {static_cast<Pollux::Core::ICapture*>(&param), static_cast<Pollux::Core::ICapture*>(&text)}) {
    // Released before any capture, which must stay silent.
    value->Release();
    value->Capture();
    value->Capture();
    EXPECT_TRUE(value->IsCaptured());
    value->Release();
    EXPECT_FALSE(value->IsCaptured());
  }
  for (const CEvents* events : {&paramEvents, &textEvents}) {
    EXPECT_EQ(1, events->captured.count);
    EXPECT_EQ(1, events->released.count);
    EXPECT_EQ(0, events->changed.count);
  }
}

TEST(CaptureText, NotifiesEverySetAndIsNeverNull) {
  CCaptureText text(nullptr);
  CEvents events(text);
  EXPECT_STREQ("", text.GetValue());
  text.SetValue("abc");
  text.SetValue("abc");
  EXPECT_EQ(2, events.changed.count);
  EXPECT_STREQ("abc", text.GetValue());
  // The argument points into the text's own storage and must survive being replaced by itself.
  text.SetValue(text.GetValue());
  EXPECT_STREQ("abc", text.GetValue());
  text.SetValue(nullptr);
  EXPECT_STREQ("", text.GetValue());
  EXPECT_EQ(4, events.changed.count);
  EXPECT_STREQ("initial", CCaptureText("initial").GetValue());
}
