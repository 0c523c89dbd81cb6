/*
 * Turns a CAN block into one line of display text and masks out the group of its identifier.
 */
#include "QRBCSLib/CANBlock.h"

#include <algorithm>

#include "Platform/Format.h"
#include "QRBCSLib/CSDataConversions.h"

namespace Qrbcslib_ns {

std::wstring CANBlockToString(const QRBCANBlock& block) {
  const bool transfer = block.ID == 0x98000000u || block.ID == 0x99000000u || block.ID == 0x99000001u;
  std::wstring text =
      transfer && block.H != 0
          ? Platform::FormatW(L"0x%08X %3d H%d", block.ID, static_cast<int>(block.Len),
                              static_cast<int>(block.H))
          : Platform::FormatW(L"0x%08X %3d", block.ID, static_cast<int>(block.Len));
  // Len can exceed 8: the columns stop there, while the characters in braces cover all Len bytes.
  const int columns = std::min<int>(block.Len, 8);
  for (int i = 0; i < columns; ++i) text += Platform::FormatW(L"%02X ", block.Data[i]);
  // Three blanks are the width of one "%02X ", so the brace stays in line.
  for (int i = columns; i < 8; ++i) text += L"   ";
  text += L"{";
  text += BytesAsCharacters(block.Data, block.Len);
  text += L"}";
  return text;
}

std::uint32_t CANBlockIDGroup(const QRBCANBlock& block) { return block.ID & 0xFFFF0000u; }

}  // namespace Qrbcslib_ns
