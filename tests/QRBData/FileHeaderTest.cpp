// The file header: its exact 20-byte layout, the file-ID check and the version checks that
// refuse files of another kind, preview files, too old programs and too old files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/BlockValue.h"
#include "QRBData/FileHeader.h"
#include "support/RecordingFilter.h"

using namespace Bo_ns;

namespace {

// Moves each block value's stream form as raw bytes, as the binary formats do, and answers 1
// when a read ends exactly at the header's bound.
class BytesFilter : public TBlockFilterBase {
 public:
  // The version record may be null, as several tests below show. The base keeps its own record of
  // the versions read, which is why tests ask the filter for them and not v.
  BytesFilter(Platform::MemoryStream* s, std::uint32_t flags, const TBlockFilterVersion* v)
      : TBlockFilterBase(s, flags, v) {}

  std::wstring GetFilterName() const override { return L"BytesFilter"; }
  // Direction and file ID must be set before DoFileHeader, which receives nothing but the filter.
  // The object argument is ignored because only the header is moved, and the result is the state
  // of the worst message.
  std::int16_t Read(const wchar_t* name, IBlockObject*) override {
    SetDirection(BF_DIR_READ);
    SetFileID(name);
    DoFileHeader(*this);
    return GetWorstMessage()->IOState;
  }
  // Same order as in Read; only the direction differs, since one DoFileHeader serves both ways.
  std::int16_t Write(const wchar_t* name, IBlockObject*) override {
    SetDirection(BF_DIR_WRITE);
    SetFileID(name);
    DoFileHeader(*this);
    return GetWorstMessage()->IOState;
  }
  std::int16_t DoIOValue(const wchar_t* name, IBlockValue* value, const void*) override {
    // Names and UTF-16 state are noted before any early return, so the lists also hold a value
    // whose read fails.
    names.push_back(name);
    wideSeen.push_back((GetFlags() & BF_MODE_UTF16) != 0);
    const bool wide = (GetFlags() & BF_MODE_UTF16) != 0;
    std::uint8_t flag = 0;
    std::uint8_t scratch[256];
    // Called for reading as well as writing: the returned pointer is the source of a write or the
    // destination of a read. The value may use scratch for it, so the pointer is used only within
    // this call.
    void* data = value->GetStreamData(this, wide, &flag, scratch, sizeof scratch);
    // The size must be asked for with the same wide setting as the data, or the two could
    // disagree.
    const std::int32_t size = value->GetFixedSize(this, wide);
    Platform::Stream& s = *GetStream();
    if (GetDirection() == BF_DIR_WRITE) {
      s.Write(data, static_cast<std::size_t>(size));
    } else {
      // Checked before reading, so a value that does not fit leaves the position alone and never
      // reaches SetStreamData. With 10 bytes, ID and version use 8, and the next four would end at
      // 12.
      if (s.Position() + size > s.Size()) {
        AddMessage(BF_FILE_TOO_SHORT, name);
        return GetResult();
      }
      s.Read(data, static_cast<std::size_t>(size));
      // Position equals the header size only after the last of the five four-byte values. The
      // message imitates formats that report reaching a bound even though the read succeeded.
      if (s.Position() == kFileHeaderSize) AddMessage(BF_END_OF_BLOCK, L"");
    }
    // Runs for both directions; the fourth argument is true only when data came in from the
    // stream.
    value->SetStreamData(this, wide, flag, GetDirection() != BF_DIR_WRITE, data);
    return GetResult();
  }
// The header consists of block values alone, so the typed operations only have to exist. They move
// no bytes and pass on the current result.
#define STATUS_ONLY(Op, T) \
  std::int16_t Op(const wchar_t*, T) override { return GetResult(); }
  STATUS_ONLY(DoIOUInt8, std::uint8_t*)
  STATUS_ONLY(DoIOUInt16, std::uint16_t*)
  STATUS_ONLY(DoIOUInt32, std::uint32_t*)
  STATUS_ONLY(DoIOInt8, std::int8_t*)
  STATUS_ONLY(DoIOWChar, wchar_t*)
  STATUS_ONLY(DoIOInt16, std::int16_t*)
  STATUS_ONLY(DoIOInt32, std::int32_t*)
  STATUS_ONLY(DoIOInt64, std::int64_t*)
  STATUS_ONLY(DoIODouble, double*)
  STATUS_ONLY(DoIOBool, bool*)
  STATUS_ONLY(DoIOStream, Platform::Stream*)
#undef STATUS_ONLY
  std::int16_t DoIONamedBO(const wchar_t*, IBlockObject**, std::uint32_t) override {
    return GetResult();
  }
  // No nested filter is made: the sub-block is this filter, so its bytes would go straight into
  // the same stream.
  void BeginSubBlock(TBlockFilter*& sub, const wchar_t*, std::uint32_t*, std::uint32_t*, bool,
                     std::int32_t, bool) override {
    sub = this;
  }
  // Hands the same filter back, matching BeginSubBlock, so nothing has to be destroyed.
  std::int32_t EndSubBlock(TBlockFilter*& sub, std::uint32_t) override {
    sub = this;
    return -1;
  }
  void BeginCompressedBlock(TBlockFilter*&) override {}
  void EndCompressedBlock(TBlockFilter*&) override {}

  std::vector<std::wstring> names;
  // One entry per value, in step with names.
  std::vector<bool> wideSeen;
};

// Short form that keeps the version tables readable; constexpr, like the function it forwards to.
constexpr std::uint32_t V(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return MakeVersionWord(a, b, c, d);
}

// Builds the expected 20 bytes: four of file ID, then four words of four bytes. A literal such as
// "QP9" fits because its terminating zero is the fourth byte; with "QP9\0" only the first four
// characters are taken, so both give the same header.
std::vector<std::uint8_t> Header(const char id[4], std::uint32_t fileVersion, std::uint32_t time,
                                 std::uint32_t software, std::uint32_t firmware) {
  std::vector<std::uint8_t> out(id, id + 4);
  // Words go out most significant byte first: 0x01020304 becomes 01 02 03 04. The order is spelled
  // out here so that the expectation does not depend on the machine.
  for (std::uint32_t w : {fileVersion, time, software, firmware})
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<std::uint8_t>(w >> shift));
  return out;
}

// Only the two versions that decide the read checks vary between tests. The lowest software and
// firmware versions are fixed, and they are what a written header must contain.
TBlockFilterVersion Own(std::uint32_t fileVersion, std::uint32_t lowestReadable) {
  TBlockFilterVersion v;
  v.fileVersion = fileVersion;
  v.lowestSoftwareVersion = V(9, 1, 100, 0);
  v.lowestFirmwareVersion = V(9, 1, 0, 0);
  v.lowestReadableVersion = lowestReadable;
  return v;
}

}  // namespace

TEST(FileHeader, WritesTwentyBytesWithAnEightBitFileIDEvenInUtf16Files) {
  Platform::MemoryStream s;
  TBlockFilterVersion v = Own(V(9, 2, 1, 0), V(8, 2, 4, 0));
  BytesFilter f(&s, 0x42 | BF_MODE_KEEP_WRITE_TIME, &v);
  *f.GetWriteTimeRef() = 0x01020304;
  EXPECT_EQ(f.Write(L"QP9", nullptr), 0);
  EXPECT_EQ(s.Bytes(), Header("QP9", V(9, 2, 1, 0), 0x01020304, V(9, 1, 100, 0), V(9, 1, 0, 0)));
  EXPECT_EQ(f.names,
            (std::vector<std::wstring>{L"FileID", L"FileVersion", L"WriteTime",
                                       L"LowestSoftwareVersion", L"LowestFirmwareVersion"}));
  // Each header value must see UTF-16 mode off. The check after it requires the caller's flags to
  // be back once the header is done.
  for (bool wide : f.wideSeen) EXPECT_FALSE(wide);
  EXPECT_EQ(f.GetFlags(), 0x42u | BF_MODE_KEEP_WRITE_TIME);
}

TEST(FileHeader, WriteTimeIsTheTimeOfWritingUnlessKept) {
  Platform::MemoryStream s;
  BytesFilter f(&s, 0, nullptr);
  // Taken before the write and in whole seconds, so the written time cannot be smaller.
  const auto before =
      static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
  f.Write(L"QG5", nullptr);
  // Bytes 8 to 11 are the third field, after ID and file version, and are put together most
  // significant first.
  const std::uint32_t written = (std::uint32_t{s.Bytes()[8]} << 24) |
                                (std::uint32_t{s.Bytes()[9]} << 16) |
                                (std::uint32_t{s.Bytes()[10]} << 8) | s.Bytes()[11];
  EXPECT_GE(written, before);
  // Five seconds of slack keep a slow machine from failing the test.
  EXPECT_LE(written, before + 5);
  // The filter also remembers the time it wrote, so later code can ask for it without reading the
  // stream.
  EXPECT_EQ(f.GetWriteTime(), written);

  // Kept: the filter's own write time, 0 after Open.
  Platform::MemoryStream s2;
  BytesFilter kept(&s2, BF_MODE_KEEP_WRITE_TIME, nullptr);
  kept.Write(L"QG5", nullptr);
  // The four bytes joined by OR give 0 only if each of them is 0.
  EXPECT_EQ(s2.Bytes()[8] | s2.Bytes()[9] | s2.Bytes()[10] | s2.Bytes()[11], 0);
}

TEST(FileHeader, ReadAcceptsAPaddedFileIDAndHandsOutTheVersionsRead) {
  Platform::MemoryStream s(Header("QP9\0", V(9, 2, 1, 0x40), 77, V(9, 1, 100, 0), V(9, 1, 0, 0)));
  TBlockFilterVersion v = Own(V(9, 2, 1, 0), V(8, 2, 4, 0));
  BytesFilter f(&s, 0x42, &v);
  EXPECT_EQ(f.Read(L"QP9", nullptr), 0);
  // The end of the header's bound (status 1) is no finding.
  EXPECT_EQ(f.GetResult(), 0);
  // The word is handed out exactly as read, including bit 0x40 in its last byte.
  EXPECT_EQ(f.GetVersions()->fileVersionRead, V(9, 2, 1, 0x40));
  EXPECT_EQ(f.GetVersions()->lowestSoftwareVersionRead, V(9, 1, 100, 0));
  EXPECT_EQ(f.GetVersions()->lowestFirmwareVersionRead, V(9, 1, 0, 0));
  EXPECT_EQ(f.GetWriteTime(), 77u);
  EXPECT_TRUE(f.IsFileVersionEqual(V(9, 2, 1, 0)));
  EXPECT_EQ(f.GetFlags(), 0x42u);
  // The process-wide record given at construction is not touched.
  EXPECT_EQ(v.fileVersionRead, 0u);
}

TEST(FileHeader, WrongFileIDStopsAfterTheID) {
  Platform::MemoryStream s(Header("QX9\0", V(9, 1, 100, 0), 0, 0, 0));
  TBlockFilterVersion v = Own(V(9, 2, 1, 0), 0);
  BytesFilter f(&s, 0x42, &v);
  EXPECT_EQ(f.Read(L"QP9", nullptr), BF_WRONG_FILE_ID);
  // Only the four ID bytes are consumed.
  EXPECT_EQ(s.Position(), 4);
  EXPECT_EQ(f.GetVersions()->fileVersionRead, 0u);
  // The flags must be restored on this early exit too, not just after a complete header.
  EXPECT_EQ(f.GetFlags(), 0x42u);
  EXPECT_EQ(f.GetMessages()->Size(), 1u);
}

TEST(FileHeader, VersionChecks) {
  struct Case {
    const char* what;
    std::uint32_t own, lowestReadable;   // the program's record
    std::uint32_t file, lowestSoftware;  // read from the file
    std::uint32_t flags;
    // Expected codes in the order they are reported: 1000 for a preview file, 1001 for a program
    // too old, 1002 for a file too old.
    std::vector<std::int16_t> codes;
  };
  // Low enough that neither the software nor the lowest readable check can fail in rows that test
  // something else.
  const std::uint32_t any = V(1, 0, 0, 0);
  const Case cases[] = {
      {"same preview version", V(9, 2, 99, 0), any, V(9, 2, 99, 0), any, 0, {}},
      {"other preview version", V(9, 2, 98, 0), any, V(9, 2, 99, 0), any, 0, {1000}},
      {"preview check off", V(9, 2, 98, 0), any, V(9, 2, 99, 0), any, BF_MODE_NO_PREVIEW_CHECK, {}},
      {"preview equality takes all bits", V(9, 2, 99, 0x40), any, V(9, 2, 99, 0), any, 0, {1000}},
      {"third number 98 is no preview", V(9, 2, 1, 0), any, V(9, 2, 98, 0), any, 0, {}},
      {"program too old", V(9, 1, 0, 0), V(9, 5, 0, 0), V(9, 1, 5, 0), V(9, 1, 100, 0), 0, {1001}},
      {"only bit 0x40 higher", V(9, 1, 100, 0), any, V(9, 1, 100, 0), V(9, 1, 100, 0x40), 0, {}},
      {"file too old", V(9, 2, 1, 0), V(8, 2, 4, 0), V(8, 2, 3, 0), any, 0, {1002}},
      {"file of a third number 100 is a preview",
       V(9, 2, 1, 0),
       any,
       V(9, 1, 100, 0),
       any,
       0,
       {1000}},
      {"lowest readable itself", V(9, 2, 1, 0), V(8, 2, 4, 0), V(8, 2, 4, 0x40), any, 0, {}},
      {"preview and too old program",
       V(9, 1, 0, 0),
       any,
       V(9, 3, 99, 0),
       V(9, 3, 0, 0),
       0,
       {1000, 1001}},
  };
  for (const Case& c : cases) {
    // Write time and lowest firmware version are 0 in every row, so neither can be the cause of a
    // code.
    Platform::MemoryStream s(Header("QP9", c.file, 0, c.lowestSoftware, 0));
    TBlockFilterVersion v = Own(c.own, c.lowestReadable);
    BytesFilter f(&s, c.flags, &v);
    f.Read(L"QP9", nullptr);
    // Collects every non-zero state, not just the worst, since one row expects two. A row with no
    // codes also demands that reaching the header's end left no such message.
    std::vector<std::int16_t> codes;
    for (std::size_t i = 0; i < f.GetMessages()->Size(); ++i)
      if ((*f.GetMessages())[i]->IOState != 0) codes.push_back((*f.GetMessages())[i]->IOState);
    EXPECT_EQ(codes, c.codes) << c.what;
  }
}

TEST(FileHeader, NoHeaderFlagClearsTheVersionsReadAndStreamsNothing) {
  Platform::MemoryStream s(Header("QP9", V(9, 1, 0, 0), 0, 0, 0));
  BytesFilter f(&s, BF_MODE_NO_FILE_HEADER, nullptr);
  // Preset to non-zero values, because fields still at 0 could not show that they are cleared.
  f.GetVersions()->fileVersionRead = 5;
  f.GetVersions()->lowestSoftwareVersionRead = 6;
  f.GetVersions()->lowestFirmwareVersionRead = 7;
  EXPECT_EQ(f.Read(L"QP9", nullptr), 0);
  // The stream does hold a valid header, but with the flag set not one byte of it may be consumed.
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(f.GetVersions()->fileVersionRead, 0u);
  EXPECT_EQ(f.GetVersions()->lowestSoftwareVersionRead, 0u);
  EXPECT_EQ(f.GetVersions()->lowestFirmwareVersionRead, 0u);
}

TEST(FileHeader, ShortStreamFailsWithoutReadingPastItsEnd) {
  std::vector<std::uint8_t> bytes = Header("QP9", V(9, 1, 100, 0), 0, 0, 0);
  // Cuts the header in the middle of the write time, after a complete ID and version.
  bytes.resize(10);
  Platform::MemoryStream s(bytes);
  BytesFilter f(&s, 0, nullptr);
  EXPECT_EQ(f.Read(L"QP9", nullptr), BF_FILE_TOO_SHORT);
  // What was read before the failure stays available: the version remains set although the read as
  // a whole failed.
  EXPECT_EQ(f.GetVersions()->fileVersionRead, V(9, 1, 100, 0));
}

TEST(FileHeader, WriteFileHeaderWritesOnlyTheHeader) {
  Platform::MemoryStream s;
  BytesFilter f(&s, BF_MODE_KEEP_WRITE_TIME, nullptr);
  // Called directly, without Write, so it has to set the direction itself.
  EXPECT_EQ(f.WriteFileHeader(L"QHI"), 0);
  EXPECT_EQ(f.GetDirection(), BF_DIR_WRITE);
  // Without a version record all version words are 0, and the kept write time is 0 as well.
  EXPECT_EQ(s.Bytes(), Header("QHI", 0, 0, 0, 0));

  Platform::MemoryStream none;
  BytesFilter off(&none, BF_MODE_NO_FILE_HEADER, nullptr);
  EXPECT_EQ(off.WriteFileHeader(L"QHI"), 0);
  // The direction switches even when the header is turned off, so what follows is still written
  // and not read.
  EXPECT_EQ(off.GetDirection(), BF_DIR_WRITE);
  EXPECT_EQ(none.Size(), 0);
}

TEST(FileHeader, TextFormsRoundTripThroughANamedFormat) {
  TBlockFilterVersion v = Own(V(9, 1, 100, 0), V(8, 2, 4, 0));
  QrbTest::RecordingFilter w(BF_DIR_WRITE, BF_MODE_KEEP_WRITE_TIME);
  // The recorder needs no stream; Open is called to hand over the flags and the version record.
  w.Open(nullptr, BF_MODE_KEEP_WRITE_TIME, &v);
  w.SetFileID(L"QP9");
  w.WriteFileHeader(L"QP9");
  ASSERT_EQ(w.Ops().size(), 5u);
  EXPECT_EQ(w.Ops()[0].value, L"QP9");
  // A named format gets each version as text, two hex digits per part: 9, 1, 100, 0 become 09, 01,
  // 64, 00.
  EXPECT_EQ(w.Ops()[1].value, L"0x09016400");
  EXPECT_EQ(w.Ops()[3].value, L"0x09016400");

  // Replays the recorded texts, so the hex form must parse back to the same words.
  QrbTest::RecordingFilter r(w.Ops());
  r.Open(nullptr, 0, &v);
  r.SetFileID(L"QP9");
  DoFileHeader(r);
  EXPECT_EQ(r.GetResult(), 0);
  EXPECT_EQ(r.GetVersions()->fileVersionRead, V(9, 1, 100, 0));
  EXPECT_EQ(r.GetVersions()->lowestFirmwareVersionRead, V(9, 1, 0, 0));
}

TEST(FileHeader, VersionWordsAndRecords) {
  EXPECT_EQ(MakeVersionWord(9, 1, 100, 0), 0x09016400u);
  EXPECT_EQ(FormatVersionWord(0x09016400), L"9.1.100.0");
  // Each byte prints as an unsigned decimal; a signed top byte would turn 255 into -1.
  EXPECT_EQ(FormatVersionWord(0xFF000102), L"255.0.1.2");
  // These records are shared by the whole process, so a test that changed one without restoring it
  // could make this check depend on test order.
  TBlockFilterVersion* records[] = {&ProjectFileVersions(), &HWDBFileVersions(),
                                    &InstallerDBVersions(), &DeviceMessageVersions()};
  for (TBlockFilterVersion* r : records) {
    EXPECT_EQ(r->fileVersion, 0u);
    EXPECT_EQ(r->lowestReadableVersion, 0u);
    EXPECT_FALSE(r->useProgressMonitor);
  }
  // Separate objects, so setting the project versions leaves the hardware database versions alone.
  EXPECT_NE(&ProjectFileVersions(), &HWDBFileVersions());
}
