/*
 * Checks how vectors are saved as a count plus indexed items and read back, by a reader that
 * resizes the vector and by one that keeps its size. Each test fills an in-memory stream, removes
 * or leaves out items, and compares the elements left in the target. Streams come in two modes: in
 * an incremental one, an element the vector already has may be missing and keeps its value, while
 * in a complete one a gap ends the resizing read with a failure.
 */
#include "core/containers/DynamicVector.h"
#include "core/serialization/VectorSerializer.h"
#include "tests/support/TestDataStream.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Pollux::Serialization;
using Pollux::Core::TDynamicVector;
using Tests::CTestDataStream;

namespace {

typedef TDynamicVector<double> Doubles;

// An element held by value, saved as the int "n".
struct CCounter : public ISerialize, public IDeSerialize {
  // The default of -1 differs from the values written by the tests, so an element that was not
  // read stands out.
  int n = -1;
  bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("n", n); }
  bool DeSerialize(IReadDataStream& stream) override { return stream.ReadInt("n", n); }
};

Doubles MakeDoubles(std::vector<double> values) { return Doubles(static_cast<int>(values.size()), values.data()); }

// Copies size elements only, so leftovers within the capacity stay out of the comparisons.
std::vector<double> Values(const Doubles& v) { return std::vector<double>(v.data, v.data + v.size); }

}  // namespace

TEST(VectorSerializer, WritesCountAndIndexedItems) {
  Doubles values = MakeDoubles({1.5, -2});
  CTestDataStream stream;
  EXPECT_TRUE((TVectorSerializer<Doubles>(values, "value").Serialize(stream)));
  EXPECT_EQ((std::vector<std::string>{"value0", "value1", "valueCount"}), stream.Names());
  EXPECT_EQ(2, stream.Find("valueCount")->i);
  EXPECT_EQ(-2, stream.Find("value1")->d);

  // Twelve elements take the index to two digits: the last name is item11, without padding.
  TDynamicVector<CCounter> counters(12);
  for (int i = 0; i < 12; ++i) counters[i].n = i;
  CTestDataStream objects;
  EXPECT_TRUE((TVectorSerializer<TDynamicVector<CCounter>>(counters, "item").Serialize(objects)));
  EXPECT_EQ(11, objects.Child("item11")->Find("n")->i);

  objects.FailWrites(true);
  EXPECT_FALSE((TVectorSerializer<TDynamicVector<CCounter>>(counters, "item").Serialize(objects)));
}

TEST(VectorSerializer, ResizingReaderKeepsElementsAndResetsNewOnes) {
  Doubles saved = MakeDoubles({1, 2, 3, 4});
  CTestDataStream stream;
  ASSERT_TRUE((TVectorSerializer<Doubles>(saved, "value").Serialize(stream)));
  // The count still says 4, which leaves a gap at index 2.
  stream.Remove("value2");

  // Grows within the capacity: stale elements must not show through.
  Doubles target = MakeDoubles({9, 9, 9, 9, 9});
  target.SetSize(1, false);
  EXPECT_FALSE((TDynamicVectorDeSerializer<Doubles>(target, "value").DeSerialize(stream)));
  EXPECT_EQ((std::vector<double>{1, 2}), Values(target));  // up to the first missing element

  stream.SetIncremental(true);
  Doubles incremental = MakeDoubles({7, 7, 7});
  // Index 2 exists already and keeps its 7; index 3 is new and takes the stored 4.
  EXPECT_TRUE((TDynamicVectorDeSerializer<Doubles>(incremental, "value").DeSerialize(stream)));
  EXPECT_EQ((std::vector<double>{1, 2, 7, 4}), Values(incremental));

  // The fixed-size reader reads the existing elements only.
  Doubles fixed = MakeDoubles({5, 5});
  stream.SetIncremental(false);
  // The stored count of 4 plays no part: two elements are read and the gap at index 2 is not
  // reached.
  EXPECT_TRUE((TVectorDeSerializer<Doubles>(fixed, "value").DeSerialize(stream)));
  EXPECT_EQ((std::vector<double>{1, 2}), Values(fixed));
}

TEST(VectorSerializer, ResizingReaderWithoutOrWithABadCount) {
  CTestDataStream stream;
  stream.WriteDouble("value0", 3);

  Doubles complete = MakeDoubles({1, 1});
  // Without a count a complete stream fails before any element is read, so even the stored value0
  // is not taken over.
  EXPECT_FALSE((TDynamicVectorDeSerializer<Doubles>(complete, "value").DeSerialize(stream)));
  EXPECT_EQ((std::vector<double>{1, 1}), Values(complete));

  CTestDataStream incremental(true);
  incremental.WriteDouble("value0", 3);
  Doubles partly = MakeDoubles({1, 1});
  // The incremental read also fails without a count, but still updates what exists: value0 becomes
  // 3 and the absent value1 stays 1.
  EXPECT_FALSE((TDynamicVectorDeSerializer<Doubles>(partly, "value").DeSerialize(incremental)));
  EXPECT_EQ((std::vector<double>{3, 1}), Values(partly));

  // The values just outside the accepted range on either side; both leave the vector as it was.
  for (int count : {-1, kMaxSerializedVectorCount + 1}) {
    SCOPED_TRACE(count);
    CTestDataStream bad(true);
    bad.WriteInt("valueCount", count);
    Doubles kept = MakeDoubles({1, 1});
    EXPECT_FALSE((TDynamicVectorDeSerializer<Doubles>(kept, "value").DeSerialize(bad)));
    EXPECT_EQ((std::vector<double>{1, 1}), Values(kept));
  }
}

// A count is only believed as far as the stream holds elements: the read
// stops at the first one missing, and the vector grows by what was there.
TEST(VectorSerializer, ResizingReaderStopsAtTheFirstMissingElement) {
  for (bool incremental : {false, true}) {
    SCOPED_TRACE(incremental);
    CTestDataStream stream(incremental);
    stream.WriteInt("valueCount", kMaxSerializedVectorCount);
    Doubles doubles = MakeDoubles({5});
    // In the complete stream value0 is already missing. In the incremental one element 0 may keep
    // its 5, but the new element 1 has to be there, so both modes fail with the same contents.
    EXPECT_FALSE((TDynamicVectorDeSerializer<Doubles>(doubles, "value").DeSerialize(stream)));
    EXPECT_EQ((std::vector<double>{5}), Values(doubles));
    // The capacity shows that no storage was set aside for the claimed count.
    EXPECT_EQ(1, doubles.GetCapacity());

    CTestDataStream objects(incremental);
    objects.WriteInt("itemCount", kMaxSerializedVectorCount);
    // item3 is stored behind the gap at 2 and must not be read; item1 holds 10 + 1 = 11.
    for (int i : {0, 1, 3}) objects.AddChild(("item" + std::to_string(i)).c_str()).WriteInt("n", 10 + i);
    TDynamicVector<CCounter> counters;
    EXPECT_FALSE((TDynamicVectorDeSerializer<TDynamicVector<CCounter>>(counters, "item").DeSerialize(objects)));
    ASSERT_EQ(2, counters.GetSize());
    EXPECT_EQ(11, counters[1].n);
    EXPECT_EQ(3, objects.ReadObjectCalls());  // item0, item1 and the missing item2
  }
}
