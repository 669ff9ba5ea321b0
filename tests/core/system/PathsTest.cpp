/*
 * Pins down the text rules of the path helpers, using tables of inputs and expected results; no
 * file or folder is touched. Some helpers edit a CCharString in place and others return a new
 * array buffer, so two small adapters turn both kinds into std::string for comparison. Normalising
 * is the base of much of the rest: it turns forward slashes into backslashes and collapses
 * repeated ones. Resolving dots, testing for containment and comparing paths build on that form.
 */
#include "core/system/Paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Pollux::Core::CCharString;
using namespace Pollux::CoreUtilities;

namespace {

// Runs an in-place operation on a copy of the text and gives the result.
template <class Operation>
std::string Apply(const char* text, Operation operation) {
  // The operation edits this local copy, so the caller's literal is never written to.
  CCharString path(text);
  operation(path);
  return path.GetCString();
}

// Calls a new-text getter and frees its result.
std::string Take(char* (*getter)(const CCharString&), const char* text) {
  // The temporary string lives until the getter has returned, and the result is a separate buffer
  // freed with delete[].
  std::unique_ptr<char[]> result(getter(CCharString(text)));
  return result.get();
}

}  // namespace

TEST(Paths, NormalizeKeepsANetworkPairAndCollapsesOtherRuns) {
  // Two leading separators mark a network path and must stay. A third is dropped, so three
  // separators before x become two, while a single leading one is not doubled.
  const std::pair<const char*, const char*> cases[] = {
      {"C:/a//b\\c", "C:\\a\\b\\c"},
      {"\\\\server\\share", "\\\\server\\share"},
      {"//server//share/", "\\\\server\\share\\"},
      {"\\\\\\x", "\\\\x"},
      {"\\a\\\\b", "\\a\\b"},
      {"file.txt", "file.txt"},
      {"rel//dir\\", "rel\\dir\\"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Apply(in, NormalizePath), out) << in;
}

TEST(Paths, AbsoluteMeansDriveAndSeparatorOrANetworkPair) {
  const std::pair<const char*, bool> cases[] = {
      {"C:\\", false}, {"C:\\x", true},   {"\\\\s", true}, {"\\\\", false},
      {"C:x", false},  {"\\x\\y", false}, {"C:/x", false}, {"", false},
  };
  for (const auto& [text, absolute] : cases) EXPECT_EQ(IsAbsolutePath(CCharString(text)), absolute) << text;
}

TEST(Paths, ComponentsAreCutAtTheLastSeparatorAndDot) {
  struct Case {
    const char* path;
    const char* folder;
    const char* extension;
    const char* fileName;
    const char* fileTitle;
  };
  // The extension is cut at the last dot of the whole text, so a dot in a folder name gives
  // ".old\file" when the file has none. The file title is not misled by this. A trailing separator
  // makes the file name fall back to the last folder, but "dir\" on its own yields nothing.
  const Case cases[] = {
      {"C:\\dir\\file.txt", "C:\\dir\\", ".txt", "file.txt", "file"},
      {"C:\\dir.old\\file", "C:\\dir.old\\", ".old\\file", "file", "file"},
      {"C:\\dir\\", "C:\\dir\\", "", "dir", "dir"},
      {"dir\\", "dir\\", "", "", ""},
      {"archive.tar.gz", "", ".gz", "archive.tar.gz", "archive.tar"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Take(GetPathFolder, c.path), c.folder) << c.path;
    EXPECT_EQ(Take(GetPathExtension, c.path), c.extension) << c.path;
    EXPECT_EQ(Take(GetPathFileName, c.path), c.fileName) << c.path;
    EXPECT_EQ(Take(GetPathFileTitle, c.path), c.fileTitle) << c.path;
  }
}

TEST(Paths, EditsInPlace) {
  EXPECT_EQ(Apply("C:\\a", [](CCharString& p) { AppendPathComponent(p, "b"); }), "C:\\a\\b");
  // A separator is added when one is missing, and never in front of the first component of an
  // empty path, which would turn a relative path into a rooted one.
  EXPECT_EQ(Apply("C:\\a\\", [](CCharString& p) { AppendPathComponent(p, "b"); }), "C:\\a\\b");
  EXPECT_EQ(Apply("", [](CCharString& p) { AppendPathComponent(p, "b"); }), "b");
  EXPECT_EQ(Apply("C:\\a", EnsureTrailingSeparator), "C:\\a\\");
  EXPECT_EQ(Apply("", EnsureTrailingSeparator), "");
  EXPECT_EQ(Apply("C:\\a\\b", ToForwardSlashes), "C:/a/b");
  EXPECT_EQ(Apply("C:\\x\\a.preset", [](CCharString& p) { InsertBeforeExtension(p, "_old"); }), "C:\\x\\a_old.preset");
  // Without an extension there is no place to insert, and the path stays as it was.
  EXPECT_EQ(Apply("C:\\x\\a", [](CCharString& p) { InsertBeforeExtension(p, "_old"); }), "C:\\x\\a");

  const std::pair<const char*, const char*> removals[] = {
      {"C:\\a\\b", "C:\\a"}, {"C:\\a\\b\\", "C:\\a\\"}, {"C:/a//b", "C:\\a"}, {"C:\\", ""}, {"name", ""},
  };
  for (const auto& [in, out] : removals) EXPECT_EQ(Apply(in, RemoveLastPathComponent), out) << in;
}

TEST(Paths, MakeAbsoluteAndRelativeAgainstABaseFolder) {
  CCharString path("Skins\\a.xml");
  // The base is normalised and joined with exactly one separator, even though it ends in two
  // slashes here.
  EXPECT_TRUE(MakePathAbsolute(path, "C:/Data//"));
  EXPECT_STREQ(path.GetCString(), "C:\\Data\\Skins\\a.xml");
  // The path is absolute by now, so the call returns false and leaves it alone. False therefore
  // means "not changed", not "unusable".
  EXPECT_FALSE(MakePathAbsolute(path, "D:\\Other"));
  EXPECT_STREQ(path.GetCString(), "C:\\Data\\Skins\\a.xml");
  CCharString relative("x");
  EXPECT_FALSE(MakePathAbsolute(relative, ""));
  EXPECT_STREQ(relative.GetCString(), "x");

  CCharString inside("C:\\Data\\Skins\\a.xml");
  // The base matches without regard to case and needs no trailing separator; the separator after
  // it is removed as well.
  EXPECT_TRUE(MakePathRelative(inside, "c:\\data"));
  EXPECT_STREQ(inside.GetCString(), "Skins\\a.xml");
  CCharString outside("C:/Data//Skins\\a.xml");
  EXPECT_FALSE(MakePathRelative(outside, "C:\\Other"));
  EXPECT_STREQ(outside.GetCString(), "C:\\Data\\Skins\\a.xml") << "normalised even when not relative";
  // C:\Data is a textual prefix of C:\DataX, so the match must end at a separator and not in the
  // middle of a name.
  CCharString sibling("C:\\DataX\\a.xml");
  EXPECT_FALSE(MakePathRelative(sibling, "C:\\Data"));
  CCharString rooted("\\a.xml");
  EXPECT_FALSE(MakePathRelative(rooted, nullptr));
}

TEST(Paths, BufferHandOverNeverGivesNull) {
  CCharString path;
  // The string takes over this array and later gives it up, so it has to come from new[].
  AttachPathBuffer(path, new char[4]{'a', '\\', 'b', '\0'});
  EXPECT_STREQ(GetPathText(path), "a\\b");
  std::unique_ptr<char[]> text(DetachPathBuffer(path));
  EXPECT_STREQ(text.get(), "a\\b");
  EXPECT_STREQ(GetPathText(path), "");
  // The path was emptied by the first hand-over, yet the second still allocates a terminator.
  // Callers can read the result without a null check and must free it.
  std::unique_ptr<char[]> empty(DetachPathBuffer(path));
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty.get(), "");
}

TEST(Paths, DotsResolveByTheirTextAndNeverClimbAboveTheRoot) {
  // Each ".." removes the component before it. For a network path the server and share together
  // form the root, so the climb stops below them.
  const std::pair<const char*, const char*> resolved[] = {
      {"C:\\Data\\Model\\..\\Skins\\.\\a.xml", "C:\\Data\\Skins\\a.xml"},
      {"C:/a/b/../../c", "C:\\c"},
      {"C:\\a\\..", "C:\\"},
      {"\\\\server\\share\\x\\..\\y", "\\\\server\\share\\y"},
  };
  for (const auto& [in, out] : resolved) {
    CCharString path(in);
    EXPECT_TRUE(ResolvePathDots(path)) << in;
    EXPECT_STREQ(path.GetCString(), out) << in;
  }
  // A climb past the root and a path that is not absolute are both refused, and the text is left
  // exactly as given, not half resolved.
  for (const char* refused : {"C:\\..\\x", "\\\\server\\share\\..\\other", "Skins\\a.xml", "\\a.xml"}) {
    CCharString path(refused);
    EXPECT_FALSE(ResolvePathDots(path)) << refused;
    EXPECT_STREQ(path.GetCString(), refused);
  }
}

TEST(Paths, InsideAFolderMeansBelowItOnceResolved) {
  const char* folder = "C:\\Data\\";
  // Dots are resolved before comparing: C:\Data\Model\..\..\etc\passwd becomes C:\etc\passwd,
  // which is outside although its text starts with the folder. The folder itself does not count as
  // inside, with or without a trailing separator.
  const std::pair<const char*, bool> cases[] = {
      {"C:\\Data\\Model\\a.model", true},
      {"c:/data/x", true},
      {"C:\\Data\\Model\\..\\..\\etc\\passwd", false},
      {"C:\\DataX\\a", false},
      {"C:\\Data", false},
      {"C:\\Data\\", false},
      {"Model\\a.model", false},
      {"D:\\Data\\a", false},
  };
  for (const auto& [path, inside] : cases) EXPECT_EQ(IsPathInsideFolder(path, folder), inside) << path;
  // The folder argument is resolved too, here to C:\Data. A relative folder contains nothing.
  EXPECT_TRUE(IsPathInsideFolder("C:\\Data\\a", "C:\\Data\\Model\\.."));
  EXPECT_FALSE(IsPathInsideFolder("C:\\a", "Data"));
}

TEST(Paths, TheSamePathIgnoresCaseSeparatorsAndDots) {
  // Relative paths can match each other but never an absolute one, and null is treated as an empty
  // path.
  const struct {
    const char* first;
    const char* second;
    bool same;
  } cases[] = {
      {"C:\\Data\\Skins\\default.xml", "c:/data//SKINS/Default.XML", true},
      {"C:\\Data\\Model\\..\\Skins\\a.xml", "C:\\Data\\Skins\\.\\a.xml", true},
      {"\\\\Server\\Share\\a.xml", "//server/share/A.xml", true},
      {"Skins\\a.xml", "skins/A.xml", true},
      {"C:\\Data\\Skins\\a.xml", "C:\\Data\\Skins\\a.xml2", false},
      {"C:\\Data\\Skins\\a.xml", "D:\\Data\\Skins\\a.xml", false},
      {"Skins\\a.xml", "C:\\Skins\\a.xml", false},
      {nullptr, "", true},
      {nullptr, "a", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsSamePath(c.first, c.second), c.same) << (c.first ? c.first : "(null)") << " / " << c.second;
    // The order of the arguments must not matter, so each pair is tried both ways round.
    EXPECT_EQ(IsSamePath(c.second, c.first), c.same);
  }
}
