/*
 * Copies, appends, compares and converts strings that carry their length in the first byte, and
 * writes whole numbers into them. The copies share one bounded helper, and numbers are built piece
 * by piece through the append, which does the cutting. Lengths stay within 0 to 255 because a
 * single byte must hold them. Characters move with memmove, so source and destination may overlap.
 */
#include "host/library/utilities/CountedString.h"

#include <cstdio>
#include <cstring>

namespace {

// A null on either side leaves the destination as it was. A source of 40 characters with a maximum
// of 31 stores 31 in the length byte and copies as many.
void CopyBounded(ConstStringPtr source, StringPtr destination, int maximumLength) {
  if (source == nullptr || destination == nullptr) return;
  int length = source[0];
  if (length > maximumLength) length = maximumLength;
  std::memmove(destination + 1, source + 1, static_cast<size_t>(length));
  destination[0] = static_cast<unsigned char>(length);
}

int ClampLength(int maximumLength) {
  if (maximumLength < 0) return 0;
  return maximumLength > kMaxCountedStringLength ? kMaxCountedStringLength : maximumLength;
}

}  // namespace

void CopyCountedStringToSmall(ConstStringPtr source, StringPtr destination) {
  CopyBounded(source, destination, kSmallCountedStringSize - 1);
}

void CopyCountedStringToMedium(ConstStringPtr source, StringPtr destination) {
  CopyBounded(source, destination, kMediumCountedStringSize - 1);
}

void CopyCountedString(ConstStringPtr source, StringPtr destination) {
  CopyBounded(source, destination, kMaxCountedStringLength);
}

StringPtr AppendCountedString(int maximumLength, ConstStringPtr source, StringPtr destination) {
  const int maximum = ClampLength(maximumLength);
  const int present = destination[0];
  int count = source != nullptr ? source[0] : 0;
  // A destination already at or past the maximum gets nothing, rather than a negative count. With
  // 30 characters present, 5 to add and a maximum of 31, one is copied.
  if (present + count > maximum) count = present >= maximum ? 0 : maximum - present;
  if (count > 0) {
    std::memmove(destination + 1 + present, source + 1, static_cast<size_t>(count));
    destination[0] = static_cast<unsigned char>(present + count);
  }
  return destination + 1 + present + count;
}

bool EqualCountedStrings(ConstStringPtr a, ConstStringPtr b) {
  if (a == nullptr || b == nullptr) return a == b;
  if (a[0] != b[0]) return false;
  return std::memcmp(a + 1, b + 1, a[0]) == 0;
}

void SetCountedString(StringPtr destination, const char* text, int maximumLength) {
  const int maximum = ClampLength(maximumLength);
  int length = 0;
  if (text != nullptr) {
    while (length < maximum && text[length] != '\0') ++length;
    std::memmove(destination + 1, text, static_cast<size_t>(length));
  }
  // Written last: when text starts at destination, storing the length first would overwrite its
  // first character.
  destination[0] = static_cast<unsigned char>(length);
}

void CountedStringToText(ConstStringPtr source, char* text) {
  const int length = source[0];
  std::memmove(text, source + 1, static_cast<size_t>(length));
  text[length] = '\0';
}

void AppendNumber(long number, StringPtr destination, int minimumDigits) {
  AppendNumberBounded(number, destination, minimumDigits, kMaxCountedStringLength);
}

void AppendNumberBounded(long number, StringPtr destination, int minimumDigits, int maximumLength) {
  // Zeros go between the sign and the digits, so -7 with three places is -07.
  char digits[32];
  // Negating in unsigned arithmetic keeps the most negative long valid, whose magnitude a long
  // cannot hold.
  const unsigned long magnitude = number < 0 ? 0UL - static_cast<unsigned long>(number) : number;
  const int digitCount = std::snprintf(digits, sizeof digits, "%lu", magnitude);
  const int signLength = number < 0 ? 1 : 0;
  int zeros = minimumDigits - signLength - digitCount;
  if (zeros > kMaxCountedStringLength) zeros = kMaxCountedStringLength;

  unsigned char counted[kLargeCountedStringSize];
  if (signLength) {
    SetCountedString(counted, "-");
    AppendCountedString(maximumLength, counted, destination);
  }
  counted[0] = 1;
  counted[1] = '0';
  // Adds none when the digits already fill the width: 123 with two places gives zeros = -1.
  for (int i = 0; i < zeros; ++i) AppendCountedString(maximumLength, counted, destination);
  SetCountedString(counted, digits);
  AppendCountedString(maximumLength, counted, destination);
}
