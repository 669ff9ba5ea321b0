/*
 * Tests Base64, Base32 and hexadecimal conversion in both directions, with known vectors, round
 * trips and malformed texts. The interfaces differ: the Base64 functions allocate their result and
 * report refusal with null, while the Base32 and hexadecimal ones write into a buffer from the
 * caller and return a count, where 0 means failure. Helpers hide this by returning std::string,
 * with marker texts standing for a refusal. Buffers for Base32 are sized through the matching
 * length functions.
 */
#include "core/text/BinaryTextEncoding.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Pollux::Serialization;

namespace {

// Keeps a null result apart from an empty text, since encoding zero bytes succeeds with "". The
// buffer belongs to the caller.
std::string Base64(const std::string& bytes) {
  char* text = EncodeBase64(bytes.data(), static_cast<int>(bytes.size()));
  std::string result = text ? text : "<null>";
  delete[] text;
  return result;
}

// Decodes text; "<null>" when the decoder refuses it.
std::string FromBase64(const char* text) {
  // -7 is no possible size, so it shows whether a refused text left the output argument alone. The
  // marker differs if it did not.
  int size = -7;
  unsigned char* bytes = DecodeBase64(text, size);
  if (!bytes) return size == -7 ? "<null>" : "<null, size touched>";
  std::string result(reinterpret_cast<char*>(bytes), size);
  delete[] bytes;
  return result;
}

std::string Base32(const std::string& bytes) {
  // The extra element keeps data() pointing at real storage even when the computed length is 0.
  std::vector<char> out(GetBase32EncodedLength(static_cast<unsigned>(bytes.size())) + 1);
  int n = EncodeBase32(out.data(), bytes.data(), static_cast<int>(bytes.size()));
  return std::string(out.data(), n);
}

// Decodes text; "<fail>" when the decoder returns 0.
std::string FromBase32(const std::string& text) {
  // The spare element ensures a non-null output here as well, so a failure is caused by the text
  // and not by a null buffer.
  std::vector<unsigned char> out(GetBase32DecodedLength(static_cast<unsigned>(text.size())) + 1);
  int n = DecodeBase32(out.data(), text.c_str(), static_cast<unsigned>(text.size()));
  if (n == 0) return "<fail>";
  return std::string(reinterpret_cast<char*>(out.data()), n);
}

}  // namespace

// RFC 4648 test vectors, both ways.
TEST(BinaryTextEncoding, Base64AndBase32FollowTheRfcVectors) {
  struct Case {
    const char* bytes;
    const char* base64;
    const char* base32;
  } cases[] = {
      {"f", "Zg==", "MY======"},        {"fo", "Zm8=", "MZXQ===="},        {"foo", "Zm9v", "MZXW6==="},
      {"foob", "Zm9vYg==", "MZXW6YQ="}, {"fooba", "Zm9vYmE=", "MZXW6YTB"}, {"foobar", "Zm9vYmFy", "MZXW6YTBOI======"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(c.base64, Base64(c.bytes));
    EXPECT_EQ(c.bytes, FromBase64(c.base64));
    EXPECT_EQ(static_cast<int>(std::strlen(c.bytes)),
              GetBase64DecodedLength(c.base64, static_cast<unsigned>(std::strlen(c.base64))));
    EXPECT_EQ(c.base32, Base32(c.bytes));
    EXPECT_EQ(c.bytes, FromBase32(c.base32));
  }
  EXPECT_EQ("foobar", FromBase32("mzxw6ytboi======"));
}

TEST(BinaryTextEncoding, Base64RoundTripsEveryByteValue) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // The lengths leave remainders of 0, 1 and 2 when divided by 3. For 256 bytes the text has 4 *
  // (258 / 3) = 344 characters, and zero bytes inside the data must not end it early.
  for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(255), size_t(256)}) {
    std::string bytes = all.substr(0, n);
    std::string text = Base64(bytes);
    EXPECT_EQ(4 * ((n + 2) / 3), text.size());
    EXPECT_EQ(bytes, FromBase64(text.c_str()));
  }
}

TEST(BinaryTextEncoding, Base64EmptyAndRefusedTexts) {
  EXPECT_EQ("", Base64(""));
  int size = -1;
  // An empty text is valid input: the result is a non-null array of size 0, which still has to be
  // freed.
  unsigned char* empty = DecodeBase64("", size);
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(0, size);
  delete[] empty;

  // Decoding is strict: whitespace is not skipped, and padding may stand just at the end of the
  // last group, with at most two characters.
  const char* refused[] = {
      "Zm9",     // not a multiple of 4
      "Zm9v\n",  // outside the alphabet
      "Zm 9",     "Zm9\x80",
      "Zg==Zm9v",  // padding before the last group
      "Z===",     "Zm=v",    "====",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    // This also proves that the size argument was not written, because the helper would otherwise
    // return its other marker.
    EXPECT_EQ("<null>", FromBase64(text));
  }
  EXPECT_EQ("<null>", FromBase64(nullptr));
  EXPECT_EQ(nullptr, EncodeBase64(nullptr, 3));
  EXPECT_EQ(0, GetBase64DecodedLength("Zm9", 3));
  EXPECT_EQ(0, GetBase64DecodedLength(nullptr, 4));
}

TEST(BinaryTextEncoding, Base32RefusesBadTexts) {
  // Five padding characters leave 3 symbols of 5 bits, 15 bits in all, which is one byte and a
  // stray 7 bits. The empty text ends up here because its result of 0 bytes cannot be told from a
  // failure.
  const char* refused[] = {
      "MZXW6YT",   // not a multiple of 8
      "MZXW6YT1",  // outside the alphabet
      "MZXW6Y\nB",
      "MZ=W6YTB",          // padding inside a group
      "MY======MZXW6YTB",  // padding before the last group
      "MZX=====",          // 5 padding characters end no byte
      "",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    EXPECT_EQ("<fail>", FromBase32(text));
  }
  unsigned char out[5];
  EXPECT_EQ(0, DecodeBase32(nullptr, "MZXW6YTB", 8));
  EXPECT_EQ(0, DecodeBase32(out, nullptr, 8));
}

TEST(BinaryTextEncoding, HexEncodesUpperCaseAndDecodesEitherCase) {
  const unsigned char bytes[] = {0x00, 0x7F, 0xA5, 0xFF};
  // Room for 8 digits and a terminator; the count returned by the encoder covers the digits alone.
  char out[9] = {0};
  EXPECT_EQ(8, EncodeHex(out, bytes, 4));
  EXPECT_STREQ("007FA5FF", out);
  EXPECT_EQ(8, GetHexEncodedLength(4));
  EXPECT_EQ(0, EncodeHex(out, bytes, 0));

  unsigned char back[4] = {0};
  EXPECT_EQ(4, DecodeHex(back, "007fA5ff", 8));
  EXPECT_EQ(0, std::memcmp(bytes, back, 4));
  EXPECT_EQ(4, GetHexDecodedLength(8));
  // Two digits make a byte, so an odd length has no decoded size.
  EXPECT_EQ(0, GetHexDecodedLength(7));

  // An odd count, a character that is not a digit, and a null output each return 0, as does an
  // empty text.
  EXPECT_EQ(0, DecodeHex(back, "007", 3));
  EXPECT_EQ(0, DecodeHex(back, "0G", 2));
  EXPECT_EQ(0, DecodeHex(back, "0 ", 2));
  EXPECT_EQ(0, DecodeHex(nullptr, "00", 2));
  EXPECT_EQ(0, DecodeHex(back, "", 0));
}
