// The library's error object and codes. Operations throw CDAEError with one of
// the codes below; the host call dispatch turns it into the host result.
#pragma once

#include <cstdint>

namespace DAEErrorCode {
enum : int32_t {
  kNotSupported = -7000,
  kNoProcessGroup = -7003,
  kNoGroupForDSPRequest = -7026,
  kNullPointer = -7053,
  kForeignPlugInSpec = -7055,
  kPortAlreadyLinked = -7100,
  kPortAlreadyConnected = -7101,
  kLinkStateRefused = -7102,
  kStreamFormatRefused = -7104,
  kPortIndexOutOfRange = -7106,
  kPortNotSet = -7107,
  kStemFormatsUnavailable = -7110,
  kNoProcessType = -7125,
  kNoProcessInstance = -7126,
  kInstanceValueRefusedA = -7152,
  kInstanceValueRefusedB = -7153,
  kChunkNotSupported = -7157,
  kNoHostCallback = -7175,
  kNoRequestBlock = -7176,
  kIndexOutOfRange = -7300,
  kControlRangeUnavailable = -7304,
  kCheckFailed = -7400,
  kUnexpected = -7401,
  kOutOfMemory = -9006,
  kSelectorNotServed = -9007,
  kNullOutArgument = -9013,
};
}  // namespace DAEErrorCode

class CDAEError {
 public:
  explicit CDAEError(int32_t code) : code_(code) {}
  CDAEError(const CDAEError&) = default;
  CDAEError& operator=(const CDAEError&) = default;
  virtual ~CDAEError() = default;

  int32_t GetCode() const { return code_; }

 private:
  int32_t code_;
};

// Returns the flag when it is true; otherwise throws -7400.
bool ThrowDAEErrorIfFalse(bool flag);
// Throw -7053 when given null.
void ThrowDAEErrorIfNull(const void* pointer);
template <typename T>
T& ThrowDAEErrorIfNullObject(T* object) {
  ThrowDAEErrorIfNull(object);
  return *object;
}
// Throws the code when it is not 0.
void ThrowDAEErrorIfError(int16_t code);
