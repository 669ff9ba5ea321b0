/*
 * Checks the descriptions of values: curves, surfaces, strings and custom properties, each with a
 * default value. Curves and surfaces have a built-in constant default that follows the value axis
 * until an explicit default replaces it. Explicit defaults are cloned, so the caller's object
 * stays independent. Copying differs between the classes, as does what happens to an explicit
 * default in the target. The last tests cover the empty property value and the factory that
 * creates it from a class id and an interface id.
 */
#include "core/serialization/ObjectsFactory.h"
#include "dsp/descriptions/CurveInfo.h"
#include "dsp/descriptions/CustomPropertyInfo.h"
#include "dsp/filters/EmptyDynamicPropertyValue.h"
#include "dsp/descriptions/StringInfo.h"
#include "dsp/descriptions/SurfaceInfo.h"
#include "math/functions/ConstantFunction.h"
#include "tests/support/TestDataStream.h"
#include "tests/dsp/support/ChangeCounter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Pollux::DataModel::Objects;
using Pollux::Math::CConstantBinaryFunction;
using Pollux::Math::CConstantFunction;
using Tests::CChangeCounter;

namespace {

// The default passed here matters most on a value axis, where it becomes the built-in default of
// the curve or surface.
CParamInfo Axis(double min, double max, double defaultValue, const char* name) {
  return CParamInfo(2, min, max, defaultValue, name, nullptr, nullptr, nullptr, nullptr);
}

// The ids are matched as exact text, including upper and lower case, so they must be written just
// as the classes report them.
const char* const kEmptyValueId = "{161949FE-1A10-44e5-80F6-0B946CA65F5B}";
const char* const kPropertyValueInterfaceId = "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}";

}  // namespace

// The built-in default is a constant: it gives 0 at first and then the value axis's default at any
// position, 0.5 here. Replacing an axis notifies once. A null description stays null.
TEST(CurveInfo, BuiltInDefaultFollowsTheValueAxis) {
  CCurveInfo curve("Waveform", nullptr);
  CChangeCounter changes(curve.GetChangedEventProvider());
  EXPECT_EQ(curve.GetDefaultValue().Evaluate(0.3), 0);
  EXPECT_EQ(curve.GetDescription(), nullptr);

  curve.SetYInfo(Axis(-1, 1, 0.5, "Value"));
  EXPECT_EQ(changes.Count(), 1);
  for (double x : {-5.0, 0.0, 7.0}) EXPECT_EQ(curve.GetDefaultValue().Evaluate(x), 0.5);
  EXPECT_STREQ(curve.GetYInfo().GetName(), "Value");

  curve.SetXInfo(Axis(-1, 0, 0, "Time"));
  EXPECT_EQ(changes.Count(), 2);
  EXPECT_EQ(curve.GetXInfo().GetMin(), -1);
}

// An explicit default is separate from the caller's function, so changing that to 3 later has no
// effect. It also ends the link to the value axis, whose default of 0.75 is ignored.
TEST(CurveInfo, AnExplicitDefaultIsAClone) {
  CCurveInfo curve("Histogram", "bins");
  CConstantFunction two(2);
  curve.SetDefaultValue(two);
  two.SetValue(3);
  EXPECT_NE(&curve.GetDefaultValue(), &two);
  EXPECT_EQ(curve.GetDefaultValue().Evaluate(0), 2);

  curve.SetYInfo(Axis(0, 1, 0.75, "Normalized"));
  EXPECT_EQ(curve.GetDefaultValue().Evaluate(0), 2);

  // The argument is the very function the curve holds, so it must be cloned before the old one is
  // released.
  curve.SetDefaultValue(curve.GetDefaultValue());  // itself, safely
  EXPECT_EQ(curve.GetDefaultValue().Evaluate(0), 2);
}

// The ways of copying differ in whether the default still follows the value axis afterwards, which
// the tests show by changing that axis on the copy.
TEST(CurveInfo, CopiesAndCopyFrom) {
  const CParamInfo x = Axis(0, 1, 0, "Values");
  const CParamInfo y = Axis(0, 1, 0.25, "Normalized");
  CCurveInfo source("Histogram", "amplitudes", x, y, nullptr);

  // A copy builds its own built-in default; copying through the interface
  // takes the source's default as an explicit value.
  CCurveInfo copy(source);
  const IConstCurveInfo& seen = source;
  CCurveInfo viaInterface(seen);
  copy.SetYInfo(Axis(0, 1, 0.5, "Normalized"));
  viaInterface.SetYInfo(Axis(0, 1, 0.5, "Normalized"));
  // The plain copy follows its new axis to 0.5, while the one made through the interface keeps
  // 0.25 as a fixed value.
  EXPECT_EQ(copy.GetDefaultValue().Evaluate(0), 0.5);
  EXPECT_EQ(viaInterface.GetDefaultValue().Evaluate(0), 0.25);
  EXPECT_STREQ(copy.GetName(), "Histogram");
  EXPECT_STREQ(viaInterface.GetDescription(), "amplitudes");

  // CopyFrom notifies once however much changes, and replaces the default.
  CCurveInfo target("t", "d");
  // An explicit default in the target does not survive: the copy replaces 9 with the source's
  // 0.25. CSurfaceInfo does the opposite.
  target.SetDefaultValue(CConstantFunction(9));
  CChangeCounter changes(target.GetChangedEventProvider());
  target.CopyFrom(source);
  EXPECT_EQ(changes.Count(), 1);
  EXPECT_EQ(target.GetDefaultValue().Evaluate(0), 0.25);
  EXPECT_STREQ(target.GetXInfo().GetName(), "Values");
  EXPECT_STREQ(target.GetName(), "Histogram");

  // The axes still report after the copy.
  target.SetXInfo(Axis(0, 2, 0, "Values"));
  EXPECT_EQ(changes.Count(), 2);
  // Copying from itself must not lose the default while replacing it.
  target.CopyFrom(target);
  EXPECT_EQ(target.GetDefaultValue().Evaluate(0), 0.25);
}

// The built-in default follows the z axis, first 2 and then 3, wherever it is evaluated. Unlike a
// curve, a surface keeps an explicit default of its own when copied to: the target stays at 7
// although it takes over the z axis with its default of 3.
TEST(SurfaceInfo, DefaultAndCopyFromKeepTheirOwnValue) {
  CSurfaceInfo surface("Spectrum", nullptr, Axis(0, 1, 0, "x"), Axis(0, 1, 0, "y"), Axis(0, 4, 2, "z"), nullptr);
  for (double v : {-1.0, 0.5, 3.0}) EXPECT_EQ(surface.GetDefaultValue().Evaluate(v, -v), 2);

  CChangeCounter changes(surface.GetChangedEventProvider());
  surface.SetZInfo(Axis(0, 4, 3, "z"));
  EXPECT_EQ(changes.Count(), 1);
  EXPECT_EQ(surface.GetDefaultValue().Evaluate(0, 0), 3);

  CSurfaceInfo target("t", "d");
  target.SetDefaultValue(CConstantBinaryFunction(7));
  CChangeCounter targetChanges(target.GetChangedEventProvider());
  target.CopyFrom(surface);
  EXPECT_EQ(targetChanges.Count(), 1);
  EXPECT_EQ(target.GetDefaultValue().Evaluate(0, 0), 7);
  EXPECT_EQ(target.GetZInfo().GetDefault(), 3);
  EXPECT_STREQ(target.GetName(), "Spectrum");

  // Without a value of its own, the target's built-in default follows the
  // copied z axis.
  CSurfaceInfo plain;
  // The default is read once before the copy, to show that this does not tie it to the old axis.
  plain.GetDefaultValue();
  plain.CopyFrom(surface);
  EXPECT_EQ(plain.GetDefaultValue().Evaluate(0, 0), 3);

  const IConstSurfaceInfo& seen = surface;
  CSurfaceInfo viaInterface(seen);
  // Copied through the interface, the default of 3 became an explicit value, so the new z axis
  // with a default of 1 no longer changes it.
  viaInterface.SetZInfo(Axis(0, 4, 1, "z"));
  EXPECT_EQ(viaInterface.GetDefaultValue().Evaluate(0, 0), 3);
}

// Null texts read as empty here, whereas CCurveInfo returns a null description as null. CopyFrom
// replaces all three texts with a single notification.
TEST(StringInfo, DefaultTextAndCopies) {
  CStringInfo info("dsp.name", nullptr, nullptr);
  EXPECT_STREQ(info.GetDefaultValue(), "");
  EXPECT_STREQ(info.GetDescription(), "");

  CStringInfo source("Label", "a label", "hello");
  CChangeCounter changes(info.GetChangedEventProvider());
  info.CopyFrom(source);
  EXPECT_EQ(changes.Count(), 1);
  EXPECT_STREQ(info.GetName(), "Label");
  EXPECT_STREQ(info.GetDefaultValue(), "hello");
  info.SetDefaultValue("bye");
  EXPECT_EQ(changes.Count(), 2);

  // The copy through the interface must take the current default, "bye", and not the one that came
  // from the source.
  const IConstStringInfo& seen = info;
  CStringInfo copy(seen);
  EXPECT_STREQ(copy.GetDefaultValue(), "bye");
  EXPECT_STREQ(copy.GetDescription(), "a label");
}

// Without a value of its own the property holds an empty one, which carries no data but can still
// be compared, stored and cloned.
TEST(CustomPropertyInfo, HoldsAnEmptyValueByDefault) {
  CCustomPropertyInfo info("prop", nullptr);
  const IDynamicPropertyValue& value = info.GetDefaultValue();
  EXPECT_STREQ(value.GetClassId(), kEmptyValueId);
  // Asked for its own class id, the value returns itself; for an unknown id or a null one it
  // returns null.
  EXPECT_EQ(value.GetProperty(kEmptyValueId), static_cast<const void*>(&value));
  EXPECT_EQ(value.GetProperty("{00000000-0000-0000-0000-000000000000}"), nullptr);
  EXPECT_EQ(value.GetProperty(nullptr), nullptr);

  CEmptyDynamicPropertyValue other;
  EXPECT_TRUE(value.Equals(other));
  EXPECT_TRUE(other.Equals(value));

  Tests::CTestDataStream stream;
  EXPECT_TRUE(value.Serialize(stream));
  // Nothing is written, so reading back must also succeed on a stream without items.
  EXPECT_EQ(stream.ItemCount(), 0);
  EXPECT_TRUE(other.DeSerialize(stream));

  CChangeCounter changes(info.GetChangedEventProvider());
  info.SetDefaultValue(other);
  EXPECT_NE(&info.GetDefaultValue(), &other);
  CCustomPropertyInfo copy(info);
  // Each copy clones the value, so the two are equal but never the same object.
  EXPECT_NE(&copy.GetDefaultValue(), &info.GetDefaultValue());
  EXPECT_TRUE(copy.GetDefaultValue().Equals(info.GetDefaultValue()));

  CCustomPropertyInfo target("t", "d");
  target.SetName("u");
  target.CopyFrom(info);
  EXPECT_STREQ(target.GetName(), "prop");
  EXPECT_STREQ(target.GetDescription(), "");
  // This counter listens to the source only. The single notification comes from SetDefaultValue
  // above; being copied from adds none.
  EXPECT_EQ(changes.Count(), 1);
}

// The factory answers only to the exact pair of class id and interface id. Another interface, the
// class id in lower case, or a request without an interface id all give null.
TEST(CustomPropertyInfo, FactoryMakesEmptyValuesForExactlyItsPair) {
  EXPECT_TRUE((Pollux::Runtime::TStaticFactory<CEmptyDynamicPropertyValue, IDynamicPropertyValue>::registered));
  // The cast is unchecked, so its type must be the interface whose id is passed. The caller owns
  // the new object.
  std::unique_ptr<IDynamicPropertyValue> value(
      static_cast<IDynamicPropertyValue*>(Pollux::Runtime::CreateObject(kEmptyValueId, kPropertyValueInterfaceId)));
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value->GetClassId(), kEmptyValueId);

  EXPECT_EQ(Pollux::Runtime::CreateObject(kEmptyValueId, Pollux::Math::IFunction::InterfaceId()), nullptr);
  EXPECT_EQ(Pollux::Runtime::CreateObject("{161949fe-1a10-44e5-80f6-0b946ca65f5b}", kPropertyValueInterfaceId),
            nullptr);
  EXPECT_EQ(Pollux::Runtime::CreateObjectByClassId(kEmptyValueId), nullptr);
}
