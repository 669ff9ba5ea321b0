#include "gui/dialogs/FineEditDialogOpener.h"

namespace Pollux {
namespace GUI {

CWindow* OpenFineEditDialog(FineEditDialogHolder& holder, HWND owner, const Core::C2DPoint& screenPoint,
                            const std::function<CWindow*()>& makeDialog) {
  if (!owner) return nullptr;
  holder.reset();
  holder.reset(makeDialog());
  CWindow* dialog = holder.get();
  if (!dialog) return nullptr;
  dialog->SetVisible(false);
  dialog->Create(owner);
  dialog->SetPosition(screenPoint);
  dialog->BringToFront();
  dialog->SetVisible(true);
  return dialog;
}

}  // namespace GUI
}  // namespace Pollux
