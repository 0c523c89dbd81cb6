/*
 * Builds small property tables on test models and checks how values travel between the typed
 * setters, the cached value of a property and the storage behind it: a bit field, the property's
 * own value, or a getter and setter pair. Descriptions enter through AddProperties,
 * AddSharedProperties or a class table, and lookups then go by name, group or position. Several
 * tests compare objects registered alike, which share parts of their tables yet must keep their
 * own storage, callbacks and group numbers. Properties point at fields and logs of the test, so
 * those must stay at their address while the model is in use.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <chrono>
#include <thread>
#include <vector>

#include "QRBData/DataUpgradeInfo.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"
#include "support/PropertyTestModel.h"

using namespace Bo_ns;
using QrbTest::PropModel;
using QrbTest::CallbackLog;
using QrbTest::SubObject;

namespace {

// Class identity given to the object-typed Sub properties below. Their storage is another manager,
// which is what lets a dotted name step into it.
const Platform::Guid kManagerSubClass =
    MakeClassID(0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8});

}  // namespace

TEST(PropertyManager, ThreeFieldsOfOneByteReadBackTogether) {
  PropModel model;
  std::uint8_t byte = 0;
  // The last two numbers of the storage are bit position and width. Widths 2, 3 and 3 at positions
  // 0, 2 and 5 fill the byte exactly, so a store that spilled out of its field would damage a
  // neighbour.
  TQRBPropertyInfoTypesEx d[] = {
      {L"A", &ttypBits2, tstor(&byte, 0, 2), &taccReadWrite, &tpresPlain},
      {L"B", &ttypBits3, tstor(&byte, 2, 3), &taccReadWrite, &tpresPlain},
      {L"C", &ttypBits3, tstor(&byte, 5, 3), &taccReadWrite, &tpresPlain}};
  model.AddProperties(d, 3, PROP_GROUP_FIXED_NAME);
  EXPECT_EQ(model.SetPropertyUInt8(L"a", 3), 1);
  EXPECT_EQ(model.SetPropertyUInt8(L"b", 5), 1);
  EXPECT_EQ(model.SetPropertyUInt8(L"c", 6), 1);
  // 3, 5 << 2 = 20 and 6 << 5 = 192 add up to 215 (0xD7), which shows that a later store kept the
  // bits of the earlier ones.
  EXPECT_EQ(byte, 3 | (5 << 2) | (6 << 5));
  // Writing the byte directly goes past the setters, so the cached values are out of date until
  // the refresh reads the fields again.
  byte = 1 | (2 << 2) | (7 << 5);
  model.RefreshCachedValues();
  EXPECT_EQ(model.GetPropertyUInt8(L"A"), 1);
  EXPECT_EQ(model.GetPropertyUInt8(L"B"), 2);
  EXPECT_EQ(model.GetPropertyUInt8(L"C"), 7);
}

// A store refreshes the fields that share its bytes, also when they are declared on another word
// over the same memory, and a name is found in any spelling.
TEST(PropertyManager, FieldsOverTheSameBytesSeeEachOthersStores) {
  PropModel model;
  std::uint32_t word = 0;
  std::uint8_t other = 0;
  auto* high = reinterpret_cast<std::uint8_t*>(&word) + 3;  // little-endian top byte
  TQRBPropertyInfoTypesEx d[] = {
      {L"Word", &ttypUInt32, tstor(&word, 0, 32), &taccReadWrite, &tpresPlain},
      {L"High", &ttypUInt8, tstor(high, 0, 8), &taccReadWrite, &tpresPlain},
      {L"Other", &ttypUInt8, tstor(&other, 0, 8), &taccReadWrite, &tpresPlain}};
  model.AddProperties(d, 3, PROP_GROUP_FIXED_NAME);
  // The store goes through Word alone, yet High must follow without an explicit refresh: the top
  // byte of 0xAB000001 is 0xAB.
  EXPECT_EQ(model.SetPropertyUInt32(L"word", 0xAB000001u), 1);
  EXPECT_EQ(model.GetPropertyUInt8(L"hIGH"), 0xAB);
  // The other direction: 0x12 replaces just the top byte, so Word goes from 0xAB000001 to
  // 0x12000001 and keeps its low three bytes.
  EXPECT_EQ(model.SetPropertyUInt8(L"HIGH", 0x12), 1);
  EXPECT_EQ(model.GetPropertyUInt32(L"Word"), 0x12000001u);
  // Other stands on a separate byte. Its store must leave both the word and the cached value of
  // Word as they were.
  EXPECT_EQ(model.SetPropertyUInt8(L"other", 7), 1);
  EXPECT_EQ(model.GetPropertyUInt32(L"WORD"), 0x12000001u);
  EXPECT_EQ(model.GetPropertyUInt8(L"Other"), 7);
  EXPECT_EQ(word, 0x12000001u);
}

TEST(PropertyManager, MissingPropertiesAnswerDefaults) {
  PropModel model;
  // A getter for an unknown name answers a fixed value by type: all bits set for 8 and 16 bits,
  // 0x7FFFFFFF for both 32-bit types, true for bool and null for an object. The caller can't tell
  // such an answer from a stored value that happens to be equal, for example 255 in a UInt8.
  EXPECT_EQ(model.GetPropertyUInt8(L"NONE"), 255);
  EXPECT_EQ(model.GetPropertyInt8(L"NONE"), -1);
  EXPECT_EQ(model.GetPropertyUInt16(L"NONE"), 0xFFFF);
  EXPECT_EQ(model.GetPropertyInt16(L"NONE"), -1);
  EXPECT_EQ(model.GetPropertyUInt32(L"NONE"), 0x7FFFFFFFu);
  EXPECT_EQ(model.GetPropertyInt32(L"NONE"), 0x7FFFFFFF);
  EXPECT_TRUE(model.GetPropertyBool(L"NONE"));
  EXPECT_EQ(model.GetPropertyObject(L"NONE"), nullptr);
  // Setters do report the missing name: they return -1, where a store that changed the value
  // returns 1.
  EXPECT_EQ(model.SetPropertyUInt32(L"NONE", 1), -1);
  EXPECT_EQ(model.SetPropertyValue(L"NONE", TQRBPropertyData(std::int32_t{1})), -1);
  EXPECT_EQ(model.GetPropertyText(L"NONE", nullptr, L"dflt"), L"dflt");
}

TEST(PropertyManager, StrictGetterOfATypeLockedReadKeepsTheValue) {
  PropModel model;
  std::uint8_t byte = 0;
  TQRBPropertyInfoTypesEx d(L"V", &ttypUInt8, tstor(&byte, 0, 8), &taccReadWrite, &tpresPlain);
  model.AddProperties(&d, 1, PROP_GROUP_FIXED_NAME);
  model.SetPropertyUInt8(L"V", 12);
  // This holder is locked to bool, so it can't take over the UInt8 value that the read below
  // offers it.
  TQRBPropertyData locked(true);
  locked.SetFlag(PD_FLAG_TYPE_LOCK, true);
  IQRBProperty* p = model.GetProperty(L"V", false);
  // The read answers true even though nothing was copied, so the result alone doesn't tell the
  // caller that the holder was filled. The type check after it does: the holder is still VT_BOOL.
  EXPECT_TRUE(p->ReadValue(locked, false));  // the refused copy is caught
  EXPECT_EQ(locked.GetType(), VT_BOOL);
  EXPECT_EQ(model.GetPropertyUInt8(L"V", true), 12);
}

TEST(PropertyManager, DottedNamesAndParentsResolve) {
  PropModel parent;
  TQRBPropertyInfoTypesEx pd(L"OnlyInParent", &ttypUInt32, &tstorValue, &taccReadWrite,
                             &tpresPlain);
  parent.AddProperties(&pd, 1, PROP_GROUP_FIXED_NAME);
  parent.SetPropertyUInt32(L"ONLYINPARENT", 77);

  // The manager given here is asked for names that the child lacks. The second argument of
  // GetProperty turns that step on or off.
  PropModel child(&parent);
  SubObject sub;
  TQRBPropertyInfoTypesEx sd(L"X", &ttypInt16, &tstorValue, &taccReadWrite, &tpresPlain);
  sub.AddProperties(&sd, 1, PROP_GROUP_FIXED_NAME);
  sub.SetPropertyInt16(L"X", -4);
  TQRBPropertyInfoTypesEx cd[] = {
      {L"Sub", ttyp(&kManagerSubClass, TQRBVarParam()), tstor(static_cast<IQRBClass*>(&sub)),
       &taccReadWrite, &tpresPlain},
      {L"Label", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain}};
  child.AddProperties(cd, 2, PROP_GROUP_FIXED_NAME);

  // Pointers are compared because a dotted name must lead to the inner manager's own property, not
  // to a copy. The part before the dot picks Sub, the rest is looked up in its manager, and case
  // doesn't matter in either part.
  EXPECT_EQ(child.GetProperty(L"sub.x", false), sub.GetProperty(L"X", false));
  EXPECT_EQ(child.GetPropertyInt16(L"SUB.X"), -4);
  // A store through the dotted name lands in the inner manager, which then reads back 8 instead of
  // -4.
  EXPECT_EQ(child.SetPropertyValue(L"Sub.X", TQRBPropertyData(std::int16_t{8})), 1);
  EXPECT_EQ(sub.GetPropertyInt16(L"X"), 8);
  EXPECT_EQ(child.GetProperty(L"LABEL.X", false), nullptr);  // not an object

  EXPECT_NE(child.GetProperty(L"OnlyInParent", true), nullptr);
  EXPECT_EQ(child.GetProperty(L"OnlyInParent", false), nullptr);
  // The typed getter does go on to the parent, unlike the typed setter two lines below, so a value
  // may be readable through the child and still not be writable there.
  EXPECT_EQ(child.GetPropertyUInt32(L"ONLYINPARENT"), 77u);
  EXPECT_EQ(child.SetPropertyUInt32(L"ONLYINPARENT", 1), -1);  // setters act on own properties
}

TEST(PropertyManager, DottedNameThatTheInnerManagerLacksIsAskedOfTheParent) {
  SubObject outerSub, innerSub;
  TQRBPropertyInfoTypesEx md(L"Missing", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain);
  // AddProperty returns the registered property. The pointer is kept to prove later which of the
  // two Sub objects answered.
  IQRBProperty* inParent = outerSub.AddProperty(md, PROP_GROUP_FIXED_NAME);
  ASSERT_NE(inParent, nullptr);
  PropModel parent;
  TQRBPropertyInfoTypesEx pd(L"Sub", ttyp(&kManagerSubClass, TQRBVarParam()),
                             tstor(static_cast<IQRBClass*>(&outerSub)), &taccReadWrite,
                             &tpresPlain);
  parent.AddProperties(&pd, 1, PROP_GROUP_FIXED_NAME);
  PropModel child(&parent);
  // The child has a Sub of its own, but it leads to innerSub, which holds no properties. It hides
  // the parent's property of the same name.
  TQRBPropertyInfoTypesEx cd(L"Sub", ttyp(&kManagerSubClass, TQRBVarParam()),
                             tstor(static_cast<IQRBClass*>(&innerSub)), &taccReadWrite,
                             &tpresPlain);
  child.AddProperties(&cd, 1, PROP_GROUP_FIXED_NAME);
  // The child's Sub is found, innerSub doesn't know MISSING, and the whole dotted name is then
  // tried on the parent, whose Sub leads to outerSub. Giving up after the first Sub would return
  // null here, as it does below with the parent turned off.
  EXPECT_EQ(child.GetProperty(L"SUB.MISSING", true), inParent);
  EXPECT_EQ(child.GetProperty(L"SUB.MISSING", false), nullptr);
}

TEST(PropertyManager, TypesThatCannotLiveInAFieldAreRefused) {
  PropModel model;
  std::uint8_t byte = 0x5A;
  std::uint32_t word = 7;
  TQRBPropertyInfoTypesEx text(L"Text", ttyp(VT_LPWSTR), tstor(&byte, 0, 8), &taccReadWrite,
                               &tpresPlain);
  // The type carries a start value of 1.0, so a registration that went ahead would have something
  // to write into the word.
  TQRBPropertyInfoTypesEx ratio(L"Ratio", ttyp(VT_R8, 1.0), tstor(&word, 0, 32), &taccReadWrite,
                                &tpresPlain);
  TQRBPropertyInfoTypesEx element(L"Elem", ttyp(VT_LPWSTR), tstor(1, 0, 0, 8), &taccReadWrite,
                                  &tpresPlain);
  // A refusal shows as a null return. It must leave no entry in the table and must not touch the
  // storage, which is why the count and both memory values are checked afterwards.
  EXPECT_EQ(model.AddProperty(text, PROP_GROUP_FIXED_NAME), nullptr);
  EXPECT_EQ(model.AddProperty(ratio, PROP_GROUP_FIXED_NAME), nullptr);
  EXPECT_EQ(model.AddProperty(element, PROP_GROUP_FIXED_NAME), nullptr);
  EXPECT_EQ(model.CountProperties(nullptr), 0u);
  EXPECT_EQ(byte, 0x5A);
  EXPECT_EQ(word, 7u);
}

TEST(PropertyManager, TableGrowsOnlyWhileNoReaderWalksIt) {
  // A reader walks the table under the lock; a registration on another thread must wait for it
  // instead of moving the table under the reader's feet.
  struct Pause {
    PropModel* model = nullptr;
    std::thread adder;
    bool started = false;
    // Runs in the middle of the refresh, while the table is being walked. The first call starts a
    // thread that registers 40 more properties on the same model; later calls just answer 1.
    static bool Get(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
      auto* pause = static_cast<Pause*>(self);
      out = std::int32_t{1};
      if (!pause->started) {
        pause->started = true;
        // The model pointer is copied into the lambda, so the new thread doesn't read the pause
        // object that this getter is still changing.
        pause->adder = std::thread([m = pause->model] {
          std::vector<TQRBPropertyInfoTypesEx> d;
          for (int i = 0; i < 40; ++i)
            d.emplace_back((L"LATE" + std::to_wstring(i)).c_str(), &ttypUInt8, &tstorValue,
                           &taccReadWrite, &tpresPlain);
          m->AddProperties(d.data(), static_cast<std::uint32_t>(d.size()), PROP_GROUP_FIXED_NAME);
        });
        // The pause gives the other thread time to reach the table while this walk is unfinished.
        // Joining it here instead would hang: it waits for the lock that the walk holds.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      return true;
    }
  } pause;
  PropModel model;
  pause.model = &model;
  TQRBPropertyInfoTypesEx d[] = {
      {L"Paused", &ttypInt32, &tstorNone,
       tacc(TQRBGetter{&Pause::Get, &pause}, TQRBVarParam(), {}, TQRBVarParam()), &tpresPlain},
      {L"After", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain}};
  model.AddProperties(d, 2, PROP_GROUP_FIXED_NAME);
  pause.started = false;
  model.RefreshCachedValues();
  // A joinable thread proves that the refresh really called the getter. The join has to come
  // before the count, and also before the thread object is destroyed, since destroying a joinable
  // thread ends the program.
  ASSERT_TRUE(pause.adder.joinable());
  pause.adder.join();
  // The two properties registered first and the 40 late ones: nothing was lost or refused because
  // of the wait.
  EXPECT_EQ(model.CountProperties(nullptr), 42u);
}

TEST(PropertyManager, RegistrationGroupsAndRemoval) {
  PropModel model;
  TQRBPropertyInfoTypesEx d[] = {{L"P0", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain},
                                 {L"P1", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain},
                                 {L"P2", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain}};
  // A group name without a number registers nothing. Other groups need SetGroupNumber first, while
  // PROP_GROUP_FIXED_NAME already has its number in a new model.
  model.AddProperties(d, 3, L"never numbered");
  EXPECT_EQ(model.CountProperties(nullptr), 0u);
  model.AddProperties(d, 3, PROP_GROUP_FIXED_NAME);
  model.AddProperties(d, 3, PROP_GROUP_FIXED_NAME);  // the same descriptions again: no change
  ASSERT_EQ(model.CountProperties(nullptr), 3u);
  for (std::uint32_t i = 0; i < 3; ++i) {
    IQRBProperty* p = model.GetGroupPropertyByIndex(i, PROP_GROUP_FIXED);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetGroup(), PROP_GROUP_FIXED);
    EXPECT_EQ(p->GetIndex(), i);
  }
  EXPECT_EQ(model.GetGroupPropertyByIndex(3, PROP_GROUP_FIXED), nullptr);
  // The lookup doesn't compare index values. With P0 moved from 0 to 9 the order is P1 (1), P2
  // (2), P0 (9), so asking for 0 gives P1 although its own index is 1.
  model.GetProperty(L"P0", false)->SetIndex(9);
  EXPECT_EQ(model.GetGroupPropertyByIndex(0, PROP_GROUP_FIXED), model.GetProperty(L"P1", false));
  EXPECT_EQ(model.GetGroupNumber(L"unknown"), PROP_GROUP_NONE);

  // A different description under a taken name is refused.
  TQRBPropertyInfoTypesEx clash(L"P1", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain);
  EXPECT_EQ(model.AddProperty(clash, PROP_GROUP_FIXED_NAME), nullptr);

  // Removal takes any spelling and reports whether something was removed, so a second call for the
  // same name answers false and leaves the count at 2.
  EXPECT_TRUE(model.RemovePropertyByName(L"p1"));
  EXPECT_EQ(model.GetProperty(L"P1", false), nullptr);
  EXPECT_FALSE(model.RemovePropertyByName(L"p1"));
  EXPECT_EQ(model.CountProperties(nullptr), 2u);
}

TEST(PropertyManager, RemovingOneOfTwoSameNamedPropertiesKeepsTheOther) {
  PropModel model;
  model.SetGroupNumber(L"G", 7);
  TQRBPropertyInfoTypesEx d1(L"Dup", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain);
  TQRBPropertyInfoTypesEx d2(L"Dup", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain);
  // CreateProperty makes a new property even when the name is taken, where AddProperty would give
  // the existing one or refuse. This is how two entries with the same name get into one table.
  IQRBProperty* first = model.CreateProperty(d1, 7, false);
  IQRBProperty* second = model.CreateProperty(d2, 7, false);
  ASSERT_NE(first, second);
  EXPECT_EQ(model.GetProperty(L"DUP", false), first);
  EXPECT_TRUE(model.RemoveProperty(first));
  // Once the first is gone, the name must lead to the second. A name index that simply dropped the
  // entry would leave the second in the table but impossible to find.
  EXPECT_EQ(model.GetProperty(L"DUP", false), second);
  EXPECT_EQ(model.CountGroupProperties(7), 1u);
  // Removing a group takes its properties with it and forgets the name too, so the repeated call
  // below has nothing to remove and answers false.
  EXPECT_TRUE(model.RemoveGroup(L"G"));
  EXPECT_EQ(model.CountProperties(nullptr), 0u);
  EXPECT_FALSE(model.RemoveGroup(L"G"));
}

TEST(PropertyManager, CopyValues) {
  PropModel a, b;
  TQRBPropertyInfoTypesEx da[] = {
      {L"Shared", &ttypUInt16, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"OnlyA", &ttypUInt16, &tstorValue, &taccReadWrite, &tpresPlain}};
  TQRBPropertyInfoTypesEx db(L"Shared", &ttypUInt16, &tstorValue, &taccReadWrite, &tpresPlain);
  a.AddProperties(da, 2, PROP_GROUP_FIXED_NAME);
  b.AddProperties(&db, 1, PROP_GROUP_FIXED_NAME);
  a.SetPropertyUInt16(L"ONLYA", 9);
  b.SetPropertyUInt16(L"SHARED", 300);
  // The result is 2 although b has Shared alone: OnlyA is counted as well, because it is set from
  // the default that b answers for a name it lacks. A copy can therefore overwrite a value, here 9
  // with 0, that the source doesn't hold.
  EXPECT_EQ(a.CopyValuesFrom(&b), 2u);
  EXPECT_EQ(a.GetPropertyUInt16(L"SHARED"), 300);
  EXPECT_EQ(a.GetPropertyUInt16(L"ONLYA"), 0);  // from VT_I4 0

  TObjectsList names;
  names.Add(TListObject(0, L"SHARED"));
  names.Add(TListObject(0, L"MISSING"));
  b.SetPropertyUInt16(L"SHARED", 301);
  // False means that some name could not be copied, not that nothing was: SHARED still goes from
  // 300 to 301 while MISSING fails.
  EXPECT_FALSE(a.CopyValuesByName(&b, names, true, false));
  EXPECT_EQ(a.GetPropertyUInt16(L"SHARED"), 301);
}

TEST(PropertyManager, UpgradeReachesTheConverterOfTheType) {
  struct Recorder : TItemIDConverter {
    Recorder() : TItemIDConverter(IDCONV_WORD) {}
    void Upgrade(IDataUpgradeInfo* info, IQRBProperty* property) override {
      modes.push_back(info->GetMode());
      seen = property;
    }
    std::vector<std::uint32_t> modes;
    IQRBProperty* seen = nullptr;
  } converter;
  // The type definition registered here gets the converter's address. Locals are destroyed in
  // reverse order, so with the converter declared ahead of the broker it is still there when the
  // broker goes.
  TQRBClassBroker broker;
  broker.RegisterTypeDef(L"WORD_V", new TQRBNativeTypeDef(VT_UI2, 0, 0xFFFF, &converter));
  TBaseQRBDataTypeDef* def = broker.FindTypeDef(L"WORD_V");
  PropModel model;
  TQRBPropertyInfoTypesEx d(L"W", ttyp(def, nullptr, nullptr), &tstorValue, &taccReadWrite,
                            &tpresPlain);
  IQRBProperty* p = model.AddProperty(d, PROP_GROUP_FIXED_NAME);
  // The arguments are the mode, then the first and the second version. The converter below
  // receives this same object and reads mode 1 from it.
  TDataUpgradeInfo info(1, 5, 7);
  EXPECT_EQ(info.GetFirstVersion(), 5u);
  EXPECT_EQ(info.GetSecondVersion(), 7u);
  model.UpgradeProperties(&info);
  EXPECT_EQ(converter.modes, std::vector<std::uint32_t>{1});
  EXPECT_EQ(converter.seen, p);
}

// Objects registered alike share their name and group tables: each still finds its own
// properties, and one object's later additions, removals and group numbers leave the other's.
TEST(PropertyManager, ObjectsRegisteredAlikeKeepTheirOwnTablesAndGroups) {
  struct Model {
    PropModel model;
    std::uint8_t byte = 0;
    std::uint16_t value = 0;
    // The type and access parts are passed by value here, not by address. Equal ones then become
    // one shared part, which the pointer comparisons further down rely on.
    void Register() {
      TQRBPropertyInfoTypesEx d[] = {
          {L"Alpha", ttypUInt8, tstor(&byte, 0, 4), taccReadWrite, &tpresPlain},
          {L"Beta", ttypUInt8, tstor(&byte, 4, 4), taccReadWrite, &tpresPlain},
          {L"Gamma", ttypUInt16, tstorValue, taccReadWrite, &tpresPlain}};
      model.AddProperties(d, 3, PROP_GROUP_FIXED_NAME);
    }
    // Finding a name isn't enough: a mixed-up shared name table could return the other object's
    // property. The owner is therefore compared with this model as well.
    bool Finds(const wchar_t* name) {
      IQRBProperty* property = model.GetProperty(name, false);
      return property && property->GetOwner() == &model;
    }
  };
  Model one, two;
  one.Register();
  two.Register();
  for (Model* m : {&one, &two})
    for (const wchar_t* name : {L"alpha", L"BETA", L"Gamma"}) EXPECT_TRUE(m->Finds(name)) << name;
  // Equal parts given by value are one shared part; each object keeps where its value lives.
  const TQRBPropertyInfoTypesEx& a1 = one.model.GetProperty(L"Alpha", false)->GetDescription();
  const TQRBPropertyInfoTypesEx& a2 = two.model.GetProperty(L"Alpha", false)->GetDescription();
  EXPECT_EQ(a1.GetType(), a2.GetType());
  EXPECT_EQ(a1.GetAccess(), a2.GetAccess());
  EXPECT_EQ(a1.GetStorage()->GetBase(), &one.byte);
  EXPECT_EQ(a2.GetStorage()->GetBase(), &two.byte);
  // Beta takes the upper four bits, so 9 is stored as 9 << 4 = 144, and the byte of the other
  // object stays 0.
  EXPECT_EQ(one.model.SetPropertyUInt8(L"Beta", 9), 1);
  EXPECT_EQ(one.byte, 9 << 4);
  EXPECT_EQ(two.byte, 0);

  // A removal from the middle, then one at the end, then additions.
  EXPECT_TRUE(one.model.RemovePropertyByName(L"beta"));
  EXPECT_FALSE(one.Finds(L"Beta"));
  EXPECT_TRUE(one.Finds(L"Alpha"));
  EXPECT_TRUE(one.Finds(L"GAMMA"));
  EXPECT_TRUE(two.Finds(L"Beta"));
  EXPECT_TRUE(two.model.RemovePropertyByName(L"Gamma"));
  EXPECT_FALSE(two.Finds(L"Gamma"));
  EXPECT_TRUE(one.Finds(L"Gamma"));
  TQRBPropertyInfoTypesEx delta(L"Delta", ttypUInt8, tstorValue, taccReadWrite, &tpresPlain);
  ASSERT_NE(two.model.AddProperty(delta, PROP_GROUP_FIXED_NAME), nullptr);
  EXPECT_TRUE(two.Finds(L"delta"));
  EXPECT_FALSE(one.Finds(L"Delta"));
  // Beta comes back under its old name with other storage. That is accepted because the earlier
  // description left with the removal; while it was in the table, a different one would have been
  // refused.
  TQRBPropertyInfoTypesEx beta(L"Beta", ttypUInt8, tstorValue, taccReadWrite, &tpresPlain);
  ASSERT_NE(one.model.AddProperty(beta, PROP_GROUP_FIXED_NAME), nullptr);
  EXPECT_TRUE(one.Finds(L"Beta"));
  // The first object now holds Alpha, Gamma and Beta, the second Alpha, Beta and Delta. The counts
  // are equal but the tables are not.
  EXPECT_EQ(one.model.GetPropertyCount(), 3u);
  EXPECT_EQ(two.model.GetPropertyCount(), 3u);

  // Group numbers.
  EXPECT_EQ(one.model.SetGroupNumber(L"Values", 5), 5);
  EXPECT_EQ(two.model.GetGroupNumber(L"Values"), PROP_GROUP_NONE);
  EXPECT_EQ(two.model.SetGroupNumber(L"Values", 6), 6);
  EXPECT_EQ(one.model.GetGroupNumber(L"Values"), 5);
  EXPECT_TRUE(one.model.RemoveGroup(L"Values"));
  EXPECT_EQ(one.model.GetGroupNumber(L"Values"), PROP_GROUP_NONE);
  EXPECT_EQ(two.model.GetGroupNumber(L"Values"), 6);
  EXPECT_EQ(one.model.GetGroupNumber(PROP_GROUP_FIXED_NAME), PROP_GROUP_FIXED);
}

// Threads that register and look up alike at once share the tables, callbacks and string types
// safely.
TEST(PropertyManager, ObjectsOfManyThreadsRegisterAlike) {
  // The set-up runs once on this thread, before any worker exists that could depend on it.
  InitQRBData();
  std::vector<std::thread> threads;
  std::atomic<int> found{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&found] {
      for (int i = 0; i < 50; ++i) {
        PropModel model;
        CallbackLog log;
        std::uint32_t word = 0;
        TQRBPropertyInfoTypesEx d[] = {
            {L"First", ttypUInt16, tstor(&word, 0, 16), taccReadWrite, &tpresPlain},
            {L"Second", ttypUInt16, tstor(&word, 16, 16), log.Access(), &tpresPlain},
            {L"Name", ttypString127, tstorValue, taccReadWrite, &tpresPlain}};
        model.AddProperties(d, 3, PROP_GROUP_FIXED_NAME);
        // The number cycles through 0, 1 and 2 under one name, so objects alive at the same moment
        // often disagree on it. A group table wrongly shared between them would give some object a
        // number it didn't set.
        model.SetGroupNumber(L"Values", static_cast<std::uint16_t>(i % 3));
        // One round counts when the whole chain works: 3 lands in the upper half of the word (3 <<
        // 16 = 0x30000), this object's log sees one call before and one after the change, and the
        // text and group number read back.
        if (model.SetPropertyUInt16(L"second", 3) == 1 && word == 3u << 16 &&
            log.before == 1 && log.after == 1 && model.SetPropertyText(L"name", L"x") == 1 &&
            model.GetPropertyValueText(L"Name", 0, L"") == L"x" &&
            model.GetGroupNumber(L"Values") == i % 3)
          ++found;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Four threads with 50 rounds give 200, so a single failed round in any thread shows here.
  EXPECT_EQ(found.load(), 200);
}

// Callbacks, functors and string types of objects registered alike are one part for all of
// them; each object's callbacks and functors are still called for that object.
TEST(PropertyManager, ObjectsRegisteredAlikeShareTheirCallbacksAndEachIsCalledForItself) {
  InitQRBData();
  struct Model {
    PropModel model;
    CallbackLog log;
    std::uint8_t byte = 0;
    std::uint32_t set = 0;
    std::uint32_t base = 0;
    // The result joins a field of the bound object with the parameter stored in the access. With
    // parameter 7 and base 0 it is 7, with base 100 it is 107, which shows whose getter ran.
    static bool Get(void* self, TQRBPropertyData& out, const TQRBVarParam& params) {
      out = TQRBPropertyData(static_cast<Model*>(self)->base + params.GetParam(0).ToUInt32());
      return true;
    }
    static bool Set(void* self, const TQRBPropertyData& in, const TQRBVarParam&) {
      static_cast<Model*>(self)->set = in.ToUInt32();
      return true;
    }
    void Register(CallbackLog* afterLog) {
      // The parameter of the presentation is added to the shown text, so a level of 5 reads "5
      // dB". It changes the text alone and not the stored value.
      const tpres dB(1, TQRBVarParam(TQRBPropertyData(L" dB")));
      const tacc functors(TQRBGetter{&Get, this}, TQRBVarParam(TQRBPropertyData(std::uint32_t{7})),
                          TQRBSetter{&Set, this}, TQRBVarParam());
      // Bound to two objects: kept apart, as it names both.
      const tacc mixed(TQRBChangeCallback{&CallbackLog::Before, &log},
                       TQRBChangeCallback{&CallbackLog::After, afterLog});
      TQRBPropertyInfoTypesEx d[] = {
          {L"Level", ttypUInt8, tstor(&byte, 0, 4), log.Access(), dB},
          {L"Computed", ttypUInt32, tstorNone, functors, &tpresPlain},
          {L"Mixed", ttypUInt8, tstor(&byte, 4, 4), mixed, &tpresPlain},
          {L"Name", ttypString127, tstorValue, taccReadWrite, &tpresPlain}};
      model.AddProperties(d, 4, PROP_GROUP_FIXED_NAME);
    }
    const TQRBPropertyInfoTypesEx& Of(const wchar_t* name) {
      return model.GetProperty(name, false)->GetDescription();
    }
  };
  // Declared before both models and therefore destroyed after them, since their Mixed properties
  // keep its address.
  CallbackLog elsewhere;
  Model one, two;
  one.Register(&elsewhere);
  two.Register(&elsewhere);
  // Set after registration on purpose: the getter reads base when it is called, so the shared
  // parts can't have fixed an earlier value.
  two.base = 100;

  for (const wchar_t* name : {L"Level", L"Computed"}) {
    EXPECT_NE(one.Of(name).GetAccess(), two.Of(name).GetAccess()) << name;
    // The access differs per object because it carries the binding, but the callbacks inside it,
    // bound to the object's own log, are one shared part.
    EXPECT_EQ(one.Of(name).GetAccess()->GetEvents(), two.Of(name).GetAccess()->GetEvents());
  }
  // Functors bound to two objects are two accesses.
  EXPECT_TRUE(*one.Of(L"Computed").GetAccess() != *two.Of(L"Computed").GetAccess());
  EXPECT_NE(one.Of(L"Mixed").GetAccess()->GetEvents(), two.Of(L"Mixed").GetAccess()->GetEvents());
  EXPECT_EQ(one.Of(L"Name").GetType(), two.Of(L"Name").GetType());

  // The store must call the callbacks of this object's log once each and leave the other's
  // counters at 0, even though both use the same events part.
  EXPECT_EQ(one.model.SetPropertyUInt8(L"Level", 5), PROP_SET_CHANGED);
  EXPECT_EQ(one.log.before, 1);
  EXPECT_EQ(one.log.after, 1);
  EXPECT_EQ(two.log.before + two.log.after, 0);
  EXPECT_EQ(one.model.GetPropertyValueText(L"Level", 0, L"none"), L"5 dB");
  EXPECT_EQ(two.model.GetPropertyValueText(L"Level", 0, L"none"), L"0 dB");

  EXPECT_EQ(one.model.GetPropertyUInt32(L"Computed"), 7u);
  EXPECT_EQ(two.model.GetPropertyUInt32(L"Computed"), 107u);
  EXPECT_EQ(two.model.SetPropertyUInt32(L"Computed", 42), PROP_SET_CHANGED);
  EXPECT_EQ(two.set, 42u);
  EXPECT_EQ(one.set, 0u);

  // The two callbacks go to different places: the one before the change to this object's own log,
  // the one after it to the log outside. The first object's counter still shows 1 from its Level
  // store.
  EXPECT_EQ(two.model.SetPropertyUInt8(L"Mixed", 3), PROP_SET_CHANGED);
  EXPECT_EQ(two.log.before, 1);
  EXPECT_EQ(elsewhere.after, 1);
  EXPECT_EQ(one.log.before, 1);

  // Each object keeps its own string on the shared type, with the type's length.
  EXPECT_EQ(one.model.SetPropertyText(L"Name", L"First"), PROP_SET_CHANGED);
  EXPECT_EQ(two.model.SetPropertyText(L"Name", L"Second"), PROP_SET_CHANGED);
  // The text lives in a string object behind the property. The cast gives null for another class,
  // so both pointers are checked before use, and two different pointers prove that the shared type
  // doesn't share its text.
  auto* first = dynamic_cast<TBVarString2*>(one.model.GetPropertyObject(L"Name"));
  auto* second = dynamic_cast<TBVarString2*>(two.model.GetPropertyObject(L"Name"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->GetText(), L"First");
  EXPECT_EQ(second->GetText(), L"Second");
  EXPECT_EQ(first->GetMaxLength(), 127);
}

// A name repeated within the first batch of an empty table, in any spelling, still finds the
// property made before it: an equal description gives that one, another one adds nothing.
TEST(PropertyManager, ANameRepeatedInTheFirstBatchFindsTheFirstOfIt) {
  struct Case {
    const char* what;
    ttyp* second;
    // Index expected of Twice afterwards. An equal repeat at place 2 moves it there; a repeat with
    // another type is refused, so the first keeps 0.
    std::uint16_t index;
  } cases[] = {{"equal", &ttypUInt8, 2}, {"another type", &ttypInt32, 0}};
  for (const Case& c : cases) {
    PropModel model;
    TQRBPropertyInfoTypesEx d[] = {
        {L"Twice", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain},
        {L"Other", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain},
        {L"tWICE", c.second, &tstorValue, &taccReadWrite, &tpresPlain},
        {L"Last", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain}};
    // Three properties remain in both cases, Twice, Other and Last: a refused or merged entry in
    // the middle must not stop the rest of the batch.
    model.AddProperties(d, 4, PROP_GROUP_FIXED_NAME);
    EXPECT_EQ(model.CountProperties(nullptr), 3u) << c.what;
    IQRBProperty* twice = model.GetProperty(L"Twice", false);
    ASSERT_NE(twice, nullptr) << c.what;
    EXPECT_EQ(twice->GetDescription().GetType(), &ttypUInt8) << c.what;
    // The equal one is the first property, renumbered to its later place.
    EXPECT_EQ(twice->GetIndex(), c.index) << c.what;
  }
}

namespace {

// Objects of one class whose properties stand on the class's shared descriptions: a field of a
// word of their own, a computed number and a change callback, each bound to the first object.
struct SharedModel : PropModel {
  // Computes from the word of whatever object is passed in. If the shared description weren't
  // bound anew, other objects would get twice the first object's word.
  static bool Doubled(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    out = TQRBPropertyData(static_cast<std::uint32_t>(static_cast<SharedModel*>(self)->word) * 2);
    return true;
  }
  static void Changed(void* self, IQRBProperty*, const TQRBPropertyData&, TQRBPropertyData&,
                      int kind) {
    // The callback is told the kind of event; counting one kind makes a single store add exactly
    // 1.
    if (kind == PROP_EVENT_AFTER_CHANGE) ++static_cast<SharedModel*>(self)->changes;
  }
  // Builds descriptions that point into this object: its word, and itself as the target of getter
  // and callback. The result can be registered for other objects of the class too.
  std::vector<TQRBSharedDescription> MakeTable() {
    TQRBPropertyInfoTypesEx made[] = {
        {L"Low", ttypUInt8, tstor(&word, 0, 8),
         tacc(1, 1, TQRBChangeCallback{}, TQRBChangeCallback{&SharedModel::Changed, this}),
         &tpresPlain},
        {L"Doubled", ttypUInt32, tstorNone,
         tacc(TQRBGetter{&SharedModel::Doubled, this}, TQRBVarParam(), TQRBSetter{},
              TQRBVarParam()),
         &tpresPlain}};
    std::vector<TQRBSharedDescription> table;
    for (TQRBPropertyInfoTypesEx& description : made) {
      // Sharing requires that the addresses in a description can be moved to another object, so
      // this is checked before the description is moved away.
      EXPECT_TRUE(description.CanBindAnew());
      // The description is stored together with the manager it was made for, which is the starting
      // point for finding the matching word in another object.
      table.push_back({std::move(description), static_cast<IQRBPropertyManager*>(this)});
    }
    return table;
  }
  std::uint16_t word = 0;
  int changes = 0;
};

}  // namespace

TEST(PropertyManagerShared, EachObjectReachesItsOwnWordGetterAndCallbackAlsoFromManyThreads) {
  std::vector<std::unique_ptr<SharedModel>> models;
  // The models are created on the heap because properties hold addresses inside them. Stored
  // directly in the vector, they would have to move as it grows.
  for (int i = 0; i < 4; ++i) models.push_back(std::make_unique<SharedModel>());
  const std::vector<TQRBSharedDescription> table = models[0]->MakeTable();
  // The table was made from the first model, which is registered through it as well. For the other
  // three, storage and callbacks have to lead to their own object instead.
  for (auto& model : models) model->AddSharedProperties(table.data(), 2, PROP_GROUP_FIXED_NAME);
  for (std::size_t i = 0; i < models.size(); ++i)
    EXPECT_EQ(models[i]->SetPropertyUInt8(L"Low", static_cast<std::uint8_t>(10 + i)), 1);
  // A separate loop, run after the last store, so that a store into the wrong model would show.
  // The words are 10 to 13, one change is counted in each, and the doubled values are 20 to 26.
  for (std::size_t i = 0; i < models.size(); ++i) {
    EXPECT_EQ(models[i]->word, 10 + i);
    EXPECT_EQ(models[i]->changes, 1);
    EXPECT_EQ(models[i]->GetPropertyUInt32(L"Doubled"), 2 * (10 + i));
  }
  // Threads asking one property for its description at once get one copy, bound to its object,
  // while others read and write through the shared one.
  IQRBProperty* low = models[2]->GetProperty(L"Low", false);
  ASSERT_NE(low, nullptr);
  std::atomic<bool> go{false};
  // The slots exist before the threads start, and a thread writes only the one with its own
  // number, so they need no lock.
  std::vector<const TQRBPropertyInfoTypesEx*> seen(4, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      if (t < 2) {
        seen[t] = &low->GetDescription();
      } else if (t == 2) {
        for (int n = 0; n < 200; ++n) EXPECT_EQ(models[2]->GetPropertyUInt8(L"Low"), 12u);
      } else {
        // This thread is the one user of models[3], so the doubled value must match the store just
        // before it. The loop stays below 256 because the value goes into a UInt8 field.
        for (int n = 0; n < 200; ++n) {
          models[3]->SetPropertyUInt8(L"Low", static_cast<std::uint8_t>(n));
          EXPECT_EQ(models[3]->GetPropertyUInt32(L"Doubled"), 2u * static_cast<std::uint32_t>(n));
        }
      }
    });
  go = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(seen[0], seen[1]);
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0]->GetStorage()->GetBase(), &models[2]->word);
  // The property now has a description of its own. Stores must still reach the same word and
  // count, so 99 arrives and changes goes from 1 to 2.
  EXPECT_EQ(models[2]->SetPropertyUInt8(L"Low", 99), 1);
  EXPECT_EQ(models[2]->word, 99);
  EXPECT_EQ(models[2]->changes, 2);
  EXPECT_EQ(models[1]->word, 11);
  // A property taken into another table keeps reaching the object it was made for.
  PropModel other;
  // The property leaves the table of models[1] for another one, but its storage and callback stay
  // bound to models[1]. That object must therefore outlive the use of the property here.
  IQRBProperty* taken =
      other.TakeProperty(models[1]->GetProperty(L"Low", false), PROP_GROUP_FIXED_NAME);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(other.SetPropertyUInt8(L"Low", 55), 1);
  EXPECT_EQ(models[1]->word, 55);
  EXPECT_EQ(models[1]->changes, 2);
  EXPECT_EQ(other.RemoveProperty(taken), true);
}

namespace {

// A class whose descriptions name one property twice, in two spellings.
std::vector<TQRBPropertyInfoTypesEx> MakeTwice(void*) {
  std::vector<TQRBPropertyInfoTypesEx> made;
  made.emplace_back(L"Twice", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain);
  made.emplace_back(L"Other", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain);
  // The repeat has another type than the first entry, so a later look at the type tells which of
  // the two was kept.
  made.emplace_back(L"tWICE", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain);
  made.emplace_back(L"Last", &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain);
  return made;
}

std::vector<TQRBPropertyInfoTypesEx> MakeDistinct(void*) {
  std::vector<TQRBPropertyInfoTypesEx> made;
  for (const wchar_t* name : {L"One", L"Two", L"Three"})
    made.emplace_back(name, &ttypUInt8, &tstorValue, &taccReadWrite, &tpresPlain);
  return made;
}

}  // namespace

// A class table registers the first of a repeated name for every object, as a table of the
// object's own would; distinct names register each once, in their order.
TEST(PropertyManagerShared, AClassTableKeepsTheFirstOfARepeatedNameForEveryObject) {
  struct Case {
    const char* what;
    TQRBClassDescriptions::TMake make;
    std::vector<std::wstring> names;
  } cases[] = {{"repeated", &MakeTwice, {L"TWICE", L"OTHER", L"LAST"}},
               {"distinct", &MakeDistinct, {L"ONE", L"TWO", L"THREE"}}};
  for (const Case& c : cases) {
    PropModel first;
    // The descriptions are made for the first model, which isn't registered itself. AddTo then
    // puts them on further objects.
    TQRBClassDescriptions table(&first, &first, c.make);
    std::vector<std::unique_ptr<PropModel>> models;
    for (int i = 0; i < 3; ++i) {
      models.push_back(std::make_unique<PropModel>());
      // The model is passed twice: as the manager that receives the properties and as the object
      // they are bound to. Here both are the same.
      table.AddTo(*models.back(), models.back().get(), PROP_GROUP_FIXED_NAME);
    }
    for (auto& model : models) {
      ASSERT_EQ(model->GetPropertyCount(), c.names.size()) << c.what;
      // The order of registration is checked by position, with names in upper case. The repeat
      // must leave no gap, so LAST follows directly at place 2.
      for (std::size_t i = 0; i < c.names.size(); ++i)
        EXPECT_EQ(model->GetPropertyAt(static_cast<std::uint32_t>(i))->GetName(), c.names[i])
            << c.what;
      // The distinct table has no such name, so the check is skipped for it.
      if (IQRBProperty* twice = model->GetProperty(L"TWICE", false)) {
        EXPECT_EQ(twice->GetType(), &ttypUInt8) << c.what;
      }
    }
  }
}

namespace {

// A table of bit fields over one word of its own.
struct WordModel : PropModel {
  // A field is eight bits wide at the given bit position: 0 covers the low byte of the word and 8
  // the high one.
  void AddField(const wchar_t* name, std::uint16_t position) {
    TQRBPropertyInfoTypesEx description(name, &ttypUInt8, tstor(&word, position, 8), taccReadWrite,
                                        &tpresPlain);
    AddProperties(&description, 1, PROP_GROUP_FIXED_NAME);
  }
  // The word as a read leaves it, and the refresh the read asks for.
  void Load(std::uint16_t value) {
    word = value;
    // The refresh is asked for by address and size, so the manager itself has to find which of its
    // fields lie in that memory.
    RefreshCachedValuesAt(&word, sizeof word);
  }
  // Returns the cached value as it is, without reading the word again, so a field that the refresh
  // missed shows its old number. A missing name gives 0xFFFFFFFF, which no 8-bit field can hold.
  std::uint32_t Cached(const wchar_t* name) {
    IQRBProperty* property = GetProperty(name, false);
    return property ? property->GetCachedValue().ToUInt32() : 0xFFFFFFFFu;
  }
  std::uint16_t word = 0;
};

}  // namespace

// The fields a refresh by word finds follow the table as it changes, with two tables refreshed
// in turn on one thread and a table made where another one was.
TEST(PropertyManager, ARefreshByWordFindsTheFieldsOfTheTableAsItStandsNow) {
  WordModel a;
  a.AddField(L"Low", 0);
  a.Load(0x0102);
  EXPECT_EQ(a.Cached(L"Low"), 0x02u);
  // The field is added after a refresh of the same word. Whatever was remembered about the word's
  // fields by then must not hide the new one: 0x0304 has to give 3 for High as well as 4 for Low.
  a.AddField(L"High", 8);
  a.Load(0x0304);
  EXPECT_EQ(a.Cached(L"Low"), 0x04u);
  EXPECT_EQ(a.Cached(L"High"), 0x03u);

  WordModel b;
  b.AddField(L"High", 8);
  // The two tables take turns, so a lookup remembered for one must not be used for the other. With
  // n = 3 the words are 0x3030 and 0x0303, and High is 0x30 in a and 3 in b.
  for (std::uint16_t n = 1; n < 4; ++n) {
    a.Load(static_cast<std::uint16_t>(0x1010 * n));
    b.Load(static_cast<std::uint16_t>(0x0101 * n));
    EXPECT_EQ(a.Cached(L"High"), 0x10u * n);
    EXPECT_EQ(b.Cached(L"High"), n);
  }

  // A removed field is refreshed no more (the address sanitizer sees a freed one touched).
  ASSERT_TRUE(a.RemoveProperty(a.GetProperty(L"Low", false)));
  a.Load(0x0506);
  EXPECT_EQ(a.Cached(L"High"), 0x05u);
  EXPECT_EQ(a.GetProperty(L"Low", false), nullptr);

  // Tables made and refreshed one after another, each in the memory the last one left.
  for (std::uint16_t n = 0; n < 4; ++n) {
    auto c = std::make_unique<WordModel>();
    c->AddField(n % 2 ? L"High" : L"Low", n % 2 ? 8 : 0);
    c->Load(0x0708);
    EXPECT_EQ(c->Cached(n % 2 ? L"High" : L"Low"), n % 2 ? 0x07u : 0x08u) << n;
  }
}

namespace {

// Objects whose class registers its properties on demand: two bit fields of a word, whose type
// starts at 5, and a computed number.
struct OnDemandModel : PropModel {
  // One type object for both fields and all objects. Its start value 5 differs from the bytes the
  // test writes, so a field that was reset to its start is easy to see.
  static const ttyp& StartsAtFive() {
    static const ttyp type(VT_UI1, std::uint8_t{5}, std::uint8_t{0}, std::uint8_t{255});
    return type;
  }
  static bool Doubled(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
    out = TQRBPropertyData(static_cast<std::uint32_t>(static_cast<OnDemandModel*>(self)->word) * 2);
    return true;
  }
  // Called with the object to describe; the storage addresses and the getter's target are taken
  // from it.
  static std::vector<TQRBPropertyInfoTypesEx> Make(void* object) {
    auto* self = static_cast<OnDemandModel*>(object);
    std::vector<TQRBPropertyInfoTypesEx> made;
    made.emplace_back(L"Low", StartsAtFive(), tstor(&self->word, 0, 8), taccReadWrite,
                      &tpresPlain);
    made.emplace_back(L"High", StartsAtFive(), tstor(&self->word, 8, 8), taccReadWrite,
                      &tpresPlain);
    made.emplace_back(L"Doubled", ttypUInt32, tstorNone,
                      tacc(TQRBGetter{&OnDemandModel::Doubled, self}, TQRBVarParam(),
                           TQRBSetter{}, TQRBVarParam()),
                      &tpresPlain);
    return made;
  }
  // Both are created on the first call. The table refers to the object, so the object comes first
  // and, as statics go in reverse order, is destroyed last.
  static const TQRBClassDescriptions& Table() {
    static OnDemandModel first;
    static const TQRBClassDescriptions table(&first, &first, &OnDemandModel::Make);
    return table;
  }
  OnDemandModel() { word = 0; }
  // This hands over the table but makes no property yet. The caller can therefore still change the
  // word before the first use.
  void Register() { Table().AddOnDemandTo(*this, this); }
  std::uint16_t word = 0;
};

}  // namespace

// A table registered on demand holds nothing until it is first used, whichever use that is; a
// stream's refresh and an upgrade with nothing to convert leave it waiting. Made, it holds the
// class's properties in their order, each field as its word holds it then (not its type's
// start value), and the computed value reaches its own object.
TEST(PropertyManagerShared, ATableOnDemandIsMadeAtItsFirstUseFromTheFieldsAsTheyAreThen) {
  using TUse = void (*)(OnDemandModel&);
  // Different ways to touch a waiting table, each tried on a new model. They include a lookup of a
  // name that doesn't exist: even the answer no needs the table. The lambdas capture nothing, so
  // they convert to the plain function pointer type.
  const std::pair<const char*, TUse> uses[] = {
      {"count", [](OnDemandModel& m) { (void)m.GetPropertyCount(); }},
      {"by name", [](OnDemandModel& m) { (void)m.GetProperty(L"HIGH", false); }},
      {"has", [](OnDemandModel& m) { (void)m.HasProperty(L"nothing", false); }},
      {"group count", [](OnDemandModel& m) { (void)m.CountProperties(nullptr); }},
      {"group number", [](OnDemandModel& m) { (void)m.GetGroupNumber(PROP_GROUP_FIXED_NAME); }},
      {"refresh all", [](OnDemandModel& m) { m.RefreshCachedValues(); }},
      {"listing", [](OnDemandModel& m) {
         TObjectsList list;
         m.ListProperties(list, false, std::wstring());
       }},
      {"hash", [](OnDemandModel& m) { (void)m.GetHash(0); }},
      {"added property", [](OnDemandModel& m) {
         TQRBPropertyInfoTypesEx extra(L"Extra", &ttypUInt8, &tstorValue, &taccReadWrite,
                                       &tpresPlain);
         m.AddProperty(extra, PROP_GROUP_FIXED_NAME);
       }},
  };
  for (const auto& [what, use] : uses) {
    OnDemandModel model;
    model.Register();
    EXPECT_FALSE(model.MadeOnDemand()) << what;
    // Written between registration and first use. The made fields must take over these bytes, so
    // Low is 4 and High is 3.
    model.word = 0x0304;
    model.RefreshCachedValuesAt(&model.word, sizeof model.word);
    TDataUpgradeInfo info(0, 1, 1);
    model.UpgradeProperties(&info);
    EXPECT_FALSE(model.MadeOnDemand()) << what;
    use(model);
    ASSERT_TRUE(model.MadeOnDemand()) << what;
    // At least three rather than exactly three, because one of the uses adds a property of its
    // own. It must come after the class's three, whose places are checked next.
    ASSERT_GE(model.GetPropertyCount(), 3u) << what;
    EXPECT_EQ(model.GetPropertyAt(0)->GetName(), L"LOW") << what;
    EXPECT_EQ(model.GetPropertyAt(1)->GetName(), L"HIGH") << what;
    EXPECT_EQ(model.GetPropertyAt(2)->GetName(), L"DOUBLED") << what;
    // Making the table must not write to the object. Had the start values been applied, the word
    // would be 0x0505.
    EXPECT_EQ(model.word, 0x0304) << what;
    EXPECT_EQ(model.GetPropertyUInt8(L"Low"), 4u) << what;
    EXPECT_EQ(model.GetPropertyAt(1)->GetCachedValue().ToUInt32(), 3u) << what;
    EXPECT_EQ(model.GetPropertyUInt32(L"Doubled"), 0x0608u) << what;
    // The fields must also be writable afterwards: 9 goes into the high byte and the low byte
    // keeps its 4, which gives 0x0904.
    EXPECT_EQ(model.SetPropertyUInt8(L"High", 9), 1) << what;
    EXPECT_EQ(model.word, 0x0904) << what;
  }
  // Registered at once, the same descriptions set each field to its type's start.
  OnDemandModel eager;
  eager.word = 0x0304;
  OnDemandModel::Table().AddTo(eager, &eager, PROP_GROUP_FIXED_NAME);
  EXPECT_EQ(eager.word, 0x0505);
  // An object that goes away before its table was made makes none.
  OnDemandModel dropped;
  dropped.Register();
  dropped.DropOnDemand();
  // Asking for the count would make a table that was still waiting, so 0 proves that the
  // registration is gone and not merely postponed.
  EXPECT_EQ(dropped.GetPropertyCount(), 0u);
}

// Threads that first use one waiting table at the same moment find it made once.
TEST(PropertyManagerShared, ThreadsFirstUsingOneTableAtOnceMakeItOnce) {
  // The race exists just once per model, at its first use, so a new model is made for every round.
  for (int round = 0; round < 20; ++round) {
    OnDemandModel model;
    model.Register();
    model.word = 0x0102;
    std::atomic<bool> go{false};
    std::vector<std::uint32_t> counts(4, 0);
    std::vector<std::uint32_t> lows(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&, t] {
        while (!go.load()) std::this_thread::yield();
        // Even threads begin with the count and odd ones with a lookup by name, so two different
        // kinds of first use compete. A table made twice would show as a count other than 3, a
        // half-made one as a missing property.
        if (t % 2 == 0) counts[t] = model.GetPropertyCount();
        lows[t] = model.GetPropertyUInt8(L"Low");
        if (t % 2 != 0) counts[t] = model.GetPropertyCount();
      });
    go = true;
    // The join comes before the results are read, so the plain vectors need no further protection.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) {
      EXPECT_EQ(counts[t], 3u);
      EXPECT_EQ(lows[t], 2u);
    }
  }
}

// A class whose types convert old values upgrades a waiting table: it is made for the upgrade.
TEST(PropertyManagerShared, AnUpgradeWithSomethingToConvertMakesTheWaitingTable) {
  struct Recorder : TItemIDConverter {
    Recorder() : TItemIDConverter(IDCONV_WORD) {}
    void Upgrade(IDataUpgradeInfo*, IQRBProperty* property) override { seen.push_back(property); }
    std::vector<IQRBProperty*> seen;
  };
  // These are static because Make, a member of a local class, can't use the automatic variables of
  // the test around it, and it needs the type definition.
  static Recorder converter;
  static TQRBClassBroker broker;
  static TBaseQRBDataTypeDef* def = [] {
    broker.RegisterTypeDef(L"WORD_ON_DEMAND", new TQRBNativeTypeDef(VT_UI2, 0, 0xFFFF, &converter));
    return broker.FindTypeDef(L"WORD_ON_DEMAND");
  }();
  struct Converted : PropModel {
    static std::vector<TQRBPropertyInfoTypesEx> Make(void* object) {
      std::vector<TQRBPropertyInfoTypesEx> made;
      // The type with a converter is what sets this class apart from the on-demand class above,
      // which has nothing to convert.
      made.emplace_back(L"W", ttyp(def, nullptr, nullptr),
                        tstor(&static_cast<Converted*>(object)->word, 0, 16), taccReadWrite,
                        &tpresPlain);
      return made;
    }
    std::uint16_t word = 0;
  };
  static Converted first;
  static const TQRBClassDescriptions table(&first, &first, &Converted::Make);
  // The table knows from its types that an upgrade concerns it. The manager can then decide
  // whether to make the waiting properties or leave them alone.
  ASSERT_TRUE(table.Upgrades());
  Converted model;
  table.AddOnDemandTo(model, &model);
  ASSERT_FALSE(model.MadeOnDemand());
  // Mode and versions are the same as in the test where the upgrade left the table waiting, so the
  // difference comes from the type alone.
  TDataUpgradeInfo info(0, 1, 1);
  model.UpgradeProperties(&info);
  EXPECT_TRUE(model.MadeOnDemand());
  // One call is expected, for the model just upgraded; the object the table was made from is not
  // registered and adds none.
  ASSERT_EQ(converter.seen.size(), 1u);
  EXPECT_EQ(converter.seen[0], model.GetProperty(L"W", false));
}
