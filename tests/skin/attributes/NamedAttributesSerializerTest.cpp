/*
 * Checks that a set of named attributes survives being written to a data stream and read back, and
 * how reading treats what the target already holds. A full stream replaces the old pairs, while an
 * incremental stream changes only what it mentions. The helpers turn a written stream into one
 * line of text, so that a single comparison covers count, order and content.
 */
#include <gtest/gtest.h>

#include "core/objects/NamedAttributes.h"
#include "skin/attributes/NamedAttributesSerializer.h"
#include "tests/support/TestDataStream.h"

namespace Tests {
namespace {

using namespace Pollux::Serialization;
using Pollux::Containers::CNamedAttributes;

// ReadString hands over a new[] array, which is freed here after copying. "(missing)" keeps an
// absent entry apart from an empty one.
std::string ReadText(CTestDataStream& stream, const char* name) {
  char* text = nullptr;
  if (!stream.ReadString(name, text)) return "(missing)";
  std::string result(text);
  delete[] text;
  return result;
}

// The pair list as written: "name=value" of item0, item1, ...
std::string DescribeList(CTestDataStream& written) {
  CTestDataStream* list = written.Child("namedValues");
  if (list == nullptr) return "(no list)";
  // Stays -1 if itemCount is absent, so the resulting text starts with "-1:" and cannot pass for
  // an empty list.
  int count = -1;
  list->ReadInt("itemCount", count);
  std::string text = std::to_string(count) + ":";
  for (int i = 0; i < count; ++i) {
    CTestDataStream* item = list->Child(("item" + std::to_string(i)).c_str());
    if (item == nullptr) return text + " (missing item)";
    text += " " + ReadText(*item, "name") + "=" + ReadText(*item, "value");
  }
  return text;
}

TEST(NamedAttributesSerializer, WritesPairsSortedByName) {
  CNamedAttributes attributes;
  attributes.SetAttribute("b", "2");
  attributes.SetAttribute("a", "1");
  // Names compare by character code, so "B" sorts before "a" and is a different name from "b".
  attributes.SetAttribute("B", "upper");
  CTestDataStream stream;
  EXPECT_TRUE(CNamedAttributesSerializer(&attributes).Serialize(stream));
  EXPECT_EQ("3: B=upper a=1 b=2", DescribeList(stream));
}

TEST(NamedAttributesSerializer, ReadsBackAndReplacesTheContent) {
  CNamedAttributes source;
  source.SetAttribute("x", "1");
  source.SetAttribute("y", "");
  CTestDataStream stream;
  ASSERT_TRUE(CSerializableNamedAttributes(&source).Serialize(stream));

  CNamedAttributes target;
  // This pair must be gone after reading, which the count of 2 below confirms.
  target.SetAttribute("stale", "gone");
  EXPECT_TRUE(CSerializableNamedAttributes(&target).DeSerialize(stream));
  EXPECT_EQ(2, target.GetCount());
  EXPECT_STREQ("1", target.GetAttribute("x"));
  EXPECT_STREQ("", target.GetAttribute("y"));

  // A complete stream without the list leaves the set empty.
  CTestDataStream empty;
  // The call reports failure but still empties the set, so a caller cannot count on the old pairs
  // after false.
  EXPECT_FALSE(CNamedAttributesDeSerializer(&target).DeSerialize(empty));
  EXPECT_EQ(0, target.GetCount());
}

TEST(NamedAttributesSerializer, IncrementalStreamsUpdateTheCurrentPairs) {
  CNamedAttributes target;
  target.SetAttribute("a", "old");
  target.SetAttribute("b", "kept");
  CTestDataStream stream(true);
  CTestDataStream* list = &stream.AddChild("namedValues");
  CTestDataStream* item = &list->AddChild("item0");
  // The item carries no name and the list no itemCount. item0 means the first pair in sorted
  // order, "a", which keeps its name and gets the new value.
  item->WriteString("value", "new");
  EXPECT_TRUE(CNamedAttributesDeSerializer(&target).DeSerialize(stream));
  EXPECT_STREQ("new", target.GetAttribute("a"));
  EXPECT_STREQ("kept", target.GetAttribute("b"));

  CTestDataStream nothing(true);
  // An incremental stream without the list means no change, so it succeeds where the full stream
  // above failed.
  EXPECT_TRUE(CNamedAttributesDeSerializer(&target).DeSerialize(nothing));
  EXPECT_EQ(2, target.GetCount());
}

TEST(NamedAttributesSerializer, NamedPointerWritesNameAndValue) {
  CNamedAttributes attributes;
  attributes.SetAttribute("k", "v");
  CSerializableNamedAttributes serializable(&attributes);
  TSerializableNamedPointer<CSerializableNamedAttributes> named("KNOB", &serializable);
  CTestDataStream stream;
  ASSERT_TRUE(named.Serialize(stream));
  EXPECT_EQ("KNOB", ReadText(stream, "name"));

  CNamedAttributes copy;
  CSerializableNamedAttributes copySerializable(&copy);
  // The reader starts with an empty name and takes "KNOB" from the stream, along with the pairs.
  TSerializableNamedPointer<CSerializableNamedAttributes> reader("", &copySerializable);
  EXPECT_TRUE(reader.DeSerialize(stream));
  EXPECT_STREQ("KNOB", reader.GetName());
  EXPECT_STREQ("v", copy.GetAttribute("k"));
}

}  // namespace
}  // namespace Tests
