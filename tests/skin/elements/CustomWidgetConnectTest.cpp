/*
 * Follows a custom widget through two connect steps against one model. The probe lets the widget
 * ask for objects before they exist and notes the ids it asks for; the link step then connects it
 * for real, lending it the factory's log and timers. FakeWidget keeps what it was handed so that
 * the test can read it back. The parse must register the wanted object before the link step can
 * succeed.
 */
#include <gtest/gtest.h>

#include "skin/actions/AppModelConnect.h"
#include "tests/skin/support/ModelFactoryHarness.h"

using namespace Pollux;
using namespace Pollux::AppEngine;
using Tests::CModelFactoryHarness;

namespace {

// Connects to the object named "needed" and asks its notifier to redraw.
class FakeWidget : public ICustomWidget {
 public:
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    // After the swap the parameter holds the previous log, which the caller needs to put back
    // later.
    std::swap(log, m_log);
    return log;
  }
  bool Connect(IAppGuiConnect& gui) override {
    logDuringConnect = m_log;
    if (IAppGuiNotifier* notifier = gui.GetNotifier()) notifier->InvalidateRect(1, 2, 3, 4);
    timers = gui.GetTimerProvider();
    return gui.GetObject("needed") != nullptr;
  }
  void Disconnect() override {}
  ICustomWidgetView* GetView() override { return nullptr; }
  bool IsInteractive() const override { return false; }

  Core::IMessageLog* m_log = nullptr;
  Core::IMessageLog* logDuringConnect = nullptr;
  System::ITimerProvider* timers = nullptr;
};

class FakeHost : public ICustomWidgetHost {
 public:
  ICustomWidget* GetCustomWidget() override { return widget; }
  // The sum shows that all four arguments arrived: 1 + 2 + 3 + 4 gives 10.
  void InvalidateRect(int x, int y, int width, int height) override { invalidated = x + y + width + height; }

  ICustomWidget* widget = nullptr;
  int invalidated = 0;
};

TEST(CustomWidgetConnectTest, PreParseRecordsAndLinkStepConnectsWithTheFactoryLog) {
  CModelFactoryHarness h;
  FakeWidget widget;
  FakeHost host;
  host.widget = &widget;

  CPreProGuiConnect probe(h.factory, &host);
  EXPECT_FALSE(widget.Connect(probe));
  EXPECT_TRUE(h.model.GetExposure().IsReferenced("needed"));
  EXPECT_EQ(10, host.invalidated);

  CCustomWidgetConnect link(h.factory, host);
  EXPECT_FALSE(link.Execute());  // nothing registered under "needed" yet
  ASSERT_TRUE(h.factory.ParseText("<MODEL><PARAM id='needed'/></MODEL>", false));
  EXPECT_TRUE(link.Execute());
  EXPECT_EQ(&h.log, widget.logDuringConnect);
  EXPECT_EQ(nullptr, widget.m_log);  // given back
  EXPECT_EQ(&h.timers, widget.timers);

  // The link was built while the host had a widget, so this shows that Execute asks the host
  // afresh.
  host.widget = nullptr;
  EXPECT_FALSE(link.Execute());
}

}  // namespace
