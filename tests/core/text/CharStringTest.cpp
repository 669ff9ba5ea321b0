/*
 * Covers the CCharString class: how it sizes and hands over its buffer, and how it searches,
 * edits, formats and parses text. The size includes the terminator and the length does not, and a
 * string may have no buffer at all while still reading as "". Several tests pass a string a
 * pointer into its own buffer, which has to work even when the buffer is replaced. Boolean
 * arguments on the editing calls decide whether spare capacity may be given back.
 */
#include "core/text/CharString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using Pollux::Core::CCharString;

namespace {

std::string Text(const CCharString& s) { return s.GetCString(); }

// A text of three characters needs 4 bytes and fits exactly; one more needs 5 and receives a
// buffer of 8.
TEST(CharStringStorage, SizeCountsTheTerminatorAndCapacityFollowsExponentialGrowth) {
  const CCharString abc("abc");
  EXPECT_EQ(4, abc.GetSize());
  EXPECT_EQ(4, abc.GetCapacity());
  EXPECT_EQ(3, abc.GetLength());

  const CCharString abcd("abcd");
  EXPECT_EQ(5, abcd.GetSize());
  EXPECT_EQ(8, abcd.GetCapacity());

  // Built from null, the string owns no buffer, so size and capacity are 0, but its text can still
  // be read.
  const CCharString none(nullptr);
  EXPECT_EQ(0, none.GetSize());
  EXPECT_EQ(0, none.GetCapacity());
  ASSERT_NE(nullptr, none.GetCString());
  EXPECT_STREQ("", none.GetCString());

  // Copying does allocate: the copy holds a lone terminator and has size 1, although both strings
  // read as empty.
  CCharString copyOfEmpty(none);
  EXPECT_EQ(1, copyOfEmpty.GetSize());
  EXPECT_EQ(0, copyOfEmpty.GetLength());
  EXPECT_STREQ("", copyOfEmpty.GetCString());
}

TEST(CharStringStorage, AppendGrowsByHalfAndIgnoresEmptyTexts) {
  CCharString s("abc");
  // Five characters and a terminator take 6 bytes and again land on a capacity of 8.
  s.Append("de", false);
  EXPECT_EQ("abcde", Text(s));
  EXPECT_EQ(6, s.GetSize());
  EXPECT_EQ(8, s.GetCapacity());

  s.Append(nullptr, false);
  s.Append("", false);
  // The count limits what is taken, so the "z" is left out.
  s.AppendChars("xyz", 2, false);
  EXPECT_EQ("abcdexy", Text(s));

  CCharString fromEmpty;
  fromEmpty.AppendString(CCharString("q"), false);
  EXPECT_EQ("q", Text(fromEmpty));
}

TEST(CharStringStorage, AssignmentShrinksWithTheGrowthRule) {
  CCharString s("a fairly long text of some forty characters");
  // SetText gives back the surplus: "short" needs 6 bytes and ends with 8. Setting null goes
  // further and releases the buffer.
  s.SetText("short");
  EXPECT_EQ("short", Text(s));
  EXPECT_EQ(8, s.GetCapacity());
  s.SetText(nullptr);
  EXPECT_EQ(0, s.GetCapacity());
  EXPECT_STREQ("", s.GetCString());

  CCharString kept("a fairly long text of some forty characters");
  const int capacity = kept.GetCapacity();
  // Passing false keeps the large buffer, which saves an allocation when the string will grow
  // again.
  kept.Assign("short", false);
  EXPECT_EQ(capacity, kept.GetCapacity());
  EXPECT_EQ("short", Text(kept));
}

TEST(CharStringStorage, TextsFromItsOwnBufferSurviveAssignmentAppendAndInsert) {
  CCharString s("hello");
  const CCharString& same = s;
  s = same;
  EXPECT_EQ("hello", Text(s));

  // The source starts inside the buffer that is being replaced. It has to be copied before that
  // buffer is freed or overwritten.
  s.SetText(s.GetCString() + 2);
  EXPECT_EQ("llo", Text(s));

  s.Append(s.GetCString(), false);
  EXPECT_EQ("llollo", Text(s));
  // Appending the string to itself must use the length from before the call. The 6 characters
  // become 12, and reading up to a moving terminator would never finish.
  s.AppendString(s, false);
  EXPECT_EQ("llollollollo", Text(s));

  CCharString t("abc");
  // The source "bc" lies in the part that is shifted to make room. The result is "a", the inserted
  // "bc", then the old "bc".
  t.Insert(t.GetCString() + 1, 1);
  EXPECT_EQ("abcbc", Text(t));
}

TEST(CharStringStorage, MovedFromStringIsEmpty) {
  CCharString source("moved text");
  CCharString target(std::move(source));
  EXPECT_EQ("moved text", Text(target));
  // The text went to the target, and the source remains usable as an empty string.
  EXPECT_STREQ("", source.GetCString());  // NOLINT: reading a moved-from string is defined here

  CCharString other("x");
  other = std::move(target);
  EXPECT_EQ("moved text", Text(other));
}

TEST(CharStringBuffer, AttachDetachAndDuplicateHandOverArrayNewBuffers) {
  char* buffer = new char[8];
  std::strcpy(buffer, "owned");
  // With true the string adopts the array instead of copying it, so the array must come from new[]
  // and must not be deleted here. The capacity is taken from the text, 6, because the real array
  // size of 8 cannot be known.
  CCharString s(buffer, true);
  EXPECT_EQ(buffer, s.GetCString());
  EXPECT_EQ(6, s.GetSize());
  EXPECT_EQ(6, s.GetCapacity());

  char* copy = s.Duplicate();
  EXPECT_STREQ("owned", copy);
  EXPECT_NE(copy, s.GetCString());
  delete[] copy;

  // The same pointer comes back and the caller owns it again; the string has no buffer afterwards.
  char* detached = s.Detach();
  EXPECT_EQ(buffer, detached);
  EXPECT_EQ(0, s.GetCapacity());
  EXPECT_STREQ("", s.GetCString());
  delete[] detached;

  // Duplicate allocates even for an empty string, whereas Detach returns null if there is no
  // buffer, so its callers must expect null.
  char* emptyCopy = CCharString().Duplicate();
  EXPECT_STREQ("", emptyCopy);
  delete[] emptyCopy;

  EXPECT_EQ(nullptr, CCharString().Detach());

  CCharString cleared("stale text");
  // Clearing with false empties the text but keeps the buffer, which is why Detach has something
  // to return.
  cleared.Clear(false);
  char* clearedBuffer = cleared.Detach();
  ASSERT_NE(nullptr, clearedBuffer);
  EXPECT_STREQ("", clearedBuffer);
  delete[] clearedBuffer;

  CCharString attachedNull("x");
  attachedNull.Attach(nullptr);
  EXPECT_EQ(0, attachedNull.GetCapacity());
}

TEST(CharStringAccess, CharPointerCoversTheTextAndItsTerminatorOnly) {
  CCharString s("ab");
  EXPECT_EQ(s.GetCString(), s.GetCharPointer(0));
  // Index 2 is the terminator of "ab" and the last position allowed. Without a buffer even index 0
  // gives null.
  ASSERT_NE(nullptr, s.GetCharPointer(2));
  EXPECT_EQ('\0', *s.GetCharPointer(2));
  EXPECT_EQ(nullptr, s.GetCharPointer(3));
  EXPECT_EQ(nullptr, s.GetCharPointer(-1));
  EXPECT_EQ(nullptr, CCharString().GetCharPointer(0));
}

TEST(CharStringAccess, ComparisonsAreByteWiseAndNullIsEmpty) {
  // Case matters in these comparisons, and null equals the empty text.
  EXPECT_TRUE(CCharString("abc").Equals(CCharString("abc")));
  EXPECT_TRUE(CCharString("abc").NotEquals(CCharString("ABC")));
  EXPECT_TRUE(CCharString().EqualsText(nullptr));
  EXPECT_TRUE(CCharString().EqualsText(""));
  EXPECT_FALSE(CCharString("a").EqualsText(nullptr));
  EXPECT_TRUE(CCharString("a").IsLessThan(CCharString("b")));
  EXPECT_TRUE(CCharString("z").IsLessThan(CCharString("\xe9")));  // unsigned byte order
  EXPECT_FALSE(CCharString("b").IsLessThan(CCharString("b")));
}

TEST(CharStringSearch, IndexesFollowTheTerminatorAndStartRules) {
  const CCharString abc("abc");
  // Position 3 holds the terminator, where no text can match. A negative start is taken as 0.
  EXPECT_EQ(-1, abc.Find("c", 3));
  EXPECT_EQ(2, abc.Find("c", -4));
  EXPECT_EQ(1, abc.Find("bc", 0));
  EXPECT_EQ(-1, abc.Find("cd", 0));
  // The character search includes the terminator, so looking for a zero character gives the
  // length.
  EXPECT_EQ(3, abc.FindChar('\0', 0));
  EXPECT_EQ(-1, abc.FindChar('a', 1));
  EXPECT_EQ(0, abc.FindChar('a', -2));

  const CCharString aba("aba");
  // The start is where the backward search begins: from 0 it can see the first character alone. A
  // start of -1 or one past the end means the whole text.
  EXPECT_EQ(0, aba.ReverseFindChar('a', 0));
  EXPECT_EQ(2, aba.ReverseFindChar('a', -1));
  EXPECT_EQ(2, aba.ReverseFindChar('a', 99));
  EXPECT_EQ(-1, aba.ReverseFindChar('b', 0));

  // The result counts characters from the start up to the first one in the set. The terminator
  // stops it as well, so a start of 3 gives 0 rather than -1.
  EXPECT_EQ(2, abc.GetSpanExcluding("c", 0));
  EXPECT_EQ(0, abc.GetSpanExcluding("c", 3));  // start 3 is below the size
  EXPECT_EQ(-1, abc.GetSpanExcluding("c", 4));
  EXPECT_EQ(-1, CCharString().GetSpanExcluding("c", 0));

  // Matches do not overlap: "aaaa" holds two, not three. An empty pattern matches nothing, which
  // avoids an endless count.
  EXPECT_EQ(2, CCharString("aaaa").CountOccurrences("aa"));
  EXPECT_EQ(0, abc.CountOccurrences(""));
  EXPECT_EQ(0, abc.CountOccurrences(nullptr));
}

TEST(CharStringEdit, ReplaceAllUsesMatchesOfTheOriginalTextOnly) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    int count;
    const char* result;
  };
  // Inserted text is not searched again, or replacing "a" with "aa" would never end. In "aaa" the
  // first two characters match and the third is left, giving "ba". A null replacement deletes the
  // match.
  const Case cases[] = {
      {"aXa", "a", "aa", 2, "aaXaa"}, {"xx", "x", "", 2, ""},
      {"xx", "x", nullptr, 2, ""},    {"one two one", "one", "1", 2, "1 two 1"},
      {"abc", "z", "y", 0, "abc"},    {"abc", "", "y", 0, "abc"},
      {"aaa", "aa", "b", 1, "ba"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CCharString s(c.text);
    EXPECT_EQ(c.count, s.ReplaceAll(c.pattern, c.replacement));
    EXPECT_EQ(c.result, Text(s));
    // The stored length must follow the edit, since a wrong one would not show in a comparison
    // that stops at the terminator.
    EXPECT_EQ(int(std::strlen(c.result)), s.GetLength());
  }
}

TEST(CharStringEdit, TruncateInsertAndCaseChanges) {
  CCharString s("abc");
  // The length is clamped to the text: too large changes nothing, and a negative one empties it.
  s.Truncate(10, false);
  EXPECT_EQ("abc", Text(s));
  s.Truncate(-5, false);
  EXPECT_EQ("", Text(s));
  EXPECT_EQ(0, s.GetLength());

  CCharString t("held");
  t.Insert("ow", 1);
  EXPECT_EQ("howeld", Text(t));
  // Inserting at the length is the same as appending. A position beyond it is ignored, as is a
  // null text.
  t.Insert("!", t.GetLength());
  EXPECT_EQ("howeld!", Text(t));
  t.Insert("x", 99);
  t.Insert(nullptr, 0);
  EXPECT_EQ("howeld!", Text(t));

  CCharString empty;
  empty.Insert("new", 0);
  EXPECT_EQ("new", Text(empty));

  CCharString mixed("MiXeD 1");
  mixed.MakeUpper();
  EXPECT_EQ("MIXED 1", Text(mixed));
  mixed.MakeLower();
  EXPECT_EQ("mixed 1", Text(mixed));
}

TEST(CharStringEdit, SubstringsNeverCountTheTerminator) {
  const CCharString hello("hello");
  CCharString out;
  // Both positions are inclusive, so 1 to 3 gives three characters.
  hello.GetSubstring(1, 3, out);
  EXPECT_EQ("ell", Text(out));
  hello.GetSubstring(5, 9, out);
  EXPECT_EQ("", Text(out));
  // An end position on the terminator must not copy it as a character, so the length is 3 and not
  // 4.
  hello.GetSubstring(2, hello.GetLength(), out);
  EXPECT_EQ("llo", Text(out));
  EXPECT_EQ(3, out.GetLength());
  // An end before the start selects nothing.
  hello.GetSubstring(3, 1, out);
  EXPECT_EQ("", Text(out));

  out.AssignLeft(hello, 2, true);
  EXPECT_EQ("he", Text(out));
  out.AssignLeft(hello, hello.GetLength() + 1, true);
  EXPECT_EQ("hello", Text(out));
  EXPECT_EQ(5, out.GetLength());
  // If the terminator had been counted as text, the "!" would land behind it and stay invisible.
  out.Append("!", false);
  EXPECT_EQ("hello!", Text(out));
  out.AssignLeft(hello, 0, true);
  EXPECT_EQ("", Text(out));

  CCharString self("abcdef");
  // Source and destination are the same object, so the selected part must be read before it is
  // overwritten.
  self.AssignSubstring(self, 2, 4, true);
  EXPECT_EQ("cde", Text(self));
}

TEST(CharStringFormat, ReservedRoomIsReusedWithoutReallocation) {
  CCharString s;
  s.Reserve(50, true);
  EXPECT_EQ(52, s.GetCapacity());
  // Reserving creates an empty text of size 1, so the string can be read straight away.
  EXPECT_EQ(1, s.GetSize());
  EXPECT_STREQ("", s.GetCString());
  // Comparing this address later proves that formatting wrote into the reserved buffer, which
  // equal capacity alone would not.
  const char* buffer = s.GetCharPointer(0);
  s.Format("%d-%s", 42, "x");
  EXPECT_EQ("42-x", Text(s));
  EXPECT_EQ(52, s.GetCapacity());
  EXPECT_EQ(buffer, s.GetCString());
}

TEST(CharStringFormat, LongResultsGrowTheBufferInsteadOfOverrunningIt) {
  CCharString s;
  s.Reserve(4, true);
  const std::string longText(1000, 'x');
  s.Format("[%s|%0300d]", longText.c_str(), 7);
  // The length is 1 + 1000 + 1 + 300 + 1 = 1303. The padded number ends with "7" at index 1301,
  // directly before the closing bracket.
  ASSERT_EQ(1303, s.GetLength());
  EXPECT_EQ('[', s.GetCString()[0]);
  EXPECT_EQ("7]", Text(s).substr(1301));

  CCharString self("abc");
  // The arguments point into the buffer being written, so the result has to be built before the
  // old text is lost.
  self.Format("%s%s", self.GetCString(), self.GetCString());
  EXPECT_EQ("abcabc", Text(self));
}

TEST(CharStringFormat, ReserveKeepsTheText) {
  CCharString s("keep me");
  s.Reserve(100, true);
  EXPECT_EQ("keep me", Text(s));
  EXPECT_GE(s.GetCapacity(), 101);
  // A request smaller than the text must not cut it off, even with shrinking allowed.
  s.Reserve(2, true);
  EXPECT_EQ("keep me", Text(s));
}

TEST(CharStringNumbers, ToIntegerAndToDoubleReportWhetherAnythingWasRead) {
  int i = -1;
  // Leading blanks are skipped and reading stops at the first character that is not a digit, so
  // trailing text is no error.
  EXPECT_TRUE(CCharString("  -17xyz").ToInteger(&i, 10));
  EXPECT_EQ(-17, i);
  EXPECT_TRUE(CCharString("ff").ToInteger(&i, 16));
  EXPECT_EQ(255, i);
  // A value other than 0 is set beforehand to show that a failed conversion writes 0 and does not
  // leave the old number in place.
  i = 5;
  EXPECT_FALSE(CCharString().ToInteger(&i, 10));
  EXPECT_EQ(0, i);

  double d = -1;
  EXPECT_TRUE(CCharString("2.5e1").ToDouble(&d));
  EXPECT_EQ(25.0, d);
  EXPECT_FALSE(CCharString("abc").ToDouble(&d));
  EXPECT_EQ(0.0, d);
}

}  // namespace
