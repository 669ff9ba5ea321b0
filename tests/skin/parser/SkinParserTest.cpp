/*
 * Checks the skin parser as a whole: element dispatch, limits, root checks, error reports, file
 * state, recording and replay, and its hold on the XML platform. Tests register handlers that
 * write a trace, parse a small skin from text or from a scratch file, and compare the trace and
 * the log. Handlers outlast a run, while variables, definitions, templates and the current file
 * belong to the run, so such state is read from inside a handler.
 */
#include "tests/skin/support/SkinParserHarness.h"

#include "skin/parser/XercesSupport.h"

#include <fstream>
#include <memory>
#include <thread>

#include "testdriver/Paths.h"
#include "tests/support/TestDataStream.h"

namespace Tests {
namespace {

using Pollux::AppEngine::CSkinParser;
using Pollux::AppEngine::IParsedTemplate;
using Pollux::AppEngine::IParsedTemplateInstance;

class SkinParserTest : public SkinParserHarness {
 protected:
  // Writes a file into the scratch folder; returns its Windows path.
  std::string WriteFile(const std::string& name, const std::string& content) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is used.
    std::ofstream(scratch.LinuxPath() + "/" + name) << content;
    return scratch.WindowsPath() + "\\" + name;
  }

  Win32TestDriver::ScratchFolder scratch;
};

TEST_F(SkinParserTest, DispatchesElementsToTheirHandlersAndSkipsUnknownOnes) {
  Handle({"A", "B"});
  // Skipping an element does not skip its children: the B inside the unknown C is still handled.
  EXPECT_TRUE(Parse("<SKIN><A x='1' y='two'><B/></A><C><B/></C></SKIN>"));
  EXPECT_EQ("<A x=1 y=two> <B> </B> </A> <B> </B>", Trace());
  EXPECT_EQ((std::vector<std::string>{"Skipping 'SKIN': unknown tag", "Skipping 'C': unknown tag"}),
            Messages(Pollux::Core::IMessageLog::kInfo));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SkinParserTest, FailingHandlerFailsTheParseButParsingGoesOn) {
  Handle({"B"});
  HandleStart("A", [](const Pollux::Containers::IConstNamedAttributes&) { return false; });
  EXPECT_FALSE(Parse("<SKIN><A/><B/></SKIN>"));
  // A has only a start handler here, hence no closing tag in the trace. Its false result does not
  // keep B from being handled.
  EXPECT_EQ("<A> <B> </B>", Trace());
}

TEST_F(SkinParserTest, RunsCountAgainstHandedBoundsElseAgainstFreshDefaultOnes) {
  using Pollux::AppEngine::CSkinBounds;
  using Pollux::AppEngine::SSkinLimits;
  Handle({"E"});
  const std::string three = "<SKIN><E/><E/><E/></SKIN>";
  // Handed over (here at construction): shared by every run.
  SSkinLimits limits;
  // Each run counts three elements, as the SKIN root adds nothing. The first run reaches 3, the
  // second gets to 5 and fails at its last E, and the count stays at 5.
  limits.elements = 5;
  auto handed = std::make_shared<CSkinBounds>(limits, &log);
  Pollux::AppEngine::CSkinParser sharing(&log, handed);
  sharing.AddStartElementHandler("E", new CTraceStart("E", &trace, nullptr));
  EXPECT_EQ(sharing.GetBounds(), handed);
  EXPECT_TRUE(sharing.ParseText(three.c_str()));
  EXPECT_FALSE(sharing.ParseText(three.c_str()));
  EXPECT_EQ(handed->GetElements(), 5);

  // A pass within scratch bounds of the same limits leaves them untouched.
  {
    // Swaps in bounds of its own for as long as it lives; the end of the scope puts the handed
    // ones back.
    const Pollux::AppEngine::CSkinParser::CScratchBounds scratch(sharing);
    EXPECT_NE(sharing.GetBounds(), handed);
    EXPECT_EQ(sharing.GetBounds()->GetLimits().elements, 5);
    EXPECT_TRUE(sharing.ParseText(three.c_str()));
  }
  EXPECT_EQ(sharing.GetBounds(), handed);
  EXPECT_EQ(handed->GetElements(), 5);

  // Without bounds, or after null, each run makes its own of the default
  // limits, not of the limits handed before.
  parser.SetBounds(handed);
  parser.SetBounds(nullptr);
  for (int run = 0; run < 2; ++run) {
    EXPECT_TRUE(Parse(three));
    EXPECT_EQ(parser.GetBounds()->GetElements(), 3);
    EXPECT_EQ(parser.GetBounds()->GetLimits().elements, SSkinLimits().elements);
  }
}

TEST_F(SkinParserTest, RootElementIsCheckedAndReserved) {
  Handle({"SKIN", "MODEL", "A"});
  parser.SetRootElementName("MODEL");
  EXPECT_FALSE(Parse("<SKIN><A/></SKIN>"));
  EXPECT_EQ("<A> </A> </SKIN>", Trace());  // the root reaches no start handler; children and end go on
  EXPECT_EQ(std::vector<std::string>{"Invalid file: root element must be 'MODEL'"}, Errors());

  trace.clear();
  log.Clear();
  EXPECT_FALSE(Parse("<MODEL><A/><MODEL/></MODEL>"));
  // The nested MODEL is refused at its start, but its end handler still runs, which is why the
  // closing tag appears twice.
  EXPECT_EQ("<MODEL> <A> </A> </MODEL> </MODEL>", Trace());
  EXPECT_EQ(std::vector<std::string>{"Invalid file: 'MODEL' is reserved for root element"}, Errors());
}

// Sets the caller's flag when deleted. The flag is written through a pointer, so it has to outlive
// the command.
struct DestructionProbe : CSkinParser::StartCommand {
  explicit DestructionProbe(bool* destroyed) : destroyed(destroyed) {}
  ~DestructionProbe() override { *destroyed = true; }
  bool Execute(const Pollux::Containers::IConstNamedAttributes&) override { return true; }
  bool* destroyed;
};

TEST_F(SkinParserTest, HandlerTablesOwnTheirCommands) {
  bool first = false, second = false, refused = false;
  EXPECT_TRUE(parser.AddStartElementHandler("A", new DestructionProbe(&first)));
  // A second handler for the same element replaces the first, which is deleted at once.
  EXPECT_TRUE(parser.AddStartElementHandler("A", new DestructionProbe(&second)));
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  // A null name is refused, yet the command is deleted all the same, so a caller must not free it
  // after false.
  EXPECT_FALSE(parser.AddStartElementHandler(nullptr, new DestructionProbe(&refused)));
  EXPECT_TRUE(refused);
  // Removing an unknown or a null name does nothing.
  parser.RemoveStartElementHandler("NOT_THERE");
  parser.RemoveStartElementHandler(nullptr);
  parser.RemoveStartElementHandler("A");
  EXPECT_TRUE(second);

  // A reset keeps only the preprocessor's handlers.
  Handle({"A"});
  parser.ResetElementHandlers();
  EXPECT_TRUE(Parse("<SKIN><VARIABLE id='v' value='1'/><A/></SKIN>"));
  EXPECT_EQ("", Trace());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SkinParserTest, ReaderErrorsAreLoggedWithTheirLine) {
  EXPECT_FALSE(Parse("<SKIN>\n<A>\n</SKIN>"));
  ASSERT_EQ(1u, Errors().size());
  EXPECT_EQ(0u, Errors()[0].find("Fatal error line 3: ")) << Errors()[0];

  log.Clear();
  // An empty text is a reader error with one message, whereas a null text below simply returns
  // false.
  EXPECT_FALSE(Parse(""));
  EXPECT_EQ(1u, Errors().size());
  EXPECT_FALSE(parser.ParseText(nullptr));
}

TEST_F(SkinParserTest, DocumentTypeDefinitionsAndExternalEntitiesAreNeverFetched) {
  Handle({"A", "LEAK"});
  // A DTD named by the document is not loaded, wherever it is.
  EXPECT_TRUE(Parse("<!DOCTYPE SKIN SYSTEM \"http://example.invalid/skin.dtd\"><SKIN><A/></SKIN>"));
  EXPECT_TRUE(Parse("<!DOCTYPE SKIN SYSTEM \"Z:\\no\\such\\folder\\skin.dtd\"><SKIN><A/></SKIN>"));
  EXPECT_TRUE(Errors().empty());

  // An external entity is refused, not read.
  const std::string leak = WriteFile("leak.xml", "<LEAK/>");
  // The entity names a file that really exists, so the failure below comes from refusing it and
  // not from a missing file. LEAK has a handler and would show up in the trace if the file were
  // read.
  const std::string linuxLeak = scratch.LinuxPath() + "/leak.xml";
  EXPECT_FALSE(Parse("<!DOCTYPE SKIN [<!ENTITY ext SYSTEM \"" + linuxLeak + "\">]><SKIN>&ext;</SKIN>"));
  EXPECT_EQ(std::string::npos, Trace().find("LEAK"));
  EXPECT_EQ(1u, Errors().size());
}

TEST_F(SkinParserTest, EntityExpansionIsBounded) {
  std::string xml = "<!DOCTYPE SKIN [<!ENTITY e0 \"xxxxxxxxxx\">";
  // Each entity refers ten times to the one before it. With ten characters in e0, e1 stands for
  // 100 and e9 for ten thousand million, so the parse has to stop by counting expansions, long
  // before the text is complete.
  for (int i = 1; i <= 9; ++i) {
    xml += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) xml += "&e" + std::to_string(i - 1) + ";";
    xml += "\">";
  }
  xml += "]><SKIN a=\"&e9;\"/>";
  EXPECT_FALSE(Parse(xml));
  ASSERT_EQ(1u, Errors().size());
  EXPECT_NE(std::string::npos, Errors()[0].find("entity expansions")) << Errors()[0];
}

TEST_F(SkinParserTest, TextsArriveInTheLocalCodePageWithAQuestionMarkForWhatItLacks) {
  // Handler names are matched in the local code page: the single byte C4 is the element that the
  // skin writes in UTF-8 as C3 84.
  Handle({"A", "\xC4"});
  // The first character reference lies outside the 16-bit range and takes two UTF-16 units, but it
  // still becomes one question mark. The second gives the other.
  EXPECT_TRUE(Parse("<SKIN><A label='Gr\xC3\xBC\xC3\x9F \xE2\x80\x93 \xE2\x82\xAC' sym='&#x1D11E;&#x3A9;'/>"
                    "<\xC3\x84/></SKIN>"));
  // The literal is split because two question marks followed by a closing angle bracket form a
  // trigraph in older C++ standards.
  EXPECT_EQ("<A label=Gr\xFC\xDF \x96 \x80 sym=?" "?> </A> <\xC4> </\xC4>", Trace());
}

// Negative answers are cached too, so whoever creates a file after the parser has asked for it
// must clear the cache.
TEST_F(SkinParserTest, MissingFileIsReportedAndItsAnswerCached) {
  const std::string path = scratch.WindowsPath() + "\\later.xml";
  EXPECT_FALSE(parser.ParseFile(path.c_str()));
  EXPECT_EQ(std::vector<std::string>{path + ": file does not exist"}, Errors());

  // The file appears, but the cached answer stands until the cache is cleared.
  WriteFile("later.xml", "<SKIN/>");
  EXPECT_FALSE(parser.ParseFile(path.c_str()));
  parser.ClearFileExistsCache();
  EXPECT_TRUE(parser.ParseFile(path.c_str()));
}

TEST_F(SkinParserTest, FileParseKnowsItsFolderAndLinesAndForgetsItsStateAfterwards) {
  std::string folder, file;
  int line = 0;
  // Folder, file and line are copied out during the run, since the root folder is already empty
  // once ParseFile returns.
  HandleStart("A", [&](const Pollux::Containers::IConstNamedAttributes&) {
    folder = parser.GetRootFolder();
    file = parser.GetCurrentFile();
    line = parser.GetCurrentLine();
    return true;
  });
  Handle({"B"});
  const std::string path = WriteFile("skin.xml",
                                     "<SKIN>\n<VARIABLE id='v' value='1'/>\n<DEFINE><BIG base_type='B'/></DEFINE>\n"
                                     "<TEMPLATE id='T'><B/></TEMPLATE>\n<A/>\n</SKIN>");
  EXPECT_TRUE(parser.ParseFile(path.c_str()));
  EXPECT_EQ(scratch.WindowsPath() + "\\", folder);
  EXPECT_EQ(path, file);
  EXPECT_EQ(5, line);
  EXPECT_STREQ("", parser.GetRootFolder());

  // Variables, definitions and templates went with the run; handlers stay.
  trace.clear();
  // With the variable gone, its reference stays as literal text. BIG and T are unknown elements
  // again, so no B is traced, although the handler for B is still registered.
  EXPECT_TRUE(Parse("<SKIN><A v='$v$'/><BIG/><T/></SKIN>"));
  EXPECT_EQ("<A v=$v$>", Trace());
}

TEST_F(SkinParserTest, PublicStateWritesTheRootFolderAndTheCurrentFile) {
  Tests::CTestDataStream stream;
  const std::string path = WriteFile("state.xml", "<SKIN><A/></SKIN>");
  // The state is written while the parse is running, and the result of Serialize becomes the
  // handler's own result.
  HandleStart(
      "A", [&](const Pollux::Containers::IConstNamedAttributes&) { return parser.GetPublicState().Serialize(stream); });
  EXPECT_TRUE(parser.ParseFile(path.c_str()));
  char* text = nullptr;
  // ReadString allocates the text, and the caller frees it with delete[] before the pointer is
  // used again.
  ASSERT_TRUE(stream.ReadString("rootFilePath", text));
  EXPECT_EQ(scratch.WindowsPath() + "\\", text);
  delete[] text;
  ASSERT_TRUE(stream.ReadString("currentFile", text));
  EXPECT_EQ(path, text);
  delete[] text;
}

TEST_F(SkinParserTest, ContentRecordingKeepsChildrenForLaterReplays) {
  std::unique_ptr<IParsedTemplate> recorded;
  int value = 0;
  Handle({"ITEM"});
  HandleStart("COLLECTION", [&](const Pollux::Containers::IConstNamedAttributes&) {
    parser.StartRecordingContent(7);
    // The first request wins: its value 7, not 8, comes back when the recording stops.
    parser.StartRecordingContent(8);  // ignored while one runs
    return true;
  });
  HandleEnd("COLLECTION", [&] {
    // The caller owns the returned template and also receives the number given at the start.
    recorded.reset(parser.StopRecordingContent(value));
    return true;
  });
  EXPECT_TRUE(
      Parse("<SKIN><VARIABLE id='kind' value='knob'/>"
            "<COLLECTION><ITEM id='$kind$[$i$]'><ITEM/></ITEM></COLLECTION></SKIN>"));
  // The recorded children reach no handler during the parse; only the collection itself does.
  EXPECT_EQ("<COLLECTION> </COLLECTION>", Trace());
  EXPECT_EQ(7, value);
  ASSERT_TRUE(recorded);

  // Variables in force were substituted; the rest waits for the parameters.
  trace.clear();
  Pollux::Containers::CNamedAttributes parameters;
  parameters.SetAttribute("i", "2");
  // The replay runs through the parser's handlers and here returns no instance. The variable was
  // already resolved to "knob" while recording, and the parameter i supplies the 2, which gives
  // "knob[2]".
  EXPECT_EQ(nullptr, recorded->Instantiate(parameters, parser));
  EXPECT_EQ("<ITEM id=knob[2]> <ITEM> </ITEM> </ITEM>", Trace());

  // Stopping without a running recording returns null and sets the value back to 0.
  EXPECT_EQ(nullptr, parser.StopRecordingContent(value));
  EXPECT_EQ(0, value);
}

// Every start handler sees as current element name the element the reader
// delivered last: a defined element keeps the name it was written with, and
// elements replayed from templates, REPEAT and recordings leave it as it was.
TEST_F(SkinParserTest, TheCurrentElementNameIsTheElementTheReaderDeliveredLast) {
  WriteFile("included.xml", "<SKIN><C/><T/></SKIN>");
  struct Case {
    const char* skin;
    const char* seen;  // handled element@current element name, in dispatch order
  };
  // In the third case the reader delivers W, so the template's A sees W. C and D come from the
  // reader and see themselves, and B, replayed after the inner content, still sees D. A REPEAT is
  // read to its end before it is replayed, so even its first Q sees C.
  const Case cases[] = {
      {"<A/><DEFINE><BIGKNOB base_type='KNOB'/></DEFINE><BIGKNOB/>", "A@A KNOB@BIGKNOB"},
      {"<DEFINE><K1 base_type='KNOB'/><K2 base_type='K1'/></DEFINE><K2/>", "KNOB@K2"},
      {"<TEMPLATE id='W'><A><TEMPLATE_INNER_CONTENT/><B/></A></TEMPLATE><W><C/><D/></W>", "A@W C@C D@D B@D"},
      {"<TEMPLATE id='W'><A><B/></A></TEMPLATE><W><C/></W>", "A@W B@W C@C"},
      {"<TEMPLATE id='IN'><B/></TEMPLATE><TEMPLATE id='OUT'><A/><IN/></TEMPLATE><OUT/>", "A@OUT B@OUT"},
      {"<TEMPLATE id='OUT'><TEMPLATE id='IN'><B/></TEMPLATE><A/></TEMPLATE><OUT/><IN/>", "A@OUT B@IN"},
      {"<REPEAT count='2'><Q><C/></Q></REPEAT>", "Q@C C@C Q@C C@C"},
      {"<TEMPLATE id='T'><B/></TEMPLATE><REPEAT count='2'><Q/><T/></REPEAT>", "Q@T B@T Q@T B@T"},
      {"<TEMPLATE id='T'><LOCAL_VARIABLE id='v' value='1'/><A/></TEMPLATE><T/>", "A@T"},
      {"<TEMPLATE id='T'><B/></TEMPLATE><INCLUDE file='included.xml'/><A/>", "C@C B@T A@A"},
      {"<COLLECTION><A/><B/></COLLECTION><D/>", "COLLECTION@COLLECTION A@B B@B D@D"},
  };
  std::vector<std::string> seen;
  for (const char* name : {"A", "B", "C", "D", "Q", "KNOB", "COLLECTION"}) {
    // The name is captured by value because the loop variable changes, while the list is shared by
    // all handlers.
    HandleStart(name, [&seen, this, name](const Pollux::Containers::IConstNamedAttributes&) {
      seen.push_back(std::string(name) + "@" + parser.GetCurrentElementName());
      // Recording starts after the collection has been noted, so A and B are dispatched only at
      // its end, when B is the last element delivered: "A@B B@B".
      if (std::string(name) == "COLLECTION") parser.StartRecordingContent(1);
      return true;
    });
  }
  // A recording is replayed into the parser at its end, as the pre-parse
  // pass replays a collection's content.
  HandleEnd("COLLECTION", [this] {
    int value = 0;
    std::unique_ptr<IParsedTemplate> content(parser.StopRecordingContent(value));
    // Instantiate may return an instance that the caller owns; the unnamed pointer deletes it at
    // once.
    if (content)
      std::unique_ptr<IParsedTemplateInstance>(content->Instantiate(Pollux::Containers::CNamedAttributes(), parser));
    return true;
  });
  for (const Case& c : cases) {
    seen.clear();
    // The cases are parsed from a file because one of them includes "included.xml" by its bare
    // name, which is looked for beside the skin.
    const std::string path = WriteFile("skin.xml", std::string("<SKIN>") + c.skin + "</SKIN>");
    EXPECT_TRUE(parser.ParseFile(path.c_str())) << c.skin;
    std::string text;
    for (const std::string& each : seen) text += (text.empty() ? "" : " ") + each;
    EXPECT_EQ(c.seen, text) << c.skin;
  }

  // A parser that replays content another one recorded (a collection
  // item's) has read no element: until its reader delivers one, it names the
  // element each handler handles.
  std::unique_ptr<IParsedTemplate> content;
  std::unique_ptr<CSkinParser::CRecordingOrigin> origin;
  HandleEnd("COLLECTION", [&] {
    int value = 0;
    content.reset(parser.StopRecordingContent(value));
    // Taken while the recording run is still active, and handed to the other parser before it
    // replays the content.
    origin.reset(new CSkinParser::CRecordingOrigin(parser));
    return true;
  });
  WriteFile("item.xml", "<SKIN><C/></SKIN>");
  EXPECT_TRUE(
      Parse("<SKIN><COLLECTION><A/><INCLUDE file='" + scratch.WindowsPath() + "\\item.xml'/><B/></COLLECTION></SKIN>"));
  ASSERT_TRUE(content && origin);
  Pollux::CoreUtilities::CMemMessageLog itemLog;
  CSkinParser item(&itemLog);
  std::vector<std::string> itemSeen;
  for (const char* name : {"A", "B", "C"}) {
    item.AddStartElementHandler(
        name, new CTraceStart(name, &trace, [&, name](const Pollux::Containers::IConstNamedAttributes&) {
          itemSeen.push_back(std::string(name) + "@" + item.GetCurrentElementName());
          return true;
        }));
  }
  origin->HandTo(item);
  // The replay is started outside ParseFile and ParseText, so no parse run holds the platform for
  // it.
  const Pollux::AppEngine::CXercesPlatformHold platform;  // for the file the content includes
  std::unique_ptr<IParsedTemplateInstance>(content->Instantiate(Pollux::Containers::CNamedAttributes(), item));
  // A is replayed before anything has been read and so sees its own name. The included file then
  // delivers C, and B, replayed after it, still sees C.
  EXPECT_EQ(itemSeen, (std::vector<std::string>{"A@A", "C@C", "B@C"}));
}

// A parse run keeps the XML platform started while it reads and lets it go
// afterwards, so that the platform's memory goes with its last user.
TEST_F(SkinParserTest, AParseRunHoldsTheXMLPlatformOnlyWhileItRuns) {
  // Counts are compared with this starting value, so other holders of the platform do not disturb
  // the test.
  const int before = Pollux::AppEngine::GetXercesPlatformUsers();
  // Stays at -1 if the handler never runs, which no expected count can match.
  int during = -1;
  HandleStart("A", [&](const Pollux::Containers::IConstNamedAttributes&) {
    during = Pollux::AppEngine::GetXercesPlatformUsers();
    return true;
  });
  for (int run = 0; run < 3; ++run) {
    EXPECT_TRUE(Parse("<SKIN><A/></SKIN>"));
    EXPECT_EQ(before + 1, during);
    EXPECT_EQ(before, Pollux::AppEngine::GetXercesPlatformUsers());
  }
  {
    const Pollux::AppEngine::CXercesPlatformHold held;
    ASSERT_TRUE(held.IsStarted());
    EXPECT_TRUE(Parse("<SKIN><A/></SKIN>"));
    // One user is the hold above and one is the run, so the platform stays started between runs as
    // long as someone holds it.
    EXPECT_EQ(before + 2, during);
  }
  EXPECT_EQ(before, Pollux::AppEngine::GetXercesPlatformUsers());
}

// Each thread has its own log and parsers, so the two can meet only in state shared by the whole
// process, such as the XML platform that runs start and let go.
TEST(SkinParserThreads, TwoParsersRunAtOnce) {
  auto run = [](int* successes) {
    Pollux::CoreUtilities::CMemMessageLog log;
    for (int i = 0; i < 50; ++i) {
      CSkinParser parser(&log);
      // The formula gives 3, so every pass also goes through variables, formulas and a REPEAT of
      // three rounds.
      if (parser.ParseText("<SKIN><VARIABLE id='w' formula='1.5*2'/><REPEAT count='$w$'><A/></REPEAT></SKIN>")) {
        ++*successes;
      }
    }
  };
  int first = 0, second = 0;
  std::thread a(run, &first), b(run, &second);
  // Each counter is written by one thread and read only after both have been joined.
  a.join();
  b.join();
  EXPECT_EQ(50, first);
  EXPECT_EQ(50, second);
}

}  // namespace
}  // namespace Tests
