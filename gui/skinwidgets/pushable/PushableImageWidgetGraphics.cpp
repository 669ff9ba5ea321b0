/*
 * Shows the picture that matches an observed state value. A state change sets the drawer's index,
 * and the drawer's redraw requests are relayed outward. The constructor joins both listeners and
 * the destructor removes them.
 */
#include "gui/skinwidgets/pushable/PushableImageWidgetGraphics.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

using RedrawNotify = Core::TIArgNotify<const Core::C2DRectangle&>;

bool IsLook(int look) { return look >= 0 && look < PushableWidget::kStatesCount; }

}  // namespace

CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(
    const Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_state(&state),
      m_stateCommand(this, &CPushableImageWidgetGraphics::OnStateChanged),
      m_redrawRelay(dynamic_cast<RedrawNotify*>(&GetRedrawEvent()), &RedrawNotify::Notify) {
  // The slots are made before the first SetIndex, with the same count that IsLook checks against.
  m_drawer.GetCatalog().SetCount(PushableWidget::kStatesCount);
  m_state->GetValueChangedEvent().AddListener(m_stateCommand);
  m_drawer.GetRedrawEvent().AddListener(m_redrawRelay);
  // The listener hears only later changes, so the present state is taken over here.
  m_drawer.SetIndex(m_state->GetValue());
}

CPushableImageWidgetGraphics::~CPushableImageWidgetGraphics() {
  // The state outlives this graphics, so a command left in its event would dangle.
  m_state->GetValueChangedEvent().RemoveListener(m_stateCommand);
  m_drawer.GetRedrawEvent().RemoveListener(m_redrawRelay);
}

void CPushableImageWidgetGraphics::SetImage(int look, const Graphics::ISharedImage* image,
                                            const Graphics::ISharedBitmap* mask) {
  if (IsLook(look)) m_drawer.GetCatalog().SetImage(look, image, mask);
}

void CPushableImageWidgetGraphics::SetAlphaImage(int look, const Graphics::ISharedImage* image,
                                                 const Graphics::ISharedBitmap* mask, int opacity) {
  if (IsLook(look)) m_drawer.GetCatalog().SetAlphaImage(look, image, mask, opacity);
}

void CPushableImageWidgetGraphics::FitSizeToImages() {
  m_drawer.FitSizeToImages();
  // Passes the fitted size through the override, so the base and the drawer agree.
  SetSize(m_drawer.GetSize());
}

void CPushableImageWidgetGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  m_drawer.Draw(surface, region);
}

void CPushableImageWidgetGraphics::SetSize(const Core::C2DSize& size) {
  // A listener of the size may destroy the widget, and this graphics with it.
  const Graphics::CGraphicsWatch self(*this);
  C2DGraphicsBase::SetSize(size);
  // Reads the size back because a listener may have set another during the base call; the argument
  // would then be outdated.
  if (!self.Gone()) m_drawer.SetSize(GetSize());
}

void CPushableImageWidgetGraphics::OnStateChanged() { m_drawer.SetIndex(m_state->GetValue()); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
