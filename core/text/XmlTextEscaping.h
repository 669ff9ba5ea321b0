#pragma once

namespace Pollux {
namespace Serialization {

// new[] zero-terminated copy of text with the XML escapes: & < > " ' become
// entity references, bytes below 32 become "&#xHH;", and a hexadecimal
// character reference already present ("&#x41;") is kept as it is. A null text
// gives an empty text.
char* EscapeXmlText(const char* text);

// new[] zero-terminated copy of text with the character references ("&#x41;",
// "&#65;") and the five entity references resolved; any other ampersand is
// dropped. A malformed numeric reference ends the text there. A null text gives
// an empty text.
char* UnescapeXmlText(const char* text);

}  // namespace Serialization
}  // namespace Pollux
