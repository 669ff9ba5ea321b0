#pragma once

// The two custom action types every skin window knows:
//
// "DisplayFileOpenDialog" lets the user choose a file and writes its path
// into the writable string file_path_string_id names; file_types is the
// pattern of the dialog's single filter "Files" ("*" without it).
//
// "DisplayMessageBox" shows a box with the texts title and message and the
// buttons button0 .. button3 (the run of present ones from button0; none
// gives the box's own OK button), with the icon style names ("info",
// "warning", "error"; anything else none). The index of the pressed button
// goes to the writable parameter result_param_id names, then the action
// button<i>_action_id names runs. A box closed without a button counts as
// the button close_button names ("button0" .. "button3"), else as -1.
//
// Both run modally on the thread that runs the skin action (the GUI thread).

#include <string>

#include "skin/actions/CustomActionBases.h"

namespace Pollux {
namespace AppEngine {

class CLaunchFileOpenDialogAction : public CBaseCustomAction {
 public:
  // An empty id stores no path; types is the filter's pattern.
  CLaunchFileOpenDialogAction(const char* pathStringId, const char* types);

  // True at once without an id; otherwise whether the id names a writable
  // string.
  bool Connect(IAppModelConnect& model) override;
  void Disconnect() override { m_target = nullptr; }
  // Runs the dialog without owner; a chosen path reaches the bound string.
  // A cancel writes nothing.
  void Execute() override;

  DataModel::ICaptureString* GetTarget() const { return m_target; }
  const std::string& GetFileTypes() const { return m_fileTypes; }

 private:
  DataModel::ICaptureString* m_target = nullptr;
  std::string m_pathStringId;
  std::string m_fileTypes;
};

class CShowMessageBoxAction : public CBaseCustomAction {
 public:
  static constexpr int kMaxButtons = 4;

  CShowMessageBoxAction(const char* title, const char* message);

  // Built by the factory from the element's attributes.
  void SetButton(int index, const char* text) { m_buttonTexts[index] = text; }
  void SetButtonActionId(int index, const char* id) { m_buttonActionIds[index] = id != nullptr ? id : ""; }
  void SetButtonCount(int count) { m_buttonCount = count; }
  void SetCloseButton(int index) { m_closeButton = index; }
  void SetStyle(int style) { m_style = style; }
  void SetResultParamId(const char* id) { m_resultParamId = id != nullptr ? id : ""; }

  int GetButtonCount() const { return m_buttonCount; }
  int GetCloseButton() const { return m_closeButton; }
  // 0 none, 1 information, 2 error, 3 warning.
  int GetStyle() const { return m_style; }
  DataModel::Objects::IConstAction* GetButtonAction(int index) const { return m_buttonActions[index]; }
  DataModel::ICaptureParam* GetResultParam() const { return m_resultParam; }

  // Disconnects, then resolves the actions of the shown buttons and the
  // result parameter. True when every button action looked up was found; a
  // missing result parameter is logged and leaves the answer alone.
  bool Connect(IAppModelConnect& model) override;
  void Disconnect() override;
  // Shows the box; the index reaches the result parameter inside a
  // capture, then the button's action runs.
  void Execute() override;

 private:
  std::string m_buttonTexts[kMaxButtons];
  std::string m_buttonActionIds[kMaxButtons];
  int m_buttonCount = 0;
  int m_closeButton = -1;
  int m_style = 0;
  std::string m_resultParamId;
  DataModel::Objects::IConstAction* m_buttonActions[kMaxButtons] = {};
  DataModel::ICaptureParam* m_resultParam = nullptr;
  std::string m_title;
  std::string m_message;
};

class CLaunchFileOpenDialogActionFactory : public CBaseCustomActionFactory {
 public:
  ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override;
};

class CShowMessageBoxActionFactory : public CBaseCustomActionFactory {
 public:
  ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override;
};

// The type names the two are registered under.
constexpr const char* kFileOpenDialogActionType = "DisplayFileOpenDialog";
constexpr const char* kMessageBoxActionType = "DisplayMessageBox";

}  // namespace AppEngine
}  // namespace Pollux
