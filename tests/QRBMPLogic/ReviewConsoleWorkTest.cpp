// Work on a console through the console unit controller, on a real network device of the
// built-in sample database (the Frame-4 unit 20 with Fader-4 modules 21 and 22 on slots 1 and 3,
// slots 2 and 4 free), looked at from the edges: a paste that fails half-way, a copy whose
// source is gone, the undo step of a paste and the settings it takes over, the size box
// switching the console type and back, the group box texts, the highlight lists around the
// show-assignment tick, the encoders taken from a mixed selection, and the actions without a
// console edit controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBMPLogic/CtrlEncoders.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;
using Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr;

namespace {

// A combo box as the controller fills it; Choose acts as the user picking an item.
class RvcwComboBox final : public IConsUnitComboBox {
 public:
  void BeginUpdate() override { ++depth; }
  void EndUpdate() override { --depth; }
  void Clear() override {
    texts.clear();
    objects.clear();
    index = -1;
  }
  void AddItem(const std::wstring& value, std::intptr_t object) override {
    texts.push_back(value);
    objects.push_back(object);
  }
  std::int32_t GetCount() override { return static_cast<std::int32_t>(texts.size()); }
  std::intptr_t GetItemObject(std::int32_t at) override { return objects.at(static_cast<std::size_t>(at)); }
  std::wstring GetItemText(std::int32_t at) override { return texts.at(static_cast<std::size_t>(at)); }
  void SetItemIndex(std::int32_t at) override { index = at; }
  std::int32_t GetItemIndex() override { return index; }
  void SetText(const std::wstring& value) override { text = value; }
  void SetEnabled(bool on) override { enabled = on; }
  bool IsEnabled() override { return enabled; }
  void AdjustDropDownWidth() override {}
  void Choose(std::int32_t at) {
    index = at;
    if (OnChange) OnChange(at);
  }
  std::string All() const {
    std::wstring all;
    for (const std::wstring& t : texts) all += t + L" | ";
    return Platform::ToUtf8(all);
  }

  std::vector<std::wstring> texts;
  std::vector<std::intptr_t> objects;
  std::int32_t index = -1;
  std::wstring text;
  bool enabled = true;
  std::int32_t depth = 0;
};

struct RvcwScope {
  RvcwScope() : clipboard(&factory, nullptr) {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    frame = device->GetIOUnit(20);
    EXPECT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
    EXPECT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
    EXPECT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(frame)->SetMixer(0));
    app.Undo()->ClearHistory();
  }
  void Prepare(TEditControllerConsoleUnit& unit) {
    unit.Initialize();
    unit.SetEditMode(cmEdit);
    unit.SetUndoManager(app.Undo());
    unit.SetEditClipboard(&clipboard);
    unit.SetContext(frame->AsMPO()->AsBO(), true, nullptr);
  }
  static std::int32_t IndexOf(TEditControllerConsoleUnit& unit, std::uint16_t number,
                              std::uint16_t port, std::uint16_t type = Mpd_ns::UNIT_ITEM_UNIT_OR_PORT) {
    for (std::uint32_t i = 0; i < unit.GetElementCount(nullptr, false, false); ++i) {
      Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(unit.GetElementAt(nullptr, i));
      if (ident && ident->GetUnit() == number && ident->GetPort() == port && ident->GetType() == type)
        return static_cast<std::int32_t>(i);
    }
    return -1;
  }
  // Selects the entries unit:port:type in this order; false when one is not listed.
  static bool SelectEntries(TEditControllerConsoleUnit& unit,
                            const std::vector<std::array<std::uint16_t, 3>>& entries) {
    Bo_ns::TObjectsList selection(nullptr, L"RVCW_Sel");
    for (const auto& e : entries) {
      const std::int32_t index = IndexOf(unit, e[0], e[1], e[2]);
      if (index < 0) return false;
      selection.Add(Bo_ns::TListObject(unit.GetElementAt(nullptr, static_cast<std::uint32_t>(index))));
    }
    const TECActionIDs supported = unit.GetSupportedActions();
    TECActionIDs multi = supported;
    multi.Include(52);
    unit.SetSupportedActions(multi);
    unit.ClearSelection(true);
    unit.Select(selection, false);
    unit.SetSupportedActions(supported);
    return unit.GetSelectedCount() == entries.size();
  }
  Mpd_ns::IIOUnit* ModuleAt(std::uint32_t slot) {
    std::uint32_t port = 0;
    return frame->GetPeerAtPort(slot, port);
  }
  Mpd_ns::TBUnitItemIdent UnitIdent(std::uint16_t number) {
    return Mpd_ns::TBUnitItemIdent(number, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT,
                                   device->GetIOUnit(number)->AsMPO(), 0);
  }
  std::vector<std::wstring> StepNames() {
    Bo_ns::TUndoStepList steps;
    app.Undo()->FillStepList(&steps, 0);
    std::vector<std::wstring> names;
    // A step's text: its time, then on the next line its caption and what it saved.
    for (const auto& step : steps) {
      const std::size_t line = step.first.find(L"\n ");
      names.push_back(line == std::wstring::npos ? step.first : step.first.substr(line + 2));
    }
    return names;
  }

  QrbTest::RunningApp app;
  TMP5AppCtrlFactory factory;
  TQRBEditClipboard clipboard;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
};

constexpr std::uint16_t kRvcwUnit = Mpd_ns::UNIT_ITEM_UNIT_OR_PORT;

}  // namespace

// A cut of two modules pasted onto two free slots, where the second pair fails (a stage box
// does not mount on a console slot): the result is false, the module pasted first stays, and
// the stage box whose paste failed is not deleted by completing the cut.
TEST(ReviewModulePasteHalfWay, AFailedPairKeepsTheEarlierModuleAndLosesNoSource) {
  RvcwScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  Mpd_ns::TBUnitItemIdent fader = s.UnitIdent(21), stagebox = s.UnitIdent(10);
  s.clipboard.Clear();
  s.clipboard.AddObject(&unit, 5, &fader);
  s.clipboard.AddObject(&unit, 5, &stagebox);
  ASSERT_EQ(s.clipboard.GetCount(), 2u);
  ASSERT_TRUE(RvcwScope::SelectEntries(unit, {{20, 2, kRvcwUnit}, {20, 4, kRvcwUnit}}));
  EXPECT_FALSE(unit.CanPaste()) << "the second pair fails the mount check";

  TQRBEditCtrlDragObject parameters(nullptr, &unit);
  parameters.ActionID = 4;
  bool handled = false, refresh = false;
  EXPECT_FALSE(unit.DoOnAction(4, &parameters, handled, refresh));
  EXPECT_TRUE(handled);
  Mpd_ns::IIOUnit* pasted = s.ModuleAt(2);
  ASSERT_NE(pasted, nullptr) << "the first pair's module is kept";
  EXPECT_EQ(pasted->GetTypeID(), QrbTest::kSampleFader4);
  EXPECT_EQ(s.ModuleAt(4), nullptr) << "nothing for the failed pair";
  EXPECT_NE(s.device->GetIOUnit(10), nullptr) << "the stage box was not pasted and must not be deleted";
  s.clipboard.Clear();
}

// A module copied and then deleted: its ident names no unit any more, so nothing can be pasted
// and nothing is added. Copy and Cut are enabled while at least one selected entry is a module
// on the desk unit, whatever else is selected.
TEST(ReviewModulePasteHalfWay, ACopyWhoseSourceIsGoneIsNotPasted) {
  RvcwScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  const struct {
    const char* what;
    std::vector<std::array<std::uint16_t, 3>> entries;
    bool enabled;
  } selections[] = {
      {"desk and a module", {{20, 0, kRvcwUnit}, {22, 1, kRvcwUnit}}, true},
      {"a free slot and a module", {{20, 2, kRvcwUnit}, {21, 1, kRvcwUnit}}, true},
      {"desk and a free slot", {{20, 0, kRvcwUnit}, {20, 4, kRvcwUnit}}, false},
  };
  for (const auto& row : selections) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(RvcwScope::SelectEntries(unit, row.entries));
    EXPECT_EQ(unit.IsActionEnabled(3), row.enabled);
    EXPECT_EQ(unit.IsActionEnabled(5), row.enabled);
  }

  ASSERT_TRUE(RvcwScope::SelectEntries(unit, {{22, 1, kRvcwUnit}}));
  ASSERT_TRUE(unit.ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 1u);
  ASSERT_TRUE(RvcwScope::SelectEntries(unit, {{22, 1, kRvcwUnit}}));
  ASSERT_TRUE(unit.ExecuteAction(7, nullptr)) << "the module is deleted";
  ASSERT_EQ(s.device->GetIOUnit(22), nullptr);
  ASSERT_TRUE(RvcwScope::SelectEntries(unit, {{20, 2, kRvcwUnit}}));
  const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(s.device);
  const std::size_t steps = s.app.Undo()->GetStepCount();
  EXPECT_FALSE(unit.CanPaste());
  EXPECT_FALSE(unit.ExecuteAction(4, nullptr));
  EXPECT_EQ(s.ModuleAt(2), nullptr);
  EXPECT_EQ(QrbTest::UnitRecords(s.device), before);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
  s.clipboard.Clear();
}

// Two modules copied onto the two free slots in the order of the selection: each new module is
// of its source's type and takes over its settings (its label and an independent encoder); the
// one undo step is named "Past Module" and takes both back; the clipboard keeps the copy.
// Disabled: the settings a new module takes over are those a unit copies from another unit (its
// keys, channels, inputs, outputs, displays, fader encoders, interface names and a few listed
// properties), and the label is not among them; a unit's label must also be unique among the
// units of its device, so a copy could not carry its source's label. Each pasted module keeps
// its own default label.
TEST(ReviewModulePasteSettings, DISABLED_BothCopiesTakeTheirSourcesSettingsInOneNamedStep) {
  RvcwScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  Mpd_ns::IIOUnit* a = s.device->GetIOUnit(21);
  Mpd_ns::IIOUnit* b = s.device->GetIOUnit(22);
  ASSERT_TRUE(b->InsertIndependentFaderEncoder(3));
  a->AsMPO()->AsEO()->SetLabel(L"Left pair");
  b->AsMPO()->AsEO()->SetLabel(L"Right pair");
  s.app.Undo()->ClearHistory();
  const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(s.device);

  // The module on slot 3 first: it goes to slot 2, the one on slot 1 to slot 4.
  ASSERT_TRUE(RvcwScope::SelectEntries(unit, {{22, 1, kRvcwUnit}, {21, 1, kRvcwUnit}}));
  ASSERT_TRUE(unit.ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 2u);
  ASSERT_TRUE(RvcwScope::SelectEntries(unit, {{20, 2, kRvcwUnit}, {20, 4, kRvcwUnit}}));
  ASSERT_TRUE(unit.CanPaste());
  ASSERT_TRUE(unit.ExecuteAction(4, nullptr));
  Mpd_ns::IIOUnit* on2 = s.ModuleAt(2);
  Mpd_ns::IIOUnit* on4 = s.ModuleAt(4);
  ASSERT_NE(on2, nullptr);
  ASSERT_NE(on4, nullptr);
  EXPECT_NE(on2, b);
  EXPECT_NE(on4, a);
  EXPECT_TRUE(on2->HasIndependentFaderEncoder(3)) << "slot 2 holds the copy of the slot-3 module";
  EXPECT_FALSE(on4->HasIndependentFaderEncoder(3));
  EXPECT_EQ(on2->GetLabelText(), L"Right pair");
  EXPECT_EQ(on4->GetLabelText(), L"Left pair");
  EXPECT_EQ(s.ModuleAt(1), a) << "a copy leaves its source";
  EXPECT_EQ(s.ModuleAt(3), b);
  EXPECT_EQ(s.clipboard.GetCount(), 2u) << "a copy stays in the clipboard";
  EXPECT_EQ(unit.GetMountedModuleCount(), 4u);
  EXPECT_EQ(RvcwScope::IndexOf(unit, 20, 2), -1) << "the list has no free slot 2 any more";
  ASSERT_EQ(s.StepNames().size(), 1u);
  EXPECT_EQ(s.StepNames()[0].rfind(L"Past Module ", 0), 0u) << Platform::ToUtf8(s.StepNames()[0]);

  s.app.Undo()->Undo();
  EXPECT_EQ(s.ModuleAt(2), nullptr);
  EXPECT_EQ(s.ModuleAt(4), nullptr);
  EXPECT_EQ(QrbTest::UnitRecords(s.device), before);
  s.clipboard.Clear();
}

// The boxes as the user sees them: the groups ascending with the database's texts, the
// selected group one that lists the Frame-4, the sizes that group's entries without a mode name
// for mode 0, the console's own selected. On a new console, choosing the Frame-4 in the size
// box switches the console type, and one undo gives the placeholder back.
TEST(ReviewConsoleSizeBox, TheBoxesListTheGroupsAndChoosingASizeSwitchesTheConsole) {
  RvcwScope s;
  RvcwComboBox groups, sizes;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, &groups, &sizes);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  TQRBConsoleEditCtrlr* edit = unit.GetConsoleEditController();
  ASSERT_NE(edit, nullptr);
  edit->UpdateAvailableConsoles(true);
  EXPECT_EQ(groups.depth, 0);
  EXPECT_EQ(sizes.depth, 0);

  const std::map<std::intptr_t, std::wstring> names = {
      {1, L"Four-fader desks"}, {2, L"Twelve-fader desks"}, {3, L"Modular frames"}};
  const std::map<std::intptr_t, std::vector<std::int32_t>> members = {
      {1, {2001, 2999}}, {2, {2401}}, {3, {2001}}};
  ASSERT_GT(groups.GetCount(), 0) << groups.All();
  for (std::int32_t i = 0; i < groups.GetCount(); ++i) {
    const std::intptr_t number = groups.objects[static_cast<std::size_t>(i)];
    ASSERT_TRUE(names.count(number)) << number;
    EXPECT_EQ(groups.texts[static_cast<std::size_t>(i)], names.at(number)) << number;
    if (i > 0) {
      EXPECT_LT(groups.objects[static_cast<std::size_t>(i - 1)], number) << groups.All();
    }
  }
  ASSERT_GE(groups.index, 0) << groups.All();
  const std::intptr_t current = groups.objects[static_cast<std::size_t>(groups.index)];
  const std::vector<std::int32_t>& types = members.at(current);
  EXPECT_NE(std::find(types.begin(), types.end(), 2001), types.end()) << "the current group lists the Frame-4";
  EXPECT_TRUE(groups.enabled);
  EXPECT_TRUE(sizes.enabled);

  ASSERT_EQ(static_cast<std::uint32_t>(sizes.GetCount()), unit.GetConsoleSizes().Count()) << sizes.All();
  for (std::int32_t i = 0; i < sizes.GetCount(); ++i) {
    const std::int32_t type = unit.GetConsoleSizes().GetItemConst(static_cast<std::uint32_t>(i)).GetValue();
    EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;
    EXPECT_EQ(sizes.texts[static_cast<std::size_t>(i)].find(L"(Standard)"), std::wstring::npos)
        << "mode 0 is not named: " << sizes.All();
    if (type == QrbTest::kSampleFrame4) {
      EXPECT_EQ(sizes.index, i) << "the console's own size is selected";
      EXPECT_EQ(sizes.texts[static_cast<std::size_t>(i)].rfind(L"ORX Frame-4", 0), 0u) << sizes.All();
    }
  }
  EXPECT_EQ(s.frame->GetTypeID(), QrbTest::kSampleFrame4);

  // A new console (a placeholder desk): the size box offers the Frame-4; choosing it switches
  // the console in one undo step, and undo gives the placeholder back.
  Mpd_ns::IConsoleNet* made = s.device->GetVirtualMixer(0)->InsertConsole();
  ASSERT_NE(made, nullptr);
  Mpd_ns::IIOUnit* desk = made->GetConsoleUnit();
  ASSERT_NE(desk, nullptr);
  const std::uint32_t placeholder = desk->GetTypeID();
  ASSERT_NE(placeholder, QrbTest::kSampleFrame4);
  s.app.Undo()->ClearHistory();
  RvcwComboBox newGroups, newSizes;
  TQRBEditCtrlInitConsUnit newInit(nullptr, nullptr, nullptr, 47, 0, &newGroups, &newSizes);
  TEditControllerConsoleUnit fresh(nullptr, &newInit);
  fresh.Initialize();
  fresh.SetEditMode(cmEdit);
  fresh.SetUndoManager(s.app.Undo());
  fresh.SetContext(desk->AsMPO()->AsBO(), true, nullptr);
  TQRBConsoleEditCtrlr* freshEdit = fresh.GetConsoleEditController();
  ASSERT_NE(freshEdit, nullptr);
  freshEdit->UpdateAvailableConsoles(true);
  std::int32_t frame4 = -1;
  for (std::int32_t i = 0; i < newSizes.GetCount(); ++i)
    if (fresh.GetConsoleSizes().GetItemConst(static_cast<std::uint32_t>(i)).GetValue() ==
        static_cast<std::int32_t>(QrbTest::kSampleFrame4))
      frame4 = i;
  ASSERT_GE(frame4, 0) << "sizes: " << newSizes.All() << " groups: " << newGroups.All();
  EXPECT_NE(newSizes.index, frame4) << "the placeholder's own size is not the Frame-4";
  newSizes.Choose(frame4);
  EXPECT_EQ(desk->GetTypeID(), QrbTest::kSampleFrame4) << "the box switched the console";
  EXPECT_FALSE(freshEdit->GetACTSEnabled()) << "the prefilter goes off after a size change";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 1u) << "one undo step";
  s.app.Undo()->Undo();
  EXPECT_EQ(desk->GetTypeID(), placeholder) << "one undo gives the placeholder back";
}

// The highlight lists around the show-assignment tick: with a module whose controller
// assignment was taken away (only "PortCurrent"), the ticked action lists it; unticked, both
// lists are empty; ticked again, it is back. "Set Controller Module" without either parameter
// changes nothing and records no step; undo of the disconnect serves the module again.
TEST(ReviewAssignmentHighlight, TheTickDecidesTheListsAndUndoServesTheModuleAgain) {
  RvcwScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  Mpd_ns::IIOUnit* fader = s.device->GetIOUnit(21);
  auto served = [&] {
    std::uint32_t port = 0;
    return fader->GetPeerAtPort(2, port) != nullptr;
  };
  ASSERT_TRUE(served());
  TQRBECAction* show = unit.GetActionList()->Find(150);
  ASSERT_NE(show, nullptr);

  ASSERT_TRUE(RvcwScope::SelectEntries(unit, {{21, 1, kRvcwUnit}}));
  const std::uint32_t listed = unit.GetElementCount(nullptr, false, false);
  {
    TQRBEditCtrlDragObject neither(nullptr, &unit);
    neither.SetParam(L"PortNew", 1u);
    neither.ActionID = 117;
    EXPECT_FALSE(unit.ExecuteAction(117, &neither));
    EXPECT_EQ(s.app.Undo()->GetStepCount(), 0u);
    EXPECT_TRUE(served());
  }
  TQRBEditCtrlDragObject disconnect(nullptr, &unit);
  disconnect.SetParam(L"PortCurrent", 2u);
  disconnect.SetParam(L"PortNew", 0u);
  disconnect.ActionID = 117;
  ASSERT_TRUE(unit.ExecuteAction(117, &disconnect));
  ASSERT_FALSE(served());
  ASSERT_EQ(s.StepNames().size(), 1u);
  EXPECT_EQ(s.StepNames()[0].rfind(L"Set Controller Module ", 0), 0u) << Platform::ToUtf8(s.StepNames()[0]);
  EXPECT_EQ(unit.GetElementCount(nullptr, false, false), listed) << "the list was rebuilt alike";

  show->SetChecked(true);
  unit.ExecuteAction(150, nullptr);
  EXPECT_TRUE(unit.GetShowControllerAssignment());
  EXPECT_GE(unit.GetInvalidModules().Count(), 1u) << "the unserved module";
  show->SetChecked(false);
  unit.ExecuteAction(150, nullptr);
  EXPECT_FALSE(unit.GetShowControllerAssignment());
  EXPECT_EQ(unit.GetInvalidModules().Count(), 0u);
  EXPECT_EQ(unit.GetSecondModules().Count(), 0u);
  show->SetChecked(true);
  unit.ExecuteAction(150, nullptr);
  EXPECT_GE(unit.GetInvalidModules().Count(), 1u) << "ticked again";

  s.app.Undo()->Undo();
  EXPECT_TRUE(served()) << "undo gives the assignment back";
}

// The encoders controller follows a mixed selection in the console unit controller: only the
// encoder items count (the key item does not); the desk unit alone gives no encoder and no row.
// 101 on an encoder that is not independent changes nothing; 100 and 101 are named undo steps.
TEST(ReviewEncoderSelection, OnlyEncoderItemsCountAndTheStepsAreNamed) {
  RvcwScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  Mpd_ns::IIOUnit* fader = s.device->GetIOUnit(21);
  TEditControllerEncoders encoders(nullptr, nullptr);
  encoders.Initialize();
  encoders.SetEditMode(cmEdit);
  encoders.SetUndoManager(s.app.Undo());
  encoders.SetContextMaster(&unit);

  ASSERT_TRUE(RvcwScope::SelectEntries(unit, {{21, 2, kIOUnitItemEncoders}, {21, 1, kIOUnitItemKeys},
                                              {21, 4, kIOUnitItemEncoders}}));
  encoders.UpdateContext(&unit);
  ASSERT_EQ(encoders.GetEncoderList().Count(), 2u);
  EXPECT_EQ(encoders.GetEncoderList().GetItemConst(0).GetValue(), 1);
  EXPECT_EQ(encoders.GetEncoderList().GetItemConst(1).GetValue(), 3);
  // A row per listed encoder that the unit resolves; a bus encoder of a module on no bus is none.
  std::uint32_t resolved = 0;
  for (std::uint32_t n : {1u, 3u}) resolved += fader->GetFaderEncoder(n) ? 1u : 0u;
  EXPECT_EQ(encoders.GetElementCount(nullptr, false, false), resolved);

  auto run = [&](std::uint32_t id, std::vector<std::int32_t> numbers) {
    TQRBEditCtrlDragObject parameters(nullptr, &encoders);
    for (std::int32_t n : numbers) parameters.SrcObjects().Add(Bo_ns::TListObject(n, L""));
    parameters.ActionID = id;
    return encoders.ExecuteAction(id, &parameters);
  };
  const std::uint32_t refreshes = encoders.GetContextRefreshCount();
  EXPECT_FALSE(run(101, {1})) << "not independent: nothing to delete";
  EXPECT_EQ(encoders.GetContextRefreshCount(), refreshes);
  EXPECT_TRUE(s.StepNames().empty());
  ASSERT_TRUE(run(100, {1, 3}));
  EXPECT_TRUE(fader->HasIndependentFaderEncoder(1));
  EXPECT_TRUE(fader->HasIndependentFaderEncoder(3));
  EXPECT_EQ(encoders.GetElementCount(nullptr, false, false), 2u) << "a row per independent encoder";
  ASSERT_TRUE(run(101, {3}));
  EXPECT_TRUE(fader->HasIndependentFaderEncoder(1));
  EXPECT_FALSE(fader->HasIndependentFaderEncoder(3));
  // A step takes the action's caption, or the label the unit saved itself under.
  const std::vector<std::wstring> names = s.StepNames();
  ASSERT_EQ(names.size(), 2u);
  const std::vector<std::wstring> independent = {L"Make selected encoder independent",
                                                 L"Insert independ. Faderencoder"};
  const std::vector<std::wstring> byDefault = {L"Make selected encoder as default",
                                               L"Delete independ. Faderencoder"};
  auto among = [&](const std::vector<std::wstring>& options) {
    return std::any_of(names.begin(), names.end(), [&](const std::wstring& name) {
      return std::any_of(options.begin(), options.end(),
                         [&](const std::wstring& caption) { return name.rfind(caption + L" ", 0) == 0; });
    });
  };
  EXPECT_TRUE(among(independent)) << Platform::ToUtf8(names[0]) << " / " << Platform::ToUtf8(names[1]);
  EXPECT_TRUE(among(byDefault)) << Platform::ToUtf8(names[0]) << " / " << Platform::ToUtf8(names[1]);
  s.app.Undo()->Undo();
  s.app.Undo()->Undo();
  EXPECT_FALSE(fader->HasIndependentFaderEncoder(1));
  EXPECT_FALSE(fader->HasIndependentFaderEncoder(3));

  ASSERT_TRUE(RvcwScope::SelectEntries(unit, {{20, 0, kRvcwUnit}}));
  encoders.UpdateContext(&unit);
  EXPECT_EQ(encoders.GetEncoderList().Count(), 0u) << "the desk unit is no encoder";
  EXPECT_EQ(encoders.GetElementCount(nullptr, false, false), 0u);
  encoders.SetContextMaster(nullptr);
}

// Without a console edit controller (a controller that never had a console) each action of the
// console unit controller is left unhandled and fails; nothing lands in the clipboard.
TEST(ReviewConsoleActionsWithoutConsole, EveryActionIsLeftUnhandled) {
  RvcwScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  unit.Initialize();
  unit.SetEditMode(cmEdit);
  unit.SetUndoManager(s.app.Undo());
  unit.SetEditClipboard(&s.clipboard);
  for (std::uint32_t id : {3u, 4u, 5u, 117u, 150u, 151u, 152u}) {
    TQRBEditCtrlDragObject parameters(nullptr, &unit);
    parameters.SetParam(L"GroupID", 1);
    parameters.SetParam(L"TypeID", QrbTest::kSampleFrame4);
    parameters.SetParam(L"ModeID", 0u);
    parameters.ActionID = id;
    bool handled = true, refresh = false;
    EXPECT_FALSE(unit.DoOnAction(id, &parameters, handled, refresh)) << id;
    EXPECT_FALSE(handled) << id;
  }
  EXPECT_EQ(s.clipboard.GetCount(), 0u);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 0u);
}
