/*
 * Checks the parser that stores named, typed values as the data of a plug-in chunk and reads them
 * back. The data starts with a marker of four ones. Each entry then has a key, made of a type
 * letter, a separator and the name, closed by a zero and padded to four bytes, followed by the
 * value with its high byte first. The tests compare written bytes with spelled-out ones, pass them
 * through a second parser, and feed in damaged data to see which entries remain.
 */
#include "host/library/chunks/ChunkDataParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A chunk buffer of a given total size, zero-filled, word-aligned.
struct ChunkBuffer {
  // Rounds the size up to whole words and adds a spare one: 60 bytes take 16 words. Here size
  // means the parameter and not the member, which is declared after words and not yet set.
  explicit ChunkBuffer(size_t size) : words((size + 3) / 4 + 1, 0), size(size) {}
  SFicPlugInChunk* Chunk() { return reinterpret_cast<SFicPlugInChunk*>(words.data()); }
  uint8_t* Data() { return Chunk()->fData; }
  // A chunk holding exactly the data bytes given.
  static ChunkBuffer Holding(const std::vector<uint8_t>& data) {
    ChunkBuffer buffer(kPlugInChunkHeaderSize + data.size());
    // The chunk's size counts the header together with the data.
    buffer.Chunk()->fSize = static_cast<int32_t>(buffer.size);
    buffer.Chunk()->fVersion = 3;
    if (!data.empty()) std::memcpy(buffer.Data(), data.data(), data.size());
    return buffer;
  }
  std::vector<uint32_t> words;
  size_t size;
};

// Returns the data bytes without the header. The buffer is sized by GetChunkSize, so these tests
// also depend on that figure being right.
std::vector<uint8_t> Written(const ChunkDataParser& parser) {
  ChunkBuffer buffer(static_cast<size_t>(parser.GetChunkSize()));
  EXPECT_EQ(0, parser.Write(buffer.Chunk(), parser.GetChunkSize()));
  EXPECT_EQ(parser.GetChunkSize(), buffer.Chunk()->fSize);
  return std::vector<uint8_t>(buffer.Data(), buffer.Data() + parser.GetDataSize());
}

TEST(ChunkDataParserTest, WritesTheKeyedFormat) {
  ChunkDataParser parser;
  EXPECT_EQ(std::vector<uint8_t>({1, 1, 1, 1}), Written(parser));
  // An empty parser still writes its marker: 56 bytes of header and 4 of data.
  EXPECT_EQ(60, parser.GetChunkSize());

  parser.AddLong("abcd", 1);
  // The key "l_abcd" and its closing zero take 7 bytes and are padded to 8; the value follows in
  // 4.
  EXPECT_EQ(std::vector<uint8_t>({1, 1, 1, 1, 0x6C, 0x5F, 0x61, 0x62, 0x63, 0x64, 0, 0, 0, 0, 0, 1}), Written(parser));

  parser.Clear();
  parser.AddDouble("abcd", 0.5);
  parser.AddDouble("wxyz", -2.0);
  // The marker takes 4 bytes and each double 16, 8 for the key and 8 for the value: 4 + 2 * 16 =
  // 36, and 92 with the header.
  EXPECT_EQ(36, parser.GetDataSize());
  EXPECT_EQ(92, parser.GetChunkSize());
  const std::vector<uint8_t> bytes = Written(parser);
  EXPECT_EQ(std::vector<uint8_t>({'d', '_', 'a', 'b', 'c', 'd', 0, 0, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0}),
            std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 20));

  parser.Clear();
  parser.AddShort("s", -2);
  // The key "s_s" with its zero fills 4 bytes exactly and needs no padding. The short takes 2
  // bytes, and two zeros complete the word.
  EXPECT_EQ(std::vector<uint8_t>({1, 1, 1, 1, 's', '_', 's', 0, 0xFF, 0xFE, 0, 0}), Written(parser));
}

TEST(ChunkDataParserTest, ReadsBackWhatItWrote) {
  ChunkDataParser parser;
  parser.AddDouble("gain", 0.25);
  // A float goes in and out as its 32 bits in an integer, so the comparison is exact.
  parser.AddFloat("freq", 0x40490FDBu);
  parser.AddLong("mode", -5);
  parser.AddShort("tiny", 300);
  const std::vector<uint8_t> bytes = Written(parser);

  ChunkDataParser reader;
  ChunkBuffer buffer = ChunkBuffer::Holding(bytes);
  EXPECT_EQ(0, reader.Parse(buffer.Chunk()));
  EXPECT_EQ(3, reader.GetVersion());
  double d = 0;
  uint32_t f = 0;
  int32_t l = 0;
  int16_t s = 0;
  EXPECT_TRUE(reader.GetDouble("gain", &d));
  EXPECT_TRUE(reader.GetFloat("freq", &f));
  EXPECT_TRUE(reader.GetLong("mode", &l));
  EXPECT_TRUE(reader.GetShort("tiny", &s));
  EXPECT_EQ(0.25, d);
  EXPECT_EQ(0x40490FDBu, f);
  EXPECT_EQ(-5, l);
  EXPECT_EQ(300, s);

  // A name of another type or none at all leaves the output alone.
  l = 77;
  EXPECT_FALSE(reader.GetLong("gain", &l));
  EXPECT_FALSE(reader.GetLong("none", &l));
  EXPECT_EQ(77, l);
  EXPECT_TRUE(reader.SetDouble("gain", 4.0));
  // Setting changes an existing entry of the same type: "mode" is a long, so it is refused and no
  // double is added.
  EXPECT_FALSE(reader.SetDouble("mode", 4.0));
  EXPECT_TRUE(reader.GetDouble("gain", &d));
  EXPECT_EQ(4.0, d);
}

TEST(ChunkDataParserTest, FindsOnwardsFromTheLastFoundAndWrapsAround) {
  ChunkDataParser parser;
  parser.AddLong("a", 1);
  parser.AddLong("b", 2);
  parser.AddLong("a", 3);
  // Each search starts behind the last hit. The second one therefore finds the later "a" at 2, and
  // the third passes the end and comes back to 0.
  EXPECT_EQ(0, parser.FindEntry("a"));
  EXPECT_EQ(2, parser.FindEntry("a"));
  EXPECT_EQ(0, parser.FindEntry("a"));
  EXPECT_EQ(1, parser.FindEntry("b"));
  // Names have to match in full, and a miss gives -1.
  EXPECT_EQ(-1, parser.FindEntry("ab"));
  EXPECT_EQ(-1, parser.FindEntry(""));
}

TEST(ChunkDataParserTest, TheKeysFirstLetterAloneDecidesTheType) {
  // "dX" + name is still a double named without its first two characters.
  ChunkBuffer buffer =
      ChunkBuffer::Holding({1, 1, 1, 1, 'd', 'X', 'a', 'b', 0, 0, 0, 0, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0});
  ChunkDataParser parser;
  EXPECT_EQ(0, parser.Parse(buffer.Chunk()));
  EXPECT_EQ(1, parser.GetNumEntries());
  double d = 0;
  EXPECT_TRUE(parser.GetDouble("ab", &d));
  EXPECT_EQ(1.0, d);
}

TEST(ChunkDataParserTest, RefusesDamagedChunksWithoutReadingPastTheirEnd) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    int32_t entries;
  } cases[] = {
      {"missing marker", {0, 1, 1, 1, 'l', '_', 'a', 0, 0, 0, 0, 1}, 0},
      {"short of a marker", {1, 1}, 0},
      {"value cut short", {1, 1, 1, 1, 'l', '_', 'a', 0, 0, 0, 0, 1, 'd', '_', 'b', 0, 0, 0, 0}, 1},
      {"key without its end", {1, 1, 1, 1, 'l', '_', 'a', 'b'}, 0},
      // Whatever follows the entries is damage, not more entries.
      {"zeros after the entries", {1, 1, 1, 1, 'l', '_', 'a', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {"a key of an unknown type", {1, 1, 1, 1, 'x', '_', 'q', 0, 'l', '_', 'a', 0, 0, 0, 0, 1}, 0},
      {"garbage after the entries", {1, 1, 1, 1, 'l', '_', 'a', 0, 0, 0, 0, 1, 0xDE, 0xAD, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    ChunkBuffer buffer = ChunkBuffer::Holding(c.data);
    ChunkDataParser parser;
    // An entry from before the parse shows that the old contents go even when the new chunk is
    // refused; kept, it would raise each count by one.
    parser.AddLong("old", 1);
    EXPECT_EQ(-7401, parser.Parse(buffer.Chunk())) << c.what;
    // Entries read completely before the damage stay. In "value cut short" the long is whole,
    // while the double has 4 of its 8 bytes, so one entry is left.
    EXPECT_EQ(c.entries, parser.GetNumEntries()) << c.what;
  }

  ChunkBuffer small(kPlugInChunkHeaderSize);
  // One byte less than the header already makes the size impossible, so parsing ends before any
  // data is looked at.
  small.Chunk()->fSize = kPlugInChunkHeaderSize - 1;
  ChunkDataParser parser;
  EXPECT_EQ(-7401, parser.Parse(small.Chunk()));
  EXPECT_TRUE(parser.IsEmpty());
}

TEST(ChunkDataParserTest, WritesNothingIntoAChunkTooSmall) {
  ChunkDataParser parser;
  parser.AddLong("abcd", 1);
  ChunkBuffer buffer(100);
  buffer.Chunk()->fSize = 12345;
  // The buffer itself has room, 100 bytes for the 72 needed, so it is the size passed in that
  // decides. The old fSize and the zero in place of the marker show that nothing was written
  // before the check.
  EXPECT_EQ(-7157, parser.Write(buffer.Chunk(), parser.GetChunkSize() - 1));
  EXPECT_EQ(12345, buffer.Chunk()->fSize);
  EXPECT_EQ(0, buffer.Data()[0]);
}

}  // namespace
