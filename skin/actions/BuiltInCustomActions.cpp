#include "skin/actions/BuiltInCustomActions.h"

#include <cstring>
#include <memory>

#include "core/threads/DispatchScope.h"
#include "gui/dialogs/FileDialogs.h"
#include "gui/dialogs/MessageBoxes.h"
#include "skin/model/ObjectLookup.h"

namespace Pollux {
namespace AppEngine {

namespace {

const char* Text(const Containers::IConstNamedAttributes& attributes, const char* name, const char* fallback = "") {
  const char* value = attributes.GetAttribute(name);
  return value != nullptr ? value : fallback;
}

// The words of style, compared as they stand; anything else is no icon.
int ReadStyle(const char* style) {
  if (style == nullptr) return 0;
  if (std::strcmp(style, "info") == 0) return 1;
  if (std::strcmp(style, "error") == 0) return 2;
  if (std::strcmp(style, "warning") == 0) return 3;
  return 0;
}

}  // namespace

void* GetAppModelObject(IAppModelConnect& model, const char* id, const char* interfaceId, Core::IMessageLog* log,
                        const char* kindWords) {
  return GetObjectInterface(model.GetObject(id), id, interfaceId, kindWords, log);
}

// ------------------------------------------------------------ file dialog

CLaunchFileOpenDialogAction::CLaunchFileOpenDialogAction(const char* pathStringId, const char* types)
    : m_pathStringId(pathStringId != nullptr ? pathStringId : ""), m_fileTypes(types != nullptr ? types : "*") {}

bool CLaunchFileOpenDialogAction::Connect(IAppModelConnect& model) {
  if (m_pathStringId.empty()) return true;
  m_target = GetAppModelObjectAs<String>(model, m_pathStringId.c_str(), GetMessageLog(), "writable string");
  return m_target != nullptr;
}

// Each action's wait is a nested loop whose dispatches may unload the skin
// that holds the action (the host closes the editor meanwhile). Running is an
// inner dispatch, so that, even for a caller outside every dispatch, what
// they remove is put aside and outlives the action's run.

void CLaunchFileOpenDialogAction::Execute() {
  const Core::CInnerDispatchScope running;
  GUI::Dialogs::CFileOpenDialog dialog;
  dialog.AddFilter("Files", m_fileTypes.c_str());
  char* path = nullptr;
  const bool chosen = dialog.Run(static_cast<HWND>(nullptr), path);
  const std::unique_ptr<char[]> held(path);
  if (chosen && path != nullptr && m_target != nullptr) m_target->SetValue(path);
}

ICustomAction* CLaunchFileOpenDialogActionFactory::CreateAction(const Containers::IConstNamedAttributes& attributes) {
  return new CLaunchFileOpenDialogAction(attributes.GetAttribute("file_path_string_id"),
                                         attributes.GetAttribute("file_types"));
}

// ------------------------------------------------------------ message box

CShowMessageBoxAction::CShowMessageBoxAction(const char* title, const char* message)
    : m_title(title != nullptr ? title : ""), m_message(message != nullptr ? message : "") {}

bool CShowMessageBoxAction::Connect(IAppModelConnect& model) {
  Disconnect();
  bool found = true;
  for (int i = 0; i < m_buttonCount; ++i) {
    if (m_buttonActionIds[i].empty()) continue;
    m_buttonActions[i] = GetAppModelObjectAs<Action>(model, m_buttonActionIds[i].c_str(), GetMessageLog(), "action");
    found = found && m_buttonActions[i] != nullptr;
  }
  if (!m_resultParamId.empty())
    m_resultParam = GetAppModelObjectAs<Param>(model, m_resultParamId.c_str(), GetMessageLog(), "writable parameter");
  return found;
}

void CShowMessageBoxAction::Disconnect() {
  for (auto& action : m_buttonActions) action = nullptr;
  m_resultParam = nullptr;
}

void CShowMessageBoxAction::Execute() {
  const Core::CInnerDispatchScope running;
  const char* labels[kMaxButtons] = {};
  for (int i = 0; i < m_buttonCount; ++i) labels[i] = m_buttonTexts[i].c_str();
  GUI::CButtonsMessageBoxRequest request;
  request.owner = nullptr;
  request.text = m_message.c_str();
  request.caption = m_title.c_str();
  request.labels = labels;
  request.labelCount = m_buttonCount;
  request.iconKind = m_style;
  int index = GUI::ShowButtonsMessageBox(request);
  if (index < 0) index = m_closeButton;
  // Writing the result may disconnect this action (the widget that runs it
  // goes with the value it set): the gesture still ends on the parameter it
  // began on, and a disconnected action runs no button's action.
  if (DataModel::ICaptureParam* result = m_resultParam) {
    result->Capture();
    result->SetValue(static_cast<double>(index));
    result->Release();
  }
  if (index >= 0 && index < kMaxButtons && m_buttonActions[index] != nullptr) m_buttonActions[index]->Execute();
}

ICustomAction* CShowMessageBoxActionFactory::CreateAction(const Containers::IConstNamedAttributes& attributes) {
  auto* action = new CShowMessageBoxAction(Text(attributes, "title"), Text(attributes, "message"));
  action->SetStyle(ReadStyle(attributes.GetAttribute("style")));
  static const char* const kButtons[] = {"button0", "button1", "button2", "button3"};
  static const char* const kActionIds[] = {"button0_action_id", "button1_action_id", "button2_action_id",
                                           "button3_action_id"};
  int count = 0;
  while (count < CShowMessageBoxAction::kMaxButtons && attributes.GetAttribute(kButtons[count]) != nullptr) {
    action->SetButton(count, attributes.GetAttribute(kButtons[count]));
    ++count;
  }
  action->SetButtonCount(count);
  for (int i = 0; i < CShowMessageBoxAction::kMaxButtons; ++i)
    action->SetButtonActionId(i, attributes.GetAttribute(kActionIds[i]));
  if (const char* close = attributes.GetAttribute("close_button")) {
    for (int i = 0; i < CShowMessageBoxAction::kMaxButtons; ++i) {
      if (std::strcmp(close, kButtons[i]) == 0) action->SetCloseButton(i);
    }
  }
  action->SetResultParamId(attributes.GetAttribute("result_param_id"));
  return action;
}

}  // namespace AppEngine
}  // namespace Pollux
