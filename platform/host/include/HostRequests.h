// The blocks of the requests a plug-in sends through the host callback. A
// block that carries addresses is a struct with pointer-sized fields, read and
// written by field name; the others keep 32-bit words.
#pragma once

#include "HostTypes.h"

namespace HostRequest {

enum : int16_t {
  kAnswer = 10,            // HostRequestWithAnswer, without the four short values
  kContextPair = 11,       // HostRequestWithContext
  kValuesAndPointer = 12,  // HostRequestWithPointer: a DSP's two masks
  kThreeValuesShort = 13,  // HostRequestThreeValues
  kTwoValues14 = 14,       // HostRequestFourValues: a, b, 0, 0
  kValueAndPointer = 15,   // HostRequestValueAndPointer: the host's value for an object
  kControlViewIdle = 16,   // no block: a process control view lets the host run
  kAnswerExtended = 17,    // HostRequestWithAnswer with the four short values
  kThreeValues = 19,       // HostRequestFourValues: a, b, c, 0 (a DSP's mask)
  kTwoValues = 20,         // HostRequestFourValues: a, b, 0, 0
};

}  // namespace HostRequest

struct HostRequestWithAnswer {
  intptr_t* first;  // the host answers through these two words (a DSP's record and its value)
  intptr_t* second;
  uintptr_t hostContext;
  int16_t values[4];  // request 17 only: the low 16 bits of f, e, d and c, in that order
};

struct HostRequestWithContext {
  intptr_t a;  // a DSP's record and its value when the request releases a DSP
  intptr_t b;
  uintptr_t hostContext;
};

// Request 12 asks for the two masks of a DSP shared between processes: a is
// the DSP's record, b the host's value for it, c the type's share mode, and
// the pointer addresses two 32-bit masks, preset by the plug-in, that the
// host overwrites.
struct HostRequestWithPointer {
  intptr_t a;
  intptr_t b;
  int32_t c;
  void* pointer;
};

// Announces a DSP's shell: the DSP's record, its value and the shell, so
// each word is pointer-sized.
struct HostRequestThreeValues {
  intptr_t values[3];
};
static_assert(sizeof(HostRequestThreeValues) == 3 * sizeof(void*), "three pointer-sized words");

// Requests 14, 19 and 20. Their words carry a DSP's record, the host's value
// for it and (request 19) the address of a 32-bit mask, preset by the
// plug-in, that the host overwrites: each word is pointer-sized.
struct HostRequestFourValues {
  intptr_t values[4];
};
static_assert(sizeof(HostRequestFourValues) == 4 * sizeof(void*), "four pointer-sized words");

// Asks for the host's value of one of its objects (a DSP's record): the
// object's reference and the address of the word the host answers in, both
// pointer-sized.
struct HostRequestValueAndPointer {
  intptr_t value;
  void* pointer;
};
