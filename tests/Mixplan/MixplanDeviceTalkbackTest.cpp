// A device's row, its "Mixer 1" row and the "Talkback System" row in the running program, with the
// frames of the device, of the mixers and of the talkback system entered, on a saved project of
// two sample devices: the device's frame lists the device, renamed in its name field; the mixer's
// frame lists the device's virtual mixers, one added with "Add" within the limit of two (the
// status bar reads "Project modified") and taken away by Ctrl+Z; the talkback system's grid gets
// two members from "Add" and a connection clicked in a cell, undone and clicked again; saved and
// reopened, the name, the members and the connection are there. The grid's cells, drawn by the real grid visualizer, show
// "Prio" only for a destination with a red-light logic and "List" for every connection, and a
// click on the upper right of a cell switches only the priority. The grabbed window is saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBCtrls/QRBGrid.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/GridVisualizer.h"
#include "Components/Controls/QRBVisualizers/SimpleVisualizers.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TalkbackFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "support/RunningApp.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackMember.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlDevice.h"
#include "QRBMPLogic/CtrlTalkback.h"
#include "QRBMPLogic/CtrlVMixers.h"

namespace {

using Mixplan::TMPMainForm;

Mpd_ns::IMPProject* TalkbackProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

Mpd_ns::IBaseDevice* TalkbackDevice(TMPMainForm& form, std::uint32_t index) {
  return dynamic_cast<Mpd_ns::IBaseDevice*>(TalkbackProject(form)->GetNetDevices()->GetByIndex(index));
}

Mpd_ns::TTalkbackSystem* ProgramTalkbackSystem(TMPMainForm& form) {
  Mpd_ns::IGlobalData* global = TalkbackProject(form)->GetGlobalData();
  return global ? dynamic_cast<Mpd_ns::TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
}

Mpd_ns::TTalkbackMatrix* ProgramTalkbackMatrix(TMPMainForm& form) {
  Mpd_ns::TTalkbackSystem* system = ProgramTalkbackSystem(form);
  return system ? system->Matrix() : nullptr;
}

std::wstring ProgramDeviceName(Mpd_ns::IBaseDevice* device) {
  return device ? device->AsMPO()->AsPM()->GetPropertyText(L"Name", nullptr, L"") : L"<none>";
}

QModelIndex FindTalkbackRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth < 4)
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex found = FindTalkbackRow(tree, model.index(row, 0, parent), text, depth + 1);
      if (found.isValid()) return found;
    }
  return {};
}

void ClickTreeRow(Mixplan::TTreeFrm& tree, const QModelIndex& row) {
  tree.Tree()->scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(row).center());
  QrbTest::Pump();
}

void SelectPageRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  page.tree->setCurrentIndex(page.tree->NodeModel()->index(row, 0, QModelIndex()));
  QrbTest::Pump();
}

// A press in part 0 (left third), 1 (upper right) or 2 (lower right) of a cell, after a paint
// that registers the cell's regions.
void ClickCellPart(Qrb_ctrls::TQRBGrid& grid, int col, int row, int part) {
  (void)grid.grab();
  QrbTest::Pump();
  const QRect cell = grid.CellRect(col, row);
  QPoint at;
  if (part == 0) at = QPoint(cell.left() + cell.width() / 6, cell.center().y());
  else if (part == 1) at = QPoint(cell.left() + cell.width() * 2 / 3, cell.top() + cell.height() / 4);
  else at = QPoint(cell.left() + cell.width() * 2 / 3, cell.top() + cell.height() * 3 / 4);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
  QrbTest::Pump();
}

QPushButton* NamedButton(QWidget* in, const char* name) { return in->findChild<QPushButton*>(QString::fromLatin1(name)); }

void ControlZ(TMPMainForm& form, QWidget* focus) {
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

}  // namespace

TEST(MixplanDeviceTalkback, ADeviceIsRenamedAMixerAddedAndUndoneAndTalkbackConnectedSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("talkback.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // The device's and the mixer's frames, entered after the program's own.
    Mixplan::RegisterDeviceListPages();
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1));
    // The talkback system runs its matrix on the first device, as the system's frame would set it.
    Bo_ns::IUndoManager* undo = TalkbackProject(form)->GetUndoManager();
    undo->BeginEdit();
    ProgramTalkbackSystem(form)->SetPropertyUInt32(L"MatrixDeviceID",
                                                   TalkbackDevice(form, 0)->AsMPO()->AsBO()->GetID());
    undo->EndEdit(L"Matrix device");
    tree->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("talkback.qp9")));

    // The device's row: its frame with the device, renamed in its name field.
    Mpd_ns::IBaseDevice* first = TalkbackDevice(form, 0);
    const QModelIndex deviceRow = QrbTest::TreeDeviceIndex(*tree->Model(), 0);
    ASSERT_TRUE(deviceRow.isValid());
    ClickTreeRow(*tree, deviceRow);
    auto* frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* device = frame->PageOfKind(Qrbobjedit::kCtrlTypeDevice);
    ASSERT_TRUE(device && device->controller);
    ASSERT_EQ(device->controller->GetElementCount(nullptr, false, false), 1u);
    EXPECT_EQ(device->controller->GetElementText(device->controller->GetElementAt(nullptr, 0), 0),
              ProgramDeviceName(first));
    SelectPageRow(*device, 0);
    device->label->setFocus();
    device->label->selectAll();
    QTest::keyClicks(device->label, "StageRack");
    QTest::keyClick(device->label, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(ProgramDeviceName(TalkbackDevice(form, 0)), L"StageRack");
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));

    // The "Mixer 1" row: the device's mixers; one added within the limit of two, then Add is off;
    // Ctrl+Z takes it away.
    const QModelIndex mixerRow = FindTalkbackRow(*tree, deviceRow, L"Mixer 1");
    ASSERT_TRUE(mixerRow.isValid());
    ClickTreeRow(*tree, mixerRow);
    frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* mixers = frame->PageOfKind(Qrbobjedit::kCtrlTypeVMixers);
    ASSERT_TRUE(mixers && mixers->controller);
    ASSERT_EQ(first->GetVirtualMixers()->Size(), 1u);
    QPushButton* add = NamedButton(mixers->widget, "BtnECA_ADD");
    ASSERT_NE(add, nullptr);
    mixers->binder->Update();
    ASSERT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(first->GetVirtualMixers()->Size(), 2u);
    EXPECT_EQ(mixers->controller->GetElementCount(nullptr, false, false), 2u);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    mixers->binder->Update();
    EXPECT_FALSE(add->isEnabled()) << "the device's limit of two";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-device-mixers.png")));
    ControlZ(form, mixers->tree);
    first = TalkbackDevice(form, 0);
    EXPECT_EQ(first->GetVirtualMixers()->Size(), 1u) << "Ctrl+Z took the mixer away";
    EXPECT_EQ(ProgramDeviceName(first), L"StageRack") << "the rename stays";

    // The "Talkback System" row (below "Global Control"): two members added, a connection clicked in the grid.
    const QModelIndex talkbackRow = FindTalkbackRow(*tree, tree->Model()->index(0, 0), L"Talkback System");
    ASSERT_TRUE(talkbackRow.isValid());
    ClickTreeRow(*tree, talkbackRow);
    auto* talkback = dynamic_cast<Mixplan::TTalkbackFrm*>(form.GetActiveFrame());
    ASSERT_NE(talkback, nullptr);
    ASSERT_NE(talkback->Controller(), nullptr);
    QPushButton* addMember = NamedButton(talkback, "AddMember");
    ASSERT_NE(addMember, nullptr);
    for (int n = 0; n < 2; ++n) {
      talkback->UpdateActions();
      ASSERT_TRUE(addMember->isEnabled());
      QTest::mouseClick(addMember, Qt::LeftButton);
      QrbTest::Pump();
    }
    Mpd_ns::TTalkbackMatrix* matrix = ProgramTalkbackMatrix(form);
    ASSERT_EQ(matrix->Members().Size(), 2u);
    Qrb_ctrls::TQRBGrid& grid = *talkback->Grid();
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetColCount(), 3);
    ClickCellPart(grid, 2, 1, 0);
    EXPECT_EQ(matrix->GetEntry(0, 1), 1u) << "the first member talks to the second";
    ControlZ(form, &grid);
    matrix = ProgramTalkbackMatrix(form);
    ASSERT_EQ(matrix->Members().Size(), 2u);
    EXPECT_EQ(matrix->GetEntry(0, 1), 0u) << "Ctrl+Z took the connection back";
    talkback = dynamic_cast<Mixplan::TTalkbackFrm*>(form.GetActiveFrame());
    ASSERT_NE(talkback, nullptr);
    ClickCellPart(*talkback->Grid(), 2, 1, 0);
    matrix = ProgramTalkbackMatrix(form);
    EXPECT_EQ(matrix->GetEntry(0, 1), 1u);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-talkback.png")));

    // Saved and opened again: the name, the members and the connection.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(ProgramDeviceName(TalkbackDevice(form, 0)), L"StageRack");
    EXPECT_EQ(TalkbackDevice(form, 0)->GetVirtualMixers()->Size(), 1u);
    matrix = ProgramTalkbackMatrix(form);
    ASSERT_NE(matrix, nullptr);
    ASSERT_EQ(matrix->Members().Size(), 2u);
    EXPECT_EQ(matrix->GetEntry(0, 1) & Mpd_ns::TB_ENTRY_STATE_MASK, 1u);
  });
  // The program itself makes none of these frames: the later cases of this process see none.
  for (const wchar_t* frameClass : {L"TDeviceFrm", L"TVirtualMixerFrm"})
    Mixplan::RegisterFrameClass(frameClass, Mixplan::TFrameFactory{});
  EXPECT_EQ(exitCode, 0);
}

namespace {

struct TalkbackGridScope {
  TalkbackGridScope() {
    device = app.AddNetDevice();
    Mpd_ns::IGlobalData* global = app.Project()->GetGlobalData();
    system = dynamic_cast<Mpd_ns::TTalkbackSystem*>(global->GetTalkbackSystem());
    app.Undo()->BeginEdit();
    system->SetPropertyUInt32(L"MatrixDeviceID", device->AsMPO()->AsBO()->GetID());
    app.Undo()->EndEdit(L"Matrix device");
    Qrbobjedit::RegisterControlVisualizers();
    grid.resize(420, 240);
    grid.SetDefaultRowHeight(40);
    grid.show();
    Qrbobjedit::TQRBEditCtrlInitTypeSingleLogicSingleAud init;
    init.control = static_cast<QWidget*>(&grid);
    controller = std::make_unique<Qrbobjedit::TEditControllerTalkback>(nullptr, &init);
    controller->Initialize();
    controller->SetEditMode(Qrbobjedit::cmEdit);
    controller->SetContext(system->Matrix()->AsMPO()->AsBO(), true, nullptr);
    controller->SetUndoManager(app.Undo());
  }
  ~TalkbackGridScope() { controller->SetEditMode(Qrbobjedit::cmOff); }
  Mpd_ns::TTalkbackMatrix* Matrix() { return system->Matrix(); }
  std::wstring LastCaption() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : L"";
  }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::TTalkbackSystem* system = nullptr;
  Qrb_ctrls::TQRBGrid grid;
  std::unique_ptr<Qrbobjedit::TEditControllerTalkback> controller;
};

// The regions a painted cell registered, found by pressing each part.
int RegionsAt(Qrbobjedit::TGridVisualizer& visualizer, Qrb_ctrls::TQRBGrid& grid, int col, int row) {
  (void)grid.grab();
  int found = 0;
  for (int part = 0; part < 3; ++part) {
    const Qrbpaint_ns::TQRBRect rect = visualizer.GetCellPartRect(col, row, part);
    Basecontrol::TActionArea area;
    if (visualizer.GetActionMgr().FindArea((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, area,
                                           Qrbobjedit::TGridVisualizer::kPressKind) &&
        area.param == part)
      found |= 1 << part;
  }
  return found;
}

}  // namespace

// With the real grid visualizer: a cell without a connection has only its left part, one whose
// destination has no red-light logic has "List" but no "Prio", and a click on the upper right
// switches only the priority under its own caption.
TEST(MixplanDeviceTalkback, TheGridsCellsHaveTheirPartsAsTheConnectionAndTheRedLightLogicAllow) {
  TalkbackGridScope s;
  for (int n = 0; n < 3; ++n) ASSERT_TRUE(s.controller->ExecuteAction(1, nullptr));
  ASSERT_EQ(s.grid.GetRowCount(), 4);
  EXPECT_EQ(s.grid.GetFixedRows(), 1);
  EXPECT_EQ(s.grid.GetColWidth(0), s.controller->GetFirstColWidth());
  auto* visualizer = dynamic_cast<Qrbobjedit::TGridVisualizer*>(s.controller->GetVisualizer());
  ASSERT_NE(visualizer, nullptr);
  // The third member (column 3) gets a red-light logic.
  Mpd_ns::TLogicID* redLight = Mpd_ns::GetLogicIDProperty(s.Matrix()->MemberAt(2)->AsPM(), L"RedLightLogic");
  ASSERT_NE(redLight, nullptr);
  ASSERT_TRUE(redLight->SetAddress(7));
  ASSERT_TRUE(redLight->IsAssigned());
  s.controller->OnCellClick((1 << 16) | 0, 0);
  s.controller->OnCellClick((2 << 16) | 0, 0);
  struct Case {
    const char* what;
    int col, row, parts;
  } cases[] = {{"no connection", 2, 2, 0b001},
               {"connected, destination without red-light logic", 2, 1, 0b101},
               {"connected, destination with red-light logic", 3, 1, 0b111},
               {"the header row", 2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RegionsAt(*visualizer, s.grid, c.col, c.row), c.parts);
  }
  // The upper right of the cell with both boxes: the priority alone.
  (void)s.grid.grab();
  const Qrbpaint_ns::TQRBRect prio = visualizer->GetCellPartRect(3, 1, 1);
  const std::uint8_t before = s.Matrix()->GetEntry(0, 2);
  QTest::mouseClick(s.grid.viewport(), Qt::LeftButton, {}, QPoint((prio.left + prio.right) / 2, (prio.top + prio.bottom) / 2));
  QrbTest::Pump();
  EXPECT_EQ(s.Matrix()->GetEntry(0, 2), before ^ Mpd_ns::TB_ENTRY_PRIORITY);
  EXPECT_EQ(s.LastCaption(), L"Switch Talkback Priority");
  EXPECT_TRUE(s.grid.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-talkback-cells.png")));
}
