// The summary of a skin load: what the parse logged, shown in a message box
// whose kind and title follow the worst level present.
#pragma once

#include <windows.h>

#include "core/system/MemMessageLog.h"

namespace Pollux {
namespace AppEngine {

// Errors are always listed; warnings and information only when asked for.
// With no error and no shown warning the log gains "Skin parsing
// successful", and the information box appears only when information is
// shown. owner may be null.
void ShowSkinParseReport(CoreUtilities::CMemMessageLog& log, HWND owner, bool showWarnings, bool showInformation);

}  // namespace AppEngine
}  // namespace Pollux
