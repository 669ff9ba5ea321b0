#pragma once

// The native window that shows one skin document, as the skin builder
// configures it while it handles the skin's SKIN element, and as the skin's
// exposed window properties ("window.opacity", "window.loaded") reach it.

#include "core/events/EventProvider.h"
#include "gui/interfaces/Widget.h"

namespace Pollux {
namespace Graphics {
class I2DGraphics;
}  // namespace Graphics

namespace DataModel {
namespace Objects {
class IConstAction;
}  // namespace Objects
}  // namespace DataModel

namespace AppEngine {

class ISkinUI;

class ISkinWindow : public virtual GUI::ICreatableWidget {
 public:
  // The skin's description, as its SKIN element gives it; texts are copied.
  virtual void SetSkinAuthor(const char* author) = 0;
  virtual void SetSkinComment(const char* comment) = 0;
  virtual void SetSkinName(const char* name) = 0;
  virtual void SetLanguageVersion(const char* version) = 0;
  virtual void SetEngineVersion(const char* version) = 0;
  // Whether the parse report lists information messages, and warnings.
  virtual void SetShowInfo(bool show) = 0;
  virtual void SetShowWarnings(bool show) = 0;
  // The record of what the skin builds, with its skin model.
  virtual const ISkinUI& GetSkinUI() const = 0;
  virtual ISkinUI& GetSkinUI() = 0;
  // 0 default, 1 "normal", 2 "high": what drives the skin's refresh timers.
  virtual void SetRefreshPriority(int priority) = 0;
  virtual bool IsSkinLoaded() const = 0;
  // Notified after a skin was loaded and after it was unloaded.
  virtual Core::IEventProvider& GetSkinLoadedChangedEvent() const = 0;
  // What the window itself draws; the window takes it over, destroys what it
  // had before and gives it the window's size.
  virtual void SetBackgroundGraphics(Graphics::I2DGraphics& graphics) = 0;
  // The opacity of the top-level window that holds the skin, 0 to 1 (the
  // skin's "window.opacity"); the widget's own opacity is IObject's.
  virtual void SetWindowOpacity(double opacity) = 0;
  virtual double GetWindowOpacity() = 0;
  // The skin's right-click action (its command part; not owned); null clears
  // it.
  virtual void SetRightClickCommand(DataModel::Objects::IConstAction* action) = 0;
};

}  // namespace AppEngine
}  // namespace Pollux
