/*
 * Checks the lookup from a window message number to its name, and the text DecodeMessage builds
 * from a message and its two parameters. Numbers without an entry give a null decoder but can
 * still be decoded. Style and scroll messages have their parameters taken apart, while the other
 * messages tried here show a padded name and two hex values. The tests run through case tables and
 * share no state.
 */
#include <gtest/gtest.h>

#include <set>

#include "QRBUtil/MessageDecoder.h"

using namespace Qrbutil_ns;

namespace {

constexpr std::uint32_t WS_VISIBLE = 0x10000000, WS_CHILD = 0x40000000, WS_BORDER = 0x00800000;
// On a 64-bit platform the cast fills the upper half with ones, so this index arrives
// sign-extended. One style case passes the plain 32-bit form instead.
constexpr std::uintptr_t GWL_STYLE = static_cast<std::uintptr_t>(-16);
constexpr std::uintptr_t GWL_EXSTYLE = static_cast<std::uintptr_t>(-20);

TEST(WinMsgDecoderTest, TheTableNamesItsMessages) {
  const auto& table = MessageDecoders();
  EXPECT_EQ(table.size(), 321u);
  std::size_t component = 0;
  std::set<std::wstring> names;
  for (const auto& [number, entry] : table) {
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->name, nullptr);
    names.insert(entry->name);
    // 0xB000 to 0xB058 spans 0x59 = 89 numbers, the same as the count expected below.
    if (number >= 0xB000) ++component;
  }
  EXPECT_EQ(component, 89u);
  EXPECT_EQ(names.size(), 321u) << "every number has a name of its own";

  struct Case {
    std::uint32_t number;
    const wchar_t* name;
  };
  const Case cases[] = {
      {0x0000, L"WM_NULL"},
      {0x000F, L"WM_PAINT"},
      {0x001A, L"WM_WININICHANGE"},
      {0x0090, L"WM_UAHDESTROYWINDOW"},
      {0x0095, L"WM_UAHNCPAINTMENUPOPUP"},
      {0x0100, L"WM_KEYDOWN"},
      {0x0109, L"WM_UNICHAR"},
      {0x010D, L"WM_IME_STARTCOMPOSITION"},
      {0x010F, L"WM_IME_COMPOSITION"},
      {0x01E1, L"MN_GETHMENU"},
      {0x0200, L"WM_MOUSEMOVE"},
      {0x020E, L"WM_MOUSEHWHEEL"},
      {0x02C0, L"WM_TABLET_FIRST"},
      {0x02DF, L"WM_TABLET_LAST"},
      {0x0358, L"WM_HANDHELDFIRST"},
      {0x035F, L"WM_HANDHELDLAST"},
      {0x0360, L"WM_AFXFIRST"},
      {0x037F, L"WM_AFXLAST"},
      {0x0380, L"WM_PENWINFIRST"},
      {0x038F, L"WM_PENWINLAST"},
      {0xB000, L"CM_ACTIVATE"},
      {0xB058, L"CM_PARENTTABLETOPTIONSCHANGED"},
  };
  for (const auto& c : cases) {
    const TMessageDecoder* entry = FindMessageDecoder(c.number);
    ASSERT_NE(entry, nullptr) << c.number;
    EXPECT_STREQ(entry->name, c.name);
  }
  // 0xAFFF and 0xB059 lie directly below and above the component numbers, so an off-by-one at
  // either end would show here.
  for (std::uint32_t unknown : {0x0004u, 0x0017u, 0x0400u, 0xB059u, 0xAFFFu}) {
    EXPECT_EQ(FindMessageDecoder(unknown), nullptr) << unknown;
  }
}

TEST(WinMsgDecoderTest, TheDefaultDecoderPadsTheNameAndShowsBothParameters) {
  // The name field is 20 characters wide: WM_CLOSE has 8, gets 12 blanks, and one more blank
  // separates it from WParam.
  EXPECT_EQ(DecodeMessage(0x0010, 0x12, 0xABCDEF),
            L"Message WM_CLOSE             WParam(0x00000012) LParam(0x00ABCDEF)");
  // A name longer than the field is printed whole.
  EXPECT_EQ(DecodeMessage(0xB058, 0, 1),
            L"Message CM_PARENTTABLETOPTIONSCHANGED WParam(0x00000000) LParam(0x00000001)");
  EXPECT_EQ(DecodeMessage(0x0400, 1, 2),
            L"Message 0x0400               WParam(0x00000001) LParam(0x00000002)");
}

// The struct holds the old style first, then the new one. Changed bits are listed from bit 0
// upwards, "-" for cleared and "+" for set. From WS_CHILD to WS_CHILD | WS_BORDER | 0x1, bit 0 has
// no name and gives "+?", bit 23 gives "+WS_BORDER", and WS_CHILD, set in both, is left out.
TEST(WinMsgDecoderTest, StyleChangesListTheBitsThatChanged) {
  struct Case {
    std::uint32_t message;
    std::uintptr_t index;
    TStyleStruct styles;
    const wchar_t* text;
  };
  const Case cases[] = {
      {0x7D,
       GWL_STYLE,
       {WS_VISIBLE | WS_CHILD, WS_CHILD},
       L"Message WM_STYLECHANGED     , -WS_VISIBLE"},
      {0x7C,
       GWL_STYLE,
       {WS_CHILD, WS_CHILD | WS_BORDER | 0x1},
       L"Message WM_STYLECHANGING    , +?, +WS_BORDER"},
      {0x7D, GWL_STYLE, {WS_CHILD, WS_CHILD}, L"Message WM_STYLECHANGED     "},
      // Extended styles: bit 1 has no name, bit 3 is WS_EX_TOPMOST, bit 27 the one with a '?'.
      {0x7D,
       GWL_EXSTYLE,
       {0x8, 0x2 | 0x08000000},
       L"Message WM_STYLECHANGED     , +?, -WS_EX_TOPMOST, +WS_EX_NOACTIVATE?"},
      // The index is 32 bits wide: -20 passed as an unsigned 32-bit word is the same index.
      {0x7D, 0xFFFFFFECu, {0x8, 0x0}, L"Message WM_STYLECHANGED     , -WS_EX_TOPMOST"},
  };
  for (const auto& c : cases) {
    // LParam carries the address of the struct, so the case must stay alive until the call
    // returns.
    EXPECT_EQ(DecodeMessage(c.message, c.index, reinterpret_cast<std::intptr_t>(&c.styles)),
              c.text);
  }
}

// The low word of WParam is the mode and the high word a signed position: 0x00050004 gives
// position 5 and mode 4, and 0xFFFF in the high word gives -1. A mode without a name, such as 9,
// is printed as a number.
TEST(WinMsgDecoderTest, ScrollMessagesShowPositionModeAndHandle) {
  struct Case {
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    const wchar_t* text;
  };
  const Case cases[] = {
      {0x115, 0x00050004, 0x1234,
       L"Message WM_VSCROLL           Pos(5) Mode(SB_THUMBPOSITION) Handle(00001234)"},
      {0x115, 0xFFFF0000, 0,
       L"Message WM_VSCROLL           Pos(-1) Mode(SB_LINEUP/LINELEFT) Handle(00000000)"},
      {0x114, 0x00000008, 0,
       L"Message WM_HSCROLL           Pos(0) Mode(SB_ENDSCROLL) Handle(00000000)"},
      {0x114, 0x00000009, 0, L"Message WM_HSCROLL           Pos(0) Mode(?(9)) Handle(00000000)"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeMessage(c.message, c.wParam, c.lParam), c.text);
}

}  // namespace
