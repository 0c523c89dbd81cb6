// An independent look at the unit painter's first layer: the kind table over every code, the
// state and change flags of a paint command, the formatter table's defaults and growth, the
// painter's defaults, mode texts and messages, and the part view of the sample's Frame-4 with
// two Fader-4 modules, heard through a recording commands client.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "HWDB/XMLParser/DrawingTestSupport.h"
#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace Unitpainter_ns {
namespace {

using Mpd_ns::TUnitItemIdent;

bool AnyLine(const std::vector<std::wstring>& lines, const std::wstring& part) {
  for (const auto& line : lines)
    if (line.find(part) != std::wstring::npos) return true;
  return false;
}
int CountLines(const std::vector<std::wstring>& lines, const std::wstring& part) {
  int n = 0;
  for (const auto& line : lines)
    if (line.find(part) != std::wstring::npos) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------------
// The kind table: name, what InitByKind sets, which points Scale multiplies, whether
// InitPaintData complains.
enum class Init { Nothing, Category1, Order0, Order1000, Connector, NetConnection, Logs };
enum class Scales { None, Both, First };
struct KindRow {
  std::uint32_t code;
  const wchar_t* name;
  Init init;
  Scales scale;
  bool paintDataLogs;
};

std::vector<KindRow> KindTable() {
  std::vector<KindRow> rows = {
      {0, L"NoCmd", Init::Nothing, Scales::None, true},
      {1, L"Sens", Init::Category1, Scales::Both, false},
      {2, L"Rect", Init::Category1, Scales::Both, false},
      {3, L"Line", Init::Order0, Scales::Both, false},
      {4, L"Elipse", Init::Category1, Scales::Both, false},
      {5, L"Slot", Init::Category1, Scales::Both, false},
      {6, L"Hole", Init::Order0, Scales::Both, false},
      {7, L"Screw", Init::Order0, Scales::Both, false},
      {8, L"Bnc", Init::Category1, Scales::Both, false},
      {9, L"RJ45", Init::Category1, Scales::None, false},
      {10, L"Madi", Init::Category1, Scales::None, false},
      {11, L"Key", Init::Order1000, Scales::None, false},
      {12, L"Display", Init::Order1000, Scales::None, false},
      {13, L"Speaker", Init::Category1, Scales::Both, false},
      {14, L"Text", Init::Order0, Scales::None, false},
      {15, L"Encoder", Init::Order1000, Scales::None, false},
      {16, L"XLR3", Init::Category1, Scales::None, false},
      {17, L"XLR4", Init::Category1, Scales::None, false},
      {18, L"Connector", Init::Connector, Scales::First, false},
      {19, L"TFT", Init::Category1, Scales::Both, false},
      {20, L"ToolLine", Init::Order0, Scales::None, false},
      {21, L"ToolText", Init::Order0, Scales::None, false},
      {22, L"NetConnection", Init::NetConnection, Scales::None, false},
      {23, L"Image", Init::Category1, Scales::Both, false},
      {24, L"view", Init::Order0, Scales::Both, true},
      {25, L"Fader", Init::Order0, Scales::Both, true},
      {26, L"TextExport", Init::Order0, Scales::Both, true},
      {27, L"FaderLED", Init::Order0, Scales::Both, true},
      {28, L"FaderLevel", Init::Order0, Scales::Both, true},
  };
  for (std::uint32_t code = 29; code <= 99; ++code)
    rows.push_back({code, L"_NO_", Init::Logs, Scales::Both, true});
  rows.push_back({100, L"Metafile", Init::Category1, Scales::Both, false});
  return rows;
}

TEST(ReviewUnitPainterKinds, EveryCodeHasItsNameDefaultsScaleAndPaintData) {
  QrbTest::ProtocolMask mask;
  for (const KindRow& row : KindTable()) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(std::wstring(PaintCmdKindName(row.code)), row.name);

    TPaintCmd cmd(0u);
    cmd.Command = row.code;
    std::vector<std::wstring> initLines = QrbTest::CaptureLog([&] { cmd.InitByKind(); });
    const bool initLogged =
        AnyLine(initLines, std::wstring(L"TPaintCmd - cmd-type(") + row.name +
                               L") not handled with this constructor!");
    EXPECT_EQ(initLogged, row.init == Init::Logs);
    switch (row.init) {
      case Init::Category1:
        EXPECT_EQ(cmd.Category, 1u);
        EXPECT_EQ(cmd.DrawOrder, -1);
        break;
      case Init::Order0:
        EXPECT_EQ(cmd.DrawOrder, 0);
        EXPECT_EQ(cmd.Category, 0u);
        break;
      case Init::Order1000:
        EXPECT_EQ(cmd.DrawOrder, 1000);
        EXPECT_EQ(cmd.Category, 0u);
        break;
      case Init::Connector:
        EXPECT_EQ(cmd.Category, 0x40u);
        EXPECT_EQ(cmd.PaintData.size(), 1u);
        break;
      case Init::NetConnection:
        EXPECT_EQ(cmd.Category, 0x80u);
        EXPECT_EQ(cmd.StateFlags & PCF_NETCONNECTION, PCF_NETCONNECTION);
        break;
      case Init::Nothing:
      case Init::Logs:
        EXPECT_EQ(cmd.Category, 0u);
        EXPECT_EQ(cmd.DrawOrder, -1);
        EXPECT_EQ(cmd.StateFlags, 0u);
        break;
    }

    // InitPaintData: two records for a NetConnection, a complaint and no change for the kinds
    // it does not handle, nothing otherwise.
    const std::size_t before = cmd.PaintData.size();
    std::vector<std::wstring> dataLines = QrbTest::CaptureLog([&] { cmd.InitPaintData(); });
    EXPECT_EQ(AnyLine(dataLines, std::wstring(L"TPaintCmd - cmd-type(") + row.name +
                                     L") not handled for paintdata init!"),
              row.paintDataLogs);
    if (row.init == Init::NetConnection) EXPECT_EQ(cmd.PaintData.size(), 2u);
    else EXPECT_EQ(cmd.PaintData.size(), before);

    // Scale (2, 3) from (10, 20, 30, 40).
    cmd.X1 = 10, cmd.Y1 = 20, cmd.X2 = 30, cmd.Y2 = 40;
    cmd.Scaled = 0;
    cmd.Scale(2.0f, 3.0f);
    EXPECT_EQ(cmd.Scaled, 1);
    const bool first = row.scale != Scales::None, second = row.scale == Scales::Both;
    EXPECT_FLOAT_EQ(cmd.X1, first ? 20.f : 10.f);
    EXPECT_FLOAT_EQ(cmd.Y1, first ? 60.f : 20.f);
    EXPECT_FLOAT_EQ(cmd.X2, second ? 60.f : 30.f);
    EXPECT_FLOAT_EQ(cmd.Y2, second ? 120.f : 40.f);
  }
  // Outside 0..100 the name is "UNKNOWN", and InitByKind says so.
  for (std::uint32_t code : {101u, 1000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(std::wstring(PaintCmdKindName(code)), L"UNKNOWN") << code;
    TPaintCmd cmd(0u);
    cmd.Command = code;
    auto lines = QrbTest::CaptureLog([&] { cmd.InitByKind(); });
    EXPECT_EQ(CountLines(lines, L"TPaintCmd - cmd-type(UNKNOWN) not handled with this constructor!"), 1)
        << code;
    EXPECT_EQ(cmd.Category, 0u);
  }
  // SetCommand runs InitByKind only for a new kind.
  TPaintCmd line(0u);
  line.SetCommand(PCK_LINE);
  EXPECT_EQ(line.DrawOrder, 0);
  line.DrawOrder = 77;
  line.SetCommand(PCK_LINE);
  EXPECT_EQ(line.DrawOrder, 77);
}

TEST(ReviewUnitPainterCmd, StateAndChangeFlagsPenWidthsMovesAndFormatterColours) {
  TPaintCmd cmd(0u);
  cmd.SetCommand(PCK_RECT);
  // Highlight and compatible: every write adds its change flag, also when nothing changes.
  cmd.SetHighlighted(true);
  EXPECT_EQ(cmd.StateFlags, PCF_HIGHLIGHTED);
  EXPECT_EQ(cmd.ChangeFlags, PCC_FLAGSET);
  cmd.ChangeFlags = 0;
  cmd.SetHighlighted(true);
  EXPECT_EQ(cmd.ChangeFlags, PCC_FLAGSET) << "already highlighted, still marked";
  cmd.ChangeFlags = 0;
  cmd.SetHighlighted(false);
  EXPECT_EQ(cmd.StateFlags, 0u);
  EXPECT_EQ(cmd.ChangeFlags, PCC_FLAGCLEARED);
  cmd.ChangeFlags = 0;
  cmd.SetCompatible(false);
  EXPECT_EQ(cmd.ChangeFlags, PCC_FLAGCLEARED);
  cmd.SetCompatible(true);
  EXPECT_EQ(cmd.StateFlags, PCF_COMPATIBLE);
  EXPECT_EQ(cmd.ChangeFlags, PCC_FLAGCLEARED | PCC_FLAGSET);
  cmd.SetCompatible(false);

  // Blink: SetBlink marks only a change, ToggleBlink always.
  cmd.ChangeFlags = 0;
  cmd.SetBlink(true);
  EXPECT_EQ(cmd.StateFlags, PCF_BLINK);
  EXPECT_EQ(cmd.ChangeFlags, PCC_BLINK);
  cmd.ChangeFlags = 0;
  cmd.SetBlink(true);
  EXPECT_EQ(cmd.ChangeFlags, 0u) << "blinking already";
  cmd.ToggleBlink();
  EXPECT_EQ(cmd.StateFlags, 0u);
  EXPECT_EQ(cmd.ChangeFlags, PCC_BLINK);
  cmd.ChangeFlags = 0;
  cmd.ToggleBlink();
  EXPECT_EQ(cmd.StateFlags, PCF_BLINK);
  EXPECT_EQ(cmd.ChangeFlags, PCC_BLINK);
  cmd.SetBlink(false);

  // Formatter index.
  cmd.ChangeFlags = 0;
  cmd.SetFormatterIndex(7);
  EXPECT_EQ(cmd.FormatterIndex, 7);
  EXPECT_EQ(cmd.StateFlags, PCF_FORMATTER);
  EXPECT_EQ(cmd.ChangeFlags, PCC_FORMATTER);
  cmd.ChangeFlags = 0;
  cmd.SetFormatterIndex(7);
  EXPECT_EQ(cmd.ChangeFlags, 0u) << "the same index";
  cmd.ResetFormatterIndex();
  EXPECT_EQ(cmd.FormatterIndex, -2);
  EXPECT_EQ(cmd.StateFlags, 0u);
  EXPECT_EQ(cmd.ChangeFlags, PCC_FORMATTER);
  cmd.ChangeFlags = 0;
  cmd.ResetFormatterIndex();
  EXPECT_EQ(cmd.ChangeFlags, 0u) << "no index to reset";

  // Pen widths.
  struct WidthRow {
    std::uint32_t kind, flags;
    float width;
  };
  const WidthRow widths[] = {
      {PCK_CONNECTOR, PCF_HIGHLIGHTED | PCF_SELECTED, 5},
      {PCK_CONNECTOR, PCF_HIGHLIGHTED, 5},
      {PCK_CONNECTOR, PCF_SELECTED, 3},
      {PCK_CONNECTOR, PCF_PORTSELECTED, 3},
      {PCK_CONNECTOR, PCF_BLINK | PCF_COMPATIBLE, 1},
      {PCK_NETCONNECTION, PCF_SELECTED, 2},
      {PCK_NETCONNECTION, PCF_HIGHLIGHTED, 2},
      {PCK_NETCONNECTION, 0, 1},
      {PCK_RECT, PCF_PORTSELECTED, 10},
      {PCK_KEY, PCF_HIGHLIGHTED, 10},
      {PCK_RECT, PCF_BLINK | PCF_FORMATTER, 1},
  };
  for (const WidthRow& row : widths) {
    TPaintCmd c(0u);
    c.SetCommand(row.kind);
    c.StateFlags = row.flags;
    EXPECT_FLOAT_EQ(c.GetPenWidth(), row.width) << row.kind << "/0x" << std::hex << row.flags;
  }

  // Move (5, 7): a Line moves both points, a Rect its first.
  TPaintCmd lineCmd(0u), rectCmd(0u);
  lineCmd.SetCommand(PCK_LINE);
  rectCmd.SetCommand(PCK_RECT);
  for (TPaintCmd* c : {&lineCmd, &rectCmd}) c->X1 = 1, c->Y1 = 2, c->X2 = 3, c->Y2 = 4;
  lineCmd.Move(5, 7);
  rectCmd.Move(5, 7);
  EXPECT_FLOAT_EQ(lineCmd.X1, 6);
  EXPECT_FLOAT_EQ(lineCmd.Y1, 9);
  EXPECT_FLOAT_EQ(lineCmd.X2, 8);
  EXPECT_FLOAT_EQ(lineCmd.Y2, 11);
  EXPECT_FLOAT_EQ(rectCmd.X1, 6);
  EXPECT_FLOAT_EQ(rectCmd.Y1, 9);
  EXPECT_FLOAT_EQ(rectCmd.X2, 3);
  EXPECT_FLOAT_EQ(rectCmd.Y2, 4);

  // Colours from the formatters.
  TUPCmdFormatters formatters;
  const std::int32_t own = formatters.AddFormatter(0xFF112233, 0xFF445566);
  struct ColourRow {
    std::uint32_t kind;
    bool blink;
    std::int32_t entry;
    std::int32_t taken;  // the entry whose colours the command ends with; -1 its own
  };
  const ColourRow colours[] = {
      {PCK_RECT, false, 1, 1},       {PCK_RECT, false, 2, 2},      {PCK_RECT, false, 3, 3},
      {PCK_RECT, false, 4, 4},       {PCK_RECT, true, 1, 0},       {PCK_RECT, true, 3, 0},
      {PCK_RECT, true, 4, 0},        {PCK_CONNECTOR, false, 3, -1}, {PCK_CONNECTOR, false, 1, -1},
      {PCK_CONNECTOR, true, 2, -1},  {PCK_NETCONNECTION, false, 2, -1},
      {PCK_CONNECTOR, false, 4, 4},  {PCK_CONNECTOR, true, 4, 0},   {PCK_NETCONNECTION, true, 4, 0},
      {PCK_RECT, false, 0, 0},       {PCK_RECT, true, own, own},    {PCK_CONNECTOR, false, own, own},
  };
  for (const ColourRow& row : colours) {
    TPaintCmd c(0u);
    c.SetCommand(row.kind);
    if (row.blink) c.SetBlink(true);
    c.PenColor = 0xFF0A0B0C;
    c.BrushColor = 0xFF0D0E0F;
    c.ApplyFormatter(&formatters, row.entry);
    SCOPED_TRACE(testing::Message() << "kind " << row.kind << " blink " << row.blink << " entry " << row.entry);
    EXPECT_EQ(c.PenColor, row.taken < 0 ? 0xFF0A0B0Cu : formatters.GetPenColor(row.taken));
    EXPECT_EQ(c.BrushColor, row.taken < 0 ? 0xFF0D0E0Fu : formatters.GetBrushColor(row.taken));
    c.ApplyFormatter(nullptr, 3);
    EXPECT_EQ(c.PenColor, row.taken < 0 ? 0xFF0A0B0Cu : formatters.GetPenColor(row.taken))
        << "no table, no change";
  }

  // Reset keeps what it names and sets the rest back.
  TPaintCmd kept(0u);
  kept.SetCommand(PCK_TEXT);
  kept.Text = L"label";
  kept.Facing = 2;
  kept.ChangeFlags = PCC_BLINK;
  kept.PenColor = 0xFF123456;
  kept.StateFlags = PCF_SELECTED;
  kept.Options = 9;
  kept.FormatterIndex = 6;
  kept.DataNodeIndex = 4;
  kept.Category = 8;
  kept.Reset();
  EXPECT_EQ(kept.Text, L"label");
  EXPECT_EQ(kept.Facing, 2);
  EXPECT_EQ(kept.ChangeFlags, PCC_BLINK);
  EXPECT_EQ(kept.PenColor, 0xFF123456u);
  EXPECT_EQ(kept.Command, 0u);
  EXPECT_EQ(kept.StateFlags, 0u);
  EXPECT_EQ(kept.Options, 0u);
  EXPECT_EQ(kept.DrawOrder, -1);
  EXPECT_EQ(kept.FormatterIndex, -2);
  EXPECT_EQ(kept.DataNodeIndex, -1);
  EXPECT_EQ(kept.Category, 0u);
}

TEST(ReviewUnitPainterFormatters, DefaultsFlagsReuseAndGrowthByFive) {
  TUPCmdFormatters table;
  ASSERT_EQ(table.Count(), 16);
  const std::uint32_t pens[] = {0xFF000000, 0xFFCECECE, 0xFFCECECE, 0xFF0067FF, 0xFFFFCECE};
  const std::uint32_t brushes[] = {0xFFFFFFFF, 0xFF009FFF, 0xFF0081FF, 0xFF003FFF, 0xFF819FFF};
  for (std::int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(table.GetPenColor(i), pens[i]) << i;
    EXPECT_EQ(table.GetBrushColor(i), brushes[i]) << i;
    EXPECT_TRUE(table.Entry(i).InUse) << i;
  }
  for (std::int32_t i = 5; i < 16; ++i) {
    EXPECT_EQ(table.GetPenColor(i), 0u) << i;
    EXPECT_FALSE(table.Entry(i).InUse) << i;
  }
  const std::pair<std::uint32_t, std::int32_t> flags[] = {
      {PCF_BLINK, 0},      {PCF_COMPATIBLE, 1}, {PCF_HIGHLIGHTED, 2}, {PCF_SELECTED, 3},
      {PCF_PORTSELECTED, 4}, {PCF_FORMATTER, -2}, {PCF_NETCONNECTION, -2}, {0, -2},
      {PCF_SELECTED | PCF_BLINK, -2}};
  for (auto [flag, index] : flags) EXPECT_EQ(TUPCmdFormatters::IndexOfFlag(flag), index) << std::hex << flag;

  // Flag colours: the flag's entry, and nothing for a flag without one.
  TUPCmdFormatters coloured;
  coloured.SetFlagPenColor(PCF_SELECTED, 0xFF010203);
  coloured.SetFlagBrushColor(PCF_PORTSELECTED, 0xFF040506);
  EXPECT_EQ(coloured.GetPenColor(3), 0xFF010203u);
  EXPECT_EQ(coloured.GetBrushColor(3), brushes[3]);
  EXPECT_EQ(coloured.GetBrushColor(4), 0xFF040506u);
  coloured.SetFlagPenColor(PCF_FORMATTER, 0xFF999999);
  coloured.SetFlagBrushColor(0x1, 0xFF999999);
  for (std::int32_t i = 0; i < coloured.Count(); ++i) {
    EXPECT_NE(coloured.GetPenColor(i), 0xFF999999u) << i;
    EXPECT_NE(coloured.GetBrushColor(i), 0xFF999999u) << i;
  }
  // Assignment copies every entry.
  TUPCmdFormatters copy;
  copy = coloured;
  EXPECT_EQ(copy.GetPenColor(3), 0xFF010203u);

  // Growth: the same pair twice is one entry; the 12th distinct pair 21, the 13th 16.
  EXPECT_EQ(table.AddFormatter(0xFF100000, 0xFF200000), 5);
  EXPECT_EQ(table.AddFormatter(0xFF100000, 0xFF200000), 5);
  std::vector<std::int32_t> got{5};
  for (std::uint32_t n = 2; n <= 13; ++n) got.push_back(table.AddFormatter(0xFF100000 + n, 0xFF200000));
  const std::vector<std::int32_t> want{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 21, 16};
  EXPECT_EQ(got, want);
  EXPECT_EQ(table.Count(), 22);
  EXPECT_EQ(table.GetPenColor(21), 0xFF10000Cu);
  EXPECT_EQ(table.GetPenColor(16), 0xFF10000Du);
  for (std::int32_t i = 17; i <= 20; ++i) EXPECT_FALSE(table.Entry(i).InUse) << i;
  // A pair a default entry holds is still given an entry of its own, from 5 upwards.
  EXPECT_GE(table.AddFormatter(pens[3], brushes[3]), 5);
}

// ---------------------------------------------------------------------------------------------
TEST(ReviewUnitPainterControl, DefaultsModeTextsAndMessages) {
  TQRBUnitPainter painter;
  EXPECT_TRUE(painter.IsInitialized());
  EXPECT_EQ(painter.GetControlName(), L"QRBUNITPAINTER");
  EXPECT_EQ(painter.GetSelectableTypes(), 127u);
  EXPECT_EQ(painter.GetEnabledPainterModes(), 0x30u);
  EXPECT_EQ(painter.GetActivePainterModes(), 0x30u & 0x19074u);
  EXPECT_EQ(painter.GetEditMode(), static_cast<std::uint32_t>(upeOff));
  EXPECT_FLOAT_EQ(painter.GetZoom(), 1.0f);
  EXPECT_EQ(painter.GetShowKind(), 1);
  EXPECT_EQ(painter.GetBackgroundColor(), 0u);
  EXPECT_FALSE(painter.GetDragDestCmdChanged());
  EXPECT_EQ(painter.GetConCircleWidth(), 200u);
  EXPECT_EQ(painter.GetConSensOffset(), 0u);
  EXPECT_EQ(painter.GetCommandsClient(), static_cast<IQRBUnitPainterCmdsClient*>(&painter));
  ASSERT_NE(painter.GetHScrollBar(), nullptr);
  ASSERT_NE(painter.GetVScrollBar(), nullptr);
  EXPECT_FALSE(painter.GetHScrollBar()->isVisible());
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const float logical = static_cast<float>(screen->logicalDotsPerInch() / 254.0);
  const float physical = static_cast<float>(screen->physicalDotsPerInch() / 254.0);
  EXPECT_TRUE(std::fabs(painter.GetScreenScale() - logical) < 1e-4f ||
              std::fabs(painter.GetScreenScale() - physical) < 1e-4f)
      << painter.GetScreenScale() << " for " << screen->logicalDotsPerInch() << " dpi";

  // The sample's defines.
  {
    QrbTest::SampleNetDeviceScope scope;
    Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
    ASSERT_NE(db, nullptr);
    painter.SetDataBase(db);
    EXPECT_EQ(painter.GetDataBase(), db);
    EXPECT_EQ(painter.GetConCircleWidth(), 12u);
    EXPECT_EQ(painter.GetConSensOffset(), 4u);
    painter.SetPartView(nullptr, nullptr, false, {}, 1.0f, 1);
    painter.SetDataBase(nullptr);
  }

  // Mode texts.
  const std::pair<std::uint32_t, const wchar_t*> modes[] = {
      {0, L"Off"},           {0x1, L"MoveCmds"},        {0x2, L"Pan"},         {0x4, L"Zoom"},
      {0x8, L"NetConnect"},  {0x10, L"AutoFit"},        {0x20, L"AutoCenter"}, {0x40, L"SetViewPos"},
      {0x80, L"MoveCmdsInten"}, {0x100, L"PanOnKey"},   {0x200, L"Mounting"},  {0x400, L"ZoomClipRect"},
      {0x800, L"AuthorizedKey"}, {0x1000, L"ShowCmdInfo"},
      {3, L"UP_EDITMODE_UNKNOWN(0x00000003)"}, {0x2000, L"UP_EDITMODE_UNKNOWN(0x00002000)"},
      {0xFFFFFFFF, L"UP_EDITMODE_UNKNOWN(0xFFFFFFFF)"}};
  for (auto [mode, text] : modes) EXPECT_EQ(EditModeToStr(mode), text) << std::hex << mode;
  EXPECT_EQ(PainterModesToStr(0), L"upeOff");
  EXPECT_EQ(PainterModesToStr(0x5), L"upeMoveCmds, upeZoom");
  EXPECT_EQ(PainterModesToStr(0x1F0002), L"upePan") << "bits above 0x1000 add nothing";
  EXPECT_EQ(PainterModesToStr(0x1030),
            L"upeAutoFit, upeAutoCenter, upeShowCmdInfo");
  const wchar_t* moves[] = {L"Unknown", L"SingleCmdMove", L"ViewCmdMove", L"ViewEmbdCmdMove",
                            L"BaseGrpCmdMove", L"UserGrpCmdMove"};
  for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(std::wstring(CmdMoveKindToStr(i)), moves[i]);
  EXPECT_EQ(std::wstring(CmdMoveKindToStr(6)), L"INVALID");
  EXPECT_EQ(std::wstring(CmdMoveKindToStr(-1)), L"INVALID");

  // 1034: state 4 on, 3 off, any other state leaves the bit; handled either way. 0x5803 handled.
  auto send = [&](std::uint16_t state) {
    TQRBAppStateMsg record;
    record.State = state;
    return painter.DoHandleMessage(QRB_WM_APPSTATE, reinterpret_cast<Platform::WParam>(&record), 0);
  };
  const std::uint32_t before = painter.GetActivePainterModes();
  EXPECT_TRUE(send(4));
  EXPECT_EQ(painter.GetActivePainterModes(), before | 0x10000u);
  EXPECT_TRUE(send(5));
  EXPECT_EQ(painter.GetActivePainterModes(), before | 0x10000u);
  EXPECT_TRUE(send(4));
  EXPECT_EQ(painter.GetActivePainterModes(), before | 0x10000u);
  EXPECT_TRUE(send(3));
  EXPECT_EQ(painter.GetActivePainterModes(), before);
  EXPECT_TRUE(send(0));
  EXPECT_EQ(painter.GetActivePainterModes(), before);
  EXPECT_TRUE(painter.DoHandleMessage(QRB_WM_UPDATE_SCROLLBARS, 0, 0));

  // A painter whose owner is being designed: no scroll bars, fit-to-view on, centre-view off.
  TQRBUnitPainter designed(nullptr, true);
  designed.AfterConstruction();
  EXPECT_EQ(designed.GetHScrollBar(), nullptr);
  EXPECT_EQ(designed.GetVScrollBar(), nullptr);
  EXPECT_TRUE(designed.GetFitToView());
  EXPECT_FALSE(designed.GetCenterViewOn());
}

// A database without the connector defines leaves the invalid marker in place; one with only
// the circle width takes that and keeps the marker for the other.
TEST(ReviewUnitPainterControl, DefinesMissingFromTheDatabaseKeepTheInvalidMarker) {
  struct Case {
    const char* defines;
    std::uint32_t width, offset;
  };
  const Case cases[] = {
      {"", 0x7FFFFFFFu, 0x7FFFFFFFu},
      {"<DEFINE type='PaintCmdParam' Name='ConCircleWidth' Value='30'/>", 30u, 0x7FFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defines);
    QrbTest::ScopedHWDB db;
    QrbTest::WriteFile(db.Folder() / "xml/master.xml",
                       std::string("<?xml version='1.0'?><XML><INFO Version='0x00010203'>bare</INFO>"
                                   "<DEFINE type='PaintCmd' Name='Rect' Value='2'/>") +
                           c.defines + "</XML>");
    ASSERT_TRUE(db->InitXML());
    TQRBUnitPainter painter;
    painter.SetDataBase(db.Get());
    EXPECT_EQ(painter.GetConCircleWidth(), c.width);
    EXPECT_EQ(painter.GetConSensOffset(), c.offset);
    painter.SetDataBase(nullptr);
  }
}

// ---------------------------------------------------------------------------------------------
// A client that writes down what it hears, numbering its nodes from 500.
class ReviewClient : public IQRBUnitPainterCmdsClient {
 public:
  std::int32_t QueryInterface(const Platform::Guid& iid, void** object) override {
    *object = iid == IID_IQRBUnitPainterCmdsClient ? this : nullptr;
    return *object ? 0 : -1;
  }
  std::int32_t AddRef() override { return ++refs; }
  std::int32_t Release() override { return --refs; }
  void AttachPainter(TQRBUnitPainter*) override { calls.push_back('A'); }
  void DetachPainter(TQRBUnitPainter*) override { calls.push_back('D'); }
  void BeginCmdsUpdate(TQRBUnitPainter*) override { calls.push_back('B'); }
  void ClearCmds(TQRBUnitPainter*) override { calls.push_back('C'); }
  void EndCmdsUpdate(TQRBUnitPainter*) override { calls.push_back('E'); }
  std::int32_t AddCmd(TPaintCmd* command) override {
    calls.push_back('+');
    added.push_back(command);
    return next++;
  }
  void RemoveCmd(std::int32_t node, TPaintCmd*) override {
    calls.push_back('-');
    removed.push_back(node);
  }
  std::string calls;
  std::vector<TPaintCmd*> added;
  std::vector<std::int32_t> removed;
  std::int32_t refs = 0;
  std::int32_t next = 500;
};

struct ReviewUnitPainterFrame4 : ::testing::Test {
  void SetUp() override {
    device = scope.AddSampleDevice(L"Desk");
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    faderA = device->GetIOUnit(21);
    faderB = device->GetIOUnit(22);
    ASSERT_TRUE(frame && faderA && faderB);
    ASSERT_EQ(frame->GetTypeID(), QrbTest::kSampleFrame4);
    ASSERT_EQ(faderA->GetTypeID(), QrbTest::kSampleFader4);
    ASSERT_TRUE(frame->ConnectPart(1, faderA, 1, false));
    ASSERT_TRUE(frame->ConnectPart(3, faderB, 1, false));
    painter.SetDataBase(Mpd_ns::GetModelHWInfoDB());
  }
  Bo_ns::IBlockObject* BO(Mpd_ns::IIOUnit* unit) { return unit->AsMPO()->AsBO(); }

  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  Mpd_ns::IIOUnit* faderA = nullptr;
  Mpd_ns::IIOUnit* faderB = nullptr;
  ReviewClient client;  // outlives the painter, which may still call it when it goes
  TQRBUnitPainter painter;
};

// Frame-4's view: its border, four "view" commands (slots 1 to 4), its controller hidden. A
// Fader-4's view: border, name text and per strip display, encoder, four keys, fader, LED,
// level and cap picture (42). The sample's views set "ShowControls", so each module adds its
// standard keys (16), displays (4) and encoders (4): 66 commands.
TEST_F(ReviewUnitPainterFrame4, SetPartViewFillsTheStorageInOrderAndTheClientHearsIt) {
  painter.SetCommandsClient(&client);
  EXPECT_EQ(client.calls, "A");
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  ASSERT_TRUE(painter.SetPartView(BO(frame), nullptr, false, {}, 1.0f, 1));
  EXPECT_TRUE(log.Contains(L"UP::SetPartView - done."));
  EXPECT_EQ(painter.GetShowKind(), 4);
  EXPECT_EQ(painter.GetViewTypeID(), 1u);
  EXPECT_EQ(painter.GetDrawUnit(), BO(frame));
  EXPECT_EQ(painter.GetCmdMoveKind(), 4);
  EXPECT_EQ(painter.GetDefaultCmdMoveKind(), 4);
  EXPECT_EQ(painter.GetDiagramRect(), (Qrbpaint_ns::TQRBRect{0, 0, 5000, 3200}));

  TPaintCmdStorage& storage = painter.GetStorage();
  const std::size_t count = storage.Cmds.size();
  EXPECT_EQ(count, 3u + 2u * 66u);
  // Begin, Clear, one Add per stored command, End; the node indexes kept on the commands.
  EXPECT_EQ(client.calls, "AB" "C" + std::string(count, '+') + "E");
  ASSERT_EQ(client.added.size(), count);
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(client.added[i], &storage.Cmds[i]) << i;
    EXPECT_EQ(storage.Cmds[i].DataNodeIndex, static_cast<std::int32_t>(500 + i)) << i;
  }

  // Draw orders: the running number in the order built (standard items 1000 above it).
  for (std::size_t i = 0; i < count; ++i) {
    const TPaintCmd& c = storage.Cmds[i];
    const bool standard = c.Source == nullptr;
    EXPECT_EQ(c.DrawOrder, static_cast<std::int32_t>(i + 1) + (standard ? 1000 : 0))
        << i << " kind " << c.Command;
  }

  // Owner groups: the frame and the two modules; no group for the hidden controller.
  EXPECT_EQ(storage.ByOwner.size(), 3u);
  std::map<std::uint16_t, TPaintCmdsGroup*> byUnit;
  for (auto& [key, group] : storage.ByOwner) byUnit[static_cast<std::uint16_t>(key >> 16)] = &group;
  EXPECT_EQ(byUnit.size(), 3u);
  TPaintCmdsGroup* frameGroup = storage.FindOwnerGroup(20u << 16);
  TPaintCmdsGroup* aGroup = byUnit[21];
  TPaintCmdsGroup* bGroup = byUnit[22];
  ASSERT_TRUE(frameGroup && aGroup && bGroup);
  // Every owner group, the modules' ones made while storing included, is of kind 1 with its
  // ident and its index; the frame's, made with the unit, also holds the unit.
  const struct {
    TPaintCmdsGroup* group;
    Mpd_ns::IIOUnit* unit;
    std::uint16_t number;
    std::uint32_t index;
  } owners[] = {{frameGroup, frame, 20, 0}, {aGroup, faderA, 21, 1}, {bGroup, faderB, 22, 2}};
  for (const auto& o : owners) {
    SCOPED_TRACE(o.number);
    EXPECT_EQ(o.group->Kind, static_cast<std::uint32_t>(PCG_OWNER));
    if (o.unit == frame) {
      EXPECT_EQ(o.group->Unit, BO(o.unit));
    }
    EXPECT_EQ(o.group->ElemID.unit, o.number);
    EXPECT_EQ(o.group->Index, o.index);
  }
  EXPECT_EQ(frameGroup->Bounds, (Qrbpaint_ns::TQRBRect{0, 0, 5000, 3200}));
  ASSERT_EQ(frameGroup->Cmds.size(), 3u);
  EXPECT_EQ(frameGroup->Cmds[0]->Command, static_cast<std::uint32_t>(PCK_RECT));
  // The empty slots keep their view commands, the filled ones gave way to the modules.
  std::vector<std::uint16_t> emptySlots;
  for (TPaintCmd* c : frameGroup->Cmds)
    if (c->Command == PCK_VIEW) emptySlots.push_back(c->ItemIdent.port);
  EXPECT_EQ(emptySlots, (std::vector<std::uint16_t>{2, 4}));

  struct Module {
    TPaintCmdsGroup* group;
    std::uint16_t unit, slot;
    float x;
  };
  for (const Module& m : {Module{aGroup, 21, 1, 0.f}, Module{bGroup, 22, 3, 2500.f}}) {
    SCOPED_TRACE(m.slot);
    ASSERT_EQ(m.group->Cmds.size(), 66u);
    std::map<std::uint32_t, int> kinds;
    std::map<std::uint32_t, int> standardKinds;
    std::vector<std::uint16_t> keyItems;
    for (TPaintCmd* c : m.group->Cmds) {
      // The standard items have no source command of the view.
      if (c->Source == nullptr) {
        standardKinds[c->Command]++;
        EXPECT_EQ(c->OwnerIdent.unit, m.unit);
        continue;
      }
      kinds[c->Command]++;
      EXPECT_NE(c->Source, nullptr);
      EXPECT_EQ(c->EmbedIdent.unit, 20u);
      EXPECT_EQ(c->EmbedIdent.port, m.slot);
      // The embedding port is the module's own port that the slot holds (port 1).
      EXPECT_EQ(c->EmbedPort, 1u);
      EXPECT_EQ(c->OwnerIdent.unit, m.unit);
      // The module's own items under its number; an item 0 stands for the embedding port.
      EXPECT_EQ(c->ItemIdent.unit, m.unit);
      EXPECT_NE(c->ItemIdent.port, 0u);
      if (c->Command == PCK_KEY) keyItems.push_back(c->ItemIdent.port);
    }
    EXPECT_EQ(kinds, (std::map<std::uint32_t, int>{{PCK_RECT, 1}, {PCK_TEXT, 1}, {PCK_DISPLAY, 4},
                                                    {PCK_ENCODER, 4}, {PCK_KEY, 16}, {25, 4},
                                                    {27, 4}, {28, 4}, {PCK_IMAGE, 4}}));
    EXPECT_EQ(standardKinds, (std::map<std::uint32_t, int>{{PCK_DISPLAY, 4}, {PCK_ENCODER, 4},
                                                            {PCK_KEY, 16}}));
    std::vector<std::uint16_t> want;
    for (std::uint16_t k = 1; k <= 16; ++k) want.push_back(k);
    EXPECT_EQ(keyItems, want);
    // The module's border sits at its slot: moved by the slot command's place.
    TPaintCmd* border = m.group->Cmds.front();
    EXPECT_EQ(border->Command, static_cast<std::uint32_t>(PCK_RECT));
    EXPECT_FLOAT_EQ(border->X1, m.x);
    EXPECT_FLOAT_EQ(border->Y1, 100.f);
    EXPECT_FLOAT_EQ(border->X2, 1200.f);
    EXPECT_FLOAT_EQ(border->Y2, 3000.f);
  }
  // Every stored command is in the item group of its item ident.
  for (TPaintCmd& c : storage.Cmds) {
    TPaintCmdsGroup* item = storage.FindItemGroup(c.ItemIdent.GetWord());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Kind, static_cast<std::uint32_t>(PCG_ITEM));
  }
  // FindCmd gives a stored command back by its idents, and the empty command for none.
  TPaintCmd& some = *aGroup->Cmds[5];
  EXPECT_EQ(storage.FindCmd(some.ItemIdent, some.Category, some.RemoteIdent, some.EmbedIdent), &some);
  EXPECT_EQ(storage.FindCmd(TUnitItemIdent(0, 999, 9), 1, {}, {}), &EmptyPaintCmd());

  // The same view again: every node dropped first, then the new ones.
  client.calls.clear();
  ASSERT_TRUE(painter.SetPartView(BO(frame), nullptr, false, {}, 1.0f, 1));
  EXPECT_EQ(client.calls, "B" + std::string(count, '-') + "C" + std::string(count, '+') + "E");
  EXPECT_EQ(client.removed.front(), 500);
  EXPECT_EQ(client.removed.back(), static_cast<std::int32_t>(500 + count - 1));

  // Neither unit nor part: show kind 1, empty storage, false, still "done".
  log.Clear();
  client.calls.clear();
  EXPECT_FALSE(painter.SetPartView(nullptr, nullptr, false, {}, 1.0f, 1));
  EXPECT_EQ(painter.GetShowKind(), 1);
  EXPECT_TRUE(storage.Cmds.empty());
  EXPECT_TRUE(storage.ByOwner.empty());
  EXPECT_TRUE(log.Contains(L"UP::SetPartView - done."));
  EXPECT_EQ(client.calls, "B" + std::string(count, '-') + "CE");
  painter.SetCommandsClient(nullptr);
  EXPECT_EQ(client.calls.back(), 'D');
}

// The part type alone: the same frame without units shows its four emptySlots' view commands (no
// module), the controller sub-part stays hidden, and show kind 2.
TEST_F(ReviewUnitPainterFrame4, PartTypeAloneShowsTheEmptySlotsAndAMissingViewGivesFalse) {
  Hwinfo_ns::IHWPartInfo* part = Mpd_ns::GetModelHWInfoDB()->GetPartInfo(QrbTest::kSampleFrame4);
  ASSERT_NE(part, nullptr);
  ASSERT_TRUE(painter.SetPartView(nullptr, part, false, {}, 1.0f, 1));
  EXPECT_EQ(painter.GetShowKind(), 2);
  EXPECT_EQ(painter.GetCmdMoveKind(), 1);
  TPaintCmdStorage& storage = painter.GetStorage();
  ASSERT_EQ(storage.ByOwner.size(), 1u);
  std::vector<std::uint32_t> kinds;
  for (TPaintCmd& c : storage.Cmds) kinds.push_back(c.Command);
  EXPECT_EQ(kinds, (std::vector<std::uint32_t>{PCK_RECT, PCK_VIEW, PCK_VIEW, PCK_VIEW, PCK_VIEW}));

  // A view the part does not have: false, no drawing rectangle.
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  EXPECT_FALSE(painter.SetPartView(nullptr, part, false, {}, 1.0f, 77));
  EXPECT_EQ(painter.GetDiagramRect(), Qrbpaint_ns::TQRBRect{});
  EXPECT_TRUE(log.Contains(L"UP::SetPartView - done."));
}

}  // namespace
}  // namespace Unitpainter_ns
