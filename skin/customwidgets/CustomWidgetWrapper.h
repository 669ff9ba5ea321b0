#pragma once

// The light widget that shows one custom widget in a skin. It owns the
// widget, draws, sizes and hit-tests it through its view (its graphics is a
// CCustomWidgetGraphics), lets it ask for redraws (IAppGuiNotifier) and is
// disconnected with the skin model (IDisconnect). It adds no mouse or
// keyboard handling of its own: input reaches it like any light widget.
//
// Lifetime: the skin model disconnects the wrapper, and so the widget,
// before the skin UI destroys the light widget. From Disconnect on the
// wrapper calls nothing of the widget but its destructor: it draws nothing,
// is transparent and is never hit, so a widget that let go of its objects is
// never drawn on stale data. The destructor destroys the widget, then the
// graphics, then the light-widget part. GUI thread only.

#include "core/objects/Disconnect.h"
#include "gui/lightwidgets/LightWidget.h"
#include "skin/actions/CustomActions.h"
#include "skin/customwidgets/CustomWidgetGraphics.h"

namespace Pollux {
namespace AppEngine {

class CCustomWidgetWrapper : public GUI::CLightWidget,
                             public virtual ICustomWidgetHost,
                             public virtual Core::IDisconnect {
 public:
  // Takes ownership of widget (may be null).
  explicit CCustomWidgetWrapper(ICustomWidget* widget);
  ~CCustomWidgetWrapper() override;

  // ILightWidget
  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }

  // IAppGuiNotifier: redraws that rectangle of the light widget.
  using CLightWidget::InvalidateRect;
  void InvalidateRect(int x, int y, int width, int height) override;

  // ICustomWidgetHost: the widget until the wrapper is disconnected, then
  // null.
  ICustomWidget* GetCustomWidget() override { return m_connected ? m_customWidget : nullptr; }

  // IDisconnect: the widget's Disconnect, once; the wrapper stops asking the
  // widget anything.
  void Disconnect() override;

 private:
  ICustomWidget* m_customWidget;
  CCustomWidgetGraphics m_graphics;
  bool m_connected = true;
};

}  // namespace AppEngine
}  // namespace Pollux
