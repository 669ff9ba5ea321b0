/*
 * Builds a native edit box on the string control it holds, with live update on from the start.
 */
#include "gui/skinwidgets/native/StringEditBox.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CGUISysStringEditBox::CGUISysStringEditBox(ICaptureString& string)
    : THolder<Controls::CStringControl>(string), CTextEditBoxBase(GetHeld()) {
  SetLiveTextUpdate(true);
}

CGUISysStringEditBox::~CGUISysStringEditBox() = default;

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
