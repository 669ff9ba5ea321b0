// Records the routines build from the host's arguments before some calls.
#pragma once

#include <cstdint>

struct SProcessSpecifier {
  uint32_t type;     // the process type's four-character code
  int32_t instance;  // the process instance reference
};

struct SControlSpecifier {
  uint32_t type;
  int32_t instance;
  int32_t index;  // 1-based control index
};

struct SParamSpecifier {
  uint32_t type;
  int32_t instance;
  int16_t values[3];  // in the host's order
};

struct SStemSpecifier {
  uint32_t format;
  int32_t value;
};
