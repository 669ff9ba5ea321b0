// The common open and save dialogs: the request they make (options, filters,
// initial names) and the path they hand back, through the stand-in's script.
#include <gtest/gtest.h>

#include "gui/dialogs/FileDialogs.h"
#include "testdriver/ModalScript.h"
#include "testdriver/Paths.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Pollux::GUI::Dialogs::CFileDialog;
using Pollux::GUI::Dialogs::CFileOpenDialog;
using Pollux::GUI::Dialogs::CFileSaveDialog;
using Win32TestDriver::GetModalCalls;
using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalCall;
using Win32TestDriver::ModalKind;

// A dialog that shows nothing and keeps a copy of the request it was given.
class CRequestCopy : public CFileDialog {
 public:
  // Returns FALSE as a cancelled dialog does, so Run reports no choice and no script is needed.
  // The strings are copied here because the request's pointers need not outlive the call;
  // afterwards the tests only compare those in seen with null.
  BOOL ShowDialog(OPENFILENAMEA& request) override {
    seen = request;
    file = request.lpstrFile != nullptr ? request.lpstrFile : "";
    if (request.lpstrFilter != nullptr) {
      // Up to and including the block's final zeros.
      const char* end = request.lpstrFilter;
      while (end[0] != '\0' || end[1] != '\0') ++end;
      // The loop stops at the zero that ends the last string. Three characters are taken from
      // there: that zero, the one that ends the list and one more behind it.
      filters.assign(request.lpstrFilter, end + 3);
    }
    return FALSE;
  }
  OPENFILENAMEA seen{};
  std::string file;
  // Keeps the last block when a request has no filters, so their absence shows only in
  // seen.lpstrFilter.
  std::vector<char> filters;
};

// Answers are scripted before the dialog runs. The script and the list of calls are shared by all
// tests, so both ends of a test reset them.
class FileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { Win32TestDriver::ResetModalScript(); }
  void TearDown() override { Win32TestDriver::ResetModalScript(); }
  // In these tests code 0 with a path is a user's choice and -1 a cancel. The kind has to match
  // the dialog that runs next.
  static void Script(ModalKind kind, long long code, const std::string& path = "") {
    Win32TestDriver::ScriptModalAnswer(ModalAnswer{kind, code, path, ""});
  }
  // Runs the dialog and gives the chosen path ("" for none).
  static std::string Chosen(CFileDialog& dialog, bool expectChoice) {
    // Starts as a non-null value, so a null afterwards shows that Run itself cleared the pointer.
    char* path = reinterpret_cast<char*>(1);
    const bool chosen = dialog.Run(nullptr, path);
    EXPECT_EQ(chosen, expectChoice);
    // The caller owns the path, an array that must go with delete[]. It is taken over before the
    // checks, so it is freed whichever way they turn out.
    std::unique_ptr<char[]> owned(path);
    EXPECT_EQ(path != nullptr, chosen);
    return path != nullptr ? std::string(path) : std::string();
  }
};

TEST_F(FileDialogsTest, TheRequestCarriesTheOptionsAndNames) {
  const struct {
    bool save;
    bool addToRecent;
    bool showReadOnly;
    // Showing the read-only box means leaving out OFN_HIDEREADONLY. Saving has OFN_OVERWRITEPROMPT
    // where opening has OFN_FILEMUSTEXIST.
    DWORD flags;
  } cases[] = {
      {false, true, false, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST},
      {false, false, true, OFN_FILEMUSTEXIST | OFN_DONTADDTORECENT},
      {true, true, false, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT},
      {true, false, false, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_DONTADDTORECENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.save << c.addToRecent << c.showReadOnly);
    // Each round is a test of its own, so no answer or call from the round before may remain.
    Win32TestDriver::ResetModalScript();
    std::unique_ptr<CFileDialog> dialog;
    if (c.save) {
      dialog.reset(new CFileSaveDialog());
    } else {
      dialog.reset(new CFileOpenDialog());
    }
    dialog->SetAddToRecent(c.addToRecent);
    dialog->SetShowReadOnly(c.showReadOnly);
    dialog->SetFileMustExist(true);  // never holds for saving
    dialog->SetTitle("Save Preset As");
    // Written with forward slashes on purpose: the request must carry backslashes.
    dialog->SetInitialFolder("C:/Presets/");
    dialog->SetFileName("Default.preset");
    dialog->SetDefaultExtension("preset");
    dialog->AddFilter("Presets Files (*.preset)", "*.preset");
    dialog->AddFilter("All", "*.*");
    // Counted from 0 here but from 1 in the request, so index 1, the "All" filter, arrives as 2.
    dialog->SetFilterIndex(1);
    Script(c.save ? ModalKind::SaveFileDialog : ModalKind::OpenFileDialog, -1);
    EXPECT_EQ(Chosen(*dialog, false), "");

    const ModalCall call = GetModalCalls().back();
    EXPECT_TRUE(call.answered);
    EXPECT_EQ(call.flags, c.flags);
    EXPECT_EQ(call.title, "Save Preset As");
    EXPECT_EQ(call.initialFolder, "C:\\Presets\\");
    EXPECT_EQ(call.fileName, "Default.preset");
    EXPECT_EQ(call.defaultExtension, "preset");
    EXPECT_EQ(call.filterIndex, 2u);
    // Stops the test here if a filter is missing, since the next lines index the second one.
    ASSERT_EQ(call.filters.size(), 2u);
    EXPECT_EQ(call.filters[1].first, "All");
    EXPECT_EQ(call.filters[1].second, "*.*");
  }
}

TEST_F(FileDialogsTest, FiltersNamesAndDefaultsReachTheCommonDialogAsTheyShould) {
  CRequestCopy dialog;
  // The first run has nothing set, so the checks after it show the defaults: null for each unset
  // string, but an empty file name in a real buffer.
  EXPECT_EQ(Chosen(dialog, false), "");
  // The size of the older, shorter form of the structure, without the members added later.
  EXPECT_EQ(dialog.seen.lStructSize, DWORD(OPENFILENAME_SIZE_VERSION_400A));
  EXPECT_EQ(dialog.seen.hwndOwner, nullptr);
  EXPECT_EQ(dialog.seen.lpstrFilter, nullptr);
  EXPECT_EQ(dialog.seen.lpstrTitle, nullptr);
  EXPECT_EQ(dialog.seen.lpstrDefExt, nullptr);
  EXPECT_EQ(dialog.seen.lpstrInitialDir, nullptr);
  // The first filter, counted from 1, even though there are no filters yet.
  EXPECT_EQ(dialog.seen.nFilterIndex, 1u);
  EXPECT_EQ(dialog.seen.nMaxFile, 520u);
  EXPECT_EQ(dialog.seen.nMaxFileTitle, 520u);
  EXPECT_NE(dialog.seen.lpstrFileTitle, nullptr);
  EXPECT_EQ(dialog.file, "");

  dialog.AddFilter("Presets Files (*.preset)", "*.preset");
  dialog.AddFilter("All", "*.*");
  dialog.SetFileName("C:/presets//a.preset");
  dialog.SetTitle("Load");
  // Null takes the title back; "Load" must not reach the second request.
  dialog.SetTitle(nullptr);
  EXPECT_EQ(Chosen(dialog, false), "");
  // The literal's own terminator is the third zero, and sizeof counts it, which matches the three
  // zeros the copy takes.
  static const char expected[] = "Presets Files (*.preset)\0*.preset\0All\0*.*\0\0";  // and its terminator
  EXPECT_EQ(dialog.filters, std::vector<char>(expected, expected + sizeof(expected)));
  EXPECT_EQ(dialog.file, "C:\\presets\\a.preset");
  EXPECT_EQ(dialog.seen.lpstrTitle, nullptr);

  // A network path keeps its prefix; a name too long for the buffer is cut.
  dialog.SetFileName("\\\\server//share\\a.preset");
  Chosen(dialog, false);
  EXPECT_EQ(dialog.file, "\\\\server\\share\\a.preset");
  const std::string longName(600, 'n');
  dialog.SetFileName(longName.c_str());
  Chosen(dialog, false);
  // The buffer holds 520 characters with the terminator, so 519 of the 600 remain.
  EXPECT_EQ(dialog.file, longName.substr(0, 519));
  // Null clears the name, so the cut one must not come back in the next run.
  dialog.SetFileName(nullptr);
  dialog.ClearFilters();
  Chosen(dialog, false);
  EXPECT_EQ(dialog.file, "");
  EXPECT_EQ(dialog.seen.lpstrFilter, nullptr);
}

TEST_F(FileDialogsTest, AChoiceGivesItsPathAndNoFittingAnswerGivesNone) {
  Win32TestDriver::ScratchFolder folder;
  // The stream is a temporary, so the file is written and closed by the end of this line, before a
  // dialog looks for it.
  std::ofstream(folder.LinuxPath() + "/existing.preset") << "x";
  // Made to end in exactly one separator, so file names can be appended directly.
  std::string base = folder.WindowsPath();
  if (base.back() != '\\') base += '\\';

  CFileSaveDialog save;
  save.SetDefaultExtension("preset");
  // A new name, without extension: the default one is added.
  Script(ModalKind::SaveFileDialog, 0, base + "x");
  EXPECT_EQ(Chosen(save, true), base + "x.preset");
  // An existing file is confirmed first; No cancels.
  Script(ModalKind::SaveFileDialog, 0, base + "existing.preset");
  Win32TestDriver::ScriptMessageBoxAnswer(IDNO);
  // The dialog's choice and the answer to the overwrite question are scripted separately, and both
  // are needed for an existing file.
  EXPECT_EQ(Chosen(save, false), "");
  Script(ModalKind::SaveFileDialog, 0, base + "existing.preset");
  Win32TestDriver::ScriptMessageBoxAnswer(IDYES);
  EXPECT_EQ(Chosen(save, true), base + "existing.preset");

  CFileOpenDialog open;
  Script(ModalKind::OpenFileDialog, 0, base + "existing.preset");
  EXPECT_EQ(Chosen(open, true), base + "existing.preset");
  // No user could open a missing file; nothing scripted fails at once.
  Script(ModalKind::OpenFileDialog, 0, base + "missing.preset");
  EXPECT_EQ(Chosen(open, false), "");
  // Nothing is scripted for this second run. It ends without a choice, and the call is recorded as
  // unanswered.
  EXPECT_EQ(Chosen(open, false), "");
  EXPECT_FALSE(GetModalCalls().back().answered);
}

TEST_F(FileDialogsTest, TheOwnerIsTheNativeWindowOfTheObjectGiven) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "FileDialogOwner";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND window = CreateWindowExA(0, "FileDialogOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // A type known only to this test: Run needs no more from an owner than its GetHandle.
  struct Owner {
    HWND handle;
    HWND GetHandle() const { return handle; }
  } owner{window};
  CFileOpenDialog dialog;
  char* path = nullptr;
  Script(ModalKind::OpenFileDialog, -1);
  EXPECT_FALSE(dialog.Run(&owner, path));
  EXPECT_EQ(GetModalCalls().back().owner, reinterpret_cast<uintptr_t>(window));
  // A null pointer of the owner's type, unlike the plain nullptr passed elsewhere: Run must give
  // no owner window instead of asking the object for its handle.
  const Owner* none = nullptr;
  Script(ModalKind::OpenFileDialog, -1);
  EXPECT_FALSE(dialog.Run(none, path));
  EXPECT_EQ(GetModalCalls().back().owner, 0u);
  EXPECT_EQ(path, nullptr);
  // The window goes first, because a class can't be unregistered while a window of it exists.
  DestroyWindow(window);
  UnregisterClassA("FileDialogOwner", nullptr);
}

TEST_F(FileDialogsTest, AnInitialPathGivesAFolderAndAFileName) {
  Win32TestDriver::ScratchFolder scratch;
  std::string base = scratch.WindowsPath();
  // The cases bring their own separator after the "@", so the folder must not end in one.
  if (base.back() == '\\') base.pop_back();
  // Created through the Linux path, while the dialogs see the same folder through its Windows
  // path.
  ASSERT_EQ(mkdir((scratch.LinuxPath() + "/Presets").c_str(), 0700), 0);
  std::ofstream(scratch.LinuxPath() + "/Presets/a.preset") << "x";
  const struct {
    const char* path;  // "@" stands for the scratch folder
    const char* folder;
    const char* name;
  } cases[] = {
      {"@\\Presets", "@\\Presets", ""},                           // an existing folder
      {"@/Presets//", "@\\Presets\\", ""},                         // normalised first
      {"@\\Presets\\Preset File", "@\\Presets", "Preset File"},    // a new name
      {"@\\Presets\\a.preset", "@\\Presets", "a.preset"},          // an existing file
      {"@\\Missing\\Folder\\", "@\\Missing\\Folder", ""},          // no folder there
      {"C:\\x.preset", "C:\\", "x.preset"},                        // a root keeps its separator
      {"Preset File", "", "Preset File"},                          // no folder at all
  };
  // Only a leading "@" is replaced: "@\\Presets" becomes the scratch folder followed by
  // "\\Presets", and "C:\\x.preset" stays as it is.
  const auto expand = [&](const char* text) {
    std::string out(text);
    if (!out.empty() && out[0] == '@') out = base + out.substr(1);
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CFileOpenDialog dialog;
    // Earlier values that SetInitialPath must replace, even with nothing: for "Preset File" the
    // folder has to end up empty, not "C:\\Earlier".
    dialog.SetInitialFolder("C:\\Earlier");
    dialog.SetFileName("earlier.preset");
    dialog.SetInitialPath(expand(c.path).c_str());
    Script(ModalKind::OpenFileDialog, -1);
    Chosen(dialog, false);
    const ModalCall call = GetModalCalls().back();
    // An existing folder is taken whole and keeps a trailing separator. Anything else is split at
    // its last separator, so "@\\Missing\\Folder\\" gives the folder without it and an empty name.
    EXPECT_EQ(call.initialFolder, expand(c.folder));
    EXPECT_EQ(call.fileName, c.name);
  }
  CFileOpenDialog cleared;
  cleared.SetInitialPath("C:\\a\\b.preset");
  // Null clears both the folder and the name set by the line before.
  cleared.SetInitialPath(nullptr);
  Script(ModalKind::OpenFileDialog, -1);
  Chosen(cleared, false);
  EXPECT_EQ(GetModalCalls().back().initialFolder, "");
  EXPECT_EQ(GetModalCalls().back().fileName, "");
}

}  // namespace
