/*
 * Turns failed checks, null pointers and nonzero result codes into CDAEError exceptions carrying a
 * code.
 */
#include "host/library/errors/DAEError.h"

bool ThrowDAEErrorIfFalse(bool flag) {
  if (!flag) throw CDAEError(DAEErrorCode::kCheckFailed);
  return flag;
}

void ThrowDAEErrorIfNull(const void* pointer) {
  if (pointer == nullptr) throw CDAEError(DAEErrorCode::kNullPointer);
}

void ThrowDAEErrorIfError(int16_t code) {
  if (code != 0) throw CDAEError(code);
}
