// Names that fit the host's fixed-width fields (31, 16, 12, 8 and 4
// characters): spaces go first, then optional pattern replacements, then
// characters word by word in a fixed order of passes, always from the end of
// the name towards its start, and what is still too long is cut.
#pragma once

#include <vector>

#include "core/text/CharString.h"

namespace PolluxExt {
namespace RTASPlugin {

using Pollux::Core::CCharString;

// One entry of a replacement list, visited in list order.
struct SNameReplacement {
  const char* pattern;
  const char* replacement;
  const SNameReplacement* next;
};

// The name abbreviated to at most maxLen characters (a name already that
// short comes back unchanged).
CCharString AbbreviateName(const CCharString& name, int maxLen, const SNameReplacement* replacements);

// Drops spaces from the end of the name towards its start until it has lost
// (length - maxLen) of them, or has none left.
CCharString RemoveSpacesFromEnd(const CCharString& name, int maxLen);

// The words of the name, split at spaces; empty words are dropped.
std::vector<CCharString> SplitWords(const CCharString& name);

// The word passes: each rewrites the word in place, removing characters from
// its end towards its start while excess is positive, and answers the new
// excess.
int DropPunctuation(CCharString& word, int excess);       // punctuation except ( and )
int DropLowercaseVowels(CCharString& word, int excess);   // a e i o u y, never the first
int DropDoubledLetters(CCharString& word, int excess);    // a run keeps its first character
int DropLowercaseLetters(CCharString& word, int excess);  // interior first, then the last

// Lowercase letters and punctuation other than ( and ).
bool IsAbbreviationDroppable(char ch);

}  // namespace RTASPlugin
}  // namespace PolluxExt
