// The host's clipboard (its scrap): one text that the test driver sets and
// reads.
#include "platform/host/extension/DrawingExtension.h"

#include "hostdriver/Drawing.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Serves the driver and the plug-in calls from one shared state, whose mutex is held for each read
// or change of the text. GetCurrentScrap hands out the state's address as an opaque reference, and
// the two flavor calls refuse a reference other than that one. A reader asks for the size first,
// then passes a buffer with its capacity.
struct ScrapState {
  std::mutex mutex;
  bool hasText = false;
  std::string text;
};

ScrapState& Scrap() {
  static ScrapState* state = new ScrapState;
  return *state;
}

constexpr OSType kTextKind = MakeOSType('T', 'E', 'X', 'T');

bool IsOurs(ScrapRef scrap) { return scrap == reinterpret_cast<ScrapRef>(&Scrap()); }

}  // namespace

namespace HostExtension {

int32_t GetCurrentScrap(ScrapRef* scrap) {
  if (scrap == nullptr) return -50;
  *scrap = reinterpret_cast<ScrapRef>(&Scrap());
  return 0;
}

int32_t GetScrapFlavorSize(ScrapRef scrap, OSType kind, int32_t* size) {
  std::lock_guard<std::mutex> lock(Scrap().mutex);
  // Zeroed before the checks, so an error also leaves a size of 0.
  if (size) *size = 0;
  if (!IsOurs(scrap) || size == nullptr) return -50;
  if (kind != kTextKind || !Scrap().hasText) return kScrapNoTypeError;
  *size = static_cast<int32_t>(Scrap().text.size());
  return 0;
}

int32_t GetScrapFlavorData(ScrapRef scrap, OSType kind, int32_t* size, void* data) {
  std::lock_guard<std::mutex> lock(Scrap().mutex);
  if (!IsOurs(scrap) || size == nullptr || data == nullptr || *size < 0) return -50;
  if (kind != kTextKind || !Scrap().hasText) {
    *size = 0;
    return kScrapNoTypeError;
  }
  // The incoming size is the buffer's capacity: a 10-byte text read with size 4 copies 4 bytes,
  // sets 4 and answers 0.
  const size_t count = std::min(static_cast<size_t>(*size), Scrap().text.size());
  std::memcpy(data, Scrap().text.data(), count);
  *size = static_cast<int32_t>(count);
  return 0;
}

}  // namespace HostExtension

namespace HostTestDriver {

void SetScrapText(const std::string& text) {
  std::lock_guard<std::mutex> lock(Scrap().mutex);
  // An empty text still counts as present, with size 0 and no error.
  Scrap().hasText = true;
  Scrap().text = text;
}

void ClearScrap() {
  std::lock_guard<std::mutex> lock(Scrap().mutex);
  Scrap().hasText = false;
  Scrap().text.clear();
}

bool ScrapText(std::string& text) {
  std::lock_guard<std::mutex> lock(Scrap().mutex);
  text = Scrap().text;
  return Scrap().hasText;
}

}  // namespace HostTestDriver
