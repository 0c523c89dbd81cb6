// The parts of the sample database imported from its XML sources: they import, and each comes
// back equal from every binary format.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/PartClasses.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Text.h"

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;

namespace {

namespace fs = std::filesystem;

// The members inside interfaces belong to the interface's own unit; while it is not here, the
// stand-in interfaces take them without looking.
TXMLElementAction TakeInsideStandIn(TXMLImport&, xmlNode*, IHWInfo* current) {
  return XMLElementInto(current);
}

class StandInInterfaceElements {
 public:
  StandInInterfaceElements() {
    static const TXMLElementRow rows[] = {
        {L"RESOURCE", kStandIn, &XMLCurrentIs<QrbTest::TStandInMember>, &TakeInsideStandIn,
         L"the stand-in holds the children"},
        {L"RELATION", kStandIn, &XMLCurrentIs<QrbTest::TStandInMember>, &TakeInsideStandIn,
         L"the stand-in holds the children"},
    };
    TXMLImport::RegisterElements(rows);
  }
  ~StandInInterfaceElements() {
    for (const wchar_t* name : {L"RESOURCE", L"RELATION"})
      TXMLImport::UnregisterElement(name, kStandIn);
  }

 private:
  static constexpr const wchar_t* kStandIn = L"QrbTest::TStandInMember";
};

// The part's sources of the sample database, without the XML classes and view assistants
// that other units import.
void CopySampleParts(const fs::path& data) {
  const fs::path xml = data / "xml";
  fs::create_directories(xml);
  for (const auto& entry : fs::directory_iterator(QRB_HWDB_DIR))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), xml / entry.path().filename());
  std::ofstream(xml / "master_test.xml")
      << "<?xml version=\"1.0\"?>\n<XML><INFO Version=\"0x09010001\">parts</INFO>"
         "<include>defines.xml</include><include>strings.xml</include>"
         "<include>relations.xml</include><include>parts_core.xml</include>"
         "<include>parts_io.xml</include><include>parts_console.xml</include></XML>";
}

}  // namespace

TEST(SampleParts, EveryPartImportsAndComesBackEqualFromEveryBinaryFormat) {
  ScopedHWDB db;
  QrbTest::StandInMembers members;
  StandInInterfaceElements interfaceElements;
  CopySampleParts(db.Folder());
  const bool imported = db->InitXML();
  const auto lines = QrbTest::ImportMessages(*db);
  ASSERT_TRUE(imported) << (lines.empty() ? std::string() : Platform::ToUtf8(lines.front()));
  auto* root = dynamic_cast<THWInfoRoot*>(db->GetDSRoot());
  ASSERT_NE(root, nullptr);
  THWDBObjectVector& parts = root->GetParts();
  ASSERT_GE(parts.Size(), 20u);
  for (std::uint32_t i = 0; i < parts.Size(); ++i) {
    auto* part = dynamic_cast<THWPartInfo*>(parts.GetInfoAt(i));
    ASSERT_NE(part, nullptr);
    SCOPED_TRACE(part->GetName());
    EXPECT_FALSE(part->GetName().empty());
    EXPECT_EQ(part->GetID(), part->GetTypeID());
    // Loading sorts a block's change messages; the import keeps them in document order.
    for (std::uint32_t b = 0; b < part->GetFctBlocks().Size(); ++b)
      if (auto* block = dynamic_cast<THWFctBlock*>(part->GetFctBlocks().GetInfoAt(b)))
        block->GetMemberList(HWMT_MESSAGE)->Sort(1);
    for (QrbTest::BinaryFormat format : QrbTest::kBinaryFormats) {
      SCOPED_TRACE(QrbTest::FormatName(format));
      const auto bytes = QrbTest::WriteBlock(format, *part);
      ASSERT_FALSE(bytes.empty());
      THWPartInfo read(nullptr);
      ASSERT_TRUE(QrbTest::ReadBlock(format, bytes, read));
      EXPECT_EQ(read.GetName(), part->GetName());
      EXPECT_EQ(read.GetDefaultModeBits(), part->GetDefaultModeBits());
      EXPECT_EQ(read.GetMaxDataDWords(), part->GetMaxDataDWords());
      // The database's own format keeps every 32-bit member ID; the older ones keep 8 or 16
      // bits, so members whose IDs then meet are one.
      if (format != QrbTest::BinaryFormat::Binary32) continue;
      EXPECT_EQ(QrbTest::WriteBlock(format, read), bytes);
      EXPECT_EQ(read.GetConstValue(L"RESOURCE.ARTIKELNUMMER", 0xFFFFFFFF),
                part->GetConstValue(L"RESOURCE.ARTIKELNUMMER", 0xFFFFFFFF));
      for (std::uint32_t b = 0; b < part->GetFctBlocks().Size(); ++b) {
        auto* block = dynamic_cast<THWFctBlock*>(part->GetFctBlocks().GetInfoAt(b));
        auto* copy = dynamic_cast<THWFctBlock*>(read.GetFctBlocks().GetInfoAt(b));
        ASSERT_NE(copy, nullptr);
        for (std::uint32_t type : {HWMT_RESOURCE, HWMT_CONST, HWMT_ROUTING, HWMT_INTERFACE})
          EXPECT_EQ(QrbTest::ElementIDs(copy->GetMemberList(type)),
                    QrbTest::ElementIDs(block->GetMemberList(type)));
      }
    }
  }
  // The article number finds its function block.
  IHWFctBlock* redundancy = root->GetFctBlockByArticleNo(185901);
  ASSERT_NE(redundancy, nullptr);
  EXPECT_EQ(redundancy->GetInfo()->GetClassName(), L"Redundancy");
}

TEST(SampleParts, ADataSetReadBackHoldsEachPartOnceWithItsOwnModes) {
  ScopedHWDB db;
  QrbTest::StandInMembers members;
  StandInInterfaceElements interfaceElements;
  CopySampleParts(db.Folder());
  ASSERT_TRUE(db->InitXML());
  auto* root = dynamic_cast<THWInfoRoot*>(db->GetDSRoot());
  ASSERT_NE(root, nullptr);
  const auto bytes = QrbTest::WriteBlock(QrbTest::BinaryFormat::Binary32, *root);
  ASSERT_FALSE(bytes.empty());
  THWInfoRoot copy(nullptr, nullptr);
  ASSERT_TRUE(QrbTest::ReadBlock(QrbTest::BinaryFormat::Binary32, bytes, copy));
  ASSERT_EQ(copy.GetParts().Size(), root->GetParts().Size());
  for (std::uint32_t i = 0; i < root->GetParts().Size(); ++i) {
    auto* part = dynamic_cast<THWPartInfo*>(root->GetParts().GetInfoAt(i));
    auto* read = dynamic_cast<THWPartInfo*>(copy.GetParts().GetInfoAt(i));
    ASSERT_NE(read, nullptr);
    SCOPED_TRACE(part->GetName());
    // The default mode that every inserted part gets is replaced by the stored modes.
    EXPECT_EQ(QrbTest::ElementIDs(&read->GetModes()), QrbTest::ElementIDs(&part->GetModes()));
    EXPECT_EQ(read->GetKeyAddressOffset(), part->GetKeyAddressOffset());
  }
}
