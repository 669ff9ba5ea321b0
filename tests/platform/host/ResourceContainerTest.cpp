/*
 * Checks a text form that describes resources and the binary container that stores them.
 * Descriptions are parsed into resources whose fields become big-endian bytes, and mistakes are
 * reported with their line. Resources are then written to a container in memory and read back
 * unchanged. The last test cuts or alters a good container and expects the reader to refuse it.
 */
#include "platform/host/resources/ResourceContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using HostResources::Resource;

namespace {

// Fails the calling test but still returns when the text is refused, so callers check the number
// of resources before they index into them.
std::vector<Resource> Parse(const std::string& text) {
  std::vector<Resource> resources;
  std::string error;
  EXPECT_TRUE(HostResources::ParseDescription(text, resources, error)) << error;
  return resources;
}

}  // namespace

TEST(ResourceDescription, FieldsAreWrittenBigEndianInOrder) {
  const auto resources = Parse(
      "# a comment\n"
      "resource 'thng' -2 \"A name\"\n"
      "  'ab d' long 0x01020304 short 128 byte 255 pstring \"Hi\" cstring \"x\" hex \"0aFF\"  # trailing\n"
      "end\n"
      "resource 'STR ' 5 \"\" end\n");
  ASSERT_EQ(resources.size(), 2u);
  EXPECT_EQ(resources[0].type, MakeOSType('t', 'h', 'n', 'g'));
  EXPECT_EQ(resources[0].id, -2);
  EXPECT_EQ(resources[0].name, "A name");
  // The four-character code gives its letters, the long 1 2 3 4, the short 128 the bytes 0 and
  // 128, and the byte 255. A pstring starts with its length, 2 for "Hi"; a cstring ends with a
  // zero; the hex digits give one byte for each pair.
  const std::vector<uint8_t> expected = {'a', 'b', ' ', 'd', 1, 2, 3, 4, 0, 128, 255, 2, 'H', 'i', 'x', 0, 0x0a, 0xff};
  EXPECT_EQ(resources[0].data, expected);
  EXPECT_TRUE(resources[1].data.empty());
}

TEST(ResourceDescription, MistakesAreRefusedWithTheirLine) {
  // 40000 does not fit a signed 16-bit number, and 70000 does not fit 16 bits at all. Three hex
  // digits would leave half a byte.
  const char* const mistakes[] = {
      "resource 'thng' 1 \"n\"\n  long 1\n",       // no end
      "resource 'thn' 1 \"n\" end",                // three-character code
      "resource 'thng' 40000 \"n\" end",           // number out of range
      "resource 'thng' 1 \"n\" short 70000 end",   // field out of range
      "resource 'thng' 1 \"n\" hex \"abc\" end",   // odd hex digits
      "resource 'thng' 1 \"n\" float 1 end",       // unknown field
      "thing 'thng' 1 \"n\" end",                  // not a resource
      "resource 'thng' 1 \"unterminated\n\" end",  // name across lines
  };
  for (const char* text : mistakes) {
    std::vector<Resource> resources;
    std::string error;
    EXPECT_FALSE(HostResources::ParseDescription(text, resources, error)) << text;
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
  }
}

TEST(ResourceContainer, WhatIsWrittenReadsBack) {
  // Chosen for the edges: a negative number, an empty name with empty data, the longest name, and
  // data longer than one byte can count.
  std::vector<Resource> written = {
      {MakeOSType('t', 'h', 'n', 'g'), 128, "Component", {1, 2, 3}},
      {MakeOSType('S', 'T', 'R', ' '), -1, "", {}},
      {MakeOSType('c', 'f', 'r', 'g'), 0, std::string(255, 'n'), std::vector<uint8_t>(300, 7)}};
  std::vector<uint8_t> file;
  std::string error;
  ASSERT_TRUE(HostResources::WriteContainer(written, file, error)) << error;
  std::vector<Resource> read;
  ASSERT_TRUE(HostResources::ReadContainer(file.data(), file.size(), read, error)) << error;
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].type, written[i].type);
    EXPECT_EQ(read[i].id, written[i].id);
    EXPECT_EQ(read[i].name, written[i].name);
    EXPECT_EQ(read[i].data, written[i].data);
  }

  // A name's length is stored in one byte, so 255 characters fit and 256 must be refused.
  written[0].name = std::string(256, 'n');
  EXPECT_FALSE(HostResources::WriteContainer(written, file, error));
}

TEST(ResourceContainer, DamagedFilesAreRefusedWithoutReadingOutside) {
  std::vector<uint8_t> good;
  std::string error;
  ASSERT_TRUE(HostResources::WriteContainer({{MakeOSType('t', 'h', 'n', 'g'), 1, "name", {1, 2, 3, 4}}}, good, error));

  // Every shortened file is refused: the index or the data would be cut.
  for (size_t size = 0; size < good.size(); ++size) {
    // Each cut gets a buffer of exactly its own size, so a read past the end leaves the allocation
    // and a memory checker can catch it. Size 0 is tried too.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(size));
    std::vector<Resource> read;
    EXPECT_FALSE(HostResources::ReadContainer(cut.data(), cut.size(), read, error)) << size;
    EXPECT_TRUE(read.empty());
  }

  struct Damage {
    size_t offset;
    uint8_t value;
  };
  // Sums the bytes before the data offset: 8 of header, 4 of type, 2 of number, 1 of name length
  // and the 4 letters of "name", which makes 19. A resource with another name length would move
  // it.
  const size_t dataOffsetAt = 8 + 4 + 2 + 1 + 4;
  const Damage damages[] = {
      {0, 'X'},                  // not the container's mark
      {5, 2},                    // unknown version
      {7, 2},                    // more entries than the index holds
      {14, 200},                 // name longer than the file
      {dataOffsetAt, 0x7f},      // data offset far past the end
      {dataOffsetAt + 7, 0xff},  // data size past the end
  };
  for (const Damage& damage : damages) {
    // A fresh copy each time keeps the damage to one byte, so a refusal is due to that field
    // alone.
    std::vector<uint8_t> bad = good;
    bad[damage.offset] = damage.value;
    std::vector<Resource> read;
    EXPECT_FALSE(HostResources::ReadContainer(bad.data(), bad.size(), read, error)) << damage.offset;
  }
}
