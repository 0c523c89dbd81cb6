// The project's global data node and its small neighbours on the real classes: the network
// properties and their events, the stored form in every block format, the version-dependent
// steps after reading and after a database update, the general node, the documentation data,
// categories and the history.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Global/Category.h"
#include "QRBMPData/Global/DocuData.h"
#include "QRBMPData/Global/GeneralData.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/MPHistory.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/BlockFormats.h"
#include "support/FilterFakes.h"
#include "support/RecordingFilter.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;
using QrbTest::BlockFormat;
using QrbTest::OpKind;

namespace GlobalDataCase {

struct GlobalScope {
  // The types are registered before the database is loaded and the database is loaded before the
  // model gets it. The framework and database members are already built when this body starts.
  GlobalScope() {
    RegisterMPTypes();
    // The sample as the build imported it: its compiled-in image.
    EXPECT_TRUE(db->InitInternal());
    SetModelHWInfoDB(db.Get());
  }
  // The steps are undone in reverse, and the database is destroyed after this body, once the model
  // no longer points to it.
  ~GlobalScope() {
    SetModelHWInfoDB(nullptr);
    UnregisterMPTypes();
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ScopedHWDB db;
};

// Gives null when the project's node is of another class, so the tests assert the result before
// using it.
TGlobalData* Global(TMPProject& project) { return dynamic_cast<TGlobalData*>(project.GetGlobalData()); }

// The node counts the font initialisations that reading and loading ask of it.
class TCountingGlobalData : public TGlobalData {
 public:
  using TGlobalData::TGlobalData;
  int fontInits = 0;

 protected:
  // The base method is not called, so the node's fonts stay untouched and the counter shows just
  // how often the initialisation was asked for.
  void InitFonts() override { ++fontInits; }
};

// Writes an object in one format and returns the bytes for ReadInto. Both use the same block name,
// QG6, and treat a result of 999 or more as failure. The write is checked here; ReadInto leaves
// the check to its caller.
std::vector<std::uint8_t> Written(BlockFormat format, Bo_ns::IBlockObject* object,
                                  const Bo_ns::TBlockFilterVersion* versions = nullptr,
                                  std::uint32_t flags = 0) {
  Platform::MemoryStream stream;
  std::unique_ptr<Bo_ns::TBlockFilter> filter = QrbTest::MakeBlockFilter(format, &stream, flags);
  // The versions must be in the filter before Write so that they take effect in the stream. This
  // lets a test produce a file that claims to be of an older program.
  if (versions) *filter->GetVersions() = *versions;
  EXPECT_LT(filter->Write(L"QG6", object), 999);
  return stream.Bytes();
}

std::int16_t ReadInto(BlockFormat format, const std::vector<std::uint8_t>& bytes,
                      Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream(bytes);
  // The filter is a temporary that lasts until the end of this statement, so it is gone before the
  // stream it reads from.
  return QrbTest::MakeBlockFilter(format, &stream, 0)->Read(L"QG6", object);
}

std::string FormatName(BlockFormat format) {
  switch (format) {
    case BlockFormat::Binary: return "binary";
    case BlockFormat::Binary32: return "binary32";
    case BlockFormat::BigBinary: return "big binary";
    case BlockFormat::XML: return "XML";
    case BlockFormat::JSON: return "JSON";
  }
  // The switch has no default, so a compiler can warn when a format is added without a name; this
  // line covers values outside the enumeration.
  return "?";
}

// Reads the text as stored, past the formatting that GetPropertyText applies. A time stamp is
// 20210305070809 here and 2021-03-05, 07:08:09 there. A property without a text object gives the
// placeholder, which differs from an empty text.
std::wstring RawText(Bo_ns::IQRBPropertyManager* pm, const wchar_t* name) {
  auto* text = dynamic_cast<Bo_ns::TBBaseStringIntf*>(pm->GetPropertyObject(name));
  return text ? text->GetText() : L"(none)";
}

TEST(GlobalData, AMulticastAddressOutsideTheMulticastRangeBecomesItsFirstAddress) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TGlobalData* node = Global(project);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetPropertyUInt32(L"multicast_addr"), 0u);
  // An address whose top four bits are 1110 is stored as entered, and 0 stays 0 because it means
  // no address. The other entries become 0xE0000000. The last two rows try the nearest misses on
  // either side of the range.
  struct Row {
    std::uint32_t entered, stored;
    const wchar_t* shown;
  } const rows[] = {
      {0xC0A80101, 0xE0000000, L"224.0.0.0"},        // 192.168.1.1
      {0, 0, L"0.0.0.0"},                            // no address
      {0xEFFFFFFA, 0xEFFFFFFA, L"239.255.255.250"},  // inside the range
      {0xE0000001, 0xE0000001, L"224.0.0.1"},
      {0xF0000001, 0xE0000000, L"224.0.0.0"},  // just above the range
      {0xDFFFFFFF, 0xE0000000, L"224.0.0.0"},  // just below it
  };
  for (const Row& row : rows) {
    // The same node takes the rows in turn, so each one also starts from the address the row
    // before it left.
    node->SetPropertyUInt32(L"multicast_addr", row.entered);
    EXPECT_EQ(node->GetPropertyUInt32(L"multicast_addr"), row.stored) << std::hex << row.entered;
    EXPECT_EQ(node->GetPropertyText(L"multicast_addr", nullptr, L""), row.shown);
  }
  // The dotted text is read as the address it shows.
  node->SetPropertyText(L"multicast_addr", L"239.1.2.3");
  // Each part fills one byte from the top: 239 is 0xEF, then 01, 02 and 03. The address lies in
  // the range and is not replaced.
  EXPECT_EQ(node->GetPropertyUInt32(L"multicast_addr"), 0xEF010203u);
}

TEST(GlobalData, SwitchingMulticastSetsTheAllHostsAddressOrNone) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TGlobalData* node = Global(project);
  ASSERT_NE(node, nullptr);
  // The switch works on two things at once: the multicast bit of the options word and the address,
  // which goes from 0 to 224.0.0.1.
  node->SetPropertyBool(L"multicast_enable", true);
  EXPECT_EQ(node->GetPropertyUInt32(L"multicast_addr"), 0xE0000001u);
  EXPECT_EQ(node->GetOptions() & GLOBAL_OPTION_MULTICAST, GLOBAL_OPTION_MULTICAST);
  EXPECT_EQ(node->GetPropertyText(L"multicast_enable", nullptr, L""), L"On");
  // Another address is entered first, so the 0 after switching off shows that any address is
  // dropped, not just the one the switch had set.
  node->SetPropertyUInt32(L"multicast_addr", 0xEF000005);
  node->SetPropertyBool(L"multicast_enable", false);
  EXPECT_EQ(node->GetPropertyUInt32(L"multicast_addr"), 0u);
  EXPECT_EQ(node->GetPropertyText(L"multicast_enable", nullptr, L""), L"Off");
  node->SetPropertyBool(L"cloud_enable", true);
  // The whole word is compared, not one bit. It equals the cloud bit alone only if switching
  // multicast off has cleared the multicast bit.
  EXPECT_EQ(node->GetOptions(), GLOBAL_OPTION_CLOUD);
  // The project shows the node's network settings as its own.
  EXPECT_TRUE(project.GetPropertyBool(L"cloud_enable"));
}

TEST(GlobalData, ANewNodeHasItsSevenPropertiesInOrderAndTheCloudIntervalItsLimits) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TGlobalData* node = Global(project);
  ASSERT_NE(node, nullptr);
  // Property names are kept upper-cased.
  const wchar_t* const names[] = {L"TFTPREVIEWPALETTE", L"MULTICAST_ADDR", L"MULTICAST_ENABLE",
                                  L"CLOUD_ENABLE",      L"CLOUD_INTERVAL", L"CLOUD_ADDR",
                                  L"TFTPREVIEWGROUP"};
  // The properties are fetched by their index in the fixed-name group, so a change of the order in
  // which the node adds them fails here as well as a change of name.
  for (std::uint32_t i = 0; i < std::size(names); ++i) {
    Bo_ns::IQRBProperty* property = node->GetGroupPropertyByIndex(i, Bo_ns::PROP_GROUP_FIXED_NAME);
    ASSERT_NE(property, nullptr) << i;
    EXPECT_EQ(property->GetDescription().GetName(), names[i]);
  }
  EXPECT_EQ(node->GetPropertyUInt32(L"cloud_interval"), 1u);
  // The limits belong to the property's type and not to its value. The default of 1 second-guesses
  // nothing: it is simply the lowest value allowed.
  Bo_ns::ttyp* interval = node->GetProperty(L"cloud_interval", false)->GetDescription().GetType();
  EXPECT_EQ(interval->GetMinimum(), 1u);
  EXPECT_EQ(interval->GetMaximum(), 3600u);
  EXPECT_EQ(RawText(node, L"cloud_addr"), L"");
  EXPECT_EQ(node->GetDescriptionText(), L"Global Control");
  EXPECT_EQ(node->GetTreeChildCount(), 3u);
  // The device links are the node's child 7 and its tree's second entry.
  ASSERT_NE(node->GetDeviceLinks(), nullptr);
  EXPECT_EQ(node->GetDeviceLinks()->GetID(), 7u);
  EXPECT_EQ(node->GetTreeChild(1), node->GetDeviceLinks());
  // Index 3 is one past the last of the three tree entries and must give null.
  EXPECT_EQ(node->GetTreeChild(3), nullptr);
}

// Every bit of the options word, meaningful or not, comes back in every format.
TEST(GlobalData, TheOptionsWordSurvivesEveryFormatBitForBit) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TGlobalData* node = Global(project);
  ASSERT_NE(node, nullptr);
  // The property setters reach single options, so they cannot fill the whole word. The node's own
  // output is recorded instead, one value in it is exchanged, and the node reads the result back.
  QrbTest::RecordingFilter recorder;
  recorder.Write(L"QG6", node);
  std::vector<QrbTest::RecordedOp> script = recorder.Ops();
  bool patched = false;
  for (QrbTest::RecordedOp& op : script)
    if (op.name == L"Options") {
      // The recorder keeps values as text, so the word goes in as decimal digits: 0x6000ABCD
      // becomes 1610656717.
      op.value = std::to_wstring(0x6000ABCDu);
      patched = true;
    }
  // Without this check a renamed value would leave the script unpatched, and the failure further
  // on would not say why.
  ASSERT_TRUE(patched);
  QrbTest::RecordingFilter replay(script);
  replay.Read(L"QG6", node);
  ASSERT_EQ(node->GetOptions(), 0x6000ABCDu);
  EXPECT_TRUE(node->GetPropertyBool(L"multicast_enable"));
  EXPECT_TRUE(node->GetPropertyBool(L"cloud_enable"));
  for (BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(FormatName(format));
    const std::vector<std::uint8_t> bytes = Written(format, node);
    // The target has no project above it, so what it holds after reading can only come from the
    // bytes or its own defaults.
    TGlobalData back(nullptr, 2);
    EXPECT_LT(ReadInto(format, bytes, &back), 999);
    EXPECT_EQ(back.GetOptions(), 0x6000ABCDu);
  }
}

// Under mode 0x800 only the values pass; otherwise the child lists follow in their order, those
// without an object written as nothing.
TEST(GlobalData, TheStoredFormHasItsValuesInOrderThenTheChildLists) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TGlobalData* node = Global(project);
  ASSERT_NE(node, nullptr);
  QrbTest::RecordingFilter all;
  all.Write(L"QG6", node);
  // The node's own values and the link's; the fonts, palettes and global logics have theirs.
  std::vector<std::wstring> values;
  // Minus one means nothing is being skipped. Otherwise it is the depth of a list whose contents
  // are left out.
  int skipBelow = -1;
  for (const QrbTest::RecordedOp& op : all.Ops()) {
    // Deeper operations belong to the skipped list. The first one at the list's own depth or above
    // ends the skipping and is then examined itself, so a list that follows directly on another is
    // recognised too.
    if (skipBelow >= 0 && op.depth > skipBelow) continue;
    skipBelow = -1;
    if (op.kind == OpKind::BeginBO &&
        (op.name == L"&Fonts" || op.name == L"ColorPalettes" || op.name == L"&GlobalLogics"))
      skipBelow = op.depth;
    else if (op.kind <= OpKind::Stream)
      values.push_back(op.name);
  }
  // MULTICAST_ENABLE and CLOUD_ENABLE have no entry here although they are properties of the node;
  // they are stored as bits of the Options word. The order is part of the file format and is
  // compared with the names.
  EXPECT_EQ(values,
            (std::vector<std::wstring>{L"PreDOIOPotProviderID", L"TFTPREVIEWPALETTE",
                                       L"MULTICAST_ADDR", L"Options", L"CLOUD_INTERVAL",
                                       L"CLOUD_ADDR", L"TFTPREVIEWGROUP",
                                       // the talkback system's settings and key colours
                                       L"MATRIXDEVICEID", L"LIMITERON",
                                       L"INCOMINGINDICATIONTIMEOUT", L"THRESHOLD", L"RELEASE",
                                       L"TBCOLORIDLE", L"TBCOLORTALK", L"TBCOLORLISTEN",
                                       L"TBCOLORINCOMING", L"TBCOLORBUSY",
                                       // the administration's eight user groups
                                       L"ObjectLabel", L"ObjectLabel", L"ObjectLabel",
                                       L"ObjectLabel", L"ObjectLabel", L"ObjectLabel",
                                       L"ObjectLabel", L"ObjectLabel",
                                       // the hardware-database link's own values
                                       L"ProjectHWInfoVersion", L"DeclinedHWInfoVersion"}));
  std::vector<std::wstring> children;
  // Depth 0 is the node's own block, so depth 1 picks its direct children and leaves out what they
  // contain.
  for (const QrbTest::RecordedOp& op : all.OpsOfKind(OpKind::BeginBO))
    if (op.depth == 1) children.push_back(op.name);
  EXPECT_EQ(children,
            (std::vector<std::wstring>{L"TalkbackSystem", L"&GlobalLogics", L"&GlobalResources",
                                       L"DeviceLinks", L"Administration", L"&SnapshotTypes",
                                       L"&GlobalPots", L"MPDataHWInfo", L"&Fonts", L"ColorPalettes",
                                       L"&GlobalLabels", L"&Categories"}));
  for (const QrbTest::RecordedOp& op : all.Ops())
    if (op.name == L"PreDOIOPotProviderID") {
      EXPECT_EQ(op.value, L"0x0000");
    }
  QrbTest::RecordingFilter valuesOnly(Bo_ns::BF_DIR_WRITE, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN);
  valuesOnly.Write(L"QG6", node);
  int nested = 0;
  // The node's own block at depth 0 is expected even in this mode, so just the deeper ones count
  // as children.
  for (const QrbTest::RecordedOp& op : valuesOnly.OpsOfKind(OpKind::BeginBO))
    if (op.depth >= 1) ++nested;
  EXPECT_EQ(nested, 0);
  // These are the first seven names of the list above, PreDOIOPotProviderID to TFTPREVIEWGROUP;
  // the rest of that list came from the children.
  EXPECT_EQ(valuesOnly.ValueNames().size(), 7u);
}

// Files of 9.0.7.x get their fonts initialised in the finalising phase; 9.0.8.0 and newer not.
TEST(GlobalData, OnlyFilesOlderThan9080InitialiseTheirFontsAfterLoading) {
  GlobalScope scope;
  struct Row {
    std::uint32_t version;
    int fontInits;
  } const rows[] = {{0x09000700, 1}, {0x090007FF, 1}, {0x09000800, 0}, {0x09020011, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.version));
    TMPProject project(nullptr, BID_Project_Temp, nullptr);
    // A second node beside the project's own, so the counter sees just what this reading causes.
    // It needs the project as parent because that is where the delayed step is queued.
    TCountingGlobalData node(&project, 40);
    Bo_ns::TBlockFilterVersion versions;
    versions.fileVersion = row.version;
    const std::vector<std::uint8_t> bytes = Written(BlockFormat::Binary32, &node, &versions);
    // The project may have steps waiting already, so the test looks at the increase and not at the
    // total.
    const std::size_t before = project.CountAfterLoadProcs();
    EXPECT_LT(ReadInto(BlockFormat::Binary32, bytes, &node), 999);
    EXPECT_EQ(project.CountAfterLoadProcs() - before, static_cast<std::size_t>(row.fontInits));
    // Reading only queues the initialisation. It runs in the finalising phase, when the rest of
    // the project has been loaded, so the counter must still be 0 here.
    EXPECT_EQ(node.fontInits, 0);
    project.RunAfterLoadProcs(plsFinalize);
    EXPECT_EQ(node.fontInits, row.fontInits);
  }
}

// A stream whose block after "&GlobalPots" is not the hardware-database link reads on: the
// categories behind it arrive in every format.
TEST(GlobalData, TheListsAfterTheMissingDatabaseLinkAreStillRead) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TGlobalData* node = Global(project);
  ASSERT_NE(node, nullptr);
  // The categories are the last child list in the stored form, so they arrive only if the reader
  // is still in step after all the blocks before them.
  auto* category = dynamic_cast<TCategory*>(node->GetCategories()->InsertNew(-1));
  ASSERT_NE(category, nullptr);
  category->SetPropertyText(L"Label", L"Drums");
  for (BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(FormatName(format));
    const std::vector<std::uint8_t> bytes = Written(format, node);
    // Each format reads into a new project, whose node starts without categories. The one found
    // afterwards must come from the stream.
    TMPProject other(nullptr, BID_Project_Temp, nullptr);
    TGlobalData* back = Global(other);
    ASSERT_NE(back, nullptr);
    EXPECT_LT(ReadInto(format, bytes, back), 999);
    ASSERT_EQ(back->GetCategories()->Size(), 1u);
    auto* read = dynamic_cast<TCategory*>(back->GetCategories()->GetByIndex(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetLabel()->GetText(), L"Drums");
  }
}

// The general node counts no children, yet answers the three it gathers.
TEST(GlobalData, TheGeneralNodeAnswersDocumentationFontsAndPalettes) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  ASSERT_EQ(project.GetTreeChild(0) != nullptr, true);
  auto* general = dynamic_cast<TGeneralData*>(project.GetTreeChild(0));
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(general->GetTreeChildCount(), 0u);
  // The children belong to other nodes: the general node owns none of them and hands out the very
  // objects the project and its global node hold.
  EXPECT_EQ(general->GetTreeChild(0), project.GetDocuData()->AsBO());
  // The list comes as another interface of the same object. The cast brings it to the type
  // GetTreeChild returns, so that equal pointers mean the same object.
  EXPECT_EQ(general->GetTreeChild(1),
            dynamic_cast<Bo_ns::IBlockObject*>(project.GetGlobalData()->GetFonts()));
  EXPECT_EQ(general->GetTreeChild(2),
            dynamic_cast<Bo_ns::IBlockObject*>(project.GetGlobalData()->GetColorPalettes()));
  EXPECT_EQ(general->GetTreeChild(3), nullptr);
  EXPECT_EQ(general->GetDescriptionText(), L"General");
  Bo_ns::TObjectsList search;
  // False means there is nothing to search here, so the list is not looked at.
  EXPECT_FALSE(general->GetSearchProperties(search));
  // Nothing of it is written.
  QrbTest::RecordingFilter recorder;
  recorder.Write(L"QX9", general);
  EXPECT_TRUE(recorder.ValueNames().empty());
}

TEST(GlobalData, TheDocumentationDataStreamsAnEmptyValuesGroupAndTheTagManager) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  IDocuData* docu = project.GetDocuData();
  ASSERT_NE(docu, nullptr);
  ASSERT_NE(docu->GetTagManager(), nullptr);
  EXPECT_EQ(project.GetTagManager(), docu->GetTagManager());
  EXPECT_EQ(docu->GetTagManager()->GetGroups()->Size(), 5u);
  EXPECT_EQ(docu->GetTagManager()->GetTags()->Size(), 0u);
  QrbTest::RecordingFilter recorder;
  recorder.Write(L"QX9", docu->AsBO());
  const std::vector<QrbTest::RecordedOp>& ops = recorder.Ops();
  // The fixed indices below need at least four operations. Index 0 is the opening of the object's
  // own block, so its contents start at 1.
  ASSERT_GE(ops.size(), 4u);
  EXPECT_EQ(ops[1].kind, OpKind::BeginSubBlock);
  EXPECT_EQ(ops[1].name, L"Values");
  // The end follows the beginning at once, so the Values group is written even though it has
  // nothing in it.
  EXPECT_EQ(ops[2].kind, OpKind::EndSubBlock);
  EXPECT_EQ(ops[3].kind, OpKind::BeginBO);
  EXPECT_EQ(ops[3].name, L"TagManager");
  EXPECT_EQ(ops[3].id, 3u);
  QrbTest::RecordingFilter valuesOnly(Bo_ns::BF_DIR_WRITE, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN);
  valuesOnly.Write(L"QX9", docu->AsBO());
  // One opening is allowed for the object's own block; a second would mean that the tag manager
  // was written in spite of the mode.
  EXPECT_TRUE(valuesOnly.OpsOfKind(OpKind::BeginBO).size() <= 1u);
}

TEST(GlobalData, ACategoryCopiesOnlyItsLabelAndGivesItsItemIDUpWhenDeleted) {
  GlobalScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  Bo_ns::IBOBaseVector* categories = project.GetGlobalData()->GetCategories();
  ASSERT_NE(categories, nullptr);
  auto* first = dynamic_cast<TCategory*>(categories->InsertNew(-1));
  auto* second = dynamic_cast<TCategory*>(categories->InsertNew(-1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetTypeName(), L"Cat");
  // The IDs are kept as plain numbers because the second category is deleted further down, and its
  // provider cannot be asked after that.
  const std::uint32_t firstID = first->GetItemIDProvider()->GetID();
  const std::uint32_t secondID = second->GetItemIDProvider()->GetID();
  // The two IDs must differ and lie between 1 and 16.
  EXPECT_GE(firstID, 1u);
  EXPECT_NE(firstID, secondID);
  EXPECT_LE(secondID, 16u);
  first->SetPropertyText(L"Label", L"Strings");
  second->SetPropertyText(L"Label", L"Brass");
  // The label is taken over, but the ID stays: with a copied ID both categories would answer to
  // the same number.
  EXPECT_TRUE(second->AssignFrom(first));
  EXPECT_EQ(second->GetLabel()->GetText(), L"Strings");
  EXPECT_EQ(second->GetItemIDProvider()->GetID(), secondID);
  // An object of another class is refused with false, and the label must be the one from the
  // earlier copy, not cleared or half changed.
  TGeneralData unrelated(nullptr, 0);
  EXPECT_FALSE(second->AssignFrom(&unrelated));
  EXPECT_EQ(second->GetLabel()->GetText(), L"Strings");
  Bo_ns::TObjectsList search;
  ASSERT_TRUE(first->GetSearchProperties(search));
  ASSERT_EQ(search.Count(), 1u);
  EXPECT_EQ(std::wstring(search.GetItem(0).GetCaption()), L"Label");
  // The freed ID is free for the next category.
  categories->Delete(1);
  auto* third = dynamic_cast<TCategory*>(categories->InsertNew(-1));
  ASSERT_NE(third, nullptr);
  // Index 1 was the second category. Its ID goes to the next new one, so a deleted category does
  // not use up a number for good.
  EXPECT_EQ(third->GetItemIDProvider()->GetID(), secondID);
}

TEST(GlobalData, CategoriesReachOnlyANodeThatHasNone) {
  GlobalScope scope;
  TMPProject from(nullptr, BID_Project_Temp, nullptr);
  TMPProject into(nullptr, BID_Project_Temp, nullptr);
  auto* category = dynamic_cast<TCategory*>(from.GetGlobalData()->GetCategories()->InsertNew(-1));
  ASSERT_NE(category, nullptr);
  category->SetPropertyText(L"Label", L"Vocals");
  // The target has no categories yet, so it receives one of its own with the same label; later
  // changes to the source do not reach it.
  into.GetGlobalData()->TakeOverCategories(from.GetGlobalData());
  ASSERT_EQ(into.GetGlobalData()->GetCategories()->Size(), 1u);
  auto* copy = dynamic_cast<TCategory*>(into.GetGlobalData()->GetCategories()->GetByIndex(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetLabel()->GetText(), L"Vocals");
  // A node that has categories keeps its own.
  category->SetPropertyText(L"Label", L"Keys");
  // The source now says Keys. If the second call replaced or added anything, the size or the label
  // below would change; the copy pointer stays usable because the list is left alone.
  into.GetGlobalData()->TakeOverCategories(from.GetGlobalData());
  ASSERT_EQ(into.GetGlobalData()->GetCategories()->Size(), 1u);
  EXPECT_EQ(copy->GetLabel()->GetText(), L"Vocals");
}

// ---- history

Platform::LocalDateTime FixedHistoryTime() {
  // All parts of the date and time differ and those after the year have one digit, so a swapped
  // pair or a missing leading zero shows in the stamp 20210305070809.
  Platform::LocalDateTime time;
  time.year = 2021;
  time.month = 3;
  time.day = 5;
  time.hour = 7;
  time.minute = 8;
  time.second = 9;
  return time;
}

Qrbutil_ns::UserNameLookupResult LongAccountName() {
  Qrbutil_ns::UserNameLookupResult result;
  result.status = Qrbutil_ns::UserNameStatus::Found;
  // The name has 26 characters, ten more than an entry keeps, so that the cut can be seen.
  result.name = L"Alexandra Montgomery-Smith";
  return result;
}

// A result left at its defaults stands for a failed lookup and sends HistoryUserName on to the
// environment.
Qrbutil_ns::UserNameLookupResult NoAccountName() { return {}; }

// Replaces the clock and the user lookup of the history for one test. Both setters return what
// they replace, and the destructor puts that back even when an assertion leaves the test early.
// Declare it before the project, whose creation already writes an entry.
struct HistoryClockScope {
  HistoryClockScope(Qrbutil_ns::UserNameLookup lookup)
      : clock(SetHistoryClock(&FixedHistoryTime)), names(SetHistoryUserNameLookup(lookup)) {}
  ~HistoryClockScope() {
    SetHistoryClock(clock);
    SetHistoryUserNameLookup(names);
  }
  THistoryClock clock;
  Qrbutil_ns::UserNameLookup names;
};

IMPObject* LastEntry(TMPProject& project) {
  Bo_ns::IBOBaseVector* items = project.GetHistoryItems();
  // The size is tested first because it is unsigned: with an empty list, Size() - 1 would wrap
  // round to a huge index.
  return items && items->Size() ? dynamic_cast<IMPObject*>(items->GetByIndex(items->Size() - 1))
                                : nullptr;
}

TEST(GlobalData, AHistoryEntryIsStampedWithTheTimeTheUserAndTheProgramVersion) {
  GlobalScope scope;
  HistoryClockScope clock(&LongAccountName);
  const std::uint32_t version = GetMPProgramVersion();
  // The version must be set before the project is made, since the constructor stamps the first
  // entry. It is put back right after, before any assertion can end the test and leave it changed
  // for others.
  SetMPProgramVersion(0x09020011);
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  SetMPProgramVersion(version);
  IMPObject* entry = LastEntry(project);
  ASSERT_NE(entry, nullptr);
  Bo_ns::IQRBPropertyManager* pm = entry->AsPM();
  EXPECT_EQ(RawText(pm, L"TimeStamp"), L"20210305070809");
  EXPECT_EQ(pm->GetPropertyText(L"TimeStamp", nullptr, L""), L"2021-03-05, 07:08:09");
  // The name type keeps 16 characters.
  EXPECT_EQ(RawText(pm, L"UserName"), L"Alexandra Montgo");
  // The version is shown with one number per byte: 0x09020011 gives 9, 2, 0 and 17.
  EXPECT_EQ(pm->GetPropertyText(L"MPVersion", nullptr, L""), L"9.2.0.17");
  EXPECT_EQ(RawText(pm, L"Message"), L"Created a new project");
  EXPECT_EQ(entry->GetTypeName(), L"ProjectDiary");
  Bo_ns::TObjectsList search;
  ASSERT_TRUE(entry->GetSearchProperties(search));
  EXPECT_EQ(std::wstring(search.GetItem(0).GetCaption()), L"Message, UserName, MPVersion");
  // "Hidden" and "Open" share the flags byte, which is streamed once, whole.
  QrbTest::RecordingFilter recorder;
  recorder.Write(L"QX9", entry->AsBO());
  EXPECT_EQ(recorder.ValueNames(), (std::vector<std::wstring>{L"TIMESTAMP", L"USERNAME",
                                                              L"MESSAGE", L"MPVERSION", L"HIDDEN"}));
  // Open is switched on while Hidden stays off. Reading both back shows that the shared byte keeps
  // them apart, although the stream names it after Hidden alone.
  pm->SetPropertyUInt8(L"Open", 1);
  for (BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(FormatName(format));
    // The item has no parent and so no project to take a time or version from; the values checked
    // below must come from the stream.
    THistoryItem back(nullptr);
    EXPECT_LT(ReadInto(format, Written(format, entry->AsBO()), &back), 999);
    EXPECT_EQ(back.GetPropertyUInt8(L"Open"), 1u);
    EXPECT_FALSE(back.GetPropertyBool(L"Hidden"));
    EXPECT_EQ(RawText(&back, L"TimeStamp"), L"20210305070809");
    EXPECT_EQ(back.GetPropertyUInt32(L"MPVersion"), 0x09020011u);
  }
}

TEST(GlobalData, AHiddenEntryOffersNothingToTheSearchAndANoteIsCommittedOnce) {
  GlobalScope scope;
  HistoryClockScope clock(&NoAccountName);
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  // The second argument marks the entry as hidden. It is stored like any other and is the last in
  // the list, but it gives the search nothing.
  project.AddHistoryMessage(L"Converted 3 Location names", true);
  IMPObject* hidden = LastEntry(project);
  ASSERT_NE(hidden, nullptr);
  EXPECT_TRUE(hidden->AsPM()->GetPropertyBool(L"Hidden"));
  Bo_ns::TObjectsList search;
  EXPECT_FALSE(hidden->GetSearchProperties(search));
  // Without an account name the environment's "USERNAME" names the user, else nobody does.
  const char* saved = std::getenv("USERNAME");
  // The pointer from getenv may become invalid when the variable is changed, so the text is copied
  // before the first setenv.
  const std::string before = saved ? saved : "";
  ::setenv("USERNAME", "stagehand", 1);
  EXPECT_EQ(HistoryUserName(&NoAccountName), L"stagehand");
  ::unsetenv("USERNAME");
  EXPECT_EQ(HistoryUserName(&NoAccountName), L"NO User");
  // If the variable was not set at the start, the unsetenv above has already restored that state.
  if (saved) ::setenv("USERNAME", before.c_str(), 1);

  auto* history = dynamic_cast<TMPHistory*>(project.GetHistoryItems());
  ASSERT_NE(history, nullptr);
  const std::uint32_t count = history->Size();
  // With no note waiting, the commit answers false and must not add an empty entry.
  EXPECT_FALSE(history->CommitUserNote());
  EXPECT_EQ(history->Size(), count);
  EXPECT_TRUE(history->SetUserNote(L"Patched the stage box"));
  EXPECT_EQ(history->GetUserNote(), L"Patched the stage box");
  EXPECT_TRUE(history->CommitUserNote());
  ASSERT_EQ(history->Size(), count + 1);
  IMPObject* note = LastEntry(project);
  EXPECT_EQ(RawText(note->AsPM(), L"Message"), L"Patched the stage box");
  EXPECT_FALSE(note->AsPM()->GetPropertyBool(L"Hidden"));
  // Committing clears the waiting note. Another commit would then be in the state of the first one
  // above, which added nothing.
  EXPECT_EQ(history->GetUserNote(), L"");
}

// ---- upgrade of key references

// A key whose view references are scripted: each name leads to the provider given for it, and
// what the upgrade sets lands in plain numbers.
class TScriptedKey : public QrbTest::TFakeKey {
 public:
  TScriptedKey(Bo_ns::IBlockObject* parent, std::uint16_t code) : TFakeKey(parent, code & 0xFF) {
    // The base class gets just the low byte, while function keeps the whole code: 0xA001 passes 1
    // on and remains 0xA001 here.
    function = code;
    for (const wchar_t* name :
         {L"CentralViews", L"ViewContainer", L"View", L"FaderViews", L"ContainerTypeID"}) {
      // The properties are plain numbers and not references, so what the upgrade writes can be
      // read back as it is. Where they lead is scripted separately in references.
      Bo_ns::TQRBPropertyInfoTypesEx description(name, &Bo_ns::ttypUInt32, &Bo_ns::tstorValue,
                                                 &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
      AddProperty(description, Bo_ns::PROP_GROUP_FIXED_NAME);
    }
  }
  Bo_ns::IItemIDProvider* GetReferencedProvider(const std::wstring& name) override {
    const auto found = references.find(name);
    // A name the test has not scripted leads nowhere. The lookup uses find so that asking does not
    // create an entry.
    return found == references.end() ? nullptr : found->second;
  }
  // The providers are borrowed: they must live as long as the upgrade may ask for them, and the
  // test keeps them as locals.
  std::map<std::wstring, Bo_ns::IItemIDProvider*> references;
};

class TScriptedView : public QrbTest::TFakeTFTView {
 public:
  using TFakeTFTView::TFakeTFTView;
  Bo_ns::IItemIDProvider* GetReferencedProvider(const std::wstring& name) override {
    // ViewType is the one reference this view answers. The upgrade reaches the type in two steps,
    // from the key to the view and from the view to its type.
    return name == L"ViewType" ? viewType : nullptr;
  }
  Bo_ns::IItemIDProvider* viewType = nullptr;
};

TEST(GlobalData, ADatabaseUpdateFromBefore899PointsKeysAtTheirViewContainers) {
  GlobalScope scope;
  struct Row {
    // In hexadecimal, 0x62 is 98 and 0x63 is 99, so 0x0862FFFF is the last version before 8.99 and
    // 0x08630000 the first that is left alone.
    std::uint32_t oldVersion;
    bool converted;
  } const rows[] = {{0x08620000, true}, {0x0862FFFF, true}, {0x08630000, false}, {0x09000000, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.oldVersion));
    TMPProject project(nullptr, BID_Project_Temp, nullptr);
    TMPObject views(&project, 60, 0, 0);
    // The numbers 12 for the view, 7 for its type and 9 for the object that is no view all differ,
    // so a result below tells which object it was taken from.
    TScriptedView view(&views, 12);
    TMPObject typeOwner(&views, 7, 0, 0);
    TMPObject notAView(&views, 9, 0, 0);
    Bo_ns::TItemIDProvider viewProvider(&view, nullptr, nullptr, &IDSchemeTFTView, nullptr);
    Bo_ns::TItemIDProvider typeProvider(&typeOwner, nullptr, nullptr, &IDSchemeTFTViewType, nullptr);
    // This provider has the view scheme but belongs to a plain object. The scheme alone must
    // therefore not be enough for the upgrade.
    Bo_ns::TItemIDProvider otherProvider(&notAView, nullptr, nullptr, &IDSchemeTFTView, nullptr);
    for (Bo_ns::TItemIDProvider* provider : {&viewProvider, &typeProvider, &otherProvider})
      provider->MarkIDAssigned();
    view.viewType = &typeProvider;
    TMPObject carrier(&project, 61, 0, 0);
    // Three keys are converted, each through its own reference: 0xA001 by CentralViews, 0xA003 by
    // View and 0xA007 by FaderViews. The two after them fail one condition each: the first leads
    // to no view, the second has the code 0xA002.
    TScriptedKey central(&carrier, 0xA001);
    TScriptedKey single(&carrier, 0xA003);
    TScriptedKey fader(&carrier, 0xA007);
    TScriptedKey elsewhere(&carrier, 0xA003);
    TScriptedKey other(&carrier, 0xA002);
    central.references[L"CentralViews"] = &viewProvider;
    single.references[L"View"] = &viewProvider;
    fader.references[L"FaderViews"] = &viewProvider;
    elsewhere.references[L"View"] = &otherProvider;
    other.references[L"CentralViews"] = &viewProvider;
    std::uint32_t none = IDSchemeDeviceTFTContainer.noneID;
    // The expected container is looked up in the project by its type name, so the test does not
    // depend on the number it has in the sample database.
    Bo_ns::IItemIDProvider* container =
        project.AsIR()->FindProviderByTypeName(L"MP5_TFT_CONTAINER", &none);
    ASSERT_NE(container, nullptr);
    // A conspicuous start value tells an untouched property from one that was written with 0. The
    // other properties start at 0, which none of the expected results equals.
    for (TScriptedKey* key : {&central, &single, &fader, &elsewhere, &other})
      key->SetPropertyUInt32(L"ViewContainer", 0x5555);

    // The call reports success in each row, including those where the old version leaves nothing
    // to convert.
    EXPECT_TRUE(Global(project)->HWInfoUpdate(row.oldVersion, 0x09000000));
    const std::uint32_t unchanged = 0x5555;
    // The central key gets the container itself in ViewContainer. The single and fader keys get
    // the ID of the view's type, 7, in ContainerTypeID instead.
    EXPECT_EQ(central.GetPropertyUInt32(L"ViewContainer"),
              row.converted ? container->GetID() : unchanged);
    // The view reference is written too, as the view's number 12. In the rows that are not
    // converted it stays 0.
    EXPECT_EQ(central.GetPropertyUInt32(L"CentralViews"), row.converted ? 12u : 0u);
    EXPECT_EQ(single.GetPropertyUInt32(L"ContainerTypeID"), row.converted ? 7u : 0u);
    EXPECT_EQ(single.GetPropertyUInt32(L"View"), row.converted ? 12u : 0u);
    EXPECT_EQ(fader.GetPropertyUInt32(L"ContainerTypeID"), row.converted ? 7u : 0u);
    EXPECT_EQ(fader.GetPropertyUInt32(L"FaderViews"), row.converted ? 12u : 0u);
    // A reference that leads to no view, and a key of another function, stay.
    EXPECT_EQ(elsewhere.GetPropertyUInt32(L"ContainerTypeID"), 0u);
    EXPECT_EQ(elsewhere.GetPropertyUInt32(L"View"), 0u);
    EXPECT_EQ(other.GetPropertyUInt32(L"ViewContainer"), unchanged);
  }
}

}  // namespace GlobalDataCase
