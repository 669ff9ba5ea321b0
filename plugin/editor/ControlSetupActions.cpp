// The control-setup action of one plug-in parameter: an enabled action
// owning the command that pops up the parameter's MIDI learn and automation
// menu over the skin window. Outputs may be written as host automation.
#include "plugin/editor/AudioPluginSkinGUI.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

template <class Params>
const DataModel::Objects::IConstParamInfo* ParamInfoAt(Params* params, int index) {
  if (params == nullptr || index >= params->GetCount()) return nullptr;
  const auto* param = static_cast<const Params*>(params)->GetAt(index);
  return param != nullptr ? &param->GetInfo() : nullptr;
}

// Keeps what the command reads as it goes, until after the action.
struct CSourceHolder {
  std::shared_ptr<const IConstMIDICCMessage> source;
};

// The action owns its command, which reads the last MIDI message until it
// goes: the message's proxy goes after them, even when the editor let go of
// it first (its connections changed while the action was put aside).
class CControlSetupAction : private CSourceHolder, public DataModel::Objects::CAction {
 public:
  CControlSetupAction(Core::ICommand* command, std::shared_ptr<const IConstMIDICCMessage> source)
      : CSourceHolder{std::move(source)}, CAction(command, true) {}
};

}  // namespace

DataModel::Objects::IConstAction* CAudioPluginSkinGUI::MakeControlSetupAction(bool output, int index) {
  IMIDIController* controller = m_connections.GetMIDIController();
  if (controller == nullptr || m_lastMIDIMessage == nullptr) return nullptr;
  Containers::IVector<IMIDICCSetting>& settings =
      output ? controller->GetOutputSettings() : controller->GetInputSettings();
  IMIDICCSetting* setting = index < settings.GetCount() ? settings.GetAt(index) : nullptr;
  const DataModel::Objects::IConstParamInfo* info =
      output ? ParamInfoAt(m_connections.GetOutputParams(), index) : ParamInfoAt(m_connections.GetInputParams(), index);
  if (setting == nullptr || info == nullptr) return nullptr;
  auto* command = new CMIDIAutomSetupCommand(
      m_skinWindow, *setting, *m_lastMIDIMessage, *info, m_shownSkinCapture,
      m_skinWindow.GetPersistentChangeListener(), m_skinWindow.GetPersistentNotifyListener(),
      output ? m_connections.GetMIDIOutputDefaultFlag() : m_connections.GetMIDIInputDefaultFlag(), output);
  return new CControlSetupAction(command, m_lastMIDIMessage);
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
