/*
 * Draws a text whose colour follows a state, by wrapping a text drawer. Three listeners keep the
 * two in step: the drawer's redraws become invalidations here, its size changes are copied to the
 * graphics, and a state change gives the drawer another colour. Drawing itself goes straight to
 * the drawer.
 */
#include "gui/skinwidgets/text/TextControlGraphics.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

// Guards every index into m_stateColors; kStatesCount itself is already outside the array.
bool IsLook(int look) { return look >= 0 && look < PushableWidget::kStatesCount; }

}  // namespace

CTextControlGraphics::CTextControlGraphics(const Core::TIConstValue<const char*>& text,
                                           const Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_textDrawer(text),
      m_stateColors{},
      m_state(&state),
      m_redrawForwarder(this, &CTextControlGraphics::OnTextRedraw),
      m_sizeCommand(this, &CTextControlGraphics::FollowTextSize),
      m_stateCommand(this, &CTextControlGraphics::ApplyStateColor) {
  m_textDrawer.GetRedrawEvent().AppendListener(m_redrawForwarder);
  m_textDrawer.GetSizeChangedEvent().AppendListener(m_sizeCommand);
  m_state->GetValueChangedEvent().AppendListener(m_stateCommand);
  // The events report later changes only, so the size and state that exist now are taken once by
  // hand.
  FollowTextSize();
  ApplyStateColor();
}

CTextControlGraphics::~CTextControlGraphics() {
  // The state is not owned and outlives this object, so it must not keep a command that is about
  // to be destroyed.
  m_state->GetValueChangedEvent().RemoveListener(m_stateCommand);
  m_textDrawer.GetSizeChangedEvent().RemoveListener(m_sizeCommand);
  m_textDrawer.GetRedrawEvent().RemoveListener(m_redrawForwarder);
}

void CTextControlGraphics::SetStateColor(int look, const Graphics::CRGBColor& color) {
  if (!IsLook(look) || m_stateColors[look] == color) return;
  m_stateColors[look] = color;
  // Applies the current look, whichever was set: a new colour for look 3 while the state is at 1
  // is stored, and the drawer just gets look 1's colour again.
  ApplyStateColor();
}

Graphics::CRGBColor CTextControlGraphics::GetStateColor(int look) const {
  return IsLook(look) ? m_stateColors[look] : Graphics::CRGBColor();
}

void CTextControlGraphics::ApplyStateColor() {
  const int look = m_state->GetValue();
  if (IsLook(look)) m_textDrawer.SetTextColor(m_stateColors[look]);
}

// Names the base's SetSize on purpose: the override would send the size back to the drawer and
// then call this method again.
void CTextControlGraphics::FollowTextSize() { C2DGraphicsBase::SetSize(m_textDrawer.GetSize()); }

void CTextControlGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  m_textDrawer.Draw(surface, region);
}

void CTextControlGraphics::SetSize(const Core::C2DSize& size) {
  // The drawer's size-changed event brings the graphics along; a size the
  // drawer already has still reaches the graphics.
  // A listener of the size may destroy the widget, and this graphics with it.
  const Graphics::CGraphicsWatch self(*this);
  m_textDrawer.SetSize(size);
  if (!self.Gone()) FollowTextSize();
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
