// A device's hardware frames checked from outside: the device links asked for through the ports
// window (a 64-channel MADI output to an input switched to 56 channels, Cancel in either step,
// the options panel shown only for the destination), the hardware frame's add menu rebuilt at
// every opening and its option link following the four low bits of "ItemFilter", a removed
// unit brought back by Ctrl+Z, and the fitting report's graph rows, bars and CSV for two slots.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlMenuFunctions.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Components/QRBMPControls/QRBSourceFrames/PortsFrm.h"
#include "Mixplan/DeviceLinkFrame.h"
#include "Mixplan/FittingForm.h"
#include "Mixplan/HWDefFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBPorts.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/DSP/DSPProcessBlock.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlDeviceLinkPortsTree.h"
#include "support/SampleNetDevice.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"

namespace ReviewHwFramesCase {

using Mixplan::TMPMainForm;
using Mp_ctrls::TCtrlPortNodeData;

// These numbers are given to InsertSampleUnit() and compared with GetTypeID() and with the values
// behind the add menu's entries, so they have to be the program's own unit type numbers.
constexpr std::uint32_t kReviewMADI64 = 1301;
constexpr std::uint32_t kReviewPSU48 = 1501;

// Asks the manager at each call and keeps no pointer, so the helpers below follow whichever
// project is active at that moment.
Mpd_ns::IMPProject* ReviewProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// The index is a position in the project's list of net devices, not a device ID. No project, or an
// entry that is no IBaseDevice, gives null.
Mpd_ns::IBaseDevice* ReviewDevice(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IMPProject* project = ReviewProject(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(index)) : nullptr;
}

Mpd_ns::TDeviceLinks* ReviewLinks(TMPMainForm& form) { return Mpd_ns::TDeviceLinks::OfProject(ReviewProject(form)); }

// A null device or a missing unit list counts as 0, because the loop condition tests the list
// first. The menu test compares counts before and after a change and so does not depend on how
// many units the sample device starts with.
std::uint32_t ReviewCountOfType(Mpd_ns::IBaseDevice* device, std::uint32_t type) {
  std::uint32_t count = 0;
  Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i)); unit && unit->GetTypeID() == type) ++count;
  return count;
}

// Two sample devices with a MADI unit each.
bool ReviewBuildProject(TMPMainForm& form) {
  if (!QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1)) return false;
  Bo_ns::TUndoManager* undo = ReviewProject(form)->GetUndoManager();
  // Both insertions share one edit bracket. Their results are kept in a and b and judged after
  // EndEdit(), so the bracket is closed even if an insertion fails.
  undo->BeginEdit();
  // Both units go in under number 30; the link tests fetch them again with GetIOUnit(30), so the
  // two places must be changed together.
  const bool a = QrbTest::InsertSampleUnit(ReviewDevice(form, 0), kReviewMADI64, 30, L"MADI A") != nullptr;
  const bool b = QrbTest::InsertSampleUnit(ReviewDevice(form, 1), kReviewMADI64, 30, L"MADI B") != nullptr;
  undo->EndEdit(L"Insert MADI Units");
  return a && b && ReviewLinks(form);
}

// Looks at the direct children of parent and returns the first whose text is equal. An invalid
// index means not found, and callers test for it before they click.
QModelIndex ReviewRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  // Expanding and pumping comes before the row count, so that rows which a node adds on expansion
  // are there to be searched.
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

// Uses a real mouse click and not a call on the selection, so the form's own handling decides
// which frame becomes active.
void ReviewClickRow(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  // visualRect() gives viewport coordinates; for a row scrolled out of view its centre would lie
  // outside the viewport and the click would miss.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
}

// Null has two causes: the device has no "Hardware" row, or the click brought up a frame of
// another type. The menu test calls it a second time after the undo, to get the frame then active.
Mixplan::THWDefFrm* ReviewShowHardware(TMPMainForm& form, int device) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  const QModelIndex hardware = ReviewRowBelow(tree, QrbTest::TreeDeviceIndex(*tree.Model(), device), L"Hardware");
  if (!hardware.isValid()) return nullptr;
  ReviewClickRow(form, hardware);
  return dynamic_cast<Mixplan::THWDefFrm*>(form.GetActiveFrame());
}

// Collects the units in the order of the browse control's elements. Elements without a browse node
// and elements that are not visible are left out, so the size is what a user would count in the
// list.
std::vector<Mpd_ns::IIOUnit*> ReviewTreeUnits(Mixplan::THWDefFrm& frame) {
  std::vector<Mpd_ns::IIOUnit*> units;
  Mp_ctrls::TQRBEditCtrlIOUnitBrowse& browse = *frame.BrowseController();
  const std::uint32_t count = browse.GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IQRBEditObject* element = browse.GetElementAt(nullptr, i);
    Mp_ctrls::TCtrlIOUnitBrowseData* node = Mp_ctrls::BrowseNodeOf(element);
    if (node && browse.IsElementVisible(element)) units.push_back(dynamic_cast<Mpd_ns::IIOUnit*>(node->GetModelObject()));
  }
  return units;
}

void ReviewSelectUnit(Mixplan::THWDefFrm& frame, Mpd_ns::IIOUnit* unit) {
  Mp_ctrls::TQRBEditCtrlIOUnitBrowse& browse = *frame.BrowseController();
  {
    // The lock covers clearing and selecting together, and its block ends before Pump(), so events
    // are processed after the lock is released.
    Qrbobjedit::TECGUILockScope lock(browse);
    browse.ClearSelection(false);
    Mpd_ns::TBUnitItemIdent ident;
    // The element is found by the unit's ID, narrowed to 16 bits, and not by its pointer. If no
    // element matches, the selection stays empty.
    ident.SetUnit(static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID()));
    if (Bo_ns::IQRBEditObject* element = browse.FindIdentElement(ident)) browse.Select(element, true);
  }
  QrbTest::Pump();
}

// The part types of the menu's entries, in menu order, each as often as it is listed.
std::vector<std::uint32_t> ReviewMenuTypes(QMenu& menu) {
  // Entries with no list object behind them add nothing. Repeats are kept on purpose: a menu that
  // was appended to and not rebuilt gives a longer vector, which the comparisons in the menu test
  // then notice.
  std::vector<std::uint32_t> types;
  for (QAction* entry : menu.actions())
    if (Bo_ns::TListObject* element = Mp_ctrls::MenuEntryElement(entry))
      types.push_back(static_cast<std::uint32_t>(element->GetValue()));
  return types;
}

// Returns the first entry of the type, or null if the menu does not offer it. The menu must have
// been filled by an opening first.
QAction* ReviewMenuEntryOf(QMenu& menu, std::uint32_t type) {
  for (QAction* entry : menu.actions())
    if (Bo_ns::TListObject* element = Mp_ctrls::MenuEntryElement(entry);
        element && static_cast<std::uint32_t>(element->GetValue()) == type)
      return entry;
  return nullptr;
}

// The picture is written for a person to look at and is compared with nothing; the check covers
// the saving alone and does not stop the test.
void ReviewSavePicture(QWidget& widget, const char* name) {
  EXPECT_TRUE(widget.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// Answers the ports window while it runs modally, one step per showing.
struct ReviewPopupScript {
  // Taken from the front, one per tick. Tests check afterwards that the queue is empty: a step
  // left over means that a popup which should have come did not.
  std::deque<std::function<void()>> steps;
  QTimer timer;
  // The click on "Add ..." does not return while the ports window runs modally, so the test can
  // act only from a timer event inside that inner event loop. The callback keeps this and window,
  // so the script must stay where it was built; its destruction ends the timer.
  explicit ReviewPopupScript(Mixplan::TQRBPorts* window) {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this, window] {
      // Ticks before the window is up, or between two showings, pass without using up a step.
      if (!window->isVisible() || steps.empty()) return;
      // The step leaves the queue before it runs. Its click can process further events, and a tick
      // arriving meanwhile would otherwise run the same step again or pop it from under the
      // running call.
      std::function<void()> step = std::move(steps.front());
      steps.pop_front();
      step();
    });
    timer.start();
  }
};

// Searches the tree depth first and returns the first port that fits both device and direction.
// The top 8 bits of audioID hold the device's ID, and bit 0x8000 is clear for an input: 0x02008000
// belongs to device 2 and is an output, so it is found with input false and passed over with input
// true.
TCtrlPortNodeData* ReviewPortOf(QRBSourceFrames::TQRBPortsFrm& ports, Mpd_ns::IBaseDevice* device, bool input) {
  Qrbobjedit::TEditControllerDeviceLinkPortsTree& tree = *ports.Controller();
  const std::uint32_t number = device->AsMPO()->AsBO()->GetID();
  std::function<TCtrlPortNodeData*(Bo_ns::TObjectsList*)> find = [&](Bo_ns::TObjectsList* list) -> TCtrlPortNodeData* {
    // Ends the recursion where a node has no child list, and gives "not found" for a tree without
    // a root list.
    if (!list) return nullptr;
    for (auto it = list->Begin(); it != list->End(); ++it) {
      auto* node = dynamic_cast<TCtrlPortNodeData*>(it->TryGetEditObject());
      if (!node) continue;
      if (node->IsPort() && (node->audioID >> 24) == number && ((node->audioID & 0x8000u) == 0) == input) return node;
      // A node that is not the wanted port may still contain it, so its children are searched
      // before the next sibling.
      std::uint32_t count = 0;
      if (TCtrlPortNodeData* found = find(tree.GetChildList(node, &count))) return found;
    }
    return nullptr;
  };
  return find(tree.GetRootList());
}

// A null node leaves the tree with nothing selected, so the Select click that follows is made
// without a choice. Clearing first drops what an earlier step had chosen.
void ReviewChoose(QRBSourceFrames::TQRBPortsFrm& ports, TCtrlPortNodeData* node) {
  Qrbobjedit::TEditControllerDeviceLinkPortsTree& tree = *ports.Controller();
  Qrbobjedit::TECGUILockScope lock(tree);
  tree.ClearSelection(false);
  if (node) tree.Select(node, true);
}

// What the ports window showed at one step.
struct ReviewPopupSeen {
  // These are copies taken while the popup is up. One window serves both steps, so its title and
  // panel have to be read before the next step changes them.
  QString title;
  bool optionsShown = false;
  // Both flags are worked out at each step, source for the first device's output and destination
  // for the second device's input; the checks read the one that matters to the step.
  bool sourceOffered = false;
  bool destinationOffered = false;
};

// ---------------------------------------------------------------------------------------------
// Device links: the "Linked Devices" frame reached from the project, its columns, the two popups,
// and the question of a 64-channel output linked to a 56-channel input.

TEST(ReviewHardwareFrameLinkAdd, SixtyFourToFiftySixAsksItsQuestionAndCancelInEitherStepAddsNothing) {
  // The three helpers stand outside the lambda so that they outlive the whole run of the program,
  // its shutdown included.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  // A failing ASSERT_ inside returns from this lambda and not from the test function.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(ReviewBuildProject(form));
    // The project was built directly through the project manager, so the tree is refreshed before
    // its rows are searched.
    form.TreeFrame()->Refresh();
    form.resize(1200, 800);
    form.show();
    QrbTest::Pump();
    Mpd_ns::TDeviceLinks* list = ReviewLinks(form);
    auto* madiA = dynamic_cast<Mpd_ns::TIOUnit*>(ReviewDevice(form, 0)->GetIOUnit(30));
    auto* madiB = dynamic_cast<Mpd_ns::TIOUnit*>(ReviewDevice(form, 1)->GetIOUnit(30));
    ASSERT_TRUE(madiA && madiB);
    // A's output stays 64 channels; B's input is switched to 56.
    Mpd_ns::TDLPort output = list->GetPort(madiA, false);
    Mpd_ns::TDLPort input = list->GetPort(madiB, true);
    // Asserted as the precondition of the whole test: with equal channel counts at both ends there
    // would be no mismatch to ask about, and the later checks would fail for a misleading reason.
    ASSERT_TRUE(list->IsMADI64(&output));
    ASSERT_TRUE(list->SetMADI64(&input, false));
    ASSERT_FALSE(list->IsMADI64(&input));

    // Reached through the project tree's "Linked Devices" row.
    Mixplan::TTreeFrm& tree = *form.TreeFrame();
    QModelIndex linkedRow;
    // The row is looked for at three depths: the top rows, their children and their grandchildren.
    // ReviewRowBelow() expands a row before it searches, so the child count used by the inner loop
    // is taken after that expansion. Both loops stop at the first hit.
    for (int row = 0; row < tree.Model()->rowCount({}) && !linkedRow.isValid(); ++row) {
      const QModelIndex top = tree.Model()->index(row, 0, {});
      if (QrbTest::TreeText(*tree.Model(), top) == L"Linked Devices") linkedRow = top;
      else linkedRow = ReviewRowBelow(tree, top, L"Linked Devices");
      // One level further down, under the project's own rows.
      for (int sub = 0; sub < tree.Model()->rowCount(top) && !linkedRow.isValid(); ++sub)
        linkedRow = ReviewRowBelow(tree, tree.Model()->index(sub, 0, top), L"Linked Devices");
    }
    if (linkedRow.isValid()) {
      ReviewClickRow(form, linkedRow);
    } else {
      // Lists the tree for the failure message, with [] around top rows, <> around their children
      // and {} around the level below.
      std::string rows;
      for (int row = 0; row < tree.Model()->rowCount({}); ++row) {
        const QModelIndex top = tree.Model()->index(row, 0, {});
        rows += "[" + Platform::ToUtf8(QrbTest::TreeText(*tree.Model(), top)) + "]";
        for (int sub = 0; sub < tree.Model()->rowCount(top); ++sub) {
          const QModelIndex child = tree.Model()->index(sub, 0, top);
          rows += " <" + Platform::ToUtf8(QrbTest::TreeText(*tree.Model(), child)) + ">";
          for (int leaf = 0; leaf < tree.Model()->rowCount(child); ++leaf)
            rows += " {" + Platform::ToUtf8(QrbTest::TreeText(*tree.Model(), tree.Model()->index(leaf, 0, child))) + "}";
        }
      }
      ADD_FAILURE() << "no \"Linked Devices\" row in the project tree: " << rows;
      // The failure is already recorded. Showing the frame directly lets the remaining link checks
      // run all the same.
      form.ShowFrame(static_cast<Bo_ns::IBlockObject*>(list));
      QrbTest::Pump();
    }
    auto* frame = dynamic_cast<Mixplan::TDeviceLinkFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr) << "\"Linked Devices\" shows the device-link frame";
    EXPECT_EQ(frame->GetFrameCaption(), L"Linked Devices");
    ASSERT_NE(frame->DLAddBtn, nullptr);
    ASSERT_NE(frame->DLRemoveBtn, nullptr);
    EXPECT_EQ(frame->DLAddBtn->text(), QStringLiteral("Add ..."));
    EXPECT_EQ(frame->DLRemoveBtn->text(), QStringLiteral("Remove"));

    // The list's columns and their widths.
    ASSERT_NE(frame->LinkPage(), nullptr);
    QTreeView* view = frame->LinkPage()->tree;
    ASSERT_NE(view, nullptr);
    // "Slot" and "Connector" each occur twice, once for the output and once for the input end, so
    // columns are matched by position and not by title.
    const struct {
      const char* title;
      int width;
    } columns[] = {{"#", 30},           {"Output Device", 100}, {"Slot", 30},     {"Connector", 100},
                   {"Input Device", 100}, {"Slot", 30},         {"Connector", 100}};
    ASSERT_GE(view->model()->columnCount(), 7);
    for (int c = 0; c < 7; ++c) {
      EXPECT_EQ(view->model()->headerData(c, Qt::Horizontal).toString(), QString::fromLatin1(columns[c].title)) << c;
      // The last column fills the rest of the list: at least its width.
      if (c == 6) EXPECT_GE(view->header()->sectionSize(c), columns[c].width) << c;
      else EXPECT_EQ(view->header()->sectionSize(c), columns[c].width) << c;
    }

    // The same window and frame are used by every Add in this test, so these pointers are fetched
    // once and shared by the lambdas below.
    Mixplan::TQRBPorts* window = Mixplan::GetPorts();
    ASSERT_NE(window, nullptr);
    QRBSourceFrames::TQRBPortsFrm& ports = *window->Frame();
    std::vector<ReviewPopupSeen> seen;
    // Records the state before the step acts. isVisibleTo(window) asks whether the panel itself is
    // hidden within the window, whatever the state of the window on the screen.
    auto look = [&] {
      ReviewPopupSeen s;
      s.title = window->windowTitle();
      s.optionsShown = ports.PanelOptions() && ports.PanelOptions()->isVisibleTo(window);
      s.sourceOffered = ReviewPortOf(ports, ReviewDevice(form, 0), false) != nullptr;
      s.destinationOffered = ReviewPortOf(ports, ReviewDevice(form, 1), true) != nullptr;
      seen.push_back(s);
    };
    // look() has to come first, since the click on Select ends the step. The port is searched anew
    // each time, so the node belongs to the tree the popup shows now.
    auto pickSource = [&] {
      look();
      ReviewChoose(ports, ReviewPortOf(ports, ReviewDevice(form, 0), false));
      QTest::mouseClick(ports.SelectButton(), Qt::LeftButton);
    };
    auto pickDestination = [&] {
      look();
      ReviewChoose(ports, ReviewPortOf(ports, ReviewDevice(form, 1), true));
      QTest::mouseClick(ports.SelectButton(), Qt::LeftButton);
    };
    // Calls the cancel handler directly; a cancelled step needs no selection.
    auto cancel = [&] {
      look();
      ports.CancelClick();
    };
    // The script starts before the click because the click returns once the popups are over. It is
    // local, so its timer is gone when runAdd returns and cannot act on a later popup.
    auto runAdd = [&](std::vector<std::function<void()>> steps) {
      ReviewPopupScript script(window);
      for (auto& step : steps) script.steps.push_back(step);
      QTest::mouseClick(frame->DLAddBtn, Qt::LeftButton);
      QrbTest::Pump();
      EXPECT_TRUE(script.steps.empty()) << "every popup step ran";
    };

    // Cancel in the source popup: nothing asked, nothing added.
    boxes.Clear();
    seen.clear();
    runAdd({cancel});
    // One snapshot means the source popup was answered and no destination step was run after it.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, QStringLiteral("Select link source"));
    EXPECT_FALSE(seen[0].optionsShown) << "the source step hides the options panel";
    EXPECT_TRUE(seen[0].sourceOffered) << "A's MADI output is offered";
    EXPECT_TRUE(boxes.codes.empty());
    EXPECT_EQ(list->Size(), 0u);

    // Cancel in the destination popup: nothing asked, nothing added.
    boxes.Clear();
    seen.clear();
    runAdd({pickSource, cancel});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].title, QStringLiteral("Select link destination"));
    EXPECT_TRUE(seen[1].optionsShown) << "the destination step shows the link-direction option";
    EXPECT_TRUE(seen[1].destinationOffered) << "B's MADI input is offered";
    EXPECT_TRUE(boxes.codes.empty());
    EXPECT_EQ(list->Size(), 0u);

    // Both chosen, the question answered Cancel: asked 64 to 56, nothing added.
    boxes.Clear();
    // The answer is queued before the click, as the question comes up while the click is still
    // being handled.
    boxes.answers.push_back(Qrbinfo_ns::kAnswerCancel);
    runAdd({pickSource, pickDestination});
    // Comparing whole vectors demands exactly one question with this code; a second box of any
    // kind would fail here.
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{1627521052u}) << "64-channel output to a 56-channel input";
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(L"64 channel MADI port with a 56 channel MADI port"), std::wstring::npos)
        << Platform::ToUtf8(boxes.texts[0]);
    EXPECT_EQ(list->Size(), 0u);
    EXPECT_TRUE(list->IsMADI64(&output)) << "a refused link changes no port";

    // OK: the link is made, source A's output, target B's input, and the browser is cleared.
    boxes.Clear();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    runAdd({pickSource, pickDestination});
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{1627521052u});
    // Asserted, since the link is read by index next. The message adds the pending link and both
    // channel settings to show at which stage an Add stopped.
    ASSERT_EQ(list->Size(), 1u) << "pending link " << (frame->PendingLink() ? "kept" : "none") << ", input 64: "
                                << list->IsMADI64(&input) << ", output 64: " << list->IsMADI64(&output);
    auto* link = dynamic_cast<Mpd_ns::TDeviceLink*>(list->GetByIndex(0));
    ASSERT_NE(link, nullptr);
    // A link end carries the device ID in its top 8 bits, the same packing ReviewPortOf() reads
    // from audioID: 0x02008000 >> 24 is 2.
    EXPECT_EQ(link->GetSource() >> 24, ReviewDevice(form, 0)->AsMPO()->AsBO()->GetID());
    EXPECT_EQ(link->GetTarget() >> 24, ReviewDevice(form, 1)->AsMPO()->AsBO()->GetID());
    EXPECT_EQ(link->GetLinkType(), Mpd_ns::DEVICELINK_MADI);
    // Once the list has the link, the frame must not hold on to it, or a later Add could start
    // from an old one.
    EXPECT_EQ(frame->PendingLink(), nullptr);
    EXPECT_EQ(ports.GetSelectedPort(), nullptr) << "after a successful Add the ports browser shows no selection";
    EXPECT_EQ(view->model()->rowCount(), 1);
    ReviewSavePicture(form, "review-hwframes-linked");

    // Undone, the link goes; the list shows no row.
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(list->Size(), 0u) << "Ctrl+Z takes the added link away";
    // Ends the program's run, so that RunProgram() can return the exit code checked below.
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// The same question answered OK at the first try: the link is made, its destination the 56
// channel input.
TEST(ReviewHardwareFrameLinkAdd, OkToTheSixtyFourToFiftySixQuestionAtTheFirstTryAddsTheLink) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  // A fresh program with no refused Add before it, so the success here cannot rest on state that a
  // cancelled attempt left in the frame or the ports window.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(ReviewBuildProject(form));
    form.TreeFrame()->Refresh();
    form.show();
    QrbTest::Pump();
    Mpd_ns::TDeviceLinks* list = ReviewLinks(form);
    auto* madiA = dynamic_cast<Mpd_ns::TIOUnit*>(ReviewDevice(form, 0)->GetIOUnit(30));
    auto* madiB = dynamic_cast<Mpd_ns::TIOUnit*>(ReviewDevice(form, 1)->GetIOUnit(30));
    ASSERT_TRUE(madiA && madiB);
    Mpd_ns::TDLPort output = list->GetPort(madiA, false);
    Mpd_ns::TDLPort input = list->GetPort(madiB, true);
    ASSERT_TRUE(list->SetMADI64(&input, false));
    // Opens the frame without going through the tree; the way through the tree row is covered by
    // the test above.
    form.ShowFrame(static_cast<Bo_ns::IBlockObject*>(list));
    QrbTest::Pump();
    auto* frame = dynamic_cast<Mixplan::TDeviceLinkFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    Mixplan::TQRBPorts* window = Mixplan::GetPorts();
    QRBSourceFrames::TQRBPortsFrm& ports = *window->Frame();
    boxes.Clear();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    {
      // The inner block ends the script and its timer before the results are checked.
      ReviewPopupScript script(window);
      script.steps.push_back([&] {
        // The node is looked up when the step runs, not when it is queued, because only then is
        // the tree filled for this popup.
        ReviewChoose(ports, ReviewPortOf(ports, ReviewDevice(form, 0), false));
        QTest::mouseClick(ports.SelectButton(), Qt::LeftButton);
      });
      script.steps.push_back([&] {
        ReviewChoose(ports, ReviewPortOf(ports, ReviewDevice(form, 1), true));
        QTest::mouseClick(ports.SelectButton(), Qt::LeftButton);
      });
      QTest::mouseClick(frame->DLAddBtn, Qt::LeftButton);
      QrbTest::Pump();
      EXPECT_TRUE(script.steps.empty());
    }
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{1627521052u});
    EXPECT_EQ(list->Size(), 1u) << "pending link " << (frame->PendingLink() ? "kept" : "none") << ", input 64: "
                                << list->IsMADI64(&input) << ", output 64: " << list->IsMADI64(&output);
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// ---------------------------------------------------------------------------------------------
// The hardware frame: the add menu is built anew at every opening, the option link follows the
// four low bits of "ItemFilter", and a removed unit comes back with Ctrl+Z.

TEST(ReviewHardwareFrameMenus, AddMenuIsRebuiltOnEveryOpeningLinkFollowsLowBitsAndRemoveIsUndone) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(ReviewBuildProject(form));
    form.TreeFrame()->Refresh();
    form.resize(1200, 800);
    form.show();
    form.activateWindow();
    QrbTest::Pump();
    Mpd_ns::IBaseDevice* device = ReviewDevice(form, 0);
    Mixplan::THWDefFrm* frame = ReviewShowHardware(form, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Mixplan::THWDefFrm::CaptionOf(device), frame->GetFrameCaption());
    EXPECT_EQ(frame->AddUnitActn->text(), QStringLiteral("Add Unit..."));
    EXPECT_EQ(frame->DelUnitActn->text(), QStringLiteral("Remove Unit"));
    EXPECT_EQ(frame->AddUnitContext->text(), QStringLiteral("Attach new Unit ..."));
    EXPECT_FALSE(frame->AddUnitContext->isVisible());
    EXPECT_EQ(frame->mnuAdd->title(), QStringLiteral("Add Unit"));
    EXPECT_EQ(frame->LblOptionDialog->text(), QStringLiteral("Click here to see more modules"));

    // The link shows while one of the four low bits is missing.
    auto* settings = form.App()->GetConfig().GetPropertyManager();
    // What counts is whether filter & 15 equals 15. 14 lacks bit 0 and 16 has none of the four
    // bits, so the link shows; 31 and 0x10F have all four along with higher bits, so it is hidden.
    const struct {
      std::int32_t filter;
      bool shown;
    } filters[] = {{1, true}, {7, true}, {14, true}, {15, false}, {16, true}, {31, false}, {0x10F, false}};
    for (const auto& c : filters) {
      settings->SetPropertyInt32(L"ItemFilter", c.filter);
      // Called after each change, so the frame takes up the new value before the link is looked
      // at.
      frame->InitFrame();
      EXPECT_EQ(frame->LblOptionDialog->isVisibleTo(frame), c.shown) << "ItemFilter " << c.filter;
    }

    // Opened three times, the menus list each type once, the same types each time.
    settings->SetPropertyInt32(L"ItemFilter", 31);
    // The popup handlers are called directly, which fills the menus without putting them on the
    // screen, where they would have to be closed again.
    frame->PopupMenu3Popup();
    const std::vector<std::uint32_t> first = ReviewMenuTypes(*frame->PopupMenu3);
    ASSERT_FALSE(first.empty());
    frame->PopupMenu3Popup();
    frame->PopupMenu3Popup();
    EXPECT_EQ(ReviewMenuTypes(*frame->PopupMenu3), first) << "rebuilt, not appended to";
    // Called twice for the same reason as above: a menu that appends would list the types two
    // times over.
    frame->PopupMenu1Popup();
    frame->PopupMenu1Popup();
    EXPECT_EQ(ReviewMenuTypes(*frame->mnuAdd), first) << "the context menu's \"Add Unit\" offers the same";
    // Sorting brings equal types next to each other for adjacent_find. It is done on a copy, since
    // first keeps the menu order used in the comparisons.
    std::vector<std::uint32_t> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "no type twice";

    // The power supply through the button's menu, then removed with "Remove Unit", then back
    // with Ctrl+Z.
    const std::uint32_t psus = ReviewCountOfType(device, kReviewPSU48);
    QTest::mouseClick(frame->btnAdd, Qt::LeftButton);
    QrbTest::Pump();
    // The entry is looked up after the click because opening the menu builds its entries anew; a
    // pointer from an earlier opening could be stale.
    QAction* psu = ReviewMenuEntryOf(*frame->PopupMenu3, kReviewPSU48);
    ASSERT_NE(psu, nullptr);
    // trigger() runs the action but does not close the menu, so it is hidden by hand; an open
    // popup would catch the clicks that follow.
    psu->trigger();
    frame->PopupMenu3->hide();
    QrbTest::Pump();
    ASSERT_EQ(ReviewCountOfType(device, kReviewPSU48), psus + 1);
    Mpd_ns::IIOUnit* added = nullptr;
    // If several power supplies are listed, the last one is taken. Any of them serves, as the
    // checks below go by type and count.
    for (Mpd_ns::IIOUnit* unit : ReviewTreeUnits(*frame))
      if (unit->GetTypeID() == kReviewPSU48) added = unit;
    ASSERT_NE(added, nullptr) << "the new power supply is listed";
    // Measured with the new unit included, so the list must show one less after the removal and
    // this number again after the undo.
    const std::size_t listed = ReviewTreeUnits(*frame).size();
    ReviewSelectUnit(*frame, added);
    // A click on a disabled button does nothing, so a selection that did not take effect is caught
    // here and not as a removal that failed.
    ASSERT_TRUE(frame->Button1->isEnabled());
    Bo_ns::TUndoManager* undo = ReviewProject(form)->GetUndoManager();
    // Kept for comparison by address only; a different last step afterwards shows that the removal
    // was recorded.
    const Bo_ns::IUndoStep* beforeRemove = undo->GetLastStep();
    QTest::mouseClick(frame->Button1, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(ReviewCountOfType(device, kReviewPSU48), psus);
    EXPECT_EQ(ReviewTreeUnits(*frame).size(), listed - 1);
    EXPECT_NE(undo->GetLastStep(), beforeRemove) << "the removal is one step";
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    frame->VST_CTRL_UNITS->setFocus();
    QTest::keyClick(frame->VST_CTRL_UNITS, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(ReviewCountOfType(device, kReviewPSU48), psus + 1) << "Ctrl+Z brings the removed unit back";
    // The frame is reached through the tree again and its fresh pointer is used, so the check does
    // not depend on the undo having kept the earlier frame.
    if (auto* shown = ReviewShowHardware(form, 0)) {
      EXPECT_EQ(ReviewTreeUnits(*shown).size(), listed);
      ReviewSavePicture(form, "review-hwframes-hardware");
    } else {
      ADD_FAILURE() << "the Hardware row shows the frame again";
    }
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// ---------------------------------------------------------------------------------------------
// The fitting report on a result of two slots: module 1 with two DSPs, module 2 with one.

using Mpd_ns::TDSPResource;

// All seven arguments have the same type, so a swap would compile unnoticed. The CSV orders them
// differently: 500, 300, 200, 100, 2 for DSP 1 appear there as 2;100;200;500;300, that is count,
// ticks, SDRAM, PMEM, DMEM.
TDSPResource ReviewAmounts(std::int32_t pmem, std::int32_t dmem, std::int32_t sdram, std::int32_t ticks, std::int32_t count,
                           std::int32_t in, std::int32_t out) {
  TDSPResource r;
  r.Set(TDSPResource::PMEM, pmem);
  r.Set(TDSPResource::DMEM, dmem);
  r.Set(TDSPResource::SDRAM, sdram);
  r.Set(TDSPResource::TICKS, ticks);
  r.Set(TDSPResource::COUNT, count);
  r.Set(TDSPResource::CH_IN, in);
  r.Set(TDSPResource::CH_OUT, out);
  return r;
}

// A processing with fixed figures: both resource queries return the amounts given to the
// constructor, so the expected rows and sums can be worked out by hand.
class TReviewBlock final : public Mpd_ns::TDSPProcessBlock {
 public:
  TReviewBlock(Bo_ns::IBlockObject* owner, std::wstring label, std::wstring name, TDSPResource own)
      : TDSPProcessBlock(owner), name_(std::move(name)), own_(own) {
    // The label becomes the CSV's first column and the name its second, followed by the
    // description in brackets: "++ Gain;G1 (x)".
    function_.Label = std::move(label);
  }
  TDSPResource GetResources() override { return own_; }
  TDSPResource GetResourcesCounted(Mpd_ns::TMessageIDSet&) override { return own_; }
  const Dspfunctions_ns::TDSPFunction& GetFunction() override { return function_; }
  std::wstring GetName() override { return name_; }
  std::wstring GetDescription() override { return L"x"; }
  std::int32_t CountSubProcs(Mpd_ns::TDSPSubProcClass) override { return 0; }

 private:
  Dspfunctions_ns::TDSPFunction function_;
  std::wstring name_;
  TDSPResource own_;
};

// The used amounts are given and not summed from the blocks, so whoever builds a DSP must keep the
// two in agreement.
class TReviewDSP final : public Mpd_ns::TDSP {
 public:
  TReviewDSP(Bo_ns::IBlockObject* owner, std::wstring name, TDSPResource capacity, TDSPResource used)
      : TDSP(owner), name_(std::move(name)), capacity_(capacity), used_(used) {}
  TDSPResource GetCapacity() override { return capacity_; }
  TDSPResource GetResources() override { return used_; }
  // Gives the "+ Available" rows of the CSV: for DSP 1 a count of 10 - 2 = 8 and PMEM of 1000 -
  // 500 = 500.
  TDSPResource GetFree() override { return capacity_ - used_; }
  std::wstring GetName() override { return name_; }

 private:
  std::wstring name_;
  TDSPResource capacity_;
  TDSPResource used_;
};

// Number and ID are the same value here. The DSP count matters to the graph, since it decides how
// many rows the slot takes up.
class TReviewModule final : public Mpd_ns::TDSPModule {
 public:
  TReviewModule(std::uint32_t number, std::int32_t dsps) : number_(number), dsps_(dsps) {}
  std::uint32_t GetModuleNumber() override { return number_; }
  std::uint32_t GetModuleID() override { return number_; }
  std::int32_t GetDSPCount() override { return dsps_; }
  Mpd_ns::TDSPModuleChannels GetChannelCapacity() override { return {16, 16}; }
  TDSPResource GetDSPResources(std::uint32_t) override { return {}; }

 private:
  std::uint32_t number_;
  std::int32_t dsps_;
};

// Serves as the fitting result and also as the owner of the two object lists, so the report can be
// run without a project or a real fitting.
class TReviewSource final : public Mpd_ns::TMPObject, public Mpd_ns::IFittingProcessor {
 public:
  TReviewSource()
      : TMPObject(nullptr, 16, 0, 0),
        moduleA(1, 2),
        moduleB(2, 1),
        unassigned(&Mpd_ns::CLSID_TDSPProcessBlock, this, 0, L"UnassignedProc", 0),
        dsps(&Mpd_ns::CLSID_TDSP, this, 2, L"DSP", 0) {
    // The vector holds the addresses of this object's own members, so a source must not be copied
    // or moved.
    modules.push_back(&moduleA);
    modules.push_back(&moduleB);
  }
  // The lists are emptied while their owner is still whole; after this body the members are
  // destroyed in turn and the base classes last.
  ~TReviewSource() override {
    unassigned.Clear();
    dsps.Clear();
  }
  const wchar_t* GetQualifiedClassName() override { return L"ReviewHwFramesCase::TReviewSource"; }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  // Reports success without doing anything, because the result is fixed from the start.
  bool UpdateFitting(bool) override { return true; }
  // Modules are numbered from 1 while the report counts slots from 0: slot 0 is module 1. Other
  // numbers give null.
  Mpd_ns::TDSPModule* GetModule(std::uint32_t number) override {
    return number == 1 ? &moduleA : number == 2 ? &moduleB : nullptr;
  }
  Mpd_ns::TMPObjectVec* GetDSPs() override { return &dsps; }
  Mpd_ns::TMPObjectVec* GetUnassigned() override { return &unassigned; }
  const std::vector<Mpd_ns::TDSPModule*>* GetModules() override { return &modules; }

  // The DSP goes into the list first and gets its ID afterwards. The returned pointer is for
  // AddBlock(); the list keeps the DSP until the destructor clears it.
  TReviewDSP* AddDSP(std::wstring name, std::uint32_t id, TDSPResource capacity, TDSPResource used) {
    auto* dsp = new TReviewDSP(&dsps, std::move(name), capacity, used);
    dsps.InsertElem(static_cast<std::uint32_t>(-1), dsp, true);
    dsp->SetID(id, 0);
    return dsp;
  }
  // The order of the calls is the order of the processings in the graph's records and in the CSV.
  static void AddBlock(TReviewDSP* dsp, TReviewBlock* block) {
    dsp->GetSubProcList().InsertElem(static_cast<std::uint32_t>(-1), block, true);
  }

  TReviewModule moduleA;
  TReviewModule moduleB;
  std::vector<Mpd_ns::TDSPModule*> modules;
  Mpd_ns::TMPObjectVec unassigned;
  Mpd_ns::TMPObjectVec dsps;
};

// Writes the low byte of each unit first and no byte order mark: "H" becomes 48 00. This is the
// form CSVBytes() is compared with.
std::string ReviewUtf16(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// DSP 1 of module 1 runs two processings, DSP 2 of module 1 none, DSP 3 (module 2) one.
struct ReviewFitScope {
  ReviewFitScope() {
    const TDSPResource capacity = ReviewAmounts(1000, 1000, 1000, 1000, 10, 16, 16);
    // The IDs are 256 times the module number plus the position in the module: 256 and 257 are the
    // two DSPs of module 1, 512 the first of module 2.
    d1 = source.AddDSP(L"DSP 1", 256, capacity, ReviewAmounts(500, 300, 200, 100, 2, 4, 4));
    d2 = source.AddDSP(L"DSP 2", 257, capacity, ReviewAmounts(0, 0, 0, 0, 0, 0, 0));
    d3 = source.AddDSP(L"DSP 3", 512, capacity, ReviewAmounts(100, 100, 100, 100, 1, 2, 2));
    // The two blocks add up to what DSP 1 was given as used: PMEM 400 + 100 = 500, DMEM 200 + 100
    // = 300, ticks 50 + 50 = 100, channels 2 + 2 = 4.
    TReviewSource::AddBlock(d1, new TReviewBlock(&d1->GetSubProcList(), L"Gain", L"G1", ReviewAmounts(400, 200, 100, 50, 1, 2, 2)));
    TReviewSource::AddBlock(d1, new TReviewBlock(&d1->GetSubProcList(), L"EQ", L"E1", ReviewAmounts(100, 100, 100, 50, 1, 2, 2)));
    TReviewSource::AddBlock(d3, new TReviewBlock(&d3->GetSubProcList(), L"Delay", L"D1", ReviewAmounts(100, 100, 100, 100, 1, 2, 2)));
    frame = std::make_unique<Mixplan::TFittingTreeFrm>(nullptr);
    // Called by hand once the constructor is done, and before the frame is given a size or a
    // processor.
    frame->AfterConstruction();
    frame->resize(800, 600);
  }
  // Declared before frame and therefore destroyed after it, because the frame is handed a pointer
  // to this source.
  TReviewSource source;
  TReviewDSP* d1 = nullptr;
  TReviewDSP* d2 = nullptr;
  TReviewDSP* d3 = nullptr;
  std::unique_ptr<Mixplan::TFittingTreeFrm> frame;
};

TEST(ReviewHardwareFrameFittingGraph, TwoSlotsGiveTheirRowsRecordsImageHeightAndUnshadedBarLine) {
  ReviewFitScope s;
  // Shown and laid out before the processor is set, so the graph is drawn at the frame's real
  // size.
  s.frame->show();
  QApplication::processEvents();
  s.frame->SetFittingProcessor(&s.source, 7);

  // Rows: slot 1 begins after slot 0's 2 x 6 + 3 rows.
  const struct {
    // A slot takes 3 rows plus 6 for each DSP: the second DSP of slot 0 starts at 3 + 6 = 9, and
    // the first of slot 1 at 15 + 3 = 18.
    std::int32_t slot, dsp;
    bool header;
    std::int32_t row;
  } rows[] = {{0, 0, true, 0}, {0, 0, false, 3}, {0, 1, false, 9}, {1, 0, true, 15}, {1, 0, false, 18}};
  for (const auto& r : rows)
    EXPECT_EQ(s.frame->RowOf(r.slot, r.dsp, r.header), r.row) << r.slot << "/" << r.dsp << "/" << r.header;

  // Records: per slot, per DSP of the slot, per processing; start grows by the earlier own.
  const std::vector<Mixplan::TProcDrawInfo>& draws = s.frame->DrawRecords();
  ASSERT_EQ(draws.size(), 3u);
  const struct {
    // dspIndex counts through all slots, dspInSlot starts again in each: DSP 3 is 2 and 0. DSP 2
    // runs nothing and has no record, yet it still takes up its index.
    std::int32_t slot, dspInSlot, dspIndex, startPM, ownPM;
  } records[] = {{0, 0, 0, 0, 400}, {0, 0, 0, 400, 100}, {1, 0, 2, 0, 100}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(draws[i].slot, records[i].slot) << i;
    EXPECT_EQ(draws[i].dspInSlot, records[i].dspInSlot) << i;
    EXPECT_EQ(draws[i].dspIndex, records[i].dspIndex) << i;
    EXPECT_EQ(draws[i].start.Get(TDSPResource::PMEM), records[i].startPM) << i;
    EXPECT_EQ(draws[i].own.Get(TDSPResource::PMEM), records[i].ownPM) << i;
    EXPECT_EQ(draws[i].capacity.Get(TDSPResource::PMEM), 1000) << i;
  }
  ASSERT_EQ(s.frame->ProcListBox->count(), 3);
  EXPECT_EQ(s.frame->ProcListBox->item(0)->text(), QStringLiteral("G1"));
  EXPECT_EQ(s.frame->ProcListBox->item(2)->text(), QStringLiteral("D1"));
  EXPECT_TRUE(s.frame->ProcListBox->selectedItems().isEmpty());

  // The image is as high as the last slot's end row (15 + 1 x 6 + 3 = 24) x 15.
  const QImage& image = s.frame->GraphImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.height(), 24 * 15);
  // This is the W of the bar positions below. The lower limit keeps the sampled points well inside
  // their bars.
  const int w = image.width() - 70;
  ASSERT_GT(w, 200);

  // Line 11 of a 14-line bar has shade 0: the record's own colour. Record 0's PM bar on row 3
  // runs from 150 to 150 + 0.4 W; record 1's from there to 0.5 W; record 2's on row 18.
  auto pixel = [&](int x, int row, int line) { return image.pixelColor(x, row * 15 + line); };
  // The points lie inside the bars: 30 % is within record 0's 0 to 40 %, 45 % within record 1's 40
  // to 50 %, and 7 % within record 2's 0 to 10 %.
  EXPECT_EQ(pixel(150 + w * 3 / 10, 3, 11), QColor(0x84, 0xB0, 0xF8)) << "record 0, even";
  EXPECT_EQ(pixel(150 + w * 45 / 100, 3, 11), QColor(0x40, 0xC4, 0x40)) << "record 1, odd";
  EXPECT_EQ(pixel(150 + w * 7 / 100, 18, 11), QColor(0x84, 0xB0, 0xF8)) << "record 2, even, slot 1";
  // Line 0 is shaded by -100 %: not the plain colour.
  EXPECT_NE(pixel(150 + w * 3 / 10, 3, 0), QColor(0x84, 0xB0, 0xF8)) << "shaded edge";
  // Each slot has its grey box left of the bars.
  EXPECT_EQ(pixel(138, 4, 7), QColor(0xC0, 0xC0, 0xC0)) << "slot 0 box";
  EXPECT_EQ(pixel(138, 20, 7), QColor(0xC0, 0xC0, 0xC0)) << "slot 1 box";
  // The counter-check: five pixels right of the box's end its grey must be gone, so a box drawn
  // too wide would fail.
  EXPECT_NE(pixel(145, 4, 7), QColor(0xC0, 0xC0, 0xC0)) << "the box ends at 140";
  EXPECT_TRUE(image.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-hwframes-fitting-graph.png")));

  // Three selected: the first three selection colours in drawing order.
  for (int i = 0; i < 3; ++i) s.frame->ProcListBox->item(i)->setSelected(true);
  const std::vector<QColor> colours = s.frame->RecordColours();
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0], QColor(0xC8, 0x20, 0x20));
  // Taken from the application's palette and not fixed, as it differs between styles and
  // platforms.
  EXPECT_EQ(colours[1], QApplication::palette().color(QPalette::Highlight));
  EXPECT_EQ(colours[2], QColor(0xFF, 0xFF, 0x00)) << "0x00FFFF as 0x00BBGGRR";
}

TEST(ReviewHardwareFrameFittingCsv, ADropOfLevelBetweenDSPsWritesAnEmptyLine) {
  ReviewFitScope s;
  // The frame is not shown here; the CSV is made from the processor's figures and needs no
  // drawing.
  s.frame->SetFittingProcessor(&s.source, 3);
  // The first row sums the DSPs: count 2 + 0 + 1 = 3, PMEM 500 + 0 + 100 = 600, channels 4 + 0 + 2
  // = 6. An empty line stands where a deeper row is followed by a DSP row, also after DSP 2, which
  // has no processings; there is none before DSP 1 and none at the end.
  const std::u16string expected =
      u"Hierarchy;Name;OrderID;Count;Cycles;SDRAM;J-Heap;K-Heap;Ch In; Ch Out;\n"
      u" Over All;;;3;200;300;600;400;6;6;\n"
      u" DSP 1;;;2;100;200;500;300;;;\n"
      u"+ Available;;;8;900;800;500;700;;;\n"
      u"+ Processings;;;2;100;200;500;300;4;4;\n"
      u"++ Gain;G1 (x);0;1;50;100;400;200;2;2;\n"
      u"++ EQ;E1 (x);0;1;50;100;100;100;2;2;\n"
      u"\n"
      u" DSP 2;;;0;0;0;0;0;;;\n"
      u"+ Available;;;10;1000;1000;1000;1000;;;\n"
      u"+ Processings;;;0;0;0;0;0;0;0;\n"
      u"\n"
      u" DSP 3;;;1;100;100;100;100;;;\n"
      u"+ Available;;;9;900;900;900;900;;;\n"
      u"+ Processings;;;1;100;100;100;100;2;2;\n"
      u"++ Delay;D1 (x);0;1;100;100;100;100;2;2;\n";
  const std::string bytes = s.frame->CSVBytes();
  EXPECT_EQ(bytes, ReviewUtf16(expected));
  // Shown as text when it differs.
  std::u16string back;
  // Joins the byte pairs again, low byte first. The casts to unsigned char matter where char is
  // signed: a low byte of 0x80 or more would otherwise be sign-extended and overwrite the high
  // byte.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    back.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  EXPECT_EQ(QString::fromStdU16String(back).toStdString(), QString::fromStdU16String(expected).toStdString());
  // The length is given because the text contains a zero byte, at which a plain literal would end;
  // 0D 00 is a carriage return in this encoding.
  EXPECT_EQ(bytes.find(std::string("\r\0", 2)), std::string::npos) << "line ends are a single line feed";
}

}  // namespace ReviewHwFramesCase
