/*
 * Tracks which button of a window is the default one by listening to the buttons themselves.
 * SetDefaultButton registers an unknown button, whose focus command later calls SetDefaultButton
 * again, while its deleted command leads to ForgetButton. Each entry holds the commands and event
 * providers that Unsubscribe needs to undo the registration.
 */
#include "gui/services/DefaultButtonManager.h"

#include <algorithm>

namespace Pollux {
namespace GUI {

void CDefaultButtonManager::CButtonFocusCommand::Execute() { m_manager->SetDefaultButton(m_button); }

void CDefaultButtonManager::CButtonDeletedCommand::Execute() {
  // Deletes this command: nothing of it may be touched afterwards.
  m_manager->ForgetButton(m_button);
}

CDefaultButtonManager::~CDefaultButtonManager() { RemoveAllButtons(); }

void CDefaultButtonManager::SetDefaultButton(IButton* button) {
  if (!button) {
    m_current = nullptr;
    return;
  }
  const bool known = std::any_of(m_entries.begin(), m_entries.end(),
                                 [button](const CEntry& entry) { return entry.button == button; });
  if (!known) Register(*button);
  // The old button is told first, so that when both are the same button it still ends up as the
  // default.
  if (m_current) m_current->SetDefault(false);
  button->SetDefault(true);
  m_current = button;
}

void CDefaultButtonManager::RemoveAllButtons() {
  // The list is emptied before any listener is detached, so m_entries holds no entry whose
  // commands are already gone.
  std::vector<CEntry> entries;
  entries.swap(m_entries);
  for (CEntry& entry : entries) Unsubscribe(entry);
  m_current = nullptr;
}

void CDefaultButtonManager::Register(IButton& button) {
  CEntry entry{&button, &button.GetFocusChangedEvent(), nullptr, new CButtonFocusCommand(*this, button), nullptr};
  entry.focusEvent->AddListener(*entry.focusCommand);
  // The deleted event is optional; without it both deleted fields stay null and Unsubscribe skips
  // them.
  if (auto* source = dynamic_cast<IDeletedEventSource*>(&button)) {
    entry.deletedEvent = &source->GetDeletedEvent();
    entry.deletedCommand = new CButtonDeletedCommand(*this, button);
    entry.deletedEvent->AddListener(*entry.deletedCommand);
  }
  m_entries.push_back(entry);
}

void CDefaultButtonManager::Unsubscribe(CEntry& entry) {
  Core::ICommand* focus = entry.focusCommand;
  entry.focusEvent->DetachListener(focus, true);
  if (entry.deletedCommand) {
    Core::ICommand* deleted = entry.deletedCommand;
    entry.deletedEvent->DetachListener(deleted, true);
  }
  entry.focusCommand = nullptr;
  entry.deletedCommand = nullptr;
}

void CDefaultButtonManager::ForgetButton(IButton* button) {
  auto found = std::find_if(m_entries.begin(), m_entries.end(),
                            [button](const CEntry& entry) { return entry.button == button; });
  if (found == m_entries.end()) return;
  // Copied because erase invalidates the iterator. Unsubscribe comes last, since it deletes the
  // command that is calling.
  CEntry entry = *found;
  m_entries.erase(found);
  if (m_current == button) m_current = nullptr;
  Unsubscribe(entry);
}

}  // namespace GUI
}  // namespace Pollux
