// The downmix frame and the small audio frames in the running program, on a saved sample
// project: the "5.1 Downmix" row lists its downmixes with the selected one's mode and knobs
// (viewing writes nothing; a mode clicked sets its defaults; a knob turned to its end stores
// Off; undone), the mixer's "PGM Routing Rules" tab sets a rule's denied buses in one step for
// every selected rule, its "Fixed Inserts" tab gives a layer its insert source, the audio
// system's "Input Pools" names a new pool, and the pot control frame shown twice adds one
// control per "Add". Saved and opened again, the edits stay. The grabbed window is saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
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
#include "Mixplan/AudioSystemPageFrames.h"
#include "Mixplan/DeviceFrame.h"
#include "Mixplan/DownMixFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/MixerListFrames.h"
#include "Mixplan/PotControlFrame.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBEditorContainer.h"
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
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"

namespace downmixframes {

using Mixplan::TMPMainForm;
using VTControls::PVirtualNode;

// Takes entry 0 of the active project's net devices, so the tests work on the first device of the
// sample project. With no active project, or an entry of another type, it gives null, and the
// lookups built on it pass that null on.
Mpd_ns::IBaseDevice* DmxDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Precondition: a project is open, since the active project is used without a test. The manager
// belongs to that project, so fetch it again once another project has been opened.
Bo_ns::TUndoManager* DmxUndo(TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
}

// Null stands for a missing device or a device without audio. An audio system without downmixes
// gives an empty vector as far as the callers are concerned, so null and size 0 mean different
// things.
Bo_ns::IBOBaseVector* DmxDownmixes(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = DmxDevice(form);
  return device && device->GetAudio() ? device->GetAudio()->GetDownmixes() : nullptr;
}

// The index is compared with the size before GetByIndex runs, so an index past the end gives null.
// The result is the downmix's property manager, which lets DmxValue read its values by name.
Bo_ns::IQRBPropertyManager* DmxDownmix(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* downmixes = DmxDownmixes(form);
  auto* downmix = downmixes && index < downmixes->Size() ? dynamic_cast<Mpd_ns::IDownmix*>(downmixes->GetByIndex(index)) : nullptr;
  return downmix ? downmix->AsMPO()->AsPM() : nullptr;
}

// 0xFFFFFFFF marks a missing downmix. It differs from the values the tests expect (0, 1, 30, 501),
// so a lost downmix fails a comparison instead of passing as 0.
std::uint32_t DmxValue(TMPMainForm& form, std::uint32_t index, const wchar_t* name) {
  Bo_ns::IQRBPropertyManager* downmix = DmxDownmix(form, index);
  return downmix ? downmix->GetPropertyUInt32(name) : 0xFFFFFFFFu;
}

Mpd_ns::IVirtualMixer* DmxMixer(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = DmxDevice(form);
  return device ? device->GetVirtualMixer(0) : nullptr;
}

// Zero-based, like the rows of the rules list: two rules are there once index 1 gives a rule. A
// missing mixer, a missing rule vector and an index past the end all give null.
Mpd_ns::IPGMRoutingRule* DmxRule(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IVirtualMixer* mixer = DmxMixer(form);
  Bo_ns::IBOBaseVector* rules = mixer ? mixer->GetPGMRules() : nullptr;
  return rules && index < rules->Size() ? dynamic_cast<Mpd_ns::IPGMRoutingRule*>(rules->GetByIndex(index)) : nullptr;
}

// The mixer fills a local list and its first entry leads to the layer. The list ends with this
// call while the returned pointer goes on being used, so it has to point at the layer itself and
// not at the list's entry.
Mpd_ns::ILayer* DmxFirstLayer(TMPMainForm& form) {
  Mpd_ns::IVirtualMixer* mixer = DmxMixer(form);
  if (!mixer) return nullptr;
  Bo_ns::TObjectsList layers(nullptr, L"Layers");
  mixer->FillLayerList(&layers);
  return layers.Count() ? dynamic_cast<Mpd_ns::ILayer*>(layers.GetItem(0).TryGetEditObject()) : nullptr;
}

// Gives 0 both for a missing layer and for a missing InsertSource object, so a result other than 0
// shows that the layer, its ID object and a value are all there.
std::uint32_t DmxInsertValue(Mpd_ns::ILayer* layer) {
  auto* id = layer ? dynamic_cast<Mpd_ns::TAudioID*>(layer->AsMPO()->AsPM()->GetPropertyObject(L"InsertSource", true))
                   : nullptr;
  return id ? id->GetValue() : 0;
}

Bo_ns::IBOBaseVector* DmxPools(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = DmxDevice(form);
  return device && device->GetAudio() ? device->GetAudio()->GetInputPools() : nullptr;
}

Bo_ns::IBOBaseVector* DmxPotControls(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = DmxDevice(form);
  return device && device->GetLogic() ? device->GetLogic()->GetPotControls() : nullptr;
}

// Depth-first search for the first row whose caption matches exactly, a row being compared before
// its own children. Depth 0 is the children of the parent passed in and rows at depth 3 are
// compared but not entered, so four levels are covered. Rows expanded on the way stay expanded.
QModelIndex DmxFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // Expanded and pumped before the rows are counted, so that children filled in on expansion are
  // seen by the loop. The click made later also needs the found row's ancestors open.
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = DmxFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Searches below the first top-level row, clicks the match as a user would and returns the frame
// the form then shows. Null means the caption was not found or no frame is active; callers cast
// the result to the frame type they expect.
Mixplan::TBaseFrame* DmxOpenRow(TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = DmxFindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // The click goes to the centre of the row's visual rectangle, which lies in the viewport only
  // after scrolling there. An item view takes its mouse events on the viewport, not on the view
  // widget.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return form.GetActiveFrame();
}

// A failed ASSERT here ends this helper only; the calling test goes on and meets its own checks.
// With the Control modifier the click adds the row to the selection instead of replacing it.
void DmxClickRow(QTreeView* tree, int row, Qt::KeyboardModifiers keys = {}) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, keys, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Tells by its result whether the click was made: a missing, hidden or disabled button gives
// false. Callers put it in ASSERT_TRUE, so the test stops there instead of counting elements that
// were not added.
bool DmxClickButton(QWidget* frame, Mixplan::TListPagesFrm::TPage& page, const char* name) {
  auto* button = frame->findChild<QPushButton*>(QString::fromLatin1(name));
  if (!button || !button->isVisible()) return false;
  // The binder is updated before isEnabled is read, so the answer fits the present selection and
  // not an earlier one.
  page.binder->Update();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// Sends the turning key and then Enter to the focused knob; the tests read the stored value after
// both. Home, for example, takes the knob to its minimum, which is the "Off" end of LFE.
void DmxKnobKeys(Qrbpotctrl::TQRBPotCtrl* knob, Qt::Key key) {
  knob->setFocus();
  QTest::keyClick(knob, key);
  QTest::keyClick(knob, Qt::Key_Enter);
  QrbTest::Pump();
}

// Goes through the form's own undo action rather than the undo manager, so the menu command's path
// is tested too. One call takes back one step.
void DmxUndoOnce(TMPMainForm& form) {
  QAction* undo = form.Action("ActnUndo");
  ASSERT_NE(undo, nullptr);
  undo->trigger();
  QrbTest::Pump(20);
}

// Works out where a bit's box is drawn and clicks its middle. Bits run row by row: with 8 columns,
// bit 10 would be column 10 % 8 = 2 in row 10 / 8 = 1, so y starts at 3 + box + spacing.
void DmxClickBit(Basecontrol::TQRBBitFieldEdit& field, std::int32_t bit) {
  // Painted first, so that the column widths read next belong to the field as it is now shown.
  // Without widths the column count would be 0 and the division below would fail, hence the
  // ASSERT.
  field.repaint();
  QrbTest::Pump();
  const std::vector<std::int32_t> widths = field.GetColumnWidths();
  ASSERT_FALSE(widths.empty());
  const auto columns = static_cast<std::int32_t>(widths.size());
  const std::int32_t margin = 3, box = field.GetBoxSize(), spacing = field.GetSpacing();
  // Columns can differ in width, so the widths left of the bit are summed one by one. Rows share
  // one height, so y needs a multiplication only.
  std::int32_t x = margin;
  for (std::int32_t column = 0; column < bit % columns; ++column) x += widths[static_cast<std::size_t>(column)] + spacing;
  const std::int32_t y = margin + (bit / columns) * (box + spacing);
  QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(x + box / 2, y + box / 2));
  QrbTest::Pump();
}

// Walks the source tree to the first input/output unit whose text contains "AIO-8" and returns its
// child number which, counted from 0. Null means there is no such unit or it has too few children;
// later units are not tried.
PVirtualNode DmxAIO8Input(QRBSourceFrames::TQRBAudioFrm& frame, std::size_t which) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node)) {
    QRBSourceFrames::TASNodeData* data = frame.NodeData(node);
    if (data->kind != QRBSourceFrames::kASKindIOUnit || data->text.find(L"AIO-8") == std::wstring::npos) continue;
    // Parent and unit are opened and the input scrolled into view because the caller clicks the
    // input by its visual rectangle.
    tree->SetExpanded(node->Parent, true);
    tree->SetExpanded(node, true);
    if (node->Children.size() <= which) return nullptr;
    PVirtualNode input = node->Children[which].get();
    tree->ScrollIntoView(input, true);
    return input;
  }
  return nullptr;
}

// The name is queued before the action is triggered, since the save dialog asks for it while
// trigger() runs.
void DmxSave(TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file) {
  dialogs.names.push_back(file);
  form.Action("FileSaveAs")->trigger();
  QrbTest::Pump();
}

// Writes the widget's present look as a PNG into the test output folder. The image is compared
// with nothing; the check is that it could be written.
void DmxShot(QWidget& widget, const char* name) {
  EXPECT_TRUE(widget.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

}  // namespace downmixframes

using namespace downmixframes;

// The steps run in the lambda handed to RunProgram, so a failed ASSERT leaves the lambda and the
// exit code is still checked. Each section works on the project as the one before left it, and the
// last section checks the sum of them after reopening, so moving or dropping a step changes what
// later checks should expect.
TEST(MixplanDownmixFrames, DownmixModesAndKnobsRulesInsertsPoolsAndPotControlsEditedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  // Message boxes are answered No and file dialogs take their names from a queue, so the run does
  // not wait for a user.
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("downmix-frames.qp9").string());
  // The ID value found after the insert source was assigned; the reopened project must give the
  // same one.
  std::uint32_t savedInsert = 0;
  // The program's own frames, also after a case of this process that put stand-ins in their place.
  Mixplan::RegisterPotControlFrame();
  Mixplan::RegisterDownMixFrame();
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    {
      // A fader whose layer A carries the mixer's first channel: the fixed inserts list its layers.
      Mpd_ns::IVirtualMixer* mixer = DmxMixer(form);
      ASSERT_NE(mixer, nullptr);
      // Everything up to EndEdit is grouped under one name in the undo history, so the setup does
      // not count as several user edits.
      DmxUndo(form)->BeginEdit();
      ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
      Mpd_ns::IFader* fader = mixer->InsertFaders(1);
      ASSERT_NE(fader, nullptr);
      auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(mixer->GetFaderChannels()->GetAt(0));
      ASSERT_TRUE(fader->SetLayerChannel(0, channel, nullptr));
      // A layer inserts its own first signal as a rule: this one has no insert source.
      Mpd_ns::ILayer* layer = DmxFirstLayer(form);
      ASSERT_NE(layer, nullptr);
      auto* insert = dynamic_cast<Mpd_ns::IAudioID*>(layer->AsMPO()->AsPM()->GetPropertyObject(L"InsertSource", true));
      ASSERT_NE(insert, nullptr);
      insert->Clear();
      DmxUndo(form)->EndEdit(L"Channels and faders");
    }
    // The project was built and changed through its data objects and not through the form, so the
    // tree is refreshed before rows are looked up in it.
    form.TreeFrame()->Refresh();
    form.resize(1250, 800);
    form.show();
    form.activateWindow();
    // Key clicks and focus changes below need the active window; without this wait they could be
    // sent before the form has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Saving before the first edit shows that the scripted dialog works and gives the project its
    // file, to which the edited project is saved again at the end.
    DmxSave(form, dialogs, file);
    ASSERT_TRUE(std::filesystem::exists(folders.File("downmix-frames.qp9")));
    // Belongs to the project now open, and is therefore used only up to FileNewExecute below.
    Bo_ns::TUndoManager* undo = DmxUndo(form);

    // ---- "5.1 Downmix"
    auto* downmix = dynamic_cast<Mixplan::TDownMixFrm*>(DmxOpenRow(form, QStringLiteral("5.1 Downmix")));
    ASSERT_NE(downmix, nullptr) << "the downmix row shows the downmix frame";
    Mixplan::TListPagesFrm::TPage* list = downmix->PageOfKind(Qrbobjedit::kCtrlTypeDownmix);
    ASSERT_TRUE(list && list->tree);
    EXPECT_EQ(list->tree->objectName(), QStringLiteral("VSTDMX"));
    EXPECT_EQ(list->tree->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
    EXPECT_EQ(list->tree->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Label"));
    // Nothing selected: the group is off, both modes clear, every knob at -3 dB.
    EXPECT_FALSE(downmix->DetailGroup()->isEnabled());
    EXPECT_FALSE(downmix->TotalButton()->isChecked());
    EXPECT_FALSE(downmix->ITUButton()->isChecked());
    // Tags 1 to 4 are Surround, LFE, Center and LR. Positions count tenths of a decibel downwards
    // as negative numbers, so -30 is -3.0 dB.
    for (std::int32_t tag = 1; tag <= 4; ++tag) EXPECT_EQ(downmix->Knob(tag)->GetPosition(), -30) << tag;
    EXPECT_EQ(downmix->Knob(3)->ValueText(), L"-") << "Center without a downmix";
    // The ranges: -(maximum) to the minimum of each record.
    EXPECT_EQ(downmix->Knob(1)->GetMin(), -251);
    // The stored value is the negated position, so LFE's maximum of 501 is position -501. That end
    // reads "Off" and not as a level.
    EXPECT_EQ(downmix->Knob(2)->GetMin(), -501);
    EXPECT_EQ(downmix->Knob(3)->GetMin(), -121);
    EXPECT_EQ(downmix->Knob(4)->GetMin(), -61);
    EXPECT_EQ(downmix->Knob(4)->GetMax(), 0);

    // Two downmixes are added, so that a mode set on one can be shown to leave the other alone.
    ASSERT_TRUE(DmxClickButton(downmix, *list, "BtnECA_ADD"));
    ASSERT_TRUE(DmxClickButton(downmix, *list, "BtnECA_ADD"));
    ASSERT_EQ(DmxDownmixes(form)->Size(), 2u);
    // The step count after both additions, against which the mode click below must show at least
    // one more step.
    const std::size_t added = undo->GetStepCount();
    DmxClickRow(list->tree, 0);
    ASSERT_TRUE(downmix->DetailGroup()->isEnabled());
    // A new downmix holds the defaults: LR 0, Center 30, LFE at its maximum, Surround 30, ITU.
    struct {
      std::int32_t tag;
      std::int32_t position;
      const wchar_t* text;
    } shown[] = {{4, 0, L"0.0 dB"}, {3, -30, L"-3.0 dB"}, {2, -501, L"Off"}, {1, -30, L"-3.0 dB"}};
    for (const auto& row : shown) {
      EXPECT_EQ(downmix->Knob(row.tag)->GetPosition(), row.position) << row.tag;
      // A null text would leave the caption unchecked; the four rows here each give one.
      if (row.text) {
        EXPECT_EQ(downmix->Knob(row.tag)->ValueText(), row.text) << row.tag;
      }
    }
    EXPECT_TRUE(downmix->ITUButton()->isChecked());
    EXPECT_FALSE(downmix->TotalButton()->isChecked());
    // Center can be turned in ITU mode. The other mode, checked next, switches this knob off.
    EXPECT_TRUE(downmix->Knob(3)->GetEnabled());

    // "Left total/Right total" clicked on the second downmix: 30/30/1, Center and Surround off.
    DmxClickRow(list->tree, 1);
    // On the button's indicator: a radio button takes a click on its circle and its text only.
    QTest::mouseClick(downmix->TotalButton(), Qt::LeftButton, {}, QPoint(8, downmix->TotalButton()->height() / 2));
    QrbTest::Pump();
    // Clicking the mode writes its default levels along with the mode itself. Surround and Center
    // are stored as 30 although their disabled knobs show a dash instead of -3.0 dB.
    EXPECT_EQ(DmxValue(form, 1, L"Surround"), 30u);
    EXPECT_EQ(DmxValue(form, 1, L"Center"), 30u);
    EXPECT_EQ(DmxValue(form, 1, L"TotalMix"), 1u);
    EXPECT_TRUE(downmix->TotalButton()->isChecked());
    for (std::int32_t tag : {1, 3}) {
      EXPECT_FALSE(downmix->Knob(tag)->GetEnabled()) << tag;
      EXPECT_EQ(downmix->Knob(tag)->ValueText(), L"-") << tag;
    }
    EXPECT_TRUE(downmix->Knob(2)->GetEnabled());
    // Viewing downmixes of both modes writes nothing.
    const std::size_t afterMode = undo->GetStepCount();
    EXPECT_GT(afterMode, added);
    // The rows alternate so that each click loads a downmix of the other mode and the radio
    // buttons change over. If that change ran the same code as a user's click, it would store the
    // defaults and add an undo step.
    for (int row : {0, 1, 0, 1}) {
      DmxClickRow(list->tree, row);
      EXPECT_TRUE(row == 0 ? downmix->ITUButton()->isChecked() : downmix->TotalButton()->isChecked()) << row;
    }
    EXPECT_EQ(undo->GetStepCount(), afterMode) << "viewing writes nothing";
    // On the first downmix, LFE turned up a step, then to its end: the end stores the maximum,
    // Off; a turn of LR undone.
    DmxClickRow(list->tree, 0);
    // One page up from -501 gives a higher position and so a smaller stored value. The test asks
    // only that it falls below 501, not how large a page is.
    DmxKnobKeys(downmix->Knob(2), Qt::Key_PageUp);
    EXPECT_LT(DmxValue(form, 0, L"LFE"), 501u);
    DmxKnobKeys(downmix->Knob(2), Qt::Key_Home);
    EXPECT_EQ(DmxValue(form, 0, L"LFE"), 501u);
    EXPECT_EQ(downmix->Knob(2)->ValueText(), L"Off");
    // One step down from 0 is position -1, stored as 1, which is 0.1 dB. The undo that follows
    // must take back this turn and nothing else.
    DmxKnobKeys(downmix->Knob(4), Qt::Key_Down);
    EXPECT_EQ(DmxValue(form, 0, L"LR"), 1u);
    EXPECT_EQ(downmix->Knob(4)->GetPosition(), -1);
    DmxUndoOnce(form);
    EXPECT_EQ(DmxValue(form, 0, L"LR"), 0u) << "undone";
    EXPECT_EQ(DmxValue(form, 1, L"TotalMix"), 1u) << "the other downmix keeps its mode";
    // The first multichannel source of the downmix has no signal: its link says so.
    {
      auto* channels = downmix->findChild<QTreeView*>(QStringLiteral("VSTMultiChannel"));
      auto* link = downmix->findChild<QRBSourceFrames::TQRBAudioLink*>(QStringLiteral("MCAudioLink"));
      ASSERT_TRUE(channels && link);
      // The list may fill after the frame is shown, so events are pumped until six rows are there,
      // for 250 rounds at most. The ASSERT after it decides, so a list that stays short fails and
      // does not hang.
      for (int i = 0; i < 250 && channels->model()->rowCount() < 6; ++i) QrbTest::Pump(20);
      ASSERT_EQ(channels->model()->rowCount(), 6);
      DmxClickRow(channels, 0);
      EXPECT_EQ(link->text(), QStringLiteral("(not assigned)"));
    }
    DmxShot(form, "mixplan-downmix-frame");

    // ---- "Mixer 1", "PGM Routing Rules"
    auto* vmixer = dynamic_cast<Mixplan::TVirtualMixerFrm*>(DmxOpenRow(form, QStringLiteral("Mixer 1")));
    ASSERT_NE(vmixer, nullptr);
    // Tab indexes count from 0, so 2 is the third tab. The current frame is asked for after the
    // pump, when the tab change has been handled.
    vmixer->MixerTabControl->setCurrentIndex(2);
    QrbTest::Pump();
    auto* rules = dynamic_cast<Mixplan::TPGMRoutingFrm*>(vmixer->GetManager()->GetCurrentFrame());
    ASSERT_NE(rules, nullptr) << "the mixer's third tab";
    Mixplan::TListPagesFrm::TPage* rulesPage = rules->PageOfKind(Qrbobjedit::kCtrlTypePGMRules);
    ASSERT_TRUE(rulesPage && rulesPage->controller);
    EXPECT_FALSE(rules->EditGroup()->isEnabled()) << "no rule selected";
    EXPECT_EQ(rules->BitField()->GetDataBits(), 0u);
    // Bits count from 0 and captions from 1: bit 47 is PGM48, the last of 48.
    EXPECT_EQ(rules->BitField()->GetBitText(47), L"PGM48");
    EXPECT_EQ(rules->BitField()->pos(), QPoint(10, 80));
    ASSERT_TRUE(DmxClickButton(rules, *rulesPage, "Button1"));
    ASSERT_TRUE(DmxClickButton(rules, *rulesPage, "Button1"));
    ASSERT_NE(DmxRule(form, 1), nullptr);
    DmxClickRow(rulesPage->tree, 0);
    EXPECT_TRUE(rules->EditGroup()->isEnabled());
    // Bit 2 is the third box, PGM3, and gives the mask 1 << 2 = 4.
    DmxClickBit(*rules->BitField(), 2);
    EXPECT_EQ(DmxRule(form, 0)->GetDenyMask(), 4u) << "PGM3";
    EXPECT_EQ(form.Action("ActnUndo")->text(), QStringLiteral("Undo: Modify PGM Routing Rule"));
    // Both rules selected: one mask for both, in one step.
    DmxClickRow(rulesPage->tree, 1, Qt::ControlModifier);
    ASSERT_EQ(rulesPage->controller->GetSelectedCount(), 2u);
    // Before this point the two rules hold different masks, 4 and 0. The click must give both the
    // same mask and add a single undo step, however many rules are selected.
    const std::size_t beforeBoth = undo->GetStepCount();
    DmxClickBit(*rules->BitField(), 0);
    EXPECT_EQ(undo->GetStepCount(), beforeBoth + 1) << "one step";
    // The common mask is read back and not assumed: the test asks that it is no longer 4 and that
    // both rules hold it.
    const std::uint64_t both = DmxRule(form, 0)->GetDenyMask();
    EXPECT_NE(both, 4u);
    EXPECT_EQ(DmxRule(form, 1)->GetDenyMask(), both);
    DmxUndoOnce(form);
    // One undo brings back each rule's own earlier mask, 4 and 0, so the step has to remember them
    // separately.
    EXPECT_EQ(DmxRule(form, 0)->GetDenyMask(), 4u);
    EXPECT_EQ(DmxRule(form, 1)->GetDenyMask(), 0u);
    DmxShot(form, "mixplan-pgm-routing-frame");

    // ---- "Fixed Inserts": the first layer's source from the audio sources window.
    vmixer->MixerTabControl->setCurrentIndex(6);
    QrbTest::Pump();
    auto* inserts = dynamic_cast<Mixplan::TFixedInsertFrm*>(vmixer->GetManager()->GetCurrentFrame());
    ASSERT_NE(inserts, nullptr) << "the mixer's seventh tab";
    Mixplan::TListPagesFrm::TPage* insertsPage = inserts->PageOfKind(Qrbobjedit::kCtrlTypeFixedInsert);
    ASSERT_TRUE(insertsPage && insertsPage->tree);
    ASSERT_GT(insertsPage->tree->model()->rowCount(), 0) << "the mixer's fader layers";
    DmxClickRow(insertsPage->tree, 0);
    EXPECT_TRUE(inserts->EditPanel()->isEnabled());
    ASSERT_NE(inserts->SourceLink(), nullptr);
    EXPECT_EQ(inserts->SourceLink()->text(), QStringLiteral("(not assigned)"));
    EXPECT_EQ(inserts->SourceLink()->GetTextStyle(), 1) << "the link's second text form";
    // This button opens the audio sources window, in which the source for the selected layer is
    // then picked.
    ASSERT_TRUE(DmxClickButton(inserts, *insertsPage, "Button1"));
    Mixplan::TQRBAudioSources* window = Mixplan::GetAudioSources();
    ASSERT_TRUE(window && window->isVisible());
    // Child 1 is the second input of the unit. The helper has also scrolled it into view, so the
    // rectangle taken next can be clicked.
    PVirtualNode input = DmxAIO8Input(*window->Frame(), 1);
    ASSERT_NE(input, nullptr);
    {
      VTControls::TVTFilterableStringTree* tree = window->Frame()->Tree();
      const QRect rect = tree->visualRect(tree->IndexOf(input));
      // A single click on the input comes first, then the double click, after which the layer is
      // expected to hold a source.
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
      QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
      QrbTest::Pump();
    }
    // Hidden before the test goes on, since the next steps click and type in the main window.
    window->hide();
    QrbTest::Pump();
    savedInsert = DmxInsertValue(DmxFirstLayer(form));
    EXPECT_NE(savedInsert, 0u) << "the layer's insert source";
    EXPECT_NE(inserts->SourceLink()->text(), QStringLiteral("(not assigned)"));
    // The second text form: the signal's name after its device's.
    EXPECT_TRUE(inserts->SourceLink()->text().startsWith(
        QString::fromStdWString(DmxDevice(form)->AsMPO()->GetDescriptionText()) + QLatin1Char('.')))
        << inserts->SourceLink()->text().toStdString();
    DmxShot(form, "mixplan-fixed-insert-frame");

    // ---- "Audio", "Input Pools": one added and named; its name takes seven characters.
    Mixplan::TListPagesFrm::TPage* pools = QrbTest::ShowHostTabPage(DmxOpenRow(form, QStringLiteral("Audio")),
                                                                    QStringLiteral("Input Pools"),
                                                                    Qrbobjedit::kCtrlTypeInputPool);
    ASSERT_NE(pools, nullptr);
    // The sample project may bring pools of its own. The count before adding is therefore also the
    // index of the new pool, in the list, in the vector and again after reopening.
    const std::uint32_t poolsBefore = DmxPools(form)->Size();
    ASSERT_TRUE(DmxClickButton(pools->widget, *pools, "Button1"));
    ASSERT_EQ(DmxPools(form)->Size(), poolsBefore + 1);
    DmxClickRow(pools->tree, static_cast<int>(poolsBefore));
    // The old name is selected so that typing replaces it, and Return ends the entry. Of "Strings
    // and brass" the first seven characters stay, which is "Strings".
    pools->label->setFocus();
    pools->label->selectAll();
    QTest::keyClicks(pools->label, "Strings and brass");
    QTest::keyClick(pools->label, Qt::Key_Return);
    QrbTest::Pump();
    auto* pool = dynamic_cast<Bo_ns::IQRBEditObject*>(DmxPools(form)->GetByIndex(poolsBefore));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetName(), L"Strings");

    // ---- "Potentiometer Control" shown twice: one "Add" adds one control.
    ASSERT_NE(DmxOpenRow(form, QStringLiteral("Potentiometer Control")), nullptr);
    // The row is left and entered again on purpose: if each showing connected the "Add" button
    // once more, the single click below would add two controls.
    DmxOpenRow(form, QStringLiteral("Audio"));
    auto* pots = dynamic_cast<Mixplan::TPotControlFrm*>(DmxOpenRow(form, QStringLiteral("Potentiometer Control")));
    ASSERT_NE(pots, nullptr) << "the pot control row shows the pot control frame";
    Mixplan::TListPagesFrm::TPage* potPage = pots->PageOfKind(Qrbobjedit::kCtrlTypePotCtrl);
    ASSERT_NE(potPage, nullptr);
    const std::uint32_t potsBefore = DmxPotControls(form)->Size();
    ASSERT_TRUE(DmxClickButton(pots, *potPage, "BtnECA_ADD"));
    EXPECT_EQ(DmxPotControls(form)->Size(), potsBefore + 1) << "one Add, one control";

    // ---- Saved and opened again.
    DmxSave(form, dialogs, file);
    // A new project replaces the edited one first, so that the values checked afterwards come from
    // the file and not from objects still in memory.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    // From here the objects are looked up again through the helpers, because pointers taken before
    // belong to the replaced project.
    ASSERT_NE(DmxDownmixes(form), nullptr);
    EXPECT_EQ(DmxDownmixes(form)->Size(), 2u);
    EXPECT_EQ(DmxValue(form, 1, L"TotalMix"), 1u);
    EXPECT_EQ(DmxValue(form, 0, L"TotalMix"), 0u);
    // The turn of LR that was undone must not be in the file, nor the mask shared by both rules:
    // LR is 0 and the first rule holds 4 again.
    EXPECT_EQ(DmxValue(form, 0, L"LR"), 0u);
    ASSERT_NE(DmxRule(form, 0), nullptr);
    EXPECT_EQ(DmxRule(form, 0)->GetDenyMask(), 4u);
    EXPECT_EQ(DmxInsertValue(DmxFirstLayer(form)), savedInsert);
    ASSERT_NE(DmxPools(form), nullptr);
    auto* reopened = dynamic_cast<Bo_ns::IQRBEditObject*>(DmxPools(form)->GetByIndex(poolsBefore));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetName(), L"Strings");
    EXPECT_EQ(DmxPotControls(form)->Size(), potsBefore + 1);
    // The capture was set up before the program started, so this covers messages from the whole
    // run so far. The search heeds case and looks for the two spellings "Error" and "ERROR".
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
}

namespace downmixframes {

// This lookup and the two after it share the signature of DmxPools, so that the table of tabs in
// the next test can hold them as function pointers.
Bo_ns::IBOBaseVector* DmxSwitchInserts(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = DmxDevice(form);
  return device && device->GetAudio() ? device->GetAudio()->GetSwitchInserts() : nullptr;
}

Bo_ns::IBOBaseVector* DmxSoftPots(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = DmxDevice(form);
  return device && device->GetAudio() ? device->GetAudio()->GetSoftPots() : nullptr;
}

// Overrides hang on the device itself, not on its audio system, so a device without audio can
// still give them.
Bo_ns::IBOBaseVector* DmxOverrides(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = DmxDevice(form);
  return device ? device->GetOverrideValues() : nullptr;
}

// The device's row of the project tree clicked; the device frame it shows.
Mixplan::TBaseFrame* DmxOpenDevice(TMPMainForm& form) {
  Mixplan::TProjectNavModel& model = *form.TreeFrame()->Model();
  QTreeView& view = *form.TreeFrame()->Tree();
  // Found by the device's number in the model and not by its caption, so the test does not depend
  // on what the device is called.
  const QModelIndex row = QrbTest::TreeDeviceIndex(model, 0);
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  // Waits a bounded time for the device frame. If it does not come, the frame active at that
  // moment is returned, so the caller still has to check what it got.
  for (int i = 0; i < 250 && !dynamic_cast<Mixplan::TDeviceFrm*>(form.GetActiveFrame()); ++i) QrbTest::Pump(20);
  return form.GetActiveFrame();
}

// A missing vector gives 0xFFFFFFFF and an empty one 0, so a comparison can tell them apart.
std::uint32_t DmxSize(Bo_ns::IBOBaseVector* vector) { return vector ? vector->Size() : 0xFFFFFFFFu; }

}  // namespace downmixframes

// The audio system's "Switchable Inserts", "Potentiometer" and "Input Pools" tabs and the
// device's "OVERRIDES" tab (developer mode) show their frames, each with the form's list, group
// and button names: an element added twice, the second taken back with Ctrl+Z; saved and opened
// again, one added element stays on each. Overrides show nothing for an object that is no device.
TEST(MixplanDownmixFrames, AudioSystemAndOverrideTabsShowTheirFramesAddedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("audio-system-frames.qp9").string());
  Mixplan::RegisterAudioSystemPageFrames();
  // One row for each tab, so the same steps run for all four. Names are the objects' names in the
  // form, apart from the tab and the list caption, which are texts the user sees.
  struct Row {
    const char* tab;
    std::uint32_t kind;
    // The class name without "Mixplan::T"; it also goes into the name of the saved picture.
    const char* frameName;
    const char* listName;
    const char* listGroup;
    const char* listCaption;
    const char* addButton;
    const char* removeButton;
    // A function and not a vector, because the vector has to be looked up again once the project
    // has been reopened.
    Bo_ns::IBOBaseVector* (*vector)(TMPMainForm&);
  };
  const Row rows[] = {
      {"Switchable Inserts", Qrbobjedit::kCtrlTypeSwInserts, "SwitchInsertFrm", "SIList", "GroupBox2",
       "Switchable Insert Points", "Button5", "Button4", &DmxSwitchInserts},
      {"Potentiometer", Qrbobjedit::kCtrlTypePotentiometer, "PotentiometerFrm", "Potis", "GroupBox1",
       "Potentiometer List", "Button1", "Button2", &DmxSoftPots},
      {"Input Pools", Qrbobjedit::kCtrlTypeInputPool, "InputPoolFrm", "PoolList", "GroupBox1", "Input Pools",
       "Button1", "Button2", &DmxPools},
      {"OVERRIDES", Qrbobjedit::kCtrlTypeOverrides, "OverridesFrm", "VSTOverrides", "GroupBoxOVList", "Overrides",
       "DetectAddButton", "DetectRemoveButton", &DmxOverrides},
  };
  // The expected sizes, in the order of the rows: entry i belongs to rows[i]. They are kept until
  // the file has been opened again.
  std::vector<std::uint32_t> kept;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1250, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    DmxSave(form, dialogs, file);
    EXPECT_EQ(Mixplan::OverridesContextOf(DmxDevice(form)->GetAudio()->AsMPO()->AsBO()), nullptr)
        << "an audio system is no device";
    EXPECT_EQ(Mixplan::OverridesContextOf(nullptr), nullptr);

    for (const Row& row : rows) {
      const bool overrides = row.kind == Qrbobjedit::kCtrlTypeOverrides;
      // The mode is switched before the device frame is opened, so that the "OVERRIDES" tab is
      // there to be shown. It is set back to 0 at the end of this round.
      if (overrides) {
        ASSERT_TRUE(form.App()->SetQRBMode(1));
      }
      Mixplan::TBaseFrame* host = overrides ? DmxOpenDevice(form) : DmxOpenRow(form, QStringLiteral("Audio"));
      ASSERT_NE(host, nullptr) << row.tab;
      Mixplan::TListPagesFrm::TPage* page =
          QrbTest::ShowHostTabPage(host, QString::fromLatin1(row.tab), row.kind);
      ASSERT_TRUE(page && page->controller && page->tree) << row.tab;
      // The frame that holds the page: the one the tab shows, of the class the row names.
      Mixplan::TLogicListFrm* frame = nullptr;
      // Climbs from the page's widget through its parents to the nearest logic list frame. The
      // loop ends with null at the top of the parent chain, which the ASSERT then reports.
      for (QWidget* at = page->widget; at && !frame; at = at->parentWidget())
        frame = dynamic_cast<Mixplan::TLogicListFrm*>(at);
      ASSERT_NE(frame, nullptr) << row.tab;
      // Compares the class the object really has, "Mixplan::TSwitchInsertFrm" for the first row,
      // so a general list frame in its place would fail although the cast above accepts it.
      EXPECT_EQ(frame->metaObject()->className(), std::string("Mixplan::T") + row.frameName) << row.tab;
      EXPECT_TRUE(frame->isVisible()) << row.tab;
      EXPECT_EQ(page->tree->objectName(), QString::fromLatin1(row.listName)) << row.tab;
      ASSERT_NE(frame->ListGroup(), nullptr) << row.tab;
      EXPECT_EQ(frame->ListGroup()->objectName(), QString::fromLatin1(row.listGroup)) << row.tab;
      EXPECT_EQ(frame->ListGroup()->title(), QString::fromLatin1(row.listCaption)) << row.tab;
      EXPECT_NE(frame->findChild<QPushButton*>(QString::fromLatin1(row.removeButton)), nullptr) << row.tab;
      Bo_ns::IBOBaseVector* vector = row.vector(form);
      ASSERT_NE(vector, nullptr) << row.tab;
      const std::uint32_t before = vector->Size();
      // Two are added and one is taken back, which leaves one to look for after reopening.
      ASSERT_TRUE(DmxClickButton(frame, *page, row.addButton)) << row.tab;
      ASSERT_TRUE(DmxClickButton(frame, *page, row.addButton)) << row.tab;
      ASSERT_EQ(vector->Size(), before + 2) << row.tab;
      // The key goes to the list and not to the undo action, so this tests the shortcut with the
      // focus in the tab. The form has to be the active window for that.
      QApplication::setActiveWindow(&form);
      page->tree->setFocus();
      QTest::keyClick(page->tree, Qt::Key_Z, Qt::ControlModifier);
      // The undo may take effect after the key has returned, so the size is asked for again in
      // each round until one element is gone or the rounds run out.
      for (int i = 0; i < 250 && row.vector(form)->Size() != before + 1; ++i) QrbTest::Pump(20);
      EXPECT_EQ(row.vector(form)->Size(), before + 1) << row.tab << ": Ctrl+Z took the second back";
      kept.push_back(before + 1);
      DmxShot(form, (std::string("mixplan-frame-") + row.frameName).c_str());
      if (overrides) {
        ASSERT_TRUE(form.App()->SetQRBMode(0));
      }
    }

    DmxSave(form, dialogs, file);
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    for (int i = 0; i < 250 && !DmxDevice(form); ++i) QrbTest::Pump(20);
    ASSERT_NE(DmxDevice(form), nullptr);
    // Checks the tabs in table order against the sizes noted before saving; the second bound keeps
    // the index inside the noted sizes.
    for (std::size_t i = 0; i < std::size(rows) && i < kept.size(); ++i)
      EXPECT_EQ(DmxSize(rows[i].vector(form)), kept[i]) << rows[i].tab << " reopened";
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
}

// A switchable insert selected on the audio system's "Switchable Inserts" tab shows its editors
// in "Edit Switchable Insert", whole at the window's usual size; its label typed there renames it
// in one undo step, Ctrl+Z takes the name back, and a name typed again stays after a reopen.
TEST(MixplanDownmixFrames, SwitchableInsertIsRenamedInItsEditorsInOneUndoStepAndKeepsTheNameAfterReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("switch-insert-editors.qp9").string());
  Mixplan::RegisterAudioSystemPageFrames();
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1250, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    DmxSave(form, dialogs, file);
    Mixplan::TBaseFrame* host = DmxOpenRow(form, QStringLiteral("Audio"));
    ASSERT_NE(host, nullptr);
    Mixplan::TListPagesFrm::TPage* page =
        QrbTest::ShowHostTabPage(host, QStringLiteral("Switchable Inserts"), Qrbobjedit::kCtrlTypeSwInserts);
    ASSERT_TRUE(page && page->controller && page->tree);
    Mixplan::TLogicListFrm* frame = nullptr;
    for (QWidget* at = page->widget; at && !frame; at = at->parentWidget())
      frame = dynamic_cast<Mixplan::TLogicListFrm*>(at);
    ASSERT_NE(frame, nullptr);
    // Two inserts are added so that renaming the second can be shown to leave the first as it was.
    ASSERT_TRUE(DmxClickButton(frame, *page, "Button5"));
    ASSERT_TRUE(DmxClickButton(frame, *page, "Button5"));
    Bo_ns::IBOBaseVector* inserts = DmxSwitchInserts(form);
    ASSERT_EQ(DmxSize(inserts), 2u);
    // The vector already holds both inserts, but the list on screen may follow later; row 1 must
    // exist before it is clicked.
    for (int i = 0; i < 250 && page->tree->model()->rowCount() < 2; ++i) QrbTest::Pump(20);
    DmxClickRow(page->tree, 1);
    Qrbobjedit::TQRBEditorContainer* editors = frame->Editors();
    ASSERT_NE(editors, nullptr);
    // The editors appear in answer to the selection, so the test waits for a current frame before
    // it searches for fields.
    for (int i = 0; i < 250 && !editors->GetCurrentFrame(); ++i) QrbTest::Pump(20);
    ASSERT_NE(editors->GetCurrentFrame(), nullptr) << "the selected insert's editors";
    QWidget* content = editors->GetHostContent();
    ASSERT_NE(content, nullptr);
    QLineEdit* label = nullptr;
    // The object name can belong to several fields, so the first visible one is taken. Comparing
    // its text with the insert's name below shows that it is the label's field.
    for (QLineEdit* edit : content->findChildren<QLineEdit*>(QStringLiteral("EditorLineEdit")))
      if (!label && edit->isVisible()) label = edit;
    ASSERT_NE(label, nullptr) << "the label's field";
    // Looks the insert up on each call, so the same lambda works after undo and on the reopened
    // project.
    auto name = [&](std::uint32_t index) {
      auto* object = dynamic_cast<Bo_ns::IQRBEditObject*>(DmxSwitchInserts(form)->GetByIndex(index));
      return object ? object->GetName() : std::wstring(L"(none)");
    };
    EXPECT_EQ(label->text().toStdWString(), name(1));
    // The editors show whole beside the list.
    QScrollArea* view = editors->GetHostFrame();
    ASSERT_NE(view, nullptr);
    // No horizontal scroll bar means the editors fit the view's width. On failure the message
    // gives both widths.
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible())
        << "editors " << content->width() << " px in a view of " << view->viewport()->width() << " px";
    DmxShot(form, "mixplan-switch-insert-editors");

    // Both names are noted before the edit: the first must stay as it is, the second must come
    // back with the undo.
    const std::wstring first = name(0), was = name(1);
    // Captures the label pointer by reference, so after label is set to another field below, the
    // same lambda types into that one.
    auto type = [&](const char* text) {
      label->setFocus();
      label->selectAll();
      QTest::keyClicks(label, QString::fromLatin1(text));
      QTest::keyClick(label, Qt::Key_Return);
      QrbTest::Pump();
    };
    const std::size_t steps = DmxUndo(form)->GetStepCount();
    type("Talk In");
    for (int i = 0; i < 250 && name(1) != L"Talk In"; ++i) QrbTest::Pump(20);
    EXPECT_EQ(name(1), L"Talk In");
    EXPECT_EQ(name(0), first) << "the other insert as it was";
    // Typing several characters and Return must count as one step, so that a single undo brings
    // the whole old name back.
    EXPECT_EQ(DmxUndo(form)->GetStepCount(), steps + 1) << "one undo step";
    DmxUndoOnce(form);
    for (int i = 0; i < 250 && name(1) != was; ++i) QrbTest::Pump(20);
    EXPECT_EQ(name(1), was) << "undone";
    // The count falls back to where it was, so it leaves out steps that have been undone.
    EXPECT_EQ(DmxUndo(form)->GetStepCount(), steps);

    // Row and field are looked up again because the editors may have been rebuilt by the undo, and
    // the old label pointer could then refer to a deleted field.
    DmxClickRow(page->tree, 1);
    for (int i = 0; i < 250 && !editors->GetCurrentFrame(); ++i) QrbTest::Pump(20);
    label = nullptr;
    for (QLineEdit* edit : content->findChildren<QLineEdit*>(QStringLiteral("EditorLineEdit")))
      if (!label && edit->isVisible()) label = edit;
    ASSERT_NE(label, nullptr);
    // A different name from the undone one, so the reopened file shows that this second entry was
    // saved and not the first.
    type("Return FX");
    for (int i = 0; i < 250 && name(1) != L"Return FX"; ++i) QrbTest::Pump(20);
    EXPECT_EQ(name(1), L"Return FX");

    DmxSave(form, dialogs, file);
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    for (int i = 0; i < 250 && !DmxDevice(form); ++i) QrbTest::Pump(20);
    ASSERT_NE(DmxDevice(form), nullptr);
    ASSERT_EQ(DmxSize(DmxSwitchInserts(form)), 2u);
    // The name is read through the fresh lookup, from the project just loaded, at the same index
    // as before saving.
    EXPECT_EQ(name(1), L"Return FX") << "reopened";
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
}
