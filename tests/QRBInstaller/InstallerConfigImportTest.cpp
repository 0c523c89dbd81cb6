/*
 * Checks how XML configurations become install items and how version text is packed into a number.
 * The fixture writes documents into a scratch folder, ImportConfig reads them into the data set of
 * its database, and the tests look the items up there by ID. Failing imports are told apart by
 * exception type or message text, and two tests also look at what the data set holds after the
 * throw.
 */
#include <gtest/gtest.h>

#include "InstallerTestSupport.h"
#include "QRBData/BlockStream.h"
#include "QRBInstaller/InstallerConfigImport.h"

using namespace Inst_ns;
using insttest::ScratchHome;
using insttest::WriteFile;

namespace {

class InstallerConfigImport : public ::testing::Test {
 protected:
  QrbTest::TFrameworkScope scope;
  ScratchHome home;
  TQRBInstallerDB db;

  // Puts the XML declaration before the text and returns the full path for ImportConfig. The name
  // may hold a subfolder, as "inner/main.xml" does, because WriteFile creates the parent folders.
  std::wstring Write(const std::string& name, const std::string& xml) {
    WriteFile(home.Root() / name, "<?xml version=\"1.0\"?>\n" + xml);
    return (home.Root() / name).wstring();
  }
};

TEST(InstallerConfigVersion, FieldsFillTheBytesMajorFirst) {
  const struct {
    const wchar_t* text;
    std::uint32_t version;
  } cases[] = {{L"3.0.17.1", 0x03001101},  {L"1.2", 0x01020000},     {L"1.2.3.4.5", 0x01020304},
               {L"300.1.1.1", 0x2C010101}, {L"x.2.y.4", 0x00020004}, {L"", 0}};
  for (const auto& c : cases) EXPECT_EQ(ParseVersionText(c.text), c.version) << c.text;
}

TEST_F(InstallerConfigImport, IncludedItemsJoinAndRepeatedIDsFillOneItem) {
  WriteFile(home.Root() / "payload.bin", "payload");
  Write("main.xml",
        "<config><install_item id=\"3\"><description>item three</description><name>Three</name>"
        "<version>1.2</version></install_item>"
        "<description>late package text</description>"
        "<install_item id=\"3\"><name>Three again</name></install_item>"
        "<install_item><name>no id, skipped</name></install_item>"
        "<include>more.xml</include></config>");
  Write("more.xml",
        "<config><install_item id=\"9\"><name>Nine</name><file><path>" +
            (home.Root() / "payload.bin").string() +
            "</path><destination>(builtin)</destination><type>5</type></file></install_item>"
            "<install_item id=\"abc\"><name>zero</name></install_item></config>");
  db.ImportConfig((home.Root() / "main.xml").wstring());
  TQRBInstallerDataSet* set = db.GetDataSetImpl();
  // "//description" takes the first in document order, here the item's own.
  EXPECT_EQ(set->GetDescription(), L"item three");
  // Three items from five elements: 3, where the repeat fills the same item, 9 from the include,
  // and "abc", which is read as ID 0. The element without an id makes no item.
  ASSERT_EQ(set->Items().Size(), 3u);
  TQRBInstallItem* three = set->GetItem(3);
  EXPECT_EQ(three->GetLabel(), L"Three again");
  EXPECT_EQ(three->GetDescription(), L"item three");
  // The second element with ID 3 gives only a name, so the version and description of the first
  // one must survive it.
  EXPECT_EQ(three->GetVersion(), 0x01020000u);
  EXPECT_EQ(three->GetCRC(), 0u);
  EXPECT_EQ(three->GetFileData()->Size(), 0);
  TQRBInstallItem* nine = set->GetItem(9);
  EXPECT_EQ(nine->GetFileName(), L"payload.bin");
  EXPECT_EQ(nine->GetFileType(), dft_BinRessource);
  EXPECT_EQ(nine->GetFileData()->Size(), 7);
  EXPECT_NE(nine->GetCRC(), 0u);
  EXPECT_EQ(set->GetItem(0)->GetLabel(), L"zero");
}

TEST_F(InstallerConfigImport, FailuresThrowWithTheirTexts) {
  const auto missing = (home.Root() / "none.xml").wstring();
  try {
    db.ImportConfig(missing);
    FAIL();
  } catch (const Qrbutil_ns::Exception& e) {
    EXPECT_NE(e.Message().find(L"does NOT exist"), std::wstring::npos);
  }
  const auto broken = Write("broken.xml", "<config><include>gone.xml</include></config>");
  try {
    db.ImportConfig(broken);
    FAIL();
  } catch (const Qrbutil_ns::Exception& e) {
    // A missing include is reported with another text than a missing main document, although in
    // both cases a file is not there.
    EXPECT_NE(e.Message().find(L"failed, any error occurred on preload"), std::wstring::npos)
        << e.what();
  }
  const auto badPath = Write("badpath.xml",
                             "<config><install_item id=\"4\"><name>Four</name><file><path>"
                             "/nonexistent/qrb/file</path></file></install_item></config>");
  EXPECT_THROW(db.ImportConfig(badPath), EQRBInstallItemErr);
  // What was read before the failure stays: the item itself, without data.
  ASSERT_NE(db.GetDataSetImpl()->GetItem(4), nullptr);
  EXPECT_EQ(db.GetDataSetImpl()->GetItem(4)->GetCRC(), 0u);
}

TEST_F(InstallerConfigImport, AnIncludeCannotLeaveTheConfigurationFolder) {
  // The file really exists where "../outside.xml" leads from the inner folder, so the throw cannot
  // come from a missing document.
  WriteFile(home.Root() / "outside.xml", "<config><install_item id=\"2\"/></config>");
  const auto main = Write("inner/main.xml", "<config><include>../outside.xml</include></config>");
  EXPECT_THROW(db.ImportConfig(main), Qrbutil_ns::Exception);
  EXPECT_EQ(db.GetDataSetImpl()->GetItem(2), nullptr);
}

}  // namespace
