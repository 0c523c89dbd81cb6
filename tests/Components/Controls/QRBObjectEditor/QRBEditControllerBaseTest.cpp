// The edit controller's core: defaults and name, edit modes, masters and slaves, the object
// lists of a three-level tree, the GUI lock, the controller's window and its container.
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/AutoSelectFirst.h"
#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Components/Controls/QRBObjectEditor/QRBECContainerBase.h"
#include "Platform/Format.h"
#include "services/QRBAppBase.h"
#include "support/ProtocolLog.h"

namespace {

using namespace Qrbobjedit;
using QrbTest::TECItem;
using QrbTest::TECTestController;
using QrbTest::TECTree;

// A controller in cmEdit on the tree's item vector; the resolver lets it find its context
// again by UID.
struct EditedTree {
  // The mode comes first because a controller that is off drops the context it is given. The tree
  // option is set before the context so that the first listing already goes below the top level.
  explicit EditedTree(bool tree = false) : resolver(&data.root) {
    controller.SetEditMode(cmEdit);
    if (tree) controller.SetOption(eco_TreeList, true);
    controller.SetContext(&data.root.items, false, nullptr);
  }
  // The order of the members matters: the resolver takes the address of the root, and the
  // controller, declared last, is destroyed first, while the items and the resolver it uses still
  // exist.
  TECTree data;
  QrbTest::TECUIDResolver resolver;
  TECTestController controller;
};

std::wstring SelectedName(TQRBEditControllerBase& controller) {
  Bo_ns::IQRBEditObject* first = controller.GetFirstSelected();
  return first ? first->GetName() : std::wstring(L"<none>");
}

TEST(EditController, ANewControllerIsOffWithTheDefaultSetsAndNoContext) {
  TECTestController controller;
  EXPECT_EQ(controller.GetEditMode(), cmOff);
  EXPECT_TRUE(controller.GetOptions() == (TECOptions{3, 10}));
  EXPECT_TRUE(controller.GetUndoActions() == (TECActionIDs{1, 2, 4, 6, 7, 8, 53, 58, 59}));
  EXPECT_TRUE(controller.GetSupportedActions() == (TECActionIDs{8, 51, 58, 59}));
  EXPECT_EQ(controller.GetDefaultUpdateReasons(), 7u);
  // The modes run from 0 to 5, so 255 cannot be one of them: it stands for no saved mode, and a
  // finished wake-up sets it again.
  EXPECT_EQ(controller.GetSavedEditMode(), 255);
  EXPECT_EQ(controller.GetContext(), nullptr);
  EXPECT_EQ(controller.GetElementTypeName(), L"Element");
  // Given a context while off, it shows nothing.
  TECTree data;
  // Even with the force argument set, the context is not kept, neither now nor for later:
  // GetContext stays null and the list stays empty.
  controller.SetContext(&data.root.items, true, nullptr);
  EXPECT_EQ(controller.GetContext(), nullptr);
  EXPECT_EQ(controller.GetElementCount(nullptr, true, false), 0u);
}

TEST(EditController, TheDiagnosticNameNamesClassAddressAndContainerAndIsComposedAgain) {
  TECTestController controller;
  // The name carries the address cut to 32 bits, so the expected text must be cut the same way or
  // it would differ in a 64-bit process.
  const std::wstring address =
      Platform::FormatW(L"0x%08x", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&controller)));
  EXPECT_EQ(controller.GetDiagName(), L"QrbTest::TECTestController(" + address + L")/<NO ECC-Owner>");
  TQRBECContainerBase container;
  controller.SetContainer(&container);
  // No call refreshes the name between the two checks. The part after the slash follows the
  // container as soon as the name is asked for again.
  EXPECT_EQ(controller.GetDiagName(), L"QrbTest::TECTestController(" + address + L")/" + container.GetName());
  EXPECT_EQ(container.GetName(),
            Platform::FormatW(L"ECContainerBase(0x%08x)",
                              static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&container))));
  controller.Initialize();
  EXPECT_EQ(controller.GetLabel()->GetText(), controller.GetDiagName());
  // The container is declared after the controller and is therefore destroyed before it. Taking
  // the controller out here ends the link while both are alive.
  controller.SetContainer(nullptr);
}

// From every mode to every mode: the mode, saved mode, context and selection afterwards.
TEST(EditController, EveryModeChangeFollowsTheTransitionTable) {
  // All 36 pairs are run, each on a fresh fixture, so that no saved mode or context of one pair
  // leaks into the next.
  for (std::uint8_t from = 0; from <= 5; ++from) {
    for (std::uint8_t to = 0; to <= 5; ++to) {
      SCOPED_TRACE(testing::Message() << "from " << int(from) << " to " << int(to));
      EditedTree fixture;
      TECTestController& c = fixture.controller;
      ASSERT_EQ(SelectedName(c), L"A");
      switch (from) {
        case cmOff: c.SetEditMode(cmOff); break;
        case cmRestore: c.SetEditMode(cmRestore); break;
        case cmHibernate: c.SetEditMode(cmHibernate); break;
        // The way leads through cmHibernate because only entering that mode saves the one before
        // it. Here cmEdit is saved, which the rows starting from cmSleep and cmWakeUp rely on; a
        // direct step from cmEdit to cmSleep is accepted too but would leave 255.
        case cmSleep:
          c.SetEditMode(cmHibernate);
          c.SetEditMode(cmSleep);
          break;
        case cmWakeUp:
          c.SetEditMode(cmHibernate);
          c.SetEditMode(cmSleep);
          c.SetEditMode(cmWakeUp);
          break;
        // The remaining mode is cmEdit, in which the fixture already is.
        default: break;
      }
      ASSERT_EQ(c.GetEditMode(), from);
      Bo_ns::IBlockObject* contextBefore = c.GetContext();
      const std::uint8_t savedBefore = c.GetSavedEditMode();
      // Off, restore and edit may go to any other mode; the three hibernation modes are
      // restricted. Example: hibernated out of cmEdit, a controller in cmWakeUp goes on to cmEdit,
      // the saved mode, or back to cmSleep, and refuses cmOff, cmRestore and cmHibernate. A
      // refused change leaves the mode as it was. The test for the same mode stands last because
      // it overrides the others.
      bool accepted = true;
      if (from == cmHibernate) accepted = to == cmSleep || to == cmWakeUp;
      if (from == cmSleep) accepted = to == cmWakeUp || to == cmOff;
      if (from == cmWakeUp) accepted = to == cmSleep || to == savedBefore;
      if (to == from) accepted = false;

      c.SetEditMode(to);

      EXPECT_EQ(c.GetEditMode(), accepted ? to : from);
      // Hibernating stores the mode that was left, for instance cmRestore when coming from there.
      // The value is used up, back to 255, on every accepted step out of cmWakeUp, even back to
      // cmSleep, and when a sleeping controller is switched off.
      std::uint8_t saved = savedBefore;
      if (accepted && to == cmHibernate) saved = from;
      if (accepted && (from == cmWakeUp || (from == cmSleep && to == cmOff))) saved = 255;
      EXPECT_EQ(c.GetSavedEditMode(), saved);
      Bo_ns::IBlockObject* context = contextBefore;
      // Only the step from cmOff to cmEdit looks the context up again. After a hibernation, mode
      // changes alone leave it null, even on reaching cmEdit; it takes WakeUp to bring it back.
      if (accepted && (to == cmOff || to == cmHibernate)) context = nullptr;
      if (accepted && from == cmOff && to == cmEdit) context = &fixture.data.root.items;
      EXPECT_EQ(c.GetContext(), context);
      // Whenever there is a context its first element is selected, and without one nothing is.
      EXPECT_EQ(SelectedName(c), context ? L"A" : L"<none>");
    }
  }
}

TEST(EditController, OffAndOnAgainFindsTheContextByItsUIDAndRestoresTheSelection) {
  EditedTree fixture;
  TECTestController& c = fixture.controller;
  // B is chosen because the automatic selection would give A: finding B after the round trip
  // proves that the selection was saved and not merely made anew.
  ASSERT_TRUE(c.Select(fixture.data.b, true));
  c.SetEditMode(cmOff);
  EXPECT_EQ(c.GetContext(), nullptr);
  EXPECT_EQ(c.GetElementCount(nullptr, true, false), 0u);
  c.SetEditMode(cmEdit);
  EXPECT_EQ(c.GetContext(), &fixture.data.root.items);
  EXPECT_EQ(SelectedName(c), L"B");
  EXPECT_EQ(c.GetName(), L"Items");
}

TEST(EditController, SleepAndWakeUpTakeTheSlavesThatFollowTheMode) {
  EditedTree fixture;
  TECTestController slave;
  slave.SetEditMode(cmEdit);
  // Linking alone hands the master's context to the slave, which never gets a SetContext of its
  // own. The slave must be in cmEdit before that, since it would take no context while off.
  ASSERT_TRUE(slave.SetMaster(&fixture.controller));
  ASSERT_EQ(slave.GetContext(), &fixture.data.root.items);
  ASSERT_EQ(slave.GetEditMode(), cmEdit);

  fixture.controller.Hibernate();
  // Hibernate passes through cmHibernate and ends in cmSleep, so cmHibernate is not a mode to
  // expect afterwards.
  EXPECT_EQ(fixture.controller.GetEditMode(), cmSleep);
  EXPECT_EQ(slave.GetEditMode(), cmSleep);
  EXPECT_EQ(fixture.controller.GetContext(), nullptr);
  // Asleep already: nothing happens.
  fixture.controller.Hibernate();
  EXPECT_EQ(fixture.controller.GetEditMode(), cmSleep);

  fixture.controller.WakeUp(nullptr);
  // Unlike the bare mode changes of the transition table, WakeUp also finds the context and
  // selection again, and the linked slave comes along with both its mode and its context.
  EXPECT_EQ(fixture.controller.GetEditMode(), cmEdit);
  EXPECT_EQ(fixture.controller.GetContext(), &fixture.data.root.items);
  EXPECT_EQ(SelectedName(fixture.controller), L"A");
  EXPECT_EQ(slave.GetEditMode(), cmEdit);
  EXPECT_EQ(slave.GetContext(), &fixture.data.root.items);
  // Awake: a wake-up changes no mode.
  fixture.controller.WakeUp(nullptr);
  EXPECT_EQ(fixture.controller.GetEditMode(), cmEdit);

  // The hibernation kinds of message 1231.
  fixture.controller.SetHibernation(4);
  EXPECT_EQ(fixture.controller.GetEditMode(), cmSleep);
  // Kinds 4 and 3 both leave the controller in cmSleep, while kind 6 brings it back to the mode
  // saved before, here cmEdit.
  fixture.controller.SetHibernation(3);
  EXPECT_EQ(fixture.controller.GetEditMode(), cmSleep);
  fixture.controller.SetHibernation(6);
  EXPECT_EQ(fixture.controller.GetEditMode(), cmEdit);
}

// ---- masters and slaves

struct ReactionCase {
  const char* name;
  // The mask holds the reasons the slave has subscribed to for this master, and the reason is what
  // it is told. A reaction needs the two to share a bit, and the flags in the last line of the
  // struct are the reactions expected.
  std::uint32_t mask;
  std::uint32_t reason;
  bool masterAsleep;
  // A selection can be mirrored only where both controllers list the same elements, so these rows
  // start the slave on the master's items instead of on a tree of its own.
  bool startOnMasterItems;
  bool takesContext, mirrorsSelection, refreshesGUI, followsMode;
};

// The slave starts in cmRestore on other items (or on its master's, where it is to mirror),
// with nothing selected; the master has C selected.
TEST(EditControllerLinks, EachReasonMeetsEachMaskAsTheTableSays) {
  // With surComplete the reactions are tried in the order context, selection, GUI, and the first
  // one the mask allows ends the search. Example: the mask surSelection | surGUIUpdate mirrors C
  // and makes no separate refresh. Following the mode stands outside that order, so
  // surModeChangeFMM | surGUIUpdate gives both the mode and the refresh.
  const ReactionCase cases[] = {
      {"context taken", surContext, surContext, false, false, true, false, false, false},
      {"context not taken", surSelection, surContext, false, false, false, false, false, false},
      {"selection mirrored", surSelection, surSelection, false, true, false, true, false, false},
      {"selection not mirrored", surContext, surSelection, false, true, false, false, false, false},
      {"GUI refreshed", surGUIUpdate, surGUIUpdate, false, false, false, false, true, false},
      {"GUI not refreshed", surContext, surGUIUpdate, false, false, false, false, false, false},
      {"mode followed", surModeChangeFMM, surModeChangeFMM, false, false, false, false, false, true},
      {"mode not followed", surContext, surModeChangeFMM, false, false, false, false, false, false},
      {"complete takes the context first", 7, surComplete, false, false, true, false, false, false},
      {"complete mirrors before the GUI", surSelection | surGUIUpdate, surComplete, false, true,
       false, true, false, false},
      {"complete refreshes last", surGUIUpdate, surComplete, false, false, false, false, true, false},
      {"complete follows the mode too", surModeChangeFMM | surGUIUpdate, surComplete, false, false,
       false, false, true, true},
      {"an action bit makes no reaction", surBeginAction | surDoneAction, surDoneAction, false,
       false, false, false, false, false},
      {"a sleeping master's context is ignored", 7, surContext, true, false, false, false, false,
       false},
      {"a sleeping master's selection is ignored", 7, surSelection, true, true, false, false, false,
       false},
      {"a sleeping master's GUI is ignored", 7, surGUIUpdate, true, false, false, false, false,
       false},
  };
  // The recording visualizers are known to the controllers only while this scope lives; without it
  // SetVisualControl below would answer false.
  QrbTest::TECVisualizerScope visualizers;
  for (const ReactionCase& row : cases) {
    SCOPED_TRACE(row.name);
    EditedTree master;
    ASSERT_TRUE(master.controller.Select(master.data.c, true));
    TECTree other;
    Bo_ns::IBlockObject* start = row.startOnMasterItems
                                     ? static_cast<Bo_ns::IBlockObject*>(&master.data.root.items)
                                     : &other.root.items;
    QrbTest::TECTestControl control;
    TECTestController slave;
    // With automatic selection on, setting a context would select its first element, and the rows
    // that expect no selection could not tell a mirrored one from an automatic one.
    slave.SetOption(eco_AutoSelect, false);
    slave.SetEditMode(cmEdit);
    ASSERT_TRUE(slave.SetVisualControl(&control, false));
    QrbTest::TECRecordingVisualizer* visualizer = QrbTest::LastRecordingVisualizer();
    slave.UpdateMasterLink(&master.controller, true, row.mask, {});
    // The state under test is set after the link, because joining a master already tells the slave
    // surComplete and may change it. cmRestore differs from the master's cmEdit, so following the
    // mode can be seen.
    slave.SetEditMode(cmRestore);
    slave.SetContext(start, true, nullptr);
    slave.ClearSelection(false);
    if (row.masterAsleep) master.controller.Hibernate();
    // The count is taken last, after the hibernation as well, so that only updates caused by the
    // OnUpdate below are measured.
    const int updates = visualizer->updates;

    slave.OnUpdate(&master.controller, row.reason);

    // On the master's own items a taken context would look the same as before, so it is checked
    // only where the slave began elsewhere.
    if (!row.startOnMasterItems) {
      EXPECT_EQ(slave.GetContext() == &master.data.root.items, row.takesContext);
    }
    EXPECT_EQ(SelectedName(slave), row.mirrorsSelection ? L"C" : L"<none>");
    EXPECT_EQ(visualizer->updates > updates, row.refreshesGUI);
    EXPECT_EQ(slave.GetEditMode(), row.followsMode ? cmEdit : cmRestore);
  }
}

TEST(EditControllerLinks, SetMasterClearsAutoSelectEvenWhenRefusedAndLimitsActionsToDelete) {
  EditedTree master;
  TECTestController slave;
  // The master enters the slave by itself here, without the slave having set a master. The set
  // already holds it, so SetMaster is refused, yet the slave's eco_AutoSelect is cleared all the
  // same.
  ASSERT_TRUE(master.controller.AddSlave(&slave));
  EXPECT_FALSE(slave.SetMaster(&master.controller));
  EXPECT_FALSE(slave.GetOptions().Contains(eco_AutoSelect));
  master.controller.RemoveSlave(&slave);

  TECTestController linked;
  ASSERT_TRUE(linked.SetMaster(&master.controller));
  // The second argument is an action ID that narrows the answer. With 0 or 7 the whole mask of the
  // link applies, with 58 nothing is left of it.
  EXPECT_EQ(linked.GetUpdateReasons(&master.controller, 0), 0x1E7u);
  EXPECT_EQ(linked.GetUpdateReasons(&master.controller, 7), 0x1E7u);
  EXPECT_EQ(linked.GetUpdateReasons(&master.controller, 58), 0u);
  // A controller it has no entry for: the default reasons.
  EXPECT_EQ(linked.GetUpdateReasons(&slave, 58), 7u);
  // The mode link makes it no top-level controller.
  EXPECT_FALSE(linked.GetOptions().Contains(eco_TopLevel));
  EXPECT_TRUE(linked.ReleaseMaster());
  EXPECT_EQ(linked.GetMaster(), nullptr);
  // There is nothing left to release, which the second call reports as false.
  EXPECT_FALSE(linked.ReleaseMaster());
}

TEST(EditControllerLinks, ALinkReducedToDragOverIsDissolvedAndOptionTenFollowsTheLinks) {
  EditedTree master;
  TECTestController slave;
  slave.SetOption(eco_DragOverReason, true);
  slave.UpdateMasterLink(&master.controller, true, surGUIUpdate, {});
  // The option adds surDoDragOver to what was asked for. Taking surGUIUpdate away again leaves
  // that bit alone, which does not keep a link alive: the entry goes on both sides, and the slave
  // answers with the default reasons, 7.
  EXPECT_EQ(slave.GetUpdateReasons(&master.controller, 0), surGUIUpdate | surDoDragOver);
  EXPECT_EQ(master.controller.GetSlaves().count(&slave), 1u);
  slave.UpdateMasterLink(&master.controller, false, surGUIUpdate, {});
  EXPECT_EQ(slave.GetUpdateReasons(&master.controller, 0), 7u);
  EXPECT_EQ(master.controller.GetSlaves().count(&slave), 0u);

  TECTestController follower;
  follower.SetContextMaster(&master.controller);
  EXPECT_EQ(follower.GetUpdateReasons(&master.controller, 0), 0x16Cu);
  EXPECT_FALSE(follower.GetOptions().Contains(eco_TopLevel));
  follower.SetContextMaster(nullptr);
  EXPECT_TRUE(follower.GetOptions().Contains(eco_TopLevel));
  EXPECT_EQ(master.controller.GetSlaves().count(&follower), 0u);
  // This option wins over having no master: it clears eco_TopLevel at once, without any change to
  // the links.
  follower.SetOption(eco_NeverTopLevel, true);
  EXPECT_FALSE(follower.GetOptions().Contains(eco_TopLevel));
}

TEST(EditControllerLinks, AContextMasterGivesItsSelectedObjectAsContext) {
  EditedTree master;
  TECTestController follower;
  follower.SetEditMode(cmEdit);
  follower.SetContextMaster(&master.controller);
  // With SetMaster the slave shares the master's context; here it is given the object selected in
  // it, first the automatically selected A and then, as the selection moves, C.
  EXPECT_EQ(follower.GetContext(), static_cast<Bo_ns::IBlockObject*>(master.data.a));
  ASSERT_TRUE(master.controller.Select(master.data.c, true));
  EXPECT_EQ(follower.GetContext(), static_cast<Bo_ns::IBlockObject*>(master.data.c));
}

TEST(EditControllerLinks, SlavesAreToldEveryReasonAndLeavingDuringTheVisitIsSafe) {
  EditedTree master;
  QrbTest::TECRecordingSlave first, second;
  ASSERT_TRUE(master.controller.AddSlave(&first));
  EXPECT_FALSE(master.controller.AddSlave(&first));
  ASSERT_TRUE(master.controller.AddSlave(&second));
  // Joining sends surComplete once. The refused second AddSlave sends nothing more.
  EXPECT_EQ(first.received, (std::vector<std::uint32_t>{surComplete}));
  // The first to be visited takes the other out of the set.
  auto* leaving = std::less<void*>()(&first, &second) ? &second : &first;
  // Which of two local objects lies lower in memory is not fixed, so it is worked out at run time;
  // std::less orders unrelated pointers, which a plain comparison does not promise. The one that
  // leaves has the higher address.
  auto* staying = leaving == &second ? &first : &second;
  // The hook runs within UpdateSlaves, when the set still holds both. Removing one there must
  // neither upset the walk over the set nor let the removed slave be told.
  master.controller.OnBeforeUpdateSlaves = [&](TQRBEditControllerBase*, std::uint32_t) {
    master.controller.RemoveSlave(leaving);
  };
  // Both lists still hold the surComplete from joining, which would spoil the comparison below.
  staying->received.clear();
  leaving->received.clear();
  master.controller.UpdateSlaves(surGUIUpdate);
  EXPECT_EQ(staying->received, (std::vector<std::uint32_t>{surGUIUpdate}));
  EXPECT_TRUE(leaving->received.empty());
  // Slaves that are no controllers do not leave by themselves.
  master.controller.RemoveSlave(staying);
  EXPECT_EQ(GetUpdateReasonName(0x400), std::wstring(L"surGUIUpdateBE"));
  EXPECT_EQ(GetUpdateReasonName(0x800), std::wstring(L"<UNKNOWN UpdtReason>"));
}

TEST(EditControllerLinks, DestroyingMasterOrSlaveFirstLeavesNoLinkBehind) {
  TECTree data;
  auto master = std::make_unique<TECTestController>();
  auto slave = std::make_unique<TECTestController>();
  ASSERT_TRUE(slave->SetMaster(master.get()));
  master.reset();
  // The master clears the slave's pointer as it goes. Asked for a null master, the slave then has
  // no entry and gives the default reasons.
  EXPECT_EQ(slave->GetMaster(), nullptr);
  EXPECT_EQ(slave->GetUpdateReasons(nullptr, 0), 7u);
  master = std::make_unique<TECTestController>();
  slave->SetContextMaster(master.get());
  slave.reset();
  // In the other order a controller that is a slave takes itself out of its master's set when
  // destroyed, also when it was linked by SetContextMaster.
  EXPECT_TRUE(master->GetSlaves().empty());
}

// A slave that throws: the guard logs its label and rethrows, the later slaves are skipped, and
// the controller's lock and state bits are released on the way out.
TEST(EditControllerLinks, AnExceptionInASlaveIsLoggedWithTheGuardsLabelAndPassesOn) {
  struct ThrowingSlave : QrbTest::TECRecordingSlave {
    void OnUpdate(TQRBEditControllerBase* master, std::uint32_t reason) override {
      // Only surContext throws. AddSlave already reports surComplete, and an exception there would
      // end the test before the log is captured.
      if (reason == surContext) throw std::runtime_error("slave failed");
      TECRecordingSlave::OnUpdate(master, reason);
    }
  } thrower;
  // The fixture is declared after the thrower and destroyed before it, so the controller never
  // holds a pointer to a slave that is gone.
  EditedTree fixture;
  ASSERT_TRUE(fixture.controller.AddSlave(&thrower));
  bool after = false;
  fixture.controller.OnAfterUpdateSlaves = [&](TQRBEditControllerBase*, std::uint32_t reason) {
    if (reason == surContext) after = true;
  };
  const auto lines = QrbTest::CaptureLog([&] {
    // The exception is caught inside the lambda, so CaptureLog returns normally and the lines
    // written on the way can be examined.
    EXPECT_THROW(fixture.controller.SetContext(&fixture.data.root.items, true, nullptr),
                 std::runtime_error);
  });
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"SlaveController->OnUpdate(this, Reason)"));
  EXPECT_FALSE(after);
  EXPECT_EQ(fixture.controller.GetGUILockLevel(), 0);
  EXPECT_FALSE(fixture.controller.HasState(ecs_SettingContext | ecs_UpdatingObjectsList |
                                           ecs_UnlockingGUI));
}

// ---- object lists

TEST(EditControllerLists, SelectingByAnIndexBeyondTheListWarnsAndSkipsIt) {
  EditedTree fixture;
  // The automatically selected A has to go first, or it would still be the first selected and hide
  // that B was taken.
  fixture.controller.ClearSelection(false);
  const auto lines = QrbTest::CaptureLog([&] {
    // The list has three rows, so 3 is the first index beyond it. It is reported and left out,
    // while 1 still selects B and the call answers true.
    EXPECT_TRUE(fixture.controller.SelectIndices({1, 3}, false, false));
  });
  EXPECT_TRUE(QrbTest::AnyContains(
      lines, L"TQRBEditControllerBase::Select - Select(" + fixture.controller.GetDiagName() +
                 L") - Index(3) NOT in provided dataobjects size(3)"));
  EXPECT_EQ(SelectedName(fixture.controller), L"B");
}

TEST(EditControllerLists, AThreeLevelTreeIsListedDepthFirstWithLevelsAndPathHashes) {
  EditedTree fixture(true);
  TECTestController& c = fixture.controller;
  TECTree& d = fixture.data;
  const std::vector<TECItem*> order{d.a, d.a1, d.a1a, d.a1b, d.a2, d.b, d.c, d.c1};
  const std::vector<int> levels{0, 1, 2, 2, 1, 0, 0, 1};
  // A path reads from the element outwards: its own index, then that of each parent, then a
  // closing 0. For a1b that is 1 within a1, 0 for a1 within a, 0 for a within the root, and the
  // end: 1.0.0.0.
  const std::vector<std::wstring> paths{L"0.0",     L"0.0.0", L"0.0.0.0", L"1.0.0.0",
                                        L"1.0.0",   L"1.0",   L"2.0",     L"0.2.0"};
  ASSERT_EQ(c.GetElementCount(nullptr, true, false), order.size());
  EXPECT_EQ(c.GetElementCount(nullptr, false, false), 3u);
  EXPECT_EQ(c.GetMaxObjectListLevel(), 2);
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.GetElementAt(nullptr, static_cast<std::uint32_t>(i)), order[i]);
    EXPECT_EQ(c.GetElementIndex(order[i]), static_cast<int>(i));
    EXPECT_EQ(c.GetElementLevel(order[i]), levels[i]);
    std::vector<std::uint8_t> bytes;
    // The hash runs over two bytes for each character, low byte first. The bytes are built by hand
    // because wchar_t has four bytes on some platforms; the high byte is 0 for digits and dots.
    for (wchar_t ch : paths[i]) {
      bytes.push_back(static_cast<std::uint8_t>(ch));
      bytes.push_back(0);
    }
    const auto expected = static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    EXPECT_EQ(c.GetElementPathHash(c.GetListObjectAt(static_cast<std::uint32_t>(i), nullptr)), expected);
  }
  TListObjectInfo* a = c.GetEditObjectInfo(d.a);
  ASSERT_NE(a, nullptr);
  // The second argument decides the depth: false counts the two direct kids a1 and a2, true also
  // counts a1a and a1b below them.
  EXPECT_EQ(c.GetElementCount(a->listObject, false, false), 2u);
  EXPECT_EQ(c.GetElementCount(a->listObject, true, false), 4u);
  // With a parent given, the index counts within its kids, not over the whole list.
  EXPECT_EQ(c.GetElementAt(d.a1, 1), d.a1b);
  EXPECT_EQ(c.GetParentEditObject(d.a1b), d.a1);
  // The parent of a top-level element is the controller itself and not null.
  EXPECT_EQ(c.GetParentEditObject(d.a), &c);
  // The starting value 9 shows that the count is written even when there is no child list to
  // return.
  std::uint32_t kids = 9;
  EXPECT_EQ(c.GetChildList(d.b, &kids), nullptr);
  EXPECT_EQ(kids, 0u);
  EXPECT_EQ(c.GetRootList()->GetName(), L"OL-L00");
  EXPECT_EQ(c.GetChildList(d.a1, nullptr)->GetName(), L"OL-L02");
  EXPECT_EQ(c.GetElementPathHash(nullptr), 0u);
  std::int32_t flat = -2;
  EXPECT_EQ(c.FindElement(d.c1, &flat, nullptr), d.c1);
  EXPECT_EQ(flat, 7);
  EXPECT_EQ(c.FindListObjectOf(d.a2, &flat, nullptr, false), c.GetListObjectAt(4, nullptr));

  // Without the tree option only the first level is listed.
  c.SetOption(eco_TreeList, false);
  c.UpdateObjectsList();
  EXPECT_EQ(c.GetElementCount(nullptr, true, false), 3u);
  EXPECT_EQ(c.GetMaxObjectListLevel(), 0);
  // A row that is no longer listed has the index -1. The top-level rows close up, so C moves from
  // index 6 to 2.
  EXPECT_EQ(c.GetElementIndex(d.a1), -1);
  EXPECT_EQ(c.GetElementAt(nullptr, 2), d.c);
}

TEST(EditControllerLists, AnEmptyContextListsNothingOrOnlyTheDropRow) {
  QrbTest::TECRoot root;
  TECTestController c;
  c.SetEditMode(cmEdit);
  c.SetContext(&root.items, false, nullptr);
  // With nothing to list there is still a root list, a placeholder with its own name, so callers
  // get an object rather than null.
  EXPECT_EQ(c.GetRootList()->GetName(), L"ECBaseDummy");
  EXPECT_EQ(c.GetElementCount(nullptr, true, false), 0u);

  c.SetOption(eco_DropTarget, true);
  c.UpdateObjectsList();
  EXPECT_EQ(c.GetElementCount(nullptr, true, false), 0u) << "no drop row while Add is unsupported";
  c.Support(1);
  c.UpdateObjectsList();
  ASSERT_EQ(c.GetElementCount(nullptr, true, false), 1u);
  // The third argument leaves the drop row out of the count, which tells the real elements from
  // what is shown.
  EXPECT_EQ(c.GetElementCount(nullptr, true, true), 0u);
  EXPECT_TRUE(c.IsDropTargetIndex(0));
  Bo_ns::IQRBEditObject* row = c.GetElementAt(nullptr, 0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetName(), L"Drop here to Add new Element ...");
  EXPECT_TRUE(c.IsElementMarked(row));
  // The row is marked but not showable, and automatic selection takes showable elements only. That
  // is why nothing is selected although one row exists.
  EXPECT_FALSE(c.CanShowElement(row));
  EXPECT_EQ(c.GetSelectedCount(), 0u);
}

TEST(EditControllerLists, TheSameContextWithoutForceOrRemoteDoesNothing) {
  EditedTree fixture;
  const int fills = fixture.controller.fills;
  fixture.controller.SetContext(&fixture.data.root.items, false, nullptr);
  EXPECT_EQ(fixture.controller.fills, fills);
  fixture.controller.SetContext(&fixture.data.root.items, true, nullptr);
  // The force argument makes the controller read the same context again, which the fill counter of
  // the test controller shows.
  EXPECT_GT(fixture.controller.fills, fills);
}

// ---- the GUI lock

TEST(EditControllerGUI, OnlyTheOutermostLockParksTheSelectionAndOpensTheBracket) {
  QrbTest::TECVisualizerScope visualizers;
  QrbTest::TECTestControl control;
  EditedTree fixture(true);
  TECTestController& c = fixture.controller;
  ASSERT_TRUE(c.SetVisualControl(&control, false));
  QrbTest::TECRecordingVisualizer* visualizer = QrbTest::LastRecordingVisualizer();
  ASSERT_EQ(c.GetVisualizer(), visualizer);
  ASSERT_TRUE(c.Select(fixture.data.a2, true));
  const int begins = visualizer->begins, ends = visualizer->ends;

  // The level goes 1, 2, 1: only the step from 0 opens the bracket, and the inner unlock does not
  // close it. Until the level is back at 0 the selection waits in a second list, recognised by its
  // name.
  c.LockGUI();
  c.LockGUI();
  c.UnlockGUI();
  EXPECT_EQ(visualizer->begins, begins + 1);
  EXPECT_EQ(visualizer->ends, ends);
  EXPECT_EQ(c.GetCurrentSelectionList().GetName(), L"ReSelObjs");
  EXPECT_TRUE(c.IsGUILocked());
  // Requested twice while locked: updated once at the unlock.
  c.RequestGUIUpdate({1, 4});
  c.RequestGUIUpdate({4});
  EXPECT_TRUE(visualizer->elementUpdates.empty());
  c.UnlockGUI();
  EXPECT_EQ(visualizer->ends, ends + 1);
  ASSERT_EQ(visualizer->elementUpdates.size(), 1u);
  // The two requests are merged into one set, so index 4 appears once.
  EXPECT_EQ(visualizer->elementUpdates[0], (TECIndexSet{1, 4}));
  EXPECT_EQ(SelectedName(c), L"A2");
  EXPECT_EQ(c.GetCurrentSelectionList().GetName(), L"SelObjs");
  // At level 0 an unlock runs the level-0 work again.
  c.UnlockGUI();
  // The level stops at 0 instead of going negative, so a surplus unlock does not cancel a later
  // lock.
  EXPECT_EQ(c.GetGUILockLevel(), 0);
  EXPECT_EQ(SelectedName(c), L"A2");
}

TEST(EditControllerGUI, AnElementRemovedWhileLockedIsNotSelectedAfterTheUnlock) {
  EditedTree fixture(true);
  TECTestController& c = fixture.controller;
  ASSERT_TRUE(c.Select(fixture.data.a1b, true));
  c.LockGUI();
  // The last kid of a1 is a1b, the element parked by the lock. The unlock must look it up in the
  // new list of seven rows and drop it when it is not found, rather than select it from memory.
  fixture.data.a1->kids.pop_back();
  c.UpdateObjectsList();
  c.UnlockGUI();
  EXPECT_EQ(c.GetSelectedCount(), 0u);
  EXPECT_EQ(c.GetElementCount(nullptr, true, false), 7u);
}

// ---- the controller's window

class RecordingApp : public Qrbapp::TQRBAppBase {
 public:
  bool DoHandleMsg(Qrbapp::WindowMessage& message) override {
    // Only messages from 1224 to 1400 are recorded and reported as handled. Others go to the base
    // class, so that the application window keeps working.
    if (message.message < 1224 || message.message > 1400) return TQRBAppBase::DoHandleMsg(message);
    received.push_back({message.message, message.wParam, message.lParam});
    return true;
  }
  struct Received {
    std::uint32_t message;
    Platform::WParam wParam;
    Platform::LParam lParam;
    bool operator==(const Received&) const = default;
  };
  std::vector<Received> received;
};

class ActionRecordingController : public TECTestController {
 public:
  bool ExecuteAction(std::uint32_t actionID, TQRBEditCtrlDragObject*) override {
    actions.push_back(actionID);
    return true;
  }
  std::vector<std::uint32_t> actions;
};

TEST(EditControllerWindow, MessagesAreHandledOrPassedToTheApplicationWindowAsTheTableSays) {
  RecordingApp app;
  // The application window must exist before the controller, which passes messages on to it. The
  // inner block destroys the controller before the application shuts down.
  ASSERT_TRUE(app.StartUp());
  {
    ActionRecordingController c;
    const auto handle = c.GetWindowHandle();
    // The cast to the base comes first because a base may lie at another address within the
    // object, and the message carries the base pointer.
    const auto self = reinterpret_cast<Platform::WParam>(static_cast<TQRBEditControllerBase*>(&c));
    EXPECT_EQ(Qrbapp::SendWindowMessage(handle, QRB_WM_EC_ANNOUNCE_CHANGES, 1, 0), 1);
    EXPECT_EQ(Qrbapp::SendWindowMessage(handle, QRB_WM_EC_ANNOUNCE_CHANGES, 1, 0), 1);
    // Two requests, one notice: the second finds the option already set and is answered with 1
    // without telling the application again.
    ASSERT_EQ(app.received.size(), 1u);
    EXPECT_EQ(app.received[0], (RecordingApp::Received{QRB_WM_EC_DATA_CHANGED, self, 0}));
    EXPECT_TRUE(c.GetOptions().Contains(eco_AnnounceChanges));
    EXPECT_EQ(Qrbapp::SendWindowMessage(handle, QRB_WM_EC_ANNOUNCE_CHANGES, 0, 0), 1);
    EXPECT_FALSE(c.GetOptions().Contains(eco_AnnounceChanges));

    app.received.clear();
    EXPECT_EQ(Qrbapp::SendWindowMessage(handle, 1300, 7, 9), 0);
    EXPECT_EQ(Qrbapp::SendWindowMessage(handle, 1226, 1, 2), 0);
    EXPECT_EQ(Qrbapp::SendWindowMessage(handle, QRB_WM_EC_NONE, 1, 2), 0);
    // Messages the controller does not handle arrive with both parameters unchanged, while
    // QRB_WM_EC_NONE is swallowed.
    EXPECT_EQ(app.received, (std::vector<RecordingApp::Received>{{1300, 7, 9}, {1226, 1, 2}}));

    c.PostECMsg(QRB_WM_EC_EXECUTE_ACTION, 7, 0);
    // A posted message waits in the dispatcher's queue, unlike a sent one, which is handled before
    // the call returns.
    EXPECT_TRUE(c.actions.empty());
    Platform::Dispatcher::Instance().ProcessPending();
    EXPECT_EQ(c.actions, (std::vector<std::uint32_t>{7}));
    // A message still queued when the controller goes never runs.
    c.PostECMsg(QRB_WM_EC_EXECUTE_ACTION, 8, 0);
  }
  Platform::Dispatcher::Instance().ProcessPending();
  app.Shutdown();
}

// ---- visualizer binding and the container

TEST(EditControllerContainer, ControllersEnterOnceMoveAndAreDetached) {
  auto first = std::make_unique<TQRBECContainerBase>();
  TQRBECContainerBase second;
  TECTestController a(first.get()), b(first.get());
  // Each controller entered the container in its constructor. Adding one again answers true but
  // does not enter it twice, so the count stays 2.
  EXPECT_TRUE(first->AddController(&a));
  EXPECT_EQ(first->GetControllerCount(), 2u);
  Bo_ns::TObjectsList list;
  EXPECT_EQ(first->GetControllers(&list), 2u);
  EXPECT_EQ(EC_Util_FindEC(first.get(), a.typeID), list.GetItem(0).TryGetEditObject());
  b.SetContainer(&second);
  EXPECT_EQ(first->GetControllerCount(), 1u);
  EXPECT_EQ(second.GetControllerCount(), 1u);
  // Giving b a new container took it out of the old one, so there is nothing left to remove.
  EXPECT_FALSE(first->RemoveController(&b));
  // Destroyed first, the container detaches what is still in it.
  first.reset();
  EXPECT_EQ(a.GetContainer(), nullptr);
  EXPECT_EQ(b.GetContainer(), &second);
  second.DetachAll();
  EXPECT_EQ(b.GetContainer(), nullptr);
  EXPECT_EQ(second.GetControllerCount(), 0u);
  {
    TECTestController gone(&second);
    EXPECT_EQ(second.GetControllerCount(), 1u);
  }
  EXPECT_EQ(second.GetControllerCount(), 0u);
}

TEST(EditControllerContainer, SettingTheContainerToNoneEmptiesTheLists) {
  TQRBECContainerBase container;
  TECTree data;
  TECTestController c(&container);
  c.SetEditMode(cmEdit);
  c.SetContext(&data.root.items, false, nullptr);
  ASSERT_EQ(c.GetElementCount(nullptr, true, false), 3u);
  c.SetContainer(nullptr);
  EXPECT_EQ(c.GetElementCount(nullptr, true, false), 0u);
  EXPECT_EQ(container.GetControllerCount(), 0u);
}

TEST(EditControllerContainer, AVisualControlGetsAVisualizerOnlyFromAKnownCreator) {
  TECTestController c;
  QrbTest::TECTestControl control, other;
  EXPECT_TRUE(c.SetVisualControl(nullptr, false));
  // The control is refused when no creator makes a visualizer for it, whereas null above is
  // accepted as having no control.
  EXPECT_FALSE(c.SetVisualControl(&control, false)) << "no creator knows the control";
  {
    QrbTest::TECVisualizerScope visualizers;
    EXPECT_TRUE(c.SetVisualControl(&control, false));
    QrbTest::TECRecordingVisualizer* made = QrbTest::LastRecordingVisualizer();
    // Binding before Initialize does not draw; Initialize then makes the one update that was held
    // back.
    EXPECT_EQ(made->updates, 0) << "not initialised yet";
    c.Initialize();
    EXPECT_EQ(made->updates, 1);
    EXPECT_TRUE(c.SetVisualControl(&other, false));
    EXPECT_EQ(c.GetVisualizer()->GetControl(), &other);
  }
  EXPECT_TRUE(c.SetVisualControl(nullptr, false));
  EXPECT_EQ(c.GetVisualizer(), nullptr);
}

// ---- the auto-selector

TEST(AutoSelectFirst, DeletingSelectsTheNeighbourAndReturningSelectsWhatWasSelected) {
  QrbTest::TECRoot root;
  for (std::uint32_t i = 0; i < 5; ++i) root.items.Add(10 + i, Platform::FormatW(L"I%u", i));
  QrbTest::TECUIDResolver resolver(&root);
  TECTestController c;
  c.SetEditMode(cmEdit);
  c.SetContext(&root.items, false, nullptr);
  ASSERT_EQ(SelectedName(c), L"I0");
  IAutoSelectBase* selector = c.GetAutoSelect();

  // The last of five deleted: the new last one.
  root.items.Delete(4);
  c.UpdateObjectsList();
  c.ClearSelection(false);
  std::uint32_t action = 7;
  // The set names indices from before the deletion. Of five rows the last, 4, is gone; the list
  // now ends at 3, so the neighbour chosen is I3.
  TECIndexSet deleted{4};
  selector->PerformSelect(&c, &deleted, action);
  EXPECT_EQ(SelectedName(c), L"I3");
  // Bounds and step of the search.
  std::int32_t lower = 1, upper = 3, step = 1, back = -1;
  // The lower bound is included and the upper is not. With bounds 1 and 3, start 0 lies outside
  // and gives -1 instead of moving up to 1, start 2 is accepted, and start 3 is already outside.
  EXPECT_EQ(selector->FindSelectable(&c, 0, lower, upper, step), -1);
  EXPECT_EQ(selector->FindSelectable(&c, 2, lower, upper, back), 2);
  EXPECT_EQ(selector->FindSelectable(&c, 3, lower, upper, back), -1);

  // Another context and back: the selection it was left with.
  QrbTest::TECRoot other(7);
  other.items.Add(1, L"X");
  c.SetContext(&other.items, false, nullptr);
  EXPECT_EQ(SelectedName(c), L"X");
  c.SetContext(&root.items, false, nullptr);
  EXPECT_EQ(SelectedName(c), L"I3");
  // A context left without selection gets the first showable element.
  c.ClearSelection(false);
  c.SetContext(&other.items, false, nullptr);
  c.SetContext(&root.items, false, nullptr);
  EXPECT_EQ(SelectedName(c), L"I0");

  // The only element deleted: nothing selected.
  QrbTest::TECRoot single(8);
  single.items.Add(1, L"S");
  c.SetContext(&single.items, false, nullptr);
  // Index 0 was the only row, so the search finds no neighbour and leaves the selection empty.
  single.items.Delete(0);
  c.UpdateObjectsList();
  c.ClearSelection(false);
  TECIndexSet none{0};
  selector->PerformSelect(&c, &none, action);
  EXPECT_EQ(c.GetSelectedCount(), 0u);
}

TEST(AutoSelectFirst, SavedSelectionsAreKeyedByTheContextUID) {
  EditedTree fixture;
  TECTestController& c = fixture.controller;
  auto* selector = dynamic_cast<TAutoSelectFirst*>(c.GetAutoSelect());
  ASSERT_NE(selector, nullptr);
  ASSERT_TRUE(c.Select(fixture.data.c, true));
  selector->SaveSelectionInfos(&c);
  TECIndexSet indices;
  ASSERT_TRUE(selector->LoadSelectionInfos(&c, indices));
  // What is saved is the position in the list, 2 for C, and not the object.
  EXPECT_EQ(indices, (TECIndexSet{2}));
  Bo_ns::TUID uid;
  fixture.data.root.items.GetUIDAsTUID(&uid);
  // Emptying the set first makes sure that the next result comes from the lookup by UID and is not
  // left over.
  indices.clear();
  EXPECT_TRUE(selector->LoadSelectionInfosByUID(&uid, indices));
  EXPECT_EQ(indices, (TECIndexSet{2}));
  c.ClearSelection(false);
  // Saving an empty selection removes the entry made earlier for this context, so loading finds
  // nothing.
  selector->SaveSelectionInfos(&c);
  EXPECT_FALSE(selector->LoadSelectionInfos(&c, indices));
  // Installing the one installed answers false; another replaces the own one.
  EXPECT_FALSE(c.SetAutoSelect(selector));
  TAutoSelectFirst mine;
  EXPECT_TRUE(c.SetAutoSelect(&mine));
  EXPECT_EQ(c.GetAutoSelect(), &mine);
  // The selector is a local declared after the fixture and is destroyed before the controller.
  // Removing it here keeps the controller from pointing to a dead object.
  EXPECT_TRUE(c.SetAutoSelect(nullptr));
}

}  // namespace

// A new element is numbered by the count of the list; where a removal left that number with an
// element, the next number no element holds is taken, so that no two elements share an ID.
TEST(EditControllerEdit, ANewElementAfterARemovalTakesAnIDNoElementHolds) {
  QrbTest::TECRoot root;
  TECTestController controller;
  // Action 1 is the one that adds elements, and a new controller does not support it by default.
  controller.Support(1);
  controller.SetEditMode(cmEdit);
  controller.SetContext(&root.items, false, nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(controller.AddElement(L"Item", nullptr, nullptr));
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < root.items.Size(); ++i) ids.push_back(root.items.GetByIndex(i)->GetID());
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2, 3}));
  root.items.DeleteObject(root.items.GetByID(1));
  // Two elements with the IDs 2 and 3 are left. By the count the new one would be number 3, which
  // is taken, so it becomes 4; the freed 1 is not used again.
  ASSERT_TRUE(controller.AddElement(L"Item", nullptr, nullptr));
  ids.clear();
  for (std::uint32_t i = 0; i < root.items.Size(); ++i) ids.push_back(root.items.GetByIndex(i)->GetID());
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{2, 3, 4}));
}
