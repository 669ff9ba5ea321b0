// The library's exception: a host error code, thrown by value and caught by
// reference. The host boundary turns it into its code.
#pragma once

#include <cstdint>

class CDAEError {
 public:
  explicit CDAEError(int32_t code) : m_code(code) {}
  virtual ~CDAEError() {}
  int32_t GetCode() const { return m_code; }

 private:
  int32_t m_code;
};

// Library error codes used by the containers and controls.
enum : int32_t {
  kDAEErrorNullPointer = -7053,
  kDAEErrorBadIndex = -7300,
  kDAEErrorFailed = -7401,
};
