/*
 * Checks the conversion of big-endian resource data to the processor's order, done in place, with
 * the answer 1 when fields were converted and 0 when the data was left alone. Where values matter
 * the buffers hold counting bytes, so a field's expected value follows from its offset. Bytes
 * outside the fields are compared with a copy made before the call.
 */
#include "host/library/entry/ResourceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

int32_t Convert(const char* type, std::vector<uint8_t>& data) {
  return ConvertResourceByteOrder(1, MakeOSType(type[0], type[1], type[2], type[3]), static_cast<int32_t>(data.size()),
                                  data.data());
}

// Copied with memcpy because a field may lie at an offset such as 38, which is not aligned for a
// 32-bit read.
uint32_t Word(const std::vector<uint8_t>& data, size_t offset) {
  uint32_t value;
  std::memcpy(&value, data.data() + offset, 4);
  return value;
}

uint16_t Half(const std::vector<uint8_t>& data, size_t offset) {
  uint16_t value;
  std::memcpy(&value, data.data() + offset, 2);
  return value;
}

}  // namespace

TEST(ResourceByteOrder, ComponentFieldsArriveInTheProcessorsOrder) {
  std::vector<uint8_t> thng(48);
  std::iota(thng.begin(), thng.end(), 1);  // 01 02 03 04 ...
  // Big-endian 00 80 is 128; left unconverted, a little-endian processor would read 0x8000, which
  // is 32768.
  thng[24] = 0x00;
  thng[25] = 0x80;
  const std::vector<uint8_t> original = thng;
  EXPECT_EQ(Convert("thng", thng), 1);
  EXPECT_EQ(Word(thng, 0), 0x01020304u);
  EXPECT_EQ(Word(thng, 20), 0x15161718u);
  EXPECT_EQ(Half(thng, 24), 128);
  // Offset n holds n + 1, so the bytes from 38 to 41 are 27 28 29 2A in hexadecimal.
  EXPECT_EQ(Word(thng, 38), 0x2728292Au);
  EXPECT_EQ(Half(thng, 42), 0x2B2C);
  EXPECT_EQ(std::vector<uint8_t>(thng.begin() + 44, thng.end()),
            std::vector<uint8_t>(original.begin() + 44, original.end()));  // past the fields: untouched
}

TEST(ResourceByteOrder, FragmentsConvertOneWordAndOtherTypesNothing) {
  std::vector<uint8_t> cfrg(40);
  std::iota(cfrg.begin(), cfrg.end(), 0);
  std::vector<uint8_t> expected = cfrg;
  std::reverse(expected.begin() + 32, expected.begin() + 36);
  EXPECT_EQ(Convert("cfrg", cfrg), 1);
  EXPECT_EQ(cfrg, expected);

  std::vector<uint8_t> text = {4, 'a', 'b', 'c', 'd'};
  const auto before = text;
  EXPECT_EQ(Convert("STR ", text), 0);
  EXPECT_EQ(text, before);
}

TEST(ResourceByteOrder, ResourcesTooShortForTheirFieldsAreLeftAlone) {
  // Both are one byte short: the last thng field ends at 42 + 2 = 44 and the cfrg word at 32 + 4 =
  // 36.
  std::vector<uint8_t> thng(43, 1);
  std::vector<uint8_t> cfrg(35, 2);
  const auto thngBefore = thng, cfrgBefore = cfrg;
  EXPECT_EQ(Convert("thng", thng), 0);
  EXPECT_EQ(Convert("cfrg", cfrg), 0);
  EXPECT_EQ(thng, thngBefore);
  EXPECT_EQ(cfrg, cfrgBefore);
  // The size of 44 would be enough, so it is the null pointer that gets the 0.
  EXPECT_EQ(ConvertResourceByteOrder(1, MakeOSType('t', 'h', 'n', 'g'), 44, nullptr), 0);
}
