/*
 * Supplies the response curve names and small factory functions with which settings pages build
 * their light widgets and links. The labels and the root take their colours from the same system
 * colour lookup, so text backgrounds match the surface they stand on.
 */
#include "plugin/editor/dialogs/SettingsPaneSupport.h"

#include "core/objects/Enable.h"
#include "dsp/descriptions/ParamInfo.h"
#include "graphics/drawers/ColorDrawer.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/lightwidgets/TextLightWidget.h"
#include "gui/services/SystemColors.h"
#include "skin/builder/PropertyPublication.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {
// GetSystemColor's kinds.
constexpr int kWindowTextColor = 0;
constexpr int kWindowColor = 2;
}  // namespace

// The extern declaration in the header gives this const array external linkage; without it the
// names would be private to this file.
const char* const kResponseCurveNames[kResponseCurveCount] = {
    "Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast", "Linear", "Slow", "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5"};

const char* ResponseCurveItemName(int item, bool slowFirst) {
  // An index outside 0 to 12 gives an empty text. With slowFirst the list is mirrored: item 0
  // reads name 12, "Slow 5", item 12 reads name 0, "Fast 5", and item 6 is "Linear" either way.
  if (item < 0 || item >= kResponseCurveCount) return "";
  return kResponseCurveNames[slowFirst ? kResponseCurveCount - 1 - item : item];
}

GUI::LightWidgets::CGraphicsLightWidget* NewWindowColorRoot() {
  return new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::CColorDrawer(GUI::GetSystemColor(kWindowColor)),
                                                     true);
}

void SetUpLabel(GUI::LightWidgets::CTextLightWidget& label, const char* text, const Graphics::IFont* font) {
  Graphics::CTextDrawer& drawer = label.GetTextDrawer();
  // A null font leaves the drawer with the font it already has.
  if (font) drawer.SetFont(*font);
  drawer.SetTextColor(GUI::GetSystemColor(kWindowTextColor));
  drawer.SetBackgroundColor(GUI::GetSystemColor(kWindowColor));
  label.GetText().SetValue(text);
}

GUI::LightWidgets::CTextLightWidget* AddOwnedLabel(GUI::CLightWidgetAdapter& host, const char* text,
                                                   const Graphics::IFont& font) {
  auto* label = new GUI::LightWidgets::CTextLightWidget(true);
  SetUpLabel(*label, text, &font);
  // The host must have its root before this call. The root owns the label, so the returned pointer
  // is for use only and must not be deleted.
  host.GetRootLightWidget()->AddChild(label, true);
  return label;
}

DataModel::ICaptureParam* NewEnabledStateWrapper(Core::IEnable& object) {
  // The 0 to 1 range matches the two enabled states. The getter, setter and changed event passed
  // below are bound to the object itself, which therefore has to outlive the wrapper.
  const DataModel::Objects::CParamInfo info(DataModel::Objects::kParamTypeBoolean, 0, 1, 0, "", "", "", nullptr,
                                            nullptr);
  return AppEngine::MakeLimitedCaptureValueWrapper(&object, info, &Core::IEnable::IsEnabled,
                                                   &Core::IEnable::SetEnabled, &object.GetEnabledChangedEvent());
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
