#pragma once

// Text encodings of byte blocks: hexadecimal, Base32 and Base64 (RFC 4648).
// Lengths count characters without terminator. Every decoder refuses a
// character outside its alphabet (and misplaced padding): the decode fails.

namespace Pollux {
namespace Serialization {

// 2 x size.
int GetHexEncodedLength(unsigned size);
// Two upper-case digits per byte, high nibble first, no terminator. Returns the
// characters written.
int EncodeHex(char* out, const void* bytes, int size);
// length / 2 for an even length, else 0.
int GetHexDecodedLength(unsigned length);
// Digits 0-9, A-F, a-f. Returns the bytes written; 0 when a pointer is null,
// the length is 0 or odd, or a character is not a hexadecimal digit.
int DecodeHex(void* out, const char* text, unsigned length);

// 8 x ceil(size / 5).
int GetBase32EncodedLength(unsigned size);
// Alphabet A-Z 2-7, '=' padding to whole groups of 8; no terminator. Returns
// the characters written.
int EncodeBase32(char* out, const void* bytes, int size);
// 5 x length / 8 for a multiple of 8, else 0.
int GetBase32DecodedLength(unsigned length);
// Writes 5 bytes per group of 8 characters into out (which must hold
// GetBase32DecodedLength bytes) and returns the meaningful bytes: 5 per group,
// 4, 3, 2 or 1 for a last group ending in 1, 3, 4 or 6 padding characters.
// Both letter cases are accepted. 0 when a pointer is null, the length is 0 or
// not a multiple of 8, or the text is not valid Base32.
int DecodeBase32(void* out, const char* text, unsigned length);

// new[] text of 4 x ceil(size / 3) characters and a terminator ('=' padding);
// no bytes give an empty text. Null for a negative size or null bytes with a
// positive size.
char* EncodeBase64(const void* bytes, int size);
// 0 when text is null or length is 0 or not a multiple of 4; otherwise 3 per
// group of 4 characters, less one for each '=' among a group's last two.
int GetBase64DecodedLength(const char* text, unsigned length);
// new[] block of the decoded bytes, its size stored in size. Null (size
// untouched) when text is null, its length is not a multiple of 4, or it is
// not valid Base64. An empty text gives a non-null block of 0 bytes.
unsigned char* DecodeBase64(const char* text, int& size);

}  // namespace Serialization
}  // namespace Pollux
