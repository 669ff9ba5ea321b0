/*
 * Checks queries to the host: a service that is cached once found, the version and folder of a
 * loaded library, the keyboard map, the scratch area and the disposal of pointers. The test driver
 * plays the host, so most tests set its answers, call the query and compare. Driver state outlives
 * a test, so the tests that change it clear it before they end.
 */
#include "host/library/utilities/HostQueries.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "host/library/module/ModuleFiles.h"
#include "hostdriver/Engine.h"
#include "hostdriver/Extension.h"

namespace {

const OSType kPisi = MakeOSType('p', 'i', 's', 'i');

TEST(HostQueriesTest, ThePisiServiceIsCachedOnlyOnceTheHostAnswers) {
  ForgetHostPisiService();
  HostTestDriver::ClearGestaltAnswers();
  EXPECT_EQ(GetHostPisiService(), nullptr);
  EXPECT_EQ(GetHostPisiService(), nullptr);
  // Two misses cost two calls: a null answer is not kept, so a service offered later is still
  // found.
  EXPECT_EQ(HostTestDriver::GestaltCallCount(), 2);
  HostTestDriver::OfferPlugInInfoService(2);
  const void* service = HostTestDriver::PlugInInfoService();
  EXPECT_EQ(GetHostPisiService(), service);
  // The host now answers 0, yet the cached pointer is returned and the count stays at 3, two
  // misses and one hit.
  HostTestDriver::SetGestaltAnswer(kPisi, 0);
  EXPECT_EQ(GetHostPisiService(), service);
  EXPECT_EQ(HostTestDriver::GestaltCallCount(), 3);
  HostTestDriver::ClearGestaltAnswers();
  HostTestDriver::ResetEngineServices();
}

TEST(HostQueriesTest, TheVersionOfAHostLibraryFromTheTextTheBuildWrote) {
  HMODULE engine = LoadLibraryA("DAE.DLL");
  ASSERT_NE(engine, nullptr);
  uint16_t numbers[4] = {0, 0, 0, 0};
  // The library was loaded as DAE.DLL, so this name is matched without regard to case.
  ASSERT_TRUE(GetModuleFileVersionByName("dae.dll", numbers));
  EXPECT_EQ(numbers[0], 8);
  EXPECT_EQ(numbers[1], 0);
  EXPECT_EQ(numbers[2], 1);
  EXPECT_EQ(numbers[3], 3);
  char notice[64];
  GetModuleLegalNotice(engine, notice, sizeof notice);
  EXPECT_STREQ(notice, "Tracewell host stand-in");
  EXPECT_EQ(GetModuleDirectory("DAE.DLL"), GetModuleFileDirectory(engine));
  EXPECT_FALSE(GetModuleDirectory("DAE.DLL").empty());
  FreeLibrary(engine);
}

TEST(HostQueriesTest, ModifierKeysFollowTheHostsKeyboardMap) {
  HostTestDriver::ResetExtension();
  EXPECT_FALSE(IsShiftKeyDown());
  HostTestDriver::SetKeyDown(56, true);
  HostTestDriver::SetKeyDown(59, true);
  EXPECT_TRUE(IsShiftKeyDown());
  EXPECT_TRUE(IsControlKeyDown());
  EXPECT_FALSE(IsCommandKeyDown());
  EXPECT_FALSE(IsOptionKeyDown());
  // Key codes run from 0 to 127; one on either side of that range answers false.
  EXPECT_FALSE(IsKeyDown(-1));
  EXPECT_FALSE(IsKeyDown(128));
  HostTestDriver::ResetExtension();
  EXPECT_FALSE(IsShiftKeyDown());
}

TEST(HostQueriesTest, TheScratchAreaKeepsWhatWasWrittenAndPointersGoBackToTheHost) {
  HostTestDriver::ResetExtension();
  unsigned char written[32];
  // This gives 32 different nonzero values from 1 to 218, so a short or shifted copy cannot
  // compare equal.
  for (int i = 0; i < 32; ++i) written[i] = static_cast<unsigned char>(i * 7 + 1);
  WriteHostScratch(written);
  unsigned char read[32] = {};
  ReadHostScratch(read);
  EXPECT_EQ(std::memcmp(read, written, sizeof read), 0);

  // Null is passed on to the host like any other pointer, so it counts as one disposal.
  DisposeHostPointer(nullptr);
  EXPECT_EQ(HostTestDriver::DisposedPointerCount(), 1);
  HostTestDriver::ResetExtension();
}

}  // namespace
