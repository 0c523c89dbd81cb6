// Plug-in IDs shown by their plug-in's name, and the stored lists of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBDSPData/DSPPluginID.h"
#include "support/BlockFormats.h"
#include "support/TestObjects.h"

namespace {

using namespace Qrbdspinfo_ns;

// Takes the constructor that reads a byte through a pointer, as opposed to the ones given a number
// object or another ID, which have their own test below.
TDSPPluginID IDOf(std::uint8_t value) { return TDSPPluginID(&value); }

TEST(DSPPluginID, AnIDIsShownByItsPluginsName) {
  struct Case {
    std::uint8_t id;
    const wchar_t* caption;
  };
  // An ID that is in the table shows the table's name, and the shared 0x16 shows the first
  // entry's. An ID that is not shows its number in decimal: 0x99 is 9 * 16 + 9 = 153. 0 is treated
  // as unknown too.
  for (const Case& c : {Case{0x0E, L"Compressor"}, Case{0x16, L"Delay 1s"},
                        Case{0x99, L"(Unknown DSP Plugin: ID=153"},
                        Case{0x00, L"(Unknown DSP Plugin: ID=0"}, Case{0x24, L"CF In"}}) {
    TDSPPluginID id = IDOf(c.id);
    EXPECT_EQ(id.GetCaption(), c.caption);
    EXPECT_EQ(id.GetName(), c.caption);
  }
  TDSPPluginID id = IDOf(0x0E);
  // "Lim" is the name of a plug-in in the table, and even so naming an ID does not turn it into
  // that plug-in: both setters refuse and the value stays 0x0E.
  EXPECT_FALSE(id.SetCaption(L"Lim"));
  EXPECT_FALSE(id.SetLabel(L"Lim"));
  EXPECT_EQ(id.GetValue(), 0x0E);
  EXPECT_EQ(id.GetAsText(false), L"0x0E");
}

TEST(DSPPluginID, AnIDIsMadeFromAByteAValueOrAnotherID) {
  EXPECT_EQ(TDSPPluginID().GetValue(), 0);
  const TDSPPluginID compressor = IDOf(0x0E);
  TDSPPluginID copy(compressor);
  EXPECT_EQ(copy.GetValue(), 0x0E);
  Bo_ns::THexNum<std::uint8_t> number(0x2F);
  EXPECT_EQ(TDSPPluginID(&number).GetValue(), 0x2F);
  // A number object of another width is not narrowed. The low byte of 0x1234 would be 0x34, but
  // the ID stays at 0.
  Bo_ns::THexNum<std::uint32_t> wide(0x1234);
  EXPECT_EQ(TDSPPluginID(&wide).GetValue(), 0);
  TDSPPluginID other;
  EXPECT_TRUE(other.AssignFrom(&copy));
  EXPECT_EQ(other.GetValue(), 0x0E);
  EXPECT_TRUE(other.Assign(&copy));
  // Compares the class IDs themselves, not the addresses they are stored at.
  EXPECT_EQ(*other.GetClassInfo()->GetClassID(), CLSID_TDSPPluginID);
}

// Takes the block format as its parameter, so the round trip below runs once for each format in
// kBlockFormats.
class DSPPluginIDsFormats : public ::testing::TestWithParam<QrbTest::BlockFormat> {};

// A list keeps its IDs and their order; what the list held before a read is gone.
TEST_P(DSPPluginIDsFormats, AListKeepsItsIDsAndTheirOrder) {
  QrbTest::TFrameworkScope framework;
  TDSPPluginIDs written(nullptr, 0, L"DSPFct", 0);
  EXPECT_EQ(*written.GetClassInfo()->GetClassID(), CLSID_TDSPPluginIDs);
  // Holds a repeated ID, one that is not in the plug-in table (0xFF) and a zero, so a list that
  // dropped duplicates or unknown IDs would come back shorter.
  const std::vector<std::uint8_t> ids = {0x0A, 0x0E, 0x0A, 0xFF, 0x00, 0x3D};
  for (std::uint8_t v : ids) {
    TDSPPluginID id = IDOf(v);
    // The cast turns -1 into the largest unsigned index, which appends.
    written.Insert(static_cast<std::uint32_t>(-1), &id);
  }
  Platform::MemoryStream stream;
  ASSERT_LT(QrbTest::MakeBlockFilter(GetParam(), &stream, 0)->Write(L"QX9", &written),
            Bo_ns::BF_FIRST_ERROR);
  TDSPPluginIDs read(nullptr, 0, L"DSPFct", 0);
  // An ID put in before the read. If the read added to the list rather than replacing it, the size
  // would be 7 and not 6.
  TDSPPluginID stale = IDOf(0x11);
  read.Insert(0, &stale);
  Platform::MemoryStream in(stream.Bytes());
  // The bound differs from the one for the write: here a result of BF_GENERAL_WARNING already
  // fails.
  ASSERT_LT(QrbTest::MakeBlockFilter(GetParam(), &in, 0)->Read(L"QX9", &read),
            Bo_ns::BF_GENERAL_WARNING);
  // Fatal, because the loop below indexes the read list up to the number of IDs written.
  ASSERT_EQ(read.Size(), ids.size());
  for (std::uint32_t i = 0; i < ids.size(); ++i) EXPECT_EQ(read[i].GetValue(), ids[i]) << i;
  EXPECT_EQ(read[1].GetCaption(), L"Compressor");

  // An empty list reads back empty.
  TDSPPluginIDs empty(nullptr, 0, L"DSPFct", 0);
  Platform::MemoryStream none;
  ASSERT_LT(QrbTest::MakeBlockFilter(GetParam(), &none, 0)->Write(L"QX9", &empty),
            Bo_ns::BF_FIRST_ERROR);
  Platform::MemoryStream noneIn(none.Bytes());
  // Reads into the list that still holds the six IDs from above, so a size of 0 shows that an
  // empty list replaces the old content as well.
  QrbTest::MakeBlockFilter(GetParam(), &noneIn, 0)->Read(L"QX9", &read);
  EXPECT_EQ(read.Size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, DSPPluginIDsFormats, ::testing::ValuesIn(QrbTest::kBlockFormats));

TEST(DSPPluginIDs, TheListMovesAndDeletesItsIDs) {
  QrbTest::TFrameworkScope framework;
  TDSPPluginIDs list(nullptr, 0, L"DSPFct", 0);
  for (std::uint8_t v : {1, 2, 3, 4}) {
    TDSPPluginID id = IDOf(v);
    list.Insert(static_cast<std::uint32_t>(-1), &id);
  }
  // Moves the ID at index 0 to index 3, giving 2, 3, 4, 1; deleting index 0 then leaves 3, 4, 1.
  EXPECT_TRUE(list.Move(0, 3, 1));
  list.Delete(0);
  std::vector<int> values;
  for (TDSPPluginID& id : list) values.push_back(id.GetValue());
  EXPECT_EQ(values, (std::vector<int>{3, 4, 1}));
  EXPECT_EQ(list.GetValueAt(2), 1u);
}

}  // namespace
