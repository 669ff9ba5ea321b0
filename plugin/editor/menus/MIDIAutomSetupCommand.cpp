/*
 * Runs the setup menu for one parameter and turns the chosen entry into changes of its MIDI
 * setting. Execute captures the skin, tracks the menu and passes the choice to one private method,
 * all before the capture ends. The learner doubles as the learning state: it exists exactly while
 * learning is on. Listeners are attached for the whole life of the command, so they also hear
 * changes made by the learner or the setup dialog between two menus.
 */
#include "plugin/editor/menus/MIDIAutomSetupCommand.h"

#include "gui/menus/Menus.h"

#include <windows.h>

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

// Releases the skin's capture however the menu ends.
class CCaptureRelease {
 public:
  // Does not capture by itself: Capture must already have been called, so that the one Release in
  // the destructor has its counterpart.
  explicit CCaptureRelease(Core::ICapture& capture) : m_capture(&capture) {}
  CCaptureRelease(const CCaptureRelease&) = delete;
  CCaptureRelease& operator=(const CCaptureRelease&) = delete;
  ~CCaptureRelease() { m_capture->Release(); }

 private:
  Core::ICapture* m_capture;
};

}  // namespace

CMIDIAutomSetupCommand::CMIDIAutomSetupCommand(GUI::IWidget& ownerWidget, IMIDICCSetting& setting,
                                               const IConstMIDICCMessage& lastMessage,
                                               const DataModel::Objects::IConstParamInfo& paramInfo,
                                               Core::ICapture& skinCapture, Core::ICommand& persistentChangeListener,
                                               Core::ICommand& persistentNotifyListener,
                                               Core::TIValue<bool>* useDefaultFlag, bool automationAvailable)
    : m_ownerWidget(&ownerWidget),
      m_setting(&setting),
      m_lastMessage(&lastMessage),
      m_paramInfo(&paramInfo),
      m_skinCapture(&skinCapture),
      m_useDefaultFlag(useDefaultFlag),
      m_automationAvailable(automationAvailable),
      m_persistentChangeListener(&persistentChangeListener),
      m_persistentNotifyListener(&persistentNotifyListener) {
  // The listeners are borrowed and registered on objects that outlive this command, so the
  // destructor has to take each one off again.
  m_setting->GetChangedEvent().AddListener(*m_persistentChangeListener);
  m_setting->GetChangedEvent().AddListener(*m_persistentNotifyListener);
  if (m_useDefaultFlag) {
    m_useDefaultFlag->GetValueChangedEvent().AddListener(*m_persistentChangeListener);
    m_useDefaultFlag->GetValueChangedEvent().AddListener(*m_persistentNotifyListener);
  }
}

CMIDIAutomSetupCommand::~CMIDIAutomSetupCommand() {
  // An open dialog's window goes while its owner still stands.
  if (m_setupDialog && m_setupDialog->IsCreated()) m_setupDialog->Destroy();
  // Done by hand while the listeners are still attached; left to member destruction, the learner
  // and dialog would go only after the listeners were removed.
  m_learner.reset();
  m_setupDialog.reset();
  m_setting->GetChangedEvent().RemoveListener(*m_persistentChangeListener);
  m_setting->GetChangedEvent().RemoveListener(*m_persistentNotifyListener);
  if (m_useDefaultFlag) {
    m_useDefaultFlag->GetValueChangedEvent().RemoveListener(*m_persistentChangeListener);
    m_useDefaultFlag->GetValueChangedEvent().RemoveListener(*m_persistentNotifyListener);
  }
}

void CMIDIAutomSetupCommand::Execute() {
  m_skinCapture->Capture();
  // Declared before the menu and thus destroyed after it, so the capture also covers the chosen
  // action and an exit by exception.
  const CCaptureRelease release(*m_skinCapture);

  GUI::CPopupMenu menu;
  menu.AddTextItem("MIDI Learn");
  menu.AddTextItem("MIDI Unlearn");
  menu.AddTextItem("Enable Automation");
  menu.AddTextItem("Settings...");
  // Entries are addressed by position, so the four texts above must stay in the order of EEntry.
  menu.SetItemChecked(kLearnEntry, m_learner != nullptr);
  menu.SetItemChecked(kAutomationEntry, m_setting->IsAutomationEnabled());
  menu.SetItemEnabled(kAutomationEntry, m_automationAvailable);

  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  const Core::C2DPoint point(cursor.x, cursor.y);
  switch (menu.Track(*m_ownerWidget, point)) {
    case kLearnEntry:
      ToggleLearning();
      break;
    case kUnlearnEntry:
      Unlearn();
      break;
    case kAutomationEntry:
      // A greyed entry cannot be chosen; should the menu answer it anyway,
      // an input's automation stays as it is.
      if (m_automationAvailable) ToggleAutomation();
      break;
    case kSettingsEntry:
      ShowSetupDialog(point);
      break;
    // An answer that is none of the four entries changes nothing.
    default:
      break;
  }
}

void CMIDIAutomSetupCommand::ClearDefaultFlag() {
  if (m_useDefaultFlag) m_useDefaultFlag->SetValue(false);
}

void CMIDIAutomSetupCommand::ToggleLearning() {
  if (m_learner) {
    // Learning stops; the setting keeps what it learned.
    m_learner.reset();
    return;
  }
  m_learner.reset(new CMIDILearner(*m_lastMessage, *m_setting, false));
  m_learner->SetEnabled(true);
  // Cleared before MIDI is switched on, so listeners called by the setting already find the
  // default flag off.
  ClearDefaultFlag();
  m_setting->SetMIDIEnabled(true);
}

void CMIDIAutomSetupCommand::Unlearn() {
  // The learner goes first, so it cannot write to the setting once MIDI is off.
  m_learner.reset();
  m_setting->SetMIDIEnabled(false);
}

void CMIDIAutomSetupCommand::ToggleAutomation() {
  ClearDefaultFlag();
  // Flips the state read at this moment: on becomes off and off becomes on.
  m_setting->SetAutomationEnabled(!m_setting->IsAutomationEnabled());
}

void CMIDIAutomSetupCommand::ShowSetupDialog(const Core::C2DPoint& point) {
  if (!m_setupDialog) {
    ClearDefaultFlag();
    m_setupDialog.reset(
        new CGUIControlSetupDialog(*m_setting, *m_lastMessage, *m_paramInfo, *m_skinCapture, m_automationAvailable));
  }
  // An open dialog is neither moved nor raised. A closed one is kept with its object and only gets
  // a new window below.
  if (m_setupDialog->IsCreated()) return;
  // Hidden until it is created, raised and placed, so it does not flash up at another position
  // first.
  m_setupDialog->SetVisible(false);
  m_setupDialog->CreateInWidget(m_ownerWidget);
  m_setupDialog->BringToFront();
  m_setupDialog->SetPosition(point);
  m_setupDialog->SetVisible(true);
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
