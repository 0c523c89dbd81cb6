// The database: data sets, loading from the three sources, writing the database file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Store/HWChangeMessage.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/ObjectsList.h"
#include "QRBUtil/Crc32.h"
#include "support/ProtocolLog.h"
#include "support/ValueBytes.h"

using namespace Hwinfo_ns;
using QrbTest::AddDataSet;
using QrbTest::AddDefine;
using QrbTest::AnyContains;
using QrbTest::CaptureLog;
using QrbTest::ScopedHWDB;

namespace {

// Takes the hardware database through its whole life: data sets are built in memory, written to a
// file, and loaded again from that file, from XML or from an image registered in the process. In
// the tests of the file format, the bytes are read back, then checked, damaged or cut before a new
// database meets them. The current database, the compiled-in image and the fixed time belong to
// the process, not to a test. So the writing database is closed before the reading one opens, and
// a test that sets an image or a time puts it back.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Goes through ListDataSets, so comparing two results covers the number, the order and the
// displayed names of the data sets in one step.
std::vector<std::wstring> DataSetCaptions(THWInfoDBImpl& db) {
  Bo_ns::TObjectsList list;
  db.ListDataSets(list);
  return QrbTest::Captions(list);
}

// Two data sets with defines, a relation, strings; the older one active.
void FillSample(THWInfoDBImpl& db) {
  // Both data sets define the same name with different values, 4711 and 4712, so a look-up shows
  // which of the two is active.
  THWInfoRoot* older = AddDataSet(db, 0x00030201, L"older");
  THWInfoRoot* newer = AddDataSet(db, 0x00030202, L"newer");
  AddDefine(*older, L"PartType.Zephyr8", 4711);
  AddDefine(*newer, L"PartType.Zephyr8", 4712);
  AddDefine(*newer, L"MAX_FADERS", 24);
  newer->GetRelations().AddTerms(L"OPTIONS", L"", L"A,B,C");
  auto* strings = dynamic_cast<THWStringList*>(db.GetStringLists().InsertNewInfo(-1));
  strings->SetID(1, 0);
  strings->SetString(L"$Zephyr8", L"Zephyr 8 fader frame");
  // The older set is selected on purpose: a load that merely picked the newest would give
  // 0x00030202 and be noticed.
  db.SelectDataSet(0x00030201);
}

}  // namespace

TEST(HWInfoDB, WrittenFileLoadsIntoAFreshDatabaseAsItWas) {
  for (bool compressed : {true, false}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    // Declared outside the inner block, so the file outlives the database that wrote it.
    QrbTest::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "written.qhi";
    std::vector<std::wstring> captions;
    {
      ScopedHWDB db;
      FillSample(*db);
      captions = DataSetCaptions(*db);
      ASSERT_TRUE(db->WriteHWDB(file.wstring(), compressed));
    }
    ScopedHWDB fresh;
    ASSERT_TRUE(fresh->LoadExternal(file.wstring()));
    EXPECT_EQ(DataSetCaptions(*fresh), captions);
    // The file carries the choice of the active data set; the newer one must not take over on
    // loading.
    EXPECT_EQ(fresh->GetActiveDataSetID(), 0x00030201u);
    EXPECT_EQ(fresh->CountDataSets(HWDB_SOURCE_EXTERNAL), 2u);
    // The defines checked next are in the newer set, so it has to be made active first. The name
    // is asked for with a '$' and in lower case to show that neither matters.
    fresh->SelectDataSet(0x00030202);
    EXPECT_EQ(fresh->GetDefineByName(L"$parttype.zephyr8"), TConstValue(4712, 4));
    EXPECT_EQ(fresh->GetDefineByName(L"MAX_FADERS").Value, 24);
    // Values show their names as after an import.
    EXPECT_EQ(fresh->GetDefineName(L"PartType", 4712), HWNameKey(L"PartType.Zephyr8"));
    EXPECT_TRUE(fresh->HasKeyTerm(L"options", L"b"));
    EXPECT_EQ(fresh->GetText(L"$ZEPHYR8"), L"Zephyr 8 fader frame");
    // The data set's block is kept as it was read.
    ASSERT_NE(fresh->GetDSRoot()->GetCachedStream(), nullptr);
    EXPECT_GT(fresh->GetDSRoot()->GetCachedStream()->Size(), 12);
  }
}

TEST(HWInfoDB, ImageLayoutIsTheBinaryFileWithCompressedRootAndCRC) {
  ScopedHWDB db;
  FillSample(*db);
  const std::filesystem::path file = db.Folder() / "layout.qhi";
  ASSERT_TRUE(db->WriteHWDB(file.wstring(), true));
  const std::vector<std::uint8_t> bytes = ReadAll(file);
  // Guards the fixed offsets below: 32 header bytes and the 4 bytes of the CRC make 36, so a
  // larger file also has some content between them.
  ASSERT_GT(bytes.size(), 36u);
  // The length 4 is given explicitly because the zero byte belongs to the mark; without it the
  // string would end after "HWI".
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("HWI\0", 4));
  // Reads four bytes with the highest first. Each shifted byte is widened to unsigned before its
  // shift, since a byte of 0x80 or more moved up by 24 would not fit a signed int.
  auto be32 = [&](std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
           std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
  };
  // The word at offset 8 is left out here: it holds the time of writing, which differs from run to
  // run unless a fixed time is set.
  EXPECT_EQ(be32(4), 0x08630000u);   // file version
  EXPECT_EQ(be32(12), 0x08630000u);  // lowest software version
  EXPECT_EQ(be32(16), 0u);           // lowest firmware version
  EXPECT_EQ(be32(20), 0u);           // root block ID
  EXPECT_EQ(be32(24) & 2u, 2u);      // compressed
  // The word at 28 is the length of what follows the header. With a length of 100, the file has 32
  // + 100 + 4 = 136 bytes.
  EXPECT_EQ(32u + be32(28) + 4u, bytes.size());
  // The CRC is stored in the last four bytes and covers everything before them, header included.
  EXPECT_EQ(be32(bytes.size() - 4), Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size() - 4));
}

TEST(HWInfoDB, AFlippedByteFailsTheCRCCheck) {
  // One database lives at a time: the second would replace the process's first one.
  std::vector<std::uint8_t> bytes;
  {
    ScopedHWDB db;
    FillSample(*db);
    const std::filesystem::path file = db.Folder() / "damaged.qhi";
    ASSERT_TRUE(db->WriteHWDB(file.wstring(), true));
    bytes = ReadAll(file);
  }
  // XOR with one bit is certain to change the byte, and a CRC-32 notices a single changed bit
  // wherever it lies.
  bytes[bytes.size() / 2] ^= 0x10;
  ScopedHWDB fresh;
  const std::filesystem::path file = fresh.Folder() / "damaged.qhi";
  WriteAll(file, bytes);
  // Starts as true, so the check below passes only if LoadExternal really ran and returned false.
  bool loaded = true;
  const auto log = CaptureLog([&] { loaded = fresh->LoadExternal(file.wstring()); });
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(AnyContains(log, L"Error reading external HWDB:"));
  EXPECT_TRUE(AnyContains(log, L"CRC check failed."));
}

// A plain file cut short behind its first data set, with its CRC made right again, so that the
// read breaks off inside the data sets.
TEST(HWInfoDB, AFileThatBreaksOffKeepsTheDataSetsAsTheyWere) {
  std::vector<std::uint8_t> bytes;
  {
    ScopedHWDB db;
    FillSample(*db);
    const std::filesystem::path file = db.Folder() / "whole.qhi";
    ASSERT_TRUE(db->WriteHWDB(file.wstring(), false));
    bytes = ReadAll(file);
  }
  // Cuts off the old CRC together with the last third: 900 bytes become 600, and the new CRC is
  // then calculated over just those.
  bytes.resize(bytes.size() * 2 / 3);
  const std::uint32_t crc = Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
  // Appends the highest byte first, the order in which the file stores its CRC: 0x12345678 goes in
  // as 12 34 56 78. In another order the load would stop at the CRC check and never reach the data
  // sets.
  for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<std::uint8_t>(crc >> shift));

  ScopedHWDB fresh;
  const std::filesystem::path file = fresh.Folder() / "cut.qhi";
  WriteAll(file, bytes);
  EXPECT_FALSE(fresh->LoadExternal(file.wstring()));
  // Data sets read before the break must not stay behind, so the count is 0, not 1.
  EXPECT_EQ(fresh->GetDataSets().Size(), 0u);
  EXPECT_EQ(fresh->GetStringLists().Size(), 0u);
  EXPECT_EQ(fresh->GetActiveDataSetID(), 0u);

  // A database that holds data sets keeps them, the very same objects, and its active one.
  THWInfoRoot* held = AddDataSet(*fresh, 0x00050000, L"held");
  AddDefine(*held, L"MAX_FADERS", 12);
  fresh->SelectDataSet(0x00050000);
  EXPECT_FALSE(fresh->LoadExternal(file.wstring()));
  EXPECT_EQ(DataSetCaptions(*fresh), std::vector<std::wstring>{held->GetClassName()});
  // Compares addresses, not contents: pointers that callers got before the failed load must still
  // be good afterwards.
  EXPECT_EQ(fresh->GetDSRoot(), static_cast<IHWInfoRoot*>(held));
  EXPECT_EQ(fresh->GetDefineByName(L"MAX_FADERS").Value, 12);
}

TEST(HWInfoDB, WithoutXMLOrFileTheCompiledInImageLoads) {
  std::vector<std::uint8_t> image;
  {
    ScopedHWDB db;
    FillSample(*db);
    const std::filesystem::path file = db.Folder() / "image.qhi";
    ASSERT_TRUE(db->WriteHWDB(file.wstring(), true));
    image = ReadAll(file);
  }
  // The image vector is declared at the top of the test, so it outlives the database that loads
  // from it and the call that withdraws it.
  SetCompiledInImage(image.data(), image.size());
  THWDBSources sources = 0;
  // Asks for all three sources at once. The external file does not exist and XML is skipped, as
  // the log checks show, so only the image can supply the two data sets.
  for (int member : {3, 1, 2}) SetHWDBSource(sources, member, true);
  std::vector<std::wstring> log;
  {
    std::unique_ptr<ScopedHWDB> db;
    // The database loads while it is constructed, so the construction itself must run inside
    // CaptureLog. The pointer outside the lambda keeps the database for the checks.
    log = CaptureLog([&] { db = std::make_unique<ScopedHWDB>(sources); });
    EXPECT_EQ((*db)->CountDataSets(HWDB_SOURCE_INTERNAL), 2u);
    // FillSample left the older set active when the image was written, yet the newest is active
    // here; LoadExternal, in contrast, keeps the stored choice.
    EXPECT_EQ((*db)->GetActiveDataSetID(), 0x00030202u);  // the newest
    EXPECT_EQ((*db)->GetDefineName(L"PARTTYPE", 4712), HWNameKey(L"PartType.Zephyr8"));
    EXPECT_EQ(GetHWInfoDB(), db->Get());
  }
  // Withdraws the image, so that databases of later tests do not find it.
  SetCompiledInImage(nullptr, 0);
  EXPECT_TRUE(AnyContains(log, L"Error locating external HWDB: File not found:"));
  EXPECT_TRUE(AnyContains(log, L"HWDB: loaded from the compiled-in image"));
  EXPECT_TRUE(AnyContains(log, L"HWDB: XML sources skipped outside developer mode"));
  EXPECT_EQ(GetHWInfoDB(), nullptr);
}

TEST(HWInfoDB, TheExternalFileIsLookedUpInTheDataFolder) {
  QrbTest::TempFolder data;
  {
    ScopedHWDB db(0, &data.Path());
    FillSample(*db);
    // A bare file name is resolved against the data folder passed to the database, not the working
    // directory.
    ASSERT_TRUE(db->WriteHWDB(L"HWInfo.qhi", false));
  }
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "HWInfo.qhi"));
  THWDBSources sources = 0;
  SetHWDBSource(sources, HWDB_SRC_EXTERNAL, true);
  // No file name is given here: with the external source requested, the construction looks for
  // HWInfo.qhi in the data folder by itself.
  ScopedHWDB db(sources, &data.Path());
  EXPECT_EQ(db->CountDataSets(HWDB_SOURCE_EXTERNAL), 2u);
}

TEST(HWInfoDB, AMissingExternalFileLeavesNoDataSet) {
  THWDBSources sources = 0;
  SetHWDBSource(sources, HWDB_SRC_EXTERNAL, true);
  std::unique_ptr<ScopedHWDB> db;
  const auto log = CaptureLog([&] { db = std::make_unique<ScopedHWDB>(sources); });
  EXPECT_TRUE(AnyContains(log, L"Error locating external HWDB: File not found:"));
  EXPECT_TRUE(AnyContains(log, L"HWDB Init failed!"));
  // A failed start still leaves a usable object: it is empty and has no active root, so callers
  // have to expect null from GetDSRoot.
  EXPECT_EQ((*db)->GetDataSets().Size(), 0u);
  EXPECT_EQ((*db)->GetDSRoot(), nullptr);
}

TEST(HWInfoDB, AFailedWriteKeepsTheLastGoodFile) {
  ScopedHWDB db;
  FillSample(*db);
  const std::filesystem::path file = db.Folder() / "kept.qhi";
  ASSERT_TRUE(db->WriteHWDB(file.wstring(), true));
  const std::vector<std::uint8_t> good = ReadAll(file);
  // The temporary file cannot be made: the write fails before the good file is touched.
  std::filesystem::create_directories(db.Folder() / "kept.qhi.tmp" / "blocker");
  // Changes the content, so a write that did get through would produce different bytes and the
  // final comparison would fail.
  AddDataSet(*db, 0x00030203, L"newest");
  std::vector<std::wstring> log;
  bool written = true;
  log = CaptureLog([&] { written = db->WriteHWDB(file.wstring(), true); });
  EXPECT_FALSE(written);
  EXPECT_TRUE(AnyContains(log, L"Error writing HWDB:"));
  EXPECT_EQ(ReadAll(file), good);
}

TEST(HWInfoDB, DataSetOperations) {
  ScopedHWDB db;
  // Two sets share one version but come from different sources, 3 and 2, to separate the choice by
  // source from the choice by version.
  THWInfoRoot* first = AddDataSet(*db, 0x00010000, L"a", 3);
  THWInfoRoot* same = AddDataSet(*db, 0x00010000, L"b", 2);
  (void)same;
  // Source 0 matches any source: the set found here was added with source 3.
  EXPECT_EQ(db->GetNewestDataSetBySource(0), first);  // equal versions: the earlier one
  EXPECT_EQ(db->GetNewestDataSetBySource(2)->GetRootInfo().Comment, L"b");
  AddDataSet(*db, 0x00020000, L"c", 3);
  EXPECT_EQ(db->GetNewestDataSet(), 0x00020000u);
  EXPECT_TRUE(db->SelectDataSet(0x00020000));
  // Selecting the set that is already active changes nothing and returns false, so false does not
  // always mean that the set is absent.
  EXPECT_FALSE(db->SelectDataSet(0x00020000));
  EXPECT_EQ(db->CountDataSets(3), 2u);
  // Deleting the active one makes the newest remaining one active.
  EXPECT_FALSE(db->DeleteDataSet(0x12345678));
  EXPECT_TRUE(db->DeleteDataSet(0x00020000));
  EXPECT_EQ(db->GetActiveDataSetID(), 0x00010000u);
  // Both remaining sets have this ID. Each call removes one of them, so the second call still
  // succeeds.
  EXPECT_TRUE(db->DeleteDataSet(0x00010000));
  EXPECT_TRUE(db->DeleteDataSet(0x00010000));  // the second of that version
  EXPECT_EQ(db->GetActiveDataSetID(), 0u);
  EXPECT_EQ(db->GetDSRoot(), nullptr);
  // The database is empty again at this point, so exactly HWDB_MAX_DATA_SETS additions fit and the
  // next one returns null.
  for (std::uint32_t i = 0; i < HWDB_MAX_DATA_SETS; ++i) ASSERT_NE(db->AddDataSet(), nullptr);
  EXPECT_EQ(db->AddDataSet(), nullptr);
  EXPECT_EQ(db->ReadDataSet(nullptr, nullptr, nullptr), 1012);
}

TEST(HWInfoDB, DataSetStreamRoundTripAndDisplayText) {
  ScopedHWDB db;
  THWInfoRoot* root = AddDataSet(*db, 0x00030201, L"x");
  // The version is shown byte by byte without the top one: 0x00030201 gives 3, 2 and 1, followed
  // by the comment in brackets.
  EXPECT_EQ(root->GetClassName(), L"V3.2.1 (x)");
  AddDefine(*root, L"A.B", 7);
  auto* note = dynamic_cast<THWChangeMessage*>(root->GetChangeMessageList().InsertNewInfo(-1));
  note->SetID(5, 0);
  EXPECT_EQ(root->GetChangeMessages(5, 3, 0, nullptr), 1u);
  Platform::MemoryStream stream;
  {
    Bo_ns::TBinaryFilter32 filter(&stream, 0, &HWDBVersions());
    ASSERT_EQ(filter.Write(L"BO", root), 0);
  }
  // Starts with another version and no comment, so the caption checked below can only come from
  // the stream.
  THWInfoRoot* copy = AddDataSet(*db, 0x00000001, L"");
  // Writing left the position at the end; without going back, the read would find no data.
  stream.SetPosition(0);
  EXPECT_EQ(db->ReadDataSet(&stream, copy, nullptr), 0);
  EXPECT_EQ(copy->GetClassName(), L"V3.2.1 (x)");
  EXPECT_EQ(copy->GetDefineValueByName(L"a.b"), TConstValue(7, 4));
  // Change notes are not stored with a data set.
  EXPECT_EQ(copy->GetChangeMessages(0xFFFFFFFF, 0, 0, nullptr), 0u);
}

TEST(HWInfoDB, MessagesAreCollectedAndSaved) {
  ScopedHWDB db;
  const std::filesystem::path file = db.Folder() / "messages.txt";
  // With no message collected, saving reports false and creates no file.
  EXPECT_FALSE(db->SaveMessages(file.wstring()));
  EXPECT_FALSE(std::filesystem::exists(file));
  db->AddMessage(L"first", nullptr);
  db->AddMessage(L"zweite \u00e4", nullptr);
  Bo_ns::TObjectsList list;
  EXPECT_TRUE(db->GetMessages(list));
  EXPECT_EQ(std::wstring(list.GetItemConst(0).GetCaption()), L"first\r\n");
  EXPECT_TRUE(db->SaveMessages(file.wstring()));
  // Each message ends in its own "\r\n" and one further "\n". The umlaut takes the single byte E4,
  // where UTF-8 would need two.
  EXPECT_EQ(ReadAll(file),
            std::vector<std::uint8_t>({'f', 'i', 'r', 's', 't', '\r', '\n', '\n', 'z', 'w', 'e',
                                       'i', 't', 'e', ' ', 0xE4, '\r', '\n', '\n'}));
  // Saving emptied the collection; the earlier GetMessages call had left it as it was.
  EXPECT_FALSE(db->GetMessages(list));
}

// The build's image: a fixed moment stamps the imported data set (in UTC) and the file header,
// so the same sources write the same file.
TEST(HWInfoDB, AFixedTimeStampsTheImportAndTheFileHeader) {
  constexpr std::uint32_t kNewYear2026 = 1767225600;
  // Has to be set before the import and the write, as each takes its stamp from it.
  SetHWDBFixedTime(kNewYear2026);
  std::vector<std::uint8_t> first, second;
  for (auto* bytes : {&first, &second}) {
    ScopedHWDB db;
    std::filesystem::create_directories(db.Folder() / "xml");
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // InitXML reads it.
    std::ofstream(db.Folder() / "xml" / "master.xml")
        << "<?xml version=\"1.0\"?>\n<XML><INFO Version=\"0x00040000\">fixed</INFO>"
           "<DEFINE Name=\"MAX_FADERS\" Value=\"8\"/></XML>";
    // The import stamps the set in DOS form, where years count from 1980: 2026 gives 46, and with
    // month 1 and day 1 the upper half is 0x5C21. The lower half, the time, is 0 at midnight.
    ASSERT_TRUE(db->InitXML());
    // 2026-01-01 00:00:00 as DOS date and time.
    EXPECT_EQ(db->GetDSRoot()->GetRootInfo().Timestamp, (46u << 9 | 1u << 5 | 1u) << 16);
    const std::filesystem::path file = db.Folder() / "fixed.qhi";
    ASSERT_TRUE(db->WriteHWDB(file.wstring(), true));
    *bytes = ReadAll(file);
  }
  // The setting outlasts the databases, so it is put back before later tests run.
  SetHWDBFixedTime(0);
  ASSERT_GT(first.size(), 12u);
  EXPECT_EQ(std::uint32_t(first[8]) << 24 | std::uint32_t(first[9]) << 16 |
                std::uint32_t(first[10]) << 8 | first[11],
            kNewYear2026);
  EXPECT_EQ(first, second);
}

TEST(HWInfoDB, TheSampleLoadedFromItsFileNamesItsValues) {
  QrbTest::TempFolder folder;
  const std::filesystem::path file = folder.Path() / "sample.qhi";
  {
    ScopedHWDB db;
    std::filesystem::create_directory_symlink(QRB_HWDB_DIR, db.Folder() / "xml");
    ASSERT_TRUE(db->InitXML());
    // Checked before writing too, so a wrong name after loading points to the file and not to the
    // import.
    ASSERT_EQ(db->GetDefineName(L"PARTTYPE", 185), L"PARTTYPE.ORX_CORE_L");
    ASSERT_TRUE(db->WriteHWDB(file.wstring(), true));
  }
  ScopedHWDB fresh;
  ASSERT_TRUE(fresh->LoadExternal(file.wstring()));
  EXPECT_EQ(fresh->GetDefineName(L"PARTTYPE", 185), L"PARTTYPE.ORX_CORE_L");
  EXPECT_EQ(fresh->GetDefineName(L"PARTTYPE", 0x7FFF), L"ID_UNDEFINED");
  // Its view assistant, which has no "Flags", is listed.
  Bo_ns::TObjectsList assistants;
  EXPECT_GE(fresh->ListViewAssistants(1, assistants), 1);
}
