// The buses of a virtual mixer and its user restrictions, on a real network device of the
// built-in sample database (eight buses, two PFL buses, sixteen bus objects): the add actions
// within the limits, each add one step undone byte-equal, pastes by bus type, drags never with a
// clean feed, the picked-property column; the restriction features of "CommonRestrictions"
// ticked for the groups selected in a user-group master.
#include <gtest/gtest.h>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlMixerRestriction.h"
#include "QRBMPLogic/CtrlMixing.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/HeaderWriteTimes.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// Holds a running application with one sample device, its first virtual mixer and a mixing
// controller already set to it. A constructor cannot use ASSERT, so failures leave null pointers
// and each test checks them first.
struct MixingScope {
  MixingScope() {
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    mixer = device ? device->GetVirtualMixer(0) : nullptr;
    TMPCtrlFactory factory;
    // The factory returns a base pointer; the cast gives null for any other kind, and the
    // constructor then stops before using it.
    buses.reset(dynamic_cast<TEditControllerMixing*>(factory.CreateControllerByKind(nullptr, kCtrlTypeMixing, nullptr)));
    if (!buses) return;
    buses->Initialize();
    buses->SetEditClipboard(&clipboard);
    buses->SetEditMode(cmEdit);
    buses->SetUndoManager(app.Undo());
    // The context is set last, when clipboard, edit mode and undo manager are already in place.
    // Without a mixer the controller gets a null context.
    buses->SetContext(mixer ? mixer->AsBO() : nullptr, true, nullptr);
  }
  ~MixingScope() {
    // Editing ends here, in the destructor body, while the clipboard and the application still
    // exist.
    if (buses) buses->SetEditMode(cmOff);
  }
  // Gives the device's exported form as a string for comparing two states. Each call writes to the
  // same scratch path, so an earlier state lives on only in the string returned for it.
  std::string DeviceBytes() {
    const std::wstring file = Platform::FromUtf8((app.Scratch().Path() / "mixing.qx9").string());
    // EXPECT instead of ASSERT, because ASSERT returns without a value and this function has to
    // return a string.
    EXPECT_TRUE(app.Manager()->ExportDevice(device, file));
    std::ifstream in(Platform::ToUtf8(file), std::ios::binary);
    // Binary mode and the stream-buffer iterators take over each byte as it is, without newline
    // translation or skipped white space.
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // The export's header carries write times. Unmasked, two exports of the same state could
    // differ and the byte comparisons would fail for no real reason.
    QrbTest::MaskHeaderWriteTimes(bytes);
    return bytes;
  }
  // Asked anew at each use, since adds, pastes, undo and a context change alter the count.
  std::uint32_t Rows() { return buses->GetElementCount(nullptr, false, false); }
  // The result is null when the element is no bus, and callers use it without a test, so the row
  // must be below Rows() and the context a mixer.
  Mpd_ns::ISumBus* Row(std::uint32_t row) { return dynamic_cast<Mpd_ns::ISumBus*>(buses->GetElementAt(nullptr, row)); }
  bool SelectOnly(std::uint32_t row) {
    // Selecting adds to what is already selected, so the old selection goes first. The count then
    // confirms that this row is the only one.
    buses->ClearSelection(true);
    return buses->SelectByIndex(row) && buses->GetSelectedCount() == 1;
  }

  // Members are destroyed in reverse order: the controller goes first, then the clipboard it
  // points to, and the application with the device and mixer last.
  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  std::unique_ptr<TEditControllerMixing> buses;
};

// The project tree's navigation as the program has it on a mixer's row: the mixer is the
// application's current object.
class MixingNavigator : public IQRBAppNavigate {
 public:
  explicit MixingNavigator(Bo_ns::IBlockObject* current) : current_(current) {
    // The registered lambda captures this object's address, so the navigator has to stay where it
    // is until its destructor clears the source. A second one alive at the same time would replace
    // it.
    SetAppNavigateSource([this] { return static_cast<IQRBAppNavigate*>(this); });
  }
  ~MixingNavigator() { SetAppNavigateSource(nullptr); }
  Bo_ns::IBlockObject* GetNavigationObject(std::uint32_t, bool whileNavigating, bool) override {
    // Nothing is reported as being navigated to; every other question gets the current object,
    // whatever the action or the node flag.
    return whileNavigating ? nullptr : current_;
  }

 private:
  Bo_ns::IBlockObject* current_;
};

// An empty undo list gives an empty name, so a missing step appears as a failed comparison and not
// as a null access.
std::wstring LastStep(QrbTest::RunningApp& app) {
  Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
  return step ? step->GetName() : std::wstring();
}

}  // namespace

TEST(CtrlMixing, EachAddIsOneStepUndoneByteEqualAndTheLimitsTurnTheAddsOff) {
  MixingScope s;
  ASSERT_TRUE(s.buses && s.mixer);
  EXPECT_EQ(s.buses->GetElementTypeName(), L"Bus");
  EXPECT_EQ(s.buses->GetMaxBuses(), 8);
  EXPECT_EQ(s.buses->GetMaxPFLBuses(), 2);
  EXPECT_EQ(s.buses->GetMaxBusObjects(), 16);
  // The sample mixer may already hold buses, so later counts are checked relative to this number.
  const std::uint32_t rows = s.Rows();
  struct Add {
    std::uint32_t action;
    const wchar_t* step;
    std::int32_t type;
  } const adds[] = {{kActionAddPGMBus, L"Add PGM bus", 0},
                    {kActionAddAUXBus, L"Add Aux bus", 1},
                    {kActionAddPFLBus, L"Add PFL bus", 2},
                    {kActionAddCleanFeed, L"Add N-1 bus", 3}};
  // Each round ends with an undo that must restore the exported bytes, so all four adds start from
  // the same state.
  for (const Add& add : adds) {
    SCOPED_TRACE(Platform::ToUtf8(add.step));
    const std::string before = s.DeviceBytes();
    const std::size_t steps = s.app.Undo()->GetStepCount();
    ASSERT_TRUE(s.buses->IsActionEnabled(add.action));
    ASSERT_TRUE(s.buses->ExecuteAction(add.action, nullptr));
    EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
    EXPECT_EQ(LastStep(s.app), add.step);
    ASSERT_EQ(s.Rows(), rows + 1);
    std::int32_t ofType = 0;
    // Counts every bus of the type, including those that were there before, which is why the check
    // below asks for at least one and not for exactly one.
    for (std::uint32_t row = 0; row < s.Rows(); ++row) ofType += s.Row(row)->GetBusType() == add.type ? 1 : 0;
    EXPECT_GE(ofType, 1) << "a bus of the added type";
    if (add.type == 3) {
      EXPECT_EQ(s.Row(s.Rows() - 1)->GetBusType(), 3) << "the clean feeds come last";
    }
    s.app.Undo()->Undo();
    EXPECT_EQ(s.Rows(), rows);
    // The row count alone would miss a property or number left behind by the undo; the exported
    // bytes would show it.
    EXPECT_EQ(s.DeviceBytes(), before) << "undone byte-equal";
  }

  // Up to the device's eight buses: PGM, AUX and PFL off, the clean feed by the mixer's own test.
  while (s.buses->GetBusCount() < s.buses->GetMaxBuses() && s.buses->IsActionEnabled(kActionAddPGMBus))
    ASSERT_TRUE(s.buses->ExecuteAction(kActionAddPGMBus, nullptr));
  // The loop above also ends when the add action turns off early. This line proves that it really
  // reached eight.
  EXPECT_EQ(s.buses->GetBusCount(), 8);
  EXPECT_FALSE(s.buses->IsActionEnabled(kActionAddPGMBus));
  EXPECT_FALSE(s.buses->IsActionEnabled(kActionAddAUXBus));
  EXPECT_FALSE(s.buses->IsActionEnabled(kActionAddPFLBus));
  // No fixed answer is expected here: the action's enabling only has to agree with the mixer's own
  // test.
  EXPECT_EQ(s.buses->IsActionEnabled(kActionAddCleanFeed), s.buses->IsCleanFeedPossible());

  // Without a mixer: nothing listed, nothing to add or drag.
  s.buses->SetContext(s.device->AsMPO()->AsBO(), true, nullptr);
  EXPECT_EQ(s.buses->GetMixer(), nullptr);
  EXPECT_EQ(s.Rows(), 0u);
  for (std::uint32_t action : {kActionAddPGMBus, kActionAddPFLBus, kActionAddAUXBus, kActionAddCleanFeed, 53u, 54u})
    EXPECT_FALSE(s.buses->IsActionEnabled(action)) << action;
}

TEST(CtrlMixing, TwoPFLBusesOfOneNumberCountOnceAndAPasteAddsByTheCopiedBusType) {
  MixingScope s;
  ASSERT_TRUE(s.buses && s.mixer);
  // The mixer's PFL buses made to share one "BusNumber".
  std::int32_t pflBuses = 0;
  for (std::uint32_t row = 0; row < s.Rows(); ++row)
    if (s.Row(row)->GetBusType() == 2) ++pflBuses;
  // Tries a PFL bus first and a PGM bus when that is refused. The count is rebuilt from zero each
  // round because the bus that was added need not be a PFL one.
  while (pflBuses < 2) {
    ASSERT_TRUE(s.buses->ExecuteAction(kActionAddPFLBus, nullptr) || s.buses->ExecuteAction(kActionAddPGMBus, nullptr));
    pflBuses = 0;
    for (std::uint32_t row = 0; row < s.Rows(); ++row)
      if (s.Row(row)->GetBusType() == 2) ++pflBuses;
    // Leaves the loop when no further PFL bus can be added; the later check for at least two then
    // decides whether the test can go on.
    if (!s.buses->IsActionEnabled(kActionAddPFLBus)) break;
  }
  // 0xFF stands for "no number taken yet". The first PFL bus supplies its number and the later
  // ones receive it: numbers 1 and 2 would become 1 and 1.
  std::uint32_t number = 0xFF;
  for (std::uint32_t row = 0; row < s.Rows(); ++row)
    if (Mpd_ns::ISumBus* bus = s.Row(row); bus->GetBusType() == 2) {
      Bo_ns::IQRBPropertyManager* pm = bus->AsMPO()->AsPM();
      if (number == 0xFF) number = pm->GetPropertyUInt32(L"BusNumber");
      else pm->SetPropertyUInt32(L"BusNumber", number);
    }
  // The numbers were written straight to the buses, past the controller, so its list is refreshed
  // before it is asked to count.
  s.buses->UpdateObjectsList();
  ASSERT_GE(pflBuses, 2);
  // At least two rows are PFL buses at this point, yet the count is one, because it goes by
  // distinct numbers and not by rows.
  EXPECT_EQ(s.buses->GetPFLCount(), 1) << "two PFL buses of one number are one";

  // A copied PGM bus pasted: a new PGM bus through "+ PGM".
  std::uint32_t pgm = s.Rows();
  for (std::uint32_t row = 0; row < s.Rows(); ++row)
    if (s.Row(row)->GetBusType() == 0) pgm = row;
  ASSERT_LT(pgm, s.Rows());
  const std::uint32_t rows = s.Rows();
  ASSERT_TRUE(s.SelectOnly(pgm));
  // Action 3 copies and action 4 pastes. The selection is cleared in between, so the type of the
  // new bus has to come from the clipboard and not from a selected row.
  ASSERT_TRUE(s.buses->ExecuteAction(3, nullptr));
  s.buses->ClearSelection(true);
  ASSERT_TRUE(s.buses->IsActionEnabled(4));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(s.buses->ExecuteAction(4, nullptr));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  ASSERT_EQ(s.Rows(), rows + 1);
  std::int32_t programs = 0;
  for (std::uint32_t row = 0; row < s.Rows(); ++row)
    if (s.Row(row)->GetBusType() == 0) ++programs;
  // The copied bus and the pasted one make at least two, which shows that the added row is a PGM
  // bus.
  EXPECT_GE(programs, 2);
  // Takes the pasted bus away again, so the clean feed part starts from the earlier number of
  // rows.
  s.app.Undo()->Undo();
  EXPECT_EQ(s.Rows(), rows);

  // A copied clean feed pasted: a clean feed, last in the list.
  ASSERT_TRUE(s.buses->ExecuteAction(kActionAddCleanFeed, nullptr));
  const std::uint32_t withFeed = s.Rows();
  ASSERT_EQ(s.Row(withFeed - 1)->GetBusType(), 3);
  ASSERT_TRUE(s.SelectOnly(withFeed - 1));
  ASSERT_TRUE(s.buses->ExecuteAction(3, nullptr));
  s.buses->ClearSelection(true);
  ASSERT_TRUE(s.buses->ExecuteAction(4, nullptr));
  ASSERT_EQ(s.Rows(), withFeed + 1);
  // The list grew by one, so the old count is now the index of the last row.
  EXPECT_EQ(s.Row(withFeed)->GetBusType(), 3);
}

TEST(CtrlMixing, DragsOnlyOnANetworkDeviceWithoutACleanFeedAndSortsLeaveTheCleanFeedsLast) {
  MixingScope s;
  ASSERT_TRUE(s.buses && s.mixer);
  // The drags are tested for a network device, so the test stops if the sample device is of
  // another kind.
  ASSERT_EQ(s.device->GetDeviceKind(), 7);
  ASSERT_TRUE(s.buses->ExecuteAction(kActionAddCleanFeed, nullptr));
  ASSERT_TRUE(s.buses->ExecuteAction(kActionAddAUXBus, nullptr));
  // The Aux bus was added after the clean feed, and still the feed is expected in the last row:
  // the list is ordered by type, not by time of adding.
  const std::uint32_t feed = s.Rows() - 1;
  ASSERT_EQ(s.Row(feed)->GetBusType(), 3);
  ASSERT_TRUE(s.SelectOnly(0));
  EXPECT_TRUE(s.buses->IsActionEnabled(53));
  EXPECT_TRUE(s.buses->IsActionEnabled(54));
  // The first row stays selected. One clean feed among the selected buses is enough to turn both
  // drag actions off.
  ASSERT_TRUE(s.buses->SelectByIndex(feed));
  EXPECT_EQ(s.buses->GetSelectedCount(), 2u);
  EXPECT_FALSE(s.buses->IsActionEnabled(53)) << "a clean feed is never reordered";
  EXPECT_FALSE(s.buses->IsActionEnabled(54));
  s.buses->ClearSelection(true);
  EXPECT_FALSE(s.buses->IsActionEnabled(53)) << "nothing selected";

  const std::size_t steps = s.app.Undo()->GetStepCount();
  const std::string before = s.DeviceBytes();
  ASSERT_TRUE(s.buses->SortDescending());
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(s.Row(s.Rows() - 1)->GetBusType(), 3) << "the clean feed stays last";
  // Covers every row but the last. Writing row + 1 < Rows() avoids the wrap-around that Rows() - 1
  // would give on an empty unsigned count.
  for (std::uint32_t row = 0; row + 1 < s.Rows(); ++row) EXPECT_NE(s.Row(row)->GetBusType(), 3) << row;
  s.app.Undo()->Undo();
  // The order of the buses has to come back with the undo too, as the whole export is compared.
  EXPECT_EQ(s.DeviceBytes(), before);
}

TEST(CtrlMixing, ThePickedPropertyColumnShowsThePropertyTheUserPicked) {
  MixingScope s;
  ASSERT_TRUE(s.buses && s.mixer);
  // Makes sure that there is a PGM bus to read; the loop below then keeps the last one it finds.
  ASSERT_TRUE(s.buses->ExecuteAction(kActionAddPGMBus, nullptr));
  Mpd_ns::ISumBus* bus = nullptr;
  for (std::uint32_t row = 0; row < s.Rows(); ++row)
    if (s.Row(row)->GetBusType() == 0) bus = s.Row(row);
  ASSERT_NE(bus, nullptr);
  // The same bus seen as a list element, the type GetElementText takes; the property manager
  // beside it changes the values the column reads.
  Bo_ns::IQRBEditObject* element = dynamic_cast<Bo_ns::IQRBEditObject*>(bus->AsMPO());
  Bo_ns::IQRBPropertyManager* pm = bus->AsMPO()->AsPM();
  EXPECT_EQ(s.buses->GetElementText(element, 1), pm->GetPropertyValueText(L"BusType", 0, L""));
  pm->SetPropertyBool(L"LimiterOn", true);
  // These two values appear in the limiter text: -20 gives "Thr: -20 dB int" and 10 gives "Rel:10
  // dB/s".
  pm->SetPropertyInt8(L"Threshold", -20);
  pm->SetPropertyInt8(L"Release", 10);
  struct Case {
    std::uint32_t picked;
    std::wstring text;
  } const cases[] = {{10, L"Thr: -20 dB int, Rel:10 dB/s"},
                     {7, bus->GetSourceLabel()},
                     {3, L""},
                     {5, L""},
                     {99, L""}};
  for (const Case& c : cases) {
    s.buses->SetPickedProperty(c.picked, L"");
    // For these two picks the table's empty text is not compared. The check only rules out that
    // the column shows "On".
    if (c.picked == 3 || c.picked == 5) {
      // No talk source and no master pot: whatever the empty IDs show, not another property.
      EXPECT_NE(s.buses->GetElementText(element, 3), L"On") << c.picked;
      continue;
    }
    EXPECT_EQ(s.buses->GetElementText(element, 3), c.text) << c.picked;
  }
  pm->SetPropertyBool(L"LimiterOn", false);
  // Picked again because the loop ended on 99. Threshold and release keep their values, so only
  // the limiter switch can empty the text.
  s.buses->SetPickedProperty(10, L"");
  EXPECT_EQ(s.buses->GetElementText(element, 3), L"") << "no limiter, no text";
  // "CFOutGainOff" of a clean feed.
  ASSERT_TRUE(s.buses->ExecuteAction(kActionAddCleanFeed, nullptr));
  Mpd_ns::ISumBus* feed = s.Row(s.Rows() - 1);
  ASSERT_EQ(feed->GetBusType(), 3);
  Bo_ns::IQRBEditObject* feedElement = dynamic_cast<Bo_ns::IQRBEditObject*>(feed->AsMPO());
  s.buses->SetPickedProperty(9, L"");
  EXPECT_EQ(s.buses->GetElementText(feedElement, 3), L"");
  feed->AsMPO()->AsPM()->SetPropertyBool(L"CFOutGainOff", true);
  // The pick is not repeated after the property changed, so the column has to read the value at
  // each call.
  EXPECT_EQ(s.buses->GetElementText(feedElement, 3), L"On");
}

TEST(CtrlMixerRestriction, FeaturesTickedForTheSelectedGroupsInOneStepAndAnyoneAndGroupsExcludeEachOther) {
#if QRB_MPLOGIC_CONTROL_TYPES
  Qrb_ctrls::RegisterControlTypes();
#endif
  MixingScope s;
  ASSERT_TRUE(s.mixer);
  // Declared after the scope, so it clears the navigation source before the mixer it hands out
  // goes away.
  MixingNavigator navigator(s.mixer->AsBO());
  TMPCtrlFactory factory;
  std::unique_ptr<TEditControllerAuthGroup> groups(
      dynamic_cast<TEditControllerAuthGroup*>(factory.CreateControllerByKind(nullptr, kCtrlTypeAuthGroup, nullptr)));
  std::unique_ptr<TEditControllerMixerRestriction> features(dynamic_cast<TEditControllerMixerRestriction*>(
      factory.CreateControllerByKind(nullptr, kCtrlTypeMixerRestriction, nullptr)));
  ASSERT_TRUE(groups && features);
  Mpd_ns::IGlobalData* global = s.app.Project()->GetGlobalData();
  auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration());
  ASSERT_NE(admin, nullptr);
  // The group names are set up first, because the checks below compare the name column with them.
  admin->InitGroupLabels();
  groups->Initialize();
  groups->SetEditMode(cmEdit);
  groups->SetSelectionMode(true);
  Bo_ns::IBlockObject* vector = nullptr;
  groups->GetDefaultContext(vector, nullptr);
  groups->SetContext(vector, true, nullptr);
  features->Initialize();
  features->SetEditMode(cmEdit);
  features->SetUndoManager(s.app.Undo());
  features->SetContext(s.mixer->AsBO(), true, nullptr);
  features->SetContextMaster(groups.get());
  // The same context is set a second time, now with the master attached, and the rows are made
  // anew from it.
  features->SetContext(s.mixer->AsBO(), true, nullptr);

  // An empty key lists nothing and allows no multi-selection.
  EXPECT_EQ(features->GetElementCount(nullptr, false, false), 0u);
  EXPECT_FALSE(features->IsActionEnabled(52));
  features->SetRestrictionKey(L"CommonRestrictions");
  ASSERT_EQ(features->GetElementCount(nullptr, false, false), 2u);
  EXPECT_TRUE(features->IsActionEnabled(52));
  // The rows are made anew at every context set (a change of the master's selection): each is
  // asked for when it is used.
  const auto feature = [&](std::uint32_t row) { return features->GetElementAt(nullptr, row); };
  const auto selectFeatures = [&](std::initializer_list<std::uint32_t> rows) {
    features->ClearSelection(true);
    // After a rebuild the flat list can be empty, and the rows to select must exist first.
    if (features->GetFlatCount() == 0) features->UpdateObjectsList();
    for (std::uint32_t row : rows) features->Select(feature(row), true);
  };
  EXPECT_EQ(features->GetElementCheckType(feature(0)), 2);
  EXPECT_FALSE(features->GetElementText(feature(0), 0).empty());

  // Row 0 of the selection list is "Any User" (group 15); row n + 1 is group n.
  const auto selectGroups = [&](std::initializer_list<std::uint32_t> rows) {
    // Rows are one higher than group numbers: {3, 4} selects groups 2 and 3, {2} selects group 1
    // and {0} selects "Any User".
    groups->ClearSelection(true);
    for (std::uint32_t row : rows) groups->SelectByIndex(row);
  };
  // No group selected: unticked, a tick changes nothing.
  groups->ClearSelection(true);
  selectFeatures({0});
  EXPECT_EQ(features->GetElementCheckState(feature(0)), 0);
  // With no group selected there is nobody to restrict the feature for, so the call reports that
  // nothing changed.
  EXPECT_FALSE(features->SetRestrictions(true));

  // Groups 2 and 3 (rows 3 and 4), both features selected: one step. (The mixer's table holds
  // a mask per position of the key's terms, 0 and 1: "urcSaveCh", number 2, has no position and
  // is never restricted.)
  selectGroups({3, 4});
  ASSERT_EQ(groups->GetSelectedCount(), 2u);
  selectFeatures({0, 1});
  ASSERT_EQ(features->GetSelectedCount(), 2u);
  const std::size_t steps = s.app.Undo()->GetStepCount();
  // A new mixer restricts saving mixer snapshots for anyone (shown with the name of position 8).
  const std::wstring namesBefore = features->GetElementText(feature(0), 1);
  EXPECT_TRUE(features->SetRestrictions(true));
  // Two features for two groups are four ticks, yet they must make a single undo step.
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(LastStep(s.app), L"Update Mixer Restriction");
  EXPECT_EQ(features->GetElementCheckState(feature(0)), 2) << "the first selected group's tick";
  EXPECT_EQ(features->GetElementText(feature(0), 1), admin->GetAuthGroupName(2) + L", " + admin->GetAuthGroupName(3));
  s.app.Undo()->Undo();
  EXPECT_EQ(features->GetElementCheckState(feature(0)), 0);
  // The undo has to bring back the former names, not just remove the ticks.
  EXPECT_EQ(features->GetElementText(feature(0), 1), namesBefore);

  // "Any User" (group 15), then group 3: group 3 alone is left.
  selectGroups({0});
  selectFeatures({0});
  EXPECT_TRUE(features->SetRestrictions(true));
  EXPECT_EQ(features->GetElementCheckState(feature(0)), 2);
  // Row 4 is group 3. Ticking it must take "Any User" out, so its name is the only one left in the
  // column.
  selectGroups({4});
  selectFeatures({0});
  EXPECT_TRUE(features->SetRestrictions(true));
  EXPECT_EQ(features->GetElementText(feature(0), 1), admin->GetAuthGroupName(3)) << "group 3 alone";
  // The tick shown depends on the groups selected, so "Any User" is selected again to read its own
  // state.
  selectGroups({0});
  EXPECT_EQ(features->GetElementCheckState(feature(0)), 0) << "anyone was taken out";

  // A box of a row that is not selected: that feature alone, not the selected one.
  selectGroups({2});
  selectFeatures({1});
  // Row 1 is selected but row 0 is clicked, so the change has to go to row 0.
  features->SetClickedRow(0);
  EXPECT_TRUE(features->SetRestrictions(true));
  EXPECT_EQ(features->GetElementCheckState(feature(0)), 2) << "the clicked feature";
  // The clicked row is given again before the second call, as before each call here that stands
  // for a click on a box.
  features->SetClickedRow(0);
  EXPECT_TRUE(features->SetRestrictions(false));
  EXPECT_EQ(features->GetElementCheckState(feature(0)), 0);
  // A box of a selected row: every selected row.
  selectFeatures({0});
  features->SetClickedRow(0);
  EXPECT_TRUE(features->SetRestrictions(true));
  EXPECT_EQ(features->GetElementCheckState(feature(0)), 2);

  // The master is detached while both controllers are alive; then editing ends in each, before the
  // scope closes.
  features->SetContextMaster(nullptr);
  features->SetEditMode(cmOff);
  groups->SetEditMode(cmOff);
}
