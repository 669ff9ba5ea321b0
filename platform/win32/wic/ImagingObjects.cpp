/*
 * Holds what the imaging objects rely on: the table of known pixel formats, the check of copy
 * requests, bit-wise copying, and the test driver's hooks. The live-object count and the injected
 * failures are shared by the whole process and may be touched from several threads. A failure set
 * by the driver stays in force for its step until it is cleared.
 */
#include "platform/win32/wic/ImagingObjects.h"

#include "platform/win32/wic/SeparableScaling.h"

#include <cstring>
#include <map>
#include <mutex>

namespace Win32Imaging {
namespace {

// Sources keep pointers into this table, so its entries must stay in place for the life of the
// program.
const PixelFormat kFormats[] = {
    {&GUID_WICPixelFormat32bppPBGRA, 32, 4}, {&GUID_WICPixelFormat32bppBGRA, 32, 4},
    {&GUID_WICPixelFormat32bppBGR, 32, 4},   {&GUID_WICPixelFormat24bppBGR, 24, 3},
    {&GUID_WICPixelFormat16bppBGR555, 16, 0}, {&GUID_WICPixelFormat8bppIndexed, 8, 0},
    {&GUID_WICPixelFormat1bppIndexed, 1, 0},
};

std::atomic<int> g_liveObjects{0};

// any is read without the mutex, so that steps take no lock while no failure is injected; results
// is touched only under it.
struct Failures {
  std::mutex mutex;
  std::map<Win32TestDriver::ImagingStep, HRESULT> results;
  std::atomic<bool> any{false};
};

Failures& InjectedFailures() {
  static Failures* failures = new Failures;  // used by objects released at exit
  return *failures;
}

}  // namespace

const PixelFormat* FindPixelFormat(const WICPixelFormatGUID& id) {
  for (const PixelFormat& format : kFormats) {
    if (*format.id == id) return &format;
  }
  return nullptr;
}

// The GUID must be in kFormats: the null that FindPixelFormat gives for others would be
// dereferenced.
const PixelFormat& PixelFormatOf(const WICPixelFormatGUID& id) { return *FindPixelFormat(id); }

// Rounds up to whole bytes: 10 pixels of 1 bit give (10 + 7) / 8 = 2 bytes, 5 pixels of 24 bits
// give 127 / 8 = 15.
size_t RowBytes(const PixelFormat& format, unsigned width) {
  return (size_t{width} * static_cast<size_t>(format.bitsPerPixel) + 7) / 8;
}

HRESULT InjectedFailure(Win32TestDriver::ImagingStep step) {
  Failures& failures = InjectedFailures();
  if (!failures.any) return S_OK;
  std::lock_guard<std::mutex> lock(failures.mutex);
  auto found = failures.results.find(step);
  return found == failures.results.end() ? S_OK : found->second;
}

LiveObject::LiveObject() { ++g_liveObjects; }
LiveObject::~LiveObject() { --g_liveObjects; }
int CountLiveObjects() { return g_liveObjects; }

// Casts across from the COM interface to the Source base of the same object, which needs run-time
// type information; null gives null.
Source* SourceOf(IWICBitmapSource* source) { return dynamic_cast<Source*>(source); }

HRESULT CheckCopy(const Source& source, const WICRect* rectangle, UINT stride, UINT bufferSize, const BYTE* buffer,
                  WICRect* checked) {
  const WICRect whole = {0, 0, static_cast<INT>(source.Width()), static_cast<INT>(source.Height())};
  const WICRect area = rectangle ? *rectangle : whole;
  // The sums are widened because X and Width near the top of INT would overflow it.
  if (area.X < 0 || area.Y < 0 || area.Width < 0 || area.Height < 0 ||
      int64_t{area.X} + area.Width > int64_t{whole.Width} || int64_t{area.Y} + area.Height > int64_t{whole.Height}) {
    return E_INVALIDARG;
  }
  *checked = area;
  // An empty rectangle is accepted before the buffer and stride are looked at, so a null buffer is
  // fine then; CopyPixels returns without calling Produce.
  if (area.Width == 0 || area.Height == 0) return S_OK;
  const uint64_t row = RowBytes(source.Format(), static_cast<unsigned>(area.Width));
  // The last row needs no padding: 3 rows of 10 bytes with a stride of 12 need 2 * 12 + 10 = 34
  // bytes, not 36.
  if (!buffer || stride < row || uint64_t{stride} * static_cast<uint64_t>(area.Height - 1) + row > bufferSize) {
    return E_INVALIDARG;
  }
  return S_OK;
}

void CopyBits(const BYTE* in, size_t from, BYTE* out, size_t to, size_t count) {
  // When both offsets fall on byte borders, whole bytes go first: of 19 bits, 2 bytes are copied
  // here and the loop does the last 3.
  if (from % 8 == 0 && to % 8 == 0) {
    std::memcpy(out + to / 8, in + from / 8, count / 8);
    from += count / 8 * 8;
    to += count / 8 * 8;
    count %= 8;
  }
  for (size_t i = 0; i < count; ++i, ++from, ++to) {
    // Bit offset 10 is in byte 1, shifted down by 7 - 2 = 5.
    const int bit = (in[from / 8] >> (7 - from % 8)) & 1;
    const BYTE mask = static_cast<BYTE>(0x80 >> (to % 8));
    // Only the addressed bit changes, so the bits beside the copied range in the first and last
    // byte of out are kept.
    out[to / 8] = static_cast<BYTE>(bit ? out[to / 8] | mask : out[to / 8] & ~mask);
  }
}

}  // namespace Win32Imaging

namespace Win32TestDriver {

int CountImagingObjects() { return Win32Imaging::CountLiveObjects(); }

// A second call for the same step replaces its result.
void FailImagingStep(ImagingStep step, HRESULT result) {
  Win32Imaging::Failures& failures = Win32Imaging::InjectedFailures();
  std::lock_guard<std::mutex> lock(failures.mutex);
  failures.results[step] = result;
  failures.any = true;
}

void ClearImagingFailures() {
  Win32Imaging::Failures& failures = Win32Imaging::InjectedFailures();
  std::lock_guard<std::mutex> lock(failures.mutex);
  failures.results.clear();
  failures.any = false;
}

// Runs the scaling code on plain memory, without COM objects. It returns false with nothing
// written for an unknown mode, a side of 0 or beyond kMaxScaledSide, a null pointer or a pixel
// size outside 1 to 4; strides and buffer sizes are left to the caller.
bool ScaleImagingPixels(WICBitmapInterpolationMode mode, int bytesPerPixel, const BYTE* source,
                        ptrdiff_t sourceStride, UINT sourceWidth, UINT sourceHeight, BYTE* destination,
                        ptrdiff_t destinationStride, UINT destinationWidth, UINT destinationHeight) {
  using Win32Imaging::ScalingMode;
  ScalingMode scaling;
  switch (mode) {
    case WICBitmapInterpolationModeNearestNeighbor:
      scaling = ScalingMode::NearestNeighbor;
      break;
    case WICBitmapInterpolationModeLinear:
      scaling = ScalingMode::Linear;
      break;
    case WICBitmapInterpolationModeFant:
      scaling = ScalingMode::Fant;
      break;
    default:
      return false;
  }
  const UINT sides[] = {sourceWidth, sourceHeight, destinationWidth, destinationHeight};
  for (UINT side : sides) {
    if (side == 0 || side > Win32Imaging::kMaxScaledSide) return false;
  }
  if (!source || !destination || bytesPerPixel < 1 || bytesPerPixel > 4) return false;
  // The rectangle is the whole target, starting at 0, 0.
  Win32Imaging::ScalePixels(scaling, bytesPerPixel, {source, sourceStride}, sourceWidth, sourceHeight,
                            destinationWidth, destinationHeight, 0, 0, destinationWidth, destinationHeight,
                            {destination, destinationStride});
  return true;
}

}  // namespace Win32TestDriver
