/*
 * Checks a font description as a set of values that reports its changes, and the equality and hash
 * that let a cache use it as a key. ChangeCounter listens on one description, and the tests
 * compare its count after batches of setter calls. The setter and equality tests run tables of
 * lambdas with one attribute each, so a new attribute needs a row in them to be covered. Equality
 * and hash are called directly, without a cache.
 */
#include "graphics/text/FontDescription.h"

#include "core/events/CallCommand.h"
#include "tests/graphics/text/support/FontTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using Pollux::Graphics::CFontDescription;
using Pollux::Graphics::CFontDescriptionEqual;
using Pollux::Graphics::CFontDescriptionHash;
using FontTest::Described;

namespace {

// Counts a description's change events.
class ChangeCounter {
 public:
  // The lambda holds this counter's address, so a counter must stay where it was built.
  explicit ChangeCounter(CFontDescription& description)
      : m_description(description), m_command([this] { ++count; }) {
    description.GetChangeEvent().AddListener(m_command);
  }
  // Takes off the same command object that was added. The description must outlive its counter, so
  // the tests declare it first and locals go in reverse order.
  ~ChangeCounter() { m_description.GetChangeEvent().RemoveListener(m_command); }

  // Events raised before the counter was attached are not in it, so a test can set up a
  // description first.
  int count = 0;

 private:
  CFontDescription& m_description;
  Pollux::Core::TCallCommand<std::function<void()>> m_command;
};

}  // namespace

TEST(FontDescription, DefaultsAndCopies) {
  CFontDescription description;
  EXPECT_STREQ(description.GetFaceName(), "");
  EXPECT_EQ(description.GetWidth(), 0);
  EXPECT_EQ(description.GetHeight(), 0);
  EXPECT_EQ(description.GetQuality(), 1);
  EXPECT_EQ(description.GetWeight(), 400);
  EXPECT_FALSE(description.GetItalic() || description.GetUnderline() || description.GetStrikeOut());
  EXPECT_EQ(description.GetAngle(), 0.0f);

  description.SetFaceName("Tahoma");
  description.SetItalic(true);
  description.SetAngle(12.5f);
  ChangeCounter original(description);
  CFontDescription copy(description);  // values, not listeners
  EXPECT_TRUE(CFontDescriptionEqual()(copy, description));
  // Had the copy taken over the listeners, this change would raise the original's count to 1.
  copy.SetHeight(-9);
  EXPECT_EQ(original.count, 0);
  // The height is now -9, so the second copy is compared with values that differ from the first
  // description's.
  const Pollux::Graphics::IFontDescription& asInterface = copy;
  CFontDescription fromInterface(asInterface);
  EXPECT_TRUE(CFontDescriptionEqual()(fromInterface, copy));
}

TEST(FontDescription, SettersRaiseTheChangeEventOnlyForANewValue) {
  CFontDescription description;
  ChangeCounter changes(description);
  // Each row sets the value a new description already has. A null face name counts as the empty
  // one.
  const std::function<void(CFontDescription&)> sameValue[] = {
      [](CFontDescription& d) { d.SetFaceName(""); },      [](CFontDescription& d) { d.SetFaceName(nullptr); },
      [](CFontDescription& d) { d.SetWidth(0); },          [](CFontDescription& d) { d.SetHeight(0); },
      [](CFontDescription& d) { d.SetQuality(1); },        [](CFontDescription& d) { d.SetWeight(400); },
      [](CFontDescription& d) { d.SetItalic(false); },     [](CFontDescription& d) { d.SetUnderline(false); },
      [](CFontDescription& d) { d.SetStrikeOut(false); },  [](CFontDescription& d) { d.SetAngle(0.0f); },
  };
  for (const auto& set : sameValue) set(description);
  EXPECT_EQ(changes.count, 0);
  // Nine attributes, each moved off its default once, so nine events.
  const std::function<void(CFontDescription&)> newValue[] = {
      [](CFontDescription& d) { d.SetFaceName("Arial"); }, [](CFontDescription& d) { d.SetWidth(5); },
      [](CFontDescription& d) { d.SetHeight(-12); },       [](CFontDescription& d) { d.SetQuality(3); },
      [](CFontDescription& d) { d.SetWeight(700); },       [](CFontDescription& d) { d.SetItalic(true); },
      [](CFontDescription& d) { d.SetUnderline(true); },   [](CFontDescription& d) { d.SetStrikeOut(true); },
      [](CFontDescription& d) { d.SetAngle(90.0f); },
  };
  for (const auto& set : newValue) set(description);
  EXPECT_EQ(changes.count, 9);
  // The temporary holds the same letters at another address; comparing pointers would raise a
  // tenth event.
  description.SetFaceName(std::string("Arial").c_str());  // compared as text
  EXPECT_EQ(changes.count, 9);
  // A NaN angle never equals the stored one.
  description.SetAngle(std::numeric_limits<float>::quiet_NaN());
  description.SetAngle(std::numeric_limits<float>::quiet_NaN());
  // The second call counts as well, although a NaN is already stored: 9 + 2 = 11.
  EXPECT_EQ(changes.count, 11);
}

TEST(FontDescription, AssignCopiesEveryAttributeWithOneEvent) {
  CFontDescription target, source = Described("Verdana", 14);
  source.SetWidth(3);
  source.SetQuality(2);
  source.SetWeight(600);
  source.SetUnderline(true);
  source.SetStrikeOut(true);
  source.SetAngle(-30.0f);
  ChangeCounter changes(target);
  // Width, quality, weight and more differ here, yet listeners hear one event for the whole
  // assignment, not one for each attribute.
  target.Assign(source);
  EXPECT_EQ(changes.count, 1);
  EXPECT_TRUE(CFontDescriptionEqual()(target, source));
  target.Assign(static_cast<const Pollux::Graphics::IFontDescription&>(source));  // equal: nothing happens
  EXPECT_EQ(changes.count, 1);
  // The target differs from the defaults, so the reset is a change of its own: 1 + 1 = 2.
  target.Reset();
  EXPECT_EQ(changes.count, 2);
  EXPECT_TRUE(CFontDescriptionEqual()(target, CFontDescription()));
}

TEST(FontDescription, EqualityAndHashForTheCache) {
  const CFontDescriptionEqual equal;
  const CFontDescriptionHash hash;
  const CFontDescription base = Described("Segoe UI", -12);
  EXPECT_TRUE(equal(base, Described("Segoe UI", -12)));
  EXPECT_FALSE(equal(base, Described("segoe ui", -12)));  // case matters
  const std::function<void(CFontDescription&)> changes[] = {
      [](CFontDescription& d) { d.SetWidth(1); },      [](CFontDescription& d) { d.SetHeight(-13); },
      [](CFontDescription& d) { d.SetQuality(0); },    [](CFontDescription& d) { d.SetWeight(401); },
      [](CFontDescription& d) { d.SetItalic(true); },  [](CFontDescription& d) { d.SetUnderline(true); },
      [](CFontDescription& d) { d.SetStrikeOut(true); }, [](CFontDescription& d) { d.SetAngle(0.5f); },
  };
  for (const auto& change : changes) {
    // A fresh copy for each row keeps it to one difference; changes piling up would hide an
    // attribute that equality forgets.
    CFontDescription other(base);
    change(other);
    EXPECT_FALSE(equal(base, other));
    // All these descriptions meet in one hash bucket, so equality alone has to tell them apart.
    EXPECT_EQ(hash(other), hash(base));  // the face name alone makes the hash
  }
  CFontDescription negativeZero(base);
  // Minus zero equals zero as a float but has other bits, so a bytewise comparison of angles would
  // fail here.
  negativeZero.SetAngle(-0.0f);
  EXPECT_TRUE(equal(base, negativeZero));
  // Two NaN angles are one entry, so a font with one finds its entry again.
  CFontDescription nan1(base), nan2(base);
  nan1.SetAngle(std::nanf(""));
  nan2.SetAngle(std::nanf(""));
  // Unlike the setter, where a second NaN is a new value, equality takes two NaN angles as the
  // same.
  EXPECT_TRUE(equal(nan1, nan2));
  EXPECT_FALSE(equal(nan1, base));

  // h = 5 h + c over signed bytes, 32 bits.
  EXPECT_EQ(hash(Described("", 0)), 0u);
  // 5 * 65 + 98 = 423.
  EXPECT_EQ(hash(Described("Ab", 0)), 5u * 'A' + 'b');
  // The byte 0xE9 is -23 when signed, which wraps to 4294967273; read as unsigned it would give
  // 233.
  EXPECT_EQ(hash(Described("\xE9", 0)), static_cast<uint32_t>(-23));
  uint32_t expected = 0;
  // The name has 38 characters, more than a LOGFONT holds, and all of them count. The sum outgrows
  // 32 bits on the way and wraps, which is well defined for unsigned values.
  for (char c : std::string("Microsoft Sans Serif, a long face name")) expected = 5 * expected + uint32_t(int32_t(c));
  EXPECT_EQ(hash(Described("Microsoft Sans Serif, a long face name", 0)), expected);
}
