#include "core/containers/DynamicVector.h"
#include "core/serialization/VectorSerializer.h"
#include "tests/support/TestDataStream.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Pollux::Serialization;
using Pollux::Core::TDynamicVector;
using Tests::CTestDataStream;

namespace {

typedef TDynamicVector<double> Doubles;

// An element held by value, saved as the int "n".
struct CCounter : public ISerialize, public IDeSerialize {
  int n = -1;
  bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("n", n); }
  bool DeSerialize(IReadDataStream& stream) override { return stream.ReadInt("n", n); }
};

Doubles MakeDoubles(std::vector<double> values) { return Doubles(static_cast<int>(values.size()), values.data()); }

std::vector<double> Values(const Doubles& v) { return std::vector<double>(v.data, v.data + v.size); }

}  // namespace

TEST(VectorSerializer, WritesCountAndIndexedItems) {
  Doubles values = MakeDoubles({1.5, -2});
  CTestDataStream stream;
  EXPECT_TRUE((TVectorSerializer<Doubles>(values, "value").Serialize(stream)));
  EXPECT_EQ((std::vector<std::string>{"value0", "value1", "valueCount"}), stream.Names());
  EXPECT_EQ(2, stream.Find("valueCount")->i);
  EXPECT_EQ(-2, stream.Find("value1")->d);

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
  stream.Remove("value2");

  // Grows within the capacity: stale elements must not show through.
  Doubles target = MakeDoubles({9, 9, 9, 9, 9});
  target.SetSize(1, false);
  EXPECT_FALSE((TDynamicVectorDeSerializer<Doubles>(target, "value").DeSerialize(stream)));
  EXPECT_EQ((std::vector<double>{1, 2, 0, 4}), Values(target));

  stream.SetIncremental(true);
  Doubles incremental = MakeDoubles({7, 7, 7});
  EXPECT_TRUE((TDynamicVectorDeSerializer<Doubles>(incremental, "value").DeSerialize(stream)));
  EXPECT_EQ((std::vector<double>{1, 2, 7, 4}), Values(incremental));

  // The fixed-size reader reads the existing elements only.
  Doubles fixed = MakeDoubles({5, 5});
  stream.SetIncremental(false);
  EXPECT_TRUE((TVectorDeSerializer<Doubles>(fixed, "value").DeSerialize(stream)));
  EXPECT_EQ((std::vector<double>{1, 2}), Values(fixed));
}

TEST(VectorSerializer, ResizingReaderWithoutOrWithABadCount) {
  CTestDataStream stream;
  stream.WriteDouble("value0", 3);

  Doubles complete = MakeDoubles({1, 1});
  EXPECT_FALSE((TDynamicVectorDeSerializer<Doubles>(complete, "value").DeSerialize(stream)));
  EXPECT_EQ((std::vector<double>{1, 1}), Values(complete));

  CTestDataStream incremental(true);
  incremental.WriteDouble("value0", 3);
  Doubles partly = MakeDoubles({1, 1});
  EXPECT_FALSE((TDynamicVectorDeSerializer<Doubles>(partly, "value").DeSerialize(incremental)));
  EXPECT_EQ((std::vector<double>{3, 1}), Values(partly));

  for (int count : {-1, kMaxSerializedVectorCount + 1}) {
    SCOPED_TRACE(count);
    CTestDataStream bad(true);
    bad.WriteInt("valueCount", count);
    Doubles kept = MakeDoubles({1, 1});
    EXPECT_FALSE((TDynamicVectorDeSerializer<Doubles>(kept, "value").DeSerialize(bad)));
    EXPECT_EQ((std::vector<double>{1, 1}), Values(kept));
  }
}
