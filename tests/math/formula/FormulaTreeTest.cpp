/*
 * Checks the tree built from a formula text, without evaluating it. Most grammar cases go through
 * Parse, which builds a tree and has Render turn it into a bracketed string, so a whole structure
 * is compared in one line. Other tests query the tree directly for leaf types and text, error
 * counts and the nesting limit. Validity here is purely grammatical: strings, dates and "%" all
 * give valid trees.
 */
#include <gtest/gtest.h>

#include <string>

#include "math/formula/FormulaTree.h"

using namespace Pollux::Math;

namespace {

// Returns null for literals, identifiers and whatever else is not listed, which tells Render to
// use the node's own text instead.
const char* NodeName(EFormulaNode type) {
  switch (type) {
    case eFormulaParam:
      return "PARAM";
    case eFormulaNegate:
      return "NEGATE";
    case eFormulaOr:
      return "OR";
    case eFormulaAnd:
      return "AND";
    case eFormulaEquals:
      return "EQUALS";
    case eFormulaNotEquals:
      return "NOTEQUALS";
    case eFormulaLth:
      return "LTH";
    case eFormulaLtEq:
      return "LTEQ";
    case eFormulaGt:
      return "GT";
    case eFormulaGtEq:
      return "GTEQ";
    case eFormulaPlus:
      return "PLUS";
    case eFormulaMinus:
      return "MINUS";
    case eFormulaMult:
      return "MULT";
    case eFormulaDiv:
      return "DIV";
    case eFormulaMod:
      return "MOD";
    case eFormulaPow:
      return "POW";
    case eFormulaNot:
      return "NOT";
    default:
      return nullptr;
  }
}

// Operators and PARAM/NEGATE/NOT by their type, literals and identifiers by
// their text; a node with children as "(root children...)". So "f()" is "f",
// "f" is "(PARAM f)".
std::string Render(const CFormulaNode& node) {
  const char* name = NodeName(node.GetType());
  std::string text = name != nullptr ? name : node.GetText();
  if (node.GetChildCount() == 0) return text;
  // For "2+3*4" the PLUS root appends " 2" and then " (MULT 3 4)". The recursion goes as deep as
  // the tree, so the tests with extreme nesting check only flags and counts and do not render.
  for (int i = 0; i < node.GetChildCount(); ++i) text += " " + Render(node.GetChild(i));
  return "(" + text + ")";
}

// The result is a string of its own because the tree ends with this call. Validity is checked
// first, since a refused text has only a null root.
std::string Parse(const char* text) {
  CFormulaTree tree(text);
  if (!tree.IsValid()) return "invalid";
  return Render(tree.GetRoot());
}

// The expected tree is in Render's notation, or "invalid" for a text that must be refused.
struct TreeCase {
  const char* text;
  const char* tree;
};

// The brackets show what binds tighter: "not a == b" compares (not a) with b, and "-2^2" raises
// -2. A unary operator cannot directly follow another, so "--2" is refused while "-(-2)" passes;
// in "2--1" the first minus is binary. Word operators match whole words only, which keeps "order"
// and "orx" identifiers.
TEST(FormulaTree, BuildsTreesWithPrecedenceAndLeftAssociativity) {
  const TreeCase cases[] = {
      {"2+3*4", "(PLUS 2 (MULT 3 4))"},
      {"2-3-4", "(MINUS (MINUS 2 3) 4)"},
      {"2^3^2", "(POW (POW 2 3) 2)"},
      {"-2^2", "(POW (NEGATE 2) 2)"},
      {"2^-1", "(POW 2 (NEGATE 1))"},
      {"2--1", "(MINUS 2 (NEGATE 1))"},
      {"-(-2)", "(NEGATE (NEGATE 2))"},
      {"x and y or z", "(OR (AND (PARAM x) (PARAM y)) (PARAM z))"},
      {"x || y && z", "(OR (PARAM x) (AND (PARAM y) (PARAM z)))"},
      {"1 < 2 == 1", "(EQUALS (LTH 1 2) 1)"},
      {"a <= b != c >= d", "(NOTEQUALS (LTEQ (PARAM a) (PARAM b)) (GTEQ (PARAM c) (PARAM d)))"},
      {"a > b", "(GT (PARAM a) (PARAM b))"},
      {"a * b / c % d", "(MOD (DIV (MULT (PARAM a) (PARAM b)) (PARAM c)) (PARAM d))"},
      {"a = b", "(EQUALS (PARAM a) (PARAM b))"},
      {"a == b", "(EQUALS (PARAM a) (PARAM b))"},
      {"a <> b", "(NOTEQUALS (PARAM a) (PARAM b))"},
      {"a != b", "(NOTEQUALS (PARAM a) (PARAM b))"},
      {"!a", "(NOT (PARAM a))"},
      {"not a", "(NOT (PARAM a))"},
      {"not a == b", "(EQUALS (NOT (PARAM a)) (PARAM b))"},
      {"(x)", "(PARAM x)"},
      {"((1 + 2)) * 3", "(MULT (PLUS 1 2) 3)"},
      {"f (x)", "(f (PARAM x))"},
      {"f()", "f"},
      {"f(1, 2, 3)", "(f 1 2 3)"},
      {"max(a, b) >= 1 and not muted", "(AND (GTEQ (max (PARAM a) (PARAM b)) 1) (NOT (PARAM muted)))"},
      {"sin(x)*gain + 0.5", "(PLUS (MULT (sin (PARAM x)) (PARAM gain)) 0.5)"},
      {"g(h(1), -x)", "(g (h 1) (NEGATE (PARAM x)))"},
      // Lexical rules seen through the tree.
      {"True", "(PARAM True)"},
      {"order + orx", "(PLUS (PARAM order) (PARAM orx))"},
      {"$a.b_1", "(PARAM $a.b_1)"},
      {"dsp.input1 * 2", "(MULT (PARAM dsp.input1) 2)"},
      {"1e5", "invalid"},    // the integer 1, then the identifier e5
      {"a<=>b", "invalid"},  // LTEQ then GT
      {"a===b", "invalid"},  // EQUALS twice
      {" \t\r\n\f1", "1"},
      {"2 + ?3", "(PLUS 2 3)"},  // the unreadable character is dropped
      // Syntax errors.
      {"x y", "invalid"},
      {"1 2", "invalid"},
      {"f(1,)", "invalid"},
      {"", "invalid"},
      {"  ", "invalid"},
      {"--2", "invalid"},
      {"not not x", "invalid"},
      {"1.2.3", "invalid"},
      {"1.", "invalid"},
      {"(1 + 2", "invalid"},
      {"1 + 2)", "invalid"},
      {"2 ? 3", "invalid"},
      {"or", "invalid"},
      {"\v1", "1"},
  };
  for (const TreeCase& c : cases) EXPECT_EQ(c.tree, Parse(c.text)) << "formula: " << c.text;
}

TEST(FormulaTree, LeavesKeepTheirTokenAndText) {
  struct LeafCase {
    const char* text;
    EFormulaNode type;
    const char* leaf;
  };
  const LeafCase cases[] = {
      {"42", eFormulaInteger, "42"},
      {".5", eFormulaFloat, ".5"},
      {"12.25", eFormulaFloat, "12.25"},
      {"true", eFormulaBoolean, "true"},
      {"false", eFormulaBoolean, "false"},
      {"'it\\'s'", eFormulaString, "'it\\'s'"},
      {"'a\\u00e9\\n\\\\ b'", eFormulaString, "'a\\u00e9\\n\\\\ b'"},
      {"'caf\xe9'", eFormulaString, "'caf\xe9'"},
      {"#2011-01-01 12:00#", eFormulaDateTime, "#2011-01-01 12:00#"},
      {"#a\nb#", eFormulaDateTime, "#a\nb#"},
  };
  for (const LeafCase& c : cases) {
    CFormulaTree tree(c.text);
    ASSERT_TRUE(tree.IsValid()) << c.text;
    EXPECT_EQ(c.type, tree.GetRoot().GetType()) << c.text;
    EXPECT_STREQ(c.leaf, tree.GetRoot().GetText()) << c.text;
    EXPECT_EQ(0, tree.GetRoot().GetChildCount()) << c.text;
  }

  CFormulaTree param("x");
  EXPECT_STREQ("PARAM", param.GetRoot().GetText());
  EXPECT_EQ(eFormulaIdent, param.GetRoot().GetChild(0).GetType());
  // Asking for a child past the last one gives a null node, which can still be queried.
  EXPECT_TRUE(param.GetRoot().GetChild(1).IsNull());
  CFormulaTree negate("-x");
  EXPECT_STREQ("NEGATE", negate.GetRoot().GetText());
}

TEST(FormulaTree, MalformedLiteralsAreRejected) {
  // An unclosed or malformed literal leaves tokens that form no formula.
  for (const char* text : {"'abc", "'a\\x'", "'a\\u12'", "#2011", "'a'b'"}) EXPECT_EQ("invalid", Parse(text)) << text;
}

// Both captures start before the first tree is built, and the inner block destroys the trees
// before the output is read, so text printed by a constructor or destructor would show up too.
TEST(FormulaTree, CountsErrorsWithoutPrinting) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  {
    CFormulaTree lexical("2 + ?3");
    EXPECT_TRUE(lexical.IsValid());
    EXPECT_EQ(1, lexical.GetLexicalErrorCount());
    EXPECT_EQ(0, lexical.GetSyntaxErrorCount());

    // Dropping the "?" leaves "2 3", two operands without an operator, so here the lexical error
    // is followed by a syntax error.
    CFormulaTree syntax("2 ? 3");
    EXPECT_FALSE(syntax.IsValid());
    EXPECT_GE(syntax.GetSyntaxErrorCount(), 1);
    EXPECT_TRUE(syntax.GetRoot().IsNull());

    CFormulaTree garbage("(((* ,) 'x \x01 1. ## )) f(,,");
    EXPECT_FALSE(garbage.IsValid());
  }
  std::fflush(stderr);
  std::fflush(stdout);
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_EQ("", testing::internal::GetCapturedStderr());

  CFormulaTree none(nullptr);
  EXPECT_FALSE(none.IsValid());
  EXPECT_TRUE(none.GetRoot().IsNull());
}

// Exactly kMaxFormulaDepth open brackets are allowed and one more is refused. IsTooDeep() tells
// that refusal apart from an ordinary syntax error.
TEST(FormulaTree, RefusesBracketsNestedBeyondTheLimit) {
  auto nested = [](int depth, const char* open, const char* close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += "1";
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };

  const std::string deepest = nested(kMaxFormulaDepth, "(", ")");
  CFormulaTree atLimit(deepest.c_str());
  EXPECT_TRUE(atLimit.IsValid());
  EXPECT_FALSE(atLimit.IsTooDeep());

  // Only brackets count towards this limit: each unit adds a call and a NEGATE node to the tree
  // but opens one bracket.
  const std::string calls = nested(kMaxFormulaDepth, "f(-", ")");
  EXPECT_TRUE(CFormulaTree(calls.c_str()).IsValid());

  // Far deeper than any stack would take, brackets in calls or left open.
  for (const std::string& text :
       {nested(kMaxFormulaDepth + 1, "(", ")"), nested(200000, "f(", ")"), nested(200000, "(", "")}) {
    CFormulaTree tree(text.c_str());
    EXPECT_FALSE(tree.IsValid());
    EXPECT_TRUE(tree.IsTooDeep());
  }

  // Left open at the limit, with an error on every level: refused as any
  // syntax error is (the first error ends the reading), not as too deep.
  std::string repeated;
  for (const char* unit : {"(", "f(", "(1+", "-(", "a(b,", "!("}) {
    // Without clearing, the second unit would add to the first, pass the limit and be reported as
    // too deep. Each unit opens exactly one bracket, so the repeats end right at the limit.
    repeated.clear();
    for (int i = 0; i < kMaxFormulaDepth; ++i) repeated += unit;
    CFormulaTree tree(repeated.c_str());
    EXPECT_FALSE(tree.IsValid()) << unit;
    EXPECT_FALSE(tree.IsTooDeep()) << unit;
    EXPECT_GE(tree.GetSyntaxErrorCount(), 1) << unit;
    EXPECT_TRUE(tree.GetRoot().IsNull()) << unit;
  }
  // A well-formed remainder does not make up for an earlier error, whether that lies inside a
  // bracket or after it.
  for (const char* text : {"1 ) + 2", "(1 1) + (2)", "f(1,,2) * 3", "((1) + (2)"}) EXPECT_EQ("invalid", Parse(text));

  // Brackets inside literals do not count.
  const std::string quoted = "'" + nested(1000, "(", "") + "' + #" + nested(1000, "(", "") + "#";
  EXPECT_TRUE(CFormulaTree(quoted.c_str()).IsValid());
}

}  // namespace
