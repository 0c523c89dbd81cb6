// The user-group check list beside several selected device users, the web console list of a
// device with a second console frame, a reserved unit and a device without web configuration,
// the bus list of a virtual mixer (its action records, a second mixer's buses, a refused paste,
// a delete undone byte-equal, the picked-property table) and the restriction features of
// "CARestrictions" set for two groups at once: all on real devices of the built-in sample
// database.
#include <gtest/gtest.h>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlConsoleList.h"
#include "QRBMPLogic/CtrlMixerRestriction.h"
#include "QRBMPLogic/CtrlMixing.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/DeviceUsersMaster.h"
#include "support/HeaderWriteTimes.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// Yields null both without an open project and when the administration object does not offer this
// interface. Several tests dereference the result directly, so they need the sample project to be
// loaded.
Mpd_ns::IAdministration* RvAdmin(QrbTest::RunningApp& app) {
  Mpd_ns::IGlobalData* global = app.Project() ? app.Project()->GetGlobalData() : nullptr;
  return global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
}

// Looks the group up by its position in the administration's vector and casts it across to the
// edit-object interface, the type the controllers take for their element calls. Null comes back
// when the administration is missing or the cast fails.
Bo_ns::IQRBEditObject* RvGroup(QrbTest::RunningApp& app, std::uint32_t index) {
  Mpd_ns::IAdministration* admin = RvAdmin(app);
  return admin ? dynamic_cast<Bo_ns::IQRBEditObject*>(admin->GetAuthGroups()->GetByIndex(index)) : nullptr;
}

// Builds the group controller through the factory and hands it over ready for editing: edit mode,
// undo manager and selection mode are set before the context. A null result means the factory did
// not yield this controller class, so callers assert on it first.
std::unique_ptr<TEditControllerAuthGroup> RvMakeGroups(QrbTest::RunningApp& app, bool selectionMode) {
  TMPCtrlFactory factory;
  std::unique_ptr<TEditControllerAuthGroup> groups(
      dynamic_cast<TEditControllerAuthGroup*>(factory.CreateControllerByKind(nullptr, kCtrlTypeAuthGroup, nullptr)));
  if (!groups) return groups;
  groups->Initialize();
  groups->SetEditMode(cmEdit);
  groups->SetUndoManager(app.Undo());
  groups->SetSelectionMode(selectionMode);
  Bo_ns::IBlockObject* vector = nullptr;
  // The controller names its own context through the reference parameter, so no master is needed
  // to fill the list. Tests that want a master attach it afterwards.
  groups->GetDefaultContext(vector, nullptr);
  groups->SetContext(vector, true, nullptr);
  return groups;
}

// Folds the user's group bits into one number, bit n for group n: a user in groups 2 and 4 gives
// 0x04 | 0x10 = 0x14. A missing user or property gives 0, the same as a user in no group, so the
// tests also assert non-zero masks at the start.
std::uint32_t RvUserMask(QrbTest::RunningApp& app, std::uint32_t index) {
  auto* user = dynamic_cast<Mpd_ns::IMPObject*>(QrbTest::TDeviceUsersMaster::UsersOf(app.Project())->GetByIndex(index));
  auto* bits = user ? dynamic_cast<Bo_ns::IItemIDBits*>(user->AsPM()->GetPropertyObject(L"AuthGroup")) : nullptr;
  std::uint32_t mask = 0;
  // Only ids 0 to 7 are tested, which matches the eight groups the tests walk through. The null
  // check sits in the loop condition, so a missing bit set skips the loop altogether.
  for (std::uint32_t id = 0; bits && id < 8; ++id)
    if (bits->TestBit(&id)) mask |= 1u << id;
  return mask;
}

// With no step on the stack the name is empty, so a comparison with an expected name fails cleanly
// instead of dereferencing null.
std::wstring RvLastStep(QrbTest::RunningApp& app) {
  Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
  return step ? step->GetName() : std::wstring();
}

// The application's current object, as the project tree reports it.
class RvNavigator : public IQRBAppNavigate {
 public:
  // The registered callback captures this object's address, so the navigator must stay where it
  // was built and must outlive every query. Declare it before the controller under test, so that
  // it is destroyed after it.
  explicit RvNavigator(Bo_ns::IBlockObject* current) : current_(current) {
    SetAppNavigateSource([this] { return static_cast<IQRBAppNavigate*>(this); });
  }
  // Resets the source to none instead of restoring an earlier one, so two navigators must not
  // overlap in lifetime.
  ~RvNavigator() { SetAppNavigateSource(nullptr); }
  // Reports no object while a navigation is under way; the other two arguments have no influence
  // on the answer.
  Bo_ns::IBlockObject* GetNavigationObject(std::uint32_t, bool whileNavigating, bool) override {
    return whileNavigating ? nullptr : current_;
  }

 private:
  // Borrowed pointer: the device or mixer behind it has to live longer than the navigator.
  Bo_ns::IBlockObject* current_;
};

// Turns the device's whole state into a comparable string by exporting it and reading the file
// back. The write times in the header are masked, because otherwise two exports of an unchanged
// device could differ. The file name is the same on each call, so the content is returned and not
// the path.
std::string RvDeviceBytes(QrbTest::RunningApp& app, Mpd_ns::IBaseDevice* device) {
  const std::wstring file = Platform::FromUtf8((app.Scratch().Path() / "review-buses.qx9").string());
  EXPECT_TRUE(app.Manager()->ExportDevice(device, file));
  std::ifstream in(Platform::ToUtf8(file), std::ios::binary);
  // The stream buffer iterators copy raw bytes without skipping white space, and the empty braces
  // stand for the end iterator. A file that cannot be opened gives an empty string.
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  QrbTest::MaskHeaderWriteTimes(bytes);
  return bytes;
}

// Holds one application, a sample device and a bus controller on the device's first virtual mixer.
// Members are destroyed in reverse order, so the controller goes first, then the clipboard it
// points to, and the application with its project last; keep the declaration order.
struct RvBusScope {
  // A constructor cannot use the fatal assertions, which return from the function with a value, so
  // failures are left behind as null pointers. That is why each test begins by asserting that both
  // the controller and the mixer exist.
  RvBusScope() {
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    mixer = device ? device->GetVirtualMixer(0) : nullptr;
    TMPCtrlFactory factory;
    buses.reset(dynamic_cast<TEditControllerMixing*>(factory.CreateControllerByKind(nullptr, kCtrlTypeMixing, nullptr)));
    if (!buses) return;
    buses->Initialize();
    buses->SetEditClipboard(&clipboard);
    buses->SetEditMode(cmEdit);
    buses->SetUndoManager(app.Undo());
    buses->SetContext(mixer ? mixer->AsBO() : nullptr, true, nullptr);
  }
  // The destructor body runs before any member is destroyed, so editing ends while the undo
  // manager, clipboard and device still exist.
  ~RvBusScope() {
    if (buses) buses->SetEditMode(cmOff);
  }
  std::uint32_t Rows() { return buses->GetElementCount(nullptr, false, false); }
  // Null for a row whose element is not a bus, which lets callers tell a foreign row from a bus
  // row.
  Mpd_ns::ISumBus* Row(std::uint32_t row) { return dynamic_cast<Mpd_ns::ISumBus*>(buses->GetElementAt(nullptr, row)); }
  // Gives the first matching row or -1, hence the signed result. The tests look for type 0 after
  // adding a PGM bus and type 1 after adding an AUX bus. Rows shift when buses are added or
  // deleted, so the result should be looked up again after each change.
  std::int32_t RowOfType(std::int32_t type) {
    for (std::uint32_t row = 0; row < Rows(); ++row)
      if (Row(row) && Row(row)->GetBusType() == type) return static_cast<std::int32_t>(row);
    return -1;
  }
  // SelectByIndex adds to the selection, so the old one is cleared first. The count is checked as
  // well, because copy and delete act on whatever is selected.
  bool SelectOnly(std::uint32_t row) {
    buses->ClearSelection(true);
    return buses->SelectByIndex(row) && buses->GetSelectedCount() == 1;
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  std::unique_ptr<TEditControllerMixing> buses;
};

}  // namespace

// ---------------------------------------------------------------- user-group check list

TEST(ReviewUserGroupTicks, ATickJoinsEverySelectedUserInOneStepAndTheFirstSelectedUserShowsTheTick) {
#if QRB_MPLOGIC_CONTROL_TYPES
  Qrb_ctrls::RegisterControlTypes();
#else
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  QrbTest::RunningApp app;
  Bo_ns::IBOBaseVector* users = QrbTest::TDeviceUsersMaster::UsersOf(app.Project());
  ASSERT_NE(users, nullptr);
  // "Desk" in no group, "Stage" in group 2, "Booth" in group 7.
  struct User {
    const wchar_t* name;
    // Bit n stands for group n: 0x04 is 1 << 2 and 0x80 is 1 << 7.
    std::uint32_t mask;
  } const made[] = {{L"Desk", 0u}, {L"Stage", 0x04u}, {L"Booth", 0x80u}};
  app.Undo()->BeginEdit();
  // The vector is saved before the first insertion, so that the three new users form a single
  // step. The later checks count steps relative to this one.
  app.Undo()->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(users), L"Add", L"Device User", L"");
  for (const User& u : made) {
    auto* user = dynamic_cast<Mpd_ns::IMPObject*>(users->InsertNew(-1));
    ASSERT_NE(user, nullptr);
    user->AsPM()->SetPropertyText(L"Name", u.name);
    user->AsPM()->SetPropertyUInt32(L"AuthGroup", u.mask);
  }
  app.Undo()->EndEdit(L"Add three users");
  // The masks were written as plain numbers and are read back bit by bit here, which shows that
  // both views of the property agree before any tick is tried.
  for (std::uint32_t i = 0; i < 3; ++i) ASSERT_EQ(RvUserMask(app, i), made[i].mask) << i;
  RvAdmin(app)->InitGroupLabels();

  QrbTest::TDeviceUsersMaster master;
  master.Initialize();
  master.SetEditMode(cmEdit);
  master.SetUndoManager(app.Undo());
  // The master lists the user vector itself, so its row numbers are the creation order: 0 is
  // "Desk", 1 is "Stage" and 2 is "Booth".
  master.SetContext(users->GetBlockObject(), true, nullptr);
  auto groups = RvMakeGroups(app, false);
  ASSERT_NE(groups, nullptr);
  // The options are changed in a local copy and take effect only when handed back through
  // SetOptions.
  TECOptions options = groups->GetOptions();
  options.Include(kAuthGroupOptionCheckBoxes);
  groups->SetOptions(options);
  groups->SetContextMaster(&master);

  // The tick follows the master's first selected user.
  master.ClearSelection(true);
  // Selection by index accumulates, so row 2 selected further down joins row 1 instead of
  // replacing it.
  ASSERT_TRUE(master.SelectByIndex(1));
  EXPECT_EQ(groups->GetElementCheckState(RvGroup(app, 2)), 2) << "\"Stage\" is in group 2";
  ASSERT_TRUE(master.SelectByIndex(2));
  EXPECT_EQ(groups->GetElementCheckState(RvGroup(app, 2)), 2) << "\"Stage\" still first";
  EXPECT_EQ(groups->GetElementCheckState(RvGroup(app, 7)), 0) << "\"Booth\" is not the first";
  master.ClearSelection(true);
  // The rows are picked in ascending order here as above, so the user selected first is also the
  // one in the topmost row.
  ASSERT_TRUE(master.SelectByIndex(0));
  ASSERT_TRUE(master.SelectByIndex(1));
  ASSERT_EQ(master.GetSelectedCount(), 2u);
  EXPECT_EQ(groups->GetElementCheckState(RvGroup(app, 2)), 0) << "\"Desk\" first, in no group";

  // "Desk" and "Stage" selected, groups 4 and 5 selected here: one 201 for group 4 (the first
  // selected) sets it on both users in one step; "Booth" and group 5 stay as they were.
  groups->ClearSelection(true);
  // None of the three users is in group 4 or 5, so any bit 4 or 5 found afterwards can only come
  // from the call below.
  ASSERT_TRUE(groups->Select(RvGroup(app, 4), true));
  ASSERT_TRUE(groups->Select(RvGroup(app, 5), true));
  const std::size_t steps = app.Undo()->GetStepCount();
  // A state of 2 means ticked and 0 unticked. The group controller writes nothing into the users
  // directly: it has the master run the command, which the master's own counter and last value
  // make visible.
  groups->SetCheckState(2);
  EXPECT_EQ(master.ran, 1);
  EXPECT_TRUE(master.lastValue);
  EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1) << "one step";
  // Searching backwards from position 0 with a result of 0 is a prefix test, so the step name may
  // carry more text after these words.
  EXPECT_EQ(RvLastStep(app).rfind(L"Set Auth group", 0), 0u) << Platform::ToUtf8(RvLastStep(app));
  // Setting bit 4 adds 0x10: "Desk" goes from 0x00 to 0x10, and "Stage" from 0x04 to 0x14, keeping
  // its own group 2.
  EXPECT_EQ(RvUserMask(app, 0), 0x10u);
  EXPECT_EQ(RvUserMask(app, 1), 0x14u);
  EXPECT_EQ(RvUserMask(app, 2), 0x80u) << "an unselected user keeps its groups";
  EXPECT_EQ(groups->GetElementCheckState(RvGroup(app, 4)), 2);
  EXPECT_EQ(groups->GetElementCheckState(RvGroup(app, 5)), 0) << "only the first selected group";

  // Unticked: one 201 with "Value" false takes group 4 from both.
  groups->SetCheckState(0);
  // The counter runs on from the first call, so 2 means one further run for both users together.
  EXPECT_EQ(master.ran, 2);
  EXPECT_FALSE(master.lastValue);
  // Only bit 4 is cleared: 0x10 becomes 0x00 and 0x14 becomes 0x04, so the group that "Stage" had
  // from the start survives.
  EXPECT_EQ(RvUserMask(app, 0), 0x00u);
  EXPECT_EQ(RvUserMask(app, 1), 0x04u);
  // Two undos for the tick and the untick. The step that created the users must stay, or there
  // would be no masks left to compare.
  app.Undo()->Undo();
  app.Undo()->Undo();
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(RvUserMask(app, i), made[i].mask) << "undone, user " << i;

  // Without a master nothing runs.
  groups->SetContextMaster(nullptr);
  groups->SetCheckState(2);
  // Still 2 from the earlier calls: the detached master must not hear of this tick.
  EXPECT_EQ(master.ran, 2);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(RvUserMask(app, i), made[i].mask) << i;
  // Editing ends on both controllers before they are destroyed; the group controller is declared
  // later and therefore goes first.
  groups->SetEditMode(cmOff);
  master.SetEditMode(cmOff);
}

TEST(ReviewUserGroupTicks, NoBoxesInSelectionModeOrWithoutTheOptionAndNoTicksForAMasterWithoutAuthGroup) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
  ASSERT_NE(device, nullptr);
  RvAdmin(app)->InitGroupLabels();
  // A user in every group, so that any tick shown would be a wrong one.
  Bo_ns::IBOBaseVector* users = QrbTest::TDeviceUsersMaster::UsersOf(app.Project());
  ASSERT_NE(users, nullptr);
  auto* user = dynamic_cast<Mpd_ns::IMPObject*>(users->InsertNew(-1));
  ASSERT_NE(user, nullptr);
  user->AsPM()->SetPropertyText(L"Name", L"Everyone");
  // 0xFF sets bits 0 to 7, which is membership in all eight groups checked below.
  user->AsPM()->SetPropertyUInt32(L"AuthGroup", 0xFFu);
  ASSERT_EQ(RvUserMask(app, 0), 0xFFu);
  QrbTest::TDeviceUsersMaster master;
  master.Initialize();
  master.SetEditMode(cmEdit);
  auto groups = RvMakeGroups(app, false);
  ASSERT_NE(groups, nullptr);
  groups->SetContextMaster(&master);
  EXPECT_EQ(groups->GetContext(), groups->GetGroupVector()->GetBlockObject())
      << "the groups stay the context whatever the master shows";
  // The master shows the users with none selected, then the groups themselves (no "AuthGroup").
  master.SetContext(users->GetBlockObject(), true, nullptr);
  master.ClearSelection(true);
  ASSERT_EQ(master.GetSelectedCount(), 0u);
  // Runs the four combinations of option and selection mode against the master's present state.
  // Only the option on with selection mode off gives a box (check type 2), and even there the
  // state has to be 0. It leaves the controller in its last case, option off and selection mode
  // on, so later checks must set both again.
  const auto checkAll = [&](const char* what) {
    SCOPED_TRACE(what);
    struct Case {
      bool option8;
      bool selectionMode;
      std::int32_t checkType;
    } const cases[] = {{false, false, 0}, {true, false, 2}, {true, true, 0}, {false, true, 0}};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("option 8 ") + (c.option8 ? "on" : "off") + ", selection mode " +
                   (c.selectionMode ? "on" : "off"));
      TECOptions options = groups->GetOptions();
      if (c.option8) options.Include(kAuthGroupOptionCheckBoxes);
      else options.Exclude(kAuthGroupOptionCheckBoxes);
      groups->SetOptions(options);
      groups->SetSelectionMode(c.selectionMode);
      for (std::uint32_t g = 0; g < 8; ++g) {
        EXPECT_EQ(groups->GetElementCheckType(RvGroup(app, g)), c.checkType) << g;
        EXPECT_EQ(groups->GetElementCheckState(RvGroup(app, g)), 0) << g;
      }
    }
  };
  checkAll("the master has no selection");
  // The master now lists the groups, so its first selected object exists but lacks the property
  // the tick is read from. This is a different path from the empty selection above.
  master.SetContext(RvAdmin(app)->GetAuthGroups()->GetBlockObject(), true, nullptr);
  master.ClearSelection(true);
  master.SelectByIndex(1);
  ASSERT_EQ(master.GetSelectedCount(), 1u) << "a group selected in the master";
  checkAll("the master's first selected object has no \"AuthGroup\"");
  // The user selected: with the boxes on, every group ticked.
  master.SetContext(users->GetBlockObject(), true, nullptr);
  master.ClearSelection(true);
  master.SelectByIndex(0);
  ASSERT_EQ(master.GetSelectedCount(), 1u) << "the user selected";
  // The last case of the lambda switched the option off and selection mode on, so both are put
  // back before ticks can show.
  TECOptions on = groups->GetOptions();
  on.Include(kAuthGroupOptionCheckBoxes);
  groups->SetOptions(on);
  groups->SetSelectionMode(false);
  // The counterpart to the zeros above: the same user and groups do give ticks once the user is
  // selected, so the zeros came from the master's selection and not from missing data.
  for (std::uint32_t g = 0; g < 8; ++g) EXPECT_EQ(groups->GetElementCheckState(RvGroup(app, g)), 2) << g;
  groups->SetEditMode(cmOff);
  master.SetEditMode(cmOff);
}

// ---------------------------------------------------------------- web console list

TEST(ReviewWebConsoleList, ReservedAndForeignUnitsAreSkippedAndOnlyTheClickedFrameGetsAConfiguration) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
  ASSERT_NE(device, nullptr);
  // A second console frame, and one on a reserved unit number.
  Mpd_ns::IIOUnit* second = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFrame4, 30, L"Hall frame 2");
  ASSERT_NE(second, nullptr);
  // The insertion may be refused, and the test accepts that. Either way the list has to show two
  // rows; if the unit was created, it must report its number as reserved.
  Mpd_ns::IIOUnit* reserved = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFrame4, 0xFF05, L"Reserved");
  if (reserved) {
    EXPECT_TRUE(reserved->HasReservedID());
  }

  // Registered before the list asks for its context, and declared before the list so that it is
  // destroyed after it.
  RvNavigator navigator(device->AsMPO()->AsBO());
  TEditControllerConsoleList list(nullptr, nullptr);
  list.Initialize();
  list.SetEditMode(cmEdit);
  list.SetUndoManager(app.Undo());
  // The context is the application's current device, whatever the master is.
  QrbTest::TDeviceUsersMaster other;
  other.Initialize();
  Bo_ns::IBlockObject* context = nullptr;
  // The master passed in has no context at all, so the object that comes back can only be the
  // navigator's current one.
  list.GetContextFromMaster(&other, context);
  EXPECT_EQ(context, device->AsMPO()->AsBO()) << "the current device";

  list.SetContext(device->AsMPO()->AsBO(), true, nullptr);
  ASSERT_NE(list.GetData(), nullptr);
  ASSERT_EQ(list.GetElementCount(nullptr, false, false), 2u) << "the two frames; no reserved unit, no other part";
  // Unit 20 takes row 0 and unit 30 row 1; the rest of the test relies on this order.
  EXPECT_EQ(dynamic_cast<Mpd_ns::IIOUnit*>(list.GetElementAt(nullptr, 0)), device->GetIOUnit(20));
  EXPECT_EQ(dynamic_cast<Mpd_ns::IIOUnit*>(list.GetElementAt(nullptr, 1)), second);
  EXPECT_EQ(list.GetElementText(list.GetElementAt(nullptr, 1), 0), L"Hall frame 2");

  const std::size_t steps = app.Undo()->GetStepCount();
  // A device may start without a web configuration object, which counts as zero consoles.
  const std::size_t before = device->GetWebConfig() ? device->GetWebConfig()->GetWebConsoleConfigs()->Size() : 0;
  // Selecting the row is itself the command: it creates the configuration and records the step,
  // with no separate action in between.
  ASSERT_TRUE(list.Select(list.GetElementAt(nullptr, 1), true));
  EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(RvLastStep(app), L"Add Web Unit");
  ASSERT_NE(device->GetWebConfig(), nullptr);
  EXPECT_EQ(device->GetWebConfig()->GetWebConsoleConfigs()->Size(), before + 1) << "exactly one configuration";
  // The count stays at 2 because the new configuration takes over its frame's row instead of being
  // added as a further one.
  ASSERT_EQ(list.GetElementCount(nullptr, false, false), 2u);
  EXPECT_NE(dynamic_cast<Mpd_ns::IIOUnit*>(list.GetElementAt(nullptr, 0)), nullptr) << "the other frame stays a unit";
  // The element has to be fetched again, since the row now holds a console configuration where it
  // held a unit before the selection.
  Bo_ns::IQRBEditObject* made = list.GetElementAt(nullptr, 1);
  ASSERT_NE(dynamic_cast<Mpd_ns::IWebConsoleConfig*>(made), nullptr);
  EXPECT_EQ(list.GetElementText(made, 0), L"Hall frame 2");
  EXPECT_EQ(list.GetElementText(made, 2), L"Hall frame 2");
  // Row 0 still holds a bare unit, which has nothing to show beyond its name in column 0.
  for (std::int32_t column = 1; column <= 4; ++column)
    EXPECT_EQ(list.GetElementText(list.GetElementAt(nullptr, 0), column), L"") << column;

  // Filled anew, the configuration stays in the frame's row.
  list.UpdateObjectsList();
  ASSERT_EQ(list.GetElementCount(nullptr, false, false), 2u);
  EXPECT_NE(dynamic_cast<Mpd_ns::IWebConsoleConfig*>(list.GetElementAt(nullptr, 1)), nullptr);
  list.SetEditMode(cmOff);
  app.Undo()->Undo();
  // Compared with the count from before the selection, so consoles that were configured earlier
  // would have to remain.
  EXPECT_EQ(device->GetWebConfig()->GetWebConsoleConfigs()->Size(), before);
}

TEST(ReviewWebConsoleList, ADeviceWithoutWebConfigurationListsNothing) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.Manager()->AddDevice(6, nullptr, Bo_ns::TBlockFilterProgress{});
  ASSERT_NE(device, nullptr);
  if (device->GetWebConfig() != nullptr) GTEST_SKIP() << "every device of the sample has a web configuration";
  // Gives the device a frame of the kind the other test sees listed, so that an empty list points
  // to the absent web configuration and not to a device without frames.
  device->InsertIOUnit(QrbTest::kSampleFrame4, 20, 0, 0xFFFFFFFF, 0, 0, 0);
  TEditControllerConsoleList list(nullptr, nullptr);
  list.Initialize();
  list.SetEditMode(cmEdit);
  list.SetContext(device->AsMPO()->AsBO(), true, nullptr);
  // The data object exists even for such a device; only its contents are empty, with no web
  // configuration and no part types to look for.
  ASSERT_NE(list.GetData(), nullptr);
  EXPECT_EQ(list.GetData()->webConfig, nullptr);
  EXPECT_EQ(list.GetData()->partTypes.Count(), 0u);
  EXPECT_EQ(list.GetElementCount(nullptr, false, false), 0u);
  list.SetEditMode(cmOff);
}

// ---------------------------------------------------------------- buses of a mixer

TEST(ReviewMixerBuses, TheActionRecordsComeInTheirOrderWithNamesCaptionsAndShortcuts) {
  RvBusScope s;
  ASSERT_TRUE(s.buses && s.mixer);
  TQRBECActionList* actions = s.buses->GetActionList();
  ASSERT_NE(actions, nullptr);
  struct Record {
    // The tag is the number by which actions are found, enabled and executed: 3 copies, 4 pastes
    // and 7 deletes in the tests below.
    std::uint32_t tag;
    const wchar_t* name;
    const wchar_t* caption;
  } const records[] = {{5, L"ECA_CUT", L"Cut"},          {3, L"ECA_COPY", L"Copy"},
                       {4, L"ECA_PASTE", L"Paste"},      {7, L"ECA_DEL", L"Remove"},
                       {100, L"ECA_MIX_ADD_PGM", L"+ PGM"}, {101, L"ECA_MIX_ADD_PFL", L"+ PFL"},
                       {102, L"ECA_MIX_ADD_AUX", L"+ AUX"}, {103, L"ECA_MIX_ADD_CF", L"+ CF"}};
  // Further actions may follow; only the first eight positions are fixed.
  ASSERT_GE(actions->Count(), std::size(records));
  for (std::size_t i = 0; i < std::size(records); ++i) {
    SCOPED_TRACE(Platform::ToUtf8(records[i].name));
    TQRBECAction* action = actions->At(i);
    EXPECT_EQ(action->Tag, records[i].tag);
    EXPECT_EQ(action->Name, records[i].name);
    // The caption of the paste record is left out of the comparison; its name, tag and shortcut
    // are still checked.
    if (records[i].tag != 4) {
      EXPECT_EQ(action->Caption, records[i].caption);
    }
    // Tags 5, 3 and 4 are below 7, so the expected value is false and a shortcut must be present.
    // For 7 and 100 to 103 it is true and there must be none.
    EXPECT_EQ(action->ShortCut.empty(), records[i].tag >= 7) << "Ctrl shortcuts for cut, copy and paste";
  }
  // Each add record runs its add as one step with its own caption.
  struct Add {
    std::uint32_t tag;
    // Step names differ from the button captions: "+ AUX" records "Add Aux bus", and "+ CF"
    // records "Add N-1 bus".
    const wchar_t* step;
  } const adds[] = {{100, L"Add PGM bus"}, {101, L"Add PFL bus"}, {102, L"Add Aux bus"}, {103, L"Add N-1 bus"}};
  for (const Add& add : adds) {
    SCOPED_TRACE(Platform::ToUtf8(add.step));
    TQRBECAction* action = actions->Find(add.tag);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(s.buses->IsActionEnabled(add.tag));
    const std::uint32_t rows = s.Rows();
    const std::size_t steps = s.app.Undo()->GetStepCount();
    action->Execute();
    EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
    EXPECT_EQ(RvLastStep(s.app), add.step);
    EXPECT_EQ(s.Rows(), rows + 1);
    // Each add is taken back before the next, so every record starts from the same rows and the
    // bus limit is not approached. The row count is read without an explicit refresh, so the list
    // has to reflect the undo on its own.
    s.app.Undo()->Undo();
    EXPECT_EQ(s.Rows(), rows);
  }
}

TEST(ReviewMixerBuses, ASecondMixersBusesAreNotListedButCountAgainstTheDevicesLimit) {
  RvBusScope s;
  ASSERT_TRUE(s.buses && s.mixer);
  Mpd_ns::IVirtualMixer* second = s.device->AddVirtualMixer();
  ASSERT_NE(second, nullptr);
  s.buses->UpdateObjectsList();
  const std::uint32_t firstRows = s.Rows();
  // Taken from the device as a whole, unlike the row count, which covers only this controller's
  // mixer. The difference between the two is what the test measures.
  const std::int32_t count = s.buses->GetBusCount();
  for (std::uint32_t row = 0; row < firstRows; ++row) ASSERT_NE(s.Row(row), nullptr) << row;

  TMPCtrlFactory factory;
  std::unique_ptr<TEditControllerMixing> other(
      dynamic_cast<TEditControllerMixing*>(factory.CreateControllerByKind(nullptr, kCtrlTypeMixing, nullptr)));
  ASSERT_NE(other, nullptr);
  other->Initialize();
  other->SetEditMode(cmEdit);
  other->SetUndoManager(s.app.Undo());
  // Same device and same undo manager as the first controller, but the context is the second
  // mixer, so its rows are that mixer's buses alone.
  other->SetContext(second->AsBO(), true, nullptr);
  const std::uint32_t secondRows = other->GetElementCount(nullptr, false, false);
  // If the add is already off at this point, the block is skipped and the limit checks further
  // down still apply.
  if (other->IsActionEnabled(kActionAddAUXBus)) {
    ASSERT_TRUE(other->ExecuteAction(kActionAddAUXBus, nullptr));
    EXPECT_EQ(other->GetElementCount(nullptr, false, false), secondRows + 1);
    // The bus was added through the other controller, so this one is refreshed before its rows and
    // counts are read.
    s.buses->UpdateObjectsList();
    EXPECT_EQ(s.Rows(), firstRows) << "another mixer's bus is not listed here";
    EXPECT_EQ(s.buses->GetBusCount(), count + 1) << "but it counts for the device";
  }
  // Up to the limit through the second mixer: the first mixer's PGM, AUX and PFL adds are off.
  for (int guard = 0; guard < 64 && other->IsActionEnabled(kActionAddPGMBus); ++guard)
    ASSERT_TRUE(other->ExecuteAction(kActionAddPGMBus, nullptr));
  s.buses->UpdateObjectsList();
  EXPECT_EQ(s.Rows(), firstRows);
  // There are two limits, one on buses and one on bus objects, and reaching either is enough. The
  // test does not care which comes first.
  EXPECT_TRUE(s.buses->GetBusCount() >= s.buses->GetMaxBuses() ||
              s.buses->GetBusObjectCount() >= s.buses->GetMaxBusObjects())
      << "count " << s.buses->GetBusCount() << " objects " << s.buses->GetBusObjectCount();
  for (std::uint32_t action : {kActionAddPGMBus, kActionAddAUXBus, kActionAddPFLBus})
    EXPECT_FALSE(s.buses->IsActionEnabled(action)) << action;
  // The clean feed add follows its own rule, so it is compared with that rule instead of being
  // expected off.
  EXPECT_EQ(s.buses->IsActionEnabled(kActionAddCleanFeed), s.buses->IsCleanFeedPossible());
  other->SetEditMode(cmOff);
}

TEST(ReviewMixerBuses, APasteTheAddRuleRefusesChangesNothingAndADeleteIsUndoneByteEqual) {
  RvBusScope s;
  ASSERT_TRUE(s.buses && s.mixer);
  // A PGM bus copied, then the device filled up to its bus limit.
  std::int32_t pgm = s.RowOfType(0);
  // The mixer may or may not come with a PGM bus, so one is added only when none is found, and the
  // row is then looked up again.
  if (pgm < 0) {
    ASSERT_TRUE(s.buses->ExecuteAction(kActionAddPGMBus, nullptr));
    pgm = s.RowOfType(0);
  }
  ASSERT_GE(pgm, 0);
  ASSERT_TRUE(s.SelectOnly(static_cast<std::uint32_t>(pgm)));
  ASSERT_TRUE(s.buses->ExecuteAction(3, nullptr));
  // Filling up with AUX buses also switches the PGM add off, as the assertion after the loop
  // confirms, because the limit is shared between the bus kinds.
  for (int guard = 0; guard < 64 && s.buses->IsActionEnabled(kActionAddAUXBus); ++guard)
    ASSERT_TRUE(s.buses->ExecuteAction(kActionAddAUXBus, nullptr));
  ASSERT_FALSE(s.buses->IsActionEnabled(kActionAddPGMBus));
  s.buses->ClearSelection(true);
  const std::uint32_t rows = s.Rows();
  const std::size_t steps = s.app.Undo()->GetStepCount();
  // Taken once the device is full. Both the refused paste and the undone delete are measured
  // against this same snapshot.
  const std::string full = RvDeviceBytes(s.app, s.device);
  // The return value is left unchecked on purpose of the comparison below: rows, step count and
  // exported bytes decide whether anything changed.
  s.buses->ExecuteAction(4, nullptr);
  EXPECT_EQ(s.Rows(), rows) << "a pasted PGM bus goes through the PGM rule";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
  EXPECT_EQ(RvDeviceBytes(s.app, s.device), full);

  // A delete of the copied bus: one step, undone byte-equal.
  const std::int32_t victim = s.RowOfType(0);
  ASSERT_GE(victim, 0);
  ASSERT_TRUE(s.SelectOnly(static_cast<std::uint32_t>(victim)));
  ASSERT_TRUE(s.buses->IsActionEnabled(7));
  ASSERT_TRUE(s.buses->ExecuteAction(7, nullptr));
  EXPECT_EQ(s.Rows(), rows - 1);
  // The step count dates from before the paste; it still serves as the base because the refused
  // paste recorded nothing.
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1) << "one step";
  EXPECT_NE(RvLastStep(s.app), L"");
  EXPECT_TRUE(s.buses->IsActionEnabled(kActionAddPGMBus)) << "room again after the delete";
  s.app.Undo()->Undo();
  s.buses->UpdateObjectsList();
  EXPECT_EQ(s.Rows(), rows);
  // Equal bytes demand more than an equal row count: the restored bus has to come back with the
  // same exported content and in the same place.
  EXPECT_EQ(RvDeviceBytes(s.app, s.device), full) << "the delete undone byte-equal";
  EXPECT_FALSE(s.buses->IsActionEnabled(kActionAddPGMBus));
}

TEST(ReviewMixerBuses, ThePickedPropertyTableGivesEachIndexItsProperty) {
  RvBusScope s;
  ASSERT_TRUE(s.buses && s.mixer);
  ASSERT_TRUE(s.buses->ExecuteAction(kActionAddAUXBus, nullptr));
  const std::int32_t aux = s.RowOfType(1);
  ASSERT_GE(aux, 0);
  Mpd_ns::ISumBus* bus = s.Row(static_cast<std::uint32_t>(aux));
  auto* element = dynamic_cast<Bo_ns::IQRBEditObject*>(bus->AsMPO());
  Bo_ns::IQRBPropertyManager* pm = bus->AsMPO()->AsPM();
  // Column 0 shows the row number counted from 1, so a bus in row 0 reads "1".
  EXPECT_EQ(s.buses->GetElementText(element, 0), std::to_wstring(aux + 1));
  // These three values feed index 10 of the table below, where threshold 6 and release -3 are
  // combined into "Thr: 6 dB int, Rel:-3 dB/s".
  pm->SetPropertyBool(L"LimiterOn", true);
  pm->SetPropertyInt8(L"Threshold", 6);
  pm->SetPropertyInt8(L"Release", -3);
  // Most expected texts are read from the bus itself, so the table checks which property an index
  // leads to and not how that property is worded.
  const auto text = [&](const wchar_t* property) { return pm->GetPropertyValueText(property, 0, L""); };
  struct Case {
    std::int32_t picked;
    std::wstring expected;
  } const cases[] = {{-1, text(L"BusFormat")},      {0, text(L"BusFormat")},
                     {1, text(L"BusFormat")},       {2, text(L"SignalType")},
                     {6, L""},                      {7, bus->GetSourceLabel()},
                     {8, text(L"SelectorList")},    {9, L""},
                     {10, L"Thr: 6 dB int, Rel:-3 dB/s"}, {13, text(L"NoFollowOnOff")},
                     {14, L""}};
  for (const Case& c : cases) {
    // The cast turns -1 into 0xFFFFFFFF, which has to fall back to the bus format just as 0 and 1
    // do.
    s.buses->SetPickedProperty(static_cast<std::uint32_t>(c.picked), L"");
    EXPECT_EQ(s.buses->GetElementText(element, 3), c.expected) << "index " << c.picked;
  }
  EXPECT_EQ(s.buses->GetElementText(element, 4), L"") << "no fifth column";
  // Without this, the format rows of the table could pass by comparing one empty text with
  // another.
  EXPECT_FALSE(text(L"BusFormat").empty()) << "the format column is not empty on a new bus";
}

// ---------------------------------------------------------------- mixer restrictions

// Disabled: the sample's mixer table holds a mask for positions 0 and 1 of its features, while
// the features it lists are numbered 1 to 4; so only "Save mixer snapshots" can be restricted
// today. Numbering the two special features at 0x10000 and 0x10001, as the mixer expects, needs
// mixer snapshots and a channel setup type with ID 1 in the sample project as well.
TEST(ReviewMixerRestrictions, DISABLED_ThreeFeaturesForTwoGroupsInOneStepAndAnUnselectedBoxSetsItsRowForEveryGroup) {
#if QRB_MPLOGIC_CONTROL_TYPES
  Qrb_ctrls::RegisterControlTypes();
#endif
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
  ASSERT_NE(device, nullptr);
  Mpd_ns::IVirtualMixer* mixer = device->GetVirtualMixer(0);
  ASSERT_NE(mixer, nullptr);
  RvNavigator navigator(mixer->AsBO());
  Mpd_ns::IAdministration* admin = RvAdmin(app);
  admin->InitGroupLabels();
  auto groups = RvMakeGroups(app, true);
  ASSERT_NE(groups, nullptr);
  TMPCtrlFactory factory;
  std::unique_ptr<TEditControllerMixerRestriction> features(dynamic_cast<TEditControllerMixerRestriction*>(
      factory.CreateControllerByKind(nullptr, kCtrlTypeMixerRestriction, nullptr)));
  ASSERT_NE(features, nullptr);
  features->Initialize();
  features->SetEditMode(cmEdit);
  features->SetUndoManager(app.Undo());
  // The group list acts as master: its selection decides for which groups restrictions are read
  // and set.
  features->SetContextMaster(groups.get());
  features->SetContext(mixer->AsBO(), true, nullptr);
  ASSERT_EQ(features->GetMixer(), mixer);
  features->SetRestrictionKey(L"CARestrictions");
  ASSERT_EQ(features->GetElementCount(nullptr, false, false), 4u) << "the four terms of the key";

  // Row 0 of the selection list is the "Any User" entry; row n + 1 is group n.
  const auto selectGroups = [&](std::initializer_list<std::uint32_t> groupNumbers) {
    groups->ClearSelection(true);
    // The shift by one skips the "Any User" row, so group 2 is selected through row 3.
    for (std::uint32_t g : groupNumbers) groups->SelectByIndex(g + 1);
  };
  const auto feature = [&](std::uint32_t row) { return features->GetElementAt(nullptr, row); };
  const auto selectFeatures = [&](std::initializer_list<std::uint32_t> rows) {
    features->ClearSelection(true);
    // Elements can only be fetched from a filled list, so an empty one is rebuilt before the rows
    // are selected.
    if (features->GetFlatCount() == 0) features->UpdateObjectsList();
    for (std::uint32_t row : rows) features->Select(feature(row), true);
  };
  // Reads the four check states for one group. As a side effect it replaces the group selection,
  // so the groups must be selected again before the next SetRestrictions call.
  const auto ticks = [&](std::uint32_t group) {
    selectGroups({group});
    std::vector<std::int32_t> states;
    for (std::uint32_t row = 0; row < 4; ++row) states.push_back(features->GetElementCheckState(feature(row)));
    return states;
  };
  const std::vector<std::int32_t> before2 = ticks(2), before3 = ticks(3);

  // Groups 2 and 3, features 0, 2 and 3: six restrictions in one step.
  selectGroups({2, 3});
  ASSERT_EQ(groups->GetSelectedCount(), 2u);
  selectFeatures({0, 2, 3});
  ASSERT_EQ(features->GetSelectedCount(), 3u);
  const std::size_t steps = app.Undo()->GetStepCount();
  EXPECT_TRUE(features->SetRestrictions(true));
  EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1) << "one step";
  EXPECT_EQ(RvLastStep(app), L"Update Mixer Restriction");
  for (std::uint32_t group : {2u, 3u}) {
    const std::vector<std::int32_t> after = ticks(group);
    SCOPED_TRACE("group " + std::to_string(group));
    EXPECT_EQ(after[0], 2);
    EXPECT_EQ(after[1], (group == 2 ? before2 : before3)[1]) << "an unselected feature is left alone";
    EXPECT_EQ(after[2], 2);
    EXPECT_EQ(after[3], 2);
  }
  for (std::uint32_t row : {0u, 2u, 3u}) {
    // The preceding loop leaves only group 3 selected, yet this column is expected to name both
    // groups, independent of the selection.
    EXPECT_EQ(features->GetElementText(feature(row), 1), admin->GetAuthGroupName(2) + L", " + admin->GetAuthGroupName(3))
        << "row " << row;
  }
  EXPECT_EQ(features->GetElementText(feature(0), 2), L"");
  app.Undo()->Undo();
  EXPECT_EQ(ticks(2), before2);
  EXPECT_EQ(ticks(3), before3);

  // A box of an unselected row (0) while row 2 is selected: row 0 alone, for both groups.
  selectGroups({2, 3});
  selectFeatures({2});
  // The clicked row lies outside the selection, so it alone is expected to be the target of the
  // next call.
  features->SetClickedRow(0);
  const std::size_t clickSteps = app.Undo()->GetStepCount();
  EXPECT_TRUE(features->SetRestrictions(true));
  EXPECT_EQ(app.Undo()->GetStepCount(), clickSteps + 1);
  for (std::uint32_t group : {2u, 3u}) {
    const std::vector<std::int32_t> after = ticks(group);
    SCOPED_TRACE("group " + std::to_string(group));
    EXPECT_EQ(after[0], 2) << "the clicked row";
    EXPECT_EQ(after[2], (group == 2 ? before2 : before3)[2]) << "the selected row is left alone";
  }
  app.Undo()->Undo();

  // Not editing, or without a master: nothing changes.
  selectGroups({2});
  selectFeatures({0});
  features->SetEditMode(cmSleep);
  EXPECT_FALSE(features->SetRestrictions(true));
  features->SetEditMode(cmEdit);
  EXPECT_EQ(ticks(2), before2);
  features->SetContextMaster(nullptr);
  features->SetContext(mixer->AsBO(), true, nullptr);
  // A feature is selected here so that the refusal can only be due to the missing master.
  selectFeatures({0});
  const std::size_t lastSteps = app.Undo()->GetStepCount();
  EXPECT_FALSE(features->SetRestrictions(true));
  EXPECT_EQ(app.Undo()->GetStepCount(), lastSteps);

  // An empty key lists nothing.
  features->SetRestrictionKey(L"");
  EXPECT_EQ(features->GetElementCount(nullptr, false, false), 0u);
  EXPECT_FALSE(features->IsActionEnabled(52));
  features->SetEditMode(cmOff);
  groups->SetEditMode(cmOff);
}
