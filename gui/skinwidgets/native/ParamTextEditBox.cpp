#include "gui/skinwidgets/native/ParamTextEditBox.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CGUISysParamTextEditBox::CGUISysParamTextEditBox(ICaptureParam& param)
    : THolder<Controls::CParamTextControl>(param), CTextEditBoxBase(GetHeld()) {
  SetLiveTextUpdate(false);
}

CGUISysParamTextEditBox::~CGUISysParamTextEditBox() {
  // Destroyed while it has the focus, the box never hears the focus go: the
  // gesture its focus opened ends here, so that the host's touch ends too.
  EndGesture();
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
