// The links between devices in the running program, reached as a user reaches them, on a saved
// project of two sample devices with MADI units and one device link: on the first device's
// "Control Links" row two links are added, the second one's conditions follow its selection,
// a condition is added there, the window that opened on its trigger is closed and opened again
// by a double click on the trigger cell, and a fader key is chosen in it. On the project's
// "Linked Devices" row the link is removed and Ctrl+Z brings it back. Saved and reopened, the
// second link's condition still holds its key and the device link is there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicTree/LogicTreeBuilder.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ControlLink.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlControlLinks.h"
#include "QRBMPLogic/CtrlDeviceLinks.h"
#include "support/LogCapture.h"
#include "support/MainThreadPump.h"
#include "support/SampleNetDevice.h"
#include "support/SampleWizardDevice.h"

namespace ReviewLinksProgramCase {

using Mixplan::TMPMainForm;
using VTControls::PVirtualNode;

// Looked up afresh on each call, as the helpers below do, because the test closes and reopens the
// project and a pointer kept from before would belong to the old one.
Mpd_ns::IMPProject* Project(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// Null when there is no active project or when the object at the index is not a device.
Mpd_ns::IBaseDevice* Device(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IMPProject* project = Project(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(index)) : nullptr;
}

// The control links of the first device only, device 0. Null while that device or its logic is
// absent, so callers test the result before they use it.
Bo_ns::IBOBaseVector* Links(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = Device(form, 0);
  return device && device->GetLogic() ? device->GetLogic()->GetControlLinks() : nullptr;
}

// The index is compared with the size before the lookup, so asking for a link that was never added
// gives null.
Mpd_ns::IControlLink* Link(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* links = Links(form);
  return links && index < links->Size() ? dynamic_cast<Mpd_ns::IControlLink*>(links->GetByIndex(index)) : nullptr;
}

// All ones mean that there is no such link, which keeps that case apart from a link that has no
// conditions and gives 0.
std::uint32_t ConditionCount(TMPMainForm& form, std::uint32_t link) {
  Mpd_ns::IControlLink* found = Link(form, link);
  return found ? found->GetConditions()->Size() : 0xFFFFFFFFu;
}

// The trigger's signal without its flank bits; all ones when there is no such condition.
std::uint32_t Trigger(TMPMainForm& form, std::uint32_t link, std::uint32_t condition) {
  Mpd_ns::IControlLink* found = Link(form, link);
  Mpd_ns::TMPObjectVec* conditions = found ? found->GetConditions() : nullptr;
  auto* model = conditions && condition < conditions->Size()
                    ? dynamic_cast<Mpd_ns::IMPObject*>(conditions->GetByIndex(condition))
                    : nullptr;
  auto* id = model ? dynamic_cast<Mpd_ns::TLogicID*>(model->AsPM()->GetPropertyObject(L"Trigger", false)) : nullptr;
  // The mask clears bits 22 and 23, so 0x00C00005 and 0x00000005 both read as 0x00000005. A masked
  // value can never be all ones, so the failure value cannot be mistaken for a signal. The key
  // chosen in the test goes through the same mask, and the two compare only because of that.
  return id ? id->GetValue() & 0xFF3FFFFF : 0xFFFFFFFFu;
}

// All ones when the project has no device link list, so that an expected count of 0 does not pass
// by accident.
std::uint32_t DeviceLinks(TMPMainForm& form) {
  Mpd_ns::TDeviceLinks* links = Mpd_ns::TDeviceLinks::OfProject(Project(form));
  return links ? links->Size() : 0xFFFFFFFFu;
}

// Makes the starting project in two undo steps: the three units first, then the device link
// between the two MADI units. The link has to come second because its ends are computed from the
// ports of units that are already inserted.
bool Build(TMPMainForm& form) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  if (!QrbTest::BuildSampleProject(manager, 2, 1)) return false;
  Bo_ns::TUndoManager* undo = Project(form)->GetUndoManager();
  undo->BeginEdit();
  auto* a = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(Device(form, 0), QrbTest::kSampleMADI64, 30, L"MADI West"));
  auto* b = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(Device(form, 1), QrbTest::kSampleMADI64, 30, L"MADI East"));
  auto* faders = dynamic_cast<Mpd_ns::TIOUnit*>(
      QrbTest::InsertSampleUnit(Device(form, 0), QrbTest::kSampleFader4, 41, L"Faders West"));
  // True only when the fader unit exists and the property really changed; a set that leaves the
  // value as it was makes Build fail.
  const bool master = faders && faders->SetPropertyUInt8(L"PFader", 255) == Bo_ns::PROP_SET_CHANGED;
  undo->EndEdit(L"Insert Units");
  Mpd_ns::TDeviceLinks* links = Mpd_ns::TDeviceLinks::OfProject(Project(form));
  // Tested after EndEdit, so a failed insertion does not leave the undo step open.
  if (!a || !b || !master || !links) return false;
  Mpd_ns::TDeviceLink link(nullptr);
  // Both ends are moved by the same offset from the audio ID of their port: with ports at 100 and
  // 500 the link would run from 102 to 502. The flag passed to GetPort differs, false for the
  // source and true for the target.
  link.SetSource(links->GetPort(a, false).audioID + 2);
  link.SetTarget(links->GetPort(b, true).audioID + 2);
  link.SetLinkType(Mpd_ns::DEVICELINK_MADI);
  undo->BeginEdit();
  const bool added = links->AddDeviceLink(&link);
  undo->EndEdit(L"Add Device Link");
  return added && links->Size() == 1;
}

// Finds a row by its exact text. The direct children of the parent are compared first, then each
// child is searched in turn while depth lasts, so a depth of 2 reaches three levels below the
// parent. Rows that were searched stay expanded, and an invalid index means that nothing matched.
QModelIndex Row(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  // Expanded and pumped before the rows are counted, so that rows which appear on expansion are
  // found, and so that the row returned can be shown and clicked.
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth > 0)
    for (int row = 0; row < model.rowCount(parent); ++row)
      if (QModelIndex deeper = Row(tree, model.index(row, 0, parent), text, depth - 1); deeper.isValid())
        return deeper;
  return {};
}

// Selects the row by a real mouse click and returns the frame that this made active. Null for an
// invalid row or when the active frame is of another kind, so a failed Row search ends in the
// caller's null check.
Mixplan::TListPagesFrm* Open(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  if (!row.isValid()) return nullptr;
  // visualRect gives viewport coordinates, so the row must be scrolled into view first or the
  // click would land outside the visible area.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// The centre of a cell in viewport coordinates. It holds only until the view scrolls or its layout
// changes, so take it just before the click.
QPoint CellPoint(Mixplan::TListPagesFrm::TPage& page, int row, int column) {
  QTreeView* view = page.tree;
  const QModelIndex index = view->model()->index(row, column);
  view->scrollTo(index);
  QrbTest::Pump();
  return view->visualRect(index).center();
}

void Click(Mixplan::TListPagesFrm::TPage& page, int row) {
  // A failed ASSERT leaves this helper only, not the test that called it; the caller goes on with
  // the selection unchanged. The same holds in Press.
  ASSERT_TRUE(page.tree->model()->index(row, 0).isValid()) << row;
  QTest::mouseClick(page.tree->viewport(), Qt::LeftButton, {}, CellPoint(page, row, 0));
  QrbTest::Pump();
}

void Press(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  auto* button = page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  // The binder is updated before the enabled state is read, so the check does not rest on a state
  // from before the last selection. The check itself matters because a disabled button ignores the
  // click.
  page.binder->Update();
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

QString Text(Mixplan::TListPagesFrm::TPage& page, int row, int column) {
  return page.tree->model()->data(page.tree->model()->index(row, column)).toString();
}

// Takes the last visible leaf of the first visible unit key group that has one; a group whose
// leaves are all hidden is passed over. With leaves visible, visible, hidden it returns the
// second. The node still belongs to the tree, so the pointer must not outlive it.
PVirtualNode AFaderKey(QRBLogicFrame::TQRBLogicFrame& frame) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (auto& owned : tree->RootNode()->Children) {
    PVirtualNode node = owned.get();
    if (frame.NodeData(node)->kind != QRBLogicFrame::kLSKindUnitKeys || !node->Visible) continue;
    tree->SetExpanded(node, true);
    PVirtualNode last = nullptr;
    for (auto& leaf : node->Children)
      if (leaf->Visible) last = leaf.get();
    if (last) {
      // The caller clicks at the node's visualRect, which needs the node on screen.
      tree->ScrollIntoView(last, true);
      return last;
    }
  }
  return nullptr;
}

// A picture that cannot be saved is reported as a failure, but the test goes on.
void Grab(QWidget& window, const char* name) {
  EXPECT_TRUE(window.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

TEST(ReviewLinksProgram, TheSecondLinksConditionGetsAKeyThroughItsTriggerCellAndAllIsThereAfterReopening) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("review-links.qp9").string());
  // These live outside the lambda so they can be checked after the program has ended. If the
  // lambda stops early they stay 0, and the expected link counts of 2 and 1 then fail.
  std::uint32_t chosen = 0;
  std::uint32_t reopenedLinks = 0;
  std::uint32_t reopenedFirst = 0;
  std::uint32_t reopenedSecond = 0;
  std::uint32_t reopenedTrigger = 0;
  std::uint32_t reopenedDeviceLinks = 0;
  // An ASSERT in here returns from the lambda only; the checks after RunProgram still run.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(Build(form));
    // The file name for the save dialog has to be queued before each save. Opening takes the name
    // as an argument and needs no entry.
    dialogs.names.push_back(file);
    ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    // A new project comes between saving and opening, so what is checked next was read from the
    // file and is not left over in memory.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    ASSERT_EQ(DeviceLinks(form), 1u);
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    tree->Refresh();
    form.resize(1280, 800);
    form.show();
    form.activateWindow();
    QrbTest::Pump();
    // This reference is used again after the project is reopened at the end; the tree frame and
    // its model are the same objects throughout.
    Mixplan::TProjectNavModel& model = *tree->Model();

    Mixplan::TListPagesFrm* frame = Open(form, Row(*tree, QrbTest::TreeDeviceIndex(model, 0), L"Control Links", 2));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->PageCount(), 2u);
    // Page 0 lists the links and page 1 the conditions of the selected link. Both references are
    // used only while this frame is the open one.
    Mixplan::TListPagesFrm::TPage& links = frame->Page(0);
    Mixplan::TListPagesFrm::TPage& conditions = frame->Page(1);
    auto* list = dynamic_cast<Qrbobjedit::TEditControllerControlLinkCondition*>(conditions.controller);
    ASSERT_NE(list, nullptr);
    Press(links, "BtnECA_ADD");
    Press(links, "BtnECA_ADD");
    ASSERT_EQ(Links(form)->Size(), 2u);
    ASSERT_EQ(links.tree->model()->rowCount(), 2);
    // The first column counts from one, so the row at index 1 reads "2".
    EXPECT_EQ(Text(links, 1, 0), QStringLiteral("2"));

    // The second link's conditions: a condition added there, the first link keeps none.
    Click(links, 1);
    ASSERT_EQ(list->GetControlLink(), Link(form, 1));
    // With no condition yet, the single row is the drop row. The row count is therefore one more
    // than the number of conditions.
    ASSERT_EQ(conditions.tree->model()->rowCount(), 1);
    Press(conditions, "BtnECA_ADD");
    ASSERT_EQ(ConditionCount(form, 1), 1u);
    EXPECT_EQ(ConditionCount(form, 0), 0u);
    ASSERT_EQ(conditions.tree->model()->rowCount(), 2) << "the condition and the drop row";
    Mixplan::TQRBLogicSources* window = Mixplan::GetLogicSources();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible()) << "Add opens the window on the new trigger";

    // Closed, then opened again by a double click on the condition's trigger cell.
    window->hide();
    QrbTest::Pump();
    ASSERT_FALSE(window->isVisible());
    {
      // Column 1 is the trigger cell. The point is computed once, and both the click and the
      // double click use it.
      const QPoint cell = CellPoint(conditions, 0, 1);
      QTest::mouseClick(conditions.tree->viewport(), Qt::LeftButton, {}, cell);
      QTest::mouseDClick(conditions.tree->viewport(), Qt::LeftButton, {}, cell);
      QrbTest::Pump();
    }
    ASSERT_TRUE(window->isVisible()) << "a double click on the trigger cell opens the window";
    QRBLogicFrame::TQRBLogicFrame& browser = *window->Frame();
    // The key tree must be complete before it is walked, since a node picked during building might
    // not last.
    ASSERT_TRUE(QrbTest::PumpUntil([&] {
      QrbTest::Pump();
      return !browser.IsBuilding();
    }));
    PVirtualNode key = AFaderKey(browser);
    ASSERT_NE(key, nullptr);
    // Read before the double click, so the expected value does not depend on what the click does
    // to the tree.
    chosen = browser.NodeData(key)->logicID->GetValue() & 0xFF3FFFFF;
    {
      VTControls::TVTFilterableStringTree* keys = browser.Tree();
      // An item that is hidden or under a collapsed parent has no valid rectangle, so this also
      // confirms that AFaderKey expanded and scrolled to it.
      const QRect rect = keys->visualRect(keys->IndexOf(key));
      ASSERT_TRUE(rect.isValid());
      QTest::mouseClick(keys->viewport(), Qt::LeftButton, {}, rect.center());
      QTest::mouseDClick(keys->viewport(), Qt::LeftButton, {}, rect.center());
      QrbTest::Pump();
    }
    EXPECT_EQ(Trigger(form, 1, 0), chosen) << "the chosen key is the second link's trigger";
    EXPECT_FALSE(Text(conditions, 0, 1).isEmpty());
    EXPECT_NE(Text(conditions, 0, 1), QStringLiteral("(none)"));
    Grab(form, "review-links-second-link-condition");
    Grab(*window, "review-links-trigger-window");
    window->hide();

    // The first link again: only the drop row.
    Click(links, 0);
    // Going to the first link and back shows that the condition list follows the selection both
    // ways: one row for no conditions, two rows for one.
    EXPECT_EQ(list->GetControlLink(), Link(form, 0));
    EXPECT_EQ(conditions.tree->model()->rowCount(), 1);
    Click(links, 1);
    EXPECT_EQ(conditions.tree->model()->rowCount(), 2);

    // "Linked Devices": Remove, then Ctrl+Z.
    Mixplan::TListPagesFrm* linked = Open(form, Row(*tree, model.index(0, 0), L"Linked Devices", 2));
    ASSERT_NE(linked, nullptr);
    Mixplan::TListPagesFrm::TPage& deviceLinks = linked->Page(0);
    ASSERT_EQ(deviceLinks.tree->model()->rowCount(), 1);
    // Columns 1 and 4 hold the names of the source and target device, in the direction that Build
    // gave the link.
    EXPECT_EQ(Text(deviceLinks, 0, 1), QString::fromStdWString(Device(form, 0)->AsMPO()->AsEO()->GetName()));
    EXPECT_EQ(Text(deviceLinks, 0, 4), QString::fromStdWString(Device(form, 1)->AsMPO()->AsEO()->GetName()));
    EXPECT_FALSE(Text(deviceLinks, 0, 3).isEmpty());
    EXPECT_FALSE(Text(deviceLinks, 0, 6).isEmpty());
    Grab(form, "review-links-linked-devices");
    Click(deviceLinks, 0);
    Press(deviceLinks, "BtnECA_DEVLNK_DEL");
    EXPECT_EQ(DeviceLinks(form), 0u);
    EXPECT_EQ(deviceLinks.tree->model()->rowCount(), 0);
    // Key input for a shortcut depends on the active window and the focus, and the trigger window
    // was open before, so both are set back to the main window first.
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    deviceLinks.tree->setFocus();
    QTest::keyClick(deviceLinks.tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // One undo takes back only the latest step, the removal. The condition and its key were set
    // earlier and must survive, which the next two checks confirm.
    EXPECT_EQ(DeviceLinks(form), 1u) << "Ctrl+Z brings the link back";
    EXPECT_EQ(ConditionCount(form, 1), 1u) << "the undo leaves the conditions alone";
    EXPECT_EQ(Trigger(form, 1, 0), chosen);

    // Saved, reopened.
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    // Fetched again through the helpers, because link pointers from before the reopening belong to
    // the closed project.
    reopenedLinks = Links(form) ? Links(form)->Size() : 0;
    reopenedFirst = ConditionCount(form, 0);
    reopenedSecond = ConditionCount(form, 1);
    reopenedTrigger = Trigger(form, 1, 0);
    reopenedDeviceLinks = DeviceLinks(form);
    tree->Refresh();
    QrbTest::Pump();
    // The stored data was read above; from here on the pages are opened again to see that they
    // show it too.
    frame = Open(form, Row(*tree, QrbTest::TreeDeviceIndex(model, 0), L"Control Links", 2));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Page(0).tree->model()->rowCount(), 2);
    Click(frame->Page(0), 1);
    EXPECT_EQ(frame->Page(1).tree->model()->rowCount(), 2);
    EXPECT_NE(Text(frame->Page(1), 0, 1), QStringLiteral("(none)"));
    Grab(form, "review-links-reopened");
    linked = Open(form, Row(*tree, model.index(0, 0), L"Linked Devices", 2));
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->Page(0).tree->model()->rowCount(), 1);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(reopenedLinks, 2u);
  EXPECT_EQ(reopenedFirst, 0u);
  EXPECT_EQ(reopenedSecond, 1u);
  EXPECT_EQ(reopenedTrigger, chosen);
  EXPECT_EQ(reopenedDeviceLinks, 1u);
  std::vector<std::wstring> errors;
  // Any captured line containing "ERROR" or "NOT found", in exactly that case, fails the test.
  // Only the first such line is printed.
  for (const std::wstring& line : log.Texts())
    if (line.find(L"ERROR") != std::wstring::npos || line.find(L"NOT found") != std::wstring::npos) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << Platform::ToUtf8(errors.empty() ? std::wstring() : errors.front());
}

}  // namespace ReviewLinksProgramCase
