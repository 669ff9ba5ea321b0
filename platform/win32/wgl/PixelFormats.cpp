// Pixel formats: the one plain format, the multisample formats the test
// driver offers, and the format each window is given once.
#include "platform/win32/wgl/Wgl.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/user/UserState.h"
#include "testdriver/Wgl.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace Win32Wgl {

namespace {

// The attributes of wglChoosePixelFormatARB (WGL_ARB_pixel_format and
// WGL_ARB_multisample) that the stand-in answers.
enum : int {
  kDrawToWindow = 0x2001,
  kAcceleration = 0x2003,
  kSupportOpenGL = 0x2010,
  kDoubleBuffer = 0x2011,
  kPixelType = 0x2013,
  kColorBits = 0x2014,
  kAlphaBits = 0x201B,
  kDepthBits = 0x2022,
  kStencilBits = 0x2023,
  kFullAcceleration = 0x2027,
  kTypeRGBA = 0x202B,
  kSampleBuffers = 0x2041,
  kSamples = 0x2042,
};

// Every format has these; they differ in their samples only.
constexpr int kColorBitsOfFormats = 32;
constexpr int kAlphaBitsOfFormats = 8;
constexpr int kDepthBitsOfFormats = 24;

// Entry i belongs to format i + 2, since format 1 is the plain one: counts of 4 and 8 make formats
// 2 and 3. The mutex guards the list.
struct Offer {
  std::mutex mutex;
  std::vector<int> sampleCounts;
};

Offer& Offered() {
  static Offer* offer = new Offer;  // never destroyed: windows may be set up from static destructors
  return *offer;
}

// The sample count of format 2 onwards; 0 for format 1, -1 for no format.
int SamplesOfFormat(int format) {
  if (format == 1) return 0;
  Offer& offer = Offered();
  std::lock_guard<std::mutex> lock(offer.mutex);
  // With counts 4 and 8, format 3 passes (2 is not above 2) and reads entry 1, which is 8; format
  // 4 fails (3 is above 2).
  if (format < 2 || static_cast<size_t>(format - 1) > offer.sampleCounts.size()) return -1;
  return offer.sampleCounts[format - 2];
}

int FormatCount() {
  Offer& offer = Offered();
  std::lock_guard<std::mutex> lock(offer.mutex);
  return 1 + static_cast<int>(offer.sampleCounts.size());
}

// The same description serves every format, as the structure has no field for samples. Fields not
// set below stay zero, the stencil bits among them.
void Describe(PIXELFORMATDESCRIPTOR& descriptor) {
  descriptor = PIXELFORMATDESCRIPTOR{};
  descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  descriptor.nVersion = 1;
  descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  descriptor.iPixelType = PFD_TYPE_RGBA;
  // Blue, green, red, alpha from the lowest byte up, as the window's pixels.
  descriptor.cColorBits = kColorBitsOfFormats;
  descriptor.cRedBits = 8;
  descriptor.cRedShift = 16;
  descriptor.cGreenBits = 8;
  descriptor.cGreenShift = 8;
  descriptor.cBlueBits = 8;
  descriptor.cBlueShift = 0;
  descriptor.cAlphaBits = kAlphaBitsOfFormats;
  descriptor.cAlphaShift = 24;
  descriptor.cDepthBits = kDepthBitsOfFormats;
  descriptor.iLayerType = PFD_MAIN_PLANE;
}

// Whether a format with that many samples meets one attribute; false for an
// attribute the stand-in does not know.
bool Meets(int attribute, int value, int samples) {
  // Sizes and counts are minimums: 24 colour bits are met by the 32 on offer, 33 are not. The
  // yes-or-no attributes are met only when they are asked for, so a request for no double buffer
  // matches nothing.
  switch (attribute) {
    case kDrawToWindow:
    case kSupportOpenGL:
    case kDoubleBuffer:
      return value != 0;
    case kAcceleration:
      return value == kFullAcceleration;
    case kPixelType:
      return value == kTypeRGBA;
    case kColorBits:
      return value <= kColorBitsOfFormats;
    case kAlphaBits:
      return value <= kAlphaBitsOfFormats;
    case kDepthBits:
      return value <= kDepthBitsOfFormats;
    case kStencilBits:
      return value <= 0;
    case kSampleBuffers:
      // One sample buffer is met only by a format with samples, and two by none.
      return value <= (samples > 0 ? 1 : 0);
    case kSamples:
      return value <= samples;
    default:
      return false;
  }
}

// Kept apart from Meets so that an unknown attribute fails the whole call instead of merely
// matching no format. An attribute added to one switch must be added to the other.
bool IsKnown(int attribute) {
  switch (attribute) {
    case kDrawToWindow:
    case kSupportOpenGL:
    case kDoubleBuffer:
    case kAcceleration:
    case kPixelType:
    case kColorBits:
    case kAlphaBits:
    case kDepthBits:
    case kStencilBits:
    case kSampleBuffers:
    case kSamples:
      return true;
    default:
      return false;
  }
}

}  // namespace

HWND WindowOfDC(HDC dc) {
  std::shared_ptr<Win32Gdi::DeviceContext> context = Win32Gdi::LookupDC(dc);
  if (!context) return nullptr;
  if (!context->window) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
  return context->window;
}

// Zero stands both for a window that has no format yet and for a handle that is not found.
int WindowPixelFormat(HWND window) {
  Win32StandIn::UserLock lock(Win32StandIn::User().mutex);
  const Win32StandIn::Window* found = Win32StandIn::FindWindowLocked(window);
  return found ? found->pixelFormat : 0;
}

// Decides whether wglGetProcAddress hands out ChoosePixelFormatARB.
bool HasMultisampleFormats() {
  Offer& offer = Offered();
  std::lock_guard<std::mutex> lock(offer.mutex);
  return !offer.sampleCounts.empty();
}

BOOL WINAPI ChoosePixelFormatARB(HDC dc, const int* intAttributes, const FLOAT* floatAttributes, UINT maxFormats,
                                 int* formats, UINT* formatCount) {
  if (!Win32Gdi::LookupDC(dc)) return FALSE;
  // A null formats array is accepted only when maxFormats is 0; the count written is then 0.
  if (!formatCount || (maxFormats > 0 && !formats)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // No float attribute is known.
  if ((floatAttributes && floatAttributes[0] != 0.0f)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<std::pair<int, int>> asked;
  // The list holds pairs of attribute and value and ends at an attribute of 0. A null list asks
  // for nothing, so every format meets it.
  for (const int* attribute = intAttributes; attribute && attribute[0] != 0; attribute += 2) {
    if (!IsKnown(attribute[0])) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    asked.emplace_back(attribute[0], attribute[1]);
  }
  // The candidates, fewest samples first (formats of equal counts in number order).
  std::vector<std::pair<int, int>> candidates{{0, 1}};  // samples, format
  {
    Offer& offer = Offered();
    std::lock_guard<std::mutex> lock(offer.mutex);
    for (size_t i = 0; i < offer.sampleCounts.size(); ++i)
      candidates.emplace_back(offer.sampleCounts[i], static_cast<int>(i) + 2);
  }
  // Counts of 8, 4 and 4 give the order 1, 3, 4, 2; a request for at least 4 samples then writes
  // 3, 4, 2.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  UINT written = 0;
  for (const auto& candidate : candidates) {
    // The count reported is that of the formats written, not of all that match. No match at all is
    // still a success, with a count of 0.
    if (written >= maxFormats) break;
    const bool meets = std::all_of(asked.begin(), asked.end(), [&](const std::pair<int, int>& attribute) {
      return Meets(attribute.first, attribute.second, candidate.first);
    });
    if (meets) formats[written++] = candidate.second;
  }
  *formatCount = written;
  return TRUE;
}

}  // namespace Win32Wgl

using namespace Win32Wgl;

// Whatever the descriptor asks for, the answer is the plain format; the multisample ones are found
// through ChoosePixelFormatARB.
int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
  if (!Win32Gdi::LookupDC(dc)) return 0;
  if (!descriptor) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return 1;
}

int WINAPI DescribePixelFormat(HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor) {
  if (!Win32Gdi::LookupDC(dc)) return 0;
  const int count = FormatCount();
  // A null descriptor asks only for the number of formats, so the format number is not checked.
  if (!descriptor) return count;
  if (format < 1 || format > count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  PIXELFORMATDESCRIPTOR described;
  Describe(described);
  // A caller with a smaller size gets just the leading bytes, though nSize among them still tells
  // the full size.
  std::memcpy(descriptor, &described, std::min<size_t>(size, sizeof(described)));
  return count;
}

int WINAPI GetPixelFormat(HDC dc) {
  HWND window = WindowOfDC(dc);
  if (!window) return 0;
  const int format = WindowPixelFormat(window);
  if (format == 0) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
  return format;
}

BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
  (void)descriptor;  // describes the format for metafiles only
  HWND window = WindowOfDC(dc);
  if (!window) return FALSE;
  // Looked up before the user lock is taken, so this function does not hold the offer's mutex and
  // the user lock together.
  const int samples = SamplesOfFormat(format);
  Win32StandIn::UserLock lock(Win32StandIn::User().mutex);
  // The window is looked up afresh, as it may have gone since WindowOfDC answered without this
  // lock held.
  Win32StandIn::Window* found = Win32StandIn::FindWindowOrFailLocked(window);
  if (!found) return FALSE;
  // A window takes one pixel format in its life.
  if (samples < 0 || found->pixelFormat != 0) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  found->pixelFormat = format;
  // The count is stored with the window, so a later SetMultisampleCounts does not alter what
  // WindowSampleCount answers for it.
  found->pixelFormatSamples = samples;
  return TRUE;
}

namespace Win32TestDriver {

// Replaces the whole offer, which renumbers the formats from 2 on; an empty list leaves the plain
// format alone.
void SetMultisampleCounts(const std::vector<int>& counts) {
  Offer& offer = Offered();
  std::lock_guard<std::mutex> lock(offer.mutex);
  offer.sampleCounts = counts;
}

// Answers 0 for the plain format and -1 for a window that is not found or has no format yet.
int WindowSampleCount(HWND window) {
  Win32StandIn::UserLock lock(Win32StandIn::User().mutex);
  const Win32StandIn::Window* found = Win32StandIn::FindWindowLocked(window);
  return found && found->pixelFormat != 0 ? found->pixelFormatSamples : -1;
}

}  // namespace Win32TestDriver
