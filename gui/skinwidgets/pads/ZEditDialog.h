#pragma once

// The fine-edit dialog of a pad's z parameter as one input handler holds it:
// opening a dialog destroys the one opened before; the holder destroys the
// last one. The dialog object may outlive its window (closed by the user)
// until the next opening or the holder's end.
//
// GUI thread only.

#include <memory>

#include "core/geometry/Geometry2D.h"
#include "datamodel/controls/ParamControl.h"
#include "gui/interfaces/LightWidget.h"
#include "gui/interfaces/Window.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CZEditDialog {
 public:
  CZEditDialog();
  CZEditDialog(const CZEditDialog&) = delete;
  CZEditDialog& operator=(const CZEditDialog&) = delete;
  ~CZEditDialog();

  // A new dialog on the control, created for the widget's owner window with
  // its top-left corner at the screen point.
  void Open(GUI::ILightWidget& widget, Controls::IParamControl& control, const Core::C2DPoint& screenPoint);
  // The dialog last opened; null before the first opening.
  GUI::ICreatableWindow* Get() const { return m_dialog.get(); }

 private:
  std::unique_ptr<GUI::ICreatableWindow> m_dialog;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
