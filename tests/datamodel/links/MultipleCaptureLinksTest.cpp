/*
 * Exercises links that fold several capture objects into one value and write it to a list of
 * targets, for parameters, curves and strings. The first tests call the plain combining functions
 * directly on arrays. The others build a link, add sources and targets, and enable it, which
 * triggers a first refresh; later source changes, gestures and settings are then checked on the
 * targets. The same object may be both source and target, so several tests pin down that a link
 * does not feed its own output back into itself.
 */
#include <memory>
#include <vector>

#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/capture/CaptureString.h"
#include "datamodel/links/MultipleCaptureLinks.h"
#include "math/functions/FunctionsOperation.h"
#include "math/functions/LibraryFunction.h"
#include "tests/datamodel/support/ParamFixtures.h"
#include "tests/support/CaptureEventLog.h"

#include <gtest/gtest.h>

namespace {

using namespace Pollux;
using namespace Pollux::DataModel::Objects;
using Testing::CCaptureEventLog;
using Testing::MakeParam;

// One row of the table: the word to look up, the inputs, and the expected result. The word doubles
// as the failure label.
struct MuxCase {
  const char* word;
  std::vector<double> values;
  double expected;
};

class MuxFunctions : public testing::TestWithParam<MuxCase> {};

TEST_P(MuxFunctions, CombineValuesInListOrder) {
  const MuxCase& c = GetParam();
  MuxFunction function = FindMuxFunction(c.word);
  // An assertion rather than an expectation, because the next line calls through the pointer and a
  // null one would crash the run.
  ASSERT_NE(function, nullptr) << c.word;
  EXPECT_DOUBLE_EQ(function(c.values.data(), static_cast<int>(c.values.size())), c.expected) << c.word;
}

// The comparison words yield 1 or 0 for the list as a whole. For "<", {0.1, 0.2, 0.2} gives 0
// because the equal last pair breaks the strict order, while "<=" accepts it. A single value has
// no pair that could fail, so "<" on {0.7} gives 1. The words with a minus negate the finished
// result: "-max" of {0.2, 0.8} is -0.8, not the maximum of the negated values. Empty lists give 0
// for "max" and "mean".
INSTANTIATE_TEST_SUITE_P(Words, MuxFunctions,
                         testing::Values(MuxCase{"max", {0.2, 0.8, 0.5}, 0.8}, MuxCase{"min", {0.2, 0.8, -0.5}, -0.5},
                                         MuxCase{"mean", {0.2, 0.8, 0.5}, 0.5}, MuxCase{"-max", {0.2, 0.8}, -0.8},
                                         MuxCase{"-min", {0.2, 0.8}, -0.2}, MuxCase{"-mean", {0.2, 0.8}, -0.5},
                                         MuxCase{"max", {}, 0}, MuxCase{"mean", {}, 0},
                                         MuxCase{"<", {0.1, 0.2, 0.2}, 0}, MuxCase{"<=", {0.1, 0.2, 0.2}, 1},
                                         MuxCase{">", {0.3, 0.2, 0.1}, 1}, MuxCase{">", {0.3, 0.3}, 0},
                                         MuxCase{">=", {0.3, 0.3, 0.1}, 1}, MuxCase{">=", {0.3, 0.4}, 0},
                                         MuxCase{"=", {0.3, 0.3}, 1}, MuxCase{"=", {0.3, 0.4}, 0},
                                         MuxCase{"<", {0.7}, 1}));

// The lookup is case-sensitive and accepts a null word, answering null for each of these instead
// of falling back to a default function.
TEST(MuxFunctions, UnknownWordsHaveNoFunction) {
  EXPECT_EQ(FindMuxFunction("average"), nullptr);
  EXPECT_EQ(FindMuxFunction("MAX"), nullptr);
  EXPECT_EQ(FindMuxFunction(nullptr), nullptr);
}

TEST(MultipleParamLink, NeverWritesBackIntoTheChangedObject) {
  auto a = MakeParam(0, 1, 0.1), b = MakeParam(0, 1, 0.5), c = MakeParam(0, 1, 0.2);
  CMultipleCaptureParamLink link;
  link.SetMuxFunction(&MuxMax);
  // All three parameters are source and target at once, which makes a fully coupled group: the
  // maximum of 0.1, 0.5 and 0.2 lifts them to 0.5 on the first refresh.
  for (auto* p : {a.get(), b.get(), c.get()}) {
    link.AddSource(p);
    link.AddTarget(p);
  }
  link.SetEnabled(true);  // a full refresh writes every target
  EXPECT_EQ(a->GetValue(), 0.5);
  EXPECT_EQ(c->GetValue(), 0.5);

  // The log is attached after the refresh, so it counts just what follows. The single change
  // expected below is the one SetValue(0.8) raises itself; the link must add none to the object
  // that started the update.
  CCaptureEventLog aLog(*a);
  a->SetValue(0.8);
  EXPECT_EQ(b->GetValue(), 0.8);
  EXPECT_EQ(c->GetValue(), 0.8);
  EXPECT_EQ(a->GetValue(), 0.8);
  EXPECT_EQ(aLog.Changed(), 1);
}

TEST(MultipleParamLink, NormalizedMeanSpreadsOverEachTargetsRange) {
  auto a = MakeParam(0, 10, 5), b = MakeParam(-1, 1, 1);
  auto t1 = MakeParam(0, 100, 0), t2 = MakeParam(10, 20, 10);
  CMultipleCaptureParamLink link;
  link.SetMuxFunction(&MuxMean);
  link.SetNormalized(true);
  link.AddSource(a.get());
  link.AddSource(b.get());
  link.AddTarget(t1.get());
  link.AddTarget(t2.get());
  link.SetEnabled(true);
  EXPECT_DOUBLE_EQ(t1->GetValue(), 75);  // mean of 0.5 and 1
  EXPECT_DOUBLE_EQ(t2->GetValue(), 17.5);
  // Reversing mirrors the normalized result, 1 - 0.75 = 0.25, hence 25 in 0..100. The setter
  // refreshes the targets by itself; no source has to change.
  link.SetReverse(true);
  EXPECT_DOUBLE_EQ(t1->GetValue(), 25);
}

// The lower trigger bound is 0.5 and has two roles. On a refresh it is compared with the target's
// value, so 0.2 is overwritten and 0.7 stays. On a source change it is compared with the source's
// value.
TEST(MultipleParamLink, TriggerWindowFiltersChangesAndRefreshes) {
  auto source = MakeParam(0, 1, 0.9);
  auto low = MakeParam(0, 1, 0.2), high = MakeParam(0, 1, 0.7);
  CMultipleCaptureParamLink link;
  link.SetMuxFunction(&MuxMean);
  link.EnableTriggerMin(true);
  link.SetTriggerMin(0.5);
  link.AddSource(source.get());
  link.AddTarget(low.get());
  link.AddTarget(high.get());
  link.SetEnabled(true);  // only the target below the window is written
  EXPECT_EQ(low->GetValue(), 0.9);
  EXPECT_EQ(high->GetValue(), 0.7);

  source->SetValue(0.3);  // the source leaves the window: nothing
  EXPECT_EQ(low->GetValue(), 0.9);
  // 0.6 lies inside the window, so this change goes to both targets, including the one at 0.7 that
  // the refresh had left alone.
  source->SetValue(0.6);
  EXPECT_EQ(low->GetValue(), 0.6);
  EXPECT_EQ(high->GetValue(), 0.6);
}

TEST(MultipleParamLink, SpreadsGesturesToTheOtherTargets) {
  auto a = MakeParam(0, 1, 0), b = MakeParam(0, 1, 0), c = MakeParam(0, 1, 0);
  CMultipleCaptureParamLink link;
  for (auto* p : {a.get(), b.get(), c.get()}) {
    link.AddSource(p);
    link.AddTarget(p);
  }
  link.SetEnabled(true);
  CCaptureEventLog aLog(*a), bLog(*b), cLog(*c);
  // Capturing one member grabs the others exactly once. The count of 1 on the initiator shows that
  // the gesture does not come back to it through the targets.
  a->Capture();
  EXPECT_TRUE(b->IsCaptured());
  EXPECT_TRUE(c->IsCaptured());
  EXPECT_EQ(aLog.Captured(), 1);
  EXPECT_EQ(bLog.Captured(), 1);
  a->Release();
  EXPECT_FALSE(b->IsCaptured());
  EXPECT_FALSE(c->IsCaptured());
  EXPECT_EQ(bLog.Released(), 1);
  EXPECT_EQ(cLog.Released(), 1);
}

// A target grabbed by the link must not stay grabbed once the link stops following its source,
// whether through disabling or disconnecting.
TEST(MultipleParamLink, EndsASpreadGestureWhenDisabledOrDisconnected) {
  auto source = MakeParam(0, 1, 0), target = MakeParam(0, 1, 0);
  CMultipleCaptureParamLink link;
  link.AddSource(source.get());
  link.AddTarget(target.get());
  link.SetEnabled(true);
  source->Capture();
  link.SetEnabled(false);
  EXPECT_FALSE(target->IsCaptured());
  // Enabling looks at the current capture state of the sources, since the event that began this
  // gesture has already passed.
  link.SetEnabled(true);  // the source is still grabbed
  EXPECT_TRUE(target->IsCaptured());
  link.Pause(true);
  link.Disconnect();  // also while paused
  EXPECT_FALSE(target->IsCaptured());
  EXPECT_EQ(link.GetSourceCount(), 0);
  EXPECT_EQ(link.GetTargetCount(), 0);
}

TEST(MultipleParamLink, PausedIgnoresSourcesAndResumingRefreshes) {
  auto source = MakeParam(0, 1, 0.3), target = MakeParam(0, 1, 0);
  CMultipleCaptureParamLink link;
  link.AddSource(source.get());
  link.AddTarget(target.get());
  link.SetEnabled(true);
  // Changes made during the pause are not forwarded, so the target keeps the 0.3 from enabling.
  // Resuming reads the source afresh and catches up to 0.6.
  link.Pause(true);
  source->SetValue(0.6);
  EXPECT_EQ(target->GetValue(), 0.3);
  link.Pause(false);
  EXPECT_EQ(target->GetValue(), 0.6);
}

TEST(MultipleCurveLink, CombinesSourceCurvesWithItsOperation) {
  struct Case {
    const char* label;
    std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> operation;
    double expected;  // at x = 3: f = x * x = 9, g = x = 3
  };
  std::vector<Case> cases;
  // A null operation leaves the link's own default in place, which adds the curves: 9 + 3 = 12.
  // The others give 9 - 3 = 6, 9 * 3 = 27 and 9 / 3 = 3, so the difference and division rows also
  // fix the order of the sources.
  cases.push_back({"default sum", nullptr, 12});
  cases.push_back(
      {"difference", std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>>(new Math::CFunctionsDifference), 6});
  cases.push_back(
      {"product", std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>>(new Math::CFunctionsProduct), 27});
  cases.push_back(
      {"division", std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>>(new Math::CFunctionsDivision), 3});
  for (Case& c : cases) {
    CCaptureCurve f, g, target;
    f.SetValue(Math::TFunction<&Math::FunctionsLibrary::Square>());
    // Declared after the curves, the link is destroyed before them, while the pointers it was
    // given still refer to live objects.
    CMultipleCaptureCurveLink link;
    if (c.operation) link.SetOperation(*c.operation);
    link.AddSource(&f);
    link.AddSource(&g);
    link.AddTarget(&target);
    link.SetEnabled(true);
    EXPECT_DOUBLE_EQ(target.GetValue().Evaluate(3), c.expected) << c.label;
    EXPECT_EQ(link.GetOperation().GetCount(), 0) << c.label;  // the copies are gone after the update
  }
}

TEST(MultipleStringLink, JoinsTextsWithTheSeparator) {
  CCaptureString a, b, c, target;
  a.SetValue("a");
  b.SetValue("b");
  c.SetValue("c");
  CMultipleCaptureStringLink link;
  link.SetSeparator(", ");
  link.AddSource(&a);
  link.AddTarget(&target);
  link.SetEnabled(true);
  EXPECT_STREQ(target.GetValue(), "a");
  // Sources added to an enabled link take effect at once, in the order they were added; no further
  // SetEnabled is needed.
  link.AddSource(&b);
  link.AddSource(&c);
  EXPECT_STREQ(target.GetValue(), "a, b, c");

  // A target that is also a source takes the joined text, once.
  CMultipleCaptureStringLink loop;
  loop.AddSource(&a);
  loop.AddSource(&target);
  loop.AddTarget(&target);
  // The inputs are "a" and the target's current "a, b, c", giving "aa, b, c". If writing the
  // target triggered another update, a further "a" would be put in front.
  loop.SetEnabled(true);
  EXPECT_STREQ(target.GetValue(), "aa, b, c");
}

}  // namespace
