// The events the light-widget adapter hands to light widgets, and the hit
// search of a light-widget tree.
#pragma once

#include "gui/events/Events.h"
#include "gui/interfaces/LightWidget.h"

namespace Pollux {
namespace GUI {

// The deepest light widget at the point (the widget's coordinates) that is
// visible on screen and takes the mouse: children before their parent, the
// last child (drawn on top) first. A point on a child's left or top edge
// belongs to the parent. A widget that is disabled or not mouse-sensitive
// lets the search fall through to its parent; its children still count.
ILightWidget* FindLightWidgetAt(ILightWidget& widget, const Core::C2DPoint& point);

namespace Private {

// A mouse event seen from another origin: the position moved by the offset,
// everything else the source's.
class CTranslatedMouseEvent : public virtual IMouseEvent {
 public:
  CTranslatedMouseEvent(const IMouseEvent& source, const Core::C2DVector& offset)
      : m_offset(offset), m_source(&source) {}
  INativeEvent& GetNativeEvent() const override { return m_source->GetNativeEvent(); }
  Core::C2DPoint GetPosition() const override;
  bool IsKeyDown(EModifierKey key) const override { return m_source->IsKeyDown(key); }
  bool IsButtonDown(int button) const override { return m_source->IsButtonDown(button); }
  bool IsAnyButtonDown() const override { return m_source->IsAnyButtonDown(); }

 private:
  Core::C2DVector m_offset;
  const IMouseEvent* m_source;  // not owned
};

// An event without message: everything reads 0 and the result is dropped.
class CDummyEvent : public virtual IEvent, public virtual INativeEvent {
 public:
  INativeEvent& GetNativeEvent() const override { return const_cast<CDummyEvent&>(*this); }
  UINT GetMessage() const override { return 0; }
  WPARAM GetWParam() const override { return 0; }
  LPARAM GetLParam() const override { return 0; }
  HWND GetWindowHandle() const override { return nullptr; }
  LRESULT GetResult() const override { return 0; }
  void SetResult(LRESULT) override {}
};

}  // namespace Private

// The event translated into the widget's own coordinates (minus its place in the host).
Private::CTranslatedMouseEvent TranslateMouseEvent(const ILightWidget& widget, const IMouseEvent& event);

}  // namespace GUI
}  // namespace Pollux
