/*
 * Checks how the parser turns image attributes into file paths: which attribute wins, which file
 * name variants are tried, and when a file must exist. Each test passes a lookup to a helper that
 * writes a one-element skin, parses it and calls the lookup from the element's handler, where the
 * root folder is known.
 */
#include "tests/skin/support/SkinParserHarness.h"

#include <fstream>
#include <functional>

#include "testdriver/Paths.h"

namespace Tests {
namespace {

using Pollux::AppEngine::CNameParts;

class PathLookupsTest : public SkinParserHarness {
 protected:
  void Touch(const std::string& name) { std::ofstream(scratch.LinuxPath() + "/" + name) << "x"; }

  // Runs lookup inside a parse of a skin whose element A carries the given
  // attributes; returns its result relative to the skin's folder.
  std::string Lookup(const std::string& attributes,
                     std::function<char*(const Pollux::Containers::IConstNamedAttributes&)> lookup) {
    std::string result = "(null)";
    // The lambda refers to locals of this call, so it must not run after Lookup has returned.
    HandleStart("A", [&](const Pollux::Containers::IConstNamedAttributes& a) {
      // The lookup hands over an array to be freed with delete[]; null leaves "(null)" as the
      // result.
      std::unique_ptr<char[]> path(lookup(a));
      if (path) {
        result = path.get();
        const std::string folder = parser.GetRootFolder();
        if (result.compare(0, folder.size(), folder) == 0) result = result.substr(folder.size());
      }
      return true;
    });
    std::ofstream(scratch.LinuxPath() + "/skin.xml") << "<SKIN><A " << attributes << "/></SKIN>";
    // Tests create files between lookups, and a remembered "not there" would hide them.
    parser.ClearFileExistsCache();
    EXPECT_TRUE(parser.ParseFile((scratch.WindowsPath() + "\\skin.xml").c_str()));
    return result;
  }

  Win32TestDriver::ScratchFolder scratch;
};

TEST_F(PathLookupsTest, ImagePathsPreferTheNamedAttributeThenExistingVariants) {
  const char* parts[] = {"image", "_hover"};
  const CNameParts names(2, parts);
  auto find = [&](const Pollux::Containers::IConstNamedAttributes& a) { return parser.FindImagePath(a, names); };

  EXPECT_EQ("other.png", Lookup("image='knob.png' image_hover='other.png'", find));  // no existence test
  EXPECT_EQ("(null)", Lookup("image='knob.png'", find));
  Touch("knob.png");
  EXPECT_EQ("knob.png", Lookup("image='knob.png'", find));
  // The suffix goes before the extension: "knob.png" with "_hover" gives "knob_hover.png", which
  // wins over the plain name once it exists.
  Touch("knob_hover.png");
  EXPECT_EQ("knob_hover.png", Lookup("image='knob.png'", find));
}

TEST_F(PathLookupsTest, CompanionPathsFollowTheImageVariants) {
  const char* parts[] = {"image", "_hover"};
  const char* companions[] = {"_mask"};
  const CNameParts names(2, parts), companionNames(1, companions);
  auto find = [&](const Pollux::Containers::IConstNamedAttributes& a) {
    return parser.FindCompanionImagePath(a, names, companionNames);
  };
  // The explicit attribute's name joins all parts: "image", "_hover" and "_mask".
  EXPECT_EQ("m.png", Lookup("image='knob.png' image_hover_mask='m.png'", find));
  Touch("knob_mask.png");
  EXPECT_EQ("knob_mask.png", Lookup("image='knob.png'", find));
  Touch("knob_hover_mask.png");
  EXPECT_EQ("knob_hover_mask.png", Lookup("image='knob.png'", find));
}

TEST_F(PathLookupsTest, VariantsAndJoinedNames) {
  auto variant = [&](const Pollux::Containers::IConstNamedAttributes& a) {
    return parser.GetPathAttributeVariant(a, "img", "_down", "_pressed");
  };
  // The named attribute wins, and its forward slash becomes a backslash.
  EXPECT_EQ("sub\\down.png", Lookup("img='a.png' img_down='sub/down.png'", variant));
  EXPECT_EQ("a_pressed.png", Lookup("img='a.png'", variant));
  // Without an extension the value stays as it is.
  EXPECT_EQ("noext", Lookup("img='noext'", variant));
  EXPECT_EQ("(null)", Lookup("", variant));

  // A null part is skipped, so the joined name is "img_down".
  const char* parts[] = {"img", nullptr, "_down"};
  const CNameParts names(3, parts);
  EXPECT_EQ("d.png", Lookup("img_down='d.png'", [&](const Pollux::Containers::IConstNamedAttributes& a) {
              return parser.GetJoinedPathAttribute(a, names);
            }));
}

}  // namespace
}  // namespace Tests
