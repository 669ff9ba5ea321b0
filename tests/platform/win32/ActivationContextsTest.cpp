/*
 * Checks the activation context calls of the Win32 layer: creating contexts from manifests,
 * stacking them per thread, and recording the common control and window class calls made while one
 * is active. Contexts are reference counted, and an activation holds a reference of its own, so
 * creations, activations and releases have to balance. The fixture takes the number of live
 * contexts before a test and compares it afterwards, which turns a leaked context into a failure
 * of the test that leaked it.
 */
#include <windows.h>
#include <commctrl.h>

#include "testdriver/ActivationContexts.h"
#include "testdriver/Paths.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

// Begins with a UTF-8 byte order mark, an XML declaration and a comment, so the parser has to get
// past all three before the root element. The version of the Common-Controls dependency is what
// the activation record later reports.
const char kManifest[] =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<!-- the common controls of version 6 -->\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
    "  <assemblyIdentity name=\"Tessaly.Tracewell\" version=\"2.0.0.0\" type=\"win32\"/>\n"
    "  <dependency>\n"
    "    <dependentAssembly>\n"
    "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"\n"
    "                        processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>\n"
    "    </dependentAssembly>\n"
    "  </dependency>\n"
    "</assembly>\n";

// Binary mode keeps the bytes exactly as given. The stream closes on return, so the file is
// complete before anything loads it.
void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary);
  file << content;
}

// A library file with manifest resources beside it ("<file>.resources\24\n"),
// open as a data file, and a manifest file.
class ActivationContexts : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string library = folder.LinuxPath() + "/Library.dll";
    WriteFile(library, "not a real module");
    // The folder 24 stands for the manifest resource type, and the file names inside it are the
    // resource ids. mkdir makes one level at a time, so the parent has to come first.
    mkdir((library + ".resources").c_str(), 0755);
    mkdir((library + ".resources/24").c_str(), 0755);
    // Id 2 is ISOLATIONAWARE_MANIFEST_RESOURCE_ID, the default of FromModule. Id 7 holds a minimal
    // manifest without dependencies, and id 3 stays absent for the missing-resource case.
    WriteFile(library + ".resources/24/2", kManifest);
    WriteFile(library + ".resources/24/7", "<assembly manifestVersion=\"1.0\"/>");
    WriteFile(folder.LinuxPath() + "/Plain.manifest", kManifest);
    // The library's content is plain text, so it can be opened as a data file but not as a
    // runnable module.
    module = LoadLibraryExA(libraryPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    contexts = Win32TestDriver::CountActivationContexts();
  }
  void TearDown() override {
    FreeLibrary(module);
    // Starts as a non-null value, so the null checked below must have been written by the call.
    HANDLE current = reinterpret_cast<HANDLE>(1);
    EXPECT_TRUE(GetCurrentActCtx(&current));
    EXPECT_EQ(current, nullptr) << "a test left a context active";
    EXPECT_EQ(Win32TestDriver::CountActivationContexts(), contexts);
  }
  std::string libraryPath() const { return folder.WindowsPath() + "\\Library.dll"; }

  // Describes a context taken from a manifest resource of the loaded module. Both flags are needed
  // for the name and the module to count, and the failure cases below each spoil one part of this
  // valid record.
  ACTCTXA FromModule(LPCSTR resource = ISOLATIONAWARE_MANIFEST_RESOURCE_ID) const {
    ACTCTXA record{};
    record.cbSize = sizeof record;
    record.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
    record.lpResourceName = resource;
    record.hModule = module;
    return record;
  }

  Win32TestDriver::ScratchFolder folder;
  HMODULE module = nullptr;
  int contexts = 0;
};

// GetCurrentActCtx adds a reference, which is dropped here at once so that looking does not change
// the counts the tests compare. The returned handle is therefore good for comparison, but it does
// not keep the context alive.
HANDLE Current() {
  HANDLE context = nullptr;
  EXPECT_TRUE(GetCurrentActCtx(&context));
  if (context) ReleaseActCtx(context);
  return context;
}

}  // namespace

TEST_F(ActivationContexts, CallsMadeInsideAContextAreRecordedWithIt) {
  const ACTCTXA record = FromModule();
  HANDLE context = CreateActCtxA(&record);
  ASSERT_NE(context, INVALID_HANDLE_VALUE);

  Win32TestDriver::ClearActivationRecord();
  // Made before any activation, so its entry must show no context and an empty version, in
  // contrast to the three calls that follow.
  InitCommonControls();
  ULONG_PTR cookie = 0;
  ASSERT_TRUE(ActivateActCtx(context, &cookie));
  EXPECT_EQ(Current(), context);
  INITCOMMONCONTROLSEX request = {sizeof request, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&request);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "RecordedInsideAContext";
  const ATOM atom = RegisterClassA(&windowClass);
  ASSERT_NE(atom, 0);
  // The class is given by its atom in place of a name pointer, which is why this entry's class
  // name is "#" and the atom's decimal number, while the registration shows the real name.
  HWND window = CreateWindowExA(0, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(atom)), "", 0, 0, 0, 1, 1,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(DeactivateActCtx(0, cookie));
  EXPECT_EQ(Current(), nullptr);

  const auto calls = Win32TestDriver::ActivationRecord();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].call, "InitCommonControls");
  EXPECT_EQ(calls[0].context, nullptr);
  EXPECT_EQ(calls[0].commonControlsVersion, "");
  EXPECT_EQ(calls[1].call, "InitCommonControlsEx");
  EXPECT_EQ(calls[1].className, "");
  // Starts at 1 because entry 0 was made outside the context. The module expected is the one the
  // manifest was taken from.
  for (size_t i = 1; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].context, context);
    EXPECT_EQ(calls[i].module, module);
    EXPECT_EQ(calls[i].commonControlsVersion, "6.0.0.0");
    EXPECT_EQ(calls[i].threadId, GetCurrentThreadId());
  }
  // The class a call names, by name or by atom.
  EXPECT_EQ(calls[2].call, "RegisterClassA");
  EXPECT_EQ(calls[2].className, "RecordedInsideAContext");
  EXPECT_EQ(calls[3].call, "CreateWindowExA");
  EXPECT_EQ(calls[3].className, "#" + std::to_string(atom));
  // The window goes first, since a class cannot be unregistered while a window of it exists.
  DestroyWindow(window);
  UnregisterClassA(windowClass.lpszClassName, nullptr);
  ReleaseActCtx(context);
}

TEST_F(ActivationContexts, ManifestsComeFromResourcesOrFiles) {
  // The resource of a file named by its path, and a manifest file.
  const std::string library = libraryPath(), plain = folder.WindowsPath() + "\\Plain.manifest";
  ACTCTXA fromFile{};
  fromFile.cbSize = sizeof fromFile;
  // Without the module flag, lpSource names the file whose resource is read.
  fromFile.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  fromFile.lpSource = library.c_str();
  fromFile.lpResourceName = MAKEINTRESOURCEA(7);
  HANDLE resource = CreateActCtxA(&fromFile);
  EXPECT_NE(resource, INVALID_HANDLE_VALUE);
  ACTCTXA manifest{};
  // The size ends just after lpSource, so the fields beyond it are not part of the record. With no
  // flags set, lpSource is the manifest file itself.
  manifest.cbSize = offsetof(ACTCTXA, wProcessorArchitecture);  // the shortest record
  manifest.lpSource = plain.c_str();
  HANDLE file = CreateActCtxA(&manifest);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_NE(file, resource);
  EXPECT_EQ(Win32TestDriver::CountActivationContexts(), contexts + 2);
  ReleaseActCtx(resource);
  ReleaseActCtx(file);
}

TEST_F(ActivationContexts, RecordsAndManifestsThatDoNotServeFail) {
  struct RecordCase {
    const char* name;
    ACTCTXA record;
    DWORD error;
  };
  ACTCTXA shortRecord = FromModule();
  // The size stops where hModule starts while the flags still say it is valid, so the call must
  // refuse the record instead of reading a field outside its stated size.
  shortRecord.cbSize = offsetof(ACTCTXA, hModule);  // misses the module the flags name
  ACTCTXA longRecord = FromModule();
  longRecord.cbSize = sizeof(ACTCTXA) + 4;
  ACTCTXA unknownFlag = FromModule();
  unknownFlag.dwFlags |= 0x100;
  ACTCTXA processDefault = FromModule();
  processDefault.dwFlags |= ACTCTX_FLAG_SET_PROCESS_DEFAULT;
  ACTCTXA noName = FromModule();
  noName.dwFlags = ACTCTX_FLAG_HMODULE_VALID;
  const RecordCase cases[] = {
      {"record too short", shortRecord, ERROR_INVALID_PARAMETER},
      {"record too long", longRecord, ERROR_INVALID_PARAMETER},
      {"undefined flag", unknownFlag, ERROR_INVALID_PARAMETER},
      {"process default", processDefault, ERROR_NOT_SUPPORTED},
      {"module without resource name", noName, ERROR_INVALID_PARAMETER},
      {"missing resource", FromModule(MAKEINTRESOURCEA(3)), ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared in each round, so the code checked afterwards comes from this call and not from the
    // case before it.
    SetLastError(0);
    EXPECT_EQ(CreateActCtxA(&c.record), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(CreateActCtxA(nullptr), INVALID_HANDLE_VALUE);

  // In order: empty, not XML, wrong manifest version, wrong root, unclosed elements, a mismatched
  // end tag, two roots, a dependency identity with just a name, and an unquoted attribute. All
  // give the same error, and TearDown's count shows that none leaves a context behind.
  const char* notManifests[] = {
      "",
      "plain text",
      "<assembly manifestVersion=\"2.0\"/>",
      "<other manifestVersion=\"1.0\"/>",
      "<assembly manifestVersion=\"1.0\"><dependency>",
      "<assembly manifestVersion=\"1.0\"></dependency>",
      "<assembly manifestVersion=\"1.0\"/><assembly manifestVersion=\"1.0\"/>",
      ("<assembly manifestVersion=\"1.0\"><dependency><dependentAssembly><assemblyIdentity name=\"x\"/>"
       "</dependentAssembly></dependency></assembly>"),
      "<assembly manifestVersion=1.0/>",
  };
  const std::string bad = folder.LinuxPath() + "/Bad.manifest", badPath = folder.WindowsPath() + "\\Bad.manifest";
  for (const char* text : notManifests) {
    SCOPED_TRACE(text);
    WriteFile(bad, text);
    ACTCTXA record{};
    record.cbSize = sizeof record;
    record.lpSource = badPath.c_str();
    SetLastError(0);
    EXPECT_EQ(CreateActCtxA(&record), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SXS_CANT_GEN_ACTCTX));
  }
}

TEST_F(ActivationContexts, EachThreadDeactivatesInReverseOrderOnly) {
  const ACTCTXA record = FromModule();
  HANDLE first = CreateActCtxA(&record);
  HANDLE second = CreateActCtxA(&record);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  ASSERT_NE(second, INVALID_HANDLE_VALUE);
  ULONG_PTR outer = 0, inner = 0;
  ASSERT_TRUE(ActivateActCtx(first, &outer));
  ASSERT_TRUE(ActivateActCtx(second, &inner));
  // The two activations must have different cookies, since the cookie is how a deactivation says
  // which stack entry it means.
  EXPECT_NE(outer, inner);

  // A cookie below the top, one never given, and flags: each fails and the
  // stack stays as it was.
  SetLastError(0);
  EXPECT_FALSE(DeactivateActCtx(0, outer));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SXS_EARLY_DEACTIVATION));
  EXPECT_FALSE(DeactivateActCtx(0, inner + outer + 12345));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SXS_INVALID_DEACTIVATION));
  EXPECT_FALSE(DeactivateActCtx(DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION, outer));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(Current(), second);

  // Another thread has its own, empty, stack: this thread's cookie is not on it.
  std::thread([&] {
    // The last error is kept per thread, so it has to be read inside the thread. The join comes
    // before the next check, which shows that the failed attempt left this thread's stack alone.
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(DeactivateActCtx(0, inner));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SXS_INVALID_DEACTIVATION));
  }).join();
  EXPECT_EQ(Current(), second);

  // A context released while active lives until it is deactivated.
  ReleaseActCtx(second);
  // Both contexts still count, because the activation of second holds a reference after its
  // creator's is gone. Deactivating drops that last reference, and the count falls by one.
  EXPECT_EQ(Win32TestDriver::CountActivationContexts(), contexts + 2);
  EXPECT_TRUE(DeactivateActCtx(0, inner));
  EXPECT_EQ(Win32TestDriver::CountActivationContexts(), contexts + 1);
  EXPECT_EQ(Current(), first);
  EXPECT_TRUE(DeactivateActCtx(0, outer));
  // By now first is off the stack, so this release drops its last reference and the handle stops
  // being valid for the calls below.
  ReleaseActCtx(first);

  ULONG_PTR cookie = 0;
  SetLastError(0);
  EXPECT_FALSE(ActivateActCtx(first, &cookie));  // released for good
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(ActivateActCtx(second, nullptr));
  EXPECT_FALSE(GetCurrentActCtx(nullptr));
}
