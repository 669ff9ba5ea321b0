/*
 * Cuts bytes into digits of 4, 5 or 6 bits, high bits first, and joins such digits into bytes
 * again. The hexadecimal and Base32 functions write into a buffer that the caller sizes with the
 * matching length function, while the Base64 ones allocate their result. The digit helpers return
 * -1 outside their alphabet, which makes the decoder fail. Bytes already written to a caller's
 * buffer stay there after a failure, so the return value must be checked before using them.
 */
#include "core/text/BinaryTextEncoding.h"

#include <cstring>
#include <new>

namespace Pollux {
namespace Serialization {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";
const char kBase32Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Letters of either case give 0 to 25 and '2' to '7' continue with 26 to 31; '0' and '1' are
// refused.
int Base32DigitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= '2' && c <= '7') return c - '2' + 26;
  return -1;
}

// Case matters here: 'A' is 0 and 'a' is 26.
int Base64DigitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

int GetHexEncodedLength(unsigned size) { return static_cast<int>(2 * size); }

int EncodeHex(char* out, const void* bytes, int size) {
  if (!out || !bytes || size <= 0) return 0;
  const unsigned char* in = static_cast<const unsigned char*>(bytes);
  for (int i = 0; i < size; ++i) {
    out[2 * i] = kHexDigits[in[i] >> 4];
    out[2 * i + 1] = kHexDigits[in[i] & 0x0F];
  }
  return 2 * size;
}

int GetHexDecodedLength(unsigned length) { return (length % 2 == 0) ? static_cast<int>(length / 2) : 0; }

int DecodeHex(void* out, const char* text, unsigned length) {
  if (!out || !text || length == 0 || length % 2 != 0) return 0;
  unsigned char* bytes = static_cast<unsigned char*>(out);
  for (unsigned i = 0; i < length; i += 2) {
    int high = HexDigitValue(text[i]);
    int low = HexDigitValue(text[i + 1]);
    if (high < 0 || low < 0) return 0;
    // For "4f" the values 4 and 15 join as 64 + 15 = 79.
    bytes[i / 2] = static_cast<unsigned char>((high << 4) | low);
  }
  return static_cast<int>(length / 2);
}

// Adding 4 rounds up to whole groups: 6 bytes give 10 / 5 = 2 groups, hence 16 characters.
int GetBase32EncodedLength(unsigned size) { return static_cast<int>(8 * ((size + 4) / 5)); }

int EncodeBase32(char* out, const void* bytes, int size) {
  if (!out || !bytes || size <= 0) return 0;
  const unsigned char* in = static_cast<const unsigned char*>(bytes);
  int written = 0;
  for (int start = 0; start < size; start += 5) {
    int n = size - start < 5 ? size - start : 5;
    unsigned char group[5] = {0, 0, 0, 0, 0};
    // Only the n bytes present are read from the input; the zeros already in the group supply the
    // missing low bits.
    std::memcpy(group, in + start, n);
    unsigned long long bits = 0;
    for (int k = 0; k < 5; ++k) bits = (bits << 8) | group[k];
    // Characters that carry data: ceil(8 n / 5).
    int used = (8 * n + 4) / 5;
    // The group holds 40 bits, and k = 0 takes the top five with a shift of 35. A last group of
    // one byte has used = 12 / 5 = 2, so two digits are followed by six '='.
    for (int k = 0; k < 8; ++k) {
      if (k < used)
        out[written + k] = kBase32Alphabet[(bits >> (35 - 5 * k)) & 0x1F];
      else
        out[written + k] = '=';
    }
    written += 8;
  }
  return written;
}

int GetBase32DecodedLength(unsigned length) { return (length % 8 == 0) ? static_cast<int>(5 * (length / 8)) : 0; }

int DecodeBase32(void* out, const char* text, unsigned length) {
  if (!out || !text || length == 0 || length % 8 != 0) return 0;
  unsigned char* bytes = static_cast<unsigned char*>(out);
  int meaningful = 0;
  for (unsigned start = 0; start < length; start += 8) {
    bool last = start + 8 == length;
    int digits = 8;
    while (digits > 0 && text[start + digits - 1] == '=') --digits;
    int count;
    // The padding must leave a digit count that a whole number of bytes can produce: 2, 4, 5, 7 or
    // 8. For example, two '=' leave six digits, but 3 bytes need five and 4 bytes need seven, so
    // the default case refuses them.
    switch (8 - digits) {
      case 0:
        count = 5;
        break;
      case 1:
        count = 4;
        break;
      case 3:
        count = 3;
        break;
      case 4:
        count = 2;
        break;
      case 6:
        count = 1;
        break;
      default:
        return 0;
    }
    // A short group may only end the text; padding in an earlier group is refused.
    if (count != 5 && !last) return 0;
    unsigned long long bits = 0;
    for (int k = 0; k < 8; ++k) {
      int value = 0;
      if (k < digits) {
        value = Base32DigitValue(text[start + k]);
        if (value < 0) return 0;
      }
      bits = (bits << 5) | static_cast<unsigned>(value);
    }
    // Five bytes are stored even for a short last group, with padding counted as zero bits. The
    // cast keeps the low 8 bits of each shifted value.
    for (int k = 0; k < 5; ++k) bytes[start / 8 * 5 + k] = static_cast<unsigned char>(bits >> (32 - 8 * k));
    meaningful += count;
  }
  return meaningful;
}

char* EncodeBase64(const void* bytes, int size) {
  if (size < 0 || (size > 0 && !bytes)) return nullptr;
  int groups = (size + 2) / 3;
  // The size is computed as size_t because four characters per group can exceed the int range for
  // a large input.
  char* out = new (std::nothrow) char[4 * static_cast<size_t>(groups) + 1];
  if (!out) return nullptr;
  const unsigned char* in = static_cast<const unsigned char*>(bytes);
  char* p = out;
  for (int start = 0; start < size; start += 3) {
    int n = size - start < 3 ? size - start : 3;
    // A single byte 0x4D gives the bits 0x4D0000, whose first two digits are 19 and 16, so the
    // group becomes "TQ==".
    unsigned long bits = static_cast<unsigned long>(in[start]) << 16;
    if (n > 1) bits |= static_cast<unsigned long>(in[start + 1]) << 8;
    if (n > 2) bits |= in[start + 2];
    p[0] = kBase64Alphabet[(bits >> 18) & 0x3F];
    p[1] = kBase64Alphabet[(bits >> 12) & 0x3F];
    p[2] = n > 1 ? kBase64Alphabet[(bits >> 6) & 0x3F] : '=';
    p[3] = n > 2 ? kBase64Alphabet[bits & 0x3F] : '=';
    p += 4;
  }
  *p = '\0';
  return out;
}

// Only the padding places are looked at, so a positive result does not mean that DecodeBase64 will
// accept the text.
int GetBase64DecodedLength(const char* text, unsigned length) {
  if (!text || length == 0 || length % 4 != 0) return 0;
  int result = 0;
  for (unsigned start = 0; start < length; start += 4) {
    int n = 3;
    if (text[start + 3] == '=') {
      --n;
      if (text[start + 2] == '=') --n;
    }
    result += n;
  }
  return result;
}

unsigned char* DecodeBase64(const char* text, int& size) {
  if (!text) return nullptr;
  size_t length = std::strlen(text);
  // The second test keeps the decoded size within the int that reports it.
  if (length % 4 != 0 || length / 4 * 3 > 0x7FFFFFFF) return nullptr;
  size_t capacity = length / 4 * 3;
  unsigned char* out = new (std::nothrow) unsigned char[capacity > 0 ? capacity : 1];
  if (!out) return nullptr;
  size_t written = 0;
  for (size_t start = 0; start < length; start += 4) {
    bool last = start + 4 == length;
    int digits = 4;
    if (text[start + 3] == '=') {
      // Padding is recognised from the fourth place backwards. In "TQ=A" the group counts as four
      // digits, and the '=' then fails as a digit.
      digits = text[start + 2] == '=' ? 2 : 3;
    }
    if (digits < 4 && !last) {
      delete[] out;
      return nullptr;
    }
    unsigned long bits = 0;
    for (int k = 0; k < 4; ++k) {
      int value = 0;
      if (k < digits) {
        value = Base64DigitValue(text[start + k]);
        if (value < 0) {
          delete[] out;
          return nullptr;
        }
      }
      bits = (bits << 6) | static_cast<unsigned long>(value);
    }
    // Two digits carry 12 bits and give one whole byte, three carry 18 and give two, four give
    // three.
    out[written++] = static_cast<unsigned char>(bits >> 16);
    if (digits > 2) out[written++] = static_cast<unsigned char>(bits >> 8);
    if (digits > 3) out[written++] = static_cast<unsigned char>(bits);
  }
  // The size is stored only once the whole text has been accepted.
  size = static_cast<int>(written);
  return out;
}

}  // namespace Serialization
}  // namespace Pollux
