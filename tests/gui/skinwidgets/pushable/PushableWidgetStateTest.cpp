// The look of a clickable widget: disabled over pushed over mouse over over
// focused, following the light widget's state and the pushed flag, and told
// only when it changes.
#include "gui/skinwidgets/pushable/PushableWidgetState.h"

#include "gui/events/Win32Events.h"
#include "gui/events/Win32NativeEvent.h"
#include "tests/gui/lightwidgets/support/LightWidgetTestSupport.h"

#include <memory>
#include <vector>

namespace {

using namespace LightWidgetTest;
using Pollux::DataModel::GUIWidgets::CPushableWidgetState;
namespace PushableWidget = Pollux::DataModel::GUIWidgets::PushableWidget;

// Every look the state announces.
class CLookRecorder : public Pollux::Core::ICommand {
 public:
  explicit CLookRecorder(CPushableWidgetState& state) : m_state(state) {
    m_state.GetValueChangedEvent().AppendListener(*this);
  }
  ~CLookRecorder() override { m_state.GetValueChangedEvent().RemoveListener(*this); }
  void Execute() override { looks.push_back(m_state.GetValue()); }
  std::vector<int> looks;

 private:
  CPushableWidgetState& m_state;
};

class PushableWidgetStateTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    widget.reset(new CProbeWidget(C2DPoint(0, 0), C2DSize(40, 20)));
    widget->SetHost(host.get(), &manager);
  }
  void TearDown() override {
    widget.reset();
    HostFixture::TearDown();
  }
  void Enter() {
    Pollux::GUI::CWin32NativeEvent native(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    widget->GetMouseTarget()->OnMouseEnter(Pollux::GUI::CWin32MouseEvent(native));
  }
  void Leave() {
    Pollux::GUI::CWin32NativeEvent native(nullptr, WM_MOUSELEAVE, 0, 0);
    widget->GetMouseTarget()->OnMouseLeave(Pollux::GUI::Private::CEvent(native));
  }
  int VisualStateListeners() {
    return dynamic_cast<Pollux::Core::CEventProvider&>(widget->GetVisualStateEvent().GetValueChangedEvent())
        .GetListenerCount();
  }

  std::unique_ptr<CProbeWidget> widget;
};

TEST_F(PushableWidgetStateTest, DisabledOutranksPushedWhichOutranksMouseOverAndFocus) {
  CPushableWidgetState state(*widget);
  EXPECT_EQ(state.GetValue(), PushableWidget::kStateNormal);
  CLookRecorder recorder(state);

  widget->SetFocus(true);
  EXPECT_EQ(state.GetValue(), PushableWidget::kStateFocused);
  Enter();
  EXPECT_EQ(state.GetValue(), PushableWidget::kStateMouseOver);  // focused with the mouse over
  state.SetPushed(true);
  EXPECT_TRUE(state.IsPushed());
  EXPECT_EQ(state.GetValue(), PushableWidget::kStatePushed);
  Leave();
  widget->SetFocus(false);
  EXPECT_EQ(state.GetValue(), PushableWidget::kStatePushed);  // pushed whatever the mouse and focus
  widget->SetEnabled(false);
  EXPECT_EQ(state.GetValue(), PushableWidget::kStateDisabled);
  widget->SetEnabled(true);
  EXPECT_EQ(state.GetValue(), PushableWidget::kStatePushed);  // the flag was kept
  state.SetPushed(false);
  EXPECT_EQ(state.GetValue(), PushableWidget::kStateNormal);
  EXPECT_EQ(recorder.looks, (std::vector<int>{2, 3, 4, 0, 4, 1}));
}

TEST_F(PushableWidgetStateTest, TellsNobodyWhenTheLookStaysTheSame) {
  widget->SetEnabled(false);
  CPushableWidgetState state(*widget);
  EXPECT_EQ(state.GetValue(), PushableWidget::kStateDisabled);  // worked out at construction
  widget->SetEnabled(true);
  CLookRecorder recorder(state);
  state.SetPushed(true);
  state.SetPushed(true);
  for (int i = 0; i < 100; ++i) state.Update();
  Enter();  // the visual state changes, the look does not
  widget->SetFocus(true);
  EXPECT_EQ(recorder.looks, (std::vector<int>{4}));
}

TEST_F(PushableWidgetStateTest, LeavesNoListenerOnTheWidget) {
  const int before = VisualStateListeners();
  {
    CPushableWidgetState state(*widget);
    EXPECT_EQ(VisualStateListeners(), before + 1);
  }
  EXPECT_EQ(VisualStateListeners(), before);
  widget->SetEnabled(false);  // nothing listens to a state that went
}

}  // namespace
