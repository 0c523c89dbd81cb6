// The links between devices as a user reaches them in the running program, on a saved project
// of two sample devices with MADI units and one device link: the first device's "Control Links"
// row shows the links with the conditions of the selected one beside them; "Add" adds a link,
// the conditions' "Add" adds a condition and opens the "Logic Sources" window on its trigger,
// where a fader key is chosen. The project's "Linked Devices" row shows the device link with
// both ends; "Remove" removes it and Ctrl+Z brings it back. Saved, reopened: all is there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicTree/LogicTreeBuilder.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Components/QRBMPControls/QRBSourceFrames/PortsFrm.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/QRBPorts.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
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

namespace LinkPagesCase {

using Mixplan::TMPMainForm;
using VTControls::PVirtualNode;

// The project is looked up on each call because the test replaces the active one with
// FileNewExecute and DoFileOpen. A pointer taken before such a change must not be used after it,
// which is why the helpers take the form and not the project.
Mpd_ns::IMPProject* Project(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// Gives null when no project is active or when the entry is not an IBaseDevice. The index is
// passed on without a range check, so callers keep to 0 and 1, the two devices that BuildProject
// makes.
Mpd_ns::IBaseDevice* Device(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IMPProject* project = Project(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(index)) : nullptr;
}

// Looks at the first device only. Null means that there is no device or that it has no logic,
// which callers must tell apart from an existing list of size 0.
Bo_ns::IBOBaseVector* ControlLinks(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = Device(form, 0);
  return device && device->GetLogic() ? device->GetLogic()->GetControlLinks() : nullptr;
}

// The index is checked against Size() before the element is fetched, so a link that was never
// added gives null and not an access past the end.
Mpd_ns::IControlLink* ControlLink(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* links = ControlLinks(form);
  return links && index < links->Size() ? dynamic_cast<Mpd_ns::IControlLink*>(links->GetByIndex(index)) : nullptr;
}

// Walks from link to condition to its "Trigger" property and turns any gap on the way into
// 0xFFFFFFFF. The mask 0xFF3FFFFF clears bits 22 and 23, so 0x00C00005 reads as 0x00000005. A
// masked value can therefore never equal 0xFFFFFFFF, and a missing trigger cannot pass for a
// chosen key.
std::uint32_t TriggerOf(TMPMainForm& form, std::uint32_t link, std::uint32_t condition) {
  Mpd_ns::IControlLink* found = ControlLink(form, link);
  Mpd_ns::TMPObjectVec* conditions = found ? found->GetConditions() : nullptr;
  auto* model = conditions && condition < conditions->Size()
                    ? dynamic_cast<Mpd_ns::IMPObject*>(conditions->GetByIndex(condition))
                    : nullptr;
  auto* id = model ? dynamic_cast<Mpd_ns::TLogicID*>(model->AsPM()->GetPropertyObject(L"Trigger", false)) : nullptr;
  return id ? id->GetValue() & 0xFF3FFFFF : 0xFFFFFFFF;
}

// A project without the list gives 0xFFFFFFFF and not 0, so the check for 0 after "Remove" passes
// only when the list exists and is empty.
std::uint32_t DeviceLinkCount(TMPMainForm& form) {
  Mpd_ns::TDeviceLinks* links = Mpd_ns::TDeviceLinks::OfProject(Project(form));
  return links ? links->Size() : 0xFFFFFFFF;
}

// Two sample devices with a MADI unit each, one linked to the other, and a master Fader-4 on the
// first for its keys.
bool BuildProject(TMPMainForm& form) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  // Must succeed before anything else here, as the lines below use the active project and its two
  // devices without checking for null.
  if (!QrbTest::BuildSampleProject(manager, 2, 1)) return false;
  Bo_ns::TUndoManager* undo = Project(form)->GetUndoManager();
  // The three units and the fader property go into one undo step. EndEdit runs before the results
  // are checked, so the edit is closed even when an insert has failed and the function returns
  // false.
  undo->BeginEdit();
  auto* a = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(Device(form, 0), QrbTest::kSampleMADI64, 30, L"MADI A"));
  auto* b = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(Device(form, 1), QrbTest::kSampleMADI64, 30, L"MADI B"));
  auto* faders = dynamic_cast<Mpd_ns::TIOUnit*>(
      QrbTest::InsertSampleUnit(Device(form, 0), QrbTest::kSampleFader4, 41, L"Desk faders"));
  // Setting the property must report a change: a refusal, or a value that was already 255, leaves
  // master false and fails the build.
  const bool master = faders && faders->SetPropertyUInt8(L"PFader", 255) == Bo_ns::PROP_SET_CHANGED;
  undo->EndEdit(L"Insert Units");
  Mpd_ns::TDeviceLinks* links = Mpd_ns::TDeviceLinks::OfProject(Project(form));
  if (!a || !b || !master || !links) return false;
  Mpd_ns::TDeviceLink link(nullptr);
  // The link runs from the unit on device 0 to the unit on device 1, with the port flag false for
  // the source and true for the target. The "Linked Devices" checks rely on this direction: the
  // first device's name in column 1, the second's in column 4.
  link.SetSource(links->GetPort(a, false).audioID);
  link.SetTarget(links->GetPort(b, true).audioID);
  link.SetLinkType(Mpd_ns::DEVICELINK_MADI);
  undo->BeginEdit();
  const bool added = links->AddDeviceLink(&link);
  undo->EndEdit(L"Add Device Link");
  // The size is checked as well as the result, so that the project starts with exactly this one
  // link.
  return added && links->Size() == 1;
}

// Searches level by level below parent: all direct children are compared first, and only then does
// it go down into each of them. With depth 0 only the children are looked at; with depth 2, as the
// test calls it, children, grandchildren and great-grandchildren. The first match wins. An invalid
// index means not found, which OpenRow turns into null.
QModelIndex FindRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  // A row below a collapsed parent has no rectangle in a QTreeView, so OpenRow could not click it.
  // Each parent visited is expanded for that reason and stays expanded after the search.
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth > 0)
    for (int row = 0; row < model.rowCount(parent); ++row)
      if (QModelIndex deeper = FindRow(tree, model.index(row, 0, parent), text, depth - 1); deeper.isValid())
        return deeper;
  return {};
}

// A click on the tree's row, as the user does.
Mixplan::TListPagesFrm* OpenRow(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  if (!row.isValid()) return nullptr;
  // The click goes to viewport coordinates, so the row has to be scrolled into view and the events
  // handled before visualRect is asked for its place.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  // The cast gives null when the click has led to a frame of another kind, so callers check the
  // result before they use its pages.
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

void ClickRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* view = page.tree;
  const QModelIndex index = view->model()->index(row, 0);
  // An ASSERT leaves only this helper and not the test that called it. The failure is recorded,
  // but the caller goes on with its next line.
  ASSERT_TRUE(index.isValid()) << row;
  view->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  QrbTest::Pump();
}

void ClickButton(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  auto* button = page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  // The binder is updated first so that the check below sees the button's present state. The check
  // matters because a disabled QPushButton ignores the click, and the test would then fail later
  // at a less telling place.
  page.binder->Update();
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

QString Cell(Mixplan::TListPagesFrm::TPage& page, int row, int column) {
  return page.tree->model()->data(page.tree->model()->index(row, column)).toString();
}

// Goes through the top-level groups, passes over those that are hidden or not of the kind
// kLSKindUnitKeys, and returns the first visible leaf, or null. The group is expanded and the leaf
// scrolled into view because the caller clicks at the leaf's rectangle. The node still belongs to
// the tree, so the pointer must not outlive a rebuild.
PVirtualNode FirstFaderKey(QRBLogicFrame::TQRBLogicFrame& frame) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (auto& owned : tree->RootNode()->Children) {
    PVirtualNode node = owned.get();
    if (frame.NodeData(node)->kind != QRBLogicFrame::kLSKindUnitKeys || !node->Visible) continue;
    tree->SetExpanded(node, true);
    for (auto& leaf : node->Children)
      if (leaf->Visible) {
        tree->ScrollIntoView(leaf.get(), true);
        return leaf.get();
      }
  }
  return nullptr;
}

// Every column of a page's list shows its caption and its cells whole without scrolling, and
// the list takes the page's height but for the fields above it and the buttons below.
void ExpectReadable(Mixplan::TListPagesFrm::TPage& page) {
  QTreeView& tree = *page.tree;
  QHeaderView& header = *tree.header();
  QAbstractItemModel& model = *tree.model();
  const QFontMetrics cells(tree.font());
  const QFontMetrics captions(header.font());
  // The style's margin counts on both sides of the caption: with a margin of 4, a caption 60
  // pixels wide needs a section of at least 60 + 8 = 68.
  const int captionMargin = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
  // Qt's common style draws item text with the focus frame margin plus one pixel on each side. A
  // margin of 2 thus gives 2 * (2 + 1) = 6 pixels on top of the text's own width.
  const int cellMargin = 2 * (tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 1);
  const int visible = tree.viewport()->width();
  const std::string name = page.def.name.empty() ? std::string() : Platform::ToUtf8(page.def.name);
  EXPECT_FALSE(tree.horizontalScrollBar()->isVisible()) << name;
  // These are EXPECTs and not ASSERTs, so one run reports every column and cell that is too
  // narrow, each with the page's name and its text.
  for (int column = 0; column < header.count(); ++column) {
    const QString caption = model.headerData(column, Qt::Horizontal).toString();
    EXPECT_GE(header.sectionSize(column), captions.horizontalAdvance(caption) + captionMargin)
        << name << " " << caption.toStdString();
    // The section's right end has to lie within the viewport: one that starts at 500 and is 140
    // wide ends at 640 and needs a viewport of at least 640.
    EXPECT_LE(header.sectionViewportPosition(column) + header.sectionSize(column), visible)
        << name << " " << caption.toStdString();
    for (int row = 0; row < model.rowCount(); ++row) {
      const QModelIndex index = model.index(row, column);
      const QString text = model.data(index).toString();
      const QRect rect = tree.visualRect(index);
      EXPECT_GE(rect.width(), cells.horizontalAdvance(text) + cellMargin)
          << name << " row " << row << ": " << text.toStdString();
      EXPECT_LE(rect.right(), visible) << name << " row " << row << ": " << text.toStdString();
    }
  }
  // Three quarters in whole numbers, multiplied before dividing: a page 601 pixels high asks for
  // 1803 / 4 = 450. Dividing first would turn 3 / 4 into 0.
  EXPECT_GE(tree.height(), page.widget->height() * 3 / 4) << name;
}

void SaveGrab(QWidget& window, const char* name) {
  EXPECT_TRUE(window.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

TEST(MixplanLinkPages, ControlLinksConditionsAndDeviceLinksAreEditedUndoneSavedAndReopened) {
  // These helpers are made before the program runs and outlive it, so the folders, the scripted
  // answers and the log capture are in place from its start to its end.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("links.qp9").string());
  // Filled inside the program and compared after it has ended. If an ASSERT ends the lambda early,
  // chosen and reopenedTrigger may both still be 0 and agree, but reopenedLinks is then 0 too and
  // does not match the expected 1.
  std::uint32_t chosen = 0;
  std::uint32_t reopenedTrigger = 0;
  std::uint32_t reopenedLinks = 0;
  std::uint32_t reopenedDeviceLinks = 0;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // The saved project, opened as a user opens it.
    ASSERT_TRUE(BuildProject(form));
    // The file name has to be queued before the save that asks for it. The second save, near the
    // end, queues it again.
    dialogs.names.push_back(file);
    ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    // Kept beside the pictures, to be opened by hand in the program.
    std::error_code copied;
    // The error_code overload keeps a failed copy from throwing. The code is not looked at, since
    // the copy has no part in the test's result; overwrite_existing lets a later run replace the
    // file of an earlier one.
    std::filesystem::copy_file(std::filesystem::path(Platform::ToUtf8(file)),
                               std::filesystem::path(QRB_TEST_OUTPUT_DIR "/mixplan-links.qp9"),
                               std::filesystem::copy_options::overwrite_existing, copied);
    // An empty project comes in between, so that what is checked after opening was read from the
    // file and is not the project still held in memory.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    // The starting point for the later counts: one device link from the file and no control link,
    // so each change below comes from a click.
    ASSERT_EQ(DeviceLinkCount(form), 1u);
    ASSERT_NE(ControlLinks(form), nullptr);
    ASSERT_EQ(ControlLinks(form)->Size(), 0u);
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    tree->Refresh();
    // The width matters to ExpectReadable, which wants every column whole without scrolling. The
    // form must also be shown before the first click, as rows get their places only once the
    // window is laid out.
    form.resize(1280, 800);
    form.show();
    form.activateWindow();
    QrbTest::Pump();
    Mixplan::TProjectNavModel& model = *tree->Model();

    // "Control Links" of the first device: the list with the conditions beside it.
    Mixplan::TListPagesFrm* frame = OpenRow(form, FindRow(*tree, QrbTest::TreeDeviceIndex(model, 0), L"Control Links", 2));
    ASSERT_NE(frame, nullptr) << "the device's control links row shows a list page";
    ASSERT_EQ(frame->PageCount(), 2u);
    Mixplan::TListPagesFrm::TPage& links = frame->Page(0);
    Mixplan::TListPagesFrm::TPage& conditions = frame->Page(1);
    ASSERT_NE(links.controller, nullptr);
    ASSERT_NE(conditions.controller, nullptr);
    EXPECT_EQ(links.controller->GetControllerTypeID(), Qrbobjedit::kCtrlTypeControlLink);
    // Only the end of the caption is compared, so the check does not depend on the text before the
    // comma.
    EXPECT_TRUE(QString::fromStdWString(links.controller->GetCaption()).endsWith(QStringLiteral(", Control Links")));
    EXPECT_TRUE(conditions.tree->isVisible());
    ClickButton(links, "BtnECA_ADD");
    ASSERT_EQ(ControlLinks(form)->Size(), 1u);
    ASSERT_EQ(links.tree->model()->rowCount(), 1);
    EXPECT_EQ(Cell(links, 0, 0), QStringLiteral("1"));
    EXPECT_FALSE(Cell(links, 0, 1).isEmpty());
    ClickRow(links, 0);
    auto* list = dynamic_cast<Qrbobjedit::TEditControllerControlLinkCondition*>(conditions.controller);
    ASSERT_NE(list, nullptr);
    // Clicking the link's row must have handed that link to the conditions' controller. Compared
    // by pointer, so an equal-looking link would not do.
    ASSERT_EQ(list->GetControlLink(), ControlLink(form, 0)) << "the selected link's conditions";
    // The model counts the drop row too, so the rows are the conditions plus one: 0 conditions
    // give 1 row here, and 1 condition gives 2 after the reopening.
    ASSERT_EQ(conditions.tree->model()->rowCount(), 1) << "only the drop row";
    EXPECT_EQ(Cell(conditions, 0, 1), QStringLiteral("Drop here to Add new Control Link Condition ..."));

    // The conditions' "Add": a condition, and the window on its trigger; a fader key chosen.
    ClickButton(conditions, "BtnECA_ADD");
    ASSERT_EQ(ControlLink(form, 0)->GetConditions()->Size(), 1u);
    Mixplan::TQRBLogicSources* window = Mixplan::GetLogicSources();
    ASSERT_NE(window, nullptr);
    QRBLogicFrame::TQRBLogicFrame& browser = *window->Frame();
    // The key tree is not complete while the browser is building, and FirstFaderKey could miss the
    // keys or return a node that does not last. Events are pumped within the condition so that the
    // building can go on.
    ASSERT_TRUE(QrbTest::PumpUntil([&] {
      QrbTest::Pump();
      return !browser.IsBuilding();
    }));
    EXPECT_TRUE(window->isVisible()) << "Add shows the window for the new trigger";
    PVirtualNode key = FirstFaderKey(browser);
    ASSERT_NE(key, nullptr) << "the fader module's keys are offered";
    // Masked exactly as in TriggerOf, so bits 22 and 23 cannot make the same key look different in
    // the comparisons below and after the reopening.
    chosen = browser.NodeData(key)->logicID->GetValue() & 0xFF3FFFFF;
    {
      VTControls::TVTFilterableStringTree* keys = browser.Tree();
      const QRect rect = keys->visualRect(keys->IndexOf(key));
      ASSERT_TRUE(rect.isValid());
      QTest::mouseClick(keys->viewport(), Qt::LeftButton, {}, rect.center());
      QTest::mouseDClick(keys->viewport(), Qt::LeftButton, {}, rect.center());
      QrbTest::Pump();
    }
    EXPECT_EQ(TriggerOf(form, 0, 0), chosen) << "the key is the condition's trigger";
    EXPECT_FALSE(Cell(conditions, 0, 1).isEmpty());
    // With one condition present, row 0 must show it and not the drop text that stood there
    // before. The expected text comes from the controller itself, so the cell and the element
    // cannot drift apart.
    EXPECT_EQ(Cell(conditions, 0, 1), QString::fromStdWString(list->GetElementText(list->GetElementAt(nullptr, 0), 1)));
    ClickRow(conditions, 0);
    EXPECT_EQ(conditions.label->text(),
              QString::fromStdWString(
                  dynamic_cast<Mpd_ns::IMPObject*>(ControlLink(form, 0)->GetConditions()->GetByIndex(0))->AsEO()->GetName()));
    EXPECT_TRUE(conditions.label->text().startsWith(QStringLiteral("(CTLC "))) << "the condition's name";
    // Selecting a condition must leave the first page's label on the link.
    EXPECT_EQ(links.label->text(), QStringLiteral("(CTL 1)"));
    // The widest address and module; every column of both lists reads whole at 1280 pixels.
    {
      auto* condition = dynamic_cast<Mpd_ns::IMPObject*>(ControlLink(form, 0)->GetConditions()->GetByIndex(0));
      ASSERT_NE(condition, nullptr);
      Bo_ns::TUndoManager* undo = Project(form)->GetUndoManager();
      // Set directly on the object and not through the window, but within an undo edit, so the
      // values are part of the project and go into the second save.
      undo->BeginEdit();
      condition->AsPM()->SetPropertyText(L"RemoteAddress", L"255.255.255.255");
      condition->AsPM()->SetPropertyInt32(L"RemoteModuleID", 2147483647);
      undo->EndEdit(L"Set Remote");
      // The list is refreshed by hand after this direct change, before its cells are read.
      list->UpdateObjectsList();
      QrbTest::Pump();
      // Makes sure that the wide texts, 15 characters here and the 10 digits of the largest 32-bit
      // integer below, are really in the cells. Otherwise ExpectReadable would measure shorter
      // ones and prove little.
      ASSERT_EQ(Cell(conditions, 0, 2), QStringLiteral("255.255.255.255"));
      ASSERT_EQ(Cell(conditions, 0, 3), QStringLiteral("2147483647"));
    }
    ExpectReadable(links);
    ExpectReadable(conditions);
    SaveGrab(form, "mixplan-control-links");
    SaveGrab(*window, "mixplan-control-link-trigger-window");
    window->hide();

    // "Linked Devices" of the project: the link with both ends; Remove, then Ctrl+Z.
    Mixplan::TListPagesFrm* linked = OpenRow(form, FindRow(*tree, model.index(0, 0), L"Linked Devices", 2));
    ASSERT_NE(linked, nullptr) << "the project's device links row shows a list page";
    Mixplan::TListPagesFrm::TPage& deviceLinks = linked->Page(0);
    ASSERT_EQ(deviceLinks.controller->GetControllerTypeID(), Qrbobjedit::kCtrlTypeDeviceLinks);
    ASSERT_EQ(deviceLinks.tree->model()->rowCount(), 1);
    EXPECT_EQ(Cell(deviceLinks, 0, 1), QString::fromStdWString(Device(form, 0)->AsMPO()->AsEO()->GetName()));
    EXPECT_EQ(Cell(deviceLinks, 0, 4), QString::fromStdWString(Device(form, 1)->AsMPO()->AsEO()->GetName()));
    EXPECT_NE(Cell(deviceLinks, 0, 3), QStringLiteral("(none)"));
    SaveGrab(form, "mixplan-linked-devices");
    // "Add ..." asks for the link's source in the "Select link source" window: cancelled there,
    // nothing is added.
    {
      Mixplan::TQRBPorts* ports = Mixplan::GetPorts();
      ASSERT_NE(ports, nullptr);
      bool asked = false;
      // The click on "Add ..." does not come back while the source window waits for an answer, so
      // the answer has to come from a timer that runs in the meantime. It is started before the
      // click, and ticks that find the window not yet visible do nothing. It is stopped before the
      // locals it refers to go out of scope.
      QTimer cancel;
      cancel.setInterval(20);
      QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (!ports->isVisible()) return;
        asked = true;
        QTest::mouseClick(ports->Frame()->findChild<QPushButton*>(QStringLiteral("Cancel")), Qt::LeftButton);
      });
      cancel.start();
      ClickButton(deviceLinks, "BtnECA_DEVLNK_ADD");
      cancel.stop();
      // Without this, a button that opened no window would pass as well, as the count of links
      // stays 1 either way.
      EXPECT_TRUE(asked);
    }
    EXPECT_EQ(DeviceLinkCount(form), 1u);
    Bo_ns::TUndoManager* undo = Project(form)->GetUndoManager();
    ClickRow(deviceLinks, 0);
    // Remembered to show that one Ctrl+Z takes back the whole removal: if "Remove" had recorded
    // two steps, the last step after a single undo would still be one of them.
    const Bo_ns::IUndoStep* beforeRemove = undo->GetLastStep();
    ClickButton(deviceLinks, "BtnECA_DEVLNK_DEL");
    EXPECT_EQ(DeviceLinkCount(form), 0u);
    EXPECT_EQ(deviceLinks.tree->model()->rowCount(), 0);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    // Qt delivers shortcuts by the active window and the focused widget. Both are set here because
    // the source window was opened in between, and the key would otherwise depend on where the
    // focus was left.
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    deviceLinks.tree->setFocus();
    QTest::keyClick(deviceLinks.tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(DeviceLinkCount(form), 1u) << "Ctrl+Z brings the link back";
    EXPECT_EQ(undo->GetLastStep(), beforeRemove);
    // The row is opened again, so the list is checked as the user would find it and not only
    // through the count in the project.
    linked = OpenRow(form, FindRow(*tree, model.index(0, 0), L"Linked Devices", 2));
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->Page(0).tree->model()->rowCount(), 1);

    // Saved and reopened: the control link, its trigger and the device link are there.
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    // Read from the project itself before the tree is used, so these values are kept for the
    // checks at the end even if a row is not found below.
    reopenedLinks = ControlLinks(form) ? ControlLinks(form)->Size() : 0;
    reopenedTrigger = TriggerOf(form, 0, 0);
    reopenedDeviceLinks = DeviceLinkCount(form);
    // The tree has to take up the reopened project before FindRow goes through its rows. The old
    // frame pointer is replaced as well and not used again.
    tree->Refresh();
    QrbTest::Pump();
    frame = OpenRow(form, FindRow(*tree, QrbTest::TreeDeviceIndex(model, 0), L"Control Links", 2));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Page(0).tree->model()->rowCount(), 1);
    ClickRow(frame->Page(0), 0);
    EXPECT_EQ(frame->Page(1).tree->model()->rowCount(), 2) << "the condition and the drop row";
    SaveGrab(form, "mixplan-control-links-reopened");
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(reopenedLinks, 1u);
  // A lost trigger reads as 0xFFFFFFFF, which the masked chosen value can never be, so this fails
  // for a missing trigger as well as for a different one.
  EXPECT_EQ(reopenedTrigger, chosen);
  EXPECT_EQ(reopenedDeviceLinks, 1u);
  // The capture spans the whole run, so a "NOT found" logged at any point in it, from building the
  // project to the last reopening, fails the test.
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

}  // namespace LinkPagesCase
