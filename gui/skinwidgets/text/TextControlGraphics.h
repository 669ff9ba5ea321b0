#pragma once

// The drawing of an editable parameter text: a text drawer whose text
// colour follows the look of a pushable state, one colour per look (0
// disabled, 1 normal, 2 focused, 3 mouse over, 4 pushed; all black until
// set). The graphics take the drawer's size whenever it changes (an
// automatically sized drawer grows with a longer text), and a size set from
// outside goes to the drawer, which draws the text in it.
//
// Colours that do not change the text colour shown redraw nothing; neither
// does a new text that reads the same.
//
// The text source and the state are not owned and must outlive the
// graphics. GUI thread only.

#include "core/events/Command.h"
#include "core/objects/Value.h"
#include "graphics/drawers/TextDrawer.h"
#include "gui/skinwidgets/pushable/PushableWidgetState.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CTextControlGraphics : public Graphics::C2DGraphicsBase {
 public:
  CTextControlGraphics(const Core::TIConstValue<const char*>& text,
                       const Core::TIConstValue<PushableWidget::EStateValue>& state);
  CTextControlGraphics(const CTextControlGraphics&) = delete;
  CTextControlGraphics& operator=(const CTextControlGraphics&) = delete;
  ~CTextControlGraphics() override;

  // The text colour of one look; other indexes are ignored. A colour equal
  // to the stored one changes nothing.
  void SetStateColor(int look, const Graphics::CRGBColor& color);
  Graphics::CRGBColor GetStateColor(int look) const;
  // Gives the drawer the colour of the state's current look.
  void ApplyStateColor();
  // Takes the drawer's current size as the graphics' own.
  void FollowTextSize();

  // The font, format, background, transparency and automatic size.
  Graphics::CTextDrawer& GetTextDrawer() { return m_textDrawer; }
  const Graphics::CTextDrawer& GetTextDrawer() const { return m_textDrawer; }

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) const override { return m_textDrawer.HitTest(point); }
  bool IsTransparent() const override { return m_textDrawer.IsTransparent(); }
  void SetSize(const Core::C2DSize& size) override;

 private:
  void OnTextRedraw(const Core::C2DRectangle& area) { InvalidateRect(area); }

  Graphics::CTextDrawer m_textDrawer;
  Graphics::CRGBColor m_stateColors[PushableWidget::kStatesCount];
  const Core::TIConstValue<PushableWidget::EStateValue>* m_state;
  Core::TArgCommand<CTextControlGraphics, const Core::C2DRectangle&> m_redrawForwarder;
  Core::TCommand<CTextControlGraphics> m_sizeCommand;
  Core::TCommand<CTextControlGraphics> m_stateCommand;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
