// The run-time definition of an XML class, built from the stored class, groups and properties.
// Stand-in classes with the stored properties take the place of the XML class objects.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/XMLClassDef.h"

using namespace Hwinfo_ns;

namespace {

// Stores a class with groups and properties, has the data set build its run-time definition, and
// checks what became of each stored value. The objects nest: a class holds a list of groups, and a
// group a list of properties. The lists create their entries through the class broker, so the
// factories must be registered before the first insertion. Values are written by property name and
// reach the definition when DoCacheXMLClassDefs runs.
constexpr Bo_ns::TQRBClassID kGroupID =
    Bo_ns::MakeClassID(0x11111111, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8});
// Must differ from kGroupID, since the broker picks the factory by this ID.
constexpr Bo_ns::TQRBClassID kPropertyID =
    Bo_ns::MakeClassID(0x22222222, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8});

// Adds stored read-write properties, the first list as strings and the second as unsigned 32-bit
// numbers. A name has to be in the list that fits the setter used on it later.
void AddTexts(THWInfo& object, std::initializer_list<const wchar_t*> texts,
              std::initializer_list<const wchar_t*> numbers) {
  for (const wchar_t* name : texts) {
    Bo_ns::TQRBPropertyInfoTypesEx d(name, &Bo_ns::ttypString32767, &Bo_ns::tstorValue,
                                     &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
    object.AddProperty(d, Bo_ns::PROP_GROUP_FIXED_NAME);
  }
  for (const wchar_t* name : numbers) {
    Bo_ns::TQRBPropertyInfoTypesEx d(name, &Bo_ns::ttypUInt32, &Bo_ns::tstorValue,
                                     &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
    object.AddProperty(d, Bo_ns::PROP_GROUP_FIXED_NAME);
  }
}

class FakeProperty : public THWInfo {
 public:
  explicit FakeProperty(Bo_ns::IBlockObject* parent) : THWInfo(parent, 0) {
    AddTexts(*this,
             {L"NAME", L"CONDITION", L"STORAGE", L"AFTERINIT", L"BEFORECHANGE", L"AFTERCHANGE",
              L"DATATYPE"},
             {L"UNIQUEID", L"FLAGS", L"INDEX", L"OFFSET", L"SIZE"});
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::FakeProperty"; }
};

class FakeGroup : public THWInfo {
 public:
  explicit FakeGroup(Bo_ns::IBlockObject* parent)
      : THWInfo(parent, 0), Properties(&kPropertyID, this, 2, L"XMLProperties") {
    // These names have to exist before the test sets OPTIONS and ELEMCLASS on a new group.
    AddTexts(*this, {L"NAME", L"ELEMCLASS", L"ELEMNAME"}, {L"OPTIONS"});
  }
  // Runs before the member Properties is destroyed, so the list is emptied while the group is
  // still whole, and without sending notices.
  ~FakeGroup() override { Properties.ClearWithoutNotify(); }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::FakeGroup"; }
  THWDBObjectVector Properties;
};

class FakeClass : public THWInfo {
 public:
  explicit FakeClass(Bo_ns::IBlockObject* parent)
      : THWInfo(parent, 0), Groups(&kGroupID, this, 2, L"XMLPropGroup") {
    AddTexts(*this, {L"CLASSNAME", L"SEARCHABLE"}, {L"BLOCKFILTERFLAGS"});
  }
  // Empties the groups before the member list is destroyed, as FakeGroup does with its properties.
  ~FakeClass() override { Groups.ClearWithoutNotify(); }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::FakeClass"; }
  THWDBObjectVector Groups;
};

// One factory template serves all three classes. The class info argument is not used, and the new
// object gets the parent it was asked for.
template <class T>
Bo_ns::IQRBClass* Make(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new T(parent);
}

}  // namespace

TEST(XMLClassCache, TheDefinitionFollowsTheStoredClass) {
  QrbTest::ScopedHWDB db;
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  // The ID must be given up first, so that the data set's own class list creates FakeClass objects
  // from here on.
  broker->Unregister(&ClassID_TXMLClass);
  broker->Register(&ClassID_TXMLClass, &Make<FakeClass>, "QrbTest::FakeClass");
  broker->Register(&kGroupID, &Make<FakeGroup>, "QrbTest::FakeGroup");
  broker->Register(&kPropertyID, &Make<FakeProperty>, "QrbTest::FakeProperty");
  THWInfoRoot* root = QrbTest::AddDataSet(*db, 5, L"x");
  auto* cls = dynamic_cast<FakeClass*>(root->GetXMLClasses().InsertNewInfo(-1));
  ASSERT_NE(cls, nullptr);
  cls->SetPropertyText(L"CLASSNAME", L"Fader");
  cls->SetPropertyText(L"SEARCHABLE", L"name,label");
  cls->SetPropertyUInt32(L"BLOCKFILTERFLAGS", 0x12);
  // Inserting 3 before 1 shows that the definition keeps the order of insertion and does not sort
  // by ID.
  for (std::uint32_t id : {3u, 1u}) {
    auto* group = dynamic_cast<FakeGroup*>(cls->Groups.InsertNewInfo(-1));
    group->SetID(id, 0);
    group->SetPropertyUInt32(L"OPTIONS", 2);
    group->SetPropertyText(L"ELEMCLASS", L"Strip");
    auto* property = dynamic_cast<FakeProperty*>(group->Properties.InsertNewInfo(-1));
    property->SetPropertyText(L"NAME", L"gain");
    property->SetPropertyText(L"CONDITION", L"$mode eq 1");
    property->SetPropertyUInt32(L"FLAGS", 0x12345);
    property->SetPropertyUInt32(L"OFFSET", 4);
    property->SetPropertyUInt32(L"SIZE", 8);
    property->SetPropertyUInt32(L"UNIQUEID", 77);
    // Both properties get offset 4 and size 8, so any difference in the outcome comes from this
    // storage name alone.
    if (id == 1) property->SetPropertyText(L"STORAGE", L"word");
  }
  root->DoCacheXMLClassDefs();
  root->DoCacheXMLClassDefs();  // a second run rebuilds the entry in place
  Bo_ns::TGlobalDefBuffer& buffer = *root->GetXMLDefBuffer();
  ASSERT_EQ(buffer.size(), 1u);
  // The class was stored as Fader, but the key is in capitals.
  const Bo_ns::TXMLClassDef& def = buffer.at(L"FADER");
  EXPECT_EQ(def.blockFilterFlags, 0x12u);
  EXPECT_EQ(def.searchable, L"NAME,LABEL");
  ASSERT_EQ(def.groups.size(), 2u);
  EXPECT_EQ(def.groups[0].first, 3u);
  EXPECT_EQ(def.groups[1].first, 1u);
  const Bo_ns::TXMLPropDef* own = def.groups[0].second->properties.at(0);
  EXPECT_EQ(own->name, L"GAIN");
  EXPECT_EQ(own->condition, L"$MODE EQ 1");
  // Only the low 16 bits of the stored 0x12345 arrive.
  EXPECT_EQ(own->flags, 0x2345);
  EXPECT_EQ(own->uniqueID, 77u);
  EXPECT_TRUE(own->ownStorage);
  // With no storage property named, the stored offset 4 and size 8 are dropped and read as 0.
  EXPECT_EQ(own->offset, 0u);
  EXPECT_EQ(own->size, 0u);
  const Bo_ns::TXMLPropDef* bits = def.groups[1].second->properties.at(0);
  EXPECT_FALSE(bits->ownStorage);
  EXPECT_EQ(bits->storage, L"WORD");
  EXPECT_EQ(bits->offset, 4u);
  EXPECT_EQ(bits->size, 8u);
  // The two properties differ in storage, offset and size, so these do not count in the comparison
  // of layouts.
  EXPECT_TRUE(def.groups[0].second->IsSameGroupLayout(*def.groups[1].second));
  // The database hands the active data set's buffer to the object model.
  db->SelectDataSet(5);
  EXPECT_EQ(db->GetXMLDefBuffer(), &buffer);
  root->GetXMLClasses().ClearWithoutNotify();
}
