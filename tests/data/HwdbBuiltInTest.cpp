// The built-in database: the sample, imported by the build and carried in the program. A
// program started without an external database has it active; importing the sources again
// reports nothing and writes exactly the carried image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWDBFiles.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/XMLClass.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "HwdbTree.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/AnalyseFilter.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/XMLFilter.h"
#include "QRBData/XMLClassDef.h"
#include "services/QRBParser.h"

namespace {

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;
namespace fs = std::filesystem;

THWDBSources ProgramSources() {
  THWDBSources sources = 0;
  // The order in which the main window switches them on.
  for (int member : {3, 1, 2}) SetHWDBSource(sources, member, true);
  return sources;
}

std::vector<std::uint8_t> BuiltInImage() {
  const THWDBImage image = GetCompiledInImage();
  return std::vector<std::uint8_t>(image.data, image.data + image.size);
}

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::wstring> Messages(THWInfoDBImpl& db) {
  Bo_ns::TObjectsList list;
  db.GetMessages(list);
  return QrbTest::Captions(list);
}

// The sample's sources imported as the build imports them: the data folder's "xml" is the
// source folder, and the clock stands at the moment the carried image was written.
class ImportedSample {
 public:
  ImportedSample() {
    const std::vector<std::uint8_t> image = BuiltInImage();
    if (image.size() >= 12) SetHWDBFixedTime(BigEndian32(image, 8));
    fs::create_directory_symlink(QRB_HWDB_DIR, db_.Folder() / "xml");
    imported_ = db_->InitXML();
    messages_ = Messages(*db_);
  }
  ~ImportedSample() { SetHWDBFixedTime(0); }

  bool Imported() const { return imported_; }
  const std::vector<std::wstring>& ImportMessages() const { return messages_; }
  THWInfoDBImpl& DB() { return *db_; }
  const fs::path& Folder() const { return db_.Folder(); }

 private:
  ScopedHWDB db_;
  bool imported_ = false;
  std::vector<std::wstring> messages_;
};

// One listed entry's interface, or null.
template <typename T>
T* Entry(Bo_ns::TObjectsList& list, std::uint32_t index) {
  return dynamic_cast<T*>(list.GetItem(index).GetHWInfo());
}

TEST(HwdbBuiltIn, AProgramWithoutExternalDatabaseStartsWithTheSample) {
  ASSERT_GT(GetCompiledInImage().size, 32u);
  ScopedHWDB db(ProgramSources());
  ASSERT_NE(db.Get(), nullptr);
  EXPECT_EQ(db->CountDataSets(HWDB_SOURCE_INTERNAL), 1u);
  IHWInfoRoot* root = db->GetDSRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetRootInfo().Version, 0x09010001u);
  EXPECT_EQ(root->GetRootInfo().Comment, L"ORX sample database");

  Bo_ns::TObjectsList parts;
  ASSERT_EQ(db->ListParts(parts), static_cast<std::int32_t>(hwdb_test::Sample().Parts().size()));
  std::map<std::uint32_t, std::wstring> names;
  for (std::uint32_t i = 0; i < parts.Count(); ++i)
    names[parts.GetItem(i).GetValue()] = parts.GetItem(i).GetCaption();
  for (const auto& [node, type] : hwdb_test::Sample().Parts()) {
    ASSERT_TRUE(type) << node->Where();
    EXPECT_EQ(names[static_cast<std::uint32_t>(*type)],
              Platform::FromUtf8(node->Attr("NAME") ? *node->Attr("NAME") : ""))
        << node->Where();
  }
}

// Each part kind the model reads: its interfaces, keys, displays (with their lines)
// and encoders, as the database lists them in the part's default mode.
TEST(HwdbBuiltIn, ThePartsListTheirInterfacesKeysDisplaysAndEncoders) {
  ScopedHWDB db(ProgramSources());
  struct Expected {
    const char* typeName;
    std::int32_t interfaces, keys, displays, encoders;
  };
  const Expected table[] = {
      {"PARTTYPE.ORX_CORE_L", 14, 0, 0, 0},  {"PARTTYPE.ORX_AIO8", 9, 0, 0, 0},
      {"PARTTYPE.ORX_FRAME4", 9, 0, 0, 0},   {"PARTTYPE.ORX_FADER4", 2, 16, 4, 4},
      {"PARTTYPE.ORX_FADER4W", 3, 16, 4, 4}, {"PARTTYPE.ORX_CENTRAL_T", 3, 12, 1, 4},
      {"PARTTYPE.ORX_STRIP8", 2, 12, 0, 0},  {"PARTTYPE.PT_CONSOLE_DUMMY", 0, 0, 0, 0},
  };
  for (const Expected& row : table) {
    SCOPED_TRACE(row.typeName);
    const auto type = hwdb_test::Sample().DefineValue(row.typeName);
    ASSERT_TRUE(type);
    IHWPartInfo* part = db->GetPartInfo(static_cast<std::uint32_t>(*type));
    ASSERT_NE(part, nullptr);
    const std::uint32_t bits = part->GetDefaultModeBits();
    Bo_ns::TObjectsList interfaces, keys, displays, encoders;
    const std::int32_t nInterfaces = db->ListInterfaces(part, bits, interfaces, nullptr);
    const std::int32_t nKeys = db->ListKeyInfos(part, bits, keys);
    const std::int32_t nDisplays = db->ListDisplayInfos(part, bits, displays);
    const std::int32_t nEncoders = db->ListEncoderInfos(part, bits, encoders);
    EXPECT_EQ(nInterfaces, row.interfaces);
    EXPECT_EQ(nKeys, row.keys);
    EXPECT_EQ(nDisplays, row.displays);
    EXPECT_EQ(nEncoders, row.encoders);
    for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
      IHWInterface* item = Entry<IHWInterface>(interfaces, i);
      ASSERT_NE(item, nullptr);
      EXPECT_FALSE(
          item->GetInfo()->GetPropertyManager()->GetPropertyText(L"IFType", nullptr, L"").empty());
    }
    for (std::uint32_t i = 0; i < keys.Count(); ++i) EXPECT_NE(Entry<IHWKey>(keys, i), nullptr);
    for (std::uint32_t i = 0; i < encoders.Count(); ++i)
      EXPECT_NE(Entry<IHWEncoder>(encoders, i), nullptr);
    for (std::uint32_t i = 0; i < displays.Count(); ++i) {
      IHWDisplay* display = Entry<IHWDisplay>(displays, i);
      ASSERT_NE(display, nullptr);
      Bo_ns::TObjectsList lines;
      EXPECT_GT(db->ListDisplayLines(display, lines), 0);
    }
  }
}

// The checks that follow the import, run again on the parts as the program reads them from the
// built-in image: modes, sub-part connections, mapped interfaces, auto connects, signal lists.
TEST(HwdbBuiltIn, TheBuiltInPartsPassTheValidationAfterImport) {
  THWDBSources builtIn = 0;
  SetHWDBSource(builtIn, HWDB_SRC_INTERNAL, true);
  ScopedHWDB db(builtIn);
  auto* root = dynamic_cast<THWInfoRoot*>(db->GetDSRoot());
  ASSERT_NE(root, nullptr);
  THWDBObjectVector& parts = root->GetParts();
  ASSERT_EQ(parts.Size(), hwdb_test::Sample().Parts().size());
  for (std::uint32_t i = 0; i < parts.Size(); ++i) {
    auto* part = dynamic_cast<THWPartInfo*>(parts.GetInfoAt(i));
    ASSERT_NE(part, nullptr);
    part->CheckModes();
    part->ValidateSubParts();
    part->ValidateAutoConnects();
    part->CheckSignalLists();
  }
  for (const std::wstring& line : Messages(*db)) ADD_FAILURE() << Platform::ToUtf8(line);
}

TEST(HwdbBuiltIn, ImportingTheSampleReportsNothing) {
  ImportedSample sample;
  EXPECT_TRUE(sample.Imported());
  for (const std::wstring& line : sample.ImportMessages()) ADD_FAILURE() << Platform::ToUtf8(line);
  IHWInfoRoot* root = sample.DB().GetDSRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetRootInfo().DataSource, HWDB_SOURCE_XML);
}

// Every class definition of the buffer as text: the class's fields, each group's and each
// property definition's.
std::wstring DefinitionsText(const Bo_ns::TGlobalDefBuffer& buffer) {
  std::wstring text;
  for (const auto& [name, entry] : buffer) {
    text += Platform::FormatW(L"%s %u %s\n", name.c_str(), entry.blockFilterFlags,
                              entry.searchable.c_str());
    for (const auto& [id, group] : entry.groups) {
      text += Platform::FormatW(L" %u %u %u %s|%s|%s\n", id, group->groupID, group->options,
                                group->name.c_str(), group->elementClass.c_str(),
                                group->elementName.c_str());
      for (const Bo_ns::TXMLPropDef* def : group->properties)
        text += Platform::FormatW(
            L"  %s|%s|%s|%s|%s|%s|%u|%u|%u|%u|%u|%d%d%d|%d|%d\n", def->name.c_str(),
            def->condition.c_str(), def->storage.c_str(), def->afterInit.c_str(),
            def->beforeChange.c_str(), def->afterChange.c_str(), def->uniqueID, def->size,
            def->offset, static_cast<unsigned>(def->flags), static_cast<unsigned>(def->index),
            def->ownStorage ? 1 : 0, def->noCondition ? 1 : 0, def->hasEvents ? 1 : 0,
            def->dataType ? def->dataType->GetTypeCode() : -1, def->settings ? 1 : 0);
    }
  }
  return text;
}

// The definitions that a load makes of the classes it reads are those a caching run makes of
// the loaded classes; a class changed after the load is defined as it stands now.
TEST(HwdbBuiltIn, TheLoadedClassesAreDefinedAsTheyStand) {
  ScopedHWDB db;
  ASSERT_TRUE(db->InitInternal());
  auto* root = dynamic_cast<THWInfoRoot*>(db->GetDSRoot());
  ASSERT_NE(root, nullptr);
  Bo_ns::TGlobalDefBuffer& buffer = *root->GetXMLDefBuffer();
  const std::wstring loaded = DefinitionsText(buffer);
  ASSERT_GT(buffer.size(), 10u);
  root->DoCacheXMLClassDefs();
  EXPECT_EQ(DefinitionsText(buffer), loaded);

  auto* xmlClass = dynamic_cast<TXMLClass*>(root->GetXMLClasses().GetInfoAt(0));
  ASSERT_NE(xmlClass, nullptr);
  auto* group = dynamic_cast<TXMLPropertyGroup*>(xmlClass->GetGroups().GetInfoAt(0));
  ASSERT_NE(group, nullptr);
  IHWInfo* property = group->GetProperties().GetInfoAt(0);
  ASSERT_NE(property, nullptr);
  // The load and its caching leave the plain fields on their class's shared descriptions.
  auto* fields = dynamic_cast<Bo_ns::TQRBPropertyManager*>(property->GetPropertyManager());
  ASSERT_NE(fields, nullptr);
  ASSERT_GT(fields->GetPropertyCount(), 10u);
  for (std::uint32_t i = 0; i < fields->GetPropertyCount(); ++i) {
    Bo_ns::TQRBPropertyBase* field = fields->GetPropertyAt(i)->AsPropertyBase();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->SharesDescription()) << Platform::ToUtf8(field->GetName());
  }
  property->GetPropertyManager()->SetPropertyText(L"Name", L"renamedAfterLoad");
  root->DoCacheXMLClassDefs();
  const std::wstring className =
      Platform::ToUpper(xmlClass->GetPropertyText(L"ClassName", nullptr, L""));
  const Bo_ns::TXMLPropGroup* defined = buffer.at(className).FindGroup(group->GetID());
  ASSERT_NE(defined, nullptr);
  ASSERT_FALSE(defined->properties.empty());
  EXPECT_EQ(defined->properties[0]->name, L"RENAMEDAFTERLOAD");
}

TEST(HwdbBuiltIn, TheImportedSampleWritesTheBuiltInImageByteForByte) {
  const std::vector<std::uint8_t> image = BuiltInImage();
  ASSERT_GT(image.size(), 32u);
  ImportedSample sample;
  ASSERT_TRUE(sample.Imported());
  const fs::path file = sample.Folder() / "sample.qhi";
  ASSERT_TRUE(sample.DB().WriteHWDB(file.wstring(), true));
  const std::vector<std::uint8_t> written = ReadAll(file);
  ASSERT_EQ(written.size(), image.size());
  std::size_t first = 0;
  while (first < image.size() && written[first] == image[first]) ++first;
  EXPECT_EQ(first, image.size()) << "the first differing byte";
}

// The XML text of the data set's root, as the XML filter writes it, but for the moment of the
// write in its header.
std::string RootXML(THWInfoRoot* root) {
  Platform::MemoryStream stream;
  Bo_ns::TXMLFilter(&stream, 0, nullptr).Write(L"HWDB", root);
  std::string text(stream.Bytes().begin(), stream.Bytes().end());
  const std::string open = Platform::ToUtf16LE(L"<WriteTime>");
  const std::string close = Platform::ToUtf16LE(L"</WriteTime>");
  const std::size_t from = text.find(open);
  const std::size_t to = from == std::string::npos ? from : text.find(close, from);
  if (to != std::string::npos) text.erase(from, to - from);
  return text;
}

// Every object of the tree that holds its fields' values, the tree's root included.
void CollectHolders(Bo_ns::IBlockObject* object, std::vector<THWFieldsInfo*>& found) {
  if (auto* holder = dynamic_cast<THWFieldsInfo*>(object); holder && holder->HoldsValues())
    found.push_back(holder);
  if (Bo_ns::TBoPtrQueue* children = object->GetChildList())
    for (Bo_ns::IBlockObject* child : *children) CollectHolders(child, found);
}

// A loaded database object that holds its fields (classes, property groups, class properties,
// frame controls, part members) keeps them until its table is first used: the loaded data set
// writes the same bytes and the same XML before and after every table is made, and each table
// shows what the fields held.
TEST(HwdbBuiltIn, ALoadedDataSetWritesTheSameBeforeAndAfterItsFieldTablesAreMade) {
  const std::vector<std::uint8_t> image = BuiltInImage();
  ASSERT_GT(image.size(), 32u);
  SetHWDBFixedTime(BigEndian32(image, 8));
  ScopedHWDB db;
  ASSERT_TRUE(db->InitInternal());
  auto* root = dynamic_cast<THWInfoRoot*>(db->GetDSRoot());
  ASSERT_NE(root, nullptr);
  // The written database carries the fixed time, not the moment of the write.
  const auto writtenImage = [&](const char* name) {
    const fs::path file = db.Folder() / name;
    EXPECT_TRUE(db->WriteHWDB(file.wstring(), true));
    return ReadAll(file);
  };
  std::vector<THWFieldsInfo*> holders;
  CollectHolders(root, holders);
  ASSERT_GT(holders.size(), 2000u);
  const std::string xmlBefore = RootXML(root);
  const std::vector<std::uint8_t> imageBefore = writtenImage("before.qhi");
  // The writes make no table.
  std::size_t made = 0;
  for (THWFieldsInfo* holder : holders) made += holder->HoldsValues() ? 0 : 1;
  EXPECT_EQ(made, 0u);
  std::map<std::string, int> kinds;
  std::size_t wrong = 0;
  for (THWFieldsInfo* holder : holders) {
    ++kinds[typeid(*holder).name()];
    const THWPlainFields& fields = holder->Values().Fields();
    const std::size_t n = fields.Size();
    // Each field as text, a number in decimal.
    const auto shown = [&](std::size_t i) {
      return fields.Form(i).text ? holder->FieldText(i)
                                 : std::to_wstring(holder->FieldNumber(i));
    };
    std::vector<std::wstring> before;
    for (std::size_t i = 0; i < n; ++i) before.push_back(shown(i));
    const std::wstring className = holder->GetClassName();
    // The first look at the table makes it.
    if (holder->GetPropertyCount() < n || holder->HoldsValues()) ++wrong;
    for (std::size_t i = 0; i < n; ++i)
      if (shown(i) != before[i]) ++wrong;
    if (holder->GetClassName() != className) ++wrong;
  }
  EXPECT_EQ(wrong, 0u);
  // Every kind that holds its fields is among them.
  for (const char* kind : {"TXMLClass", "TXMLPropertyGroup", "TXMLProperty", "TXMLGUIControlDef",
                           "THWResource", "THWInterface", "THWPartMode", "THWChannel",
                           "THWPaintCmd", "THWLogic"}) {
    bool seen = false;
    for (const auto& [name, count] : kinds) seen = seen || name.find(kind) != std::string::npos;
    EXPECT_TRUE(seen) << kind << " among " << kinds.size() << " kinds";
  }
  // Compared whole, without a failure's listing of the differences of two long texts.
  EXPECT_TRUE(RootXML(root) == xmlBefore);
  EXPECT_EQ(writtenImage("after.qhi"), imageBefore);
  SetHWDBFixedTime(0);
}

// A pass that looks at the properties themselves (the analysis that sizes a save's progress)
// finds a held object's fields as the properties they are: it counts the same before and after
// the tables are made.
TEST(HwdbBuiltIn, AnAnalysisCountsHeldFieldsAsTheirTablesProperties) {
  ScopedHWDB db;
  ASSERT_TRUE(db->InitInternal());
  auto* root = dynamic_cast<THWInfoRoot*>(db->GetDSRoot());
  ASSERT_NE(root, nullptr);
  const auto analysed = [&] {
    Bo_ns::TAnalyseFilter pass(Bo_ns::BF_DIR_WRITE);
    pass.Write(L"BO", root);
    Bo_ns::TResultAnaFilter result;
    pass.GetAnaResult(result);
    result.durationMs = 0;
    return result;
  };
  std::vector<THWFieldsInfo*> holders;
  CollectHolders(root, holders);
  ASSERT_GT(holders.size(), 2000u);
  const Bo_ns::TResultAnaFilter held = analysed();
  for (THWFieldsInfo* holder : holders) holder->GetPropertyCount();
  const Bo_ns::TResultAnaFilter tabled = analysed();
  EXPECT_GT(held.properties, 10000u);
  EXPECT_EQ(held.properties, tabled.properties);
  EXPECT_EQ(held.variableTexts, tabled.variableTexts);
  EXPECT_EQ(held.values8 + held.values16 + held.values32,
            tabled.values8 + tabled.values16 + tabled.values32);
  EXPECT_EQ(held.objects, tabled.objects);
}

}  // namespace

namespace {

// A key as far as its configuration texts write it: the key function and the view it shows.
class TConfiguredKey : public Bo_ns::IQRBClass,
                       public Bo_ns::TBlockObject,
                       public Bo_ns::TQRBPropertyManager {
 public:
  TConfiguredKey()
      : Bo_ns::IQRBClass(static_cast<Bo_ns::TQRBClassInfo*>(nullptr)),
        Bo_ns::TBlockObject(nullptr, 1, false, 0),
        Bo_ns::TQRBPropertyManager(nullptr),
        descriptions_{
            {L"FunctionID", &Bo_ns::ttypUInt32, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
             &Bo_ns::tpresPlain},
            {L"View", &Bo_ns::ttypUInt32, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
             &Bo_ns::tpresPlain},
        } {
    AddProperties(descriptions_, 2, Bo_ns::PROP_GROUP_FIXED_NAME);
    SetPropertyUInt32(L"FunctionID", kUnset);
  }
  ~TConfiguredKey() override {
    while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TConfiguredKey"; }
  void DoIOObject(Bo_ns::TBlockFilter*) override {}

  static constexpr std::uint32_t kUnset = 0xFFFF;

 private:
  Bo_ns::TQRBPropertyInfoTypesEx descriptions_[2];
};

// Every configuration text the sample gives a key, with where it stands.
std::vector<std::pair<std::string, std::wstring>> KeyConfigurations(THWInfoDBImpl& db) {
  std::vector<std::pair<std::string, std::wstring>> texts;
  Bo_ns::TObjectsList parts;
  db.ListParts(parts);
  for (std::uint32_t i = 0; i < parts.Count(); ++i) {
    IHWPartInfo* part = db.GetPartInfo(parts.GetItem(i).GetValue());
    if (!part) continue;
    Bo_ns::TObjectsList keys;
    db.ListKeyInfos(part, part->GetDefaultModeBits(), keys);
    for (std::uint32_t k = 0; k < keys.Count(); ++k) {
      IHWInfo* key = keys.GetItemConst(k).GetHWInfo<IHWInfo>();
      const std::wstring text =
          key ? key->GetPropertyManager()->GetPropertyValueText(L"ConfigStr", 0, L"") : L"";
      if (!text.empty())
        texts.emplace_back(Platform::ToUtf8(parts.GetItem(i).GetCaption()) + " key " +
                               std::to_string(key->GetBlockObject()->GetID()),
                           text);
    }
  }
  for (std::uint32_t id = 0; id < 16; ++id) {
    IHWViewAssistant* assistant = db.GetViewAssistant(id);
    Bo_ns::IBOBaseVector* keys = assistant ? assistant->GetKeys() : nullptr;
    for (std::uint32_t k = 0; keys && k < keys->Size(); ++k) {
      auto* key = dynamic_cast<IHWInfo*>(keys->GetByIndex(k));
      const std::wstring text =
          key ? key->GetPropertyManager()->GetPropertyValueText(L"keydata", 0, L"") : L"";
      if (!text.empty())
        texts.emplace_back("view assistant " + std::to_string(id) + " key " +
                               std::to_string(key->GetBlockObject()->GetID()),
                           text);
    }
  }
  return texts;
}

}  // namespace

// A key's configuration text is run by the expression parser as assignments: each text of the
// sample must set the key function it names, which a text the parser does not take as an
// assignment ("FunctionID=1") never does.
TEST(HwdbBuiltIn, EveryKeyConfigurationOfTheSampleSetsTheKeyFunction) {
  ScopedHWDB db(ProgramSources());
  const auto texts = KeyConfigurations(*db);
  EXPECT_GE(texts.size(), 8u) << "the fader modules' and the view assistant's keys";
  for (const auto& [where, text] : texts) {
    SCOPED_TRACE(where + ": " + Platform::ToUtf8(text));
    TConfiguredKey key;
    EXPECT_TRUE(Qrbparser::ExecuteText(text.c_str(), &key));
    EXPECT_NE(key.GetPropertyUInt32(L"FunctionID"), TConfiguredKey::kUnset);
  }
}
