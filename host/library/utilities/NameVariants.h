// Name variants: one text holding several forms of a name separated by line
// feeds, longest first ("Bypass\nByp").
#pragma once

// Writes into destination the first variant of at most maximumLength
// characters, or, when none is that short, the last variant cut to
// maximumLength. Null variants give the empty text. destination receives at
// most maximumLength characters and a terminator.
void SelectNameVariant(char* destination, const char* variants, int maximumLength);
