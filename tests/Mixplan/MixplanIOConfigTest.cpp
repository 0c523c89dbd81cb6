// A device's "I/O Overview" row in the running program, on a saved project with a sample core
// and its AIO-8, AIO-16 and DIO-8: the I/O configuration frame with its caption, the units with
// their ports and the selected unit's signals; the AIO-8's "Module Name" renamed with Enter
// (one undo step, the project modified, Ctrl+Z restores it), "Add..." adding a MADI-64 that
// Ctrl+Z takes back, the DIO-8's AES channels gone with "Audio" off, an output given an audio
// source by a drop; saved and reopened, the edits stay. The grabbed window is saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitSignals.h"
#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/UnitOptionsFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;

constexpr std::uint32_t kIOCAIO16 = 1102;
constexpr std::uint32_t kIOCDIO8 = 1201;

// The row below the parent (searched two levels deep) whose text is the one given.
QModelIndex IOCRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 2) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth > 1)
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex found = IOCRowBelow(tree, model.index(row, 0, parent), text, depth - 1);
      if (found.isValid()) return found;
    }
  return {};
}

// The row of a tree view (any level) showing the text in column 0.
QModelIndex IOCViewRow(QTreeView* view, const QString& text, const QModelIndex& parent = {}) {
  QAbstractItemModel* model = view->model();
  if (parent.isValid()) view->expand(parent);
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == text) return index;
    view->expand(index);
    const QModelIndex below = IOCViewRow(view, text, index);
    if (below.isValid()) return below;
  }
  return {};
}

Mpd_ns::IBaseDevice* IOCFirstDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

std::vector<std::wstring> IOCSignalLabels(Mp_ctrls::TQRBEditCtrlIOUnitSignals* signalList, std::int32_t column) {
  std::vector<std::wstring> rows;
  for (std::uint32_t i = 0; i < signalList->GetElementCount(nullptr, false, false); ++i)
    rows.push_back(signalList->GetElementText(signalList->GetElementAt(nullptr, i), column));
  return rows;
}

std::uint32_t IOCUnitCount(Mpd_ns::IBaseDevice* device) { return device->GetIOUnits()->Size(); }

// The first output of the unit's signal list.
Mpd_ns::TIOChannel* IOCFirstOutput(Mpd_ns::IIOUnit* unit) {
  Bo_ns::TObjectsList outputs(nullptr, L"IOCOutputs");
  unit->ListPortSignals(0, 0x80000001u, outputs);
  return outputs.Count() ? dynamic_cast<Mpd_ns::TIOChannel*>(outputs.GetItem(0).GetMPObject()) : nullptr;
}

TEST(MixplanIOConfig, UnitsSignalsAndOptionsAreEditedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("ioconfig.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mpd_ns::IBaseDevice* device = IOCFirstDevice(form);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 30, L"Stage"), nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, kIOCAIO16, 31, L"Wide"), nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, kIOCDIO8, 32, L"Digital"), nullptr);
    tree->Refresh();
    form.resize(1300, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();

    // The device's I/O overview row shows the frame, its caption and the units with their ports.
    Mixplan::TProjectNavModel& model = *tree->Model();
    const QModelIndex deviceRow = QrbTest::TreeDeviceIndex(model, 0);
    ASSERT_TRUE(deviceRow.isValid());
    const QModelIndex overview = IOCRowBelow(*tree, deviceRow, L"I/O Overview");
    ASSERT_TRUE(overview.isValid());
    tree->Tree()->setCurrentIndex(overview);
    QrbTest::Pump();
    auto* frame = dynamic_cast<Mixplan::TIOConfigFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    const std::wstring deviceName = device->AsMPO()->AsEO()->GetName();
    EXPECT_EQ(frame->GetFrameCaption(), device->GetDeviceTypeText() + L" \"" + deviceName +
                                            L"\", Audio and Logic I/O  Configuration");
    QTreeView* units = frame->VST_CTRL_UNITB;
    ASSERT_TRUE(IOCViewRow(units, QStringLiteral("All Units")).isValid());
    const QModelIndex stage = IOCViewRow(units, QStringLiteral("Stage"));
    ASSERT_TRUE(stage.isValid());
    EXPECT_TRUE(IOCViewRow(units, QStringLiteral("XLR 1"), stage).isValid()) << "the unit's ports are listed";

    // The AIO-8 selected: its signalList in the middle, its options on the right.
    units->setCurrentIndex(stage);
    QrbTest::Pump();
    Mp_ctrls::TQRBEditCtrlIOUnitSignals* signalList = frame->SignalsController();
    EXPECT_EQ(IOCSignalLabels(signalList, 2).size(), 16u)
        << int(signalList->GetEditMode()) << " ctx " << (signalList->GetContext() != nullptr) << " master "
        << (signalList->GetContextMaster() == frame->BrowseController()) << " unit " << (signalList->GetIOUnit() != nullptr)
        << " sel " << frame->BrowseController()->GetSelectedCount() << " filter " << std::hex << signalList->GetSignalFilter();
    EXPECT_TRUE(frame->BrowseController()->IsActionEnabled(7)) << "an I/O unit may be removed";
    EXPECT_TRUE(frame->IsDeleteEnabled());
    Mixplan::TUnitOptionsFrm* options = frame->UnitOptions();
    ASSERT_TRUE(options->isVisible());
    EXPECT_EQ(options->ShownPanelNames(),
              (std::vector<std::wstring>{L"UOP_Info", L"UOP_Name", L"UOP_Headroom250", L"UOP_Location",
                                       L"UOP_Mode", L"UOP_Props", L"UOP_XMLOpt"}));
    EXPECT_EQ(options->EditName->text(), QStringLiteral("Stage"));
    EXPECT_TRUE(options->Label6->text().startsWith(QStringLiteral("Type: ")));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-ioconfig-unit.png")));

    // "Module Name" renamed with Enter: one undo step, the project modified; Ctrl+Z restores it.
    Mpd_ns::IIOUnit* aio8 = device->GetIOUnit(30);
    options->EditName->setFocus();
    options->EditName->selectAll();
    QTest::keyClicks(options->EditName, "Stage rack");
    QTest::keyClick(options->EditName, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(aio8->AsMPO()->AsEO()->GetName(), L"Stage rack");
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: "))) << form.Action("ActnUndo")->text().toStdString();
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(IOCViewRow(units, QStringLiteral("Stage rack")).isValid());
    QApplication::setActiveWindow(&form);
    units->setFocus();
    QTest::keyClick(units, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    device = IOCFirstDevice(form);
    aio8 = device->GetIOUnit(30);
    ASSERT_NE(aio8, nullptr);
    EXPECT_EQ(aio8->AsMPO()->AsEO()->GetName(), L"Stage");

    // "Add..." adds a MADI-64; Ctrl+Z takes it back.
    const std::uint32_t before = IOCUnitCount(device);
    frame->FillAddMenu(frame->PopupAdd);
    QAction* madi = nullptr;
    for (QAction* entry : frame->PopupAdd->actions())
      if (entry->text().startsWith(QStringLiteral("ORX MADI-64"))) madi = entry;
    ASSERT_NE(madi, nullptr);
    EXPECT_EQ(madi->text(), QStringLiteral("ORX MADI-64")) << madi->text().toStdString();
    EXPECT_TRUE(madi->isEnabled());
    madi->trigger();
    QrbTest::Pump();
    EXPECT_EQ(IOCUnitCount(device), before + 1);
    units->setFocus();
    QTest::keyClick(units, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    device = IOCFirstDevice(form);
    EXPECT_EQ(IOCUnitCount(device), before);

    // The DIO-8's AES channels go with "Audio" off and come back with it.
    const QModelIndex digital = IOCViewRow(units, QStringLiteral("Digital"));
    ASSERT_TRUE(digital.isValid());
    units->setCurrentIndex(digital);
    QrbTest::Pump();
    EXPECT_EQ(IOCSignalLabels(signalList, 1).size(), 8u);
    QTest::mouseClick(frame->sbFAudio, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_FALSE(frame->sbFAudio->isChecked());
    EXPECT_TRUE(IOCSignalLabels(signalList, 1).empty());
    QTest::mouseClick(frame->sbFAudio, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(IOCSignalLabels(signalList, 1).size(), 8u);

    // An output of the DIO-8 takes the AIO-8's first input dropped from the audio sources.
    Mpd_ns::IIOUnit* dio = device->GetIOUnit(32);
    Mpd_ns::TIOChannel* output = IOCFirstOutput(dio);
    ASSERT_NE(output, nullptr);
    Bo_ns::TObjectsList inputs(nullptr, L"IOCInputs");
    device->GetIOUnit(30)->ListPortSignals(0, 0x40000001u, inputs);
    auto* input = dynamic_cast<Mpd_ns::TIOChannel*>(inputs.GetItem(0).GetMPObject());
    ASSERT_NE(input, nullptr);
    Mpd_ns::TAudioID source = input->GetAudioID(0);
    Bo_ns::IQRBEditObject* outputRow = nullptr;
    for (std::uint32_t i = 0; i < signalList->GetElementCount(nullptr, false, false); ++i)
      if (Mp_ctrls::TQRBEditCtrlIOUnitSignals::SignalOf(signalList->GetElementAt(nullptr, i)) == output)
        outputRow = signalList->GetElementAt(nullptr, i);
    ASSERT_NE(outputRow, nullptr);
    {
      Qrbobjedit::TQRBEditCtrlDragObject drag(nullptr, nullptr);
      drag.SetFlags(Qrbobjedit::edo_OwnedSrcObjects, false);
      drag.AddSrcObject(source.AsEditObject(), false, nullptr);
      drag.AddHitObject(outputRow, false, 0, nullptr);
      signalList->QueryDropHandler(&drag);
      ASSERT_TRUE(drag.Accept);
      signalList->DoDragDrop(&drag, 0, 0);
    }
    QrbTest::Pump();
    EXPECT_TRUE(output->GetSubChannelSource(0).IsAssigned());
    EXPECT_FALSE(IOCSignalLabels(signalList, 5)[4].empty()) << "the output's row names its source";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-ioconfig-signals.png")));

    // "ItemFilter" with its low four bits set hides the link to the options.
    Bo_ns::IQRBPropertyManager* settings = form.App()->GetConfig().GetPropertyManager();
    const std::int32_t itemFilter = settings->GetPropertyInt32(L"ItemFilter");
    EXPECT_TRUE(frame->LblOptionDialog->isVisible());
    settings->SetPropertyInt32(L"ItemFilter", 15);
    frame->InitFrame();
    EXPECT_FALSE(frame->LblOptionDialog->isVisible());
    settings->SetPropertyInt32(L"ItemFilter", itemFilter);
    frame->InitFrame();
    EXPECT_TRUE(frame->LblOptionDialog->isVisible());

    // The AIO-8 renamed again; saved and opened again, the name and the source stay.
    units->setCurrentIndex(IOCViewRow(units, QStringLiteral("Stage")));
    QrbTest::Pump();
    options->EditName->setFocus();
    options->EditName->selectAll();
    QTest::keyClicks(options->EditName, "Stage rack");
    QTest::keyClick(options->EditName, Qt::Key_Return);
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    device = IOCFirstDevice(form);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(device->GetIOUnit(30), nullptr);
    EXPECT_EQ(device->GetIOUnit(30)->AsMPO()->AsEO()->GetName(), L"Stage rack");
    Mpd_ns::TIOChannel* reopened = IOCFirstOutput(device->GetIOUnit(32));
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->GetSubChannelSource(0).IsAssigned());
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
