// Test driver for activation contexts: the record of the calls that take a
// context (window classes and windows, message boxes, template dialogs, the
// common dialogs, the common controls' initialisation) and which context was
// active on the calling thread when each ran.
#pragma once

#include <windef.h>

#include <string>
#include <vector>

namespace Win32TestDriver {

struct ActivationRecordEntry {
  std::string call;     // "RegisterClassA", "CreateWindowExA", "MessageBoxA" ...
  // The window class RegisterClassA or CreateWindowExA names ("#" and the
  // number for an atom); empty for the other calls.
  std::string className;
  HANDLE context;       // active on the calling thread, NULL when none
  HMODULE module;       // whose manifest resource made it; NULL for none or a manifest file
  // The version of "Microsoft.Windows.Common-Controls" the context depends
  // on ("6.0.0.0"), empty when it names none.
  std::string commonControlsVersion;
  DWORD threadId;
};

// The last calls made (at most 4096, oldest first), of every thread.
std::vector<ActivationRecordEntry> ActivationRecord();
void ClearActivationRecord();

// Contexts made and not yet released for good.
int CountActivationContexts();

}  // namespace Win32TestDriver
