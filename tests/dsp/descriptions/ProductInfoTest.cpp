/*
 * Checks the text descriptions of objects, products, filters and packages, and above all when they
 * notify listeners. The classes differ in this: some setters notify on every call, others only
 * when the value changes, and copying has rules of its own. A counter attached to an object's
 * changed event records the notifications. The product classes also derive a short name from the
 * name while none is set, which matters when they are copied.
 */
#include "dsp/descriptions/FilterProductInfo.h"
#include "dsp/descriptions/ObjectInfo.h"
#include "dsp/descriptions/PackageInfo.h"
#include "dsp/descriptions/ProductInfo.h"
#include "tests/dsp/support/ChangeCounter.h"

#include <gtest/gtest.h>

using Pollux::Audio::DSP::CFilterProductInfo;
using Pollux::DataModel::CObjectInfo;
using Pollux::DataModel::Objects::CProductInfo;
using Tests::CChangeCounter;

// Setting the same name twice still notifies, and so does setting a null text, which makes three
// notifications in all.
TEST(ObjectInfo, NullTextsReadEmptyAndEverySetNotifies) {
  CObjectInfo info(nullptr, nullptr);
  CChangeCounter changes(info.GetChangedEventProvider());
  EXPECT_STREQ(info.GetName(), "");
  EXPECT_STREQ(info.GetDescription(), "");

  info.SetName("Gain");
  info.SetName("Gain");
  info.SetDescription(nullptr);
  EXPECT_EQ(changes.Count(), 3);
  EXPECT_STREQ(info.GetName(), "Gain");
}

// Both texts change but listeners hear of it once. Assign returns the object itself, and with a
// null source it changes nothing and notifies nobody.
TEST(ObjectInfo, CopyFromTakesBothTextsAndNotifiesOnce) {
  CObjectInfo source("In", "left input");
  CObjectInfo target("x", "y");
  CChangeCounter changes(target.GetChangedEventProvider());

  EXPECT_EQ(target.Assign(&source), &target);
  EXPECT_STREQ(target.GetName(), "In");
  EXPECT_STREQ(target.GetDescription(), "left input");
  EXPECT_EQ(changes.Count(), 1);

  EXPECT_EQ(target.Assign(nullptr), &target);
  EXPECT_EQ(changes.Count(), 1);

  // A copy is independent and has listeners of its own.
  CObjectInfo copy(source);
  // The count checked below belongs to the target, so it also shows that changing the source does
  // not reach an object that copied from it.
  source.SetName("Out");
  EXPECT_STREQ(copy.GetName(), "In");
  EXPECT_EQ(changes.Count(), 1);
}

// The short name is looked up on each call: the name serves until a short name is set, and setting
// one leaves the name alone.
TEST(ProductInfo, ShortNameFallsBackToTheName) {
  CProductInfo product("Tessaly", "Tracewell", "2.0", "(c)", "Scope");
  EXPECT_STREQ(product.GetShortName(), "Tracewell");
  product.SetShortName("TW");
  EXPECT_STREQ(product.GetShortName(), "TW");
  EXPECT_STREQ(product.GetName(), "Tracewell");
}

// The manufacturer is the exception, as a null there reads as empty text. Callers of the other
// getters must be prepared for a null pointer, and the short name falls back to a name that is
// itself null.
TEST(ProductInfo, NullTextsStayNull) {
  CProductInfo product(nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_STREQ(product.GetManufacturer(), "");
  EXPECT_EQ(product.GetName(), nullptr);
  EXPECT_EQ(product.GetVersion(), nullptr);
  EXPECT_EQ(product.GetCopyright(), nullptr);
  EXPECT_EQ(product.GetDescription(), nullptr);
  EXPECT_EQ(product.GetShortName(), nullptr);
}

// The manufacturer's setter compares first, while the name and version setters notify without
// comparing. One real change of manufacturer plus three calls of the others gives 4.
TEST(ProductInfo, SettersNotifyAsTheirKindSays) {
  CProductInfo product("Tessaly", "Tracewell", "2.0", "(c)", "Scope");
  CChangeCounter changes(product.GetChangedEventProvider());

  product.SetManufacturer("Tessaly");  // unchanged: silent
  EXPECT_EQ(changes.Count(), 0);
  product.SetManufacturer("Other");
  EXPECT_EQ(changes.Count(), 1);

  product.SetName("Tracewell");  // the owned texts notify every time
  product.SetVersion("2.0");
  product.SetName(nullptr);
  EXPECT_EQ(changes.Count(), 4);
  EXPECT_EQ(product.GetName(), nullptr);
}

// The copy reads the source's short name through its getter, so a source that falls back to its
// name passes on that name as a fixed short name. From then on the target's short name no longer
// follows its name.
TEST(ProductInfo, CopyFromTakesTheSourcesEffectiveShortName) {
  CProductInfo withShort("M", "Long Name", "1", "c", "d");
  withShort.SetShortName("LN");
  CProductInfo withoutShort("M2", "Plain", "3", "c2", "d2");

  CProductInfo target("x", "y", "z", "w", "v");
  target.CopyFrom(withShort);
  EXPECT_STREQ(target.GetShortName(), "LN");
  EXPECT_STREQ(target.GetName(), "Long Name");

  target.CopyFrom(withoutShort);
  EXPECT_STREQ(target.GetManufacturer(), "M2");
  EXPECT_STREQ(target.GetVersion(), "3");
  // The source's name became an explicit short name.
  target.SetName("Renamed");
  EXPECT_STREQ(target.GetShortName(), "Plain");

  // Copying from itself keeps every text.
  target.CopyFrom(target);
  EXPECT_STREQ(target.GetName(), "Renamed");
  EXPECT_STREQ(target.GetDescription(), "d2");

  // The copy constructor must bring the explicit short name along with the other texts.
  CProductInfo copy(withShort);
  EXPECT_STREQ(copy.GetShortName(), "LN");
  EXPECT_STREQ(copy.GetCopyright(), "c");
}

// Copying goes through setters that notify only on a difference and ends with one notification
// that always comes. An equal source therefore gives 1, and a source with another version and kind
// gives 3.
TEST(FilterProductInfo, CopyFromAnEqualSourceNotifiesOnlyOnce) {
  CFilterProductInfo source("Tessaly", "Oscilloscope", "2.0", "(c)", "Audio Oscilloscope", 7, "Scope");
  CFilterProductInfo target(source);
  CChangeCounter changes(target.GetChangedEventProvider());

  target.CopyFrom(source);
  EXPECT_EQ(changes.Count(), 1);

  CFilterProductInfo other("Tessaly", "Oscilloscope", "2.1", "(c)", "Audio Oscilloscope", 0, "Scope");
  // Starts the count afresh, so the notification of the first copy is not included.
  changes.Reset();
  target.CopyFrom(other);
  EXPECT_EQ(changes.Count(), 3);  // version, kind, and the final one
  EXPECT_EQ(target.GetKind(), 0);
  EXPECT_STREQ(target.GetVersion(), "2.1");
}

// The same rule as for products: the source's name is stored as the target's short name, and
// renaming the target later does not change it.
TEST(FilterProductInfo, CopyFromWithoutShortNameStoresTheName) {
  CFilterProductInfo source("Tessaly", "Oscilloscope", "2.0", "(c)", "Audio Oscilloscope", 7, "");
  CFilterProductInfo target("a", "b", "c", "d", "e", 1, "f");
  target.CopyFrom(source);
  target.SetName("Renamed");
  EXPECT_STREQ(target.GetShortName(), "Oscilloscope");
}

// Unlike in CProductInfo, the name's setter here compares first, so setting the current name or
// kind is silent. The short name still follows the new name, as it was never stored separately.
TEST(FilterProductInfo, SettersNotifyOnlyOnChange) {
  CFilterProductInfo info("Tessaly", "Oscilloscope", "2.0", "(c)", "Audio Oscilloscope", 7, "");
  CChangeCounter changes(info.GetChangedEventProvider());
  info.SetName("Oscilloscope");
  info.SetKind(7);
  EXPECT_EQ(changes.Count(), 0);
  info.SetName("Scope");
  info.SetKind(3);
  EXPECT_EQ(changes.Count(), 2);
  EXPECT_STREQ(info.GetShortName(), "Scope");
}

TEST(PackageInfo, HoldsItsThreeNames) {
  Pollux::Audio::Plugin::CPackageInfo package("Tessaly", "Tracewell 2", nullptr);
  EXPECT_STREQ(package.GetCompanyName(), "Tessaly");
  EXPECT_STREQ(package.GetProductName(), "Tracewell 2");
  EXPECT_STREQ(package.GetExtraName(), "");
}
