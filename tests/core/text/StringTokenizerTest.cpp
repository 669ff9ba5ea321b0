/*
 * Checks splitting a string at a separator from either end, and turning round midway. Forwards and
 * Backwards share one loop: go to an end token, test for done, read, then step. The test has to
 * come before the read because an empty source has no token even at the start.
 */
#include "core/text/StringTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Pollux::Core::CCharString;
using Pollux::Core::CStringTokenizer;

namespace {

std::vector<std::string> Forwards(const char* text, char separator) {
  // The tokenizer is given the address of source, so source is declared first and destroyed last.
  const CCharString source(text);
  CStringTokenizer tokenizer(&source, separator);
  std::vector<std::string> tokens;
  for (tokenizer.GetFirstToken(); !tokenizer.IsTokenizerDone(); tokenizer.GetNextToken())
    tokens.push_back(tokenizer.GetTokenString().GetCString());
  return tokens;
}

std::vector<std::string> Backwards(const char* text, char separator) {
  const CCharString source(text);
  CStringTokenizer tokenizer(&source, separator);
  std::vector<std::string> tokens;
  for (tokenizer.GetLastToken(); !tokenizer.IsTokenizerDone(); tokenizer.GetPreviousToken())
    tokens.push_back(tokenizer.GetTokenString().GetCString());
  return tokens;
}

using Tokens = std::vector<std::string>;

TEST(StringTokenizer, ReportsEveryTokenIncludingEmptyOnesInBothDirections) {
  struct Case {
    const char* text;
    Tokens forwards;
    Tokens backwards;
  };
  // One more token than separators: the three commas in the first text give four tokens, two of
  // them empty. Empty text is the exception and gives none.
  const Case cases[] = {
      {"a,,b,", {"a", "", "b", ""}, {"", "b", "", "a"}},
      {",x", {"", "x"}, {"x", ""}},
      {"Off;On", {"Off;On"}, {"Off;On"}},
      {"one", {"one"}, {"one"}},
      {",", {"", ""}, {"", ""}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.forwards, Forwards(c.text, ','));
    EXPECT_EQ(c.backwards, Backwards(c.text, ','));
  }
  EXPECT_EQ((Tokens{"Off", "On"}), Forwards("Off;On", ';'));
}

TEST(StringTokenizer, ChangingDirectionResumesNextToTheCurrentToken) {
  const CCharString source("a;b;c;d");
  CStringTokenizer tokenizer(&source, ';');
  tokenizer.GetFirstToken();
  tokenizer.GetNextToken();
  tokenizer.GetNextToken();
  EXPECT_STREQ("c", tokenizer.GetCString());
  tokenizer.GetPreviousToken();
  EXPECT_STREQ("b", tokenizer.GetCString());
  tokenizer.GetPreviousToken();
  EXPECT_STREQ("a", tokenizer.GetCString());
  tokenizer.GetNextToken();
  EXPECT_STREQ("b", tokenizer.GetCString());
  tokenizer.GetPreviousToken();
  // The step before reached a; this one leaves the front, which sets done and makes the current
  // token empty.
  tokenizer.GetPreviousToken();
  EXPECT_TRUE(tokenizer.IsTokenizerDone());
  EXPECT_STREQ("", tokenizer.GetCString());

  // Jumping to an end token makes a finished tokenizer usable again.
  tokenizer.GetLastToken();
  EXPECT_FALSE(tokenizer.IsTokenizerDone());
  EXPECT_STREQ("d", tokenizer.GetCString());
}

}  // namespace
