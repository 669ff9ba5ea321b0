// The keyword table of view descriptions: names (compared byte for byte,
// case-sensitive) of view classes, named constants and functions. It is
// filled while the library loads, before any view exists, and is open to
// further registrations through CCustomView::RegisterViewClass and
// CCustomView::RegisterKeyword; a later registration of a name replaces the
// earlier one. Process-wide and unguarded: the host's main thread only.
#pragma once

#include "host/views/descriptions/ViewDescriptionNode.h"

#include <cstdint>
#include <string>

struct ViewKeyword {
  int16_t kind;    // kDescriptionConstant, kDescriptionViewClass or kDescriptionFunction
  intptr_t value;  // the constant, the class's factory or the function's number
};

bool FindViewKeyword(const std::string& name, ViewKeyword& keyword);

// The factory of a view class: a new view made with its default constructor.
template <typename View>
CCustomView* NewDescribedView() {
  return new View();
}
