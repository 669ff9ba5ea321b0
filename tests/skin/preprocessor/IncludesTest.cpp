/*
 * Writes small skin files into a scratch folder, parses one as the root and checks which E
 * elements arrive, in which order, and which errors are logged. Files are created through the
 * folder's Linux path, while the parser is given the Windows path of the same folder, so expected
 * messages carry backslashes. An include is parsed in place, and a refused one fails the parse
 * without stopping it, so the elements after it still show up in the trace. The tests go from path
 * resolution through cycles, depth and file kinds to confinement and scripts.
 */
#include "tests/skin/support/SkinParserHarness.h"

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "testdriver/Paths.h"

namespace Tests {
namespace {

class IncludesTest : public SkinParserHarness {
 protected:
  void SetUp() override { Handle({"E"}); }
  void WriteFile(const std::string& name, const std::string& content) {
    // The temporary stream closes at the end of the statement, so the content is on disk before a
    // parse reads it. It creates no folders: a test has to mkdir them first.
    std::ofstream(scratch.LinuxPath() + "/" + name) << content;
  }
  bool ParseRoot(const std::string& name) { return parser.ParseFile((scratch.WindowsPath() + "\\" + name).c_str()); }

  Win32TestDriver::ScratchFolder scratch;
};

TEST_F(IncludesTest, IncludesResolveAgainstTheRootFileFolder) {
  mkdir((scratch.LinuxPath() + "/sub").c_str(), 0755);
  WriteFile("root.xml", "<SKIN><INCLUDE file='sub/first.xml'/><E k='root'/></SKIN>");
  // second.xml is named from inside sub but lies beside root.xml. Were it looked up next to the
  // file that names it, it would be missing.
  WriteFile("sub/first.xml", "<PART><E k='first'/><INCLUDE file='second.xml'/></PART>");
  WriteFile("second.xml", "<PART><E k='second'/></PART>");
  EXPECT_TRUE(ParseRoot("root.xml"));
  EXPECT_EQ("<E k=first> </E> <E k=second> </E> <E k=root> </E>", Trace());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(IncludesTest, IncludeOnceParsesAFileOnce) {
  WriteFile("part.xml", "<PART><E/></PART>");
  // A plain INCLUDE does not count for INCLUDE_ONCE: the first INCLUDE_ONCE still reads the file,
  // './part.xml' counts as another text and is read too, and the last is skipped. That makes 2 + 1
  // + 1 = 4.
  WriteFile("root.xml",
            "<SKIN><INCLUDE file='part.xml'/><INCLUDE file='part.xml'/>"
            "<INCLUDE_ONCE file='part.xml'/><INCLUDE_ONCE file='./part.xml'/><INCLUDE_ONCE file='part.xml'/></SKIN>");
  EXPECT_TRUE(ParseRoot("root.xml"));
  // Each E leaves two trace entries, its start and its end, so half the size is the number of
  // elements.
  EXPECT_EQ(4u, trace.size() / 2);  // twice by INCLUDE, once by INCLUDE_ONCE per resolved text
}

TEST_F(IncludesTest, IncludeCyclesAreRefused) {
  WriteFile("a.xml", "<SKIN><E k='a'/><INCLUDE file='b.xml'/></SKIN>");
  // The other letter case shows that the check against files being read ignores case, while the
  // error repeats the path as it was written.
  WriteFile("b.xml", "<PART><E k='b'/><INCLUDE file='A.XML'/></PART>");
  WriteFile("self.xml", "<SKIN><E k='self'/><INCLUDE file='self.xml'/></SKIN>");
  EXPECT_FALSE(ParseRoot("a.xml"));
  EXPECT_EQ("<E k=a> </E> <E k=b> </E>", Trace());
  EXPECT_EQ(
      std::vector<std::string>{scratch.WindowsPath() + "\\A.XML: include refused, the file is already being read"},
      Errors());

  trace.clear();
  log.Clear();
  EXPECT_FALSE(ParseRoot("self.xml"));
  EXPECT_EQ("<E k=self> </E>", Trace());
  EXPECT_EQ(1u, Errors().size());
}

TEST_F(IncludesTest, IncludeNestingIsCapped) {
  // Each level names a new path text for the same file, so only the cap stops it.
  WriteFile("deep.xml",
            "<PART><E/><VARIABLE id='p' value='$p$./' override='true'/><INCLUDE file='$p$deep.xml'/></PART>");
  WriteFile("root.xml", "<SKIN><VARIABLE id='p' value=''/><INCLUDE file='deep.xml'/></SKIN>");
  EXPECT_FALSE(ParseRoot("root.xml"));
  ASSERT_EQ(1u, Errors().size());
  EXPECT_NE(std::string::npos, Errors()[0].find(": include refused, includes are nested too deeply"));
  // The root file takes one of the levels and holds no E of its own, so deep.xml is read one time
  // fewer than the cap.
  EXPECT_EQ(size_t(Pollux::AppEngine::CSkinParser::kMaxIncludeDepth - 1), trace.size() / 2);
}

TEST_F(IncludesTest, FailuresInsideAnIncludeFailTheParse) {
  // A start handler that returns false marks the whole parse as failed, even from within an
  // included file, yet the E after the include is still dispatched.
  HandleStart("BAD", [](const Pollux::Containers::IConstNamedAttributes&) { return false; });
  WriteFile("part.xml", "<PART><BAD/></PART>");
  WriteFile("root.xml", "<SKIN><INCLUDE file='part.xml'/><E/></SKIN>");
  EXPECT_FALSE(ParseRoot("root.xml"));
  EXPECT_EQ("<BAD> <E> </E>", Trace());

  trace.clear();
  log.Clear();
  // An INCLUDE without a file attribute is reported with an empty path, which is why the first
  // message starts at the colon.
  WriteFile("root2.xml", "<SKIN><INCLUDE/><INCLUDE file='missing.xml'/><E/></SKIN>");
  EXPECT_FALSE(ParseRoot("root2.xml"));
  EXPECT_EQ(
      (std::vector<std::string>{": file does not exist", scratch.WindowsPath() + "\\missing.xml: file does not exist"}),
      Errors());
}

// Notes the paths it is asked to run and reports failure, so a test sees both the resolved path
// and the effect of a failing script.
class RecordingScriptEngine : public Pollux::AppEngine::IScriptEngine {
 public:
  bool RunScript(const char* path, Pollux::Core::IMessageLog*) override {
    paths.push_back(path);
    return false;
  }
  std::vector<std::string> paths;
};

TEST_F(IncludesTest, OnlyRegularFilesWithinTheBoundAreRead) {
  // A pipe would keep the parse waiting for a writer, a device reading for ever.
  ASSERT_EQ(mkfifo((scratch.LinuxPath() + "/pipe.xml").c_str(), 0600), 0);
  const std::string large = scratch.LinuxPath() + "/large.xml";
  std::ofstream(large) << "<PART/>";
  // Growing the file by truncate puts it one byte past the bound without writing 16 MiB.
  ASSERT_EQ(truncate(large.c_str(), Pollux::AppEngine::CSkinParser::kMaxFileSize + 1), 0);
  ASSERT_EQ(symlink("gone.xml", (scratch.LinuxPath() + "/dangling.xml").c_str()), 0);
  mkdir((scratch.LinuxPath() + "/folder.xml").c_str(), 0755);
  // The path to /dev/zero climbs out of the scratch folder, so it depends on how deep that folder
  // lies.
  WriteFile("root.xml",
            "<SKIN><INCLUDE file='pipe.xml'/><INCLUDE file='../../dev/zero'/><INCLUDE file='large.xml'/>"
            "<INCLUDE file='dangling.xml'/><INCLUDE file='folder.xml'/><E/></SKIN>");
  // All five refusals are logged in document order and the E behind them still arrives.
  EXPECT_FALSE(ParseRoot("root.xml"));
  EXPECT_EQ("<E> </E>", Trace());
  const std::string folder = scratch.WindowsPath() + "\\";
  EXPECT_EQ((std::vector<std::string>{folder + "pipe.xml: a pipe, not a regular file",
                                      folder + "..\\..\\dev\\zero: a device, not a regular file",
                                      folder + "large.xml: file larger than 16 MiB",
                                      folder + "dangling.xml: a link to nothing, not a regular file",
                                      folder + "folder.xml: a folder, not a regular file"}),
            Errors());
  // The root file too: the skin a preset or the settings name.
  log.Clear();
  EXPECT_FALSE(ParseRoot("pipe.xml"));
  EXPECT_EQ(std::vector<std::string>{folder + "pipe.xml: a pipe, not a regular file"}, Errors());
}

TEST_F(IncludesTest, ConfinedIncludesStayInsideTheirFolders) {
  mkdir((scratch.LinuxPath() + "/data").c_str(), 0755);
  mkdir((scratch.LinuxPath() + "/data/Model").c_str(), 0755);
  mkdir((scratch.LinuxPath() + "/user").c_str(), 0755);
  WriteFile("outside.xml", "<PART><E k='outside'/></PART>");
  WriteFile("data/inside.xml", "<PART><E k='inside'/></PART>");
  WriteFile("user/mine.xml", "<PART><E k='mine'/></PART>");
  // Paths are the root file's folder and the attribute's text: only ".." can
  // lead out.
  WriteFile("data/Model/root.xml",
            "<SKIN><INCLUDE file='../inside.xml'/><INCLUDE file='../../user/mine.xml'/>"
            "<INCLUDE file='../../outside.xml'/><INCLUDE_ONCE file='../../data/../outside.xml'/><E k='root'/></SKIN>");
  parser.ConfineIncludesTo({scratch.WindowsPath() + "\\data", scratch.WindowsPath() + "\\user"});
  EXPECT_FALSE(ParseRoot("data\\Model\\root.xml"));
  EXPECT_EQ("<E k=inside> </E> <E k=mine> </E> <E k=root> </E>", Trace());
  const std::string model = scratch.WindowsPath() + "\\data\\Model\\";
  const std::string refused = ": include refused, the file lies outside the folders skins may include from";
  EXPECT_EQ((std::vector<std::string>{model + "..\\..\\outside.xml" + refused,
                                      model + "..\\..\\data\\..\\outside.xml" + refused}),
            Errors());

  // With no folder known, nothing may be included; unconfined, anything.
  trace.clear();
  log.Clear();
  // The new list replaces the earlier one, as data/inside.xml is now refused too. The root file
  // itself is not subject to the confinement, so its own E still arrives.
  parser.ConfineIncludesTo({""});
  EXPECT_FALSE(ParseRoot("data\\Model\\root.xml"));
  EXPECT_EQ("<E k=root> </E>", Trace());
  trace.clear();
  log.Clear();
  parser.ClearIncludeConfinement();
  EXPECT_TRUE(ParseRoot("data\\Model\\root.xml"));
  // inside, mine, outside by INCLUDE, outside by INCLUDE_ONCE, and root.
  EXPECT_EQ(5u, trace.size() / 2);
}

TEST_F(IncludesTest, ConfinedIncludesDoNotLeaveThroughLinks) {
  const std::string root = scratch.LinuxPath();
  // Parents come before children in this list, because mkdir makes one level at a time.
  for (const char* folder : {"/data", "/data/Model", "/elsewhere"}) mkdir((root + folder).c_str(), 0755);
  WriteFile("outside.xml", "<PART><E k='outside'/></PART>");
  WriteFile("data/inside.xml", "<PART><E k='inside'/></PART>");
  WriteFile("elsewhere/part.xml", "<PART><E k='elsewhere'/></PART>");
  // Inside by their text, outside where they lead: links to a file, a link
  // to a folder, and ".." after a link (the text folds it before the link).
  ASSERT_EQ(symlink((root + "/outside.xml").c_str(), (root + "/data/escape.xml").c_str()), 0);
  // A relative link target is read from the folder holding the link: from data this is elsewhere
  // beside it, and from data/Model the next link needs one more "..".
  ASSERT_EQ(symlink("../elsewhere", (root + "/data/door").c_str()), 0);
  ASSERT_EQ(symlink("../../elsewhere/part.xml", (root + "/data/Model/deep.xml").c_str()), 0);
  // A link that stays inside is followed.
  ASSERT_EQ(symlink("inside.xml", (root + "/data/alias.xml").c_str()), 0);
  // '../door/../outside.xml' folds as text to data/outside.xml, which would be inside. Followed on
  // disk, door leads to elsewhere and ".." from there to the real outside.xml, so the check has to
  // look at where the path leads.
  WriteFile("data/Model/root.xml",
            "<SKIN><INCLUDE file='../alias.xml'/><INCLUDE file='../escape.xml'/><INCLUDE file='../door/part.xml'/>"
            "<INCLUDE_ONCE file='deep.xml'/><INCLUDE file='../door/../outside.xml'/><E k='root'/></SKIN>");
  parser.ConfineIncludesTo({scratch.WindowsPath() + "\\data"});
  EXPECT_FALSE(ParseRoot("data\\Model\\root.xml"));
  EXPECT_EQ("<E k=inside> </E> <E k=root> </E>", Trace());
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(4u, errors.size());
  const std::string model = scratch.WindowsPath() + "\\data\\Model\\";
  const std::string refused = ": include refused, the file lies outside the folders skins may include from (it leads to ";
  // A find result of 0 means that the message starts with this text: the path as the skin wrote
  // it, then the refusal. The place it leads to follows and is checked separately below.
  EXPECT_EQ(0u, errors[0].find(model + "..\\escape.xml" + refused)) << errors[0];
  EXPECT_EQ(0u, errors[1].find(model + "..\\door\\part.xml" + refused)) << errors[1];
  EXPECT_EQ(0u, errors[2].find(model + "deep.xml" + refused)) << errors[2];
  EXPECT_EQ(0u, errors[3].find(model + "..\\door\\..\\outside.xml" + refused)) << errors[3];
  EXPECT_NE(std::string::npos, errors[0].find("outside.xml)")) << errors[0];
  EXPECT_NE(std::string::npos, errors[2].find("elsewhere\\part.xml)")) << errors[2];

  // A folder named through a link is where the link leads.
  ASSERT_EQ(symlink("data", (root + "/shortcut").c_str()), 0);
  WriteFile("data/Model/root.xml", "<SKIN><INCLUDE file='../inside.xml'/><E k='root'/></SKIN>");
  trace.clear();
  log.Clear();
  // The allowed folder has to be resolved like the included file. Comparing data\inside.xml with
  // the unresolved text shortcut would refuse it.
  parser.ConfineIncludesTo({scratch.WindowsPath() + "\\shortcut"});
  EXPECT_TRUE(ParseRoot("data\\Model\\root.xml"));
  EXPECT_EQ("<E k=inside> </E> <E k=root> </E>", Trace());
}

TEST_F(IncludesTest, ScriptsAreNeverRunWithoutAnEngine) {
  // The first SCRIPT only warns that there is no engine; the second lacks src and is an error.
  WriteFile("root.xml", "<SKIN><SCRIPT src='run.js'/><SCRIPT/></SKIN>");
  EXPECT_FALSE(ParseRoot("root.xml"));
  EXPECT_EQ(std::vector<std::string>{"SCRIPT: current engine does not supports scripts."}, Warnings());
  EXPECT_EQ(std::vector<std::string>{"SCRIPT: missing mandatory src attribute."}, Errors());

  RecordingScriptEngine engine;
  // The engine is a local of this test, so it has to outlive every parse that may use it.
  parser.SetScriptEngine(&engine);
  WriteFile("engine.xml", "<SKIN><SCRIPT src='run.js'/></SKIN>");
  // The engine's false fails the parse. The path it got is already resolved against the root
  // file's folder.
  EXPECT_FALSE(ParseRoot("engine.xml"));
  EXPECT_EQ(std::vector<std::string>{scratch.WindowsPath() + "\\run.js"}, engine.paths);
}

}  // namespace
}  // namespace Tests
