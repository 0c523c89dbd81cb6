// A device's "Hardware" row in the running program, on a saved project of two sample devices:
// its frame lists the device's units in their vector's order and, for the unit selected there,
// the unit's items (a Fader-4's key positions among them); a unit renamed in the name field and
// another removed with "Remove", Ctrl+Z bringing it back; saved and reopened, the new name stays.
// The grabbed window is saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;

QModelIndex HardwareRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

Mpd_ns::IBaseDevice* HardwareFirstDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

// The names of the device's units in their vector's order.
std::vector<std::wstring> UnitNames(Mpd_ns::IBaseDevice* device) {
  std::vector<std::wstring> names;
  Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i)))
      names.push_back(unit->AsMPO()->AsEO()->GetName());
  return names;
}

// The texts of a page's rows.
std::vector<std::wstring> PageRows(Mixplan::TListPagesFrm::TPage& page) {
  std::vector<std::wstring> rows;
  Qrbobjedit::TQRBEditControllerBase* controller = page.controller;
  const std::uint32_t count = controller->GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i)
    if (Bo_ns::IQRBEditObject* element = controller->GetElementAt(nullptr, i))
      rows.push_back(controller->GetElementText(element, 0));
  return rows;
}

void SelectHardwareRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  page.tree->setCurrentIndex(page.tree->NodeModel()->index(row, 0, QModelIndex()));
  QrbTest::Pump();
}

TEST(MixplanHardwarePages, UnitsAreListedRenamedRemovedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("hardware.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 3));
    // A Fader-4 of the sample, whose key positions the items list.
    ASSERT_NE(QrbTest::InsertSampleUnit(HardwareFirstDevice(form), QrbTest::kSampleFader4, 21, L"fader A"), nullptr);
    tree->Refresh();
    form.resize(1100, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("hardware.qp9")));

    Mixplan::TProjectNavModel& model = *tree->Model();
    const QModelIndex device = QrbTest::TreeDeviceIndex(model, 0);
    ASSERT_TRUE(device.isValid());
    Mpd_ns::IBaseDevice* first = HardwareFirstDevice(form);
    const std::vector<std::wstring> names = UnitNames(first);
    ASSERT_GE(names.size(), 3u);

    // The "Hardware" row shows the device's units in their vector's order.
    const QModelIndex hardware = HardwareRowBelow(*tree, device, L"Hardware");
    ASSERT_TRUE(hardware.isValid());
    tree->Tree()->setCurrentIndex(hardware);
    QrbTest::Pump();
    auto* frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->PageCount(), 2u);
    Mixplan::TListPagesFrm::TPage* units = frame->PageOfKind(Qrbobjedit::kCtrlTypeOUnitBase);
    Mixplan::TListPagesFrm::TPage* items = frame->PageOfKind(Qrbobjedit::kCtrlTypeIOUnit);
    ASSERT_TRUE(units && items && units->controller && items->controller);
    EXPECT_EQ(PageRows(*units), names);
    EXPECT_TRUE(units->tree->isVisible());

    // The selected unit's items are the second page's rows.
    SelectHardwareRow(*units, 1);
    frame->Tabs()->setCurrentIndex(1);
    QrbTest::Pump();
    auto* itemsController = dynamic_cast<Qrbobjedit::TEditControllerMPIOUnit*>(items->controller);
    ASSERT_NE(itemsController, nullptr);
    ASSERT_NE(itemsController->GetIOUnit(), nullptr);
    EXPECT_EQ(itemsController->GetIOUnit()->AsMPO()->AsEO()->GetName(), names[1]);
    frame->Tabs()->setCurrentIndex(0);
    QrbTest::Pump();

    // The fader's items: its key positions among them.
    const auto fader = std::find(names.begin(), names.end(), L"fader A");
    ASSERT_NE(fader, names.end());
    SelectHardwareRow(*units, static_cast<int>(fader - names.begin()));
    frame->Tabs()->setCurrentIndex(1);
    QrbTest::Pump();
    Mpd_ns::IIOUnit* faderUnit = itemsController->GetIOUnit();
    ASSERT_TRUE(faderUnit && faderUnit->AsMPO()->AsEO()->GetName() == L"fader A");
    std::size_t keyRows = 0;
    for (std::uint32_t i = 0; i < items->controller->GetElementCount(nullptr, false, false); ++i) {
      auto* ident = dynamic_cast<Mpd_ns::TBUnitItemIdent*>(items->controller->GetElementAt(nullptr, i));
      if (ident && ident->GetType() == 2) ++keyRows;
    }
    EXPECT_GE(keyRows, 4u) << "the fader's key positions are listed";

    // A key position selected: the name field shows the item's own text.
    int keyOne = -1;
    for (std::uint32_t i = 0; i < items->controller->GetElementCount(nullptr, false, false) && keyOne < 0; ++i) {
      auto* ident = dynamic_cast<Mpd_ns::TBUnitItemIdent*>(items->controller->GetElementAt(nullptr, i));
      if (ident && ident->GetType() == 2 && ident->GetPort() == 1) keyOne = static_cast<int>(i);
    }
    ASSERT_GE(keyOne, 0);
    SelectHardwareRow(*items, keyOne);
    QrbTest::Pump();
    EXPECT_EQ(items->label->text(), QStringLiteral("Key 1")) << "the item's own text, no diagnostic caption";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-hardware-items.png")));
    frame->Tabs()->setCurrentIndex(0);
    QrbTest::Pump();

    // The second unit renamed in the name field.
    SelectHardwareRow(*units, 1);
    units->label->setFocus();
    units->label->selectAll();
    QTest::keyClicks(units->label, "Stage rack");
    QTest::keyClick(units->label, Qt::Key_Return);
    QrbTest::Pump();
    std::vector<std::wstring> renamed = names;
    renamed[1] = L"Stage rack";
    EXPECT_EQ(UnitNames(first), renamed);
    EXPECT_EQ(PageRows(*units), renamed);

    // The third unit removed with "Remove"; Ctrl+Z brings it back.
    SelectHardwareRow(*units, 2);
    auto* remove = units->widget->findChild<QPushButton*>(QStringLiteral("BtnECA_UNITDEL"));
    ASSERT_NE(remove, nullptr);
    units->binder->Update();
    ASSERT_TRUE(remove->isEnabled());
    const std::wstring removedName = UnitNames(first)[2];
    QTest::mouseClick(remove, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(form.Action("ActnUndo")->text().toStdWString(),
              L"Undo: Delete selected IOUnit \"" + removedName + L"\"") << "the step names the unit";
    std::vector<std::wstring> removed = renamed;
    removed.erase(removed.begin() + 2);
    EXPECT_EQ(UnitNames(first), removed);
    EXPECT_EQ(PageRows(*units), removed);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-hardware-units.png")));
    QApplication::setActiveWindow(&form);
    units->tree->setFocus();
    QTest::keyClick(units->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    first = HardwareFirstDevice(form);
    EXPECT_EQ(UnitNames(first), renamed) << "Ctrl+Z brought the removed unit back";

    // Saved and opened again, the new name stays.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(UnitNames(HardwareFirstDevice(form)), renamed);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
