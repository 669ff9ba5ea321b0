/*
 * Calls three message box helpers through a table, with a test driver answering in place of a
 * user. Each round scripts an answer, shows a box and reads the last recorded call back. The
 * script is shared state, so it is reset at both ends.
 */
#include <gtest/gtest.h>

#include "gui/dialogs/MessageBoxes.h"
#include "testdriver/ModalScript.h"

namespace {

TEST(MessageBoxes, EachKindShowsAnOkBoxWithItsIcon) {
  Win32TestDriver::ResetModalScript();
  const struct {
    int (*show)(HWND, const char*, const char*);
    unsigned long flags;
  } cases[] = {
      {Pollux::GUI::ShowInfoMessageBox, MB_OK | MB_ICONINFORMATION},
      {Pollux::GUI::ShowWarningMessageBox, MB_OK | MB_ICONWARNING},
      {Pollux::GUI::ShowErrorMessageBox, MB_OK | MB_ICONERROR},
  };
  for (const auto& c : cases) {
    // One answer serves one box: the unscripted call after the loop gets 0.
    Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
    EXPECT_EQ(IDOK, c.show(nullptr, "Could not save preset file.", "Save Preset Error"));
    const Win32TestDriver::ModalCall call = Win32TestDriver::GetModalCalls().back();
    EXPECT_EQ(c.flags, call.flags);
    EXPECT_EQ("Save Preset Error", call.title);
    EXPECT_EQ("Could not save preset file.", call.text);
  }
  // Nothing scripted: the box fails at once instead of waiting.
  EXPECT_EQ(0, Pollux::GUI::ShowErrorMessageBox(nullptr, "text", "caption"));
  Win32TestDriver::ResetModalScript();
}

}  // namespace
