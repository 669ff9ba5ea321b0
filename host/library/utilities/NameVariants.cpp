/*
 * Picks the form of a name that fits a given length, trying the line-feed separated forms in
 * order.
 */
#include "host/library/utilities/NameVariants.h"

#include <cstring>

void SelectNameVariant(char* destination, const char* variants, int maximumLength) {
  if (maximumLength < 0) maximumLength = 0;
  destination[0] = '\0';
  if (variants == nullptr) return;
  const char* start = variants;
  for (;;) {
    const char* end = std::strchr(start, '\n');
    const size_t length = end != nullptr ? static_cast<size_t>(end - start) : std::strlen(start);
    // The last form is taken even when too long, then cut: "Bypass\nByp" with a maximum of 2 gives
    // "By".
    if (length <= static_cast<size_t>(maximumLength) || end == nullptr) {
      const size_t copied = length < static_cast<size_t>(maximumLength) ? length : static_cast<size_t>(maximumLength);
      std::memcpy(destination, start, copied);
      destination[copied] = '\0';
      return;
    }
    start = end + 1;
  }
}
