// The native widget that hosts a tree of light widgets: it paints the root's
// recursive graphics and routes the native mouse and keyboard input to the
// light widget it concerns, keeping the focused, capturing and hovered ones.
#pragma once

#include "core/events/Command.h"
#include "core/objects/Ownership.h"
#include "gui/interfaces/LightWidget.h"
#include "gui/lightwidgets/LightInputRouting.h"
#include "gui/widgets/NativeWidget.h"

namespace Pollux {
namespace GUI {

class CLightWidgetAdapter : public CWidget {
 public:
  class CMouseTarget;

  // The focused and the capturing light widget of the tree. A widget that
  // leaves the tree (removed, moved, destroyed) is forgotten as the
  // capturing and the hovered one, then loses the focus, before any
  // listener hears of it; only widgets of this tree are kept, so no pointer
  // kept here outlives its widget.
  class CInputManager : public IInputManager {
   public:
    CInputManager(IWidget& host, CMouseTarget& mouse) : m_host(&host), m_mouse(&mouse) {}
    // The previous focus loses it (an empty event), then the new one gains
    // it: through the native focus when the host's focus must change (the
    // window is focused first), else at once with an empty event. A widget
    // hears that it lost the focus only after it heard that it gained it:
    // when a listener of the previous one moves the focus meanwhile, or the
    // new one leaves the tree, that change stands and the widget that was
    // to get the focus hears nothing at all, neither gain nor loss.
    ILightWidget* SetFocus(ILightWidget* widget) override;
    ILightWidget* GetFocus() const override { return m_focus; }
    // The native window got the focus: the light widget waiting for it
    // gains it (the event given).
    void GainFocus(const IEvent& event);
    // The native window is losing the focus: the focused light widget loses
    // it too (an empty event), when it had heard that it gained it; the
    // native focus is left alone.
    void LoseFocus();
    ILightWidget* SetCapture(ILightWidget* widget) override;
    ILightWidget* GetCapture() const override { return m_capture; }
    bool IsCapture(const ILightWidget* widget) const override { return widget == m_capture; }
    void ForgetWidget(ILightWidget& widget) override;

   private:
    ILightWidget* m_focus = nullptr;
    // Whether m_focus has heard that it gained the focus.
    bool m_focusHeld = false;
    ILightWidget* m_capture = nullptr;
    IWidget* m_host;
    CMouseTarget* m_mouse;
  };

  // Hit search, capture, clicks at the release, enter and leave. Positions
  // reach the light widgets in their own coordinates.
  class CMouseTarget : public IMouseTarget {
   public:
    CMouseTarget(ILightWidget& root, CInputManager& manager) : m_root(&root), m_manager(&manager) {}
    // A press captures the widget under the pointer (none over empty space).
    void OnLeftButtonDown(const IMouseEvent& event) override;
    // The release goes to the capturing widget, wherever the pointer is, and
    // clicks it; the capture ends when no button is left down.
    void OnLeftButtonUp(const IMouseEvent& event) override;
    // Clicks are raised at the release instead.
    void OnLeftClick(const IMouseEvent&) override {}
    void OnLeftDoubleClick(const IMouseEvent& event) override;
    void OnRightButtonDown(const IMouseEvent& event) override;
    void OnRightButtonUp(const IMouseEvent& event) override;
    void OnRightClick(const IMouseEvent&) override {}
    void OnRightDoubleClick(const IMouseEvent& event) override;
    void OnMouseEnter(const IMouseEvent& event) override;
    // The first move over a widget enters it; moving on to another leaves the
    // first with a plain event.
    void OnMouseMove(const IMouseEvent& event) override;
    void OnMouseHover(const IMouseEvent& event) override;
    void OnMouseLeave(const IEvent& event) override;
    // Only the capturing widget is dragged.
    void OnMouseDrag(const IMouseEvent& event) override;
    // To the focused light widget, not the one under the pointer.
    bool OnMouseWheel(const IMouseWheelEvent& event) override;

    // The widget that received the last enter, or null.
    ILightWidget* GetHover() const { return m_hover; }
    void ClearHover() { m_hover = nullptr; }

   private:
    // The capturing widget, else the one under the pointer.
    ILightWidget* FindTarget(const IMouseEvent& event) const;
    // The light widget under the point, when it belongs to this tree: only
    // a widget under this manager is told when it leaves, so only such a
    // widget is kept as hovered or capturing.
    ILightWidget* FindHit(const Core::C2DPoint& point) const;
    bool InTree(const ILightWidget& widget) const;
    void ButtonDown(const IMouseEvent& event, bool left);
    void ButtonUp(const IMouseEvent& event, bool left);

    ILightWidget* m_root;
    ILightWidget* m_hover = nullptr;
    CInputManager* m_manager;
  };

  // Keys to the focused light widget; without one no key is wanted, so the
  // key travels on to the parent window.
  class CKeyboardTarget : public IKeyboardTarget {
   public:
    explicit CKeyboardTarget(CInputManager& manager) : m_manager(&manager) {}
    void OnKeyDown(const IKeyEvent& event) override;
    void OnKeyUp(const IKeyEvent& event) override;
    void OnHotKey(const IHotKeyEvent& event) override;
    bool WantsKey(const IKeyEvent& event) override;
    void OnFocusIn(const IEvent& event) override;
    // The native window lost the focus: so does the focused light widget.
    void OnFocusOut(const IEvent& event) override;

   private:
    CInputManager* m_manager;
  };

  // Makes the root the root of a tree hosted here, painted through a 32-bit
  // offscreen; the adapter takes the root's size and enabled state and
  // follows them (and they follow the adapter's). A root not owned must
  // outlive the adapter, which lets go of it when it goes.
  CLightWidgetAdapter(ILightWidget* root, bool owned);
  ~CLightWidgetAdapter() override;

  using CWidget::Create;
  // Under the parent's window, clipping children, with double clicks.
  bool Create(IWidget* parent) override;
  // The root's recursive graphics.
  Graphics::I2DGraphics* GetGraphics() override;
  IWidgetEventsTarget* GetEventsTarget() override { return &m_eventsTarget; }
  IMouseTarget* GetMouseTarget() override { return &m_mouseTarget; }
  IKeyboardTarget* GetKeyboardTarget() override { return &m_keyboardTarget; }
  // Hit wherever a light widget would take the mouse, so the window lets the
  // mouse through everywhere else.
  bool IsHit(const Core::C2DPoint& point) override;
  virtual ILightWidget* GetRootLightWidget() { return m_root.Get(); }

  // The root's and then the adapter's own.
  void SetMouseSensitive(bool sensitive) override;
  // The root's cursor.
  void SetCursor(const ICursor* cursor) override;
  // The cursor of the light widget under the pointer; null over none.
  ICursor* GetCursor() const override;

  // Drops focus, hover (the widget under the pointer hears that it left)
  // and capture, then every light widget below the root.
  void DeleteAllLightWidgets();

  const CInputManager& GetInputManager() const { return m_inputManager; }

 private:
  // The lifetime handlers: size and enabled state go to the root; the
  // destruction drops the focus and the hover.
  class CEventsTarget : public CNativeWidgetEventsHandler {
   public:
    explicit CEventsTarget(CLightWidgetAdapter& adapter) : CNativeWidgetEventsHandler(adapter), m_adapter(&adapter) {}
    void OnSize(const ISizeEvent& event) override;
    void OnEnable(const IEnableEvent& event) override;
    void OnDestroy(const IEvent& event) override;

   private:
    CLightWidgetAdapter* m_adapter;
  };

  void OnRootSizeChanged();
  void OnRootEnabledChanged();

  Core::TOwnership<ILightWidget> m_root;
  CInputManager m_inputManager;
  CMouseTarget m_mouseTarget;
  CKeyboardTarget m_keyboardTarget;
  CEventsTarget m_eventsTarget;
  Core::TCommand<CLightWidgetAdapter> m_rootSizeListener;
  Core::TCommand<CLightWidgetAdapter> m_rootEnabledListener;
};

}  // namespace GUI
}  // namespace Pollux
