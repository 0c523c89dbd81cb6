// The logic source frame and the logic link field over a real device of the built-in sample
// database: the panels a destination's flags ask for, the background build with its caption,
// the set-up that rebuilds only when it must, a build stopped before its end, Assign into a link
// field with the checked flank type, a drag that begins after 5 pixels, an undo that frees the
// destination, and the link field's texts and drops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/MainThreadPump.h"
#include "support/RunningApp.h"

namespace LogicFrameCase {

using namespace std::chrono_literals;
using namespace QRBLogicFrame;
using VTControls::PVirtualNode;

std::uint32_t Number(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->AsBO()->GetID(); }

// A shown host, so that set-ups start builds, and a way to wait for one.
struct Host {
  QrbTest::RunningApp app;
  QWidget form;
  TQRBLogicFrame* frame = nullptr;
  Host() {
    auto* layout = new QVBoxLayout(&form);
    frame = new TQRBLogicFrame(&form);
    layout->addWidget(frame);
    form.resize(260, 560);
    form.show();
  }
  bool Built() { return QrbTest::PumpUntil([&] { return !frame->IsBuilding(); }); }
  PVirtualNode Find(const std::wstring& text, PVirtualNode parent = nullptr) {
    if (!parent) parent = frame->Tree()->RootNode();
    for (auto& child : parent->Children)
      if (frame->NodeData(child.get())->text == text) return child.get();
    return nullptr;
  }
};

TEST(LogicSourceFrame, TheDestinationsFlagsChooseThePanelsAndTheAllDevicesMode) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  TQRBLogicFrame frame;
  const bool exchange = device->AllowsLogicExchange(false);
  struct Case {
    const char* what;
    std::uint32_t idFlags;
    std::uint32_t set, cleared;
    bool owned;
  };
  const Case cases[] = {
      {"global: all devices and the panel", Mpd_ns::LOGICID_GLOBAL,
       kLTFlagAllDevices | kLTFlagShowAllPanel, 0, false},
      {"other devices: the panel where the device exchanges logic", Mpd_ns::LOGICID_OTHER_DEVICES,
       exchange ? kLTFlagShowAllPanel : 0u, exchange ? 0u : kLTFlagShowAllPanel | kLTFlagAllDevices,
       true},
      {"none: the device's sources only", 0, 0, kLTFlagAllDevices | kLTFlagShowAllPanel | kLTFlagFlankPanel,
       false},
      {"in a logic function: the flank choice", Mpd_ns::LOGICID_IN_LOGIC_FCT, kLTFlagFlankPanel,
       kLTFlagAllDevices | kLTFlagShowAllPanel, false},
  };
  for (const Case& c : cases) {
    // One owned by the device reaches other devices when its device exchanges logic.
    Mpd_ns::TLogicID destination(c.owned ? device->AsMPO()->AsBO() : nullptr, nullptr, L"",
                                 c.idFlags | Mpd_ns::LOGICID_DETACHED);
    frame.Setup(Number(device), nullptr, false, &destination);
    EXPECT_EQ(frame.GetFlags() & c.set, c.set) << c.what;
    EXPECT_EQ(frame.GetFlags() & c.cleared, 0u) << c.what;
    EXPECT_NE(frame.GetFlags() & kLTFlagInitialised, 0u) << c.what;
    frame.Setup(Number(device), nullptr, false, nullptr);
  }
  // The flags live until the host closes.
  frame.Reset();
  EXPECT_EQ(frame.GetFlags(), 0u);
  EXPECT_EQ(frame.GetDevice(), 0u);
}

TEST(LogicSourceFrame, ABuildShowsTheDeviceAndTheSameSetUpTwiceDoesNotRebuild) {
  Host h;
  Mpd_ns::IBaseDevice* device = h.app.AddNetDevice();
  Mpd_ns::IBaseDevice* other = h.app.AddNetDevice();
  ASSERT_NE(other, nullptr);
  h.frame->Setup(Number(device), nullptr, false, nullptr);
  EXPECT_TRUE(h.frame->IsBuilding());
  ASSERT_TRUE(h.Built());
  EXPECT_EQ(h.frame->GetRebuildCount(), 1);
  EXPECT_FALSE(h.frame->IsRebuildPending());
  EXPECT_EQ(h.form.windowTitle().toStdWString(), L"Logic - " + device->AsMPO()->GetDescriptionText());
  ASSERT_NE(h.Find(L"System Functions"), nullptr);
  EXPECT_TRUE(h.Find(L"System Functions")->Visible);
  EXPECT_EQ(h.Find(L"System Functions")->Children.size(), 17u);
  ASSERT_NE(h.Find(L"GPIs"), nullptr);
  EXPECT_FALSE(h.Find(L"GPIs")->Visible) << "the first GPIs never show";

  // The same destination again: no new layout, only a reselection.
  h.frame->Setup(Number(device), nullptr, false, nullptr);
  EXPECT_FALSE(h.frame->IsRebuildPending());
  ASSERT_TRUE(h.Built());
  EXPECT_EQ(h.frame->GetRebuildCount(), 1);
  // Another device in single-device mode lays out again.
  h.frame->Setup(Number(other), nullptr, false, nullptr);
  EXPECT_TRUE(h.frame->IsRebuildPending());
  ASSERT_TRUE(h.Built());
  EXPECT_EQ(h.frame->GetRebuildCount(), 2);
  EXPECT_EQ(h.form.windowTitle().toStdWString(), L"Logic - " + other->AsMPO()->GetDescriptionText());

  // All devices: one node per device, and a device change does not lay out again.
  Mpd_ns::TLogicID global(0u, Mpd_ns::LOGICID_GLOBAL | Mpd_ns::LOGICID_DETACHED);
  h.frame->Setup(Number(other), nullptr, false, &global);
  ASSERT_TRUE(h.Built());
  EXPECT_EQ(h.frame->GetRebuildCount(), 3);
  EXPECT_EQ(h.form.windowTitle(), QStringLiteral("Logic - All Devices"));
  EXPECT_TRUE(h.frame->findChild<QCheckBox*>(QStringLiteral("ShowAllDevsBox"))->isChecked());
  EXPECT_NE(h.Find(device->AsMPO()->GetDescriptionText()), nullptr);
  h.frame->Setup(Number(device), nullptr, false, &global);
  EXPECT_FALSE(h.frame->IsRebuildPending());
  ASSERT_TRUE(h.Built());
  EXPECT_EQ(h.frame->GetRebuildCount(), 3);
  h.frame->Setup(Number(device), nullptr, false, nullptr);
  ASSERT_TRUE(h.Built());
}

TEST(LogicSourceFrame, ABuildStoppedBeforeItsEndLeavesTheTreeForTheNextBuild) {
  Host h;
  Mpd_ns::IBaseDevice* device = h.app.AddNetDevice();
  Mpd_ns::TLogicID none(0u, Mpd_ns::LOGICID_DETACHED);
  h.frame->Setup(Number(device), nullptr, false, &none);
  EXPECT_TRUE(h.frame->IsBuilding());
  h.frame->StopBuild();
  QrbTest::PumpFor(400ms);
  EXPECT_EQ(h.frame->GetRebuildCount(), 0) << "no end step ran";
  EXPECT_TRUE(h.frame->IsRebuildPending());
  h.frame->Refresh();
  ASSERT_TRUE(h.Built());
  EXPECT_EQ(h.frame->GetRebuildCount(), 1);
  EXPECT_FALSE(h.frame->Tree()->RootNode()->Children.empty());
}

TEST(LogicSourceFrame, AssignHandsTheSourceWithTheCheckedFlankToTheLinkFieldAndMovesOn) {
  Host h;
  Mpd_ns::IBaseDevice* device = h.app.AddNetDevice();
  Bo_ns::IBlockObject* function = device->GetLogic()->GetLogicFcts()->InsertNew(-1);
  ASSERT_NE(function, nullptr);
  // The destination takes a flank type; it is owned by the device, so it is this device's.
  Mpd_ns::TLogicID destination(function, nullptr, L"", Mpd_ns::LOGICID_IN_LOGIC_FCT | Mpd_ns::LOGICID_DETACHED);
  TQRBLogicLink link(&h.form);
  EXPECT_EQ(link.text(), QStringLiteral("(not assigned)"));
  link.SetLogicID(&destination);
  int changes = 0;
  std::uint32_t chosen = 0;
  link.OnIDChange = [&](TQRBLogicLink* sender) {
    ++changes;
    chosen = sender->GetAssignedID()->GetValue();
  };
  h.frame->AutoSelectNext = true;
  h.frame->Setup(Number(device), &link, false, &destination);
  EXPECT_EQ(h.frame->GetDropSource(), &link);
  EXPECT_EQ(link.GetFrame(), h.frame);
  ASSERT_TRUE(h.Built());
  auto* assign = h.frame->findChild<QPushButton*>(QStringLiteral("Assign"));
  // The unassigned destination selects "(none)", which clears it when assigned.
  ASSERT_NE(h.frame->Tree()->GetFirstSelected(), nullptr);
  EXPECT_EQ(h.frame->NodeData(h.frame->Tree()->GetFirstSelected())->text, L"(none)");
  EXPECT_TRUE(assign->isEnabled());
  EXPECT_TRUE(h.frame->findChild<QWidget*>(QStringLiteral("PanelFlankType"))->isVisibleTo(&h.form));

  PVirtualNode system = h.Find(L"System Functions");
  ASSERT_NE(system, nullptr);
  PVirtualNode first = nullptr;
  for (auto& leaf : system->Children)
    if (leaf->Visible && !first) first = leaf.get();
  ASSERT_NE(first, nullptr) << "a system function the destination takes";
  const std::uint32_t value = h.frame->NodeData(first)->logicID->GetValue();
  ASSERT_TRUE(h.frame->FocusSource(value | (3u << 22))) << "found without its flank bits";
  EXPECT_TRUE(assign->isEnabled());
  h.frame->SetFlankType(2);
  EXPECT_EQ(h.frame->GetFlankType(), 2);
  QTest::mouseClick(assign, Qt::LeftButton);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(chosen, (value & 0xFF3FFFFF) | (2u << 22));
  EXPECT_NE(h.frame->Tree()->GetFirstSelected(), first) << "the next source is selected";

  // A category is no source.
  h.frame->Tree()->SelectNode(system);
  EXPECT_FALSE(assign->isEnabled());
  h.frame->AssignClick();
  EXPECT_EQ(changes, 1);
}

// The mouse moved with the left button held, as the tree's viewport receives it.
void MoveHeld(QWidget* viewport, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
}

// A drag of a source begins once the mouse went 5 pixels along either axis from the press, not
// at Qt's start distance; a category offers none, and a move without the button starts none.
TEST(LogicSourceFrame, ADragOfASourceBeginsAfterFivePixels) {
  ASSERT_GT(QApplication::startDragDistance(), kLogicDragDistance) << "Qt's own distance differs";
  Host h;
  Mpd_ns::IBaseDevice* device = h.app.AddNetDevice();
  h.frame->Setup(Number(device), nullptr, false, nullptr);
  ASSERT_TRUE(h.Built());
  PVirtualNode system = h.Find(L"System Functions");
  ASSERT_NE(system, nullptr);
  h.frame->Tree()->SetExpanded(system, true);
  PVirtualNode leaf = nullptr;
  for (auto& child : system->Children)
    if (child->Visible && !leaf) leaf = child.get();
  ASSERT_NE(leaf, nullptr);
  h.frame->Tree()->ScrollIntoView(leaf, false);
  QWidget* viewport = h.frame->Tree()->viewport();
  struct Case {
    const char* what;
    PVirtualNode node;
    QPoint offset;
    bool dragged;
  };
  const Case cases[] = {
      {"4 pixels", leaf, {4, 0}, false},
      {"4 pixels each way", leaf, {4, -4}, false},
      {"5 pixels across", leaf, {5, 0}, true},
      {"5 pixels up", leaf, {0, -5}, true},
      {"a category", system, {0, 8}, false},
  };
  for (const Case& c : cases) {
    const QPoint at = h.frame->Tree()->visualRect(h.frame->Tree()->IndexOf(c.node)).center();
    const int before = h.frame->GetDragCount();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
    MoveHeld(viewport, at + c.offset);
    EXPECT_EQ(h.frame->GetDragCount() - before, c.dragged ? 1 : 0) << c.what;
    if (c.dragged) {
      EXPECT_EQ(h.frame->GetTreeData().selectID, h.frame->NodeData(c.node)->logicID->GetValue())
          << c.what << ": the next build selects the dragged source";
    }
    // Further on: a source that waited begins its drag now, once a press; a category never.
    MoveHeld(viewport, at + c.offset * 3);
    EXPECT_EQ(h.frame->GetDragCount() - before, c.node == leaf ? 1 : 0) << c.what << ": one drag a press";
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at + c.offset * 3);
  }
  // Without the button held nothing starts.
  const int before = h.frame->GetDragCount();
  const QPoint at = h.frame->Tree()->visualRect(h.frame->Tree()->IndexOf(leaf)).center();
  QMouseEvent move(QEvent::MouseMove, at + QPoint(9, 0), viewport->mapToGlobal(at + QPoint(9, 0)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  EXPECT_EQ(h.frame->GetDragCount(), before);
}

// The destination is the source of a logic function that an undo takes away: the frame and the
// link field let go of it before the rollback frees it, the shown frame builds again, and the
// next set-up reads only live IDs.
TEST(LogicSourceFrame, AnUndoThatFreesTheDestinationLeavesFrameAndLinkFieldTheEmptyID) {
  Host h;
  Mpd_ns::IBaseDevice* device = h.app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  Bo_ns::TUndoManager* undo = h.app.Manager()->GetActiveProject()->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  Bo_ns::IBOBaseVector* functions = device->GetLogic()->GetLogicFcts();
  undo->BeginEdit();
  undo->SaveObject(functions->GetBlockObject(), L"Insert Logic Function", L"", L"");
  auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(functions->InsertNew(-1));
  ASSERT_NE(function, nullptr);
  function->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
  undo->EndEdit(L"Insert Logic Function");
  Mpd_ns::ILogicID* destination = function->Sources().At(0);
  ASSERT_NE(destination, nullptr);
  TQRBLogicLink link(&h.form);
  link.SetLogicID(destination);
  h.frame->Setup(Number(device), &link, false, destination);
  ASSERT_TRUE(h.Built());
  ASSERT_EQ(h.frame->GetDestination(), destination);
  const int rebuilds = h.frame->GetRebuildCount();

  undo->Undo();
  EXPECT_EQ(functions->Size(), 0u) << "the undo took the function away";
  EXPECT_EQ(h.frame->GetDestination(), SharedEmptyLogicID());
  EXPECT_EQ(link.GetLogicID(), SharedEmptyLogicID());
  EXPECT_EQ(link.text().toStdWString(), SharedEmptyLogicID()->GetDisplayName(false, false));
  EXPECT_TRUE(h.frame->IsBuilding()) << "the shown frame builds again";
  ASSERT_TRUE(h.Built());
  EXPECT_GT(h.frame->GetRebuildCount(), rebuilds);
  EXPECT_NE(h.Find(L"System Functions"), nullptr);

  // A set-up after the undo compares against the empty ID, not the freed one.
  h.frame->Setup(Number(device), &link, false, nullptr);
  ASSERT_TRUE(h.Built());
  EXPECT_EQ(h.frame->GetDestination(), SharedEmptyLogicID());
}

TEST(LogicLinkField, ShowsTheEmptyIDWithoutDestinationAndForcedDropsNotifyEveryTime) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  TQRBLogicLink link;
  EXPECT_EQ(link.text(), QStringLiteral("(not assigned)"));
  link.SetLogicID(nullptr);
  EXPECT_EQ(link.text().toStdWString(), Mpd_ns::EmptyLogicIDs[0]->GetDisplayName(false, false));

  Mpd_ns::TLogicID destination(device->AsMPO()->AsBO(), nullptr, L"", Mpd_ns::LOGICID_DETACHED);
  link.SetLogicID(&destination);
  int changes = 0;
  link.OnIDChange = [&](TQRBLogicLink*) { ++changes; };
  Mpd_ns::ILogicProviderID* provider = device->GetLogic()->AsLogicIDProviding()->GetLogicProvider(0, 0);
  ASSERT_NE(provider, nullptr);
  Mpd_ns::TLogicID source(device->AsMPO()->AsBO(), nullptr, L"", Mpd_ns::LOGICID_DETACHED);
  *source.GetValueRef() = (Number(device) << 24) | provider->GetFirstAddress();

  Qrbobjedit::TQRBEditCtrlDragObject drag(nullptr, nullptr);
  EXPECT_FALSE(link.DragOverHandler(nullptr, &drag)) << "no object";
  drag.SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(&source), 0, L""));
  EXPECT_EQ(TQRBLogicLink::DraggedID(&drag), &source);
  link.DragDropHandler(nullptr, &drag);
  link.DragDropHandler(nullptr, &drag);
  EXPECT_EQ(changes, 2) << "drops are forced";
  EXPECT_EQ(link.GetAssignedID()->GetValue(), source.GetValue());
  EXPECT_NE(link.GetAssignedID(), &source) << "the field keeps its own copy";
  drag.SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(&source), 0, L""));
  EXPECT_EQ(TQRBLogicLink::DraggedID(&drag), nullptr) << "two objects";

  // A source of the destination's own device is shown without the device's name.
  destination.SetValue(source.GetValue());
  link.SetLogicID(&destination);
  EXPECT_EQ(link.text().toStdWString(), destination.GetDisplayName(false, false));
  // A non-forced assignment of the value shown changes nothing, but binds the frame.
  TQRBLogicFrame frame;
  link.SetFrame(&frame);
  link.AssignLogicID(&source, false);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(frame.GetDropSource(), &link);
}

}  // namespace LogicFrameCase
