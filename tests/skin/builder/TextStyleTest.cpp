// The inherited text style, the font rules with their relative forms, text
// attributes of text drawers, LOAD_FONT, the cursor attribute and the word
// readers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <memory>
#include <string>

#include "core/objects/Value.h"
#include "graphics/drawers/TextDrawer.h"
#include "graphics/text/FontDescription.h"
#include "gui/widgets/Cursor.h"
#include "testdriver/Paths.h"
#include "testdriver/User.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"
#include "tests/support/CursorFiles.h"
#include "tests/support/FifoWriter.h"

using BuilderTest::CHandlerHarness;
using Pollux::AppEngine::CSkinUIElementsHandler;
using Pollux::Containers::CNamedAttributes;
using Pollux::Graphics::CFontDescription;
using Pollux::Graphics::CRGBColor;

namespace {

// Builds an attribute set from name and value pairs, so a test can write an element's attributes
// inline. Values passed as c_str() of a temporary string stay valid until the end of the full
// expression, which covers the handler call that reads the set.
CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  CNamedAttributes attributes;
  for (const auto& pair : pairs) attributes.SetAttribute(pair.first, pair.second);
  return attributes;
}

// A Linux font file named through drive Z:, which has to exist on the machine for the LOAD_FONT
// test to pass.
constexpr const char* kSans = "Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSansCondensed.ttf";

}  // namespace

// Pins how the three size attributes read plain, signed and percent values, and where they clamp.
// Words that are no number leave both fields as they were.
TEST(FontAttributes, SizesAndTheirRelativeFormsOnASixteenPixelFont) {
  struct Case {
    const char* attribute;
    const char* text;
    int height;
    int width;
  };
  // For font_size a percent scales height and width together, 16 and 4 by 150% giving 24 and 6,
  // while a plain or signed value sets the width to 0. Its sign adds pixels even before a percent,
  // so +50% is 16 + 50 = 66. For font_height a signed percent is a change instead: -25% takes 4
  // from 16 and leaves 12. Results stay within 0 and 1000, so 16 - 20 gives 0, and the huge values
  // check that nothing overflows on the way to the bound.
  const Case cases[] = {
      {"font_size", "12", 12, 0},
      {"font_size", "150%", 24, 6},  // the width 4 scales too
      {"font_size", "+2", 18, 0},
      {"font_size", "-20", 0, 0},
      {"font_size", "+50%", 66, 0},  // the sign wins over the percent
      {"font_size", "2000000000%", 1000, 1000},
      {"font_size", "abc", 16, 4},
      {"font_height", "-25%", 12, 4},
      {"font_height", "25%", 4, 4},
      {"font_height", "+3", 19, 4},
      {"font_height", "20", 20, 4},
      {"font_height", "2000000000", 1000, 4},
      {"font_height", "-2000000000%", 0, 4},
      {"font_width", "50%", 16, 2},
      {"font_width", "+6", 16, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + "=" + c.text);
    // A new font for each case, since relative forms would otherwise build on the result of the
    // case before.
    CFontDescription font;
    font.SetHeight(16);
    font.SetWidth(4);
    CSkinUIElementsHandler::ApplyFontAttributes(font, Attributes({{c.attribute, c.text}}));
    EXPECT_EQ(font.GetHeight(), c.height);
    EXPECT_EQ(font.GetWidth(), c.width);
  }
}

// GDI reads a negative height as character height and a positive one as cell height, so scaling
// must not lose the sign. The second step starts from the first one's -22: ten times a hundred of
// it is far past the bound and stops at -1000, not at the 0 that bounds a positive height from
// below.
TEST(FontAttributes, AGdiCharacterHeightKeepsItsSignInRelativeForms) {
  CFontDescription font;
  font.SetHeight(-11);
  CSkinUIElementsHandler::ApplyFontAttributes(font, Attributes({{"font_height", "200%"}}));
  EXPECT_EQ(font.GetHeight(), -22);
  CSkinUIElementsHandler::ApplyFontAttributes(font, Attributes({{"font_height", "100000%"}}));
  EXPECT_EQ(font.GetHeight(), -1000);
}

// One font runs through all the steps, so each expectation depends on what the earlier calls left
// in it.
TEST(FontAttributes, StyleWordsAreExactAndOtherWordsLeaveTheField) {
  CFontDescription font;
  CSkinUIElementsHandler::ApplyFontAttributes(
      font, Attributes({{"font_face", "Georgia"}, {"font_weight", "bold"}, {"font_style", "italic"},
                        {"text_decoration", "underline"}, {"font_quality", "cleartype"}, {"font_escapement", "45"}}));
  EXPECT_STREQ(font.GetFaceName(), "Georgia");
  EXPECT_EQ(font.GetWeight(), 700);
  EXPECT_TRUE(font.GetItalic());
  EXPECT_TRUE(font.GetUnderline());
  EXPECT_EQ(font.GetQuality(), 2);
  EXPECT_FLOAT_EQ(font.GetAngle(), 45.0f);
  // Wrong case, unknown words and a value that is not a number. The fields hold non-default values
  // by now, so a reader that fell back to defaults would show here.
  CSkinUIElementsHandler::ApplyFontAttributes(
      font, Attributes({{"font_weight", "Normal"}, {"font_style", "oblique"}, {"text_decoration", "None"},
                        {"font_quality", "best"}, {"font_escapement", "nan"}}));
  EXPECT_EQ(font.GetWeight(), 700);
  EXPECT_TRUE(font.GetItalic());
  EXPECT_TRUE(font.GetUnderline());
  EXPECT_EQ(font.GetQuality(), 2);
  EXPECT_FLOAT_EQ(font.GetAngle(), 45.0f);
  // Ordered so that each word changes the quality left by the one before, from 2 to 1, 3, 0 and
  // back to 2. A word that was ignored would therefore fail.
  const std::pair<const char*, int> qualities[] = {
      {"anti_alias", 1}, {"no_anti_alias", 3}, {"default", 0}, {"cleartype", 2}};
  for (const auto& quality : qualities) {
    CSkinUIElementsHandler::ApplyFontAttributes(font, Attributes({{"font_quality", quality.first}}));
    EXPECT_EQ(font.GetQuality(), quality.second) << quality.first;
  }
  // The lower-case forms do reset the fields, which shows that "Normal" and "None" above were
  // passed over for their case alone.
  CSkinUIElementsHandler::ApplyFontAttributes(
      font, Attributes({{"font_weight", "normal"}, {"font_style", "normal"}, {"text_decoration", "none"}}));
  EXPECT_EQ(font.GetWeight(), 400);
  EXPECT_FALSE(font.GetItalic());
  EXPECT_FALSE(font.GetUnderline());
}

// An element's style attributes hold for its content and end with it, while attributes it leaves
// out come from its parent.
TEST(TextStyle, NestedElementsInheritTheFontAndColourUntilTheirParentEnds) {
  CHandlerHarness h;
  // The base state is copied, changed and set back before parsing, because the outermost elements
  // inherit from it. The height of 16 gives the relative size below something to build on.
  CSkinUIElementsHandler::CHandlerState state = h.handler.GetBaseState();
  state.font.SetHeight(16);
  h.handler.SetBaseState(state);
  // CELL sets only its size, so its probe sees 16 + 2 = 18 along with the red and the normal
  // weight of ROW. After ROW closes, the next probe is bold and black again, and after COLUMN
  // closes the last one is back at the base state.
  ASSERT_TRUE(h.Parse("<COLUMN font_weight='bold'><PROBE name='bold'/>"
                      "<ROW font_weight='normal' text_color='#FF0000'><PROBE name='normal'/>"
                      "<CELL font_size='+2'><PROBE name='red'/></CELL></ROW>"
                      "<PROBE name='boldAgain'/></COLUMN><PROBE name='base'/>"));
  EXPECT_EQ(h.Probed("bold").weight, 700);
  EXPECT_EQ(h.Probed("normal").weight, 400);
  EXPECT_EQ(h.Probed("red").color, CRGBColor(255, 0, 0));
  EXPECT_EQ(h.Probed("red").weight, 400);
  EXPECT_EQ(h.Probed("red").height, 18);
  EXPECT_EQ(h.Probed("boldAgain").weight, 700);
  EXPECT_EQ(h.Probed("boldAgain").color, CRGBColor(0, 0, 0));
  EXPECT_EQ(h.Probed("base").weight, 400);
  EXPECT_EQ(h.Probed("base").height, 16);
}

TEST(TextStyle, TextAttributesGiveTheDrawerTheStyleAndTheFormat) {
  struct Case {
    // Each list keeps its backing array alive as long as the cases array itself, so the loop can
    // still read it.
    std::initializer_list<std::pair<const char*, const char*>> attributes;
    int flags, vertical, horizontal;
  };
  // Both alignments default to 1, with 0 for left or top and 2 for right or bottom. The flags
  // depend on two switches: neither gives 1, both give 2, word_break alone gives 3. Only the exact
  // word "true" turns a switch on, so "True" counts as absent, just as "Left" falls back to the
  // default alignment.
  const Case cases[] = {
      {{}, 1, 1, 1},
      {{{"multiline", "true"}, {"word_break", "true"}, {"text_h_align", "left"}, {"text_v_align", "bottom"}}, 2, 2, 0},
      {{{"multiline", "True"}, {"text_h_align", "right"}, {"text_v_align", "top"}}, 1, 0, 2},
      {{{"word_break", "true"}, {"text_h_align", "Left"}}, 3, 1, 1},
  };
  CHandlerHarness h;
  // Pushed once for all cases, as an enclosing element would do, so every drawer takes its colour
  // and weight from here and not from its own attributes. The EndElement after the loop takes the
  // style off again.
  h.handler.PushTextStyle(Attributes({{"text_color", "#102030"}, {"font_weight", "bold"}}));
  for (const Case& c : cases) {
    Pollux::Core::TValue<const char*> text("x");
    Pollux::Graphics::CTextDrawer drawer(text);
    EXPECT_TRUE(h.handler.ApplyTextAttributes(drawer, Attributes(c.attributes)));
    EXPECT_EQ(drawer.GetTextColor(), CRGBColor(0x10, 0x20, 0x30));
    EXPECT_TRUE(drawer.IsTransparent());
    // The cast is to a reference, so a font of another type throws and fails the test instead of
    // yielding null.
    EXPECT_EQ(dynamic_cast<const Pollux::Graphics::IFontDescription&>(drawer.GetFont()).GetWeight(), 700);
    EXPECT_EQ(drawer.GetTextFormat().flags, c.flags);
    EXPECT_EQ(drawer.GetTextFormat().verticalAlignment, c.vertical);
    EXPECT_EQ(drawer.GetTextFormat().horizontalAlignment, c.horizontal);
  }
  h.handler.EndElement();
}

TEST(LoadFont, AFileIsLoadedOnceAndAMissingOneIsAnError) {
  CHandlerHarness h;
  const std::string skin = std::string("<LOAD_FONT file='") + kSans + "'/><LOAD_FONT file='" + kSans + "'/>";
  ASSERT_TRUE(h.Parse(skin));
  // One private copy: the first removal takes it, the second finds none.
  EXPECT_TRUE(RemoveFontResourceExA(kSans, FR_PRIVATE, nullptr));
  // Windows counts how often a font resource was added, so a second successful removal would mean
  // the repeated element had added the file again.
  EXPECT_FALSE(RemoveFontResourceExA(kSans, FR_PRIVATE, nullptr));

  EXPECT_FALSE(h.Parse("<LOAD_FONT/>"));
  EXPECT_TRUE(h.Logged("Cannot load font. \"file\" attribute missing."));
  EXPECT_FALSE(h.Parse("<LOAD_FONT file='Z:\\nowhere\\none.ttf'/>"));
  EXPECT_TRUE(h.Logged("Z:\\nowhere\\none.ttf: file does not exist"));
  // One error for each of the two failed loads, and none from the repeated load before them.
  EXPECT_EQ(h.Messages(0).size(), 2u);
}

// A cursor that cannot be had never fails anything here: the caller gets null and a warning, and
// null stands for the default cursor.
TEST(Cursors, SystemWordsFilesAndTheirWarnings) {
  const std::pair<const char*, LPCSTR> systemCursors[] = {
      {"normal", IDC_ARROW},   {"hand", IDC_HAND},         {"cross", IDC_CROSS},
      {"wait", IDC_WAIT},      {"up", IDC_UPARROW},        {"size", IDC_SIZEALL},
      {"size_h", IDC_SIZEWE},  {"size_v", IDC_SIZENS},     {"size_up_left", IDC_SIZENWSE},
      {"size_up_right", IDC_SIZENESW}, {"no", IDC_NO},     {"working", IDC_APPSTARTING},
      {"Ibeam", IDC_IBEAM},
  };
  CHandlerHarness h;
  for (const auto& entry : systemCursors) {
    SCOPED_TRACE(entry.first);
    // The caller owns the returned cursor, hence the unique_ptr.
    std::unique_ptr<Pollux::GUI::CCursor> cursor(
        h.handler.GetCursorAttribute(Attributes({{"cursor", (std::string("system::") + entry.first).c_str()}})));
    ASSERT_NE(cursor, nullptr);
    // LoadCursor hands out the same shared handle for a system cursor every time, so comparing
    // handles tells which cursor was chosen.
    EXPECT_EQ(cursor->GetHandle(), LoadCursorA(nullptr, entry.second));
  }
  // This word has no IDC_ constant in the table to compare with, so only the presence of a handle
  // is checked.
  std::unique_ptr<Pollux::GUI::CCursor> grab(h.handler.GetCursorAttribute(Attributes({{"cursor", "system::open_hand"}})));
  ASSERT_NE(grab, nullptr);
  EXPECT_NE(grab->GetHandle(), nullptr);
  EXPECT_TRUE(h.Messages().empty());

  // An empty or absent attribute is no mistake: it gives null without a message, unlike the
  // unknown word and the missing file that follow.
  EXPECT_EQ(h.handler.GetCursorAttribute(Attributes({{"cursor", ""}})), nullptr);
  EXPECT_EQ(h.handler.GetCursorAttribute(Attributes({})), nullptr);
  EXPECT_TRUE(h.Messages().empty());
  EXPECT_EQ(h.handler.GetCursorAttribute(Attributes({{"cursor", "system::Hand"}})), nullptr);
  EXPECT_TRUE(h.Logged("'Hand': unknown system cursor. Using default cursor instead."));
  EXPECT_EQ(h.handler.GetCursorAttribute(Attributes({{"cursor", "Z:\\nowhere\\arrow.cur"}})), nullptr);
  EXPECT_TRUE(
      h.Logged("'Z:\\nowhere\\arrow.cur': could not load cursor (file does not exist). Using default cursor instead."));
  EXPECT_EQ(h.Messages(1).size(), 2u);

  Win32TestDriver::ScratchFolder scratch;
  ASSERT_TRUE(Tests::WriteBytes(
      scratch.LinuxPath() + "/pointer.cur",
      Tests::MakeCursorFile(8, 8, 1, 0, 0, [](int, int) { return 1u; }, [](int, int) { return false; })));
  const std::string file = scratch.WindowsPath() + "\\pointer.cur";
  // Counted before and after the inner scope, to show that a cursor read from a file is released
  // together with its object.
  const int before = Win32TestDriver::CountLoadedCursors();
  {
    std::unique_ptr<Pollux::GUI::CCursor> loaded(h.handler.GetCursorAttribute(Attributes({{"cursor", file.c_str()}})));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Win32TestDriver::CountLoadedCursors(), before + 1);
  }
  EXPECT_EQ(Win32TestDriver::CountLoadedCursors(), before);
}

// Opening a pipe for reading blocks until a writer comes, and a device such as /dev/zero never
// ends. The kind of file therefore has to be found out before anything opens it, for fonts and
// cursors alike.
TEST(SkinFiles, FontsAndCursorsThatAreNoRegularFilesAreRefusedUnopened) {
  Win32TestDriver::ScratchFolder scratch;
  ASSERT_EQ(mkfifo((scratch.LinuxPath() + "/font.ttf").c_str(), 0600), 0);
  // The link's target does not exist, so the link itself is there but leads nowhere. The message
  // names that case instead of calling the file missing.
  ASSERT_EQ(symlink("gone.ttf", (scratch.LinuxPath() + "/dangling.ttf").c_str()), 0);
  // Releases whatever opens the pipe, so that a reader that does cannot
  // hang the test, and tells whether one did.
  Tests::FifoWriter writer(scratch.LinuxPath() + "/font.ttf");
  const std::string folder = scratch.WindowsPath();
  const struct {
    std::string path;
    std::string kind;
  } cases[] = {
      {folder + "\\font.ttf", "a pipe, not a regular file"},
      {folder, "a folder, not a regular file"},
      {"Z:\\dev\\zero", "a device, not a regular file"},
      {folder + "\\dangling.ttf", "a link to nothing, not a regular file"},
  };
  CHandlerHarness h;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The same path goes through both readers: as a font it fails the parse, as a cursor it only
    // gives null and a warning, with the same wording for the kind.
    EXPECT_FALSE(h.Parse("<LOAD_FONT file='" + c.path + "'/>"));
    EXPECT_TRUE(h.Logged(c.path + ": " + c.kind));
    EXPECT_EQ(h.handler.GetCursorAttribute(Attributes({{"cursor", c.path.c_str()}})), nullptr);
    EXPECT_TRUE(h.Logged("'" + c.path + "': could not load cursor (" + c.kind + "). Using default cursor instead."));
  }
  // Asked after the loop, so that it covers the font reader and the cursor reader.
  EXPECT_FALSE(writer.Finish()) << "something opened the pipe";
}

// These readers match whole words with their case and fall back to a default without failing.
TEST(WordReaders, PenStylesDrawStylesAndTheResetKey) {
  // "Dash" gives 0, the same as "solid" and as an absent attribute, so the result alone does not
  // tell a wrong word from a solid pen.
  const std::pair<const char*, int> pens[] = {{"dash", 1}, {"dot", 2}, {"dash_dot", 3}, {"dash_dot_dot", 4},
                                              {"solid", 0}, {"Dash", 0}};
  for (const auto& pen : pens) {
    EXPECT_EQ(CSkinUIElementsHandler::ReadPenStyle(Attributes({{"origin_pen_style", pen.first}}), "origin_pen_style"),
              pen.second)
        << pen.first;
  }
  EXPECT_EQ(CSkinUIElementsHandler::ReadPenStyle(Attributes({}), "pen_style"), 0);
  // The default here is 2, the value of "solid", which is why "Points" reads as 2 and not as 0.
  const std::pair<const char*, int> styles[] = {{"points", 0}, {"wireframe", 1}, {"solid", 2}, {"Points", 2}};
  for (const auto& style : styles) {
    // The second argument is a prefix put before "draw_style", so "z_" reads z_draw_style. Null
    // reads the plain name.
    EXPECT_EQ(CSkinUIElementsHandler::ReadDrawStyle(Attributes({{"z_draw_style", style.first}}), "z_"), style.second)
        << style.first;
    EXPECT_EQ(CSkinUIElementsHandler::ReadDrawStyle(Attributes({{"draw_style", style.first}}), nullptr),
              style.second);
  }
  // Only the exact "ctrl" gives 2; another case or no attribute gives 0.
  EXPECT_EQ(CSkinUIElementsHandler::ReadResetModifierKey(Attributes({{"reset_modifier_key", "ctrl"}})), 2);
  EXPECT_EQ(CSkinUIElementsHandler::ReadResetModifierKey(Attributes({{"reset_modifier_key", "Ctrl"}})), 0);
  EXPECT_EQ(CSkinUIElementsHandler::ReadResetModifierKey(Attributes({})), 0);
}
