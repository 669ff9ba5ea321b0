/*
 * Tests of the byte buffer: when it keeps or replaces its block, what a size change preserves, and
 * which memory it owns. One helper turns the contents into a string, so zero bytes count and a
 * missing block reads as "(none)".
 */
#include "core/containers/Buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using Pollux::Core::CBuffer;

namespace {

std::string Bytes(const CBuffer& buffer) {
  const char* data = static_cast<const char*>(buffer.GetConstData());
  return data != nullptr ? std::string(data, buffer.GetSize()) : std::string("(none)");
}

}  // namespace

TEST(Buffer, AssignReusesABlockThatIsLargeEnough) {
  CBuffer buffer;
  EXPECT_EQ(Bytes(buffer), "(none)");
  buffer.Assign("abcdef", 6);
  const void* block = buffer.GetConstData();

  // Bytes past the new size stay in the reused block: "XY" over "abcdef" leaves "XYcdef".
  buffer.Assign("XY", 2);
  EXPECT_EQ(buffer.GetConstData(), block);
  EXPECT_EQ(buffer.GetSize(), 2);
  EXPECT_EQ(std::memcmp(block, "XYcdef", 6), 0);
  buffer.Assign(nullptr, 1);
  EXPECT_EQ(Bytes(buffer), "X");

  // Four exceeds the current size of 1, so a new block is expected even though the first held six
  // bytes; a null source leaves it zeroed.
  buffer.Assign(nullptr, 4);
  EXPECT_NE(buffer.GetConstData(), block);
  EXPECT_EQ(Bytes(buffer), std::string(4, '\0'));

  char* data = static_cast<char*>(buffer.GetData());
  std::memcpy(data, "1234", 4);
  // The source overlaps the destination here.
  buffer.Assign(data + 1, 3);
  EXPECT_EQ(Bytes(buffer), "234");
}

TEST(Buffer, SetSizeKeepsTheLeadingBytes) {
  CBuffer buffer;
  buffer.Assign("abcdef", 6);
  buffer.SetSize(3);
  EXPECT_EQ(Bytes(buffer), "abc");
  buffer.SetSize(5);
  EXPECT_EQ(Bytes(buffer), std::string("abc\0\0", 5));
  buffer.SetSize(0);
  EXPECT_EQ(buffer.GetConstData(), nullptr);
  EXPECT_EQ(buffer.GetSize(), 0);
}

TEST(Buffer, OwnsOnlyWhatItIsGiven) {
  char borrowed[4] = {'m', 'i', 'd', 'i'};
  {
    // Passing false leaves the array with the caller; it must survive the buffer.
    CBuffer buffer(4, borrowed, false);
    EXPECT_EQ(buffer.GetData(), borrowed);
    CBuffer copy(buffer);
    EXPECT_NE(copy.GetConstData(), static_cast<const void*>(borrowed));
    EXPECT_EQ(Bytes(copy), "midi");
    buffer.SetData(new unsigned char[2](), 2, true);
    buffer = copy;
    EXPECT_EQ(Bytes(buffer), "midi");
    const auto& same = buffer;
    buffer = same;
    EXPECT_EQ(Bytes(buffer), "midi");
  }
  EXPECT_EQ(std::string(borrowed, 4), "midi");

  CBuffer sized(3);
  EXPECT_EQ(Bytes(sized), std::string(3, '\0'));
}
