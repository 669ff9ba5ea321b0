/*
 * Each tooltip builds its viewer from the string or parameter in the first base, then gives that
 * finished viewer and the balloon value to the tooltip base through GetHeld().
 */
#include "gui/tooltips/ValueTooltips.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CGUISysStringTooltip::CGUISysStringTooltip(IConstCaptureString& string, int balloon)
    : TRefHolder<Controls::CStringViewer>(string), CTooltipBase(GetHeld(), balloon) {}

CGUISysStringTooltip::~CGUISysStringTooltip() = default;

CGUISysParamTooltip::CGUISysParamTooltip(IConstCaptureParam& param, int balloon)
    : TRefHolder<Controls::CParamTextViewer>(param), CTooltipBase(GetHeld(), balloon) {}

CGUISysParamTooltip::~CGUISysParamTooltip() = default;

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
