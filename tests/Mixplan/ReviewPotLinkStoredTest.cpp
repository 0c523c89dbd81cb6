// The pot control's "Control" on the program's "Potentiometer Control" page, as a user reaches
// it: the row in the project tree, the control in the page's list, "Select..." below the list,
// and a soft pot double-clicked in the "Potentiometers/Encoders" window. The pot is stored in the
// control's "PotID", shown in the field, taken back by Ctrl+Z, chosen again, saved and shown
// after a reopen. A pot of another device dropped on the field is refused and writes nothing.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <cstdint>
#include <functional>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/PotFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/PotLink.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBPotSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPotSourceTree.h"
#include "support/LogCapture.h"
#include "support/MainThreadPump.h"

namespace reviewpotstored {

Mpd_ns::IMPProject* StoredPotProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

Mpd_ns::IBaseDevice* StoredPotDevice(int index) {
  Mpd_ns::IMPProject* project = StoredPotProject();
  if (!project || static_cast<int>(project->GetNetDevices()->Size()) <= index) return nullptr;
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(index));
}

Bo_ns::IBOBaseVector* StoredPotControls() {
  Mpd_ns::IBaseDevice* device = StoredPotDevice(0);
  return device && device->GetLogic() ? device->GetLogic()->GetPotControls() : nullptr;
}

Bo_ns::IQRBPropertyManager* StoredPotControl() {
  auto* objects = dynamic_cast<Mpd_ns::TMPObjectVec*>(StoredPotControls());
  return objects && objects->Size() ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(objects->GetByIndex(0)) : nullptr;
}

Mpd_ns::IPotID* StoredPotIDProperty() {
  Bo_ns::IQRBPropertyManager* control = StoredPotControl();
  return control ? dynamic_cast<Mpd_ns::IPotID*>(control->GetPropertyObject(L"PotID")) : nullptr;
}

// The pot ID of a device's first soft pot, added as an edit.
Mpd_ns::IPotID* StoredPotAddSoftPot(Mpd_ns::IBaseDevice* device) {
  Bo_ns::TUndoManager* undo = StoredPotProject()->GetUndoManager();
  undo->BeginEdit();
  Mpd_ns::IEncoder* pot = device->GetAudio()->AddSoftPot();
  undo->EndEdit(L"Insert Soft Pot");
  if (!pot || !pot->GetPotProvider()) return nullptr;
  return pot->GetPotProvider()->GetFirstPotID();
}

// Two sample devices; a pot control on the first, a soft pot on each.
bool StoredPotBuild(Mixplan::TMPMainForm& form) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  if (!QrbTest::BuildSampleProject(manager, 2, 1)) return false;
  Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
  Bo_ns::IBOBaseVector* controls = StoredPotControls();
  if (!controls || !StoredPotDevice(1)) return false;
  undo->BeginEdit();
  undo->SaveObject(controls->GetBlockObject(), L"Insert", L"", L"");
  controls->InsertNew(-1);
  undo->EndEdit(L"Add pot control");
  return StoredPotControl() != nullptr;
}

QModelIndex StoredPotFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = StoredPotFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// The "Potentiometer Control" row of the first device, then the first control of the page's
// list; the page's pot field, or null.
QRBSourceFrames::TQRBPotLink* StoredPotOpenPage(Mixplan::TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex project = view.model()->index(0, 0);
  const QModelIndex row = StoredPotFindRow(view, project, QStringLiteral("Potentiometer Control"));
  if (!row.isValid()) return nullptr;
  if (view.currentIndex() == row) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(project).center());
    QrbTest::Pump();
  }
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  auto* frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
  if (!frame || !frame->Page(0).tree) return nullptr;
  VTControls::TVTFilterableStringTree& list = *frame->Page(0).tree;
  const QModelIndex first = list.model()->index(0, 0, QModelIndex());
  if (!first.isValid()) return nullptr;
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(first).center());
  QrbTest::Pump();
  return frame->findChild<QRBSourceFrames::TQRBPotLink*>(QStringLiteral("EditorPotLink"));
}

// The first row under the window's "Soft Pot." group, expanded as a user expands it.
QModelIndex StoredPotSoftPotRow(VTControls::TVTFilterableStringTree& tree) {
  const QModelIndex group = StoredPotFindRow(tree, QModelIndex(), QStringLiteral("Soft Pot."));
  if (!group.isValid()) return {};
  tree.expand(group);
  QrbTest::Pump();
  if (tree.model()->rowCount(group) == 0) return {};
  const QModelIndex pot = tree.model()->index(0, 0, group);
  tree.scrollTo(pot);
  QrbTest::Pump();
  return pot;
}

std::string StoredPotHistory(Bo_ns::TUndoManager& undo) {
  std::wstring text;
  undo.GetHistoryText(text, 0);
  return Platform::ToUtf8(text);
}

}  // namespace reviewpotstored

namespace {

using namespace reviewpotstored;

// "Select..." below the list opens the window on the field; a double click on a soft pot in the
// window stores it in one undo step and shows it; Ctrl+Z empties field and property; chosen
// again, saved and reopened, the page shows it.
TEST(ReviewPotLinkStored, ASoftPotDoubleClickedInThePotWindowIsStoredShownUndoneAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("stored-pot.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(StoredPotBuild(form));
    Mpd_ns::IPotID* own = StoredPotAddSoftPot(StoredPotDevice(0));
    ASSERT_NE(own, nullptr);
    const std::uint32_t ownValue = own->GetValue();
    ASSERT_NE(ownValue, 0u);
    Bo_ns::TUndoManager* undo = StoredPotProject()->GetUndoManager();
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    Mixplan::TQRBPotSourceFrm* window = Mixplan::GetPotSources();
    ASSERT_NE(window, nullptr);
    QRBSourceFrames::TQRBPotFrm& browser = *window->Frame();

    QRBSourceFrames::TQRBPotLink* field = StoredPotOpenPage(form);
    ASSERT_NE(field, nullptr) << "the page shows the pot field below its list";
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(field->isReadOnly());
    const QString unassigned = field->text();
    ASSERT_NE(StoredPotIDProperty(), nullptr);
    EXPECT_EQ(StoredPotIDProperty()->GetValue(), 0u);
    auto* select = form.GetActiveFrame()->findChild<QPushButton*>(QStringLiteral("EditorPotSelect"));
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->text(), QStringLiteral("Select..."));
    ASSERT_TRUE(select->isEnabled());
    QTest::mouseClick(select, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_TRUE(window->isVisible()) << "\"Select...\" shows the pot window";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Potentiometers/Encoders"));

    auto pick = [&]() -> bool {
      VTControls::TVTFilterableStringTree& tree = *browser.Tree();
      const QModelIndex pot = StoredPotSoftPotRow(tree);
      if (!pot.isValid()) return false;
      const QRect rect = tree.visualRect(pot);
      QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rect.center());
      QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, rect.center());
      QrbTest::Pump();
      return true;
    };
    const Bo_ns::IUndoStep* before = undo->GetLastStep();
    const std::size_t steps = undo->GetStepCount();
    ASSERT_TRUE(pick()) << "the window offers the device's soft pot";
    EXPECT_EQ(StoredPotIDProperty()->GetValue(), ownValue) << "the double-clicked pot is stored";
    EXPECT_EQ(undo->GetStepCount(), steps + 1) << "in one undo step";
    const QString shown = field->text();
    EXPECT_NE(shown, unassigned);
    EXPECT_TRUE(shown.contains(QStringLiteral("Soft Pot."))) << shown.toStdString();
    EXPECT_TRUE(window->grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-pot-stored-window.png")));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-pot-stored-page.png")));

    form.activateWindow();
    QrbTest::Pump();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(StoredPotIDProperty()->GetValue(), 0u) << "Ctrl+Z takes the pot back";
    EXPECT_EQ(undo->GetLastStep(), before);
    EXPECT_EQ(field->text(), unassigned) << "and the field shows it";

    // Chosen again through the same page; saved, a new project, reopened.
    window->raise();
    ASSERT_TRUE(pick());
    ASSERT_EQ(StoredPotIDProperty()->GetValue(), ownValue);
    EXPECT_EQ(field->text(), shown);
    window->close();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    EXPECT_EQ(StoredPotControl(), nullptr);
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    for (int i = 0; i < 100 && !StoredPotControl(); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(StoredPotControl(), nullptr);
    EXPECT_EQ(StoredPotIDProperty()->GetValue(), ownValue) << "the stored pot survives save and reopen";
    field = StoredPotOpenPage(form);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), shown) << "and is shown on the page again";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-pot-stored-reopened.png")));
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

// The window offers no pot of the second device, and the second device's soft pot dropped on
// the page's field (as a drag object of one pot ID) is refused at drag over and, dropped
// anyway, writes nothing: no value, no undo step, the field unchanged. The first device's own
// soft pot in the same kind of drag object is taken.
TEST(ReviewPotLinkStored, APotOfAnotherDeviceIsRefusedByThePagesField) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(StoredPotBuild(form));
    Mpd_ns::IPotID* own = StoredPotAddSoftPot(StoredPotDevice(0));
    Mpd_ns::IPotID* foreign = StoredPotAddSoftPot(StoredPotDevice(1));
    ASSERT_TRUE(own && foreign);
    ASSERT_NE(foreign->GetValue(), 0u);
    ASSERT_NE(foreign->GetDevice(), own->GetDevice()) << "the two soft pots are of two devices";
    Bo_ns::TUndoManager* undo = StoredPotProject()->GetUndoManager();
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();

    QRBSourceFrames::TQRBPotLink* field = StoredPotOpenPage(form);
    ASSERT_NE(field, nullptr);
    const QString unassigned = field->text();
    Mpd_ns::IPotID* property = StoredPotIDProperty();
    ASSERT_NE(property, nullptr);
    EXPECT_FALSE(property->IsAcceptedFrom(foreign));
    EXPECT_TRUE(property->IsAcceptedFrom(own));

    // The window, set on the field, lists no pot of the second device.
    auto* select = form.GetActiveFrame()->findChild<QPushButton*>(QStringLiteral("EditorPotSelect"));
    ASSERT_NE(select, nullptr);
    QTest::mouseClick(select, Qt::LeftButton);
    QrbTest::Pump();
    Mixplan::TQRBPotSourceFrm* window = Mixplan::GetPotSources();
    ASSERT_TRUE(window && window->isVisible());
    Qrbobjedit::TCtrlPotSourceTree& tree = *window->Frame()->Controller();
    std::function<bool(Bo_ns::TObjectsList*)> lists = [&](Bo_ns::TObjectsList* list) {
      if (!list) return false;
      for (auto it = list->Begin(); it != list->End(); ++it) {
        auto* node = dynamic_cast<Qrbobjedit::TPotNodeInfo*>(it->TryGetEditObject());
        if (!node) continue;
        if (node->IsPot() && node->GetPotID() && node->GetPotID()->GetValue() == foreign->GetValue() &&
            tree.IsElementVisible(node))
          return true;
        std::uint32_t count = 0;
        if (lists(tree.GetChildList(node, &count))) return true;
      }
      return false;
    };
    EXPECT_FALSE(lists(tree.GetRootList())) << "the second device's soft pot is not offered";
    window->close();
    QrbTest::Pump();

    const std::size_t steps = undo->GetStepCount();
    const Bo_ns::IUndoStep* last = undo->GetLastStep();
    {
      Qrbobjedit::TQRBEditCtrlDragObject* drag = tree.CreateActionParams(0, nullptr, false, false);
      ASSERT_NE(drag, nullptr);
      drag->SrcObjects().Add(Bo_ns::TListObject(foreign->AsEditObject()));
      EXPECT_FALSE(field->DragOverHandler(nullptr, drag)) << "another device's pot is refused at drag over";
      field->DragDropHandler(nullptr, drag);
      drag->Reset();
      QrbTest::Pump();
    }
    EXPECT_EQ(StoredPotIDProperty()->GetValue(), 0u) << "another device's pot dropped anyway is not stored";
    EXPECT_EQ(undo->GetStepCount(), steps)
        << "and leaves no undo step; history: " << StoredPotHistory(*undo);
    EXPECT_EQ(undo->GetLastStep(), last);
    EXPECT_EQ(field->text(), unassigned) << "and the field still shows no pot";

    // Handed by the window's Assign path without a drag over: refused as well.
    const std::size_t stepsBeforeAssign = undo->GetStepCount();
    field->AssignPotID(foreign, true);
    QrbTest::Pump();
    EXPECT_EQ(StoredPotIDProperty()->GetValue(), 0u);
    EXPECT_EQ(undo->GetStepCount(), stepsBeforeAssign) << "history: " << StoredPotHistory(*undo);
    EXPECT_EQ(field->text(), unassigned);

    // The device's own soft pot in the same kind of drag object is taken in one step.
    const std::size_t stepsBeforeOwn = undo->GetStepCount();
    {
      Qrbobjedit::TQRBEditCtrlDragObject* drag = tree.CreateActionParams(0, nullptr, false, false);
      ASSERT_NE(drag, nullptr);
      drag->SrcObjects().Add(Bo_ns::TListObject(own->AsEditObject()));
      EXPECT_TRUE(field->DragOverHandler(nullptr, drag));
      field->DragDropHandler(nullptr, drag);
      drag->Reset();
      QrbTest::Pump();
    }
    EXPECT_EQ(StoredPotIDProperty()->GetValue(), own->GetValue());
    EXPECT_EQ(undo->GetStepCount(), stepsBeforeOwn + 1);
    EXPECT_NE(field->text(), unassigned);
    undo->Undo();
    QrbTest::Pump();
    EXPECT_EQ(StoredPotIDProperty()->GetValue(), 0u);
    EXPECT_EQ(field->text(), unassigned);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

}  // namespace
