// Well-formedness of UTF-8 text.
#pragma once

#include <cstddef>

namespace Pollux {
namespace CoreUtilities {

// True when the size bytes form well-formed UTF-8: every sequence is complete,
// uses its shortest form and encodes a scalar value (no surrogates, nothing
// above U+10FFFF). Zero bytes count as characters. A null pointer is well
// formed only with a size of 0.
bool IsWellFormedUtf8(const char* bytes, std::size_t size);

}  // namespace CoreUtilities
}  // namespace Pollux
