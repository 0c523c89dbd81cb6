/*
 * Checks a routing record and its list of crosspoints, first through the binary block formats and
 * then from raw payloads cut at different lengths. In both ways CPCount and the size of the list
 * must agree.
 */
#include <gtest/gtest.h>

#include "CSTestSupport.h"
#include "QRBCSLib/BCRouting.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;

TEST(BCRouting, RoundTripsThroughTheBinaryFormatsWithAnyNumberOfCrosspoints) {
  QrbTest::TFrameworkScope scope;
  for (std::uint8_t count : {0, 3}) {
    TBCRouting routing(nullptr);
    routing.PID = 0x51524239;
    routing.DID = 4;
    // Outputs and inputs start at different values, so a swapped pair would show.
    for (std::uint32_t i = 0; i < count; ++i) routing.AddCrosspoint(0x1000 + i, 0x2000 + i);
    for (QrbTest::BlockFormat format : CsTest::kBinaryFormats) {
      SCOPED_TRACE(count);
      TBCRouting copy(nullptr);
      // A record read twice still holds the crosspoints once.
      const std::vector<std::uint8_t> bytes = CsTest::WriteBlock(format, &routing);
      EXPECT_LT(CsTest::ReadBlock(format, bytes, &copy), Bo_ns::BF_FIRST_ERROR);
      EXPECT_LT(CsTest::ReadBlock(format, bytes, &copy), Bo_ns::BF_FIRST_ERROR);
      EXPECT_EQ(copy.PID, routing.PID);
      EXPECT_EQ(copy.DID, 4);
      EXPECT_EQ(copy.CPCount, count);
      // Stops here on a wrong size, because the loop below indexes the list.
      ASSERT_EQ(copy.Crosspoints().Size(), count);
      for (std::uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(copy.Crosspoints()[i]->OutputAddr, 0x1000 + i);
        EXPECT_EQ(copy.Crosspoints()[i]->InputAddr, 0x2000 + i);
      }
      EXPECT_TRUE(copy.IsEqualTo(&routing));
    }
  }
}

TEST(BCRouting, APayloadGivesOnlyTheCrosspointsItHolds) {
  QrbTest::TFrameworkScope scope;
  // The head takes 6 bytes and a crosspoint 8, so the count changes at 14 and 22; 13 and 21 end
  // one byte before a crosspoint is whole.
  const struct {
    std::size_t length;
    bool decoded;
    std::uint8_t count;
  } cases[] = {{5, false, 0}, {6, true, 0}, {13, true, 0}, {14, true, 1}, {21, true, 1}, {22, true, 2}};
  // The head's last byte is 2 and two pairs follow, 22 bytes in all. A shorter length must lower
  // the count in spite of that byte.
  const std::vector<std::uint8_t> payload =
      CsTest::Payload().U32(7).U8(1).U8(2).U32(10).U32(11).U32(20).U32(21).Bytes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    TBCRouting routing(nullptr);
    EXPECT_EQ(routing.FromPayload(payload.data(), c.length), c.decoded);
    EXPECT_EQ(routing.CPCount, c.count);
    EXPECT_EQ(routing.Crosspoints().Size(), c.count);
  }
}
