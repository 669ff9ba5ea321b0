/*
 * Tests small state holders that raise an event when their state changes. A Counter attached to
 * the event counts the notifications and can run a check during each, which proves that the new
 * state is already stored when listeners are called. Plain values, flags and texts notify only on
 * a real change, while cloned objects notify on every set.
 */
#include "core/objects/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/objects/Capture.h"
#include "core/objects/Dirty.h"
#include "core/objects/Enable.h"

using namespace Pollux::Core;

namespace {

// Counts notifications of one event and runs a check inside each.
struct Counter {
  // Listens for as long as it lives. It has to be declared after the object whose event it uses,
  // so that it is destroyed first and can still remove its listener.
  explicit Counter(IEventProvider& event) : event(event), command(this, &Counter::Run) { event.AddListener(command); }
  ~Counter() { event.RemoveListener(command); }
  void Run() {
    ++count;
    // An empty check is skipped, so tests may set it late or reset it to nullptr.
    if (check) check();
  }
  IEventProvider& event;
  int count = 0;
  std::function<void()> check;
  TCommand<Counter> command;
};

enum class EState { Idle, Pushed, Inactive };

TEST(Value, PlainValuesNotifyOnlyOnChangeAfterStoring) {
  TValue<double> value(1.5);
  Counter counter(value.GetValueChangedEvent());
  counter.check = [&] { EXPECT_EQ(2.5, value.GetValue()); };
  // Equal to the stored value, so nothing is raised.
  value.SetValue(1.5);
  EXPECT_EQ(0, counter.count);
  value.SetValue(2.5);
  EXPECT_EQ(1, counter.count);

  counter.check = nullptr;
  // NaN differs from everything including itself, so both calls count as changes and the total
  // goes from 1 to 3.
  value.SetValue(NAN);
  value.SetValue(NAN);
  EXPECT_EQ(3, counter.count);

  // A default-constructed flag is false, so setting false raises nothing.
  TValue<bool> flag;
  Counter flagCounter(flag.GetValueChangedEvent());
  flag.SetValue(false);
  flag.SetValue(true);
  EXPECT_EQ(1, flagCounter.count);

  TValue<EState> state(EState::Idle);
  // The same object used through its interface has to behave alike, including the read-only base
  // below.
  TIValue<EState>& asInterface = state;
  Counter stateCounter(asInterface.GetValueChangedEvent());
  asInterface.SetValue(EState::Idle);
  asInterface.SetValue(EState::Pushed);
  EXPECT_EQ(1, stateCounter.count);
  EXPECT_EQ(EState::Pushed, static_cast<const TIConstValue<EState>&>(state).GetValue());
}

TEST(Value, TextsAreCopiedAndComparedByContent) {
  TValue<const char*> text;
  EXPECT_EQ(nullptr, text.GetValue());
  Counter counter(text.GetValueChangedEvent());

  // Null and the empty text are different values: null to null is silent, while null to "" and
  // back notifies twice.
  text.SetValue(nullptr);
  EXPECT_EQ(0, counter.count);
  text.SetValue("");
  EXPECT_EQ(1, counter.count);
  text.SetValue(nullptr);
  EXPECT_EQ(2, counter.count);

  char buffer[] = "abc";
  text.SetValue(buffer);
  EXPECT_NE(buffer, text.GetValue());
  buffer[0] = 'X';
  EXPECT_STREQ("abc", text.GetValue());
  // A different address with the same characters is no change; the count stays at 3.
  text.SetValue(std::string("abc").c_str());
  EXPECT_EQ(3, counter.count);

  // The argument points into the buffer about to be replaced, so the new copy has to be made
  // before the old one is freed.
  text.SetValue(text.GetValue() + 1);  // a text inside the held copy
  EXPECT_STREQ("bc", text.GetValue());
  EXPECT_EQ(4, counter.count);
}

class IShape {
 public:
  virtual ~IShape() = default;
  virtual IShape* Clone() const = 0;
  virtual int Size() const = 0;
};

// The virtual base rules out a static_cast from IShape down to CShape, so code that holds shapes
// has to work through the interface alone.
class CShape : public virtual IShape {
 public:
  static int alive;
  explicit CShape(int size) : m_size(size) { ++alive; }
  // Clones have to be counted as well, or alive would fall below zero when they die.
  CShape(const CShape& other) : IShape(), m_size(other.m_size) { ++alive; }
  ~CShape() override { --alive; }
  IShape* Clone() const override { return new CShape(*this); }
  int Size() const override { return m_size; }

 private:
  int m_size;
};
int CShape::alive = 0;

// Objects are not compared: setting the same shape twice makes a new clone and notifies each time.
TEST(Value, ObjectsAreClonedAndEverySetNotifies) {
  {
    CShape shape(3);
    TValue<const IShape&> value(shape);
    EXPECT_NE(&shape, &value.GetValue());
    Counter counter(value.GetValueChangedEvent());

    const IShape* before = &value.GetValue();
    value.SetValue(shape);
    const IShape* after = &value.GetValue();
    value.SetValue(shape);
    EXPECT_EQ(2, counter.count);
    // The addresses are sure to differ only if the new clone is made while the old one still
    // exists.
    EXPECT_NE(before, after);
    EXPECT_NE(&shape, after);
    EXPECT_EQ(2, CShape::alive);  // the original and one held clone

    // The source is the very clone being replaced, so it must be cloned before it is deleted.
    value.SetValue(value.GetValue());  // from the held clone itself
    EXPECT_EQ(3, value.GetValue().Size());
  }
  EXPECT_EQ(0, CShape::alive);
}

// A provider of our own, to show that the embedded provider is a parameter.
struct CountingProvider : CEventProvider {
  void Notify() override {
    ++notified;
    CEventProvider::Notify();
  }
  int notified = 0;
};

TEST(Value, EmbeddedProviderIsChosenByTheValue) {
  TValue<int, CountingProvider> value(0);
  value.SetValue(1);
  // An unchanged value does not even reach the provider, so its count stays at 1.
  value.SetValue(1);
  EXPECT_EQ(1, value.GetEventProvider().notified);

  // Disabling the provider silences the event but not the value: 2 is stored without any listener
  // being called.
  value.GetEventProvider().SetEnabled(false);
  Counter counter(value.GetValueChangedEvent());
  value.SetValue(2);
  EXPECT_EQ(2, value.GetValue());
  EXPECT_EQ(0, counter.count);
}

TEST(Enable, NotifiesOnlyWhenTheFlagChanges) {
  CEnable enable(false);
  Counter counter(enable.GetEnabledChangedEvent());
  enable.SetEnabled(false);
  EXPECT_EQ(0, counter.count);
  // The flag must already read true while the listener runs.
  counter.check = [&] { EXPECT_TRUE(enable.IsEnabled()); };
  enable.SetEnabled(true);
  EXPECT_EQ(1, counter.count);
  EXPECT_TRUE(CEnable().IsEnabled());
}

TEST(Dirty, StartsCleanAndFollowsSetAndClear) {
  CDirty dirty;
  EXPECT_FALSE(dirty.IsDirty());
  dirty.SetDirty();
  // Marking twice is no different from marking once: a single ClearDirty undoes both.
  dirty.SetDirty();
  EXPECT_TRUE(dirty.IsDirty());
  dirty.ClearDirty();
  EXPECT_FALSE(dirty.IsDirty());
}

TEST(Capture, EachTransitionFiresItsEventOnce) {
  CCapture capture;
  Counter captured(capture.GetCapturedEvent());
  Counter released(capture.GetReleasedEvent());

  // Releasing what was not captured raises nothing.
  capture.Release();
  EXPECT_EQ(0, released.count);

  captured.check = [&] { EXPECT_TRUE(capture.IsCaptured()); };
  capture.Capture();
  // Captures do not nest: the second call is silent, and one Release is enough to end the capture.
  capture.Capture();
  EXPECT_EQ(1, captured.count);

  released.check = [&] { EXPECT_FALSE(capture.IsCaptured()); };
  capture.Release();
  capture.Release();
  EXPECT_EQ(1, released.count);
}

}  // namespace
