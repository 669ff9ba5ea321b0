/*
 * Pins down when held objects die. Most tests give a holder objects that write their name to a log
 * on destruction, then compare the whole log, which shows a missing delete, a double one and a
 * wrong order alike. Covered are the ownership flag through replacing, moving and detaching, a
 * custom deleter, deletion through an untyped interface, cloning copies, and a held member that
 * later base classes depend on.
 */
#include "core/objects/Ownership.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/objects/DestroyAdapter.h"
#include "core/objects/Holder.h"

using Pollux::Core::IDestroy;
using Pollux::Core::IVoid;
using Pollux::Core::THolder;
using Pollux::Core::TOwnership;
using Pollux::Core::TOwnershipWithClone;
using Pollux::CoreUtilities::TDestroyAdapter;

namespace {

// Records its own destruction in a shared log.
class Tracked {
 public:
  // The log is not owned and must outlive the object; a null log switches recording off.
  Tracked(std::vector<std::string>* log = nullptr, std::string name = "") : m_log(log), m_name(std::move(name)) {}
  virtual ~Tracked() {
    if (m_log != nullptr) m_log->push_back("~" + m_name);
  }
  const std::string& Name() const { return m_name; }
  // The added apostrophe tells a clone from its original in the log: "f" becomes "f'".
  virtual Tracked* Clone() const { return new Tracked(m_log, m_name + "'"); }

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
};

using Log = std::vector<std::string>;

TEST(Ownership, SetWithTheHeldObjectOnlyChangesTheFlag) {
  Log log;
  Tracked* a = new Tracked(&log, "a");
  {
    TOwnership<Tracked> holder(a, true);
    // Setting the object already held must not delete it as the replaced one; just the flag
    // changes, and the test deletes the object itself.
    holder.Set(a, false);
    EXPECT_FALSE(holder.IsOwned());
    EXPECT_TRUE(log.empty());
  }
  EXPECT_TRUE(log.empty());
  delete a;
}

TEST(Ownership, ReplacingAnOwnedObjectDestroysItExactlyOnce) {
  Log log;
  TOwnership<Tracked> holder(new Tracked(&log, "a"), true);
  // The owned "a" dies during this call, "b" during the next one, so neither waits for the
  // holder's end.
  holder.Set(new Tracked(&log, "b"), true);
  EXPECT_EQ(Log{"~a"}, log);
  EXPECT_EQ("b", holder->Name());

  holder.Set(nullptr, false);
  EXPECT_EQ((Log{"~a", "~b"}), log);
  EXPECT_EQ(nullptr, holder.Get());
  EXPECT_FALSE(holder.IsOwned());
}

TEST(Ownership, DestructionMoveAndDetachHonourTheFlag) {
  Log log;
  Tracked borrowed(&log, "borrowed");
  {
    TOwnership<Tracked> owning(new Tracked(&log, "owned"), true);
    TOwnership<Tracked> notOwning(&borrowed, false);
    // Moving takes the object and its ownership and leaves the source empty, so "owned" is deleted
    // once, by the new holder.
    TOwnership<Tracked> moved(std::move(owning));
    EXPECT_EQ(nullptr, owning.Get());
    EXPECT_EQ("owned", moved.Get()->Name());

    TOwnership<Tracked> detaching(new Tracked(&log, "detached"), true);
    // Detach gives up the object without deleting it; the unique_ptr is now responsible.
    std::unique_ptr<Tracked> taken(detaching.Detach());
    EXPECT_EQ(nullptr, detaching.Get());
  }
  // Locals die in reverse order, so taken logs before moved. The borrowed object is still alive at
  // this point and absent from the log.
  EXPECT_EQ((Log{"~detached", "~owned"}), log);
}

struct ArrayElement {
  static int destroyed;
  ~ArrayElement() { ++destroyed; }
};
int ArrayElement::destroyed = 0;

TEST(Ownership, ArrayDeleterFreesEveryElement) {
  {
    // Memory from new[] needs delete[], which the second template argument supplies. Replacing the
    // first array destroys 3 elements and the end of the block 2 more, 5 in all.
    TOwnership<ArrayElement, std::default_delete<ArrayElement[]>> holder(new ArrayElement[3], true);
    holder.Set(new ArrayElement[2], true);
    EXPECT_EQ(3, ArrayElement::destroyed);
  }
  EXPECT_EQ(5, ArrayElement::destroyed);
}

TEST(Ownership, HolderReachedAsUntypedPointerAndDestroyedThroughIDestroy) {
  Log log;
  Tracked* object = new Tracked(&log, "x");
  IVoid* holder = new TOwnership<Tracked>(object, true);
  // The pointer comes back untyped, so the cast has to name the very type the holder was created
  // with.
  EXPECT_EQ(object, static_cast<Tracked*>(holder->GetPointer()));
  EXPECT_EQ(object, static_cast<const Tracked*>(static_cast<const IVoid*>(holder)->GetPointer()));
  // Deleting through the interface still runs the holder's destructor, and with it the owned
  // object's.
  delete static_cast<IDestroy*>(holder);
  EXPECT_EQ(Log{"~x"}, log);

  IDestroy* adapter = new TDestroyAdapter<Tracked>(new Tracked(&log, "adapted"));
  delete adapter;
  // An adapter around null is allowed and destroys nothing.
  IDestroy* emptyAdapter = new TDestroyAdapter<Tracked>(nullptr);
  delete emptyAdapter;
  EXPECT_EQ((Log{"~x", "~adapted"}), log);
}

TEST(OwnershipWithClone, CopiesOwnADistinctClone) {
  Log log;
  // The source does not own its object, yet a copy owns the clone it makes: ownership is not
  // copied along.
  TOwnershipWithClone<const Tracked> source(new Tracked(&log, "f"), false);
  TOwnershipWithClone<const Tracked> copy(source);
  ASSERT_NE(nullptr, copy.Get());
  EXPECT_NE(source.Get(), copy.Get());
  EXPECT_EQ("f'", copy->Name());
  EXPECT_TRUE(copy.IsOwned());

  TOwnershipWithClone<const Tracked> empty;
  TOwnershipWithClone<const Tracked> emptyCopy(empty);
  EXPECT_EQ(nullptr, emptyCopy.Get());

  // Assigning an empty holder destroys the clone and leaves the copy empty.
  copy = empty;
  EXPECT_EQ(nullptr, copy.Get());
  EXPECT_EQ(Log{"~f'"}, log);
  // The source never owned "f", so the test frees it; the holder does not touch it afterwards.
  delete source.Get();
}

// Records the order in which the held member and a later base live.
struct Member {
  explicit Member(Log* log) : log(log) { log->push_back("member built"); }
  ~Member() { log->push_back("member gone"); }
  Log* log;
};

struct UsesMember {
  explicit UsesMember(Member& m) : member(m) { member.log->push_back("base built on member"); }
  ~UsesMember() { member.log->push_back("base gone"); }
  Member& member;
};

// Bases are built in the order listed and destroyed in reverse. THolder must come first, or
// UsesMember would bind to and use a member that is not built yet, and would outlive it at the
// end.
struct Owner : THolder<Member>, UsesMember {
  explicit Owner(Log* log) : THolder<Member>(log), UsesMember(m_held) {}
};

TEST(Holder, HeldMemberOutlivesTheBasesBuiltOnIt) {
  Log log;
  { Owner owner(&log); }
  EXPECT_EQ((Log{"member built", "base built on member", "base gone", "member gone"}), log);
}

}  // namespace
