/*
 * Checks the conversions between byte arrays or texts held in a Variant and the structs and
 * buffers of the client. The Variant2 functions read a value and leave it empty, even when they
 * refuse it, whereas CopyBSTRResult leaves it in place for ClearBSTRResult. Sizes found in the
 * input are tested against the bytes that came and the room in the target.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Platform/Variant.h"
#include "QRBCSLib/CSDataConversions.h"

using namespace Qrbcslib_ns;
using Platform::Variant;

namespace {

// Makes n bytes that count up from first and wrap from 255 to 0, so a byte copied from the wrong
// place is noticed.
std::vector<std::uint8_t> Counting(std::size_t n, std::uint8_t first = 1) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
  return bytes;
}

// Builds a list as the conversion expects it: the record size in two bytes, high byte first, two
// filler bytes, then the records. The first record counts from 0x10 and the second from 0x20, so
// they differ at equal offsets.
std::vector<std::uint8_t> ServerList(std::uint16_t recordSize, std::size_t records) {
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(recordSize >> 8),
                                     static_cast<std::uint8_t>(recordSize), 0xEE, 0xEE};
  for (std::size_t r = 0; r < records; ++r) {
    std::vector<std::uint8_t> record = Counting(recordSize, static_cast<std::uint8_t>(0x10 * (r + 1)));
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

}  // namespace

TEST(ServerConversions, UDPListsSplitIntoRecordsOfTheGivenSize) {
  // copied is the smaller of the record size and 177: a record of 200 bytes loses its last 23. The
  // list with a part record has 20 + 7 bytes behind its head, and the 7 give no message.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool ok;
    std::size_t count;
    std::size_t copied;
  } cases[] = {
      {"three 20-byte records", ServerList(20, 3), true, 3, 20},
      {"records larger than the record", ServerList(200, 2), true, 2, 177},
      {"a record size of 0", ServerList(0, 0), false, 0, 0},
      {"under 4 bytes", {0, 20, 0}, false, 0, 0},
      {"a part record at the end", [] { auto b = ServerList(20, 1); b.resize(b.size() + 7); return b; }(),
       true, 1, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Variant value = Variant::FromBytes(c.bytes);
    // Five messages are there beforehand; the result must replace them, and a refused input must
    // leave none.
    std::vector<TUDPMsg> messages(5);
    EXPECT_EQ(Variant2UDPMsgVector(value, messages), c.ok);
    EXPECT_TRUE(value.IsEmpty());
    ASSERT_EQ(messages.size(), c.count);
    // Records lie recordSize apart in the source even where fewer bytes are copied, so the second
    // 200-byte record starts at 4 + 200.
    const std::size_t recordSize = c.ok ? (c.bytes[0] << 8 | c.bytes[1]) : 0;
    for (std::size_t r = 0; r < c.count; ++r) {
      // Compares raw bytes so that the part of the struct a short record does not reach is checked
      // to be zero.
      const auto* raw = reinterpret_cast<const std::uint8_t*>(&messages[r]);
      for (std::size_t i = 0; i < sizeof(TUDPMsg); ++i) {
        const std::uint8_t expected = i < c.copied ? c.bytes[4 + recordSize * r + i] : 0;
        ASSERT_EQ(raw[i], expected) << r << ":" << i;
      }
    }
  }
  Variant text = Variant::FromText(L"no array");
  std::vector<TUDPMsg> messages(2);
  EXPECT_FALSE(Variant2UDPMsgVector(text, messages));
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(text.IsEmpty());
}

TEST(ServerConversions, UDPRecordsTravelAs176Bytes) {
  TUDPMsg message{};
  std::memset(&message, 0xAB, sizeof message);
  message.Marker = 0xFFFFFFFF;
  // DataLen does not shorten what travels: 176 bytes go out although it says 12.
  message.DataLen = 12;
  Variant value;
  ASSERT_TRUE(UDPMsg2Variant(message, value));
  ASSERT_NE(value.Bytes(), nullptr);
  EXPECT_EQ(value.Bytes()->size(), 176u);
  TUDPMsg back{};
  // The 0x55 fill shows that the conversion itself clears Tail, which lies behind the 176 bytes.
  std::memset(&back, 0x55, sizeof back);
  ASSERT_TRUE(Variant2UDPMsg(value, back));
  EXPECT_TRUE(value.IsEmpty());
  EXPECT_EQ(std::memcmp(&back, &message, 176), 0);
  EXPECT_EQ(back.Tail, 0);
  EXPECT_EQ(offsetof(TUDPMsg, DataLen), 172u);
  Variant empty;
  EXPECT_FALSE(Variant2UDPMsg(empty, back));
}

TEST(ServerConversions, CANBlocksTravelWithAtLeastEightDataBytes) {
  // The size is 6 bytes of head plus the larger of Len and 8: Len 2 gives 14, Len 20 gives 26.
  const struct {
    std::uint8_t len;
    std::size_t size;
  } cases[] = {{0, 14}, {2, 14}, {8, 14}, {20, 26}, {255, 261}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.len);
    QRBCANBlock block{};
    block.Len = c.len;
    block.H = 9;
    block.ID = 0x9A000004;
    // Fills the data beyond Len too, since for a short block the comparison below covers eight
    // bytes.
    for (int i = 0; i < 256; ++i) block.Data[i] = static_cast<std::uint8_t>(i);
    Variant value;
    ASSERT_TRUE(CANBlock2Variant(block, value));
    ASSERT_EQ(value.Bytes()->size(), c.size);
    QRBCANBlock back{};
    ASSERT_TRUE(Variant2CANBlock(value, back));
    EXPECT_EQ(back.Len, c.len);
    EXPECT_EQ(back.H, 9);
    EXPECT_EQ(std::uint32_t{back.ID}, 0x9A000004u);
    EXPECT_EQ(std::memcmp(back.Data, block.Data, c.size - 6), 0);
  }
}

TEST(ServerConversions, CANBlockInputIsBoundedByTheBlockAndItsData) {
  QRBCANBlock block{};
  std::vector<std::uint8_t> large = Counting(300, 0);
  // The first byte of the array is the block's Len.
  large[0] = 250;
  Variant value = Variant::FromBytes(large);
  ASSERT_TRUE(Variant2CANBlock(value, block));
  EXPECT_TRUE(value.IsEmpty());
  EXPECT_EQ(block.Len, 250);
  // Data[255] comes from byte 6 + 255 = 261, which Counting wrapped to 5. The data is filled to
  // its end even though Len is 250, and the rest of the 300 bytes is dropped.
  EXPECT_EQ(block.Data[255], static_cast<std::uint8_t>(261));
  // A length beyond the bytes that came is cut to them.
  Variant shortBlock = Variant::FromBytes({40, 0, 1, 0, 0, 0, 'a', 'b'});
  // Len claims 40, but 8 bytes less the head of 6 leave 2.
  ASSERT_TRUE(Variant2CANBlock(shortBlock, block));
  EXPECT_EQ(block.Len, 2);
  Variant text = Variant::FromText(L"x");
  EXPECT_FALSE(Variant2CANBlock(text, block));
  EXPECT_TRUE(text.IsEmpty());
}

TEST(ServerConversions, TextResultsCopyIntoBoundedBuffers) {
  Variant value = Variant::FromText(L"QRBCS 9.1");
  std::uint32_t size = 0;
  // Without a buffer the call just tells the length, 9 characters without the terminating zero.
  ASSERT_TRUE(CopyBSTRResult(nullptr, &size, value));
  EXPECT_EQ(size, 9u);
  wchar_t buffer[16];
  // Here the size counts the terminating zero: 4 leaves room for "QRB", 1 for an empty text, and 0
  // fails without touching the buffer.
  const struct {
    std::uint32_t size;
    bool ok;
    const wchar_t* text;
  } cases[] = {{0, false, L"untouched"}, {1, true, L""}, {4, true, L"QRB"}, {16, true, L"QRBCS 9.1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::wcscpy(buffer, L"untouched");
    // The size is passed by pointer, so a copy goes in and the table stays constant.
    std::uint32_t n = c.size;
    EXPECT_EQ(CopyBSTRResult(buffer, &n, value), c.ok);
    EXPECT_STREQ(buffer, c.text);
  }
  EXPECT_EQ(*value.Text(), L"QRBCS 9.1");
  Variant bytes = Variant::FromBytes({1});
  EXPECT_FALSE(CopyBSTRResult(nullptr, &size, bytes));
  EXPECT_FALSE(ClearBSTRResult(bytes));
  EXPECT_TRUE(ClearBSTRResult(value));
  EXPECT_TRUE(value.IsEmpty());
}

TEST(ServerConversions, ByteOrderAndFourCharacterCodes) {
  EXPECT_EQ(SwapUInt16(0x1234), 0x3412);
  EXPECT_EQ(SwapUInt32(0x11223344u), 0x44332211u);
  EXPECT_EQ(SwapUInt64(0x0102030405060708ull), 0x0807060504030201ull);
  EXPECT_EQ(FourCCToText(0x41424300), L"ABC");
  // Spaces at both ends are trimmed, and in the next case a zero byte between characters becomes a
  // space while the last one is dropped.
  EXPECT_EQ(FourCCToText(0x20414220), L"AB");
  EXPECT_EQ(FourCCToText(0x41004200), L"A B");
  EXPECT_EQ(FourCCToText(0), L"");
}
