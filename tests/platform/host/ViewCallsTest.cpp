// The extension's operations for the library's leaf views: text, colour
// constants, host controls, text-edit records, icons and pictures, the
// clipboard and string lists.
#include "DigiExtDrawing.h"
#include "hostdriver/Drawing.h"
#include "hostdriver/Extension.h"
#include "tests/platform/host/support/ScratchResourceFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// Gives the tests a current port whose local origin lies away from the screen origin, so a mix-up
// of local and global points shows in the recorded calls. The drawing record is cleared after
// set-up because the tests compare the whole list of calls, in order.
class HostViewCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    HostTestDriver::ResetDrawing();
    port_ = HostTestDriver::NewPort({0, 0}, {100, 200});  // on screen at v 100, h 200
    DigiExt::SetPort()(port_);
    HostTestDriver::ClearDrawingCalls();
  }
  void TearDown() override {
    HostTestDriver::ResetDrawing();
    HostTestDriver::ResetExtension();
  }
  WindowRef Window() const { return DigiExt::GetWindowFromPort()(port_); }

  GrafPtr port_ = nullptr;
};

// Writes the low 16 bits of each value, high byte first, as resource data stores its shorts: 106
// becomes 00 6A. A 32-bit field is passed as two values, high half first.
std::vector<uint8_t> BigEndian(std::initializer_list<int> shorts) {
  std::vector<uint8_t> bytes;
  for (int value : shorts) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
  }
  return bytes;
}

// Makes a string with a leading length byte. The vector starts out filled with the length, then
// the text overwrites all but the first byte. The length must fit one byte, so text is limited to
// 255 characters.
std::vector<uint8_t> Counted(const std::string& text) {
  std::vector<uint8_t> bytes(text.size() + 1, static_cast<uint8_t>(text.size()));
  std::copy(text.begin(), text.end(), bytes.begin() + 1);
  return bytes;
}

std::string CountedText(const unsigned char* text) {
  return std::string(reinterpret_cast<const char*>(text) + 1, text[0]);
}

}  // namespace

TEST_F(HostViewCalls, TextIsMeasuredFromOneFixedTableThatScalesWithTheSize) {
  struct Case {
    int16_t size, face;
    FontInfo info;
    // Characters are 6 wide at size 9, so three take 18; face 1 adds one to each, giving 21, and
    // size 18 doubles the plain width to 36. Size 0 measures as size 9.
    int16_t widthOfThree;
  } cases[] = {
      {9, 0, {9, 2, 7, 1}, 18}, {9, 1, {9, 2, 7, 1}, 21}, {18, 0, {18, 4, 14, 2}, 36}, {0, 0, {9, 2, 7, 1}, 18}};
  for (const Case& c : cases) {
    DigiExt::TextSize()(c.size);
    DigiExt::TextFace()(c.face);
    FontInfo info{};
    DigiExt::GetFontInfo()(&info);
    EXPECT_EQ(info.ascent, c.info.ascent) << c.size;
    EXPECT_EQ(info.descent, c.info.descent) << c.size;
    EXPECT_EQ(info.widMax, c.info.widMax) << c.size;
    EXPECT_EQ(info.leading, c.info.leading) << c.size;
    // The arguments after the text are a starting offset and a count, so this measures "cde" and
    // not the whole string.
    EXPECT_EQ(DigiExt::TextWidth()("abcdef", 2, 3), c.widthOfThree) << c.size << " " << c.face;
  }
  DigiExt::TextFont()(3);
  DigiExt::TextMode()(2);
  EXPECT_EQ(DigiExt::GetPortTextFont()(port_), 3);
  // The last case left the size at 0. The port reports that 0 as it was set, although measuring
  // treats it as 9.
  EXPECT_EQ(DigiExt::GetPortTextSize()(port_), 0);
  EXPECT_EQ(DigiExt::GetPortTextFace()(port_), 0);
  EXPECT_EQ(DigiExt::GetPortTextMode()(port_), 2);
}

TEST_F(HostViewCalls, RunsAreDrawnAtThePenWhichMovesPastThem) {
  DigiExt::MoveTo()(4, 13);
  // Draws the three characters from offset 1. They are 6 wide each, so the pen moves from 4 to 22,
  // where the next run starts.
  DigiExt::DrawText()("xabcx", 1, 3);
  DigiExt::DrawText()("de", 0, 2);
  const Rect box = {3, 3, 17, 97};
  DigiExt::TETextBox()("two words", 9, &box, 1);
  DigiExt::ForeColor()(33);
  DigiExt::BackColor()(30);
  DigiExt::ForeColor()(12345);  // no such constant: nothing changes
  EXPECT_THAT(HostTestDriver::DrawingCalls(),
              ElementsAre("move 4,13", "text 'abc' at 4,13", "text 'de' at 22,13",
                          "text box 'two words' 3,3,17,97 just 1", "fore 0000 0000 0000", "back FFFF FFFF FFFF"));
}

TEST_F(HostViewCalls, ControlsLiveInTheirPortsWindowAndAnswerThePartUnderTheLastMousePoint) {
  const Rect bounds = {10, 20, 30, 80};
  const unsigned char title[] = {2, 'O', 'K'};
  // Rectangles are given as top, left, bottom, right, so this button is 60 wide and 20 high. The
  // number after the title is the visible flag, here 0, which is why the test has to show the
  // control itself.
  ControlHandle button = DigiExt::NewControl()(Window(), &bounds, title, 0, 0, 0, 1, 0, 1234);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(DigiExt::NewControl()(nullptr, &bounds, title, 0, 0, 0, 1, 0, 0), nullptr);  // no window
  DigiExt::ShowControl()(button);
  DigiExt::Draw1Control()(button);
  DigiExt::MoveControl()(button, 5, 6);
  Rect moved;
  // The call fills the rectangle and also returns its address. Moving to h 5, v 6 keeps the size:
  // the right edge is 5 + 60 = 65 and the bottom is 6 + 20 = 26.
  EXPECT_EQ(DigiExt::GetControlBounds()(button, &moved), &moved);
  EXPECT_EQ(moved.top, 6);
  EXPECT_EQ(moved.left, 5);
  EXPECT_EQ(moved.bottom, 26);
  EXPECT_EQ(moved.right, 65);

  auto controls = HostTestDriver::LiveControls();
  ASSERT_EQ(controls.size(), 1u);
  EXPECT_EQ(controls[0].title, "OK");
  EXPECT_EQ(controls[0].port, 1);
  EXPECT_TRUE(controls[0].visible);
  EXPECT_EQ(controls[0].draws, 1);
  EXPECT_EQ(controls[0].maximum, 1);
  EXPECT_EQ(controls[0].reference, 1234);

  // Pressed inside, released outside: no part. The path is in global points.
  HostTestDriver::SetMousePath({{110, 210}, {140, 300}});
  // The last point of the path decides. Global v 140, h 300 less the port's origin of 100, 200 is
  // local v 40, h 100, outside the moved button; the record writes it as h,v. Tracking uses the
  // path up, so the mouse is no longer down afterwards.
  EXPECT_EQ(DigiExt::TrackControl()(button, {10, 10}, nullptr), 0);
  EXPECT_FALSE(DigiExt::StillDown()());
  // The reverse path starts outside and ends at local 10,10, inside the button, which answers its
  // part 10.
  HostTestDriver::SetMousePath({{150, 300}, {110, 210}});
  EXPECT_EQ(DigiExt::TrackControl()(button, {10, 10}, nullptr), 10);
  EXPECT_EQ(DigiExt::TrackControl()(button, {7, 7}, nullptr), 10);  // no path: the start point

  DigiExt::DisposeControl()(button);
  EXPECT_TRUE(HostTestDriver::LiveControls().empty());
  EXPECT_THAT(HostTestDriver::DrawingCalls(),
              ElementsAre("control 1 new 'OK' 10,20,30,80 kind 0", "control 1 show", "control 1 draw",
                          "control 1 move 5,6", "control 1 track 100,40 part 0", "control 1 track 10,10 part 10",
                          "control 1 track 7,7 part 10", "control 1 dispose"));
}

TEST_F(HostViewCalls, ControlResourcesGiveTheirSettingsAndTitle) {
  // The shorts are top, left, bottom, right, value, visible, maximum, minimum and kind, then the
  // reference as a high and a low half (0, 77). The counted title follows directly.
  std::vector<uint8_t> resource = BigEndian({5, 6, 25, 106, 1, 1, 10, 0, 1, 0, 77});
  const std::vector<uint8_t> title = Counted("Mute");
  resource.insert(resource.end(), title.begin(), title.end());
  // Dropping the last byte leaves a title that claims four characters but has three, so the
  // control must be refused rather than read past the end of the resource.
  std::vector<uint8_t> cut(resource.begin(), resource.end() - 1);
  CurrentResources resources(
      {{MakeOSType('C', 'N', 'T', 'L'), 300, "", resource}, {MakeOSType('C', 'N', 'T', 'L'), 301, "", cut}});
  ControlHandle control = DigiExt::GetNewControl()(300, Window());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(DigiExt::GetNewControl()(301, Window()), nullptr);  // the title reaches past the end
  EXPECT_EQ(DigiExt::GetNewControl()(302, Window()), nullptr);
  const HostTestDriver::HostControl made = HostTestDriver::LiveControls().at(0);
  EXPECT_EQ(made.bounds.bottom, 25);
  EXPECT_EQ(made.bounds.right, 106);
  EXPECT_EQ(made.value, 1);
  EXPECT_TRUE(made.visible);
  EXPECT_EQ(made.maximum, 10);
  EXPECT_EQ(made.minimum, 0);
  EXPECT_EQ(made.kind, 1);
  EXPECT_EQ(made.reference, 77);
  EXPECT_EQ(made.title, "Mute");
  DigiExt::DisposeControl()(control);
}

TEST_F(HostViewCalls, TextEditRecordsKeepTheirTextSelectionAndState) {
  // Counted before the record exists, so the comparison after TEDispose shows that the record and
  // its text have both been released.
  const int blocks = HostTestDriver::LiveBlockCount();
  const Rect area = {10, 10, 30, 110};
  TEHandle record = DigiExt::TENew()(&area, &area);
  ASSERT_NE(record, nullptr);
  DigiExt::TESetText()("hello", 5, record);
  DigiExt::TESetSelect()(1, 3, record);
  DigiExt::TEKey()('a', record);  // replaces "el"
  EXPECT_EQ(record->teLength, 4);
  // The handle stays the record's own: the test does not free it, and the block count still
  // returns to its starting value after TEDispose. The text has no terminator to rely on, so it is
  // read with its length.
  Handle text = DigiExt::TEGetText()(record);
  EXPECT_EQ(std::string(*text, 4), "halo");
  DigiExt::TEKey()(8, record);  // deletes the 'a' before the caret
  // The end is cut to the text length. The text is "hlo" by now, so 3,99 becomes the empty
  // selection 3,3, and the backspace that follows removes the 'o' before the caret.
  DigiExt::TESetSelect()(3, 99, record);
  DigiExt::TEKey()(8, record);              // deletes the selection
  // Points are v first, while the record prints h first. The area's left edge is 10 and characters
  // are 6 wide, so h 22 falls at (22 - 10) / 6 = offset 2. The extended click at h 10 gives offset
  // 0, leaving 0 to 2 selected.
  DigiExt::TEClick()({12, 22}, 0, record);  // between the second and third character
  DigiExt::TEClick()({12, 10}, 1, record);  // extended back to the start
  DigiExt::TESetAlignment()(1, record);
  DigiExt::TEActivate()(record);
  auto edits = HostTestDriver::LiveTextEdits();
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].text, "hl");
  EXPECT_EQ(edits[0].selStart, 0);
  EXPECT_EQ(edits[0].selEnd, 2);
  EXPECT_EQ(edits[0].justification, 1);
  EXPECT_TRUE(edits[0].active);
  DigiExt::TEDispose()(record);
  EXPECT_TRUE(HostTestDriver::LiveTextEdits().empty());
  EXPECT_EQ(HostTestDriver::LiveBlockCount(), blocks);
  EXPECT_THAT(HostTestDriver::DrawingCalls(),
              ElementsAre("te 1 new 10,10,30,110", "te 1 text 'hello'", "te 1 select 1,3", "te 1 key 'a'", "te 1 key 8",
                          "te 1 select 3,3", "te 1 key 8", "te 1 click 22,12 extend 0", "te 1 click 10,12 extend 1",
                          "te 1 align 1", "te 1 activate", "te 1 dispose"));
}

TEST_F(HostViewCalls, IconsAndPicturesAreRecordedByTheResourceTheyCameFrom) {
  CurrentResources resources({{MakeOSType('P', 'I', 'C', 'T'), 128, "", {0, 10}}});
  Handle picture = DigiExt::GetResource()(MakeOSType('P', 'I', 'C', 'T'), 128);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(DigiExt::ResError()(), 0);
  // Detaching hands the block over to the test, which frees it below while the resource file is
  // still open. The handle keeps its origin, so drawing it is still recorded as PICT 128.
  DigiExt::DetachResource()(picture);
  EXPECT_EQ(DigiExt::GetResource()(MakeOSType('P', 'I', 'C', 'T'), 129), nullptr);
  EXPECT_EQ(DigiExt::ResError()(), kResourceNotFound);
  // A block that did not come from a resource has no type or id to report, so it is recorded just
  // as "block".
  Handle plain = DigiExt::NewBlock()(4);
  const Rect frame = {0, 0, 32, 32};
  DigiExt::DrawPicture()(picture, &frame);
  DigiExt::PlotIcon()(&frame, plain);
  EXPECT_THAT(HostTestDriver::DrawingCalls(), ElementsAre("picture PICT 128 0,0,32,32", "icon block 0,0,32,32"));
  DigiExt::FreeBlock()(picture);
  DigiExt::FreeBlock()(plain);
}

TEST_F(HostViewCalls, TheClipboardHandsOverItsTextUpToTheSizeAskedFor) {
  ScrapRef scrap = nullptr;
  ASSERT_EQ(DigiExt::GetCurrentScrap()(&scrap), 0);
  // Starts at a value that is not an answer, so the 0 checked below must have been written by the
  // failing call.
  int32_t size = 7;
  EXPECT_EQ(DigiExt::GetScrapFlavorSize()(scrap, MakeOSType('T', 'E', 'X', 'T'), &size), kScrapNoTypeError);
  EXPECT_EQ(size, 0);

  HostTestDriver::SetScrapText("pasted text");
  EXPECT_EQ(DigiExt::GetScrapFlavorSize()(scrap, MakeOSType('T', 'E', 'X', 'T'), &size), 0);
  EXPECT_EQ(size, 11);
  EXPECT_EQ(DigiExt::GetScrapFlavorSize()(scrap, MakeOSType('P', 'I', 'C', 'T'), &size), kScrapNoTypeError);
  char data[8] = {};
  // The size goes in as the room available and comes back as the bytes copied. Six of the eleven
  // bytes are asked for, so the copy must stop there, and no terminator is expected.
  size = 6;
  EXPECT_EQ(DigiExt::GetScrapFlavorData()(scrap, MakeOSType('T', 'E', 'X', 'T'), &size, data), 0);
  EXPECT_EQ(size, 6);
  EXPECT_EQ(std::string(data, 6), "pasted");
}

TEST_F(HostViewCalls, StringListsGiveTheirStringsByPositionAndNothingOutsideThem) {
  // A string list is a count as one short, followed by that many counted strings packed end to
  // end.
  std::vector<uint8_t> list = BigEndian({2});
  for (const char* text : {"first", "second"}) {
    const std::vector<uint8_t> counted = Counted(text);
    list.insert(list.end(), counted.begin(), counted.end());
  }
  std::vector<uint8_t> cut = BigEndian({3});  // claims three, holds one cut short
  // The first string claims nine characters but only two follow, so even position 1, which the
  // count allows, has to give an empty string.
  cut.insert(cut.end(), {9, 'a', 'b'});
  CurrentResources resources(
      {{MakeOSType('S', 'T', 'R', '#'), 500, "", list}, {MakeOSType('S', 'T', 'R', '#'), 501, "", cut}});
  struct Case {
    int16_t id, index;
    const char* text;
  } cases[] = {{500, 1, "first"}, {500, 2, "second"}, {500, 3, ""}, {500, 0, ""}, {501, 1, ""}, {502, 1, ""}};
  for (const Case& c : cases) {
    // Filled with a valid five-character string beforehand, so an empty result proves that the
    // call wrote the length byte. 256 bytes hold the longest counted string with its length.
    unsigned char text[256] = {5, 'j', 'u', 'n', 'k', '!'};
    DigiExt::GetIndString()(text, c.id, c.index);
    EXPECT_EQ(CountedText(text), c.text) << c.id << " " << c.index;
  }
}
