// The project's plug-in module, loaded as the host loads it.
#include "PlugInEntries.h"
#include "hostdriver/Engine.h"
#include "hostdriver/Extension.h"
#include "testdriver/Paths.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

const std::string kModule = Win32TestDriver::ToWindowsPath(TRACEWELL_PLUGIN_MODULE);

bool ResourceFileOpen() {
  const auto open = HostTestDriver::OpenResourceFiles();
  return std::find(open.begin(), open.end(), kModule + ".rsr") != open.end();
}

class PlugInModule : public ::testing::Test {
 protected:
  void TearDown() override { HostTestDriver::OfferOpenAndCloseRegistration(true); }
};

}  // namespace

TEST_F(PlugInModule, LoadingRegistersOpeningReadsTheResourceFile) {
  HMODULE module = LoadLibraryA(kModule.c_str());
  ASSERT_NE(module, nullptr);
  HostTestDriver::OpenAndCloseProcs procs;
  ASSERT_TRUE(HostTestDriver::RegisteredOpenAndClose(module, procs));  // DllMain ran
  EXPECT_FALSE(ResourceFileOpen());

  for (const char* entry :
       {"NewPlugIn", "_PI_GetRoutineDescriptor", "DllRegisterServer", "DllUnregisterServer", "DllMain"}) {
    EXPECT_NE(GetProcAddress(module, entry), nullptr) << entry;
  }
  EXPECT_EQ(GetProcAddress(module, "_Z18HandleLibraryEntryP11HINSTANCE__jPv"), nullptr);  // kept inside

  ASSERT_EQ(procs.open(), 0);
  ASSERT_TRUE(ResourceFileOpen());
  std::vector<HostTestDriver::HeldResource> resources;
  ASSERT_TRUE(HostTestDriver::ResourcesOf(kModule + ".rsr", resources));
  ASSERT_FALSE(resources.empty());
  EXPECT_EQ(resources[0].type, MakeOSType('t', 'h', 'n', 'g'));
  EXPECT_EQ(resources[0].conversionAnswer, 1);
  uint32_t subtype;
  std::memcpy(&subtype, resources[0].data.data() + 4, 4);
  EXPECT_EQ(subtype, MakeOSType('5', '5', '9', 'm'));  // in the processor's order now

  auto getRoutine = reinterpret_cast<PIGetRoutineDescriptorProc>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "_PI_GetRoutineDescriptor")));
  PIRoutine routine = nullptr;
  ASSERT_EQ(getRoutine(22, &routine), 0);
  int16_t types = -1;
  EXPECT_EQ(reinterpret_cast<int32_t (*)(int16_t*)>(routine)(&types), 0);
  EXPECT_EQ(types, 0);  // the placeholder group has no types

  EXPECT_EQ(procs.close(), 0);
  EXPECT_FALSE(ResourceFileOpen());
  HostTestDriver::ForgetOpenAndCloseProcs(module);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(PlugInModule, WithoutTheRegistrationLoadingOpensAndFreeingCloses) {
  HostTestDriver::OfferOpenAndCloseRegistration(false);
  HMODULE module = LoadLibraryA(kModule.c_str());
  ASSERT_NE(module, nullptr);
  HostTestDriver::OpenAndCloseProcs procs;
  EXPECT_FALSE(HostTestDriver::RegisteredOpenAndClose(module, procs));
  EXPECT_TRUE(ResourceFileOpen());  // opened during the process attach
  EXPECT_EQ(LoadLibraryA(kModule.c_str()), module);  // loaded already: no second attach
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(ResourceFileOpen());  // a reference is left: no detach yet
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(ResourceFileOpen());  // closed by the process detach
}

// A host that reloads the plug-in gets back at each unload all the module took.
// A hundred rounds; ten under the sanitizers, where each load relocates their
// own data in the module (some two million pointers) and takes seconds on a
// busy machine; AddressSanitizer's leak check watches the process as well.
TEST_F(PlugInModule, LoadingAndFreeingOverAndOverGivesBackAllItTook) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  constexpr int kRounds = 10;
#else
  constexpr int kRounds = 100;
#endif
  const auto loadOpenCloseFree = [] {
    HMODULE module = LoadLibraryA(kModule.c_str());
    ASSERT_NE(module, nullptr);
    HostTestDriver::OpenAndCloseProcs procs;
    ASSERT_TRUE(HostTestDriver::RegisteredOpenAndClose(module, procs));
    ASSERT_EQ(procs.open(), 0);
    ASSERT_EQ(procs.close(), 0);
    HostTestDriver::ForgetOpenAndCloseProcs(module);
    ASSERT_TRUE(FreeLibrary(module));
    HostTestDriver::ResetEngineServices();  // the stand-in's record of the locks asked for
  };
  loadOpenCloseFree();  // the stand-in's own tables are made once, at the first load
  TestSupport::CAllocationCounter counter;
  for (int i = 0; i < kRounds; ++i) {
    loadOpenCloseFree();
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(counter.GetCount(), 0);
  EXPECT_EQ(counter.GetLiveCount(), 0);
}
