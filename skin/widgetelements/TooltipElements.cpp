// TOOLTIP and PARAM_TOOLTIP: a native tooltip attached to the widget the
// element is written in (the current parent widget), showing a fixed text,
// a skin string or a parameter's display text. They create no cell.
//
// The tooltip control keeps colours and delays only once its window exists,
// so the open command that creates the window in its parent gives them to
// it right after; the font and show-on-click are kept by the tooltip itself.
#include <memory>
#include <string>

#include <windows.h>

#include <commctrl.h>

#include "core/system/ActivationContext.h"
#include "graphics/text/DefaultFont.h"
#include "graphics/text/FontManager.h"
#include "gui/tooltips/Tooltip.h"
#include "gui/tooltips/ValueTooltips.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIElementRegistry.h"
#include "skin/builder/UIVocabulary.h"
#include "skin/widgetelements/TooltipElements.h"

namespace Pollux {
namespace AppEngine {

namespace {

namespace W = UIWords;
using DataModel::GUIWidgets::CGUISysParamTooltip;
using DataModel::GUIWidgets::CGUISysStringTooltip;
using GUI::Widgets::CTooltip;
using GUI::Widgets::CTooltipBase;

constexpr const char* kTipStyle = "tip_style";
constexpr const char* kBalloon = "balloon";
constexpr const char* kTextAttribute = "text";
constexpr const char* kDelayMs = "delay_ms";
constexpr const char* kShowTimeMs = "show_time_ms";
constexpr const char* kShowOnClick = "show_on_click";

Graphics::CRGBColor SystemColor(int index) {
  const COLORREF color = GetSysColor(index);
  return Graphics::CRGBColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// The default tooltip font, read once per elements handler (kept with its
// model factory, which lives as long as the handler).
struct CDefaultTooltipFont {
  std::unique_ptr<Graphics::CFontDescription> description;
};

// Hands the tooltip to the skin UI, applies its attributes and queues the
// opening of its window on the current parent widget (nothing without one,
// or past the skin's bound of native windows); the new control then gets
// the settings only a control window keeps.
bool AttachTooltip(CSkinUIElementsHandler& handler, CTooltipBase& tooltip, const IConstNamedAttributes& attributes) {
  handler.GetSkinUI().AddNativeWidget(&tooltip);
  const CTooltipSettings settings = ApplyTooltipAttributes(handler, tooltip, attributes);
  CTooltipBase* opened = &tooltip;
  handler.QueueOpenWindow(tooltip, [opened, settings] {
    opened->SetBackgroundColor(settings.background);
    opened->SetTextColor(settings.text);
    opened->SetDelay(settings.delay);
    opened->SetShowTime(settings.showTime);
  });
  return true;
}

bool StartTooltipElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  const int balloon = AttributeEquals(attributes, kTipStyle, kBalloon) ? 1 : 0;
  CTooltipBase* tooltip = nullptr;
  if (attributes.GetAttribute(W::kStringId) != nullptr) {
    auto* stringTooltip = new CGUISysStringTooltip(handler.GetSkinModel().GetMissingString(), balloon);
    handler.ConnectConstString(stringTooltip->GetStringViewer(), attributes, nullptr);
    tooltip = stringTooltip;
  } else {
    auto* textTooltip = new CTooltip(balloon == 1);
    const char* text = attributes.GetAttribute(kTextAttribute);
    textTooltip->SetText(text != nullptr ? text : "");
    tooltip = textTooltip;
  }
  return AttachTooltip(handler, *tooltip, attributes);
}

bool StartParamTooltipElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  const int balloon = AttributeEquals(attributes, kTipStyle, kBalloon) ? 1 : 0;
  auto* tooltip = new CGUISysParamTooltip(handler.GetSkinModel().GetMissingParam(), balloon);
  handler.ConnectConstParam(tooltip->GetTextViewer(), attributes);
  AttachTooltip(handler, *tooltip, attributes);
  // An unusable format is reported and leaves the default one: the element
  // still succeeds.
  handler.GetModelFactory().ReadValueFormatAttributes(tooltip->GetTextViewer().GetFormatter(), attributes);
  return true;
}

// Tooltips push nothing.
bool EndTooltipElement(CSkinUIElementsHandler& handler) {
  handler.EndElement();
  return true;
}

const CUIElementRegistration s_paramTooltip(EUIPass::kParse, W::kParamTooltip, &StartParamTooltipElement,
                                            &EndTooltipElement);
const CUIElementRegistration s_tooltip(EUIPass::kParse, W::kTooltip, &StartTooltipElement, &EndTooltipElement);

}  // namespace

const Graphics::IFontDescription& GetDefaultTooltipFont(CSkinUIElementsHandler& handler) {
  CDefaultTooltipFont& held = handler.GetModelFactory().GetElementState<CDefaultTooltipFont>();
  if (held.description) return *held.description;
  held.description.reset(new Graphics::CFontDescription);
  HWND probe = System::CallInActivationContext([] {
    InitCommonControls();
    return CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0, 0, 0, nullptr, nullptr,
                           nullptr, nullptr);
  });
  HFONT used = probe != nullptr ? reinterpret_cast<HFONT>(SendMessageA(probe, WM_GETFONT, 0, 0)) : nullptr;
  if (used == nullptr || !Graphics::ReadNativeFont(used, *held.description))
    held.description->Assign(Graphics::GetDefaultFontDescription());
  if (probe != nullptr) DestroyWindow(probe);
  return *held.description;
}

CTooltipSettings ApplyTooltipAttributes(CSkinUIElementsHandler& handler, CTooltipBase& tooltip,
                                        const IConstNamedAttributes& attributes) {
  CTooltipSettings settings;
  settings.background = GetColorAttribute(attributes, W::kBackgroundColor, SystemColor(COLOR_INFOBK));
  settings.text = GetColorAttribute(attributes, W::kTextColor, SystemColor(COLOR_INFOTEXT));
  settings.delay = GetIntAttribute(attributes, kDelayMs, -1);
  settings.showTime = GetIntAttribute(attributes, kShowTimeMs, -1);
  tooltip.SetShowOnClick(AttributeEquals(attributes, kShowOnClick, W::kTrue));
  Graphics::CSharedFont font(GUI::GetFontManager(), GetDefaultTooltipFont(handler));
  CSkinUIElementsHandler::ApplyFontAttributes(font, attributes);
  tooltip.SetFont(font);
  return settings;
}

}  // namespace AppEngine
}  // namespace Pollux
