/*
 * Checks how a collection item's objects enter and leave the dictionary of the parent model.
 * Objects go in under their ids through PublishIntoParent and must come out when the item is
 * disconnected or destroyed. Whatever the parent holds under the same id from elsewhere has to
 * survive, so the checks compare object pointers where two models share an id.
 */
#include <gtest/gtest.h>

#include "datamodel/capture/CaptureParam.h"
#include "skin/collections/SkinModelCollectionItem.h"
#include "skin/collections/SubModelObjects.h"

namespace Pollux {
namespace AppEngine {
namespace {

using DataModel::Objects::CCaptureParam;

// Adds every object of the item's model to the parent's dictionary, as the
// link phase of an item's build does; a taken id is refused.
void PublishIntoParent(CSkinModelCollectionItem& item) {
  CSkinModel& model = item.GetModel();
  for (const char* id : {"shared", "own"})
    if (Runtime::IDynamicObject* object = model.GetObjects().GetObject(id))
      item.GetParentModel().GetObjects().AddObject(id, object, false);
}

TEST(SubModelObjectsTest, ItemRemovesOnlyItsOwnObjectsFromTheParent) {
  CSkinModel parent(nullptr, nullptr, nullptr);
  CCaptureParam outer, shared, own;
  ASSERT_TRUE(parent.AddParam("shared", &outer, 0x01, 0));
  // Kept for comparison by identity: an object found under "shared" later could otherwise be the
  // item's.
  Runtime::IDynamicObject* outerObject = parent.GetObjects().GetObject("shared");
  {
    CSkinModelCollectionItem item(parent);
    ASSERT_TRUE(item.GetModel().AddParam("shared", &shared, 0x01, 0));
    ASSERT_TRUE(item.GetModel().AddParam("own", &own, 0x01, 0));
    // Only "own" gets in; "shared" is already taken by outer and the add is refused.
    PublishIntoParent(item);
    ASSERT_NE(nullptr, parent.GetObjects().GetObject("own"));

    item.Disconnect();
    EXPECT_EQ(nullptr, parent.GetObjects().GetObject("own"));
    EXPECT_EQ(outerObject, parent.GetObjects().GetObject("shared"));    // the collided id stays the parent's
    EXPECT_NE(nullptr, item.GetModel().GetObjects().GetObject("own"));  // the item's model is unchanged
    item.Disconnect();                                                  // again: nothing more goes
    EXPECT_EQ(outerObject, parent.GetObjects().GetObject("shared"));
  }
  // The item's destruction, after two disconnects, must also spare the parent's object.
  EXPECT_EQ(outerObject, parent.GetObjects().GetObject("shared"));
}

TEST(SubModelObjectsTest, DestroyingAnItemTakesItsObjectsOutOfTheParent) {
  CSkinModel parent(nullptr, nullptr, nullptr);
  CCaptureParam own;
  {
    CSkinModelCollectionItem item(parent);
    item.GetModel().AddParam("own", &own, 0x01, 0);
    PublishIntoParent(item);
  }
  EXPECT_EQ(nullptr, parent.GetObjects().GetObject("own"));
}

TEST(SubModelObjectsTest, ModelsThatShareNothingStayUnchanged) {
  CSkinModel target(nullptr, nullptr, nullptr), unrelated(nullptr, nullptr, nullptr), empty(nullptr, nullptr, nullptr);
  CCaptureParam a, b;
  target.AddParam("a", &a, 0x01, 0);
  // Same id but another object, so a removal that matched by id alone would fail the final check.
  unrelated.AddParam("a", &b, 0x01, 0);
  RemoveSubModelObjects(target, unrelated);
  RemoveSubModelObjects(target, empty);
  // With one model on both sides every object matches itself, yet nothing may go.
  RemoveSubModelObjects(target, target);
  EXPECT_NE(nullptr, target.GetObjects().GetObject("a"));
}

}  // namespace
}  // namespace AppEngine
}  // namespace Pollux
