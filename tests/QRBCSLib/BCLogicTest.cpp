/*
 * Checks a bitmap of logic states that arrives as a payload: four bytes of PID, one of DID, then
 * the state bytes. FromPayload decodes it, GetLogicState looks up one bit by device and address,
 * and GetText shows the bytes in hex. The base given to the constructor decides which address the
 * first bit stands for.
 */
#include <gtest/gtest.h>

#include "CSTestSupport.h"
#include "QRBCSLib/BCLogic.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;

namespace {

// Puts the device into the top byte and the address into the low 16 bits: device 3, address 4 is
// 0x03000004. The cast comes before the shift so that a device from 128 up does not overflow a
// signed int.
std::uint32_t LogicID(std::uint8_t device, std::uint16_t address) {
  return static_cast<std::uint32_t>(device) << 24 | address;
}

}  // namespace

TEST(BCLogic, StatesMapToAddressesFromTheBase) {
  QrbTest::TFrameworkScope scope;
  // 0x82 has bits 1 and 7 set. With base 0 the second byte starts at address 4 + 8 = 12, so these
  // are 13 and 19; with base 2000, bit 7 is 2015.
  const std::vector<std::uint8_t> payload = CsTest::Payload().U32(1).U8(3).Raw({0x01, 0x82}).Bytes();
  TBCLogic base0(nullptr, 0);
  ASSERT_TRUE(base0.FromPayload(payload.data(), payload.size()));
  TBCLogic base2000(nullptr, 2000);
  ASSERT_TRUE(base2000.FromPayload(payload.data(), payload.size()));
  const struct {
    TBCLogic* logic;
    std::uint32_t id;
    bool found;
    bool state;
  } cases[] = {
      {&base0, LogicID(3, 4), true, true},       // address 4 is bit 0 of byte 0
      {&base0, LogicID(3, 5), true, false},
      {&base0, LogicID(3, 3), false, false},     // below the first address
      {&base0, LogicID(3, 13), true, true},      // bit 1 of byte 1
      {&base0, LogicID(3, 19), true, true},      // bit 7 of byte 1
      {&base0, LogicID(3, 20), false, false},    // past the bitmap
      {&base0, LogicID(4, 4), false, false},     // another device
      {&base2000, LogicID(3, 2000), true, true},
      {&base2000, LogicID(3, 1999), false, false},
      {&base2000, LogicID(3, 2015), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Starts as the opposite of the expected state, so a lookup that reports success without
    // writing the state fails.
    bool state = !c.state;
    EXPECT_EQ(c.logic->GetLogicState(c.id, state), c.found);
    if (c.found) {
      EXPECT_EQ(state, c.state);
    }
  }
  // The argument limits the state bytes shown: -1 shows them all, 0 just the head.
  EXPECT_EQ(base0.GetText(-1), L"LX0 01 82");
  EXPECT_EQ(base2000.GetText(1), L"LX1 01");
  EXPECT_EQ(base2000.GetText(0), L"LX1");
}

TEST(BCLogic, PayloadsUnderFiveBytesAndOverlongOnesAreBounded) {
  QrbTest::TFrameworkScope scope;
  TBCLogic logic(nullptr, 0);
  // One byte short of PID and DID together.
  const std::uint8_t four[] = {1, 2, 3, 4};
  EXPECT_FALSE(logic.FromPayload(four, sizeof four));
  EXPECT_FALSE(logic.FromPayload(nullptr, 0));
  // Of the 400 state bytes 255 are kept, the most an eight-bit length can tell.
  const std::vector<std::uint8_t> big = CsTest::Payload().U32(1).U8(3).Raw(std::vector<std::uint8_t>(400, 0xAA)).Bytes();
  ASSERT_TRUE(logic.FromPayload(big.data(), big.size()));
  EXPECT_EQ(logic.Len, 255);
  EXPECT_EQ(logic.States().Size(), 255u);
}

TEST(BCLogic, RoundTripsThroughTheBinaryFormats) {
  QrbTest::TFrameworkScope scope;
  const std::vector<std::uint8_t> payload =
      CsTest::Payload().U32(0xABCD0001).U8(5).Raw({0x10, 0x20, 0x30}).Bytes();
  TBCLogic logic(nullptr, 2000);
  ASSERT_TRUE(logic.FromPayload(payload.data(), payload.size()));
  for (QrbTest::BlockFormat format : CsTest::kBinaryFormats) {
    TBCLogic copy(nullptr, 2000);
    EXPECT_LT(CsTest::ReadBlock(format, CsTest::WriteBlock(format, &logic), &copy),
              Bo_ns::BF_FIRST_ERROR);
    EXPECT_EQ(copy.PID, 0xABCD0001u);
    EXPECT_EQ(copy.DID, 5);
    EXPECT_EQ(copy.Len, 3);
    EXPECT_EQ(copy.GetText(-1), L"LX1 10 20 30");
    EXPECT_TRUE(copy.IsEqualTo(&logic));
  }
}
