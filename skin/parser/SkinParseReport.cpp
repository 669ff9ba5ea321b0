/*
 * Turns the message log of a skin parse into one message box. The worst level that is present and
 * may be shown picks the title and the kind of box, and lower levels are listed in the same box
 * when their flag is set. Entries keep the order of the log, so errors and warnings appear
 * interleaved as they were logged.
 */
#include "skin/parser/SkinParseReport.h"

#include "core/text/CharString.h"
#include "gui/dialogs/MessageBoxes.h"

namespace Pollux {
namespace AppEngine {

namespace {

void AddLine(Core::CCharString& text, const char* prefix, const Core::CCharString& entry) {
  text.Append("\n- ", false);
  text.Append(prefix, false);
  text.AppendString(entry, false);
}

}  // namespace

void ShowSkinParseReport(CoreUtilities::CMemMessageLog& log, HWND owner, bool showWarnings, bool showInformation) {
  using Core::IMessageLog;
  Core::CCharString text;
  if (log.CountMessages(IMessageLog::kError) > 0) {
    text = "There were errors while parsing the skin:";
    for (const auto& entry : log.GetEntries()) {
      if (entry.type == IMessageLog::kError) {
        AddLine(text, "error: ", entry.text);
      } else if (entry.type == IMessageLog::kWarning && showWarnings) {
        AddLine(text, "warning: ", entry.text);
      } else if (entry.type == IMessageLog::kInfo && showInformation) {
        AddLine(text, "info: ", entry.text);
      }
    }
    GUI::ShowErrorMessageBox(owner, text.GetCString(), "Skin Parsing Error");
    return;
  }
  // Warnings that are not to be shown do not stop here: with two warnings and showWarnings false
  // the success message is still logged.
  if (showWarnings && log.CountMessages(IMessageLog::kWarning) > 0) {
    text = "There were warnings while parsing the skin:";
    for (const auto& entry : log.GetEntries()) {
      if (entry.type == IMessageLog::kWarning) {
        AddLine(text, "warning: ", entry.text);
      } else if (entry.type == IMessageLog::kInfo && showInformation) {
        AddLine(text, "info: ", entry.text);
      }
    }
    GUI::ShowWarningMessageBox(owner, text.GetCString(), "Skin Parsing Warning");
    return;
  }
  // Added before the entries are walked, so that the information box lists it as well.
  log.AddMessage(IMessageLog::kInfo, "Skin parsing successful", 0);
  if (!showInformation) return;
  text = "Information logged during skin parsing:";
  for (const auto& entry : log.GetEntries()) {
    if (entry.type == IMessageLog::kInfo) AddLine(text, "", entry.text);
  }
  GUI::ShowInfoMessageBox(owner, text.GetCString(), "Skin Parsing Info");
}

}  // namespace AppEngine
}  // namespace Pollux
