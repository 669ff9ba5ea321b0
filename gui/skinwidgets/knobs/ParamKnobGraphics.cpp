#include "gui/skinwidgets/knobs/ParamKnobGraphics.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

using RedrawNotify = Core::TIArgNotify<const Core::C2DRectangle&>;

bool IsLook(int look) { return look >= 0 && look < PushableWidget::kStatesCount; }

}  // namespace

CParamKnobGraphics::CParamKnobGraphics(Controls::IParamViewer& viewer,
                                       const Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_viewer(&viewer),
      m_state(&state),
      m_refreshCommand(this, &CParamKnobGraphics::Refresh),
      m_redrawRelay(dynamic_cast<RedrawNotify*>(&GetRedrawEvent()), &RedrawNotify::Notify) {
  m_drawer.GetCatalog().SetCount(PushableWidget::kStatesCount);
  m_drawer.SetFramesCount(m_imagesCount);
  m_viewer->GetPositionChangedEvent().AddListener(m_refreshCommand);
  m_state->GetValueChangedEvent().AddListener(m_refreshCommand);
  m_drawer.GetRedrawEvent().AddListener(m_redrawRelay);
  Refresh();
}

CParamKnobGraphics::~CParamKnobGraphics() {
  m_viewer->GetPositionChangedEvent().RemoveListener(m_refreshCommand);
  m_state->GetValueChangedEvent().RemoveListener(m_refreshCommand);
  m_drawer.GetRedrawEvent().RemoveListener(m_redrawRelay);
}

void CParamKnobGraphics::SetImagesCount(int count) {
  if (count < 1) count = 1;
  m_drawer.GetCatalog().SetCount(PushableWidget::kStatesCount);
  m_viewer->SetPositionsCount(count);
  m_drawer.SetFramesCount(count);
  m_imagesCount = count;
}

void CParamKnobGraphics::SetImage(int look, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask) {
  if (IsLook(look)) m_drawer.GetCatalog().SetImage(look, image, mask);
}

void CParamKnobGraphics::SetAlphaImage(int look, const Graphics::ISharedImage* image,
                                       const Graphics::ISharedBitmap* mask, int opacity) {
  if (IsLook(look)) m_drawer.GetCatalog().SetAlphaImage(look, image, mask, opacity);
}

void CParamKnobGraphics::FitSizeToFrame() {
  m_drawer.FitSizeToImages();
  SetSize(m_drawer.GetSize());
}

void CParamKnobGraphics::Refresh() {
  // Truncation of a non-negative number: rounds half up. The position is
  // kept inside 0..1 so that no frame outside the strip is asked for.
  double position = m_viewer->GetPosition();
  if (!(position >= 0.0)) position = 0.0;
  if (position > 1.0) position = 1.0;
  m_drawer.SetFrame(static_cast<int>(position * (m_imagesCount - 1) + 0.5));
  m_drawer.SetImageIndex(m_state->GetValue());
}

void CParamKnobGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  m_drawer.Draw(surface, region);
}

void CParamKnobGraphics::SetSize(const Core::C2DSize& size) {
  C2DGraphicsBase::SetSize(size);
  m_drawer.SetSize(GetSize());
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
