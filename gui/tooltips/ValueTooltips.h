#pragma once

// Tooltips that show a value of the skin: a string object's text (the
// TOOLTIP element with a string) and a parameter's display text (the
// PARAM_TOOLTIP element). The tip follows the value without any call on the
// tooltip. The viewer is held first: built before the tooltip that shows its
// text and destroyed after.
//
// The string or parameter is not owned: it must outlive the tooltip or be
// replaced through the viewer's Connect. GUI thread only.

#include "core/objects/Holder.h"
#include "datamodel/controls/ParamTextViewer.h"
#include "datamodel/controls/StringViewer.h"
#include "gui/tooltips/Tooltip.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CGUISysStringTooltip : public Core::TRefHolder<Controls::CStringViewer>, public GUI::Widgets::CTooltipBase {
 public:
  CGUISysStringTooltip(IConstCaptureString& string, int balloon);
  ~CGUISysStringTooltip() override;

  Controls::CStringViewer& GetStringViewer() { return GetHeld(); }
};

class CGUISysParamTooltip : public Core::TRefHolder<Controls::CParamTextViewer>, public GUI::Widgets::CTooltipBase {
 public:
  CGUISysParamTooltip(IConstCaptureParam& param, int balloon);
  ~CGUISysParamTooltip() override;

  // Its formatter and its Connect to the real parameter.
  Controls::CParamTextViewer& GetTextViewer() { return GetHeld(); }
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
