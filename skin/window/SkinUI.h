#pragma once

// What one loaded skin built, as the skin builder and the skin window see it:
// the skin's model, the widgets, layout cells, table rows, connections and
// private fonts registered for unloading, and the merged grab state of the
// skin's controls. The skin UI is captured while at least one control is
// held; Capture and Release take part in the same count, so a caller can
// hold the skin captured while a menu or dialog is up. GUI thread only.

#include "core/objects/Capture.h"
#include "core/objects/Disconnect.h"

namespace Pollux {
namespace GUI {
class IChildCreate;
class ILightWidget;
}  // namespace GUI

namespace Layout {
class ILayoutCell;
class ITableLayoutRow;
}  // namespace Layout

namespace AppEngine {

class ISkinModel;

// Registration order is kept. Widgets, light widgets, layout cells and
// disconnectables are handed over (the skin UI destroys them when the skin
// is unloaded); a table row is removed from its table then; capture sources
// stay their widgets'. Null registrations are ignored.
class ISkinUI : public virtual Core::ICapture, public virtual Core::IDisconnect {
 public:
  // A font file the skin loaded as a private font; given back at unload.
  virtual void AddFontFile(const char* path) = 0;
  // A native widget of the skin (also the native hosts of light widgets and
  // native tooltips).
  virtual void AddNativeWidget(GUI::IChildCreate* widget) = 0;
  // A light widget placed in a light parent.
  virtual void AddLightWidget(GUI::ILightWidget* widget) = 0;
  virtual void AddLayoutCell(Layout::ILayoutCell* cell) = 0;
  virtual void AddTableRow(Layout::ITableLayoutRow* row) = 0;
  // A connection between a widget and a model object: disconnected, then
  // destroyed, at unload.
  virtual void AddDisconnectable(Core::IDisconnect* object) = 0;
  // Follows the source's captured and released events until it is removed
  // or the skin is unloaded; the source must live until then.
  virtual void AddCaptureSource(const Core::IConstCapture& source) = 0;
  // Forgets every entry of the source; a grab in progress keeps counting
  // until something releases it.
  virtual void RemoveCaptureSource(const Core::IConstCapture& source) = 0;
  // 0 default, 1 "normal", 2 "high"; kept from one skin to the next.
  virtual int GetRefreshPriority() const = 0;
  virtual void SetRefreshPriority(int priority) = 0;
  virtual const ISkinModel& GetSkinModel() const = 0;
  virtual ISkinModel& GetSkinModel() = 0;
};

}  // namespace AppEngine
}  // namespace Pollux
