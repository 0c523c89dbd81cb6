// XML-defined data classes: the XMLCLASS, SUBBLOCK and PROPERTY handlers over a fixture, the
// stored form through a database file, the run-time definition, and an object built from it.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Store/XMLClass.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "HWDB/XMLParser/XMLClassTestSupport.h"
#include "QRBData/CharFilter.h"
#include "QRBData/XMLClassDef.h"
#include "support/XMLDefinedTestModel.h"

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;

namespace {

// Imports XML class definitions and checks them at each stage: the stored tree and the import
// messages, the run-time definition, a file written and loaded again, and a live object that
// follows the definition. The look-ups go down the tree from class to group to property and give
// null when the object found is of another type. The import has to come first, since it fills both
// the stored tree and the run-time buffer. Tests share no database, so each one imports what it
// needs.
TXMLClass* StoredClass(ScopedHWDB& db, const std::wstring& name) {
  return dynamic_cast<TXMLClass*>(db->GetXMLClass(name));
}

// Takes the group's ID and not its place in the list: in the fixture, group 2 is the second entry
// and group 3 the last.
TXMLPropertyGroup* StoredGroup(TXMLClass& cls, std::uint32_t id) {
  return dynamic_cast<TXMLPropertyGroup*>(cls.GetGroups().GetInfoByID(id));
}

// Takes the place in the list and not the property's ID. Trim, for example, is at index 5 but has
// the ID 9.
TXMLProperty* StoredProperty(TXMLPropertyGroup& group, std::uint32_t index) {
  return dynamic_cast<TXMLProperty*>(group.GetProperties().GetInfoAt(index));
}

// Every stored value of the class and everything below it, in list order.
void DumpStored(IHWInfo* info, std::wstring& out) {
  // A null object adds no text, so a failed look-up leaves the dump empty. The caller has to check
  // for that, or two failed look-ups would compare as equal.
  if (!info) return;
  // The ID is written with the values, so a renumbered object shows up as a difference.
  out += std::to_wstring(info->GetBlockObject()->GetID()) + L":" +
         info->GetPropertyManager()->GetDumpText() + L"\n";
  // Goes depth first, a class's groups before its frames. The order is part of the text, so a
  // moved entry counts as a change as well.
  if (auto* cls = dynamic_cast<TXMLClass*>(info)) {
    for (std::uint32_t i = 0; i < cls->GetGroups().Size(); ++i)
      DumpStored(cls->GetGroups().GetInfoAt(i), out);
    for (std::uint32_t i = 0; i < cls->GetGUIFrames().Size(); ++i)
      DumpStored(cls->GetGUIFrames().GetInfoAt(i), out);
  } else if (auto* group = dynamic_cast<TXMLPropertyGroup*>(info)) {
    for (std::uint32_t i = 0; i < group->GetProperties().Size(); ++i)
      DumpStored(group->GetProperties().GetInfoAt(i), out);
  } else if (auto* frame = dynamic_cast<TXMLGUIFrameDef*>(info)) {
    for (std::uint32_t i = 0; i < frame->GetControls().Size(); ++i)
      DumpStored(frame->GetControls().GetInfoAt(i), out);
  }
}

// Initial values are plain numbers in these fixtures.
class NumberEvaluator : public Bo_ns::IQRBExpressionEvaluator {
 public:
  // Puts itself in place as the evaluator and remembers the one before, which the destructor puts
  // back. Nested instances therefore have to end in reverse order.
  NumberEvaluator() : previous_(Bo_ns::SetExpressionEvaluator(this)) {}
  ~NumberEvaluator() { Bo_ns::SetExpressionEvaluator(previous_); }
  bool EvaluateInt(const std::wstring& expression, Bo_ns::IBlockObject*,
                   std::int32_t& result) override {
    wchar_t* end = nullptr;
    result = static_cast<std::int32_t>(std::wcstol(expression.c_str(), &end, 0));
    // The whole text must be a number: 12a stops at the a and fails, and an empty text fails
    // because nothing was read. Base 0 also accepts 0x and octal forms. The result is written even
    // when this returns false.
    return end && *end == 0 && end != expression.c_str();
  }

 private:
  // Not owned, only kept to be put back.
  Bo_ns::IQRBExpressionEvaluator* previous_;
};

}  // namespace

TEST(XMLClass, ImportReportsEveryRefusedGroupAndFaultyPropertyButGoesOn) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportXMLClassFixture(db));
  const auto lines = QrbTest::ImportMessages(*db);
  const struct {
    const wchar_t* text;
    // The exact number of message lines that must contain the text. The 0 for Gain shows that a
    // correct use of a storage property is not reported.
    std::size_t count;
  } reports[] = {
      {L"XML Class Def Property Group: ID is out of range (256)", 1},
      {L"XML Class Def Property Group: XML attribute 'ID' : value is not unique", 1},
      {L"XML Class Def Property Group: XML attribute 'ID' is mandatory", 1},
      {L"XML class Def property name 'Bad-Name' is invalid.", 1},
      {L"XML Class Def Property 'name' is mandantory!", 1},
      {L"XML Class Def Property Lonely: 'offset' and/or 'size' is specified but no foreign "
       L"storage property was given!",
       1},
      {L"XML Class Def Property Odd: 'offset' and 'size' (in number of bits) must be specified if "
       L"'storage' is given",
       1},
      {L"XML Definition of class <MIXER.STRIP> does already exists!", 1},
      {L"XML Class Def Property Gain", 0},
  };
  for (const auto& r : reports)
    EXPECT_EQ(QrbTest::CountLinesWith(lines, r.text), r.count) << r.text;

  // The look-up accepts a leading $ and any case, though the class is stored as MIXER.STRIP.
  TXMLClass* cls = StoredClass(db, L"$mixer.strip");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->GetBlockObject()->GetID(), HWNameID(L"MIXER.STRIP"));
  EXPECT_EQ(cls->GetPropertyText(L"ClassName", nullptr, L""), L"MIXER.STRIP");
  EXPECT_EQ(cls->GetPropertyText(L"Description", nullptr, L""), L"Channel strip");
  EXPECT_EQ(cls->GetPropertyUInt32(L"BlockFilterFlags"), 33u);
  EXPECT_EQ(cls->GetPropertyText(L"Searchable", nullptr, L""), L"Gain,Trim");
  EXPECT_EQ(db->GetXMLClass(L"no.such.class"), nullptr);

  // the second definition of the class added its group to the first
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < cls->GetGroups().Size(); ++i)
    ids.push_back(cls->GetGroups().GetInfoAt(i)->GetBlockObject()->GetID());
  // The groups stay in the order they were defined, which is why 3 comes after 255. 255 is the
  // highest ID seen here, and 256 is reported as out of range.
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{0, 2, 7, 255, 3}));
  EXPECT_EQ(StoredGroup(*cls, 2)->GetPropertyText(L"Name", nullptr, L""), L"DETAIL");
  TXMLPropertyGroup* list = StoredGroup(*cls, 7);
  EXPECT_EQ(list->GetPropertyText(L"Name", nullptr, L""), L"PROPGROUP_7");
  EXPECT_EQ(list->GetPropertyText(L"ElemClass", nullptr, L""), L"STRIP.ELEM");
  EXPECT_EQ(list->GetPropertyText(L"ElemName", nullptr, L""), L"E");
  EXPECT_EQ(list->GetPropertyUInt32(L"Options"), 0x2u);
}

TEST(XMLClass, PropertiesGetIDsFlagsAndUniqueIDsAsTheImportDerivesThem) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportXMLClassFixture(db));
  TXMLPropertyGroup* group = StoredGroup(*StoredClass(db, L"MIXER.STRIP"), 2);
  ASSERT_NE(group, nullptr);
  const struct {
    const wchar_t* name;  // as stored: faulty ones keep no name
    std::uint32_t id;
    // The full stored value. Odd keeps 0x12345 here, while the run-time definition holds fewer
    // bits.
    std::uint32_t flags;
  } cases[] = {
      {L"Early", 0, 0},   // refers to a property defined after it
      {L"Later", 1, 0},   // so nothing marks this one
      {L"Word", 2, 0x3},  // a condition source and the storage of Gain
      {L"Polarity", 3, 0}, {L"Gain", 4, 0},      {L"Trim", 9, 0x10},  // an event expression
      {L"", 6, 0},                                                    // invalid name
      {L"Lonely", 7, 0},   {L"Odd", 8, 0x12345}, {L"Slash_$1", 9, 0}, {L"", 10, 0},  // no name
  };
  // Faulty properties stay in the list and keep their place, so the indexes below hold for good
  // and bad entries alike.
  ASSERT_EQ(group->GetProperties().Size(), std::size(cases));
  for (std::uint32_t i = 0; i < std::size(cases); ++i) {
    TXMLProperty* p = StoredProperty(*group, i);
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(p->GetPropertyText(L"Name", nullptr, L""), cases[i].name);
    // The IDs match the position in the list except for Trim, which has 9 at index 5; the next one
    // goes on with 6. Slash_$1 at index 9 has 9 again, so an ID need not be unique within its
    // group.
    EXPECT_EQ(p->GetID(), cases[i].id);
    EXPECT_EQ(p->GetPropertyUInt32(L"Flags"), cases[i].flags);
  }
  TXMLProperty* polarity = StoredProperty(*group, 3);
  EXPECT_EQ(polarity->GetPropertyText(L"Condition", nullptr, L""), L"$WORD = 1");
  TXMLProperty* gain = StoredProperty(*group, 4);
  EXPECT_EQ(gain->GetPropertyText(L"Storage", nullptr, L""), L"WORD");
  EXPECT_EQ(gain->GetPropertyUInt32(L"Offset"), 4u);
  EXPECT_EQ(gain->GetPropertyUInt32(L"Size"), 2u);
  // Group 2, property 4, the type and the name are joined to 0002_0004_BYTE_GAIN, and the checksum
  // of that text is the ID. Moving a property to another group, renumbering it, renaming it or
  // changing its type therefore changes its unique ID.
  EXPECT_EQ(gain->GetPropertyUInt32(L"UniqueID"), HWTextCRC(L"0002_0004_BYTE_GAIN"));
  EXPECT_EQ(StoredProperty(*group, 5)->GetPropertyText(L"AfterInit", nullptr, L""), L"1");

  // the unique ID ignores case
  EXPECT_EQ(MakePropertyUniqueID(1, 2, L"uint8", L"Gain"), HWTextCRC(L"0001_0002_UINT8_GAIN"));
  EXPECT_EQ(MakePropertyUniqueID(1, 2, L"UINT8", L"gAIN"),
            MakePropertyUniqueID(1, 2, L"uint8", L"Gain"));

  // the name filter: letters, digits, '_' and '$'; the empty name passes
  for (const auto& [name, valid] : std::initializer_list<std::pair<const wchar_t*, bool>>{
           {L"Gain_2$", true}, {L"", true}, {L"Bad-Name", false}, {L"a b", false}})
    EXPECT_EQ(CharFilterXMLPropertyName.IsValidText(name, 1), valid) << name;
}

// Both groups hold a property of the same name with different types, so the type tells which one
// was found. BYTE belongs to group 4, which comes first in the document despite its higher ID.
TEST(XMLClass, FindPropertyIgnoresCaseAndTakesTheFirstInGroupOrder) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportXMLClassFixture(
      db,
      "<HARDWARE><INFO Version=\"5\"/><XMLCLASS classname=\"c\">"
      "<SUBBLOCK ID=\"4\"><PROPERTY name=\"GaIn\" type=\"BYTE\"/></SUBBLOCK>"
      "<SUBBLOCK ID=\"1\"><PROPERTY name=\"gain\" type=\"WORD\"/></SUBBLOCK>"
      "</XMLCLASS></HARDWARE>"));
  TXMLClass* cls = StoredClass(db, L"C");
  Bo_ns::IQRBPropertyManager* found = cls->FindProperty(L"GAIN");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetPropertyText(L"DataType", nullptr, L""), L"BYTE");
  EXPECT_EQ(cls->FindProperty(L"missing"), nullptr);
}

// An element in the wrong place makes the import fail, whereas the faulty values in the first test
// are only reported. Each body gets its own database, so one failed import cannot affect the next.
TEST(XMLClass, MisplacedElementsEndTheImport) {
  for (const char* body : {"<SUBBLOCK ID=\"1\"/>", "<GUIFRAME name=\"x\"/>", "<EDITOR/>",
                           "<XMLCLASS classname=\"a\"><XMLCLASS classname=\"b\"/></XMLCLASS>",
                           "<XMLCLASS classname=\"a\"><PROPERTY name=\"p\"/></XMLCLASS>"}) {
    SCOPED_TRACE(body);
    ScopedHWDB db;
    EXPECT_FALSE(QrbTest::ImportXMLClassFixture(
        db, std::string("<HARDWARE><INFO Version=\"5\"/>") + body + "</HARDWARE>"));
  }
  ScopedHWDB db;
  // A class without a name is the milder case: the import succeeds and logs a single message.
  ASSERT_TRUE(
      QrbTest::ImportXMLClassFixture(db, "<HARDWARE><INFO Version=\"5\"/><XMLCLASS/></HARDWARE>"));
  EXPECT_EQ(QrbTest::CountLinesWith(QrbTest::ImportMessages(*db),
                                    L"XML CLass definition requires 'classname' attribute"),
            1u);
}

TEST(XMLClass, RunTimeDefinitionFollowsTheImportedClass) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportXMLClassFixture(db));
  Bo_ns::TGlobalDefBuffer* buffer = db->GetXMLDefBuffer();
  ASSERT_NE(buffer, nullptr);
  // a second run rebuilds in place
  db->GetXMLClass(L"MIXER.STRIP")->CacheClassDef();
  // The reference is taken after the rebuild, so it cannot point to something the rebuild
  // replaced.
  const Bo_ns::TXMLClassDef& def = buffer->at(L"MIXER.STRIP");
  EXPECT_EQ(def.blockFilterFlags, 33u);
  EXPECT_EQ(def.searchable, L"GAIN,TRIM");
  std::vector<std::uint32_t> ids;
  for (const auto& [id, group] : def.groups) ids.push_back(id);
  // Five IDs after two runs show that a rebuild replaces the groups and does not add them a second
  // time.
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{0, 2, 7, 255, 3}));
  const Bo_ns::TXMLPropGroup* detail = def.FindGroup(2);
  // All eleven stored properties are present, the faulty ones too, so the indexes of the stored
  // list apply here: 4 is Gain, 5 is Trim, 8 is Odd.
  ASSERT_EQ(detail->properties.size(), 11u);
  const Bo_ns::TXMLPropDef* gain = detail->properties[4];
  EXPECT_EQ(gain->name, L"GAIN");
  EXPECT_FALSE(gain->ownStorage);
  EXPECT_EQ(gain->offset, 4u);
  EXPECT_EQ(gain->size, 2u);
  EXPECT_NE(gain->dataType, nullptr);
  const Bo_ns::TXMLPropDef* trim = detail->properties[5];
  EXPECT_TRUE(trim->hasEvents);
  EXPECT_TRUE(trim->ownStorage);
  const Bo_ns::TXMLPropDef* odd = detail->properties[8];
  // The stored 0x12345 is cut to its low 16 bits.
  EXPECT_EQ(odd->flags, 0x2345);
  // A property can be in the definition without a data type, so code that uses this pointer must
  // allow for null.
  EXPECT_EQ(odd->dataType, nullptr);
  EXPECT_TRUE(def.FindGroup(7)->IsElementGroup());
}

TEST(XMLClass, StoredClassesComeBackFromADatabaseFileAndOldKeyClassesArePatched) {
  QrbTest::TempFolder folder;
  const std::filesystem::path file = folder.Path() / "classes.qhi";
  std::wstring before;
  {
    // This database ends with the block, so what is compared later can only come from the file.
    ScopedHWDB db;
    ASSERT_TRUE(QrbTest::ImportXMLClassFixture(db));
    DumpStored(db->GetXMLClass(L"MIXER.STRIP")
                   ? dynamic_cast<IHWInfo*>(StoredClass(db, L"MIXER.STRIP"))
                   : nullptr,
               before);
    TXMLClass* file_item = StoredClass(db, L"FILEITEM_TYPE.AUDIO");
    // The flag is still 0 after the import. It becomes 0x1 only in the loaded copy below, so the
    // patch belongs to loading.
    EXPECT_EQ(file_item->FindProperty(L"FileType")->GetPropertyUInt32(L"Flags"), 0u);
    ASSERT_TRUE(db->WriteHWDB(file.wstring(), true));
  }
  ScopedHWDB fresh;
  std::vector<std::wstring> log;
  bool loaded = false;
  // The load runs inside the capture because the message about the patched flag is written while
  // it goes on.
  log = QrbTest::CaptureLog([&] { loaded = fresh->LoadExternal(file.wstring()); });
  ASSERT_TRUE(loaded);
  std::wstring after;
  DumpStored(StoredClass(fresh, L"MIXER.STRIP"), after);
  EXPECT_FALSE(before.empty());
  // Equal dumps mean that IDs, values and order all survived the trip through the file.
  EXPECT_EQ(after, before);
  TXMLClass* file_item = StoredClass(fresh, L"FILEITEM_TYPE.AUDIO");
  ASSERT_NE(file_item, nullptr);
  EXPECT_EQ(file_item->FindProperty(L"FileType")->GetPropertyUInt32(L"Flags"), 0x1u);
  EXPECT_TRUE(
      QrbTest::AnyContains(log, L"Patched HWDB XMLClass FILEITEM_TYPE.AUDIO.FileType flag"));
  // the loaded data set has its run-time definitions too
  ASSERT_NE(fresh->GetXMLDefBuffer(), nullptr);
  // Nobody asked for the definitions here: loading built them, with all five groups.
  EXPECT_EQ(fresh->GetXMLDefBuffer()->at(L"MIXER.STRIP").groups.size(), 5u);
}

TEST(XMLClass, DefinitionDrivesTheXMLDefinedPropertiesOfAnObject) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportXMLClassFixture(
      db,
      "<HARDWARE><INFO Version=\"5\"/><XMLCLASS classname=\"Strip\">"
      "<SUBBLOCK ID=\"0\"><PROPERTY name=\"Mode\" type=\"BYTE\"/></SUBBLOCK>"
      "<SUBBLOCK ID=\"2\"><PROPERTY ID=\"20\" name=\"Word\" type=\"WORD\" Value=\"0\"/>"
      "<PROPERTY ID=\"21\" name=\"Pan\" type=\"BYTE\" Condition=\"word=1\"/>"
      "<PROPERTY ID=\"22\" name=\"Gain\" type=\"BYTE\" storage=\"Word\" offset=\"4\" "
      "size=\"2\"/></SUBBLOCK></XMLCLASS></HARDWARE>"));
  // Has to be in place before InitXMLProperties, where Word's initial value 0 is evaluated.
  NumberEvaluator numbers;
  QrbTest::FakeDefinitionProvider provider;
  // Moves the definition out of the database's buffer, so the entry left there must not be used
  // any more. The provider is declared before the owner and so outlives it.
  provider.buffer[L"STRIP"] = std::move(db->GetXMLDefBuffer()->at(L"STRIP"));
  QrbTest::XMLOwner owner(&provider);
  EXPECT_EQ(owner.SetClassDefName(L"strip"), 1);
  owner.InitXMLProperties(false);
  EXPECT_TRUE(owner.Has(L"MODE"));
  EXPECT_TRUE(owner.Has(L"WORD"));
  EXPECT_TRUE(owner.Has(L"GAIN"));
  // Pan requires word=1, and Word starts at 0, so the property is not there at all instead of
  // being there with a default value.
  EXPECT_FALSE(owner.Has(L"PAN"));
  EXPECT_EQ(owner.Value(L"WORD"), 0u);
  // the bit field lives in bits 4 and 5 of its storage
  owner.SetPropertyUInt8(L"GAIN", 3);
  // Offset 4 and size 2 place the value 3 at 3 << 4, which is 0x30.
  EXPECT_EQ(owner.Value(L"WORD"), 0x30u);
  // Word is a condition source: making the condition hold brings Pan in
  owner.SetPropertyUInt16(L"WORD", 1);
  EXPECT_TRUE(owner.Has(L"PAN"));
  EXPECT_EQ(owner.GetProperty(L"PAN", false)->GetGroup(), 2);
  // The tag is the unique ID from group 2 and property 21. The spelling Pan gives the same number
  // as PAN, since case does not count.
  EXPECT_EQ(owner.GetProperty(L"PAN", false)->GetTag(),
            MakePropertyUniqueID(2, 21, L"BYTE", L"Pan"));
}
