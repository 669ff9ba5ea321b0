/*
 * Checks the replacement of variable references, names enclosed in a marker character, in single
 * texts and in all the values of an attribute set. The return value tells whether anything was
 * replaced, and unknown names stay as written. A budget can limit each value and the running
 * total; once it refuses a text, it refuses further replacements until it is lifted.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/objects/NamedAttributes.h"
#include "skin/attributes/VariableSubstitution.h"

namespace Tests {
namespace {

using namespace Pollux::AppEngine;

TEST(VariableSubstitution, ReferencesAreReplacedOnce) {
  Pollux::Containers::CNamedAttributes variables;
  variables.SetAttribute("a", "1");
  variables.SetAttribute("b", "2");
  variables.SetAttribute("d", "$a$");
  // Replaced text is not scanned again, so "$d$" ends as "$a$". A used closing marker cannot open
  // another reference, as in "$a$b$", but the closing marker of an unknown name can, as in "50$
  // and $a$".
  const struct {
    const char* text;
    const char* expected;
    bool changed;
  } cases[] = {
      {"$a$", "1", true},     {"x$a$y$b$z", "x1y2z", true},
      {"$a$$b$", "12", true}, {"$a$b$", "1b$", true},
      {"$c$", "$c$", false},  {"50$ and $a$", "50$ and 1", true},
      {"$d$", "$a$", true},   {"no reference", "no reference", false},
      {"$$a$", "$1", true},   {"", "", false},
  };
  for (const auto& c : cases) {
    Pollux::Core::CCharString text(c.text);
    EXPECT_EQ(c.changed, SubstituteVariables(variables, text, '$')) << c.text;
    EXPECT_STREQ(c.expected, text.GetCString()) << c.text;
  }
}

TEST(VariableSubstitution, AttributeValuesAreRewrittenInPlace) {
  Pollux::Containers::CNamedAttributes variables;
  variables.SetAttribute("w", "40");
  Pollux::Containers::CNamedAttributes attributes;
  attributes.SetAttribute("width", "$w$px");
  attributes.SetAttribute("name", "plain");
  attributes.SetAttribute("other", "$unknown$");
  EXPECT_TRUE(SubstituteAttributeVariables(variables, attributes, '$'));
  EXPECT_STREQ("40px", attributes.GetAttribute("width"));
  EXPECT_STREQ("plain", attributes.GetAttribute("name"));
  EXPECT_STREQ("$unknown$", attributes.GetAttribute("other"));
  EXPECT_EQ(3, attributes.GetCount());
  // A second pass finds only the unknown reference, replaces nothing and returns false.
  EXPECT_FALSE(SubstituteAttributeVariables(variables, attributes, '$'));
}

TEST(VariableSubstitution, ABudgetBoundsEachValueAndAllTogether) {
  Pollux::Containers::CNamedAttributes variables;
  variables.SetAttribute("a", "12345");
  CSubstitutionBudget budget;
  // The first bound is 12 bytes for one value, the second 20 bytes for all values together.
  budget.SetBounds(12, 20);
  // Each call starts from a new text, and the prefix makes a refused or needless replacement
  // visible in the result.
  const auto substitute = [&](const char* written) {
    Pollux::Core::CCharString text(written);
    const bool replaced = SubstituteVariables(variables, text, '$', &budget);
    return std::string(replaced ? "" : "unchanged: ") + text.GetCString();
  };
  EXPECT_EQ("1234512345", substitute("$a$$a$"));
  EXPECT_EQ("unchanged: $a$$a$$a$", substitute("$a$$a$$a$"));  // 15 bytes for a value of at most 12
  EXPECT_TRUE(budget.IsExhausted());
  EXPECT_TRUE(budget.WasValueTooLong());
  // Five bytes would fit both bounds, but the earlier refusal still holds.
  EXPECT_EQ("unchanged: $a$", substitute("$a$"));  // until lifted

  budget.Lift();
  EXPECT_FALSE(budget.WasValueTooLong());
  // 10 bytes were written before and the refused value added none, so these 6 bring the total to
  // 16.
  EXPECT_EQ("x12345", substitute("x$a$"));                           // 16 bytes written in all
  EXPECT_EQ("unchanged: no reference", substitute("no reference"));  // costs nothing
  EXPECT_EQ("unchanged: $a$$a$", substitute("$a$$a$"));              // 26 bytes in all
  EXPECT_TRUE(budget.IsExhausted());
  // The value of 10 bytes was within its own bound of 12. The total caused the refusal, 16 + 10
  // against 20.
  EXPECT_FALSE(budget.WasValueTooLong());

  // Texts given back make room again once the refusal is lifted.
  budget.GiveBack(16);
  // The total is back at 0, yet giving bytes back does not end the refusal; only Lift does.
  EXPECT_EQ("unchanged: $a$", substitute("$a$"));
  budget.Lift();
  EXPECT_EQ("12345", substitute("$a$"));
  EXPECT_EQ(budget.GetWritten(), 5u);

  // The attribute whose value was refused is named.
  budget.Lift();
  Pollux::Containers::CNamedAttributes attributes;
  attributes.SetAttribute("long", "$a$$a$$a$");
  // With 5 bytes written, 15 more would just reach the total of 20, so it is the bound of 12 for
  // one value that refuses this text.
  EXPECT_FALSE(SubstituteAttributeVariables(variables, attributes, '$', &budget));
  EXPECT_EQ("long", budget.GetRefusedAttribute());
  EXPECT_STREQ("$a$$a$$a$", attributes.GetAttribute("long"));
}

}  // namespace
}  // namespace Tests
