// Counted strings: the host's form of names and texts. One length byte (0 to
// 255) followed by that many 8-bit characters, no terminator. The host hands
// them over in buffers of 32, 64 or 256 bytes.
#pragma once

#include <cstdint>

typedef unsigned char* StringPtr;
typedef const unsigned char* ConstStringPtr;

enum {
  kSmallCountedStringSize = 32,   // at most 31 characters
  kMediumCountedStringSize = 64,  // at most 63 characters
  kLargeCountedStringSize = 256,  // at most 255 characters
  kMaxCountedStringLength = 255
};

// Copy the length byte and the characters, at most 31 (63) of them; the
// length byte tells what was copied, so the copy never claims characters
// it does not hold.
void CopyCountedStringToSmall(ConstStringPtr source, StringPtr destination);
void CopyCountedStringToMedium(ConstStringPtr source, StringPtr destination);
// Copies the length byte and every character (the destination holds 256 bytes).
void CopyCountedString(ConstStringPtr source, StringPtr destination);

// Appends source to destination without letting the destination's length
// pass maximumLength (at most 255): what does not fit is cut. Returns the
// position after the last character written.
StringPtr AppendCountedString(int maximumLength, ConstStringPtr source, StringPtr destination);

// Both null: equal. One null, or different lengths: unequal. Otherwise equal
// when every character matches.
bool EqualCountedStrings(ConstStringPtr a, ConstStringPtr b);

// The text of a zero-terminated string as a counted string, cut at
// maximumLength (at most 255); and the reverse, written into text (which
// holds length + 1 bytes).
void SetCountedString(StringPtr destination, const char* text, int maximumLength = kMaxCountedStringLength);
void CountedStringToText(ConstStringPtr source, char* text);

// Appends a whole number in decimal, padded with leading zeros to at least
// minimumDigits characters (the sign counts as one), bounded to 255 or to
// maximumLength.
void AppendNumber(long number, StringPtr destination, int minimumDigits);
void AppendNumberBounded(long number, StringPtr destination, int minimumDigits, int maximumLength);
