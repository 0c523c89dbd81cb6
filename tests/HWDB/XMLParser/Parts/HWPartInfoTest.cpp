// The part definition: its modes, labels, properties, default block, constants and stored form.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWPartMode.h"
#include "HWDB/XMLParser/Parts/HWProperty.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "support/RecordingFilter.h"

using namespace Hwinfo_ns;
using QrbTest::ImportedPart;
using QrbTest::ImportMessages;
using QrbTest::ScopedHWDB;

namespace {

// Wraps the inner XML in a part of type 20 and returns that part, or null when the import fails.
// The part belongs to the given database, so the database has to outlive the pointer. An
// attributes argument replaces the default name, so it has to bring a name of its own.
THWPartInfo* ImportOnePart(ScopedHWDB& db, const std::string& inside,
                           const std::string& attributes = "name=\"Aster\"") {
  if (!QrbTest::ImportPartsXML(db, "<PART typeid=\"20\" " + attributes + ">" + inside + "</PART>"))
    return nullptr;
  return ImportedPart(db, 20);
}

// Looks the mode up by its ID, not by its position. 0xDEAD stands for a missing mode, so a failed
// lookup shows up as a wrong value in the report and does not end in a null access.
std::uint32_t ModeValue(THWPartInfo* part, std::uint32_t mode, const wchar_t* name) {
  IHWInfo* info = part->GetModes().GetInfoByID(mode);
  return info ? info->GetPropertyManager()->GetPropertyUInt32(name) : 0xDEADu;
}

// Brings the result of FindModeByBits to the same pointer type that GetInfoByID returns, so that
// the two can be compared for identity. Null stays null.
IHWInfo* ModeOf(IHWPartMode* mode) { return mode ? mode->GetHWInfo() : nullptr; }

}  // namespace

// Follows a part that no XML has touched: it already owns mode 0, but its function block 0 comes
// into being only when it is asked for.
TEST(HWPartInfo, AnInsertedPartHasTheDefaultModeAndAnswersWithBlockZero) {
  ScopedHWDB db;
  THWInfoRoot* root = QrbTest::AddDataSet(*db, 5, L"parts");
  auto* part = dynamic_cast<THWPartInfo*>(root->GetParts().InsertNewInfo(-1));
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->GetModes().Size(), 1u);
  IHWInfo* mode = part->GetModes().GetInfoAt(0);
  EXPECT_EQ(mode->GetBlockObject()->GetID(), 0u);
  EXPECT_EQ(mode->GetClassName(), L"(default)");
  EXPECT_EQ(ModeValue(part, 0, L"BitFilter"), 0xFFFFFFFFu);
  // Bit n stands for the function block with ID n, so 1 enables block 0 alone.
  EXPECT_EQ(ModeValue(part, 0, L"ActiveFctBlockBits"), 1u);
  EXPECT_EQ(part->GetStripCount(), 1u);
  EXPECT_EQ(part->GetStripWidth(), 400u);
  EXPECT_EQ(part->GetKeyAddressOffset(), -1);
  EXPECT_EQ(part->GetUnitPortManager()->GetModeBits(), 0u);
  // A part whose default mode does not exist enables the default block only.
  part->SetDefaultMode(3);
  EXPECT_EQ(part->GetDefaultModeBits(), 1u);
  // No block exists yet. Asking for block 0 creates it, which is why the bits change from 0 to 1
  // below, while asking for block 1 returns null and adds nothing. The order of these lines
  // matters: an earlier GetFctBlock(0) would make this check fail.
  EXPECT_EQ(part->GetFctBlockBits(), 0u);
  EXPECT_NE(part->GetFctBlock(0), nullptr);
  EXPECT_EQ(part->GetFctBlock(1), nullptr);
  EXPECT_EQ(part->GetFctBlockBits(), 1u);
  EXPECT_EQ(part->FindFctBlock(0)->GetName(), L"(default)");
}

// Covers how the lists in ACTIVEFCTBLOCKS and FILTER become bit masks, and how a mode is then
// found again from a mask of enabled blocks.
TEST(HWPartInfo, PartModesFromTheirElements) {
  ScopedHWDB db;
  THWPartInfo* part =
      ImportOnePart(db,
                    "<PARTMODE NAME=\"Main\" ACTIVEFCTBLOCKS=\"0,2\" CONDITION=\"$a=1\"/>"
                    "<PARTMODE ID=\"1\" NAME=\"Quiet\"/>"
                    "<PARTMODE ID=\"2\" NAME=\"Empty filter\" ACTIVEFCTBLOCKS=\"1\" FILTER=\"\"/>"
                    "<PARTMODE ID=\"3\" NAME=\"Zero\" ACTIVEFCTBLOCKS=\"33\" FILTER=\"0\"/>"
                    "<PARTMODE ID=\"4\" ACTIVEFCTBLOCKS=\"1\" FILTER=\"1,2\"/>");
  ASSERT_NE(part, nullptr);
  // The element without ID updated mode 0.
  EXPECT_EQ(part->GetModes().Size(), 5u);
  EXPECT_EQ(part->GetModes().GetInfoByID(0)->GetClassName(), L"Main");
  // The list "0,2" gives bit 0 plus bit 2, 1 + 4 = 5.
  EXPECT_EQ(ModeValue(part, 0, L"ActiveFctBlockBits"), 5u);
  // The condition is stored in upper case, so $a=1 is read back as $A=1.
  EXPECT_EQ(part->GetModes().GetInfoByID(0)->GetPropertyManager()->GetPropertyText(L"Condition",
                                                                                   nullptr, L""),
            L"$A=1");
  // Without ACTIVEFCTBLOCKS no block is enabled, which is accepted but brings the warning checked
  // below.
  EXPECT_EQ(ModeValue(part, 1, L"ActiveFctBlockBits"), 0u);
  // An empty FILTER counts as no filter and keeps all 32 bits. FILTER "0" is a list with the
  // single entry 0 and gives the mask 1, not the value 0.
  EXPECT_EQ(ModeValue(part, 2, L"BitFilter"), 0xFFFFFFFFu);
  EXPECT_EQ(ModeValue(part, 3, L"BitFilter"), 1u);
  // Block number 33 wraps around at 32 bits: 33 - 32 = 1, so bit 1 is set and the mask is 2.
  EXPECT_EQ(ModeValue(part, 3, L"ActiveFctBlockBits"), 2u);
  EXPECT_EQ(ModeValue(part, 4, L"BitFilter"), 6u);
  // A mode updated by an element without NAME loses "(default)".
  EXPECT_EQ(part->GetModes().GetInfoByID(4)->GetClassName(), L"");
  EXPECT_EQ(QrbTest::CountLinesWith(ImportMessages(*db),
                                    L"Part Aster Mode Quiet has no Function Block enabled!"),
            1u);
  // Filter -1 asks for the exact bits; filter 1 looks at bit 0 only.
  EXPECT_EQ(ModeOf(part->FindModeByBits(5)), part->GetModes().GetInfoByID(0));
  EXPECT_EQ(ModeOf(part->FindModeByBits(0)), part->GetModes().GetInfoByID(1));
  EXPECT_EQ(ModeOf(part->FindModeByBits(2)), part->GetModes().GetInfoByID(2));
  // Mode 3 has the bits 2 and the filter 1. Both 0x40 and 2 have bit 0 clear, so they agree under
  // that filter, while modes 0 to 2 need their exact bits and mode 4 compares 0x40 & 6 = 0 with 2.
  // Under the same rule mode 3 would also fit the masks 0 and 2, but there modes 1 and 2 are the
  // answer.
  EXPECT_EQ(ModeOf(part->FindModeByBits(0x40)), part->GetModes().GetInfoByID(3));
}

// The two loose keys and the key inside the FUNCTIONBLOCK without ID end up in the same block 0,
// numbered 1 to 3 in document order. The block also takes its name from that element.
TEST(HWPartInfo, MembersDirectlyInThePartGoToBlockZero) {
  ScopedHWDB db;
  QrbTest::StandInMembers members;
  THWPartInfo* part =
      ImportOnePart(db,
                    "<KEY/><KEY/><FUNCTIONBLOCK NAME=\"Main\"><KEY/></FUNCTIONBLOCK><CONFIG/>"
                    "<DEFAULTMODE>x</DEFAULTMODE>");
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->GetFctBlocks().Size(), 1u);
  THWFctBlock* block = part->FindFctBlock(0);
  EXPECT_EQ(block->GetName(), L"Main");
  EXPECT_EQ(QrbTest::ElementIDs(block->GetMemberList(HWMT_KEY)),
            (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(part->GetStripCount(), 1u);
  // A CONFIG without stripwidth sets 399, which differs from the 400 of a part that has read no
  // CONFIG.
  EXPECT_EQ(part->GetStripWidth(), 399u);
  // A DEFAULTMODE text that is no number leaves mode 0.
  EXPECT_EQ(part->GetDefaultMode(), 0u);
}

TEST(HWPartInfo, ConfigAndDefaultModeElements) {
  ScopedHWDB db;
  THWPartInfo* part =
      ImportOnePart(db,
                    "<CONFIG strips=\"4\" stripwidth=\"300\"/><CONFIG strips=\"0\"/>"
                    "<PARTMODE ID=\"2\" ACTIVEFCTBLOCKS=\"0,1\"/>"
                    "<DEFAULTMODE> 2 </DEFAULTMODE>");
  ASSERT_NE(part, nullptr);
  // Zero strips would divide the meta counts by zero: the part keeps its four.
  EXPECT_EQ(part->GetStripCount(), 4u);
  // The second CONFIG is refused for its strips, but its missing stripwidth still takes effect and
  // replaces 300 by 399.
  EXPECT_EQ(part->GetStripWidth(), 399u);
  EXPECT_EQ(QrbTest::CountLinesWith(ImportMessages(*db), L"CONFIG strips 0 is not valid"), 1u);
  // The spaces around the number in the element are ignored.
  EXPECT_EQ(part->GetDefaultMode(), 2u);
  // Mode 2 enables blocks 0 and 1, so the bits are 1 + 2 = 3.
  EXPECT_EQ(part->GetDefaultModeBits(), 3u);
  // The meta counts are per strip. With four strips, 3 keys, 2 displays and 1 encoder become 12, 8
  // and 4.
  part->SetMetaCounts(3, 2, 1);
  EXPECT_EQ(part->GetKeyCount(), 12u);
  EXPECT_EQ(part->GetDisplayCount(), 8u);
  EXPECT_EQ(part->GetEncoderCount(), 4u);
}

// Each property reports how many data words it takes, and the part keeps the highest word reached,
// limited to 16.
TEST(HWPartInfo, PropertiesCountTheirWordsAndReportWhatDoesNotFit) {
  ScopedHWDB db;
  THWPartInfo* part =
      ImportOnePart(db,
                    "<PROPERTY type=\"1\" name=\"Eight\" DWIndex=\"0\" BitSize=\"8\" Blocks=\"1\"/>"
                    "<PROPERTY type=\"2\" name=\"Wide\" DWIndex=\"3\" BitSize=\"32\" Group=\"G\" "
                    "Groupname=\"Gee\"/>"
                    "<PROPERTY type=\"40\" name=\"Far\" DWIndex=\"15\" BitSize=\"32\"/>");
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->GetProperties().Size(), 3u);
  auto* eight = dynamic_cast<THWProperty*>(part->GetProperties().GetInfoByID(0));
  auto* wide = dynamic_cast<THWProperty*>(part->GetProperties().GetInfoByID(1));
  ASSERT_NE(eight, nullptr);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(eight->GetPropertyUInt32(L"DWCount"), 1u);
  // Blocks="1" names block 1, so bit 1 is set and the value is 2. Without the attribute the
  // property belongs to block 0, as the value 1 of Wide shows.
  EXPECT_EQ(eight->GetPropertyUInt32(L"FctBits"), 2u);
  // A 32-bit property counts two words where the 8-bit one counts one.
  EXPECT_EQ(wide->GetPropertyUInt32(L"DWCount"), 2u);
  EXPECT_EQ(wide->GetPropertyUInt32(L"FctBits"), 1u);
  EXPECT_EQ(wide->GetPropertyText(L"GroupText", nullptr, L""), L"Gee");
  // Wide reaches 3 + 2 = 5 words. Far starts at word 15 and is as wide, so it would reach 17; the
  // total is held at 16 and the limit is reported.
  EXPECT_EQ(part->GetMaxDataDWords(), 16u);
  const auto lines = ImportMessages(*db);
  EXPECT_EQ(QrbTest::CountLinesWith(lines, L"Aster Property Far: DWORD count is limited to 16"),
            1u);
  EXPECT_EQ(QrbTest::CountLinesWith(lines, L"Aster Property Far: Unknown control type!"), 1u);
  // Wide stays within the limit and has a known type, so nothing is reported for it.
  EXPECT_EQ(QrbTest::CountLinesWith(lines, L"Property Wide"), 0u);
}

// A mode takes its name and its description separately, each from the first of its enabled blocks
// that has such a text, and falls back to the part's own.
TEST(HWPartInfo, LabelsModeNamesAndDescriptions) {
  ScopedHWDB db;
  THWPartInfo* part = ImportOnePart(
      db,
      "<Description>Plain part</Description>"
      "<FUNCTIONBLOCK ID=\"2\" NAME=\"Two\"><ALTNAME>Two-name</ALTNAME></FUNCTIONBLOCK>"
      "<FUNCTIONBLOCK ID=\"5\" NAME=\"Five\"><ALTNAME>Five-name</ALTNAME>"
      "<ALTDESCRIPTION>Five-text</ALTDESCRIPTION></FUNCTIONBLOCK>"
      "<FUNCTIONBLOCK ID=\"6\" NAME=\"Six\"/>"
      "<PARTMODE ID=\"1\" NAME=\"A\" ACTIVEFCTBLOCKS=\"2,5\"/>"
      "<PARTMODE ID=\"2\" NAME=\"B\" ACTIVEFCTBLOCKS=\"6\"/>",
      "name=\"Aster\" defaultlabel=\"Ast\"");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetDefaultLabel(), L"Ast");
  // The wizard label falls back to the default label, and that one to the part's name, as the
  // unnamed part below shows.
  EXPECT_EQ(part->GetWizardLabel(), L"Ast");
  const std::uint32_t one = 1, two = 2, none = 9;
  EXPECT_EQ(part->GetModeName(nullptr), L"Aster");
  // An ID that no mode has is treated like a null pointer: the part's name is returned.
  EXPECT_EQ(part->GetModeName(&none), L"Aster");
  EXPECT_EQ(part->GetModeName(&one), L"Two-name");
  // Mode 2 enables block 6, which has a NAME but no ALTNAME. The block's NAME is not used, so the
  // part's name is the answer.
  EXPECT_EQ(part->GetModeName(&two), L"Aster");
  // Block 2 has an alternative name but no description, so the description comes from block 5
  // although the name comes from block 2.
  EXPECT_EQ(part->GetModeDescription(&one), L"Five-text");
  EXPECT_EQ(part->GetModeDescription(&two), L"Plain part");
  // Block 2 without its text: block 5's.
  part->FindFctBlock(2)->SetPropertyText(L"altname", L"");
  EXPECT_EQ(part->GetModeName(&one), L"Five-name");

  THWPartInfo unnamed(nullptr);
  unnamed.SetName(L"Bare");
  EXPECT_EQ(unnamed.GetDefaultLabel(), L"Bare");
  EXPECT_EQ(unnamed.GetWizardLabel(), L"Bare");
}

// Constants are searched in the order of the block list, here 3, 1, 0 as in the XML, and not in
// the order of the IDs. A block is searched only if its bit is set in the given mask.
TEST(HWPartInfo, TheFirstEnabledBlockThatDefinesANameWins) {
  ScopedHWDB db;
  THWPartInfo* part = ImportOnePart(
      db,
      "<FUNCTIONBLOCK ID=\"3\"><DEFINES><RESOURCE Name=\"limit\" Value=\"30\"/></DEFINES>"
      "</FUNCTIONBLOCK>"
      "<FUNCTIONBLOCK ID=\"1\"><DEFINES><RESOURCE Name=\"Limit\" Value=\"10\"/>"
      "<RESOURCE Name=\"only1\" Value=\"1\"/></DEFINES></FUNCTIONBLOCK>"
      "<DEFINES><RESOURCE Name=\"base\" Value=\"7\"/></DEFINES>");
  ASSERT_NE(part, nullptr);
  struct Case {
    const wchar_t* name;
    std::uint32_t bits;
    TConstValue expected;
  };
  // Mask 0x0A enables blocks 1 and 3, and both define the limit, so block 3 answers with 30; 0x02
  // leaves block 1 and its 10. Names match in any case. With 0x08 block 3 is asked alone and does
  // not know only1, so the result is an empty TConstValue. The loose DEFINES belong to block 0 and
  // therefore need bit 0.
  const Case cases[] = {
      {L"resource.limit", 0x0A, {30, 4}},  // block 3 comes first in the list
      {L"RESOURCE.LIMIT", 0x02, {10, 4}},
      {L"resource.only1", 0x08, {}},
      {L"resource.only1", 0xFFFFFFFF, {1, 4}},
      {L"resource.base", 0x01, {7, 4}},
      {L"resource.base", 0x00, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    EXPECT_EQ(part->GetConstValue(c.name, c.bits), c.expected);
  }
  // As a unit with nothing configured, the part answers with its default mode's constants.
  EXPECT_EQ(part->GetUnitPortManager()->GetResourceValue(L"resource.base"), 7);
  EXPECT_EQ(part->GetUnitPortManager()->GetTypeID(), 20u);
}

TEST(HWPartInfo, StoredFormRoundTripsAndOnlyReadAndWriteCarryTheWizardLabel) {
  ScopedHWDB db;
  QrbTest::StandInMembers members;
  THWPartInfo* part = ImportOnePart(
      db,
      "<Description>Plain part</Description><CONFIG strips=\"2\" stripwidth=\"450\"/>"
      "<PARTMODE ID=\"1\" NAME=\"Two\" ACTIVEFCTBLOCKS=\"0,1\"/><DEFAULTMODE>1</DEFAULTMODE>"
      "<FUNCTIONBLOCK ID=\"1\" NAME=\"Extra\"><KEY ID=\"4\"/>"
      "<PROVIDES><RESOURCE Name=\"power\" Value=\"5\"/></PROVIDES></FUNCTIONBLOCK>"
      "<PROPERTY type=\"1\" name=\"Fan\" DWIndex=\"1\" BitOfs=\"3\" BitSize=\"1\"/>"
      "<PATCH ID=\"1\" type=\"3\" OldValue=\"0\" NewValue=\"1\"/>",
      "name=\"Aster\" defaultlabel=\"Ast\" class=\"3\"");
  ASSERT_NE(part, nullptr);
  for (QrbTest::BinaryFormat format : QrbTest::kBinaryFormats) {
    SCOPED_TRACE(QrbTest::FormatName(format));
    const auto bytes = QrbTest::WriteBlock(format, *part);
    ASSERT_FALSE(bytes.empty());
    THWPartInfo read(nullptr);
    ASSERT_TRUE(QrbTest::ReadBlock(format, bytes, read));
    // Writing the copy must give the same bytes again. This also covers stored values that have no
    // check of their own below.
    EXPECT_EQ(QrbTest::WriteBlock(format, read), bytes);
    EXPECT_EQ(read.GetClassName(), L"Aster");
    EXPECT_EQ(read.GetWizardLabel(), L"Ast");
    EXPECT_EQ(read.GetModeDescription(nullptr), L"Plain part");
    EXPECT_EQ(read.GetClass(), 3u);
    EXPECT_EQ(read.GetStripCount(), 2u);
    EXPECT_EQ(read.GetDefaultModeBits(), 3u);
    // The power resource stands under PROVIDES. GetConstValue does not find it there even with
    // block 1 enabled by mask 2, so the result is empty.
    EXPECT_EQ(read.GetConstValue(L"resource.power", 2), TConstValue());
    EXPECT_EQ(read.GetProperties().Size(), 1u);
    EXPECT_EQ(read.GetPatches().Size(), 1u);
    ASSERT_NE(read.FindFctBlock(1), nullptr);
    EXPECT_EQ(read.FindFctBlock(1)->GetMemberList(HWMT_KEY)->Size(), 1u);
  }
  // The values in their stored order; with 0x800 no child list follows.
  QrbTest::RecordingFilter recording(Bo_ns::BF_DIR_WRITE, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN);
  recording.Write(L"Part", part);
  const std::vector<std::wstring> names = recording.ValueNames();
  const std::vector<std::wstring> expected = {L"TypeID",         L"Name",
                                              L"DESCRIPTION",    L"Class",
                                              L"StripCount",     L"StripWidth",
                                              L"MetaKeyCount",   L"MetaDisplayCount",
                                              L"MetaEncCount",   L"MaxDataDWords",
                                              L"DefaultMode",    L"DefaultLabel",
                                              L"WizardLabel",    L"KeyAddressOffset",
                                              L"KeyAddressCount"};
  EXPECT_EQ(names, expected);
  // One object at the most may be opened, the part itself. More would mean that child objects were
  // written in spite of the skip mode.
  EXPECT_TRUE(recording.OpsOfKind(QrbTest::OpKind::BeginBO).size() <= 1);
}

// Class 14 marks the key panels of these cases. They get the count and offset from their keys,
// while the other class takes the count from the meta counts and keeps the offset -1.
TEST(HWPartInfo, KeyAddressesOfKeyPanelsAndOfOtherParts) {
  struct Case {
    const char* name;
    std::string attributes;
    std::string inside;
    std::int32_t count, offset;
  };
  // In the first case block 0 counts keys 3 and 4 and block 1 counts key 5. The result is 2, the
  // larger count and not the sum 3, and the offset is the negated ID 5. A last block without keys
  // gives -255, and a part without blocks keeps -1.
  const Case cases[] = {
      // Per block the keys without flag bit 0 (key 9 has it); the lowest ID of the last block
      // gives the offset.
      {"key panel", "name=\"K\" class=\"14\"",
       "<KEY ID=\"3\"/><KEY ID=\"4\"/><KEY ID=\"9\"/>"
       "<FUNCTIONBLOCK ID=\"1\"><KEY ID=\"5\"/></FUNCTIONBLOCK>",
       2, -5},
      {"key panel whose last block has no key", "name=\"K\" class=\"14\"",
       "<KEY ID=\"3\"/><FUNCTIONBLOCK ID=\"1\"/>", 1, -255},
      {"key panel without blocks", "name=\"K\" class=\"14\"", "", 0, -1},
      // Other parts: the meta key count that the import computed.
      {"other part", "name=\"O\" class=\"3\"", "<KEY ID=\"3\"/><KEY ID=\"4\"/>", 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case imports type 20 again, so it needs a database of its own.
    ScopedHWDB db;
    QrbTest::StandInMembers members;
    THWPartInfo* part = ImportOnePart(db, c.inside, c.attributes);
    ASSERT_NE(part, nullptr);
    // The flags come from the key's own unit; the stand-in takes them by hand.
    if (THWFctBlock* block = part->FindFctBlock(0))
      if (IHWInfo* key = block->GetMemberList(HWMT_KEY)->GetInfoByID(9))
        key->GetPropertyManager()->SetPropertyUInt32(L"Flags", 1);
    // The import has already computed the addresses, but before key 9 had its flag, so they are
    // computed again.
    part->CalcKeyAddresses();
    EXPECT_EQ(part->GetKeyAddressCount(), c.count);
    EXPECT_EQ(part->GetKeyAddressOffset(), c.offset);
  }
}

// The answer depends on a relation and on the interface types. It is no while the relation is
// missing, no while no type matches, and yes as soon as one interface matches.
TEST(HWPartInfo, InterfacesOfTheDefaultModeThatTheRelationExcludesFromInsertConnects) {
  ScopedHWDB db;
  QrbTest::StandInMembers members;
  THWPartInfo* part = ImportOnePart(db, "<INTERFACE PortID=\"1\"/><INTERFACE PortID=\"2\"/>");
  ASSERT_NE(part, nullptr);
  EXPECT_FALSE(part->HasNoInsertConnectInterface());
  dynamic_cast<THWInfoRoot*>(db->GetDSRoot())
      ->GetRelations()
      .AddTerms(L"NO_INSERTCONNECT_INTFTYPES", L"", L"PSU_OUT");
  THWDBObjectVector* interfaces = part->FindFctBlock(0)->GetMemberList(HWMT_INTERFACE);
  interfaces->GetInfoAt(0)->GetPropertyManager()->SetPropertyText(L"IFType", L"NET");
  EXPECT_FALSE(part->HasNoInsertConnectInterface());
  // The relation names PSU_OUT, so the match ignores case.
  interfaces->GetInfoAt(1)->GetPropertyManager()->SetPropertyText(L"IFType", L"psu_out");
  EXPECT_TRUE(part->HasNoInsertConnectInterface());
}
