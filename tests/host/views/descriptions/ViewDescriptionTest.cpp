#include "host/views/descriptions/ViewDescriptionParser.h"

#include "host/library/module/LibraryVersion.h"
#include "host/views/descriptions/ViewKeywords.h"
#include "host/views/leaf/MacControlView.h"
#include "host/views/leaf/PictureView.h"
#include "host/views/leaf/StaticTextView.h"
#include "host/library/dispatch/HostCall.h"
#include "tests/host/views/support/ViewFixture.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class ViewDescriptions : public ViewFixture {};

// The first element of the first settings list of "!Background((VALUE))";
// the parser holds what it read, the item is needed only while it reads.
bool ParseElement(ViewDescriptionParser& parser, const std::string& value, const ViewDescriptionNode** element) {
  const DialogItem item("!Background((" + value + "))");
  if (!parser.Parse(item.get())) return false;
  parser.BeginList();
  *element = &parser.NextElement();
  return true;
}

// A class whose settings cannot be read, counting its live views.
class FailingView : public CCustomView {
 public:
  FailingView() { ++live; }
  ~FailingView() override { --live; }
  void ReadDescription(ViewDescriptionParser& parser) override {
    CCustomView::ReadDescription(parser);
    parser.BeginList();
    parser.NextInteger();
  }
  static int live;
};
int FailingView::live = 0;

CCustomView* NewFailingView() { return new FailingView; }

// A view that keeps the numbers of its settings list in memory of its own,
// counting its live views.
class RememberingView : public CCustomView {
 public:
  RememberingView() { ++live; }
  ~RememberingView() override { --live; }
  void ReadDescription(ViewDescriptionParser& parser) override {
    CCustomView::ReadDescription(parser);
    parser.BeginList();
    while (!parser.AtListEnd()) numbers.push_back(parser.NextInteger());
    parser.EndList();
  }
  std::vector<int32_t> numbers;
  static int live;
};
int RememberingView::live = 0;

CCustomView* NewRememberingView() { return new RememberingView; }

// Makes the view of a description item through the library's error mapping:
// 0 with a view (kept in view), 1 when the item is no description, else the
// error code.
struct DescribeCall final : SGenFuncRetLong {
  explicit DescribeCall(const DialogItemRecord* item) : item(item) {}
  int32_t Execute() override {
    bool described = false;
    view.reset(CCustomView::CreateFromDescription(item, &described));
    return view ? 0 : 1;
  }
  const DialogItemRecord* item;
  std::unique_ptr<CCustomView> view;
};

}  // namespace

TEST_F(ViewDescriptions, DescribedViewsTakeTheirClassIdPlateAndItemSettings) {
  bool described = false;
  auto background = Describe("!Background(('bg01'))", &described, R(5, 6, 25, 46));
  ASSERT_TRUE(described);
  ASSERT_NE(background, nullptr);
  const CCustomView& backgroundView = *background;
  EXPECT_EQ(typeid(backgroundView), typeid(CCustomView));
  EXPECT_EQ(background->GetId(), Code("bg01"));
  EXPECT_FALSE(background->HasPlate());
  EXPECT_TRUE(background->IsEnabled());
  Rect frame;
  background->GetFrame(&frame);
  EXPECT_EQ(frame, R(5, 6, 25, 46));

  auto sunken = Describe("!Background(('bg01' inversePlate 3))", &described, R(0, 0, 10, 10), true);
  ASSERT_NE(sunken, nullptr);
  EXPECT_TRUE(sunken->HasPlate());
  EXPECT_TRUE(sunken->HasInversePlate());
  EXPECT_EQ(sunken->GetPlateColorSet(), 3);  // green
  EXPECT_FALSE(sunken->IsEnabled());         // the item is disabled

  auto text = Describe("!StaticText(('tx01' plate 0)(center))", &described);
  auto* staticText = dynamic_cast<CStaticTextView*>(text.get());
  ASSERT_NE(staticText, nullptr);
  EXPECT_EQ(staticText->GetId(), Code("tx01"));
  EXPECT_TRUE(staticText->HasPlate());
  EXPECT_FALSE(staticText->HasInversePlate());
  EXPECT_EQ(staticText->GetPlateColorSet(), 0);
  EXPECT_EQ(staticText->GetJustification(), CStaticTextView::kCentered);
  EXPECT_EQ(TextOf(staticText->GetText()), "");

  // Separators are blanks, tabs, line ends and commas; brackets make lists
  // too; lists beyond the class chain are ignored.
  auto joined = Describe("!StaticText[\t('tx02',plate,1)\r\n[\"ab\" right \"cd\" left]('more')]", &described);
  auto* joinedText = dynamic_cast<CStaticTextView*>(joined.get());
  ASSERT_NE(joinedText, nullptr);
  EXPECT_EQ(TextOf(joinedText->GetText()), "abcd");
  EXPECT_EQ(joinedText->GetJustification(), CStaticTextView::kFlushLeft);

  auto button = Describe("!Button(('bt01')(\"Go\" -3 7 2))", &described);
  auto* buttonView = dynamic_cast<CButtonView*>(button.get());
  ASSERT_NE(buttonView, nullptr);
  EXPECT_EQ(TextOf(buttonView->GetTitle()), "Go");
  EXPECT_EQ(buttonView->GetMinimum(), -3);
  EXPECT_EQ(buttonView->GetMaximum(), 7);
  EXPECT_EQ(buttonView->GetValue(), 2);
  EXPECT_NE(dynamic_cast<CCheckBoxView*>(Describe("!CheckBox(('cb01')(\"\" 0 1 0))").get()), nullptr);
  EXPECT_NE(dynamic_cast<CRadioButtonView*>(Describe("!RadioButton(('rb01')(\"\" 0 1 0))").get()), nullptr);
}

TEST_F(ViewDescriptions, TextsThatAreNoDescriptionMakeNoViewAndReportNothing) {
  const char* const texts[] = {
      "OK",                                        // an ordinary title
      "",                                          //
      "!Nothing(('id01'))",                        // a class the table lacks
      "!Background(('ab1'))",                      // three characters for a code
      "!Background(('bg01' \"open))",              // an unterminated text
      "!Background(('bg01' \"a\\qb\"))",           // an unknown escape
      "!Background(('bg01')",                      // an unclosed list
      "!Background(('bg01')]",                     // closed by the wrong bracket
      "!Background(('bg01')) 7",                   // more than three nodes
      "!Background('bg01')",                       // the outer list holds a code
      "!Background(('bg01') plate)",               // ... and a constant
      "Background(('bg01'))",                      // no start sign
      "!Background(('bg01' #))",                   // no such token
      "!Background(('bg01' Plate))",               // names are case-sensitive
      "!Background()",                             // no settings list for the view
      "!Background((plate))",                      // no id first
      "!Background(('bg01' \"text\"))",            // an element the view does not read
      "!StaticText(('tx01'))",                     // no list for the text
      "!StaticText(('tx01')(top))",                // a constant the text does not read
      "!Button(('bt01')(\"OK\" 0 1))",             // a value missing
      "!Button(('bt01')(\"OK\" 0 1 0 5))",         // one too many
      "!Picture(('pc01')(normal))",                // a state without its picture
      "!Background(('bg01' getList(1 2)))",        // a function that is no call
      "!StaticText(('tx01')(getString(500)))",     // getString wants (list, index)
      "!StaticText(('tx01')(getString(500 1.5)))"  // ... both integers
  };
  for (const char* text : texts) {
    bool described = true;
    std::unique_ptr<CCustomView> view;
    EXPECT_NO_THROW(view = Describe(text, &described)) << text;
    EXPECT_EQ(view, nullptr) << text;
    EXPECT_FALSE(described) << text;
  }
  EXPECT_EQ(Thrown([] { CCustomView::CreateFromDescription(nullptr, nullptr); }), DAEErrorCode::kNullPointer);
}

TEST_F(ViewDescriptions, ElementsReadAsTheirKindAndValue) {
  struct Case {
    const char* text;
    int16_t kind;
    intptr_t value;
    float real;
  } cases[] = {
      {"0x1F", kDescriptionInteger, 31, 0},
      {"0X1f", kDescriptionInteger, 31, 0},
      {"- 7", kDescriptionInteger, -7, 0},
      {"-0x10", kDescriptionInteger, -16, 0},
      {"0xFFFFFFFF", kDescriptionInteger, -1, 0},
      {"4294967297", kDescriptionInteger, 1, 0},  // wraps, never undefined
      {"-.5", kDescriptionReal, 0, -0.5f},
      {"12.25", kDescriptionReal, 0, 12.25f},
      {"''", kDescriptionCharacter, 0, 0},
      {"'a'", kDescriptionCharacter, 'a', 0},
      {"'\\n'", kDescriptionCharacter, 10, 0},
      {"'ab\\'c'", kDescriptionFourCharCode, static_cast<intptr_t>(MakeOSType('a', 'b', '\'', 'c')), 0},
      {"center", kDescriptionConstant, kDescribedCenter, 0},
      {"ASCII", kDescriptionConstant, kDescribedASCII, 0},
      {"!", kDescriptionStart, 0, 0},
  };
  for (const Case& c : cases) {
    ViewDescriptionParser parser;
    const ViewDescriptionNode* element = nullptr;
    ASSERT_TRUE(ParseElement(parser, c.text, &element)) << c.text;
    EXPECT_EQ(element->kind, c.kind) << c.text;
    if (c.kind == kDescriptionReal)
      EXPECT_FLOAT_EQ(element->Real(), c.real) << c.text;
    else
      EXPECT_EQ(element->value, c.value) << c.text;
  }

  ViewDescriptionParser parser;
  const ViewDescriptionNode* text = nullptr;
  ASSERT_TRUE(ParseElement(parser, "\"\\a\\b\\f\\r\\t\\v\\\\\\'\"", &text));
  EXPECT_EQ(TextOf(text->Text()), "\a\b\f\r\t\v\\'");
  for (const char* bad : {"0x", "-x", "'ab'", "'abcde'", "\"\\\"\""}) {
    const ViewDescriptionNode* element = nullptr;
    EXPECT_FALSE(ParseElement(parser, bad, &element)) << bad;
  }
}

TEST_F(ViewDescriptions, FunctionCallsBecomeTextsBeforeTheViewReadsThem) {
  const std::string longest(253, 'x');
  UseResources({StringListResource(500, {"first", "second"}), StringListResource(501, {longest, longest + "y"})});
  struct Case {
    const char* call;
    std::string text;
  } cases[] = {
      {"getString(500 2)", "second"},
      {"getString[500, 0x1]", "first"},
      {"getString(500 3)", ""},  // no such string: an empty one
      {"getString(501 1)", longest},
  };
  for (const Case& c : cases) {
    bool described = false;
    auto view = Describe(std::string("!StaticText(('tx01')(\"<\" ") + c.call + " \">\"))", &described);
    auto* text = dynamic_cast<CStaticTextView*>(view.get());
    ASSERT_NE(text, nullptr) << c.call;
    EXPECT_EQ(TextOf(text->GetText()), "<" + c.text + ">") << c.call;
  }
  bool described = true;
  EXPECT_EQ(Describe("!StaticText(('tx01')(getString(501 2)))", &described), nullptr);  // 254 characters
  EXPECT_FALSE(described);

  char version[kLibraryVersionTextSize];
  FormatLibraryVersion(version);
  for (const char* call : {"shortVersion", "longVersion"}) {
    auto view = Describe(std::string("!StaticText(('tx01')(") + call + "))");
    auto* text = dynamic_cast<CStaticTextView*>(view.get());
    ASSERT_NE(text, nullptr) << call;
    EXPECT_EQ(TextOf(text->GetText()), version) << call;
  }
  // Calls inside any list are evaluated, also in lists nobody reads.
  EXPECT_NE(Describe("!Background(('bg01')((shortVersion)))"), nullptr);
}

TEST_F(ViewDescriptions, CallResultsAreBoundedByTheArena) {
  UseResources({StringListResource(500, {std::string(250, 'x')})});
  // Each call takes four nodes and a 251-byte text of the 4,096-byte arena.
  auto withCalls = [](int calls) {
    std::string text = "!Background(('bg01')(";
    for (int i = 0; i < calls; ++i) text += "getString(500 1)";
    return text + "))";
  };
  bool described = false;
  EXPECT_NE(Describe(withCalls(11), &described), nullptr);
  EXPECT_TRUE(described);
  EXPECT_EQ(Describe(withCalls(12), &described), nullptr);
  EXPECT_FALSE(described);
}

TEST_F(ViewDescriptions, AViewThatCannotReadItsSettingsIsDeletedAndTheItemIsNoDescription) {
  const unsigned char name[] = {7, 'F', 'a', 'i', 'l', 'i', 'n', 'g'};
  CCustomView::RegisterViewClass(name, &NewFailingView);
  struct Case {
    const char* text;
    bool made;
  } cases[] = {{"!Failing(('fa01')(5))", true}, {"!Failing(('fa01')(\"five\"))", false}, {"!Failing(('fa01'))", false}};
  for (const Case& c : cases) {
    bool described = !c.made;
    auto view = Describe(c.text, &described);
    EXPECT_EQ(view != nullptr, c.made) << c.text;
    EXPECT_EQ(described, c.made) << c.text;
    view.reset();
    EXPECT_EQ(FailingView::live, 0) << c.text;
  }
  // A later registration of the name replaces the earlier one.
  CCustomView::RegisterViewClass(name, &NewDescribedView<CStaticTextView>);
  EXPECT_NE(dynamic_cast<CStaticTextView*>(Describe("!Failing(('fa01')(\"five\"))").get()), nullptr);
}

TEST_F(ViewDescriptions, TheKeywordTableHoldsTheLanguageFromTheStart) {
  const char* const constants[] = {"left",         "right",    "top",        "bottom",   "center",  "default",
                                   "reverse",      "cyclical", "plate",      "normal",   "clicked", "disabled",
                                   "inversePlate", "editable", "horizontal", "vertical", "round",   "square",
                                   "frame",        "green",    "darkGreen",  "red",      "darkRed", "blue",
                                   "darkBlue",     "amber",    "darkAmber",  "ASCII"};
  auto lookUp = [](const std::string& text, ViewDescriptionNode& node) {
    const std::vector<unsigned char> name = Counted(text);
    return CCustomView::LookupKeyword(name.data(), &node);
  };
  ViewDescriptionNode node;
  for (int32_t number = 0; number < 28; ++number) {
    ASSERT_TRUE(lookUp(constants[number], node)) << constants[number];
    EXPECT_EQ(node.kind, kDescriptionConstant);
    EXPECT_EQ(node.Integer(), number) << constants[number];
  }
  const char* const functions[] = {"getList", "getString", "shortVersion", "longVersion"};
  for (int32_t number = 0; number < 4; ++number) {
    ASSERT_TRUE(lookUp(functions[number], node)) << functions[number];
    EXPECT_EQ(node.kind, kDescriptionFunction);
    EXPECT_EQ(node.Integer(), number);
  }
  for (const char* name :
       {"Background", "ItemList", "ProcessControl", "ScrollControl", "Slider", "Dial", "TextEditor", "RadioGroup",
        "TextPopup", "Button", "CheckBox", "RadioButton", "StaticText", "Picture", "ViewPopup"}) {
    ASSERT_TRUE(lookUp(name, node)) << name;
    EXPECT_EQ(node.kind, kDescriptionViewClass);
    std::unique_ptr<CCustomView> made(node.Factory()());
    EXPECT_NE(made, nullptr) << name;
  }
  EXPECT_FALSE(lookUp("Left", node));
  EXPECT_FALSE(lookUp("textEditor", node));

  const std::vector<unsigned char> gap = Counted("gap");
  CCustomView::RegisterKeyword(gap.data(), kDescriptionConstant, 99);
  ASSERT_TRUE(lookUp("gap", node));
  EXPECT_EQ(node.Integer(), 99);
}

TEST_F(ViewDescriptions, RunningOutOfMemoryIsReportedNotTakenForNoDescription) {
  // A class name too long to be kept without the heap, and a view whose
  // settings take memory of their own.
  const std::string className = "RemembersItsSettings";
  const std::vector<unsigned char> name = Counted(className);
  CCustomView::RegisterViewClass(name.data(), &NewRememberingView);
  const DialogItem item("!" + className + "(('rm01')(1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17))");
  DescribeCall call(item.get());
  // A view held throughout keeps the shared patterns loaded, so that the
  // allocations tried are the description's and the view's own, not the
  // host's.
  const std::unique_ptr<CCustomView> holder(new CCustomView);
  int failures = 0;
  for (int64_t nth = 1;; ++nth) {
    int32_t result;
    bool failed;
    {
      TestSupport::CAllocationFailure failure(nth);
      result = ExecuteHostCall(call);
      failed = failure.Failed();
    }
    call.view.reset();
    EXPECT_EQ(RememberingView::live, 0) << "allocation " << nth;
    if (!failed) {
      EXPECT_EQ(result, 0) << "every allocation made, the view is described";
      break;
    }
    ++failures;
    EXPECT_EQ(result, DAEErrorCode::kOutOfMemory) << "allocation " << nth;
  }
  EXPECT_GE(failures, 2);
}
