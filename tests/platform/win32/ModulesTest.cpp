/*
 * Checks Win32 module calls against the running program and Linux shared libraries. Modules are
 * found by null handle, address, file name or Windows path, and their handles then give file names
 * and functions. Library names ignore case, and a mapping can send a DLL name to a Linux library.
 * Loads are counted, so tests that load a library also free it.
 */
#include <windows.h>

#include "testdriver/Modules.h"
#include "testdriver/Paths.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string ProgramWindowsPath() {
  char buffer[PATH_MAX] = {};
  // readlink writes no terminating zero, so the text is built from the returned length; a failure
  // gives an empty path.
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return Win32TestDriver::ToWindowsPath(std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0));
}

// Serves only as an address that lies inside the program's image.
void AFunctionOfThisProgram() {}

}  // namespace

TEST(Modules, TheProgramIsFoundByNullHandleAndByAnAddressInsideIt) {
  char name[2048];
  const DWORD length = GetModuleFileNameA(nullptr, name, sizeof name);
  EXPECT_EQ(std::string(name), ProgramWindowsPath());
  EXPECT_EQ(length, std::strlen(name));

  MEMORY_BASIC_INFORMATION info;
  ASSERT_EQ(VirtualQuery(reinterpret_cast<LPCVOID>(&AFunctionOfThisProgram), &info, sizeof info), sizeof info);
  EXPECT_EQ(info.Type, MEM_IMAGE);
  // The base of the region around the function doubles as the module's handle, which the next
  // check confirms.
  HMODULE self = static_cast<HMODULE>(info.AllocationBase);
  EXPECT_EQ(self, GetModuleHandleA(nullptr));
  char again[2048];
  GetModuleFileNameA(self, again, sizeof again);
  EXPECT_STREQ(again, name);

  char small[8];
  // A name that does not fit is cut: eight bytes hold seven characters and the zero, and the
  // result is the buffer size.
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::string(small), std::string(name).substr(0, 7));
}

TEST(Modules, LoadedLibrariesAreFoundByFileNameAndGiveTheirFunctions) {
  HMODULE libc = GetModuleHandleA("LIBC.SO.6");
  ASSERT_NE(libc, nullptr);
  char name[2048];
  ASSERT_GT(GetModuleFileNameA(libc, name, sizeof name), 0u);
  EXPECT_EQ(std::string(name).substr(0, 3), "Z:\\");
  EXPECT_EQ(std::string(name).substr(std::strlen(name) - 10), "\\libc.so.6");
  FARPROC proc = GetProcAddress(libc, "getpid");
  ASSERT_NE(proc, nullptr);
  EXPECT_EQ(reinterpret_cast<pid_t (*)()>(reinterpret_cast<void (*)()>(proc))(), getpid());
  EXPECT_EQ(GetProcAddress(libc, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // A small number in place of a name is how Win32 callers ask for a function by ordinal.
  EXPECT_EQ(GetProcAddress(libc, reinterpret_cast<LPCSTR>(7)), nullptr) << "no ordinal table";
  EXPECT_EQ(GetModuleHandleA("NOT_LOADED.DLL"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(Modules, MappedLibraryNamesLoadAndUnloadTheirStandIns) {
  EXPECT_EQ(LoadLibraryA("ZLIB1.DLL"), nullptr) << "unmapped and not loaded";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  // Only this name is taken back afterwards: the host stand-ins' own names
  // stay mapped for the tests that follow in this process.
  struct Mapping {
    Mapping() { Win32TestDriver::MapLibraryName("zlib1.dll", "libz.so.1"); }
    // Done in a destructor so that an ASSERT leaving the test early still removes the mapping.
    ~Mapping() { Win32TestDriver::UnmapLibraryName("zlib1.dll"); }
  } mapping;
  // Asked after mapping the name but before loading it: the process may already hold this library,
  // and then FreeLibrary below does not unload it.
  const bool loadedBefore = GetModuleHandleA("zlib1") != nullptr;
  HMODULE zlib = LoadLibraryA("ZLIB1");  // ".dll" is implied
  ASSERT_NE(zlib, nullptr);
  EXPECT_EQ(GetModuleHandleA("zlib1.dll"), zlib);
  FARPROC version = GetProcAddress(zlib, "zlibVersion");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(reinterpret_cast<const char* (*)()>(reinterpret_cast<void (*)()>(version))()[0], '1');

  EXPECT_TRUE(FreeLibrary(zlib));
  if (!loadedBefore) {
    EXPECT_EQ(GetModuleHandleA("zlib1.dll"), nullptr) << "the last reference was given back";
  }
}

TEST(Modules, LoadsALibraryByWindowsPath) {
  HMODULE libc = GetModuleHandleA("libc.so.6");
  char name[2048];
  GetModuleFileNameA(libc, name, sizeof name);
  // Loading a library that is already present returns the same handle and adds a reference, which
  // FreeLibrary gives back.
  HMODULE loaded = LoadLibraryA(name);
  EXPECT_EQ(loaded, libc);
  EXPECT_TRUE(FreeLibrary(loaded));
  EXPECT_EQ(GetModuleHandleA("libc.so.6"), libc) << "libc keeps the references the system holds";
  EXPECT_EQ(LoadLibraryA("Z:\\no\\such\\library.so"), nullptr);
}
