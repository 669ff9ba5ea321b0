#pragma once

// The film-strip drawing of a parameter widget: one strip per look of a
// pushable state (0 disabled, 1 normal, 2 focused, 3 mouse over, 4 pushed),
// each holding imagesCount frames; the frame shown follows the parameter's
// display position, rounded half up to the nearest frame, and the strip the
// state's look. Used by the knob and the image parameter button.
//
// The frames count is also the viewer's positions count, so the widget
// offers exactly one position per frame (fewer when the parameter has
// fewer). Changing the count alone does not pick another frame; the next
// position or look change does. A new frame or strip redraws only when it
// differs from the one shown.
//
// The viewer and the state are not owned and must outlive the graphics.
// GUI thread only.

#include "core/events/ArgEventProvider.h"
#include "core/events/Command.h"
#include "core/objects/Value.h"
#include "datamodel/controls/ParamViewer.h"
#include "graphics/images/ImageDrawers.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CParamKnobGraphics : public Graphics::C2DGraphicsBase {
 public:
  CParamKnobGraphics(Controls::IParamViewer& viewer, const Core::TIConstValue<PushableWidget::EStateValue>& state);
  CParamKnobGraphics(const CParamKnobGraphics&) = delete;
  CParamKnobGraphics& operator=(const CParamKnobGraphics&) = delete;
  ~CParamKnobGraphics() override;

  // Frames per strip; below 1 counts as 1. Also the viewer's positions count.
  void SetImagesCount(int count);
  int GetImagesCount() const { return m_imagesCount; }
  // The strip of one look, opaque or with a constant opacity 0 to 255; other
  // indexes are ignored. No redraw.
  void SetImage(int look, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask);
  void SetAlphaImage(int look, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask,
                     int opacity);
  // Frames stacked (true, as constructed) or side by side.
  void SetFilmStripVertical(bool vertical) { m_drawer.SetVertical(vertical); }
  bool IsFilmStripVertical() const { return m_drawer.IsVertical(); }
  // The size of one frame of the largest strip.
  void FitSizeToFrame();

  // Picks the frame and the strip again.
  void Refresh();

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) const override { return m_drawer.HitTest(point); }
  bool IsTransparent() const override { return m_drawer.IsTransparent(); }
  void SetSize(const Core::C2DSize& size) override;

  const Graphics::CMultiFilmStripDrawer& GetDrawer() const { return m_drawer; }

 private:
  Controls::IParamViewer* m_viewer;
  const Core::TIConstValue<PushableWidget::EStateValue>* m_state;
  Graphics::CMultiFilmStripDrawer m_drawer;
  Core::TCommand<CParamKnobGraphics> m_refreshCommand;
  // Passes the drawer's redraw requests on as this graphics' own.
  Core::TArgCommand<Core::TIArgNotify<const Core::C2DRectangle&>, const Core::C2DRectangle&> m_redrawRelay;
  int m_imagesCount = 2;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
