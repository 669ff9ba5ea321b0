#include "host/library/dsp/DSPManagerAccess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "testdriver/Modules.h"

namespace {

template <class Function>
Function Find(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

TEST(DSPManagerAccessTest, AsksUntilTheInterfaceIsObtainedThenKeepsIt) {
  Win32TestDriver::MapLibraryName("DSPManager.dll", FAKE_HOST_LIBRARIES_PATH);
  HMODULE fake = LoadLibraryA("DSPManager.dll");
  ASSERT_NE(fake, nullptr);
  auto answer = Find<void (*)(bool)>(fake, "FakeDSPManagerAnswer");
  auto getCalls = Find<int (*)()>(fake, "FakeDSPManagerGetCalls");
  auto references = Find<int (*)()>(fake, "FakeDSPManagerReferences");
  ASSERT_TRUE(answer && getCalls && references);

  answer(false);
  EXPECT_EQ(GetDSPManagerInterface(), nullptr);
  EXPECT_EQ(GetDSPManagerInterface(), nullptr);
  EXPECT_EQ(getCalls(), 2);
  EXPECT_EQ(references(), 0);  // the manager given back each time

  answer(true);
  IUnknown* found = GetDSPManagerInterface();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(GetDSPManagerInterface(), found);
  EXPECT_EQ(getCalls(), 3);
  EXPECT_EQ(references(), 0);  // no reference kept

  FreeLibrary(fake);
}

}  // namespace
