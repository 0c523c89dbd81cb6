// The pot link field and the pot source frame on real pots of the built-in sample database:
// the field's text for the empty ID, display-only pots with and without the marker and a pot
// whose provider has gone; the drops it takes and refuses; the frame's Assign into the field,
// its wake-ups and its release.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/PotFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/PotLink.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/PotControl.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/MPProjectManagerIntf.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace PotLinkCase {

using QRBSourceFrames::TQRBPotFrm;
using QRBSourceFrames::TQRBPotLink;
using Qrbobjedit::TPotNodeInfo;

// Gives the object's own ID, not a copy. The result is null when the property is absent or is not
// a pot ID; object itself must not be null.
Mpd_ns::IPotID* PotIDOf(Mpd_ns::IMPObject* object) {
  return dynamic_cast<Mpd_ns::IPotID*>(object->AsPM()->GetPropertyObject(L"PotID"));
}

void CollectPots(Qrbobjedit::TCtrlPotSourceTree& tree, Bo_ns::TObjectsList* list,
                 std::vector<TPotNodeInfo*>& out) {
  // A null list ends the recursion, as for a node without children.
  if (!list) return;
  for (auto it = list->Begin(); it != list->End(); ++it) {
    auto* node = dynamic_cast<TPotNodeInfo*>(it->TryGetEditObject());
    if (!node) continue;
    // Only assigned pots are collected, but the walk goes on below every node, so pots under group
    // nodes are reached too. The order of the conditions keeps IsAssigned from being called on a
    // null ID.
    if (node->IsPot() && node->GetPotID() && node->GetPotID()->IsAssigned()) out.push_back(node);
    std::uint32_t count = 0;
    CollectPots(tree, tree.GetChildList(node, &count), out);
  }
}

// A device with a fader unit, two fader channels and two soft pots, a pot control on it and the
// pot frame set up for the control's pot ID.
struct PotScope {
  // Fills the device before the frame is made. The fader channels supply display-only pots and the
  // soft pots supply ordinary ones, so PotWhere can find one of each kind.
  PotScope() {
    device = app.AddNetDevice();
    EXPECT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 21, L"Faders"), nullptr);
    // Relies on the sample device having a mixer at index 0, as the result is used at once.
    auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0));
    EXPECT_NE(mixer->InsertFaderChannel(-1), nullptr);
    EXPECT_NE(mixer->InsertFaderChannel(-1), nullptr);
    EXPECT_NE(device->GetAudio()->AddSoftPot(), nullptr);
    EXPECT_NE(device->GetAudio()->AddSoftPot(), nullptr);
    control = std::make_unique<Mpd_ns::TPotControl>(device->AsMPO()->AsBO());
    frame = std::make_unique<TQRBPotFrm>(&host, &factory);
  }
  // Every assigned pot the frame lists for the control's pot ID.
  std::vector<TPotNodeInfo*> Pots() {
    // Sets the frame up anew on each call with an empty link source, so a destination that a test
    // has set before is lost.
    frame->Setup(nullptr, Qrbobjedit::TPotLinkSource{}, PotIDOf(control.get()));
    std::vector<TPotNodeInfo*> pots;
    CollectPots(*frame->Controller(), frame->Controller()->GetRootList(), pots);
    return pots;
  }
  // Returns the first pot of the wanted kind, whether the tree shows it or not. A node whose ID is
  // not a TPotID is passed over, and null means no such pot.
  TPotNodeInfo* PotWhere(bool displayOnly) {
    for (TPotNodeInfo* node : Pots()) {
      auto* id = dynamic_cast<Mpd_ns::TPotID*>(node->GetPotID());
      if (id && id->IsDisplayOnly() == displayOnly) return node;
    }
    return nullptr;
  }
  // A pot the control's pot ID takes.
  TPotNodeInfo* AcceptedPot() {
    // The control's ID may refuse some of the listed pots, so the drop test asks that ID itself
    // instead of taking the first pot.
    for (TPotNodeInfo* node : Pots())
      if (PotIDOf(control.get())->IsAcceptedFrom(node->GetPotID())) return node;
    return nullptr;
  }
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  // Declared before the frame and so destroyed after it, because Setup hands the frame a pot ID
  // that lives inside this control.
  std::unique_ptr<Mpd_ns::TPotControl> control;
  Qrbobjedit::TMPCtrlFactory factory;
  QWidget host;
  std::unique_ptr<TQRBPotFrm> frame;
};

// The field's text with both text options off. The second option turns the 0 into 1, and the name
// option turns false into true.
std::wstring TextOf(Mpd_ns::IPotID* id) { return id->GetDisplayName(0, false); }

TEST(PotLinkField, ShowsTheEmptyDisplayOnlyAndVanishedPotsAsTheOptionsAsk) {
  PotScope s;
  TPotNodeInfo* shown = s.PotWhere(true);
  TPotNodeInfo* plain = s.PotWhere(false);
  ASSERT_NE(shown, nullptr) << "a fader channel pot is display-only";
  ASSERT_NE(plain, nullptr) << "a soft pot is not";
  // A separate ID with the same value, so the field is tested on IDs the test owns and not on
  // those of the tree's nodes.
  Mpd_ns::TPotID displayOnly(shown->GetPotID()->GetValue());
  displayOnly.SetProject(s.app.Project());
  Mpd_ns::TPotID ordinary(plain->GetPotID()->GetValue());
  ordinary.SetProject(s.app.Project());
  // An address no provider of the project answers for.
  Mpd_ns::TPotID vanished((displayOnly.GetValue() & 0xFF000000u) | 0xFFF0u);
  // The value keeps the top byte of a real pot and replaces the rest: 0x01001234 would become
  // 0x0100FFF0. It gets the same project as the others, so the missing provider is due to the
  // address alone.
  vanished.SetProject(s.app.Project());
  // Both conditions are needed for the last table row: an unassigned ID would show "(none)"
  // without testing the missing provider.
  ASSERT_TRUE(vanished.IsAssigned());
  ASSERT_EQ(vanished.GetProvider(), nullptr);

  TQRBPotLink link;
  // A field that has never been given an ID shows this text. After SetPotID with null it shows
  // "(none)" instead, as the first table row checks.
  EXPECT_EQ(link.text(), QStringLiteral("(not assigned)"));
  EXPECT_TRUE(link.isReadOnly());
  EXPECT_FALSE(link.hasFrame());
  EXPECT_EQ(link.focusPolicy(), Qt::ClickFocus) << "not a tab stop";
  struct Row {
    const char* what;
    Mpd_ns::IPotID* id;
    bool marker;
    std::wstring text;
  };
  const std::wstring none = L"(none)";
  const Row rows[] = {
      {"null", nullptr, true, none},
      {"display-only with the marker", &displayOnly, true, TextOf(&displayOnly) + L" (Display Only)"},
      {"display-only without it", &displayOnly, false, TextOf(&displayOnly)},
      {"an ordinary pot with the marker", &ordinary, true, TextOf(&ordinary)},
      {"a pot whose provider has gone", &vanished, true, none},
  };
  // One field runs through all rows, so each row also shows that nothing of the previous text or
  // marker remains.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Set before the ID, so that the text made by SetPotID already takes the marker into account.
    link.SetDisplayOnlyMarker(row.marker);
    link.SetPotID(row.id);
    EXPECT_EQ(link.text().toStdWString(), row.text);
  }
  // Only the text falls back to "(none)". The field still points at the ID, whose value and
  // project it must leave alone.
  EXPECT_EQ(link.GetPotID(), &vanished) << "the shown ID is not cleared";
  EXPECT_EQ(vanished.GetProvider(), nullptr);
  EXPECT_TRUE(vanished.IsAssigned());
  link.SetPotID(&ordinary);
  // The marker is still on from the last row, but an ordinary pot gets no suffix. Each option
  // changes the text at once, without another SetPotID.
  link.SetSecondOption(true);
  EXPECT_EQ(link.text().toStdWString(), ordinary.GetDisplayName(1, false)) << "the text's flag";
  link.SetNameOption(true);
  EXPECT_EQ(link.text().toStdWString(), ordinary.GetDisplayName(1, true)) << "with the device";
}

TEST(PotLinkField, TakesOnePotIDEveryDropNotifiesAndAQuietSameValueDoesNothing) {
  PotScope s;
  TPotNodeInfo* pot = s.AcceptedPot();
  ASSERT_NE(pot, nullptr);
  Mpd_ns::TPotID dropped(pot->GetPotID()->GetValue());
  dropped.SetProject(s.app.Project());
  TQRBPotLink link;
  link.SetPotID(PotIDOf(s.control.get()));
  int changes = 0;
  std::uint32_t seen = 0;
  const void* seenObject = nullptr;
  // The pending ID is read inside the event because that is when it holds the dropped pot; once
  // the drop is over, it is the shown ID again.
  link.OnIDChange = [&](TQRBPotLink* sender) {
    ++changes;
    seen = sender->GetPendingID()->GetValue();
    seenObject = sender->GetPendingID();
  };

  Qrbobjedit::TQRBEditCtrlDragObject drag(nullptr, nullptr);
  // The same acceptable ID is added twice, so the refusal can only come from the number of
  // objects.
  drag.AddSrcObject(dropped.AsEditObject(), false, nullptr);
  drag.AddSrcObject(dropped.AsEditObject(), false, nullptr);
  EXPECT_FALSE(link.DragOverHandler(nullptr, &drag)) << "two objects";
  // Drops although the drag was refused: the drop handler has to check for itself and must not
  // rely on an earlier DragOverHandler call.
  link.DragDropHandler(nullptr, &drag);
  EXPECT_EQ(changes, 0);
  drag.ClearSrcObjects();
  EXPECT_FALSE(link.DragOverHandler(nullptr, &drag)) << "nothing";
  EXPECT_FALSE(link.DragOverHandler(nullptr, nullptr));

  drag.AddSrcObject(dropped.AsEditObject(), false, nullptr);
  ASSERT_TRUE(link.DragOverHandler(nullptr, &drag));
  link.DragDropHandler(nullptr, &drag);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(seen, dropped.GetValue());
  // Compares addresses, not values: the handler saw the dropped value in another object.
  EXPECT_NE(seenObject, static_cast<const void*>(&dropped)) << "the owner reads a copy";
  EXPECT_EQ(link.GetPendingID(), link.GetPotID()) << "the field keeps no copy after the event";

  // The owner writes the property and shows it; the same pot dropped again still notifies.
  link.SetPotID(&dropped);
  drag.ClearSrcObjects();
  drag.AddSrcObject(dropped.AsEditObject(), false, nullptr);
  // The dropped value now equals the shown one. A drop notifies all the same, unlike the quiet
  // assign below.
  link.DragDropHandler(nullptr, &drag);
  EXPECT_EQ(changes, 2);
  link.AssignPotID(&dropped, false);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(link.GetPendingID(), link.GetPotID()) << "a quiet assign of the shown value does nothing";
  Mpd_ns::TPotID other(0u);
  // The value 0 differs from the shown pot, so this assign is not skipped as the previous one was.
  // It raises no event, and the field then holds the caller's own object as pending, where a drop
  // hands over a copy.
  link.AssignPotID(&other, false);
  EXPECT_EQ(changes, 2) << "no notice without notify";
  EXPECT_EQ(link.GetPendingID(), &other);
}

TEST(PotSourceFrame, AssignHandsTheChosenPotToTheLinkFieldAndReleasesLetTheDestinationGo) {
  PotScope s;
  EXPECT_EQ(s.frame->Tree()->objectName(), QStringLiteral("VST_PotFrm"));
  EXPECT_NE(s.frame->GetContainer(), nullptr);
  // The frame is in edit mode from its creation, before any Setup.
  EXPECT_EQ(s.frame->Controller()->GetEditMode(), Qrbobjedit::cmEdit);
  TQRBPotLink link;
  link.SetPotID(PotIDOf(s.control.get()));
  std::uint32_t taken = 0;
  link.OnIDChange = [&](TQRBPotLink* sender) { taken = sender->GetPendingID()->GetValue(); };
  Qrbobjedit::TPotLinkSource source;
  // The link source names the field by a plain pointer. The test ends with that pointer dropped
  // from the controller, before the field goes out of scope ahead of the frame.
  source.potLink = &link;
  EXPECT_TRUE(s.frame->SetupFromObject(nullptr, source, PotIDOf(s.control.get())));
  EXPECT_EQ(s.host.windowTitle(), QStringLiteral("Potentiometers/Encoders"));
  std::vector<TPotNodeInfo*> pots;
  // Reads the tree directly, because s.Pots() would set the frame up again without the field as
  // its destination.
  CollectPots(*s.frame->Controller(), s.frame->Controller()->GetRootList(), pots);
  ASSERT_FALSE(pots.empty());
  TPotNodeInfo* chosen = nullptr;
  for (TPotNodeInfo* node : pots)
    if (s.frame->Controller()->IsElementVisible(node)) chosen = node;
  // The loop keeps the last visible pot, as a hidden one could not be chosen by a user.
  ASSERT_NE(chosen, nullptr);
  s.frame->Controller()->ClearSelection(false);
  s.frame->Controller()->Select(chosen, true);
  // Enabled by hand because click() does nothing on a disabled button, and the pot was selected
  // through the controller.
  s.frame->AssignButton()->setEnabled(true);
  // The browser's Assign hands the field a drag object whose one source object is the pot's node.
  {
    Qrbobjedit::TQRBEditCtrlDragObject probe(nullptr, nullptr);
    probe.AddSrcObject(chosen, false, nullptr);
    EXPECT_TRUE(link.PotDragOver(&probe, 0, 0)) << "a pot node";
  }
  s.frame->AssignButton()->click();
  // The value went from the button through the field's drop handling to OnIDChange, which stored
  // it.
  EXPECT_EQ(taken, chosen->GetPotID()->GetValue());

  // A pair naming neither the target controller nor the drop source changes nothing.
  Qrbobjedit::TSourceWindowRelease stranger{nullptr, &taken};
  // The address of taken serves only as a pointer that differs from the field's. Neither part of
  // the pair matches, so the destination has to stay.
  EXPECT_FALSE(s.frame->ReleaseDestination(&stranger));
  EXPECT_EQ(s.frame->Controller()->GetLinkSource().potLink, &link);
  Qrbobjedit::TSourceWindowRelease mine{nullptr, static_cast<void*>(&link)};
  // One matching part is enough: the controller part is null and the drop source is the field's
  // address.
  EXPECT_TRUE(s.frame->ReleaseDestination(&mine));
  EXPECT_FALSE(s.frame->Controller()->GetLinkSource().IsSet());
  s.frame->Setup(nullptr, source, PotIDOf(s.control.get()));
  // Null names no destination and releases whichever one is set. The Setup before it was needed
  // because the previous release had already cleared the source.
  EXPECT_TRUE(s.frame->ReleaseDestination(nullptr));
  EXPECT_FALSE(s.frame->Controller()->GetLinkSource().IsSet());
  // A project change begins: the destination and the tree's context go, hidden or not.
  s.frame->Setup(nullptr, source, PotIDOf(s.control.get()));
  // Makes sure that there is a context to lose, otherwise the null check at the end would prove
  // nothing.
  ASSERT_NE(s.frame->Controller()->GetContext(), nullptr);
  // The form has not been shown in this test, so this notice is handled while hidden, unlike the
  // wake-ups in the next test.
  s.frame->WndProc(QRBSourceFrames::kPotFrmProjectChangeCtrl, 1, 0);
  EXPECT_FALSE(s.frame->Controller()->GetLinkSource().IsSet());
  EXPECT_EQ(s.frame->Controller()->GetCurrentPotID(), QRBSourceFrames::EmptyPotIDOf());
  EXPECT_EQ(s.frame->Controller()->GetContext(), nullptr);
}

TEST(PotSourceFrame, EnabledSwitchesOnlyEditAndOffAndTheWakeUpsWaitForVisibility) {
  PotScope s;
  s.host.resize(TQRBPotFrm::kDefaultWidth, TQRBPotFrm::kDefaultHeight);
  s.frame->SetEnabled(false);
  EXPECT_EQ(s.frame->Controller()->GetEditMode(), Qrbobjedit::cmOff);
  // SetEnabled is the frame's own method and switches the controller's mode; it leaves the state
  // behind QWidget::isEnabled untouched.
  EXPECT_TRUE(s.frame->isEnabled()) << "the frame's own state stays";
  s.frame->SetEnabled(true);
  EXPECT_EQ(s.frame->Controller()->GetEditMode(), Qrbobjedit::cmEdit);

  auto* base = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  ASSERT_NE(base, nullptr);
  Mpd_ns::TMPProjectManager* manager = base->GetProjManager();
  ASSERT_NE(manager, nullptr);
  // Ends a step so that the manager is idle. Without this, the refusals below could come from a
  // busy manager and not from the hidden frame.
  manager->NotifyProgress(Mpd_ns::PMEV_STEP_END);
  ASSERT_TRUE(manager->IsIdle());

  // Hidden, nothing wakes the controller.
  s.frame->SetEnabled(false);
  s.frame->WndProc(QRBSourceFrames::kPotFrmProjectNotify, 0, 0);
  s.frame->WndProc(QRBSourceFrames::kPotFrmActionReport, 0, 0);
  s.frame->WndProc(QRBSourceFrames::kPotFrmProjectChangeCtrl, 3, 0);
  EXPECT_EQ(s.frame->Controller()->GetEditMode(), Qrbobjedit::cmOff);

  s.host.show();
  ASSERT_TRUE(s.frame->isVisible());
  struct Row {
    const char* what;
    std::uint32_t message;
    Platform::WParam wParam;
    bool idle;
    bool wakes;
  };
  // The last two rows differ only in the idle flag, so they show that a running project step holds
  // back a wake-up that would otherwise happen.
  const Row rows[] = {
      {"1076 wParam 0", QRBSourceFrames::kPotFrmProjectNotify, 0, true, true},
      {"1076 wParam 2", QRBSourceFrames::kPotFrmProjectNotify, 2, true, false},
      {"1078", QRBSourceFrames::kPotFrmActionReport, 7, true, true},
      {"1327 wParam 1, the begin notice", QRBSourceFrames::kPotFrmProjectChangeCtrl, 1, true, false},
      {"1327 wParam 3", QRBSourceFrames::kPotFrmProjectChangeCtrl, 3, true, true},
      {"1327 wParam 3 during a project step", QRBSourceFrames::kPotFrmProjectChangeCtrl, 3, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Puts the manager into the row's state before the message is sent, since an earlier row may
    // have left it in the other one.
    manager->NotifyProgress(row.idle ? Mpd_ns::PMEV_STEP_END : Mpd_ns::PMEV_STEP_BEGIN);
    // Switched off again for each row, or the edit mode from the row before would pass for a
    // wake-up.
    s.frame->SetEnabled(false);
    s.frame->WndProc(row.message, row.wParam, 0);
    EXPECT_EQ(s.frame->Controller()->GetEditMode(), row.wakes ? Qrbobjedit::cmEdit : Qrbobjedit::cmOff);
  }
  // The last row leaves a project step begun; it is ended here so that the manager is idle again
  // for the rest of the test.
  manager->NotifyProgress(Mpd_ns::PMEV_STEP_END);
  s.frame->CloseClick();
  EXPECT_FALSE(s.host.isVisible()) << "Close hides the owning form";
}

}  // namespace PotLinkCase
