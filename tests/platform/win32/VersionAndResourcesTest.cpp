/*
 * Checks version information and resources that are served from files beside a module instead of
 * from the module itself. Version texts are written next to Plugin.dll, read back as a block
 * through the usual size and read calls, and queried with VerQueryValueA. Resources come from a
 * folder tree named after the module, and are found through a handle that LoadLibraryExA opened as
 * a data file. Each test has its own scratch folder from the fixture, and failures are checked
 * together with their error codes.
 */
#include <windows.h>

#include "testdriver/Modules.h"
#include "testdriver/Paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary);
  file << content;
}

// A file with its version text beside it, in a scratch folder.
class VersionedFile : public ::testing::Test {
 protected:
  // The content is deliberately no module, which shows that the answers below do not come from
  // parsing the file.
  void SetUp() override { WriteFile(linuxPath(), "not a real module"); }
  std::string linuxPath() const { return folder.LinuxPath() + "/Plugin.dll"; }
  std::string windowsPath() const { return folder.WindowsPath() + "\\Plugin.dll"; }
  // The text belongs to the module through its full name with a suffix: Plugin.dll.version for
  // Plugin.dll.
  void WriteVersion(const std::string& text) { WriteFile(linuxPath() + ".version", text); }

  // Asks for the size, then reads a block of that size. A failure in either call gives an empty
  // block, so callers check for that before querying. The handle starts at 1 to prove that the
  // size call sets it to 0.
  std::vector<unsigned char> ReadBlock() {
    DWORD handle = 1;
    const DWORD size = GetFileVersionInfoSizeA(windowsPath().c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<unsigned char> block(size);
    if (size == 0 || !GetFileVersionInfoA(windowsPath().c_str(), 0, size, block.data())) block.clear();
    return block;
  }

  Win32TestDriver::ScratchFolder folder;
};

TEST_F(VersionedFile, FixedRecordTranslationAndStrings) {
  // The text also holds a comment line, a blank line and spaces around an equals sign, all of
  // which the reader has to accept.
  WriteVersion("# written by the build\nFileVersion=2.1.0.17\nProductVersion = 2.1\n\nLegalCopyright=(c) Tessaly\n");
  std::vector<unsigned char> block = ReadBlock();
  ASSERT_FALSE(block.empty());

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length));
  EXPECT_EQ(length, 52u);
  EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
  // Each half packs two parts into 16 bits apiece: 2.1 gives 0x00020001, and 0.17 gives
  // 0x00000011. The product version has only two parts, so its lower half is 0.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00020001u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000011u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00020001u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);

  WORD* translation = nullptr;
  ASSERT_TRUE(
      VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translation), &length));
  // The text names no translation, so this is the default: two WORDs, the language 0x0409 and then
  // the code page 0x04B0.
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 0x04B0);

  char* text = nullptr;
  // The table of strings is named by the translation written as eight hex digits, language first.
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904B0\\LegalCopyright",
                             reinterpret_cast<LPVOID*>(&text), &length));
  EXPECT_STREQ(text, "(c) Tessaly");
  // The length counts the terminator: 11 characters and 1.
  EXPECT_EQ(length, 12u);
  // Another language finds no table, and in the right table a name the text does not give is not
  // found either. The failed query also sets the pointer to null, so the earlier string is not
  // mistaken for an answer.
  EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\040704b0\\LegalCopyright",
                              reinterpret_cast<LPVOID*>(&text), &length));
  EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\CompanyName", reinterpret_cast<LPVOID*>(&text),
                              &length));
  EXPECT_EQ(text, nullptr);
}

TEST_F(VersionedFile, MissingOrBadVersionTexts) {
  DWORD handle;
  // A file without a version text and a file that does not exist are told apart by their errors.
  EXPECT_EQ(GetFileVersionInfoSizeA(windowsPath().c_str(), &handle), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_EQ(GetFileVersionInfoSizeA((folder.WindowsPath() + "\\Missing.dll").c_str(), &handle), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // In turn: five parts where four fit, a part above the 65535 a WORD can hold, an empty part, a
  // line without an equals sign, and a translation that is not hex.
  for (const char* bad :
       {"FileVersion=1.2.3.4.5\n", "FileVersion=70000\n", "FileVersion=1..2\n", "no equals\n", "Translation=zz\n"}) {
    WriteVersion(bad);
    EXPECT_EQ(GetFileVersionInfoSizeA(windowsPath().c_str(), &handle), 0u) << bad;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << bad;
  }

  WriteVersion("FileVersion=1.0\n");
  const DWORD size = GetFileVersionInfoSizeA(windowsPath().c_str(), &handle);
  // One byte less than the size reported is already refused; nothing is cut to fit.
  std::vector<unsigned char> small(size - 1);
  EXPECT_FALSE(GetFileVersionInfoA(windowsPath().c_str(), 0, size - 1, small.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  unsigned char garbage[64] = {0};
  LPVOID value;
  UINT length;
  EXPECT_FALSE(VerQueryValueA(garbage, "\\", &value, &length));
}

// A redirected text stands in for the one beside the file until the redirect ends.
TEST_F(VersionedFile, ARedirectedVersionTextIsReadInsteadOfTheOneBesideTheFile) {
  // The two texts carry different versions, so the number read tells which one was used.
  WriteVersion("FileVersion=1.0\n");
  const std::string elsewhere = folder.LinuxPath() + "/elsewhere.version";
  Win32TestDriver::RedirectVersionText(linuxPath(), elsewhere);
  DWORD handle;
  // While the redirect stands, a missing target means no version at all; the text beside the file
  // is not used as a fallback.
  EXPECT_EQ(GetFileVersionInfoSizeA(windowsPath().c_str(), &handle), 0u) << "no text there yet";
  WriteFile(elsewhere, "FileVersion=3.4\n");
  std::vector<unsigned char> block = ReadBlock();
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00030004u);

  Win32TestDriver::RedirectVersionText(linuxPath(), "");
  block = ReadBlock();
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length));
  // 1.0 packs into 0x00010000, so the text beside the file counts again.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
}

// Resources lie in Plugin.dll.resources as one folder per type and one file per resource. A
// numeric id is matched by the file's name, so MAKEINTRESOURCEA(7) finds "7".
TEST_F(VersionedFile, ResourcesOfADataFile) {
  const std::string resources = linuxPath() + ".resources";
  mkdir(resources.c_str(), 0755);
  mkdir((resources + "/DSPCODE").c_str(), 0755);
  WriteFile(resources + "/DSPCODE/7", std::string("\x01\x02\x03\x04\x05", 5));
  WriteFile(resources + "/DSPCODE/Named", "");

  HMODULE file = LoadLibraryExA(windowsPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(file, nullptr);
  // The low bit marks a module opened as a data file, so such a handle is not the address of
  // loaded code.
  EXPECT_NE(reinterpret_cast<uintptr_t>(file) & 1, 0u);

  HRSRC found = FindResourceA(file, MAKEINTRESOURCEA(7), "dspcode");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(SizeofResource(file, found), 5u);
  const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(file, found)));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[4], 5);
  // Looking up the same resource again gives the same handle, and the type matches in either case
  // of letters.
  EXPECT_EQ(FindResourceA(file, MAKEINTRESOURCEA(7), "DSPCODE"), found);

  HRSRC named = FindResourceA(file, "NAMED", "DSPCODE");
  ASSERT_NE(named, nullptr);
  // A resource may be empty: its size is 0, yet it is found and loads. Size 0 alone therefore does
  // not mean failure.
  EXPECT_EQ(SizeofResource(file, named), 0u);
  EXPECT_NE(LoadResource(file, named), nullptr);

  // The error tells which step failed: the type exists but lacks the name, or the type itself is
  // absent.
  EXPECT_EQ(FindResourceA(file, MAKEINTRESOURCEA(8), "DSPCODE"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(FindResourceA(file, MAKEINTRESOURCEA(7), "PICT"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  // A handle that FindResourceA did not give is answered with size 0.
  EXPECT_EQ(SizeofResource(file, reinterpret_cast<HRSRC>(&file)), 0u);

  EXPECT_TRUE(FreeLibrary(file));
  // One FreeLibrary ends the handle. Later lookups fail as for an unknown module, and a second
  // release is refused.
  EXPECT_EQ(FindResourceA(file, MAKEINTRESOURCEA(7), "DSPCODE"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_FALSE(FreeLibrary(file));

  EXPECT_EQ(LoadLibraryExA((folder.WindowsPath() + "\\Missing.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE),
            nullptr);
  // The file exists, so it is the flag that is refused here.
  EXPECT_EQ(LoadLibraryExA(windowsPath().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
