#include "gui/dialogs/FineEditDialogOpener.h"

#include "core/threads/DispatchScope.h"
#include "gui/dialogs/FineEditDialogs.h"

namespace Pollux {
namespace GUI {

namespace {

using CDialog = CFineEditDialogHolder::CDialog;

// The dialogs taken out during the thread's dispatches, until the outermost
// one ends.
Core::TDeferredDeletion<CDialog>& TakenOutDialogs() {
  thread_local Core::TDeferredDeletion<CDialog> dialogs;
  return dialogs;
}

}  // namespace

CFineEditDialogHolder::CFineEditDialogHolder() = default;

CFineEditDialogHolder::~CFineEditDialogHolder() { Reset(); }

CWindow* CFineEditDialogHolder::Get() const { return m_dialog.get(); }

void CFineEditDialogHolder::Reset(CDialog* dialog) {
  // Nothing of the holder is touched once the old dialog starts going: its
  // listeners may delete the opener, and the holder with it.
  std::unique_ptr<CDialog> previous(std::move(m_dialog));
  m_dialog.reset(dialog);
  if (!previous || !Core::CDispatchScope::PutsAside()) return;
  previous->TakeOut();
  TakenOutDialogs().Delete(std::move(previous));
}

CWindow* OpenFineEditDialog(CFineEditDialogHolder& holder, HWND owner, const Core::C2DPoint& screenPoint,
                            const std::function<CDialog*()>& makeDialog) {
  if (!owner) return nullptr;
  holder.Reset();
  holder.Reset(makeDialog());
  CWindow* dialog = holder.Get();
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
