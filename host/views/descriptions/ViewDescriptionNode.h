// The parsed form of a view description: a list of nodes, each of one kind
// with its value. Texts, lists and view-class factories are addresses, so the
// value is pointer-sized; integers are 32-bit and reals 32-bit floats.
#pragma once

#include "host/library/utilities/CountedString.h"

#include <cstdint>
#include <cstring>

class CCustomView;
typedef CCustomView* (*ViewFactory)();

enum ViewDescriptionKind : int16_t {
  kDescriptionStart = 0,  // '!'
  kDescriptionCharacter = 1,
  kDescriptionFourCharCode = 2,
  kDescriptionConstant = 3,
  kDescriptionViewClass = 4,
  kDescriptionFunction = 5,
  kDescriptionText = 6,
  kDescriptionInteger = 7,
  kDescriptionReal = 8,
  kDescriptionList = 9,
};

// The named constants of the keyword table.
enum ViewDescriptionConstant : int32_t {
  kDescribedLeft,
  kDescribedRight,
  kDescribedTop,
  kDescribedBottom,
  kDescribedCenter,
  kDescribedDefault,
  kDescribedReverse,
  kDescribedCyclical,
  kDescribedPlate,
  kDescribedNormal,
  kDescribedClicked,
  kDescribedDisabled,
  kDescribedInversePlate,
  kDescribedEditable,
  kDescribedHorizontal,
  kDescribedVertical,
  kDescribedRound,
  kDescribedSquare,
  kDescribedFrame,
  kDescribedGreen,
  kDescribedDarkGreen,
  kDescribedRed,
  kDescribedDarkRed,
  kDescribedBlue,
  kDescribedDarkBlue,
  kDescribedAmber,
  kDescribedDarkAmber,
  kDescribedASCII,
};

// The functions of the keyword table.
enum ViewDescriptionFunction : int32_t {
  kDescribedGetList,
  kDescribedGetString,
  kDescribedShortVersion,
  kDescribedLongVersion,
};

struct ViewDescriptionNode {
  ViewDescriptionNode* next = nullptr;
  int16_t kind = kDescriptionStart;
  intptr_t value = 0;

  int32_t Integer() const { return static_cast<int32_t>(value); }
  float Real() const {
    const auto bits = static_cast<uint32_t>(value);
    float real;
    std::memcpy(&real, &bits, sizeof real);
    return real;
  }
  void SetReal(float real) {
    uint32_t bits;
    std::memcpy(&bits, &real, sizeof bits);
    value = static_cast<intptr_t>(bits);
  }
  ConstStringPtr Text() const { return reinterpret_cast<ConstStringPtr>(value); }
  ViewDescriptionNode* List() const { return reinterpret_cast<ViewDescriptionNode*>(value); }
  ViewFactory Factory() const { return reinterpret_cast<ViewFactory>(value); }
};
