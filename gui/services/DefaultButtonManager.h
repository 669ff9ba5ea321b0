// The default button of a window: the push button that Return clicks.
#pragma once

#include "core/events/Command.h"
#include "gui/interfaces/Window.h"

#include <vector>

namespace Pollux {
namespace GUI {

// Every button the manager has seen is registered: a listener on its
// focus-changed event makes it the default button whenever it gains or loses
// the focus. The manager forgets a button when the button announces its
// deletion (IDeletedEventSource), so it never touches a button that is gone;
// a button without that event must outlive the manager. A window destroys its
// content widget, and so its buttons, before it drops its manager.
class CDefaultButtonManager {
 public:
  // Makes a registered button the default button.
  class CButtonFocusCommand : public Core::ICommand {
   public:
    CButtonFocusCommand(CDefaultButtonManager& manager, IButton& button) : m_manager(&manager), m_button(&button) {}
    void Execute() override;

   private:
    CDefaultButtonManager* m_manager;
    IButton* m_button;
  };

  CDefaultButtonManager() = default;
  virtual ~CDefaultButtonManager();

  // With a button: registers it when new, tells the current default button
  // it no longer is (also when it is this button) and tells this one it is;
  // it becomes current. With null: none is current and no button is told.
  void SetDefaultButton(IButton* button);
  IButton* GetDefaultButton() const { return m_current; }
  // Unsubscribes from every registered button and forgets them all.
  void RemoveAllButtons();

 private:
  // Forgets a button that is being deleted.
  class CButtonDeletedCommand : public Core::ICommand {
   public:
    CButtonDeletedCommand(CDefaultButtonManager& manager, IButton& button) : m_manager(&manager), m_button(&button) {}
    void Execute() override;

   private:
    CDefaultButtonManager* m_manager;
    IButton* m_button;
  };

  // The button's providers are kept from registration on, so that a button
  // being deleted is never called through its own (partly destroyed) object.
  struct CEntry {
    IButton* button;
    Core::IEventProvider* focusEvent;
    Core::IEventProvider* deletedEvent;     // null without a deleted event
    CButtonFocusCommand* focusCommand;      // owned
    CButtonDeletedCommand* deletedCommand;  // owned; null without a deleted event
  };

  CDefaultButtonManager(const CDefaultButtonManager&) = delete;
  CDefaultButtonManager& operator=(const CDefaultButtonManager&) = delete;

  void Register(IButton& button);
  // Unsubscribes from the button and deletes the entry's commands.
  static void Unsubscribe(CEntry& entry);
  void ForgetButton(IButton* button);

  IButton* m_current = nullptr;
  std::vector<CEntry> m_entries;
};

}  // namespace GUI
}  // namespace Pollux
