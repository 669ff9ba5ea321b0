/*
 * Checks how font handles live in the GDI object table and how a LOGFONTA turns into a face and a
 * size. Most tests avoid comparing glyph shapes: they measure one sample text and compare extents,
 * since two requests that reach the same face at the same size must measure alike. Equal widths
 * therefore stand for the same face and different widths for another one. The private font tests
 * add and remove a font file and watch the same request change its width; each addition must be
 * matched by a removal, or later tests would find the face too.
 */
#include "GdiTestSupport.h"

#include "testdriver/Paths.h"

#include <cstdio>
#include <cstring>

using GdiTest::Canvas;
using GdiTest::Extent;
using GdiTest::MakeLogFont;
using GdiTest::ScopedFont;
using Win32TestDriver::CountGdiObjects;
using Win32TestDriver::GdiObjectKind;

namespace {

// The private font tests need this file on the machine. Its family name must not be known before
// it is added.
constexpr const char* kCondensedFile = "Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSansCondensed.ttf";
const std::string kSample = "Delay 12.5 ms Wave";

// Measures with a fresh DC and a fresh font on each call, so the result reflects the private fonts
// added at that moment. The font is declared after the canvas and so leaves the DC first.
SIZE ExtentWith(const LOGFONTA& font, const std::string& text) {
  Canvas canvas(4, 4);
  ScopedFont selected(canvas.dc, font);
  return Extent(canvas.dc, text);
}

}  // namespace

TEST(Fonts, CreateFontIndirectKeepsTheLogFontAsGivenAndCountsIt) {
  const int before = CountGdiObjects(GdiObjectKind::Font);
  LOGFONTA given;
  std::memset(&given, 0x5A, sizeof given);  // every byte set, the face name unterminated
  given.lfHeight = -13;
  given.lfEscapement = 123;
  HFONT font = CreateFontIndirectA(&given);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(CountGdiObjects(GdiObjectKind::Font), before + 1);
  // A null buffer asks for the size: five LONGs, eight single bytes and a 32-byte face name make
  // 60.
  EXPECT_EQ(GetObjectA(font, 0, nullptr), 60);
  LOGFONTA read;
  EXPECT_EQ(GetObjectA(font, sizeof read, &read), 60);
  // Compares raw bytes, so even an unterminated name and odd flag values have to come back
  // unchanged.
  EXPECT_EQ(std::memcmp(&read, &given, sizeof read), 0);
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);

  // A font selected into a DC stays until it is selected out; the saved
  // state brings it back.
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ systemFont = SelectObject(dc, font);
  EXPECT_EQ(systemFont, GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  // A refused deletion must leave the font usable; the DC goes on holding it below.
  EXPECT_FALSE(DeleteObject(font));
  const int saved = SaveDC(dc);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_TRUE(RestoreDC(dc, saved));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  // Deleting the DC gives up its hold on the font, which is why the deletion after it succeeds.
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(CountGdiObjects(GdiObjectKind::Font), before);
}

TEST(Fonts, StockFontsAndTheFontANewDCStartsWith) {
  LOGFONTA gui{};
  ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui), 60);
  EXPECT_STREQ(gui.lfFaceName, "MS Shell Dlg");
  EXPECT_EQ(gui.lfHeight, -11);
  EXPECT_EQ(gui.lfWeight, 400);
  const int before = CountGdiObjects(GdiObjectKind::Font);
  // Deleting a stock object reports success but does nothing: the handle still answers and the
  // count stays the same.
  EXPECT_TRUE(DeleteObject(GetStockObject(DEFAULT_GUI_FONT)));
  EXPECT_GT(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), 0, nullptr), 0);
  EXPECT_EQ(CountGdiObjects(GdiObjectKind::Font), before);

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetCurrentObject(screen, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetCurrentObject(memory, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32A(memory, "abc", 3, &size));
  EXPECT_EQ(size.cy, 16);  // the system font's cell
  ReleaseDC(nullptr, screen);
  DeleteDC(memory);
}

TEST(Fonts, HeightIsTheEmWhenNegativeAndTheCellWhenPositive) {
  struct Case {
    LONG height;
    LONG cell;
  };
  // The GUI font (-11) and the message font (-12) have DejaVu Sans's
  // ascent and descent at those ems.
  const Case cases[] = {{-11, 13}, {-12, 14}, {16, 16}, {0, 16}, {31, 31}, {1, 1}};
  for (const Case& c : cases) {
    const SIZE size = ExtentWith(MakeLogFont("Segoe UI", c.height), kSample);
    EXPECT_EQ(size.cy, c.cell) << c.height;
    EXPECT_GT(size.cx, 0) << c.height;
  }
  // A positive height is a cell, so its em is smaller than the same
  // negative height's.
  EXPECT_LT(ExtentWith(MakeLogFont("Arial", 20), kSample).cx, ExtentWith(MakeLogFont("Arial", -20), kSample).cx);
  // Sizes no font has draw at the largest size instead of failing.
  EXPECT_GT(ExtentWith(MakeLogFont("Arial", INT32_MIN), "W").cx, 0);
  EXPECT_EQ(ExtentWith(MakeLogFont("Arial", -12), "").cx, 0);
}

TEST(Fonts, FaceNamesMapOntoDejaVuSansMonoAndSerifWithoutCase) {
  // Every width is taken at the same em, so a difference comes from the face alone.
  const auto width = [](const char* face, const std::string& text) {
    return ExtentWith(MakeLogFont(face, -16), text).cx;
  };
  // Names of one family measure alike, whatever their case; unknown names
  // are Sans.
  const char* const sans[] = {"MS Shell Dlg", "ms sans serif", "Microsoft Sans Serif", "SEGOE UI", "Tahoma",
                              "Arial", "Verdana", "System", "No Such Face", ""};
  for (const char* face : sans) EXPECT_EQ(width(face, kSample), width("arial", kSample)) << face;
  const char* const mono[] = {"Courier New", "consolas", "Lucida Console"};
  for (const char* face : mono) {
    // Equal widths for the narrowest and widest letters show a fixed-pitch face; the same check on
    // Arial below must come out unequal.
    EXPECT_EQ(width(face, "iiii"), width(face, "WWWW")) << face;
    EXPECT_EQ(width(face, kSample), width("courier new", kSample)) << face;
  }
  EXPECT_LT(width("Arial", "iiii"), width("Arial", "WWWW"));
  EXPECT_EQ(width("Georgia", kSample), width("times new roman", kSample));
  // Without this difference the comparisons above would also pass if every name led to one face.
  EXPECT_NE(width("Georgia", kSample), width("Arial", kSample));
}

TEST(Fonts, WeightTakesTheBoldFaceAndWidthScalesHorizontally) {
  LOGFONTA font = MakeLogFont("Arial", -16);
  const LONG regular = ExtentWith(font, kSample).cx;
  // The bold face starts at 600: 599 still measures as regular, and 900 is no wider than 600.
  font.lfWeight = 599;
  EXPECT_EQ(ExtentWith(font, kSample).cx, regular);
  font.lfWeight = 600;
  const LONG bold = ExtentWith(font, kSample).cx;
  EXPECT_GT(bold, regular);
  font.lfWeight = 900;
  EXPECT_EQ(ExtentWith(font, kSample).cx, bold);

  // Twice the face's own average width: about twice as wide, as high.
  font = MakeLogFont("Arial", -16);
  // lfWidth asks for an average character width. This one is only estimated from two letters,
  // hence the wide tolerance of 0.3 around the factor 2.
  const LONG average = (ExtentWith(font, "x").cx + ExtentWith(font, "n").cx) / 2;  // near the face's average
  font.lfWidth = 2 * average;
  const SIZE wide = ExtentWith(font, kSample);
  EXPECT_NEAR(double(wide.cx) / regular, 2.0, 0.3);
  EXPECT_EQ(wide.cy, ExtentWith(MakeLogFont("Arial", -16), kSample).cy);
  font.lfWidth = -2 * average;  // the width's sign does not count
  EXPECT_EQ(ExtentWith(font, kSample).cx, wide.cx);
}

TEST(Fonts, ItalicDrawsTheObliqueFace) {
  // Returns the pixels drawn for one short text; everything but the italic flag is the same in
  // both pictures.
  const auto picture = [](bool italic) {
    Canvas canvas(60, 24);
    LOGFONTA font = MakeLogFont("Arial", -16);
    font.lfItalic = italic ? 1 : 0;
    ScopedFont selected(canvas.dc, font);
    SetTextColor(canvas.dc, RGB(255, 255, 255));
    SetBkMode(canvas.dc, TRANSPARENT);
    TextOutA(canvas.dc, 2, 2, "Ill", 3);
    return canvas.Drawn();
  };
  // Rules out an empty regular picture, which would make the comparison below pass too easily.
  EXPECT_FALSE(picture(false).empty());
  EXPECT_NE(picture(true), picture(false));
}

TEST(PrivateFonts, AreFoundByFamilyOnlyWhileAdded) {
  const LOGFONTA condensed = MakeLogFont("DejaVu Sans Condensed", -16);
  const LONG before = ExtentWith(condensed, kSample).cx;
  EXPECT_EQ(before, ExtentWith(MakeLogFont("Arial", -16), kSample).cx);  // unknown: Sans

  // A font made before the file was added finds the private face too.
  Canvas canvas(4, 4);
  // Stays selected through the additions and removals below, to show that an existing font follows
  // them and does not keep the face it first found.
  ScopedFont early(canvas.dc, condensed);
  EXPECT_EQ(AddFontResourceExA(kCondensedFile, FR_PRIVATE, nullptr), 1);
  const LONG added = ExtentWith(condensed, kSample).cx;
  EXPECT_LT(added, before);
  // Same handle, same DC, new width: the face cannot be fixed when the font is created or
  // selected.
  EXPECT_EQ(Extent(canvas.dc, kSample).cx, added);
  LOGFONTA lower = condensed;
  std::strcpy(lower.lfFaceName, "dejavu sans CONDENSED");
  EXPECT_EQ(ExtentWith(lower, kSample).cx, added);

  // Added twice, it goes with the second removal.
  EXPECT_EQ(AddFontResourceExA(kCondensedFile, FR_PRIVATE, nullptr), 1);
  // Additions are counted: two were made, so the face is still there after this removal and gone
  // after the next. A third removal finds nothing and fails.
  EXPECT_TRUE(RemoveFontResourceExA(kCondensedFile, FR_PRIVATE, nullptr));
  EXPECT_EQ(ExtentWith(condensed, kSample).cx, added);
  EXPECT_TRUE(RemoveFontResourceExA(kCondensedFile, FR_PRIVATE, nullptr));
  EXPECT_EQ(ExtentWith(condensed, kSample).cx, before);
  EXPECT_EQ(Extent(canvas.dc, kSample).cx, before);
  EXPECT_FALSE(RemoveFontResourceExA(kCondensedFile, FR_PRIVATE, nullptr));
}

TEST(PrivateFonts, FilesThatAreNoFontsAddNothing) {
  Win32TestDriver::ScratchFolder scratch;
  // The scratch folder is used under two names: the Linux path for writing the file and the
  // Windows path for the font calls.
  const std::string text = scratch.LinuxPath() + "/notes.ttf";
  FILE* file = std::fopen(text.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("not a font", file);
  std::fclose(file);
  EXPECT_EQ(AddFontResourceExA((scratch.WindowsPath() + "\\notes.ttf").c_str(), FR_PRIVATE, nullptr), 0);
  EXPECT_EQ(AddFontResourceExA((scratch.WindowsPath() + "\\missing.ttf").c_str(), FR_PRIVATE, nullptr), 0);
  EXPECT_EQ(AddFontResourceExA(nullptr, FR_PRIVATE, nullptr), 0);
  // The file is a good font here, so only the unknown flag can be the reason for the refusal.
  EXPECT_EQ(AddFontResourceExA(kCondensedFile, 0x1000, nullptr), 0);
  // Has to be read before another call can replace the error code.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // The failed addition must not have left an entry that could be removed.
  EXPECT_FALSE(RemoveFontResourceExA((scratch.WindowsPath() + "\\notes.ttf").c_str(), FR_PRIVATE, nullptr));
}
