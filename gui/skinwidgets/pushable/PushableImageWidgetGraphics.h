#pragma once

// The graphics of a clickable widget drawn with one picture per look: the
// picture of the current look (of a pushable widget state) at the origin.
// A look without a picture draws nothing, is never hit and counts as
// transparent; with a mask, a point hits where the mask is brighter than
// 0.2, else anywhere inside the picture. A change of look redraws only when
// the picture index changes.
//
// The skin builder stores the pictures (index = look, 0 to 4; other indexes
// are ignored) and then fits the size to the largest of them.
//
// The state is not owned and must outlive the graphics. GUI thread only.

#include "core/events/ArgEventProvider.h"
#include "core/events/Command.h"
#include "core/objects/Value.h"
#include "graphics/images/ImageDrawers.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CPushableImageWidgetGraphics : public Graphics::C2DGraphicsBase {
 public:
  explicit CPushableImageWidgetGraphics(const Core::TIConstValue<PushableWidget::EStateValue>& state);
  CPushableImageWidgetGraphics(const CPushableImageWidgetGraphics&) = delete;
  CPushableImageWidgetGraphics& operator=(const CPushableImageWidgetGraphics&) = delete;
  ~CPushableImageWidgetGraphics() override;

  // The picture of one look, drawn opaque (with an optional mask for the
  // hit test) or with a constant opacity 0 to 255. No redraw.
  void SetImage(int look, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask);
  void SetAlphaImage(int look, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask,
                     int opacity);
  // The largest width and the largest height over the pictures (0 x 0
  // without any).
  void FitSizeToImages();

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) const override { return m_drawer.HitTest(point); }
  bool IsTransparent() const override { return m_drawer.IsTransparent(); }
  // The pictures are drawn over the whole size, and a change of look
  // redraws all of it.
  void SetSize(const Core::C2DSize& size) override;

  const Graphics::CMultiImageDrawer& GetDrawer() const { return m_drawer; }

 private:
  void OnStateChanged();

  const Core::TIConstValue<PushableWidget::EStateValue>* m_state;
  Graphics::CMultiImageDrawer m_drawer;
  Core::TCommand<CPushableImageWidgetGraphics> m_stateCommand;
  // Passes the drawer's redraw requests on as this graphics' own.
  Core::TArgCommand<Core::TIArgNotify<const Core::C2DRectangle&>, const Core::C2DRectangle&> m_redrawRelay;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
