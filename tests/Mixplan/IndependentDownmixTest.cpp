// The downmix frame, the PGM routing rules, the fixed inserts and the pot control frame as a
// user reaches them in the running program on a sample project: rows of the project tree, tabs,
// buttons, menu items, knob keys and Ctrl+Z; what was stored is read back from the model and,
// after a save and an open, from the reopened project.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/DownMixFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/MixerListFrames.h"
#include "Mixplan/PotControlFrame.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/VirtualMixerFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/PGMRoutingRule.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlFixedInsert.h"
#include "QRBMPLogic/CtrlFixedProc.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "QRBMPLogic/CtrlPots.h"
#include "support/LogCapture.h"

namespace indepdmx {

using Mixplan::TMPMainForm;
using VTControls::PVirtualNode;

constexpr std::int32_t kSurround = 1, kLFE = 2, kCenter = 3, kLR = 4;

Mpd_ns::IBaseDevice* IdDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

Bo_ns::TUndoManager* IdUndo(TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
}

Bo_ns::IBOBaseVector* IdDownmixes(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = IdDevice(form);
  return device && device->GetAudio() ? device->GetAudio()->GetDownmixes() : nullptr;
}

std::uint32_t IdDownmixCount(TMPMainForm& form) {
  Bo_ns::IBOBaseVector* list = IdDownmixes(form);
  return list ? list->Size() : 0xFFFFFFFFu;
}

std::uint32_t IdValue(TMPMainForm& form, std::uint32_t index, const wchar_t* name) {
  Bo_ns::IBOBaseVector* downmixes = IdDownmixes(form);
  auto* downmix = downmixes && index < downmixes->Size() ? dynamic_cast<Mpd_ns::IDownmix*>(downmixes->GetByIndex(index)) : nullptr;
  return downmix ? downmix->AsMPO()->AsPM()->GetPropertyUInt32(name) : 0xFFFFFFFFu;
}

Mpd_ns::IVirtualMixer* IdMixer(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = IdDevice(form);
  return device ? device->GetVirtualMixer(0) : nullptr;
}

Mpd_ns::IPGMRoutingRule* IdRule(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IVirtualMixer* mixer = IdMixer(form);
  Bo_ns::IBOBaseVector* rules = mixer ? mixer->GetPGMRules() : nullptr;
  return rules && index < rules->Size() ? dynamic_cast<Mpd_ns::IPGMRoutingRule*>(rules->GetByIndex(index)) : nullptr;
}

Mpd_ns::ILayer* IdFirstLayer(TMPMainForm& form) {
  Mpd_ns::IVirtualMixer* mixer = IdMixer(form);
  if (!mixer) return nullptr;
  Bo_ns::TObjectsList layers(nullptr, L"Layers");
  mixer->FillLayerList(&layers);
  return layers.Count() ? dynamic_cast<Mpd_ns::ILayer*>(layers.GetItem(0).TryGetEditObject()) : nullptr;
}

std::uint32_t IdInsertValue(Mpd_ns::ILayer* layer) {
  auto* id = layer ? dynamic_cast<Mpd_ns::TAudioID*>(layer->AsMPO()->AsPM()->GetPropertyObject(L"InsertSource", true))
                   : nullptr;
  return id ? id->GetValue() : 0;
}

std::uint32_t IdPotControlCount(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = IdDevice(form);
  Bo_ns::IBOBaseVector* list = device && device->GetLogic() ? device->GetLogic()->GetPotControls() : nullptr;
  return list ? list->Size() : 0xFFFFFFFFu;
}

QModelIndex IdFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = IdFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Clicks the project tree's row with the caption; the main window's frame then.
Mixplan::TBaseFrame* IdOpenRow(TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = IdFindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return form.GetActiveFrame();
}

void IdClickRow(QTreeView* tree, int row, Qt::KeyboardModifiers keys = {}) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, keys, tree->visualRect(index).center());
  QrbTest::Pump();
}

// The visible, enabled push button of the frame with the caption (or, where a bound action gives
// the button its own caption, with the form's name), clicked; false when none.
bool IdClickButton(Mixplan::TListPagesFrm& frame, const QString& caption, const QString& name = {}) {
  frame.UpdateActions();
  for (QPushButton* button : frame.findChildren<QPushButton*>()) {
    if (!(button->text() == caption || (!name.isEmpty() && button->objectName() == name)) || !button->isVisible()) continue;
    if (!button->isEnabled()) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    QrbTest::Pump();
    return true;
  }
  return false;
}

// The popup menu item with the name, triggered as a user picks it; false when none or disabled.
bool IdPickMenuItem(Mixplan::TListPagesFrm& frame, const char* name) {
  frame.UpdateActions();
  auto* item = frame.findChild<QAction*>(QString::fromLatin1(name));
  if (!item || !item->isEnabled()) return false;
  item->trigger();
  QrbTest::Pump();
  return true;
}

void IdKnobKeys(Qrbpotctrl::TQRBPotCtrl* knob, Qt::Key key, int times = 1) {
  knob->setFocus();
  for (int i = 0; i < times; ++i) QTest::keyClick(knob, key);
  QTest::keyClick(knob, Qt::Key_Enter);
  QrbTest::Pump();
}

// Ctrl+Z pressed in the main window, on the widget that has the focus.
void IdCtrlZ(TMPMainForm& form) {
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
  QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump(20);
}

void IdClickRadio(QRadioButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  QrbTest::Pump();
}

void IdClickBit(Basecontrol::TQRBBitFieldEdit& field, std::int32_t bit) {
  field.repaint();
  QrbTest::Pump();
  const std::vector<std::int32_t> widths = field.GetColumnWidths();
  ASSERT_FALSE(widths.empty());
  const auto columns = static_cast<std::int32_t>(widths.size());
  const std::int32_t margin = 3, box = field.GetBoxSize(), spacing = field.GetSpacing();
  std::int32_t x = margin;
  for (std::int32_t column = 0; column < bit % columns; ++column) x += widths[static_cast<std::size_t>(column)] + spacing;
  const std::int32_t y = margin + (bit / columns) * (box + spacing);
  QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(x + box / 2, y + box / 2));
  QrbTest::Pump();
}

// The virtual mixer frame's tab with the caption, clicked; its page frame then.
Mixplan::TBaseFrame* IdClickMixerTab(Mixplan::TVirtualMixerFrm& mixer, const QString& caption) {
  QTabBar* bar = mixer.MixerTabControl;
  for (int i = 0; i < bar->count(); ++i) {
    if (bar->tabText(i) != caption) continue;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    QrbTest::Pump();
    return mixer.GetManager()->GetCurrentFrame();
  }
  return nullptr;
}

void IdSave(TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file) {
  dialogs.names.push_back(file);
  form.Action("FileSaveAs")->trigger();
  QrbTest::Pump();
}

void IdReopen(TMPMainForm& form, const std::wstring& file) {
  form.FileNewExecute(nullptr);
  QrbTest::Pump();
  form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
  QrbTest::Pump();
}

void IdShot(QWidget& widget, const char* name) {
  EXPECT_TRUE(widget.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

void IdNoErrorLines(QrbTest::LogCapture& log) {
  for (const std::wstring& line : log.Texts())
    EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
        << Platform::ToUtf8(line);
}

// A sample project of one device whose mixer has one fader with a channel on its layer A, the
// layer without an insert source; shown, and saved once so that it starts unmodified.
void IdStart(TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
  Mpd_ns::IVirtualMixer* mixer = IdMixer(form);
  ASSERT_NE(mixer, nullptr);
  IdUndo(form)->BeginEdit();
  ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
  Mpd_ns::IFader* fader = mixer->InsertFaders(1);
  ASSERT_NE(fader, nullptr);
  auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(mixer->GetFaderChannels()->GetAt(0));
  ASSERT_TRUE(fader->SetLayerChannel(0, channel, nullptr));
  Mpd_ns::ILayer* layer = IdFirstLayer(form);
  ASSERT_NE(layer, nullptr);
  auto* insert = dynamic_cast<Mpd_ns::IAudioID*>(layer->AsMPO()->AsPM()->GetPropertyObject(L"InsertSource", true));
  ASSERT_NE(insert, nullptr);
  insert->Clear();
  IdUndo(form)->EndEdit(L"Channels and faders");
  form.TreeFrame()->Refresh();
  form.resize(1250, 800);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  IdSave(form, dialogs, file);
}

struct IdRun {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes{Qrbinfo_ns::kAnswerNo};
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  std::wstring File(const char* name) const { return Platform::FromUtf8(folders.File(name).string()); }
};

}  // namespace indepdmx

using namespace indepdmx;

// The list, the knobs' ranges and texts for stored values, a click on "Left total/Right total",
// and viewing downmixes of both modes, which must leave the undo list and the project alone.
TEST(IndependentDownmix, KnobsShowStoredAttenuationsAndViewingBothModesWritesNothing) {
  IdRun run;
  Mixplan::RegisterDownMixFrame();
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NO_FATAL_FAILURE(IdStart(form, run.dialogs, run.File("dmx-view.qp9")));
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    Bo_ns::TUndoManager* undo = IdUndo(form);
    auto* frame = dynamic_cast<Mixplan::TDownMixFrm*>(IdOpenRow(form, QStringLiteral("5.1 Downmix")));
    ASSERT_NE(frame, nullptr) << "the device's 5.1 downmix row shows the downmix frame";
    Mixplan::TListPagesFrm::TPage* page = frame->PageOfKind(Qrbobjedit::kCtrlTypeDownmix);
    ASSERT_TRUE(page && page->tree);

    // Nothing selected yet.
    EXPECT_FALSE(frame->DetailGroup()->isEnabled());
    EXPECT_FALSE(frame->TotalButton()->isChecked());
    EXPECT_FALSE(frame->ITUButton()->isChecked());
    for (std::int32_t tag : {kSurround, kLFE, kCenter, kLR}) EXPECT_EQ(frame->Knob(tag)->GetPosition(), -30) << tag;
    EXPECT_EQ(frame->Knob(kCenter)->ValueText(), L"-");
    EXPECT_EQ(frame->Knob(kSurround)->ValueText(), L"-");
    EXPECT_EQ(frame->LabelEdit()->maxLength(), 10);
    // Ranges from the Downmix records: -(maximum) .. minimum.
    struct {
      std::int32_t tag, min, max;
    } ranges[] = {{kSurround, -251, 0}, {kLFE, -501, 0}, {kCenter, -121, 0}, {kLR, -61, 0}};
    for (const auto& r : ranges) {
      EXPECT_EQ(frame->Knob(r.tag)->GetMin(), r.min) << r.tag;
      EXPECT_EQ(frame->Knob(r.tag)->GetMax(), r.max) << r.tag;
    }

    // Two by the button, a third by the menu's "Add"; one removed with the Delete key.
    ASSERT_TRUE(IdClickButton(*frame, QStringLiteral("Add")));
    ASSERT_TRUE(IdClickButton(*frame, QStringLiteral("Add")));
    ASSERT_TRUE(IdPickMenuItem(*frame, "mnuAdd"));
    ASSERT_EQ(IdDownmixCount(form), 3u);
    IdClickRow(page->tree, 2);
    page->tree->setFocus();
    QTest::keyClick(page->tree, Qt::Key_Delete);
    QrbTest::Pump();
    ASSERT_EQ(IdDownmixCount(form), 2u) << "Delete removes the selected downmix";

    // A new downmix: LR 0, Center 30, LFE at its maximum (Off), Surround 30, ITU mode.
    IdClickRow(page->tree, 0);
    ASSERT_TRUE(frame->DetailGroup()->isEnabled());
    EXPECT_EQ(IdValue(form, 0, L"LR"), 0u);
    EXPECT_EQ(IdValue(form, 0, L"Center"), 30u);
    EXPECT_EQ(IdValue(form, 0, L"LFE"), 501u);
    EXPECT_EQ(IdValue(form, 0, L"Surround"), 30u);
    EXPECT_EQ(IdValue(form, 0, L"TotalMix"), 0u);
    struct {
      std::int32_t tag, position;
      const wchar_t* text;
      bool enabled;
    } shown[] = {{kLR, 0, nullptr, true},
                 {kCenter, -30, L"-3.0 dB", true},
                 {kLFE, -501, L"Off", true},
                 {kSurround, -30, L"-3.0 dB", true}};
    for (const auto& row : shown) {
      EXPECT_EQ(frame->Knob(row.tag)->GetPosition(), row.position) << row.tag;
      EXPECT_EQ(frame->Knob(row.tag)->GetEnabled(), row.enabled) << row.tag;
      if (row.text) {
        EXPECT_EQ(frame->Knob(row.tag)->ValueText(), row.text) << row.tag;
      }
    }
    EXPECT_TRUE(frame->ITUButton()->isChecked());
    EXPECT_FALSE(frame->TotalButton()->isChecked());

    // LFE turned up to 0 dB, then down to the knob's minimum: that stores the maximum, Off.
    IdKnobKeys(frame->Knob(kLFE), Qt::Key_End);
    EXPECT_EQ(IdValue(form, 0, L"LFE"), 0u);
    IdKnobKeys(frame->Knob(kLFE), Qt::Key_Home);
    EXPECT_EQ(IdValue(form, 0, L"LFE"), 501u);
    EXPECT_EQ(frame->Knob(kLFE)->ValueText(), L"Off");
    // Center two tenths further down.
    IdKnobKeys(frame->Knob(kCenter), Qt::Key_Down, 2);
    EXPECT_EQ(IdValue(form, 0, L"Center"), 32u);
    EXPECT_EQ(frame->Knob(kCenter)->ValueText(), L"-3.2 dB");

    // The second downmix clicked to "Left total/Right total".
    IdClickRow(page->tree, 1);
    IdClickRadio(frame->TotalButton());
    EXPECT_EQ(IdValue(form, 1, L"Surround"), 30u);
    EXPECT_EQ(IdValue(form, 1, L"Center"), 30u);
    EXPECT_EQ(IdValue(form, 1, L"TotalMix"), 1u);
    EXPECT_TRUE(frame->TotalButton()->isChecked());
    EXPECT_FALSE(frame->ITUButton()->isChecked());
    for (std::int32_t tag : {kSurround, kCenter}) {
      EXPECT_FALSE(frame->Knob(tag)->GetEnabled()) << tag;
      EXPECT_EQ(frame->Knob(tag)->ValueText(), L"-") << tag;
    }
    EXPECT_TRUE(frame->Knob(kLFE)->GetEnabled());
    EXPECT_TRUE(frame->Knob(kLR)->GetEnabled());

    // Saved: unmodified. Viewing the two downmixes in turn changes nothing.
    IdSave(form, run.dialogs, run.File("dmx-view.qp9"));
    ASSERT_FALSE(manager.IsModified());
    const std::size_t steps = undo->GetStepCount();
    const QString undoText = form.Action("ActnUndo")->text();
    for (int row : {0, 1, 0, 1, 0}) {
      IdClickRow(page->tree, row);
      if (row == 0) {
        EXPECT_TRUE(frame->ITUButton()->isChecked());
        EXPECT_TRUE(frame->Knob(kCenter)->GetEnabled());
        EXPECT_EQ(frame->Knob(kCenter)->GetPosition(), -32);
        EXPECT_EQ(frame->Knob(kCenter)->ValueText(), L"-3.2 dB");
      } else {
        EXPECT_TRUE(frame->TotalButton()->isChecked());
        EXPECT_FALSE(frame->Knob(kCenter)->GetEnabled());
      }
    }
    EXPECT_EQ(undo->GetStepCount(), steps) << "viewing adds no undo step";
    EXPECT_EQ(form.Action("ActnUndo")->text(), undoText);
    EXPECT_FALSE(manager.IsModified()) << "viewing leaves the project unmodified";
    EXPECT_EQ(IdValue(form, 0, L"Center"), 32u);
    EXPECT_EQ(IdValue(form, 0, L"TotalMix"), 0u);
    IdShot(form, "independent-downmix-view");
    IdNoErrorLines(run.log);
  });
  EXPECT_EQ(exitCode, 0);
}

// A mix mode clicked, then a knob turned on the same downmix: one Ctrl+Z takes back only the
// knob; saved and opened again, the downmix keeps its mode and its values.
TEST(IndependentDownmix, CtrlZAfterModeAndKnobTakesBackOnlyTheKnobAndReopenKeepsTheMode) {
  IdRun run;
  Mixplan::RegisterDownMixFrame();
  const std::wstring file = run.File("dmx-undo.qp9");
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NO_FATAL_FAILURE(IdStart(form, run.dialogs, file));
    auto* frame = dynamic_cast<Mixplan::TDownMixFrm*>(IdOpenRow(form, QStringLiteral("5.1 Downmix")));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* page = frame->PageOfKind(Qrbobjedit::kCtrlTypeDownmix);
    ASSERT_TRUE(page && page->tree);
    ASSERT_TRUE(IdClickButton(*frame, QStringLiteral("Add")));
    ASSERT_EQ(IdDownmixCount(form), 1u);
    IdClickRow(page->tree, 0);
    // Center and Surround away from their defaults first, in the ITU mode.
    IdKnobKeys(frame->Knob(kCenter), Qt::Key_Down, 5);
    IdKnobKeys(frame->Knob(kSurround), Qt::Key_Up, 3);
    ASSERT_EQ(IdValue(form, 0, L"Center"), 35u);
    ASSERT_EQ(IdValue(form, 0, L"Surround"), 27u);

    IdClickRadio(frame->TotalButton());
    EXPECT_EQ(IdValue(form, 0, L"TotalMix"), 1u);
    EXPECT_EQ(IdValue(form, 0, L"Surround"), 30u);
    EXPECT_EQ(IdValue(form, 0, L"Center"), 30u);
    // LR turned to its end on the same downmix: Off.
    IdKnobKeys(frame->Knob(kLR), Qt::Key_Home);
    EXPECT_EQ(IdValue(form, 0, L"LR"), 61u);
    EXPECT_EQ(frame->Knob(kLR)->GetPosition(), -61);
    EXPECT_EQ(frame->Knob(kLR)->ValueText(), L"Off");

    ASSERT_NO_FATAL_FAILURE(IdCtrlZ(form));
    EXPECT_EQ(IdValue(form, 0, L"LR"), 0u) << "Ctrl+Z takes back the knob turn";
    EXPECT_EQ(IdValue(form, 0, L"TotalMix"), 1u) << "the mode stays";
    EXPECT_EQ(IdValue(form, 0, L"Surround"), 30u);
    EXPECT_EQ(IdValue(form, 0, L"Center"), 30u);
    EXPECT_EQ(frame->Knob(kLR)->GetPosition(), 0) << "the knob follows the undo";
    EXPECT_TRUE(frame->TotalButton()->isChecked());
    EXPECT_FALSE(frame->Knob(kCenter)->GetEnabled());

    IdSave(form, run.dialogs, file);
    IdReopen(form, file);
    ASSERT_EQ(IdDownmixCount(form), 1u);
    EXPECT_EQ(IdValue(form, 0, L"TotalMix"), 1u) << "reopened";
    EXPECT_EQ(IdValue(form, 0, L"Surround"), 30u);
    EXPECT_EQ(IdValue(form, 0, L"Center"), 30u);
    EXPECT_EQ(IdValue(form, 0, L"LR"), 0u);
    EXPECT_EQ(IdValue(form, 0, L"LFE"), 501u);
    // Shown again after the open: the mode's button and the disabled knobs.
    auto* again = dynamic_cast<Mixplan::TDownMixFrm*>(IdOpenRow(form, QStringLiteral("5.1 Downmix")));
    ASSERT_NE(again, nullptr);
    Mixplan::TListPagesFrm::TPage* againPage = again->PageOfKind(Qrbobjedit::kCtrlTypeDownmix);
    ASSERT_TRUE(againPage && againPage->tree);
    IdClickRow(againPage->tree, 0);
    EXPECT_TRUE(again->TotalButton()->isChecked());
    EXPECT_EQ(again->Knob(kCenter)->ValueText(), L"-");
    EXPECT_FALSE(form.App()->GetProjManager()->IsModified()) << "showing the reopened downmix";
    // Back to the ITU mode by a click: only TotalMix changes, the knobs come back.
    IdClickRadio(again->ITUButton());
    EXPECT_EQ(IdValue(form, 0, L"TotalMix"), 0u);
    EXPECT_EQ(IdValue(form, 0, L"Center"), 30u);
    EXPECT_TRUE(again->Knob(kCenter)->GetEnabled());
    EXPECT_EQ(again->Knob(kCenter)->ValueText(), L"-3.0 dB");
    IdNoErrorLines(run.log);
  });
  EXPECT_EQ(exitCode, 0);
}

// The mixer's "PGM Routing Rules" tab: the bit field's layout and names, a bus ticked on one
// rule, one mask for two selected rules in one step, nothing selected; saved and reopened.
TEST(IndependentPGMRoutingRules, TickedBusesStoreTheMaskOfEverySelectedRuleInOneStep) {
  IdRun run;
  const std::wstring file = run.File("dmx-rules.qp9");
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NO_FATAL_FAILURE(IdStart(form, run.dialogs, file));
    Bo_ns::TUndoManager* undo = IdUndo(form);
    auto* vmixer = dynamic_cast<Mixplan::TVirtualMixerFrm*>(IdOpenRow(form, QStringLiteral("Mixer 1")));
    ASSERT_NE(vmixer, nullptr);
    auto* rules = dynamic_cast<Mixplan::TPGMRoutingFrm*>(IdClickMixerTab(*vmixer, QStringLiteral("PGM Routing Rules")));
    ASSERT_NE(rules, nullptr);
    Mixplan::TListPagesFrm::TPage* page = rules->PageOfKind(Qrbobjedit::kCtrlTypePGMRules);
    ASSERT_TRUE(page && page->tree && page->controller);
    Basecontrol::TQRBBitFieldEdit* bits = rules->BitField();
    ASSERT_NE(bits, nullptr);
    // Decision: the bit field sizes itself to its 12 rows of four named boxes in the font in
    // use (300 x 300 would cut the last rows when the font is larger), so only the form's
    // place 10/80 is checked, and that it has a size.
    EXPECT_EQ(bits->geometry().topLeft(), QPoint(10, 80));
    EXPECT_FALSE(bits->geometry().isEmpty());
    EXPECT_EQ(bits->GetColumnWidths().size(), 4u);
    EXPECT_EQ(bits->GetBitText(0), L"PGM1");
    EXPECT_EQ(bits->GetBitText(2), L"PGM3");
    EXPECT_EQ(bits->GetBitText(47), L"PGM48");
    EXPECT_EQ(rules->RuleNameEdit()->maxLength(), 16);
    EXPECT_FALSE(rules->EditGroup()->isEnabled());

    ASSERT_TRUE(IdClickButton(*rules, QStringLiteral("Add Rule"), QStringLiteral("Button1")));
    ASSERT_TRUE(IdClickButton(*rules, QStringLiteral("Add Rule"), QStringLiteral("Button1")));
    ASSERT_NE(IdRule(form, 1), nullptr);
    ASSERT_EQ(IdRule(form, 2), nullptr) << "one rule per click";
    IdClickRow(page->tree, 0);
    ASSERT_TRUE(rules->EditGroup()->isEnabled());
    EXPECT_EQ(bits->GetDataBits(), 0u);
    const std::size_t before = undo->GetStepCount();
    IdClickBit(*bits, 2);
    EXPECT_EQ(IdRule(form, 0)->GetDenyMask(), 4u) << "PGM3 on a mask of 0";
    EXPECT_EQ(IdRule(form, 1)->GetDenyMask(), 0u);
    EXPECT_EQ(undo->GetStepCount(), before + 1);
    EXPECT_EQ(form.Action("ActnUndo")->text(), QStringLiteral("Undo: Modify PGM Routing Rule"));

    // Both selected: PGM1 ticked sets the one mask the field shows on both, in one step.
    IdClickRow(page->tree, 1, Qt::ControlModifier);
    ASSERT_EQ(page->controller->GetSelectedCount(), 2u);
    const std::uint64_t shown = bits->GetDataBits();
    const std::size_t beforeBoth = undo->GetStepCount();
    IdClickBit(*bits, 0);
    EXPECT_EQ(undo->GetStepCount(), beforeBoth + 1) << "one step for both rules";
    EXPECT_EQ(IdRule(form, 0)->GetDenyMask(), shown | 1u);
    EXPECT_EQ(IdRule(form, 1)->GetDenyMask(), shown | 1u);
    ASSERT_NO_FATAL_FAILURE(IdCtrlZ(form));
    EXPECT_EQ(IdRule(form, 0)->GetDenyMask(), 4u) << "one Ctrl+Z takes back both";
    EXPECT_EQ(IdRule(form, 1)->GetDenyMask(), 0u);

    // Nothing selected (both toggled off): the group is off and every bus is clear.
    IdClickRow(page->tree, 0, Qt::ControlModifier);
    IdClickRow(page->tree, 1, Qt::ControlModifier);
    if (page->controller->GetSelectedCount() == 0u) {
      EXPECT_FALSE(rules->EditGroup()->isEnabled());
      EXPECT_EQ(bits->GetDataBits(), 0u);
    } else {
      ADD_FAILURE() << "the rules list kept " << page->controller->GetSelectedCount() << " selected";
    }
    IdShot(form, "independent-pgm-rules");

    IdSave(form, run.dialogs, file);
    IdReopen(form, file);
    ASSERT_NE(IdRule(form, 1), nullptr);
    EXPECT_EQ(IdRule(form, 0)->GetDenyMask(), 4u) << "reopened";
    EXPECT_EQ(IdRule(form, 1)->GetDenyMask(), 0u);
    // Shown again after the open, the first rule's PGM3 is ticked.
    auto* vmixer2 = dynamic_cast<Mixplan::TVirtualMixerFrm*>(IdOpenRow(form, QStringLiteral("Mixer 1")));
    ASSERT_NE(vmixer2, nullptr);
    auto* rules2 = dynamic_cast<Mixplan::TPGMRoutingFrm*>(IdClickMixerTab(*vmixer2, QStringLiteral("PGM Routing Rules")));
    ASSERT_NE(rules2, nullptr);
    Mixplan::TListPagesFrm::TPage* page2 = rules2->PageOfKind(Qrbobjedit::kCtrlTypePGMRules);
    ASSERT_TRUE(page2 && page2->tree);
    IdClickRow(page2->tree, 0);
    EXPECT_EQ(rules2->BitField()->GetDataBits(), 4u);
    EXPECT_FALSE(form.App()->GetProjManager()->IsModified()) << "showing a rule writes nothing";
    IdNoErrorLines(run.log);
  });
  EXPECT_EQ(exitCode, 0);
}

// The mixer's "Fixed Inserts" tab: a layer without a source reads "(not assigned)"; "Source ..."
// and a double click in the audio sources window give it one; undone, chosen again, reopened.
TEST(IndependentFixedInserts, SourceButtonGivesTheLayerAnInsertSourceThatUndoesAndReopens) {
  IdRun run;
  const std::wstring file = run.File("dmx-inserts.qp9");
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NO_FATAL_FAILURE(IdStart(form, run.dialogs, file));
    auto* vmixer = dynamic_cast<Mixplan::TVirtualMixerFrm*>(IdOpenRow(form, QStringLiteral("Mixer 1")));
    ASSERT_NE(vmixer, nullptr);
    auto* inserts = dynamic_cast<Mixplan::TFixedInsertFrm*>(IdClickMixerTab(*vmixer, QStringLiteral("Fixed Inserts")));
    ASSERT_NE(inserts, nullptr);
    Mixplan::TListPagesFrm::TPage* page = inserts->PageOfKind(Qrbobjedit::kCtrlTypeFixedInsert);
    ASSERT_TRUE(page && page->tree);
    ASSERT_GT(page->tree->model()->rowCount(), 0);
    IdClickRow(page->tree, 0);
    EXPECT_TRUE(inserts->EditPanel()->isEnabled());
    ASSERT_NE(inserts->SourceLink(), nullptr);
    EXPECT_EQ(inserts->SourceLink()->text(), QStringLiteral("(not assigned)"));
    EXPECT_FALSE(form.App()->GetProjManager()->IsModified()) << "showing a layer writes nothing";

    // "Source ...", then a double click on the first input of the device's unit.
    const auto chooseSource = [&] {
      ASSERT_TRUE(IdClickButton(*inserts, QStringLiteral("Source ..."), QStringLiteral("Button1")));
      Mixplan::TQRBAudioSources* window = Mixplan::GetAudioSources();
      ASSERT_TRUE(window && window->isVisible()) << "Source ... opens the audio sources";
      VTControls::TVTFilterableStringTree* tree = window->Frame()->Tree();
      PVirtualNode input = nullptr;
      for (PVirtualNode node = tree->GetFirst(); node && !input; node = tree->GetNext(node)) {
        QRBSourceFrames::TASNodeData* data = window->Frame()->NodeData(node);
        if (data->kind != QRBSourceFrames::kASKindIOUnit) continue;
        tree->SetExpanded(node->Parent, true);
        tree->SetExpanded(node, true);
        if (!node->Children.empty()) input = node->Children[0].get();
      }
      ASSERT_NE(input, nullptr) << "an input of the device's unit";
      tree->ScrollIntoView(input, true);
      QrbTest::Pump();
      const QRect rect = tree->visualRect(tree->IndexOf(input));
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
      QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
      QrbTest::Pump();
      window->hide();
      QrbTest::Pump();
    };
    ASSERT_NO_FATAL_FAILURE(chooseSource());
    const std::uint32_t assigned = IdInsertValue(IdFirstLayer(form));
    ASSERT_NE(assigned, 0u) << "the layer's insert source";
    const QString assignedText = inserts->SourceLink()->text();
    EXPECT_NE(assignedText, QStringLiteral("(not assigned)"));
    EXPECT_FALSE(assignedText.isEmpty());

    ASSERT_NO_FATAL_FAILURE(IdCtrlZ(form));
    EXPECT_EQ(IdInsertValue(IdFirstLayer(form)), 0u) << "undone";
    EXPECT_EQ(inserts->SourceLink()->text(), QStringLiteral("(not assigned)"));
    ASSERT_NO_FATAL_FAILURE(chooseSource());
    EXPECT_EQ(IdInsertValue(IdFirstLayer(form)), assigned) << "chosen again";
    EXPECT_EQ(inserts->SourceLink()->text(), assignedText);
    IdShot(form, "independent-fixed-inserts");

    IdSave(form, run.dialogs, file);
    IdReopen(form, file);
    EXPECT_EQ(IdInsertValue(IdFirstLayer(form)), assigned) << "reopened";
    IdNoErrorLines(run.log);
  });
  EXPECT_EQ(exitCode, 0);
}

// The pot control frame shown three times: one "Add" by the button adds one control, the menu's
// "Add" one more, one "Remove" removes one.
TEST(IndependentPotControls, AfterShowingTheFrameAgainEachAddAndRemoveActsOnce) {
  IdRun run;
  Mixplan::RegisterPotControlFrame();
  const std::wstring file = run.File("dmx-pots.qp9");
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_NO_FATAL_FAILURE(IdStart(form, run.dialogs, file));
    Mixplan::TPotControlFrm* pots = nullptr;
    for (int shown = 0; shown < 3; ++shown) {
      pots = dynamic_cast<Mixplan::TPotControlFrm*>(IdOpenRow(form, QStringLiteral("Potentiometer Control")));
      ASSERT_NE(pots, nullptr) << "the pot control row shows the pot control frame";
      ASSERT_NE(IdOpenRow(form, QStringLiteral("Audio")), nullptr);
    }
    pots = dynamic_cast<Mixplan::TPotControlFrm*>(IdOpenRow(form, QStringLiteral("Potentiometer Control")));
    ASSERT_NE(pots, nullptr);
    Mixplan::TListPagesFrm::TPage* page = pots->PageOfKind(Qrbobjedit::kCtrlTypePotCtrl);
    ASSERT_TRUE(page && page->tree);
    const std::uint32_t before = IdPotControlCount(form);
    const std::size_t steps = IdUndo(form)->GetStepCount();
    ASSERT_TRUE(IdClickButton(*pots, QStringLiteral("Add")));
    EXPECT_EQ(IdPotControlCount(form), before + 1) << "one click on Add";
    EXPECT_EQ(IdUndo(form)->GetStepCount(), steps + 1);
    ASSERT_TRUE(IdPickMenuItem(*pots, "mnuAdd"));
    EXPECT_EQ(IdPotControlCount(form), before + 2) << "one pick of the menu's Add";
    EXPECT_EQ(page->tree->model()->rowCount(), static_cast<int>(before + 2));
    IdClickRow(page->tree, static_cast<int>(before + 1));
    ASSERT_TRUE(IdClickButton(*pots, QStringLiteral("Remove")));
    EXPECT_EQ(IdPotControlCount(form), before + 1) << "one click on Remove";
    IdSave(form, run.dialogs, file);
    IdReopen(form, file);
    EXPECT_EQ(IdPotControlCount(form), before + 1) << "reopened";
    IdNoErrorLines(run.log);
  });
  EXPECT_EQ(exitCode, 0);
}
