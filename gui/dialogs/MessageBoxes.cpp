/*
 * Puts up modal boxes along two paths. The fixed-icon calls share one helper, which enters a
 * modal-loop scope and a nested-loop scope around MessageBoxA. The button call turns its request
 * into type bits and one joined label string, runs ShowDialogMessageBox and maps the returned
 * identifier back to an index.
 */
#include "gui/dialogs/MessageBoxes.h"

#include "core/system/ActivationContext.h"
#include "core/threads/DispatchScope.h"
#include "gui/services/ModalLoops.h"

#include <algorithm>
#include <string>

namespace Pollux {
namespace GUI {

namespace {

// Asks the box not to load its captions from string resources.
constexpr UINT kNoResourceCaptions = 0x20000000;
constexpr size_t kMaxJoinedLabels = 259;

int ShowSystemMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  CModalLoopScope modal;
  const Core::CNestedLoopScope waiting;
  return System::CallInActivationContext([&] { return MessageBoxA(owner, text, caption, type); });
}

}  // namespace

int ShowInfoMessageBox(HWND owner, const char* text, const char* caption) {
  return ShowSystemMessageBox(owner, text, caption, MB_OK | MB_ICONINFORMATION);
}

int ShowWarningMessageBox(HWND owner, const char* text, const char* caption) {
  return ShowSystemMessageBox(owner, text, caption, MB_OK | MB_ICONWARNING);
}

int ShowErrorMessageBox(HWND owner, const char* text, const char* caption) {
  return ShowSystemMessageBox(owner, text, caption, MB_OK | MB_ICONERROR);
}

int ShowButtonsMessageBox(const CButtonsMessageBoxRequest& request) {
  UINT type = kNoResourceCaptions;
  switch (request.iconKind) {
    case 1:
      type |= MB_ICONINFORMATION;
      break;
    case 2:
      type |= MB_ICONERROR;
      break;
    case 3:
      type |= MB_ICONWARNING;
      break;
    default:
      break;
  }
  // The labels joined with "\n", each line break in a label a space.
  std::string joined;
  // A null array or a negative count gives 0 labels.
  const int count = request.labels ? std::min(std::max(request.labelCount, 0), 4) : 0;
  for (int i = 0; i < count; ++i) {
    std::string label = request.labels[i] ? request.labels[i] : "";
    // A line break left inside a label would split it in two and shift the numbers of the buttons
    // after it.
    std::replace(label.begin(), label.end(), '\n', ' ');
    if (i > 0) joined += '\n';
    joined += label;
  }
  // The limit counts the separators too: four labels of 80 characters join to 323, so the last
  // keeps 259 - 243 = 16.
  if (joined.size() > kMaxJoinedLabels) joined.resize(kMaxJoinedLabels);
  // A single empty label also joins to nothing and so gives the OK button.
  const int result = ShowDialogMessageBox(request.owner, request.text ? request.text : "",
                                          request.caption ? request.caption : "", type,
                                          joined.empty() ? nullptr : joined.c_str());
  // 25 gives 2; OK shares 0 with the first custom button.
  switch (result) {
    case IDOK:
    case 23:
      return 0;
    case 24:
      return 1;
    case 25:
      return 2;
    case 26:
      return 3;
    default:
      return -1;
  }
}

}  // namespace GUI
}  // namespace Pollux
