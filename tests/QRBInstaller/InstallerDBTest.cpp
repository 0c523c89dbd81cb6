/*
 * Checks the binary package of the installer database: its layout, the round trip through
 * WritePackage and ReadPackage, and the refusal of damaged input. Fill builds a known data set, a
 * memory stream carries the package, and ExpectSameItems compares what a second database read with
 * the first. Refused packages must leave the reading database without items. The remaining tests
 * cover destination templates, the source file list and the package built into the program, which
 * must equal a fresh import of its configuration.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "InstallerTestSupport.h"
#include "Platform/Streams.h"
#include "QRBData/BlockStream.h"
#include "QRBInstaller/InstallerConfigImport.h"
#include "QRBInstaller/InstallerDB.h"
#include "QRBUtil/Crc32.h"

using namespace Inst_ns;
using insttest::LoadItem;
using insttest::ScratchHome;

namespace {

class InstallerDB : public ::testing::Test {
 protected:
  QrbTest::TFrameworkScope scope;
  ScratchHome home;

  // Two items with data, one without, in a database of their own.
  void Fill(TQRBInstallerDB& db) {
    TQRBInstallerDataSet* set = db.GetDataSetImpl();
    set->SetDescription(L"Pack \u00e9");
    TQRBInstallItem* a = set->GetOrAddItem(5);
    a->SetLabel(L"QRBTFTDll");
    a->SetDescription(L"Renderer");
    // The bytes are 2, 3, 4 and 5, all different, so a swapped version part shows in the
    // destination tests.
    a->SetVersion(0x02030405);
    a->SetFileType(dft_ProgrammDLL);
    a->SetDestination(L"%QRB_SUPPORT_DIR%\\QRBTFT-${v1}-${v2}-${v3}-${v4}.so");
    // The length is given because the data holds a zero byte: 1 + 18 + 3 = 22 bytes. The literal
    // is split after \x7f, as the E that follows would otherwise be read as another hex digit.
    LoadItem(a, home.Root() / "src", "libQRBTFT.so",
             std::string("\x7f"
                         "ELF renderer bytes\0\1\2",
                         22));
    TQRBInstallItem* b = set->GetOrAddItem(100);
    b->SetLabel(L"CA2BaseConfig");
    b->SetFileType(dft_BinRessource);
    b->SetDestination(L"(builtin)");
    LoadItem(b, home.Root() / "src", "CA2.bcp", "QP9 base configuration");
    set->GetOrAddItem(1)->SetLabel(L"QRBCS");
  }

  // Items compared by what a package carries.
  static void ExpectSameItems(TQRBInstallerDB& a, TQRBInstallerDB& b) {
    auto& x = a.GetDataSetImpl()->Items();
    auto& y = b.GetDataSetImpl()->Items();
    ASSERT_EQ(x.Size(), y.Size());
    EXPECT_EQ(a.GetDataSetImpl()->GetDescription(), b.GetDataSetImpl()->GetDescription());
    for (std::uint32_t i = 0; i < x.Size(); ++i) {
      TQRBInstallItem* p = x[i];
      TQRBInstallItem* q = y[i];
      SCOPED_TRACE(p->GetID());
      EXPECT_EQ(p->GetID(), q->GetID());
      EXPECT_EQ(p->GetLabel(), q->GetLabel());
      EXPECT_EQ(p->GetDescription(), q->GetDescription());
      EXPECT_EQ(p->GetVersion(), q->GetVersion());
      EXPECT_EQ(p->GetCRC(), q->GetCRC());
      EXPECT_EQ(p->GetFileType(), q->GetFileType());
      EXPECT_EQ(p->GetFileName(), q->GetFileName());
      EXPECT_EQ(p->GetDestinationTemplate(), q->GetDestinationTemplate());
      // The sizes are asserted before the bytes are compared, since memcmp reads the length of the
      // first item from both buffers.
      ASSERT_EQ(p->GetFileData()->Size(), q->GetFileData()->Size());
      if (p->GetFileData()->Size() > 0) {
        EXPECT_EQ(std::memcmp(p->GetFileData()->Memory(), q->GetFileData()->Memory(),
                              p->GetFileData()->Size()),
                  0);
      }
      EXPECT_TRUE(q->GetSourcePath().empty());
    }
  }
};

TEST_F(InstallerDB, PackageReadsBackWithEqualItemsAndHasTheFixedHeader) {
  TQRBInstallerDB db;
  Fill(db);
  Platform::MemoryStream package;
  // A filter result below 999 counts as success here and in the other tests.
  ASSERT_LT(db.WritePackage(package), 999);
  const auto& bytes = package.Bytes();
  ASSERT_GT(bytes.size(), 40u);
  // Both strings are built with a length of 8 because they contain zero bytes. The four bytes at 8
  // to 11 are left out of the comparison.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("IST\0\1\0\0\0", 8));
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 20),
            std::string("\1\0\0\0\0\0\0\0", 8));

  TQRBInstallerDB read;
  EXPECT_EQ(read.ReadPackage(package), TPackageReadResult::Ok);
  ExpectSameItems(db, read);
  EXPECT_EQ(read.GetDataSetImpl()->GetItem(1)->GetCRC(), 0u);
}

TEST_F(InstallerDB, AnyFlippedByteRefusesTheWholePackage) {
  TQRBInstallerDB db;
  Fill(db);
  Platform::MemoryStream package;
  ASSERT_LT(db.WritePackage(package), 999);
  const std::vector<std::uint8_t> good = package.Bytes();
  // Header, a label, file data and the trailer itself.
  for (std::size_t at :
       {std::size_t{1}, std::size_t{40}, good.size() / 2, good.size() - 30, good.size() - 1}) {
    SCOPED_TRACE(at);
    std::vector<std::uint8_t> bad = good;
    // Flips a single bit, which a CRC-32 is certain to notice wherever it lies in the bytes it
    // covers.
    bad[at] ^= 0x20;
    Platform::MemoryStream stream(bad);
    TQRBInstallerDB read;
    EXPECT_EQ(read.ReadPackage(stream), TPackageReadResult::Damaged);
    // A refused package leaves nothing behind, neither items nor the description, even when the
    // damage lies near the end.
    EXPECT_EQ(read.GetDataSetImpl()->Items().Size(), 0u);
    EXPECT_TRUE(read.GetDataSetImpl()->GetDescription().empty());
  }
}

// Damage that keeps the CRC right (the trailer taken again): blocks the filter reads past would
// lose items quietly; a package whose item blocks and items read disagree is refused.
TEST_F(InstallerDB, APackageWhoseItemBlocksAndItemsDisagreeIsRefused) {
  TQRBInstallerDB db;
  Fill(db);
  Platform::MemoryStream package;
  ASSERT_LT(db.WritePackage(package), 999);
  const std::vector<std::uint8_t> good = package.Bytes();
  // Reads a number with its high byte first: the bytes 0, 0, 0, 2 give 2. put32 writes the same
  // order.
  auto get32 = [](const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
  };
  auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  // Works on a copy and takes the CRC over everything but the last four bytes, where it is then
  // stored. Without this the trailer check would refuse the package before the block structure
  // mattered.
  auto resealed = [&](std::vector<std::uint8_t> b) {
    put32(b, b.size() - 4, Qrbutil_ns::CalcCrc32(b.data(), b.size() - 4));
    return b;
  };
  // The root block's content starts at 32 with the "Values" block; "&Files" follows it.
  const std::size_t files = 32 + 12 + get32(good, 40);
  // Proves the computed offset before anything is overwritten there: the file list block carries
  // the ID 2.
  ASSERT_EQ(get32(good, files), 2u);
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  };
  // The first two cases overwrite a block's ID at offset 0 of its head; the third lowers the
  // content length at offset 8 by one, so the list ends inside its own data.
  const Case cases[] = {
      {"the file list under another ID", [&](auto& b) { put32(b, files, 9); }},
      {"a block of its own in the data set",
       [&](auto& b) { put32(b, 32, 7); }},  // the "Values" block renamed
      {"the file list cut short",
       [&](auto& b) { put32(b, files + 8, get32(b, files + 8) - 1); }},
  };
  {
    // The untouched bytes go through the same resealing and must still read well. This shows that
    // the refusals below come from the damage and not from the new trailer.
    Platform::MemoryStream stream(resealed(good));
    TQRBInstallerDB read;
    EXPECT_EQ(read.ReadPackage(stream), TPackageReadResult::Ok);
    EXPECT_EQ(read.GetDataSetImpl()->Items().Size(), 3u);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bad = good;
    c.damage(bad);
    Platform::MemoryStream stream(resealed(bad));
    TQRBInstallerDB read;
    EXPECT_EQ(read.ReadPackage(stream), TPackageReadResult::Damaged);
    EXPECT_EQ(read.GetDataSetImpl()->Items().Size(), 0u);
  }
}

TEST_F(InstallerDB, AnItemWhoseDataDoesNotMatchItsCRCRefusesThePackage) {
  TQRBInstallerDB db;
  Fill(db);
  // The bytes change after the CRC was taken: the package's own trailer is right, the item wrong.
  db.GetDataSetImpl()->GetItem(100)->GetFileData()->Memory()[0] ^= 1;
  Platform::MemoryStream package;
  // Writing does not compare the data with the stored CRC, so the package is made without
  // complaint and the mismatch comes out on reading.
  ASSERT_LT(db.WritePackage(package), 999);
  TQRBInstallerDB read;
  EXPECT_EQ(read.ReadPackage(package), TPackageReadResult::Damaged);
  EXPECT_EQ(read.GetDataSetImpl()->Items().Size(), 0u);
}

TEST_F(InstallerDB, EmptyPackageHasNoFilesBlockAndReadsEmpty) {
  TQRBInstallerDB db;
  Platform::MemoryStream package;
  ASSERT_LT(db.WritePackage(package), 999);
  // Header 20, root block 12, "Values" 12 + 2 (no text), trailer 4: no "&Files" block.
  EXPECT_EQ(package.Size(), 50);
  TQRBInstallerDB read;
  EXPECT_EQ(read.ReadPackage(package), TPackageReadResult::Ok);
  EXPECT_EQ(read.GetDataSetImpl()->Items().Size(), 0u);
  Platform::MemoryStream none;
  // A stream without any bytes is told apart from a damaged package.
  EXPECT_EQ(read.ReadPackage(none), TPackageReadResult::Missing);
}

TEST_F(InstallerDB, ALabelOfSixtyFourCharactersFitsItsOneByteLength) {
  TQRBInstallerDB db;
  // The euro sign takes three bytes in UTF-8 and two in UTF-16, so 64 of them need 192 or 128
  // bytes. Either fits one unsigned byte but not a signed one. The text appended below lies past
  // the 64th character and is dropped.
  const std::wstring label(64, L'\u20ac');
  db.GetDataSetImpl()->GetOrAddItem(7)->SetLabel(label + L"cut");
  Platform::MemoryStream package;
  ASSERT_LT(db.WritePackage(package), 999);
  TQRBInstallerDB read;
  ASSERT_EQ(read.ReadPackage(package), TPackageReadResult::Ok);
  EXPECT_EQ(read.GetDataSetImpl()->GetItem(7)->GetLabel(), label);
}

TEST_F(InstallerDB, SaveInstallFileWritesThePackageToDisk) {
  TQRBInstallerDB db;
  Fill(db);
  const auto path = home.Root() / "support.ist";
  db.SaveInstallFile(path.wstring());
  Platform::MemoryStream stream;
  stream.LoadFromFile(path);
  TQRBInstallerDB read;
  EXPECT_EQ(read.ReadPackage(stream), TPackageReadResult::Ok);
  ExpectSameItems(db, read);
}

TEST_F(InstallerDB, DestinationsTakeTheVersionPartsAndTheSupportFolder) {
  TQRBInstallerDB db;
  Fill(db);
  TQRBInstallItem* item = db.GetDataSetImpl()->GetItem(5);
  EXPECT_EQ(item->GetDestination(false), L"%QRB_SUPPORT_DIR%\\QRBTFT-2-3-4-5.so");
  // The variable is replaced by the folder, but the backslash after it stays as written; this call
  // does not turn it into a slash.
  EXPECT_EQ(item->GetDestination(true), home.Support().wstring() + L"\\QRBTFT-2-3-4-5.so");
  // A destination without variables or placeholders comes back as it is, also when expansion is
  // asked for.
  EXPECT_EQ(db.GetDataSetImpl()->GetItem(100)->GetDestination(true), L"(builtin)");
  // Unknown variables and unknown placeholders stay in the text instead of becoming empty.
  // ${Version} gives the packed number in decimal: 0x02030405 is 33752069.
  item->SetDestination(L"%NO_SUCH_VARIABLE_QRB%\\x-${Version}-${nothing}");
  EXPECT_EQ(item->GetDestination(true), L"%NO_SUCH_VARIABLE_QRB%\\x-33752069-${nothing}");
  EXPECT_EQ(item->GetPropertyManager()->GetPropertyUInt32(L"V1"), 2u);
  EXPECT_EQ(item->GetPropertyManager()->GetPropertyUInt32(L"V4"), 5u);
}

TEST_F(InstallerDB, SourceFileListIsSortedWithoutCaseAndWithoutDuplicates) {
  TQRBInstallerDB db;
  Fill(db);
  // A second item loaded from the file that item 100 already uses; its path must appear once in
  // the list. Item 1 has no file and adds no line.
  TQRBInstallItem* again = db.GetDataSetImpl()->GetOrAddItem(101);
  again->LoadFile((home.Root() / "src" / "CA2.bcp").wstring());
  const std::wstring src = (home.Root() / "src").wstring();
  EXPECT_EQ(db.GetSourceFileList(), src + L"/CA2.bcp\n" + src + L"/libQRBTFT.so");
}

TEST_F(InstallerDB, TheCarriedPackageHoldsTheConfigurationsItems) {
  TQRBInstallerDB carried;
  carried.LoadFromResource();
  ASSERT_EQ(carried.GetLastReadResult(), TPackageReadResult::Ok);
  auto& items = carried.GetDataSetImpl()->Items();
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < items.Size(); ++i) ids.push_back(items[i]->GetID());
  // Documents are read in the order of their names: the included "BaseConfigs.xml" first.
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{100, 101, 102, 1, 5, 6, 7}));
  EXPECT_EQ(carried.GetDataSetImpl()->GetDescription(),
            L"Supportfiles installed with QRB Installer TestApplication");
  EXPECT_EQ(carried.GetDataSetImpl()->GetItem(100)->GetDescription(), L"Q7/CA2 Wizard Config");

  // The same configuration imported here gives the same items.
  char cwd[4096];
  // The configuration is opened by a relative name, so the working directory has to be its folder
  // during the import. The directory belongs to the whole process, which is why the old one is
  // noted first and set again before the comparison.
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(QRB_INSTALL_DATA_DIR), 0);
  TQRBInstallerDB imported;
  imported.ImportConfig(L"InstallConfig.xml");
  ASSERT_EQ(::chdir(cwd), 0);
  // The carried database goes second, as its items are the ones that must have no source path.
  ExpectSameItems(imported, carried);
}

}  // namespace
