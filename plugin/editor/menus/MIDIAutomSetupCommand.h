// The command behind a parameter control's "ControlSetup" action: a menu at
// the pointer with "MIDI Learn", "MIDI Unlearn", "Enable Automation" and
// "Settings...", applied to the parameter's MIDI control-change setting.
//
//   "MIDI Learn"         starts learning (MIDI on, the direction's default
//                        flag off), or stops it when it is on; ticked while
//                        learning;
//   "MIDI Unlearn"       stops learning and turns MIDI off; channel and
//                        controller stay, the default flag is not touched;
//   "Enable Automation"  turns the default flag off and toggles automation;
//                        ticked while automation is on, greyed (not to be
//                        chosen) unless automation is available;
//   "Settings..."        shows the setup dialog at the menu's point, made at
//                        the first use and kept; nothing when it is open.
//
// The skin UI is held captured while the menu is up, so a change made from
// it counts as one user gesture; the capture is released on every way out.
// The skin window's two persistent listeners hear every change of the
// setting and of the default flag, whatever makes it.
//
// Only the learner and the dialog are owned; everything else must outlive
// the command. The message source must be the editor's timer-refreshed copy
// of the last message, so that learning runs on the GUI thread. GUI thread
// only.
#pragma once

#include <memory>

#include "core/events/Command.h"
#include "core/objects/Capture.h"
#include "core/objects/Value.h"
#include "datamodel/midi/MIDIController.h"
#include "dsp/descriptions/ParamInfo.h"
#include "gui/interfaces/Widget.h"
#include "plugin/editor/dialogs/ControlSetupDialog.h"
#include "plugin/midi/MIDILearner.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

class CMIDIAutomSetupCommand : public virtual Core::ICommand {
 public:
  // The menu's entries by position.
  enum EEntry { kLearnEntry = 0, kUnlearnEntry = 1, kAutomationEntry = 2, kSettingsEntry = 3 };

  // Adds the change listener, then the notify listener, to the setting's
  // changed event and, when there is a default flag, to its value-changed
  // event. useDefaultFlag may be null.
  CMIDIAutomSetupCommand(GUI::IWidget& ownerWidget, IMIDICCSetting& setting, const IConstMIDICCMessage& lastMessage,
                         const DataModel::Objects::IConstParamInfo& paramInfo, Core::ICapture& skinCapture,
                         Core::ICommand& persistentChangeListener, Core::ICommand& persistentNotifyListener,
                         Core::TIValue<bool>* useDefaultFlag, bool automationAvailable);
  CMIDIAutomSetupCommand(const CMIDIAutomSetupCommand&) = delete;
  CMIDIAutomSetupCommand& operator=(const CMIDIAutomSetupCommand&) = delete;
  // The dialog's window goes first, then the learner and the dialog, then
  // the listeners in the order they were added.
  ~CMIDIAutomSetupCommand() override;

  // Shows the menu at the pointer and applies the choice.
  void Execute() override;

  bool IsLearning() const { return m_learner != nullptr; }
  // Null until "Settings..." was first chosen.
  CGUIControlSetupDialog* GetSetupDialog() const { return m_setupDialog.get(); }

 private:
  void ToggleLearning();
  void Unlearn();
  void ToggleAutomation();
  void ShowSetupDialog(const Core::C2DPoint& point);
  void ClearDefaultFlag();

  GUI::IWidget* m_ownerWidget;
  IMIDICCSetting* m_setting;
  const IConstMIDICCMessage* m_lastMessage;
  const DataModel::Objects::IConstParamInfo* m_paramInfo;
  Core::ICapture* m_skinCapture;
  Core::TIValue<bool>* m_useDefaultFlag;
  bool m_automationAvailable;
  std::unique_ptr<CMIDILearner> m_learner;
  std::unique_ptr<CGUIControlSetupDialog> m_setupDialog;
  Core::ICommand* m_persistentChangeListener;
  Core::ICommand* m_persistentNotifyListener;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
