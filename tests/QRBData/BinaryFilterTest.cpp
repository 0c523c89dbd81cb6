/*
 * Puts the three binary filters through round trips, damaged and cut input, size limits,
 * compression, the reuse of sub-filters and the messages of a run. Kinds() gives each filter a
 * name and a factory, WriteWith turns an object into bytes and ReadWith plays bytes into another
 * object, so a test can change them in between. The node classes each set up one situation in
 * DoIOObject, which runs for writing and reading alike; where the two must differ, it asks for the
 * direction. The last test stands outside the fixture, since it needs the framework not to be
 * initialised.
 */
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilterCache.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBData/VarString2.h"
#include "support/BinaryTestTree.h"
#include "support/LogCapture.h"
#include "support/PieceStream.h"
#include "support/Sweep.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using QrbTest::TBinaryTestTree;
using QrbTest::TTestNode;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct FilterKind {
  const char* name;
  std::function<std::unique_ptr<TBlockFilter>(Platform::Stream*, std::uint32_t)> make;
};

// Tests for a single format pick it by its place, [0] for TBinaryFilter and [1] for
// TBinaryFilter32, so the order must stay and a new kind belongs at the end.
const std::vector<FilterKind>& Kinds() {
  static const std::vector<FilterKind> kinds = {
      {"TBinaryFilter",
       [](Platform::Stream* s, std::uint32_t f) {
         return std::make_unique<TBinaryFilter>(s, f, nullptr);
       }},
      {"TBinaryFilter32",
       [](Platform::Stream* s, std::uint32_t f) {
         return std::make_unique<TBinaryFilter32>(s, f, nullptr);
       }},
      {"TBigBinaryFilter",
       [](Platform::Stream* s, std::uint32_t f) {
         return std::make_unique<TBigBinaryFilter>(s, f, nullptr);
       }},
  };
  return kinds;
}

// The filter is destroyed at the inner closing brace, before the bytes are copied, so anything it
// still writes at its end is included. The status goes to result only if the caller gave a
// pointer.
Bytes WriteWith(const FilterKind& kind, std::uint32_t flags, IBlockObject* root,
                std::int16_t* result = nullptr, const wchar_t* name = L"QTT") {
  Platform::MemoryStream stream;
  std::int16_t r;
  {
    auto filter = kind.make(&stream, flags);
    r = filter->Write(name, root);
  }
  if (result) *result = r;
  return stream.Bytes();
}

// Reads from a copy of the bytes and returns the status: 0 is a clean read, and values from
// BF_FIRST_ERROR on are failures. An exception thrown by an object passes through to the caller.
std::int16_t ReadWith(const FilterKind& kind, std::uint32_t flags, const Bytes& bytes,
                      IBlockObject* root, const wchar_t* name = L"QTT") {
  Platform::MemoryStream stream(bytes);
  auto filter = kind.make(&stream, flags);
  return filter->Read(name, root);
}

// An object whose whole content is n bytes, with a chosen block option and size hint.
class TRawNode : public TBlockObject {
 public:
  TRawNode(std::uint32_t id, std::uint32_t option, std::int32_t hint, std::size_t n,
           bool extended = false)
      : TBlockObject(nullptr, id, false, 0), hint_(hint), bytes(n, 0xAB) {
    SetBlockOption(option);
    if (extended) SetFlag8();
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TRawNode"; }
  int GetFixedBlockSize() override { return hint_; }
  // Goes over the node's own vectors in both directions, so a reading node must be filled
  // beforehand with as many bytes and words as it shall ask for. The status of the last word is
  // kept; it stays 0 if there are no words or the method never runs.
  void DoIOObject(TBlockFilter* filter) override {
    for (auto& b : bytes) filter->DoIOUInt8(L"B", &b);
    for (std::size_t i = 0; i < words.size(); ++i) lastStatus = filter->DoIOUInt32(L"W", &words[i]);
  }
  std::int32_t hint_;
  Bytes bytes;
  std::vector<std::uint32_t> words;
  std::int16_t lastStatus = 0;
};

// A parent of two raw children, for sibling tests.
class TPairNode : public TBlockObject {
 public:
  TPairNode() : TBlockObject(nullptr, 1, false, 0), first(2, 0, -1, 0), second(3, 0, -1, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TPairNode"; }
  void DoIOObject(TBlockFilter* filter) override {
    IBlockObject* a = &first;
    filter->DoIONamedBO(L"&First", &a, 2);
    IBlockObject* b = &second;
    filter->DoIONamedBO(L"&Second", &b, 3);
  }
  TRawNode first, second;
};

// A chain of nested blocks; reading grows the chain as deep as the file goes.
class TNestNode : public TBlockObject {
 public:
  // The depth counts this node too: 3 makes a chain of three nodes.
  explicit TNestNode(int depth) : TBlockObject(nullptr, 1, false, 0) {
    if (depth > 1) child = std::make_unique<TNestNode>(depth - 1);
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TNestNode"; }
  void DoIOObject(TBlockFilter* filter) override {
    filter->DoIOUInt8(L"B", &value);
    // On a read the file alone knows whether another block follows, so the last node makes a child
    // first and offers it. Where the chain in the file ends, that child stays unused, which leaves
    // a chain read from a file one node longer than the one written.
    if (filter->GetDirection() != BF_DIR_WRITE && !child) child = std::make_unique<TNestNode>(1);
    IBlockObject* c = child.get();
    filter->DoIONamedBO(L"&Child", &c, 1);
  }
  std::uint8_t value = 7;
  std::unique_ptr<TNestNode> child;
};

class BinaryFormats : public ::testing::Test {
 protected:
  QrbTest::TFrameworkScope scope;
};

TEST_F(BinaryFormats, EveryFilterReadsBackItsOwnTree) {
  for (const FilterKind& kind : Kinds()) {
    // The bit 0x40 gives UTF-16 texts, 0x02 the CRC check and 0x01 leaves the file header out.
    // Bytes must be read with the flags they were written with.
    for (std::uint32_t flags : {0x00u, 0x40u, 0x42u, 0x41u}) {
      SCOPED_TRACE(std::string(kind.name) + " flags " + std::to_string(flags));
      TBinaryTestTree written;
      written.Fill(3);
      std::int16_t writeResult = -1;
      Bytes bytes = WriteWith(kind, flags, &written, &writeResult);
      EXPECT_EQ(writeResult, 0);
      TBinaryTestTree read;
      EXPECT_EQ(ReadWith(kind, flags, bytes, &read), 0);
      EXPECT_EQ(read.Diff(written), L"");
      EXPECT_EQ(read.GetID(), written.GetID());
    }
  }
}

// Two texts of one form in one block: a long one, then a short one whose count a test may raise.
class TTextPairNode : public TBlockObject {
 public:
  explicit TTextPairNode(std::uint16_t options)
      : TBlockObject(nullptr, 1, false, 0),
        first(nullptr, 255, L"", options, nullptr),
        second(nullptr, 255, L"", options, nullptr) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TTextPairNode"; }
  void DoIOObject(TBlockFilter* filter) override {
    filter->DoIOValue(L"First", first.AsBlockValue(), nullptr);
    filter->DoIOValue(L"Second", second.AsBlockValue(), nullptr);
  }
  TBVarString2 first, second;
};

TEST_F(BinaryFormats, ATextWhoseCountRunsPastItsBlockReadsEmptyNotTheTextBeforeIt) {
  for (std::uint16_t options : {std::uint16_t{0}, VS_BIG_SIZE}) {
    for (std::uint32_t flags : {0x00u, 0x40u}) {
      SCOPED_TRACE("options " + std::to_string(options) + " flags " + std::to_string(flags));
      const bool wide = flags & BF_MODE_UTF16;
      TTextPairNode written(options);
      written.first.SetText(L"ABCDEFGHIJKLMNOP");
      written.second.SetText(L"xy");
      Bytes bytes = WriteWith(Kinds()[0], flags, &written);
      // The second text's count, just before its two characters.
      const Bytes tail = wide ? Bytes{'x', 0, 'y', 0} : Bytes{'x', 'y'};
      // The first text has capital letters only, so this finds the second one. The byte before it
      // is the low end of its count; 40 characters reach far past the block, which ends after two.
      auto at = std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end());
      ASSERT_NE(at, bytes.end());
      *(at - 1) = 40;
      TTextPairNode read(options);
      // An old text in the target shows that the failed read empties it. Neither "old" nor a part
      // of the sixteen letters read just before may be left in it.
      read.second.SetText(L"old");
      EXPECT_GE(ReadWith(Kinds()[0], flags, bytes, &read), BF_FIRST_ERROR);
      EXPECT_EQ(read.first.GetText(), L"ABCDEFGHIJKLMNOP");
      EXPECT_EQ(read.second.GetText(), L"");
    }
  }
}

TEST_F(BinaryFormats, UnknownTrailingBlockIsSkippedWithAWarning) {
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    TBinaryTestTree written;
    written.Fill(2);
    // Only the writing tree has this set, so the reader meets a block it never asks for. All that
    // it does ask for must still arrive, and the status tells of the surplus.
    written.writeUnknown = true;
    Bytes bytes = WriteWith(kind, 0x42, &written);
    TBinaryTestTree read;
    EXPECT_EQ(ReadWith(kind, 0x42, bytes, &read), BF_BLOCK_TOO_LONG);
    EXPECT_EQ(read.Diff(written), L"");
  }
}

TEST_F(BinaryFormats, FlippingAnyByteFailsTheCrcAndReadsNothing) {
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    TBinaryTestTree written;
    written.Fill(2);
    const Bytes bytes = WriteWith(kind, 0x42, &written);
    TBinaryTestTree untouched;
    for (std::size_t i : QrbTest::SweepPositions(bytes.size())) {
      Bytes damaged = bytes;
      // A CRC-32 notices any change of a single bit, whether it lies in the headers, the content
      // or the trailer itself. The comparison with an untouched tree shows that the check comes
      // before any object is filled.
      damaged[i] ^= 0x01;
      TBinaryTestTree read;
      ASSERT_EQ(ReadWith(kind, 0x42, damaged, &read), BF_CRC_FAILED) << "byte " << i;
      ASSERT_EQ(read.Diff(untouched), L"") << "byte " << i;
    }
  }
}

TEST_F(BinaryFormats, EveryCutLengthFailsCleanly) {
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    TBinaryTestTree written;
    written.Fill(2);
    for (std::uint32_t flags : {0x40u, 0x42u}) {
      const Bytes bytes = WriteWith(kind, flags, &written);
      for (std::size_t n : QrbTest::SweepPositions(bytes.size())) {
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        TBinaryTestTree read;
        const std::int16_t result = ReadWith(kind, flags, cut, &read);
        ASSERT_GE(result, BF_FIRST_ERROR) << "cut at " << n << " flags " << flags;
        // Without the trailer check a cut must be noticed while the blocks are read, and any
        // failure will do. With it the check comes first, so the status must be exactly the CRC
        // one.
        if (flags & BF_MODE_CRC) {
          ASSERT_EQ(result, BF_CRC_FAILED) << "cut at " << n;
        }
      }
    }
  }
}

TEST_F(BinaryFormats, DamagedBytesWithoutCrcNeverCrash) {
  // Every single-byte change, read without the trailer check, must end in a status of the
  // filters' own range, and damage to the block structure must be noticed somewhere.
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    TBinaryTestTree written;
    written.Fill(1);
    const Bytes bytes = WriteWith(kind, 0x40, &written);
    int noticed = 0;
    for (std::size_t i : QrbTest::SweepPositions(bytes.size())) {
      // Tries the lowest and the highest byte and one with the top bit turned. One of the first
      // two may equal the byte already there and so change nothing, and a changed number or letter
      // can read without complaint. That is why the noticed cases are counted over the whole sweep
      // and not demanded for each byte.
      for (std::uint8_t value :
           {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t(bytes[i] ^ 0x80)}) {
        Bytes damaged = bytes;
        damaged[i] = value;
        TBinaryTestTree read;
        const std::int16_t status = ReadWith(kind, 0x40, damaged, &read);
        EXPECT_GE(status, 0) << "byte " << i;
        if (status != 0) ++noticed;
      }
    }
    EXPECT_GT(noticed, 0);
  }
}

TEST_F(BinaryFormats, EmptyObjectVectorWritesNothingUnderAnIdAndAnEmptyBlockUnderZero) {
  const FilterKind& kind = Kinds()[0];
  QrbTest::TNodeVector vector(nullptr, 0x21, L"Node", 0);
  struct Holder : TBlockObject {
    Holder(IBlockObject* child, std::uint32_t id)
        : TBlockObject(nullptr, 1, false, 0), child_(child), id_(id) {}
    const wchar_t* GetQualifiedClassName() override { return L"QrbTest::Holder"; }
    void DoIOObject(TBlockFilter* filter) override { filter->DoIONamedBO(L"&V", &child_, id_); }
    IBlockObject* child_;
    std::uint32_t id_;
  };
  // The same empty vector is held in two ways. Asked for under its ID 0x21 it leaves no trace, so
  // the parent's block has size 0. Asked for under 0 it writes a bare header with its own ID and
  // size 0, and those four bytes are the parent's content.
  Holder byID(&vector, 0x21), byZero(&vector, 0);
  EXPECT_EQ(WriteWith(kind, 0x01, &byID), (Bytes{0x01, 0x00, 0x00, 0x00}));
  EXPECT_EQ(WriteWith(kind, 0x01, &byZero),
            (Bytes{0x01, 0x00, 0x00, 0x04, 0x21, 0x00, 0x00, 0x00}));
}

TEST_F(BinaryFormats, BlockSizeLimitsOfThe8BitFormat) {
  const FilterKind& kind = Kinds()[0];
  struct Case {
    std::size_t n;
    bool extended;
    std::int16_t result;
    Bytes header;
  };
  // The size field has 16 bits, so 0xFFFF is the largest plain block. One byte more is refused and
  // leaves 0 in the field. With the extended flag the same block passes; its header then has 0x01
  // in the option byte and 0 in the size field.
  const std::vector<Case> cases = {
      {0xFFFF, false, 0, {0x05, 0x00, 0xFF, 0xFF}},
      {0x10000, false, BF_BLOCK_TOO_LARGE, {0x05, 0x00, 0x00, 0x00}},
      {0x10000, true, 0, {0x05, 0x01, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    TRawNode node(5, 0, -1, c.n, c.extended);
    std::int16_t result = -1;
    Bytes bytes = WriteWith(kind, 0x01, &node, &result);
    EXPECT_EQ(result, c.result) << c.n;
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), c.header) << c.n;
  }
  // The extended block reads back whole.
  TRawNode big(5, 0, -1, 0x10000, true);
  Bytes bytes = WriteWith(kind, 0x01, &big);
  TRawNode read(5, 0, -1, 0x10000, true);
  // The constructor fills both nodes with 0xAB, so the reader's bytes are zeroed first; otherwise
  // a read that did nothing would pass as well.
  read.bytes.assign(0x10000, 0);
  EXPECT_EQ(ReadWith(kind, 0x01, bytes, &read), 0);
  EXPECT_EQ(read.bytes, big.bytes);
}

TEST_F(BinaryFormats, EmptyCompressedBlockHoldsCountZeroAndAValidZlibStream) {
  const FilterKind& kind = Kinds()[0];
  TRawNode node(9, 0x02, -1, 0);
  Bytes bytes = WriteWith(kind, 0x01, &node);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes[0], 0x09);
  EXPECT_EQ(bytes[1], 0x02);
  // The header of this format is four bytes: ID, option and a two-byte size. The size counts what
  // lies in the file, so here it covers the four-byte count and the zlib stream, though the block
  // holds no content.
  const std::size_t size = (std::size_t{bytes[2]} << 8) | bytes[3];
  ASSERT_EQ(size, bytes.size() - 4);
  EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 8), (Bytes{0, 0, 0, 0}));
  std::uint8_t out[4];
  uLongf outLen = sizeof out;
  EXPECT_EQ(uncompress(out, &outLen, bytes.data() + 8, static_cast<uLong>(size - 4)), Z_OK);
  EXPECT_EQ(outLen, 0u);
  TRawNode read(9, 0x02, -1, 0);
  EXPECT_LT(ReadWith(kind, 0x01, bytes, &read), BF_FIRST_ERROR);
}

// A block holds the zlib stream of libdeflate's level 1 over the whole block, checksum included,
// which zlib inflates, and reads back: noise that compresses to many times the read's chunk, and
// text that compresses well (its own Huffman codes).
TEST_F(BinaryFormats, ACompressedBlockHoldsTheZlibStreamOfOneCompressionThatZlibInflates) {
  const FilterKind& kind = Kinds()[1];
  for (const bool noise : {true, false}) {
    SCOPED_TRACE(noise ? "noise" : "text");
    TRawNode node(9, 0x02, -1, 300000);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < node.bytes.size(); ++i) {
      // A fixed seed gives the same bytes on every run. The upper half of the state is used,
      // because the low bits of such a generator repeat after a short period.
      seed = seed * 1103515245u + 12345u;
      // The text: words over and over, a digit among them now and then.
      const char text = i % 37 == 0 ? static_cast<char>('0' + (seed >> 16) % 10)
                                    : "Channel Input Output "[i % 21];
      node.bytes[i] = static_cast<std::uint8_t>(noise ? seed >> 16 : text);
    }
    Bytes bytes = WriteWith(kind, 0x01, &node);
    // 12-byte header, the uncompressed count, then the zlib stream to the block's end.
    ASSERT_GT(bytes.size(), 16u);
    const std::size_t size = std::size_t{bytes[8]} << 24 | std::size_t{bytes[9]} << 16 |
                             std::size_t{bytes[10]} << 8 | bytes[11];
    ASSERT_EQ(size + 12, bytes.size());
    const std::uint32_t count = std::uint32_t{bytes[12]} << 24 | std::uint32_t{bytes[13]} << 16 |
                                std::uint32_t{bytes[14]} << 8 | bytes[15];
    EXPECT_EQ(count, node.bytes.size());

    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    ASSERT_NE(compressor, nullptr);
    // The bound is the most that the compressor can need for this input, so the call cannot run
    // out of room; the buffer is then cut to the length really written. The bytes are compared
    // exactly below, so the level asked for here must be the one the filter uses.
    Bytes whole(libdeflate_zlib_compress_bound(compressor, node.bytes.size()));
    whole.resize(libdeflate_zlib_compress(compressor, node.bytes.data(), node.bytes.size(),
                                          whole.data(), whole.size()));
    libdeflate_free_compressor(compressor);
    // Keeps the two samples apart: the noise must stay above 262144 bytes when packed, enough for
    // several chunks of a read, and the text must shrink below 75000 of its 300000 bytes.
    if (noise) ASSERT_GT(whole.size(), 4u * 64 * 1024);
    else ASSERT_LT(whole.size(), node.bytes.size() / 4);
    // zlib's header of level 1, as files written by zlib's deflate have it.
    EXPECT_EQ(bytes[16], 0x78);
    EXPECT_EQ(bytes[17], 0x01);
    EXPECT_TRUE(Bytes(bytes.begin() + 16, bytes.end()) == whole);
    Bytes inflated(node.bytes.size());
    uLongf inflatedSize = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, bytes.data() + 16,
                         static_cast<uLong>(bytes.size() - 16)),
              Z_OK);
    EXPECT_EQ(inflatedSize, node.bytes.size());
    EXPECT_TRUE(inflated == node.bytes);

    TRawNode read(9, 0x02, -1, node.bytes.size());
    EXPECT_LT(ReadWith(kind, 0x01, bytes, &read), BF_FIRST_ERROR);
    EXPECT_TRUE(read.bytes == node.bytes);
  }
}

// A compressed block of several chunks, then a plain block and a value of the parent: a read
// from memory, which inflates the block in one call, and a read of the same bytes a chunk at a
// time give the same objects, the same status and the same position; so does a block whose
// stream is damaged, which only the chunked read reports.
TEST_F(BinaryFormats, ACompressedBlockReadFromMemoryReadsAsAChunkedRead) {
  struct TTwo : TBlockObject {
    TTwo(std::size_t packed) : TBlockObject(nullptr, 5, false, 0), first(9, 0x02, -1, packed),
                               second(10, 0x00, -1, 40) {}
    const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TTwo"; }
    void DoIOObject(TBlockFilter* filter) override {
      IBlockObject* a = &first;
      IBlockObject* b = &second;
      filter->DoIONamedBO(L"First", &a, 9);
      filter->DoIONamedBO(L"Second", &b, 10);
      filter->DoIOUInt32(L"Tail", &tail);
    }
    TRawNode first;
    TRawNode second;
    std::uint32_t tail = 0;
  };
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    // The larger block goes only to the format with a 32-bit size field. For the others 60000
    // stays below the 0xFFFF that the 16-bit field of TBinaryFilter can hold.
    TTwo written(kind.name == std::string("TBinaryFilter32") ? 300000 : 60000);
    std::uint32_t seed = 99;
    for (std::uint8_t& b : written.first.bytes) {
      seed = seed * 1103515245u + 12345u;
      // With only 64 different values a byte carries about six bits, so the block compresses
      // somewhat but stays large.
      b = static_cast<std::uint8_t>((seed >> 16) & 0x3F);
    }
    for (std::uint8_t& b : written.second.bytes) b = 0x5A;
    written.tail = 0xC0FFEE;
    const Bytes bytes = WriteWith(kind, 0x01, &written);
    // The block's zlib stream starts after the 4-byte count that follows its header; a byte in
    // the middle of the stream damages it.
    Bytes damaged = bytes;
    // Only a plain block of 40 bytes and the tail follow the packed one, so the middle of the
    // bytes lies well inside the zlib stream.
    damaged[damaged.size() / 2] ^= 0x55;
    for (const Bytes* form : {static_cast<const Bytes*>(&bytes), static_cast<const Bytes*>(&damaged)}) {
      TTwo fromMemory(written.first.bytes.size());
      TTwo chunked(written.first.bytes.size());
      Platform::MemoryStream memory(*form);
      QrbTest::TPieceStream plain{Platform::MemoryStream(*form)};
      const std::int16_t memoryResult = kind.make(&memory, 0x01)->Read(L"QTT", &fromMemory);
      const std::int16_t chunkedResult = kind.make(&plain, 0x01)->Read(L"QTT", &chunked);
      // These comparisons run for the damaged form too: what either read filled in before it
      // noticed the fault, and where it left its stream, must be the same.
      EXPECT_EQ(memoryResult, chunkedResult);
      EXPECT_TRUE(fromMemory.first.bytes == chunked.first.bytes);
      EXPECT_TRUE(fromMemory.second.bytes == chunked.second.bytes);
      EXPECT_EQ(fromMemory.tail, chunked.tail);
      EXPECT_EQ(memory.Position(), plain.Position());
      if (form == &bytes) {
        EXPECT_LT(memoryResult, BF_FIRST_ERROR);
        EXPECT_TRUE(fromMemory.first.bytes == written.first.bytes);
        EXPECT_EQ(fromMemory.tail, 0xC0FFEEu);
      } else {
        EXPECT_GE(memoryResult, BF_FIRST_ERROR);
      }
    }
  }
}

TEST_F(BinaryFormats, CompressedBlockWithALyingCountIsRefused) {
  const FilterKind& kind = Kinds()[1];
  TRawNode node(9, 0x02, -1, 64);
  Bytes bytes = WriteWith(kind, 0x01, &node);
  // 12-byte header, then the uncompressed count.
  struct Case {
    std::uint32_t count;
    bool fails;
  };
  // 64 is the true count. 65 and 200000 promise more than the stream gives, 63 and 0 promise less,
  // and 0xFFFFFFF0 stands for nearly 4 GiB. All but the true one must end in a failure status.
  for (const Case& c : {Case{64, false}, Case{0xFFFFFFF0u, true}, Case{200000, true},
                        Case{65, true}, Case{63, true}, Case{0, true}}) {
    Bytes damaged = bytes;
    damaged[12] = static_cast<std::uint8_t>(c.count >> 24);
    damaged[13] = static_cast<std::uint8_t>(c.count >> 16);
    damaged[14] = static_cast<std::uint8_t>(c.count >> 8);
    damaged[15] = static_cast<std::uint8_t>(c.count);
    TRawNode read(9, 0x02, -1, 64);
    read.bytes.assign(64, 0);
    const std::int16_t result = ReadWith(kind, 0x01, damaged, &read);
    EXPECT_EQ(result >= BF_FIRST_ERROR, c.fails) << c.count;
    if (!c.fails) {
      EXPECT_EQ(read.bytes, node.bytes);
    }
  }
  // A damaged zlib stream is a status, not an exception.
  Bytes damaged = bytes;
  // The zlib stream starts at byte 16, after the 12-byte header and the count. Byte 17 is the
  // second byte of its header and byte 18 the first of the packed data.
  damaged[17] ^= 0xFF;
  damaged[18] ^= 0xFF;
  TRawNode read(9, 0x02, -1, 64);
  EXPECT_GE(ReadWith(kind, 0x01, damaged, &read), BF_FIRST_ERROR);
}

TEST_F(BinaryFormats, ShortValueOverlapsBlockEndAndKeepsOldValue) {
  const FilterKind& kind = Kinds()[0];
  TRawNode node(4, 0, -1, 2);
  Bytes bytes = WriteWith(kind, 0x01, &node);
  TRawNode read(4, 0, -1, 0);
  // The block was written as two single bytes, while the reader asks for one word of four. The
  // word does not fit into what is left, so it gets a status of its own and the variable is not
  // touched.
  read.words = {0x11223344};
  ReadWith(kind, 0x01, bytes, &read);
  EXPECT_EQ(read.lastStatus, BF_OVERLAPS_BLOCK_END);
  EXPECT_EQ(read.words[0], 0x11223344u);
}

TEST_F(BinaryFormats, ValueEndingTheBlockEndsItAndTheNextOneIsMissing) {
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    TRawNode node(4, 0, -1, 0);
    node.words = {0x01020304, 0xA1B2C3D4};
    const Bytes bytes = WriteWith(kind, 0x01, &node);
    struct Case {
      std::size_t words;
      std::int16_t last;
    };
    // The block holds two words. Reading one leaves content behind and gives BF_OK. The second
    // reaches the end exactly and gives BF_END_OF_BLOCK, yet its value is good. The third finds
    // nothing, gives BF_MISSING and keeps its 0x55555555. So a status other than BF_OK does not in
    // itself mean that the value is lost.
    for (const Case& c : {Case{1, BF_OK}, Case{2, BF_END_OF_BLOCK}, Case{3, BF_MISSING}}) {
      SCOPED_TRACE(c.words);
      TRawNode read(4, 0, -1, 0);
      read.words.assign(c.words, 0x55555555);
      ReadWith(kind, 0x01, bytes, &read);
      EXPECT_EQ(read.lastStatus, c.last);
      EXPECT_EQ(read.words[0], 0x01020304u);
      if (c.words > 1) {
        EXPECT_EQ(read.words[1], 0xA1B2C3D4u);
      }
      if (c.words > 2) {
        EXPECT_EQ(read.words[2], 0x55555555u);
      }
    }
  }
}

// Opens two blocks from one filter before closing either, then a third after both.
class TOverlapNode : public TBlockObject {
 public:
  TOverlapNode() : TBlockObject(nullptr, 1, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TOverlapNode"; }
  // BeginSubBlock puts the block's filter into the variable it is given and EndSubBlock replaces
  // it there, so the seen pointers must be noted in between. The second block is closed before the
  // first, in the reverse order of opening.
  void DoIOObject(TBlockFilter* filter) override {
    std::uint32_t id = 2, option = 0;
    filter->BeginSubBlock(first, L"First", &id, &option, true, -1, false);
    filter->BeginSubBlock(second, L"Second", &id, &option, true, -1, false);
    seenFirst = first;
    seenSecond = second;
    filter->EndSubBlock(second, 0);
    filter->EndSubBlock(first, 0);
    filter->BeginSubBlock(third, L"Third", &id, &option, true, -1, false);
    seenThird = third;
    filter->EndSubBlock(third, 0);
  }
  TBlockFilter* first = nullptr;
  TBlockFilter* second = nullptr;
  TBlockFilter* third = nullptr;
  const void* seenFirst = nullptr;
  const void* seenSecond = nullptr;
  const void* seenThird = nullptr;
};

TEST_F(BinaryFormats, BlocksOpenAtOnceFromOneFilterGetFiltersOfTheirOwn) {
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    TOverlapNode node;
    WriteWith(kind, 0x01, &node);
    // Sub-filters are normally used again at each depth. Were the first one handed out a second
    // time while its block is still open, both pointers would be equal and the second block would
    // overwrite the state of the first.
    EXPECT_NE(node.seenFirst, node.seenSecond);
    EXPECT_NE(node.seenFirst, nullptr);
    // Each end hands the caller's filter back.
    EXPECT_NE(node.first, node.seenFirst);
    EXPECT_NE(node.third, node.seenThird);
  }
}

TEST_F(BinaryFormats, LongerBlockIsSkippedAndTheNextSiblingReads) {
  const FilterKind& kind = Kinds()[0];
  TPairNode written;
  written.first.bytes.assign(7, 0x11);
  written.second.bytes = {0x21, 0x22, 0x23};
  Bytes bytes = WriteWith(kind, 0x01, &written);
  TPairNode read;
  // The reader asks for 2 of the 7 bytes in the first block. The other 5 must be passed over at
  // the block's end, or the second child would take its header from the middle of them.
  read.first.bytes.assign(2, 0);
  read.second.bytes.assign(3, 0);
  EXPECT_EQ(ReadWith(kind, 0x01, bytes, &read), BF_BLOCK_TOO_LONG);
  EXPECT_EQ(read.first.bytes, Bytes(2, 0x11));
  EXPECT_EQ(read.second.bytes, written.second.bytes);
}

// Sibling blocks are read through one sub-filter per depth: what one block leaves in it (an
// announced list end) must not reach the next.
class TListEndNode : public TBlockObject {
 public:
  TListEndNode(std::uint32_t id, bool announce, bool askChild)
      : TBlockObject(nullptr, id, false, 0),
        announce_(announce),
        askChild_(askChild),
        extra(4, 0, -1, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TListEndNode"; }
  // Notes depth and parent of the filter it is given, so that the test can compare two siblings.
  // The list end is announced before the word is read and nothing here ever meets it, so the
  // announcement is still pending when the block closes.
  void DoIOObject(TBlockFilter* filter) override {
    depth = filter->GetDepth();
    parent = filter->GetParent();
    if (announce_) filter->ExpectListEnd();
    filter->DoIOUInt32(L"W", &word);
    IBlockObject* child = &extra;
    if (askChild_) childStatus = filter->DoIONamedBO(L"&Extra", &child, 0);
  }
  bool announce_, askChild_;
  TRawNode extra;
  std::uint32_t word = 0;
  // Starts as -1, so a child that was never asked for cannot pass for a status of the filter.
  std::int16_t childStatus = -1;
  std::int32_t depth = -1;
  TBlockFilter* parent = nullptr;
};

class TListEndPair : public TBlockObject {
 public:
  TListEndPair()
      : TBlockObject(nullptr, 1, false, 0), first(2, true, false), second(3, false, true) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TListEndPair"; }
  void DoIOObject(TBlockFilter* filter) override {
    IBlockObject* a = &first;
    filter->DoIONamedBO(L"&First", &a, 2);
    IBlockObject* b = &second;
    filter->DoIONamedBO(L"&Second", &b, 3);
  }
  TListEndNode first, second;
};

TEST_F(BinaryFormats, EachSiblingBlockStartsWithAFreshSubFilter) {
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    TListEndPair written;
    written.first.word = 0x01020304;
    written.second.word = 0x0A0B0C0D;
    // Set only for writing, where asking would put the child into the file. The reader keeps it on
    // and so asks for a block that is not there.
    written.second.askChild_ = false;
    const Bytes bytes = WriteWith(kind, 0x01, &written);
    // The first child announces a list end it never meets; its sibling asks for a child block
    // that is not there without announcing one: that is a missing block, not the list's end.
    TListEndPair read;
    EXPECT_EQ(ReadWith(kind, 0x01, bytes, &read), BF_MISSING);
    EXPECT_EQ(read.first.word, 0x01020304u);
    EXPECT_EQ(read.second.word, 0x0A0B0C0Du);
    EXPECT_EQ(read.second.childStatus, BF_MISSING);
    EXPECT_EQ(read.first.depth, read.second.depth);
    // The pointers are only compared, never followed: the filters of the read are already
    // destroyed here.
    EXPECT_EQ(read.first.parent, read.second.parent);
  }
}

// A filter derived from a format that makes sub-filters of its own class and counts their block
// headers and footers: a derived class's block operations are called for every block.
class TCountingFilter : public TBinaryFilter32 {
 public:
  TCountingFilter(Platform::Stream* stream, std::uint32_t flags, int* headers, int* footers)
      : TBinaryFilter32(stream, flags, nullptr), headers_(headers), footers_(footers) {}
  // A sub-filter takes over its parent's pointers, so blocks at every depth add to the same two
  // numbers, which belong to the test and must outlive the run.
  TCountingFilter(TCountingFilter* parent)
      : TBinaryFilter32(parent), headers_(parent->headers_), footers_(parent->footers_) {}
  void DoBlockHeader(const wchar_t* name, std::uint32_t* id, std::uint32_t* option, bool idGiven,
                     std::int32_t sizeHint, bool extendedSize) override {
    ++*headers_;
    TBinaryFilter32::DoBlockHeader(name, id, option, idGiven, sizeHint, extendedSize);
  }
  void DoBlockFooter(std::uint32_t option) override {
    ++*footers_;
    TBinaryFilter32::DoBlockFooter(option);
  }

 protected:
  // Without this override the blocks below the root would run on sub-filters of the base class,
  // whose headers and footers would not be counted.
  TBinaryFilter* MakeSubFilter() override { return new TCountingFilter(this); }
  // This sub-filter was made with new and not taken from the pool, so giving it back means
  // releasing it.
  void ReturnFilter() override { Release(); }

 private:
  int* headers_;
  int* footers_;
};

TEST_F(BinaryFormats, ADerivedFilterSeesEveryBlockOperation) {
  TBinaryTestTree written;
  written.Fill(3);
  Platform::MemoryStream stream;
  int headers = 0, footers = 0;
  EXPECT_EQ(TCountingFilter(&stream, 0x42, &headers, &footers).Write(L"QTT", &written), 0);
  // Every block of the tree: the root, the vectors, the nodes, the packed child and the values
  // groups of the objects that have one.
  EXPECT_EQ(headers, 11);
  EXPECT_EQ(footers, 11);
  // Counting starts anew, so the read must come to the same 11 blocks by itself.
  headers = footers = 0;
  stream.SetPosition(0);
  TBinaryTestTree read;
  EXPECT_EQ(TCountingFilter(&stream, 0x42, &headers, &footers).Read(L"QTT", &read), 0);
  EXPECT_EQ(read.Diff(written), L"");
  EXPECT_EQ(headers, 11);
  EXPECT_EQ(footers, 11);
}

// Notes whether its filter reads UTF-16 texts, and may switch that on for its own block.
class TFlagsNode : public TBlockObject {
 public:
  TFlagsNode(std::uint32_t id, bool switchOn)
      : TBlockObject(nullptr, id, false, 0), switchOn_(switchOn) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFlagsNode"; }
  void DoIOObject(TBlockFilter* filter) override {
    // Noted before the switch below, so it tells what the node was handed and not what it set
    // itself.
    utf16 = (filter->GetFlags() & BF_MODE_UTF16) != 0;
    if (switchOn_) filter->SetUTF16Text(true);
    filter->DoIOUInt8(L"B", &value);
  }
  bool switchOn_;
  bool utf16 = false;
  std::uint8_t value = 5;
};

// Four children; the parent switches UTF-16 texts on before the third and off before the fourth.
class TFlagsParent : public TBlockObject {
 public:
  TFlagsParent()
      : TBlockObject(nullptr, 1, false, 0),
        children{{{2, true}, {3, false}, {4, false}, {5, false}}} {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFlagsParent"; }
  void DoIOObject(TBlockFilter* filter) override {
    for (std::uint32_t i = 0; i < children.size(); ++i) {
      // The switch acts on the parent's filter, so it reaches the blocks begun after it: the third
      // child sees UTF-16 texts, and the fourth sees them off again. The IDs run from 2 to 5 to
      // match the array above.
      if (i == 2) filter->SetUTF16Text(true);
      if (i == 3) filter->SetUTF16Text(false);
      IBlockObject* child = &children[i];
      filter->DoIONamedBO(L"&Child", &child, i + 2);
    }
  }
  std::array<TFlagsNode, 4> children;
};

TEST_F(BinaryFormats, EachSiblingBlockTakesTheParentsFlagsAsTheyAreThen) {
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    TFlagsParent written;
    const Bytes bytes = WriteWith(kind, 0x01, &written);
    TFlagsParent read;
    EXPECT_EQ(ReadWith(kind, 0x01, bytes, &read), 0);
    for (TFlagsParent* tree : {&written, &read}) {
      // The first child's own switch ends with its block.
      EXPECT_FALSE(tree->children[0].utf16);
      EXPECT_FALSE(tree->children[1].utf16);
      EXPECT_TRUE(tree->children[2].utf16);
      EXPECT_FALSE(tree->children[3].utf16);
    }
  }
}

// Reads its child through GetExtraCount: the block comes without an object to take it.
class TExtraParent : public TBlockObject {
 public:
  explicit TExtraParent(std::uint32_t childID)
      : TBlockObject(nullptr, 1, false, 0), extra(childID, 0, -1, 2) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TExtraParent"; }
  // Returns the object that shall take a block for which the reading parent had none, and notes
  // the ID asked for. The node stays a member of this parent.
  IBlockObject* GetExtraCount(std::uint32_t id) override {
    asked = id;
    return &extra;
  }
  void DoIOObject(TBlockFilter* filter) override {
    // A write passes the child as usual. A read passes null, so the filter must turn to
    // GetExtraCount and then put the object it got into the variable.
    IBlockObject* child = filter->GetDirection() == BF_DIR_WRITE ? &extra : nullptr;
    filter->DoIONamedBO(L"&Extra", &child, 9);
    found = child;
  }
  TRawNode extra;
  std::uint32_t asked = 0;
  IBlockObject* found = nullptr;
};

TEST_F(BinaryFormats, AnObjectFoundForABlockTakesItsIDUnlessItKeepsItsOwn) {
  for (const FilterKind& kind : Kinds()) {
    for (bool keep : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (keep ? " keeps its ID" : " takes the ID"));
      TExtraParent written(9);
      written.extra.bytes = {1, 2};
      const Bytes bytes = WriteWith(kind, 0x01, &written);
      // The reading child starts with ID 0, so a 9 afterwards must come from the block. With
      // BO_OPT_KEEP_ID_ON_READ the content is still read, but the 0 stays.
      TExtraParent read(0);
      if (keep) read.extra.SetOptions(read.extra.GetOptions() | BO_OPT_KEEP_ID_ON_READ);
      EXPECT_EQ(ReadWith(kind, 0x01, bytes, &read), 0);
      EXPECT_EQ(read.asked, 9u);
      EXPECT_EQ(read.found, &read.extra);
      EXPECT_EQ(read.extra.bytes, (Bytes{1, 2}));
      EXPECT_EQ(read.extra.GetID(), keep ? 0u : 9u);
    }
  }
}

// A compressed chain and a plain one after it: the plain chain's deepest block lies at the depth
// where the compressed chain's block was read from its own stream.
class TTwoChains : public TBlockObject {
 public:
  TTwoChains() : TBlockObject(nullptr, 1, false, 0), packed(2), plain(3) {
    packed.SetBlockOption(0x02);
    // The numbers run on from one chain to the other: 10 and 11 in the packed one, then 12, 13 and
    // 14 in the plain one. A block read from the wrong stream therefore shows as a wrong number.
    std::uint8_t value = 10;
    for (TNestNode* node : {&packed, &plain})
      for (TNestNode* n = node; n; n = n->child.get()) n->value = value++;
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TTwoChains"; }
  void DoIOObject(TBlockFilter* filter) override {
    IBlockObject* a = &packed;
    filter->DoIONamedBO(L"&Packed", &a, 1);
    IBlockObject* b = &plain;
    filter->DoIONamedBO(L"&Plain", &b, 1);
  }
  // The values of the nodes that other holds as well (a read grows each chain one node deeper).
  std::vector<std::uint8_t> ValuesAlong(TTwoChains& other) {
    std::vector<std::uint8_t> values;
    for (auto [node, along] : {std::pair{&packed, &other.packed}, std::pair{&plain, &other.plain}})
      for (; node && along; node = node->child.get(), along = along->child.get())
        values.push_back(node->value);
    return values;
  }
  TNestNode packed, plain;
};

TEST_F(BinaryFormats, ABlockAfterACompressedSiblingReadsFromTheOuterStream) {
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    TTwoChains written;
    const Bytes bytes = WriteWith(kind, 0x01, &written);
    TTwoChains read;
    // The constructor gave these nodes the very numbers the test expects. Set to 0 first, they can
    // only get them back from the file.
    for (TNestNode* node : {&read.packed, &read.plain})
      for (TNestNode* n = node; n; n = n->child.get()) n->value = 0;
    EXPECT_EQ(ReadWith(kind, 0x01, bytes, &read), 0);
    EXPECT_EQ(read.ValuesAlong(written), (std::vector<std::uint8_t>{10, 11, 12, 13, 14}));
  }
}

// Throws while it is read, two blocks deep.
class TThrowingNode : public TBlockObject {
 public:
  TThrowingNode() : TBlockObject(nullptr, 1, false, 0), child(2, 0, -1, 1) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TThrowingNode"; }
  void DoIOObject(TBlockFilter* filter) override {
    IBlockObject* c = &child;
    // The child is streamed before the throw, so a sub-filter one level further down has already
    // been used when the exception starts its way out.
    filter->DoIONamedBO(L"&Child", &c, 2);
    if (filter->GetDirection() != BF_DIR_WRITE && throwOnRead) throw std::runtime_error("damaged");
  }
  TRawNode child;
  bool throwOnRead = false;
};

TEST_F(BinaryFormats, AnExceptionLeavingTheRunGivesEverySubFilterBack) {
  // The pools are singletons and outlive the filters of a run, so a place still marked after the
  // exception would be lost to later runs. After unwinding, both masks must be 0, and a fresh
  // object must read the same bytes without a fault.
  auto* pool32 = CSingletonT<TBlockFilterCache<TBinaryFilter32, MAX_BF_CACHE_SIZE>>::Instance();
  auto* poolBig = CSingletonT<TBlockFilterCache<TBigBinaryFilter, MAX_BF_CACHE_SIZE>>::Instance();
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    TThrowingNode written;
    const Bytes bytes = WriteWith(kind, 0x42, &written);
    TThrowingNode read;
    read.throwOnRead = true;
    EXPECT_THROW(ReadWith(kind, 0x42, bytes, &read), std::runtime_error);
    EXPECT_EQ(pool32->UseMask(), 0u);
    EXPECT_EQ(poolBig->UseMask(), 0u);
    TThrowingNode again;
    EXPECT_EQ(ReadWith(kind, 0x42, bytes, &again), 0);
  }
}

// Opens its block, and throws inside it while it is read; notes the filter it finds itself
// streamed under while the block is open.
class TThrowingInBlockNode : public TBlockObject {
 public:
  TThrowingInBlockNode() : TBlockObject(nullptr, 1, false, 0), child(2, 0, -1, 1) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TThrowingInBlockNode"; }
  void DoIOObject(TBlockFilter* filter) override {
    // Kept before BeginIO, which can put the filter of the opened block into the variable. The
    // object must go on naming the outer filter, the one it was called with.
    TBlockFilter* outer = filter;
    BeginIO(filter, L"Values", 1, 0, -1, false);
    seenUnder = GetCurrentFilter() == outer;
    IBlockObject* c = &child;
    filter->DoIONamedBO(L"&Child", &c, 2);
    // Thrown between BeginIO and EndIO, so EndIO never runs. The object's note of its filter must
    // be cleared in another way, or it would point to a destroyed filter after the run.
    if (filter->GetDirection() != BF_DIR_WRITE && throwOnRead) throw std::runtime_error("damaged");
    EndIO(filter);
  }
  TRawNode child;
  bool throwOnRead = false;
  bool seenUnder = false;
};

// An object knows the filter it is streamed under only while its block is open: not after its
// block ended, and not after an exception left the block open and the run.
TEST_F(BinaryFormats, AnObjectKnowsItsFilterOnlyWhileItsBlockIsOpen) {
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    TThrowingInBlockNode written;
    const Bytes bytes = WriteWith(kind, 0x42, &written);
    EXPECT_TRUE(written.seenUnder);
    EXPECT_EQ(written.GetCurrentFilter(), nullptr);
    TThrowingInBlockNode read;
    read.throwOnRead = true;
    EXPECT_THROW(ReadWith(kind, 0x42, bytes, &read), std::runtime_error);
    EXPECT_EQ(read.GetCurrentFilter(), nullptr);
    EXPECT_EQ(read.child.GetCurrentFilter(), nullptr);
    // The object that was left in the middle of its block is used again, so the failed run must
    // not have left anything in it that hinders the next.
    read.throwOnRead = false;
    read.seenUnder = false;
    EXPECT_EQ(ReadWith(kind, 0x42, bytes, &read), 0);
    EXPECT_TRUE(read.seenUnder);
    EXPECT_EQ(read.GetCurrentFilter(), nullptr);
  }
}

TEST_F(BinaryFormats, EmptyBlockClearsTheObjectWithoutRunningIt) {
  const FilterKind& kind = Kinds()[0];
  TRawNode written(4, 0, -1, 0);
  Bytes bytes = WriteWith(kind, 0x01, &written);
  EXPECT_EQ(bytes, (Bytes{0x04, 0x00, 0x00, 0x00}));
  TRawNode read(4, 0, -1, 0);
  // If DoIOObject ran, it would ask the empty block for this word and lastStatus would no longer
  // be 0.
  read.words = {0x55};
  EXPECT_EQ(ReadWith(kind, 0x01, bytes, &read), 0);
  EXPECT_EQ(read.lastStatus, 0);  // DoIOObject never ran
  EXPECT_EQ(read.words[0], 0x55u);
}

TEST_F(BinaryFormats, BytesBetweenRootAndTrailerAreIgnored) {
  const FilterKind& kind = Kinds()[0];
  TBinaryTestTree written;
  written.Fill(1);
  Bytes bytes = WriteWith(kind, 0x40, &written);
  bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
  // Renew the trailer over the padded bytes.
  const uLong crc = crc32(0, bytes.data(), static_cast<uInt>(bytes.size()));
  for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  TBinaryTestTree read;
  // The root's own size says where its block ends, so the five extra bytes count for the CRC
  // alone. They do not even cause a warning.
  EXPECT_EQ(ReadWith(kind, 0x42, bytes, &read), 0);
  EXPECT_EQ(read.Diff(written), L"");
}

TEST_F(BinaryFormats, EmptyOrHeaderOnlyStreamIsAFailure) {
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    TBinaryTestTree read;
    EXPECT_GE(ReadWith(kind, 0x01, Bytes{}, &read), BF_FIRST_ERROR);
    TBinaryTestTree written;
    Bytes bytes = WriteWith(kind, 0x40, &written);
    bytes.resize(20);
    EXPECT_GE(ReadWith(kind, 0x40, bytes, &read), BF_FIRST_ERROR);
  }
}

TEST_F(BinaryFormats, NestingPastTheDepthLimitIsADamagedFile) {
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    // The limit holds for reading only: the chain that is 40 too deep must still be written
    // without a failure. At exactly BF_MAX_DEPTH the read succeeds, although its last node offers
    // one child more, for which the file has no block.
    for (const int depth : {BF_MAX_DEPTH, BF_MAX_DEPTH + 40}) {
      TNestNode written(depth);
      std::int16_t writeResult = -1;
      const Bytes bytes = WriteWith(kind, 0x01, &written, &writeResult);
      ASSERT_LT(writeResult, BF_FIRST_ERROR);
      TNestNode read(1);
      const std::int16_t result = ReadWith(kind, 0x01, bytes, &read);
      EXPECT_EQ(result >= BF_FIRST_ERROR, depth > BF_MAX_DEPTH) << depth;
    }
  }
}

TEST_F(BinaryFormats, AHeaderlessBitFromTheFileNeverMakesTheNextSaveUnreadable) {
  const FilterKind& kind = Kinds()[0];
  TPairNode written;
  written.first.bytes = {0x11, 0x12};
  written.second.bytes = {0x21, 0x22, 0x23};
  Bytes bytes = WriteWith(kind, 0x01, &written);
  // Root header (4 bytes), then the first child's ID and option.
  ASSERT_EQ(bytes[4], 0x02);
  // Byte 5 is the option of the first child, after the root's four bytes and the child's ID. A
  // read takes the option into the object, from where it could get into the next save. So the
  // damaged tree is read, saved and read again, and both children must come through.
  bytes[5] |= 0x01;
  TPairNode read;
  read.first.bytes.assign(2, 0);
  read.second.bytes.assign(3, 0);
  ASSERT_LT(ReadWith(kind, 0x01, bytes, &read), BF_FIRST_ERROR);
  std::int16_t saved = -1;
  const Bytes again = WriteWith(kind, 0x01, &read, &saved);
  ASSERT_LT(saved, BF_FIRST_ERROR);
  TPairNode back;
  back.first.bytes.assign(2, 0);
  back.second.bytes.assign(3, 0);
  EXPECT_LT(ReadWith(kind, 0x01, again, &back), BF_FIRST_ERROR);
  EXPECT_EQ(back.first.bytes, written.first.bytes);
  EXPECT_EQ(back.second.bytes, written.second.bytes);
}

// ---- the run's messages -------------------------------------------------------------------

TEST_F(BinaryFormats, ACleanRunMakesNoMessageObjectUntilTheListIsLookedAt) {
  for (const FilterKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    TPairNode written;
    Platform::MemoryStream stream;
    auto filter = kind.make(&stream, 0x42);
    // A difference of the count of living objects is used, because the tree and the framework have
    // objects of their own.
    const unsigned before = IBlockObject::GetInstancesCount();
    ASSERT_EQ(filter->Write(L"QTT", &written), 0);
    EXPECT_EQ(IBlockObject::GetInstancesCount(), before);
    // Looked at, the list holds the one "Ok" of a clean run, as it always did.
    ASSERT_EQ(filter->GetMessages()->Size(), 1u);
    TBlockMsg* ok = (*filter->GetMessages())[0];
    EXPECT_EQ(ok->IOState, 0);
    EXPECT_EQ(ok->Text.GetText(), L"Ok");
    EXPECT_EQ(filter->GetWorstMessage(), ok);
    // Looking at the messages made two objects in all; asking again for the list and for the worst
    // message added none.
    EXPECT_EQ(IBlockObject::GetInstancesCount(), before + 2);
  }
}

TEST(BinaryFormatsWithoutFramework, MessagesAreObjectsThatRaiseNoAssertion) {
  // A plain TEST, because the fixture's scope would set up the framework. The assertion makes sure
  // that no earlier test left it initialised, as the rest would then prove nothing.
  ASSERT_FALSE(IsQRBDataInitialized());
  TPairNode written;
  written.first.bytes = {1, 2};
  Bytes bytes = WriteWith(Kinds()[1], 0x42, &written);
  // Cutting off three bytes breaks the trailer, so the read must fail and has a message to make.
  bytes.resize(bytes.size() - 3);
  TPairNode read;
  read.first.bytes.assign(2, 0);
  QrbTest::LogCapture log;
  Platform::MemoryStream stream(bytes);
  TBinaryFilter32 filter(&stream, 0x42, nullptr);
  EXPECT_GE(filter.Read(L"QTT", &read), BF_FIRST_ERROR);
  log.Stop();
  // The text after the check is built only if the check fails. Then at least one text was caught,
  // so front() is not called on an empty list.
  EXPECT_FALSE(log.Contains(L"BO-Assert")) << log.Texts().front();
  BlockMsgList* list = filter.GetMessages();
  ASSERT_GT(list->Size(), 0u);
  // The result of the run and the status of its worst message must agree.
  EXPECT_EQ(filter.GetWorstMessage()->IOState, filter.GetResult());
  std::wstring text;
  filter.GetMessagesText(text);
  EXPECT_NE(text.find(L"1 - "), std::wstring::npos);
}

}  // namespace
