// Function blocks: member IDs, resources, rules and constants, routings, encoders, signals,
// change messages and the stored form.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWResource.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "HWDB/XMLParser/Store/HWChangeMessage.h"

using namespace Hwinfo_ns;
using QrbTest::ElementIDs;
using QrbTest::ImportedPart;
using QrbTest::ImportMessages;
using QrbTest::ScopedHWDB;

namespace {

// The number a missing ID or value is stored as. It is positive and fits a signed 32-bit integer,
// so it can be compared as either kind.
constexpr std::uint32_t kUndefined = 0x7FFFFFFA;

// Passes a null part through as a null block, so a failed import shows up in the caller's
// assertion instead of a crash here.
THWFctBlock* BlockOf(THWPartInfo* part, std::uint32_t id) {
  return part ? part->FindFctBlock(id) : nullptr;
}

std::int32_t ValueOf(IHWInfo* member) {
  return member->GetPropertyManager()->GetPropertyInt32(L"Value");
}

std::wstring TextOf(IHWInfo* member, const wchar_t* name) {
  return member->GetPropertyManager()->GetPropertyText(name, nullptr, L"");
}

}  // namespace

// Imports the same fifteen members twice, once directly in the part and once in block 3, and
// compares the IDs. Members directly in the part land in block 0.
TEST(HWFctBlock, MembersWithoutIDsAreNumberedOnlyInTheDefaultBlock) {
  ScopedHWDB db;
  // Declared before the import and kept until the end of the test, so the members it provides for
  // are in place while the XML is read and while the lists are examined.
  QrbTest::StandInMembers members;
  const std::string members3 =
      "<KEY/><KEY/><KEY/><DISPLAY/><DISPLAY/><DISPLAY/><ENCODER/><ENCODER/><ENCODER/>"
      "<SIGNAL/><SIGNAL SignalID=\"7\"/><SIGNAL/><LOGIC/><LOGIC/><LOGIC/>";
  ASSERT_TRUE(QrbTest::ImportPartsXML(db, "<PART typeid=\"10\" name=\"Ivy\">" + members3 +
                                              "<FUNCTIONBLOCK ID=\"3\">" + members3 +
                                              "</FUNCTIONBLOCK></PART>"));
  THWPartInfo* part = ImportedPart(db, 10);
  ASSERT_NE(part, nullptr);
  struct Case {
    std::uint32_t type;
    std::vector<std::uint32_t> inDefault;
    const wchar_t* attribute;
  };
  const std::uint32_t u = kUndefined;
  const Case cases[] = {
      {HWMT_KEY, {1, 2, 3}, L"\"ID\""},
      {HWMT_DISPLAY, {0, 1, 2}, L"\"DisplayID\""},
      {HWMT_ENCODER, {0, 1, 2}, L"\"EncoderID\""},
      // One above the highest ID in the list.
      {HWMT_SIGNAL, {1, 7, 8}, L"\"SignalID\""},
      {HWMT_LOGIC, {1, 2, 3}, L"\"LogicID\""},
  };
  const auto lines = ImportMessages(*db);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(ElementIDs(BlockOf(part, 0)->GetMemberList(c.type)), c.inDefault);
    // Block 3 invents no IDs: its members stay undefined, apart from the middle signal, which
    // brings 7 along in the XML.
    std::vector<std::uint32_t> inBlock3(3, u);
    if (c.type == HWMT_SIGNAL) inBlock3[1] = 7;
    EXPECT_EQ(ElementIDs(BlockOf(part, 3)->GetMemberList(c.type)), inBlock3);
    // The signal that has an ID causes no warning, which leaves two. Over the five types that
    // makes 3 + 3 + 3 + 2 + 3 = 14, the total checked after the loop.
    const std::size_t warnings = c.type == HWMT_SIGNAL ? 2 : 3;
    EXPECT_EQ(QrbTest::CountLinesWith(
                  lines, std::wstring(L"Element requires ") + c.attribute + L"-attribute: <"),
              warnings);
  }
  // Only block 3 warns: the default block numbered its members.
  EXPECT_EQ(QrbTest::CountLinesWith(lines, L"Element requires"), 14u);
}

// One block holds the four kinds of resource lists, and the test follows where each entry goes:
// PROVIDES and REQUIRES into resources, CONFLICTS into rules, DEFINES into constants.
TEST(HWFctBlock, ResourcesFollowProvidesRequiresConflictsAndDefines) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportPartsXML(
      db,
      "<PART typeid=\"11\" name=\"Fern\"><FUNCTIONBLOCK ID=\"2\" NAME=\"Two\">"
      "<PROVIDES><RESOURCE Name=\"gain\" Value=\"4\" Condition=\"$a&gt;1\"/>"
      "<RESOURCE Name=\"$Slots\" Value=\"*\"/></PROVIDES>"
      "<REQUIRES><RESOURCE Name=\"gain\" Value=\"4\"/><RESOURCE Name=\"any\" Value=\"*\"/>"
      "<RESOURCE Name=\"none\"/></REQUIRES>"
      "<requires><RESOURCE Name=\"lower\" Value=\"3\"/></requires>"
      "<CONFLICTS><RESOURCE Name=\"clash\" Description=\"Not with B\"/>"
      "<RESOURCE Name=\"other\" Value=\"2\"/></CONFLICTS>"
      "<DEFINES><RESOURCE Name=\"Limit\" Value=\"12\"/><RESOURCE Name=\"limit\" Value=\"13\"/>"
      "</DEFINES></FUNCTIONBLOCK>"
      "<PROVIDES><RESOURCE Name=\"Power\" Value=\"20\"/></PROVIDES></PART>"));
  THWPartInfo* part = ImportedPart(db, 11);
  ASSERT_NE(part, nullptr);
  THWFctBlock* two = BlockOf(part, 2);
  ASSERT_NE(two, nullptr);
  THWDBObjectVector* resources = two->GetMemberList(HWMT_RESOURCE);
  // A resource ID carries the block ID plus one in its top byte and a running number below it.
  // Block 2 therefore starts at 0x03000001 and block 0 at 0x01000001.
  const std::uint32_t b2 = 3u << 24;
  // The numbering runs on across the PROVIDES, REQUIRES and lower-case requires lists of the
  // block, so their six entries get 1 to 6.
  EXPECT_EQ(ElementIDs(resources),
            (std::vector<std::uint32_t>{b2 + 1, b2 + 2, b2 + 3, b2 + 4, b2 + 5, b2 + 6}));
  struct Expected {
    const wchar_t* name;
    std::int32_t value;
  };
  // The sign tells supply from demand: gain 4 is stored as 4 when provided and as -4 when
  // required. The wildcard depends on the list too, giving 0x7FFFFFFE under PROVIDES and
  // 0x7FFFFFFA under REQUIRES. A required resource without a value also gets 0x7FFFFFFA, and so
  // does the one in the lower-case element, although it states 3.
  const Expected expected[] = {{L"RESOURCE.GAIN", 4},          {L"RESOURCE.SLOTS", 0x7FFFFFFE},
                               {L"RESOURCE.GAIN", -4},         {L"RESOURCE.ANY", 0x7FFFFFFA},
                               {L"RESOURCE.NONE", 0x7FFFFFFA}, {L"RESOURCE.LOWER", 0x7FFFFFFA}};
  for (std::uint32_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(TextOf(resources->GetInfoAt(i), L"Name"), expected[i].name);
    EXPECT_EQ(ValueOf(resources->GetInfoAt(i)), expected[i].value);
  }
  // The XML parser has already turned the entity into a plain sign; the import then stores the
  // condition in upper case.
  EXPECT_EQ(TextOf(resources->GetInfoAt(0), L"Condition"), L"$A>1");
  // Rules: names without namespace, a missing value is the wildcard.
  THWDBObjectVector* rules = two->GetMemberList(HWMT_RULE);
  ASSERT_EQ(rules->Size(), 2u);
  EXPECT_EQ(TextOf(rules->GetInfoAt(0), L"Name"), L"CLASH");
  EXPECT_EQ(ValueOf(rules->GetInfoAt(0)), 0x7FFFFFFE);
  EXPECT_EQ(TextOf(rules->GetInfoAt(0), L"Description"), L"Not with B");
  // Rules are counted separately from resources, so the first rule has the same ID as the first
  // resource of this block.
  EXPECT_EQ(rules->GetInfoAt(0)->GetBlockObject()->GetID(), b2 + 1);
  // Constants: the second of one name is refused with a warning.
  THWDBObjectVector* consts = two->GetMemberList(HWMT_CONST);
  // Limit and limit become one name once they are in upper case. The first value, 12, is kept.
  ASSERT_EQ(consts->Size(), 1u);
  EXPECT_EQ(QrbTest::CountLinesWith(ImportMessages(*db),
                                    L"PartFctBlock \"Two\" const \"RESOURCE.LIMIT\" does already "
                                    L"exist!"),
            1u);
  EXPECT_EQ(two->GetDefineByName(L"RESOURCE.LIMIT"), TConstValue(12, 4));
  // The lookup itself does not change case: it takes the stored upper-case name, and any other
  // spelling gives an empty value.
  EXPECT_EQ(two->GetDefineByName(L"resource.limit"), TConstValue());
  // A resource directly in the part lands in the default block, numbered from block 0's byte.
  THWFctBlock* zero = BlockOf(part, 0);
  ASSERT_NE(zero, nullptr);
  // The part states no block for this resource, so block 0 is created for it under a fixed name.
  EXPECT_EQ(zero->GetName(), L"(default)");
  EXPECT_EQ(ElementIDs(zero->GetMemberList(HWMT_RESOURCE)),
            std::vector<std::uint32_t>{(1u << 24) + 1});
}

TEST(HWFctBlock, RoutingsEncodersSignalsAndInterfaces) {
  ScopedHWDB db;
  QrbTest::StandInMembers members;
  ASSERT_TRUE(QrbTest::ImportPartsXML(
      db,
      "<PART typeid=\"12\" name=\"Moss\"><FUNCTIONBLOCK ID=\"0\" NAME=\"Main\">"
      "<STATICROUTING PortIn=\"2\" PortOut=\"5\" Offset=\"16\" Count=\"8\"/>"
      "<STATICROUTING PortIn=\"3\" PortOut=\"5\"/>"
      "<ENCODER type=\"1\" label=\"Gain\" Pos=\"10,20\"/><ENCODER type=\"2\" Pos=\"5\"/>"
      "<ENCODER type=\"1\" text=\"Pan\"/>"
      "<SIGNAL Output=\"1\"/><SIGNAL Type=\"3\" StaticRange=\"40\"/>"
      "<INTERFACE PortID=\"4\" Name=\"Net\" Group=\"2\" MapPortID=\"3.9\"/>"
      "<INTERFACE PortID=\"5\" Name=\"Half\" MapPortID=\"7\"/><INTERFACE Name=\"Lost\"/>"
      "</FUNCTIONBLOCK></PART>"));
  THWFctBlock* block = BlockOf(ImportedPart(db, 12), 0);
  ASSERT_NE(block, nullptr);
  THWDBObjectVector* routings = block->GetMemberList(HWMT_ROUTING);
  // The ID packs both ports, with PortIn in the upper 16 bits and PortOut in the lower: 2 and 5
  // give 0x20005. Two routings to the same output thus remain distinct.
  EXPECT_EQ(ElementIDs(routings), (std::vector<std::uint32_t>{0x20005, 0x30005}));
  EXPECT_EQ(routings->GetInfoAt(0)->GetPropertyManager()->GetPropertyUInt32(L"Offset"), 16u);
  EXPECT_EQ(routings->GetInfoAt(1)->GetPropertyManager()->GetPropertyUInt32(L"Count"), kUndefined);
  EXPECT_EQ(routings->GetInfoAt(0)->GetClassName(), L"Static routing info");

  THWDBObjectVector* encoders = block->GetMemberList(HWMT_ENCODER);
  ASSERT_EQ(encoders->Size(), 3u);
  // Encoders are also counted within their type. The types are 1, 2, 1, so the third encoder is
  // number 1 of its type while the second starts again at 0.
  const std::int32_t idOfType[] = {0, 0, 1};
  for (std::uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(encoders->GetInfoAt(i)->GetPropertyManager()->GetPropertyInt32(L"IDOfType"),
              idOfType[i]);
  Bo_ns::TQRBPropertyManager* first = encoders->GetInfoAt(0)->GetPropertyManager();
  EXPECT_EQ(first->GetPropertyInt32(L"X"), 10);
  EXPECT_EQ(first->GetPropertyInt32(L"Y"), 20);
  EXPECT_EQ(TextOf(encoders->GetInfoAt(0), L"Label"), L"Gain");
  // The attributes label and text fill different properties, Label and FixLabel.
  EXPECT_EQ(TextOf(encoders->GetInfoAt(2), L"FixLabel"), L"Pan");
  // Pos="5" has no second number, and the whole position is dropped: X stays 0 instead of becoming
  // 5.
  EXPECT_EQ(encoders->GetInfoAt(1)->GetPropertyManager()->GetPropertyInt32(L"X"), 0);

  THWDBObjectVector* signals = block->GetMemberList(HWMT_SIGNAL);
  ASSERT_EQ(signals->Size(), 2u);
  // A missing type leaves the 6-bit field at 0: the undefined marker does not fit it.
  EXPECT_EQ(signals->GetInfoAt(0)->GetPropertyManager()->GetPropertyUInt8(L"Type"), 0);
  EXPECT_EQ(signals->GetInfoAt(0)->GetPropertyManager()->GetPropertyUInt8(L"IOFlag"), 1);
  EXPECT_EQ(signals->GetInfoAt(0)->GetPropertyManager()->GetPropertyUInt8(L"StaticRange"), 0);
  // StaticRange in the XML fills two properties: the number goes to Range and the flag StaticRange
  // becomes 1. The first signal lacks the attribute and keeps the flag at 0.
  EXPECT_EQ(signals->GetInfoAt(1)->GetPropertyManager()->GetPropertyUInt16(L"Range"), 40);
  EXPECT_EQ(signals->GetInfoAt(1)->GetPropertyManager()->GetPropertyUInt8(L"StaticRange"), 1);

  THWDBObjectVector* interfaces = block->GetMemberList(HWMT_INTERFACE);
  // An interface without a PortID is still added, under the undefined ID, and brings one warning.
  EXPECT_EQ(ElementIDs(interfaces), (std::vector<std::uint32_t>{4, 5, kUndefined}));
  Bo_ns::TQRBPropertyManager* net = interfaces->GetInfoAt(0)->GetPropertyManager();
  EXPECT_EQ(net->GetPropertyUInt32(L"Group"), 2u);
  // MapPortID is split at the dot, so "3.9" means unit 3 and port 9. With no dot, as in "7", the
  // unit is 0.
  EXPECT_EQ(net->GetPropertyInt32(L"MapUnit"), 3);
  EXPECT_EQ(net->GetPropertyInt32(L"MapPort"), 9);
  EXPECT_EQ(interfaces->GetInfoAt(1)->GetPropertyManager()->GetPropertyInt32(L"MapUnit"), 0);
  EXPECT_EQ(QrbTest::CountLinesWith(ImportMessages(*db), L"Element requires \"PortID\""), 1u);
}

TEST(HWFctBlock, ChangeMessagesCountBetweenVersionsForOneAction) {
  ScopedHWDB db;
  // The block stands alone without a data set as its parent, which is enough for filling, listing
  // and storing it.
  THWFctBlock block(nullptr);
  // Pairs of ID and action, deliberately out of order so that the order of listing and the order
  // after reading back can be told apart.
  for (auto [id, action] : std::initializer_list<std::pair<std::uint32_t, std::uint32_t>>{
           {20, 1}, {10, 1}, {11, 1}, {15, 2}, {21, 1}}) {
    auto* message =
        dynamic_cast<THWChangeMessage*>(block.GetMemberList(HWMT_MESSAGE)->InsertNewInfo(-1));
    ASSERT_NE(message, nullptr);
    message->SetID(id, 0);
    message->SetPropertyUInt32(L"ACTION", action);
    // Severity repeats the ID, so the value and the sub-value of a list item can both be checked
    // against the same number.
    message->SetPropertyUInt32(L"SEVERITY", id);
    message->SetPropertyText(L"MESSAGE", L"m" + std::to_wstring(id));
  }
  Bo_ns::TObjectsList list;
  // The range includes the upper version and leaves out the lower one. For action 1 between 10 and
  // 20 that drops 10 and 21 and leaves 20 and 11, listed in the order they were inserted.
  EXPECT_EQ(block.ListChangeMessages(20, 10, 1, &list), 2u);
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.GetItemConst(0).GetValue(), 20);
  EXPECT_EQ(std::wstring(list.GetItemConst(0).GetCaption()), L"m20");
  EXPECT_EQ(list.GetItemConst(1).GetSubValue(), 11);
  // A null list only counts. Action 2 has the single message 15 in this range.
  EXPECT_EQ(block.ListChangeMessages(20, 10, 2, nullptr), 1u);
  // Read back, the messages are in ID order.
  const auto bytes = QrbTest::WriteBlock(QrbTest::BinaryFormat::Binary32, block);
  THWFctBlock read(nullptr);
  ASSERT_TRUE(QrbTest::ReadBlock(QrbTest::BinaryFormat::Binary32, bytes, read));
  EXPECT_EQ(ElementIDs(read.GetMemberList(HWMT_MESSAGE)),
            (std::vector<std::uint32_t>{10, 11, 15, 20, 21}));
}

// Writes and reads a block in each binary format, first with its member lists and then with its
// values alone.
TEST(HWFctBlock, StoredFormCarriesValuesAndListsOrOnlyValues) {
  ScopedHWDB db;
  THWFctBlock block(nullptr);
  block.SetID(4, 0);
  block.SetName(L"Option");
  // The text has 304 characters, more than a length held in a single byte could express.
  block.SetPropertyText(L"altname", L"Big " + std::wstring(300, L'x'));
  block.SetConst(L"limit", 9);
  // Names are compared in upper case and setting one again replaces its value, so one constant
  // with 10 remains. The XML import, by contrast, keeps the first value and warns.
  block.SetConst(L"LIMIT", 10);
  block.AddResourceValue(L"resource.power", -30);
  EXPECT_EQ(block.GetMemberList(HWMT_CONST)->Size(), 1u);
  EXPECT_EQ(block.GetDefineByName(L"LIMIT"), TConstValue(10, 4));
  for (QrbTest::BinaryFormat format : QrbTest::kBinaryFormats) {
    SCOPED_TRACE(QrbTest::FormatName(format));
    const auto bytes = QrbTest::WriteBlock(format, block);
    THWFctBlock read(nullptr);
    ASSERT_TRUE(QrbTest::ReadBlock(format, bytes, read));
    EXPECT_EQ(read.GetClassName(), L"Option");
    EXPECT_EQ(read.GetPropertyText(L"altname", nullptr, L""), L"Big " + std::wstring(300, L'x'));
    EXPECT_EQ(read.GetDefineByName(L"LIMIT"), TConstValue(10, 4));
    IHWInfo* power = read.GetMemberList(HWMT_RESOURCE)->GetInfoAt(0);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(TextOf(power, L"Name"), L"RESOURCE.POWER");
    // The older formats keep 8- or 16-bit block IDs; the database's own format keeps all 32.
    if (format == QrbTest::BinaryFormat::Binary32) {
      // The block ID is 4, so the top byte of its first resource is 5.
      EXPECT_EQ(power->GetBlockObject()->GetID(), (5u << 24) + 1);
    }
    // Writing the block that was read has to give the same bytes, which covers the values not
    // compared one by one above.
    EXPECT_EQ(QrbTest::WriteBlock(format, read), bytes);
    // Values only: the lists stay out.
    const auto valuesOnly = QrbTest::WriteBlock(format, block, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN);
    EXPECT_LT(valuesOnly.size(), bytes.size());
    THWFctBlock bare(nullptr);
    // The reader gets the same mode as the writer, because the bytes hold no lists for it to read.
    // The name still arrives and the constant list stays empty.
    ASSERT_TRUE(QrbTest::ReadBlock(format, valuesOnly, bare, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN));
    EXPECT_EQ(bare.GetClassName(), L"Option");
    EXPECT_EQ(bare.GetMemberList(HWMT_CONST)->Size(), 0u);
  }
}
