// The blocks of the requests a plug-in sends through the host callback. A
// block that carries addresses is a struct with pointer-sized fields, read and
// written by field name; the others keep 32-bit words.
#pragma once

#include "HostTypes.h"

namespace HostRequest {

enum : int16_t {
  kAnswer = 10,            // HostRequestWithAnswer, without the four short values
  kContextPair = 11,       // HostRequestWithContext
  kValuesAndPointer = 12,  // HostRequestWithPointer
  kThreeValuesShort = 13,  // HostRequestThreeValues
  kTwoValues14 = 14,       // HostRequestFourValues: a, b, 0, 0
  kValueAndPointer = 15,   // HostRequestValueAndPointer
  kAnswerExtended = 17,    // HostRequestWithAnswer with the four short values
  kThreeValues = 19,       // HostRequestFourValues: a, b, c, 0
  kTwoValues = 20,         // HostRequestFourValues: a, b, 0, 0
};

}  // namespace HostRequest

struct HostRequestWithAnswer {
  int32_t* first;  // the host answers through these two
  int32_t* second;
  uintptr_t hostContext;
  int16_t values[4];  // request 17 only: the low 16 bits of f, e, d and c, in that order
};

struct HostRequestWithContext {
  int32_t a;
  int32_t b;
  uintptr_t hostContext;
};

struct HostRequestWithPointer {
  int32_t a;
  int32_t b;
  int32_t c;
  void* pointer;
};

struct HostRequestThreeValues {
  int32_t values[3];
};
static_assert(sizeof(HostRequestThreeValues) == 12, "three words");

struct HostRequestFourValues {
  int32_t values[4];
};
static_assert(sizeof(HostRequestFourValues) == 16, "four words");

struct HostRequestValueAndPointer {
  int32_t value;
  void* pointer;
};
