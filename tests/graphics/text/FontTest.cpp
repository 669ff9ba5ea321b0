/*
 * Checks the conversion between a font description and a GDI font in both directions, then the
 * font object that owns such a native font. The conversion tests read the values back through GDI.
 * The CFont tests follow one handle as it is built on demand, replaced after a change, handed over
 * and deleted. They judge ownership by the number of live fonts against a count taken at the
 * start, so nothing else may create or delete fonts meanwhile, and by asking GDI about handles
 * that should be gone.
 */
#include "graphics/text/Font.h"

#include "tests/graphics/text/support/FontTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

using Pollux::Graphics::CFont;
using Pollux::Graphics::CFontDescription;
using Pollux::Graphics::CreateNativeFont;
using Pollux::Graphics::IFont;
using Pollux::Graphics::ReadNativeFont;
using FontTest::LiveFonts;
using FontTest::Read;

namespace {

// The native font of a description, as GDI keeps it.
LOGFONTA NativeOf(const CFontDescription& description) {
  // The values are copied out and the font deleted before the return, so a call leaves no GDI
  // object behind.
  HFONT font = CreateNativeFont(description);
  const LOGFONTA logFont = Read(font);
  DeleteObject(font);
  return logFont;
}

CFontDescription WithAngle(float angle) {
  CFontDescription description;
  description.SetAngle(angle);
  return description;
}

}  // namespace

TEST(NativeFont, CreateNativeFontFillsTheLogFont) {
  CFontDescription description;
  description.SetFaceName("Segoe UI");
  description.SetHeight(-12);
  description.SetWidth(7);
  description.SetWeight(700);
  description.SetItalic(true);
  description.SetUnderline(true);
  description.SetStrikeOut(true);
  const LOGFONTA font = NativeOf(description);
  EXPECT_STREQ(font.lfFaceName, "Segoe UI");
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(font.lfWidth, 7);
  EXPECT_EQ(font.lfWeight, 700);
  // Exactly 1, not merely non-zero, because ReadNativeFont takes only 1 as set.
  EXPECT_EQ(font.lfItalic, 1);
  EXPECT_EQ(font.lfUnderline, 1);
  EXPECT_EQ(font.lfStrikeOut, 1);
  EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(font.lfOutPrecision, OUT_STRING_PRECIS);
  EXPECT_EQ(font.lfClipPrecision, CLIP_STROKE_PRECIS);
  EXPECT_EQ(font.lfPitchAndFamily, 0);
  EXPECT_EQ(font.lfQuality, ANTIALIASED_QUALITY);

  // Tenths of a degree: angle x 10 + 0.5, truncated; 0 for what has no
  // such value.
  struct AngleCase {
    float angle;
    LONG escapement;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // -4.5 gives -45 + 0.5 = -44.5, cut towards zero to -44; 0.04 gives 0.9, so 0. 359.96 gives 3600
  // and is not wrapped round to 0. Ten times 1e10 does not fit a LONG, so it gives 0 like NaN and
  // the infinities.
  const AngleCase angles[] = {{45.0f, 450},   {-4.5f, -44},  {0.04f, 0},   {90.0f, 900},
                              {-90.0f, -899}, {359.96f, 3600}, {std::nanf(""), 0}, {inf, 0},
                              {-inf, 0},      {1e10f, 0},    {-1e10f, 0}};
  for (const AngleCase& c : angles) {
    const LOGFONTA turned = NativeOf(WithAngle(c.angle));
    EXPECT_EQ(turned.lfEscapement, c.escapement) << c.angle;
    // GDI's compatible graphics mode expects both fields to be equal, so the one angle fills both.
    EXPECT_EQ(turned.lfOrientation, c.escapement) << c.angle;
  }
  // Pairs of the description's quality and GDI's. Numbers outside 1 to 3 fall back to the default
  // quality.
  const int qualities[][2] = {{1, ANTIALIASED_QUALITY}, {2, CLEARTYPE_QUALITY}, {3, NONANTIALIASED_QUALITY},
                              {0, DEFAULT_QUALITY},     {7, DEFAULT_QUALITY},   {-1, DEFAULT_QUALITY}};
  for (const auto& q : qualities) {
    CFontDescription quality;
    quality.SetQuality(q[0]);
    EXPECT_EQ(NativeOf(quality).lfQuality, q[1]) << q[0];
  }
  // A long face name reaches GDI as its first 31 characters.
  CFontDescription longName;
  longName.SetFaceName("0123456789012345678901234567890123456789");
  // The field has 32 bytes with the terminator, so the 40 digits end after index 30, which is a 0.
  EXPECT_STREQ(NativeOf(longName).lfFaceName, "0123456789012345678901234567890");
}

TEST(NativeFont, ReadNativeFontGoesThroughTheSetters) {
  LOGFONTA given{};
  given.lfHeight = 15;
  given.lfWidth = -3;
  given.lfWeight = 300;
  given.lfEscapement = -455;
  given.lfItalic = 1;
  given.lfUnderline = 2;  // only 1 counts as set
  given.lfStrikeOut = 1;
  std::memset(given.lfFaceName, 'x', sizeof given.lfFaceName);  // no terminator in the field
  HFONT font = CreateFontIndirectA(&given);
  CFontDescription description;
  ASSERT_TRUE(ReadNativeFont(font, description));
  // All 32 bytes are letters, so the read has to stop at the end of the field by itself; looking
  // for a terminator would run past the structure.
  EXPECT_EQ(std::string(description.GetFaceName()), std::string(32, 'x'));
  EXPECT_EQ(description.GetHeight(), 15);
  EXPECT_EQ(description.GetWidth(), -3);
  EXPECT_EQ(description.GetWeight(), 300);
  // lfOrientation was left at 0, so the angle comes from lfEscapement: -455 / 10.
  EXPECT_FLOAT_EQ(description.GetAngle(), -45.5f);
  EXPECT_TRUE(description.GetItalic());
  EXPECT_FALSE(description.GetUnderline());
  EXPECT_TRUE(description.GetStrikeOut());
  DeleteObject(font);

  // The reverse of the table above, now GDI's value first. Proof quality has no number of its own
  // and reads as 0, so it does not survive a round trip.
  const int qualities[][2] = {{NONANTIALIASED_QUALITY, 3}, {ANTIALIASED_QUALITY, 1}, {CLEARTYPE_QUALITY, 2},
                              {PROOF_QUALITY, 0},          {DEFAULT_QUALITY, 0}};
  // The same description is read into each time, so every read must overwrite the quality left by
  // the one before.
  for (const auto& q : qualities) {
    given.lfQuality = static_cast<BYTE>(q[0]);
    font = CreateFontIndirectA(&given);
    ASSERT_TRUE(ReadNativeFont(font, description));
    EXPECT_EQ(description.GetQuality(), q[1]) << q[0];
    DeleteObject(font);
  }
  EXPECT_FALSE(ReadNativeFont(nullptr, description));
  // The variable still holds the handle from the last turn of the loop.
  EXPECT_FALSE(ReadNativeFont(font, description));  // deleted
  // The weight of the last good read is still there after the two failed ones.
  EXPECT_EQ(description.GetWeight(), 300);
}

TEST(Font, BuildsItsNativeFontLazilyOncePerChange) {
  const int before = LiveFonts();
  CFontDescription description;
  description.SetFaceName("Tahoma");
  description.SetHeight(-11);
  {
    // The inner scope ends the font and its copies before the final count.
    CFont font(description);
    EXPECT_EQ(LiveFonts(), before);  // nothing until asked
    HFONT first = font.GetHandle();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(font.GetHandle(), first);
    EXPECT_EQ(Read(first).lfHeight, -11);

    // Setting the values it has changes nothing.
    font.SetHeight(-11);
    font.SetFaceName("Tahoma");
    EXPECT_EQ(font.GetHandle(), first);

    // Several changes: one rebuild, the old font deleted.
    font.SetHeight(-20);
    font.SetWeight(700);
    font.SetItalic(true);
    // The setters leave the old native font alive; the next GetHandle swaps it for the new one. So
    // the count is the same before and after that call, and a handle taken earlier lasts until
    // then.
    EXPECT_EQ(LiveFonts(), before + 1);
    const IFont& constFont = font;
    // The rebuild also happens through the const interface, so a const font can still replace its
    // handle.
    HFONT second = constFont.GetHandle();
    EXPECT_NE(second, first);
    EXPECT_EQ(LiveFonts(), before + 1);
    // With no buffer GetObject returns the size it would need for a live object, and 0 for a
    // handle that is gone.
    EXPECT_EQ(GetObjectA(first, 0, nullptr), 0);
    EXPECT_EQ(Read(second).lfHeight, -20);
    EXPECT_EQ(Read(second).lfWeight, 700);

    // Copies and clones share the description, never the native font.
    CFont copy(font);
    std::unique_ptr<IFont> clone(font.Clone());
    EXPECT_EQ(Read(copy.GetHandle()).lfHeight, -20);
    EXPECT_EQ(Read(clone->GetHandle()).lfWeight, 700);
    EXPECT_NE(copy.GetHandle(), second);
    EXPECT_NE(clone->GetHandle(), second);
    // One native font each for the original, the copy and the clone.
    EXPECT_EQ(LiveFonts(), before + 3);
  }
  EXPECT_EQ(LiveFonts(), before);
}

TEST(Font, OnANullHandleHasTheDefaultsAndNoFontUntilAChange) {
  CFont font(static_cast<HFONT>(nullptr));
  EXPECT_STREQ(font.GetFaceName(), "");
  EXPECT_EQ(font.GetWeight(), 400);
  EXPECT_EQ(font.GetQuality(), 1);
  EXPECT_EQ(font.GetHandle(), nullptr);
  // Asked twice, as the first call must not cause a build that the second would then return.
  EXPECT_EQ(font.GetHandle(), nullptr);
  font.SetHeight(-12);
  HFONT built = font.GetHandle();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(Read(built).lfHeight, -12);
}

TEST(Font, AttachDetachAndOwnership) {
  const int before = LiveFonts();
  LOGFONTA given{};
  given.lfHeight = -30;
  // The weight stays 0 here, which the check after Attach relies on.
  given.lfQuality = NONANTIALIASED_QUALITY;
  std::strcpy(given.lfFaceName, "Courier New");
  {
    // Constructed on a handle: owns it and reads it, without a rebuild.
    HFONT native = CreateFontIndirectA(&given);
    CFont font(native);
    EXPECT_STREQ(font.GetFaceName(), "Courier New");
    EXPECT_EQ(font.GetHeight(), -30);
    EXPECT_EQ(font.GetQuality(), 3);
    // Reading the handle fills in the description, but that must not count as a change, or this
    // call would build a second font.
    EXPECT_EQ(font.GetHandle(), native);

    // Detach hands the font over; GetHandle is null until a change.
    EXPECT_EQ(font.Detach(), native);
    EXPECT_EQ(font.GetHandle(), nullptr);
    // The detached font is still alive and now belongs to the test, until Attach gives it back
    // below.
    EXPECT_EQ(LiveFonts(), before + 1);
    // A change makes the object build a font of its own while the detached one lives on.
    font.SetWeight(800);
    HFONT rebuilt = font.GetHandle();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(Read(rebuilt).lfWeight, 800);

    // Attach deletes the held font and takes the description of the new one.
    font.Attach(native);
    EXPECT_EQ(GetObjectA(rebuilt, 0, nullptr), 0);
    EXPECT_EQ(font.GetHandle(), native);
    // The new font's own weight of 0 replaces the 800 set before; it is not raised to the default
    // 400.
    EXPECT_EQ(font.GetWeight(), 0);
    // Deleting the held font first would destroy the very font being attached.
    font.Attach(native);  // the same font again stays
    EXPECT_EQ(font.GetHandle(), native);
    // Attaching null deletes the held font and puts the description back to its defaults.
    font.Attach(nullptr);
    EXPECT_EQ(GetObjectA(native, 0, nullptr), 0);
    EXPECT_STREQ(font.GetFaceName(), "");
    EXPECT_EQ(font.GetHeight(), 0);
    EXPECT_EQ(font.GetHandle(), nullptr);

    HFONT last = CreateFontIndirectA(&given);
    // No DeleteObject follows, since the font owns the handle from here on.
    font.Attach(last);
  }
  EXPECT_EQ(LiveFonts(), before);  // the destructor deleted the last one
}
