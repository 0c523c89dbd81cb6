// The numbered actions of the unit list and the drops of the unit item controller on a real
// network device of the built-in sample database (core, AIO-8, DIO-8, frame, faders, central
// modules): each edit one undo step under its caption that undo takes back, the level actions
// changing only the channels of their kind, the TFT assistant skipping a module without one, a
// unit dragged out turned into its removal, a part dropped on the core added and connected.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

constexpr std::uint32_t kActSampleDIO8 = 1201;
constexpr std::uint32_t kActSampleAIO16 = 1102;
constexpr std::uint32_t kActSampleCentralTA = 2203;

// The unit list with a multiple selection, as a frame that allows it gets it.
class ActMultiSelectUnits : public TQRBEditCtrlOUnitBase {
 public:
  ActMultiSelectUnits() : TQRBEditCtrlOUnitBase(nullptr, nullptr) {}
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override {
    return actionID == 52 || TQRBEditCtrlOUnitBase::IsActionEnabled(actionID, parameters);
  }
};

struct ActScope {
  ActScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    // The program's parameter types, as the program registers them with its controls.
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    dio = QrbTest::InsertSampleUnit(device, kActSampleDIO8, 12, L"Hall digital");
    assisted = QrbTest::InsertSampleUnit(device, kActSampleCentralTA, 24, L"Hall assisted");
    app.Undo()->ClearHistory();
  }
  template <class C>
  void Prepare(C& controller, Bo_ns::IBlockObject* context) {
    controller.Initialize();
    controller.SetEditMode(cmEdit);
    controller.SetUndoManager(app.Undo());
    controller.SetContext(context, true, nullptr);
  }
  std::int32_t IndexOf(TQRBEditControllerBase& controller, std::uint32_t id) {
    for (std::uint32_t i = 0; i < controller.GetElementCount(nullptr, false, false); ++i) {
      auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(controller.GetElementAt(nullptr, i));
      if (unit && unit->AsMPO()->AsBO()->GetID() == id) return static_cast<std::int32_t>(i);
    }
    return -1;
  }
  void SelectUnits(TQRBEditControllerBase& controller, const std::vector<std::uint32_t>& ids) {
    controller.ClearSelection(true);
    TECIndexSet indices;
    for (std::uint32_t id : ids) {
      const std::int32_t index = IndexOf(controller, id);
      ASSERT_GE(index, 0) << id;
      indices.insert(static_cast<std::uint32_t>(index));
    }
    controller.SelectIndices(indices, true, false);
    ASSERT_EQ(controller.GetSelectedCount(), ids.size());
  }
  Mpd_ns::IIOUnit* Unit(std::uint32_t id) { return device->GetIOUnit(id); }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* dio = nullptr;
  Mpd_ns::IIOUnit* assisted = nullptr;
};

// Every audio channel of a unit: "IOType/Headroom/ChGroup/AudioGroup/SRC" each.
std::wstring ActChannels(Mpd_ns::IIOUnit* unit) {
  std::wstring text;
  Bo_ns::TObjectsList signals(nullptr, L"ActChannels");
  unit->ListPortSignals(0, 0xC0000001u, signals, 2);
  for (std::uint32_t i = 0; i < signals.Count(); ++i) {
    auto* channel = signals.GetItem(i).GetMPObject<Mpd_ns::IMPObject>();
    Bo_ns::IQRBPropertyManager* p = channel ? channel->AsPM() : nullptr;
    if (!p) continue;
    text += std::to_wstring(p->GetPropertyUInt32(L"IOType")) + L"/" +
            std::to_wstring(p->GetPropertyUInt8(L"Headroom")) + L"/" +
            std::to_wstring(p->GetPropertyUInt32(L"ChGroup")) + L"/" +
            std::to_wstring(p->GetPropertyUInt8(L"AudioGroup")) + L"/" +
            std::to_wstring(p->GetPropertyUInt8(L"SRC")) + L" ";
  }
  return text;
}

std::vector<std::uint32_t> ActHeadrooms(Mpd_ns::IIOUnit* unit, bool digital) {
  static const std::set<std::uint32_t> kDigital{1, 2, 12, 14, 36};
  std::vector<std::uint32_t> values;
  Bo_ns::TObjectsList signals(nullptr, L"ActHeadrooms");
  unit->ListPortSignals(0, 0xC0000001u, signals, 2);
  for (std::uint32_t i = 0; i < signals.Count(); ++i) {
    auto* channel = signals.GetItem(i).GetMPObject<Mpd_ns::IMPObject>();
    Bo_ns::IQRBPropertyManager* p = channel ? channel->AsPM() : nullptr;
    if (p && kDigital.count(p->GetPropertyUInt32(L"IOType")) == (digital ? 1u : 0u))
      values.push_back(p->GetPropertyUInt8(L"Headroom"));
  }
  return values;
}

std::wstring ActUnitList(Mpd_ns::IBaseDevice* device) {
  std::wstring text;
  for (const QrbTest::TUnitRecord& unit : QrbTest::UnitRecords(device))
    text += std::to_wstring(unit.id) + L":" + std::to_wstring(unit.type) + L" ";
  return text;
}

}  // namespace

// Captions, the undo-recorded set and the enabling rules of the action table.
TEST(CtrlOUnitActions, TheActionTable) {
  ActScope s;
  TQRBEditCtrlOUnitBase units(nullptr, nullptr);
  s.Prepare(units, s.device->AsMPO()->AsBO());
  const struct {
    std::uint32_t id;
    const wchar_t* caption;
    bool undo;
  } table[] = {{7, L"Delete selected IOUnit", true},
               {100, L"Begin Part Drag", false},
               {106, L"Add + Connect IOUnit", true},
               {107, L"Reconnect IOUnit", true},
               {108, L"Disconnect IOUnit", true},
               {109, L"Set Unit Mode", true},
               {110, L"Connect IOUnit", true},
               {111, L"Set AudioGroupID on a IOChannel Group", true},
               {112, L"Set as Source on a IOChannel Group", true},
               {113, L"Set IOUnit Type", true},
               {114, L"Add Location for IOUnit", true},
               {115, L"Set DigitalLevel to IOUnit Channels", true},
               {116, L"Set AnalogLevel to IOUnit Channels", true},
               {118, L"Set Encoder Bus Name", true},
               {119, L"Set Mute Logic", true},
               {121, L"Set Interface Label", true},
               {122, L"Start TFT Assistant", true},
               {123, L"Leave TFT Assistant", true},
               {124, L"Remove TFT Assistant", true}};
  for (const auto& row : table) {
    EXPECT_EQ(units.GetActionName(row.id), row.caption) << row.id;
    EXPECT_TRUE(units.IsActionSupported(row.id)) << row.id;
    EXPECT_EQ(units.GetUndoActions().Contains(row.id), row.undo) << row.id;
    if (row.id != 7) {
      EXPECT_TRUE(units.IsActionEnabled(row.id)) << row.id;
    }
  }
  for (std::uint32_t id : {101u, 102u, 103u, 105u}) {
    EXPECT_TRUE(units.IsActionEnabled(id)) << id;
    EXPECT_FALSE(units.GetUndoActions().Contains(id)) << id;
  }
  TQRBECActionList* actions = units.GetActionList();
  ASSERT_NE(actions, nullptr);
  ASSERT_NE(actions->Find(7), nullptr);
  EXPECT_EQ(actions->Find(7)->Caption, L"Remove");

  TEditControllerMPIOUnit items(nullptr, nullptr);
  s.Prepare(items, s.Unit(21)->AsMPO()->AsBO());
  EXPECT_TRUE(items.GetUndoActions().Contains(100));
  EXPECT_TRUE(items.GetUndoActions().Contains(105));
  EXPECT_EQ(items.GetActionName(120), L"Show Key authorization");
}

// Each edit of the table is one undo step captioned with its action, changes what it names
// and nothing else, and undo gives the device back as it was.
TEST(CtrlOUnitActions, EachEditIsOneUndoStepThatUndoTakesBack) {
  ActScope s;
  ActMultiSelectUnits units;
  s.Prepare(units, s.device->AsMPO()->AsBO());
  struct Case {
    const char* name;
    std::uint32_t action;
    std::vector<std::uint32_t> selected;
    std::function<std::wstring()> state;
    std::function<bool()> run;
  };
  Mpd_ns::IIOUnit* aio = s.Unit(10);
  Mpd_ns::IIOUnit* dio = s.dio;
  ASSERT_NE(dio, nullptr);
  ASSERT_NE(s.assisted, nullptr);
  Mpd_ns::TBUnitItemIdent port2(10, 2, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, aio->AsMPO(), 0);
  const std::vector<Case> cases = {
      {"111 audio group of channel group 1 on AIO-8 and DIO-8", 111, {10, 12},
       [&] { return ActChannels(aio) + L"|" + ActChannels(dio); },
       [&] { return units.SetAudioGroupID(1, 3); }},
      {"112 source flag of channel group 0 on DIO-8", 112, {12},
       [&] { return ActChannels(dio); }, [&] { return units.SetAsSource(0, 0); }},
      {"115 digital level on AIO-8 and DIO-8", 115, {10, 12},
       [&] { return ActChannels(aio) + L"|" + ActChannels(dio); },
       [&] { return units.SetDigitalLevel(7); }},
      {"116 analog level on AIO-8", 116, {10}, [&] { return ActChannels(aio); },
       [&] { return units.SetAnalogLevel(5); }},
      {"113 AIO-8 becomes an AIO-16", 113, {10}, [&] { return ActUnitList(s.device); },
       [&] { return units.SetIOUnitType(kActSampleAIO16, nullptr, nullptr); }},
      {"118 encoder bus name", 118, {},
       [&] { return s.device->GetEncoderBusText(1); },
       [&] {
         TQRBEditCtrlDragObject parameters(nullptr, &units);
         parameters.SetParam(L"EncBusID", std::uint32_t{1});
         parameters.SetParam(L"EncBusName", std::wstring(L"Stage bus"));
         return units.ExecuteAction(118, &parameters);
       }},
      {"121 interface label of AIO-8 port 2", 121, {},
       [&] { return aio->GetInterfaceName(2); },
       [&] {
         TQRBEditCtrlDragObject parameters(nullptr, &units);
         parameters.AddSrcObject(&port2, false, nullptr);
         parameters.SetParam(L"NewLabel", std::wstring(L"Lectern"));
         return units.ExecuteAction(121, &parameters);
       }},
      {"124 TFT assistant removed from the assisted central module", 124, {24},
       [&] { return std::wstring(s.assisted->GetKeyCarrierAssistant() ? L"assisted" : L"plain"); },
       [&] { return units.ExecuteAction(124, nullptr); }},
      {"106 an AIO-8 added and connected", 106, {},
       [&] { return ActUnitList(s.device); },
       [&] {
         Mpd_ns::TBUnitItemIdent made;
         return units.AddAndConnectPart(QrbTest::kSampleAIO8, nullptr, nullptr, &made) &&
                made.GetUnit() != 0 && s.device->GetIOUnit(made.GetUnit()) != nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.selected.empty()) {
      units.ClearSelection(true);
    } else {
      s.SelectUnits(units, c.selected);
    }
    const std::wstring before = c.state();
    const std::size_t steps = s.app.Undo()->GetStepCount();
    EXPECT_TRUE(c.run());
    const std::wstring after = c.state();
    EXPECT_NE(after, before);
    ASSERT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
    const std::wstring caption = s.app.Undo()->GetLastUndoStep()->GetName();
    EXPECT_EQ(caption.rfind(units.GetActionName(c.action), 0), 0u) << Platform::ToUtf8(caption);
    EXPECT_EQ(units.GetGUILockLevel(), 0);
    s.app.Undo()->Undo();
    aio = s.Unit(10);
    dio = s.Unit(12);
    s.assisted = s.Unit(24);
    ASSERT_NE(aio, nullptr);
    EXPECT_EQ(c.state(), before) << "undo";
  }
}

// 115 sets the headroom of digital channels only: the analog channels of the same selection
// keep theirs; 116 the other way round.
TEST(CtrlOUnitActions, LevelActionsChangeOnlyTheirKindOfChannel) {
  ActScope s;
  ActMultiSelectUnits units;
  s.Prepare(units, s.device->AsMPO()->AsBO());
  Mpd_ns::IIOUnit* aio = s.Unit(10);
  s.SelectUnits(units, {10, 12});
  const std::vector<std::uint32_t> analog = ActHeadrooms(aio, false);
  ASSERT_FALSE(analog.empty());
  ASSERT_FALSE(ActHeadrooms(s.dio, true).empty());
  ASSERT_TRUE(units.SetDigitalLevel(9));
  for (std::uint32_t value : ActHeadrooms(s.dio, true)) EXPECT_EQ(value, 9u);
  EXPECT_EQ(ActHeadrooms(aio, false), analog);
  const std::vector<std::uint32_t> digital = ActHeadrooms(s.dio, true);
  ASSERT_TRUE(units.SetAnalogLevel(4));
  for (std::uint32_t value : ActHeadrooms(aio, false)) EXPECT_EQ(value, 4u);
  EXPECT_EQ(ActHeadrooms(s.dio, true), digital);
}

// 122 on a module whose part has no default assistant leaves it as it is: the action succeeds
// and the list is not offered as changed.
TEST(CtrlOUnitActions, TheAssistantSkipsAModuleWithoutDefaultAssistant) {
  ActScope s;
  TQRBEditCtrlOUnitBase units(nullptr, nullptr);
  s.Prepare(units, s.device->AsMPO()->AsBO());
  std::vector<std::set<std::uint32_t>> offered;
  units.OnQueryActionHandler = [&](TQRBEditCtrlOUnitBase*, std::uint32_t action,
                                   const std::set<std::uint32_t>& indices) {
    EXPECT_EQ(action, 121u);
    offered.push_back(indices);
  };
  Mpd_ns::IIOUnit* plain = s.Unit(23);
  ASSERT_EQ(plain->GetKeyCarrierAssistant(), nullptr);
  units.ClearSelection(true);
  units.SelectByIndex(static_cast<std::uint32_t>(s.IndexOf(units, 23)));
  EXPECT_TRUE(units.ExecuteAction(122, nullptr));
  EXPECT_EQ(plain->GetKeyCarrierAssistant(), nullptr);
  EXPECT_TRUE(offered.empty());

  // The assisted module starts with its assistant; leaving it keeps the keys but no
  // assistant, and starting it again brings one.
  const std::int32_t index = s.IndexOf(units, 24);
  ASSERT_NE(s.assisted->GetKeyCarrierAssistant(), nullptr);
  units.ClearSelection(true);
  units.SelectByIndex(static_cast<std::uint32_t>(index));
  EXPECT_TRUE(units.ExecuteAction(123, nullptr));
  EXPECT_EQ(s.Unit(24)->GetKeyCarrierAssistant(), nullptr);
  EXPECT_TRUE(units.ExecuteAction(122, nullptr));
  EXPECT_NE(s.Unit(24)->GetKeyCarrierAssistant(), nullptr);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[1], (std::set<std::uint32_t>{static_cast<std::uint32_t>(index)}));
}

// A unit dragged out of the painter asks 103; the accepted drag becomes its removal (7, edit
// kind 18), which the drop carries out in one undo step.
TEST(CtrlOUnitActions, AUnitDraggedOutBecomesItsRemoval) {
  ActScope s;
  TQRBEditCtrlOUnitBase units(nullptr, nullptr);
  s.Prepare(units, s.device->AsMPO()->AsBO());
  Unitslink_ns::TQRBUnitDragCtrlObj drag(nullptr, &units);
  drag.ActionID = 103;
  drag.AddSrcObject(s.Unit(10)->AsMPO()->AsEO(), false, nullptr);
  drag.SetDstIdent(Mpd_ns::TUnitItemIdent(0, 10, 0));
  EXPECT_TRUE(units.CanAcceptDrop(&drag));
  EXPECT_TRUE(drag.Accept);
  EXPECT_EQ(drag.ActionID, 7u);
  EXPECT_EQ(drag.Kind, Unitslink_ns::uet_DeleteUnit);

  // A sub-unit may not leave on its own.
  Mpd_ns::IIOUnit* desk = QrbTest::InsertSampleUnit(s.device, 2401, 40, L"Desk");
  ASSERT_NE(desk, nullptr);
  Unitslink_ns::TQRBUnitDragCtrlObj refused(nullptr, &units);
  refused.ActionID = 103;
  refused.AddSrcObject(desk->AsMPO()->AsEO(), false, nullptr);
  std::uint32_t subUnit = 0;
  if (auto* subs = dynamic_cast<Bo_ns::IBVBaseVector*>(desk->GetSubUnitIDs()))
    if (subs->Size() > 0) subUnit = subs->GetValueAt(0);
  ASSERT_NE(subUnit, 0u);
  refused.SetDstIdent(Mpd_ns::TUnitItemIdent(0, static_cast<std::uint16_t>(subUnit), 0));
  EXPECT_TRUE(units.CanAcceptDrop(&refused));
  EXPECT_FALSE(refused.Accept);
  EXPECT_EQ(refused.ActionID, 103u);
  EXPECT_FALSE(units.CanAcceptDrop(nullptr) == false) << "no drag object is handled";

  // The dragged unit is the painter's selected one.
  const std::size_t steps = s.app.Undo()->GetStepCount();
  units.ClearSelection(true);
  units.SelectByIndex(static_cast<std::uint32_t>(s.IndexOf(units, 10)));
  ASSERT_TRUE(units.ExecuteAction(7, &drag));
  EXPECT_EQ(s.Unit(10), nullptr);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  s.app.Undo()->Undo();
  EXPECT_NE(s.Unit(10), nullptr);
}

// 108 disconnects a port through the unit edit controller in one undo step; a unit list that
// hears of another controller's success rebuilds and keeps the selected row.
TEST(CtrlOUnitActions, DisconnectAndAnotherControllersConnectionEdit) {
  ActScope s;
  TQRBEditCtrlOUnitBase units(nullptr, nullptr);
  s.Prepare(units, s.device->AsMPO()->AsBO());
  // The first connected port of a unit of the sample device.
  Mpd_ns::IIOUnit* aio = nullptr;
  std::uint32_t port = 0;
  for (const QrbTest::TUnitRecord& record : QrbTest::UnitRecords(s.device)) {
    Mpd_ns::IIOUnit* unit = s.Unit(record.id);
    for (std::uint32_t p = 1; p < 16 && port == 0; ++p) {
      std::uint32_t peerPort = 0;
      if (unit->GetPeerAtPort(p, peerPort)) port = p;
    }
    if (port != 0) {
      aio = unit;
      break;
    }
  }
  ASSERT_NE(port, 0u) << "the sample device has a connection";
  const auto unitID = static_cast<std::uint16_t>(aio->AsMPO()->AsBO()->GetID());
  Unitslink_ns::TQRBUnitDragCtrlObj drag(nullptr, &units);
  drag.SetDstIdent(Mpd_ns::TUnitItemIdent(0, unitID, static_cast<std::uint16_t>(port)));
  drag.Kind = Unitslink_ns::uet_DisconnectUnit;
  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(units.ExecuteAction(108, &drag));
  std::uint32_t peerPort = 0;
  EXPECT_EQ(aio->GetPeerAtPort(port, peerPort), nullptr);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  s.app.Undo()->Undo();
  EXPECT_NE(s.Unit(unitID)->GetPeerAtPort(port, peerPort), nullptr);

  TQRBEditCtrlOUnitBase other(nullptr, nullptr);
  s.Prepare(other, s.device->AsMPO()->AsBO());
  const std::int32_t index = s.IndexOf(units, 12);
  units.ClearSelection(true);
  units.SelectByIndex(static_cast<std::uint32_t>(index));
  const std::uint32_t rows = units.GetElementCount(nullptr, false, false);
  ASSERT_NE(QrbTest::InsertSampleUnit(s.device, QrbTest::kSampleAIO8, 60, L"Late"), nullptr);
  units.NotifyActionState(&other, &other, 107, eatActionSucceeded, nullptr);
  EXPECT_EQ(units.GetElementCount(nullptr, false, false), rows + 1) << "rebuilt";
  EXPECT_EQ(units.GetSelectedIndex(), index) << "the same row again";
  EXPECT_EQ(units.GetGUILockLevel(), 0);
}

// The item controller: a part dragged over the core's identifier is tested and, accepted,
// becomes add and connect (106, kind 4), which the drop runs; several sources are counted; a
// key and a unit are contained; the item types announce themselves.
TEST(CtrlIOUnitDrops, APartDroppedOnTheCoreIsAddedAndConnected) {
  ActScope s;
  TEditControllerMPIOUnit items(nullptr, nullptr);
  s.Prepare(items, s.Unit(1)->AsMPO()->AsBO());
  Hwinfo_ns::IHWInfoDB* db = s.device->AsMPO()->GetHWInfoDB();
  ASSERT_NE(db, nullptr);
  Hwinfo_ns::IHWPartInfo* part = db->GetPartInfo(QrbTest::kSampleAIO8);
  ASSERT_NE(part, nullptr);
  Bo_ns::TQRBEditObjectDummy node(L"ORX AIO-8", 0, nullptr);
  Mpd_ns::TBUnitItemIdent core(1, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, s.Unit(1)->AsMPO(), 0);
  Unitslink_ns::TQRBUnitDragCtrlObj drag(nullptr, &items);
  drag.SetFlags(edo_OwnedSrcObjects | edo_OwnedHitObjects, false);
  drag.Part = part;
  drag.Mode = static_cast<std::int32_t>(part->GetDefaultModeBits());
  drag.DragState = eds_Move;
  drag.AddSrcObject(&node, false, nullptr);
  drag.AddHitObject(&core, false, 0, nullptr);
  int fired = 0;
  items.OnItemSelectionChanged = [&](TEditControllerMPIOUnit*) { ++fired; };
  ASSERT_TRUE(items.CanAcceptDrop(&drag));
  EXPECT_TRUE(drag.Accept);
  EXPECT_EQ(drag.ActionID, 106u);
  EXPECT_EQ(drag.Kind, Unitslink_ns::uet_AddConnectPart);
  EXPECT_GE(fired, 1) << "the mount is shown";
  const std::wstring before = ActUnitList(s.device);
  const std::size_t steps = s.app.Undo()->GetStepCount();
  EXPECT_EQ(items.HandleDrop(&drag), 1);
  EXPECT_NE(ActUnitList(s.device), before);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  s.app.Undo()->Undo();
  EXPECT_EQ(ActUnitList(s.device), before);

  Unitslink_ns::TQRBUnitDragCtrlObj two(nullptr, &items);
  two.AddSrcObject(&node, false, nullptr);
  two.AddSrcObject(&core, false, nullptr);
  EXPECT_TRUE(items.CanAcceptDrop(&two));
  EXPECT_FALSE(two.Accept);
  EXPECT_EQ(items.HandleDrop(&two), 2);
  TQRBEditCtrlDragObject plain(nullptr, &items);
  EXPECT_EQ(items.HandleDrop(&plain), -1);

  Mpd_ns::IIOUnit* fader = s.Unit(21);
  std::vector<Mpd_ns::IKey*> keys;
  fader->ListUnitKeys(keys);
  Bo_ns::IQRBEditObject* object = nullptr;
  if (!keys.empty()) {
    object = keys.front()->AsMPO()->AsEO();
    EXPECT_TRUE(items.ContainsObject(object));
  }
  object = fader->AsMPO()->AsEO();
  EXPECT_TRUE(items.ContainsObject(object));
  object = &node;
  EXPECT_FALSE(items.ContainsObject(object));

  auto* painterSide = static_cast<Unitpainter_ns::IEditControllerMPIOUnit*>(&items);
  int announced = 0;
  painterSide->OnSelectableTypesChanged = [&] { ++announced; };
  items.SetIdentTypes(kIOUnitItemKeys | kIOUnitItemDisplays);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(painterSide->SelectableTypes(), kIOUnitItemKeys | kIOUnitItemDisplays);
  painterSide->OnSelectableTypesChanged = nullptr;
  EXPECT_EQ(items.GetDefaultIdentTypes(), 1u);
}

// The selection and the painter go together through the unit edit controller: a selected key
// identifier becomes the painter's current one, an item the painter reports is selected in the
// list, and a unit context selects its own row by the remembered identifier.
TEST(CtrlIOUnitDrops, TheSelectionFollowsThePainterAndBack) {
  ActScope s;
  TEditControllerMPIOUnit items(nullptr, nullptr);
  items.SetIdentTypes(kIOUnitItemKeys);
  s.Prepare(items, s.Unit(21)->AsMPO()->AsBO());
  ASSERT_GE(items.GetElementCount(nullptr, false, false), 3u);
  Unitslink_ns::TQRBUnitEditController* edit = items.GetUnitEditController(true);
  ASSERT_NE(edit, nullptr);
  items.ClearSelection(true);
  items.SelectByIndex(1);
  auto* second = UnitItemIdentOf(items.GetElementAt(nullptr, 1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(edit->GetSelectedIdent()->GetIdent(), second->GetIdent());

  auto* third = UnitItemIdentOf(items.GetElementAt(nullptr, 2));
  ASSERT_NE(third, nullptr);
  bool answered = false;
  ASSERT_TRUE(edit->OnSelect);
  edit->OnSelect(edit, *third, answered);
  EXPECT_EQ(items.GetSelectedIndex(), 2);
  // A report from elsewhere is not the painter's.
  items.OnPainterItemSelected(nullptr, *second);
  EXPECT_EQ(items.GetSelectedIndex(), 2);

  TQRBEditCtrlOUnitBase units(nullptr, nullptr);
  s.Prepare(units, s.Unit(10)->AsMPO()->AsBO());
  std::set<std::uint32_t> indices;
  EXPECT_TRUE(units.GetSavedSelection(indices));
  EXPECT_EQ(indices, (std::set<std::uint32_t>{0}));
}

// An action of 111 to 124 that finds nothing to change still succeeds and leaves the device as
// it was: 114 always, 119 on a sample unit (the sample units carry no mute logics), 111 and
// 115 without a selected unit, 118 with the name the bus has, 121 without a label.
TEST(CtrlOUnitActions, ActionsThatFindNothingToChangeSucceedAndChangeNothing) {
  ActScope s;
  TEditControllerMPIOUnit items(nullptr, nullptr);
  items.SetIdentTypes(kIOUnitItemKeys);
  s.Prepare(items, s.Unit(21)->AsMPO()->AsBO());
  items.ClearSelection(true);
  items.SelectByIndex(0);
  const std::wstring before = ActUnitList(s.device) + ActChannels(s.Unit(10)) + ActChannels(s.dio) +
                              s.device->GetEncoderBusText(1) + s.Unit(10)->GetInterfaceName(2);
  const struct {
    const char* name;
    std::uint32_t action;
    std::function<void(TQRBEditCtrlDragObject&)> fill;
  } cases[] = {
      {"114", 114, [](TQRBEditCtrlDragObject&) {}},
      {"119 without mute logics", 119,
       [](TQRBEditCtrlDragObject& p) { p.SetParam(L"LogicIndex", std::uint32_t{1}); }},
      {"111 without units", 111, [](TQRBEditCtrlDragObject& p) { p.SetParam(L"ChGroup", std::uint32_t{1}); }},
      {"115 without units", 115, [](TQRBEditCtrlDragObject& p) { p.SetParam(L"Level", std::uint32_t{3}); }},
      {"118 the same name", 118,
       [&](TQRBEditCtrlDragObject& p) {
         p.SetParam(L"EncBusID", std::uint32_t{1});
         p.SetParam(L"EncBusName", s.device->GetEncoderBusText(1));
       }},
      {"121 without a label", 121, [](TQRBEditCtrlDragObject&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TQRBEditCtrlDragObject parameters(nullptr, &items);
    c.fill(parameters);
    EXPECT_TRUE(items.ExecuteAction(c.action, &parameters));
    EXPECT_EQ(ActUnitList(s.device) + ActChannels(s.Unit(10)) + ActChannels(s.dio) +
                  s.device->GetEncoderBusText(1) + s.Unit(10)->GetInterfaceName(2),
              before);
  }
}

// The identifier at the other end of the context port, as the unit edit controller finds it:
// taken once, the same again is no change, and another port clears it.
TEST(CtrlOUnitActions, TheRemoteIdentifierOfTheContextPort) {
  ActScope s;
  Mpd_ns::IIOUnit* unit = nullptr;
  std::uint32_t port = 0, peerPort = 0;
  Mpd_ns::IIOUnit* peer = nullptr;
  for (const QrbTest::TUnitRecord& record : QrbTest::UnitRecords(s.device)) {
    for (std::uint32_t p = 1; p < 16 && !peer; ++p)
      if ((peer = s.Unit(record.id)->GetPeerAtPort(p, peerPort))) port = p;
    if (peer) {
      unit = s.Unit(record.id);
      break;
    }
  }
  ASSERT_NE(unit, nullptr) << "the sample device has a connection";
  TQRBEditCtrlOUnitBase units(nullptr, nullptr);
  s.Prepare(units, unit->AsMPO()->AsBO());
  EXPECT_FALSE(units.UpdateContextRemoteIdent()) << "no port";
  ASSERT_TRUE(units.SetPort(static_cast<std::uint16_t>(port), false));
  EXPECT_TRUE(units.IsContextConnected());
  EXPECT_TRUE(units.UpdateContextRemoteIdent());
  EXPECT_EQ(units.GetRemoteIdent().GetUnit(), peer->AsMPO()->AsBO()->GetID());
  EXPECT_EQ(units.GetRemoteIdent().GetPort(), peerPort);
  EXPECT_EQ(units.GetRemoteIdent().GetType(), Mpd_ns::UNIT_ITEM_UNIT_OR_PORT);
  EXPECT_FALSE(units.UpdateContextRemoteIdent()) << "the same again";
  units.SetPort(0, false);
  EXPECT_EQ(units.GetRemoteIdent().GetUnit(), 0);
}

// After an add and connect the list holds the new unit and selects it.
TEST(CtrlOUnitActions, TheAddedUnitIsListedAndSelected) {
  ActScope s;
  TQRBEditCtrlOUnitBase units(nullptr, nullptr);
  s.Prepare(units, s.device->AsMPO()->AsBO());
  const std::uint32_t rows = units.GetElementCount(nullptr, false, false);
  Mpd_ns::TBUnitItemIdent made;
  ASSERT_TRUE(units.AddAndConnectPart(QrbTest::kSampleAIO8, nullptr, nullptr, &made));
  EXPECT_EQ(units.GetElementCount(nullptr, false, false), rows + 1);
  ASSERT_EQ(units.GetSelectedCount(), 1u);
  auto* selected = dynamic_cast<Mpd_ns::IIOUnit*>(units.GetFirstSelected());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->AsMPO()->AsBO()->GetID(), made.GetUnit());
  EXPECT_EQ(units.GetGUILockLevel(), 0);
}
