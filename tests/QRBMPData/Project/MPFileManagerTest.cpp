// The resource files of a project go through the block formats inside a stand-in for the
// project's extra data (the project and its extra data do not exist yet), and nothing a file
// names leaves the resource folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/XMLFilter.h"
#include "QRBInstaller/FileDB.h"
#include "QRBMPData/Global/MPFileRessourceContainer.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;
namespace fs = std::filesystem;

namespace {

// A PNG signature and IHDR chunk of the given size and encoding bytes, with a little data after.
std::string Png(std::uint32_t width, std::uint32_t height, std::uint8_t filter = 0,
                std::uint8_t interlace = 0) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  // Strings that hold NUL bytes are built with an explicit length, since a plain C string would
  // end at the first zero.
  bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
  // High byte first, as PNG stores it: 4096 is 0x1000 and becomes 00 00 10 00.
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
  // Bit depth 8, colour type 6 and compression 0 stay fixed; the filter and interlace bytes are
  // what the encoding cases vary.
  bytes +=
      std::string("\x08\x06\x00", 3) + static_cast<char>(filter) + static_cast<char>(interlace);
  // The checksum is four fixed bytes, not computed from the chunk, so a test that accepts such a
  // picture also shows that acceptance does not depend on it. The whole string has 16 + 8 + 5 + 4
  // + 10 = 43 bytes.
  bytes += std::string("\x12\x34\x56\x78", 4) + "IDATpixels";
  return bytes;
}

// Only the start resembles a font header and the rest is plain text. AddFile still files it as
// RFT_TRUETYPE, so adding a font does not need valid glyph data.
const std::string kFont =
    std::string("\0\1\0\0\0\x0c\0\x80", 8) + "glyf and friends of an invented font";

// Holds the manager as the project's extra data does: as its child with ID 6.
class TExtraStandIn : public Bo_ns::TBlockObject {
 public:
  TExtraStandIn() : TBlockObject(nullptr, 1, false, 0), files(this, 6) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TExtraStandIn"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    // DoIONamedBO takes the address of a pointer, so it gets a local one. files is a member and
    // stays in place whatever happens to that pointer.
    Bo_ns::IBlockObject* child = &files;
    // One call serves saving and opening, because the filter carries the direction; name and ID
    // are therefore the same both ways.
    filter->DoIONamedBO(L"&FileManager", &child, 6);
  }
  TMPFileManager files;
};

// Gives each test its own temporary folder with an empty res folder inside, so no test sees files
// that another one left. Tests put files into res with Write; a place under root but beside res
// serves as the outside.
class MPFileManager : public ::testing::Test {
 protected:
  MPFileManager() {
    std::string pattern = (fs::temp_directory_path() / "qrb-res-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern holds
    // the real path afterwards. An ASSERT cannot be used in a constructor, so a failure aborts
    // before a test can run with a wrong root.
    if (!::mkdtemp(pattern.data())) std::abort();
    root = pattern;
    fs::create_directories(root / "res");
  }
  ~MPFileManager() override {
    // With an error_code a failed removal does not throw out of the destructor. remove_all deletes
    // a symlink itself, not its target.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path path = root / "res" / name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }
  // Copies the bytes by size, as they contain zeros. An item without a content object gives an
  // empty string, which then fails the comparison instead of crashing.
  static std::string Content(TMPFileRessourceInfo* item) {
    auto* data = item->GetContent();
    if (!data) return {};
    return std::string(reinterpret_cast<const char*>(data->Memory()),
                       static_cast<std::size_t>(data->Size()));
  }

  // Outlives the test body, so managers created as locals in a test are destroyed while the
  // framework is still up.
  QrbTest::TFrameworkScope scope;
  fs::path root;
};

TEST(MPFileTypes, PicturesAreCheckedByTheirHeader) {
  // The row with both faults fixes the order of the checks: width 4096 and interlace 2 together
  // report the encoding, not the size. The last row ends right after the IHDR tag, so there is no
  // width to read, and it must give its own code instead of reading past the end.
  const struct {
    const char* what;
    std::string bytes;
    std::int32_t code;
  } cases[] = {
      {"small picture", Png(100, 100), RFS_OK},
      {"interlaced", Png(100, 100, 0, 1), RFS_OK},
      {"filter byte 1", Png(100, 100, 1, 0), RFS_INVALID_ENCODING},
      {"too wide", Png(4096, 10), RFS_EXCEEDS_MAX_IMAGE_DIMENSIONS_PNG},
      {"too wide and badly encoded", Png(4096, 10, 0, 2), RFS_INVALID_ENCODING},
      {"jpeg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11), RFS_UNSUPPORTED_FILE},
      {"16 bytes, IHDR at 12", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16),
       RFS_CANNOT_ANALYZE},
  };
  for (const auto& c : cases) {
    Platform::MemoryStream stream(std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()));
    // Starting at 3 instead of 0 shows that the type is found from the start of the stream
    // wherever it stands, and that the position is put back.
    stream.SetPosition(3);
    const std::uint32_t type = GetStreamFileType(stream);
    EXPECT_EQ(stream.Position(), 3) << c.what;
    // The position is still 3 here, so the picture check must find the header by itself too.
    EXPECT_EQ(CheckPictureStream(stream, type), c.code) << c.what;
  }
  EXPECT_STREQ(GetRessourceCheckKey(RFS_INVALID_ENCODING), L"STR_RFS_INVALID_ENCODING");
  // A number that is no known code gets a fixed text, not a null pointer.
  EXPECT_STREQ(GetRessourceCheckKey(5), L"(unknown)");
}

TEST_F(MPFileManager, AFontAndAPictureGoThroughSaveAndOpen) {
  TExtraStandIn project;
  TMPFileManager& files = project.files;
  files.SetPropertyText(L"RessourcePath", (root / "res").wstring());
  TMPFileRessourceInfo* font = nullptr;
  TMPFileRessourceInfo* picture = nullptr;
  ASSERT_TRUE(files.AddFile(Write("Invented Sans.ttf", kFont).wstring(), font));
  ASSERT_TRUE(files.AddFile(Write("logo.png", Png(64, 32)).wstring(), picture));
  EXPECT_EQ(font->GetFileType(), RFT_TRUETYPE);
  EXPECT_EQ(picture->GetFileType(), RFT_PNG);
  EXPECT_NE(font->GetID(), picture->GetID());
  EXPECT_EQ(files.GetFileExtension(RFT_PNG), L"png");
  // Makes the save include the bytes of the files. Without them the reads below would find
  // nothing, since the folder is deleted before opening.
  files.SetPropertyBool(L"WithContent", true);
  // Taken before any save, so the comparison below also shows that neither saving nor opening
  // counts as a change.
  const std::uint32_t version = files.GetContainerVersion();

  for (bool xml : {false, true}) {
    SCOPED_TRACE(xml ? "XML" : "32-bit binary");
    Platform::MemoryStream stream;
    if (xml) {
      ASSERT_LT(Bo_ns::TXMLFilter(&stream, 0, nullptr).Write(L"QP9", &project), 999);
    } else {
      ASSERT_LT(Bo_ns::TBinaryFilter32(&stream, 0x42, nullptr).Write(L"QP9", &project), 999);
    }
    // The files leave the folder: what is read comes from the project file.
    fs::remove_all(root / "res");
    // Writing leaves the position at the end, so the reader needs a rewind.
    stream.SetPosition(0);
    // A fresh project with the same IDs and no folder set by hand; whatever it holds afterwards
    // came through the stream.
    TExtraStandIn opened;
    if (xml) {
      ASSERT_LT(Bo_ns::TXMLFilter(&stream, 0, nullptr).Read(L"QP9", &opened), 999);
    } else {
      ASSERT_LT(Bo_ns::TBinaryFilter32(&stream, 0x42, nullptr).Read(L"QP9", &opened), 999);
    }
    ASSERT_EQ(opened.files.GetFileCount(), 2u);
    EXPECT_EQ(opened.files.GetContainerVersion(), version);
    // The order of adding survives, so index 0 is the font and index 1 the picture.
    TMPFileRessourceInfo* a = opened.files.GetFile(0);
    TMPFileRessourceInfo* b = opened.files.GetFile(1);
    EXPECT_EQ(a->GetLabel(), L"Invented Sans.ttf");
    EXPECT_EQ(Content(a), kFont);
    EXPECT_EQ(a->GetHash(), font->GetHash());
    EXPECT_EQ(b->GetLabel(), L"logo.png");
    EXPECT_EQ(Content(b), Png(64, 32));
    EXPECT_EQ(b->GetFileType(), RFT_PNG);
    // The folder comes back empty. The XML round therefore writes from the bytes that project
    // still holds in memory, not from files.
    fs::create_directories(root / "res");
  }
}

TEST_F(MPFileManager, WithoutContentTheFilesComeFromTheFolderByName) {
  TExtraStandIn project;
  TMPFileManager& files = project.files;
  files.SetPropertyText(L"RessourcePath", (root / "res").wstring());
  TMPFileRessourceInfo* item = nullptr;
  ASSERT_TRUE(files.AddFile(Write("logo.png", Png(8, 8)).wstring(), item));
  // Saved to the folder, the bytes leave the project.
  fs::remove(root / "res" / "logo.png");
  // The file was deleted just above, so this call has to write it again from memory. Afterwards
  // the item has dropped its bytes and the folder holds the only copy.
  ASSERT_TRUE(item->SaveToFile(true));
  EXPECT_FALSE(item->HasContent());
  Platform::MemoryStream stream;
  ASSERT_LT(Bo_ns::TBinaryFilter32(&stream, 0x42, nullptr).Write(L"QP9", &project), 999);
  stream.SetPosition(0);
  TExtraStandIn opened;
  ASSERT_LT(Bo_ns::TBinaryFilter32(&stream, 0x42, nullptr).Read(L"QP9", &opened), 999);
  ASSERT_EQ(opened.files.GetFileCount(), 1u);
  EXPECT_FALSE(opened.files.GetFile(0)->HasContent());
  // The result is the number of items that could not be loaded, so 0 is success. opened was never
  // given a folder, so the path it loads from was read with the project.
  EXPECT_EQ(opened.files.LoadContentFromFolder(), 0u);
  EXPECT_EQ(Content(opened.files.GetFile(0)), Png(8, 8));
}

// A list of resource files (a picture choice) offers each file by its label, one without a
// label by its number, and the empty choice as "(None)".
TEST_F(MPFileManager, AFilesItemTextIsItsLabel) {
  TExtraStandIn project;
  TMPFileManager& files = project.files;
  TMPFileRessourceInfo* item = nullptr;
  ASSERT_TRUE(files.AddFile(Write("logo.png", Png(8, 8)).wstring(), item));
  Bo_ns::IItemIDProvider* provider = item->GetItemIDProvider();
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->GetIDText(nullptr), L"logo.png");
  // An empty label is accepted, and the text falls back to the ID, as in "(File 3)" for ID 3.
  ASSERT_TRUE(item->SetLabel(L""));
  EXPECT_EQ(provider->GetIDText(nullptr), Platform::FormatW(L"(File %u)", static_cast<Bo_ns::TBlockObject*>(item)->GetID()));
  Bo_ns::TObjectIDSchema* schema = provider->GetSchema();
  ASSERT_NE(schema, nullptr);
  ASSERT_NE(schema->textGetter, nullptr);
  EXPECT_EQ(schema->textGetter->GetText(schema->noneID, nullptr, nullptr), L"(None)");
  // The keys are compared, not the schema pointers.
  EXPECT_EQ(schema->key, Filedb::GetFileItemSchema()->key) << "the files are listed under the file database's schema";
}

TEST_F(MPFileManager, ANameThatLeavesTheFolderIsRefused) {
  Write("inside.png", Png(8, 8));
  fs::create_directories(root / "outside");
  std::ofstream(root / "outside" / "x", std::ios::binary) << Png(8, 8);
  // The name link.png is harmless as text; only following it on disk shows that it ends outside
  // res.
  fs::create_symlink(root / "outside" / "x", root / "res" / "link.png");
  // Backslash and drive forms are refused here too, although a POSIX system would take them as
  // ordinary file names.
  for (const wchar_t* name :
       {L"../x", L"/etc/x", L"..", L"sub/x", L"..\\x", L"C:x", L"", L"link.png"}) {
    fs::path file;
    EXPECT_FALSE(ResolveRessourceFile(root / "res", name, file)) << Platform::ToUtf8(name);
  }
  fs::path file;
  // The counterpart to the refusals: a plain name in the same folder passes, so the loop did not
  // fail merely because of a bad folder.
  EXPECT_TRUE(ResolveRessourceFile(root / "res", L"inside.png", file));

  TMPFileManager files(nullptr, 6);
  files.SetPropertyText(L"RessourcePath", (root / "res").wstring());
  const std::string pngBytes = Png(8, 8);
  Platform::MemoryStream png(std::vector<std::uint8_t>(pngBytes.begin(), pngBytes.end()));
  TMPFileRessourceInfo* item = nullptr;
  for (const wchar_t* name : {L"../x", L"/etc/x"}) {
    EXPECT_FALSE(files.AddFileFromStream(name, &png, item, 0)) << Platform::ToUtf8(name);
    EXPECT_EQ(item, nullptr);
  }
  EXPECT_EQ(files.GetFileCount(), 0u);
  // A project file that names "../x" for an item without content loads nothing.
  ASSERT_TRUE(files.AddFileFromStream(L"inside.png", &png, item, 0));
  // inside.png exists in res, so the load below could only succeed if the label were still the old
  // one. The failure shows that the path check happens on loading, not just on adding.
  item->SetLabel(L"../x");
  // Emptying the content puts the item in the state of one that was opened from a project saved
  // without content.
  item->GetContent()->Clear();
  EXPECT_EQ(files.LoadContentFromFolder(), 1u);
  EXPECT_FALSE(item->HasContent());
}

TEST_F(MPFileManager, ARefusedFileLeavesNoItemAndEveryChangeIsStamped) {
  TMPFileManager files(nullptr, 6);
  TMPFileRessourceInfo* item = nullptr;
  EXPECT_FALSE(files.AddFile(Write("big.png", Png(3000, 3000)).wstring(), item));
  EXPECT_EQ(files.GetLastResult(), RFS_EXCEEDS_MAX_IMAGE_DIMENSIONS_PNG);
  EXPECT_FALSE(files.AddFile(Write("photo.jpg", "\xFF\xD8\xFF\xE0 not ours").wstring(), item));
  EXPECT_EQ(files.GetLastResult(), RFS_UNSUPPORTED_FILE);
  EXPECT_FALSE(files.AddFile((root / "res" / "missing.png").wstring(), item));
  // A folder is refused like a missing file.
  EXPECT_FALSE(files.AddFile((root / "res").wstring(), item));
  EXPECT_EQ(files.GetFileCount(), 0u);
  // A refused file must not stamp the container; 0 is the stamp of a manager that was never
  // changed.
  EXPECT_EQ(files.GetContainerVersion(), 0u);

  ASSERT_TRUE(files.AddFile(Write("a.png", Png(8, 8)).wstring(), item));
  const std::uint32_t added = files.GetContainerVersion();
  EXPECT_NE(added, 0u);
  EXPECT_TRUE(files.RemoveFile(item));
  // The stamp has to grow strictly, even though the removal follows the add at once.
  EXPECT_GT(files.GetContainerVersion(), added);
  EXPECT_FALSE(files.RemoveFile(nullptr));
}

TEST_F(MPFileManager, LimitsAreCheckedBeforeAFileIsRead) {
  TMPFileManager files(nullptr, 6);
  // A sparse file of 71 MiB: refused by its size, never read.
  const fs::path big = root / "res" / "huge.png";
  { std::ofstream(big, std::ios::binary) << Png(8, 8); }
  // Extends the file with zeros behind a valid picture header, so size is the only ground for
  // refusing it.
  fs::resize_file(big, kMaxRessourceBytes + 1024 * 1024);
  TMPFileRessourceInfo* item = nullptr;
  EXPECT_FALSE(files.AddFile(big.wstring(), item));
  EXPECT_EQ(files.GetLastResult(), RFS_FILE_TOO_BIG);

  const std::string png = Png(8, 8);
  // All the pictures have the same bytes and differ only in name, so equal content still counts as
  // separate files towards the limit.
  for (std::uint32_t i = 0; i < kMaxRessourceFiles; ++i) {
    Platform::MemoryStream stream(std::vector<std::uint8_t>(png.begin(), png.end()));
    ASSERT_TRUE(files.AddFileFromStream(L"p" + std::to_wstring(i) + L".png", &stream, item, 0));
  }
  Platform::MemoryStream one(std::vector<std::uint8_t>(png.begin(), png.end()));
  EXPECT_FALSE(files.AddFileFromStream(L"last.png", &one, item, 0));
  EXPECT_EQ(files.GetLastResult(), RFS_EXCEEDS_CONTAINER_MAXITEMS);
  // rfind with start 0 tests for a prefix, leaving the rest of the text open. The 70 pictures of
  // 43 bytes come to 3010 bytes, too little to show in one decimal.
  const std::wstring info = files.GetPropertyValueText(L"RessourceInfo", 0, L"?");
  EXPECT_EQ(info.rfind(L"70 of max. 70 Files, Ressource memory usage: 0.0%", 0), 0u)
      << Platform::ToUtf8(info);
}

TEST_F(MPFileManager, AValuesOnlyCopyCarriesTheFolderAndTheStampButNoFiles) {
  TMPFileManager files(nullptr, 6);
  // This folder need not exist: it is only stored as a value, while AddFile works with the full
  // path it is given.
  files.SetPropertyText(L"RessourcePath", L"/data/res");
  TMPFileRessourceInfo* item = nullptr;
  ASSERT_TRUE(files.AddFile(Write("a.png", Png(8, 8)).wstring(), item));
  Platform::MemoryStream stream;
  // The files are named children, so this flag leaves them out while the manager's own values are
  // written. Reading uses the plain flags and must cope with their absence.
  ASSERT_LT(Bo_ns::TBinaryFilter32(&stream, 0x42 | Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN, nullptr)
                .Write(L"QFM", &files),
            999);
  stream.SetPosition(0);
  TMPFileManager copy(nullptr, 6);
  ASSERT_LT(Bo_ns::TBinaryFilter32(&stream, 0x42, nullptr).Read(L"QFM", &copy), 999);
  EXPECT_EQ(copy.GetRessourcePath(), L"/data/res");
  EXPECT_EQ(copy.GetContainerVersion(), files.GetContainerVersion());
  EXPECT_EQ(copy.GetFileCount(), 0u);
}

TEST_F(MPFileManager, MergeReusesEqualFilesAndCopiesTheRest) {
  TMPFileManager mine(nullptr, 6), theirs(nullptr, 6);
  TMPFileRessourceInfo* item = nullptr;
  Platform::MemoryStream a(std::vector<std::uint8_t>(kFont.begin(), kFont.end()));
  ASSERT_TRUE(mine.AddFileFromStream(L"font.ttf", &a, item, 0));
  TMPFileRessourceInfo* same = nullptr;
  // Adding the font to mine has moved the stream, so it is rewound to give theirs identical bytes.
  a.SetPosition(0);
  ASSERT_TRUE(theirs.AddFileFromStream(L"same font.ttf", &a, same, 0));
  const std::string png = Png(8, 8);
  Platform::MemoryStream b(std::vector<std::uint8_t>(png.begin(), png.end()));
  ASSERT_TRUE(theirs.AddFileFromStream(L"new.png", &b, item, 0));

  // Accepts every file and records the outcomes in the order they are reported, which the checks
  // below rely on.
  struct Handler : IMPRessourceMergeHandler {
    bool AcceptRessource(std::int32_t, std::uint32_t, std::int32_t&) override { return true; }
    std::int32_t GetMergeMode() override { return 1; }
    void RessourceMerged(std::int32_t, std::uint32_t id, std::int32_t decision,
                         TMPFileRessourceInfo* target) override {
      results.push_back({id, decision, target});
    }
    struct Row {
      std::uint32_t id;
      std::int32_t decision;
      TMPFileRessourceInfo* target;
    };
    std::vector<Row> results;
  } handler;
  EXPECT_TRUE(mine.MergeFrom(&theirs, &handler));
  ASSERT_EQ(handler.results.size(), 2u);
  // Decision 3 is reuse: the fonts match by content although their labels differ, so the target is
  // the item mine already had.
  EXPECT_EQ(handler.results[0].decision, 3);
  EXPECT_EQ(handler.results[0].target, mine.GetFile(0));
  // Decision 2 is a copy: the target is a new item in mine, bringing it to two files and not
  // three.
  EXPECT_EQ(handler.results[1].decision, 2);
  ASSERT_NE(handler.results[1].target, nullptr);
  EXPECT_EQ(handler.results[1].target->GetLabel(), L"new.png");
  EXPECT_EQ(mine.GetFileCount(), 2u);
}

TEST_F(MPFileManager, TheContainerStreamCarriesTheVersionAsItsWriteTime) {
  TMPFileManager files(nullptr, 6);
  TMPFileRessourceInfo* item = nullptr;
  ASSERT_TRUE(files.AddFile(Write("a.png", Png(8, 8)).wstring(), item));
  EXPECT_NE(files.FindFileSet(0), nullptr);
  EXPECT_EQ(files.FindFileSet(1), nullptr);
  Platform::MemoryStream stream;
  ASSERT_TRUE(files.WriteContainer(&stream, nullptr));
  EXPECT_FALSE(files.WriteContainer(nullptr, nullptr));
  const auto& bytes = stream.Bytes();
  // Must stop the test on failure, since fixed positions are indexed below.
  ASSERT_GT(bytes.size(), 20u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "QRC8");
  // Bytes 8 to 11 hold the stamp high byte first: 00 00 01 02 would be 258. Each shifted byte is
  // widened to unsigned first, because a byte promotes to signed int and a high bit would land in
  // the sign.
  const std::uint32_t stamp = (std::uint32_t{bytes[8]} << 24) | (std::uint32_t{bytes[9]} << 16) |
                              (std::uint32_t{bytes[10]} << 8) | bytes[11];
  EXPECT_EQ(stamp, files.GetContainerVersion());
}

}  // namespace
