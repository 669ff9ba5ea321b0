/*
 * These tests pin down when a single-threaded value holder reports a change and who owns what it
 * returns. SetValue compares the new value with the held one in a way that depends on the type,
 * and fires the event if they differ. GetValue returns a new copy that the caller must free, or
 * null while nothing is held.
 */
#include "datamodel/factories/ValueFactory.h"

#include <gtest/gtest.h>

#include <memory>

#include "dsp/filters/EmptyDynamicPropertyValue.h"
#include "math/functions/ConstantFunction.h"
#include "tests/plugin/support/CountingCommand.h"

namespace {

using Pollux::Core::TValueFactory;

TEST(ValueFactoryTest, TextsCompareByContentAndReadAsOwnedCopies) {
  TValueFactory<const char*> factory;
  Tests::CCountingCommand changed;
  factory.GetValueChangedEvent().AddListener(changed);
  EXPECT_EQ(nullptr, factory.GetValue());
  // Nothing is held yet, so storing null replaces null with null and does not notify.
  factory.SetValue(nullptr);
  EXPECT_EQ(0, changed.Count());

  char text[] = "trace";
  factory.SetValue(text);
  text[0] = 'T';  // the factory keeps its own copy
  factory.SetValue("trace");
  EXPECT_EQ(1, changed.Count());
  std::unique_ptr<char[]> first(factory.GetValue());
  // Two reads give two separate arrays, so freeing one leaves the other and the held text intact.
  std::unique_ptr<char[]> second(factory.GetValue());
  EXPECT_STREQ("trace", first.get());
  EXPECT_NE(first.get(), second.get());
  // Going from a text to null is a change like others, which brings the count from one to two.
  factory.SetValue(nullptr);
  EXPECT_EQ(2, changed.Count());
  EXPECT_EQ(nullptr, factory.GetValue());
}

TEST(ValueFactoryTest, FunctionsAreReplacedByEveryNewObjectAndPropertiesCompareThemselves) {
  TValueFactory<const Pollux::Math::IFunction&> curves;
  Tests::CCountingCommand curveChanged;
  curves.GetValueChangedEvent().AddListener(curveChanged);
  const Pollux::Math::CConstantFunction curve(0.5);
  curves.SetValue(curve);
  curves.SetValue(curve);  // the held object is a copy, so this is a new one
  EXPECT_EQ(2, curveChanged.Count());
  std::unique_ptr<Pollux::Math::IFunction> copy(curves.GetValue());
  EXPECT_DOUBLE_EQ(0.5, copy->Evaluate(0.0));

  TValueFactory<const Pollux::DataModel::Objects::IDynamicPropertyValue&> properties;
  Tests::CCountingCommand propertyChanged;
  properties.GetValueChangedEvent().AddListener(propertyChanged);
  EXPECT_EQ(nullptr, properties.GetValue());
  // Both arguments are temporaries that die at the end of their statement, so the held value has
  // to be a copy. The first store fills an empty factory and notifies; the second compares equal
  // and does not.
  properties.SetValue(Pollux::DataModel::Objects::CEmptyDynamicPropertyValue());
  properties.SetValue(Pollux::DataModel::Objects::CEmptyDynamicPropertyValue());
  EXPECT_EQ(1, propertyChanged.Count());
}

}  // namespace
