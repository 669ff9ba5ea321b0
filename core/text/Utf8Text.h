// UTF-8 text: its well-formedness, and conversion from and into the local
// (ANSI) code page, in which the framework's texts are.
#pragma once

#include <cstddef>
#include <string>

namespace Pollux {
namespace CoreUtilities {

// True when the size bytes form well-formed UTF-8: every sequence is complete,
// uses its shortest form and encodes a scalar value (no surrogates, nothing
// above U+10FFFF). Zero bytes count as characters. A null pointer is well
// formed only with a size of 0.
bool IsWellFormedUtf8(const char* bytes, std::size_t size);

// The size bytes of local code page text as UTF-8 (always well-formed),
// zero bytes included. False, with nothing converted, for a text too long
// to convert (more than kMaxConvertedText bytes).
bool AnsiToUtf8(const char* text, std::size_t size, std::string& utf8);
// The size bytes of UTF-8 as local code page text: a character the code
// page lacks, and an ill-formed sequence, become '?' (never a look-alike).
// False, with nothing converted, for a text too long to convert.
bool Utf8ToAnsi(const char* text, std::size_t size, std::string& ansi);

// The longest text the conversions take.
constexpr std::size_t kMaxConvertedText = 256u << 20;

}  // namespace CoreUtilities
}  // namespace Pollux
