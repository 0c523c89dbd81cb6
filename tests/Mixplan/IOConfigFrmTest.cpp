// The I/O configuration frame's modes and filter buttons on its own: each mode's browse mode,
// filter word and visible parts; the buttons making the word and following a word set; bit 5
// alone showing "Logic" down; the caption without a device.
#include <gtest/gtest.h>

#include <QToolBar>
#include <QToolButton>
#include <set>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitSignals.h"
#include "Mixplan/IOConfigFrm.h"
#include "support/RunningApp.h"

namespace {

using Mixplan::TIOConfigFrm;

TEST(IOConfigFrm, EachModeSetsItsBrowseModeFilterWordAndParts) {
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  auto* frame = Mixplan::CreateFrame<TIOConfigFrm>(nullptr);
  frame->resize(900, 500);
  frame->show();
  EXPECT_EQ(frame->GetMode(), 1);
  EXPECT_EQ(frame->GetLayoutKey(), L"TIOConfigFrm2");
  EXPECT_EQ(frame->GetFrameCaption(), L"\"<NO Device>\", Audio and Logic I/O  Configuration");
  const std::uint32_t buttons = Mixplan::kIOFilterIn | Mixplan::kIOFilterOut | Mixplan::kIOFilterAudio |
                                Mixplan::kIOFilterLogic | Mixplan::kIOFilterPorts | Mixplan::kIOFilterToolBar;
  EXPECT_EQ(frame->GetFilterWord(), buttons);
  struct Case {
    std::int32_t mode;
    std::uint32_t browseMode;
    std::uint32_t word;
    bool toolBar;
    bool units;
    bool signalList;
  };
  const std::uint32_t signalsWord =
      Mixplan::kIOFilterAudio | Mixplan::kIOFilterLogic | Mixplan::kIOFilterIn | Mixplan::kIOFilterOut;
  const std::vector<Case> cases{
      {2, 3, signalsWord, false, false, false},
      {3, 4, Mixplan::kIOFilterPorts | (1u << 13), false, false, false},
      {4, 5, signalsWord, false, false, true},
      {5, 6, Mixplan::kIOFilterPorts | (1u << 12) | (1u << 13), false, true, false},
      // Mode 1 adds the tool bar's bit to the word it finds (here mode 5's).
      {1, 2, Mixplan::kIOFilterPorts | (1u << 12) | (1u << 13) | Mixplan::kIOFilterToolBar, true, true, true},
      // Mode 0 keeps the word and the layout.
      {0, 0, Mixplan::kIOFilterPorts | (1u << 12) | (1u << 13) | Mixplan::kIOFilterToolBar, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    frame->SetMode(c.mode);
    EXPECT_EQ(frame->GetMode(), c.mode);
    EXPECT_EQ(frame->BrowseController()->GetBrowseMode(), c.browseMode);
    EXPECT_EQ(frame->GetFilterWord(), c.word);
    EXPECT_EQ(frame->BrowseController()->GetItemMask(), c.word);
    EXPECT_EQ(frame->SignalsController()->GetSignalFilter(), c.word);
    EXPECT_EQ(frame->ToolBar1->isVisible(), c.toolBar);
    EXPECT_EQ(frame->Panel3->isVisible(), c.units);
    EXPECT_EQ(frame->Panel4->isVisible(), c.signalList);
    EXPECT_FALSE(frame->PanelButtons->isVisible());
  }
  Mixplan::FreeFrame(frame);
}

TEST(IOConfigFrm, TheButtonsMakeTheWordAndFollowAWordSet) {
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  auto* frame = Mixplan::CreateFrame<TIOConfigFrm>(nullptr);
  // Logic up: both logic bits go.
  frame->sbFLogic->click();
  EXPECT_EQ(frame->GetFilterWord() & Mixplan::kIOFilterLogic, 0u);
  frame->sbFLogic->click();
  EXPECT_EQ(frame->GetFilterWord() & Mixplan::kIOFilterLogic, Mixplan::kIOFilterLogic);
  frame->sbFUsedOnly->click();
  EXPECT_NE(frame->GetFilterWord() & Mixplan::kIOFilterUsedOnly, 0u);
  // A word set: the buttons show it; bit 5 alone is "Logic" down.
  frame->SetFilterWord(Mixplan::kIOFilterToolBar | (1u << 5) | Mixplan::kIOFilterOut);
  EXPECT_TRUE(frame->sbFLogic->isChecked());
  EXPECT_TRUE(frame->sbFOut->isChecked());
  EXPECT_FALSE(frame->sbFIn->isChecked());
  EXPECT_FALSE(frame->sbFAudio->isChecked());
  EXPECT_FALSE(frame->sbFAllPorts->isChecked());
  EXPECT_FALSE(frame->sbFUsedOnly->isChecked());
  // The buttons' word of that: both logic bits.
  EXPECT_EQ(frame->ButtonsWord(), Mixplan::kIOFilterToolBar | Mixplan::kIOFilterLogic | Mixplan::kIOFilterOut);
  // A popup host keeps its OK button enabled.
  std::set<int> results;
  frame->GetEnabledResults(results);
  EXPECT_EQ(results.count(1), 1u);
  Mixplan::FreeFrame(frame);
}

}  // namespace
