// The host program's conversions between the plug-in's texts (code page
// 1252) and its own (UTF-8).
#include <gtest/gtest.h>

#include <string>

#include "platform/host/program/LocalText.h"

TEST(LocalText, ConvertsBetweenTheLocalCodePageAndUtf8) {
  const struct {
    std::string local, utf8;
  } both[] = {{"", ""},
              {"Stereo Mode", "Stereo Mode"},
              {"Caf\xE9 \x80 \xFC", "Caf\xC3\xA9 \xE2\x82\xAC \xC3\xBC"},
              {"\xB5s", "\xC2\xB5s"}};
  for (const auto& c : both) {
    EXPECT_EQ(LocalToUtf8(c.local), c.utf8);
    std::string local = "x";
    EXPECT_TRUE(Utf8ToLocal(c.utf8, local)) << c.utf8;
    EXPECT_EQ(local, c.local);
  }
  // A character 1252 lacks, or text that is not UTF-8, has no local form.
  for (const char* utf8 : {"\xE6\x97\xA5", "a\xE9", "\xF0\x9F\x8E\xB5"}) {
    std::string local;
    EXPECT_FALSE(Utf8ToLocal(utf8, local)) << utf8;
  }
}
