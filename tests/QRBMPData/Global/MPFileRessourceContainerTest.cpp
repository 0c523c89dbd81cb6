// The resource container and its items: the one file set, the container ID, the cached hash,
// the container stream "QRC8", the items' loads, imports and saves in a scratch folder, and the
// items' properties over file managers stored before they had any.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockStream.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBInstaller/FileDB.h"
#include "QRBMPData/Global/MPFileRessourceContainer.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBUtil/Crc32.h"
#include "support/BlockFormats.h"
#include "support/ScratchFolder.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;
namespace fs = std::filesystem;

namespace RessourceCase {

Platform::MemoryStream Bytes(const std::string& text) {
  return Platform::MemoryStream(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string Text(Bo_ns::TBlockStream* stream) {
  if (!stream) return {};
  auto* data = stream->GetStream();
  return std::string(reinterpret_cast<const char*>(data->Memory()),
                     static_cast<std::size_t>(data->Size()));
}

std::uint32_t Crc(const std::string& bytes) {
  return Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
}

TMPObjectVec* SetsOf(TMPFileRessourceContainer& container) {
  return dynamic_cast<TMPObjectVec*>(container.TBlockObject::GetChildByID(2));
}

TEST(RessourceContainer, AReadLeavesExactlyOneFileSet) {
  QrbTest::TFrameworkScope framework;
  for (int sets : {0, 3}) {
    TMPFileRessourceContainer written(nullptr, 3);
    ASSERT_EQ(written.GetFileSetCount(), 1u);
    while (written.GetFileSetCount() < static_cast<std::uint32_t>(sets))
      written.AddFileSet(nullptr);
    if (sets == 0) SetsOf(written)->Delete(0);
    ASSERT_EQ(written.GetFileSetCount(), static_cast<std::uint32_t>(sets));
    Platform::MemoryStream stream;
    ASSERT_TRUE(written.WriteToStream(&stream, 1234));
    TMPFileRessourceContainer read(nullptr, 3);
    stream.SetPosition(0);
    ASSERT_TRUE(read.ReadFromStream(&stream));
    EXPECT_EQ(read.GetFileSetCount(), 1u) << sets;
    EXPECT_NE(read.GetFileSet(0), nullptr) << sets;
  }
}

TEST(RessourceContainer, TheContainerIDRunsTheStreamIDsTogether) {
  QrbTest::TFrameworkScope framework;
  const std::u16string text = u"123";
  const std::uint32_t expected = Qrbutil_ns::CalcCrc32(text.data(), text.size() * 2);
  struct Case {
    std::vector<std::uint32_t> ids;
    std::uint32_t id;
  };
  for (const Case& c : {Case{{1, 23}, expected}, Case{{12, 3}, expected}, Case{{}, 0u}}) {
    TMPFileRessourceContainer container(nullptr, 3);
    for (std::uint32_t id : c.ids) container.GetMainSet()->GetOrAddStream(id);
    EXPECT_EQ(container.ComputeContainerID(), c.id) << c.ids.size();
    // The stored ID follows the content at every write.
    Platform::MemoryStream stream;
    ASSERT_TRUE(container.WriteToStream(&stream, 0));
    EXPECT_EQ(container.GetContainerID(), c.id);
  }
}

TEST(RessourceContainer, TheHashIsCachedUntilTheNextLoadAndZeroForNoBytes) {
  QrbTest::TFrameworkScope framework;
  TMPFileRessourceContainer container(nullptr, 3);
  TMPFileSet* set = container.GetMainSet();
  TMPFileRessourceStream* empty = set->GetOrAddStream(5);
  EXPECT_EQ(empty->GetHash(), 0u);
  // Nothing was cached for no bytes: bytes written since count at the next call.
  empty->GetStream()->GetStream()->WriteBuffer("late", 4);
  EXPECT_EQ(empty->GetHash(), Crc("late"));

  TMPFileRessourceStream* other = set->GetOrAddStream(6);
  Platform::MemoryStream first = Bytes("first");
  ASSERT_TRUE(other->LoadFromStream(&first));
  EXPECT_EQ(other->GetHash(), Crc("first"));
  Platform::MemoryStream second = Bytes("second");
  ASSERT_TRUE(other->LoadFromStream(&second));
  EXPECT_EQ(other->GetHash(), Crc("second"));
  EXPECT_EQ(set->FindStream(Crc("second")), other);
  EXPECT_EQ(set->FindStream(Crc("none")), nullptr);
}

TEST(RessourceContainer, TheStreamCarriesTheBytesTheWriteTimeAndACheckedCRC) {
  QrbTest::TFrameworkScope framework;
  TMPFileRessourceContainer written(nullptr, 3);
  Platform::MemoryStream bytes = Bytes("picture bytes");
  ASSERT_TRUE(written.GetMainSet()->GetOrAddStream(4)->LoadFromStream(&bytes));
  Platform::MemoryStream stream;
  ASSERT_TRUE(written.WriteToStream(&stream, 0x5F000000));
  EXPECT_FALSE(written.WriteToStream(nullptr, 0));

  TMPFileRessourceContainer read(nullptr, 3);
  stream.SetPosition(0);
  ASSERT_TRUE(read.ReadFromStream(&stream));
  EXPECT_EQ(Text(read.GetMainSet()->GetStreamByID(4)->GetStream()), "picture bytes");
  EXPECT_EQ(read.GetContainerID(), written.GetContainerID());

  // A byte changed anywhere in the content fails the CRC trailer.
  std::vector<std::uint8_t> broken = stream.Bytes();
  ASSERT_GT(broken.size(), 40u);
  broken[broken.size() / 2] ^= 0x01;
  Platform::MemoryStream damaged(broken);
  TMPFileRessourceContainer refused(nullptr, 3);
  EXPECT_FALSE(refused.ReadFromStream(&damaged));
  EXPECT_EQ(refused.GetFileSetCount(), 1u);
}

TEST(RessourceContainer, AStreamLoadsOnlyARegularFileInsideTheLimit) {
  QrbTest::TFrameworkScope framework;
  QrbTest::ScratchFolder scratch;
  const fs::path small = scratch.Path() / "small.png";
  std::ofstream(small, std::ios::binary) << "ab";
  const fs::path empty = scratch.Path() / "empty.png";
  std::ofstream(empty, std::ios::binary).flush();
  // Sparse files: the limit itself and one byte past it cost no disk.
  const fs::path full = scratch.Path() / "full.png";
  const fs::path over = scratch.Path() / "over.png";
  std::ofstream(full, std::ios::binary).flush();
  std::ofstream(over, std::ios::binary).flush();
  fs::resize_file(full, kMaxRessourceBytes);
  fs::resize_file(over, kMaxRessourceBytes + 1);
  const fs::path folder = scratch.Path() / "folder";
  fs::create_directories(folder);
  struct Case {
    fs::path file;
    bool loads;
    std::uint64_t size;
  };
  const Case cases[] = {
      {small, true, 2}, {empty, true, 0},   {full, true, kMaxRessourceBytes},
      {over, false, 0}, {folder, false, 0}, {scratch.Path() / "missing.png", false, 0}};
  TMPFileRessourceContainer container(nullptr, 3);
  TMPFileRessourceStream* stream = container.GetMainSet()->GetOrAddStream(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    // Each load starts from bytes held before, which a refused file must not leave behind.
    Platform::MemoryStream before = Bytes("held before");
    ASSERT_TRUE(stream->LoadFromStream(&before));
    EXPECT_EQ(stream->LoadFromFile(c.file.wstring()), c.loads);
    EXPECT_EQ(stream->GetSize(), c.size);
    EXPECT_EQ(stream->GetStream()->GetStream()->Position(), 0);
  }
  ASSERT_TRUE(stream->LoadFromFile(small.wstring()));
  EXPECT_EQ(Text(stream->GetStream()), "ab");
  EXPECT_EQ(stream->GetHash(), Crc("ab"));
}

// A file manager over a scratch resource folder, with one item labelled as the test needs.
struct Items {
  Items() {
    fs::create_directories(folder());
    files.SetPropertyText(L"RessourcePath", folder().wstring());
    Filedb::IQRBFileDBItem* added = files.GetFileDB()->GetOrAddFileItem(L"", 0);
    item = added ? dynamic_cast<TMPFileRessourceInfo*>(added->GetBlockObject()) : nullptr;
    EXPECT_NE(item, nullptr);
  }
  fs::path folder() const { return scratch.Path() / "res"; }
  fs::path Put(const std::string& name, const std::string& bytes) {
    const fs::path path = folder() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }
  std::string Read(const std::string& name) { return QrbTest::ReadWholeFile(folder() / name); }
  QrbTest::TFrameworkScope framework;
  QrbTest::ScratchFolder scratch;
  TMPFileManager files{nullptr, 6};
  TMPFileRessourceInfo* item = nullptr;
};

TEST(RessourceInfo, AnItemWithoutALabelIsNamedByItsBlockID) {
  Items s;
  s.item->SetID(4, 0);
  EXPECT_EQ(s.item->GetName(), L"(File 4)");
  s.item->SetLabel(L"logo");
  EXPECT_EQ(s.item->GetName(), L"logo");
  EXPECT_EQ(s.item->GetFileManager(), &s.files);
}

TEST(RessourceInfo, ReloadingAnUnchangedFileAnswersFalse) {
  Items s;
  const std::wstring file = s.Put("a.ttf", "font one").wstring();
  EXPECT_TRUE(s.item->LoadContentFromFile(file));
  const std::uint32_t stamp = s.files.GetContainerVersion();
  EXPECT_EQ(s.item->GetHash(), Crc("font one"));
  EXPECT_FALSE(s.item->LoadContentFromFile(file));
  EXPECT_EQ(s.files.GetContainerVersion(), stamp);
  EXPECT_EQ(Text(s.item->GetStream()), "font one");
  // An import of the same file reports nothing new either; a changed one does.
  EXPECT_FALSE(s.item->ImportFile(file));
  s.Put("a.ttf", "font two");
  EXPECT_TRUE(s.item->ImportFile(file));
  EXPECT_EQ(s.item->GetHash(), Crc("font two"));
  EXPECT_TRUE(s.item->RemoveContent());
  EXPECT_EQ(s.item->GetStream(), nullptr);
  EXPECT_FALSE(s.item->RemoveContent());
}

TEST(RessourceInfo, SaveWritesOnlyAMissingOrChangedFileAndThenLeavesTheBytesOnDisk) {
  Items s;
  s.item->SetLabel(L"logo.png");
  Platform::MemoryStream ours = Bytes("ours");
  ASSERT_TRUE(s.item->LoadContentFromStream(&ours));
  ASSERT_EQ(s.item->GetFilePath(), (fs::canonical(s.folder()) / "logo.png").wstring());

  // No file: written, and the bytes leave memory.
  EXPECT_TRUE(s.item->SaveToFile(true));
  EXPECT_EQ(s.Read("logo.png"), "ours");
  EXPECT_EQ(s.item->GetFileSize(), 0u);
  EXPECT_TRUE(s.item->ReloadFromFile());
  EXPECT_EQ(Text(s.item->GetStream()), "ours");

  // An unchanged file is left alone and the bytes stay.
  EXPECT_TRUE(s.item->SaveToFile(true));
  EXPECT_EQ(s.item->GetFileSize(), 4u);
  // A changed one is written over; without the check a present file is never touched.
  s.Put("logo.png", "theirs");
  EXPECT_TRUE(s.item->SaveToFile(false));
  EXPECT_EQ(s.Read("logo.png"), "theirs");
  EXPECT_EQ(s.item->GetFileSize(), 4u);
  EXPECT_TRUE(s.item->SaveToFile(true));
  EXPECT_EQ(s.Read("logo.png"), "ours");
  EXPECT_EQ(s.item->GetFileSize(), 0u);
  // Nothing in memory: a changed file on disk is not replaced by nothing.
  s.Put("logo.png", "edited");
  EXPECT_FALSE(s.item->SaveToFile(true));
  EXPECT_EQ(s.Read("logo.png"), "edited");
  // No temporary file stays beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(s.folder()), fs::directory_iterator()), 1);
}

TEST(RessourceInfo, ALabelThatIsNoPlainNameTouchesNoFile) {
  for (const wchar_t* label : {L"../x", L"a/b", L"..", L""}) {
    Items s;
    fs::create_directories(s.folder() / "a");
    s.Put("x", "inside");
    std::ofstream(s.scratch.Path() / "x", std::ios::binary) << "outside";
    s.item->SetLabel(label);
    Platform::MemoryStream ours = Bytes("ours");
    ASSERT_TRUE(s.item->LoadContentFromStream(&ours));
    EXPECT_EQ(s.item->GetFilePath(), L"") << Platform::ToUtf8(label);
    EXPECT_FALSE(s.item->SaveToFile(true)) << Platform::ToUtf8(label);
    EXPECT_FALSE(s.item->SaveToFile(false)) << Platform::ToUtf8(label);
    EXPECT_FALSE(s.item->ReloadFromFile()) << Platform::ToUtf8(label);
    EXPECT_EQ(Text(s.item->GetStream()), "ours");
    EXPECT_EQ(QrbTest::ReadWholeFile(s.scratch.Path() / "x"), "outside");
    EXPECT_EQ(s.Read("x"), "inside");
    EXPECT_FALSE(fs::exists(s.folder() / "a" / "b"));
  }
}

TEST(RessourceInfo, AWriteOfAProjectThatCarriesItsFilesTakesTheFileOnDisk) {
  Items s;
  s.item->SetLabel(L"logo.png");
  Platform::MemoryStream old = Bytes("old");
  ASSERT_TRUE(s.item->LoadContentFromStream(&old));
  s.Put("logo.png", "new on disk");
  Platform::MemoryStream stream;
  ASSERT_LT(Bo_ns::TBinaryFilter32(&stream, 0x42, nullptr).Write(L"QFM", &s.files), 999);
  EXPECT_EQ(Text(s.item->GetStream()), "old");
  s.files.SetPropertyBool(L"WithContent", true);
  ASSERT_LT(Bo_ns::TBinaryFilter32(&stream, 0x42, nullptr).Write(L"QFM", &s.files), 999);
  EXPECT_EQ(Text(s.item->GetStream()), "new on disk");
}

}  // namespace RessourceCase

namespace RessourceCase {

const char* const kFileFixtureNames[] = {"binary", "binary32", "bigbinary", "xml", "json"};

std::vector<std::uint8_t> FixtureBytes(const std::string& name) {
  std::ifstream in(std::string(QRB_FIXTURES_DIR) + "/resource-files/" + name, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file manager written before the items had properties, in each format: one item "badge.png"
// with eight bytes of PNG signature and "badge bytes". It reads as it was, its properties show
// the stored values, and it is written back byte for byte; a label set through the property is
// kept through a write and a read.
TEST(RessourceInfo, AStoredItemKeepsItsBytesAndItsLabelPropertyIsStored) {
  const std::string content = std::string("\x89PNG\r\n\x1a\nbadge bytes", 19);
  int index = 0;
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    const std::string name = kFileFixtureNames[index++];
    SCOPED_TRACE(name);
    QrbTest::TFrameworkScope framework;
    const std::vector<std::uint8_t> stored = FixtureBytes("file-manager." + name);
    ASSERT_FALSE(stored.empty());
    Platform::MemoryStream in(stored);
    TMPFileManager files{nullptr, 6};
    std::unique_ptr<Bo_ns::TBlockFilter> reader = QrbTest::MakeBlockFilter(format, &in, 0);
    ASSERT_LT(reader->Read(L"QFM", &files), Bo_ns::BF_FIRST_ERROR);
    ASSERT_EQ(files.GetFileCount(), 1u);
    TMPFileRessourceInfo* item = files.GetFile(0);
    EXPECT_EQ(item->GetLabel(), L"badge.png");
    EXPECT_EQ(item->GetHash(), Crc(content));
    EXPECT_EQ(item->GetFileType(), 1u);
    EXPECT_EQ(Text(item->GetStream()), content);
    EXPECT_EQ(item->GetPropertyText(L"Label", nullptr, L""), L"badge.png");
    EXPECT_EQ(item->GetPropertyUInt32(L"Hash"), Crc(content));
    EXPECT_EQ(item->GetPropertyUInt32(L"FileType"), 1u);
    EXPECT_EQ(item->GetXMLClassName(), L"FILEITEM_TYPE.IMAGE");

    // Written at the stored time, the bytes are those stored.
    Platform::MemoryStream again;
    std::unique_ptr<Bo_ns::TBlockFilter> writer =
        QrbTest::MakeBlockFilter(format, &again, Bo_ns::BF_MODE_KEEP_WRITE_TIME);
    *dynamic_cast<Bo_ns::TBlockFilterBase&>(*writer).GetWriteTimeRef() =
        dynamic_cast<Bo_ns::TBlockFilterBase&>(*reader).GetWriteTime();
    ASSERT_LT(writer->Write(L"QFM", &files), Bo_ns::BF_FIRST_ERROR);
    EXPECT_TRUE(again.Bytes() == stored) << "written as before";

    // The type and the hash follow the bytes only.
    EXPECT_NE(item->SetPropertyUInt32(L"Hash", 5), 1);
    EXPECT_NE(item->SetPropertyUInt32(L"FileType", 2), 1);
    EXPECT_EQ(item->GetHash(), Crc(content));
    EXPECT_EQ(item->GetFileType(), 1u);
    EXPECT_EQ(item->SetPropertyText(L"Label", L"crest"), 1);
    EXPECT_EQ(item->GetLabel(), L"crest");
    Platform::MemoryStream renamed;
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &renamed, 0)->Write(L"QFM", &files), Bo_ns::BF_FIRST_ERROR);
    renamed.SetPosition(0);
    TMPFileManager read{nullptr, 6};
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &renamed, 0)->Read(L"QFM", &read), Bo_ns::BF_FIRST_ERROR);
    ASSERT_EQ(read.GetFileCount(), 1u);
    EXPECT_EQ(read.GetFile(0)->GetPropertyText(L"Label", nullptr, L""), L"crest");
    EXPECT_EQ(Text(read.GetFile(0)->GetStream()), content);
  }
}

TEST(RessourceInfo, TheEditorClassFollowsTheFileType) {
  Items s;
  struct Case {
    const char* bytes;
    std::size_t size;
    const wchar_t* className;
  } cases[] = {
      {"\x89PNG\r\n\x1a\n....", 12, L"FILEITEM_TYPE.IMAGE"},
      {"\x00\x01\x00\x00....", 8, L"FILEITEM_TYPE.FONT"},
      {"plain text", 10, L"FILEITEM_TYPE.GENERIC"},
  };
  for (const Case& c : cases) {
    Platform::MemoryStream bytes(std::vector<std::uint8_t>(c.bytes, c.bytes + c.size));
    ASSERT_TRUE(s.item->LoadContentFromStream(&bytes));
    EXPECT_EQ(s.item->GetXMLClassName(), c.className) << Platform::ToUtf8(c.className);
  }
}

}  // namespace RessourceCase
