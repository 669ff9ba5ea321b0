#include "tests/host/library/objects/ObjectServiceFixture.h"

#include "host/library/objects/PlugInGroup.h"

#include <cstring>
#include <vector>

namespace {

using HostTestDriver::ObjectCall;

// A plug-in that answers the group's first notification as told and counts
// the calls.
class AnsweringPlugIn : public CPlugIn {
 public:
  AnsweringPlugIn(CPlugInType* type, int32_t answer) : CPlugIn(type), answer(answer) {}
  // Counts before answering, so a test can tell a plug-in that was asked from one the broadcast
  // never reached.
  int32_t HandleGroupNotificationA(int32_t) override {
    ++calls;
    return answer;
  }
  int32_t answer;
  int calls = 0;
};

// A type of its own identification and kind whose plug-ins answer as told
// (none made while `makes` is false).
class TestType : public CPlugInType {
 public:
  // Kind 3 is the default, so the selection test names a kind only for the one type it wants left
  // out.
  TestType(CPlugInGroup* group, int32_t product, int32_t kind = 3) : CPlugInType(group), product(product), kind(kind) {}
  // Keeps the base identification and replaces word 1 alone, so types in one group differ by
  // product. A type of product 1 in group 42 is the one Spec(1, 42) finds.
  void GetSpec(SPlugInIdentification* spec) const override {
    CPlugInType::GetSpec(spec);
    spec->words[1] = product;
  }
  int32_t GetKind() const override { return kind; }
  // Counts the request even when it yields null, so `created` shows whether AddPlugIn got as far
  // as asking. `nextAnswer` is copied into the plug-in here; changing it later leaves existing
  // plug-ins as they are.
  CPlugIn* CreatePlugIn(int32_t) override {
    ++created;
    return makes ? new AnsweringPlugIn(this, nextAnswer) : nullptr;
  }
  int32_t product;
  int32_t kind;
  bool makes = true;
  int32_t nextAnswer = 0;
  int created = 0;
};

// The last word is the group identifier, so a lookup has to name the group as well as the product.
SPlugInIdentification Spec(int32_t product, int32_t group) { return {{-7055, product, 0x20202020, group}, 0}; }
const SPlugInIdentification kPlain{{7, 1, 2, 9}, 0};

using PlugInGroups = ObjectServiceTest;

// Follows the fallback from group to default type to default plug-in, and from there to the
// default port, control and user interface.
TEST_F(PlugInGroups, AnUnknownIdentificationFindsTheDefaultObjects) {
  CPlugInGroup group(42);
  TestType scope(&group, 1);
  group.AddType(&scope);
  EXPECT_EQ(group.FindType(Spec(1, 42)), &scope);
  CPlugInType* fallback = group.FindType(Spec(2, 42));
  ASSERT_EQ(fallback, group.GetDefaultType());
  CPlugIn* plugIn = fallback->FindPlugIn(9);
  ASSERT_EQ(plugIn, fallback->GetDefaultPlugIn());

  // The default plug-in, port, control and user interface answer for what is not there.
  EXPECT_EQ(plugIn->GetNumInputs(), 0);
  EXPECT_EQ(plugIn->GetNumOutputs(), 0);
  EXPECT_EQ(plugIn->SetNumInputs(2), -7026);
  EXPECT_EQ(plugIn->HandleGroupNotificationE(1), -7026);
  EXPECT_EQ(plugIn->Reserved35(0, 0), -7026);
  EXPECT_EQ(plugIn->Reserved21(0, 5), 5);
  // The same call on an ordinary plug-in gives -7157 where the default gave -7026, so the code
  // tells the two apart.
  CPlugIn plain(kPlain);
  EXPECT_EQ(plain.Reserved35(0, 0), -7157);
  EXPECT_EQ(plain.Reserved22(0), -9007);

  CPlugInPort* port = plugIn->GetInput(1);
  ASSERT_EQ(port, fallback->GetDefaultPort());
  // The default port reports itself connected yet unavailable, so IsConnected alone does not prove
  // that a real port was found.
  EXPECT_TRUE(port->IsConnected());
  EXPECT_FALSE(port->IsAvailable());
  int32_t first = 5, second = 5;
  EXPECT_EQ(port->Reserved01(&first, &second), -7106);
  EXPECT_EQ(first, 5);  // written only by a real port
  EXPECT_EQ(port->Connect(1), -7106);
  EXPECT_EQ(port->Reserved03(0), -7106);
  EXPECT_EQ(port->Reserved05(0), -9007);

  CSNPlugInControl* control = plugIn->GetControl(7);
  ASSERT_EQ(control, fallback->GetDefaultControl());
  EXPECT_EQ(control->Reserved03(0), -7300);
  EXPECT_EQ(control->Reserved17(0, 0), -7300);
  EXPECT_EQ(control->Reserved18(0), -9007);

  CPlugInUserInterface* userInterface = plugIn->GetUserInterface();
  ASSERT_EQ(userInterface, fallback->GetDefaultUserInterface());
  // Starts at 9 so that the 0 below proves a write: the default user interface clears the flag
  // even though it returns an error.
  uint8_t flag = 9;
  EXPECT_EQ(userInterface->Reserved02(0, &flag), -7026);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(userInterface->Reserved10(), -7026);
  EXPECT_EQ(userInterface->Reserved11(0, 0), -9007);
  EXPECT_EQ(userInterface->Reserved04(0, 0), 0);

  // A plug-in of no type has no default objects.
  try {
    // The error is thrown as a bare int16_t. Handlers do not apply integer conversions, so a catch
    // of int would miss it.
    plain.GetInput(1);
    ADD_FAILURE() << "no type";
  } catch (int16_t code) {
    EXPECT_EQ(code, -9060);
  }
}

TEST_F(PlugInGroups, TypesAreSelectedByKindWithoutEmptyingTheSelection) {
  CPlugInGroup group(42);
  TestType a(&group, 1), b(&group, 2, 4), c(&group, 3);
  for (CPlugInType* type :
       {static_cast<CPlugInType*>(&a), static_cast<CPlugInType*>(&b), static_cast<CPlugInType*>(&c)}) {
    group.AddType(type);
  }
  // Selecting appends without looking for duplicates: products 1 and 3 match, and the second call
  // adds them again, giving 1, 3, 1, 3. Product 2 is of kind 4 and stays out.
  EXPECT_EQ(group.SelectTypesOfKind(3), 0);
  EXPECT_EQ(group.SelectTypesOfKind(3), 0);
  ASSERT_EQ(group.GetNumSelectedTypes(), 4);
  const std::vector<int32_t> expected{1, 3, 1, 3};
  // Selected types are numbered from 1, while the expected products are indexed from 0.
  for (int32_t number = 1; number <= 4; ++number) {
    SPlugInIdentification spec{};
    EXPECT_EQ(group.GetSelectedTypeSpec(&spec, number), &spec);
    EXPECT_EQ(spec.words[1], expected[static_cast<size_t>(number) - 1]);
  }
  SPlugInIdentification spec{};
  group.GetSelectedTypeSpec(&spec, 5);  // the default type's
  EXPECT_EQ(spec.words[0], -7055);
  EXPECT_EQ(spec.words[1], 0x20202020);
  EXPECT_EQ(spec.words[2], 0x20202020);
  EXPECT_EQ(spec.words[3], 42);
  EXPECT_EQ(spec.link, 0);
}

TEST_F(PlugInGroups, PlugInsAreAddedOncePerIdentifierAndRemovedByIt) {
  CPlugInGroup group(42);
  TestType type(&group, 1);
  group.AddType(&type);
  int32_t identifier = 5;
  EXPECT_EQ(type.AddPlugIn(&identifier), 0);
  CPlugIn* plugIn = type.FindPlugIn(5);
  ASSERT_NE(plugIn, type.GetDefaultPlugIn());
  EXPECT_EQ(plugIn->GetType(), &type);
  EXPECT_EQ(type.AddPlugIn(&identifier), -7126);
  EXPECT_EQ(type.created, 1);  // nothing made the second time
  EXPECT_EQ(group.FindPlugIn(Spec(1, 42), 5), plugIn);

  // With nothing made, AddPlugIn answers -9013 and sets the caller's identifier to 0. The removal
  // below therefore spells out 6, under which nothing was added.
  type.makes = false;
  identifier = 6;
  EXPECT_EQ(type.AddPlugIn(&identifier), -9013);
  EXPECT_EQ(identifier, 0);
  EXPECT_EQ(type.RemovePlugIn(6), -7001);
  // The group, the type and their default objects are live too, so the difference is compared and
  // not a fixed total.
  const int live = HostTestDriver::LiveObjectCount();
  EXPECT_EQ(type.RemovePlugIn(5), 0);
  EXPECT_EQ(HostTestDriver::LiveObjectCount(), live - 1);
  EXPECT_EQ(type.FindPlugIn(5), type.GetDefaultPlugIn());

  // A host record's words 11 and 12: the group identifier while the plug-in
  // is made, and the identifier.
  type.makes = true;
  // Words 8 to 11 line up with the four identification words, with 77 standing where the group's
  // own 42 would be.
  int32_t record[13] = {};
  record[8] = -7055;
  record[9] = 1;
  record[10] = 0x20202020;
  record[11] = 77;
  record[12] = 8;
  EXPECT_EQ(type.AddPlugInForRecord(record), 0);
  // The group is back at 42 once the call returns, while the plug-in made during it keeps 77 in
  // its own identification.
  EXPECT_EQ(group.GetGroupIdentifier(), 42);
  SPlugInIdentification spec{};
  type.FindPlugIn(8)->GetSpec(&spec);
  EXPECT_EQ(spec.words[3], 77);
  EXPECT_EQ(spec.link, reinterpret_cast<intptr_t>(type.FindPlugIn(8)));  // the first of its chain
  // The lookup needs the group's present identifier again, so the record goes back from 77 to 42.
  record[11] = 42;
  EXPECT_EQ(group.FindPlugInForRecord(record, 8), type.FindPlugIn(8));
  EXPECT_EQ(type.GetDefaultPlugIn()->ClearRecordSpec(record), 0);
  EXPECT_EQ(record[12], 0);

  CPlugIn chained(&type, plugIn);
  chained.GetSpec(&spec);
  EXPECT_EQ(spec.link, reinterpret_cast<intptr_t>(plugIn));
}

TEST_F(PlugInGroups, NotificationsStopAtTheFirstAnswerWithLowBits) {
  CPlugInGroup group(42);
  TestType first(&group, 1), second(&group, 2);
  group.AddType(&first);
  group.AddType(&second);
  int32_t identifier = 1;
  // The answer has to be set before AddPlugIn, since a plug-in takes its copy when it is made.
  first.nextAnswer = 0x10000;  // no low bits: the walk goes on
  first.AddPlugIn(&identifier);
  second.nextAnswer = 3;
  // Identifiers are unique within a type only, so both types can hold a plug-in 1.
  identifier = 1;
  second.AddPlugIn(&identifier);
  identifier = 2;
  second.AddPlugIn(&identifier);
  // The walk follows the order of adding: the first type's plug-in answers 0x10000 and is passed
  // over, the second type's plug-in 1 answers 3 and ends it, and plug-in 2 is not asked.
  EXPECT_EQ(group.BroadcastNotificationA(99), 3);
  EXPECT_EQ(group.GetLastNotificationValue(), 99);
  EXPECT_EQ(dynamic_cast<AnsweringPlugIn*>(first.FindPlugIn(1))->calls, 1);
  EXPECT_EQ(dynamic_cast<AnsweringPlugIn*>(second.FindPlugIn(1))->calls, 1);
  EXPECT_EQ(dynamic_cast<AnsweringPlugIn*>(second.FindPlugIn(2))->calls, 0);
  EXPECT_EQ(group.BroadcastNotificationD(1, 2), 0);
}

TEST_F(PlugInGroups, ObjectsRegisterByKindAndGoFirstWhenDestroyed) {
  HostTestDriver::ResetObjectService();
  size_t mark = 0;
  {
    CPlugInGroup group(42);
    // Made on the heap so that it can be destroyed while its group and the control are still
    // alive.
    CPlugInType* type = new TestType(&group, 1);
    group.AddType(type);
    int32_t identifier = 3;
    type->AddPlugIn(&identifier);
    CSNPlugInControl control(type->FindPlugIn(3));
    EXPECT_EQ(type->FindPlugIn(3)->GetNumControls(), 1);
    mark = HostTestDriver::ObjectServiceCalls().size();
    delete type;  // its plug-in goes with it
    EXPECT_EQ(group.GetTypes().Size(), 0u);
    // The control outlives its plug-in: it is detached, not deleted, and its own destructor runs
    // at the end of this scope.
    EXPECT_EQ(control.GetPlugIn(), nullptr);
  }
  // In the expected list, 2 is the deleted type, 3 its plug-in, 6 and 3 its default control and
  // plug-in, the next 6 the local control, 1 the group, and 2, 6, 3 the group's default type with
  // its defaults.
  std::vector<int32_t> kinds;
  const auto calls = HostTestDriver::ObjectServiceCalls();
  for (size_t i = mark; i < calls.size(); ++i) {
    if (calls[i].call == ObjectCall::kUnregister) kinds.push_back(calls[i].kind);
  }
  // The type first, then its plug-in and its defaults (a port and a user
  // interface never register); the control; the group before its default
  // type and that type's defaults.
  EXPECT_EQ(kinds, (std::vector<int32_t>{2, 3, 6, 3, 6, 1, 2, 6, 3}));
  EXPECT_EQ(HostTestDriver::LiveObjectCount(), 0);

  HostTestDriver::ResetObjectService();
  { CPlugInGroup group(1); }
  std::vector<int32_t> registered;
  for (const auto& call : HostTestDriver::ObjectServiceCalls()) {
    if (call.call == ObjectCall::kRegister) registered.push_back(call.kind);
  }
  // A new group registers its parts before itself, the exact reverse of the 1, 2, 6, 3 it leaves
  // with.
  EXPECT_EQ(registered, (std::vector<int32_t>{3, 6, 2, 1}));
}

TEST_F(PlugInGroups, TheLongestNameThatFitsIsChosen) {
  struct Case {
    std::vector<const char*> names;
    int32_t capacity;
    const char* chosen;
  };
  // With room for 5, the six letters of "Bypass" do not fit and "Byp" is taken; with room for 63
  // the longer name wins. A lone "Bypass" with room for 3 is cut to "Byp".
  const Case cases[] = {
      {{"Bypass", "Byp"}, 5, "Byp"},
      {{"Bypass", "Byp"}, 63, "Bypass"},
      {{"Bypass", "Bypas"}, 5, "Bypas"},  // no name shorter: the last, cut
      {{"Bypass"}, 3, "Byp"},
      {{}, 5, ""},
  };
  for (const Case& c : cases) {
    CPlugInNameList list;
    for (const char* name : c.names) list.AddName(name);
    CPlugInNameText text(c.capacity);
    // Old text shows that an empty list still writes, leaving an empty string.
    text.Set("stale");
    list.SelectName(text);
    EXPECT_STREQ(text.Get(), c.chosen) << c.capacity;
  }

  CPlugInGroup group(1);
  CPlugInNameText text;
  group.GetManufacturerName(&text);
  EXPECT_STREQ(text.Get(), "Host Vendor Inc.");
  EXPECT_EQ(group.GetManufacturerCode(), MakeOSType('D', 'i', 'g', 'i'));
  CSNPlugInControl* control = group.GetDefaultType()->GetDefaultControl();
  control->GetNames().AddName("Gain");
  uint8_t flag = 7;
  // For value 3 the default control gives its own name and clears the flag; its value text is "0",
  // not "3".
  control->GetNameForValue(&text, 3, &flag);
  EXPECT_STREQ(text.Get(), "Gain");
  EXPECT_EQ(flag, 0);
  control->GetValueText(3, &text);
  EXPECT_STREQ(text.Get(), "0");
}

}  // namespace
