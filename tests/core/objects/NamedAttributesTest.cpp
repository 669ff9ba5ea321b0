/*
 * Exercises two string-keyed containers: a table of name and text pairs, and an object that
 * carries attached objects under identifiers. The attribute tests read a table back through its
 * paired iterators into a std::map, so the comparison does not depend on iteration order. The
 * attachment tests count destructor calls to show who owns an object after it was added, refused,
 * removed or left in a dying container.
 */
#include "core/objects/NamedAttributes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/objects/DynamicObject.h"

using Pollux::Containers::CNamedAttributes;
using Pollux::Containers::IConstNamedAttributes;
using Pollux::Containers::IConstValueIterator;
using Pollux::Core::IVoid;
using Pollux::Core::TOwnership;
using Pollux::Runtime::CDynamicObject;

namespace {

// Walks both iterators in step, relying on the n-th name belonging to the n-th text. The map
// copies the strings, so the result stays valid after the table changes.
std::map<std::string, std::string> Contents(const IConstNamedAttributes& attributes) {
  std::unique_ptr<IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
  std::unique_ptr<IConstValueIterator<const char*>> texts(attributes.CreateValuesIterator());
  std::map<std::string, std::string> contents;
  // A new iterator stands at its end until Reset moves it to the first entry; without the Reset
  // calls below the loop would not run.
  EXPECT_TRUE(names->IsDone());
  names->Reset();
  texts->Reset();
  for (; !names->IsDone(); names->Next(), texts->Next()) {
    EXPECT_FALSE(texts->IsDone());
    contents[names->GetValue()] = texts->GetValue();
  }
  // Both iterators have to end together, or some text had no name.
  EXPECT_TRUE(texts->IsDone());
  return contents;
}

using AttributeTexts = std::map<std::string, std::string>;

TEST(NamedAttributes, SetGetAndRemove) {
  CNamedAttributes attributes;
  attributes.SetAttribute("x", "a");
  // A null text is stored as an empty one and replaces "a" under the same name; it does not remove
  // the attribute.
  attributes.SetAttribute("x", nullptr);
  // Empty and null names are ignored, so with "x" and the distinct "X" the count is 2.
  attributes.SetAttribute("", "ignored");
  attributes.SetAttribute(nullptr, "ignored");
  attributes.SetAttribute("X", "upper");
  EXPECT_EQ(2, attributes.GetCount());
  ASSERT_NE(nullptr, attributes.GetAttribute("x"));
  EXPECT_STREQ("", attributes.GetAttribute("x"));
  EXPECT_STREQ("upper", attributes.GetAttribute("X"));
  EXPECT_EQ(nullptr, attributes.GetAttribute(nullptr));
  EXPECT_EQ(nullptr, attributes.GetAttribute("y"));

  // Removing an unknown or null name changes nothing.
  attributes.RemoveAttribute("absent");
  attributes.RemoveAttribute(nullptr);
  EXPECT_EQ(2, attributes.GetCount());
  attributes.RemoveAttribute("X");
  EXPECT_EQ((AttributeTexts{{"x", ""}}), Contents(attributes));

  attributes.Clear();
  EXPECT_EQ(0, attributes.GetCount());
  EXPECT_EQ(AttributeTexts{}, Contents(attributes));
}

TEST(NamedAttributes, NamesAndTextsIteratePairedOverManyEntries) {
  CNamedAttributes attributes;
  AttributeTexts expected;
  // Enough entries to make the table grow while the pairing of names and texts must hold.
  for (int i = 0; i < 200; ++i) {
    const std::string name = "name" + std::to_string(i);
    const std::string text = "text" + std::to_string(i);
    attributes.SetAttribute(name.c_str(), text.c_str());
    expected[name] = text;
  }
  EXPECT_EQ(expected, Contents(attributes));
}

TEST(NamedAttributes, CopiesHoldTheirOwnNamesAndTexts) {
  auto source = std::make_unique<CNamedAttributes>();
  std::string name = "width";
  source->SetAttribute(name.c_str(), "10");
  source->SetAttribute("height", "20");

  CNamedAttributes copy(*source);
  // The cast selects construction from the interface instead of the copy constructor.
  CNamedAttributes viaInterface(static_cast<const IConstNamedAttributes&>(*source));
  CNamedAttributes assigned;
  // Assignment replaces the whole content, so this entry must be gone afterwards.
  assigned.SetAttribute("stale", "1");
  assigned = *source;

  // Changing the key buffer, overwriting the source and then destroying it would each show up in a
  // copy that still pointed to foreign memory.
  name[0] = 'W';
  source->SetAttribute("width", "99");
  source.reset();

  const AttributeTexts expected{{"width", "10"}, {"height", "20"}};
  EXPECT_EQ(expected, Contents(copy));
  EXPECT_EQ(expected, Contents(viaInterface));
  EXPECT_EQ(expected, Contents(assigned));
}

// Adds one to an outside counter on destruction; the counter has to outlive the object.
struct Attached {
  explicit Attached(int* destroyed) : destroyed(destroyed) {}
  ~Attached() { ++*destroyed; }
  int* destroyed;
};

TEST(DynamicObject, FindsAttachedObjectsByIdentifier) {
  int destroyed = 0;
  CDynamicObject object;
  Attached* first = new Attached(&destroyed);
  // The second argument hands over ownership, so RemoveProperty below deletes the object and the
  // counter reaches 1.
  EXPECT_TRUE(object.AddObjectProperty(first, true, "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"));
  EXPECT_EQ(first, object.GetProperty("{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"));
  EXPECT_EQ(first, static_cast<const CDynamicObject&>(object).GetProperty("{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"));
  EXPECT_EQ(nullptr, object.GetProperty("{27D125AE-F5BF-49A3-BFC1-50C5E94910B9}"));  // case matters
  EXPECT_EQ(nullptr, object.GetProperty(nullptr));

  object.RemoveProperty("absent");
  object.RemoveProperty("{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}");
  EXPECT_EQ(1, destroyed);
  EXPECT_EQ(nullptr, object.GetProperty("{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"));
}

// AddProperty takes over the holder even when it returns false. The refused holder is destroyed at
// once together with its object, so a caller must not delete it again after a failure.
TEST(DynamicObject, DuplicateIdentifierConsumesTheNewHolderAndKeepsTheFirst) {
  int destroyed = 0;
  CDynamicObject object;
  Attached* first = new Attached(&destroyed);
  ASSERT_TRUE(object.AddProperty(new TOwnership<Attached>(first, true), "id"));
  EXPECT_FALSE(object.AddProperty(new TOwnership<Attached>(new Attached(&destroyed), true), "id"));
  EXPECT_EQ(1, destroyed);
  EXPECT_EQ(first, object.GetProperty("id"));

  // A null identifier is refused in the same way, which brings the counter to 2.
  EXPECT_FALSE(object.AddProperty(new TOwnership<Attached>(new Attached(&destroyed), true), nullptr));
  EXPECT_EQ(2, destroyed);
  EXPECT_FALSE(object.AddProperty(nullptr, "other"));
  EXPECT_EQ(1, object.GetPropertyCount());
}

TEST(DynamicObject, DestroysEachOwnedAttachmentOnce) {
  int destroyed = 0;
  // Declared outside the block so that it outlives the container; added without ownership, it must
  // not be counted when the container dies.
  Attached borrowed(&destroyed);
  {
    CDynamicObject object;
    object.AddObjectProperty(new Attached(&destroyed), true, "a");
    object.AddObjectProperty(new Attached(&destroyed), true, "b");
    object.AddObjectProperty(&borrowed, false, "c");
  }
  EXPECT_EQ(2, destroyed);
}

}  // namespace

// The caller gives no identifier here; the object is filed under a fixed one, which the lookup has
// to spell in exactly the same case.
TEST(DynamicObject, RefreshTimeObjectsAreFoundUnderTheirInterfaceId) {
  struct RefreshTime : Pollux::Core::IRefreshTime {
    void SetRefreshTime(int ms) override { period = ms; }
    int GetRefreshTime() const override { return period; }
    int period = 40;
  } refreshTime;
  CDynamicObject object;
  EXPECT_TRUE(object.AddRefreshTimeProperty(&refreshTime, false));
  // The cast from an untyped pointer adjusts nothing, so the stored address has to be that of the
  // IRefreshTime interface itself.
  auto* found = static_cast<Pollux::Core::IRefreshTime*>(object.GetProperty("{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"));
  ASSERT_EQ(&refreshTime, found);
  EXPECT_EQ(40, found->GetRefreshTime());
}
