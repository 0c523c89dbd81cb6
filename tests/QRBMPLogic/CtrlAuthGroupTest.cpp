// The user-group list of the project's administration and the web console list of a device, on
// a real network device of the built-in sample database: groups shown when labelled or with
// "show all groups", the "Any User" entry of the selection list, the ticks beside a device-users
// master (one action 201 per tick, undone), and the Frame-4 of the sample as the one web console
// part, made into a configuration by one click.
#include <gtest/gtest.h>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif

#include <memory>
#include <string>
#include <vector>

#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlConsoleList.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/DeviceUsersMaster.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// Null when there is no project or no global data. The cast also gives null if the object found
// does not offer the administration interface.
Mpd_ns::IAdministration* AuthAdministration(QrbTest::RunningApp& app) {
  Mpd_ns::IGlobalData* global = app.Project() ? app.Project()->GetGlobalData() : nullptr;
  return global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
}

// The index counts from 0 while the list shows numbers from 1, so index 2 is the group shown as
// "3".
Bo_ns::IQRBEditObject* AuthGroupAt(QrbTest::RunningApp& app, std::uint32_t index) {
  Mpd_ns::IAdministration* admin = AuthAdministration(app);
  return admin ? dynamic_cast<Bo_ns::IQRBEditObject*>(admin->GetAuthGroups()->GetByIndex(index)) : nullptr;
}

// Made by the real factory, so these tests also cover that the type ID leads to the right class.
// The result is null if it does not, and each test asserts that before it goes on.
std::unique_ptr<TEditControllerAuthGroup> MakeAuthGroups(QrbTest::RunningApp& app) {
  TMPCtrlFactory factory;
  std::unique_ptr<TEditControllerAuthGroup> groups(
      dynamic_cast<TEditControllerAuthGroup*>(factory.CreateControllerByKind(nullptr, kCtrlTypeAuthGroup, nullptr)));
  if (!groups) return groups;
  groups->Initialize();
  groups->SetEditMode(cmEdit);
  groups->SetUndoManager(app.Undo());
  Bo_ns::IBlockObject* vector = nullptr;
  // The controller finds the project's group vector by itself. It is then set like any other
  // context, which builds the rows.
  groups->GetDefaultContext(vector, nullptr);
  groups->SetContext(vector, true, nullptr);
  return groups;
}

// Two device users, "Desk" in no group and "Stage" in group 1 (item ID 1), as one step.
void AddTwoUsers(QrbTest::RunningApp& app) {
  Bo_ns::IBOBaseVector* users = QrbTest::TDeviceUsersMaster::UsersOf(app.Project());
  ASSERT_NE(users, nullptr);
  app.Undo()->BeginEdit();
  // The vector is saved inside the edit and before the first insert, so the state an undo goes
  // back to is the one without the two users.
  app.Undo()->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(users), L"Add", L"Device User", L"");
  for (const wchar_t* name : {L"Desk", L"Stage"}) {
    auto* user = dynamic_cast<Mpd_ns::IMPObject*>(users->InsertNew(-1));
    ASSERT_NE(user, nullptr);
    user->AsPM()->SetPropertyText(L"Name", name);
    // The groups of a user are a bit mask in which item ID n is the bit 1 << n. Group 1 is
    // therefore 0x02, and 0 means no group.
    user->AsPM()->SetPropertyUInt32(L"AuthGroup", std::wstring(name) == L"Stage" ? 0x02u : 0u);
  }
  app.Undo()->EndEdit(L"Add two users");
}

// Rebuilds the mask by asking for each of the eight group IDs: a user in groups 0 and 1 gives 0x01
// | 0x02 = 0x03. A missing user object or property reads as 0.
std::uint32_t UserGroups(QrbTest::RunningApp& app, std::uint32_t index) {
  auto* user = dynamic_cast<Mpd_ns::IMPObject*>(QrbTest::TDeviceUsersMaster::UsersOf(app.Project())->GetByIndex(index));
  auto* bits = user ? dynamic_cast<Bo_ns::IItemIDBits*>(user->AsPM()->GetPropertyObject(L"AuthGroup")) : nullptr;
  std::uint32_t mask = 0;
  for (std::uint32_t id = 0; bits && id < 8; ++id)
    if (bits->TestBit(&id)) mask |= 1u << id;
  return mask;
}

}  // namespace

TEST(CtrlAuthGroup, OnlyLabelledGroupsShowUnlessEveryGroupIsAskedFor) {
  QrbTest::RunningApp app;
  auto groups = MakeAuthGroups(app);
  ASSERT_NE(groups, nullptr) << "the factory makes the user-group list";
  EXPECT_EQ(groups->GetControllerTypeID(), kCtrlTypeAuthGroup);
  EXPECT_EQ(groups->GetElementTypeName(), L"Authorisation Group");
  ASSERT_NE(groups->GetGroupVector(), nullptr);
  EXPECT_EQ(groups->GetGroupVector()->Size(), 8u);
  Bo_ns::IQRBEditObject* first = AuthGroupAt(app, 0);
  Bo_ns::IQRBEditObject* third = AuthGroupAt(app, 2);
  ASSERT_TRUE(first && third);
  // The third group is the only one the test labels, and the first stays as the project made it.
  // The two rows of the table can so tell a labelled group from one without a label.
  ASSERT_TRUE(third->SetLabel(L"Technicians"));
  struct Case {
    bool showAll;
    bool firstShown, thirdShown;
  } cases[] = {{false, false, true}, {true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.showAll ? "show all groups" : "groups in use");
    groups->SetShowAllGroups(c.showAll);
    EXPECT_EQ(groups->IsElementVisible(first), c.firstShown);
    EXPECT_EQ(groups->IsElementVisible(third), c.thirdShown);
  }
  EXPECT_EQ(groups->GetElementText(third, 0), L"3");
  EXPECT_EQ(groups->GetElementText(third, 1), L"Technicians");
  // Column -1 asks for the text of the element as a whole and gives the label again; a column the
  // list does not have gives an empty text.
  EXPECT_EQ(groups->GetElementText(third, -1), L"Technicians");
  EXPECT_EQ(groups->GetElementText(third, 2), L"");
  groups->SetEditMode(cmOff);
}

TEST(CtrlAuthGroup, TheSelectionListStartsWithTheAnyUserEntryAndHasNoCheckBoxes) {
  QrbTest::RunningApp app;
  auto groups = MakeAuthGroups(app);
  ASSERT_NE(groups, nullptr);
  // The options are read, extended and written back, so those the controller already has are kept.
  TECOptions options = groups->GetOptions();
  options.Include(kAuthGroupOptionCheckBoxes);
  groups->SetOptions(options);
  Bo_ns::IQRBEditObject* first = AuthGroupAt(app, 0);
  EXPECT_EQ(groups->GetElementCheckType(first), 2) << "a check list";
  ASSERT_NE(groups->GetIDProvider(), nullptr) << "the \"Any User\" provider is found";
  const std::uint32_t rows = groups->GetElementCount(nullptr, false, false);
  EXPECT_EQ(rows, 8u);

  groups->SetSelectionMode(true);
  // The context is taken away and set again after the mode change, so that the rows are built anew
  // with the extra entry at the top.
  groups->SetContext(nullptr, false, nullptr);
  Bo_ns::IBlockObject* vector = nullptr;
  groups->GetDefaultContext(vector, nullptr);
  groups->SetContext(vector, true, nullptr);
  ASSERT_EQ(groups->GetElementCount(nullptr, false, false), rows + 1);
  Bo_ns::IQRBEditObject* entry = groups->GetElementAt(nullptr, 0);
  ASSERT_NE(entry, nullptr);
  // The entry belongs to the provider and is no group object. Code that walks the rows in
  // selection mode must expect this cast to fail for row 0.
  EXPECT_EQ(dynamic_cast<Mpd_ns::IAuthGroup*>(entry), nullptr) << "the provider's own entry first";
  EXPECT_EQ(groups->GetElementText(entry, 0), L"1");
  EXPECT_EQ(groups->GetElementText(entry, 1), L"Any User");
  EXPECT_TRUE(groups->IsElementVisible(entry));
  EXPECT_FALSE(groups->IsElementVisible(first)) << "an unlabelled group stays hidden";
  // The check box option is still set from above; selection mode has to win over it.
  EXPECT_EQ(groups->GetElementCheckType(first), 0) << "no check boxes in selection mode";
  groups->SetSelectionMode(false);
  EXPECT_FALSE(groups->IsElementVisible(entry)) << "the entry is no group";
  groups->SetEditMode(cmOff);
}

// The ticks show the groups of the user selected in the master list, and a tick is run as an
// action of the master. The group list itself changes no user, which is why the master's counter
// is checked along with the model.
TEST(CtrlAuthGroup, ATickRunsOneSetAuthGroupOnTheMastersUserAndUndoTakesItBack) {
#if QRB_MPLOGIC_CONTROL_TYPES
  Qrb_ctrls::RegisterControlTypes();
#else
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  QrbTest::RunningApp app;
  AddTwoUsers(app);
  // A failed assertion in a helper ends just the helper, so the test has to stop itself here.
  // Going on would use users that were never added.
  if (HasFatalFailure()) return;
  AuthAdministration(app)->InitGroupLabels();
  QrbTest::TDeviceUsersMaster master;
  master.Initialize();
  master.SetEditMode(cmEdit);
  master.SetUndoManager(app.Undo());
  master.SetContext(QrbTest::TDeviceUsersMaster::UsersOf(app.Project())->GetBlockObject(), true, nullptr);
  auto groups = MakeAuthGroups(app);
  ASSERT_NE(groups, nullptr);
  TECOptions options = groups->GetOptions();
  options.Include(kAuthGroupOptionCheckBoxes);
  groups->SetOptions(options);
  Bo_ns::IQRBEditObject* group0 = AuthGroupAt(app, 0);
  Bo_ns::IQRBEditObject* group1 = AuthGroupAt(app, 1);

  // Without a master, and with a master without selection, nothing is ticked and a tick does
  // nothing.
  groups->ClearSelection(true);
  // SetCheckState works on the selected group, so one is selected here to make sure that the
  // missing master is what keeps the tick from doing anything.
  ASSERT_TRUE(groups->Select(group0, true));
  groups->SetCheckState(2);
  EXPECT_EQ(master.ran, 0);
  groups->SetContextMaster(&master);
  EXPECT_EQ(groups->GetContext(), groups->GetGroupVector()->GetBlockObject()) << "the groups stay the context";
  EXPECT_EQ(groups->GetElementCheckState(group1), 0) << "the master has no selection";

  // "Stage" selected: group 1 ticked.
  master.ClearSelection(true);
  // "Stage" is the user at index 1 with mask 0x02, so group 1 must show state 2, ticked, and group
  // 0 state 0.
  ASSERT_TRUE(master.SelectByIndex(1));
  EXPECT_EQ(groups->GetElementCheckState(group1), 2);
  EXPECT_EQ(groups->GetElementCheckState(group0), 0);
  // "Desk" selected, group 0 ticked: one 201 with "Value" true, one step.
  master.ClearSelection(true);
  ASSERT_TRUE(master.SelectByIndex(0));
  groups->ClearSelection(true);
  ASSERT_TRUE(groups->Select(group0, true));
  // Read after the selections, so that the count covers the tick and nothing else.
  const std::size_t steps = app.Undo()->GetStepCount();
  groups->SetCheckState(2);
  EXPECT_EQ(master.ran, 1);
  EXPECT_TRUE(master.lastValue);
  EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1);
  // Group 0 is the bit 1 << 0, so "Desk" goes from 0 to 0x01. "Stage" must keep 0x02, which shows
  // that the action worked on the master's selection and not on all users.
  EXPECT_EQ(UserGroups(app, 0), 0x01u);
  EXPECT_EQ(groups->GetElementCheckState(group0), 2);
  EXPECT_EQ(UserGroups(app, 1), 0x02u) << "the other user keeps its groups";
  // Unticked: one 201 with "Value" false.
  groups->SetCheckState(0);
  EXPECT_EQ(master.ran, 2);
  EXPECT_FALSE(master.lastValue);
  EXPECT_EQ(UserGroups(app, 0), 0u);
  // The tick and its removal are separate steps. The first undo brings the tick back, the second
  // takes it away again.
  app.Undo()->Undo();
  EXPECT_EQ(UserGroups(app, 0), 0x01u);
  app.Undo()->Undo();
  EXPECT_EQ(UserGroups(app, 0), 0u);
  // Not editing: a tick changes nothing.
  groups->SetEditMode(cmSleep);
  groups->SetCheckState(2);
  // The counter still stands at 2 from the tick and its removal, so the master was not called
  // while the group list was asleep.
  EXPECT_EQ(master.ran, 2);
  groups->SetEditMode(cmOff);
  master.SetEditMode(cmOff);
}

TEST(CtrlConsoleList, OnlyTheWebConsolePartIsListedAndOneClickMakesItsConfiguration) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
  ASSERT_NE(device, nullptr);
  TEditControllerConsoleList list(nullptr, nullptr);
  list.Initialize();
  list.SetEditMode(cmEdit);
  list.SetUndoManager(app.Undo());
  EXPECT_EQ(list.GetControllerTypeID(), kCtrlTypeConsoleList);
  EXPECT_EQ(list.GetElementTypeName(), L"Console List");
  EXPECT_TRUE(list.IsActionEnabled(52));
  {
    TMPCtrlFactory factory;
    EXPECT_EQ(factory.CreateControllerByKind(nullptr, kCtrlTypeConsoleList, nullptr), nullptr)
        << "the factory makes no console list";
  }
  // Not a device: nothing.
  list.SetContext(device->GetVirtualMixers()->GetBlockObject(), true, nullptr);
  // A vector of mixers is a valid object but no device. The list must stay empty with it instead
  // of failing.
  EXPECT_EQ(list.GetElementCount(nullptr, false, false), 0u);

  list.SetContext(device->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(list.GetElementCount(nullptr, false, false), 1u) << "the Frame-4 alone of the sample's units";
  Bo_ns::IQRBEditObject* row = list.GetElementAt(nullptr, 0);
  ASSERT_NE(row, nullptr);
  // Before a configuration exists, the row is the unit itself. Once one is made, the same row
  // shows the configuration object instead.
  EXPECT_EQ(dynamic_cast<Mpd_ns::IIOUnit*>(row), device->GetIOUnit(20));
  EXPECT_EQ(list.GetSelectedCount(), 0u) << "no row is selected without the user";
  EXPECT_EQ(list.GetElementText(row, 0), L"Hall frame");
  // These columns have nothing to show while the unit has no configuration.
  for (std::int32_t column = 1; column <= 4; ++column) EXPECT_EQ(list.GetElementText(row, column), L"") << column;

  const std::size_t steps = app.Undo()->GetStepCount();
  // Selecting the row is what creates the configuration, so a mere selection changes the project
  // here. For that reason the list must not select a row by itself when the context is set.
  ASSERT_TRUE(list.Select(row, true));
  EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1) << "one \"Add Web Unit\" step";
  Mpd_ns::IWebConfig* web = device->GetWebConfig();
  ASSERT_NE(web, nullptr);
  ASSERT_EQ(web->GetWebConsoleConfigs()->Size(), 1u);
  // The row is fetched again because its object has changed; the earlier pointer still means the
  // unit.
  Bo_ns::IQRBEditObject* made = list.GetElementAt(nullptr, 0);
  ASSERT_NE(dynamic_cast<Mpd_ns::IWebConsoleConfig*>(made), nullptr) << "the row shows the configuration";
  EXPECT_EQ(list.GetElementText(made, 0), L"Hall frame");
  EXPECT_EQ(list.GetElementText(made, 2), L"Hall frame") << "its caption is the unit's name";
  EXPECT_NE(list.GetElementText(made, 1), L"");
  // Selected again, nothing more is made.
  list.ClearSelection(true);
  // The row now is a configuration, so the selection must leave both the step count and the number
  // of configurations as they are.
  ASSERT_TRUE(list.Select(made, true));
  EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(web->GetWebConsoleConfigs()->Size(), 1u);
  // The list is switched off before the undo removes the configuration that its row refers to.
  list.SetEditMode(cmOff);
  app.Undo()->Undo();
  EXPECT_EQ(web->GetWebConsoleConfigs()->Size(), 0u);
}
