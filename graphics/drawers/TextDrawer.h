// A text drawer: the current text of an observable text value in a font,
// format and colours, on its background colour unless transparent. It
// measures itself (automatic width and height) and asks for a redraw when
// the text or its look changes. The text value must outlive the drawer.
#pragma once

#include "core/events/Command.h"
#include "core/objects/Value.h"
#include "graphics/drawers/Graphics2D.h"
#include "graphics/surfaces/TextFormat.h"
#include "graphics/text/Font.h"

#include <memory>

namespace Pollux {
namespace Graphics {

// The size of the text in the format wrapped at the width, in the font
// when given, measured on the surface when given; without one, on a 2 x 2
// 32-bit bitmap made for the call. The surface's state is left as it was.
Core::C2DSize MeasureWrappedText(const char* text, const CTextFormat& format, int32_t width,
                                 const IFont* font = nullptr, IDrawSurface* surface = nullptr);

class CTextDrawer : public C2DGraphicsBase {
 public:
  // The default font, single line centred both ways, black on black, not
  // transparent, sized automatically both ways.
  explicit CTextDrawer(const Core::TIConstValue<const char*>& text);
  ~CTextDrawer() override;

  // The background first unless transparent, then the text in the whole
  // size; the region is not used.
  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return m_transparent; }

  // Setters of the look redraw when the value changes; the font and the
  // format redraw and remeasure every time.
  void SetTextColor(const CRGBColor& color);
  CRGBColor GetTextColor() const { return m_textColor; }
  void SetBackgroundColor(const CRGBColor& color);
  CRGBColor GetBackgroundColor() const { return m_backgroundColor; }
  void SetTransparent(bool transparent);
  // Holds a copy of the font.
  void SetFont(const IFont& font);
  const IFont& GetFont() const { return *m_font; }
  void SetTextFormat(const CTextFormat& format);
  CTextFormat GetTextFormat() const { return m_format; }
  // Automatic sizes remeasure when they change.
  void SetAutoSize(bool automatic);
  void SetAutoSize(bool width, bool height);

  // The size of the current text wrapped at the width.
  Core::C2DSize MeasureText(int32_t width, IDrawSurface* surface = nullptr) const;
  // Takes the measured width and height where they are automatic.
  void UpdateSize();

 private:
  void OnTextChanged();

  const Core::TIConstValue<const char*>& m_text;
  std::unique_ptr<IFont> m_font;
  CTextFormat m_format;
  CRGBColor m_textColor;
  CRGBColor m_backgroundColor;
  bool m_transparent = false;
  bool m_autoWidth = true;
  bool m_autoHeight = true;
  Core::TCommand<CTextDrawer> m_textListener;
};

}  // namespace Graphics
}  // namespace Pollux
