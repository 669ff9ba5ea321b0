// System metrics for text: the non-client metrics and their fonts, the
// dialog base units, and MulDiv, with which dialog units become pixels.
#include <windows.h>

#include <cstdint>
#include <cstring>

namespace {

// The zeroed struct and the limit of LF_FACESIZE - 1 keep the face name terminated even when it is
// cut. A negative height asks for a character height, a positive one for a cell height.
LOGFONTA SystemFont(LONG height, LONG weight, const char* face) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

}  // namespace

static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is 60 bytes");
// SystemParametersInfoA compares the caller's cbSize with this size, so a changed layout would
// turn callers away.
static_assert(sizeof(NONCLIENTMETRICSA) == 340, "NONCLIENTMETRICSA is 340 bytes");

BOOL WINAPI SystemParametersInfoA(UINT action, UINT parameter, PVOID data, UINT update) {
  (void)update;
  if (action != SPI_GETNONCLIENTMETRICS || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* metrics = static_cast<NONCLIENTMETRICSA*>(data);
  // cbSize must be set by the caller beforehand; parameter may be 0 or the same size. Nothing is
  // written until both pass.
  if (metrics->cbSize != sizeof(NONCLIENTMETRICSA) || (parameter != 0 && parameter != sizeof(NONCLIENTMETRICSA))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The frame and caption sizes of the stand-in's non-client areas.
  metrics->iBorderWidth = 1;
  metrics->iScrollWidth = 17;
  metrics->iScrollHeight = 17;
  metrics->iCaptionWidth = 23;
  metrics->iCaptionHeight = 23;
  metrics->lfCaptionFont = SystemFont(-12, FW_NORMAL, "Segoe UI");
  metrics->iSmCaptionWidth = 17;
  metrics->iSmCaptionHeight = 17;
  metrics->lfSmCaptionFont = SystemFont(-12, FW_NORMAL, "Segoe UI");
  metrics->iMenuWidth = 19;
  metrics->iMenuHeight = 19;
  metrics->lfMenuFont = SystemFont(-12, FW_NORMAL, "Segoe UI");
  metrics->lfStatusFont = SystemFont(-12, FW_NORMAL, "Segoe UI");
  metrics->lfMessageFont = SystemFont(-12, FW_NORMAL, "Segoe UI");
  return TRUE;
}

// Width 8 in the low word, height 16 in the high word.
LONG WINAPI GetDialogBaseUnits(void) { return MAKELONG(8, 16); }

// The product is formed in 64 bits, so it cannot overflow. -1 reports failure but can also be a
// true result, as for MulDiv(-1, 1, 1).
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t product = int64_t{a} * b;
  int64_t divisor = c;
  if (divisor < 0) {
    // Flipping both signs keeps the quotient and leaves only the product's sign to consider: 5 * 1
    // / -2 becomes -5 / 2, then -((5 + 1) / 2) = -3.
    product = -product;
    divisor = -divisor;
  }
  // Halves round away from zero.
  const int64_t result = product >= 0 ? (product + divisor / 2) / divisor : -((-product + divisor / 2) / divisor);
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return static_cast<int>(result);
}
