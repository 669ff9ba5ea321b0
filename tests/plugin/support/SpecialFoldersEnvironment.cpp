/*
 * Registers the scratch folders with GoogleTest during static initialisation, so they are set up
 * before the first test runs; GoogleTest owns the object.
 */
#include "tests/support/ScratchSpecialFolders.h"

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new ScratchSpecialFolders);

}  // namespace
