/*
 * Checks the defaults of the layout options, when their changed event fires, and what a copy
 * carries over. Each listener is attached to a fresh or already prepared object, so the log holds
 * only the changes under test.
 */
#include "gui/layout/LayoutOptions.h"

#include "tests/support/CaptureEventLog.h"

#include <gtest/gtest.h>

#include <functional>

using Pollux::Layout::CLayoutOptions;
using Pollux::Testing::CEventLog;
using Pollux::Testing::CLogListener;

TEST(LayoutOptions, FreshOptionsCentreWithoutPositionRelativeSizeOrFlex) {
  const CLayoutOptions options;
  EXPECT_EQ(options.GetHAlign(), 1);
  EXPECT_EQ(options.GetVAlign(), 1);
  EXPECT_EQ(options.GetHPosition(), 0);
  EXPECT_EQ(options.GetVPosition(), 0);
  EXPECT_FALSE(options.IsHPositionSet());
  EXPECT_FALSE(options.IsVPositionSet());
  // A negative relative size stands for none, which leaves 0 usable as a real value.
  EXPECT_LT(options.GetRelativeWidth(), 0.0f);
  EXPECT_LT(options.GetRelativeHeight(), 0.0f);
  EXPECT_EQ(options.GetFlex(), 0.0f);
}

TEST(LayoutOptions, EverySetterNotifiesOnlyARealChange) {
  struct Case {
    const char* name;
    std::function<void(CLayoutOptions&)> set;
  };
  // Every value here differs from its default, even the relative height of 0, as the default is
  // negative. The first call must therefore notify, and the identical second one must not.
  const Case cases[] = {
      {"v align", [](CLayoutOptions& o) { o.SetVAlign(2); }},
      {"h align", [](CLayoutOptions& o) { o.SetHAlign(0); }},
      {"h position", [](CLayoutOptions& o) { o.SetHPosition(12); }},
      {"v position", [](CLayoutOptions& o) { o.SetVPosition(-3); }},
      {"relative width", [](CLayoutOptions& o) { o.SetRelativeWidth(0.25f); }},
      {"relative height", [](CLayoutOptions& o) { o.SetRelativeHeight(0.0f); }},
      {"flex", [](CLayoutOptions& o) { o.SetFlex(1.5f); }},
  };
  for (const Case& c : cases) {
    CLayoutOptions options;
    CEventLog log;
    CLogListener listener(log, options.GetChangedEvent(), "changed");
    c.set(options);
    c.set(options);
    EXPECT_EQ(log.entries.size(), 1u) << c.name;
  }
}

TEST(LayoutOptions, SettingAPositionEqualToTheDefaultStillNotifiesAndMarksItSet) {
  CLayoutOptions options;
  CEventLog log;
  CLogListener listener(log, options.GetChangedEvent(), "changed");

  // The value stays 0 but the position becomes set, which counts as a change. Repeating it changes
  // nothing, and the vertical position then adds the second event.
  options.SetHPosition(0);
  EXPECT_TRUE(options.IsHPositionSet());
  EXPECT_FALSE(options.IsVPositionSet());
  options.SetHPosition(0);
  options.SetVPosition(0);

  EXPECT_EQ(log.entries.size(), 2u);
  EXPECT_TRUE(options.IsVPositionSet());
}

TEST(LayoutOptions, ACopyTakesTheValuesButNotTheListeners) {
  CLayoutOptions original;
  // These values are set before the listener is attached, so they leave no entries in the log.
  original.SetHAlign(2);
  original.SetVPosition(7);
  original.SetRelativeWidth(0.5f);
  original.SetFlex(3.0f);
  CEventLog log;
  CLogListener listener(log, original.GetChangedEvent(), "original");

  CLayoutOptions copy(original);
  // Changing the copy must reach neither the original's listener nor its vertical alignment, which
  // stays 1.
  copy.SetVAlign(0);

  EXPECT_EQ(copy.GetHAlign(), 2);
  EXPECT_EQ(copy.GetVPosition(), 7);
  EXPECT_TRUE(copy.IsVPositionSet());
  EXPECT_FALSE(copy.IsHPositionSet());
  EXPECT_EQ(copy.GetRelativeWidth(), 0.5f);
  EXPECT_EQ(copy.GetFlex(), 3.0f);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_EQ(original.GetVAlign(), 1);
}
