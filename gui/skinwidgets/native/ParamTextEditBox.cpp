#include "gui/skinwidgets/native/ParamTextEditBox.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CGUISysParamTextEditBox::CGUISysParamTextEditBox(ICaptureParam& param)
    : THolder<Controls::CParamTextControl>(param), CTextEditBoxBase(GetHeld()) {
  SetLiveTextUpdate(false);
}

CGUISysParamTextEditBox::~CGUISysParamTextEditBox() = default;

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
