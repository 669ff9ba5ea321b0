// Test driver for the shell: the ShellExecuteA record and the special folders.
#pragma once

#include <string>
#include <vector>

namespace Win32TestDriver {

struct ShellExecuteCall {
  std::string operation;  // empty for a null verb
  std::string file;
  std::string parameters;
  std::string directory;
  int showCommand = 0;
};

// Every ShellExecuteA call since the last clear, oldest first.
std::vector<ShellExecuteCall> GetShellExecuteCalls();
void ClearShellExecuteCalls();

// Off by default: ShellExecuteA only records and reports success. When
// allowed (the host program's option), "open" starts the opener program
// ("xdg-open" unless changed) with the target as its one argument.
void AllowShellExecute(bool allowed);
void SetShellOpener(const std::string& program);
// Waits until every program started by ShellExecuteA has ended.
void WaitForShellOpeners();

// Points the special folders at root/AppData, root/Documents and
// root/CommonAppData (a Linux path) through the stand-in's environment
// variables, so that nothing touches the real home folder.
void RedirectSpecialFolders(const std::string& linuxRoot);

}  // namespace Win32TestDriver
