/*
 * Checks that named, typed items written to a memory, incremental or XML data object come back
 * with the same type and value. One helper writes seven items through the write interface and its
 * partner reads them through the read interface, so the same pair runs against plain memory, a
 * snapshot with a base, and XML text that was saved and loaded again. The two helpers must stay in
 * step: a new item needs both sides, and the expected counts of 7 and 8 change with it. The
 * remaining tests cover damaged lists and the typed value buffer.
 */
#include "core/serialization/DataBuffer.h"
#include "core/serialization/IncrementalMemDataObject.h"
#include "core/serialization/MemDataObject.h"
#include "core/serialization/ObjectsFactory.h"
#include "core/serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

using Pollux::Serialization::CDataBuffer;
using Pollux::Serialization::CIncrementalMemDataObject;
using Pollux::Serialization::CMemDataObject;
using Pollux::Serialization::CXmlDataObject;
using Pollux::Serialization::IDeSerialize;
using Pollux::Serialization::IReadDataStream;
using Pollux::Serialization::ISerialize;
using Pollux::Serialization::IWriteDataStream;

namespace {

// The stream hands over a new[] block that the caller owns, so it is copied and freed here. Null
// text becomes "(null)", which keeps it distinct from an empty string in the comparisons.
std::string ReadText(IReadDataStream& stream, const char* name) {
  char* text = nullptr;
  EXPECT_TRUE(stream.ReadString(name, text)) << name;
  const std::string result = text != nullptr ? text : "(null)";
  delete[] text;
  return result;
}

// Writes every item kind into a stream and checks them when read back.
void WriteEveryKind(IWriteDataStream& stream) {
  const unsigned char bytes[] = {0, 1, 254, 255};
  stream.WriteBool("bool", true);
  stream.WriteInt("int", -42);
  // 0.1 has no exact binary form, so float and double hold different values. The exact comparisons
  // on reading back fail if a stream drops digits of either.
  stream.WriteFloat("float", 0.1f);
  stream.WriteDouble("double", 0.1);
  stream.WriteString("string", "text");
  stream.WriteData("data", bytes, 4);
  CMemDataObject inner;
  inner.WriteInt("depth", 2);
  stream.WriteObject("object", inner);
}

void ExpectEveryKind(IReadDataStream& stream) {
  bool flag = false;
  int integer = 0;
  float single = 0;
  double real = 0;
  EXPECT_TRUE(stream.ReadBool("bool", flag));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(stream.ReadInt("int", integer));
  EXPECT_EQ(integer, -42);
  EXPECT_TRUE(stream.ReadFloat("float", single));
  EXPECT_EQ(single, 0.1f);
  EXPECT_TRUE(stream.ReadDouble("double", real));
  EXPECT_EQ(real, 0.1);
  EXPECT_EQ(ReadText(stream, "string"), "text");
  void* bytes = nullptr;
  int size = 0;
  // The memcmp below needs a block of exactly 4 bytes, hence ASSERT instead of EXPECT. A failing
  // ASSERT leaves only this helper; the calling test carries on.
  ASSERT_TRUE(stream.ReadData("data", bytes, size));
  ASSERT_EQ(size, 4);
  const unsigned char expected[] = {0, 1, 254, 255};
  EXPECT_EQ(std::memcmp(bytes, expected, 4), 0);
  // The block belongs to the caller. It arrives as void*, and delete[] needs the element type
  // back.
  delete[] static_cast<unsigned char*>(bytes);
  CMemDataObject inner;
  EXPECT_TRUE(stream.ReadObject("object", inner));
  EXPECT_TRUE(inner.ReadInt("depth", integer));
  EXPECT_EQ(integer, 2);
}

}  // namespace

TEST(MemDataObject, ReadsBackEveryItemKindOnlyAsItsOwnType) {
  CMemDataObject data;
  WriteEveryKind(data);
  EXPECT_EQ(data.GetCount(), 7);
  ExpectEveryKind(data);

  // A read of another type or of a missing item fails and leaves the
  // target alone.
  int integer = 5;
  // The starting 5 differs from the stored 0.1, so a failed read that still wrote to its target
  // would show up below.
  double real = 5;
  bool flag = false;
  char* text = nullptr;
  CMemDataObject object;
  EXPECT_FALSE(data.ReadInt("bool", integer));
  EXPECT_FALSE(data.ReadInt("float", integer));
  EXPECT_FALSE(data.ReadDouble("float", real));
  EXPECT_FALSE(data.ReadBool("int", flag));
  EXPECT_FALSE(data.ReadString("data", text));
  EXPECT_FALSE(data.ReadObject("string", object));
  EXPECT_FALSE(data.ReadInt("missing", integer));
  EXPECT_EQ(integer, 5);
  EXPECT_EQ(real, 5);
  EXPECT_EQ(text, nullptr);

  // Rewriting a name replaces the item, whatever its type.
  data.WriteInt("value", 3);
  data.WriteString("value", "three");
  EXPECT_FALSE(data.ReadInt("value", integer));
  EXPECT_EQ(ReadText(data, "value"), "three");

  // A null text and an empty block are kept as no block at all.
  data.WriteString("none", nullptr);
  EXPECT_EQ(ReadText(data, "none"), "(null)");
  // Both targets start out non-null and nonzero, so the read has to overwrite them with null and
  // 0. It counts as a success, unlike the read of a missing item.
  void* bytes = &integer;
  int size = 9;
  data.WriteData("empty", nullptr, 0);
  EXPECT_TRUE(data.ReadData("empty", bytes, size));
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(size, 0);

  EXPECT_TRUE(data.Remove("value"));
  // Removing an absent name also returns true, so the result does not tell whether the item
  // existed; Exists does.
  EXPECT_TRUE(data.Remove("value"));
  EXPECT_FALSE(data.Exists("value"));
  data.Clear();
  EXPECT_EQ(data.GetCount(), 0);
}

TEST(MemDataObject, EveryItemKindComesBackFromASnapshot) {
  CIncrementalMemDataObject first;
  WriteEveryKind(first);
  ExpectEveryKind(first);
  // The base is declared before the object built on it and is therefore destroyed after it.
  // Writing the same seven items again must leave no difference from the base, yet each must still
  // be readable from the second object.
  CIncrementalMemDataObject second(&first);
  WriteEveryKind(second);
  EXPECT_TRUE(second.IsIdenticalToBase());
  ExpectEveryKind(second);
  int integer = 0;
  EXPECT_FALSE(second.ReadInt("float", integer));
  EXPECT_FALSE(second.ReadInt("missing", integer));
}

TEST(MemDataObject, NestedObjectsComeBackThroughAnyStream) {
  CMemDataObject state;
  WriteEveryKind(state);
  CMemDataObject empty;
  // This is the eighth item, beside the seven from WriteEveryKind, and gives the count of 8
  // checked below.
  state.WriteObject("empty", empty);

  CMemDataObject memory;
  ASSERT_TRUE(memory.WriteObject("state", state));
  CXmlDataObject xml("Preset", 0);
  ASSERT_TRUE(xml.WriteObject("state", state));
  char* text = nullptr;
  ASSERT_TRUE(xml.SaveText(text));
  CXmlDataObject reloaded("Preset", 0);
  ASSERT_TRUE(reloaded.LoadText(text));
  // The text is freed before anything is read from the reloaded document, so its items must not
  // depend on this buffer.
  delete[] text;

  // The two objects have different types, so both pointers are cast to the shared interface to
  // form one list.
  for (IReadDataStream* stream : {static_cast<IReadDataStream*>(&memory), static_cast<IReadDataStream*>(&reloaded)}) {
    CMemDataObject read;
    // ReadObject must replace the contents, not merge into them: a leftover "stale" would make the
    // count 9.
    read.WriteInt("stale", 1);
    ASSERT_TRUE(stream->ReadObject("state", read));
    EXPECT_FALSE(read.Exists("stale"));
    EXPECT_EQ(read.GetCount(), 8);
    ExpectEveryKind(read);
    CMemDataObject readEmpty;
    EXPECT_TRUE(read.ReadObject("empty", readEmpty));
    EXPECT_EQ(readEmpty.GetCount(), 0);
  }
}

TEST(MemDataObject, ReadsADamagedListAsFarAsItGoes) {
  // Item 1 has no name, 3 repeats a name, 4 has no valid type, 5 is a text
  // without its terminator, 6 an int of 3 bytes; the count runs on far
  // beyond the items.
  CXmlDataObject document("m", 0);
  ASSERT_TRUE(
      document.LoadText("<m ItemsCount=\"1000000000\" ItemName0=\"a\" ItemName2=\"b\" ItemName3=\"a\" "
                        "ItemName4=\"c\" ItemName5=\"d\" ItemName6=\"e\">"
                        "<Item0 type=\"2\" value=\"BwAAAA==\" /><Item1 type=\"2\" value=\"CAAAAA==\" />"
                        "<Item2 type=\"5\" value=\"aGkA\" /><Item3 type=\"2\" value=\"CQAAAA==\" />"
                        "<Item4 type=\"9\" value=\"\" /><Item5 type=\"5\" value=\"aGk=\" />"
                        "<Item6 type=\"2\" value=\"AQID\" /></m>"));
  CMemDataObject data;
  // The result is false, yet the items that could be read stay in the object. The first "a" wins
  // over the repeated one, so 7 is read below.
  EXPECT_FALSE(data.DeSerialize(document));
  EXPECT_EQ(data.GetCount(), 3);
  int value = 0;
  EXPECT_TRUE(data.ReadInt("a", value));
  EXPECT_EQ(value, 7);
  EXPECT_EQ(ReadText(data, "b"), "hi");
  EXPECT_FALSE(data.ReadInt("e", value));

  // Without a count nothing is read; an empty object reads back empty.
  CXmlDataObject empty("m", 0);
  // The failed read also drops the three items left from the damaged list.
  EXPECT_FALSE(data.DeSerialize(empty));
  EXPECT_EQ(data.GetCount(), 0);
  // The object is empty now, so only a count of 0 is written. That is enough for the same
  // document, refused above, to be read successfully at the end.
  ASSERT_TRUE(data.Serialize(empty));
  char* text = nullptr;
  ASSERT_TRUE(empty.SaveText(text));
  EXPECT_STREQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\" ?><m ItemsCount=\"0\" />");
  delete[] text;
  EXPECT_TRUE(data.DeSerialize(empty));
}

TEST(DataBuffer, ComparesOnlyValuesOfItsOwnType) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const unsigned char bytes[] = {1, 2};
  CDataBuffer buffer;
  EXPECT_EQ(buffer.GetType(), -1);

  buffer.SetDouble(nan);
  // NaN is unequal to itself, so a buffer holding one does not match even the value it was given.
  EXPECT_FALSE(buffer.EqualsDouble(nan));
  buffer.SetDouble(0.5);
  EXPECT_TRUE(buffer.EqualsDouble(0.5));
  // 0.5 is exact in both float and double, so the mismatch comes from the type and not from
  // rounding.
  EXPECT_FALSE(buffer.EqualsFloat(0.5f));

  buffer.SetString(nullptr);
  EXPECT_TRUE(buffer.EqualsString(nullptr));
  EXPECT_FALSE(buffer.EqualsString(""));
  buffer.SetString("");
  EXPECT_TRUE(buffer.EqualsString(""));
  EXPECT_FALSE(buffer.EqualsString(nullptr));

  buffer.SetData(bytes, 2);
  EXPECT_TRUE(buffer.EqualsData(bytes, 2));
  EXPECT_FALSE(buffer.EqualsData(bytes, 1));
  EXPECT_FALSE(buffer.EqualsData(nullptr, 0));
  buffer.SetData(nullptr, 0);
  EXPECT_TRUE(buffer.EqualsData(nullptr, 0));
  // A size without bytes is refused, and the buffer still reports type 6 afterwards.
  EXPECT_FALSE(buffer.SetData(nullptr, 3));
  EXPECT_EQ(buffer.GetType(), 6);

  buffer.SetBool(true);
  EXPECT_TRUE(buffer.EqualsBool(true));
  EXPECT_FALSE(buffer.EqualsInt(1));
}

TEST(DataBuffer, IsCreatedByItsClassId) {
  std::unique_ptr<CDataBuffer> buffer(
      static_cast<CDataBuffer*>(Pollux::Runtime::CreateObjectByClassId("{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}")));
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->GetType(), -1);
  EXPECT_EQ(buffer->GetSize(), 0);
  EXPECT_STREQ(buffer->GetClassId(), "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}");
}
