/*
 * Parses small skins and compares the trace of handled elements, the errors and the warnings with
 * what template expansion should give. The fixture registers tracing handlers for A to E, and a
 * test adds its own where it needs element ids or a content recording. Parser, trace and log
 * belong to the fixture, so a test that parses more than once clears whatever it compares in
 * between. The later tests drive recursion, replay, substitution and nesting past their bounds,
 * and the last one runs the template recorder alone, without a log.
 */
#include <windows.h>

#include <memory>
#include <string>

#include "tests/skin/support/SkinParserHarness.h"

namespace Tests {
namespace {

class TemplatesTest : public SkinParserHarness {
 protected:
  // A name left out here has no handler: it is skipped with an info message and leaves nothing in
  // the trace.
  void SetUp() override { Handle({"A", "B", "C", "D", "E"}); }
};

// The h='20' on the TEMPLATE is a default: the first ROW gives no h and gets 20, the second
// overrides it with 30. The variable w is declared after the template, which works because $w$ is
// resolved when ROW is replayed, not when its body is recorded.
TEST_F(TemplatesTest, ParametersDefaultOnTheTemplateAndComeFromTheElement) {
  EXPECT_TRUE(
      Parse("<SKIN><TEMPLATE id='ROW' h='20'><E h='$h$' w='$w$'/></TEMPLATE>"
            "<VARIABLE id='w' value='5'/><ROW/><ROW h='30'/></SKIN>"));
  // What the parameters leave unresolved is taken from the variables.
  EXPECT_EQ("<E h=20 w=5> </E> <E h=30 w=5> </E>", Trace());
  EXPECT_TRUE(Errors().empty());
}

// The marker splits the body: A opens, C and D run where the marker stands, then B follows inside
// A. Without a marker the children still run, but after the whole body, so A is closed before C
// opens.
TEST_F(TemplatesTest, ChildrenOfTheInstantiatingElementGoToTheContentMarker) {
  EXPECT_TRUE(
      Parse("<SKIN><TEMPLATE id='T'><A><TEMPLATE_INNER_CONTENT/><B/></A></TEMPLATE>"
            "<T><C/><D/></T></SKIN>"));
  EXPECT_EQ("<A> <C> </C> <D> </D> <B> </B> </A>", Trace());

  // The trace grows across parses, so it is emptied before the second comparison. T can be defined
  // again without an error, since templates do not outlast a parse.
  trace.clear();
  EXPECT_TRUE(Parse("<SKIN><TEMPLATE id='T'><A/></TEMPLATE><T><C/></T></SKIN>"));
  EXPECT_EQ("<A> </A> <C> </C>", Trace());
}

TEST_F(TemplatesTest, AnElementKeepsItsIdFromStartToEndAcrossTheContent) {
  // Each element records "name:id" at its start and at its end.
  for (const char* name : {"A", "C", "D"}) {
    HandleStart(name, [this, name](const Pollux::Containers::IConstNamedAttributes&) {
      trace.push_back(std::string(name) + ":" + std::to_string(parser.GetCurrentElementId()));
      return true;
    });
    HandleEnd(name, [this, name]() {
      trace.push_back(std::string(name) + ":" + std::to_string(parser.GetCurrentElementId()));
      return true;
    });
  }
  // Zero means that no element is open; the id must be back at zero once the parse ends.
  EXPECT_EQ(parser.GetCurrentElementId(), 0u);
  EXPECT_TRUE(
      Parse("<SKIN><TEMPLATE id='T'><A><TEMPLATE_INNER_CONTENT/></A></TEMPLATE>"
            "<T><C><D/></C></T><C/></SKIN>"));
  std::vector<std::string> ids;
  // The harness also records "<A>" and "</A>" for a handled element; those entries are left out
  // here.
  for (const auto& event : trace) {
    if (event[0] != '<') ids.push_back(event);
  }
  // The eight records come as A C D D C A for the instance and C C for the element after it, so
  // index 5 closes what index 0 opened.
  ASSERT_EQ(ids.size(), 8u);
  // Start and end of each element agree; nested ids are larger, and the
  // next element gets a new one.
  EXPECT_EQ(ids[0], ids[5]);  // A, around the content
  EXPECT_EQ(ids[1], ids[4]);  // C
  EXPECT_EQ(ids[2], ids[3]);  // D
  // substr(2) skips the one-letter name and the colon. The ids are compared as numbers because as
  // text "10" would sort before "9".
  EXPECT_LT(std::stoull(ids[0].substr(2)), std::stoull(ids[1].substr(2)));
  EXPECT_LT(std::stoull(ids[1].substr(2)), std::stoull(ids[2].substr(2)));
  EXPECT_EQ(ids[6], ids[7]);  // the second C
  EXPECT_NE(ids[6], ids[1]);
  EXPECT_EQ(parser.GetCurrentElementId(), 0u);
}

// The first marker takes C. The second stays in the body as an element without a handler, so the
// content is not replayed twice and the parse still succeeds.
TEST_F(TemplatesTest, SecondContentMarkerIsAnOrdinaryElement) {
  EXPECT_TRUE(
      Parse("<SKIN><TEMPLATE id='T'><TEMPLATE_INNER_CONTENT/><TEMPLATE_INNER_CONTENT/></TEMPLATE>"
            "<T><C/></T></SKIN>"));
  EXPECT_EQ(std::vector<std::string>{"TEMPLATE_INNER_CONTENT: cannot be used multiple times within a TEMPLATE"},
            Warnings());
  EXPECT_EQ("<C> </C>", Trace());
  const auto infos = Messages(Pollux::Core::IMessageLog::kInfo);
  EXPECT_NE(infos.end(), std::find(infos.begin(), infos.end(), "Skipping 'TEMPLATE_INNER_CONTENT': unknown tag"));
}

// A refused TEMPLATE must swallow its body, or B and C would run in place as ordinary elements.
// Reading goes on after a refusal, so T still expands to its first definition, but Parse returns
// false.
TEST_F(TemplatesTest, RefusedTemplatesKeepTheFirstAndDropTheirBody) {
  EXPECT_FALSE(
      Parse("<SKIN><TEMPLATE id='T'><A/></TEMPLATE><TEMPLATE id='T'><B/></TEMPLATE>"
            "<TEMPLATE><C/></TEMPLATE><T/></SKIN>"));
  EXPECT_EQ("<A> </A>", Trace());
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(
      (std::vector<std::string>{"'T': template already defined.", "id attribute missing in template definition."}),
      Errors());
}

// The first INNER comes before OUTER has run, so it is unknown and gives nothing. Replaying OUTER
// defines INNER and runs A; the definition remains afterwards, so the last INNER gives B.
TEST_F(TemplatesTest, NestedTemplatesAreDefinedWhenTheOuterOneIsReplayed) {
  EXPECT_TRUE(
      Parse("<SKIN><TEMPLATE id='OUTER'><TEMPLATE id='INNER'><B/></TEMPLATE><A/></TEMPLATE>"
            "<INNER/><OUTER/><INNER/></SKIN>"));
  EXPECT_EQ("<A> </A> <B> </B>", Trace());
}

// Three iterations replay the definition three times: the first defines T and the other two are
// refused as duplicates, hence two errors and a false result.
TEST_F(TemplatesTest, TemplateInsideARepeatIsDefinedByTheFirstIteration) {
  EXPECT_FALSE(Parse("<SKIN><REPEAT count='3'><TEMPLATE id='T'><A/></TEMPLATE></REPEAT><T/></SKIN>"));
  EXPECT_EQ("<A> </A>", Trace());
  EXPECT_EQ(2u, Errors().size());
}

TEST_F(TemplatesTest, SelfInstantiationStopsAtTheRecursionLimit) {
  EXPECT_FALSE(Parse("<SKIN><TEMPLATE id='LOOP'><E/><LOOP/></TEMPLATE><LOOP/></SKIN>"));
  // An E leaves two entries, its start and its end, so half the trace size is the number of E
  // elements: one for each of the 256 permitted levels.
  EXPECT_EQ(256u, trace.size() / 2);
  EXPECT_EQ(
      std::vector<std::string>{"Recursion detected: 'LOOP has been recursively instantiated more than 256 times."},
      Warnings());
}

// The count is kept per template, not for the whole chain: U and V alternate until each is open
// 256 times, 512 replays deep, and the 257th U is refused. The limit gives a warning and no error,
// yet Parse returns false.
TEST_F(TemplatesTest, EachTemplateOfACycleHasItsOwnRecursionLimit) {
  EXPECT_FALSE(Parse("<SKIN><TEMPLATE id='U'><E/><V/></TEMPLATE><TEMPLATE id='V'><U/></TEMPLATE><U/></SKIN>"));
  EXPECT_EQ(256u, trace.size() / 2);
  EXPECT_EQ(std::vector<std::string>{"Recursion detected: 'U has been recursively instantiated more than 256 times."},
            Warnings());
  EXPECT_TRUE(Errors().empty());
}

// Replays nested in one another without reaching any template's own limit.
// The parse runs on a thread made with the platform's smallest stack, as the
// plug-in model's parse does.
TEST_F(TemplatesTest, ReplaysNestedTooDeepStopWithinTheSmallestStack) {
  std::string cycle;
  // The modulo closes the ring, so T39 calls T0. A template's own limit would need about 256 * 40
  // = 10240 levels, so the nesting bound of 512 comes first: the refused 513th replay has index
  // 512 % 40 = 32, which is why the error names T32.
  for (int i = 0; i < 40; ++i) {
    cycle += "<TEMPLATE id='T" + std::to_string(i) + "'><E/><A><T" + std::to_string((i + 1) % 40) + "/></A></TEMPLATE>";
  }
  std::string deepBody, deepBodyEnd;
  // 250 levels keep the text readable: with SKIN, TEMPLATE and the E inside, the reader goes 253
  // deep, under its limit of 256. The depth comes from the expansion.
  for (int i = 0; i < 250; ++i) {
    deepBody += "<A>";
    deepBodyEnd += "</A>";
  }
  const std::string nestedTooDeep =
      ": templates and REPEAT bodies replayed inside one another are nested more than 512 deep.";
  const struct {
    const char* what;
    std::string skin;
    std::string lastError;  // empty: the template's own limit ends it
  } cases[] = {
      {"a resume replays the template again at each level",
       "<SKIN><TEMPLATE id='T'><TEMPLATE_INNER_CONTENT/><T><E/></T></TEMPLATE><T/></SKIN>", "T" + nestedTooDeep},
      {"a cycle through 40 templates", "<SKIN>" + cycle + "<T0/></SKIN>", "T32" + nestedTooDeep},
      {"a template and a REPEAT inside one another",
       "<SKIN><TEMPLATE id='T'><REPEAT count='1'><E/><T/></REPEAT></TEMPLATE><T/></SKIN>", ""},
      {"every instantiation opens a deep body",
       "<SKIN><TEMPLATE id='T'>" + deepBody + "<E/><T/>" + deepBodyEnd + "</TEMPLATE><T/></SKIN>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    struct Run {
      Pollux::AppEngine::CSkinParser* parser;
      const std::string* skin;
      // The result starts as true, so a thread that never stores one fails the check below.
      bool result;
    } run{&parser, &c.skin, true};
    // A lambda without captures converts to the plain function pointer CreateThread takes, so the
    // data travels through the void pointer. It points at a local, which is why the wait must come
    // before the scope ends and before the result is read.
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID data) -> DWORD {
          Run* run = static_cast<Run*>(data);
          run->result = run->parser->ParseText(run->skin->c_str());
          return 0;
        },
        &run, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_FALSE(run.result);
    // With the REPEAT inside T, 256 template bodies and 256 REPEAT bodies make 512 levels, just
    // within the nesting bound, so T's own limit ends that case.
    if (c.lastError.empty()) {
      EXPECT_EQ(
          std::vector<std::string>{"Recursion detected: 'T has been recursively instantiated more than 256 times."},
          Warnings());
    } else {
      ASSERT_FALSE(Errors().empty());
      EXPECT_EQ(c.lastError, Errors().back());
    }
  }
}

// The recursion limit caps the depth at 256, but two calls per level still allow a number of
// instantiations that doubles with each level. The replay budget bounds the total work instead.
TEST_F(TemplatesTest, ExplodingTemplatesStopAtTheReplayBudget) {
  Pollux::AppEngine::SSkinLimits limits;
  limits.replaysPerRun = 5000;
  parser.SetBounds(std::make_shared<Pollux::AppEngine::CSkinBounds>(limits));
  EXPECT_FALSE(Parse("<SKIN><TEMPLATE id='TWICE'><E/><TWICE/><TWICE/></TEMPLATE><TWICE/><E k='after'/></SKIN>"));
  // The refusal is reported once, although many instantiations are still open when it happens.
  ASSERT_EQ(1u, Errors().size());
  EXPECT_NE(Errors()[0].find(": the replayed element is refused, past the skin's bound of 5000 replayed elements in "
                             "one parse; skin parsing stopped."),
            std::string::npos)
      << Errors()[0];
  // The budget counts replayed elements, TWICE among them, so fewer E elements than 5000 may be
  // seen. The E after the template shows that the parse stops instead of resuming.
  EXPECT_GE(5000u, trace.size() / 2);
  EXPECT_EQ(std::string::npos, Trace().find("after"));
}

TEST_F(TemplatesTest, ExplodingTemplatesStopWithTheDefaultBudget) {
  // A skin of a few bytes must not keep the parser busy for long.
  EXPECT_FALSE(Parse("<SKIN><TEMPLATE id='TWICE'><E/><TWICE/><TWICE/></TEMPLATE><TWICE/></SKIN>"));
  ASSERT_EQ(1u, Errors().size());
  EXPECT_NE(Errors()[0].find("past the skin's bound of 100000 replayed elements in one parse"), std::string::npos);
  EXPECT_GE(100000u, trace.size() / 2);
}

TEST_F(TemplatesTest, ParametersGrowingThroughTemplatesStopAtTheSubstitutionBound) {
  // Each T<k> hands ten copies of its parameter to T<k-1>: T7 would give E a
  // gigabyte; the parameter T2 gets passes 1 MiB and is refused as it grows.
  std::string templates = "<TEMPLATE id='T0' p=''><E v='$p$'/></TEMPLATE>";
  // With 100 characters given to T7, T6 gets 1,000, T5 10,000, T4 100,000 and T3 1,000,000, still
  // under 1,048,576. T2 would get 10,000,000 and is refused, so no E is reached.
  for (int k = 1; k <= 7; ++k) {
    std::string tenfold;
    for (int i = 0; i < 10; ++i) tenfold += "$p$";
    templates += "<TEMPLATE id='T" + std::to_string(k) + "' p=''><T" + std::to_string(k - 1) + " p='" + tenfold +
                 "'/></TEMPLATE>";
  }
  EXPECT_FALSE(Parse("<SKIN>" + templates + "<T7 p='" + std::string(100, 'a') + "'/><E k='after'/></SKIN>"));
  EXPECT_EQ(std::vector<std::string>{"T2: the value of 'p' is refused, past the skin's bound of 1 MiB in one "
                                     "substituted value; skin parsing stopped."},
            Errors());
  EXPECT_EQ("", Trace());
}

TEST_F(TemplatesTest, ElementsNestedTooDeepInARecordingAreDropped) {
  // The reader nests at most 256 deep, but a content recording takes the
  // output of the templates expanded inside it, whose bodies nest further.
  std::string deep, deepEnd;
  for (int i = 0; i < 250; ++i) {
    deep += "<N>";
    deepEnd += "</N>";
  }
  // While the recording runs, the elements inside REC are stored and not handled, so the trace
  // shows REC alone. The 7 is handed back by StopRecordingContent, and the recorded content is
  // then owned by the end handler.
  HandleStart("REC", [this](const Pollux::Containers::IConstNamedAttributes&) {
    parser.StartRecordingContent(7);
    return true;
  });
  int recorded = 0;
  HandleEnd("REC", [this, &recorded]() {
    std::unique_ptr<Pollux::AppEngine::IParsedTemplate> content(parser.StopRecordingContent(recorded));
    return content != nullptr;
  });
  // In the text T1's body is the deepest part, at 253 levels. Expanded inside REC, the 15 M, 250 N
  // of T1 and 250 N of T2 nest 515 deep. The elements past the bound are dropped with a single
  // error, and C is still handled afterwards.
  EXPECT_FALSE(Parse("<SKIN><TEMPLATE id='T1'>" + deep + "<T2/>" + deepEnd + "</TEMPLATE><TEMPLATE id='T2'>" + deep +
                     deepEnd + "</TEMPLATE><REC><M><M><M><M><M><M><M><M><M><M><M><M><M><M><M><T1/>" +
                     "</M></M></M></M></M></M></M></M></M></M></M></M></M></M></M></REC><C/></SKIN>"));
  EXPECT_EQ(7, recorded);
  EXPECT_EQ("<REC> </REC> <C> </C>", Trace());
  EXPECT_EQ(std::vector<std::string>{"N: elements nested this deep in a TEMPLATE or REPEAT are ignored"}, Errors());
}

TEST_F(TemplatesTest, ReaderNestingPastTheLimitStopsTheParse) {
  const auto nested = [](const char* name, int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
      open += std::string("<") + name + ">";
      close += std::string("</") + name + ">";
    }
    return open + close;
  };
  // The root and 255 levels below it are read.
  EXPECT_TRUE(Parse("<SKIN>" + nested("A", 255) + "</SKIN>"));
  EXPECT_EQ(255u, trace.size() / 2);
  EXPECT_TRUE(Errors().empty());
  // Deeper (here in a REPEAT body, or far deeper) is refused, and nothing
  // after it is read.
  for (const std::string& skin : {"<SKIN><REPEAT count='1'>" + nested("A", 600) + "</REPEAT><C/></SKIN>",
                                  "<SKIN>" + nested("A", 100000) + "<C/></SKIN>"}) {
    trace.clear();
    log.Clear();
    EXPECT_FALSE(Parse(skin));
    // The trace is searched and not compared whole, since levels read before the limit may already
    // have been handled.
    EXPECT_EQ(std::string::npos, Trace().find("<C>"));
    EXPECT_EQ(std::vector<std::string>{"line 1: elements nested more than 256 deep; the skin is not read further"},
              Errors());
  }
}

// Without a log a refused start still returns true, so the open node count is the only sign here
// that nothing is being recorded: zero after the missing id and again after the duplicate T.
TEST(TemplateParser, WithoutLogRefusalsAreSilentSuccesses) {
  Pollux::AppEngine::CTemplateParser recorder(nullptr, "TEMPLATE", "TEMPLATE_INNER_CONTENT");
  Pollux::Containers::CNamedAttributes attributes;
  EXPECT_TRUE(recorder.StartTemplate(attributes));
  EXPECT_EQ(0, recorder.GetOpenNodeCount());
  attributes.SetAttribute("id", "T");
  EXPECT_TRUE(recorder.StartTemplate(attributes));
  recorder.EndTemplate();
  EXPECT_TRUE(recorder.StartTemplate(attributes));
  EXPECT_EQ(0, recorder.GetOpenNodeCount());
  EXPECT_NE(nullptr, recorder.GetTemplates().FindTemplate("T"));
  // Detaching removes T from the recorder's templates and passes ownership to the caller, so the
  // lookup afterwards finds nothing.
  std::unique_ptr<Pollux::AppEngine::IParsedTemplate> detached(recorder.GetTemplates().DetachTemplate("T"));
  EXPECT_NE(nullptr, detached);
  EXPECT_EQ(nullptr, recorder.GetTemplates().FindTemplate("T"));
}

}  // namespace
}  // namespace Tests
