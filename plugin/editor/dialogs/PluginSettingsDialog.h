// The plug-in settings dialog: a modal dialog window built in code with the
// tabs "General", "Control Input" and "Control Output" (a control tab only
// when its settings are not empty), "Ok" and "Cancel".
//
// The dialog edits the objects its opener hands it, which are working
// copies: Ok and Cancel only record the answer and close the window, and the
// opener applies the copies when ShowModal answers true. Escape and the
// close box count as Cancel. The saved state ("v" 0, "tab") brings the next
// opening back to the tab last shown.
//
// Nothing given is owned; everything must outlive the dialog. GUI thread
// only.
#pragma once

#include <memory>

#include "core/events/Command.h"
#include "core/objects/Value.h"
#include "core/serialization/Serializable.h"
#include "gui/controls/Button.h"
#include "gui/controls/TabWidget.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/windows/Window.h"
#include "plugin/editor/dialogs/GeneralSettingsPane.h"
#include "plugin/editor/dialogs/MIDICCSettingsPane.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

class CPluginSettingsDialog : public virtual Serialization::ISerializable,
                              public GUI::CWindow,
                              public GUI::CWidgetEventsTarget {
 public:
  static constexpr int kTabsWidth = 700;
  static constexpr int kTabsHeight = 540;
  static constexpr int kPageWidth = 685;
  static constexpr int kPageHeight = 510;
  static constexpr int kPageX = 5;
  static constexpr int kPageY = 24;

  // A null rate leaves out the rate row, a null use-global value its switch.
  CPluginSettingsDialog(const IConstMIDICCMessage& lastMessage, DataModel::CCaptureText& skinPath,
                        const CMIDICCSettingsPane::ParamVector& inputParams,
                        CMIDICCSettingsPane::SettingVector& inputSettings,
                        const CMIDICCSettingsPane::ParamVector& outputParams,
                        CMIDICCSettingsPane::SettingVector& outputSettings, Core::TValue<double>* refreshRate,
                        Core::TValue<bool>* useGlobalSkin, Core::TValue<bool>* inputUsesGlobal,
                        Core::TValue<bool>* outputUsesGlobal);
  CPluginSettingsDialog(const CPluginSettingsDialog&) = delete;
  CPluginSettingsDialog& operator=(const CPluginSettingsDialog&) = delete;
  ~CPluginSettingsDialog() override;

  // A dialog window owned by the given window; the content is built as the
  // window is created.
  bool Create(HWND owner) override;
  GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
  // Runs until the window is gone, the owner disabled meanwhile; true when
  // it was closed with Ok.
  bool ShowModal();

  bool OnCreate(const GUI::IWindowCreateEvent& event) override;
  void OnDestroy(const GUI::IEvent& event) override;

  // "v" = 0 and "tab" = the current tab; selects the tab read back.
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

  GUI::Widgets::CTabWidget& GetTabs() { return m_tabs; }
  CGeneralSettingsPane& GetGeneralPane() { return m_generalPane; }
  CMIDICCSettingsPane& GetInputPane() { return m_inputPane; }
  CMIDICCSettingsPane& GetOutputPane() { return m_outputPane; }
  GUI::Widgets::CButton& GetOkButton() { return m_okButton; }
  GUI::Widgets::CButton& GetCancelButton() { return m_cancelButton; }
  bool IsAccepted() const { return m_accepted; }

 private:
  bool BuildContent();
  void AddPage(GUI::Widgets::CScrollablePane& page, const char* title);
  void OnOk();
  void OnCancel();

  std::unique_ptr<Core::ICommand> m_okListener;
  std::unique_ptr<Core::ICommand> m_cancelListener;
  mutable GUI::Widgets::CTabWidget m_tabs;
  CGeneralSettingsPane m_generalPane;
  CMIDICCSettingsPane m_inputPane;
  CMIDICCSettingsPane m_outputPane;
  GUI::Widgets::CButton m_okButton;
  GUI::Widgets::CButton m_cancelButton;
  bool m_accepted = false;
  CMIDICCSettingsPane::SettingVector* m_inputSettings;
  CMIDICCSettingsPane::SettingVector* m_outputSettings;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
