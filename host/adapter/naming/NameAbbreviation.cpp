/*
 * Shortens a name to a maximum length while keeping it as readable as it can. AbbreviateName works
 * from the mildest measure to the harshest: drop spaces, apply the caller's replacements, thin out
 * the words in four passes, and finally cut the end. A running excess, the number of characters
 * still to lose, passes through the steps and stops them as soon as it reaches zero. Within each
 * step the end of the name suffers first, so its beginning survives longest.
 */
#include "host/adapter/naming/NameAbbreviation.h"

#include <cctype>
#include <string>

namespace PolluxExt {
namespace RTASPlugin {

namespace {

bool IsPunctuationKept(unsigned char ch) { return ch == '(' || ch == ')'; }

bool IsDroppablePunctuation(char ch) {
  // The ctype functions need a value in unsigned char range; a negative char would be undefined
  // behaviour.
  const unsigned char c = static_cast<unsigned char>(ch);
  return std::ispunct(c) && !IsPunctuationKept(c);
}

bool IsLowercaseVowel(char ch) {
  switch (ch) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
    case 'y':
      return true;
    default:
      return false;
  }
}

// Removes, from the last position down to `lowest`, the characters `drop`
// chooses, while excess stays positive; answers the new excess.
template <class Drop>
int DropFromEnd(CCharString& word, int excess, int lowest, Drop drop) {
  // The predicate sees this unchanged copy, so its positions and neighbours stay valid while
  // characters are dropped.
  const std::string original = word.GetCString();
  std::string kept;
  for (int i = static_cast<int>(original.size()) - 1; i >= 0; --i) {
    if (i >= lowest && excess > 0 && drop(original, i)) {
      --excess;
    } else {
      kept.insert(kept.begin(), original[static_cast<size_t>(i)]);
    }
  }
  word = kept.c_str();
  return excess;
}

int CountSpaces(const CCharString& text) { return text.CountOccurrences(" "); }

}  // namespace

bool IsAbbreviationDroppable(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  return (std::isalpha(c) && std::islower(c)) || IsDroppablePunctuation(ch);
}

int DropPunctuation(CCharString& word, int excess) {
  // The lowest position is 0, so a word made only of punctuation can vanish entirely.
  return DropFromEnd(word, excess, 0, [](const std::string& w, int i) { return IsDroppablePunctuation(w[i]); });
}

int DropLowercaseVowels(CCharString& word, int excess) {
  // Position 0 is spared, so a word keeps its initial even when that is a vowel.
  return DropFromEnd(word, excess, 1, [](const std::string& w, int i) { return IsLowercaseVowel(w[i]); });
}

int DropDoubledLetters(CCharString& word, int excess) {
  // Starting at 1 keeps w[i - 1] in range. A run shrinks to its first character: "zzz" becomes "z"
  // if the excess allows.
  return DropFromEnd(word, excess, 1, [](const std::string& w, int i) { return w[i] == w[i - 1]; });
}

int DropLowercaseLetters(CCharString& word, int excess) {
  const int length = word.GetLength();
  // The interior first (the last character waits), then the last character.
  excess = DropFromEnd(word, excess, 1, [length](const std::string& w, int i) {
    return i < length - 1 && IsAbbreviationDroppable(w[i]);
  });
  const int remaining = word.GetLength();
  // At least one character remains. "Gain" with an excess of 4 loses "i" and "a", then "n", and
  // returns "G" with an excess of 1.
  if (remaining >= 2 && excess > 0 && IsAbbreviationDroppable(word.GetCString()[remaining - 1])) {
    word.Truncate(remaining - 1, true);
    --excess;
  }
  return excess;
}

std::vector<CCharString> SplitWords(const CCharString& name) {
  std::vector<CCharString> words;
  const std::string text = name.GetCString();
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    // Leading, trailing and repeated spaces give empty pieces, which are skipped.
    if (end > start) words.emplace_back(text.substr(start, end - start).c_str());
    start = end + 1;
  }
  return words;
}

CCharString RemoveSpacesFromEnd(const CCharString& name, int maxLen) {
  // Rebuilds the name from its last word forwards, leaving out one space per excess character. "A
  // B C" with a limit of 4 has an excess of 1 and becomes "A BC".
  int excess = name.GetLength() - maxLen;
  const std::string text = name.GetCString();
  size_t space = text.rfind(' ');
  if (space == std::string::npos) return name;
  // Walk the words from the last: the spaces nearest the end go first.
  std::string result = text.substr(space + 1);
  size_t end = space;
  for (;;) {
    // A space at position 0 has nothing before it; the test avoids wrapping end - 1 round.
    const size_t previousSpace = end == 0 ? std::string::npos : text.rfind(' ', end - 1);
    const size_t wordStart = previousSpace == std::string::npos ? 0 : previousSpace + 1;
    if (excess >= 1) {
      --excess;
    } else {
      result.insert(0, " ");
    }
    result.insert(0, text, wordStart, end - wordStart);
    if (previousSpace == std::string::npos) break;
    end = previousSpace;
  }
  return CCharString(result.c_str());
}

CCharString AbbreviateName(const CCharString& name, int maxLen, const SNameReplacement* replacements) {
  if (maxLen < 0) maxLen = 0;
  int excess = name.GetLength() - maxLen;
  if (excess < 0) return name;
  // Counts all spaces as already gone, since the word passes below join without them. "Stereo
  // Delay Pro" at 14 has an excess of 2 and two spaces, so removing spaces is enough. A name that
  // fits exactly also returns here, with its spaces kept.
  excess -= CountSpaces(name);
  if (excess <= 0) return RemoveSpacesFromEnd(name, maxLen);

  CCharString result = name;
  if (replacements != nullptr) {
    for (const SNameReplacement* entry = replacements; entry != nullptr && excess > 0; entry = entry->next) {
      if (entry->pattern == nullptr || entry->pattern[0] == '\0') continue;
      // What the replacements saved, counted for each one made.
      const int before = result.GetLength();
      result.ReplaceAll(entry->pattern, entry->replacement);
      // A replacement longer than its pattern makes this negative and raises the excess.
      excess -= before - result.GetLength();
    }
    // RemoveSpacesFromEnd measures the excess afresh, so only as many spaces go as the replaced
    // name still needs.
    if (excess <= 0) return RemoveSpacesFromEnd(result, maxLen);
  }

  std::vector<CCharString> words = SplitWords(result);
  int (*const passes[])(CCharString&, int) = {DropPunctuation, DropLowercaseVowels, DropDoubledLetters,
                                              DropLowercaseLetters};
  // Each pass covers the words from last to first before a harsher one begins. "Vintage
  // Compressor" at 12 has 5 to lose after its space: the vowel pass makes "Cmprssr", then "Vintg",
  // and the result is "VintgCmprssr".
  for (auto pass : passes) {
    for (auto word = words.rbegin(); word != words.rend() && excess > 0; ++word) excess = pass(*word, excess);
  }

  result.Clear(true);
  for (const CCharString& word : words) result.AppendString(word, true);
  // Capitals, digits and parentheses can outlast the passes, so whatever excess remains is cut
  // from the end.
  if (excess > 0) result.Truncate(result.GetLength() - excess, true);
  // Spaces a replacement brought in are gone with the words: never longer
  // than asked.
  if (result.GetLength() > maxLen) result.Truncate(maxLen, true);
  return result;
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
