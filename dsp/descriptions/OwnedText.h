#pragma once

namespace Pollux {
namespace DataModel {

// Texts that descriptions own as plain arrays (array new), where null is a
// value of its own.

// A copy of the text, or null for null.
char* CopyOwnedText(const char* text);

// Replaces the owned text by a copy of the new one (null allowed). The copy
// is made before the old text goes, so the new text may point into it.
void ReplaceOwnedText(char*& owned, const char* text);

}  // namespace DataModel
}  // namespace Pollux
