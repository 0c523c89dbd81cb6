// The paint command's kind table, its state and change flags, pen widths, formatter rules and
// copies, and the formatter table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmd.h"
#include "HWDB/XMLParser/Parts/HWGraphics.h"
#include "support/ProtocolLog.h"

namespace Unitpainter_ns {
namespace {

// One row of expectations per kind code. The test takes a fresh command through SetCommand,
// InitPaintData and Scale, and each column belongs to one of these steps.
struct TKindCase {
  std::uint32_t kind;
  const wchar_t* name;
  std::uint32_t category;  // after InitByKind on a command of category 0
  // A kind without an order of its own leaves the -1 standing. Others set 0, and Key, Display and
  // Encoder set 1000.
  std::int32_t drawOrder;  // after InitByKind on a command of draw order -1
  int scaled;              // 0 no point, 1 first point, 2 both
  std::size_t paintData;   // after entering a storage (InitByKind + InitPaintData)
  bool initLogs;
  bool paintDataLogs;
};

// Every code of the table, with the unused range and both ends of it, and codes beyond.
const TKindCase kKinds[] = {
    {0, L"NoCmd", 0, -1, 0, 0, false, true},
    {1, L"Sens", 1, -1, 2, 0, false, false},
    {2, L"Rect", 1, -1, 2, 0, false, false},
    {3, L"Line", 0, 0, 2, 0, false, false},
    {4, L"Elipse", 1, -1, 2, 0, false, false},
    {5, L"Slot", 1, -1, 2, 0, false, false},
    {6, L"Hole", 0, 0, 2, 0, false, false},
    {7, L"Screw", 0, 0, 2, 0, false, false},
    {8, L"Bnc", 1, -1, 2, 0, false, false},
    {9, L"RJ45", 1, -1, 0, 0, false, false},
    {10, L"Madi", 1, -1, 0, 0, false, false},
    {11, L"Key", 0, 1000, 0, 0, false, false},
    {12, L"Display", 0, 1000, 0, 0, false, false},
    {13, L"Speaker", 1, -1, 2, 0, false, false},
    {14, L"Text", 0, 0, 0, 0, false, false},
    {15, L"Encoder", 0, 1000, 0, 0, false, false},
    {16, L"XLR3", 1, -1, 0, 0, false, false},
    {17, L"XLR4", 1, -1, 0, 0, false, false},
    {18, L"Connector", 0x40, -1, 1, 1, false, false},
    {19, L"TFT", 1, -1, 2, 0, false, false},
    {20, L"ToolLine", 0, 0, 0, 0, false, false},
    {21, L"ToolText", 0, 0, 0, 0, false, false},
    {22, L"NetConnection", 0x80, -1, 0, 2, false, false},
    {23, L"Image", 1, -1, 2, 0, false, false},
    {24, L"view", 0, 0, 2, 0, false, true},
    {25, L"Fader", 0, 0, 2, 0, false, true},
    {26, L"TextExport", 0, 0, 2, 0, false, true},
    {27, L"FaderLED", 0, 0, 2, 0, false, true},
    {28, L"FaderLevel", 0, 0, 2, 0, false, true},
    {29, L"_NO_", 0, -1, 2, 0, true, true},
    {64, L"_NO_", 0, -1, 2, 0, true, true},
    {99, L"_NO_", 0, -1, 2, 0, true, true},
    {100, L"Metafile", 1, -1, 2, 0, false, false},
    {101, L"UNKNOWN", 0, -1, 0, 0, true, true},
    {0xFFFFFFFF, L"UNKNOWN", 0, -1, 0, 0, true, true},
};

// The steps run in the order a command meets them, and the log is read separately after each one,
// because a kind can be known to the first step and still have no paint data.
TEST(PaintCmdKinds, EveryCodeHasItsNameDefaultsScaleAndPaintData) {
  QrbTest::ProtocolMask mask;
  for (const TKindCase& c : kKinds) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    EXPECT_EQ(std::wstring(PaintCmdKindName(c.kind)), c.name);
    TPaintCmd command(0u);
    // Four different values and two different factors make a swapped axis or point show up in the
    // scale check below.
    command.X1 = 10;
    command.Y1 = 20;
    command.X2 = 30;
    command.Y2 = 40;
    QrbTest::LogCapture log;
    command.SetCommand(c.kind);
    EXPECT_EQ(command.Command, c.kind);
    EXPECT_EQ(command.Category, c.category);
    EXPECT_EQ(command.DrawOrder, c.drawOrder);
    // The message carries the table name, so codes 29 to 99 report as _NO_ and codes from 101 on
    // as UNKNOWN.
    EXPECT_EQ(log.Contains(std::wstring(L"TPaintCmd - cmd-type(") + c.name +
                           L") not handled with this constructor!"),
              c.initLogs);
    // NetConnection is the one kind in the table that sets a state flag as part of its defaults.
    EXPECT_EQ((command.StateFlags & PCF_NETCONNECTION) != 0, c.kind == 22);
    // Without this, the messages of SetCommand would still be in the capture when those of
    // InitPaintData are judged.
    log.Clear();
    command.InitPaintData();
    EXPECT_EQ(command.PaintData.size(), c.paintData);
    EXPECT_EQ(log.Contains(std::wstring(L"TPaintCmd - cmd-type(") + c.name +
                           L") not handled for paintdata init!"),
              c.paintDataLogs);
    // A view command and the kinds that draw nothing are traced; the rest are errors.
    const bool kept = c.kind >= 24 && c.kind <= 28;
    // Kinds that log nothing pass through this loop without a check; their silence is already
    // covered by the paintDataLogs column. Code 0 and the codes outside the table must log as
    // errors.
    for (const std::wstring& line : log.Texts()) {
      if (line.find(L"not handled for paintdata init!") == std::wstring::npos) continue;
      EXPECT_EQ(line.find(L"ERROR") != std::wstring::npos, !kept) << line;
    }
    command.Scale(2, 3);
    // The mark is set for every kind, including those whose points stay put, so it says that Scale
    // ran and not that coordinates changed.
    EXPECT_EQ(command.Scaled, 1);
    // With factors 2 and 3 the first point goes from (10, 20) to (20, 60) and the second from (30,
    // 40) to (60, 120). A connector scales the first point only.
    EXPECT_FLOAT_EQ(command.X1, c.scaled >= 1 ? 20 : 10);
    EXPECT_FLOAT_EQ(command.Y1, c.scaled >= 1 ? 60 : 20);
    EXPECT_FLOAT_EQ(command.X2, c.scaled == 2 ? 60 : 30);
    EXPECT_FLOAT_EQ(command.Y2, c.scaled == 2 ? 120 : 40);
  }
}

// The kind's defaults are applied on a change of kind. A repeated call must not bring the
// connector's 0x40 back over a category set by hand.
TEST(PaintCmdKinds, SettingTheSameKindAgainKeepsWhatWasChanged) {
  TPaintCmd command(0u);
  command.SetCommand(PCK_CONNECTOR);
  command.Category = 7;
  command.SetCommand(PCK_CONNECTOR);
  EXPECT_EQ(command.Category, 7u);
}

// For a line, X2 and Y2 are a second point and travel along: 3 + 5 = 8 and 4 + 7 = 11. For a
// rectangle they are a size, which a move must leave alone.
TEST(PaintCmd, MoveShiftsTheEndPointOfALineOnly) {
  TPaintCmd line(0u);
  line.SetCommand(PCK_LINE);
  TPaintCmd rect(0u);
  rect.SetCommand(PCK_RECT);
  for (TPaintCmd* c : {&line, &rect}) {
    c->X1 = 1;
    c->Y1 = 2;
    c->X2 = 3;
    c->Y2 = 4;
    c->Move(5, 7);
    EXPECT_FLOAT_EQ(c->X1, 6);
    EXPECT_FLOAT_EQ(c->Y1, 9);
  }
  EXPECT_FLOAT_EQ(line.X2, 8);
  EXPECT_FLOAT_EQ(line.Y2, 11);
  EXPECT_FLOAT_EQ(rect.X2, 3);
  EXPECT_FLOAT_EQ(rect.Y2, 4);
}

// The constructor argument is the category. A FormatterIndex of -2 means no formatter, and both
// colours start as opaque black.
TEST(PaintCmd, EmptyCommandStartsAsReset) {
  TPaintCmd command(0x20u);
  EXPECT_EQ(command.Command, 0u);
  EXPECT_EQ(command.Category, 0x20u);
  EXPECT_EQ(command.DrawOrder, -1);
  EXPECT_EQ(command.FormatterIndex, -2);
  EXPECT_EQ(command.DataNodeIndex, -1);
  EXPECT_EQ(command.PenColor, 0xFF000000u);
  EXPECT_EQ(command.BrushColor, 0xFF000000u);
  EXPECT_EQ(command.GetKeyDrawInfo(), nullptr);
  // This is the shared command that a failed storage lookup returns, so its contents are what a
  // caller reads after a miss.
  EXPECT_EQ(EmptyPaintCmd().Category, 0x20u);
  EXPECT_EQ(EmptyPaintCmd().Command, 0u);
}

// Reset is not the same as building a new command. Code that reuses a command has to set the
// surviving fields itself, or it inherits them from the previous use.
TEST(PaintCmd, ResetKeepsTextColoursChangeFlagsAndDeviceBytes) {
  TPaintCmd command(0u);
  command.SetCommand(PCK_CONNECTOR);
  command.Text = L"label";
  command.PenColor = 0xFF123456;
  command.ChangeFlags = PCC_BLINK;
  command.Facing = 2;
  command.ItemIdent = Mpd_ns::TUnitItemIdent(3, 20, 5);
  command.OwnerIdent = Mpd_ns::TUnitItemIdent(3, 20, 0);
  command.StateFlags = PCF_SELECTED;
  command.FormatterIndex = 7;
  command.Scale(2, 2);
  command.Reset();
  EXPECT_EQ(command.Text, L"label");
  EXPECT_EQ(command.PenColor, 0xFF123456u);
  // The formatter index drops from 7 to -2 here, yet no change bit is added: Reset writes the
  // fields without going through the flag setters.
  EXPECT_EQ(command.ChangeFlags, PCC_BLINK);
  EXPECT_EQ(command.Facing, 2);
  // The command still counts as scaled after the reset, although its kind is back to 0.
  EXPECT_EQ(command.Scaled, 1);
  EXPECT_EQ(command.PaintData.size(), 1u);
  // Only the word with the two lower numbers is cleared; the device number 3 stays in the ident.
  EXPECT_EQ(command.ItemIdent.GetWord(), 0u);
  EXPECT_EQ(command.ItemIdent.device, 3);
  EXPECT_EQ(command.OwnerIdent, Mpd_ns::TUnitItemIdent());
  EXPECT_EQ(command.StateFlags, 0u);
  EXPECT_EQ(command.FormatterIndex, -2);
  EXPECT_EQ(command.Command, 0u);
  EXPECT_EQ(command.Category, 0u);
}

// The flags are the whole StateFlags value, so a row can combine several bits and show which one
// wins.
struct TPenCase {
  std::uint32_t kind;
  std::uint32_t flags;
  float width;
};

// A connector is 1 wide, 3 when selected or port selected, and 5 when highlighted, which beats
// selected. A net connection only goes up to 2, and a rectangle goes straight to 10. The blink,
// compatible and formatter bits do not widen the pen.
TEST(PaintCmd, PenWidthFollowsKindAndSelectionBits) {
  const TPenCase cases[] = {
      {PCK_CONNECTOR, 0, 1},
      {PCK_CONNECTOR, PCF_HIGHLIGHTED | PCF_SELECTED, 5},
      {PCK_CONNECTOR, PCF_SELECTED, 3},
      {PCK_CONNECTOR, PCF_PORTSELECTED, 3},
      {PCK_CONNECTOR, PCF_BLINK | PCF_COMPATIBLE, 1},
      {PCK_NETCONNECTION, PCF_SELECTED, 2},
      {PCK_NETCONNECTION, PCF_BLINK, 1},
      {PCK_RECT, PCF_PORTSELECTED, 10},
      {PCK_RECT, PCF_HIGHLIGHTED, 10},
      {PCK_RECT, PCF_FORMATTER, 1},
  };
  for (const TPenCase& c : cases) {
    TPaintCmd command(0u);
    command.SetCommand(c.kind);
    // Written directly, which replaces the flags that SetCommand may have set, so the width
    // depends on the row alone.
    command.StateFlags = c.flags;
    EXPECT_FLOAT_EQ(command.GetPenWidth(), c.width) << c.kind << " 0x" << std::hex << c.flags;
  }
}

// The setters fall into two groups. Highlighted and compatible record a change bit on every call,
// while blink and the formatter index record one only if the value really changes.
TEST(PaintCmd, FlagSettersWriteTheirChangeBits) {
  TPaintCmd command(0u);
  command.SetHighlighted(true);
  command.ChangeFlags = 0;
  // The bit is already set, so the state does not change, but the call is still recorded as
  // PCC_FLAGSET.
  command.SetHighlighted(true);
  EXPECT_EQ(command.ChangeFlags, PCC_FLAGSET);
  command.SetCompatible(false);
  // Clearing a bit that was never set is recorded as well, and change bits add up until the caller
  // zeroes them.
  EXPECT_EQ(command.ChangeFlags, PCC_FLAGSET | PCC_FLAGCLEARED);
  EXPECT_EQ(command.StateFlags, PCF_HIGHLIGHTED);

  command.ChangeFlags = 0;
  command.SetBlink(true);
  EXPECT_EQ(command.ChangeFlags, PCC_BLINK);
  command.ChangeFlags = 0;
  // Blink is already on, so this call must leave no trace.
  command.SetBlink(true);
  EXPECT_EQ(command.ChangeFlags, 0u);
  command.ToggleBlink();
  EXPECT_EQ(command.StateFlags & PCF_BLINK, 0u);
  EXPECT_EQ(command.ChangeFlags, PCC_BLINK);

  command.ChangeFlags = 0;
  // The index is still -2 at this point, so there is nothing to reset and nothing to record.
  command.ResetFormatterIndex();
  EXPECT_EQ(command.ChangeFlags, 0u);
  // The index and the PCF_FORMATTER bit move together: setting an index raises the bit, and
  // resetting it lowers the bit again.
  command.SetFormatterIndex(6);
  EXPECT_EQ(command.StateFlags & PCF_FORMATTER, PCF_FORMATTER);
  EXPECT_EQ(command.ChangeFlags, PCC_FORMATTER);
  command.ChangeFlags = 0;
  command.SetFormatterIndex(6);
  EXPECT_EQ(command.ChangeFlags, 0u);
  command.ResetFormatterIndex();
  EXPECT_EQ(command.FormatterIndex, -2);
  EXPECT_EQ(command.StateFlags & PCF_FORMATTER, 0u);
  EXPECT_EQ(command.ChangeFlags, PCC_FORMATTER);
}

// Here entry is the index handed to ApplyFormatter and taken is the index whose colours must end
// up in the command. The two differ when blinking redirects the choice.
struct TApplyCase {
  std::uint32_t kind;
  bool blink;
  std::int32_t entry;
  std::int32_t taken;  // -1: the colours stay
};

// A blinking rectangle asked for default entry 1 to 4 takes entry 0 instead, while an added entry
// is used as it is. Connectors and net connections ignore the entries tried here, except that a
// connector accepts entry 4.
TEST(PaintCmd, ApplyFormatterTakesTheEntryTheStateSelects) {
  TUPCmdFormatters formatters;
  // The first pair added to a new table lands at index 5, right behind the five defaults, so it is
  // outside the range that blinking redirects.
  const std::int32_t own = formatters.AddFormatter(0xFF111111, 0xFF222222);
  const TApplyCase cases[] = {
      {PCK_RECT, false, 1, 1},        {PCK_RECT, false, 2, 2},
      {PCK_RECT, false, 3, 3},        {PCK_RECT, false, 4, 4},
      {PCK_RECT, true, 1, 0},         {PCK_RECT, true, 2, 0},
      {PCK_RECT, true, 3, 0},         {PCK_RECT, true, 4, 0},
      {PCK_CONNECTOR, false, 3, -1},  {PCK_CONNECTOR, true, 1, -1},
      {PCK_CONNECTOR, false, 4, 4},   {PCK_NETCONNECTION, false, 2, -1},
      {PCK_RECT, true, 0, 0},         {PCK_RECT, true, own, own},
  };
  for (const TApplyCase& c : cases) {
    TPaintCmd command(0u);
    command.SetCommand(c.kind);
    // Blink has to be set before ApplyFormatter, which reads the state at the time of the call and
    // does not follow later changes.
    command.SetBlink(c.blink);
    // These two colours occur in no entry of the table, so colours left alone cannot be mistaken
    // for colours taken.
    command.PenColor = 0xFFABCDEF;
    command.BrushColor = 0xFFFEDCBA;
    command.ApplyFormatter(&formatters, c.entry);
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " entry " << c.entry);
    EXPECT_EQ(command.PenColor, c.taken < 0 ? 0xFFABCDEFu : formatters.GetPenColor(c.taken));
    EXPECT_EQ(command.BrushColor, c.taken < 0 ? 0xFFFEDCBAu : formatters.GetBrushColor(c.taken));
  }
  // A command of kind 0 follows the same rule as a rectangle: entry 3 is asked for and the black
  // and white of entry 0 arrive.
  TPaintCmd blinking(0u);
  blinking.SetBlink(true);
  blinking.ApplyFormatter(&formatters, 3);
  EXPECT_EQ(blinking.PenColor, 0xFF000000u);
  EXPECT_EQ(blinking.BrushColor, 0xFFFFFFFFu);
  blinking.PenColor = 1;
  // Without a table the command keeps its colours.
  blinking.ApplyFormatter(nullptr, 3);
  EXPECT_EQ(blinking.PenColor, 1u);
}

TEST(UPCmdFormatters, DefaultsAreTheBlendedColours) {
  TUPCmdFormatters formatters;
  // The table starts with 16 entries: five defaults in use and eleven free ones.
  ASSERT_EQ(formatters.Count(), 16);
  const std::uint32_t pens[] = {0xFF000000, 0xFFCECECE, 0xFFCECECE, 0xFF0067FF, 0xFFFFCECE};
  const std::uint32_t brushes[] = {0xFFFFFFFF, 0xFF009FFF, 0xFF0081FF, 0xFF003FFF, 0xFF819FFF};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(formatters.GetPenColor(i), pens[i]) << i;
    EXPECT_EQ(formatters.GetBrushColor(i), brushes[i]) << i;
    EXPECT_EQ(formatters.Entry(i).InUse, 1) << i;
  }
  // Free entries hold colour 0 in both places, so InUse is what tells them from an entry that
  // really is transparent black.
  for (int i = 5; i < 16; ++i) {
    EXPECT_EQ(formatters.GetPenColor(i), 0u);
    EXPECT_EQ(formatters.Entry(i).InUse, 0);
  }
  // An index outside the table answers 0 instead of failing, which looks the same as the pen of a
  // free entry.
  EXPECT_EQ(formatters.GetPenColor(16), 0u);
  EXPECT_EQ(formatters.GetPenColor(-1), 0u);
}

// The lookup wants exactly one of the five known bits. A combination, no bit at all, or a bit
// without a default entry gives -2, the same value that stands for no formatter in a command.
TEST(UPCmdFormatters, IndexOfFlagAndFlagColours) {
  const std::pair<std::uint32_t, std::int32_t> cases[] = {
      {PCF_BLINK, 0},        {PCF_COMPATIBLE, 1},  {PCF_HIGHLIGHTED, 2},
      {PCF_SELECTED, 3},     {PCF_PORTSELECTED, 4}, {PCF_FORMATTER, -2},
      {PCF_NETCONNECTION, -2}, {0, -2},            {PCF_SELECTED | PCF_BLINK, -2},
  };
  for (const auto& [flag, index] : cases) EXPECT_EQ(TUPCmdFormatters::IndexOfFlag(flag), index);
  TUPCmdFormatters formatters;
  // A full copy is taken so that the loop can show that the next two calls change no entry at all.
  const TUPCmdFormatters before = formatters;
  // This flag has no index, and the setter must drop the colour rather than write it at -2.
  formatters.SetFlagPenColor(PCF_FORMATTER, 0xFF010203);
  formatters.SetFlagBrushColor(0, 0xFF010203);
  for (int i = 0; i < formatters.Count(); ++i) {
    EXPECT_EQ(formatters.GetPenColor(i), before.GetPenColor(i));
    EXPECT_EQ(formatters.GetBrushColor(i), before.GetBrushColor(i));
  }
  formatters.SetFlagPenColor(PCF_SELECTED, 0xFF010203);
  formatters.SetFlagBrushColor(PCF_SELECTED, 0xFF040506);
  EXPECT_EQ(formatters.GetPenColor(3), 0xFF010203u);
  EXPECT_EQ(formatters.GetBrushColor(3), 0xFF040506u);
}

// The search order is an existing pair first, then the lowest free entry, then growth. The indexes
// returned are stored in commands, so entries must not move once handed out.
TEST(UPCmdFormatters, AddFormatterReusesFillsFreeEntriesAndGrowsByFive) {
  TUPCmdFormatters formatters;
  EXPECT_EQ(formatters.AddFormatter(0xFF000001, 0xFF000002), 5);
  // The same pair gives the same index, so repeated calls do not use the table up.
  EXPECT_EQ(formatters.AddFormatter(0xFF000001, 0xFF000002), 5);
  // A default pair is not one of the free entries: it gets an entry of its own.
  EXPECT_EQ(formatters.AddFormatter(0xFF000000, 0xFFFFFFFF), 6);
  TUPCmdFormatters fresh;
  std::int32_t last = 0;
  // Eleven pairs fill the free entries exactly: i = 1 gives index 5 and i = 11 gives index 15, the
  // last of the 16.
  for (std::uint32_t i = 1; i <= 11; ++i) {
    last = fresh.AddFormatter(0xFF000000 + i, 0xFF100000 + i);
    EXPECT_EQ(last, static_cast<std::int32_t>(4 + i));
  }
  // The table is full, so five free entries are added at 16 to 20 and the new pair goes behind
  // them at 21, which makes 22 in all.
  EXPECT_EQ(fresh.AddFormatter(0xFF000000 + 12, 0xFF100000 + 12), 21);
  EXPECT_EQ(fresh.Count(), 22);
  // The next new pair takes the first of the entries that the growth left free, so indexes do not
  // rise steadily from call to call.
  EXPECT_EQ(fresh.AddFormatter(0xFF000000 + 13, 0xFF100000 + 13), 16);
  for (std::int32_t i = 17; i <= 20; ++i)
    EXPECT_EQ(fresh.AddFormatter(0xFF000000 + static_cast<std::uint32_t>(i), 7), i);
  // A pair behind the former gap is still found, and no second entry is made for it.
  EXPECT_EQ(fresh.AddFormatter(0xFF000000 + 12, 0xFF100000 + 12), 21);
  // The empty pair of a free entry is found as it stands, and taken into use.
  TUPCmdFormatters zero;
  // The pair (0, 0) equals the content of free entry 5. It has to be marked as used when it is
  // found, or the next call would hand the same entry out again.
  EXPECT_EQ(zero.AddFormatter(0, 0), 5);
  EXPECT_EQ(zero.Entry(5).InUse, 1);
  EXPECT_EQ(zero.AddFormatter(1, 1), 6);
  TUPCmdFormatters copy;
  copy = fresh;
  // The copy takes over the grown size as well, so index 21 stays valid in it.
  EXPECT_EQ(copy.Count(), fresh.Count());
  EXPECT_EQ(copy.GetPenColor(21), fresh.GetPenColor(21));
}

// A picture the test owns, counting its deletion.
class TCountedBitmap : public Hwinfo_ns::IHWBitmap {
 public:
  // The counter belongs to the test and must outlive the picture, because the destructor writes to
  // it.
  explicit TCountedBitmap(int* deleted) : deleted_(deleted) {}
  ~TCountedBitmap() override { ++*deleted_; }
  std::int32_t GetWidth() const override { return 1; }
  std::int32_t GetHeight() const override { return 1; }
  std::uint32_t GetBitsPerPixel() const override { return 32; }
  bool DrawImage(Hwinfo_ns::IHWImage&, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                 bool) override {
    return true;
  }

 private:
  int* deleted_;
};

// Only one command may own a picture. A copy that took the pointer along with its ownership would
// delete the picture a second time, so copies start without one.
TEST(PaintCmd, CopiesLeavePenBrushAndPictureBehind) {
  QrbTest::ProtocolMask mask;
  int deleted = 0;
  auto first = std::make_unique<TPaintCmd>(0u);
  first->SetCommand(PCK_IMAGE);
  first->Text = L"pic";
  // The true hands the picture over to the command, which deletes it in its own destructor.
  first->SetImage(new TCountedBitmap(&deleted), true);
  {
    TPaintCmd copy(*first);
    EXPECT_EQ(copy.GetImage(), nullptr);
    EXPECT_EQ(copy.OwnsImage, 0);
    EXPECT_EQ(copy.Text, L"pic");
    TPaintCmd assigned(0u);
    // Assignment follows the same rule as the copy constructor: kind and text arrive, the picture
    // does not.
    assigned = *first;
    EXPECT_EQ(assigned.GetImage(), nullptr);
    EXPECT_EQ(assigned.Command, PCK_IMAGE);
  }
  // Both copies are gone by now, and neither has touched the picture of the first command.
  EXPECT_EQ(deleted, 0);
  EXPECT_NE(first->GetImage(), nullptr);
  // The capture has to exist before the command is destroyed, since the message is written during
  // the deletion.
  QrbTest::LogCapture log;
  first.reset();
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(log.Contains(L"(not cached) from WMF NO CMDSOURCE:"));
}

// The draw info is duplicated and not shared, so each command has its own object. A source without
// one does not clear the target's.
TEST(PaintCmd, AssignmentCopiesTheKeyDrawInfoAndKeepsItsOwnWithoutOne) {
  TPaintCmd key(0u);
  key.KeyDrawInfo = new TKeyDrawInfo();
  key.KeyDrawInfo->Text.SetText(L"A\\B", L'\\');
  TPaintCmd target(0u);
  target = key;
  ASSERT_NE(target.GetKeyDrawInfo(), nullptr);
  // Different addresses with equal text show a real copy; sharing the pointer would tie the two
  // commands' lifetimes together.
  EXPECT_NE(target.GetKeyDrawInfo(), key.GetKeyDrawInfo());
  EXPECT_EQ(target.GetKeyDrawInfo()->Text.GetCount(), 2);
  EXPECT_EQ(std::wstring(target.GetKeyDrawInfo()->Text.GetLine(1)), L"B");
  TKeyDrawInfo* own = target.GetKeyDrawInfo();
  // The target keeps the very same object, so a key's old draw info remains after an empty command
  // is assigned to it.
  target = TPaintCmd(0u);
  EXPECT_EQ(target.GetKeyDrawInfo(), own);
}

// After the ninth line no more cuts are made. The rest of the text, separators included, stays in
// that last line.
TEST(KeyText, LinesAreCutAtTheSeparatorUpToNine) {
  TKeyText text;
  text.SetText(L"", L'\\');
  EXPECT_EQ(text.GetCount(), 0);
  EXPECT_EQ(text.Length, 0);
  text.SetText(L"1\\2\\3\\4\\5\\6\\7\\8\\9\\10", L'\\');
  EXPECT_EQ(text.GetCount(), 9);
  // Lines count from 0, so index 8 is the ninth line and still contains the separator before 10.
  EXPECT_EQ(std::wstring(text.GetLine(8)), L"9\\10");
  // An index past the last line gives null, so a caller has to stay below GetCount.
  EXPECT_EQ(text.GetLine(9), nullptr);
  text.SetText(std::wstring(80, L'x'), L'\\');
  // The length is capped at the buffer, so that a copy never reads beyond it.
  EXPECT_EQ(text.Length, TKeyText::kBufferSize);
  // The 80 characters are cut to 63, which leaves room for the terminating zero in the buffer.
  EXPECT_EQ(std::wstring(text.GetLine(0)).size(), 63u);
  TKeyText copy;
  copy = text;
  // The lines point into the object's own buffer. A plain copy of the pointers would leave the
  // copy reading the source's text, so they have to be set anew.
  EXPECT_EQ(copy.GetLine(0), copy.Buffer);
}

}  // namespace
}  // namespace Unitpainter_ns
