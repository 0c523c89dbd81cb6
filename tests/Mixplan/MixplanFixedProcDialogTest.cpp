// The DSP parameter dialog on functions of a fixed processing of a sample device (kind 7) in the
// running program: the opening of each panel from stored words, what a move of a control writes,
// OK, Cancel and Escape. And the fixed-processing frame: a chain added, functions inserted from
// the available list, "Configure..." cancelled (no step) and confirmed (one step, undone with
// Ctrl+Z), saved and reopened with the function's label and words kept.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/DSPParaFrm.h"
#include "Mixplan/FixedProcFrame.h"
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
#include "QRBUtil/InfoFormatter.h"
#include "support/LogCapture.h"
#include "support/ThreadCpuClock.h"

namespace {

using Mixplan::TDSPParaFrm;
using Mixplan::TMPMainForm;

// Gives the audio part of the first net device in the active project, or null when no project is
// active or that device is not an IBaseDevice. Callers check the result before they use it.
Mpd_ns::IAudio* FpAudio(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? device->GetAudio() : nullptr;
}

// Looks the chain up anew on each call, from the project that is active at that moment. The tests
// rely on this after an undo and after reopening a file, when a pointer kept from before may no
// longer belong to the project. An index past the end gives null.
Mpd_ns::TFixedProc* FpChain(TMPMainForm& form, std::uint32_t index = 0) {
  Mpd_ns::IAudio* audio = FpAudio(form);
  Bo_ns::IBOBaseVector* procs = audio ? audio->GetFixedProcs() : nullptr;
  return procs && procs->Size() > index ? dynamic_cast<Mpd_ns::TFixedProc*>(procs->GetByIndex(index)) : nullptr;
}

// Returns a copy, so a list taken before a step can be compared with one taken after it. A null
// function gives an empty list.
std::vector<std::uint32_t> FpWords(Mpd_ns::TFixedProcFct* function) {
  std::vector<std::uint32_t> words;
  for (std::uint32_t i = 0; function && i < function->Params().Size(); ++i)
    words.push_back(function->Params().GetValueAt(i));
  return words;
}

// A function of the type in the chain, its words set (as many as the type has).
Mpd_ns::TFixedProcFct* FpFunction(Mpd_ns::TFixedProc* chain, std::uint8_t type, std::vector<std::uint32_t> words) {
  auto* function = chain ? dynamic_cast<Mpd_ns::TFixedProcFct*>(chain->Fcts().InsertNewObject(-1)) : nullptr;
  if (!function) return nullptr;
  // The type is set before the words because the number of words follows from it; the loop below
  // only adds what is still lacking.
  function->SetPropertyUInt8(L"Type", type);
  // A type the sample device's cost table does not carry gets the words the case gives.
  for (std::uint32_t zero = 0; function->Params().Size() < words.size();)
    function->Params().Insert(function->Params().Size(), &zero);
  // Words beyond those given keep the value the type gave them, so an empty list leaves the
  // function as the type set it up.
  for (std::uint32_t i = 0; i < words.size() && i < function->Params().Size(); ++i) function->Params()[i] = words[i];
  return function;
}

// Cuts a field out of a word, counted from the lowest bit. For (0xF8 << 20) | 1000, shift 20 with
// width 8 gives 0xF8 and shift 0 with width 15 gives 1000. The width must stay below 32, where the
// shift of 1 would be undefined. The result has no sign: a stored -8 comes back as 0xF8.
std::uint32_t Bits(std::uint32_t word, int shift, int width) { return (word >> shift) & ((1u << width) - 1u); }

std::wstring Text(Qrbpotctrl::TQRBPotCtrl* knob) { return knob->ValueText(); }

// One row of the table: the function to create, and the check to run on its dialog. The check
// receives both objects because the dialog works on words of its own, read with GetWord(), while
// the function's words change only when the dialog is confirmed.
struct DialogCase {
  const char* name;
  std::uint8_t type;
  std::vector<std::uint32_t> words;
  std::function<void(TDSPParaFrm&, Mpd_ns::TFixedProcFct*)> check;
};

// Searches depth first and returns the first row with the caption, or an invalid index. Each
// parent is expanded and the events handled before its rows are counted, so that rows filled in on
// expansion are there. The depth limit lets the search reach four levels below the starting row.
QModelIndex FpFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3)
      if (const QModelIndex found = FpFindRow(view, index, caption, depth + 1); found.isValid()) return found;
  }
  return {};
}

// Opens the frame the way a user does, by a click in the tree, and returns null when the row is
// not found or the active frame is of another class. It can be called again to get the current
// frame after the project has changed.
Mixplan::TFixedProcFrm* FpOpenRow(TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = FpFindRow(view, view.model()->index(0, 0), QStringLiteral("Fixed Processing"));
  if (!row.isValid()) return nullptr;
  // A row outside the visible part has its rectangle outside the viewport, where a click would
  // miss it, so it is scrolled into view first.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TFixedProcFrm*>(form.GetActiveFrame());
}

// Selects a row by a real click, so the frame reacts as it would to a user. A failed ASSERT here
// leaves only this helper; the calling test goes on.
void FpClickRow(QTreeView* tree, int row, bool twice = false) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  tree->scrollTo(index);
  QrbTest::Pump();
  const QPoint at = tree->visualRect(index).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  if (twice) QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  QrbTest::Pump();
}

// Compares the first column of the top-level rows and gives -1 when no row has the text, which
// callers must rule out before using the result as a row.
int FpRowOf(QTreeView* tree, const QString& text) {
  for (int row = 0; row < tree->model()->rowCount(); ++row)
    if (tree->model()->data(tree->model()->index(row, 0)).toString() == text) return row;
  return -1;
}

// Clicks a button after bringing its state up to date. A click on a disabled button does nothing,
// so the check in front turns a silent miss into a failure that names the button.
void FpClick(Mixplan::TFixedProcFrm* frame, QPushButton* button) {
  ASSERT_NE(button, nullptr);
  QrbTest::Pump();
  // Called directly, so the button's state follows the latest selection without waiting for the
  // program to update its actions by itself.
  frame->UpdateActions();
  ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// Restores the program's own way of showing the dialog.
struct RunnerScope {
  explicit RunnerScope(Mixplan::TDSPParaFrmRunner runner) { Mixplan::SetDSPParaFrmRunner(std::move(runner)); }
  // Runs at the end of the scope, also when a failed ASSERT leaves it early, so a runner that
  // refers to local variables of the test is not kept beyond them.
  ~RunnerScope() { Mixplan::SetDSPParaFrmRunner(nullptr); }
};

}  // namespace

// Each case opens the dialog on a function with stored words, checks what the panel shows and
// what a move writes.
TEST(MixplanFixedProcDialog, EachPanelOpensFromItsWordsAndWritesOnlyItsFields) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::LogCapture log;
  const std::vector<DialogCase> cases = {
      {"EQ 1000 Hz at 33", 0x0A, {1000u | (1u << 28)},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         // The low 15 bits hold the frequency in Hz and bit 28 the enabled state. The knob holds a
         // position in a table of frequencies, where 33 stands for 1000 Hz.
         EXPECT_EQ(d.windowTitle(), QStringLiteral("EQ Parameters"));
         EXPECT_EQ(d.ShownPanel(), d.EqualizerPanel);
         EXPECT_TRUE(d.NoOptionPanel->isHidden());
         EXPECT_TRUE(d.EQEnabled->isChecked());
         EXPECT_EQ(d.EQFrequency->GetMax(), 60);
         EXPECT_EQ(d.EQFrequency->GetPosition(), 33);
         EXPECT_EQ(Text(d.EQFrequency), L"1000 Hz");
       }},
      {"EQ 1010 Hz at 34, kept by OK", 0x0A, {1010u},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct* f) {
         // 1010 Hz is not in the table, so the knob shows the next higher entry, 1120 Hz.
         // Confirming must not round the stored value to what is shown.
         EXPECT_EQ(d.EQFrequency->GetPosition(), 34);
         EXPECT_EQ(Text(d.EQFrequency), L"1120 Hz");
         d.Button1Click();
         EXPECT_EQ(Bits(FpWords(f)[0], 0, 15), 1010u);
       }},
      {"EQ gain -8 and a frequency move", 0x0A, {(0xF8u << 20) | 1000u | (1u << 15)},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         // The gain is a signed byte in bits 20 to 27: 0xF8 is -8. One step is a quarter of a dB,
         // hence -2.00 dB.
         EXPECT_EQ(d.EQGain->GetPosition(), -8);
         EXPECT_EQ(Text(d.EQGain), L"-2.00 dB");
         // The frequency knob writes only while the dialog is shown, so this move changes its
         // position and leaves the word. The same knob is moved again after show() and then does
         // write.
         d.EQFrequency->SetPosition(35);
         EXPECT_EQ(Bits(d.GetWord(0), 0, 15), 1000u) << "not while hidden";
         d.show();
         d.EQFrequency->SetPosition(41);
         EXPECT_EQ(Bits(d.GetWord(0), 0, 15), 2350u) << "2350 is entry 41";
         EXPECT_EQ(Bits(d.GetWord(0), 15, 5), 1u) << "bit 15 kept";
         EXPECT_EQ(Bits(d.GetWord(0), 20, 8), 0xF8u);
         d.EQGain->SetPosition(12);
         EXPECT_EQ(Bits(d.GetWord(0), 20, 8), 12u);
         // The list index goes into the two bits 29 and 30, next to the enabled bit.
         d.EQType->setCurrentIndex(2);
         EXPECT_EQ(Bits(d.GetWord(0), 29, 2), 2u);
       }},
      {"Expander -25 shows 1:2.5, 30 stores -30", 0x10, {(static_cast<std::uint32_t>(-25) & 0xFFu) << 8},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         EXPECT_EQ(d.ShownPanel(), d.DynPanel);
         // An expander stores its ratio negated in bits 8 to 15, so -25 is the byte 0xE7, while
         // the knob works with the positive 25. Moving it to 30 stores -30, the byte 0xE2.
         EXPECT_EQ(d.DynRatio->GetPosition(), 25);
         EXPECT_EQ(Text(d.DynRatio), L"1:2.5");
         d.DynRatio->SetPosition(30);
         EXPECT_EQ(Bits(d.GetWord(0), 8, 8), static_cast<std::uint32_t>(-30) & 0xFFu);
       }},
      {"Compressor 25 shows 2.5:1", 0x0E, {25u << 8},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         // The same field and panel as for the expander, but here the ratio is stored as it is and
         // the text puts the larger number first.
         EXPECT_EQ(d.DynRatio->GetPosition(), 25);
         EXPECT_EQ(Text(d.DynRatio), L"2.5:1");
         // The attack takes three bits from bit 19, so index 7 is the largest that fits.
         d.AttackBox->setCurrentIndex(7);
         EXPECT_EQ(Bits(d.GetWord(0), 19, 3), 7u);
       }},
      {"Enhancer Enabled sets 1, cleared sets 0", 0x21, {0x80000000u | (40u << 8)},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         EXPECT_EQ(d.ShownPanel(), d.EnhancerPanel);
         // This function has no enabled bit: the low byte is the widening, and 0 means off. The
         // word starts with that byte at 0, with 40 in bits 8 to 15 and with bit 31 set, to show
         // that both survive the writes below.
         EXPECT_FALSE(d.EnhancerEnabled->isChecked());
         d.show();
         // Checking the box sets the widening to 1, the smallest value that counts as on, and
         // clearing it sets 0. The link works the other way too: moving the widening to 30 checks
         // the box.
         d.EnhancerEnabled->click();
         EXPECT_EQ(Bits(d.GetWord(0), 0, 8), 1u);
         EXPECT_EQ(d.EnhancerWidening->GetPosition(), 1);
         EXPECT_EQ(Bits(d.GetWord(0), 28, 1), 0u) << "no bit 28 of its own";
         d.EnhancerEnabled->click();
         EXPECT_EQ(Bits(d.GetWord(0), 0, 8), 0u);
         d.EnhancerWidening->SetPosition(30);
         EXPECT_TRUE(d.EnhancerEnabled->isChecked());
         // This field is bits 24 to 30, directly below bit 31, so a mask one bit too wide would
         // damage that bit.
         d.EnhancerRel->SetPosition(100);
         EXPECT_EQ(Bits(d.GetWord(0), 24, 7), 100u);
         EXPECT_EQ(d.GetWord(0) >> 31, 1u) << "bit 31 kept";
         EXPECT_EQ(Bits(d.GetWord(0), 8, 8), 40u);
       }},
      {"Steel Unit 3: three tabs, bit 28 of words 0-3", 0x22, {5u, 6u, 7u},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         // Each band has a word of its own, and the knobs show the band of the selected tab. The
         // words 5, 6 and 7 tell the bands apart by their gain.
         ASSERT_EQ(d.SuBand->count(), 3);
         EXPECT_EQ(d.SuBand->tabText(2), QStringLiteral("High"));
         EXPECT_EQ(d.SUGainPot->GetPosition(), 5);
         // Loading a band moves the knobs from the program's side, which must not be taken for a
         // user's move and written back.
         d.SuBand->setCurrentIndex(2);
         EXPECT_EQ(d.SUGainPot->GetPosition(), 7) << "the band's word";
         EXPECT_EQ(d.GetWord(2), 7u) << "a band loaded writes nothing";
         d.SuEnabled->click();
         // The enabled bit is set in four words, although this type has only three bands.
         for (int word = 0; word < 4; ++word) EXPECT_EQ(Bits(d.GetWord(word), 28, 1), 1u) << word;
         // With the third tab selected the move goes to word 2 alone; word 0 keeps its 5.
         d.SUGainPot->SetPosition(9);
         EXPECT_EQ(Bits(d.GetWord(2), 0, 8), 9u);
         EXPECT_EQ(Bits(d.GetWord(0), 0, 8), 5u);
       }},
      {"Steel Unit 4: four tabs", 0x23, {0u, 0u, 0u, 0u},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         // Type 0x23 has a fourth band, and its two middle tabs carry the same caption.
         ASSERT_EQ(d.SuBand->count(), 4);
         EXPECT_EQ(d.SuBand->tabText(1), QStringLiteral("Mid"));
         EXPECT_EQ(d.SuBand->tabText(2), QStringLiteral("Mid"));
         d.SuEnabled->click();
         for (int word = 0; word < 4; ++word) EXPECT_EQ(Bits(d.GetWord(word), 28, 1), 1u) << word;
       }},
      {"Profanity Delay 2: the dump follows a lower delay", 0x42, {100u | (80u << 12)},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         // Two fields of 11 bits, the delay from bit 0 and the dump from bit 12, both in tenths of
         // a second: 100 is shown as 10.0 s. The dump may not exceed the delay, so its knob ends
         // at the delay's position.
         EXPECT_EQ(d.PDelay2Time->GetPosition(), 100);
         EXPECT_EQ(d.PDelay2Dump->GetMax(), 100);
         EXPECT_EQ(d.PDelay2Dump->GetPosition(), 80);
         EXPECT_EQ(Text(d.PDelay2Time), L"10.0 s");
         // A delay of 90 is still above the dump of 80, which stays. At 50 the dump is pulled down
         // to 50 and its knob's end follows.
         d.PDelay2Time->SetPosition(90);
         EXPECT_EQ(Bits(d.GetWord(0), 12, 11), 80u) << "above the dump: kept";
         d.PDelay2Time->SetPosition(50);
         EXPECT_EQ(Bits(d.GetWord(0), 0, 11), 50u);
         EXPECT_EQ(Bits(d.GetWord(0), 12, 11), 50u);
         EXPECT_EQ(d.PDelay2Dump->GetMax(), 50);
       }},
      {"Sine 1209 Hz opens DTMF, Terz keeps it", 0x1F, {1209u},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         // The word holds just the frequency, not the table it was chosen from, so the dialog
         // looks for the table that contains it. 1209 Hz is entry 4 of the eight DTMF entries.
         EXPECT_EQ(d.FreqTable->GetItemIndex(), 1);
         EXPECT_EQ(d.SineFreq->GetMax(), 7);
         EXPECT_EQ(d.SineFreq->GetPosition(), 4);
         EXPECT_EQ(Text(d.SineFreq), L"1209 Hz (Column 1)");
         d.show();
         // Changing the table gives the knob a new range but keeps the frequency of 1209 Hz; only
         // the later move to position 33 stores a new one.
         d.FreqTable->Button(0)->click();
         EXPECT_EQ(d.FreqTable->GetItemIndex(), 0);
         EXPECT_EQ(d.SineFreq->GetMax(), 60);
         EXPECT_EQ(Bits(d.GetWord(0), 0, 16), 1209u);
         d.SineFreq->SetPosition(33);
         EXPECT_EQ(Bits(d.GetWord(0), 0, 16), 1000u);
       }},
      {"Sine in neither table: Terz at the next entry", 0x1F, {1001u},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         // With no exact match in either table the first one is used, and the knob goes to the
         // next higher entry, 34, without changing the stored 1001.
         EXPECT_EQ(d.FreqTable->GetItemIndex(), 0);
         EXPECT_EQ(d.SineFreq->GetPosition(), 34);
         EXPECT_EQ(Bits(d.GetWord(0), 0, 16), 1001u);
       }},
      {"Limiter fields and the hidden options", 0x0C, {(static_cast<std::uint32_t>(-5) & 0xFFu) | (20u << 8)},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         EXPECT_EQ(d.ShownPanel(), d.LimiterPanel);
         EXPECT_TRUE(d.TLimiterTimes->isHidden());
         // The threshold is the signed low byte, so 0xFB reads as -5.
         EXPECT_EQ(d.LimiterThreshold->GetPosition(), -5);
         d.LimiterEnabled->click();
         EXPECT_EQ(Bits(d.GetWord(0), 28, 1), 1u);
         // The two fields in the low 16 bits, together 0x14FB, are unchanged: enabling touches bit
         // 28 only.
         EXPECT_EQ(Bits(d.GetWord(0), 0, 16), (static_cast<std::uint32_t>(-5) & 0xFFu) | (20u << 8));
       }},
      {"Noise gate scale text", 0x0D, {3u << 19},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         // The scale has 15 places and the stored value takes two of them per step: 3 puts the
         // plus sign after six dashes, and 0 puts it first.
         EXPECT_EQ(Text(d.NoiseGateAttack), L"fast [------+--------] slow");
         EXPECT_EQ(Text(d.NoiseGateRelease), L"fast [+--------------] slow");
       }},
      {"A knob clamps and writes nothing until moved", 0x0B, {50000u},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct* f) {
         EXPECT_EQ(d.ShownPanel(), d.SubSonicPanel2);
         d.Button1Click();
         EXPECT_EQ(FpWords(f)[0], 50000u) << "above 20000 Hz: the design position, the word kept";
       }},
      {"Pan/Bal has no options", 0x20, {7u},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         EXPECT_EQ(d.ShownPanel(), d.NoOptionPanel);
         EXPECT_FALSE(d.NoOptionPanel->isHidden());
         EXPECT_EQ(d.NoOptionPanel->text(), QStringLiteral("This DSP-function has no options."));
         EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral(" Parameters")));
       }},
      {"A type without a description keeps the design caption", 0x05, {9u},
       [](TDSPParaFrm& d, Mpd_ns::TFixedProcFct*) {
         // Without a description there is no name to build a caption from, so the window keeps its
         // design caption and the panel without options is shown.
         EXPECT_EQ(d.windowTitle(), QStringLiteral("DSPParaFrm"));
         EXPECT_EQ(d.ShownPanel(), d.NoOptionPanel);
         EXPECT_EQ(d.GetDescription(), nullptr);
       }},
  };
  // The checks run inside the running program. A failed ASSERT leaves only the lambda, so the
  // program still ends and its exit code is checked below.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    Mpd_ns::IAudio* audio = FpAudio(form);
    ASSERT_NE(audio, nullptr);
    auto* procs = dynamic_cast<Mpd_ns::TMPObjectVec*>(audio->GetFixedProcs());
    ASSERT_NE(procs, nullptr);
    ASSERT_NE(procs->InsertNewObject(-1), nullptr);
    Mpd_ns::TFixedProc* chain = FpChain(form);
    ASSERT_NE(chain, nullptr);
    for (const DialogCase& c : cases) {
      SCOPED_TRACE(c.name);
      // The functions are all added to the one chain and stay there, so a later case runs with
      // those of the earlier ones still in it.
      Mpd_ns::TFixedProcFct* function = FpFunction(chain, c.type, c.words);
      ASSERT_NE(function, nullptr);
      const std::vector<std::uint32_t> before = FpWords(function);
      TDSPParaFrm dialog(&form, function);
      EXPECT_FALSE(dialog.IsInitializing());
      // Right after opening, the dialog's words must equal the function's, whatever position a
      // knob was clamped or rounded to. The places beyond the function's own words are 0.
      for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(dialog.GetWord(static_cast<int>(i)), before[i]) << i;
      for (int i = static_cast<int>(before.size()); i < TDSPParaFrm::kWordCount; ++i) EXPECT_EQ(dialog.GetWord(i), 0u);
      c.check(dialog, function);
      dialog.hide();
    }

    // Cancel and Escape keep every word; OK on a one-word function writes word 0 only.
    Mpd_ns::TFixedProcFct* eq = FpFunction(chain, 0x0A, {1000u});
    ASSERT_EQ(FpWords(eq).size(), 1u);
    // The three ways share one function, so OK has to come last: the first two expect the original
    // 1000 Hz and gain 0, which OK replaces.
    for (const char* how : {"Cancel", "Escape", "OK"}) {
      SCOPED_TRACE(how);
      TDSPParaFrm dialog(&form, eq);
      // Shown first, because a move of the frequency knob is written only while the dialog is
      // visible.
      dialog.show();
      QrbTest::Pump();
      dialog.EQGain->SetPosition(20);
      // Position 39 stands for 2000 Hz, the value expected in the word after OK.
      dialog.EQFrequency->SetPosition(39);
      if (std::string(how) == "Cancel") dialog.Button2->click();
      else if (std::string(how) == "Escape") QTest::keyClick(dialog.EQGain, Qt::Key_Escape);
      else dialog.Button1->click();
      const bool ok = std::string(how) == "OK";
      // The dialog ends with 1 for OK and with 2 for both Cancel and Escape. The runners in the
      // next test return the same two values.
      EXPECT_EQ(dialog.result(), ok ? 1 : 2);
      const std::vector<std::uint32_t> words = FpWords(eq);
      ASSERT_EQ(words.size(), 1u);
      EXPECT_EQ(Bits(words[0], 20, 8), ok ? 20u : 0u);
      EXPECT_EQ(Bits(words[0], 0, 15), ok ? 2000u : 1000u);
    }

    // Every described type opens quickly.
    std::int32_t count = 0;
    const Qrbdspinfo_ns::TDSPPluginInfo* table = Qrbdspinfo_ns::GetDSPPluginTable(count);
    for (std::int32_t i = 0; i < count; ++i) {
      // No words are given, so each type opens with the words it sets up itself.
      Mpd_ns::TFixedProcFct* function = FpFunction(chain, static_cast<std::uint8_t>(table[i].PluginID), {});
      ASSERT_NE(function, nullptr);
      // Timed on the thread's CPU clock: a loaded machine's other programs do not count.
      const auto timer = QrbTest::ThreadCpuClock::now();
      { TDSPParaFrm dialog(&form, function); }
      // The time covers building and destroying the dialog, which is never shown here.
      EXPECT_LT(QrbTest::CpuMsSince(timer), 50) << Platform::ToUtf8(table[i].Name);
    }
  });
  EXPECT_EQ(exitCode, 0);
}

// The frame in the running program: Add a chain, insert functions, Configure cancelled and
// confirmed, Ctrl+Z, saved and reopened.
TEST(MixplanFixedProcDialog, TheFrameConfiguresAFunctionAsOneUndoStepSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("fixedproc.qp9").string());
  // The two words start out different, so if the lambda ends early the comparison at the end fails
  // instead of passing on untouched values.
  std::uint32_t savedWord = 0, reopenedWord = 1;
  QString reopenedCaption;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    // The sample project is built directly on the project manager, so the tree is refreshed before
    // a row is looked for in it.
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    form.activateWindow();
    // The undo shortcut is sent as a key press later on, which needs the form to be the active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Mixplan::TFixedProcFrm* frame = FpOpenRow(form);
    ASSERT_NE(frame, nullptr) << "the fixed processing row shows the frame";
    ASSERT_TRUE(frame->GroupBox2 && frame->VSTFixedFcts && frame->UsedFcts && frame->AvailFcts);
    EXPECT_EQ(frame->GroupBox1->title(), QStringLiteral("Fixed Processings"));
    EXPECT_EQ(frame->GroupBox3->title(), QStringLiteral("Selected DSP Functions"));
    EXPECT_EQ(frame->GroupBox4->title(), QStringLiteral("Available Functions"));
    EXPECT_EQ(frame->VSTFixedFcts->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
    EXPECT_EQ(frame->VSTFixedFcts->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Label"));
    EXPECT_EQ(frame->AvailFcts->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Resource"));
    EXPECT_EQ(frame->MaskList.images.size(), frame->DSPIcons.images.size());
    EXPECT_FALSE(frame->GroupBox2->isEnabled()) << "no chain selected";
    EXPECT_EQ(frame->UsedFcts->model()->rowCount(), 0);

    FpClick(frame, frame->Button2);
    ASSERT_NE(FpChain(form), nullptr) << "Add";
    // The function lists belong to the selected chain, so the group is enabled only once a chain
    // is picked.
    FpClickRow(frame->VSTFixedFcts, 0);
    EXPECT_TRUE(frame->GroupBox2->isEnabled());
    const int eqRow = FpRowOf(frame->AvailFcts, QStringLiteral("EQ"));
    ASSERT_GE(eqRow, 0);
    FpClickRow(frame->AvailFcts, eqRow);
    FpClick(frame, frame->SpeedButton1);
    ASSERT_EQ(FpChain(form)->Fcts().Size(), 1u) << "EQ inserted";
    // Another available function with SpeedButton1.
    int other = -1;
    // Takes the first row other than the EQ that the frame's own check accepts for insertion,
    // since the chain may refuse some functions.
    for (int row = 0; row < frame->AvailFcts->model()->rowCount() && other < 0; ++row) {
      auto* entry = dynamic_cast<Dspfunctions_ns::TDSPFunction*>(
          frame->Available()->GetElementAt(nullptr, static_cast<std::uint32_t>(row)));
      if (row != eqRow && entry && frame->Functions()->CheckInsert(entry)) other = row;
    }
    ASSERT_GE(other, 0);
    FpClickRow(frame->AvailFcts, other);
    FpClick(frame, frame->SpeedButton1);
    ASSERT_EQ(FpChain(form)->Fcts().Size(), 2u) << "another function inserted";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-fixed-proc-frame.png")));

    // Configure on the EQ, cancelled: no step, the words unchanged.
    const int eqUsed = FpRowOf(frame->UsedFcts, QStringLiteral("EQ"));
    ASSERT_GE(eqUsed, 0);
    auto* eq = dynamic_cast<Mpd_ns::TFixedProcFct*>(FpChain(form)->Fcts().GetByIndex(static_cast<std::uint32_t>(eqUsed)));
    ASSERT_NE(eq, nullptr);
    FpClickRow(frame->UsedFcts, eqUsed);
    const std::vector<std::uint32_t> before = FpWords(eq);
    const QString undoBefore = form.Action("ActnUndo")->text();
    Bo_ns::TUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
    // Count and menu text are kept together: a cancelled configuration must leave both as they
    // were.
    const std::size_t stepsBefore = undo->GetStepCount();
    int shown = 0;
    {
      // The runner takes the place of showing the dialog, so nothing waits for a user. It moves
      // the gain and returns 2 without confirming, which leaves the change in the dialog's own
      // words.
      RunnerScope cancel([&](TDSPParaFrm& dialog) {
        ++shown;
        dialog.EQGain->SetPosition(16);
        return 2;
      });
      FpClick(frame, frame->SpeedButton3);
    }
    // Shows that the button really reached the dialog; without this, unchanged words would prove
    // nothing.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(FpWords(eq), before) << "Cancel";
    EXPECT_EQ(undo->GetStepCount(), stepsBefore);
    EXPECT_EQ(form.Action("ActnUndo")->text(), undoBefore);

    // Confirmed: one step, the project modified.
    QString caption;
    {
      // The confirming runner calls Button1Click(), which writes the dialog's words to the
      // function, and returns 1 so that the frame keeps the edit as a step.
      RunnerScope ok([&](TDSPParaFrm& dialog) {
        caption = dialog.windowTitle();
        dialog.show();
        QrbTest::Pump();
        dialog.EQGain->SetPosition(16);
        EXPECT_TRUE(dialog.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-dsp-para-eq.png")));
        dialog.Button1Click();
        dialog.hide();
        return 1;
      });
      FpClick(frame, frame->SpeedButton3);
    }
    EXPECT_EQ(caption, QStringLiteral("EQ Parameters"));
    ASSERT_EQ(FpWords(eq).size(), 1u);
    EXPECT_EQ(Bits(FpWords(eq)[0], 20, 8), 16u);
    EXPECT_EQ(undo->GetStepCount(), stepsBefore + 1);
    // The action's text is brought up to date a little after the edit, so events are handled for a
    // while before it is read.
    QrbTest::Pump(150);
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: Configure ...")))
        << form.Action("ActnUndo")->text().toStdString();
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    // Ctrl+Z gives the words back.
    QApplication::setActiveWindow(&form);
    // The key press goes to the list of used functions, so the shortcut has to work from inside
    // the frame and not just from the main window.
    frame->UsedFcts->setFocus();
    QTest::keyClick(frame->UsedFcts, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // Fetched again by its place, since undoing may put another object there than the one held so
    // far.
    eq = dynamic_cast<Mpd_ns::TFixedProcFct*>(FpChain(form)->Fcts().GetByIndex(static_cast<std::uint32_t>(eqUsed)));
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(FpWords(eq), before) << "Ctrl+Z";

    // Set again, saved, reopened: the label is found and the words kept.
    frame = FpOpenRow(form);
    ASSERT_NE(frame, nullptr);
    // Both selections are made again, first the chain and then the function, because the second
    // list depends on the first.
    FpClickRow(frame->VSTFixedFcts, 0);
    FpClickRow(frame->UsedFcts, eqUsed);
    {
      RunnerScope ok([&](TDSPParaFrm& dialog) {
        dialog.show();
        // A negative gain this time, so that the sign is also carried through the file: -12 is
        // stored as the byte 0xF4.
        dialog.EQGain->SetPosition(-12);
        dialog.Button1Click();
        dialog.hide();
        return 1;
      });
      FpClick(frame, frame->SpeedButton3);
    }
    savedWord = FpWords(eq)[0];
    // The name is queued before the action is triggered, as the scripted dialog takes its answer
    // from this list.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project in between makes sure that the words read later come from the file and not
    // from the project still in memory.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    Mpd_ns::TFixedProc* chain = FpChain(form);
    ASSERT_NE(chain, nullptr);
    // The chain is looked up in the reopened project, and the EQ is expected at the same place as
    // before saving.
    auto* reopened = dynamic_cast<Mpd_ns::TFixedProcFct*>(chain->Fcts().GetByIndex(static_cast<std::uint32_t>(eqUsed)));
    ASSERT_NE(reopened, nullptr);
    reopenedWord = FpWords(reopened)[0];
    // Opening the dialog on the loaded function tests the label as well: its caption is built from
    // the description, so it shows "EQ Parameters" only when the function was recognised.
    TDSPParaFrm dialog(&form, reopened);
    reopenedCaption = dialog.windowTitle();
    // The undo trace names the cancelled bracket, which leaves no step.
    for (const std::wstring& line : log.Texts()) {
      if (line.find(L"Finished edit operation") != std::wstring::npos) continue;
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
    }
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(reopenedWord, savedWord);
  // The two words being equal is not enough, as both could have lost the gain; this checks that
  // the saved one really holds -12.
  EXPECT_EQ(Bits(savedWord, 20, 8), static_cast<std::uint32_t>(-12) & 0xFFu);
  EXPECT_EQ(reopenedCaption, QStringLiteral("EQ Parameters")) << "the reopened device finds the label";
}
