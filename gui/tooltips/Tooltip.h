#pragma once

// Tooltips: a text shown in a small pop-up while the mouse rests over a
// widget. Each tooltip is one system tooltip control ("tooltips_class32")
// whose only tool is the window of the widget it serves: a native widget,
// or the native widget that hosts a light widget. The tip's text follows an
// observable text value.
//
// The tooltip is created for the widget it serves through the parent's
// create operations (IChildCreate): CreateInWidget for a native widget,
// CreateInLightWidget for a light widget. Attaching makes the served widget
// mouse-sensitive. The tooltip relays the served widget's mouse moves to the
// control; a button press hides the tip until the release (or, with
// show-on-click, shows it at once), and leaving the widget hides it. A
// light widget's tip also hides when the mouse moves onto another light
// widget of the same host.
//
// The served widget may go before the tooltip: the tooltip then lets go of
// it and never touches it again. Colours and delays are sent to the control
// window, so they are lost when set before it exists. The text value is not
// owned and must outlive the tooltip. GUI thread only.

#include "core/events/Command.h"
#include "core/objects/Holder.h"
#include "core/objects/Value.h"
#include "datamodel/capture/CaptureText.h"
#include "graphics/color/RGBColor.h"
#include "gui/controls/ControlFont.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/widgets/NativeWidget.h"

namespace Pollux {
namespace GUI {
namespace Widgets {

class CTooltipBase : public CWidget {
 public:
  // balloon 1: the balloon style. The font starts as a copy of the default
  // font, not yet given to the control.
  CTooltipBase(const Core::TIConstValue<const char*>& text, int balloon);
  ~CTooltipBase() override;

  // Serves the native widget: the control is made for its window (an
  // existing one goes first) and its input is relayed. True when the control
  // window exists.
  bool Create(IWidget* tool) override;
  using CWidget::Create;
  // Serves the light widget through its host's window; false without host.
  bool CreateInLightWidget(ILightWidget& lightWidget) override;
  IWidgetEventsTarget* GetEventsTarget() override { return &m_eventsTarget; }

  // Holds a copy and gives it to the control (from its creation on).
  void SetFont(const Graphics::IFont& font);
  // The control's font: one of the same description, held by the tooltip.
  Graphics::IFont* GetFont();
  // Each needs the control window; without one it is lost.
  void SetBackgroundColor(const Graphics::CRGBColor& color);
  void SetTextColor(const Graphics::CRGBColor& color);
  // The initial delay and the reshow delay, in ms; negative restores the
  // control's defaults, above 32,767 ms is 32,767 ms.
  void SetDelay(int milliseconds);
  // How long a tip shows, in ms, limited as the delay.
  void SetShowTime(int milliseconds);
  void SetShowOnClick(bool showOnClick) { m_showOnClick = showOnClick; }
  bool IsShowOnClick() const { return m_showOnClick; }

  // Gives the control's tool the text.
  void UpdateTipText(const char* text);

  // The widget served (its window is the tool), or null.
  IWidgetBase* GetServedWidget() const { return m_served; }
  HWND GetToolWindow() const { return m_toolWindow; }

 private:
  // The control window's destruction lets go of the served widget.
  class CEventsTarget : public CWidgetEventsTarget {
   public:
    CEventsTarget(CTooltipBase& tooltip, IWidgetEventsTarget& defaultTarget)
        : CWidgetEventsTarget(&defaultTarget), m_tooltip(&tooltip) {}
    void OnDestroy(const IEvent& event) override {
      m_tooltip->LetGoOfServedWidget();
      CWidgetEventsTarget::OnDestroy(event);
    }

   private:
    CTooltipBase* m_tooltip;
  };

  // Makes the control window for the tool's window and registers the tool.
  bool CreateControl(IWidget& tool);
  // Starts serving: relays the widget's input and listens for its deletion.
  void Serve(IWidgetBase& widget, ILightWidget* lightWidget);
  // Stops listening to the served widget and forgets it.
  void LetGoOfServedWidget();
  void OnServedInput(const IEvent& event);
  void OnServedMouseOverChanged();
  void OnTextChanged();
  // TTM_ACTIVATE.
  void Activate(bool active);
  // TTM_RELAYEVENT of a mouse move over the tool window.
  void RelayMove();
  void SendDelay(WPARAM which, int milliseconds);

  Core::TArgCommand<CTooltipBase, const IEvent&> m_relayListener;
  Core::TCommand<CTooltipBase> m_mouseOverListener;
  Core::TCommand<CTooltipBase> m_deletedListener;
  HWND m_toolWindow = nullptr;
  const Core::TIConstValue<const char*>* m_text;
  int m_balloon;
  bool m_showOnClick = false;
  CControlFont m_font;
  bool m_fontSet = false;
  IWidgetBase* m_served = nullptr;
  ILightWidget* m_servedLight = nullptr;
  // The deleted event of the served widget, while listened to.
  Core::IEventProvider* m_servedDeleted = nullptr;
  Core::TCommand<CTooltipBase> m_textListener;
  CEventsTarget m_eventsTarget;
};

// A tooltip with a text of its own (empty at first).
class CTooltip : public Core::THolder<DataModel::CCaptureText>, public CTooltipBase {
 public:
  explicit CTooltip(bool balloon) : CTooltipBase(GetHeld(), balloon ? 1 : 0) {}

  // The tip shows the text from now on.
  void SetText(const char* text) { GetHeld().SetValue(text); }
};

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
