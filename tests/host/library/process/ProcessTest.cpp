#include "host/library/errors/DAEError.h"
#include "tests/host/library/process/ProcessFixture.h"

#include <climits>

namespace process_test {
namespace {

using ProcessBase = ProcessTest;

TEST_F(ProcessBase, IncrementsSaturateAtTheThirtyTwoBitEnds) {
  HostTestDriver::OfferSharedDataService(false);  // host increments set the value at once
  TestProcess& process = Create();
  struct Case {
    int32_t start;
    int32_t delta;
    int32_t expected;
  };
  const Case cases[] = {{INT32_MAX - 16, 32, INT32_MAX},
                        {INT32_MIN + 16, -32, INT32_MIN},
                        {INT32_MAX - 16, -32, INT32_MAX - 48},
                        {-5, 7, 2}};
  for (const Case& c : cases) {
    for (bool host : {false, true}) {
      process.SetControlValue(1, c.start);
      if (host) {
        process.IncrementControlHostValue(1, c.delta);
      } else {
        process.IncrementControlValue(1, c.delta);
      }
      int32_t value = 0;
      process.GetControlHostValue(1, &value);
      EXPECT_EQ(value, c.expected) << c.start << " + " << c.delta << (host ? " through the host" : "");
    }
  }
}

TEST_F(ProcessBase, ControlOperationsOutsideTheTableAnswerNeutralValues) {
  TestProcess& process = Create();
  int32_t value = 7;
  int16_t automatable = 7;
  char name[32] = "x";
  EXPECT_EQ(process.GetControlHostValue(4, &value), 0);
  EXPECT_EQ(value, 0);
  process.IsControlContinuous(0, &value);
  EXPECT_EQ(value, 1);
  process.IsControlAutomatable(-1, &automatable);
  EXPECT_EQ(automatable, 0);
  process.GetControlName(9, name);
  EXPECT_STREQ(name, "");
  OSType id = 0;
  EXPECT_EQ(process.GetControlID(9, &id), DAEErrorCode::kIndexOutOfRange);
  EXPECT_EQ(id, CProcess::kNoControlId);
  EXPECT_EQ(process.GetControlID(2, &id), 0);
  EXPECT_EQ(id, kControlIds[1]);
  EXPECT_THROW(process.GetControl(4), CDAEError);
  EXPECT_THROW(process.AddControl(nullptr), CDAEError);

  // Every value set counts as a change, inside the table or not.
  process.SetControlValue(1, 3);
  process.SetControlValue(8, 3);
  process.GetControlChangeCount(&value);
  EXPECT_EQ(value, 2);
}

TEST_F(ProcessBase, ValueStringsNeverPassTheGivenLength) {
  TestProcess& process = Create();
  char text[64];
  std::memset(text, 'x', sizeof text);
  // A length past 99 carries 100 extra: 120 is 20 characters.
  process.GetControlValueString(2, INT32_MAX, text, 120);
  EXPECT_EQ(std::strlen(text), 20u);
  EXPECT_EQ(std::string(text), std::string("A long text for the on state, forty chars").substr(0, 20));
  EXPECT_EQ(text[21], 'x');

  std::memset(text, 'x', sizeof text);
  process.GetControlValueString(9, 0, text, 10);
  EXPECT_STREQ(text, "");

  uint8_t counted[256];
  process.GetControlValueText(1, INT32_MAX, counted, 255);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(counted) + 1, counted[0]), "10");
}

TEST_F(ProcessBase, ChunksAndOtherDefaults) {
  TestProcess& process = Create();
  uint32_t chunk = 0;
  EXPECT_EQ(process.GetChunkID(1, &chunk), DAEErrorCode::kChunkNotSupported);
  EXPECT_EQ(chunk, MakeOSType(' ', ' ', ' ', ' '));
  uint8_t equal = 1;
  EXPECT_EQ(process.CompareChunk(nullptr, &equal), 0);
  EXPECT_EQ(equal, 0);
  EXPECT_EQ(process.GetKeyedText(2, nullptr), DAEErrorCode::kNotSupported);
  EXPECT_EQ(process.SetInstanceShortA(3), DAEErrorCode::kInstanceValueRefusedA);
  EXPECT_EQ(process.SetInstanceShortB(3), DAEErrorCode::kInstanceValueRefusedB);
  EXPECT_EQ(process.GetSampleRate(), 44100);
  uint8_t linked = 0;
  process.IsPortLinked(1, &linked);
  EXPECT_EQ(linked, 1);
}

// Layouts of the given widths and row counts whose data are 100 + position.
std::vector<uint8_t> Layouts(const std::vector<std::pair<int16_t, int16_t>>& shapes) {
  std::vector<int16_t> values;
  for (const auto& shape : shapes) {
    values.insert(values.end(), {shape.first, shape.second, static_cast<int16_t>(shape.first * shape.second)});
    for (int16_t i = 0; i < shape.first * shape.second; ++i) values.push_back(static_cast<int16_t>(100 + i));
  }
  values.push_back(0);
  return Shorts(values);
}

TEST_F(ProcessBase, PageTablesArrangeControlsOnPagesOfTheSlotCount) {
  options_.pageTable = Layouts({{4, 10}});
  TestProcess& process = Create();
  // Slot count 8: two rows of 4 per page, five pages.
  EXPECT_EQ(process.GetNumControlPages(1, 8), 5);
  EXPECT_EQ(process.GetControlIndexOnPage(1, 8, 4, 3), 100 + 4 * 2 * 4 + 3);
  EXPECT_EQ(process.GetControlIndexOnPage(1, 8, 4, 8), 0);  // past the page
  EXPECT_EQ(process.GetControlIndexOnPage(1, 8, 5, 0), 0);  // past the last page
  EXPECT_EQ(process.GetNumControlPages(1, 2), -1);          // fewer slots than a row
  EXPECT_EQ(process.GetControlIndexOnPage(1, 2, 0, 0), -1);
  // Slot count -1: a page per row.
  EXPECT_EQ(process.GetNumControlPages(1, -1), 10);
  EXPECT_EQ(process.GetControlIndexOnPage(1, -1, 2, 1), 109);
  EXPECT_EQ(process.GetControlIndexOnPage(1, -1, 10, 0), 0);
  EXPECT_EQ(process.HasPageTable(1, 8), 0);  // no layout of that width
  EXPECT_EQ(process.HasPageTable(1, 4), 1);
  EXPECT_EQ(process.HasPageTable(1, -1), 1);

  // A layout of the slot count's width comes first, then one of width 1.
  options_.pageTable = Layouts({{4, 10}, {1, 3}, {3, 2}});
  EXPECT_EQ(process.GetNumControlPages(1, 3), 2);  // one row of 3 per page
  EXPECT_EQ(process.GetControlIndexOnPage(1, 3, 1, 2), 105);
  EXPECT_EQ(process.GetNumControlPages(1, 2), 2);  // the width-1 layout, two per page
  EXPECT_EQ(process.GetControlIndexOnPage(1, 2, 1, 0), 102);
}

TEST_F(ProcessBase, PageTableReadsStayInsideTheTable) {
  options_.pageTable = Layouts({{4, 10}, {1, 3}});
  TestProcess& process = Create();
  // Fewer slots than a row of the fallback layout: no pages, no division by zero.
  EXPECT_EQ(process.GetNumControlPages(1, 0), -1);
  EXPECT_EQ(process.GetControlIndexOnPage(1, 0, 0, 0), -1);
  EXPECT_EQ(process.GetControlIndexOnPage(1, 8, -1, 0), 0);
  EXPECT_EQ(process.GetControlIndexOnPage(1, 8, 0, -3), 0);

  // A layout claiming more data than the table holds is never read.
  options_.pageTable = Shorts({4, 100, 400, 1, 2});
  EXPECT_EQ(process.GetNumControlPages(1, 4), -1);
  EXPECT_EQ(process.HasPageTable(1, 4), 0);
  // Rows claimed beyond the data answer 0, never read past it.
  options_.pageTable = Shorts({2, 50, 2, 5, 6, 0});
  EXPECT_EQ(process.GetControlIndexOnPage(1, -1, 40, 1), 0);
  EXPECT_EQ(process.GetControlIndexOnPage(1, -1, 0, 1), 6);

  options_.pageTable.clear();  // the owner type has no table: none
  EXPECT_EQ(process.GetNumControlPages(1, 8), -1);
  EXPECT_EQ(process.HasPageTable(1, -1), 0);
}

TEST_F(ProcessBase, AttachingTheViewBindsTheControlViewsAndDetachingUnbindsThem) {
  HostTestDriver::OfferSharedDataService(false);
  TestProcess& process = Create();
  process.SetControlValue(3, 1234);
  EXPECT_EQ(process.ControlView(3)->GetProcess(), nullptr);

  GrafPtr port = HostTestDriver::NewPort();
  process.SetViewPort(port);
  CProcessControlView* view = process.ControlView(3);
  EXPECT_EQ(view->GetProcess(), &process);
  EXPECT_EQ(view->GetControlIndex(), 3);
  process.SetControlValue(3, 99);
  EXPECT_EQ(view->GetValue(), 99);  // the process's value, not the view's own
  view->SetValue(55);               // set through the process
  int32_t value = 0;
  process.GetControlHostValue(3, &value);
  EXPECT_EQ(value, 55);
  EXPECT_EQ(process.Refreshes(3), 2);  // bound, then refreshed by the value set

  process.SetViewPort(nullptr);
  EXPECT_EQ(view->GetProcess(), nullptr);
  EXPECT_EQ(view->GetValue(), 55);  // its own value again
}

TEST_F(ProcessBase, HighlightsGoToTheControlView) {
  TestProcess& process = Create();
  process.HighlightControlView(2, 1, 3, 7, "Mix");
  int16_t on = 0, colour = 0;
  process.GetControlHighlight(2, &on, &colour);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(colour, 3);

  process.SetControlHighlight(2, 0, 1);  // keeps the second code and the name
  int16_t code = 0;
  char name[256] = "";
  process.ControlView(2)->GetHighlightInfo(&colour, &code, name);
  EXPECT_EQ(colour, 1);
  EXPECT_EQ(code, 7);
  EXPECT_STREQ(name, "Mix");
  process.GetControlHighlight(2, &on, &colour);
  EXPECT_EQ(on, 0);
  process.GetControlHighlight(9, &on, &colour);
  EXPECT_EQ(colour, 0);
}

TEST_F(ProcessBase, ClicksFindTheNearestEnabledViewAtThePoint) {
  TestProcess& process = Create();
  CProcessControlView* view = process.ControlView(1);
  view->SetSize(Rect{10, 10, 20, 20});
  view->SetEnabled(false);
  int32_t index = 5;
  process.GetControlAtPoint(Point{15, 15}, &index);
  EXPECT_EQ(index, 0);  // control-value views answer 0; editors answer for their control
  Rect frame{1, 1, 1, 1};
  process.GetViewRect(&frame);
  EXPECT_EQ(frame.bottom, 0);
}

TEST_F(ProcessBase, TheDefaultViewIsADialogSizedByItsTemplate) {
  options_.defaultView = true;
  TestProcess& process = Create();
  auto* dialog = dynamic_cast<CDialogView*>(process.GetView());
  ASSERT_NE(dialog, nullptr);
  Rect frame{};
  process.GetViewRect(&frame);
  EXPECT_EQ(frame.top, 0);
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.bottom, 200);
  EXPECT_EQ(frame.right, 300);
  EXPECT_FALSE(dialog->IsEnabled());
  EXPECT_EQ(dialog->GetItemListId(), 128);
  CPlugInView* item = dialog->GetFirstSubView();  // built from the item list
  ASSERT_NE(item, nullptr);
  item->GetFrame(&frame);
  EXPECT_EQ(frame.top, 10);
  EXPECT_EQ(frame.right, 50);
}

TEST_F(ProcessBase, AViewThatCannotOpenFailsTheCreation) {
  options_.defaultView = true;
  options_.dialogId = 2;  // no such template
  int32_t reference = 0;
  EXPECT_EQ(Group().CreateInstance(kTypeID, &reference), DAEErrorCode::kNullPointer);
  EXPECT_EQ(Group().GetInstanceCount(), 0);
}

}  // namespace
}  // namespace process_test
