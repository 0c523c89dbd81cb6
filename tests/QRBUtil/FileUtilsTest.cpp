/*
 * Checks the file helpers of QRBUtil on Linux: creating text files with an encoding mark, copying
 * stream ranges, probing folders for write access, reading version resources and converting file
 * times. Tests that need files build them in the fixture's scratch folder and compare return
 * values, file contents and captured log lines. For the version tests, Str and HandBuilt describe
 * a resource as a tree of Block values, Emit turns the tree into bytes, and the bytes go to a
 * TFileInfoProvider or straight to the block parser.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/Streams.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/FileUtils.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using namespace Qrbutil_ns;

namespace {

// The stream is a temporary that ends with the statement, so the bytes are flushed and the file is
// closed before the caller looks at it. An existing file is truncated, and binary mode keeps the
// bytes as given.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::wstring W(const fs::path& path) { return Platform::FromUtf8(path.string()); }

Platform::MemoryStream StreamOf(const std::string& bytes) {
  return Platform::MemoryStream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// A version resource assembled by hand: each block is wLength, wValueLength, wType, the key in
// UTF-16 with its terminator, padding to 4, the value, padding, the children.
struct Block {
  std::u16string key;
  std::uint16_t type = 1;
  std::vector<std::uint8_t> value;
  // Set by whoever builds the block and not derived from value, because the unit differs: Str
  // counts characters, HandBuilt counts bytes for its binary blocks.
  std::uint16_t valueLength = 0;
  std::vector<Block> children;
};

// Counts from the start of the whole output, not of the current block. Both agree because Emit
// pads before each block, so each one starts at a multiple of 4.
void Pad(std::vector<std::uint8_t>& out) {
  while (out.size() % 4) out.push_back(0);
}

// A block's length covers its children, so it is known only once they are written: six header
// bytes are reserved first and patched at the end. Str(u"Empty", u"") takes 6 bytes of header, 12
// of key with terminator, 2 of padding and 2 of value, so its length field becomes 22.
void Emit(const Block& b, std::vector<std::uint8_t>& out) {
  // Padding is written before start is taken, so it counts towards the parent's length but not
  // towards this block's own.
  Pad(out);
  std::size_t start = out.size();
  out.insert(out.end(), 6, 0);
  for (char16_t c : b.key) {
    out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  Pad(out);
  out.insert(out.end(), b.value.begin(), b.value.end());
  for (const auto& child : b.children) Emit(child, out);
  std::size_t length = out.size() - start;
  // Stored low byte first in 16 bits, so a block must stay below 65536 bytes for its length to
  // fit.
  out[start] = static_cast<std::uint8_t>(length);
  out[start + 1] = static_cast<std::uint8_t>(length >> 8);
  out[start + 2] = static_cast<std::uint8_t>(b.valueLength);
  out[start + 3] = static_cast<std::uint8_t>(b.valueLength >> 8);
  out[start + 4] = static_cast<std::uint8_t>(b.type);
}

// The value length counts UTF-16 units with the terminator, not bytes: "5.6" gives 4 while the
// value holds 8 bytes.
Block Str(std::u16string key, std::u16string text) {
  Block b{std::move(key), 1, {}, static_cast<std::uint16_t>(text.size() + 1), {}};
  for (char16_t c : text) {
    b.value.push_back(static_cast<std::uint8_t>(c));
    b.value.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  b.value.push_back(0);
  b.value.push_back(0);
  return b;
}

// The root carries the 52-byte fixed block and has two children, the string tables and then the
// translation list. translation is a flat list of language and code page in turn: {0x0409, 0x04E4}
// is one pair and is stored as the bytes 09 04 E4 04.
std::vector<std::uint8_t> HandBuilt(std::vector<std::uint16_t> translation,
                                    std::vector<Block> tables) {
  Block fixed{u"VS_VERSION_INFO", 0, std::vector<std::uint8_t>(52, 0), 52, {}};
  fixed.value[0] = 0xBD;  // the signature 0xFEEF04BD, little-endian
  fixed.value[1] = 0x04;
  fixed.value[2] = 0xEF;
  fixed.value[3] = 0xFE;
  // File version 1.2.3.4: MS = 1 << 16 | 2, LS = 3 << 16 | 4.
  fixed.value[8] = 2;
  fixed.value[10] = 1;
  fixed.value[12] = 4;
  fixed.value[14] = 3;
  Block vars{u"VarFileInfo", 1, {}, 0, {}};
  // Type 0 marks a binary value, whose length is in bytes: two pairs are four words, hence 8.
  Block pairs{u"Translation", 0, {}, static_cast<std::uint16_t>(translation.size() * 2), {}};
  for (std::uint16_t w : translation) {
    pairs.value.push_back(static_cast<std::uint8_t>(w));
    pairs.value.push_back(static_cast<std::uint8_t>(w >> 8));
  }
  vars.children.push_back(pairs);
  fixed.children.push_back(Block{u"StringFileInfo", 1, {}, 0, std::move(tables)});
  fixed.children.push_back(vars);
  std::vector<std::uint8_t> out;
  Emit(fixed, out);
  return out;
}

class FileUtilsTest : public ::testing::Test {
 protected:
  // Declared before the folder, so it is constructed first and still in place while the folder is
  // torn down.
  QrbTest::ProtocolMask mask_;
  QrbTest::ScratchFolder scratch_;
};

TEST_F(FileUtilsTest, TextFilesStartWithTheMarkOfTheirEncoding) {
  const TEncoding utf8 = TEncoding::kUtf8, utf16 = TEncoding::kUtf16LE, ansi = TEncoding::kAnsi1252;
  fs::path a = scratch_.Path() / "a.log", b = scratch_.Path() / "b.log",
           c = scratch_.Path() / "c.log";
  EXPECT_TRUE(CreateTextFile(W(a), &utf8));
  EXPECT_EQ(QrbTest::ReadWholeFile(a), "\xEF\xBB\xBF");
  // An existing file is left as it is and answers whether its mark fits.
  EXPECT_TRUE(CreateTextFile(W(a), &utf8));
  EXPECT_FALSE(CreateTextFile(W(a), &utf16));
  EXPECT_EQ(QrbTest::ReadWholeFile(a), "\xEF\xBB\xBF");
  // An empty file carries no mark, so it fits only the encoding that has none: UTF-8 is refused
  // and ANSI accepted.
  WriteFile(b, "");
  EXPECT_FALSE(CreateTextFile(W(b), &utf8));
  EXPECT_TRUE(CreateTextFile(W(b), &ansi));
  EXPECT_TRUE(CreateTextFile(W(c), &ansi));
  EXPECT_TRUE(fs::exists(c));
  EXPECT_EQ(fs::file_size(c), 0u);
  EXPECT_THROW(CreateTextFile(W(a), nullptr), Exception);
  try {
    // The parent folder does not exist, so the file cannot be created; this case must throw,
    // unlike a mark that does not fit, which returns false.
    CreateTextFile(W(scratch_.Path() / "missing" / "x.log"), &utf8);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), L"Textfile creation failed, BOM couldn't be written!");
  }
}

TEST_F(FileUtilsTest, StreamEncodingIsJudgedByTheMarkAlone) {
  struct Case {
    std::string bytes;
    TEncoding encoding;
    bool matches;
  };
  // The same bytes are asked about with different encodings. "plain" would be valid UTF-8 text,
  // yet it counts as ANSI because the mark is absent.
  const Case cases[] = {
      {"\xFF\xFEh\0i\0", TEncoding::kUtf16LE, true},
      {"\xFF\xFEh\0i\0", TEncoding::kUtf8, false},
      {"\xEF\xBB\xBFtext", TEncoding::kUtf8, true},
      {"\xFE\xFF\0h", TEncoding::kUtf16BE, true},
      {"plain", TEncoding::kAnsi1252, true},
      {"plain", TEncoding::kUtf8, false},
      {"", TEncoding::kAnsi1252, true},
      {"\xEF\xBB", TEncoding::kUtf8, false},  // a cut mark is no mark
  };
  for (const auto& c : cases) {
    Platform::MemoryStream stream = StreamOf(c.bytes);
    EXPECT_EQ(CheckStreamEncoding(&stream, &c.encoding), c.matches) << c.bytes;
  }
  Platform::MemoryStream stream = StreamOf("x");
  EXPECT_THROW(CheckStreamEncoding(&stream, nullptr), Exception);
}

TEST_F(FileUtilsTest, StreamRangesAreCopiedAndThePositionRestored) {
  struct Case {
    std::int32_t start, count;
    std::string written;
  };
  // A count of -1 runs to the end and a count past the end is clipped: {6, 10} on ten bytes yields
  // the four bytes "6789". A start equal to the size yields nothing.
  const Case cases[] = {
      {0, -1, "0123456789"}, {6, 10, "6789"}, {2, 3, "234"}, {0, 0, ""}, {10, -1, ""},
  };
  for (const auto& c : cases) {
    Platform::MemoryStream stream = StreamOf("0123456789");
    // Position 4 equals none of the starts, so the results show that start counts from the
    // beginning of the stream and not from the current position.
    stream.SetPosition(4);
    fs::path out =
        scratch_.Path() / ("out" + std::to_string(c.start) + "_" + std::to_string(c.count));
    StreamToFile(&stream, W(out), c.start, c.count);
    EXPECT_EQ(QrbTest::ReadWholeFile(out), c.written) << c.start << "," << c.count;
    EXPECT_EQ(stream.Position(), 4);
  }
  QrbTest::LogCapture capture;
  Platform::MemoryStream stream = StreamOf("abc");
  stream.SetPosition(1);
  // A target that cannot be created is reported in the log and not by an exception, and the
  // position must still come back.
  StreamToFile(&stream, W(scratch_.Path() / "missing" / "x"), 0, -1);
  EXPECT_EQ(stream.Position(), 1);
  EXPECT_TRUE(capture.Contains(L"StreamToFile: FAILED to create file("));
  // A null stream must be noticed before the target is created, so no empty file may appear.
  StreamToFile(nullptr, W(scratch_.Path() / "none"), 0, -1);
  EXPECT_FALSE(fs::exists(scratch_.Path() / "none"));
}

TEST_F(FileUtilsTest, TheWriteTestUsesTheFolderPartAndLeavesNothing) {
  fs::create_directories(scratch_.Path() / "Folder");
  // A file of the old fixed test name is never touched.
  WriteFile(scratch_.Path() / "Folder" / "WriteTest.qtx", "keep");
  QrbTest::LogCapture capture;
  EXPECT_TRUE(CanWriteDirectory(W(scratch_.Path() / "Folder") + L"/"));
  EXPECT_TRUE(capture.Contains(L"CanWriteDirectory(YES) "));
  EXPECT_EQ(QrbTest::ReadWholeFile(scratch_.Path() / "Folder" / "WriteTest.qtx"), "keep");
  // Without a trailing slash the last part is a file name: its folder is tested.
  EXPECT_TRUE(CanWriteDirectory(W(scratch_.Path() / "NoSuchFolder")));
  // The call above probed the scratch folder itself. Its one entry should be the subfolder, which
  // is not a regular file, so a leftover probe file would raise this count to 1.
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(scratch_.Path()))
    entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 0u);
  std::size_t inFolder = 0;
  for (const auto& e : fs::directory_iterator(scratch_.Path() / "Folder")) {
    (void)e;
    ++inFolder;
  }
  // The single entry is the WriteTest.qtx written above.
  EXPECT_EQ(inFolder, 1u);
  // With a slash appended, the name of a regular file is taken as a folder, in which nothing can
  // be created.
  WriteFile(scratch_.Path() / "plain", "x");
  EXPECT_FALSE(CanWriteDirectory(W(scratch_.Path() / "plain") + L"/"));
  EXPECT_FALSE(CanWriteDirectory(W(scratch_.Path() / "missing") + L"/"));
  EXPECT_TRUE(capture.Contains(L"CanWriteDirectory(NO) "));
}

TEST_F(FileUtilsTest, PackedVersionsMaskOrCarryTheParts) {
  struct Case {
    std::uint32_t ms, ls;
    std::uint32_t masked, summed;
  };
  const Case cases[] = {
      {3u << 16 | 1, 4u << 16 | 1, 0x03010401, 0x03010401},
      {3u << 16 | 1, 400u << 16 | 1, 0x03019001, 0x03029001},
      {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    VS_FIXEDFILEINFO fixed;
    fixed.dwFileVersionMS = c.ms;
    fixed.dwFileVersionLS = c.ls;
    EXPECT_EQ(PackFileVersion(fixed, true), c.masked);
    EXPECT_EQ(PackFileVersion(fixed, false), c.summed);
  }
}

TEST_F(FileUtilsTest, OurOwnProgramCarriesItsVersionOtherFilesNone) {
  // The packed form holds one part per byte, highest first, so 0x09020100 is 9.2.1.0. The path is
  // a symbolic link here and the resolved name below; both must answer alike.
  EXPECT_EQ(GetFileVersionPacked(L"/proc/self/exe"), 0x09020100u);
  std::wstring self = W(fs::read_symlink("/proc/self/exe"));
  EXPECT_EQ(GetFileVersionValue(self), 0x09020100u);
  std::int32_t count = -1;
  std::wstring text = GetVersionInfoText(self, &count);
  EXPECT_EQ(count, 7);
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(text.rfind(L"[INFO] Number of found strings: 7", 0), 0u);
  EXPECT_NE(text.find(L"\n[DATA] FileVersion     : \"9.2.1.0\""), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"\n[DATA] ProductName     : \"QRB Mixplan 9\""), std::wstring::npos) << text;

  fs::path other = scratch_.Path() / "other.bin";
  // A file without version data is no error for the provider: its status is success, its flags are
  // 0, and only the request for the fixed version fails.
  WriteFile(other, "MZ");
  EXPECT_EQ(GetFileVersionPacked(W(other).c_str()), 0u);
  EXPECT_EQ(GetVersionInfoText(W(other), &count), L"");
  EXPECT_EQ(count, 0);
  TFileInfoProvider provider(W(other));
  EXPECT_EQ(provider.status, kFIR_Success);
  EXPECT_EQ(provider.GetFlags(), 0u);
  std::uint8_t version[4];
  EXPECT_EQ(provider.GetFixedFileVersion(version), kFIR_NoVersionInfo);
}

TEST_F(FileUtilsTest, AProviderForAMissingFileReportsItAndKnowsNothing) {
  TFileInfoProvider provider(W(scratch_.Path() / "absent.exe"));
  EXPECT_EQ(provider.status, kFIR_NoFile);
  EXPECT_EQ(provider.GetFlags(), 0u);
  std::uint8_t version[4];
  EXPECT_EQ(provider.GetFixedFileVersion(version), kFIR_NoVersionInfo);
  TFileInfos infos;
  // The call succeeds even without a file: the name comes from the path, and a size of -1 says
  // that there is none.
  EXPECT_EQ(provider.GetFileInfos(infos), kFIR_Success);
  EXPECT_EQ(infos.size, -1);
  EXPECT_EQ(infos.fileName, L"absent.exe");
}

// Opening a pipe for reading normally blocks until a writer appears. No writer ever comes here, so
// a provider that waited would hang the test instead of failing it.
TEST_F(FileUtilsTest, AProviderForANamedPipeCannotOpenItAndDoesNotWait) {
  const std::filesystem::path pipe = scratch_.Path() / "pipe.exe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  TFileInfoProvider provider(W(pipe));
  EXPECT_EQ(provider.status, kFIR_OpenFailed);
  EXPECT_EQ(provider.GetFlags(), 0u);
}

TEST_F(FileUtilsTest, StringsAreFoundByTranslationOrInTheFirstTableThatHasThem) {
  fs::path file = scratch_.Path() / "tool.exe";
  WriteFile(file, "12345");
  // Each table has one string that the other lacks, FileVersion here and Comments in the English
  // one, so a result shows which table it came from.
  Block german{
      u"040704B0", 1, {}, 0, {Str(u"FileVersion", u"1.2.3.4"), Str(u"ProductName", u"Werkzeug")}};
  Block english{u"040904B0", 1, {}, 0, {Str(u"ProductName", u"Tool"), Str(u"Comments", u"x")}};

  // The translation names a language without a table of its own: the tables are searched.
  TFileInfoProvider provider(W(file), HandBuilt({0x0410, 0x04B0}, {german, english}));
  EXPECT_EQ(provider.status, kFIR_Success);
  std::vector<std::wstring> lines;
  EXPECT_EQ(provider.GetVersionValues(&lines, L"ProductName", true), kFIR_Success);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"ProductName(L: 0x0407 CP: 0x04B0);Werkzeug"}));
  EXPECT_EQ(provider.GetVersionValues(&lines, L"Comments", true), kFIR_Success);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"Comments(L: 0x0409 CP: 0x04B0);x"}));
  // A name found in no table fails and also empties the vector, which still held the Comments
  // line.
  EXPECT_EQ(provider.GetVersionValues(&lines, L"InternalName", true), kFIR_Failed);
  EXPECT_TRUE(lines.empty());
  std::uint8_t version[4];
  ASSERT_EQ(provider.GetFixedFileVersion(version), kFIR_Success);
  // The highest part sits at index 3, so the bytes are 4, 3, 2, 1 in memory order.
  EXPECT_EQ(version[3] << 24 | version[2] << 16 | version[1] << 8 | version[0], 0x01020304);
  // Flags: loaded, FileVersion, ProductName, Comments, fixed block.
  EXPECT_EQ(provider.GetFlags(), 1u | 2u | 16u | 32u | 64u);

  // Two translations that both have their table: a line for each.
  TFileInfoProvider both(W(file), HandBuilt({0x0407, 0x04B0, 0x0409, 0x04B0}, {german, english}));
  EXPECT_EQ(both.GetVersionValues(&lines, L"ProductName", true), kFIR_Success);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"ProductName(L: 0x0407 CP: 0x04B0);Werkzeug",
                                              L"ProductName(L: 0x0409 CP: 0x04B0);Tool"}));
  // With two translations, the single-valued fields follow the first one, so the name is Werkzeug
  // and not Tool.
  TFileInfos infos;
  ASSERT_EQ(both.GetFileInfos(infos), kFIR_Success);
  EXPECT_EQ(infos.versionInfos.FileVersion, L"1.2.3.4");
  EXPECT_EQ(infos.versionInfos.ProductName, L"Werkzeug");
  EXPECT_EQ(infos.language, 0x0407);
  EXPECT_EQ(infos.codePage, 0x04B0);
  EXPECT_EQ(infos.fileName, L"tool.exe");
  EXPECT_EQ(infos.filePath, W(scratch_.Path()) + L"/");
  EXPECT_EQ(infos.size, 5);
  EXPECT_GT(infos.modified, 40000.0);  // some day after 2009
}

TEST_F(FileUtilsTest, TheBlockParserReadsTablesAndSurvivesCorruptLengths) {
  Block table{u"040904E4", 1, {}, 0, {Str(u"FileVersion", u"5.6"), Str(u"Empty", u"")}};
  std::vector<std::uint8_t> block = HandBuilt({0x0409, 0x04E4}, {table});
  TVI_StringFIBs tables;
  ASSERT_TRUE(ParseVersionBlock(block.data(), block.size(), tables));
  ASSERT_EQ(tables.size(), 1u);
  // Values are kept as stored, their terminator included.
  EXPECT_EQ(tables[L"040904E4"][L"FileVersion"], std::wstring(L"5.6\0", 4));
  EXPECT_EQ(tables[L"040904E4"][L"Empty"], std::wstring(L"\0", 1));

  // Every cut of the block, and lengths pointing past it, are read without a fault.
  for (std::size_t size = 0; size < block.size(); ++size) {
    EXPECT_TRUE(ParseVersionBlock(block.data(), size, tables));
    std::vector<std::uint8_t> value;
    std::uint32_t length = 0;
    // A vector of exactly the cut size, since the query takes the length from its container. Its
    // result is ignored: the point is that the call returns for each size, 0 included.
    std::vector<std::uint8_t> cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(size));
    QueryVersionValue(cut, L"\\StringFileInfo\\040904e4\\FileVersion", value, length);
  }
  std::vector<std::uint8_t> bad = block;
  // The root now claims 65535 bytes, more than the buffer holds. The tables filled earlier must be
  // gone afterwards, so a parse does not add to old results.
  bad[0] = 0xFF;
  bad[1] = 0xFF;
  EXPECT_TRUE(ParseVersionBlock(bad.data(), bad.size(), tables));
  EXPECT_TRUE(tables.empty());
  // Blocks of length 0 would keep a parser that steps by that length on the same spot forever, so
  // this also checks that it ends.
  std::vector<std::uint8_t> zero(64, 0);
  EXPECT_TRUE(ParseVersionBlock(zero.data(), zero.size(), tables));
  EXPECT_TRUE(tables.empty());
}

TEST_F(FileUtilsTest, FileTimesBecomeDaysSince1899) {
  // File times count steps of 100 ns, and 86400 seconds times 10,000,000 steps make one day.
  constexpr std::uint64_t kPerDay = 864000000000ull;
  constexpr std::uint64_t k1899 = 109205ull * kPerDay;  // days from 1601-01-01 to 1899-12-30
  struct Case {
    TFileTime time;
    double days;
  };
  const Case cases[] = {
      {k1899, 0.0},
      {k1899 + kPerDay / 2, 0.5},
      {k1899 + 36526ull * kPerDay, 36526.0},  // 2000-01-01
      {k1899 - kPerDay, -1.0},
  };
  for (const auto& c : cases) {
    // Starts at a value that no case expects; from 0, the first case would pass even if nothing
    // were written.
    TDateTime result = 99;
    ASSERT_TRUE(FileTimeToDateTime(&c.time, &result));
    EXPECT_NEAR(result, c.days, 1e-9);
  }
  TDateTime result = 0;
  EXPECT_FALSE(FileTimeToDateTime(nullptr, &result));
  // With the top bit set the time is negative as a signed 64-bit number, and the conversion must
  // refuse it.
  TFileTime huge = 0x8000000000000000ull;
  EXPECT_FALSE(FileTimeToDateTime(&huge, &result));
}

}  // namespace
