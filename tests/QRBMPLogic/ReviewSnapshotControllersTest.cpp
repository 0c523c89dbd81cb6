// The snapshot controllers on a real project of the built-in sample database, from a user's side:
// pasting copied snapshot types against the limit, the factory making every kind, check boxes
// of clicked and selected storage positions, position numbers past 255, the mapping combo's
// entries with two mixers, writes of the mapping and of user groups that leave no record for an
// unchanged object.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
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

// Base fixture for the tests that need a project: it starts the app, adds one device and offers
// the helpers that drive a controller as a user would. Tests create it first and their controllers
// after it, so those controllers are destroyed while the app and the clipboard still exist.
struct ReviewSnapScope {
  ReviewSnapScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Studio");
  }
  Mpd_ns::IGlobalData* Global() { return app.Project() ? app.Project()->GetGlobalData() : nullptr; }
  Bo_ns::IBOBaseVector* TypeVector() { return Global() ? Global()->GetSnapshotTypes() : nullptr; }
  // The index is a place in the vector of user groups, not an ID. Every failed lookup or cast on
  // the way ends in null, which the tests assert against before they use the provider.
  Bo_ns::IItemIDProvider* GroupProvider(std::uint32_t index) {
    auto* admin = Global() ? dynamic_cast<Mpd_ns::IAdministration*>(Global()->GetAdministration()) : nullptr;
    Bo_ns::IBlockObject* group = admin ? admin->GetAuthGroups()->GetByIndex(index) : nullptr;
    auto* providing = group ? dynamic_cast<Bo_ns::IItemIDProviding*>(group) : nullptr;
    return providing ? providing->GetItemIDProvider() : nullptr;
  }
  // Gives a controller all it works with; the context object comes last, when clipboard, edit mode
  // and undo manager are already set.
  template <class T>
  void Start(T& controller, Bo_ns::IBlockObject* context) {
    controller.Initialize();
    controller.SetEditClipboard(&clipboard);
    controller.SetEditMode(cmEdit);
    controller.SetUndoManager(app.Undo());
    controller.SetContext(context, true, nullptr);
  }
  // Tests read this before and after an action: a difference of exactly 1 shows that the user can
  // take the whole action back with one undo.
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  // Runs an action that needs arguments. The controller creates the parameter object for that
  // action itself, and Provider and Value are filled in before it is executed. With action 201, a
  // Value of true gives the user group to the selected rows and false takes it away. The provider
  // must not be null.
  bool Provide(TQRBEditControllerBase& controller, std::uint32_t action, Bo_ns::IItemIDProvider* provider,
               bool value) {
    TQRBEditCtrlDragObject* parameters = controller.CreateActionParams(action, nullptr, true, true);
    if (!parameters) return false;
    parameters->SetParam(L"Provider", provider->AsClass());
    parameters->SetParam(L"Value", value);
    return controller.ExecuteAction(action, parameters);
  }
  // Replaces the selection rather than adding to it. The order of the rows matters, because the
  // first one selected counts as the edited row in the mapping test.
  void Select(TQRBEditControllerBase& controller, std::initializer_list<std::uint32_t> rows) {
    controller.ClearSelection(true);
    for (std::uint32_t row : rows) controller.SelectByIndex(row);
  }

  // Declared before the clipboard and the device pointer, so the app is built first and destroyed
  // last.
  QrbTest::RunningApp app;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  Mpd_ns::IBaseDevice* device = nullptr;
};

// Looks up the property by name as a set of ID bits and tests the provider's bit. An object
// without such a property also gives false, so a true result on the same property elsewhere in a
// test gives the false ones their meaning. The provider is read without a check and must not be
// null.
bool ReviewHasID(Bo_ns::IBlockObject* object, const wchar_t* property, Bo_ns::IItemIDProvider* provider) {
  auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(object);
  auto* bits = manager ? dynamic_cast<Bo_ns::IItemIDBits*>(manager->GetPropertyObject(property)) : nullptr;
  const std::uint32_t id = provider->GetID();
  return bits && bits->TestBit(&id);
}

// ---- channel snapshot types

TEST(ReviewSnapshotTypePaste, PasteNeedsRoomForEveryCopiedTypeAndGivesFreshIDs) {
  ReviewSnapScope s;
  TEditControllerChSnap types(nullptr, nullptr);
  s.Start(types, s.TypeVector()->GetBlockObject());
  // The sizes in this test rest on a limit of 20. Action 1 adds a type, 3 copies the selected
  // ones, 4 pastes and 7 removes, so filling up to 19 leaves one place for two copies.
  ASSERT_EQ(types.GetMaxTypes(), 20);
  while (s.TypeVector()->Size() < 19) ASSERT_TRUE(types.ExecuteAction(1, nullptr));
  // Two copied types into one free place: refused.
  s.Select(types, {0, 1});
  ASSERT_TRUE(types.ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 2u);
  EXPECT_FALSE(types.IsActionEnabled(4)) << "19 + 2 copies exceed 20";
  // Executing is refused as well as shown disabled, and the size stays 19: a paste goes in whole
  // or not at all, never one copy out of two.
  EXPECT_FALSE(types.ExecuteAction(4, nullptr));
  EXPECT_EQ(s.TypeVector()->Size(), 19u);
  // One removed: two places, the copies go in, in one step, with IDs of their own.
  s.Select(types, {5});
  // The two types were copied before this removal, so the clipboard still holds them and the paste
  // below needs no second copy action.
  ASSERT_TRUE(types.ExecuteAction(7, nullptr));
  ASSERT_EQ(s.TypeVector()->Size(), 18u);
  EXPECT_TRUE(types.IsActionEnabled(4)) << "18 + 2 copies fit";
  // Read after the removal, so that only the paste is counted.
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(types.ExecuteAction(4, nullptr));
  EXPECT_EQ(s.Steps(), steps + 1);
  ASSERT_EQ(s.TypeVector()->Size(), 20u);
  // Rows 0 and 1 were the copied ones. If a paste kept the IDs of its source, the same number
  // would turn up twice in this list.
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < 20; ++i) ids.push_back(s.TypeVector()->GetByIndex(i)->GetID());
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 1u), 1) << "only the built-in type has ID 1";
  // adjacent_find compares neighbours only, so equal IDs must be sorted next to each other first.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "IDs are unique";
  // At 20 of 20 both ways to add a type are off, the new one and the paste.
  EXPECT_FALSE(types.IsActionEnabled(1));
  EXPECT_FALSE(types.IsActionEnabled(4));
  // One undo removes both copies, 20 back to 18; the earlier removal is a step of its own and
  // stays in place.
  s.app.Undo()->Undo();
  EXPECT_EQ(s.TypeVector()->Size(), 18u);
}

TEST(ReviewSnapshotTypePaste, TheFactoryMakesEachSnapshotController) {
  TMPCtrlFactory factory;
  struct Kind {
    std::uint32_t kind;
    std::wstring typeName;
  };
  // The first two kinds share one element type name, so only the controller type ID tells them
  // apart.
  for (const Kind& k : {Kind{0x112003C, L"Ch Snapshot Type"}, Kind{0x112003D, L"Ch Snapshot Type"},
                        Kind{0x112003E, L"Channel Mapping"}, Kind{0x112003F, L"Mx Snapshot"}}) {
    // The test owns each controller and frees it at the end of the round. A result of another
    // class becomes null in the cast and stops at the assertion below.
    std::unique_ptr<TQRBEditControllerBase> made(
        dynamic_cast<TQRBEditControllerBase*>(factory.CreateControllerByKind(nullptr, k.kind, nullptr)));
    TQRBEditControllerBase* controller = made.get();
    ASSERT_NE(controller, nullptr) << std::hex << k.kind;
    EXPECT_EQ(controller->GetControllerTypeID(), k.kind);
    EXPECT_EQ(controller->GetElementTypeName(), k.typeName);
  }
}

TEST(ReviewSnapshotTypeGroups, AnUnchangedTypeKeepsNoSavedCopy) {
  ReviewSnapScope s;
  TEditControllerChSnap types(nullptr, nullptr);
  s.Start(types, s.TypeVector()->GetBlockObject());
  ASSERT_TRUE(types.ExecuteAction(1, nullptr));
  Bo_ns::IItemIDProvider* group = s.GroupProvider(1);
  ASSERT_NE(group, nullptr);
  s.Select(types, {1});
  // Row 1 gets the group in an earlier step of its own, so the next call finds one row to change
  // and one that is already right.
  ASSERT_TRUE(s.Provide(types, 201, group, true));
  // Both selected: only type 1 changes, type 2 has the group already.
  s.Select(types, {0, 1});
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(s.Provide(types, 201, group, true));
  ASSERT_EQ(s.Steps(), steps + 1);
  // Has to be fetched before the undo below, while the assignment is still the last step.
  Bo_ns::TUndoStep* last = s.app.Undo()->GetLastUndoStep();
  ASSERT_NE(last, nullptr);
  // At least 1, since the number of saved copies for a changed object is not the point here; for
  // the unchanged one it must be exactly 0.
  EXPECT_GE(last->CountObjectSaved(s.TypeVector()->GetByIndex(0)), 1);
  EXPECT_EQ(last->CountObjectSaved(s.TypeVector()->GetByIndex(1)), 0) << "unchanged: no saved copy";
  EXPECT_TRUE(ReviewHasID(s.TypeVector()->GetByIndex(0), L"AuthGroup", group));
  s.app.Undo()->Undo();
  EXPECT_FALSE(ReviewHasID(s.TypeVector()->GetByIndex(0), L"AuthGroup", group));
  // Row 1 keeps the group after the undo, because it came from the step before the one taken back.
  EXPECT_TRUE(ReviewHasID(s.TypeVector()->GetByIndex(1), L"AuthGroup", group));
}

// ---- storage positions

class ReviewCountedPositions : public TEditControllerChSnapPos {
 public:
  // The number of rows is chosen by the test, which allows lists longer than the 256 positions a
  // record can hold.
  explicit ReviewCountedPositions(std::int32_t count) : TEditControllerChSnapPos(nullptr, nullptr), count_(count) {}

 protected:
  // Replaces the count read from the device; the device passed in is ignored.
  std::int32_t ReadStoragePositions(Mpd_ns::IBaseDevice*) override { return count_; }

 private:
  std::int32_t count_;
};

// Looks up by snapshot type ID, not by row. Null means that no record exists for the type, which
// the tests use to show that nothing was created or that an undo removed it.
Mpd_ns::ISnapshotPosition* ReviewPositionOf(Mpd_ns::IBaseDevice* device, std::uint32_t type) {
  return dynamic_cast<Mpd_ns::ISnapshotPosition*>(device->GetSnapshotChannelPositions()->GetByID(type));
}

// Collects the rows with check state 2 in ascending order, so results can be compared directly
// with a written list such as 1, 2, 3, 6.
std::vector<std::uint32_t> ReviewTicked(TEditControllerChSnapPos& positions) {
  std::vector<std::uint32_t> rows;
  const std::uint32_t count = positions.GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i)
    if (positions.GetElementCheckState(positions.GetElementAt(nullptr, i)) == 2) rows.push_back(i);
  return rows;
}

TEST(ReviewSnapshotPositionBoxes, AClickedBoxSetsItsRowAloneOrEverySelectedRow) {
  ReviewSnapScope s;
  TEditControllerChSnap types(nullptr, nullptr);
  s.Start(types, s.TypeVector()->GetBlockObject());
  ASSERT_TRUE(types.ExecuteAction(1, nullptr));
  TEditControllerChSnapPos positions(nullptr, nullptr);
  s.Start(positions, s.device->AsMPO()->AsBO());
  // Takes the ID of a type, the same number that ReviewPositionOf looks up below.
  positions.SetSnapshotType(2);
  ASSERT_EQ(ReviewTicked(positions), std::vector<std::uint32_t>{});
  s.Select(positions, {1, 2, 3});

  // The box of row 6, not selected: row 6 alone.
  std::size_t steps = s.Steps();
  // The clicked row must be set before the check state, which carries no row of its own. Row 6
  // lies outside the selection 1 to 3, so the selection is left out of the write.
  positions.SetClickedRow(6);
  positions.SetElementCheckState(2);
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(ReviewTicked(positions), (std::vector<std::uint32_t>{6}));
  // Ticking the first box is what creates the record for type 2.
  ASSERT_NE(ReviewPositionOf(s.device, 2), nullptr);
  EXPECT_TRUE(ReviewPositionOf(s.device, 2)->IsAllowed(6));

  // The box of row 2, selected: rows 1 to 3.
  positions.SetClickedRow(2);
  positions.SetElementCheckState(2);
  EXPECT_EQ(s.Steps(), steps + 2);
  // Row 6 is still ticked: the write adds rows 1 to 3 and leaves other positions as they were.
  EXPECT_EQ(ReviewTicked(positions), (std::vector<std::uint32_t>{1, 2, 3, 6}));

  // Read-only: a click changes nothing.
  positions.SetEditMode(cmSleep);
  positions.SetClickedRow(2);
  positions.SetElementCheckState(0);
  EXPECT_EQ(s.Steps(), steps + 2);
  EXPECT_TRUE(ReviewPositionOf(s.device, 2)->IsAllowed(2));
  positions.SetEditMode(cmEdit);

  // Another type that allows nothing: the boxes clear, the rows stay and nothing is created.
  const std::uint32_t rows = positions.GetElementCount(nullptr, false, false);
  // The boxes depend on the type, the number of rows does not. Merely showing a type must not
  // create a record for it.
  positions.SetSnapshotType(7);
  EXPECT_EQ(positions.GetElementCount(nullptr, false, false), rows);
  EXPECT_EQ(ReviewTicked(positions), std::vector<std::uint32_t>{});
  EXPECT_EQ(ReviewPositionOf(s.device, 7), nullptr);
  positions.SetSnapshotType(2);
  EXPECT_EQ(ReviewTicked(positions), (std::vector<std::uint32_t>{1, 2, 3, 6}));

  // Each step is taken back on its own.
  s.app.Undo()->Undo();
  // The undo changes the data behind the list, so the list is refreshed before its boxes are read.
  positions.UpdateObjectsList();
  EXPECT_EQ(ReviewTicked(positions), (std::vector<std::uint32_t>{6}));
  // This takes back the very first tick, and the record that it created goes with it.
  s.app.Undo()->Undo();
  EXPECT_EQ(ReviewPositionOf(s.device, 2), nullptr);
}

// A position record holds setup numbers 0 to 255: rows past that never write onto a lower one.
TEST(ReviewSnapshotPositionBoxes, RowsPast255NeverTouchALowerPosition) {
  ReviewSnapScope s;
  ReviewCountedPositions positions(512);
  s.Start(positions, s.device->AsMPO()->AsBO());
  ASSERT_EQ(positions.GetElementCount(nullptr, false, false), 512u);
  // The text counts from 1, the row from 0: row 511 shows 512.
  EXPECT_EQ(positions.GetElementText(positions.GetElementAt(nullptr, 511), 0), L"512");
  positions.SetSnapshotType(1);
  // Position 44 must be ticked beforehand, otherwise a wrong write from row 300 would leave no
  // trace to find.
  const std::vector<std::uint32_t> before = ReviewTicked(positions);
  ASSERT_EQ(std::count(before.begin(), before.end(), 44u), 1) << "type 1 may use position 44";
  // Row 300 (300 - 256 = 44) unticked: position 44 keeps its box.
  s.Select(positions, {300});
  positions.SetPositionsAllowed(false);
  EXPECT_EQ(ReviewTicked(positions), before);
  // A new type ticked on rows 300 and 301: nothing below 256 gets ticked.
  positions.SetSnapshotType(3);
  s.Select(positions, {300, 301});
  positions.SetPositionsAllowed(true);
  // Accepts both outcomes, no tick at all or ticks on the high rows, as long as no row below 256
  // is touched.
  for (std::uint32_t row : ReviewTicked(positions)) EXPECT_GE(row, 256u) << row;
  Mpd_ns::ISnapshotPosition* record = ReviewPositionOf(s.device, 3);
  // The record may or may not have been created. If it exists, 44 and 45 are checked, the numbers
  // that 300 and 301 would become after subtracting 256.
  if (record) {
    EXPECT_FALSE(record->IsAllowed(44));
    EXPECT_FALSE(record->IsAllowed(45));
  }
}

// ---- snapshot channel mapping

struct ReviewMappingScope : ReviewSnapScope {
  // Prepares two mixers on the device, with at least four and three fader channels, and starts the
  // mapping controller. A missing first mixer leaves mixerB null, which the tests assert against.
  ReviewMappingScope() {
    mixerA = device ? device->GetVirtualMixer(0) : nullptr;
    if (!mixerA) return;
    // The mixer and channel inserts are bundled into one edit that is closed before any test
    // counts steps.
    app.Undo()->BeginEdit();
    mixerB = device->GetVirtualMixer(1);
    if (!mixerB) mixerB = device->AddVirtualMixer();
    for (int i = 0; i < 4; ++i) mixerA->InsertFaderChannel(-1);
    for (int i = 0; i < 3; ++i) mixerB->InsertFaderChannel(-1);
    app.Undo()->EndEdit(L"Channels");
    if (!mixerB) return;
    Start(mapping, device->GetSnapshotChannels()->GetBlockObject());
  }
  // Switches the controller off while the device and the app are still there, as the base fixture
  // is destroyed after this one.
  ~ReviewMappingScope() { mapping.SetEditMode(cmOff); }
  Mpd_ns::TMixerSnapshotChannel* Row(std::uint32_t index) {
    return dynamic_cast<Mpd_ns::TMixerSnapshotChannel*>(device->GetSnapshotChannels()->GetByIndex(index));
  }
  // Returns a reference into the row's own map, so tests can set values directly. Such writes do
  // not go through the controller, hence the UpdateObjectsList calls after them.
  std::uint16_t& Map(std::uint32_t row, std::uint32_t mixer) { return Row(row)->GetChannelMap()[mixer]; }
  // The map stores fader channel IDs, not indexes; 0 stands for no channel.
  static std::uint32_t ID(Mpd_ns::IVirtualMixer* mixer, std::uint32_t index) {
    return mixer->GetFaderChannel(index)->GetFaderChID();
  }
  // Keeps the order of the entries, so a comparison also checks how the list is sorted.
  static std::vector<std::uint32_t> IDs(const TChMappingCellEditor& editor) {
    std::vector<std::uint32_t> ids;
    for (const auto& item : editor.items) ids.push_back(item.second);
    return ids;
  }
  Mpd_ns::IVirtualMixer* mixerA = nullptr;
  Mpd_ns::IVirtualMixer* mixerB = nullptr;
  TEditControllerChMapping mapping{nullptr, nullptr};
};

TEST(ReviewSnapshotMappingCombo, EachMixerColumnOffersNoneItsOwnAndChannelsFreeInThatColumn) {
  ReviewMappingScope s;
  ASSERT_NE(s.mixerB, nullptr);
  const std::uint32_t rows = s.device->GetSnapshotChannels()->Size();
  ASSERT_GE(rows, 4u);
  for (std::uint32_t r = 0; r < rows; ++r) ASSERT_GE(s.Row(r)->GetChannelMap().Size(), 2u) << r;
  const std::uint32_t a0 = s.ID(s.mixerA, 0), a1 = s.ID(s.mixerA, 1), a2 = s.ID(s.mixerA, 2), a3 = s.ID(s.mixerA, 3);
  const std::uint32_t b0 = s.ID(s.mixerB, 0), b1 = s.ID(s.mixerB, 1), b2 = s.ID(s.mixerB, 2);
  // Clears both columns, so the four assignments below are the only ones that can take a channel
  // off a list.
  for (std::uint32_t r = 0; r < rows; ++r) s.Map(r, 0) = s.Map(r, 1) = 0;
  // Mixer A: row 0 -> a2, row 1 -> a0; mixer B: row 0 -> b1, row 2 -> b0.
  s.Map(0, 0) = static_cast<std::uint16_t>(a2);
  s.Map(1, 0) = static_cast<std::uint16_t>(a0);
  s.Map(0, 1) = static_cast<std::uint16_t>(b1);
  s.Map(2, 1) = static_cast<std::uint16_t>(b0);
  s.mapping.UpdateObjectsList();
  struct Cell {
    std::uint32_t row;
    std::int32_t column;
    std::vector<std::uint32_t> ids;
    // An index into the offered entries, not a channel ID.
    std::int32_t selected;
  };
  // Column 2 belongs to mixer 0 and column 3 to mixer 1. In row 0, column 2, a0 is missing because
  // row 1 uses it, while the row's own a2 stays and is entry 2. Row 2 has nothing in that column,
  // so a0 and a2 are both gone and entry 0 is selected. Mixer B's assignments have no effect on
  // column 2.
  for (const Cell& c : {Cell{0, 2, {0, a1, a2, a3}, 2}, Cell{1, 2, {0, a0, a1, a3}, 1},
                        Cell{2, 2, {0, a1, a3}, 0}, Cell{0, 3, {0, b1, b2}, 1},
                        Cell{1, 3, {0, b2}, 0}, Cell{2, 3, {0, b0, b2}, 1}}) {
    TChMappingCellEditor editor = s.mapping.DescribeCellEditor(s.mapping.GetElementAt(nullptr, c.row), c.column);
    EXPECT_TRUE(editor.list) << c.row << "," << c.column;
    ASSERT_FALSE(editor.items.empty()) << c.row << "," << c.column;
    EXPECT_EQ(editor.items[0].first, L"(none)");
    EXPECT_EQ(s.IDs(editor), c.ids) << c.row << "," << c.column;
    EXPECT_EQ(editor.selected, c.selected) << c.row << "," << c.column;
  }
  // The texts: column 2 mixer A, column 3 mixer B.
  Bo_ns::IQRBEditObject* row0 = s.mapping.GetElementAt(nullptr, 0);
  auto* b1Edit = dynamic_cast<Bo_ns::IQRBEditObject*>(s.mixerB->GetFaderChannel(1)->AsMPO()->AsBO());
  ASSERT_NE(b1Edit, nullptr);
  EXPECT_EQ(s.mapping.GetElementText(row0, 3), b1Edit->GetName());
  EXPECT_EQ(s.mapping.GetElementText(s.mapping.GetElementAt(nullptr, 1), 3), L"(none)");
}

TEST(ReviewSnapshotMappingWrite, OnlyRowsWhoseValueDiffersAreRecorded) {
  ReviewMappingScope s;
  ASSERT_NE(s.mixerB, nullptr);
  ASSERT_GE(s.device->GetSnapshotChannels()->Size(), 3u);
  for (std::uint32_t r = 0; r < 3; ++r) ASSERT_GE(s.Row(r)->GetChannelMap().Size(), 2u) << r;
  const std::uint32_t a3 = s.ID(s.mixerA, 3);
  s.Map(0, 0) = 0;
  // Rows 1 and 2 need a channel at the start, or writing none would not change them either.
  ASSERT_NE(s.Map(1, 0), 0u);
  ASSERT_NE(s.Map(2, 0), 0u);
  const std::uint16_t row1 = s.Map(1, 0);
  s.mapping.UpdateObjectsList();
  // "(none)" on rows 0 to 2, row 0 has it already.
  s.Select(s.mapping, {0, 1, 2});
  std::size_t steps = s.Steps();
  // The arguments are the mixer's index and a fader channel ID. Writing 0 reaches every selected
  // row, since any number of rows may have no channel.
  ASSERT_TRUE(s.mapping.SetMapping(0, 0));
  ASSERT_EQ(s.Steps(), steps + 1);
  Bo_ns::TUndoStep* last = s.app.Undo()->GetLastUndoStep();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->GetName(), L"Set MX Snapshot Channel Mapping");
  // Counts saved children as well as the row itself, so a copy of something below the row would
  // not go unnoticed.
  EXPECT_EQ(last->CountObjectOrChildSaved(s.Row(0)), 0) << "row 0 unchanged, nothing recorded";
  EXPECT_GE(last->CountObjectOrChildSaved(s.Row(1)), 1);
  EXPECT_EQ(s.Map(1, 0), 0u);
  EXPECT_EQ(s.Map(2, 0), 0u);
  EXPECT_EQ(s.mapping.GetElementText(s.mapping.GetElementAt(nullptr, 1), 2), L"(none)");
  // Mixer B untouched.
  // A channel on rows 1 and 2: the edited row (first selected) alone, mixer B's column alone.
  s.Select(s.mapping, {1, 2});
  steps = s.Steps();
  // Unlike 0, a real channel goes to one row only: row 1, selected first, gets it and row 2 does
  // not.
  ASSERT_TRUE(s.mapping.SetMapping(1, static_cast<std::uint16_t>(s.ID(s.mixerB, 2))));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.Map(1, 1), s.ID(s.mixerB, 2));
  EXPECT_NE(s.Map(2, 1), s.ID(s.mixerB, 2)) << "one fader channel stays on one snapshot channel";
  EXPECT_EQ(s.Map(1, 0), 0u) << "mixer A's column untouched";
  // Two steps were made, so two undos lead back to the start: first the channel of mixer B, then
  // the cleared rows.
  s.app.Undo()->Undo();
  s.app.Undo()->Undo();
  // Row 0 was set to 0 directly, before the first step, so the undos leave it at 0.
  EXPECT_EQ(s.Map(0, 0), 0u);
  EXPECT_EQ(s.Map(1, 0), row1);
  EXPECT_NE(s.Map(2, 0), 0u);
  (void)a3;
}

// ---- mixer snapshots

TEST(ReviewMixerSnapshotGroups, AssignAndTakeBackEachOneStepUnchangedSnapshotsKeepNoCopy) {
  ReviewSnapScope s;
  Mpd_ns::TMPObjectVec* snapshots = s.device->GetMixerSnapshots();
  // Fills up to three snapshots in one edit; each new one gets the vector's size as its ID.
  s.app.Undo()->BeginEdit();
  while (snapshots->Size() < 3) snapshots->InsertNewObject(-1)->AsBO()->SetID(snapshots->Size(), 0);
  s.app.Undo()->EndEdit(L"Snapshots");
  TEditControllerMxSnap list(nullptr, nullptr);
  s.Start(list, snapshots->GetBlockObject());
  ASSERT_EQ(list.GetElementCount(nullptr, false, false), 3u);
  Bo_ns::IItemIDProvider* group = s.GroupProvider(1);
  ASSERT_NE(group, nullptr);
  s.Select(list, {1});
  ASSERT_TRUE(s.Provide(list, 201, group, true));
  // Column 2 shows the user groups. The text is kept to compare with after the undo, and it must
  // differ from row 0, which lacks the group.
  const std::wstring shown = list.GetElementText(list.GetElementAt(nullptr, 1), 2);
  EXPECT_NE(shown, list.GetElementText(list.GetElementAt(nullptr, 0), 2));

  // All three: rows 0 and 2 change, row 1 keeps no saved copy.
  s.Select(list, {0, 1, 2});
  std::size_t steps = s.Steps();
  ASSERT_TRUE(s.Provide(list, 201, group, true));
  ASSERT_EQ(s.Steps(), steps + 1);
  Bo_ns::TUndoStep* last = s.app.Undo()->GetLastUndoStep();
  EXPECT_GE(last->CountObjectSaved(snapshots->GetByIndex(0)), 1);
  EXPECT_EQ(last->CountObjectSaved(snapshots->GetByIndex(1)), 0);
  EXPECT_GE(last->CountObjectSaved(snapshots->GetByIndex(2)), 1);

  // Taken back from all three in one step; undo gives them back.
  steps = s.Steps();
  // Here all three rows have the group, so all three change, still within one step.
  ASSERT_TRUE(s.Provide(list, 201, group, false));
  EXPECT_EQ(s.Steps(), steps + 1);
  for (std::uint32_t i = 0; i < 3; ++i)
    EXPECT_FALSE(ReviewHasID(snapshots->GetByIndex(i), L"AuthGroup", group)) << i;
  s.app.Undo()->Undo();
  for (std::uint32_t i = 0; i < 3; ++i)
    EXPECT_TRUE(ReviewHasID(snapshots->GetByIndex(i), L"AuthGroup", group)) << i;
  // The displayed text follows the restored data and is the same as after the first assignment.
  EXPECT_EQ(list.GetElementText(list.GetElementAt(nullptr, 1), 2), shown);
}

}  // namespace
