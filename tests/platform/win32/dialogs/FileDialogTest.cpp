/*
 * Runs the open and save dialogs of commdlg without a user: a test queues an answer, calls
 * GetOpenFileNameA or GetSaveFileNameA, and the queued answer stands for the user's choice. The
 * result is then checked from two sides, in the OPENFILENAMEA fields and extended error that the
 * caller sees, and in the recorded call that shows what the dialog was asked. The script and its
 * records are shared by the whole program, so the fixture resets them around each test. Answers
 * have to be queued before the call that uses them.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>

#include <cstring>
#include <fstream>
#include <string>

#include "testdriver/ModalScript.h"
#include "testdriver/Paths.h"

namespace {

using Win32TestDriver::GetModalCalls;
using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalCall;
using Win32TestDriver::ModalKind;

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::ResetModalScript();
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // test body runs.
    std::ofstream(folder_.LinuxPath() + "/existing.preset") << "x";
    folderPath_ = folder_.WindowsPath();
    // With the separator guaranteed, tests can append a file name directly, and the length of this
    // string is the offset of that name.
    if (folderPath_.back() != '\\') folderPath_ += '\\';
    std::memset(file_, 0, sizeof(file_));
    std::memset(title_, 0, sizeof(title_));
    ofn_ = OPENFILENAMEA{};
    ofn_.lStructSize = sizeof(ofn_);
    // The structure points into the fixture's own buffers, so a choice can be read from file_ and
    // title_ after the call.
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = sizeof(file_);
    ofn_.lpstrFileTitle = title_;
    ofn_.nMaxFileTitle = sizeof(title_);
  }
  void TearDown() override { Win32TestDriver::ResetModalScript(); }

  // For file dialogs the code is the number of the chosen filter, counted from 1; 0 names none and
  // -1 is a cancel.
  static void Script(ModalKind kind, long long code, const std::string& path) {
    ModalAnswer answer;
    answer.kind = kind;
    answer.code = code;
    answer.text = path;
    Win32TestDriver::ScriptModalAnswer(answer);
  }

  Win32TestDriver::ScratchFolder folder_;
  std::string folderPath_;  // in Windows form, ending in '\'
  char file_[520];
  char title_[520];
  OPENFILENAMEA ofn_;
};

TEST_F(FileDialogTest, OpenDialogRecordsItsRequestAndWritesTheChoice) {
  // Label and pattern alternate, each ended by a null. The literal's own terminator supplies the
  // second null that ends the list.
  static const char filters[] = "Presets Files (*.preset)\0*.preset\0All\0*.*\0";
  ofn_.lpstrFilter = filters;
  ofn_.nFilterIndex = 1;
  ofn_.lpstrInitialDir = "C:\\Presets";
  ofn_.lpstrDefExt = "preset";
  ofn_.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
  std::strcpy(file_, "C:\\Presets\\start.preset");
  Script(ModalKind::OpenFileDialog, 2, folderPath_ + "existing.preset");
  ASSERT_TRUE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(0u, CommDlgExtendedError());

  const std::string chosen = folderPath_ + "existing.preset";
  EXPECT_EQ(chosen, file_);
  EXPECT_STREQ("existing.preset", title_);
  // The offset is the index at which the file name starts, which is the length of the folder with
  // its backslash.
  EXPECT_EQ(folderPath_.size(), ofn_.nFileOffset);
  // The word "preset" has six letters, so the offset points at the letter after the dot.
  EXPECT_EQ(chosen.size() - 6, ofn_.nFileExtension);
  EXPECT_EQ(2u, ofn_.nFilterIndex);

  const std::vector<ModalCall> calls = GetModalCalls();
  ASSERT_EQ(1u, calls.size());
  const ModalCall& call = calls[0];
  EXPECT_EQ(ModalKind::OpenFileDialog, call.kind);
  EXPECT_EQ("Open", call.title);
  EXPECT_EQ(0u, call.owner);
  EXPECT_EQ(unsigned(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST), call.flags);
  const std::vector<std::pair<std::string, std::string>> expected = {{"Presets Files (*.preset)", "*.preset"},
                                                                     {"All", "*.*"}};
  EXPECT_EQ(expected, call.filters);
  // The record keeps the request as it came in: filter 1 and the start name, although the
  // structure now holds filter 2 and the chosen path.
  EXPECT_EQ(1u, call.filterIndex);
  EXPECT_EQ("C:\\Presets", call.initialFolder);
  EXPECT_EQ("C:\\Presets\\start.preset", call.fileName);
  EXPECT_EQ("preset", call.defaultExtension);
  EXPECT_EQ(chosen, call.answerText);
}

TEST_F(FileDialogTest, SaveDialogAddsTheDefaultExtensionToANameWithoutOne) {
  ofn_.lpstrDefExt = "preset";
  ofn_.lpstrTitle = "Save Preset As";
  struct Case {
    const char* answer;
    const char* chosen;
  };
  const Case cases[] = {
      {"Z:\\tmp\\x", "Z:\\tmp\\x.preset"},
      {"Z:\\tmp\\x.txt", "Z:\\tmp\\x.txt"},
      {"Z:\\tmp.d\\x", "Z:\\tmp.d\\x.preset"},  // a dot in a folder is no extension
  };
  // file_ is not cleared between rounds, so the previous choice goes in as the suggested name and
  // must not affect the next result.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Script(ModalKind::SaveFileDialog, 0, c.answer);
    ASSERT_TRUE(GetSaveFileNameA(&ofn_));
    EXPECT_STREQ(c.chosen, file_);
  }
  EXPECT_EQ("Save Preset As", GetModalCalls()[0].title);
  EXPECT_EQ(0u, ofn_.nFilterIndex);  // no filters, nothing chosen
}

TEST_F(FileDialogTest, CancelGivesFalseWithoutAnError) {
  Script(ModalKind::OpenFileDialog, -1, "");
  EXPECT_FALSE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(0u, CommDlgExtendedError());
  EXPECT_STREQ("", file_);
  ASSERT_EQ(1u, GetModalCalls().size());
  EXPECT_TRUE(GetModalCalls()[0].answered);
}

TEST_F(FileDialogTest, AnswersThatDoNotFitFailTheDialog) {
  static const char filters[] = "All\0*.*\0";
  ofn_.lpstrFilter = filters;
  ofn_.Flags = OFN_FILEMUSTEXIST;
  // No such file is created, so this path fails only where the file has to exist.
  const std::string missing = folderPath_ + "missing.preset";
  struct Case {
    const char* name;
    long long code;
    std::string path;
  };
  const Case cases[] = {
      {"missing file that must exist", 0, missing},
      {"a folder", 0, folder_.WindowsPath()},
      {"relative path", 0, "existing.preset"},
      {"no file name", 0, folderPath_},
      {"filter past the list", 2, folderPath_ + "existing.preset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the records too, so that the call looked at below belongs to this case.
    Win32TestDriver::ResetModalScript();
    Script(ModalKind::OpenFileDialog, c.code, c.path);
    SetLastError(0);
    EXPECT_FALSE(GetOpenFileNameA(&ofn_));
    EXPECT_EQ(DWORD(CDERR_DIALOGFAILURE), CommDlgExtendedError());
    EXPECT_EQ(DWORD(ERROR_CANCELLED), GetLastError());
    // An answer that does not fit is used up all the same and cannot leak into the next call.
    EXPECT_EQ(0u, Win32TestDriver::CountScriptedAnswers());
    EXPECT_FALSE(GetModalCalls().at(0).answered);
  }
  // Without the flag a new file can be named; an answer of the other kind
  // stays for a later call.
  ofn_.Flags = 0;
  Script(ModalKind::OpenFileDialog, 0, missing);
  EXPECT_TRUE(GetOpenFileNameA(&ofn_));
  Script(ModalKind::SaveFileDialog, 0, missing);
  EXPECT_FALSE(GetOpenFileNameA(&ofn_));
  // The save answer was not taken by the open dialog, which failed for want of an answer of its
  // own kind.
  EXPECT_EQ(1u, Win32TestDriver::CountScriptedAnswers());
}

TEST_F(FileDialogTest, OverwritePromptAsksThroughTheScriptForAnExistingFile) {
  ofn_.Flags = OFN_OVERWRITEPROMPT;
  const std::string existing = folderPath_ + "existing.preset";

  Script(ModalKind::SaveFileDialog, 0, existing);
  // The save dialog asks its question through a message box, so a second answer has to be waiting.
  Win32TestDriver::ScriptMessageBoxAnswer(IDYES);
  EXPECT_TRUE(GetSaveFileNameA(&ofn_));
  EXPECT_EQ(existing, file_);
  std::vector<ModalCall> calls = GetModalCalls();
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ(ModalKind::MessageBox, calls[1].kind);
  EXPECT_EQ("existing.preset already exists.\nDo you want to replace it?", calls[1].text);
  EXPECT_EQ(unsigned(MB_YESNO | MB_ICONWARNING), calls[1].flags);

  // Cleared so that the empty string checked below proves that a declined overwrite writes no
  // path.
  std::memset(file_, 0, sizeof(file_));
  Script(ModalKind::SaveFileDialog, 0, existing);
  Win32TestDriver::ScriptMessageBoxAnswer(IDNO);
  EXPECT_FALSE(GetSaveFileNameA(&ofn_));
  EXPECT_EQ(0u, CommDlgExtendedError());  // a cancel
  EXPECT_STREQ("", file_);

  // No answer for the question: the dialog fails.
  Script(ModalKind::SaveFileDialog, 0, existing);
  // A missing answer is reported as a failure, while the IDNO above counted as a cancel without an
  // error.
  EXPECT_FALSE(GetSaveFileNameA(&ofn_));
  EXPECT_EQ(DWORD(CDERR_DIALOGFAILURE), CommDlgExtendedError());

  // A new name asks nothing.
  Win32TestDriver::ResetModalScript();
  Script(ModalKind::SaveFileDialog, 0, folderPath_ + "new.preset");
  EXPECT_TRUE(GetSaveFileNameA(&ofn_));
  EXPECT_EQ(1u, GetModalCalls().size());
}

TEST_F(FileDialogTest, PathLongerThanTheBufferFails) {
  char small[8] = "start";
  ofn_.lpstrFile = small;
  ofn_.nMaxFile = sizeof(small);
  Script(ModalKind::SaveFileDialog, 0, "Z:\\tmp\\long.preset");
  EXPECT_FALSE(GetSaveFileNameA(&ofn_));
  EXPECT_EQ(DWORD(FNERR_BUFFERTOOSMALL), CommDlgExtendedError());
  WORD needed = 0;
  // On this error the needed size is written as a WORD into the first two bytes of the file
  // buffer, in place of text.
  std::memcpy(&needed, small, sizeof(needed));
  EXPECT_EQ(19, needed);  // the path with its terminator

  // Exactly enough room, and a file title buffer that takes what fits.
  ofn_.lpstrFile = file_;
  // The path has 18 characters, so with the terminator it just fits into 19.
  ofn_.nMaxFile = 19;
  // Room for four letters and the terminator: the title is cut to "long" and the call still
  // succeeds.
  ofn_.nMaxFileTitle = 5;
  Script(ModalKind::SaveFileDialog, 0, "Z:\\tmp\\long.preset");
  EXPECT_TRUE(GetSaveFileNameA(&ofn_));
  EXPECT_STREQ("Z:\\tmp\\long.preset", file_);
  EXPECT_STREQ("long", title_);
}

TEST_F(FileDialogTest, StructureSizeAndBuffersAreCheckedBeforeAnything) {
  // One cancel is queued for the whole test. The refused calls must leave it alone, so that it is
  // still there for the accepted call at the end.
  Script(ModalKind::OpenFileDialog, -1, "");
  const DWORD sizes[] = {76, sizeof(OPENFILENAMEA) - 1, 0};
  for (DWORD size : sizes) {
    ofn_.lStructSize = size;
    EXPECT_FALSE(GetOpenFileNameA(&ofn_));
    EXPECT_EQ(DWORD(CDERR_STRUCTSIZE), CommDlgExtendedError());
  }
  ofn_.lStructSize = sizeof(ofn_);
  ofn_.lpstrFile = nullptr;
  EXPECT_FALSE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(DWORD(CDERR_INITIALIZATION), CommDlgExtendedError());
  // No call was recorded, so the checks come before the dialog is run.
  EXPECT_TRUE(GetModalCalls().empty());

  // The structure without its reserved members is accepted too.
  ofn_.lpstrFile = file_;
  ofn_.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  EXPECT_FALSE(GetOpenFileNameA(&ofn_));  // the scripted cancel
  EXPECT_EQ(0u, CommDlgExtendedError());
  EXPECT_EQ(1u, GetModalCalls().size());
}

}  // namespace
