/*
 * Pins down how a parameter description behaves together with the formatter and position mapper it
 * holds. The tests cover the defaults chosen from the type, the conversion between values and
 * positions, which setters notify, and who owns the formatter and mapper after a copy or
 * replacement. Types 0 and 3 act as two-state, 1 as integer, and 2 as real. A description always
 * has a built-in linear mapper that follows its type and range, even while another mapper is
 * installed.
 */
#include "dsp/valuetext/LinearPositionMapper.h"
#include "dsp/valuetext/LogPositionMapper.h"
#include "dsp/descriptions/ParamInfo.h"
#include "tests/dsp/support/ChangeCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace Pollux::DataModel::Objects;
using Tests::CChangeCounter;

namespace {

// The cast is unchecked, so this may be used only on descriptions whose formatter is a
// CParamValueToText, as the default one is.
const char* FormatOf(const CParamInfo& info) {
  return static_cast<const CParamValueToText*>(info.GetValueToText())->GetFormat();
}

// A formatter that reports its destruction.
class CTrackedFormatter : public CParamValueToText {
 public:
  explicit CTrackedFormatter(int* deleted) : CParamValueToText("%.1f", false, "{value}"), m_deleted(deleted) {}
  ~CTrackedFormatter() override { ++*m_deleted; }

 private:
  // Not owned; the counter must outlive the formatter, whose destructor writes to it.
  int* m_deleted;
};

}  // namespace

TEST(ParamInfo, DefaultFormatFollowsTheType) {
  const struct {
    int type;
    // Types outside 0 to 3, here -1 and 7, get the same two decimals as type 2.
    const char* format;
  } cases[] = {{0, "%.0f"}, {1, "%.0f"}, {2, "%.2f"}, {3, "%.0f"}, {-1, "%.2f"}, {7, "%.2f"}};
  for (const auto& c : cases) {
    CParamInfo info(c.type, 0, 1, 0, "p", nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(FormatOf(info), c.format) << c.type;
    EXPECT_STREQ(static_cast<const CParamValueToText*>(info.GetValueToText())->GetTextTemplate(), "{value}");
  }

  CParamInfo viewMode(1, 0, 2, 0, "View Mode", nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(viewMode.GetUnit(), nullptr);
  EXPECT_EQ(viewMode.GetDescription(), nullptr);
  EXPECT_STREQ(viewMode.GetName(), "View Mode");
  // Passing no mapper makes the built-in one serve.
  EXPECT_EQ(viewMode.GetPositionMapper(), &viewMode.GetBuiltInPositionMapper());

  // A default-constructed description has empty texts, unlike the one above, where null unit and
  // description stay null.
  CParamInfo blank;
  EXPECT_EQ(blank.GetType(), 2);
  EXPECT_STREQ(blank.GetName(), "");
  EXPECT_STREQ(blank.GetUnit(), "");
  EXPECT_STREQ(blank.GetDescription(), "");
  EXPECT_STREQ(FormatOf(blank), "%.2f");
}

TEST(PositionMappers, ConstrainMapAndInvert) {
  const CLinearPositionMapper boolean(0, 0, 1);
  // The exact midpoint belongs to the lower state; only a position above it gives the maximum.
  EXPECT_EQ(boolean.PositionToValue(0.5), 0);
  EXPECT_EQ(boolean.PositionToValue(0.51), 1);
  EXPECT_EQ(boolean.ValueToPosition(0.7), 1);
  EXPECT_EQ(CLinearPositionMapper(3, 0, 1).ValueToPosition(0.7), 1);

  const CLinearPositionMapper integer(1, -10, 10);
  // Halves round away from zero: -2.5 comes back as -3, and 2.5 as 3.
  EXPECT_EQ(integer.PositionToValue(integer.ValueToPosition(-2.5)), -3);
  EXPECT_EQ(integer.PositionToValue(integer.ValueToPosition(2.5)), 3);
  EXPECT_EQ(integer.PositionToValue(0.5), 0);

  // With min equal to max there is no range to divide by: the value at min gives position 0 and a
  // value above it gives 1.
  const CLinearPositionMapper empty(2, 5, 5);
  EXPECT_EQ(empty.ValueToPosition(5), 0);
  EXPECT_EQ(empty.ValueToPosition(6), 1);

  const CLinearPositionMapper real(2, 0, 10);
  EXPECT_EQ(real.ValueToPosition(20), 2);  // nothing is clamped
  EXPECT_EQ(real.PositionToValue(-0.5), -5);

  const CLogPositionMapper frequency(2, 20, 20000);
  EXPECT_NEAR(frequency.ValueToPosition(20), 0, 1e-12);
  EXPECT_NEAR(frequency.ValueToPosition(20000), 1, 1e-12);
  // The middle of a logarithmic range is the geometric mean: the square root of 20 * 20000 is
  // about 632.456.
  EXPECT_NEAR(frequency.PositionToValue(0.5), 632.456, 1e-3);
  EXPECT_NEAR(frequency.ValueToPosition(frequency.PositionToValue(0.3)), 0.3, 1e-12);

  // A minimum of 0 has no logarithm, so the mapper falls back to two positions: the maximum gives
  // 1, and 5, inside the range, gives 0.
  const CLogPositionMapper fromZero(2, 0, 10);
  EXPECT_EQ(fromZero.ValueToPosition(10), 1);
  EXPECT_EQ(fromZero.ValueToPosition(5), 0);

  std::unique_ptr<IParamPositionMapper> clone(frequency.Clone());
  EXPECT_NEAR(clone->PositionToValue(0.5), 632.456, 1e-3);
}

TEST(ConstrainValueForType, RoundsHalvesAwayFromZeroAndSnapsTwoStates) {
  EXPECT_EQ(ConstrainValueForType(2.5, 0, 10, 1), 3);
  EXPECT_EQ(ConstrainValueForType(-2.5, 0, 10, 1), -3);
  EXPECT_EQ(ConstrainValueForType(-2.4, 0, 10, 1), -2);
  EXPECT_EQ(ConstrainValueForType(42, 0, 10, 1), 42);  // not clamped
  EXPECT_EQ(ConstrainValueForType(5, 0, 10, 0), 0);    // the midpoint gives min
  EXPECT_EQ(ConstrainValueForType(5.01, 0, 10, 3), 10);
  // An unknown type leaves the value as it is.
  EXPECT_EQ(ConstrainValueForType(2.345, 0, 10, 9), 2.345);
}

TEST(ParamInfo, SettersNotifyAsTheirKindSays) {
  CParamInfo info(2, 0, 10, 5, "Delay", "ms", "delay time", nullptr, nullptr);
  CChangeCounter changes(info.GetChangedEventProvider());

  // Numeric setters given the value already held stay silent.
  info.SetMin(0);
  info.SetMax(10);
  info.SetDefault(5);
  info.SetType(2);
  EXPECT_EQ(changes.Count(), 0);

  info.SetName("Delay");  // texts notify even when unchanged
  info.SetUnit("ms");
  info.SetDescription(nullptr);
  EXPECT_EQ(changes.Count(), 3);
  EXPECT_EQ(info.GetDescription(), nullptr);

  // NaN never equals itself, so setting it twice counts as two changes and takes the count from 3
  // to 5.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  info.SetMax(nan);
  info.SetMax(nan);
  EXPECT_EQ(changes.Count(), 5);
}

TEST(ParamInfo, BuiltInMapperFollowsTypeAndRange) {
  CParamInfo info(2, 0, 10, 0, "p", nullptr, nullptr, nullptr, nullptr);
  info.SetMax(20);
  EXPECT_EQ(info.GetPositionMapper()->ValueToPosition(10), 0.5);
  info.SetMin(10);
  EXPECT_EQ(info.GetPositionMapper()->ValueToPosition(15), 0.5);
  info.SetType(1);
  // The range is now 10 to 20, so 0.26 gives 12.6, which the integer type rounds to 13.
  EXPECT_EQ(info.GetPositionMapper()->PositionToValue(0.26), 13);

  // An installed mapper serves instead, while the built-in one keeps
  // following the description.
  info.SetPositionMapper(new CLogPositionMapper(2, 10, 1000), true);
  // The installed mapper keeps its own range of 10 to 1000, whose geometric mean is 100.
  EXPECT_NEAR(info.GetPositionMapper()->PositionToValue(0.5), 100, 1e-9);
  info.SetMax(30);
  EXPECT_EQ(info.GetBuiltInPositionMapper().GetMax(), 30);
}

TEST(ParamInfo, CopiesOwnClonesOfFormatterAndMapper) {
  CParamInfo source(2, 0, 10, 1, "Gain", "dB", "gain", nullptr, nullptr);
  CParamInfo copy(source);
  EXPECT_NE(copy.GetValueToText(), source.GetValueToText());
  // The source uses its built-in mapper, yet the copy gets a separate clone of it as an installed
  // mapper.
  EXPECT_NE(copy.GetPositionMapper(), &copy.GetBuiltInPositionMapper());
  EXPECT_STREQ(copy.GetUnit(), "dB");
  EXPECT_EQ(copy.GetDefault(), 1);

  // The copy holds a cloned linear mapper: its own range changes reach the
  // built-in mapper but not the clone.
  copy.SetMax(20);
  EXPECT_EQ(copy.GetMax(), 20);
  EXPECT_EQ(copy.GetBuiltInPositionMapper().GetMax(), 20);
  // The clone still spans 0 to 10, so 10 sits at position 1, not at the 0.5 that the new range
  // would give.
  EXPECT_EQ(copy.GetPositionMapper()->ValueToPosition(10), 1);
  EXPECT_EQ(source.GetMax(), 10);
}

TEST(ParamInfo, CopyFromTakesEverythingAndNotifiesOnce) {
  CParamInfo source(1, -5, 5, 2, "Mode", nullptr, "mode", nullptr, new CLogPositionMapper(2, 1, 100));
  CParamInfo target;
  CChangeCounter changes(target.GetChangedEventProvider());

  target.CopyFrom(source);
  // All fields arrive under a single notification, not one per field.
  EXPECT_EQ(changes.Count(), 1);
  EXPECT_EQ(target.GetType(), 1);
  EXPECT_EQ(target.GetMin(), -5);
  EXPECT_EQ(target.GetMax(), 5);
  EXPECT_EQ(target.GetDefault(), 2);
  EXPECT_STREQ(target.GetName(), "Mode");
  EXPECT_EQ(target.GetUnit(), nullptr);
  // The source was given no formatter, so what is copied is its default for type 1.
  EXPECT_STREQ(FormatOf(target), "%.0f");
  EXPECT_NE(target.GetPositionMapper(), source.GetPositionMapper());
  EXPECT_NEAR(target.GetPositionMapper()->PositionToValue(0.5), 10, 1e-9);
  EXPECT_EQ(target.GetBuiltInPositionMapper().GetMin(), -5);

  // Assignment and copying from itself keep a usable description.
  target = source;
  // Copying from itself must not destroy the formatter and mapper before they have been cloned.
  target.CopyFrom(target);
  EXPECT_STREQ(target.GetName(), "Mode");
  EXPECT_NEAR(target.GetPositionMapper()->PositionToValue(0.5), 10, 1e-9);
}

TEST(ParamInfo, FormatterOwnershipFollowsTheFlag) {
  int deleted = 0;
  // Lives on the stack, so a description may only borrow it; an attempt to delete it would be an
  // error.
  CTrackedFormatter shared(&deleted);
  {
    CParamInfo info;
    CChangeCounter changes(info.GetChangedEventProvider());
    info.SetValueToText(&shared, false);
    // Setting the same pointer again still notifies, hence the count of 2.
    info.SetValueToText(&shared, false);
    EXPECT_EQ(changes.Count(), 2);
    EXPECT_EQ(info.GetValueToText(), &shared);
    info.SetValueToText(new CTrackedFormatter(&deleted), true);
    EXPECT_EQ(deleted, 0);  // the borrowed one stays
    info.SetValueToText(new CTrackedFormatter(&deleted), true);
    EXPECT_EQ(deleted, 1);  // the owned one went
  }
  // The description's destructor deletes the second owned formatter; the borrowed one is still
  // alive and adds nothing.
  EXPECT_EQ(deleted, 2);
}
