/*
 * Covers the capture objects that hold a function, a text, a parameter or a dynamic value: what
 * they answer before anything is set, whether they copy or borrow what they are given, and when
 * they notify. An event log attached to an object records its events, so a test can tell a change
 * that was announced from one that was passed over. The notification rule differs by type: curves
 * and properties announce each set, while a string announces only a different text.
 */
#include <gtest/gtest.h>

#include <string>

#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/capture/CaptureProperty.h"
#include "datamodel/capture/CaptureString.h"
#include "dsp/filters/EmptyDynamicPropertyValue.h"
#include "math/functions/ConstantFunction.h"
#include "tests/support/CaptureEventLog.h"

using namespace Pollux;
using namespace Pollux::DataModel;
using namespace Pollux::DataModel::Objects;
using Pollux::Testing::CCaptureEventLog;

TEST(CaptureCurve, NullFunctionIsTheIdentityAndSettingClonesAndAlwaysNotifies) {
  CCaptureCurve curve;
  CCaptureEventLog events(curve);
  // Two inputs, one of them negative, tell the identity from a constant or a clamped function.
  EXPECT_EQ(0.25, curve.GetValue().Evaluate(0.25));
  EXPECT_EQ(-3.0, curve.GetValue().Evaluate(-3.0));

  Math::CConstantFunction seven(7.0);
  curve.SetValue(seven);
  EXPECT_NE(&seven, &curve.GetValue());  // the caller keeps its object
  EXPECT_EQ(7.0, curve.GetValue().Evaluate(1.0));
  EXPECT_EQ(1, events.Changed());

  // The function it holds: a fresh copy, still one notification.
  const Math::IFunction* held = &curve.GetValue();
  // The argument is the very function the curve holds, so the copy has to be made before the old
  // one is let go.
  curve.SetValue(*held);
  EXPECT_EQ(7.0, curve.GetValue().Evaluate(1.0));
  EXPECT_EQ(2, events.Changed());
}

TEST(CaptureCurve, AGivenFunctionIsHeldWithItsOwnership) {
  Math::CConstantFunction borrowed(2.0);
  {
    // A function given to the constructor is held itself, not cloned, so the address stays the
    // same; false leaves it to the caller.
    CConstCaptureCurve curve(&borrowed, false);
    EXPECT_EQ(&borrowed, &curve.GetValue());
  }
  EXPECT_EQ(2.0, borrowed.Evaluate(0));                               // not destroyed
  CConstCaptureCurve owning(new Math::CConstantFunction(3.0), true);  // destroyed with it (leak checkers)
  EXPECT_EQ(3.0, owning.GetValue().Evaluate(0));
}

TEST(CaptureSurface, NullFunctionIsTheAverageAndTheGestureNotifiesTransitionsOnly) {
  CCaptureSurface surface;
  // The average of 1 and 3 is 2.
  EXPECT_EQ(2.0, surface.GetValue().Evaluate(1.0, 3.0));
  CCaptureEventLog events(surface);

  // Releasing what was not captured is no transition, so of the five calls below only the first
  // Capture and the Release after it are logged.
  surface.Release();
  EXPECT_FALSE(surface.IsCaptured());
  surface.Capture();
  surface.Capture();
  EXPECT_TRUE(surface.IsCaptured());
  surface.Release();
  surface.Release();
  EXPECT_FALSE(surface.IsCaptured());
  EXPECT_EQ((std::vector<std::string>{"captured", "released"}), events.entries);
}

namespace {

// A string that keeps its text in upper case, as the model's definitions do
// with their own forms.
class CUpperString : public CCaptureString {
 public:
  void AssignValue(const char* text) override {
    std::string upper(text != nullptr ? text : "");
    // The character is made unsigned first because toupper is undefined for negative values other
    // than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    CCaptureString::AssignValue(upper.c_str());
  }
};

}  // namespace

TEST(CaptureString, NotifiesOnlyWhenTheTextDiffersAndNeverAnswersNull) {
  CCaptureString text;
  CCaptureEventLog events(text);
  ASSERT_NE(nullptr, text.GetValue());
  EXPECT_STREQ("", text.GetValue());

  // Null counts as the empty text, which is what the string already holds, so neither call
  // notifies.
  text.SetValue(nullptr);
  text.SetValue("");
  EXPECT_EQ(0, events.Changed());

  std::string seen;
  // Reads the text at the moment of the notification. A local struct cannot use the variables of
  // the enclosing function, so it is given pointers to them.
  struct CReader : Core::ICommand {
    CCaptureString* text;
    std::string* seen;
    void Execute() override { *seen = text->GetValue(); }
  } reader;
  reader.text = &text;
  reader.seen = &seen;
  text.GetValueChangedEvent().AppendListener(reader);
  text.SetValue("abc");
  EXPECT_EQ("abc", seen);  // listeners see the new value
  text.SetValue("abc");
  EXPECT_EQ(1, events.Changed());
  // Null becomes the empty text, which differs from "abc", so this is the second change.
  text.SetValue(nullptr);
  EXPECT_STREQ("", text.GetValue());
  EXPECT_EQ(2, events.Changed());
  // The reader is destroyed before the string, so it is removed while both exist.
  text.GetValueChangedEvent().RemoveListener(reader);
}

TEST(CaptureString, SetValueStoresThroughAssignValue) {
  CUpperString text;
  // The text arrives in upper case only if SetValue goes through the virtual AssignValue instead
  // of storing directly.
  text.SetValue("mixed Case");
  EXPECT_STREQ("MIXED CASE", text.GetValue());
}

TEST(CaptureParam, DynamicObjectAnswersForExactlyTheReadOnlyParameterInterfaces) {
  CCaptureParam param;
  std::unique_ptr<Runtime::CDynamicObject> object(MakeDynamicObjectForParam(&param));
  EXPECT_EQ(2, object->GetPropertyCount());
  // The pointers are compared as the interface asked for, since the interfaces of one object can
  // lie at different addresses.
  EXPECT_EQ(static_cast<IConstCaptureParam*>(&param),
            static_cast<IConstCaptureParam*>(object->GetProperty("{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}")));
  EXPECT_EQ(
      static_cast<Core::IValueChangedEventProvider*>(&param),
      static_cast<Core::IValueChangedEventProvider*>(object->GetProperty("{DC3A7CEB-F679-4717-9E05-43AA308C0208}")));
  // The writable interface is withheld although the parameter implements it.
  EXPECT_EQ(nullptr, object->GetProperty(InterfaceIdOf<ICaptureParam>()));
  EXPECT_EQ(nullptr, object->GetProperty(InterfaceIdOf<IConstCaptureCurve>()));

  // A null parameter still gives both properties, but the parameter interface asked for is null.
  std::unique_ptr<Runtime::CDynamicObject> empty(MakeDynamicObjectForParam(nullptr));
  EXPECT_EQ(2, empty->GetPropertyCount());
  EXPECT_EQ(nullptr, empty->GetProperty(InterfaceIdOf<IConstCaptureParam>()));
}

TEST(CaptureProperty, StartsEmptyAndStoresClonesNotifyingEveryTime) {
  CCaptureProperty property;
  CCaptureEventLog events(property);
  EXPECT_STREQ(CEmptyDynamicPropertyValue::ClassId(), property.GetValue().GetClassId());
  CEmptyDynamicPropertyValue value;
  property.SetValue(value);
  // Setting the same value again still notifies, unlike the string above.
  property.SetValue(value);
  EXPECT_NE(&value, &property.GetValue());
  EXPECT_EQ(2, events.Changed());
}
