/*
 * Checks when the installer copies an item to the support folder, when it leaves the existing file
 * alone and when it refuses. The fixture starts an installer with its carried package, adds items
 * of its own to the same data set and compares the files found in a scratch data folder. File
 * versions can be set through a map in the derived installer, since the test files are plain text.
 * InstallItem answers true after a good copy, false when nothing was copied or the version is
 * still wrong afterwards, and throws on refusals.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "InstallerTestSupport.h"
#include "Platform/Streams.h"
#include "QRBData/BlockStream.h"
#include "QRBInstaller/QRBInstaller.h"
#include "QRBInstaller/SupportFolder.h"
#include "QRBUtil/Crc32.h"
#include "support/ProtocolLog.h"

using namespace Inst_ns;
using insttest::LoadItem;
using insttest::ReadFile;
using insttest::ScratchHome;
using insttest::WriteFile;

namespace {

// Files whose version data the test decides, as version resources would.
class TTestInstaller : public TQRBInstaller {
 public:
  // Keyed by the full target path. A path that is not entered gets the answer of the base class,
  // so a test sets an entry only to pretend a version.
  std::map<std::filesystem::path, std::uint32_t> versions;

 protected:
  std::uint32_t GetFileVersionWord(const std::filesystem::path& path, std::uint32_t version,
                                   std::uint32_t crc) override {
    auto it = versions.find(path);
    return it != versions.end() ? it->second
                                : TQRBInstaller::GetFileVersionWord(path, version, crc);
  }
};

class Installer : public ::testing::Test {
 protected:
  QrbTest::TFrameworkScope scope;
  ScratchHome home;
  TTestInstaller installer;
  std::uint32_t savedMask = 0;

  void SetUp() override {
    // Loads the carried package, so the tests start with its seven items and not with an empty
    // data set.
    ASSERT_TRUE(installer.Init());
    // The reference leads to the formatter's own mask, shared beyond this fixture; TearDown puts
    // the saved value back so that later tests log as before.
    std::uint32_t& mask = *Qrbinfo_ns::InfoFormatter().GetMessageMask();
    savedMask = mask;
    mask = 0xFFFFFF05;
  }
  void TearDown() override { *Qrbinfo_ns::InfoFormatter().GetMessageMask() = savedMask; }

  // Valid only between Init and Stop: after Stop the installer has no database and the pointer
  // would be null.
  TQRBInstallerDataSet* Set() {
    return static_cast<TQRBInstallerDB*>(installer.GetInstallerDB())->GetDataSetImpl();
  }

  // Gives an item whose data and CRC come from a real file and whose destination is the same name
  // in the support folder. An ID used before returns the existing item with its fields set anew.
  // Anything changed in the data afterwards no longer fits the CRC.
  TQRBInstallItem* AddItem(std::uint32_t id, const std::string& name, const std::string& bytes,
                           std::uint32_t version, std::int32_t type = dft_BinRessource) {
    TQRBInstallItem* item = Set()->GetOrAddItem(id);
    item->SetLabel(L"Item" + std::to_wstring(id));
    item->SetVersion(version);
    item->SetFileType(type);
    item->SetDestination(L"%QRB_SUPPORT_DIR%\\" + Platform::FromUtf8(name));
    LoadItem(item, home.Root() / "src", name, bytes);
    return item;
  }
  std::filesystem::path Target(const std::string& name) { return home.Support() / name; }
};

TEST_F(Installer, TheCarriedPackageLoadsAtStartAndStopsEmpty) {
  EXPECT_EQ(Set()->Items().Size(), 7u);
  std::uint32_t version = 0;
  EXPECT_TRUE(installer.GetItemVersion(100, version));
  // The packed form of version 9.2.1.0.
  EXPECT_EQ(version, 0x09020100u);
  EXPECT_FALSE(installer.GetItemVersion(55, version));
  Platform::MemoryStream copy;
  EXPECT_TRUE(installer.CopyItemData(101, &copy));
  // The base configuration the build made, whole.
  const std::string made = ReadFile(std::filesystem::path(QRB_INSTALL_DATA_DIR) / "files/CW2.bcp");
  ASSERT_EQ(copy.Size(), static_cast<std::int64_t>(made.size()));
  EXPECT_EQ(std::string(copy.Bytes().begin(), copy.Bytes().end()), made);
  EXPECT_EQ(made.substr(0, 4), std::string("QP9\0", 4));
  EXPECT_FALSE(installer.CopyItemData(101, nullptr));
  EXPECT_FALSE(installer.CopyItemData(55, &copy));
  EXPECT_EQ(installer.GetItemData(55), nullptr);
  EXPECT_TRUE(installer.Stop(nullptr, IQRBInstaller::GetServiceID()));
  EXPECT_EQ(installer.GetInstallerDB(), nullptr);
  EXPECT_FALSE(installer.InstallItem(100));
}

// The steps build on each other: the file one step leaves behind is the starting point of the
// next.
TEST_F(Installer, TheDecisionTableHoldsInThePrivateFolder) {
  const std::string bytes = "support library v2";
  AddItem(20, "libsupport.so", bytes, 0x02000000, dft_ProgrammDLL);
  const auto target = Target("libsupport.so");

  // Not there: installed; the folder is made private.
  EXPECT_TRUE(installer.InstallItem(20));
  EXPECT_EQ(ReadFile(target), bytes);
  struct stat info {};
  ASSERT_EQ(::stat(home.Support().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // Same version, same CRC: nothing copied.
  const auto stamp = std::filesystem::last_write_time(target);
  EXPECT_FALSE(installer.InstallItem(20));
  EXPECT_EQ(std::filesystem::last_write_time(target), stamp);

  // Same version, other bytes: replaced.
  WriteFile(target, "tampered");
  installer.versions[target] = 0x02000000;
  installer.versions.clear();
  EXPECT_TRUE(installer.InstallItem(20));
  EXPECT_EQ(ReadFile(target), bytes);

  // A newer file is left alone, with the "still installed" warning.
  WriteFile(target, "newer build");
  // The plain text file carries no version, so the map pretends one above the item's 0x02000000.
  installer.versions[target] = 0x03000000;
  QrbTest::LogCapture capture;
  EXPECT_FALSE(installer.InstallItem(20));
  EXPECT_EQ(ReadFile(target), "newer build");
  EXPECT_TRUE(capture.Contains(L"Found different Version for still installed Module"));

  // An older file is replaced.
  installer.versions[target] = 0x01000000;
  EXPECT_FALSE(installer.InstallItem(20));  // the new file reports the old version still
  // The copy did take place although the call answered false. The map still gives 0x01000000 after
  // copying, and the result follows that check.
  EXPECT_EQ(ReadFile(target), bytes);
  EXPECT_TRUE(capture.Contains(L"Found different Version for new installed Module"));
}

TEST_F(Installer, VersionZeroItemsAreCopiedOnlyWhenTheBytesDiffer) {
  AddItem(21, "table.dat", "table", 0);
  EXPECT_TRUE(installer.InstallItem(21));
  // Without a version to compare, equal bytes alone decide that the second call copies nothing.
  EXPECT_FALSE(installer.InstallItem(21));
  WriteFile(Target("table.dat"), "other");
  EXPECT_TRUE(installer.InstallItem(21));
  EXPECT_EQ(ReadFile(Target("table.dat")), "table");
}

TEST_F(Installer, AFileThatAProcessHasLoadedIsNeverReplaced) {
  AddItem(22, "libmapped.so", "new bytes", 0x02000000, dft_ProgrammDLL);
  const auto target = Target("libmapped.so");
  ASSERT_TRUE(installer.InstallItem(22));
  // Other bytes make the installer want to replace the file; with equal content it would return
  // before the question of a loaded file came up.
  WriteFile(target, "old bytes, mapped");
  const int fd = ::open(target.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // A private, read-only mapping in the test's own process is enough for the file to count as
  // loaded. It has to exist during the InstallItem call, so it is released only after that.
  void* map = ::mmap(nullptr, 8, PROT_READ, MAP_PRIVATE, fd, 0);
  ASSERT_NE(map, MAP_FAILED);
  EXPECT_THROW(installer.InstallItem(22), EQRBInstallerDllLoadedErr);
  ::munmap(map, 8);
  ::close(fd);
  EXPECT_EQ(ReadFile(target), "old bytes, mapped");
}

TEST_F(Installer, ADamagedItemOrAForeignDestinationIsNotInstalled) {
  TQRBInstallItem* item = AddItem(23, "lib.so", "bytes", 0x01000000, dft_ProgrammDLL);
  // The CRC was taken when the file was loaded, so one flipped bit makes the data disagree with
  // it.
  item->GetFileData()->Memory()[0] ^= 1;
  EXPECT_THROW(installer.InstallItem(23), EQRBInstallerErr);
  EXPECT_FALSE(std::filesystem::exists(Target("lib.so")));

  // One path that climbs out with "..", one without a folder and one absolute path elsewhere. Each
  // round fills item 24 again.
  for (const wchar_t* destination :
       {L"%QRB_SUPPORT_DIR%\\..\\escape.so", L"relative.so", L"/tmp/qrb-shared.so"}) {
    TQRBInstallItem* other = AddItem(24, "lib2.so", "bytes", 0x01000000, dft_ProgrammDLL);
    other->SetDestination(destination);
    EXPECT_THROW(installer.InstallItem(24), EQRBInstallerErr) << Platform::ToUtf8(destination);
  }
  EXPECT_FALSE(std::filesystem::exists(home.Root() / "data" / "escape.so"));
  // A link inside the folder that points out of it leads nowhere either.
  std::filesystem::create_directories(home.Support());
  // "out" leads to the scratch root, so the destination looks as if it lay inside the folder while
  // the file would land in the root. The check must therefore follow links.
  std::filesystem::create_symlink(home.Root(), home.Support() / "out");
  TQRBInstallItem* linked = AddItem(25, "lib3.so", "bytes", 0x01000000, dft_ProgrammDLL);
  linked->SetDestination(L"%QRB_SUPPORT_DIR%\\out\\lib3.so");
  EXPECT_THROW(installer.InstallItem(25), EQRBInstallerErr);
  EXPECT_FALSE(std::filesystem::exists(home.Root() / "lib3.so"));
}

TEST_F(Installer, WindowsOnlyItemsAreReportedUnsupportedOnce) {
  QrbTest::LogCapture capture;
  // The second round repeats the same refusals, and Install goes over all items once more; neither
  // may add a report for an item already reported.
  for (int round = 0; round < 2; ++round)
    for (std::uint32_t id : {1u, 5u, 6u, 7u}) EXPECT_FALSE(installer.InstallItem(id));
  AddItem(30, "setup.bin", "x", 1, dft_InnoSetupExe);
  AddItem(31, "control.bin", "x", 1, dft_OCX);
  EXPECT_FALSE(installer.InstallItem(30));
  EXPECT_FALSE(installer.InstallItem(31));
  EXPECT_FALSE(installer.InstallItem(31));
  installer.Install();
  int reports = 0;
  for (const auto& text : capture.Texts())
    if (text.find(L"NOT supported") != std::wstring::npos) ++reports;
  // Items 1, 5, 6, 7, 30, 31 and, through Install, 100, 101, 102: each once.
  EXPECT_EQ(reports, 9);
  EXPECT_TRUE(
      capture.Contains(L"TQRBInstaller::Install - FileType(dft_COMSvrExe/4) NOT supported!"));
}

TEST_F(Installer, AVerifiedPathIsGivenOnlyForAnIntactInstalledFile) {
  AddItem(26, "librender.so", "renderer", 0x01000000, dft_ProgrammDLL);
  std::filesystem::path path;
  EXPECT_FALSE(installer.GetVerifiedItemPath(26, path));
  ASSERT_TRUE(installer.InstallItem(26));
  ASSERT_TRUE(installer.GetVerifiedItemPath(26, path));
  EXPECT_TRUE(path.is_absolute());
  EXPECT_EQ(path, std::filesystem::weakly_canonical(Target("librender.so")));
  // As long as "renderer", eight bytes, so the size cannot give the change away and the content
  // has to be checked.
  WriteFile(Target("librender.so"), "altered!");
  EXPECT_FALSE(installer.GetVerifiedItemPath(26, path));
  EXPECT_FALSE(installer.GetVerifiedItemPath(5, path));
}

TEST_F(Installer, TheSupportFolderIsPrivateAndNeverAForeignOne) {
  std::filesystem::create_directories(home.Support());
  ::chmod(home.Support().c_str(), 0777);
  EXPECT_EQ(TQRBInstaller::GetQRBTempDir(), home.Support().wstring() + L"/");
  struct stat info {};
  ASSERT_EQ(::stat(home.Support().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_FALSE(std::filesystem::exists(home.Support() / "TEST_QRB_INSTALLER.tmp"));
  // A link in the folder's place is refused, not followed.
  std::filesystem::remove_all(home.Support());
  std::filesystem::create_directories(home.Root() / "elsewhere");
  std::filesystem::create_symlink(home.Root() / "elsewhere", home.Support());
  EXPECT_THROW(TQRBInstaller::GetQRBTempDir(), EQRBInstallerErr);
}

}  // namespace
