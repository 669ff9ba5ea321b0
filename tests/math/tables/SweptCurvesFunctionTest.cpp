/*
 * Checks a history of curves that is evaluated by time and position: the time is counted back from
 * the newest curve, and the values of the two neighbouring curves at that position are blended
 * linearly. Times outside the history go to a default function, or give 0 if there is none. The
 * ring needs a capacity before curves can be added, and it keeps copies, so callers may reuse or
 * change what they passed in. Saving and loading go through XML text, including a reload over
 * existing content and one that must fail.
 */
#include "core/serialization/ObjectsFactory.h"
#include "core/serialization/TypeSerializer.h"
#include "core/serialization/XmlDataObject.h"
#include "math/functions/ConstantFunction.h"
#include "math/functions/FunctionsLibrary.h"
#include "math/functions/LibraryFunction.h"
#include "math/tables/SweptCurvesFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Pollux::Math::CConstantFunction;
using Pollux::Math::CSweptCurvesFunction;
using Pollux::Math::IBinaryFunction;
using Pollux::Math::IFunction;
using Pollux::Math::TFunction;
using Pollux::Serialization::CXmlDataObject;

namespace {

IFunction& Square() { return TFunction<&Pollux::Math::FunctionsLibrary::Square>::GetInstance(); }

IFunction& Identity() { return TFunction<&Pollux::Math::FunctionsLibrary::Identity>::GetInstance(); }

}  // namespace

TEST(SweptCurvesFunction, InterpolatesBetweenNeighbouringCurves) {
  CSweptCurvesFunction curves;
  // With neither curves nor a default function, the result is 0.
  EXPECT_EQ(curves.Evaluate(0, 3), 0);
  CConstantFunction fallback(-1);
  curves.SetDefaultFunction(&fallback);
  // The default function was copied when it was set, so this change has no effect and the checks
  // below still expect -1.
  fallback.SetValue(-2);
  curves.SetCapacity(200);
  EXPECT_EQ(curves.GetCapacity(), 256);

  ASSERT_TRUE(curves.AddCurve(0, &Identity()));
  EXPECT_EQ(curves.Evaluate(0, 3), 3);
  EXPECT_EQ(curves.Evaluate(-0.5, 3), -1);
  ASSERT_TRUE(curves.AddCurve(1, &Square()));
  // A curve is refused if its time does not advance past the newest one, or if it is null. The
  // values checked below show that refused curves leave the history as it was.
  EXPECT_FALSE(curves.AddCurve(1, &Identity()));
  EXPECT_FALSE(curves.AddCurve(2, nullptr));

  for (double x : {-2.0, 0.5, 3.0}) {
    // The newest curve is at time 1, so -0.25 means time 0.75: a quarter of Identity and three
    // quarters of Square. For x = 3 that is 0.75 + 6.75 = 7.5.
    EXPECT_DOUBLE_EQ(curves.Evaluate(-0.25, x), 0.25 * x + 0.75 * x * x) << x;
    EXPECT_DOUBLE_EQ(curves.Evaluate(0, x), x * x) << x;
    EXPECT_DOUBLE_EQ(curves.Evaluate(-1, x), x) << x;
    EXPECT_EQ(curves.Evaluate(-1.5, x), -1) << x;
  }
}

TEST(SweptCurvesFunction, KeepsCopiesOfItsCurves) {
  CSweptCurvesFunction curves;
  curves.SetCapacity(2);
  CConstantFunction curve(1);
  // One object is passed five times with a new value each time. Stored by pointer, all the curves
  // would read 100 in the end.
  for (int i = 0; i < 5; ++i) {
    curve.SetValue(i);
    ASSERT_TRUE(curves.AddCurve(i, &curve));
  }
  curve.SetValue(100);
  EXPECT_EQ(curves.GetPointsCount(), 2);
  // Two places keep only the curves of times 3 and 4, and halfway between them the result is 3.5.
  EXPECT_EQ(curves.Evaluate(-0.5, 0), 3.5);

  std::unique_ptr<IBinaryFunction> clone(curves.Clone());
  curves.Clear();
  // Clear gives up the places as well, so a curve is refused until a new capacity is set.
  EXPECT_FALSE(curves.AddCurve(10, &curve));
  EXPECT_EQ(curves.Evaluate(0, 0), 0);
  EXPECT_EQ(clone->Evaluate(-0.5, 0), 3.5);
}

TEST(SweptCurvesFunction, SavesEveryPlaceAsATypedRecord) {
  CSweptCurvesFunction curves;
  curves.SetCapacity(4);
  curves.SetDuration(2);
  curves.SetDefaultFunction(&Square());
  CConstantFunction constant(0.5);
  // Two of the four places stay empty, and they are saved as null records so that the places keep
  // their numbers.
  curves.AddCurve(0, &constant);
  curves.AddCurve(1, &Identity());

  CXmlDataObject document("Preset", 0);
  ASSERT_TRUE(Pollux::Serialization::SerializeTypedObject(document, "surface", &curves));
  char* text = nullptr;
  ASSERT_TRUE(document.SaveText(text));
  const std::string saved = text;
  // SaveText hands over a buffer made with new[], so it is copied and then released here.
  delete[] text;
  EXPECT_NE(
      saved.find("<values valueCount=\"4\"><value0 isNull=\"0\" type=\"{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}\">"),
      std::string::npos)
      << saved;
  EXPECT_NE(saved.find("<value2 isNull=\"1\" />"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<defaultValue isNull=\"0\""), std::string::npos) << saved;

  CXmlDataObject loaded("Preset", 0);
  ASSERT_TRUE(loaded.LoadText(saved.c_str()));
  IBinaryFunction* read = static_cast<IBinaryFunction*>(
      Pollux::Runtime::CreateObject(CSweptCurvesFunction::ClassId(), IBinaryFunction::InterfaceId()));
  ASSERT_NE(read, nullptr);
  ASSERT_TRUE(Pollux::Serialization::DeSerializeRuntimeObject<IBinaryFunction>(loaded, "surface", &read));
  // Ownership is taken only after the read, because the call receives the address of the pointer.
  std::unique_ptr<IBinaryFunction> owned(read);
  for (double t : {0.0, -0.5, -1.0, -3.0})
    for (double x : {-1.0, 2.0}) EXPECT_EQ(read->Evaluate(t, x), curves.Evaluate(t, x)) << t << " " << x;

  // Read again over the curves just read, then over a damaged ring: the
  // history and the default function are dropped.
  CXmlDataObject surface("surface", 0);
  ASSERT_TRUE(surface.LoadText(saved.substr(saved.find("<surface")).c_str()));
  EXPECT_TRUE(Pollux::Serialization::ReadTypedContent(surface, *read, CSweptCurvesFunction::ClassId()));
  // Halfway between the constant 0.5 and Identity at 2 this is 0.25 + 1 = 1.25, so the second read
  // replaced the curves and did not add to them.
  EXPECT_EQ(read->Evaluate(-0.5, 2), 1.25);
  std::string damaged = saved;
  // The mask is the ring size less one, 3 for 4 places. No power of two gives 5, so the ring is
  // rejected.
  damaged.replace(damaged.find("mask=\"3\""), 8, "mask=\"5\"");
  ASSERT_TRUE(surface.LoadText(damaged.substr(damaged.find("<surface")).c_str()));
  EXPECT_FALSE(Pollux::Serialization::ReadTypedContent(surface, *read, CSweptCurvesFunction::ClassId()));
  EXPECT_EQ(read->Evaluate(-0.5, 2), 0);
  // This time lies before the history, where Square would have given 4. The 0 shows that the
  // default function is gone too.
  EXPECT_EQ(read->Evaluate(-9, 2), 0);
}
