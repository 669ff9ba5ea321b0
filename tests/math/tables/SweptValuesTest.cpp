/*
 * Checks a ring of time-stamped values that is read by a time counted back from the newest point,
 * with linear interpolation between points and a default value before the oldest one. A capacity
 * has to be set first, and after that each point must be later than the one before it. Results are
 * compared with hand-worked values and, for irregular steps, with a plain search over the recorded
 * points. The rest covers cloning, the exact saved form, and rings that are dropped as a whole
 * when their saved fields contradict each other.
 */
#include "core/serialization/IncrementalMemDataObject.h"
#include "core/serialization/ObjectsFactory.h"
#include "core/serialization/TypeSerializer.h"
#include "core/serialization/XmlDataObject.h"
#include "math/tables/SweepRing.h"
#include "math/tables/SweptValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using Pollux::Math::CSweepRing;
using Pollux::Math::CSweptValues;
using Pollux::Math::IFunction;
using Pollux::Serialization::CIncrementalMemDataObject;
using Pollux::Serialization::CXmlDataObject;

namespace {

// Returns the saved text from the root element on, so that anything written ahead of it does not
// enter the comparison.
std::string SaveRoot(const CSweptValues& values) {
  CXmlDataObject document("s", 0);
  EXPECT_TRUE(values.Serialize(document));
  char* text = nullptr;
  EXPECT_TRUE(document.SaveText(text));
  std::string result = text;
  delete[] text;
  return result.substr(result.find("<s"));
}

// Linear interpolation over recorded (time, value) points, oldest first.
double Reference(const std::vector<double>& times, const std::vector<double>& values, double target, double fallback) {
  // times must not be empty. A target at or past the newest time holds the newest value, as the
  // ring does for t >= 0.
  if (target >= times.back()) return values.back();
  for (size_t i = 0; i + 1 < times.size(); ++i) {
    if (target >= times[i] && target <= times[i + 1])
      return values[i] + (values[i + 1] - values[i]) * (target - times[i]) / (times[i + 1] - times[i]);
  }
  // Reached when the target lies before the oldest point, and also for NaN, which fails the
  // comparisons above.
  return fallback;
}

}  // namespace

TEST(SweptValues, SizesItsRingToAPowerOfTwo) {
  struct Case {
    int requested;
    int size;
  };
  // Sizes are rounded up to a power of two and a request that already is one stays as it is. Zero
  // and negative requests give one place, and requests that are too large are held at kMaxSize.
  const Case cases[] = {{200, 256},     {256, 256}, {0, 1},
                        {1, 2},         {2, 2},     {3, 4},
                        {44100, 65536}, {-5, 1},    {std::numeric_limits<int>::max(), CSweepRing::kMaxSize}};
  for (const Case& c : cases) {
    CSweptValues values;
    values.AddPoint(0, 0);
    values.SetCapacity(c.requested);
    EXPECT_EQ(values.GetCapacity(), c.size) << c.requested;
    // Setting a capacity leaves the ring empty, which shows as index -1 and no points.
    EXPECT_EQ(values.GetCurrentIndex(), -1) << c.requested;
    EXPECT_EQ(values.GetPointsCount(), 0) << c.requested;
  }
}

TEST(SweptValues, InterpolatesBackwardsFromTheNewestPoint) {
  CSweptValues values;
  values.SetDefaultValue(-7);
  values.SetCapacity(200);
  EXPECT_EQ(values.Evaluate(0), -7);
  ASSERT_TRUE(values.AddPoint(0, 1));
  EXPECT_EQ(values.Evaluate(0), 1);
  // A single point answers for its own time and later, but there is no older neighbour to
  // interpolate with, so -0.5 gives the default value.
  EXPECT_EQ(values.Evaluate(-0.5), -7);
  ASSERT_TRUE(values.AddPoint(1, 3));
  ASSERT_TRUE(values.AddPoint(2, 5));

  struct Case {
    double t;
    double value;
  };
  // The newest point is at time 2, so -0.5 means 1.5, halfway between 3 and 5. The oldest point
  // still counts at exactly -2, and just before it the default value takes over.
  const Case cases[] = {{0, 5}, {1, 5}, {-0.5, 4}, {-1, 3}, {-2, 1}, {-3, -7}, {-2.0000001, -7}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(values.Evaluate(c.t), c.value) << c.t;
  // NaN is passed through and does not turn into the default value.
  EXPECT_TRUE(std::isnan(values.Evaluate(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(values.GetPointsPerSecond(), 1);

  // Time must advance.
  const double refused[] = {2, 1.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
  for (double time : refused) EXPECT_FALSE(values.AddPoint(time, 100)) << time;
  EXPECT_EQ(values.GetPointsCount(), 3);
  EXPECT_EQ(values.Evaluate(0), 5);

  // The newest point moved to 10 s: later points are taken after it.
  values.SetNewestTime(10);
  // The older points keep their distance from the newest, so the result relative to it is still 4.
  EXPECT_DOUBLE_EQ(values.Evaluate(-0.5), 4);
  EXPECT_FALSE(values.AddPoint(9.5, 0));
  EXPECT_TRUE(values.AddPoint(10.5, 6));
  // The time is 10.25, halfway between 5 at 10 and 6 at 10.5.
  EXPECT_DOUBLE_EQ(values.Evaluate(-0.25), 5.5);
}

TEST(SweptValues, AFullRingDropsTheOldestPoints) {
  CSweptValues values;
  values.SetCapacity(4);
  // Of the six points, those at times 2 to 5 remain, with values 12 to 15. Going back 3 from time
  // 5 reaches the oldest one, and 3.5 is already outside.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(values.AddPoint(i, 10 + i));
  EXPECT_EQ(values.GetPointsCount(), 4);
  EXPECT_EQ(values.Evaluate(-3), 12);
  EXPECT_EQ(values.Evaluate(-3.5), 0);
  EXPECT_EQ(values.Evaluate(-2.5), 12.5);

  // Irregular steps, many laps round the ring: the rate guess only says
  // where the search starts.
  values.SetCapacity(16);
  std::vector<double> times;
  std::vector<double> recorded;
  double time = 0;
  for (int i = 0; i < 50; ++i) {
    // Every seventh step is 0.9 and the others are 0.05 to 0.07, so a position guessed from an
    // even rate is often wrong and the search has to correct it.
    time += (i % 7 == 0) ? 0.9 : 0.05 + 0.01 * (i % 3);
    const double value = std::sin(i);
    ASSERT_TRUE(values.AddPoint(time, value));
    times.push_back(time);
    recorded.push_back(value);
  }
  // The reference keeps the last 16 points, the same ones that the ring still holds.
  times.erase(times.begin(), times.end() - 16);
  recorded.erase(recorded.begin(), recorded.end() - 16);
  // The scan starts after the newest point and ends 0.5 before the oldest, so both ends are
  // compared along with the intervals.
  for (double t = 0.1; t > -(time - times.front()) - 0.5; t -= 0.0137)
    EXPECT_NEAR(values.Evaluate(t), Reference(times, recorded, time + t, 0), 1e-12) << t;
}

TEST(SweptValues, CloneAndUnsizedRingsStandAlone) {
  CSweptValues unsized;
  // A ring without a capacity has no place for a point, so it refuses the point and evaluates to
  // 0.
  EXPECT_FALSE(unsized.AddPoint(0, 1));
  EXPECT_EQ(unsized.Evaluate(0), 0);

  CSweptValues values;
  values.SetCapacity(8);
  values.SetDuration(10);
  values.AddPoint(0, 1);
  values.AddPoint(1, 2);
  std::unique_ptr<IFunction> clone(values.Clone());
  values.Clear();
  // Clear releases the places too, so even a later time is refused, while the clone keeps its
  // points and its duration.
  EXPECT_FALSE(values.AddPoint(5, 1));
  EXPECT_EQ(values.Evaluate(0), 0);
  EXPECT_EQ(clone->Evaluate(-0.5), 1.5);
  EXPECT_EQ(dynamic_cast<CSweptValues&>(*clone).GetDuration(), 10);
}

TEST(SweptValues, SavesItsRingAndReadsItBack) {
  CSweptValues values;
  values.SetCapacity(2);
  values.SetDuration(0.5);
  values.SetDefaultValue(-1);
  values.AddPoint(0, 1);
  values.AddPoint(1, 3);
  // The whole text is compared, so the names and the order of the fields are fixed by this test.
  // Two places give mask 1, and the newest point is in place 1.
  EXPECT_EQ(SaveRoot(values),
            "<s version=\"1\" currentIndex=\"1\" mask=\"1\" pointsCount=\"2\" duration=\"0.5\" pointsPerSecond=\"1\" "
            "defaultValue=\"-1\"><values valueCount=\"2\" value0=\"1\" value1=\"3\" />"
            "<times timeCount=\"2\" time0=\"0\" time1=\"1\" /></s>");

  values.SetCapacity(8);
  // Eleven points in 8 places wrap round, so the saved ring does not start with its oldest point
  // and the reader has to restore the newest index correctly.
  for (int i = 0; i < 11; ++i) values.AddPoint(i * 0.1, i * i);
  CXmlDataObject document("Preset", 0);
  ASSERT_TRUE(Pollux::Serialization::SerializeTypedObject(document, "history", &values));
  IFunction* read =
      static_cast<IFunction*>(Pollux::Runtime::CreateObject(CSweptValues::ClassId(), IFunction::InterfaceId()));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Pollux::Runtime::CreateObject(CSweptValues::ClassId(), "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}"), nullptr);
  ASSERT_TRUE(Pollux::Serialization::DeSerializeRuntimeObject<IFunction>(document, "history", &read));
  std::unique_ptr<IFunction> owned(read);
  const CSweptValues& back = dynamic_cast<const CSweptValues&>(*read);
  EXPECT_EQ(back.GetPointsCount(), 8);
  EXPECT_EQ(back.GetDuration(), 0.5);
  // The points kept reach back 0.7, from time 1 to 0.3, so the scan also compares the default
  // value before them.
  for (double t = 0.1; t > -1; t -= 0.03) EXPECT_EQ(back.Evaluate(t), values.Evaluate(t)) << t;
}

TEST(SweptValues, ARingThatDoesNotHoldTogetherIsDiscarded) {
  const std::string values4 = "<values valueCount=\"4\" value0=\"1\" value1=\"2\" value2=\"3\" value3=\"4\" />";
  const std::string times4 = "<times timeCount=\"4\" time0=\"0\" time1=\"1\" time2=\"2\" time3=\"3\" />";
  const std::string good =
      "<s version=\"1\" currentIndex=\"3\" mask=\"3\" pointsCount=\"4\" duration=\"1\" "
      "pointsPerSecond=\"1\" defaultValue=\"0\">" +
      values4 + times4 + "</s>";
  struct Case {
    const char* what;
    std::string text;
  };
  // A ring holds together when its mask is a power of two less one, both arrays have mask + 1
  // items, the point count is between 0 and that size, and the newest index lies inside the ring
  // if there are points.
  const Case cases[] = {
      {"mask 5", "<s currentIndex=\"3\" mask=\"5\" pointsCount=\"4\">" + values4 + times4 + "</s>"},
      {"too many points", "<s currentIndex=\"3\" mask=\"3\" pointsCount=\"9\">" + values4 + times4 + "</s>"},
      {"negative points", "<s currentIndex=\"3\" mask=\"3\" pointsCount=\"-1\">" + values4 + times4 + "</s>"},
      {"newest outside", "<s currentIndex=\"4\" mask=\"3\" pointsCount=\"2\">" + values4 + times4 + "</s>"},
      {"no newest", "<s currentIndex=\"-1\" mask=\"3\" pointsCount=\"2\">" + values4 + times4 + "</s>"},
      {"sizes differ",
       "<s currentIndex=\"1\" mask=\"3\" pointsCount=\"2\"><values valueCount=\"2\" value0=\"1\" "
       "value1=\"2\" />" +
           times4 + "</s>"},
      {"no times", "<s currentIndex=\"3\" mask=\"3\" pointsCount=\"4\">" + values4 + "</s>"},
      {"absurd count",
       "<s currentIndex=\"3\" mask=\"3\" pointsCount=\"4\"><values valueCount=\"2000000000\" />" + times4 + "</s>"},
  };
  for (const Case& c : cases) {
    CSweptValues values;
    // The object starts with a working ring and a default of 5, so the checks below show that a
    // failed read leaves none of the earlier state. Evaluate gives 0 and not 5, and points are
    // refused until a capacity is set again.
    values.SetCapacity(4);
    values.SetDefaultValue(5);
    values.AddPoint(0, 1);
    CXmlDataObject document("s", 0);
    ASSERT_TRUE(document.LoadText(c.text.c_str())) << c.what;
    EXPECT_FALSE(values.DeSerialize(document)) << c.what;
    EXPECT_EQ(values.GetPointsCount(), 0) << c.what;
    EXPECT_EQ(values.GetCapacity(), 0) << c.what;
    EXPECT_EQ(values.Evaluate(0), 0) << c.what;
    EXPECT_FALSE(values.AddPoint(1, 1)) << c.what;
  }

  // A wild recording rate only costs search steps.
  CSweptValues values;
  CXmlDataObject document("s", 0);
  for (const char* rate : {"1e300", "-1e300", "nan"}) {
    std::string text = good;
    // 19 is the length of the text being replaced, pointsPerSecond="1" with its quotes.
    text.replace(text.find("pointsPerSecond=\"1\""), 19, std::string("pointsPerSecond=\"") + rate + "\"");
    ASSERT_TRUE(document.LoadText(text.c_str()));
    EXPECT_TRUE(values.DeSerialize(document)) << rate;
    // The newest time is 3, so -1.5 means 1.5, halfway between the values 2 and 3 whatever the
    // rate says.
    EXPECT_DOUBLE_EQ(values.Evaluate(-1.5), 2.5) << rate;
  }

  // An incremental reader changes only what it holds.
  CIncrementalMemDataObject changes(nullptr, true);
  // Only the default value is present. The ring from the last read stays, so the newest value is
  // still 4, while a time before the history now gives 9.
  changes.WriteDouble("defaultValue", 9);
  EXPECT_TRUE(values.DeSerialize(changes));
  EXPECT_EQ(values.Evaluate(-10), 9);
  EXPECT_EQ(values.Evaluate(0), 4);
}
