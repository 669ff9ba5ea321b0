#include "tests/support/ScratchSpecialFolders.h"

namespace {

// The plug-in made by these tests looks for its presets, skins and settings in
// the special folders: each test program gets its own scratch ones, so that
// no test reads or writes the real home folder or another run's files.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ScratchSpecialFolders);

}  // namespace
