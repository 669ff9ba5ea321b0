/*
 * Checks the text shown for a parameter and the control that lets a user type a new value. The
 * viewer formats the value through a template and a number format and notifies only when the
 * resulting text differs, following the parameter's value, its description and the formatter's
 * settings. The control adds the way back: typed text is read as a value, limited to the range,
 * written and shown again in formatted form. Connecting moves the listeners to the new parameter,
 * and for the control an open gesture moves along with them.
 */
#include "datamodel/controls/ParamTextViewer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dsp/valuetext/EnumToText.h"
#include "tests/datamodel/support/ControlFakes.h"
#include "tests/support/CaptureEventLog.h"

namespace {

using namespace Pollux;
using DataModel::Controls::CParamTextControl;
using DataModel::Controls::CParamTextViewer;
using DataModel::Objects::CCaptureParam;
using Testing::CCountingParam;
using Testing::CEventLog;
using Testing::CLogListener;

// The texts a viewer shows, one per notification.
class CTextLog : public Core::ICommand {
 public:
  // The log adds itself to the viewer here and removes itself in its destructor, so it has to be
  // destroyed before the viewer.
  explicit CTextLog(DataModel::Controls::CBaseParamTextViewer& viewer) : m_viewer(viewer) {
    m_viewer.GetValueChangedEvent().AppendListener(*this);
  }
  ~CTextLog() override { m_viewer.GetValueChangedEvent().RemoveListener(*this); }
  // Stores a copy as std::string, so later changes of the viewer's text do not alter earlier
  // entries.
  void Execute() override { texts.push_back(m_viewer.GetValue()); }
  std::vector<std::string> texts;

 private:
  DataModel::Controls::CBaseParamTextViewer& m_viewer;
};

int ListenerCount(Core::IEventProvider& event) { return dynamic_cast<Core::CEventProvider&>(event).GetListenerCount(); }

// The default text is the value with two decimals, a space and the unit. Without a unit the space
// is kept, as the second viewer shows.
TEST(ParamTextViewer, ShowsTheParametersOwnTextAndUnitByDefault) {
  CCountingParam delay(2, 0, 300, 250);
  delay.GetParamInfo().SetUnit("ms");
  CParamTextViewer viewer(delay);
  EXPECT_STREQ(viewer.GetValue(), "250.00 ms");
  EXPECT_EQ(&viewer.GetParam(), &delay);

  CCountingParam noUnit(2, 0, 1, 0.5);
  CParamTextViewer bare(noUnit);
  EXPECT_STREQ(bare.GetValue(), "0.50 ");  // the space stays
}

// Until a format is set, the type decides it: one decimal for type 2, none for types 0, 1 and 3. A
// format set before connecting survives the connection, so a whole 3 reads 3.00.
TEST(ParamTextViewer, TheNumberFormatFollowsTheTypeUntilTheSkinSetsOne) {
  struct SCase {
    int type;
    const char* format;  // set on the formatter before connecting, or null
    const char* expected;
  } const cases[] = {
      {1, nullptr, "3"}, {0, nullptr, "1"}, {3, nullptr, "1"}, {2, nullptr, "3.0"}, {1, "%.2f", "3.00"},
  };
  for (const SCase& c : cases) {
    // Types 1 and 2 get the range 0..4 with the value 3, the other two 0..1 with the value 1, so
    // the value lies inside the range in each case.
    CCountingParam param(c.type, 0, c.type == 1 || c.type == 2 ? 4 : 1, c.type == 1 || c.type == 2 ? 3 : 1);
    CCaptureParam placeholder;  // the skin model's real-valued stand-in
    CParamTextViewer viewer(placeholder);
    viewer.GetFormatter().SetTextTemplate("{value}");
    if (c.format) viewer.GetFormatter().SetFormat(c.format);
    // The placeholder's format must not be mistaken for one set by the skin, or a whole number
    // would still read 3.0 after this.
    viewer.Connect(&param);
    EXPECT_STREQ(viewer.GetValue(), c.expected) << "type " << c.type;
  }
  // Built on an integer parameter: whole numbers from the start.
  CCountingParam integer(1, 0, 4, 3);
  CParamTextViewer viewer(integer);
  viewer.GetFormatter().SetTextTemplate("{value}");
  EXPECT_STREQ(viewer.GetValue(), "3");
  // A description that changes its type takes the type's format too.
  integer.GetParamInfo().SetType(2);
  EXPECT_STREQ(viewer.GetValue(), "3.0");
  // The explicit way keeps a format equal to the type's own.
  ASSERT_TRUE(viewer.SetNumberFormat("%.1f"));
  // The values are doubles, which %d does not take, so the format is refused and the earlier one
  // stays.
  EXPECT_FALSE(viewer.SetNumberFormat("%d"));
  integer.GetParamInfo().SetType(1);
  EXPECT_STREQ(viewer.GetValue(), "3.0");
}

TEST(ParamTextViewer, NotifiesOnlyWhenTheTextReadsDifferently) {
  CCountingParam param(2, 0, 10, 1);
  CParamTextViewer viewer(param);
  viewer.GetFormatter().SetTextTemplate("{value}");
  CTextLog log(viewer);
  // The values run from 1.0004 to 1.04, and with one decimal they all read 1.0, so a hundred value
  // changes give no notification.
  for (int i = 1; i <= 100; ++i) param.SetValue(1.0 + i * 0.0004);  // all within 1.0 .. 1.04
  EXPECT_TRUE(log.texts.empty());
  param.SetValue(2);
  viewer.GetFormatter().SetTextTemplate("{value}");  // unchanged setting
  // Neither setting the same template again nor asking for an update may notify while the text
  // stays the same, so the log holds just the change to 2.
  viewer.Update();
  EXPECT_EQ(log.texts, (std::vector<std::string>{"2.0"}));
}

TEST(ParamTextViewer, FollowsTheRangeAndTheFormatterSettings) {
  CCountingParam param(2, -1, 1, 0);
  CParamTextViewer viewer(param);
  viewer.GetFormatter().SetTextTemplate("{min}..{max}");
  EXPECT_STREQ(viewer.GetValue(), "-1.0..1.0");
  CTextLog log(viewer);
  // Each of the three changes alters the text once, and the log shows the step in between,
  // -1.0..5.0, where only the maximum has moved.
  param.GetParamInfo().SetMax(5);
  param.GetParamInfo().SetMin(-5);
  viewer.GetFormatter().SetFormat("%.2f");
  EXPECT_EQ(log.texts, (std::vector<std::string>{"-1.0..5.0", "-5.0..5.0", "-5.00..5.00"}));
  // Another formatter on the description is copied as well.
  param.GetParamInfo().SetValueToText(new DataModel::Objects::CEnumToText("Off;Half;On", 0), true);
  // The template now asks for the description's own text, where the value 0 reads Off.
  viewer.GetFormatter().SetTextTemplate("{text_value}");
  EXPECT_STREQ(viewer.GetValue(), "Off");
}

TEST(ParamTextViewer, CaptureIsTheParametersAndConnectionMovesEveryListener) {
  CCountingParam first(2, 0, 10, 1);
  CCountingParam second(2, 0, 10, 2);
  // Held by pointer so that the viewer can be destroyed in mid-test and the second parameter's
  // listeners counted afterwards.
  auto viewer = std::make_unique<CParamTextViewer>(first);
  {
    // The inner scope ends the listeners and their log before the viewer they are attached to is
    // destroyed.
    CEventLog log;
    CLogListener captured(log, viewer->GetCapturedEvent(), "captured");
    CLogListener released(log, viewer->GetReleasedEvent(), "released");
    first.Capture();
    EXPECT_TRUE(viewer->IsCaptured());
    first.Release();
    // The first parameter is left captured. The second is not, so the move itself has to raise the
    // last released event in the log.
    first.Capture();

    Core::TIConnect<DataModel::IConstCaptureParam>& connect = *viewer;
    connect.Connect(&second);
    connect.Connect(nullptr);
    EXPECT_STREQ(viewer->GetValue(), "2.00 ");
    EXPECT_FALSE(viewer->IsCaptured());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"captured", "released", "captured", "released"}));
  }
  // The sum covers the three parameter events and the description, so a single zero proves that
  // none of the four kept a listener.
  EXPECT_EQ(ListenerCount(first.GetValueChangedEvent()) + ListenerCount(first.GetCapturedEvent()) +
                ListenerCount(first.GetReleasedEvent()) + ListenerCount(first.GetInfo().GetChangedEventProvider()),
            0);
  // Changes to the old parameter's value and range must not reach the text.
  first.SetValue(7);
  first.GetParamInfo().SetMax(20);
  EXPECT_STREQ(viewer->GetValue(), "2.00 ");

  viewer.reset();
  EXPECT_EQ(ListenerCount(second.GetValueChangedEvent()) + ListenerCount(second.GetCapturedEvent()) +
                ListenerCount(second.GetReleasedEvent()) + ListenerCount(second.GetInfo().GetChangedEventProvider()),
            0);
}

// Out of range numbers are limited, so 12 becomes 10 and -3 becomes 0. Text that is no number
// keeps the old value, and so do nan and the infinities, which are not limited to an end of the
// range. Type 0 reads words such as false and yes, and an unknown word leaves its 1 in place.
TEST(ParamTextControl, TypedTextIsLimitedToTheRangeAndShownFormatted) {
  struct SCase {
    int type;
    const char* typed;
    double expected;
    int notifications;
  } const cases[] = {
      {2, "12", 10, 2},  {2, "-3", 0, 2}, {2, "7.25", 7.25, 2}, {2, "loud", 5, 2}, {2, "nan", 5, 2},   {2, "inf", 5, 2},
      {2, "-inf", 5, 2}, {1, "x", 5, 2},  {0, "false", 0, 2},   {0, "yes", 1, 2},  {0, "maybe", 1, 2},
  };
  for (const SCase& c : cases) {
    CCountingParam param(c.type, 0, c.type == 0 ? 1 : 10, c.type == 0 ? 1 : 5);
    CParamTextControl control(param);
    control.GetFormatter().SetTextTemplate("{value}");
    const std::string before = control.GetValue();
    CTextLog log(control);
    control.SetValue(c.typed);
    EXPECT_EQ(param.GetValue(), c.expected) << c.typed;
    // Has to stop the test on a mismatch, because calling back() on an empty vector is undefined.
    ASSERT_EQ(static_cast<int>(log.texts.size()), c.notifications) << c.typed;
    char expected[32];
    // Formatted with the C library rather than written out: 7.25 lies exactly halfway between 7.2
    // and 7.3, and this way the test does not depend on how that tie is rounded.
    snprintf(expected, sizeof(expected), c.type == 2 ? "%.1f" : "%.0f", c.expected);
    EXPECT_EQ(log.texts.back(), expected) << c.typed;
    EXPECT_STREQ(control.GetValue(), expected) << c.typed;
    // Without a write the text still changes twice, first to what was typed and then back to the
    // old value, for example loud and then 5.0. Otherwise the rejected text would stay on display.
    if (param.written.empty()) {
      EXPECT_EQ(log.texts.front(), c.typed);  // shown as typed first
    }
  }
}

// The control has no gesture apart from the parameter's: capturing it captures the parameter, and
// both end together.
TEST(ParamTextControl, TheGestureAndTheConnectionAreTheParametersOwn) {
  CCountingParam first(2, 0, 10, 1);
  CCountingParam second(2, 0, 100, 50);
  CParamTextControl control(first);
  control.Capture();
  EXPECT_TRUE(first.IsCaptured());
  EXPECT_TRUE(control.IsCaptured());
  control.Release();
  EXPECT_FALSE(control.IsCaptured());
  EXPECT_EQ(first.captures, 1);
  EXPECT_EQ(first.releases, 1);

  Core::TIConnect<DataModel::ICaptureParam>& connect = control;
  connect.Connect(&second);
  EXPECT_EQ(&control.GetControlledParam(), &second);
  EXPECT_EQ(&control.GetParam(), &second);
  control.SetValue("60");
  EXPECT_EQ(second.GetValue(), 60);
  EXPECT_EQ(first.GetValue(), 1);

  // A read-only parameter cannot be edited: the control stays where it is.
  Testing::CCountingParam* none = nullptr;
  // The cast selects the overload for read-only parameters, which has to accept a null pointer
  // too.
  control.Connect(static_cast<DataModel::IConstCaptureParam*>(none));
  // Implements only the reading side. Its three events share one provider, so a single count shows
  // whether the control attached to any of them.
  class CReadOnly : public DataModel::IConstCaptureParam {
   public:
    const DataModel::Objects::IConstParamInfo& GetInfo() const override { return info; }
    DataModel::Objects::IConstParamInfo& GetInfo() override { return info; }
    double GetValue() const override { return 0; }
    Core::IEventProvider& GetValueChangedEvent() const override { return event; }
    Core::IEventProvider& GetCapturedEvent() const override { return event; }
    Core::IEventProvider& GetReleasedEvent() const override { return event; }
    bool IsCaptured() const override { return false; }
    DataModel::Objects::CParamInfo info;
    // Mutable because the const getters hand out a non-const reference to it.
    mutable Core::CEventProvider event;
  } readOnly;
  control.Connect(static_cast<DataModel::IConstCaptureParam*>(&readOnly));
  // The refusal must leave the old parameter connected and must not attach to the new one first.
  EXPECT_EQ(&control.GetParam(), &second);
  EXPECT_EQ(ListenerCount(readOnly.event), 0);
}

// An edit box whose typed value removes the box (it sets the count of the
// collection item it sits in) is connected to a placeholder between the
// capture and the release of its gesture: the gesture still ends on the
// parameter it began on, and none stays captured.
TEST(ParamTextControl, AGestureEndsOnTheParameterItBeganOnWhateverConnectsMeanwhile) {
  CCountingParam count(1, 0, 4, 2);
  CCountingParam placeholder(2, 0, 1, 0);
  CEventLog log;
  {
    CParamTextControl control(count);
    CLogListener captured(log, control.GetCapturedEvent(), "captured");
    CLogListener released(log, control.GetReleasedEvent(), "released");
    control.Capture();
    control.SetValue("0");
    // The move releases the first parameter and captures the second, while the control itself
    // stays captured and raises no event of its own.
    control.Connect(&placeholder);
    EXPECT_FALSE(count.IsCaptured());
    EXPECT_TRUE(placeholder.IsCaptured());
    EXPECT_TRUE(control.IsCaptured());
    control.Release();
    EXPECT_FALSE(placeholder.IsCaptured());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"captured", "released"})) << "no blink on the move";

    // Destroyed mid-gesture, it releases what it holds.
    control.Capture();
    control.Capture();
  }
  EXPECT_EQ(count.captures, count.releases);
  // One capture came from the move and two from the calls above. Of the releases, one was explicit
  // and two came from the destructor.
  EXPECT_EQ(placeholder.captures, 3);
  EXPECT_EQ(placeholder.releases, 3);
  EXPECT_FALSE(placeholder.IsCaptured());
}

}  // namespace
