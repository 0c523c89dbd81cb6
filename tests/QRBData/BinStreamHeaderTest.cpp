/*
 * Tests the two views that read and rewrite the start of a project stream without reading its
 * tree, and CheckStreamFile, which applies the check to a file. Most tests write a small tree with
 * TBinaryFilter32 and then view, change or damage the bytes. Such a stream holds a 20-byte file
 * header, a 12-byte header of the root block, the root's content and a 4-byte CRC. The small view
 * covers the file header, the big one the root's ID and size as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BinStreamHeader.h"
#include "QRBData/BinaryFilter32.h"
#include "support/BinaryTestTree.h"
#include "support/TestObjects.h"

using namespace Bo_ns;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The filter is a temporary and gone at the end of its statement, so the bytes are taken from a
// finished stream.
Bytes WriteProject(QrbTest::TBinaryTestTree& tree) {
  Platform::MemoryStream stream;
  TBlockFilterVersion versions;
  versions.fileVersion = 0x09020100;
  { TBinaryFilter32(&stream, 0x42, &versions).Write(L"QTT", &tree); }
  return stream.Bytes();
}

class StreamHeader : public ::testing::Test {
 protected:
  QrbTest::TFrameworkScope scope;
};

TEST_F(StreamHeader, ViewsReadTheHeaderWordsInHostOrder) {
  QrbTest::TBinaryTestTree tree(0xA1B2C3D4);
  tree.Fill(1);
  Platform::MemoryStream stream(WriteProject(tree));
  // An odd starting position shows that the view reads from the stream's beginning and puts the
  // position back afterwards.
  stream.SetPosition(7);
  TBigBinStreamHeader view;
  EXPECT_TRUE(view.ReadStreamHeader(&stream));
  EXPECT_EQ(stream.Position(), 7);
  EXPECT_EQ(view.header.fileVersion, 0x09020100u);
  EXPECT_EQ(view.rootBlockID, 0xA1B2C3D4u);
  // The 36 bytes are 20 of file header, 12 of root block header and 4 of CRC; what remains is the
  // root's content.
  EXPECT_EQ(view.rootBlockSize, static_cast<std::uint32_t>(stream.Size() - 36));
  // The file ID keeps its bytes in the order of the file, unlike the version, so its first three
  // can be compared as letters.
  const auto* id = reinterpret_cast<const char*>(&view.header.fileID);
  EXPECT_EQ(std::string(id, 3), "QTT");
  TBinStreamHeader small(&stream, true);
  EXPECT_EQ(small.fileVersion, 0x09020100u);
}

TEST_F(StreamHeader, LengthsAndTrailerDecideTheAnswer) {
  // A 20-byte stream: the small view checks the CRC over its first 16 bytes.
  Bytes bytes = {'D', 'E', 'V', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const uLong crc = crc32(0, bytes.data(), 16);
  for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  Platform::MemoryStream twenty(bytes);
  TBinStreamHeader small;
  EXPECT_TRUE(small.ReadStreamHeader(&twenty, true));
  EXPECT_EQ(small.fileVersion, 0x01020304u);
  // The CRC is stored high byte first in bytes 16 to 19, which is also the place of the fifth
  // header word, so this field reads as the CRC. The big view refuses the same stream, because 20
  // bytes have no room for a root block header.
  EXPECT_EQ(small.lowestFirmwareVersion, crc);
  TBigBinStreamHeader big;
  EXPECT_FALSE(big.ReadStreamHeader(&twenty));
}

TEST_F(StreamHeader, WritingBackUnchangedKeepsEveryByte) {
  QrbTest::TBinaryTestTree tree;
  tree.Fill(2);
  const Bytes bytes = WriteProject(tree);
  Platform::MemoryStream stream(bytes);
  TBigBinStreamHeader view;
  ASSERT_TRUE(view.ReadStreamHeader(&stream));
  EXPECT_TRUE(view.WriteStreamHeader(&stream));
  EXPECT_EQ(stream.Bytes(), bytes);
}

TEST_F(StreamHeader, NewRootIdWrittenBackReadsWithoutCrcFault) {
  QrbTest::TBinaryTestTree tree(5);
  tree.Fill(2);
  Platform::MemoryStream stream(WriteProject(tree));
  TBigBinStreamHeader view;
  ASSERT_TRUE(view.ReadStreamHeader(&stream));
  // The new ID changes bytes that the trailer covers, so writing the header back must renew the
  // CRC too, or the read below would fail on it.
  view.rootBlockID = 0x4242;
  ASSERT_TRUE(view.WriteStreamHeader(&stream));
  QrbTest::TBinaryTestTree read(0);
  TBinaryFilter32 filter(&stream, 0x42, nullptr);
  EXPECT_EQ(filter.Read(L"QTT", &read), 0);
  EXPECT_EQ(read.GetID(), 0x4242u);
  // The root IDs differ, 0x4242 against 5, so this also shows that Diff does not compare them.
  EXPECT_EQ(read.Diff(tree), L"");
}

TEST_F(StreamHeader, DamagedOrShortStreamsAreRefused) {
  QrbTest::TBinaryTestTree tree;
  Bytes bytes = WriteProject(tree);
  Bytes flipped = bytes;
  // Byte 21 is the second of the root ID's four bytes at 20 to 23, so the flipped bit 0x10 appears
  // as 0x00100000 in the ID.
  flipped[21] ^= 0x10;
  Platform::MemoryStream damaged(flipped);
  TBigBinStreamHeader view;
  EXPECT_FALSE(view.ReadStreamHeader(&damaged));
  EXPECT_EQ(view.rootBlockID, tree.GetID() ^ 0x00100000u);  // the view holds what was read
  TBinStreamHeader small;
  EXPECT_TRUE(small.ReadStreamHeader(&damaged, false));
  EXPECT_FALSE(small.ReadStreamHeader(&damaged, true));

  TBigBinStreamHeader untouched;
  untouched.rootBlockID = 99;
  // One byte short of the 32 that both headers need. A refused read of this kind must leave the
  // view's old values alone, unlike the CRC failure above.
  Platform::MemoryStream shortStream(Bytes(bytes.begin(), bytes.begin() + 31));
  EXPECT_FALSE(untouched.ReadStreamHeader(&shortStream));
  EXPECT_FALSE(untouched.ReadStreamHeader(nullptr));
  EXPECT_EQ(untouched.rootBlockID, 99u);
  EXPECT_FALSE(untouched.WriteStreamHeader(nullptr));
  EXPECT_FALSE(CheckStreamFile(untouched, L"/nonexistent/dir/file.qp9"));
}

// Each file lies in a folder of its own, removed with the fixture.
class StreamFile : public StreamHeader {
 protected:
  void SetUp() override {
    // The call to mkdtemp writes the folder's real name over the Xs, so dir_ can only be set after
    // it.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "qrb-streamfile-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(StreamFile, AFileIsCheckedWholeAtAnyLengthAndOnlyWhenRegular) {
  QrbTest::TBinaryTestTree tree;
  const Bytes bytes = WriteProject(tree);
  const std::filesystem::path good = dir_ / "good.qp9";
  std::ofstream(good, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  TBigBinStreamHeader view;
  EXPECT_TRUE(CheckStreamFile(view, good.wstring()));
  EXPECT_EQ(view.rootBlockID, tree.GetID());

  // 4 GiB and 4 bytes of zeros (sparse): a length cut to 32 bits would read nothing and take
  // the first 4 bytes for a matching trailer of nothing.
  const std::filesystem::path huge = dir_ / "huge.qp9";
  // The file must exist before resize_file can stretch it, hence the single byte. Cut to 32 bits,
  // its length would be 4.
  std::ofstream(huge, std::ios::binary).put('\0');
  std::filesystem::resize_file(huge, (std::uintmax_t{1} << 32) + 4);
  EXPECT_FALSE(CheckStreamFile(view, huge.wstring()));

  // A FIFO with no writer would block the reader for ever.
  const std::filesystem::path fifo = dir_ / "fifo.qp9";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(CheckStreamFile(view, fifo.wstring()));
  EXPECT_FALSE(CheckStreamFile(view, dir_.wstring()));
}

}  // namespace
