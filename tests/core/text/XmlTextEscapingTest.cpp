#include "core/text/XmlTextEscaping.h"

#include <gtest/gtest.h>
#include <string>

using namespace Pollux::Serialization;

namespace {

std::string Escape(const char* text) {
  char* out = EscapeXmlText(text);
  std::string result = out;
  delete[] out;
  return result;
}

std::string Unescape(const char* text) {
  char* out = UnescapeXmlText(text);
  std::string result = out;
  delete[] out;
  return result;
}

}  // namespace

TEST(XmlTextEscaping, EscapesMarkupAndControlBytes) {
  struct Case {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"", ""},
      {"plain \xE9t\xE9", "plain \xE9t\xE9"},
      {"a & b", "a &amp; b"},
      {"<tag attr=\"v\" x='y'>", "&lt;tag attr=&quot;v&quot; x=&apos;y&apos;&gt;"},
      {"tab\there\n", "tab&#x09;here&#x0A;"},
      {"&#x41;", "&#x41;"},  // a reference already present stays
      {"x&#x1F;y", "x&#x1F;y"},
      {"&#x41", "&#x41"},            // no ';': copied up to the last character
      {"&#", "&amp;#"},              // too short to be a reference
      {"&#x<b>;", "&#x&lt;b&gt;;"},  // markup inside a would-be reference is still escaped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.escaped, Escape(c.text));
  }
  EXPECT_EQ("", Escape(nullptr));
}

TEST(XmlTextEscaping, UnescapesReferences) {
  struct Case {
    const char* text;
    const char* unescaped;
  } cases[] = {
      {"a &amp; b &lt;&gt;&quot;&apos;", "a & b <>\"'"},
      {"&#x41;&#x62;&#65;", "AbA"},
      {"&#x141;", "A"},  // modulo 256
      {"&#321;", "A"},
      {"tab&#x09;", "tab\t"},
      {"a&nbsp;b", "anbsp;b"},  // unknown entity: the ampersand is dropped
      {"a&ampb", "aampb"},
      {"ok&#x4G;rest", "ok"},  // bad digit ends the text
      {"ok&#4a;rest", "ok"},
      {"ok&#65", "ok"},  // no ';' ends it too
      {"ok&#0;rest", "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.unescaped, Unescape(c.text));
  }
}

TEST(XmlTextEscaping, EscapedTextUnescapesToTheOriginal) {
  const char* texts[] = {"<a href=\"x\">T&amp;C's</a>", "line\r\nnext\x01", "100 % & more"};
  for (const char* text : texts) {
    char* escaped = EscapeXmlText(text);
    EXPECT_EQ(text, Unescape(escaped));
    delete[] escaped;
  }
}
