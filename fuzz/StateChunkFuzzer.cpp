// The host's state chunks on a live instance of the product, made once per
// process as the host makes it: the library opened, the product's group created
// by it, one stereo instance. The input's first byte picks the chunk's
// identifier (mostly the instance's own state chunk, sometimes the library's
// controls or MIDI chunk) and, by its top bit, a maker other than the
// product's; the rest is the chunk's data, after a header that gives the
// identifier, the maker, the version and the data's size. The chunk is set and
// compared as the host does: through the library's routines by selector. For
// the state chunk: a chunk refused leaves the state as it was, a chunk equal to
// the state sets it unchanged, and whatever state the instance holds afterwards
// saves into a chunk that sets without error and compares equal.

#include "fuzz/FuzzChecks.h"
#include "fuzz/ProductGroup.h"
#include "host/adapter/group/RTASProcessGroup.h"
#include "host/adapter/process/RTASEffectProcess.h"
#include "host/library/dispatch/RoutineDescriptor.h"
#include "host/library/effect/EffectProcess.h"
#include "host/library/effect/EffectProcessMIDI.h"
#include "host/library/types/ProcessType.h"
#include "testdriver/Paths.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using FuzzSupport::Check;
using PolluxExt::RTASPlugin::CRTASEffectProcess;
using PolluxExt::RTASPlugin::CRTASProcessGroup;

namespace {

constexpr uint32_t kStereoType = 0;
constexpr uint32_t kSetChunkSelector = 67;
constexpr uint32_t kCompareChunkSelector = 128;

CRTASProcessGroup* g_group = nullptr;
CRTASEffectProcess* g_process = nullptr;
int32_t g_instance = 0;
// The header of the chunks the library saves: version, maker, product, type
// and name.
SFicPlugInChunk g_header = {};
int32_t(WINAPI* g_setChunk)(uint32_t type, int32_t instance, uint32_t chunkID, SFicPlugInChunk* chunk) = nullptr;
int32_t(WINAPI* g_compareChunk)(uint32_t type, int32_t instance, SFicPlugInChunk* chunk, uint8_t* equal) = nullptr;
std::string g_scratch;

void RemoveScratch() {
  if (!g_scratch.empty()) Win32TestDriver::RemoveFolderTree(g_scratch);
}

// A chunk as the host hands it over: header and data in one block.
std::vector<uint8_t> MakeChunk(uint32_t id, OSType maker, const uint8_t* data, size_t size) {
  std::vector<uint8_t> block(kPlugInChunkHeaderSize + size + 1, 0);
  SFicPlugInChunk* chunk = reinterpret_cast<SFicPlugInChunk*>(block.data());
  std::memcpy(chunk, &g_header, kPlugInChunkHeaderSize);
  chunk->fSize = static_cast<int32_t>(kPlugInChunkHeaderSize + size);
  chunk->fManufacturerID = maker;
  chunk->fChunkID = id;
  if (size > 0) std::copy(data, data + size, block.begin() + kPlugInChunkHeaderSize);
  return block;
}

SFicPlugInChunk* AsChunk(std::vector<uint8_t>& block) { return reinterpret_cast<SFicPlugInChunk*>(block.data()); }

// The instance's state chunk as the host saves it: a size request, then the
// chunk.
std::vector<uint8_t> SaveState() {
  const uint32_t id = g_process->GetStateChunkID();
  int32_t size = 0;
  Check(g_group->GetChunkSize(kStereoType, g_instance, id, &size) == 0 && size > kPlugInChunkHeaderSize,
        "the state has a size");
  std::vector<uint8_t> block(static_cast<size_t>(size), 0);
  Check(g_group->GetChunk(kStereoType, g_instance, id, AsChunk(block)) == 0, "the state is saved");
  Check(AsChunk(block)->fSize == size, "the saved state has the size announced");
  AsChunk(block)->fChunkID = id;
  return block;
}

int32_t SetChunk(uint32_t id, std::vector<uint8_t>& block) {
  return g_setChunk(kStereoType, g_instance, id, AsChunk(block));
}

bool Equal(std::vector<uint8_t>& block) {
  uint8_t equal = 7;
  Check(g_compareChunk(kStereoType, g_instance, AsChunk(block), &equal) == 0, "a chunk compares");
  return equal == 1;
}

template <class Routine>
void FindRoutine(uint32_t selector, Routine& routine) {
  PIRoutine found = nullptr;
  Check(_PI_GetRoutineDescriptor(selector, &found) == 0 && found != nullptr, "the library serves the selector");
  routine = reinterpret_cast<Routine>(found);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_scratch = Win32TestDriver::MakeScratchFolder();
  std::atexit(RemoveScratch);
  g_group = &FuzzSupport::OpenProductGroup(g_scratch);
  CProcessType& type = g_group->FindProcessType(kStereoType);
  Check(type.CreateInstance(&g_instance) == 0, "an instance is created");
  g_process = dynamic_cast<CRTASEffectProcess*>(type.FindProcess(g_instance));
  Check(g_process != nullptr, "the instance is the product's");
  FindRoutine(kSetChunkSelector, g_setChunk);
  FindRoutine(kCompareChunkSelector, g_compareChunk);
  const std::vector<uint8_t> saved = SaveState();
  std::memcpy(&g_header, saved.data(), kPlugInChunkHeaderSize);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1 << 20)) return 0;
  const uint32_t ids[] = {g_process->GetStateChunkID(), kControlsChunkID, kMIDIConnectionChunkID};
  const uint8_t pick = data[0] % 8;
  const uint32_t id = ids[pick < 6 ? 0 : pick - 5];
  const bool foreign = (data[0] & 0x80) != 0;
  std::vector<uint8_t> chunk =
      MakeChunk(id, foreign ? MakeOSType('x', 'x', 'x', 'x') : g_header.fManufacturerID, data + 1, size - 1);

  if (foreign || id != g_process->GetStateChunkID()) {
    std::vector<uint8_t> before = SaveState();
    const int32_t result = SetChunk(id, chunk);
    uint8_t equal = 0;
    g_compareChunk(kStereoType, g_instance, AsChunk(chunk), &equal);
    if (foreign) Check(result != 0 && Equal(before), "a chunk of another maker is refused");
    return 0;
  }

  std::vector<uint8_t> before = SaveState();
  const bool equalBefore = Equal(chunk);
  const int32_t result = SetChunk(id, chunk);
  if (result != 0) Check(Equal(before), "a refused chunk leaves the state as it was");
  Equal(chunk);
  std::vector<uint8_t> after = SaveState();
  if (equalBefore) Check(result == 0 && after == before, "a chunk equal to the state sets it unchanged");
  std::vector<uint8_t> copy = after;
  Check(SetChunk(id, copy) == 0, "a saved state sets again");
  Check(Equal(after), "a saved state compares equal after it is set");
  return 0;
}
