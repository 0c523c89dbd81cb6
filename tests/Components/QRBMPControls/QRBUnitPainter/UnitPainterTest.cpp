// The painter control: its defaults, mode texts, the database defines, the commands client and
// the application-state message.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <memory>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace Unitpainter_ns {
namespace {

// An edit mode is matched as one value, not as a set of bits: 3 joins the bits of MoveCmds and Pan
// and still gives the unknown text, with the value as eight hex digits. So does 0x2000, the first
// bit above ShowCmdInfo.
TEST(UnitPainterModes, EditModeTexts) {
  const std::pair<std::uint32_t, const wchar_t*> cases[] = {
      {0, L"Off"},           {0x1, L"MoveCmds"},      {0x2, L"Pan"},
      {0x4, L"Zoom"},        {0x8, L"NetConnect"},    {0x10, L"AutoFit"},
      {0x20, L"AutoCenter"}, {0x40, L"SetViewPos"},   {0x80, L"MoveCmdsInten"},
      {0x100, L"PanOnKey"},  {0x200, L"Mounting"},    {0x400, L"ZoomClipRect"},
      {0x800, L"AuthorizedKey"}, {0x1000, L"ShowCmdInfo"},
      {3, L"UP_EDITMODE_UNKNOWN(0x00000003)"}, {0x2000, L"UP_EDITMODE_UNKNOWN(0x00002000)"},
  };
  for (const auto& [mode, text] : cases) EXPECT_EQ(EditModeToStr(mode), text);
}

TEST(UnitPainterModes, ModeSetTextsAndMoveKinds) {
  EXPECT_EQ(PainterModesToStr(0), L"upeOff");
  // A mode set is split into its bits, lowest first: 0x5 is 0x1 + 0x4, so two names joined by a
  // comma and a space.
  EXPECT_EQ(PainterModesToStr(0x5), L"upeMoveCmds, upeZoom");
  EXPECT_EQ(PainterModesToStr(0x1030), L"upeAutoFit, upeAutoCenter, upeShowCmdInfo");
  // Bits from 0x2000 to 0x10000 are skipped, so 0x1F000 names 0x1000 alone. A set of nothing but
  // such bits gives an empty text, while the empty set gives upeOff.
  EXPECT_EQ(PainterModesToStr(0x1F000), L"upeShowCmdInfo");
  EXPECT_EQ(PainterModesToStr(0x10000), L"");
  const wchar_t* kinds[] = {L"Unknown", L"SingleCmdMove", L"ViewCmdMove", L"ViewEmbdCmdMove",
                            L"BaseGrpCmdMove", L"UserGrpCmdMove"};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(CmdMoveKindToStr(i), kinds[i]);
  // The valid kinds run from 0 to 5. One step outside at either end gives INVALID, which is not
  // the text of kind 0.
  EXPECT_STREQ(CmdMoveKindToStr(-1), L"INVALID");
  EXPECT_STREQ(CmdMoveKindToStr(6), L"INVALID");
}

TEST(UnitPainter, StartsWithItsDefaults) {
  QrbTest::ProtocolMask mask;
  // Starts before the painter is built, so that it holds the constructor's lines checked below.
  QrbTest::LogCapture log;
  // Held by pointer so that reset() can destroy the painter while the capture still lives.
  auto painter = std::make_unique<TQRBUnitPainter>();
  EXPECT_EQ(painter->GetControlName(), L"QRBUNITPAINTER");
  painter->setObjectName(QStringLiteral("Painter1"));
  EXPECT_EQ(painter->GetControlName(), L"Painter1");
  EXPECT_EQ(painter->GetSelectableTypes(), 127u);
  // 0x30 is 0x10 + 0x20, AutoFit and AutoCenter, both enabled and already active.
  EXPECT_EQ(painter->GetEnabledPainterModes(), 0x30u);
  EXPECT_EQ(painter->GetActivePainterModes(), 0x30u);
  EXPECT_EQ(painter->GetEditMode(), static_cast<std::uint32_t>(upeOff));
  EXPECT_FLOAT_EQ(painter->GetZoom(), 1.0f);
  // An inch is 254 tenths of a millimetre, so the scale is pixels per tenth: 96 dpi gives about
  // 0.378.
  EXPECT_FLOAT_EQ(painter->GetScreenScale(), painter->logicalDpiX() / 254.0f);
  EXPECT_EQ(painter->GetShowKind(), UPSK_NOTHING);
  EXPECT_EQ(painter->GetConCircleWidth(), 200u);
  EXPECT_EQ(painter->GetConSensOffset(), 0u);
  // Until another client is set, the painter is its own commands client.
  EXPECT_EQ(painter->GetCommandsClient(), static_cast<IQRBUnitPainterCmdsClient*>(painter.get()));
  EXPECT_NE(painter->GetHScrollBar(), nullptr);
  EXPECT_NE(painter->GetVScrollBar(), nullptr);
  EXPECT_FALSE(painter->GetHScrollBar()->isVisible());
  EXPECT_TRUE(painter->CacheWMFBitmaps);
  EXPECT_TRUE(painter->ScrollbarsEnabled);
  EXPECT_FALSE(painter->GetDragDestCmdChanged());
  void* found = nullptr;
  EXPECT_EQ(painter->QueryInterface(IID_IQRBUnitPainterCmdsClient, &found), 0);
  // The painter is cast to the interface before the compare, because a base's address can differ
  // from that of the whole object.
  EXPECT_EQ(found, static_cast<IQRBUnitPainterCmdsClient*>(painter.get()));
  EXPECT_EQ(IID_IQRBUnitPainterCmdsClient.ToString(), L"{C1B3DC9E-5633-4973-8A46-FAB698BF5DBD}");
  EXPECT_NE(painter->QueryInterface(Platform::Guid{}, &found), 0);
  EXPECT_TRUE(log.Contains(L"TQRBUnitPainter::TQRBUnitPainter"));
  EXPECT_TRUE(log.Contains(L"TQRBUnitPainter - screen DPI("));
  painter.reset();
  EXPECT_TRUE(log.Contains(L"~TQRBUnitPainter::TQRBUnitPainter"));
}

TEST(UnitPainter, BuiltAsTheDesignerBuildsItHasNoScrollBarsAndFitsToView) {
  TQRBUnitPainter painter(nullptr, true);
  EXPECT_FALSE(painter.IsInitialized());
  // Both setters ask for the opposite of what is expected at the end, so the test shows that
  // neither value outlives AfterConstruction in this build.
  painter.SetFitToView(false);
  painter.SetCenterViewOn(true);
  painter.AfterConstruction();
  EXPECT_TRUE(painter.IsInitialized());
  EXPECT_EQ(painter.GetHScrollBar(), nullptr);
  EXPECT_EQ(painter.GetVScrollBar(), nullptr);
  EXPECT_TRUE(painter.GetFitToView());
  EXPECT_FALSE(painter.GetCenterViewOn());
}

TEST(UnitPainter, EditModeActivatesItsBitAndTellsTheListener) {
  TQRBUnitPainter painter;
  int fired = 0;
  painter.OnActiveModesChanged = [&](TQRBUnitPainter*) { ++fired; };
  painter.SetEditmode(upePan);
  EXPECT_EQ(painter.GetEditMode(), static_cast<std::uint32_t>(upePan));
  // Pan's bit 0x2 joins the default 0x30 instead of replacing it, and the change is reported once.
  EXPECT_EQ(painter.GetActivePainterModes(), 0x32u);
  EXPECT_EQ(fired, 1);
}

TEST(UnitPainter, AppStateMessageSwitchesModeBit0x10000) {
  TQRBUnitPainter painter;
  int fired = 0;
  painter.OnActiveModesChanged = [&](TQRBUnitPainter*) { ++fired; };
  TQRBAppStateMsg record;
  const auto send = [&](std::uint16_t state) {
    record.State = state;
    // The record travels as an address inside the message parameter. It can be a local because the
    // handler is called directly and returns before the record goes away.
    return painter.DoHandleMessage(QRB_WM_APPSTATE, reinterpret_cast<Platform::WParam>(&record), 0);
  };
  EXPECT_TRUE(send(4));
  EXPECT_EQ(painter.GetActivePainterModes(), 0x10030u);
  // States 5 and 0 count as handled too, but they leave the bit that state 4 set.
  EXPECT_TRUE(send(5));
  EXPECT_TRUE(send(0));
  EXPECT_EQ(painter.GetActivePainterModes(), 0x10030u);
  EXPECT_TRUE(send(3));
  EXPECT_EQ(painter.GetActivePainterModes(), 0x30u);
  // Without notification means without new hit areas and repaint: the set's own event still
  // fires for each change, and only for a change.
  EXPECT_EQ(fired, 2);
  EXPECT_TRUE(painter.DoHandleMessage(QRB_WM_UPDATE_SCROLLBARS, 0, 0));
  // An unknown message gives false, unlike a known one that changes nothing.
  EXPECT_FALSE(painter.DoHandleMessage(0x5900, 0, 0));
}

TEST(UnitPainter, DatabaseDefinesOfTheSampleAndTheMissingMarker) {
  QrbTest::SampleModelScope model;
  TQRBUnitPainter painter;
  painter.SetDataBase(Mpd_ns::GetModelHWInfoDB());
  // The sample's values replace the built-in 200 and 0.
  EXPECT_EQ(painter.GetConCircleWidth(), 12u);
  EXPECT_EQ(painter.GetConSensOffset(), 4u);
  EXPECT_EQ(painter.GetDataBase(), Mpd_ns::GetModelHWInfoDB());
}

TEST(UnitPainter, DatabaseWithoutThePainterDefinesKeepsTheMissingMarker) {
  // Declared before the painter, so it is destroyed after the painter that was given its pointer.
  QrbTest::ScopedHWDB db;
  TQRBUnitPainter painter;
  painter.SetDataBase(db.Get());
  // A missing define overwrites the built-in 200 and 0 with the largest signed 32-bit number, so
  // the defaults do not survive a database without them.
  EXPECT_EQ(painter.GetConCircleWidth(), 0x7FFFFFFFu);
  EXPECT_EQ(painter.GetConSensOffset(), 0x7FFFFFFFu);
}

TEST(KeyDrawInfo, AKeyTypeTheDatabaseDoesNotHoldLeavesTheDefaultGeometry) {
  QrbTest::SampleModelScope model;
  TKeyDrawInfo info;
  // Differs on purpose from a value a read might write: both failing calls must leave it at 3.
  info.Border = 3;
  EXPECT_FALSE(ReadKeyTypeGeometry(999, Mpd_ns::GetModelHWInfoDB(), info));
  EXPECT_FALSE(ReadKeyTypeGeometry(1, nullptr, info));
  EXPECT_FLOAT_EQ(info.PKWidth, 190);
  EXPECT_FLOAT_EQ(info.PKInnerHeight, 161);
  EXPECT_FLOAT_EQ(info.Border, 3);
  EXPECT_EQ(info.KeyColor, 0xFFDDDDDDu);
  EXPECT_EQ(info.FontPoints, 8);
}

}  // namespace
}  // namespace Unitpainter_ns
