#pragma once

// A parameter typed into a native edit box (the PARAM_TEXT_EDIT_BOX element,
// the fine-edit dialog, the settings dialogs). The box shows the
// parameter's text control: the value formatted, and typed text written on
// Return and when the focus leaves (on every change with live update,
// which starts off). The text that comes back is the value the parameter
// holds, so a refused or clamped entry shows at once as that value.
//
// A box destroyed while it has the focus releases the parameter (without
// writing its text).
//
// The parameter is not owned: it must outlive the box or be replaced
// through the text control's Connect. GUI thread only.

#include "core/objects/Holder.h"
#include "datamodel/controls/ParamTextViewer.h"
#include "gui/controls/TextEditBox.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

// The text control is held first: it is built before the box that shows it
// and destroyed after.
class CGUISysParamTextEditBox : public Core::THolder<Controls::CParamTextControl>,
                                public GUI::Widgets::CTextEditBoxBase {
 public:
  explicit CGUISysParamTextEditBox(ICaptureParam& param);
  ~CGUISysParamTextEditBox() override;

  // Its formatter, its Connect to the real parameter.
  Controls::CParamTextControl& GetTextControl() { return GetHeld(); }
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
