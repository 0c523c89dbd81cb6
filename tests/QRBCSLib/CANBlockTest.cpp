/*
 * Checks the one-line text of a CAN block, the group part of its identifier and the place of its
 * data within the struct.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "QRBCSLib/CANBlock.h"

using namespace Qrbcslib_ns;

namespace {

// Zeroes the whole block first, so bytes behind the data are defined. The data must fit into Data,
// and Len holds at most 255.
QRBCANBlock Block(std::uint32_t id, std::uint8_t h, std::vector<std::uint8_t> data) {
  QRBCANBlock block;
  std::memset(&block, 0, sizeof block);
  block.ID = id;
  block.H = h;
  block.Len = static_cast<std::uint8_t>(data.size());
  std::copy(data.begin(), data.end(), block.Data);
  return block;
}

}  // namespace

TEST(CANBlock, TextShowsHeaderColumnsAndCharacters) {
  // The length is right-aligned in four places, and the hex columns fill 24, three for a byte, so
  // the brace starts at the same place whenever H is absent.
  const struct {
    QRBCANBlock block;
    const wchar_t* text;
  } cases[] = {
      {Block(0x12340001, 5, {'a', 'b', 'c'}),
       L"0x12340001   3" L"61 62 63 " L"               " L"{abc}"},
      // H only for the three transfer identifiers, and only when set.
      {Block(0x99000001, 2, {0x01}), L"0x99000001   1 H2" L"01 " L"                     " L"{.}"},
      {Block(0x98000000, 0, {}), L"0x98000000   0" L"                        " L"{}"},
      {Block(0x99000002, 2, {}), L"0x99000002   0" L"                        " L"{}"},
      // Eight columns at most; every data byte as a character, '*' from 128.
      {Block(0x1, 0, {'0', '1', '2', '3', '4', '5', '6', '7', 0x80, 0x1F}),
       L"0x00000001  10" L"30 31 32 33 34 35 36 37 " L"{01234567*.}"},
  };
  for (const auto& c : cases) EXPECT_EQ(CANBlockToString(c.block), c.text);
}

TEST(CANBlock, IDGroupClearsTheLowSixteenBits) {
  EXPECT_EQ(CANBlockIDGroup(Block(0x0F10ABCD, 0, {})), 0x0F100000u);
  // Six bytes of head precede the data, which the conversions to and from a Variant count on.
  EXPECT_EQ(offsetof(QRBCANBlock, Data), 6u);
}
