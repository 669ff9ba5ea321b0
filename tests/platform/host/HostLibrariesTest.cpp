#include "DAE.h"
#include "DigiExt.h"
#include "hostdriver/Engine.h"
#include "hostdriver/Extension.h"
#include "platform/host/extension/Extension.h"
#include "tests/platform/host/support/ScratchResourceFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class HostLibraries : public ::testing::Test {
 protected:
  void TearDown() override {
    HostTestDriver::ResetExtension();
    HostTestDriver::ClearGestaltAnswers();
    HostTestDriver::ClearReceivedRequests();
  }
};

// One call of the conversion routine, as the host made it.
struct Conversion {
  int16_t reference;
  OSType type;
  int32_t size;
};
// Global because the conversion routine is a plain function pointer with no context argument. The
// fixture does not clear it, so a test does so before opening a file.
std::vector<Conversion> conversions;

// Answers 1 for 'thng' and 0 for other types, so a test can tell the stored answers apart. The
// data must hold at least one byte, because the first is flipped.
int32_t RecordConversion(int16_t reference, OSType type, int32_t size, void* data) {
  conversions.push_back({reference, type, size});
  static_cast<uint8_t*>(data)[0] ^= 0xff;  // a visible change
  return type == MakeOSType('t', 'h', 'n', 'g');
}

}  // namespace

TEST_F(HostLibraries, EachIsFoundByItsWindowsNameOnce) {
  const char* const names[] = {"DAE.DLL", "dae", "DigiExt.dll", "DSI.dll", "DSPManager.dll"};
  // GetModuleHandleA takes no reference, so the FreeLibrary below balances just the LoadLibraryA
  // and the module stays loaded for the next test. Names match without regard to case, and "dae"
  // works because .dll is added.
  for (const char* name : names) {
    HMODULE module = GetModuleHandleA(name);
    EXPECT_NE(module, nullptr) << name;
    EXPECT_EQ(LoadLibraryA(name), module) << name;  // already loaded: the same copy
    EXPECT_TRUE(FreeLibrary(module));
  }
  EXPECT_NE(GetModuleHandleA("DAE.DLL"), GetModuleHandleA("DigiExt.dll"));
}

TEST_F(HostLibraries, TheExtensionAnswersOrdinalsFromItsTableOnly) {
  HMODULE extension = GetModuleHandleA(DigiExt::kLibraryName);
  ASSERT_NE(extension, nullptr);
  const WORD offered[] = {6562, 6563, 955, 7186, 7187, 383, 5001, 5002, 301, 250, 6057, 267, 9101,
                          9102, 9103, 238, 961,  532,  229, 289,  288,  235, 316, 455,  242, 521};
  // MAKEINTRESOURCEA passes the ordinal in place of a name pointer.
  for (WORD ordinal : offered) EXPECT_NE(GetProcAddress(extension, MAKEINTRESOURCEA(ordinal)), nullptr) << ordinal;

  // 384 is the direct neighbour of 383, which is offered, so a gap within the table's range is
  // tried along with both ends.
  for (WORD ordinal : {WORD{1}, WORD{384}, WORD{65535}}) {
    // Cleared first, so that the error read afterwards must come from this lookup.
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(extension, MAKEINTRESOURCEA(ordinal)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }
  // A library without a table answers no ordinal.
  EXPECT_EQ(GetProcAddress(GetModuleHandleA("DAE.DLL"), MAKEINTRESOURCEA(6562)), nullptr);
  // The typed declaration reaches the same function.
  EXPECT_EQ(reinterpret_cast<void (*)()>(DigiExt::NewBlock()),
            reinterpret_cast<void (*)()>(GetProcAddress(extension, MAKEINTRESOURCEA(383))));
}

TEST_F(HostLibraries, BlocksAreSizedZeroedAndFreedAndAllocationCanFail) {
  // Counts are compared with this starting value, so blocks that already exist do not matter.
  const int before = HostTestDriver::LiveBlockCount();
  Handle block = DigiExt::NewBlock()(12);
  ASSERT_NE(block, nullptr);
  // A Handle points to the pointer to the data, so both levels are checked.
  ASSERT_NE(*block, nullptr);
  EXPECT_EQ(DigiExt::BlockSize()(block), 12);
  EXPECT_EQ(std::vector<char>(*block, *block + 12), std::vector<char>(12, 0));
  DigiExt::LockBlock()(block);
  DigiExt::UnlockBlock()(block);
  EXPECT_EQ(HostTestDriver::LiveBlockCount(), before + 1);
  DigiExt::FreeBlock()(block);
  EXPECT_EQ(HostTestDriver::LiveBlockCount(), before);
  DigiExt::FreeBlock()(block);  // a stale handle is ignored
  EXPECT_EQ(DigiExt::BlockSize()(block), 0);

  EXPECT_EQ(DigiExt::NewBlock()(-1), nullptr);
  HostTestDriver::FailBlockAllocation(true);
  EXPECT_EQ(DigiExt::NewBlock()(4), nullptr);
}

TEST_F(HostLibraries, KeyboardMapScratchAreaAndHandedOutPointers) {
  unsigned char map[16];
  // Filled with ones first, so the zeros expected below prove that all 16 bytes were written.
  std::memset(map, 0xff, sizeof map);
  DigiExt::ReadKeyboardMap()(map);
  EXPECT_EQ(std::vector<unsigned char>(map, map + 16), std::vector<unsigned char>(16, 0));
  // Key n has its bit in byte n / 8: key 56 is bit 0 of byte 7 and key 0 is bit 0 of byte 0. Key
  // 128 would need byte 16, one past the map.
  HostTestDriver::SetKeyDown(56, true);
  HostTestDriver::SetKeyDown(0, true);
  HostTestDriver::SetKeyDown(128, true);  // no such key
  DigiExt::ReadKeyboardMap()(map);
  EXPECT_EQ(map[0], 0x01);
  EXPECT_EQ(map[7], 0x01);
  HostTestDriver::SetKeyDown(0, false);
  DigiExt::ReadKeyboardMap()(map);
  EXPECT_EQ(map[0], 0x00);

  auto* scratch = static_cast<unsigned char*>(DigiExt::ScratchArea()());
  ASSERT_NE(scratch, nullptr);
  EXPECT_EQ(DigiExt::ScratchArea()(), scratch);  // one area for everyone
  scratch[31] = 0x5a;
  HostTestDriver::ResetExtension();
  // The reset clears the area without moving it, so the pointer fetched earlier still reads it.
  EXPECT_EQ(scratch[31], 0);

  const int live = HostTestDriver::LivePointerCount();
  void* pointer = HostExtension::NewPointer(8);
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(HostTestDriver::LivePointerCount(), live + 1);
  DigiExt::DisposePointer()(pointer);
  int foreign = 0;
  DigiExt::DisposePointer()(&foreign);  // not the host's: left alone
  EXPECT_EQ(HostTestDriver::LivePointerCount(), live);
  // Both calls are counted, the one for the foreign address too, although the live count fell by
  // just one.
  EXPECT_EQ(HostTestDriver::DisposedPointerCount(), 2);
}

TEST_F(HostLibraries, CountedStringsConvertInPlaceBothWays) {
  char text[256] = "C:\\Plug-Ins\\Example.dll";
  // The text moves up one byte to make room for the length, so 23 characters end up in text[1] to
  // text[23]. The conversion back moves them down and restores the terminator.
  DigiExt::CToCountedString()(text);
  EXPECT_EQ(static_cast<unsigned char>(text[0]), 23);
  EXPECT_EQ(std::string(text + 1, 23), "C:\\Plug-Ins\\Example.dll");
  DigiExt::CountedToCString()(reinterpret_cast<unsigned char*>(text));
  EXPECT_STREQ(text, "C:\\Plug-Ins\\Example.dll");

  // 256 characters and a terminator: one more character than a length byte can express.
  char longest[257];
  std::memset(longest, 'x', 256);
  longest[256] = '\0';  // longer than a counted string holds: cut to 255
  DigiExt::CToCountedString()(longest);
  EXPECT_EQ(static_cast<unsigned char>(longest[0]), 255);

  HostFileSpec spec{};
  const unsigned char path[] = {3, 'a', 'b', 'c'};
  EXPECT_EQ(DigiExt::MakeFileSpec()(0, 0, path, &spec), 0);
  // Compares the length byte and the three characters, 4 bytes in all.
  EXPECT_EQ(std::memcmp(spec.name, path, sizeof path), 0);
  EXPECT_NE(DigiExt::MakeFileSpec()(0, 0, path, nullptr), 0);
}

TEST_F(HostLibraries, OpeningAResourceFileConvertsEachResourceOnce) {
  ScratchResourceFile file(Container(
      {{MakeOSType('t', 'h', 'n', 'g'), 128, "C", {1, 2, 3, 4}}, {MakeOSType('S', 'T', 'R', ' '), 1, "S", {9}}}));
  conversions.clear();
  ASSERT_EQ(DigiExt::OpenResourceFile()(file.Path(), &RecordConversion), 0);
  ASSERT_EQ(conversions.size(), 2u);
  EXPECT_EQ(conversions[0].type, MakeOSType('t', 'h', 'n', 'g'));
  EXPECT_EQ(conversions[0].size, 4);
  EXPECT_EQ(conversions[1].size, 1);
  EXPECT_EQ(conversions[0].reference, conversions[1].reference);

  std::vector<HostTestDriver::HeldResource> held;
  ASSERT_TRUE(HostTestDriver::ResourcesOf(file.Path(), held));
  ASSERT_EQ(held.size(), 2u);
  // The first byte went from 1 to 1 ^ 0xff = 0xfe, so the routine worked on the very data the host
  // goes on holding.
  EXPECT_EQ(held[0].data, (std::vector<uint8_t>{0xfe, 2, 3, 4}));
  EXPECT_EQ(held[0].conversionAnswer, 1);
  EXPECT_EQ(held[1].conversionAnswer, 0);

  // Opening it again reads nothing again; closing twice fails the second time.
  EXPECT_EQ(DigiExt::OpenResourceFile()(file.Path(), &RecordConversion), 0);
  EXPECT_EQ(conversions.size(), 2u);
  EXPECT_EQ(DigiExt::CloseResourceFile()(file.Path()), 0);
  EXPECT_NE(DigiExt::CloseResourceFile()(file.Path()), 0);
  EXPECT_FALSE(HostTestDriver::ResourcesOf(file.Path(), held));
}

TEST_F(HostLibraries, ResourceFilesByReferenceServeTheCurrentFilesResources) {
  const OSType table = MakeOSType('P', 'g', 'T', 'L');
  // The two tables' names differ only in case, and the 'STR ' resource shares the name of the
  // first. The lookups below thus have to go by type and by order in the file.
  ScratchResourceFile file(Container({{table, 1, "abcd", {1, 2}},
                                      {MakeOSType('S', 'T', 'R', ' '), 2, "abcd", {3}},
                                      {table, 3, "ABCD", {4, 5, 6}}}),
                           ".rsr");
  const HostFileSpec spec = SpecFor(file.Path());
  const int16_t reference = DigiExt::OpenResourceFileBySpec()(&spec, 1);
  ASSERT_GT(reference, 0);
  EXPECT_EQ(DigiExt::OpenResourceFileBySpec()(&spec, 1), reference);  // the same file, opened twice
  EXPECT_EQ(HostTestDriver::OpenCountOf(file.Path()), 2);
  // Opening by spec does not make the file current; UseResourceFile does that.
  EXPECT_EQ(DigiExt::CurrentResourceFile()(), 0);
  const unsigned char name[] = {4, 'A', 'B', 'C', 'D'};
  EXPECT_EQ(DigiExt::GetNamedResource()(table, name), nullptr);  // not current: not searched

  DigiExt::UseResourceFile()(reference);
  EXPECT_EQ(DigiExt::CountResources()(table), 2);
  // "ABCD" fits both tables, and the first in the file wins: the identifier read below is 1, not
  // 3.
  Handle named = DigiExt::GetNamedResource()(table, name);  // names match without regard to case
  ASSERT_NE(named, nullptr);
  int16_t id = 0;
  OSType kind = 0;
  // Room for a length byte and the longest counted string, 255 characters.
  unsigned char readName[256] = {};
  DigiExt::GetResourceInfo()(named, &id, &kind, readName);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(kind, table);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(readName + 1), readName[0]), "abcd");
  // Indexes count from 1 within a type, so 2 is the table with identifier 3 and data 4, 5, 6; the
  // 'STR ' between them is skipped.
  Handle second = DigiExt::GetIndexedResource()(table, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(DigiExt::BlockSize()(second), 3);
  EXPECT_EQ((*second)[2], 6);
  EXPECT_EQ(DigiExt::GetIndexedResource()(table, 3), nullptr);
  EXPECT_EQ(DigiExt::GetIndexedResource()(table, 1), named);  // the same handle while held
  DigiExt::ReleaseResource()(named);
  // A detached block no longer counts as a resource and belongs to the caller, who frees it with
  // FreeBlock further down.
  DigiExt::DetachResource()(second);
  EXPECT_EQ(HostTestDriver::LiveResourceHandleCount(), 0);

  // The first close leaves it open; the second closes it and the host's own
  // file is current again. The detached block outlives the file.
  DigiExt::CloseResourceFileByReference()(reference);
  EXPECT_EQ(HostTestDriver::CurrentResourceFileReference(), reference);
  DigiExt::CloseResourceFileByReference()(reference);
  EXPECT_EQ(HostTestDriver::OpenCountOf(file.Path()), 0);
  EXPECT_EQ(DigiExt::CurrentResourceFile()(), 0);
  EXPECT_EQ(DigiExt::BlockSize()(second), 3);
  DigiExt::FreeBlock()(second);

  HostFileSpec missing = SpecFor("/no/such/file.rsr");
  // A real reference is greater than 0, so -1 cannot be taken for one.
  EXPECT_EQ(DigiExt::OpenResourceFileBySpec()(&missing, 1), -1);
}

TEST_F(HostLibraries, ResourceFilesThatCannotOpenAreRefused) {
  std::vector<uint8_t> damaged = Container({{MakeOSType('t', 'h', 'n', 'g'), 1, "", {1, 2}}});
  // Dropping the last byte leaves the container shorter than it was built to be.
  damaged.pop_back();
  ScratchResourceFile bad(damaged);
  // An intact container, so its refusal below comes from the result set by SetResourceOpenResult.
  ScratchResourceFile good(Container({}));
  conversions.clear();

  EXPECT_NE(DigiExt::OpenResourceFile()("Z:\\no\\such\\file.rsr", &RecordConversion), 0);
  EXPECT_NE(DigiExt::OpenResourceFile()(bad.Path(), &RecordConversion), 0);
  HostTestDriver::SetResourceOpenResult(-43);
  EXPECT_EQ(DigiExt::OpenResourceFile()(good.Path(), &RecordConversion), -43);
  // The damaged file holds a resource, so an empty list shows that the file was refused before its
  // conversion routine ran.
  EXPECT_TRUE(conversions.empty());
  EXPECT_TRUE(HostTestDriver::OpenResourceFiles().empty());
}

TEST_F(HostLibraries, GestaltAnswersWhatIsSetAndRefusesTheRest) {
  // Starting from 7 shows that a refused selector leaves the caller's variable untouched.
  LONG_PTR answer = 7;
  EXPECT_EQ(FicGestalt(MakeOSType('f', 's', 'h', 'w'), &answer), kGestaltUndefinedSelector);
  EXPECT_EQ(answer, 7);
  HostTestDriver::SetGestaltAnswer(MakeOSType('f', 's', 'h', 'w'), 1);
  EXPECT_EQ(FicGestalt(MakeOSType('f', 's', 'h', 'w'), &answer), 0);
  EXPECT_EQ(answer, 1);
  EXPECT_NE(FicGestalt(MakeOSType('f', 's', 'h', 'w'), nullptr), 0);
}

TEST_F(HostLibraries, OpenAndCloseProceduresAreKeptForTheModuleHoldingThem) {
  // Lambdas without captures convert to plain function pointers. Their code lies in the test
  // program itself, so the procedures are found under GetModuleHandleA(nullptr), the module of the
  // running program.
  PlugInOpenProc open = [] { return OSErr{0}; };
  PlugInCloseProc close = [] { return OSErr{0}; };
  // A missing open procedure makes the registration fail.
  EXPECT_NE(SetPlugInOpenAndCloseProcs(nullptr, close), 0);
  EXPECT_EQ(SetPlugInOpenAndCloseProcs(open, close), 0);
  HostTestDriver::OpenAndCloseProcs procs;
  ASSERT_TRUE(HostTestDriver::RegisteredOpenAndClose(GetModuleHandleA(nullptr), procs));
  EXPECT_EQ(procs.open, open);
  EXPECT_EQ(procs.close, close);
  HostTestDriver::ForgetOpenAndCloseProcs(GetModuleHandleA(nullptr));
  EXPECT_FALSE(HostTestDriver::RegisteredOpenAndClose(GetModuleHandleA(nullptr), procs));
}

TEST_F(HostLibraries, TheHostCallbackRecordsEachRequestWithItsBlock) {
  Handle block = DigiExt::NewBlock()(8);
  const int32_t words[2] = {5, -1};
  std::memcpy(*block, words, sizeof words);
  HostTestDriver::SetHostCallbackResult(-3);
  EXPECT_EQ(HostTestDriver::HostCallback()(12, nullptr, block), -3);
  HostTestDriver::SetHostCallbackResult(0);
  // Freed before the request is read, so the record must hold its own copy of the block's 8 bytes.
  DigiExt::FreeBlock()(block);

  const auto requests = HostTestDriver::ReceivedRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].code, 12);
  EXPECT_TRUE(requests[0].componentWasNull);
  ASSERT_EQ(requests[0].block.size(), 8u);
  EXPECT_EQ(std::memcmp(requests[0].block.data(), words, 8), 0);
}
