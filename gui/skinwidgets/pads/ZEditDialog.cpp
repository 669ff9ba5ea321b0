#include "gui/skinwidgets/pads/ZEditDialog.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CZEditDialog::CZEditDialog() = default;

CZEditDialog::~CZEditDialog() = default;

void CZEditDialog::Open(GUI::ILightWidget&, Controls::IParamControl&, const Core::C2DPoint&) {
  // Wired to the parameter fine-edit dialog once it exists.
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
