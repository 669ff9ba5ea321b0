#pragma once

// A string of the skin typed into a native edit box (the TEXT_EDIT_BOX
// element, the string fine-edit dialog). The box shows the string's text
// and writes what is typed back through its string control: on every change
// while live update is on (as constructed; the skin turns it off unless
// "change_on_type" is "true"), else on Return and when the focus leaves. The
// string is held captured while the box has the focus. A string changed
// elsewhere replaces the box's text only when the two differ, so the caret
// stays where it is for the box's own echo.
//
// The string is not owned: it must outlive the box or be replaced through
// the string control's Connect. GUI thread only.

#include "core/objects/Holder.h"
#include "datamodel/controls/StringViewer.h"
#include "gui/controls/TextEditBox.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

// The string control is held first: it is built before the box that shows
// it and destroyed after (releasing the string when the box went with the
// focus).
class CGUISysStringEditBox : public Core::THolder<Controls::CStringControl>, public GUI::Widgets::CTextEditBoxBase {
 public:
  explicit CGUISysStringEditBox(ICaptureString& string);
  ~CGUISysStringEditBox() override;

  // Its Connect to the real string.
  Controls::CStringControl& GetStringControl() { return GetHeld(); }
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
