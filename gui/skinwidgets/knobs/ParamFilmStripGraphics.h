#pragma once

// The film-strip drawing of a parameter widget: N strips, one per look of a
// state value (the look is the strip's index), each holding imagesCount
// frames; the frame shown follows the parameter's display position, rounded
// half up to the nearest frame, and the strip the state's look. The knob
// and the image parameter button use it with the five looks of a pushable
// state (ParamKnobGraphics.h), the film-strip meter with the two of an
// inactive state.
//
// Changing the frames count alone does not pick another frame; the next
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

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

template <class TState, int N>
class TParamFilmStripGraphics : public Graphics::C2DGraphicsBase {
 public:
  static constexpr int kStripsCount = N;

  TParamFilmStripGraphics(Controls::IParamViewer& viewer, const Core::TIConstValue<TState>& state)
      : m_viewer(&viewer),
        m_state(&state),
        m_refreshCommand(this, &TParamFilmStripGraphics::Refresh),
        m_redrawRelay(dynamic_cast<RedrawNotify*>(&GetRedrawEvent()), &RedrawNotify::Notify) {
    m_drawer.GetCatalog().SetCount(N);
    m_drawer.SetFramesCount(m_imagesCount);
    m_viewer->GetPositionChangedEvent().AddListener(m_refreshCommand);
    m_state->GetValueChangedEvent().AddListener(m_refreshCommand);
    m_drawer.GetRedrawEvent().AddListener(m_redrawRelay);
    Refresh();
  }
  TParamFilmStripGraphics(const TParamFilmStripGraphics&) = delete;
  TParamFilmStripGraphics& operator=(const TParamFilmStripGraphics&) = delete;
  ~TParamFilmStripGraphics() override {
    m_viewer->GetPositionChangedEvent().RemoveListener(m_refreshCommand);
    m_state->GetValueChangedEvent().RemoveListener(m_refreshCommand);
    m_drawer.GetRedrawEvent().RemoveListener(m_redrawRelay);
  }

  // Frames per strip; below 1 counts as 1 (a strip is cut into that many).
  void SetImagesCount(int count) {
    if (count < 1) count = 1;
    m_drawer.SetFramesCount(count);
    m_imagesCount = count;
  }
  int GetImagesCount() const { return m_imagesCount; }
  // The strip of one look, opaque or with a constant opacity 0 to 255; other
  // indexes are ignored. No redraw.
  void SetImage(int look, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask) {
    if (IsLook(look)) m_drawer.GetCatalog().SetImage(look, image, mask);
  }
  void SetAlphaImage(int look, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask,
                     int opacity) {
    if (IsLook(look)) m_drawer.GetCatalog().SetAlphaImage(look, image, mask, opacity);
  }
  // Frames stacked (true, as constructed) or side by side.
  void SetFilmStripVertical(bool vertical) { m_drawer.SetVertical(vertical); }
  bool IsFilmStripVertical() const { return m_drawer.IsVertical(); }
  // The size of one frame of the largest strip.
  void FitSizeToFrame() {
    m_drawer.FitSizeToImages();
    SetSize(m_drawer.GetSize());
  }

  // Picks the frame and the strip again, with one redraw at the most (a
  // listener of it may destroy the widget, and this graphics with it).
  void Refresh() {
    // Truncation of a non-negative number: rounds half up. The position is
    // kept inside 0..1 so that no frame outside the strip is asked for.
    double position = m_viewer->GetPosition();
    if (!(position >= 0.0)) position = 0.0;
    if (position > 1.0) position = 1.0;
    m_drawer.Show(static_cast<int>(position * (m_imagesCount - 1) + 0.5), static_cast<int>(m_state->GetValue()));
  }

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override {
    m_drawer.Draw(surface, region);
  }
  bool HitTest(const Core::C2DPoint& point) const override { return m_drawer.HitTest(point); }
  bool IsTransparent() const override { return m_drawer.IsTransparent(); }
  void SetSize(const Core::C2DSize& size) override {
    // A listener of the size may destroy the widget, and this graphics with
    // it.
    const Graphics::CGraphicsWatch self(*this);
    C2DGraphicsBase::SetSize(size);
    if (!self.Gone()) m_drawer.SetSize(GetSize());
  }

  const Graphics::CMultiFilmStripDrawer& GetDrawer() const { return m_drawer; }

 protected:
  Controls::IParamViewer& GetViewer() const { return *m_viewer; }

 private:
  using RedrawNotify = Core::TIArgNotify<const Core::C2DRectangle&>;
  static bool IsLook(int look) { return look >= 0 && look < N; }

  Controls::IParamViewer* m_viewer;
  const Core::TIConstValue<TState>* m_state;
  Graphics::CMultiFilmStripDrawer m_drawer;
  Core::TCommand<TParamFilmStripGraphics> m_refreshCommand;
  // Passes the drawer's redraw requests on as this graphics' own.
  Core::TArgCommand<RedrawNotify, const Core::C2DRectangle&> m_redrawRelay;
  int m_imagesCount = 2;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
