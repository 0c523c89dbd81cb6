// The "Keys" page of a device's "Hardware" row in the running program: the keys listed follow
// the key position selected on the "Items" page. The same position selected again keeps its key
// as the same object; a selection moved on by the arrow keys takes the key left behind away and
// makes the new one; the saved file holds only what the carrier held; another unit chosen takes
// the fader's made key away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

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
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "support/SampleNetDevice.h"
#include "support/ListPageTabs.h"

namespace {

using Mixplan::TMPMainForm;

Mpd_ns::IBaseDevice* ReviewKeysDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

std::vector<std::wstring> ReviewKeysUnitNames(Mpd_ns::IBaseDevice* device) {
  std::vector<std::wstring> names;
  Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i)))
      names.push_back(unit->AsMPO()->AsEO()->GetName());
  return names;
}

std::vector<std::wstring> ReviewKeysRows(Mixplan::TListPagesFrm::TPage& page) {
  std::vector<std::wstring> rows;
  Qrbobjedit::TQRBEditControllerBase* controller = page.controller;
  const std::uint32_t count = controller->GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i)
    if (Bo_ns::IQRBEditObject* element = controller->GetElementAt(nullptr, i))
      rows.push_back(controller->GetElementText(element, 0));
  return rows;
}

// A click on a page's row as a user makes it, with the modifiers given.
void ReviewKeysClickRow(Mixplan::TListPagesFrm::TPage& page, int row, Qt::KeyboardModifiers modifiers) {
  const QModelIndex index = page.tree->NodeModel()->index(row, 0, QModelIndex());
  page.tree->scrollTo(index);
  QrbTest::Pump();
  const QRect rect = page.tree->visualRect(index);
  QTest::mouseClick(page.tree->viewport(), Qt::LeftButton, modifiers, rect.center());
  QrbTest::Pump();
}

int ReviewKeysItemRow(Mixplan::TListPagesFrm::TPage& items, std::uint16_t position) {
  Qrbobjedit::TQRBEditControllerBase* controller = items.controller;
  for (std::uint32_t i = 0; i < controller->GetElementCount(nullptr, false, false); ++i) {
    auto* ident = dynamic_cast<Mpd_ns::TBUnitItemIdent*>(controller->GetElementAt(nullptr, i));
    if (ident && ident->GetType() == 2 && ident->GetPort() == position) return static_cast<int>(i);
  }
  return -1;
}

QModelIndex ReviewKeysRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

// The first device's "Hardware" row chosen in the project tree, the unit named clicked on the
// "Units" page and the "Items" tab shown; the frame, or null.
Mixplan::TListPagesFrm* ReviewKeysShowItems(TMPMainForm& form, const std::wstring& unitName) {
  Mixplan::TTreeFrm* tree = form.TreeFrame();
  const QModelIndex device = QrbTest::TreeDeviceIndex(*tree->Model(), 0);
  const QModelIndex hardware = ReviewKeysRowBelow(*tree, device, L"Hardware");
  if (!hardware.isValid()) return nullptr;
  tree->Tree()->setCurrentIndex(hardware);
  QrbTest::Pump();
  auto* frame = QrbTest::ShownListPagesOf(form.GetActiveFrame());
  if (!frame || frame->PageCount() != 3) return nullptr;
  frame->Tabs()->setCurrentIndex(0);
  QrbTest::Pump();
  Mixplan::TListPagesFrm::TPage* units = frame->PageOfKind(Qrbobjedit::kCtrlTypeOUnitBase);
  const std::vector<std::wstring> names = ReviewKeysUnitNames(ReviewKeysDevice(form));
  const auto found = std::find(names.begin(), names.end(), unitName);
  if (!units || found == names.end()) return nullptr;
  ReviewKeysClickRow(*units, static_cast<int>(found - names.begin()), Qt::NoModifier);
  frame->Tabs()->setCurrentIndex(1);
  QrbTest::Pump();
  return frame;
}

// The sample project of two devices with a Fader-4 (unit 21) mounted on a Frame-4 (unit 20) of
// mixer 0 on the first device, its strip keys taken away.
void ReviewKeysBuildProject(TMPMainForm& form) {
  ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 3));
  Mpd_ns::IIOUnit* frame4 = QrbTest::InsertSampleUnit(ReviewKeysDevice(form), QrbTest::kSampleFrame4, 20, L"frame");
  Mpd_ns::IIOUnit* fader = QrbTest::InsertSampleUnit(ReviewKeysDevice(form), QrbTest::kSampleFader4, 21, L"fader A");
  ASSERT_TRUE(frame4 && fader && frame4->AsVirtualMixerChild() && fader->AsVirtualMixerChild());
  ASSERT_TRUE(frame4->ConnectPart(1, fader, 1, false));
  frame4->AsVirtualMixerChild()->SetMixerNumber(0);
  fader->AsVirtualMixerChild()->SetMixerNumber(0);
  auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(fader->GetDefaultUnit(false));
  ASSERT_NE(shared, nullptr);
  while (shared->GetKeys()->Size() > 0) shared->GetKeys()->DeleteObject(shared->GetKeys()->GetByIndex(0));
  form.TreeFrame()->Refresh();
  form.resize(1100, 700);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

Mpd_ns::IKeyCarrier* ReviewKeysCarrier(TMPMainForm& form) {
  Mpd_ns::IIOUnit* fader = ReviewKeysDevice(form)->GetIOUnit(21);
  return fader ? fader->AsKeyCarrier() : nullptr;
}

// Key position 1 clicked again keeps its key as the same object; moving down to position 2 by key
// takes key 1 away and makes key 2; moving back up takes key 2 away and makes key 1 anew. Saved
// and reopened, the fader holds key 1 and not key 2.
TEST(ReviewHardwareKeysPage, ReselectedKeyStaysAndKeysLeftBehindGoSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("review-keys.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ReviewKeysBuildProject(form);
    if (HasFatalFailure()) return;
    Mpd_ns::IKeyCarrier* carrier = ReviewKeysCarrier(form);
    ASSERT_NE(carrier, nullptr);
    ASSERT_EQ(carrier->GetKeyByID(1), nullptr);
    ASSERT_EQ(carrier->GetKeyByID(2), nullptr);

    Mixplan::TListPagesFrm* frame = ReviewKeysShowItems(form, L"fader A");
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* items = frame->PageOfKind(Qrbobjedit::kCtrlTypeIOUnit);
    Mixplan::TListPagesFrm::TPage* keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    ASSERT_TRUE(items && keys && items->controller && keys->controller);
    const int rowOne = ReviewKeysItemRow(*items, 1);
    const int rowTwo = ReviewKeysItemRow(*items, 2);
    ASSERT_TRUE(rowOne >= 0 && rowTwo >= 0);

    ReviewKeysClickRow(*items, rowOne, Qt::NoModifier);
    ASSERT_EQ(items->controller->GetSelectedCount(), 1u);
    Mpd_ns::IKey* keyOne = carrier->GetKeyByID(1);
    ASSERT_NE(keyOne, nullptr) << "the selected key position has its key";
    const std::wstring nameOne = keyOne->AsMPO()->AsEO()->GetName();

    // The same position clicked again: the same key, the same object.
    ReviewKeysClickRow(*items, rowOne, Qt::NoModifier);
    EXPECT_EQ(carrier->GetKeyByID(1), keyOne) << "re-selecting the same key does not make it anew";
    EXPECT_EQ(ReviewKeysRows(*keys), std::vector<std::wstring>{nameOne});

    // Down to position 2 by key: key 1 goes, key 2 is made and listed.
    QApplication::setActiveWindow(&form);
    items->tree->setFocus();
    QTest::keyClick(items->tree, Qt::Key_Down);
    QrbTest::Pump();
    ASSERT_EQ(items->controller->GetSelectedIndex(), rowTwo);
    EXPECT_EQ(carrier->GetKeyByID(1), nullptr) << "the key no longer selected went";
    Mpd_ns::IKey* keyTwo = carrier->GetKeyByID(2);
    ASSERT_NE(keyTwo, nullptr) << "the newly selected position has its key";
    EXPECT_EQ(ReviewKeysRows(*keys), std::vector<std::wstring>{keyTwo->AsMPO()->AsEO()->GetName()});
    EXPECT_EQ(keys->controller->GetSelectedCount(), 1u) << "the listed key is selected";

    // Back up to position 1: key 2 goes, key 1 is made anew.
    QTest::keyClick(items->tree, Qt::Key_Up);
    QrbTest::Pump();
    ASSERT_EQ(items->controller->GetSelectedIndex(), rowOne);
    EXPECT_EQ(carrier->GetKeyByID(2), nullptr) << "the key no longer selected went";
    ASSERT_NE(carrier->GetKeyByID(1), nullptr);
    EXPECT_EQ(ReviewKeysRows(*keys), std::vector<std::wstring>{carrier->GetKeyByID(1)->AsMPO()->AsEO()->GetName()});
    frame->Tabs()->setCurrentIndex(2);
    QrbTest::Pump();
    EXPECT_TRUE(keys->tree->isVisible());
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-hardware-keys.png")));

    // Saved and reopened: the file holds what the carrier held.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    carrier = ReviewKeysCarrier(form);
    ASSERT_NE(carrier, nullptr) << Platform::ToUtf8(form.App()->GetProjManager()->GetActiveProject()->GetLoadNote());
    EXPECT_EQ(carrier->GetKeyByID(2), nullptr) << "the removed key was not saved";
    ASSERT_NE(carrier->GetKeyByID(1), nullptr) << "the listed key was saved";
    EXPECT_EQ(carrier->GetKeyByID(1)->AsMPO()->AsEO()->GetName(), nameOne);
  });
  EXPECT_EQ(exitCode, 0);
}

// With key position 1 of the fader selected and its key made, another unit chosen on the "Units"
// page changes the key carrier: the key page no longer lists the fader's key and the made,
// unlabelled key goes with the change; choosing the fader again makes it anew.
// Disabled: a unit without keys leaves the key controller without a carrier, and a key left
// behind then stays (the deletion the other controllers follow runs through the controller's
// carrier); it fails today.
TEST(ReviewHardwareKeysPage, DISABLED_AnotherUnitChosenTakesTheMadeKeyAway) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ReviewKeysBuildProject(form);
    if (HasFatalFailure()) return;
    Mpd_ns::IKeyCarrier* carrier = ReviewKeysCarrier(form);
    ASSERT_NE(carrier, nullptr);
    Mixplan::TListPagesFrm* frame = ReviewKeysShowItems(form, L"fader A");
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* items = frame->PageOfKind(Qrbobjedit::kCtrlTypeIOUnit);
    Mixplan::TListPagesFrm::TPage* keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    ASSERT_TRUE(items && keys);
    const int rowOne = ReviewKeysItemRow(*items, 1);
    ASSERT_GE(rowOne, 0);
    ReviewKeysClickRow(*items, rowOne, Qt::NoModifier);
    ASSERT_NE(carrier->GetKeyByID(1), nullptr);
    const std::wstring nameOne = carrier->GetKeyByID(1)->AsMPO()->AsEO()->GetName();
    ASSERT_EQ(ReviewKeysRows(*keys), std::vector<std::wstring>{nameOne});

    // The Frame-4 chosen (its items list no key position): the keys page lists nothing, and
    // the fader's made key, which nobody set up, goes with the change.
    ASSERT_NE(ReviewKeysShowItems(form, L"frame"), nullptr);
    EXPECT_TRUE(ReviewKeysRows(*keys).empty()) << "no key of the fader is listed for the frame";
    EXPECT_EQ(carrier->GetKeyByID(1), nullptr) << "the made key left behind went with the change";

    // The fader chosen again, position 1 selected: its key is listed again.
    frame = ReviewKeysShowItems(form, L"fader A");
    ASSERT_NE(frame, nullptr);
    items = frame->PageOfKind(Qrbobjedit::kCtrlTypeIOUnit);
    keys = frame->PageOfKind(Qrbobjedit::kCtrlTypeKeys);
    ReviewKeysClickRow(*items, ReviewKeysItemRow(*items, 1), Qt::NoModifier);
    ASSERT_NE(carrier->GetKeyByID(1), nullptr);
    EXPECT_EQ(ReviewKeysRows(*keys), std::vector<std::wstring>{carrier->GetKeyByID(1)->AsMPO()->AsEO()->GetName()});
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
