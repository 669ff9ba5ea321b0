// Real numbers as text, appended to (or written into) counted strings. Text
// that does not fit the maximum length is cut, never refused.
#pragma once

#include "host/library/utilities/CountedString.h"

// The real rounded to two decimals: "-" for a negative real, the whole part,
// "." and two digits (2.5 gives 2.50).
void AppendTwoDecimalsBounded(double value, StringPtr destination, int maximumLength);

// The real rounded to `digits` decimals (0 to 15). A value that rounds to
// zero carries no sign; with no digits there is no decimal point.
void AppendDecimalsBounded(double value, StringPtr destination, int digits, int maximumLength);
// As above, but a whole part of 0 is left out unless keepZero is set (0.5
// with two digits gives .50).
void AppendDecimalsBoundedOptionalZero(double value, StringPtr destination, int digits, int maximumLength,
                                       bool keepZero);

// Writes (replaces) the real with two decimals taken by truncation after
// adding 0.005 to its magnitude.
void FormatTwoDecimals(double value, StringPtr destination);

// The real with three (or `digits`) decimals taken by truncation.
void AppendThousandths(double value, StringPtr destination);
void AppendDecimals(double value, StringPtr destination, int digits);
