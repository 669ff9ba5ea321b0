/*
 * Checks fonts that share native GDI fonts through a cache keyed by description. A CSharedFont
 * takes its share at GetHandle, not when built or changed, and gives it back at the first
 * GetHandle after a change or when it is destroyed; the last share takes the native font with it.
 * The SharedFont tests declare their cache before the fonts, so it outlives them and can take the
 * shares back. The last test turns to the process-wide cache and the default font.
 */
#include "graphics/text/DefaultFont.h"
#include "graphics/text/SharedFont.h"

#include "tests/graphics/text/support/FontTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Pollux::Graphics::CFontDescription;
using Pollux::Graphics::CFontManager;
using Pollux::Graphics::CSharedFont;
using Pollux::Graphics::IFont;
using FontTest::Described;
using FontTest::IsFont;
using FontTest::LiveFonts;

TEST(SharedFont, EqualDescriptionsShareOneNativeFontUntilTheLastGoes) {
  CFontManager cache;
  const int before = LiveFonts();
  HFONT shared = nullptr;
  {
    // Held by pointer so that it can go before the second font does.
    auto first = std::make_unique<CSharedFont>(cache, Described("Segoe UI", -12));
    CSharedFont second(cache, Described("Segoe UI", -12));
    EXPECT_EQ(LiveFonts(), before);  // nothing until asked
    shared = first->GetHandle();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(second.GetHandle(), shared);
    EXPECT_EQ(LiveFonts(), before + 1);
    EXPECT_EQ(cache.GetEntryCount(), 1);
    // Gives back one of two shares, so the native font must stay.
    first.reset();
    EXPECT_TRUE(IsFont(shared));
    EXPECT_EQ(second.GetHandle(), shared);
  }
  EXPECT_FALSE(IsFont(shared));
  EXPECT_EQ(LiveFonts(), before);
  EXPECT_EQ(cache.GetEntryCount(), 0);
  // A later acquisition builds a new font.
  const CFontDescription description = Described("Segoe UI", -12);
  HFONT again = cache.AcquireFont(description);
  EXPECT_TRUE(IsFont(again));
  EXPECT_NE(again, shared);
  // A share is given back by description, not by handle, so each AcquireFont needs one ReleaseFont
  // with an equal description.
  cache.ReleaseFont(description);
  EXPECT_FALSE(IsFont(again));
}

TEST(SharedFont, FaceNamesDifferingInCaseAreTwoEntries) {
  CFontManager cache;
  // GDI matches face names without regard to case, but the cache's key does not, so these take two
  // entries.
  CSharedFont upper(cache, Described("Tahoma", -11)), lower(cache, Described("tahoma", -11));
  EXPECT_NE(upper.GetHandle(), lower.GetHandle());
  EXPECT_EQ(cache.GetEntryCount(), 2);
}

TEST(SharedFont, ChangingTheDescriptionGivesBackTheOldShareAtTheNextGetHandle) {
  CFontManager cache;
  CSharedFont font(cache, Described("Arial", -12)), other(cache, Described("Arial", -12));
  HFONT old = font.GetHandle();
  ASSERT_EQ(other.GetHandle(), old);
  font.SetHeight(-20);
  font.SetWeight(700);
  font.SetUnderline(true);
  // The font still holds its share of the old entry, and the new description has no entry yet.
  EXPECT_EQ(cache.GetEntryCount(), 1);  // changes cost nothing yet
  const int before = LiveFonts();
  HFONT changed = font.GetHandle();
  EXPECT_NE(changed, old);
  EXPECT_EQ(LiveFonts(), before + 1);  // one font for the three changes
  LOGFONTA read{};
  GetObjectA(changed, sizeof read, &read);
  EXPECT_EQ(read.lfHeight, -20);
  EXPECT_EQ(read.lfWeight, 700);
  // The old entry, kept by the other font, and the new one.
  EXPECT_EQ(cache.GetEntryCount(), 2);
  EXPECT_TRUE(IsFont(old));  // still the other font's
  EXPECT_EQ(other.GetHandle(), old);

  // The last share of an entry frees it; setting a value it has changes
  // nothing.
  other.SetHeight(-20);
  other.SetWeight(700);
  other.SetUnderline(true);
  EXPECT_EQ(other.GetHandle(), changed);
  EXPECT_FALSE(IsFont(old));
  EXPECT_EQ(cache.GetEntryCount(), 1);
  other.SetHeight(-20);
  EXPECT_EQ(other.GetHandle(), changed);
}

TEST(SharedFont, GivesBackTheShareItTookWhenChangedBeforeItGoes) {
  CFontManager cache;
  CSharedFont holder(cache, Described("Verdana", -14));
  HFONT held = holder.GetHandle();
  {
    CSharedFont font(cache, Described("Verdana", -9));
    HFONT own = font.GetHandle();
    // The share was taken at height -9, but the description now says -14. The destructor must give
    // back the -9 share; going by the current description would take the holder's and delete a
    // font still in use.
    font.SetHeight(-14);  // now equal to the holder's, without a new share
    EXPECT_TRUE(IsFont(own));
  }
  // Only the holder's entry is left, so the -9 entry went with its font.
  EXPECT_EQ(cache.GetEntryCount(), 1);
  EXPECT_TRUE(IsFont(held));
  EXPECT_EQ(holder.GetHandle(), held);
}

TEST(SharedFont, ANaNAngleFindsItsEntryAgain) {
  CFontManager cache;
  const int before = LiveFonts();
  {
    CFontDescription description = Described("Arial", -12);
    description.SetAngle(std::nanf(""));
    CSharedFont first(cache, description), second(cache, description);
    EXPECT_EQ(first.GetHandle(), second.GetHandle());
    LOGFONTA read{};
    GetObjectA(first.GetHandle(), sizeof read, &read);
    EXPECT_EQ(read.lfEscapement, 0);
    // The second font keeps the entry alive while the first gives back its share and takes it
    // anew.
    first.SetAngle(std::nanf(""));  // a change, so a refetch of the same entry
    EXPECT_EQ(first.GetHandle(), second.GetHandle());
  }
  // If NaN angles compared unequal, releases would not find their entry and it would stay behind
  // here.
  EXPECT_EQ(cache.GetEntryCount(), 0);
  EXPECT_EQ(LiveFonts(), before);
}

TEST(SharedFont, CopiesClonesAndTheCache) {
  CFontManager cache;
  CSharedFont font(cache, Described("Georgia", -16));
  // Copied before any handle was asked for, so the copy takes its own share from the same cache
  // later.
  CSharedFont copy(font);
  std::unique_ptr<IFont> clone(font.Clone());
  EXPECT_EQ(copy.GetHandle(), font.GetHandle());
  EXPECT_EQ(clone->GetHandle(), font.GetHandle());
  EXPECT_EQ(cache.GetEntryCount(), 1);

  // Releasing a description without an entry does nothing; the cache's
  // destruction deletes what it still holds.
  cache.ReleaseFont(Described("Georgia", -17));
  EXPECT_EQ(cache.GetEntryCount(), 1);
  const int before = LiveFonts();
  HFONT kept = nullptr;
  {
    CFontManager local;
    // Never released, so only the local cache's destructor can delete it.
    kept = local.AcquireFont(Described("Georgia", -30));
    EXPECT_EQ(LiveFonts(), before + 1);
  }
  EXPECT_FALSE(IsFont(kept));
  EXPECT_EQ(LiveFonts(), before);

  // Built on a cache alone, a font has the description's defaults, quality 1 among them.
  CSharedFont plain(cache);
  EXPECT_STREQ(plain.GetFaceName(), "");
  EXPECT_EQ(plain.GetQuality(), 1);
}

TEST(DefaultFont, IsTheSharedDefaultGuiFont) {
  // Both namespaces must lead to one cache object; two would each build their own native fonts.
  EXPECT_EQ(&Pollux::Graphics::GetFontManager(), &Pollux::GUI::GetFontManager());
  IFont& font = Pollux::Graphics::GetDefaultFont();
  // The cast gives the address of the font's description part, which may differ from that of the
  // font itself.
  EXPECT_EQ(&Pollux::Graphics::GetDefaultFontDescription(),
            static_cast<Pollux::Graphics::IFontDescription*>(&font));
  EXPECT_STREQ(font.GetFaceName(), "MS Shell Dlg");
  EXPECT_EQ(font.GetHeight(), -11);
  EXPECT_EQ(font.GetWeight(), 400);
  // Not the 1 of a new description: quality 0 leaves the choice to GDI as DEFAULT_QUALITY.
  EXPECT_EQ(font.GetQuality(), 0);
  ASSERT_NE(font.GetHandle(), nullptr);
  // A clone on the process's cache shares its native font.
  std::unique_ptr<IFont> clone(font.Clone());
  EXPECT_EQ(clone->GetHandle(), font.GetHandle());
  // The default font serves as the description here, and an equal key on the same cache yields the
  // same handle.
  CSharedFont same(Pollux::Graphics::GetFontManager(), font);
  EXPECT_EQ(same.GetHandle(), font.GetHandle());
}
