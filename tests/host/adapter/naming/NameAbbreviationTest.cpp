/*
 * Checks how a name is shortened to a host's width. Full abbreviations are tested first, then the
 * single steps: replacements, removing spaces, and the passes that drop characters from a word.
 * Each pass gets the number of characters still in excess and returns what remains of it, so that
 * passes can follow one another until the name fits. What the passes cannot remove is cut off at
 * the end.
 */
#include "host/adapter/naming/NameAbbreviation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace PolluxExt::RTASPlugin;

// The result is copied into the std::string before the temporaries of this statement are
// destroyed.
std::string Abbreviate(const char* name, int maxLen, const SNameReplacement* replacements = nullptr) {
  return AbbreviateName(CCharString(name), maxLen, replacements).GetCString();
}

TEST(NameAbbreviationTest, ProductNameAtTheHostsWidths) {
  struct Case {
    const char* name;
    int maxLen;
    const char* expected;
  } cases[] = {
      {"Tessaly's Tracewell 2", 31, "Tessaly's Tracewell 2"},
      {"Tessaly's Tracewell 2", 16, "TessalysTracwll2"},
      {"TQ Tracewell 2", 12, "TQTracewell2"},
      {"TQ Tracewell 2", 8, "TQTrcwl2"},
      {"TQ Tracewell 2", 4, "TQT2"},
      {"Tessaly's Tracewell 2", 12, "TsslsTrcwll2"},
      {"Tessaly's Tracewell 2", 8, "TslsTrl2"},
      {"Tessaly's Tracewell 2", 4, "TsT2"},
  };
  for (const Case& c : cases) {
    const std::string result = Abbreviate(c.name, c.maxLen);
    EXPECT_EQ(result, c.expected) << c.name << " " << c.maxLen;
    EXPECT_LE(static_cast<int>(result.size()), c.maxLen);
  }
}

TEST(NameAbbreviationTest, SpacesGoFirstFromTheEnd) {
  EXPECT_EQ(Abbreviate("Trace Well Tw", 13), "Trace Well Tw");  // exactly the length: unchanged
  EXPECT_EQ(Abbreviate("Trace Well Tw", 12), "Trace WellTw");
  EXPECT_EQ(Abbreviate("Trace Well Two", 12), "TraceWellTwo");
  EXPECT_EQ(Abbreviate("Short", 12), "Short");
}

TEST(NameAbbreviationTest, WordPasses) {
  struct Case {
    // The passes share one signature, so a single table can drive them all.
    int (*pass)(CCharString&, int);
    const char* word;
    int excess;
    const char* expected;
    int remaining;
  } cases[] = {
      {DropPunctuation, "a.b-(c)!", 9, "ab(c)", 6},   {DropPunctuation, "a.b.c", 1, "a.bc", 0},
      {DropLowercaseVowels, "EaglEye", 9, "EglE", 6},  // never the first, never uppercase
      {DropLowercaseVowels, "audio", 2, "aud", 0},    {DropDoubledLetters, "Wellless", 9, "Weles", 6},
      {DropLowercaseLetters, "Tracer", 4, "Tr", 0},  // interior first: the last letter goes last
      {DropLowercaseLetters, "Tracer", 3, "Trr", 0},  {DropLowercaseLetters, "a", 1, "a", 1},
      {DropLowercaseLetters, "(x)", 5, "()", 4},
  };
  for (const Case& c : cases) {
    CCharString word(c.word);
    EXPECT_EQ(c.pass(word, c.excess), c.remaining) << c.word;
    EXPECT_STREQ(word.GetCString(), c.expected) << c.word;
  }
}

TEST(NameAbbreviationTest, ParenthesesSurviveUntilTheFinalCut) {
  // Six of the 14 characters go, all of them a space or lowercase letters.
  EXPECT_EQ(Abbreviate("Scope (Stereo)", 8), "Scp(Str)");
  // Dropping everything droppable leaves S(S), and the final cut takes the closing parenthesis.
  EXPECT_EQ(Abbreviate("Scope (Stereo)", 3), "S(S");
  EXPECT_EQ(Abbreviate("ABCDEFGHIJ", 4), "ABCD");
}

TEST(NameAbbreviationTest, ReplacementsCountWhatTheySave) {
  // Declared before the entry that points to it, as the replacements form a linked list ending in
  // null.
  const SNameReplacement second = {"Stereo", "St", nullptr};
  const SNameReplacement first = {"Oscilloscope", "Osc", &second};
  // The first replacement saves 9 of 19 characters, which is enough, so Stereo stays whole.
  EXPECT_EQ(Abbreviate("Oscilloscope Stereo", 10, &first), "Osc Stereo");
  // Replacing gives the 9 characters of "Osc St St", and removing the last space makes it 8.
  EXPECT_EQ(Abbreviate("Oscilloscope Stereo Stereo", 8, &first), "Osc StSt");  // both savings counted
  // An absent pattern saves nothing: the name still fits.
  const SNameReplacement absent = {"Nothing here", "N", nullptr};
  const std::string result = Abbreviate("Tracewell Scope", 10, &absent);
  EXPECT_LE(static_cast<int>(result.size()), 10);
  EXPECT_EQ(result, "TracwllScp");
}

TEST(NameAbbreviationTest, SplitAndRemoveSpaces) {
  // Leading, trailing and repeated spaces produce no empty words.
  const std::vector<CCharString> words = SplitWords(CCharString("  a  bc d "));
  ASSERT_EQ(words.size(), 3u);
  EXPECT_STREQ(words[2].GetCString(), "d");
  EXPECT_STREQ(RemoveSpacesFromEnd(CCharString("a b c"), 4).GetCString(), "a bc");
  // Just one of the two adjacent spaces is removed, because that already reaches the length.
  EXPECT_STREQ(RemoveSpacesFromEnd(CCharString("a  b"), 3).GetCString(), "a b");
  EXPECT_FALSE(IsAbbreviationDroppable('A'));
  EXPECT_FALSE(IsAbbreviationDroppable('('));
  EXPECT_TRUE(IsAbbreviationDroppable('z'));
  EXPECT_TRUE(IsAbbreviationDroppable('\''));
}

}  // namespace
