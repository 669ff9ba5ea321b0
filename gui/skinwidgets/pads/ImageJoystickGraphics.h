#pragma once

// The look of the joystick: one thumb picture per look of a pushable widget
// state (disabled, normal, focused, mouse over, pushed), placed so that its
// centre shows x from left to right and y from bottom to top, inside margins
// kept free at the sides (hMargin) and at the top and bottom (vMargin).
// Nothing else is drawn, and only the thumb's visible part is hit (opacity
// above 0.2 where the picture has a mask).
//
// The thumb's size is that of the normal look's picture, whatever the look.
// Its centre is the point of the picture placed at the value: by default
// half its width and half its height (integer halves).
//
// A move of the thumb redraws only its old and its new rectangle; a change of
// look or margin redraws the whole graphics.
//
// The state and the viewers are not owned and must outlive the graphics.
// GUI thread only.

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Value.h"
#include "datamodel/controls/ParamViewer.h"
#include "graphics/drawers/Graphics2D.h"
#include "graphics/images/ImageCatalog.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CImageJoystickGraphics : public Graphics::C2DGraphicsBase {
 public:
  CImageJoystickGraphics(const Core::TIConstValue<PushableWidget::EStateValue>& state,
                         const Controls::IParamViewer& xViewer, const Controls::IParamViewer& yViewer);
  CImageJoystickGraphics(const CImageJoystickGraphics&) = delete;
  CImageJoystickGraphics& operator=(const CImageJoystickGraphics&) = delete;
  ~CImageJoystickGraphics() override;

  // The picture of one look (0 to 4; other indexes are ignored), drawn
  // opaque or with a constant opacity 0 to 255, with an optional mask for
  // the hit test. No redraw.
  void SetImage(int look, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask);
  void SetAlphaImage(int look, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask,
                     int opacity);
  const Graphics::CDynamicImageCatalog& GetThumbImages() const { return m_thumbImages; }

  // A changed margin notifies the margins-changed event, then redraws all.
  void SetHMargin(int margin);
  void SetVMargin(int margin);
  int GetHMargin() const { return m_hMargin; }
  int GetVMargin() const { return m_vMargin; }
  Core::IEventProvider& GetMarginsChangedEvent() const { return m_marginsChanged; }

  // A coordinate of -1 stands for half the thumb's width (x) or height (y).
  void SetThumbCentre(const Core::C2DPoint& centre) { m_thumbCentre = centre; }
  Core::C2DPoint GetThumbCentre() const;
  Core::C2DSize GetThumbSize() const;
  // The thumb's top-left corner for the current positions.
  Core::C2DPoint GetThumbPosition() const;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override { return true; }

 private:
  // The thumb moved (a position or the size changed).
  void Refresh();
  void InvalidateAll() { Invalidate(); }
  // A margin changed: the thumb moved, the whole graphics is redrawn.
  void MarginsMoved();

  Core::C2DPoint m_lastThumbPosition{0, 0};
  Core::C2DPoint m_thumbCentre{-1, -1};
  Graphics::CDynamicImageCatalog m_thumbImages{PushableWidget::kStatesCount};
  const Core::TIConstValue<PushableWidget::EStateValue>* m_state;
  const Controls::IParamViewer* m_xViewer;
  const Controls::IParamViewer* m_yViewer;
  int m_hMargin = 0;
  int m_vMargin = 0;
  Core::TCommand<CImageJoystickGraphics> m_refreshCommand;
  Core::TCommand<CImageJoystickGraphics> m_invalidateCommand;
  mutable Core::CEventProvider m_marginsChanged;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
