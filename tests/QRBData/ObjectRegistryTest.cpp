#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBData/BlockObject.h"
#include "QRBData/BlockObjectPool.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBUtil/SyncObject.h"
#include "support/LogCapture.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using QrbTest::TFrameworkScope;
using QrbTest::TTestNode;
using QrbTest::TTestVector;
using Qrbutil_ns::TBAutoLock;

namespace {

constexpr std::uint16_t kNamed = BO_OPT_UNIQUE_NAMING;

bool IsHex8(const std::wstring& text) {
  if (text.size() != 8) return false;
  for (wchar_t c : text)
    if (!std::iswxdigit(c) || std::iswlower(c)) return false;
  return true;
}

class ObjectRegistryTest : public ::testing::Test {
 protected:
  TFrameworkScope framework;
};

TEST_F(ObjectRegistryTest, PathsJoinNamedAncestorsAndAreFoundByNameAndByID) {
  TTestNode root(nullptr, 0);
  TTestNode key(&root, 7, kNamed);
  key.SetUniqueNamePrefix(L"Key");
  TTestNode led(&key, 2, kNamed);
  led.SetUniqueNamePrefix(L"Led");

  EXPECT_EQ(key.GetUniqueName(), L"KEY7");
  EXPECT_EQ(key.GetUniquePath(), L"KEY7");
  EXPECT_EQ(led.GetUniqueName(), L"LED2");
  EXPECT_EQ(led.GetUniquePath(), L"KEY7.LED2");
  EXPECT_TRUE(root.GetUniquePath().empty());

  for (const wchar_t* name : {L"KEY7.LED2", L"$$key7.led2", L"$Key7.Led2"})
    EXPECT_EQ(GetBlockObjectByUniqueName(name), &led) << std::wstring(name);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"key7"), &key);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY7.LED3"), nullptr);
  EXPECT_EQ(GetBlockObjectByUniqueName(L""), nullptr);
  EXPECT_EQ(root.GetChildByID(7), &key);
  EXPECT_EQ(key.GetChildByID(2), &led);
}

TEST_F(ObjectRegistryTest, AnIDChangeRenamesTheWholeSubtree) {
  TTestNode key(nullptr, 7, kNamed);
  key.SetUniqueNamePrefix(L"Key");
  TTestNode led(&key, 2, kNamed);
  led.SetUniqueNamePrefix(L"Led");
  TTestNode lamp(&led, 1, kNamed);
  lamp.SetUniqueNamePrefix(L"Lamp");
  ASSERT_EQ(GetBlockObjectByUniqueName(L"KEY7.LED2.LAMP1"), &lamp);

  EXPECT_TRUE(key.SetID(8, 0));
  for (const wchar_t* gone : {L"KEY7", L"KEY7.LED2", L"KEY7.LED2.LAMP1"})
    EXPECT_EQ(GetBlockObjectByUniqueName(gone), nullptr) << std::wstring(gone);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY8"), &key);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY8.LED2"), &led);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY8.LED2.LAMP1"), &lamp);

  // The silent mode renames as well: names are no hook.
  EXPECT_TRUE(led.SetID(3, 1));
  EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY8.LED3.LAMP1"), &lamp);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY8.LED2.LAMP1"), nullptr);

  // Levels without a name of their own pass the new path on to everything below them.
  TTestNode group(&lamp, 0);
  TTestNode inner(&group, 0);
  TTestNode bulb(&inner, 4, kNamed);
  bulb.SetUniqueNamePrefix(L"Bulb");
  TTestNode spare(&inner, 5, kNamed);
  spare.SetUniqueNamePrefix(L"Bulb");
  ASSERT_EQ(GetBlockObjectByUniqueName(L"KEY8.LED3.LAMP1.BULB4"), &bulb);
  EXPECT_TRUE(key.SetID(9, 0));
  EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY9.LED3.LAMP1.BULB4"), &bulb);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY9.LED3.LAMP1.BULB5"), &spare);
  for (const wchar_t* gone : {L"KEY8", L"KEY8.LED3.LAMP1.BULB4", L"KEY8.LED3.LAMP1.BULB5"})
    EXPECT_EQ(GetBlockObjectByUniqueName(gone), nullptr) << std::wstring(gone);
}

// A node whose name takes no entry of the name map: it is found through its ancestor's.
class TAncestorNamedNode : public TTestNode {
 public:
  TAncestorNamedNode(IBlockObject* parent, std::uint32_t id, const wchar_t* prefix)
      : TTestNode(parent, 0, kNamed) {
    SetFoundThroughAncestor();
    SetUniqueNamePrefix(prefix);
    SetID(id, 0);
  }
};

bool HasNameEntry(const std::wstring& path) {
  TBAutoLock lock(NameMapLock(), false, QRB_LOCK_SITE("test"));
  return UniqueNames().count(Platform::ToUtf8(path)) != 0;
}

TEST_F(ObjectRegistryTest, ObjectsWithoutEntriesAreFoundThroughTheirNearestRegisteredAncestor) {
  TTestNode key(nullptr, 7, kNamed);
  key.SetUniqueNamePrefix(L"Key");
  // Levels without a name lie between the ancestor and the objects without entries.
  TTestNode group(&key, 0);
  TTestNode inner(&group, 0);
  TTestNode other(&group, 9, kNamed);
  other.SetUniqueNamePrefix(L"Chan");
  auto channel = std::make_unique<TAncestorNamedNode>(&inner, 3, L"Chan");
  TAncestorNamedNode sibling(&inner, 4, L"Chan");
  TAncestorNamedNode longer(&inner, 33, L"Chan");
  TTestNode lamp(channel.get(), 1, kNamed);
  lamp.SetUniqueNamePrefix(L"Lamp");
  TAncestorNamedNode bulb(&lamp, 2, L"Bulb");

  EXPECT_EQ(channel->GetUniquePath(), L"KEY7.CHAN3");
  EXPECT_FALSE(HasNameEntry(L"KEY7.CHAN3"));
  EXPECT_TRUE(HasNameEntry(L"KEY7.CHAN9"));
  // An object below one without an entry keeps its own.
  EXPECT_TRUE(HasNameEntry(L"KEY7.CHAN3.LAMP1"));
  struct Case {
    const wchar_t* path;
    IBlockObject* found;
  } cases[] = {
      {L"KEY7.CHAN3", channel.get()}, {L"$key7.chan4", &sibling},  {L"KEY7.CHAN33", &longer},
      {L"KEY7.CHAN9", &other},        {L"KEY7.CHAN3.LAMP1", &lamp}, {L"KEY7.CHAN3.LAMP1.BULB2", &bulb},
      {L"KEY7.CHAN5", nullptr},       {L"KEY7.CHAN", nullptr},     {L"KEY7.CHAN3.", nullptr},
      {L"KEY7.CHAN3X", nullptr},      {L"KEY7..CHAN3", nullptr},   {L"KEY8.CHAN3", nullptr},
      {L"CHAN3", nullptr},            {L".CHAN3", nullptr},        {L"KEY7.CHAN3.LAMP2", nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetBlockObjectByUniqueName(c.path), c.found) << std::wstring(c.path);

  // The paths follow a new ID of the ancestor and of the object, and leave the old ones.
  EXPECT_TRUE(key.SetID(8, 0));
  EXPECT_TRUE(channel->SetID(5, 0));
  EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY8.CHAN5"), channel.get());
  EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY8.CHAN5.LAMP1.BULB2"), &bulb);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY8.CHAN4"), &sibling);
  for (const wchar_t* gone : {L"KEY7.CHAN3", L"KEY8.CHAN3", L"KEY7.CHAN4", L"KEY8.CHAN3.LAMP1"})
    EXPECT_EQ(GetBlockObjectByUniqueName(gone), nullptr) << std::wstring(gone);
  EXPECT_FALSE(HasNameEntry(L"KEY8.CHAN5"));

  // An ancestor that goes leaves no list behind; an object moved away is not found under its
  // former path.
  {
    auto unit = std::make_unique<TTestNode>(&key, 12, kNamed);
    unit->SetUniqueNamePrefix(L"Unit");
    TAncestorNamedNode moved(unit.get(), 6, L"Chan");
    TAncestorNamedNode orphan(unit.get(), 7, L"Chan");
    EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY8.UNIT12.CHAN6"), &moved);
    EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY8.UNIT12.CHAN7"), &orphan);
    moved.SetParent(&inner);
    EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY8.UNIT12.CHAN6"), nullptr);
    orphan.SetParent(nullptr);
    unit.reset();
    EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY8.UNIT12.CHAN7"), nullptr);
    moved.SetParent(nullptr);
  }

  // Gone, it is found no more.
  lamp.SetParent(&inner);
  channel.reset();
  EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY8.CHAN5"), nullptr);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"KEY8.CHAN4"), &sibling);
}

// Every entry of the name map, path and object.
std::vector<std::pair<std::wstring, TBlockObject*>> NameEntries() {
  std::vector<std::pair<std::wstring, TBlockObject*>> entries;
  for (const auto& [path, object] : UniqueNames())
    entries.emplace_back(Platform::FromUtf8(path), object);
  return entries;
}

// The map keeps its paths in UTF-8: a name outside ASCII (two and four bytes a character there)
// is found, and moves with its root past a root whose name differs only there.
TEST_F(ObjectRegistryTest, NamesOutsideAsciiAreFoundAndMoveWithTheirRoot) {
  TTestNode root(nullptr, 3, kNamed);
  root.SetUniqueNamePrefix(L"Ger\u00E4t\U0001F3B5");
  TTestNode channel(&root, 4, kNamed);
  channel.SetUniqueNamePrefix(L"Kanal");
  TTestNode plain(nullptr, 3, kNamed);
  plain.SetUniqueNamePrefix(L"Gerat");
  TTestNode plainChannel(&plain, 4, kNamed);
  plainChannel.SetUniqueNamePrefix(L"Kanal");
  const std::wstring before = root.GetUniqueName();
  ASSERT_EQ(GetBlockObjectByUniqueName(before + L".KANAL4"), &channel);
  ASSERT_EQ(GetBlockObjectByUniqueName(L"GERAT3.KANAL4"), &plainChannel);

  EXPECT_TRUE(root.SetID(5, 0));
  const std::wstring after = root.GetUniqueName();
  EXPECT_NE(after, before);
  EXPECT_EQ(GetBlockObjectByUniqueName(after), &root);
  EXPECT_EQ(GetBlockObjectByUniqueName(after + L".KANAL4"), &channel);
  EXPECT_EQ(GetBlockObjectByUniqueName(before + L".KANAL4"), nullptr);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"GERAT3.KANAL4"), &plainChannel);
  for (const auto& [path, object] : NameEntries())
    EXPECT_EQ(GetBlockObjectByUniqueName(path), object) << path;
}

TEST_F(ObjectRegistryTest, ARootsNewIDMovesItsTreesPathsAsARenamingOfTheWholeTreeWould) {
  TTestNode root(nullptr, 3, kNamed);
  root.SetUniqueNamePrefix(L"Project");
  TTestNode device(&root, 7, kNamed);
  device.SetUniqueNamePrefix(L"Dev");
  TTestNode group(&device, 0);
  TTestNode unit(&group, 12, kNamed);
  unit.SetUniqueNamePrefix(L"Unit");
  TTestNode unnamed(&unit, 0, kNamed);
  unnamed.SetUniqueNamePrefix(L"Chan");
  TTestNode channel(&unit, 4, kNamed);
  channel.SetUniqueNamePrefix(L"Chan");
  // A root whose name begins with this one's, and one that holds paths under the new name, as
  // the project replaced by an open still does until it is freed.
  TTestNode longer(nullptr, 31, kNamed);
  longer.SetUniqueNamePrefix(L"Project");
  TTestNode longerDevice(&longer, 7, kNamed);
  longerDevice.SetUniqueNamePrefix(L"Dev");
  auto replaced = std::make_unique<TTestNode>(nullptr, 2, kNamed);
  replaced->SetUniqueNamePrefix(L"Project");
  auto replacedDevice = std::make_unique<TTestNode>(replaced.get(), 7, kNamed);
  replacedDevice->SetUniqueNamePrefix(L"Dev");
  TTestNode replacedOnly(replaced.get(), 9, kNamed);
  replacedOnly.SetUniqueNamePrefix(L"Dev");
  ASSERT_EQ(GetBlockObjectByUniqueName(L"PROJECT3.DEV7.UNIT12.CHAN4"), &channel);
  ASSERT_EQ(GetBlockObjectByUniqueName(L"PROJECT2.DEV7"), replacedDevice.get());

  EXPECT_TRUE(root.SetID(2, 0));
  const auto moved = NameEntries();
  EXPECT_EQ(root.GetUniqueName(), L"PROJECT2");
  EXPECT_EQ(GetBlockObjectByUniqueName(L"PROJECT2"), &root);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"PROJECT2.DEV7"), &device);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"PROJECT2.DEV7.UNIT12.CHAN4"), &channel);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"PROJECT2.DEV9"), &replacedOnly);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"PROJECT31.DEV7"), &longerDevice);
  for (const wchar_t* gone : {L"PROJECT3", L"PROJECT3.DEV7", L"PROJECT3.DEV7.UNIT12.CHAN4"})
    EXPECT_EQ(GetBlockObjectByUniqueName(gone), nullptr) << std::wstring(gone);
  // The same map as a renaming of every object of the tree gives.
  EXPECT_TRUE(root.SetUniqueName());
  EXPECT_EQ(NameEntries(), moved);

  // The objects that lost their paths leave the moved entries behind when they go, and the
  // moved ones leave no entry when they are renamed or go.
  replacedDevice.reset();
  EXPECT_EQ(GetBlockObjectByUniqueName(L"PROJECT2.DEV7"), &device);
  EXPECT_TRUE(root.SetID(5, 0));
  EXPECT_EQ(GetBlockObjectByUniqueName(L"PROJECT5.DEV7.UNIT12.CHAN4"), &channel);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"PROJECT2.DEV7"), nullptr);
  // Entries under the old name that belong to another tree stay; the name it took stays free.
  EXPECT_EQ(GetBlockObjectByUniqueName(L"PROJECT2.DEV9"), &replacedOnly);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"PROJECT2"), nullptr);
  EXPECT_TRUE(device.SetID(8, 0));
  EXPECT_EQ(GetBlockObjectByUniqueName(L"PROJECT5.DEV8.UNIT12.CHAN4"), &channel);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"PROJECT5.DEV7.UNIT12.CHAN4"), nullptr);
}

TEST_F(ObjectRegistryTest, TheParentContainersElementNameWinsUnlessItIsASharedDefault) {
  // The same letters as a default name, but a text of its own.
  static const wchar_t ownVectorName[] = L"Vector";
  struct Row {
    const wchar_t* elemName;
    const wchar_t* expected;
  } rows[] = {
      {L"Channel", L"CHANNEL5"},      {QRB_ELEMNAME_VECTOR, L"FADER5"},
      {QRB_ELEMNAME_ELEM, L"FADER5"}, {QRB_ELEMNAME_BASEVECTOR, L"FADER5"},
      {ownVectorName, L"VECTOR5"},    {nullptr, L"FADER5"},
  };
  for (const Row& row : rows) {
    TTestVector vector(nullptr, 0, row.elemName);
    TTestNode element(&vector, 5);
    // Elements of a vector take their class name as prefix, whatever is asked.
    element.SetUniqueNamePrefix(L"Ignored");
    EXPECT_EQ(element.GetUniqueNamePrefix(), std::wstring(L"TTestNode"));
    TTestNode plain(nullptr, 5, kNamed);
    plain.SetUniqueNamePrefix(L"Fader");
    plain.SetParent(&vector);
    plain.SetUniqueName();
    EXPECT_EQ(plain.GetUniqueName(), row.expected) << (row.elemName ? row.elemName : L"(none)");
    plain.SetParent(nullptr);
  }
}

TEST_F(ObjectRegistryTest, WithoutAValidIDTheNameIsTheAddressAndIsNotRegistered) {
  TTestNode key(nullptr, 0, kNamed);
  key.SetUniqueNamePrefix(L"Key");
  // Giving a prefix makes the current ID valid; take it away again.
  key.InvalidateID();
  EXPECT_TRUE(IsHex8(key.GetUniqueName())) << key.GetUniqueName();
  EXPECT_EQ(GetBlockObjectByUniqueName(key.GetUniqueName()), nullptr);

  TTestNode led(&key, 2, kNamed);
  led.SetUniqueNamePrefix(L"Led");
  EXPECT_EQ(led.GetUniquePath(), key.GetUniqueName() + L".LED2");
  EXPECT_EQ(GetBlockObjectByUniqueName(led.GetUniquePath()), &led);

  // Without a prefix no name is built at all.
  TTestNode anonymous(nullptr, 4, kNamed);
  EXPECT_FALSE(anonymous.SetUniqueName());
  EXPECT_TRUE(anonymous.GetUniqueName().empty());
}

TEST_F(ObjectRegistryTest, DestroyingAnOlderNamesakeKeepsTheNewerFindable) {
  auto older = std::make_unique<TTestNode>(nullptr, 3, kNamed);
  older->SetUniqueNamePrefix(L"Dev");
  TTestNode newer(nullptr, 3, kNamed);
  newer.SetUniqueNamePrefix(L"Dev");
  EXPECT_EQ(GetBlockObjectByUniqueName(L"DEV3"), &newer);
  EXPECT_FALSE(older->UnRegisterObject());
  older.reset();
  EXPECT_EQ(GetBlockObjectByUniqueName(L"DEV3"), &newer);
  EXPECT_TRUE(newer.UnRegisterObject());
  EXPECT_EQ(GetBlockObjectByUniqueName(L"DEV3"), nullptr);
}

TEST_F(ObjectRegistryTest, AnObjectNamedThroughItsParentLeavesTheMapWhenDestroyed) {
  TTestNode dev(nullptr, 3, kNamed);
  dev.SetUniqueNamePrefix(L"Dev");
  {
    // Takes no part in unique naming itself, but the parent's renaming names it.
    TTestNode unit(&dev, 12);
    unit.SetUniqueNamePrefix(L"Unit");
    dev.SetID(4, 0);
    ASSERT_EQ(GetBlockObjectByUniqueName(L"DEV4.UNIT12"), &unit);
  }
  EXPECT_EQ(GetBlockObjectByUniqueName(L"DEV4.UNIT12"), nullptr);
}

TEST_F(ObjectRegistryTest, UnRegisterAllRemovesTheSubtreeAndUpdateAllBringsItBack) {
  TTestNode dev(nullptr, 3, kNamed);
  dev.SetUniqueNamePrefix(L"Dev");
  TTestNode unit(&dev, 12, kNamed);
  unit.SetUniqueNamePrefix(L"Unit");
  EXPECT_TRUE(dev.UnRegisterAllUniqueNames());
  EXPECT_EQ(GetBlockObjectByUniqueName(L"DEV3"), nullptr);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"DEV3.UNIT12"), nullptr);
  EXPECT_TRUE(dev.UpdateAllUniqueNames());
  EXPECT_EQ(GetBlockObjectByUniqueName(L"DEV3.UNIT12"), &unit);
  EXPECT_TRUE(dev.RegisterObject());
  EXPECT_EQ(GetBlockObjectByUniqueName(L"DEV3"), &dev);
}

TEST_F(ObjectRegistryTest, APathDeeperThanTheNamesHeldInPlaceJoinsEveryLevel) {
  // Thirty named levels: the path of the deepest has every one, root first.
  std::vector<std::unique_ptr<TTestNode>> chain;
  std::wstring expected;
  for (std::uint32_t level = 0; level < 30; ++level) {
    chain.push_back(std::make_unique<TTestNode>(level ? chain.back().get() : nullptr, level, kNamed));
    chain.back()->SetUniqueNamePrefix(L"Lv");
    expected += (level ? L"." : L"") + std::wstring(L"LV") + std::to_wstring(level);
  }
  EXPECT_EQ(chain.back()->GetUniquePath(), expected);
  EXPECT_EQ(GetBlockObjectByUniqueName(expected), chain.back().get());
  {
    // Unnamed levels add neither a name nor a dot.
    TTestNode plain(chain.back().get(), 7);
    TTestNode leaf(&plain, 8, kNamed);
    leaf.SetUniqueNamePrefix(L"Leaf");
    EXPECT_EQ(leaf.GetUniquePath(), expected + L".LEAF8");
  }
  // The deepest goes first, as a tree is taken down.
  while (!chain.empty()) chain.pop_back();
}

TEST_F(ObjectRegistryTest, AnObjectRenamedUnderANewParentLeavesNoEntryAtItsOldPlace) {
  TTestNode dev(nullptr, 3, kNamed);
  dev.SetUniqueNamePrefix(L"Dev");
  TTestNode other(nullptr, 5, kNamed);
  other.SetUniqueNamePrefix(L"Dev");
  TTestNode unit(&dev, 12, kNamed);
  unit.SetUniqueNamePrefix(L"Unit");
  ASSERT_EQ(GetBlockObjectByUniqueName(L"DEV3.UNIT12"), &unit);
  unit.SetParent(&other);
  EXPECT_TRUE(unit.SetUniqueName());
  EXPECT_EQ(GetBlockObjectByUniqueName(L"DEV5.UNIT12"), &unit);
  // The entry it held goes with its new one, not left behind to outlive it.
  EXPECT_EQ(GetBlockObjectByUniqueName(L"DEV3.UNIT12"), nullptr);
  unit.SetParent(&dev);
}

TEST_F(ObjectRegistryTest, ANamesakeThatTookThePathKeepsItWhenTheFormerHolderIsRenamed) {
  TTestNode first(nullptr, 3, kNamed);
  first.SetUniqueNamePrefix(L"Dev");
  TTestNode second(nullptr, 3, kNamed);
  second.SetUniqueNamePrefix(L"Dev");
  ASSERT_EQ(GetBlockObjectByUniqueName(L"DEV3"), &second);
  first.SetID(4, 0);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"DEV3"), &second);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"DEV4"), &first);
  second.SetID(6, 0);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"DEV3"), nullptr);
  EXPECT_EQ(GetBlockObjectByUniqueName(L"DEV6"), &second);
}

TEST(ObjectRegistryLifetime, StartAndEndRunOnceAndCountInstances) {
  DeinitQRBData();  // without a start: nothing happens
  EXPECT_FALSE(IsQRBDataInitialized());
  EXPECT_EQ(IBlockObject::GetInstancesCount(), 0u);
  InitQRBData();
  TBoPtrSet* instances = AllInstances;
  ASSERT_NE(instances, nullptr);
  InitQRBData();
  EXPECT_EQ(AllInstances, instances);
  {
    TTestNode a(nullptr, 1), b(&a, 2);
    EXPECT_EQ(IBlockObject::GetInstancesCount(), 2u);
  }
  EXPECT_EQ(IBlockObject::GetInstancesCount(), 0u);
  DeinitQRBData();
  EXPECT_EQ(AllInstances, nullptr);
  EXPECT_EQ(IBlockObject::GetInstancesCount(), 0u);
}

TEST(ObjectRegistryLifetime, DeinitReportsEveryObjectNeverFreed) {
  QrbTest::LogCapture log;
  InitQRBData();
  auto leakedRoot = std::make_unique<TTestNode>(nullptr, 1);
  auto leakedVector = std::make_unique<TTestVector>(leakedRoot.get(), 2, L"Channel");
  { TTestNode freed(nullptr, 3); }
  DeinitQRBData();
  log.Stop();

  std::wstring report;
  for (const auto& text : log.Texts())
    if (text.find(L"DeinitQRBData") != std::wstring::npos) report = text;
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(
      report.rfind(
          L"!!!!!!! DeinitQRBData -> Found registered TBlockObject instances, count(2) !!!!\n", 0),
      0u)
      << report;
  EXPECT_NE(report.find(L"not freed (Type: TTestNode)."), std::wstring::npos) << report;
  EXPECT_NE(report.find(L"not freed (Type: TTestVector)."), std::wstring::npos) << report;
  EXPECT_EQ(std::count(report.begin(), report.end(), L'\n'), 3);

  // Objects outliving the framework can still be destroyed.
  leakedVector.reset();
  leakedRoot.reset();
}

TEST(ObjectRegistryLifetime, NoReportWhenEverythingWasFreed) {
  QrbTest::LogCapture log;
  InitQRBData();
  { TTestNode node(nullptr, 1); }
  DeinitQRBData();
  log.Stop();
  for (const auto& text : log.Texts())
    EXPECT_EQ(text.find(L"DeinitQRBData"), std::wstring::npos) << text;
}

TEST(ObjectRegistryLifetime, StartRegistersTheBuiltInClassesThatExist) {
  InitQRBData();
  TQRBClassBroker* broker = FindQRBClassBroker();
  ASSERT_NE(broker, nullptr);
  for (const TQRBClassID* id :
       {&ClassID_TQRBEditObjectDummy, &ClassID_TBVarString2, &ClassID_TBlockMsg,
        &ClassID_THexUintIDs, &ClassID_TBlockStream, &ClassID_TUID, &ClassID_TUIDAuto,
        &ClassID_TItemIDProvider, &ClassID_TPassword, &ClassID_TQRBResultInfo, &ClassID_TObjectTag,
        &ClassID_TObjectGroup}) {
    EXPECT_TRUE(broker->IsRegistered(id)) << std::string(Platform::ToUtf8(id->ToString()));
  }
  DeinitQRBData();
}

// The live-instance set stays exact through long runs of insertions and removals in every
// order, with addresses packed closely (one heap) and spread widely (several heaps).
TEST(ObjectRegistryInstanceSet, MembershipStaysExactThroughInsertionsAndRemovals) {
  TBoPtrSet set;
  std::vector<IBlockObject*> all;
  for (std::uintptr_t base : {std::uintptr_t{0x10000}, std::uintptr_t{0x7f0000000000}})
    for (std::uintptr_t i = 0; i < 20000; ++i)
      all.push_back(reinterpret_cast<IBlockObject*>(base + i * 16));
  for (IBlockObject* p : all) ASSERT_TRUE(set.insert(p));
  EXPECT_FALSE(set.insert(all[5]));
  EXPECT_EQ(set.size(), all.size());
  // Every third goes, then every third of the rest comes back and goes again.
  std::vector<IBlockObject*> kept;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i % 3 == 0) {
      EXPECT_EQ(set.erase(all[i]), 1u);
    } else {
      kept.push_back(all[i]);
    }
  }
  EXPECT_EQ(set.erase(all[0]), 0u);
  for (std::size_t i = 0; i < all.size(); i += 9) {
    EXPECT_TRUE(set.insert(all[i]));
    EXPECT_EQ(set.erase(all[i]), 1u);
  }
  for (std::size_t i = 0; i < all.size(); ++i)
    ASSERT_EQ(set.count(all[i]), i % 3 == 0 ? 0u : 1u) << i;
  const std::vector<IBlockObject*> sorted = set.Sorted();
  std::sort(kept.begin(), kept.end(), std::less<IBlockObject*>());
  EXPECT_EQ(sorted, kept);
  for (IBlockObject* p : kept) set.erase(p);
  EXPECT_TRUE(set.empty());
}

// The same for blocks of the block objects' pool, which the set marks per chunk: members spread
// over several chunks and visited alternately from both ends, so that consecutive look-ups fall
// in different chunks; the count is taken from the marks.
TEST(ObjectRegistryInstanceSet, PoolBlocksOverSeveralChunksAreCountedAndFoundExactly) {
  constexpr std::size_t kSize = 64;
  // More than three chunks' worth.
  const std::size_t n = 3 * kPoolChunkBytes / kSize + 1000;
  std::vector<IBlockObject*> all;
  for (std::size_t i = 0; i < n; ++i)
    all.push_back(static_cast<IBlockObject*>(AllocateBlockObject(kSize)));
  std::vector<IBlockObject*> order;
  for (std::size_t i = 0, j = n - 1; i <= j && j < n; ++i, --j) {
    order.push_back(all[i]);
    if (j != i) order.push_back(all[j]);
  }
  {
    TBoPtrSet set;
    for (IBlockObject* p : order) ASSERT_TRUE(set.insert(p));
    EXPECT_FALSE(set.insert(order[1]));
    EXPECT_EQ(set.size(), n);
    std::vector<IBlockObject*> kept;
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (i % 3 == 0) {
        EXPECT_EQ(set.erase(order[i]), 1u);
      } else {
        kept.push_back(order[i]);
      }
    }
    EXPECT_EQ(set.erase(order[0]), 0u);
    EXPECT_EQ(set.size(), kept.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      ASSERT_EQ(set.count(order[i]), i % 3 == 0 ? 0u : 1u) << i;
      // A pointer into a member is no member.
      auto* inside = reinterpret_cast<IBlockObject*>(reinterpret_cast<char*>(order[i]) + 8);
      ASSERT_EQ(set.count(inside), 0u) << i;
    }
    std::sort(kept.begin(), kept.end(), std::less<IBlockObject*>());
    EXPECT_EQ(set.Sorted(), kept);
    for (IBlockObject* p : kept) set.erase(p);
    EXPECT_TRUE(set.empty());
  }
  for (IBlockObject* p : all) FreeBlockObject(p, kSize);
}

}  // namespace
