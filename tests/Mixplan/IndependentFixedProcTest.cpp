// The DSP parameter dialog and the fixed-processing frame on a sample device (kind 7) in the
// running program: the panels of the types opened from stored words (the frequency tables, the
// clamped knobs, the radio groups and check boxes), OK on a function with fewer words than the
// dialog edits, the real modal dialog (centred, OK the default, Escape from any control), and
// "Configure..." in the frame: Escape leaves no step, OK one step undone with Ctrl+Z, saved and
// reopened. And a device of 32 chains of 16 functions shown quickly.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QItemSelectionModel>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/DSPParaFrm.h"
#include "Mixplan/FixedProcFrame.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBDSPData/DSPParamInfo.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/DSP/FixedProc.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlDSPPlugins.h"
#include "QRBMPLogic/CtrlFixedProcFct.h"
#include "support/LogCapture.h"
#include "QRBUtil/Sanitizers.h"
#include "support/ThreadCpuClock.h"

// The instrumented builds run each step about ten times slower.
#if defined(QRB_ASAN) || defined(QRB_TSAN)
constexpr int kIfSlow = 10;
#else
// Factor on the CPU-time limits of the last test: a limit of 100 ms stays 100 here and becomes
// 1000 in an instrumented build.
constexpr int kIfSlow = 1;
#endif

namespace {

using Mixplan::TDSPParaFrm;
using Mixplan::TMPMainForm;

// Gives null when there is no active project or its first net device is no IBaseDevice. The tests
// call it after BuildSampleProject has succeeded and use the result without a check of their own,
// so the sample device has to be the first one.
Mpd_ns::IAudio* IfpAudio(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? device->GetAudio() : nullptr;
}

// Looks the chain up afresh on every call, so it can be used again after an undo or a reopen,
// where a pointer kept from before may be stale. An index past the end gives null.
Mpd_ns::TFixedProc* IfpChain(TMPMainForm& form, std::uint32_t index = 0) {
  Mpd_ns::IAudio* audio = IfpAudio(form);
  Bo_ns::IBOBaseVector* procs = audio ? audio->GetFixedProcs() : nullptr;
  return procs && procs->Size() > index ? dynamic_cast<Mpd_ns::TFixedProc*>(procs->GetByIndex(index)) : nullptr;
}

// Returns a copy, so a list taken before an edit can be compared with the words after it. A null
// function gives an empty list; callers that index the result rely on the function having a word.
std::vector<std::uint32_t> IfpWords(Mpd_ns::TFixedProcFct* function) {
  std::vector<std::uint32_t> words;
  for (std::uint32_t i = 0; function && i < function->Params().Size(); ++i)
    words.push_back(function->Params().GetValueAt(i));
  return words;
}

// A new function of the type at the chain's end with exactly the given words.
Mpd_ns::TFixedProcFct* IfpFunction(Mpd_ns::TFixedProc* chain, std::uint8_t type, std::vector<std::uint32_t> words) {
  // A null chain and a failed insertion both come back as null, which the callers assert on.
  auto* function = chain ? dynamic_cast<Mpd_ns::TFixedProcFct*>(chain->Fcts().InsertNewObject(-1)) : nullptr;
  if (!function) return nullptr;
  function->SetPropertyUInt8(L"Type", type);
  const std::uint32_t zero = 0;
  // The count is set here to exactly the length of the given list, whatever the function held
  // after its type was set. That is how the tests get functions with fewer words than the dialog
  // edits.
  function->Params().Resize(static_cast<std::uint32_t>(words.size()), &zero);
  for (std::uint32_t i = 0; i < words.size(); ++i) function->Params()[i] = words[i];
  return function;
}

// Reads an unsigned field: IfpBits(0x0000F900, 8, 8) is 0xF9. The width must stay below 32, since
// shifting a 32-bit one by 32 is undefined; the widest field read here has 28 bits.
std::uint32_t IfpBits(std::uint32_t word, int shift, int width) { return (word >> shift) & ((1u << width) - 1u); }
// Packs a signed value as two's complement in a field. The mask cuts the sign extension off, so a
// negative value does not spill into the fields above: -30 in 8 bits is 0xE2, and -125 in 13 bits
// is 8192 - 125 = 8067.
std::uint32_t IfpSigned(std::int32_t value, int shift, int width) {
  return (static_cast<std::uint32_t>(value) & ((1u << width) - 1u)) << shift;
}

// Depth-first search by exact caption in column 0; a row is compared before its children and the
// first match wins. Starting at depth 0 it reaches four levels below the given parent. An invalid
// index means nothing was found.
QModelIndex IfpFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // The parent is expanded before its rows are counted, and it stays expanded afterwards. The
  // callers depend on this, because a row inside a collapsed branch has no rectangle to click.
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3)
      if (const QModelIndex found = IfpFindRow(view, index, caption, depth + 1); found.isValid()) return found;
  }
  return {};
}

// Clicks the device's "Fixed Processing" row in the project tree.
Mixplan::TFixedProcFrm* IfpOpenRow(TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = IfpFindRow(view, view.model()->index(0, 0), QStringLiteral("Fixed Processing"));
  if (!row.isValid()) return nullptr;
  // visualRect gives viewport coordinates and is useful only for a row in view, so the scrolling
  // and the event pump have to come before the click position is computed.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  // Null when the click brought up a frame of another type or none; callers assert on it before
  // using the frame.
  return dynamic_cast<Mixplan::TFixedProcFrm*>(form.GetActiveFrame());
}

// A failed assertion returns from this helper alone, not from the calling test; the test goes on
// with whatever was selected before.
void IfpClickRow(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Searches the top-level rows by the exact text of column 0 and gives -1 when there is none. The
// lists are searched by label so that the tests do not depend on their sort order.
int IfpRowOf(QTreeView* tree, const QString& text) {
  for (int row = 0; row < tree->model()->rowCount(); ++row)
    if (tree->model()->data(tree->model()->index(row, 0)).toString() == text) return row;
  return -1;
}

void IfpClick(Mixplan::TFixedProcFrm* frame, QPushButton* button) {
  ASSERT_NE(button, nullptr);
  QrbTest::Pump();
  // The enabled state is brought up to date before it is checked. A disabled button swallows a
  // mouse click without a sign, so the check below turns that into a failure naming the button.
  frame->UpdateActions();
  ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// Waits for the parameter dialog to run modally and then works on it as a user would.
class IfpWhenModal {
 public:
  // Must be constructed before the call that opens the dialog, because that call blocks until the
  // dialog closes. The timer keeps firing inside the dialog's own event loop, and the action runs
  // from there.
  explicit IfpWhenModal(std::function<void(TDSPParaFrm&)> act) : act_(std::move(act)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      // The cast gives null both when nothing is modal and when another kind of modal window is
      // up; either counts as a miss and is tried again at the next tick.
      auto* dialog = dynamic_cast<TDSPParaFrm*>(QApplication::activeModalWidget());
      if (!dialog) {
        // After 501 misses at 10 ms, about five seconds, the waiting ends and seen stays 0, which
        // the tests report as a dialog that did not appear.
        if (++ticks_ > 500) timer_.stop();
        return;
      }
      // Stopped before the action runs: clicks, key presses and grabs can process events while the
      // dialog is still modal, and a further tick would then start the action a second time.
      timer_.stop();
      ++seen;
      act_(*dialog);
    });
    timer_.start();
  }
  // How often the action was started. The timer stops at the first dialog found, so 1 is the
  // expected value and 0 means no dialog came.
  int seen = 0;

 private:
  std::function<void(TDSPParaFrm&)> act_;
  // Destroyed with the object, which ends the polling. The tests therefore put each instance in
  // its own block or loop round, so that an old one cannot answer the next dialog.
  QTimer timer_;
  int ticks_ = 0;
};

// Looks at the actions owned below the form and then at the entries of its menus, because a menu
// can show an action that is owned by an object outside the form's tree.
bool IfpAnyActionSays(TMPMainForm& form, const QString& text) {
  for (QAction* action : form.findChildren<QAction*>())
    if (action->text().contains(text)) return true;
  for (QMenu* menu : form.findChildren<QMenu*>())
    for (QAction* action : menu->actions())
      if (action->text().contains(text)) return true;
  return false;
}

// One round of the table test: a function of this type is made with these words, a dialog is built
// on it without running modally, and check gets both. The function is passed along for the cases
// that compare the stored words after OK.
struct IfpCase {
  const char* name;
  std::uint8_t type;
  std::vector<std::uint32_t> words;
  std::function<void(TDSPParaFrm&, Mpd_ns::TFixedProcFct*)> check;
};

}  // namespace

// Panels opened from stored words and what their controls write, with the bits around kept.
TEST(IndependentFixedProc, PanelsOpenFromTheirWordsAndWriteOnlyTheirFields) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const std::vector<IfpCase> cases = {
      {"AGC fields and velocity text", 0x13,
       {IfpSigned(-30, 0, 8) | IfpSigned(5, 8, 8) | (12u << 16) | (25u << 22)},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         EXPECT_EQ(d.ShownPanel(), d.AGCPanel2);
         EXPECT_EQ(d.AGCFreeze->GetPosition(), -30);
         EXPECT_EQ(d.AGCLevel->GetPosition(), 5);
         EXPECT_EQ(d.AGCGain->GetPosition(), 12);
         EXPECT_EQ(d.AGCVelocity->GetPosition(), 25);
         // The knob counts tenths, so the stored 25 reads as 2.5.
         EXPECT_EQ(d.AGCVelocity->ValueText(), L"2.5 dB/s");
         const std::uint32_t before = d.GetWord(0);
         d.AGCLevel->SetPosition(-7);
         // -7 in eight bits is 256 - 7 = 249, or 0xF9. The comparison after it masks bits 8-15 out
         // on both sides, so a change in a neighbouring field would show.
         EXPECT_EQ(IfpBits(d.GetWord(0), 8, 8), 0xF9u);
         EXPECT_EQ(d.GetWord(0) & ~0xFF00u, before & ~0xFF00u);
         d.AGCEnabled->click();
         // Bit 28 starts clear: 25 shifted by 22 sets bits 22, 25 and 26, below the flag.
         EXPECT_EQ(IfpBits(d.GetWord(0), 28, 1), 1u);
       }},
      {"Deesser texts and the bandwidth scale from its minimum", 0x11, {20u | (15u << 8) | (3u << 16)},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         EXPECT_EQ(d.ShownPanel(), d.DeesserPanel);
         EXPECT_EQ(d.DeesserRatio->ValueText(), L"2.0:1");
         EXPECT_EQ(d.DeesserThreshold->ValueText(), L"1.5 acum");
         // Position 3 puts the plus on the third of the seven marks, so the scale counts from 1
         // and not from 0.
         EXPECT_EQ(d.DeesserBandwidth->ValueText(), L"wide [--+----] narrow");
         d.DeesserBandwidth->SetPosition(5);
         EXPECT_EQ(IfpBits(d.GetWord(0), 16, 8), 5u);
         EXPECT_EQ(IfpBits(d.GetWord(0), 0, 16), 20u | (15u << 8));
       }},
      {"VarFilter keeps bit 15, type bit 20, order bits 16-19", 0x15, {500u | (1u << 15) | (4u << 16) | (1u << 20)},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         EXPECT_EQ(d.ShownPanel(), d.VarLPHPPanel);
         // The table has 61 entries, 0 to 60. Further down its points show: entry 27 is 500 Hz,
         // entry 33 is 1000 Hz and entry 60 is 20000 Hz.
         EXPECT_EQ(d.VarLPHPFrequency->GetMax(), 60);
         EXPECT_EQ(d.VarLPHPFrequency->GetPosition(), 27);
         EXPECT_EQ(d.VarLPHPFrequency->ValueText(), L"500 Hz");
         EXPECT_EQ(d.VarLPHPType->currentIndex(), 1);
         EXPECT_EQ(d.VarLPHPFilterOrder->GetPosition(), 4);
         d.show();
         QrbTest::Pump();
         d.VarLPHPFrequency->SetPosition(33);
         // The frequency is read as 15 bits here, which is enough for the highest entry, 20000, as
         // the field holds up to 32767. Bit 15 is checked by itself since it does not belong to
         // the frequency.
         EXPECT_EQ(IfpBits(d.GetWord(0), 0, 15), 1000u);
         EXPECT_EQ(IfpBits(d.GetWord(0), 15, 1), 1u) << "bit 15 kept";
         d.VarLPHPFilterOrder->SetPosition(7);
         EXPECT_EQ(IfpBits(d.GetWord(0), 16, 4), 7u);
         d.VarLPHPType->setCurrentIndex(0);
         EXPECT_EQ(IfpBits(d.GetWord(0), 20, 1), 0u);
       }},
      {"SubSonic writes the whole low half", 0x0B, {100u | (1u << 28)},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         // The stored 100 Hz is entry 13 of the same frequency table; the enable flag in bit 28
         // has to survive the move to entry 60 below.
         EXPECT_EQ(d.SubSonicFreq->GetPosition(), 13);
         EXPECT_EQ(d.SubSonicFreq->ValueText(), L"100 Hz");
         EXPECT_TRUE(d.SubSonicEnabled->isChecked());
         d.show();
         QrbTest::Pump();
         d.SubSonicFreq->SetPosition(60);
         EXPECT_EQ(IfpBits(d.GetWord(0), 0, 16), 20000u);
         EXPECT_EQ(IfpBits(d.GetWord(0), 28, 1), 1u);
       }},
      {"T-Limiter: clamped knobs and an option without item write nothing until changed", 0x14,
       {50u | (2u << 8) | (3u << 16)},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct* f) {
         EXPECT_EQ(d.ShownPanel(), d.LimiterPanel);
         EXPECT_FALSE(d.TLimiterTimes->isHidden());
         EXPECT_EQ(d.LimiterThreshold->GetPosition(), 20) << "50 clamped to the maximum";
         EXPECT_EQ(d.LimiterRelease->GetPosition(), 3) << "2 clamped to the minimum";
         EXPECT_EQ(d.TLimiterTimes->GetItemIndex(), -1) << "3 is no item";
         // Opening the dialog shows limited values but leaves the word alone: the threshold field
         // still holds 50 although the knob stands at 20.
         EXPECT_EQ(d.GetWord(0), 50u | (2u << 8) | (3u << 16));
         // The OK handler is called directly, as the dialog is not running modally. It copies the
         // dialog's words to the function, and the dialog can still be worked on afterwards.
         d.Button1Click();
         EXPECT_EQ(IfpWords(f)[0], 50u | (2u << 8) | (3u << 16));
         d.TLimiterTimes->Button(1)->click();
         EXPECT_EQ(IfpBits(d.GetWord(0), 16, 2), 1u);
         // Choosing an item rewrites bits 16-17 alone; the out-of-range threshold and release
         // values stay in the word until their own knobs are moved.
         EXPECT_EQ(IfpBits(d.GetWord(0), 0, 16), 50u | (2u << 8));
       }},
      {"Adaptive preemphasis: deemphasis writes 1 or 0 in bits 8-15", 0x2B, {2u | (5u << 8)},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         EXPECT_EQ(d.ShownPanel(), d.AdaPrePanel);
         // The stored 5 counts as checked because it is not zero. Switching off and on again below
         // yields 0 and then 1, so the 5 does not come back.
         EXPECT_TRUE(d.AdaPreDeemph->isChecked());
         EXPECT_FALSE(d.AdaPreLim->isChecked());
         EXPECT_EQ(d.AdaPreTiming->GetItemIndex(), 2);
         d.AdaPreDeemph->click();
         EXPECT_EQ(IfpBits(d.GetWord(0), 8, 8), 0u);
         d.AdaPreDeemph->click();
         EXPECT_EQ(IfpBits(d.GetWord(0), 8, 8), 1u);
         d.AdaPreLim->click();
         EXPECT_EQ(IfpBits(d.GetWord(0), 28, 1), 1u);
         d.AdaPreTiming->Button(0)->click();
         EXPECT_EQ(IfpBits(d.GetWord(0), 0, 8), 0u);
       }},
      {"Delay keeps bits 28-31 apart from Enabled", 0x16, {0xA0000000u},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         EXPECT_EQ(d.ShownPanel(), d.DelayPanel);
         // The top four bits are 0xA, binary 1010: bits 29 and 31 are set and the enable flag, bit
         // 28, is clear. Setting the flag later makes them 1011, or 0xB.
         EXPECT_FALSE(d.DelayOnOff->isChecked());
         // One above the minimum is sure to differ from where the knob stands for a stored delay
         // of 0, so the move is a real change and has to be written.
         const std::int32_t to = d.DelayPot->GetMin() + 1;
         d.DelayPot->SetPosition(to);
         EXPECT_EQ(IfpBits(d.GetWord(0), 0, 28), static_cast<std::uint32_t>(to));
         EXPECT_EQ(d.GetWord(0) >> 28, 0xAu);
         d.DelayOnOff->click();
         EXPECT_EQ(d.GetWord(0) >> 28, 0xBu);
       }},
      {"Sine level in tenths, truncated", 0x1F, {1000u | IfpSigned(-125, 16, 13)},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         // The frequency list in use follows from the stored value: 1000 selects item 0 here,
         // while the DTMF frequencies tested further down select item 1.
         EXPECT_EQ(d.FreqTable->GetItemIndex(), 0) << "1000 Hz is a third-octave value";
         EXPECT_EQ(d.SineFreq->GetPosition(), 33);
         EXPECT_EQ(d.SineFreq->ValueText(), L"1000 Hz");
         // -125 tenths are -12.5 dB, cut towards zero to -12. Writing goes the other way: -20 is
         // stored as -200, which is 8192 - 200 = 7992 in 13 bits.
         EXPECT_EQ(d.SineLevel->GetPosition(), -12);
         EXPECT_EQ(d.SineLevel->ValueText(), L"-12 dB int");
         d.SineLevel->SetPosition(-20);
         EXPECT_EQ(IfpBits(d.GetWord(0), 16, 13), IfpSigned(-200, 0, 13));
         EXPECT_EQ(IfpBits(d.GetWord(0), 0, 16), 1000u);
       }},
      {"Steel Unit gains in fifths of a decibel", 0x22, {25u | IfpSigned(-10, 8, 8) | (9u << 20), 0u, 0u},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         EXPECT_EQ(d.SuBand->currentIndex(), 0);
         // The gains count fifths of a decibel: 25 / 5 is 5.0, and -10 / 5 is -2.0.
         EXPECT_EQ(d.SUGainPot->ValueText(), L"5.0 dB");
         EXPECT_EQ(d.SUMixPot->GetPosition(), -10);
         EXPECT_EQ(d.SUMixPot->ValueText(), L"-2.0 dB");
         EXPECT_EQ(d.SuCompression->GetPosition(), 9);
         // Each of the two bands tested has its own word: band 0 edits word 0 and band 1 edits
         // word 1. Word 1 is zero, so the gain knob drops to 0 on the switch, and the compression
         // set afterwards must leave the 9 in word 0.
         d.SuBand->setCurrentIndex(1);
         EXPECT_EQ(d.SUGainPot->GetPosition(), 0);
         d.SuCompression->SetPosition(4);
         EXPECT_EQ(IfpBits(d.GetWord(1), 20, 4), 4u);
         EXPECT_EQ(IfpBits(d.GetWord(0), 20, 4), 9u);
       }},
      {"Soft clipper", 0x2A, {IfpSigned(-6, 0, 8)},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         EXPECT_EQ(d.ShownPanel(), d.ClipperPanel);
         EXPECT_EQ(d.ClipperOutputLevel->GetPosition(), -6);
         d.SoftClipperEnabled->click();
         EXPECT_EQ(d.GetWord(0), IfpSigned(-6, 0, 8) | (1u << 28));
       }},
      {"EQ gain clamped at 60, word kept until moved", 0x0A, {IfpSigned(100, 20, 8) | 1000u},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct* f) {
         // The stored 100 lies above the knob's maximum of 60, and 60 quarter decibels read as
         // 15.00 dB. OK without a move still returns the 100.
         EXPECT_EQ(d.EQGain->GetPosition(), 60);
         EXPECT_EQ(d.EQGain->ValueText(), L"15.00 dB");
         d.Button1Click();
         EXPECT_EQ(IfpBits(IfpWords(f)[0], 20, 8), 100u);
       }},
  };
  // The assertions inside this lambda return from the lambda alone. The exit code is compared
  // after the program has shut down, so a bad end of the program fails the test as well.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    auto* procs = dynamic_cast<Mpd_ns::TMPObjectVec*>(IfpAudio(form)->GetFixedProcs());
    ASSERT_NE(procs, nullptr);
    ASSERT_NE(procs->InsertNewObject(-1), nullptr);
    Mpd_ns::TFixedProc* chain = IfpChain(form);
    ASSERT_NE(chain, nullptr);
    // The cases share one chain, and each appends its function at the end. The checks go through
    // the pointer returned, not through a position in the chain.
    for (const IfpCase& c : cases) {
      SCOPED_TRACE(c.name);
      Mpd_ns::TFixedProcFct* function = IfpFunction(chain, c.type, c.words);
      ASSERT_NE(function, nullptr);
      TDSPParaFrm dialog(&form, function);
      c.check(dialog, function);
      dialog.hide();
    }

    // The third-octave table: the first entry at or above the stored frequency.
    struct Third {
      std::uint32_t stored;
      int index;
      const wchar_t* shown;
    };
    // Covers a value below the first entry, exact hits, a value just above an entry, and the last
    // entry: 21 opens at 22 Hz, while 2351 is past 2350 and opens at the next entry, 2500 Hz.
    for (const Third& t : {Third{21, 0, L"22 Hz"}, Third{22, 0, L"22 Hz"}, Third{2241, 41, L"2350 Hz"},
                           Third{2350, 41, L"2350 Hz"}, Third{2351, 42, L"2500 Hz"}, Third{20000, 60, L"20000 Hz"}}) {
      SCOPED_TRACE(t.stored);
      Mpd_ns::TFixedProcFct* eq = IfpFunction(chain, 0x0A, {t.stored});
      TDSPParaFrm dialog(&form, eq);
      EXPECT_EQ(dialog.EQFrequency->GetPosition(), t.index);
      EXPECT_EQ(dialog.EQFrequency->ValueText(), t.shown);
      // The knob may show a higher frequency than the one stored, for instance 2350 Hz for 2241,
      // but the word keeps 2241 until the knob is moved.
      EXPECT_EQ(dialog.GetWord(0), t.stored);
    }

    // Each DTMF frequency opens its row or column; a move writes the DTMF value.
    const std::uint32_t dtmf[] = {697, 770, 852, 941, 1209, 1336, 1477, 1633};
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(dtmf[i]);
      Mpd_ns::TFixedProcFct* sine = IfpFunction(chain, 0x1F, {dtmf[i]});
      TDSPParaFrm dialog(&form, sine);
      EXPECT_EQ(dialog.FreqTable->GetItemIndex(), 1);
      EXPECT_EQ(dialog.SineFreq->GetMax(), 7);
      EXPECT_EQ(dialog.SineFreq->GetPosition(), i);
      // The first four frequencies are rows and the last four columns, numbered from 1 within
      // their group: i = 5 gives "1336 Hz (Column 2)".
      const std::wstring expected = std::to_wstring(dtmf[i]) + L" Hz (" + (i < 4 ? L"Row " : L"Column ") +
                                    std::to_wstring(i % 4 + 1) + L")";
      EXPECT_EQ(dialog.SineFreq->ValueText(), expected);
      dialog.show();
      QrbTest::Pump();
      // Three places further, wrapping round at 8, is a different entry for every i, so each round
      // makes a real change: i = 6 moves from 1477 to entry 1, which is 770.
      dialog.SineFreq->SetPosition((i + 3) % 8);
      EXPECT_EQ(IfpBits(dialog.GetWord(0), 0, 16), dtmf[(i + 3) % 8]);
      dialog.hide();
    }

    // OK writes only the words the function has: a Steel Unit 3 with one and with two words.
    for (std::uint32_t count : {1u, 2u}) {
      SCOPED_TRACE(count);
      Mpd_ns::TFixedProcFct* su = IfpFunction(chain, 0x22, std::vector<std::uint32_t>(count, 0x11u));
      TDSPParaFrm dialog(&form, su);
      // The dialog has kWordCount words whatever the function has; those beyond the function's own
      // start at 0.
      for (int i = static_cast<int>(count); i < TDSPParaFrm::kWordCount; ++i) EXPECT_EQ(dialog.GetWord(i), 0u) << i;
      // One click sets bit 28 in each word the function has, turning 0x11 into 0x10000011. The
      // count is asserted before the comparison because OK must not lengthen the function's list.
      dialog.SuEnabled->click();
      dialog.Button1Click();
      const std::vector<std::uint32_t> words = IfpWords(su);
      ASSERT_EQ(words.size(), count);
      for (std::uint32_t i = 0; i < count; ++i) EXPECT_EQ(words[i], 0x11u | (1u << 28)) << i;
    }
  });
  EXPECT_EQ(exitCode, 0);
}

// The dialog as the program shows it: modal, centred on the main window, OK the default button;
// Escape on any control and Cancel give 2 and keep the words, OK gives 1.
TEST(IndependentFixedProc, TheRealDialogIsModalCentredAndEscapeOnAnyControlCancels) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.resize(1100, 700);
    form.show();
    form.activateWindow();
    // Waits until the window is active, since keyboard focus and the dialog's placement over the
    // main window are tested below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* procs = dynamic_cast<Mpd_ns::TMPObjectVec*>(IfpAudio(form)->GetFixedProcs());
    ASSERT_NE(procs->InsertNewObject(-1), nullptr);
    // The word holds a frequency and no gain, so the gain field is 0 at the start and any written
    // change stands out.
    Mpd_ns::TFixedProcFct* eq = IfpFunction(IfpChain(form), 0x0A, {1000u});
    ASSERT_NE(eq, nullptr);
    struct How {
      const char* name;
      int result;
    };
    // OK comes last on purpose: the rounds share one function, and the three that cancel expect a
    // gain of 0, which OK then changes to 20.
    for (const How& how : {How{"Escape on the type box", 2}, How{"Escape on a knob", 2}, How{"Cancel", 2},
                           How{"OK", 1}}) {
      SCOPED_TRACE(how.name);
      const std::string name = how.name;
      bool modal = false, isDefault = false;
      QPoint centre, formCentre;
      TDSPParaFrm dialog(&form, eq);
      IfpWhenModal answer([&](TDSPParaFrm& d) {
        modal = d.isModal();
        isDefault = d.Button1->isDefault();
        centre = d.frameGeometry().center();
        formCentre = form.frameGeometry().center();
        // Moved in every round before the dialog is left, so that a cancelled dialog which still
        // wrote its words would be noticed.
        d.EQGain->SetPosition(20);
        if (name == "Escape on the type box") {
          d.EQType->setFocus();
          // The key goes to the control and not to the dialog, so the test covers controls that
          // handle keys themselves: the press has to get through to the dialog to close it.
          QTest::keyClick(d.EQType, Qt::Key_Escape);
        } else if (name == "Escape on a knob") {
          d.EQGain->setFocus();
          QTest::keyClick(d.EQGain, Qt::Key_Escape);
        } else if (name == "Cancel") {
          QTest::mouseClick(d.Button2, Qt::LeftButton);
        } else {
          QTest::mouseClick(d.Button1, Qt::LeftButton);
        }
        // If the dialog is still open, ShowModal would not return and the test would hang. Closing
        // it with 99, which is neither of the expected results 1 and 2, turns this into a plain
        // failure.
        if (d.isVisible()) d.done(99);
      });
      const int result = dialog.ShowModal();
      ASSERT_EQ(answer.seen, 1) << "the dialog ran modally";
      EXPECT_EQ(result, how.result);
      EXPECT_TRUE(modal);
      EXPECT_TRUE(isDefault);
      // The distance is the sum of the horizontal and vertical offsets, so 25 and 15 pixels just
      // pass. The slack leaves room for window frames and rounding.
      EXPECT_LE((centre - formCentre).manhattanLength(), 40)
          << centre.x() << "," << centre.y() << " vs " << formCentre.x() << "," << formCentre.y();
      EXPECT_EQ(IfpBits(IfpWords(eq)[0], 20, 8), how.result == 1 ? 20u : 0u);
    }
  });
  EXPECT_EQ(exitCode, 0);
}

// The frame in the running program with the real modal dialog: Escape leaves the words and the
// undo list as they were (no error step); OK is one step named "Configure ...", undone with
// Ctrl+Z; saved and reopened, the dialog still names the function and shows the words.
TEST(IndependentFixedProc, ConfigureInTheFrameIsOneUndoStepAndEscapeLeavesNone) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("independent-fixedproc.qp9").string());
  // Declared outside the lambda because they are compared after the program has ended. If the last
  // dialog does not appear, they keep an empty text and 0, and the comparisons fail.
  QString reopenedCaption;
  std::int32_t reopenedGain = 0;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    // The sample project was built directly in the data, so the tree is refreshed before its rows
    // are searched.
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Mixplan::TFixedProcFrm* frame = IfpOpenRow(form);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GroupBox2->title(), QStringLiteral("Edit Fixed Processing"));
    EXPECT_FALSE(frame->GroupBox2->isEnabled()) << "no chain selected";
    EXPECT_EQ(frame->UsedFcts->model()->rowCount(), 0);
    QStringList menu;
    for (QAction* action : frame->PopupMenu1->actions())
      if (!action->isSeparator()) menu << action->text().remove(QLatin1Char('&'));
    EXPECT_EQ(menu, (QStringList{"Add", "Remove", "Cut", "Copy", "Paste"}));
    EXPECT_EQ(frame->Button2->text().remove(QLatin1Char('&')), QStringLiteral("Add"));
    EXPECT_EQ(frame->Button3->text().remove(QLatin1Char('&')), QStringLiteral("Remove"));

    // Two chains added; the first selected through the frame's object selection.
    IfpClick(frame, frame->Button2);
    IfpClick(frame, frame->Button2);
    ASSERT_NE(IfpChain(form, 1), nullptr);
    // The second chain is selected from code and then the first by a click. With the first one
    // selected and another behind it, the insertion below can tell the selected chain from the
    // last one.
    frame->SelectObject(IfpChain(form, 1)->AsBO());
    QrbTest::Pump();
    ASSERT_NE(frame->VSTFixedFcts->selectionModel(), nullptr);
    const QModelIndexList picked = frame->VSTFixedFcts->selectionModel()->selectedRows();
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.front().row(), 1) << "the chain given is selected";
    IfpClickRow(frame->VSTFixedFcts, 0);
    EXPECT_TRUE(frame->GroupBox2->isEnabled());
    // The chain's basic properties: the editor container works in the panel above "Edit Fixed
    // Processing" and is active while the chains are edited.
    ASSERT_NE(frame->Editors(), nullptr);
    {
      QWidget* parent = frame->Editors()->GetParentControl();
      std::string chain;
      // The names of the parents are collected for the failure message alone.
      for (QWidget* w = parent; w && w != frame; w = w->parentWidget()) chain += w->objectName().toStdString() + " < ";
      EXPECT_TRUE(parent == frame->PanelFPEditBasics || frame->PanelFPEditBasics->isAncestorOf(parent))
          << "the editors are built in " << chain;
    }
    EXPECT_TRUE(frame->Editors()->IsActive());

    const int eqRow = IfpRowOf(frame->AvailFcts, QStringLiteral("EQ"));
    ASSERT_GE(eqRow, 0);
    {
      QAbstractItemModel* avail = frame->AvailFcts->model();
      const int cell = avail->data(avail->index(eqRow, 1), Qt::TextAlignmentRole).toInt();
      const int header = avail->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
      // The alignment may be given by the cell or by the column header, so either is accepted. A
      // role without a value reads as 0 and counts as not right-aligned.
      EXPECT_TRUE((cell & Qt::AlignRight) || (header & Qt::AlignRight))
          << "Resource right-aligned: cell " << cell << ", header " << header << ", text \""
          << avail->data(avail->index(eqRow, 1)).toString().toStdString() << "\"";
    }
    IfpClickRow(frame->AvailFcts, eqRow);
    IfpClick(frame, frame->SpeedButton1);
    ASSERT_EQ(IfpChain(form)->Fcts().Size(), 1u);
    ASSERT_EQ(IfpChain(form, 1)->Fcts().Size(), 0u) << "inserted into the selected chain";
    auto* eq = dynamic_cast<Mpd_ns::TFixedProcFct*>(IfpChain(form)->Fcts().GetByIndex(0));
    ASSERT_NE(eq, nullptr);
    ASSERT_FALSE(IfpWords(eq).empty());
    IfpClickRow(frame->UsedFcts, 0);

    Bo_ns::TUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
    const std::vector<std::uint32_t> before = IfpWords(eq);
    // Taken after the chains and the function were added, since those are undo steps too; the
    // checks below compare with this count.
    const std::size_t steps = undo->GetStepCount();
    const QString undoText = form.Action("ActnUndo")->text();
    QString caption;
    {
      IfpWhenModal escape([&](TDSPParaFrm& d) {
        caption = d.windowTitle();
        // A change is made before Escape, so that words or an undo step left behind by a cancelled
        // dialog would show.
        d.EQGain->SetPosition(-16);
        QTest::keyClick(d.EQGain, Qt::Key_Escape);
      });
      IfpClick(frame, frame->SpeedButton3);
      QrbTest::Pump(100);
      EXPECT_EQ(escape.seen, 1);
    }
    EXPECT_EQ(caption, QStringLiteral("EQ Parameters"));
    EXPECT_EQ(IfpWords(eq), before);
    EXPECT_EQ(undo->GetStepCount(), steps) << "Escape leaves no step";
    EXPECT_EQ(form.Action("ActnUndo")->text(), undoText);
    EXPECT_FALSE(IfpAnyActionSays(form, QStringLiteral("ERROR"))) << "no error step in the menus";

    {
      IfpWhenModal ok([&](TDSPParaFrm& d) {
        d.EQGain->SetPosition(-16);
        EXPECT_TRUE(d.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-dsp-para-eq.png")));
        QTest::mouseClick(d.Button1, Qt::LeftButton);
      });
      IfpClick(frame, frame->SpeedButton3);
      QrbTest::Pump(150);
      EXPECT_EQ(ok.seen, 1);
    }
    // -16 in eight bits is 256 - 16 = 240, or 0xF0.
    EXPECT_EQ(IfpBits(IfpWords(eq)[0], 20, 8), IfpSigned(-16, 0, 8));
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: Configure ...")))
        << form.Action("ActnUndo")->text().toStdString();
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-fixed-proc-frame.png")));

    // A shortcut works in the active window, and after a modal dialog the activation may not be
    // back on the main window yet. It is set explicitly before Ctrl+Z is sent.
    QApplication::setActiveWindow(&form);
    frame->UsedFcts->setFocus();
    QTest::keyClick(frame->UsedFcts, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // Fetched from the chain again, since the undo may have put another object in its place.
    eq = dynamic_cast<Mpd_ns::TFixedProcFct*>(IfpChain(form)->Fcts().GetByIndex(0));
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(IfpWords(eq), before) << "Ctrl+Z";

    // Set again, saved, reopened, configured once more.
    frame = IfpOpenRow(form);
    ASSERT_NE(frame, nullptr);
    IfpClickRow(frame->VSTFixedFcts, 0);
    IfpClickRow(frame->UsedFcts, 0);
    {
      IfpWhenModal ok([&](TDSPParaFrm& d) {
        d.EQGain->SetPosition(24);
        QTest::mouseClick(d.Button1, Qt::LeftButton);
      });
      IfpClick(frame, frame->SpeedButton3);
      QrbTest::Pump(100);
    }
    eq = dynamic_cast<Mpd_ns::TFixedProcFct*>(IfpChain(form)->Fcts().GetByIndex(0));
    ASSERT_EQ(IfpBits(IfpWords(eq)[0], 20, 8), 24u);
    // The file name is queued before the action is triggered, as saving asks for it while the
    // action runs.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project is started before the file is opened, so the values read below come from the
    // file and not from the project still in memory.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    form.TreeFrame()->Refresh();
    frame = IfpOpenRow(form);
    ASSERT_NE(frame, nullptr) << "the reopened project's row";
    IfpClickRow(frame->VSTFixedFcts, 0);
    ASSERT_GT(frame->UsedFcts->model()->rowCount(), 0);
    IfpClickRow(frame->UsedFcts, 0);
    {
      // This dialog is only read and then cancelled. Its values are copied out here because the
      // dialog is gone when they are compared.
      IfpWhenModal look([&](TDSPParaFrm& d) {
        reopenedCaption = d.windowTitle();
        reopenedGain = d.EQGain->GetPosition();
        QTest::mouseClick(d.Button2, Qt::LeftButton);
      });
      IfpClick(frame, frame->SpeedButton3);
      QrbTest::Pump(100);
    }
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(reopenedCaption, QStringLiteral("EQ Parameters"));
  EXPECT_EQ(reopenedGain, 24);
}

// The chain list's buttons and popup menu and the function buttons, each an undo step: Add,
// Copy and Paste, Remove; a function inserted and removed; the available list holds the
// standard and enhanced fixed-processing functions only.
TEST(IndependentFixedProc, ButtonsAndMenuEditChainsAndFunctionsAsUndoSteps) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Mixplan::TFixedProcFrm* frame = IfpOpenRow(form);
    ASSERT_NE(frame, nullptr);
    Bo_ns::TUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
    Bo_ns::IBOBaseVector* procs = IfpAudio(form)->GetFixedProcs();
    // Counts of undo steps in this test are relative to this value, which is also where the
    // undoing at the end stops.
    const std::size_t steps = undo->GetStepCount();
    auto menuAction = [&](const QString& text) -> QAction* {
      for (QAction* action : frame->PopupMenu1->actions())
        if (action->text().remove(QLatin1Char('&')).startsWith(text)) return action;
      return nullptr;
    };
    // Works on the action itself without opening the popup menu. A disabled action ignores
    // trigger(), so its state is updated and asserted first.
    auto trigger = [&](const QString& text) {
      QAction* action = menuAction(text);
      QStringList shown;
      for (QAction* a : frame->PopupMenu1->actions()) shown << a->text();
      ASSERT_NE(action, nullptr) << text.toStdString() << " in " << shown.join(QStringLiteral("|")).toStdString();
      QrbTest::Pump();
      frame->UpdateActions();
      ASSERT_TRUE(action->isEnabled()) << text.toStdString();
      action->trigger();
      QrbTest::Pump();
    };

    trigger(QStringLiteral("Add"));
    ASSERT_EQ(procs->Size(), 1u) << "Add in the menu";
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    IfpClickRow(frame->VSTFixedFcts, 0);
    ASSERT_TRUE(frame->GroupBox2->isEnabled());

    // Only standard (2) and enhanced (4) fixed-processing functions are offered.
    const int rows = frame->AvailFcts->model()->rowCount();
    ASSERT_GT(rows, 0);
    for (int row = 0; row < rows; ++row) {
      auto* entry = dynamic_cast<Dspfunctions_ns::TDSPFunction*>(
          frame->Available()->GetElementAt(nullptr, static_cast<std::uint32_t>(row)));
      ASSERT_NE(entry, nullptr) << row;
      // 6 is 2 | 4, so the test passes when at least one of the two group bits is set; an entry
      // with group 8 alone would fail.
      EXPECT_NE(entry->GroupID & 6u, 0u) << Platform::ToUtf8(entry->Label);
    }

    // Two functions inserted, the second removed with the remove button.
    const int eqRow = IfpRowOf(frame->AvailFcts, QStringLiteral("EQ"));
    ASSERT_GE(eqRow, 0);
    IfpClickRow(frame->AvailFcts, eqRow);
    IfpClick(frame, frame->SpeedButton1);
    int other = -1;
    // Takes the first row other than EQ that may still be inserted. This has to run after EQ went
    // in, because CheckInsert is asked about the chain as it stands then.
    for (int row = 0; row < rows && other < 0; ++row) {
      auto* entry = dynamic_cast<Dspfunctions_ns::TDSPFunction*>(
          frame->Available()->GetElementAt(nullptr, static_cast<std::uint32_t>(row)));
      if (row != eqRow && entry && frame->Functions()->CheckInsert(entry)) other = row;
    }
    ASSERT_GE(other, 0);
    const QString otherLabel = frame->AvailFcts->model()->index(other, 0).data().toString();
    IfpClickRow(frame->AvailFcts, other);
    IfpClick(frame, frame->SpeedButton1);
    Mpd_ns::TFixedProc* chain = IfpChain(form);
    ASSERT_EQ(chain->Fcts().Size(), 2u);
    EXPECT_GE(IfpRowOf(frame->UsedFcts, otherLabel), 0) << otherLabel.toStdString();
    // The row is looked up by label and not assumed to be the last, and its absence after the
    // removal is checked the same way.
    const int otherUsed = IfpRowOf(frame->UsedFcts, otherLabel);
    ASSERT_GE(otherUsed, 0);
    IfpClickRow(frame->UsedFcts, otherUsed);
    IfpClick(frame, frame->SpeedButton2);
    ASSERT_EQ(chain->Fcts().Size(), 1u) << "the function removed";
    EXPECT_EQ(IfpRowOf(frame->UsedFcts, otherLabel), -1);
    // Four steps so far: the chain added, EQ inserted, the second function inserted, and that
    // function removed. Selecting rows adds none.
    EXPECT_EQ(undo->GetStepCount(), steps + 4);

    // Copy and Paste give a second chain with the same function; Remove takes one away.
    IfpClickRow(frame->VSTFixedFcts, 0);
    trigger(QStringLiteral("Copy"));
    trigger(QStringLiteral("Paste"));
    ASSERT_EQ(procs->Size(), 2u) << "pasted";
    EXPECT_EQ(frame->VSTFixedFcts->model()->rowCount(), 2);
    auto* pasted = dynamic_cast<Mpd_ns::TFixedProc*>(procs->GetByIndex(1));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Fcts().Size(), 1u);
    IfpClickRow(frame->VSTFixedFcts, 1);
    IfpClick(frame, frame->Button3);
    EXPECT_EQ(procs->Size(), 1u) << "Remove";
    EXPECT_EQ(frame->VSTFixedFcts->model()->rowCount(), 1);

    // Everything undone step by step.
    QApplication::setActiveWindow(&form);
    // Paste and Remove come on top of the four steps counted above. The limit of 8 rounds ends the
    // loop if Ctrl+Z has no effect, and the size check after it then fails. The focus is set again
    // in each round, since an undo can rebuild the lists.
    for (int i = 0; i < 8 && undo->GetStepCount() > steps; ++i) {
      frame->VSTFixedFcts->setFocus();
      QTest::keyClick(frame->VSTFixedFcts, Qt::Key_Z, Qt::ControlModifier);
      QrbTest::Pump();
    }
    EXPECT_EQ(procs->Size(), 0u) << "all undone";
    EXPECT_EQ(frame->VSTFixedFcts->model()->rowCount(), 0);
  });
  EXPECT_EQ(exitCode, 0);
}

// A device of 32 chains of 16 functions: its frame shown, a chain's functions listed, quickly;
// and the dialog opened and shown for every described type.
TEST(IndependentFixedProc, ABigDeviceAndEveryDialogShowQuickly) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    auto* procs = dynamic_cast<Mpd_ns::TMPObjectVec*>(IfpAudio(form)->GetFixedProcs());
    ASSERT_NE(procs, nullptr);
    // Makes 32 x 16 = 512 functions straight in the data, before the tree is refreshed and the
    // window shown, so building them does not count in the times below.
    for (int c = 0; c < 32; ++c) {
      ASSERT_NE(procs->InsertNewObject(-1), nullptr);
      // Two types alternate within a chain: even places get 0x0E and odd ones 0x0A, each function
      // with a single zero word.
      for (int f = 0; f < 16; ++f)
        ASSERT_NE(IfpFunction(IfpChain(form, static_cast<std::uint32_t>(c)), f % 2 ? 0x0A : 0x0E, {0u}), nullptr);
    }
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTreeView& view = *form.TreeFrame()->Tree();
    // The row is found and scrolled to here and not through IfpOpenRow, because the search expands
    // branches and pumps events, which would count in the time measured.
    const QModelIndex row = IfpFindRow(view, view.model()->index(0, 0), QStringLiteral("Fixed Processing"));
    ASSERT_TRUE(row.isValid());
    view.scrollTo(row);
    QrbTest::Pump();
    // Timed on the thread's CPU clock: a loaded machine's other programs do not count.
    auto timer = QrbTest::ThreadCpuClock::now();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
    QrbTest::Pump();
    // Read right after the events are processed and before the checks, so the time covers the
    // click and the frame it brings up.
    const qint64 shown = QrbTest::CpuMsSince(timer);
    auto* frame = dynamic_cast<Mixplan::TFixedProcFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->VSTFixedFcts->model()->rowCount(), 32);
    EXPECT_LT(shown, 100 * kIfSlow) << "frame shown";
    timer = QrbTest::ThreadCpuClock::now();
    // The last of the 32 chains is taken, so the time also covers scrolling to it and the pumps
    // inside the helper.
    IfpClickRow(frame->VSTFixedFcts, 31);
    const qint64 listed = QrbTest::CpuMsSince(timer);
    EXPECT_EQ(frame->UsedFcts->model()->rowCount(), 16);
    EXPECT_LT(listed, 100 * kIfSlow) << "a chain's functions listed";

    std::int32_t count = 0;
    // The call fills count with the number of table entries. The assertion after it keeps the loop
    // from passing with nothing tested.
    const Qrbdspinfo_ns::TDSPPluginInfo* table = Qrbdspinfo_ns::GetDSPPluginTable(count);
    ASSERT_GT(count, 0);
    for (std::int32_t i = 0; i < count; ++i) {
      // These functions pile up on the first chain behind the 16 it already has; the list was
      // measured before, so its time is not affected.
      Mpd_ns::TFixedProcFct* function =
          IfpFunction(IfpChain(form), static_cast<std::uint8_t>(table[i].PluginID),
                      std::vector<std::uint32_t>(static_cast<std::size_t>(std::max(table[i].WordCount, 1)), 0u));
      ASSERT_NE(function, nullptr);
      // Started once the function exists. The inner block makes the dialog's destruction part of
      // the time as well as building, showing and hiding it.
      const auto one = QrbTest::ThreadCpuClock::now();
      {
        TDSPParaFrm dialog(&form, function);
        dialog.show();
        QrbTest::Pump();
        dialog.hide();
      }
      EXPECT_LT(QrbTest::CpuMsSince(one), 50 * kIfSlow) << Platform::ToUtf8(table[i].Name);
    }
  });
  EXPECT_EQ(exitCode, 0);
}
