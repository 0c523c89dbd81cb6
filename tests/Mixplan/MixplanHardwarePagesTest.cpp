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
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "support/SampleNetDevice.h"
#include "support/ListPageTabs.h"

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
    auto* frame = QrbTest::ShownListPagesOf(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->PageCount(), 3u);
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


// The row of the item of the unit's key position; -1 when the items page lists none.
int HardwareKeyRow(Mixplan::TListPagesFrm::TPage& items, std::uint16_t position) {
  Qrbobjedit::TQRBEditControllerBase* controller = items.controller;
  for (std::uint32_t i = 0; i < controller->GetElementCount(nullptr, false, false); ++i) {
    auto* ident = dynamic_cast<Mpd_ns::TBUnitItemIdent*>(controller->GetElementAt(nullptr, i));
    if (ident && ident->GetType() == 2 && ident->GetPort() == position) return static_cast<int>(i);
  }
  return -1;
}

// The Fader-4 of the first device, on the items page, through the "Hardware" row as a user
// reaches it; the frame, or null.
Mixplan::TListPagesFrm* ShowFaderItems(TMPMainForm& form, const std::wstring& faderName) {
  Mixplan::TTreeFrm* tree = form.TreeFrame();
  const QModelIndex device = QrbTest::TreeDeviceIndex(*tree->Model(), 0);
  const QModelIndex hardware = HardwareRowBelow(*tree, device, L"Hardware");
  if (!hardware.isValid()) return nullptr;
  tree->Tree()->setCurrentIndex(hardware);
  QrbTest::Pump();
  auto* frame = QrbTest::ShownListPagesOf(form.GetActiveFrame());
  if (!frame || frame->PageCount() != 3) return nullptr;
  Mixplan::TListPagesFrm::TPage* units = frame->PageOfKind(Qrbobjedit::kCtrlTypeOUnitBase);
  const std::vector<std::wstring> names = UnitNames(HardwareFirstDevice(form));
  const auto fader = std::find(names.begin(), names.end(), faderName);
  if (!units || fader == names.end()) return nullptr;
  SelectHardwareRow(*units, static_cast<int>(fader - names.begin()));
  frame->Tabs()->setCurrentIndex(1);
  QrbTest::Pump();
  return frame;
}

// On the "Keys" page: a key position of a Fader-4 selected among the items makes its key,
// another selection removes it again and makes the other; the made key's label typed in the name
// field is one step, Ctrl+Z takes it back; typed again, the labelled key stays when the
// selection moves on, and is there after a save and an open.
TEST(MixplanHardwarePages, AKeyPositionSelectedMakesItsKeyAndItsLabelIsUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("keys.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 3));
    // A Fader-4 mounted on a frame of the device's mixer, as a console holds it (a module
    // mounted nowhere goes when the project is opened): its strip keys are those of the mixer's
    // default unit.
    Mpd_ns::IIOUnit* console = QrbTest::InsertSampleUnit(HardwareFirstDevice(form), QrbTest::kSampleFrame4, 20, L"frame");
    Mpd_ns::IIOUnit* inserted = QrbTest::InsertSampleUnit(HardwareFirstDevice(form), QrbTest::kSampleFader4, 21, L"fader A");
    ASSERT_TRUE(console && inserted && console->AsVirtualMixerChild() && inserted->AsVirtualMixerChild());
    ASSERT_TRUE(console->ConnectPart(1, inserted, 1, false));
    console->AsVirtualMixerChild()->SetMixerNumber(0);
    inserted->AsVirtualMixerChild()->SetMixerNumber(0);
    // The part makes each strip key on the mixer's default unit with its function; the default
    // unit here starts without them, so that a selected position has no key until it is listed.
    auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(inserted->GetDefaultUnit(false));
    ASSERT_NE(shared, nullptr);
    while (shared->GetKeys()->Size() > 0) shared->GetKeys()->DeleteObject(shared->GetKeys()->GetByIndex(0));
    form.TreeFrame()->Refresh();
    form.resize(1100, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();

    Mpd_ns::IIOUnit* fader = HardwareFirstDevice(form)->GetIOUnit(21);
    ASSERT_NE(fader, nullptr);
    Mpd_ns::IKeyCarrier* carrier = fader->AsKeyCarrier();
    ASSERT_NE(carrier, nullptr);
    ASSERT_EQ(carrier->GetKeyByID(1), nullptr) << "the sample starts without keys";
    ASSERT_EQ(carrier->GetKeyByID(2), nullptr);

    // The fader's items: the first, key position 1, is selected, and its key is made and listed
    // on the key page.
    Mixplan::TListPagesFrm* frame = ShowFaderItems(form, L"fader A");
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* items = frame->PageOfKind(Qrbobjedit::kCtrlTypeIOUnit);
    Mixplan::TListPagesFrm::TPage* keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    ASSERT_TRUE(items && keys && items->controller && keys->controller);
    EXPECT_EQ(frame->Tabs()->tabText(2), QStringLiteral("Keys"));
    const int keyOne = HardwareKeyRow(*items, 1);
    const int keyTwo = HardwareKeyRow(*items, 2);
    ASSERT_TRUE(keyOne >= 0 && keyTwo >= 0);
    ASSERT_EQ(items->controller->GetSelectedCount(), 1u);
    EXPECT_EQ(items->controller->GetSelectedIndex(), keyOne);
    Mpd_ns::IKey* first = carrier->GetKeyByID(1);
    ASSERT_NE(first, nullptr) << "the selected position has its key";
    EXPECT_EQ(PageRows(*keys), std::vector<std::wstring>{first->AsMPO()->AsEO()->GetName()});
    EXPECT_EQ(form.Action("ActnUndo")->text().toStdWString().find(L"Key"), std::wstring::npos)
        << "a key made by listing is no step of its own";

    // Another selection: the first key goes, the second is made.
    SelectHardwareRow(*items, keyTwo);
    EXPECT_EQ(carrier->GetKeyByID(1), nullptr) << "the key left behind went";
    Mpd_ns::IKey* second = carrier->GetKeyByID(2);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(PageRows(*keys).size(), 1u);
    EXPECT_EQ(PageRows(*keys)[0], second->AsMPO()->AsEO()->GetName());

    // The made key's label, typed in the key page's name field: one step, Ctrl+Z takes it back.
    frame->Tabs()->setCurrentIndex(2);
    QrbTest::Pump();
    EXPECT_TRUE(keys->tree->isVisible());
    ASSERT_EQ(keys->controller->GetSelectedCount(), 1u) << "the listed key is selected";
    const std::wstring before = second->AsMPO()->AsEO()->GetName();
    keys->label->setFocus();
    keys->label->selectAll();
    QTest::keyClicks(keys->label, "Talk");
    QTest::keyClick(keys->label, Qt::Key_Return);
    QrbTest::Pump();
    ASSERT_EQ(carrier->GetKeyByID(2), second);
    EXPECT_EQ(second->AsMPO()->AsEO()->GetName(), L"Talk");
    EXPECT_EQ(PageRows(*keys), std::vector<std::wstring>{L"Talk"});
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-hardware-keys.png")));
    QApplication::setActiveWindow(&form);
    keys->tree->setFocus();
    QTest::keyClick(keys->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // The undo puts the project's saved state back: the device and its units are objects anew.
    fader = HardwareFirstDevice(form)->GetIOUnit(21);
    ASSERT_NE(fader, nullptr);
    carrier = fader->AsKeyCarrier();
    Mpd_ns::IKey* undone = carrier->GetKeyByID(2);
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->AsMPO()->AsEO()->GetName(), before) << "Ctrl+Z took the label back";

    // Key position 2 selected again, the key labelled again stays when the selection moves on;
    // saved and opened again it is there with its label.
    frame = ShowFaderItems(form, L"fader A");
    ASSERT_NE(frame, nullptr);
    items = frame->PageOfKind(Qrbobjedit::kCtrlTypeIOUnit);
    keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    SelectHardwareRow(*items, keyTwo);
    frame->Tabs()->setCurrentIndex(2);
    QrbTest::Pump();
    ASSERT_EQ(PageRows(*keys), std::vector<std::wstring>{before});
    keys->label->setFocus();
    keys->label->selectAll();
    QTest::keyClicks(keys->label, "Talk");
    QTest::keyClick(keys->label, Qt::Key_Return);
    QrbTest::Pump();
    ASSERT_NE(carrier->GetKeyByID(2), nullptr);
    EXPECT_EQ(carrier->GetKeyByID(2)->AsMPO()->AsEO()->GetName(), L"Talk");
    frame->Tabs()->setCurrentIndex(1);
    QrbTest::Pump();
    SelectHardwareRow(*items, keyOne);
    ASSERT_NE(carrier->GetKeyByID(2), nullptr) << "a key someone set up stays";
    EXPECT_NE(carrier->GetKeyByID(1), nullptr);
    EXPECT_EQ(PageRows(*keys), std::vector<std::wstring>{carrier->GetKeyByID(1)->AsMPO()->AsEO()->GetName()});

    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    Mpd_ns::IIOUnit* reopened = HardwareFirstDevice(form)->GetIOUnit(21);
    ASSERT_NE(reopened, nullptr) << Platform::ToUtf8(form.App()->GetProjManager()->GetActiveProject()->GetLoadNote());
    Mpd_ns::IKey* kept = reopened->AsKeyCarrier()->GetKeyByID(2);
    ASSERT_NE(kept, nullptr) << "the labelled key was saved";
    EXPECT_EQ(kept->AsMPO()->AsEO()->GetName(), L"Talk");

    // The reopened project's key page lists it for its position.
    frame = ShowFaderItems(form, L"fader A");
    ASSERT_NE(frame, nullptr);
    items = frame->PageOfKind(Qrbobjedit::kCtrlTypeIOUnit);
    keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    SelectHardwareRow(*items, HardwareKeyRow(*items, 2));
    EXPECT_EQ(PageRows(*keys), std::vector<std::wstring>{L"Talk"});
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
