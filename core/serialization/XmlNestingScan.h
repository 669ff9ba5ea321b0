// The nesting scan that keeps TinyXML's recursion bounded.
#pragma once

#include <string>

namespace Pollux {
namespace Serialization {

// TinyXML's parser and printer recurse once per element level, so a hostile
// document of a few ten thousand nested elements would exhaust the stack.
// This scan measures the element nesting of a well-formed UTF-8 text (with
// LF line ends) before the parser sees it, and answers true when it goes
// deeper than limit. It never finds less nesting than the parser would
// build: comments, CDATA sections, quoted attribute values and markup the
// parser does not know are skipped the way the parser skips them, and
// whatever opens an element for the parser counts as one. A declaration
// ("<?...>") ends at its first '>' here; the parser reads quoted values in
// it, so one whose quoted value runs past that '>' (and could hide end tags
// from this scan) makes the text count as too deep.
bool XmlNestsDeeperThan(const std::string& text, int limit);

}  // namespace Serialization
}  // namespace Pollux
