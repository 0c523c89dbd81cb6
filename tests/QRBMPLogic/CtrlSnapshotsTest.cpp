// The snapshot controllers on a real project of the built-in sample database: the channel
// snapshot types (limit, the built-in type 1, paste of cuts and copies, new IDs, reorder, user
// groups), a device's storage positions (ticks in one step, the record of a type that allows
// nothing dropped, the type switched), the snapshot channel mapping (texts, the combo's
// entries, the label's length, writes) and the mixer snapshots (user groups and mixers).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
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
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/MixerSnapshot.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlSnapshots.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// Gives a test a running application with one open project, a clipboard and a sample device named
// Hall, and connects controllers to them. A test starts a controller on a list or device, selects
// rows, runs actions by number, and then compares both the stored objects and the undo step count
// taken before the action. Controllers started on one scope share its clipboard and undo manager,
// so a copy made through one can be pasted through another. The scope must outlive its
// controllers, because they are handed the address of its clipboard and its undo manager.
struct SnapScope {
  SnapScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    // Registration comes before the sample device is added and before a test creates a controller.
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
  }
  // Gives the project's list of channel snapshot types, or null without a project or global data.
  // The overload taking a bool makes a controller instead.
  Bo_ns::IBOBaseVector* Types() {
    Mpd_ns::IGlobalData* global = app.Project() ? app.Project()->GetGlobalData() : nullptr;
    return global ? global->GetSnapshotTypes() : nullptr;
  }
  Mpd_ns::IAdministration* Admin() {
    Mpd_ns::IGlobalData* global = app.Project() ? app.Project()->GetGlobalData() : nullptr;
    return global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
  }
  // The index is a place in the administration's group list, not a group ID. A missing
  // administration, group or provider gives null, so callers assert the result before using it.
  Bo_ns::IItemIDProvider* GroupProvider(std::uint32_t index) {
    Mpd_ns::IAdministration* admin = Admin();
    Bo_ns::IBlockObject* group = admin ? admin->GetAuthGroups()->GetByIndex(index) : nullptr;
    auto* providing = group ? dynamic_cast<Bo_ns::IItemIDProviding*>(group) : nullptr;
    return providing ? providing->GetItemIDProvider() : nullptr;
  }
  template <class T>
  void Start(T& controller, Bo_ns::IBlockObject* context) {
    // The context is set last, so clipboard, edit mode and undo manager are already in place when
    // the controller receives its data.
    controller.Initialize();
    controller.SetEditClipboard(&clipboard);
    controller.SetEditMode(cmEdit);
    controller.SetUndoManager(app.Undo());
    controller.SetContext(context, true, nullptr);
  }
  std::unique_ptr<TEditControllerChSnap> Types(bool start) {
    auto controller = std::make_unique<TEditControllerChSnap>(nullptr, nullptr);
    // The type list is dereferenced without a check, so this needs an open project with global
    // data.
    if (start) Start(*controller, Types()->GetBlockObject());
    return controller;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  // Runs 201 or 226 on the controller's selection with the provider.
  bool Provide(TQRBEditControllerBase& controller, std::uint32_t action, Bo_ns::IItemIDProvider* provider,
               bool value) {
    // The action reads its input from a parameter object made for that action number. Without one
    // nothing is executed and the result is false. A value of true sets the provider's ID in the
    // selected objects, false takes it out.
    TQRBEditCtrlDragObject* parameters = controller.CreateActionParams(action, nullptr, true, true);
    if (!parameters) return false;
    parameters->SetParam(L"Provider", provider->AsClass());
    parameters->SetParam(L"Value", value);
    return controller.ExecuteAction(action, parameters);
  }

  // Declared first and therefore destroyed last, after the clipboard.
  QrbTest::RunningApp app;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  Mpd_ns::IBaseDevice* device = nullptr;
};

// Reads the named property as a set of ID bits and tests the bit of the provider's ID, so it
// serves "LoadableTo" as well as "AuthGroup". An object without a property manager or such a bit
// set gives false. The provider must not be null.
bool HasGroup(Bo_ns::IBlockObject* object, const wchar_t* property, Bo_ns::IItemIDProvider* provider) {
  auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(object);
  auto* bits = manager ? dynamic_cast<Bo_ns::IItemIDBits*>(manager->GetPropertyObject(property)) : nullptr;
  const std::uint32_t id = provider->GetID();
  return bits && bits->TestBit(&id);
}

// ---- channel snapshot types

TEST(CtrlChSnap, ANewProjectHasTheDefaultTypeAndTheLimitStopsAddAndPaste) {
  SnapScope s;
  auto types = s.Types(true);
  ASSERT_EQ(s.Types()->Size(), 1u);
  Bo_ns::IQRBEditObject* first = types->GetElementAt(nullptr, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(types->GetElementText(first, 0), L"1");
  EXPECT_EQ(types->GetElementText(first, 1), L"(default)");
  EXPECT_EQ(types->GetElementText(first, 2), L"");
  EXPECT_EQ(s.Types()->GetByIndex(0)->GetID(), 1u);
  EXPECT_EQ(types->GetMaxTypes(), 20) << "RESOURCE.MAX_CHANNEL_SETUP_TYPES of the global data";
  EXPECT_EQ(types->GetElementTypeName(), L"Ch Snapshot Type");

  // The baseline is read just before the action, so the comparison counts the steps of this one
  // call.
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(types->ExecuteAction(1, nullptr));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.Types()->GetByIndex(1)->GetID(), 2u) << "new IDs start at 2";
  EXPECT_EQ(types->GetElementText(types->GetElementAt(nullptr, 1), 0), L"2");
  while (s.Types()->Size() < 20) ASSERT_TRUE(types->ExecuteAction(1, nullptr));
  // IDs run in step with the indexes while nothing has been removed: index 0 holds ID 1 and index
  // 19 holds ID 20.
  for (std::uint32_t i = 0; i < 20; ++i) EXPECT_EQ(s.Types()->GetByIndex(i)->GetID(), i + 1) << i;
  types->ClearSelection(true);
  types->SelectByIndex(3);
  // Action 3 copies the selected type. The copy stays on the clipboard for the rest of the test,
  // so the paste checks below depend on the free places alone.
  ASSERT_TRUE(types->ExecuteAction(3, nullptr));
  EXPECT_FALSE(types->IsActionEnabled(1));
  EXPECT_FALSE(types->IsActionEnabled(4)) << "a copy into a full list";
  // The limit also holds when the action is run directly, without asking first whether it is
  // enabled.
  EXPECT_FALSE(types->ExecuteAction(1, nullptr));
  EXPECT_EQ(s.Types()->Size(), 20u);
  // Removing one frees its ID; the next new type takes the lowest free one, never 1.
  types->ClearSelection(true);
  // Index 5 holds the type with ID 6, so its removal leaves 19 types and a gap at 6.
  types->SelectByIndex(5);
  ASSERT_TRUE(types->ExecuteAction(7, nullptr));
  EXPECT_TRUE(types->IsActionEnabled(1));
  EXPECT_TRUE(types->IsActionEnabled(4)) << "one copied into one free place";
  ASSERT_TRUE(types->ExecuteAction(1, nullptr));
  // The new type goes to the end, at index 19, but fills the gap with ID 6 instead of going on to
  // 21.
  EXPECT_EQ(s.Types()->GetByIndex(19)->GetID(), 6u);
}

TEST(CtrlChSnap, ASelectionWithTypeOneIsNeverRemovedCutIsNeverOffered) {
  SnapScope s;
  auto types = s.Types(true);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(types->ExecuteAction(1, nullptr));
  // One case: the indexes to select, and whether Remove must then be enabled.
  struct Row {
    std::vector<std::uint32_t> selected;
    bool remove;
  };
  // Index 0 is the built-in type, and it blocks removal of the whole selection wherever it stands
  // in the selecting order, as in 1, 2, 0. An empty selection also disables Remove, but for want
  // of anything to remove.
  for (const Row& row : {Row{{0}, false}, Row{{0, 1}, false}, Row{{1, 2, 0}, false}, Row{{1}, true},
                         Row{{1, 2}, true}, Row{{}, false}}) {
    types->ClearSelection(true);
    for (std::uint32_t index : row.selected) types->SelectByIndex(index);
    EXPECT_EQ(types->IsActionEnabled(7), row.remove) << row.selected.size();
    EXPECT_FALSE(types->IsActionEnabled(5)) << "Cut is made but not supported";
    EXPECT_EQ(types->IsActionEnabled(3), !row.selected.empty());
    EXPECT_EQ(types->IsActionEnabled(201), !row.selected.empty());
  }
  types->ClearSelection(true);
  types->SelectByIndex(0);
  types->SelectByIndex(1);
  // Running Remove on a mixed selection is refused as a whole. The unprotected type at index 1
  // stays too, which leaves the default type and the two added ones.
  EXPECT_FALSE(types->ExecuteAction(7, nullptr));
  EXPECT_EQ(s.Types()->Size(), 3u);
  TQRBECActionList* actions = types->GetActionList();
  ASSERT_NE(actions, nullptr);
  // Finding the record tells an action that exists but is disabled from one that was never made.
  EXPECT_NE(actions->Find(5), nullptr) << "the Cut record exists";
  EXPECT_NE(actions->Find(4), nullptr);
}

// Both controllers work on one vector and one clipboard, so what is compared is the vector behind
// the clipboard entry, not the controller that put it there.
TEST(CtrlChSnap, ACutFromAnotherListOfTheSameTypesIsNotPastedACopyIs) {
  SnapScope s;
  auto types = s.Types(true);
  auto other = s.Types(true);
  ASSERT_TRUE(types->ExecuteAction(1, nullptr));
  Bo_ns::IQRBEditObject* second = types->GetElementAt(nullptr, 1);
  ASSERT_NE(second, nullptr);
  // The other list of the same vector cut the type.
  s.clipboard.AddObject(other.get(), 5, second);
  // The entry was put on the clipboard directly under 5, the number of Cut, because Cut is
  // disabled in these lists and cannot be run to produce it.
  ASSERT_EQ(s.clipboard.GetCount(), 1u);
  EXPECT_FALSE(types->IsActionEnabled(4)) << "a cut of the same vector";
  EXPECT_FALSE(types->ExecuteAction(4, nullptr));
  EXPECT_EQ(s.Types()->Size(), 2u);

  s.clipboard.Clear();
  // This controller was started while the list held one type, so its rows are refreshed before
  // index 1 is selected.
  other->UpdateObjectsList();
  other->ClearSelection(true);
  other->SelectByIndex(1);
  ASSERT_TRUE(other->ExecuteAction(3, nullptr));
  EXPECT_TRUE(types->IsActionEnabled(4)) << "a copy";
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(types->ExecuteAction(4, nullptr));
  EXPECT_EQ(s.Steps(), steps + 1);
  ASSERT_EQ(s.Types()->Size(), 3u);
  // IDs 1 and 2 are still in use, and the source of the copy has 2. Keeping that ID would leave
  // two types with the same one.
  EXPECT_NE(s.Types()->GetByIndex(2)->GetID(), 1u);
  EXPECT_NE(s.Types()->GetByIndex(2)->GetID(), 2u);
}

TEST(CtrlChSnap, ReorderOnlyWhileEditingAndTheDefaultContexts) {
  SnapScope s;
  auto types = s.Types(true);
  EXPECT_TRUE(types->IsActionEnabled(53));
  EXPECT_TRUE(types->IsActionEnabled(50));
  EXPECT_TRUE(types->IsActionEnabled(52));
  // Context and selection stay as they were, so the change of mode alone withdraws the action.
  types->SetEditMode(cmSleep);
  EXPECT_FALSE(types->IsActionEnabled(53)) << "asleep";

  TMPCtrlFactory factory;
  // The factory returns a base pointer, and the cast proves that the kind maps to this controller
  // class. The unique_ptr then owns it.
  std::unique_ptr<TEditControllerChSnap> made(
      dynamic_cast<TEditControllerChSnap*>(factory.CreateControllerByKind(nullptr, kCtrlTypeChSnap, nullptr)));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetControllerTypeID(), 0x112003Cu);
  EXPECT_FALSE(made->IsActionEnabled(1)) << "no context";
  EXPECT_FALSE(made->IsActionEnabled(4));
}

TEST(CtrlChSnap, AGroupIsAssignedAndTakenBackInOneStepEach) {
  SnapScope s;
  auto types = s.Types(true);
  ASSERT_TRUE(types->ExecuteAction(1, nullptr));
  // Index 2 needs at least three groups in the project's administration.
  Bo_ns::IItemIDProvider* group = s.GroupProvider(2);
  ASSERT_NE(group, nullptr);
  Bo_ns::IBlockObject* type = s.Types()->GetByIndex(1);
  types->ClearSelection(true);
  types->SelectByIndex(1);
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(s.Provide(*types, 201, group, true));
  EXPECT_EQ(s.Steps(), steps + 1);
  // The step name joins the action's text with the controller's element type name, here "Ch
  // Snapshot Type".
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Set Auth group Ch Snapshot Type");
  EXPECT_TRUE(HasGroup(type, L"AuthGroup", group));
  EXPECT_FALSE(HasGroup(s.Types()->GetByIndex(0), L"AuthGroup", group)) << "only the selected type";
  ASSERT_TRUE(s.Provide(*types, 201, group, false));
  EXPECT_EQ(s.Steps(), steps + 2);
  EXPECT_FALSE(HasGroup(type, L"AuthGroup", group));
  s.app.Undo()->Undo();
  // The type is fetched from the list again after the undo, so the check does not rely on the
  // earlier pointer still naming the object in the list.
  EXPECT_TRUE(HasGroup(s.Types()->GetByIndex(1), L"AuthGroup", group));
  s.app.Undo()->Undo();
  EXPECT_FALSE(HasGroup(s.Types()->GetByIndex(1), L"AuthGroup", group));
}

// ---- storage positions

// Positions counted by the test, in place of the device's constant.
class CountedPositions : public TEditControllerChSnapPos {
 public:
  // A virtual call made while the base is being constructed would not reach the override below.
  // The count therefore takes effect from Start onwards, when count_ is already set.
  explicit CountedPositions(std::int32_t count) : TEditControllerChSnapPos(nullptr, nullptr), count_(count) {}

 protected:
  // Ignores the device, so a device that really has 250 positions can be shown with none.
  std::int32_t ReadStoragePositions(Mpd_ns::IBaseDevice*) override { return count_; }

 private:
  std::int32_t count_;
};

// Looks up by type ID, not by index, and gives null while the type has no record. Records are
// dropped and made anew by the controller and by undo, so fetch them again after each change.
Mpd_ns::ISnapshotPosition* RecordOf(Mpd_ns::IBaseDevice* device, std::uint32_t type) {
  return dynamic_cast<Mpd_ns::ISnapshotPosition*>(device->GetSnapshotChannelPositions()->GetByID(type));
}

TEST(CtrlChSnapPos, TheDevicesPositionsAreRowsAndNoPositionsNoRows) {
  SnapScope s;
  ASSERT_NE(s.device, nullptr);
  TEditControllerChSnapPos positions(nullptr, nullptr);
  s.Start(positions, s.device->AsMPO()->AsBO());
  EXPECT_EQ(positions.GetStoragePositions(), 250);
  ASSERT_EQ(positions.GetElementCount(nullptr, false, false), 250u);
  Bo_ns::IQRBEditObject* row = positions.GetElementAt(nullptr, 4);
  // Rows count from 0 and the text from 1, so row 4 shows "5".
  EXPECT_EQ(positions.GetElementText(row, 0), L"5");
  EXPECT_EQ(positions.GetElementText(row, 1), L"");
  EXPECT_EQ(positions.GetElementText(row, 2), L"Ch Snap Type 1 (default)") << "type 1 may use every position";
  EXPECT_EQ(positions.GetElementCheckType(row), 2);
  // Type 1 may use this position, yet the box stays empty until a type is chosen, because the box
  // speaks for the chosen type and the text column for all types. State 2 is ticked and 0 is
  // unticked.
  EXPECT_EQ(positions.GetElementCheckState(row), 0) << "no type chosen";
  positions.SetSnapshotType(1);
  EXPECT_EQ(positions.GetElementCheckState(row), 2);
  EXPECT_EQ(positions.GetElementTypeName(), L"Ch Snapshot Type");
  EXPECT_EQ(positions.GetControllerTypeID(), 0x112003Du);
  Bo_ns::IBlockObject* context = nullptr;
  // The device itself is the context.
  EXPECT_FALSE(positions.GetDefaultContext(context, nullptr)) << "no navigator, no device";

  CountedPositions none(0);
  s.Start(none, s.device->AsMPO()->AsBO());
  EXPECT_EQ(none.GetElementCount(nullptr, false, false), 0u);
  none.SetSnapshotType(1);
  // With no rows there is nothing to change, so the call reports false even though a type is
  // chosen.
  EXPECT_FALSE(none.SetPositionsAllowed(true));
}

TEST(CtrlChSnapPos, SelectedRowsAreTickedInOneStepAndTheLastUntickDropsTheRecord) {
  SnapScope s;
  auto types = s.Types(true);
  ASSERT_TRUE(types->ExecuteAction(1, nullptr));
  // Nothing is selected here, so the rename relies on the added type being the current one. The
  // text "Ch Snap Type 2 Show" further down confirms that it was renamed.
  ASSERT_TRUE(types->RenameTo(L"Show", nullptr));
  TEditControllerChSnapPos positions(nullptr, nullptr);
  s.Start(positions, s.device->AsMPO()->AsBO());
  positions.SetSnapshotType(2);
  // A type has no record until its first position is ticked. The first tick below creates it.
  ASSERT_EQ(RecordOf(s.device, 2), nullptr);
  positions.ClearSelection(true);
  for (std::uint32_t index : {1u, 2u, 3u}) positions.SelectByIndex(index);
  ASSERT_EQ(positions.GetSelectedCount(), 3u);
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(positions.SetPositionsAllowed(true));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Modify Ch Snapshot Storage Position");

  Mpd_ns::ISnapshotPosition* record = RecordOf(s.device, 2);
  ASSERT_NE(record, nullptr);
  // Positions in the record count from 0 like the rows, so rows 1 to 3 set positions 1 to 3 and
  // leave 0, 4 and 5 clear. The int conversion makes a failure print a number, not a character.
  for (std::uint8_t p = 0; p < 6; ++p) EXPECT_EQ(record->IsAllowed(p), p >= 1 && p <= 3) << int(p);
  ASSERT_EQ(positions.GetElementCount(nullptr, false, false), 250u) << "the rows stay";
  EXPECT_EQ(positions.GetElementCheckState(positions.GetElementAt(nullptr, 2)), 2);
  EXPECT_EQ(positions.GetElementCheckState(positions.GetElementAt(nullptr, 4)), 0);
  EXPECT_EQ(positions.GetElementText(positions.GetElementAt(nullptr, 2), 2), L"Ch Snap Type 1 (default), Ch Snap Type 2 Show");
  // Ticking again changes nothing.
  EXPECT_FALSE(positions.SetPositionsAllowed(true));

  // A box of a row that is not selected sets that row alone.
  positions.SetClickedRow(7);
  // Row 7 lies outside the selection of rows 1 to 3, so the click acts on row 7 alone and the
  // positions ticked before are kept.
  ASSERT_TRUE(positions.SetPositionsAllowed(true));
  EXPECT_TRUE(RecordOf(s.device, 2)->IsAllowed(7));
  EXPECT_TRUE(RecordOf(s.device, 2)->IsAllowed(2));

  // Choosing type 1 changes the boxes only.
  positions.SetSnapshotType(1);
  EXPECT_EQ(positions.GetElementCount(nullptr, false, false), 250u);
  // Row 4 is ticked for type 1 and unticked for type 2, which shows the boxes being worked out
  // again for the chosen type.
  EXPECT_EQ(positions.GetElementCheckState(positions.GetElementAt(nullptr, 4)), 2);
  positions.SetSnapshotType(2);
  EXPECT_EQ(positions.GetElementCheckState(positions.GetElementAt(nullptr, 4)), 0);

  // Unticking every allowed position drops the type's record.
  positions.ClearSelection(true);
  // These four rows are all the positions type 2 allows after the two writes above. Leaving one of
  // them out would keep the record.
  for (std::uint32_t index : {1u, 2u, 3u, 7u}) positions.SelectByIndex(index);
  ASSERT_TRUE(positions.SetPositionsAllowed(false));
  EXPECT_EQ(RecordOf(s.device, 2), nullptr);
  EXPECT_EQ(positions.GetElementCheckState(positions.GetElementAt(nullptr, 2)), 0);
  EXPECT_EQ(positions.GetElementText(positions.GetElementAt(nullptr, 2), 2), L"Ch Snap Type 1 (default)");
  // Each step is taken back.
  s.app.Undo()->Undo();
  // Three writes were made, so three undos follow: the first brings the record back with 1, 2, 3
  // and 7, the second takes out 7, and the third removes the record. The repeated tick and the
  // type switches left no step in between.
  ASSERT_NE(RecordOf(s.device, 2), nullptr);
  EXPECT_TRUE(RecordOf(s.device, 2)->IsAllowed(7));
  s.app.Undo()->Undo();
  ASSERT_NE(RecordOf(s.device, 2), nullptr);
  EXPECT_FALSE(RecordOf(s.device, 2)->IsAllowed(7));
  s.app.Undo()->Undo();
  EXPECT_EQ(RecordOf(s.device, 2), nullptr) << Platform::ToUtf8(s.app.Undo()->GetLastError());
}

// ---- snapshot channel mapping

struct MappingScope : SnapScope {
  // The base has already added the device when this body runs. Without a mixer the mapping
  // controller is left unstarted, so a test needs the mixer before it can use any row.
  MappingScope() {
    mixer = device ? device->GetVirtualMixer(0) : nullptr;
    if (!mixer) return;
    // The four insertions share one undo step. Tests read their step baseline later, so this step
    // is not counted.
    app.Undo()->BeginEdit();
    for (int i = 0; i < 4; ++i) mixer->InsertFaderChannel(-1);
    app.Undo()->EndEdit(L"Channels");
    // Starts after the channels exist, so the controller finds their four snapshot channels.
    Start(mapping, device->GetSnapshotChannels()->GetBlockObject());
  }
  // Switches the controller off while the device and undo manager are still alive, since the base
  // with the application is destroyed after this class's members.
  ~MappingScope() { mapping.SetEditMode(cmOff); }
  // Gives the stored object itself. Tests write to its channel map directly, outside any undo
  // edit, to set up a starting state.
  Mpd_ns::TMixerSnapshotChannel* Row(std::uint32_t index) {
    return dynamic_cast<Mpd_ns::TMixerSnapshotChannel*>(device->GetSnapshotChannels()->GetByIndex(index));
  }
  // Channel maps store these IDs, not indexes. An ID of 0 stands for no channel.
  std::uint32_t ChannelID(std::uint32_t index) { return mixer->GetFaderChannel(index)->GetFaderChID(); }
  std::wstring ChannelName(std::uint32_t index) {
    auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(mixer->GetFaderChannel(index)->AsMPO()->AsBO());
    return edit ? edit->GetName() : std::wstring();
  }
  // Keeps the channel ID of each combo entry, in list order, and drops its text.
  std::vector<std::uint32_t> ItemIDs(const TChMappingCellEditor& editor) {
    std::vector<std::uint32_t> ids;
    for (const auto& item : editor.items) ids.push_back(item.second);
    return ids;
  }
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  TEditControllerChMapping mapping{nullptr, nullptr};
};

TEST(CtrlChMapping, CellsShowTheMappedChannelNoneOrUnknown) {
  MappingScope s;
  ASSERT_NE(s.mixer, nullptr);
  ASSERT_EQ(s.device->GetSnapshotChannels()->Size(), 4u) << "a snapshot channel per fader channel";
  ASSERT_EQ(s.mapping.GetElementCount(nullptr, false, false), 4u);
  Bo_ns::IQRBEditObject* first = s.mapping.GetElementAt(nullptr, 0);
  EXPECT_EQ(s.mapping.GetElementText(first, 0), L"1");
  EXPECT_EQ(s.mapping.GetElementText(first, 2), s.ChannelName(0));
  EXPECT_EQ(s.ChannelName(0), L"(CH 1)");
  // Mixer columns start at 2, so column 2 reads map entry 0 and column 3 reads entry 1.
  EXPECT_EQ(s.mapping.GetElementText(first, 3), L"(none)") << "no channel in mixer 2";
  EXPECT_EQ(s.mapping.GetElementText(first, 1), s.mapping.GetElementText(first, -1));
  // A channel that was deleted.
  s.Row(1)->GetChannelMap()[0] = 999;
  // 999 matches none of the mixer's channels, so the cell says so instead of passing for unmapped.
  // The 0 written next is the value that reads as "(none)".
  EXPECT_EQ(s.mapping.GetElementText(s.mapping.GetElementAt(nullptr, 1), 2), L"(unknown)");
  s.Row(1)->GetChannelMap()[0] = 0;
  EXPECT_EQ(s.mapping.GetElementText(s.mapping.GetElementAt(nullptr, 1), 2), L"(none)");
  EXPECT_EQ(s.mapping.GetElementTypeName(), L"Channel Mapping");
  EXPECT_EQ(s.mapping.GetControllerTypeID(), 0x112003Eu);
  // Starts as true so that the refusal for column 0 must be written by the call. It then enters
  // the check of column 1 as false, which proves the opposite answer too.
  bool may = true;
  s.mapping.CanEditCell(first, 0, may);
  EXPECT_FALSE(may);
  for (std::int32_t column : {1, 2, 3}) {
    s.mapping.CanEditCell(first, column, may);
    EXPECT_TRUE(may) << column;
  }
}

TEST(CtrlChMapping, TheComboOffersNoneItsOwnAndNoChannelAnotherRowUses) {
  MappingScope s;
  ASSERT_EQ(s.mapping.GetElementCount(nullptr, false, false), 4u);
  // Row 3 maps nothing; rows 0 to 2 map channels 0 to 2.
  s.Row(3)->GetChannelMap()[0] = 0;
  const std::uint32_t c0 = s.ChannelID(0), c1 = s.ChannelID(1), c2 = s.ChannelID(2), c3 = s.ChannelID(3);
  TChMappingCellEditor free = s.mapping.DescribeCellEditor(s.mapping.GetElementAt(nullptr, 3), 2);
  EXPECT_TRUE(free.list);
  ASSERT_FALSE(free.items.empty());
  EXPECT_EQ(free.items[0].first, L"(none)");
  // Channels 0 to 2 are taken by the other rows, which leaves the entry for none and the freed
  // channel 3.
  EXPECT_EQ(s.ItemIDs(free), (std::vector<std::uint32_t>{0, c3}));
  // The selection is a place in the items, not a channel ID.
  EXPECT_EQ(free.selected, 0);
  TChMappingCellEditor own = s.mapping.DescribeCellEditor(s.mapping.GetElementAt(nullptr, 1), 2);
  // Row 1 keeps its own channel on offer although it is in use, because the use is its own.
  // Channels 0 and 2 belong to other rows and stay out.
  EXPECT_EQ(s.ItemIDs(own), (std::vector<std::uint32_t>{0, c1, c3}));
  EXPECT_EQ(own.selected, 1) << "its own channel";
  (void)c0;
  (void)c2;
  // Another mixer's column: "(none)" alone without that mixer.
  EXPECT_EQ(s.ItemIDs(s.mapping.DescribeCellEditor(s.mapping.GetElementAt(nullptr, 1), 4)),
            (std::vector<std::uint32_t>{0}));
  TChMappingCellEditor label = s.mapping.DescribeCellEditor(s.mapping.GetElementAt(nullptr, 1), 1);
  // The label column is edited as plain text, so its description carries a maximum length in place
  // of a list.
  EXPECT_FALSE(label.list);
  EXPECT_EQ(label.maxLength, 16);
}

TEST(CtrlChMapping, TheLabelTakesSixteenCharactersInOneStep) {
  MappingScope s;
  Bo_ns::IQRBEditObject* row = s.mapping.GetElementAt(nullptr, 0);
  const std::size_t steps = s.Steps();
  // A label that is too long is refused outright, not cut to 16 characters, and leaves no undo
  // step.
  EXPECT_FALSE(s.mapping.RenameChannel(row, L"ABCDEFGHIJKLMNOPQ")) << "17 characters";
  EXPECT_EQ(s.Steps(), steps);
  ASSERT_TRUE(s.mapping.RenameChannel(row, L"ABCDEFGHIJKLMNOP"));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Rename MX Snapshot Channel Mapping");
  EXPECT_EQ(s.mapping.GetElementText(s.mapping.GetElementAt(nullptr, 0), 1), L"ABCDEFGHIJKLMNOP");
  s.app.Undo()->Undo();
  EXPECT_NE(s.mapping.GetElementText(s.mapping.GetElementAt(nullptr, 0), 1), L"ABCDEFGHIJKLMNOP");
}

TEST(CtrlChMapping, SetMappingWritesTheEditedRowNoneEveryRowAndTheSameValueNothing) {
  MappingScope s;
  const std::uint32_t c3 = s.ChannelID(3);
  // Frees channel 3, so that row 0 can take it later without sharing it with row 3.
  s.Row(3)->GetChannelMap()[0] = 0;
  // Kept for two checks: writing it back must change nothing, and the last undo must restore it.
  const std::uint16_t before0 = s.Row(0)->GetChannelMap()[0];
  // The same value writes nothing and makes no step.
  s.mapping.ClearSelection(true);
  s.mapping.SelectByIndex(0);
  std::size_t steps = s.Steps();
  EXPECT_FALSE(s.mapping.SetMapping(0, before0));
  EXPECT_EQ(s.Steps(), steps);
  // A channel on a two-row selection lands on the first (edited) row alone.
  s.mapping.SelectByIndex(1);
  ASSERT_EQ(s.mapping.GetSelectedCount(), 2u);
  // One channel given to both rows would be mapped twice, which the combo also prevents by hiding
  // used channels. Row 0 takes channel 3 and row 1 keeps its own.
  ASSERT_TRUE(s.mapping.SetMapping(0, static_cast<std::uint16_t>(c3)));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Set MX Snapshot Channel Mapping");
  EXPECT_EQ(s.Row(0)->GetChannelMap()[0], c3);
  EXPECT_NE(s.Row(1)->GetChannelMap()[0], c3);
  // "(none)" lands on every selected row.
  s.mapping.ClearSelection(true);
  s.mapping.SelectByIndex(0);
  s.mapping.SelectByIndex(1);
  // None can be shared, so 0 goes to rows 0 and 1 alike, and both writes make up one step.
  ASSERT_TRUE(s.mapping.SetMapping(0, 0));
  EXPECT_EQ(s.Steps(), steps + 2);
  EXPECT_EQ(s.Row(0)->GetChannelMap()[0], 0u);
  EXPECT_EQ(s.Row(1)->GetChannelMap()[0], 0u);
  s.app.Undo()->Undo();
  // The first undo gives both rows their channels back, and the second returns row 0 from channel
  // 3 to its first mapping.
  EXPECT_EQ(s.Row(0)->GetChannelMap()[0], c3);
  EXPECT_NE(s.Row(1)->GetChannelMap()[0], 0u);
  s.app.Undo()->Undo();
  EXPECT_EQ(s.Row(0)->GetChannelMap()[0], before0);
  // Read only: nothing.
  s.mapping.SetEditMode(cmSleep);
  // Row 1 is selected and holds a channel again, so writing 0 would be a real change. The refusal
  // comes from the mode, not from an equal value.
  EXPECT_FALSE(s.mapping.SetMapping(0, 0));
}

// ---- mixer snapshots

TEST(CtrlMxSnap, GroupsAndMixersAreSetInOneStepAndAnUnchangedSnapshotKeepsNoCopy) {
  SnapScope s;
  Mpd_ns::TMPObjectVec* snapshots = s.device->GetMixerSnapshots();
  s.app.Undo()->BeginEdit();
  // Numbered as the device numbers its snapshots, from 1.
  while (snapshots->Size() < 3) snapshots->InsertNewObject(-1)->AsBO()->SetID(snapshots->Size(), 0);
  // The insertions are closed into a step of their own before the list is started and any baseline
  // is read.
  s.app.Undo()->EndEdit(L"Snapshots");
  TEditControllerMxSnap list(nullptr, nullptr);
  s.Start(list, snapshots->GetBlockObject());
  ASSERT_EQ(list.GetElementCount(nullptr, false, false), 3u);
  Bo_ns::IQRBEditObject* first = list.GetElementAt(nullptr, 0);
  EXPECT_EQ(list.GetElementText(first, 0), L"1");
  EXPECT_EQ(list.GetElementText(first, 1), first->GetName());
  EXPECT_EQ(list.GetElementTypeName(), L"Mx Snapshot");
  EXPECT_EQ(list.GetControllerTypeID(), 0x112003Fu);
  Bo_ns::IItemIDProvider* group = s.GroupProvider(1);
  ASSERT_NE(group, nullptr);
  list.ClearSelection(true);
  list.SelectByIndex(0);
  // Rows 0 and 2 are chosen around row 1, which must stay without the group.
  list.SelectByIndex(2);
  const std::wstring groupsBefore = list.GetElementText(first, 2);
  std::size_t steps = s.Steps();
  ASSERT_TRUE(s.Provide(list, 201, group, true));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Set Auth group Mx Snapshot");
  EXPECT_TRUE(HasGroup(snapshots->GetByIndex(0), L"AuthGroup", group));
  EXPECT_FALSE(HasGroup(snapshots->GetByIndex(1), L"AuthGroup", group));
  EXPECT_TRUE(HasGroup(snapshots->GetByIndex(2), L"AuthGroup", group));
  EXPECT_NE(list.GetElementText(list.GetElementAt(nullptr, 0), 2), groupsBefore);
  // Again: nothing changes and the snapshots leave no saved copies.
  steps = s.Steps();
  s.Provide(list, 201, group, true);
  const Bo_ns::TUndoStep* last = s.app.Undo()->GetLastUndoStep();
  // Two outcomes are accepted: no new step, or a step without records. What must not appear is a
  // saved copy of a snapshot that did not change.
  EXPECT_TRUE(s.Steps() == steps || (last && last->records.empty()));

  // A mixer of "LoadableTo", one step; the mixer's own provider.
  auto* mixerProviding = s.device->GetVirtualMixer(0)->AsItemIDProviding();
  Bo_ns::IItemIDProvider* mixer = mixerProviding ? mixerProviding->GetItemIDProvider() : nullptr;
  ASSERT_NE(mixer, nullptr);
  list.ClearSelection(true);
  list.SelectByIndex(1);
  steps = s.Steps();
  // The same helper now sets the mixer's ID in "LoadableTo", since the action number decides which
  // property is written.
  ASSERT_TRUE(s.Provide(list, kActionSetLoadableTo, mixer, true));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Set Loadable to Mx Snapshot");
  EXPECT_TRUE(HasGroup(snapshots->GetByIndex(1), L"LoadableTo", mixer));
  EXPECT_NE(list.GetElementText(list.GetElementAt(nullptr, 1), 3), L"");
  // Read before the undo empties the column, so that a failure below can show which mixers were
  // listed.
  const std::wstring mixers = list.GetElementText(list.GetElementAt(nullptr, 1), 3);
  s.app.Undo()->Undo();
  EXPECT_FALSE(HasGroup(snapshots->GetByIndex(1), L"LoadableTo", mixer)) << Platform::ToUtf8(mixers);
}

}  // namespace

