/*
 * Makes and replaces heap copies of texts, which their owner must release with delete[].
 */
#include "dsp/descriptions/OwnedText.h"

#include <cstring>

namespace Pollux {
namespace DataModel {

char* CopyOwnedText(const char* text) {
  if (text == nullptr) return nullptr;
  // Counts the terminator: "abc" takes 4 chars, and an empty text takes 1, which keeps it distinct
  // from null.
  const std::size_t size = std::strlen(text) + 1;
  char* copy = new char[size];
  std::memcpy(copy, text, size);
  return copy;
}

void ReplaceOwnedText(char*& owned, const char* text) {
  char* copy = CopyOwnedText(text);
  delete[] owned;
  owned = copy;
}

}  // namespace DataModel
}  // namespace Pollux
