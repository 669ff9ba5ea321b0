#include "host/library/utilities/HostQueries.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "host/library/module/ModuleFiles.h"
#include "testdriver/Modules.h"

namespace {

template <class Function>
Function Find(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

TEST(HostQueriesTest, ThePisiServiceIsCachedOnlyOnceTheHostAnswers) {
  Win32TestDriver::MapLibraryName("DAE.DLL", FAKE_HOST_LIBRARIES_PATH);
  HMODULE engine = LoadLibraryA("DAE.DLL");
  ASSERT_NE(engine, nullptr);
  auto answer = Find<void (*)(int16_t, intptr_t)>(engine, "FakeGestaltAnswer");
  auto calls = Find<int (*)()>(engine, "FakeGestaltCalls");
  ASSERT_TRUE(answer && calls);

  int service = 0;
  answer(-5, reinterpret_cast<intptr_t>(&service));
  EXPECT_EQ(GetHostPisiService(), nullptr);
  EXPECT_EQ(GetHostPisiService(), nullptr);
  EXPECT_EQ(calls(), 2);
  answer(0, reinterpret_cast<intptr_t>(&service));
  EXPECT_EQ(GetHostPisiService(), &service);
  answer(0, 0);
  EXPECT_EQ(GetHostPisiService(), &service);
  EXPECT_EQ(calls(), 3);
  FreeLibrary(engine);
}

TEST(HostQueriesTest, TheVersionOfAHostLibraryFromTheTextTheBuildWrote) {
  Win32TestDriver::MapLibraryName("DAE.DLL", FAKE_HOST_LIBRARIES_PATH);
  HMODULE engine = LoadLibraryA("DAE.DLL");
  ASSERT_NE(engine, nullptr);
  uint16_t numbers[4] = {0, 0, 0, 0};
  ASSERT_TRUE(GetModuleFileVersionByName("dae.dll", numbers));
  EXPECT_EQ(numbers[0], 2);
  EXPECT_EQ(numbers[3], 17);
  char notice[64];
  GetModuleLegalNotice(engine, notice, sizeof notice);
  EXPECT_STREQ(notice, "Copyright (c) Tessaly Audio");
  EXPECT_EQ(GetModuleDirectory("DAE.DLL"), GetModuleFileDirectory(engine));
  EXPECT_FALSE(GetModuleDirectory("DAE.DLL").empty());
  FreeLibrary(engine);
}

TEST(HostQueriesTest, WithoutTheHostsExtensionNoKeyIsDownAndNoScratchIsCopied) {
  EXPECT_FALSE(IsShiftKeyDown());
  EXPECT_FALSE(IsKeyDown(-1));
  EXPECT_FALSE(IsKeyDown(128));
  unsigned char scratch[32];
  std::memset(scratch, 0x5A, sizeof scratch);
  ReadHostScratch(scratch);
  EXPECT_EQ(scratch[31], 0x5A);
  WriteHostScratch(scratch);
  DisposeHostPointer(nullptr);
}

}  // namespace
