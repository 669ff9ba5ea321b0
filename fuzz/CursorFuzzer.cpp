// The stand-in's cursor-file reader on a file holding the input, through both
// of its doors (LoadCursorFromFileA and LoadImageA with IMAGE_CURSOR). The two
// must agree; a cursor loaded must be at most 256 pixels a side with its hot
// spot inside and a pixel and mask bit for every pixel; every cursor loaded is
// destroyed again, so none may be left behind.

#include "fuzz/ImageFuzzing.h"
#include "testdriver/User.h"

#include <string>

using FuzzSupport::Check;

namespace {

void CheckCursor(HCURSOR cursor) {
  Win32TestDriver::CursorFacts facts;
  Check(Win32TestDriver::ReadCursor(cursor, facts), "a live cursor");
  Check(facts.width >= 1 && facts.width <= 256 && facts.height >= 1 && facts.height <= 256, "a sound size");
  Check(facts.hotSpot.x >= 0 && facts.hotSpot.x < facts.width && facts.hotSpot.y >= 0 &&
            facts.hotSpot.y < facts.height,
        "the hot spot inside");
  const size_t pixels = static_cast<size_t>(facts.width) * static_cast<size_t>(facts.height);
  Check(facts.colors.size() == pixels && facts.andMask.size() == pixels, "every pixel read");
  Check(DestroyCursor(cursor) == TRUE, "destroyed");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSupport::InitializeImageScratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  const std::string path = FuzzSupport::WriteImageInput("input.cur", data, size);
  const int before = Win32TestDriver::CountLoadedCursors();
  HCURSOR fromFile = LoadCursorFromFileA(path.c_str());
  HANDLE fromImage = LoadImageA(nullptr, path.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
  Check((fromFile != nullptr) == (fromImage != nullptr), "both loaders agree");
  if (fromFile) CheckCursor(fromFile);
  if (fromImage) CheckCursor(static_cast<HCURSOR>(fromImage));
  Check(Win32TestDriver::CountLoadedCursors() == before, "no cursor left behind");
  return 0;
}
