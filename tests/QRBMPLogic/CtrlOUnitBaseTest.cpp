// The unit list and the unit item controller on a real network device of the built-in sample
// database: the units in vector order, removal as one undo step that undo takes back, the
// rename, the unit edit controller made on need and let go on sleep, the type names, and the
// item identifiers of a unit and of a package with sub-units.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

constexpr std::uint32_t kSampleDesk12 = 2401;

struct OUnitScope {
  OUnitScope() {
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    app.Undo()->ClearHistory();
  }
  template <class C>
  void Prepare(C& controller, Bo_ns::IBlockObject* context) {
    controller.Initialize();
    controller.SetEditMode(cmEdit);
    controller.SetUndoManager(app.Undo());
    controller.SetContext(context, true, nullptr);
  }
  std::vector<std::uint32_t> ListedIDs(TQRBEditControllerBase& controller) {
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < controller.GetElementCount(nullptr, false, false); ++i) {
      Bo_ns::TListObject* entry = controller.GetListObjectAt(i, nullptr);
      auto* unit = entry ? dynamic_cast<Mpd_ns::IIOUnit*>(entry->TryGetEditObject()) : nullptr;
      ids.push_back(unit ? unit->AsMPO()->AsBO()->GetID() : 0);
    }
    return ids;
  }
  std::int32_t IndexOfUnit(TQRBEditControllerBase& controller, std::uint32_t id) {
    const std::vector<std::uint32_t> ids = ListedIDs(controller);
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) return static_cast<std::int32_t>(i);
    return -1;
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
};

std::vector<std::uint32_t> UnitIDs(Mpd_ns::IBaseDevice* device) {
  std::vector<std::uint32_t> ids;
  for (const QrbTest::TUnitRecord& record : QrbTest::UnitRecords(device)) ids.push_back(record.id);
  return ids;
}

struct ListedIdent {
  std::uint16_t type, unit, item;
  std::int32_t value;
  bool operator==(const ListedIdent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ListedIdent& ident) {
  return out << "{type " << ident.type << ", unit " << ident.unit << ", item " << ident.item
             << ", value " << ident.value << "}";
}

std::vector<ListedIdent> Idents(const Bo_ns::TObjectsList& list) {
  std::vector<ListedIdent> idents;
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const Bo_ns::TListObject& entry = list.GetItemConst(i);
    auto* ident = UnitItemIdentOf(entry.TryGetEditObject());
    if (!ident) continue;
    idents.push_back({ident->GetType(), ident->GetUnit(), ident->GetPort(), entry.GetValue()});
  }
  return idents;
}

// The unit list offers no multiple selection; a frame that allows it (action 52) gets it.
class MultiSelectOUnitBase : public TQRBEditCtrlOUnitBase {
 public:
  MultiSelectOUnitBase() : TQRBEditCtrlOUnitBase(nullptr, nullptr) {}
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override {
    return actionID == 52 || TQRBEditCtrlOUnitBase::IsActionEnabled(actionID, parameters);
  }
};

}  // namespace

// A device lists its units in vector order, a unit only itself, nothing lists nothing.
TEST(CtrlOUnitBase, ListsTheDeviceUnitsInVectorOrderOrTheOneUnit) {
  OUnitScope s;
  ASSERT_NE(s.device, nullptr);
  TQRBEditCtrlOUnitBase controller(nullptr, nullptr);
  s.Prepare(controller, s.device->AsMPO()->AsBO());
  EXPECT_EQ(controller.GetDevice(), s.device);
  EXPECT_EQ(controller.GetIOUnit(), nullptr);
  const std::vector<std::uint32_t> expected = UnitIDs(s.device);
  ASSERT_GE(expected.size(), 6u);
  EXPECT_EQ(s.ListedIDs(controller), expected);
  EXPECT_EQ(controller.GetControllerTypeID(), 0x1120058u);

  Mpd_ns::IIOUnit* aio = s.device->GetIOUnit(10);
  controller.SetContext(aio->AsMPO()->AsBO(), true, nullptr);
  EXPECT_EQ(s.ListedIDs(controller), std::vector<std::uint32_t>{10});
  EXPECT_EQ(controller.GetDevice(), s.device) << "a unit brings its device";

  controller.SetContext(nullptr, true, nullptr);
  EXPECT_TRUE(s.ListedIDs(controller).empty());
  EXPECT_EQ(controller.GetDevice(), nullptr);
  EXPECT_EQ(controller.GetLogicID(), nullptr);
}

// SetIOUnit with the unit already set keeps the device and clears only the port.
TEST(CtrlOUnitBase, SettingTheSameUnitAgainClearsOnlyThePort) {
  OUnitScope s;
  TQRBEditCtrlOUnitBase controller(nullptr, nullptr);
  Mpd_ns::IIOUnit* aio = s.device->GetIOUnit(10);
  EXPECT_TRUE(controller.SetIOUnit(aio, false));
  EXPECT_TRUE(controller.SetPort(3, false));
  EXPECT_FALSE(controller.SetIOUnit(aio, false));
  EXPECT_EQ(controller.GetPort(), 0);
  EXPECT_EQ(controller.GetDevice(), s.device);
  Mpd_ns::TBUnitItemIdent ident;
  controller.GetContextIdent(ident);
  EXPECT_EQ(ident.GetUnit(), 10);
  EXPECT_EQ(ident.GetType(), 1);
  EXPECT_NE(ident.GetDevice(), 0);
}

// A unit of another device brings that device, whether set directly or as the context, and
// the unit list then lists it; back to the first device's unit the same.
TEST(CtrlOUnitBase, AUnitOfAnotherDeviceBringsItsDevice) {
  OUnitScope s;
  Mpd_ns::TNetDevice* other = QrbTest::AddSampleNetDevice(*s.app.Manager(), L"Studio");
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, s.device);
  TQRBEditCtrlOUnitBase controller(nullptr, nullptr);
  s.Prepare(controller, s.device->GetIOUnit(10)->AsMPO()->AsBO());
  ASSERT_EQ(controller.GetDevice(), s.device);
  for (Mpd_ns::IBaseDevice* device : {static_cast<Mpd_ns::IBaseDevice*>(other), static_cast<Mpd_ns::IBaseDevice*>(s.device)}) {
    controller.SetContext(device->GetIOUnit(10)->AsMPO()->AsBO(), true, nullptr);
    EXPECT_EQ(controller.GetIOUnit(), device->GetIOUnit(10));
    EXPECT_EQ(controller.GetDevice(), device);
    EXPECT_EQ(s.ListedIDs(controller), std::vector<std::uint32_t>{10});
    Mpd_ns::TBUnitItemIdent ident;
    controller.GetContextIdent(ident);
    EXPECT_EQ(ident.GetDevice(), device->AsMPO()->AsBO()->GetID());
  }
  TQRBEditCtrlOUnitBase direct(nullptr, nullptr);
  EXPECT_TRUE(direct.SetIOUnit(s.device->GetIOUnit(10), false));
  EXPECT_TRUE(direct.SetIOUnit(other->GetIOUnit(20), false));
  EXPECT_EQ(direct.GetIOUnit(), other->GetIOUnit(20));
  EXPECT_EQ(direct.GetDevice(), other);
  EXPECT_TRUE(direct.SetIOUnit(nullptr, false));
  EXPECT_EQ(direct.GetDevice(), nullptr);
}

// Remove takes exactly one selected unit away in one undo step named after the action, and undo
// brings it back; with two selected it is not offered.
TEST(CtrlOUnitBase, RemoveIsOneUndoStepThatUndoTakesBack) {
  OUnitScope s;
  MultiSelectOUnitBase controller;
  s.Prepare(controller, s.device->AsMPO()->AsBO());
  const std::vector<std::uint32_t> before = UnitIDs(s.device);
  const std::int32_t aio = s.IndexOfUnit(controller, 10);
  const std::int32_t centre = s.IndexOfUnit(controller, 23);
  ASSERT_GE(aio, 0);
  ASSERT_GE(centre, 0);

  controller.ClearSelection(true);
  controller.SelectIndices({static_cast<std::uint32_t>(aio), static_cast<std::uint32_t>(centre)},
                           true, false);
  ASSERT_EQ(controller.GetSelectedCount(), 2u);
  EXPECT_FALSE(controller.IsActionEnabled(7)) << "two units";

  controller.ClearSelection(true);
  controller.SelectByIndex(static_cast<std::uint32_t>(aio));
  ASSERT_TRUE(controller.IsActionEnabled(7));
  EXPECT_EQ(controller.GetActionName(7), L"Delete selected IOUnit");
  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(controller.ExecuteAction(7, nullptr));
  EXPECT_EQ(s.device->GetIOUnit(10), nullptr);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(s.IndexOfUnit(controller, 10), -1) << "the list follows";
  ASSERT_NE(s.app.Undo()->GetLastUndoStep(), nullptr);
  // The step names the unit the row stood for.
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Delete selected IOUnit \"Hall stage\"");

  s.app.Undo()->Undo();
  EXPECT_NE(s.device->GetIOUnit(10), nullptr);
  EXPECT_EQ(UnitIDs(s.device), before);
}

// Renaming a unit row writes its "Label".
TEST(CtrlOUnitBase, RenameWritesTheUnitLabel) {
  OUnitScope s;
  TQRBEditCtrlOUnitBase controller(nullptr, nullptr);
  s.Prepare(controller, s.device->AsMPO()->AsBO());
  Mpd_ns::IIOUnit* aio = s.device->GetIOUnit(10);
  ASSERT_TRUE(controller.SetElementLabel(aio->AsMPO()->AsEO(), L"Stage left"));
  EXPECT_EQ(aio->GetLabelText(), L"Stage left");
}

// The unit edit controller is made on need with the device, let go on sleep and off, and made
// anew afterwards.
TEST(CtrlOUnitBase, TheUnitEditControllerIsLetGoOnSleepAndMadeAnew) {
  OUnitScope s;
  TQRBEditCtrlOUnitBase controller(nullptr, nullptr);
  s.Prepare(controller, s.device->AsMPO()->AsBO());
  Unitslink_ns::TQRBUnitEditController* first = controller.GetUnitEditController(true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetDevice(), s.device);
  for (std::uint8_t mode : {std::uint8_t{cmSleep}, std::uint8_t{cmOff}}) {
    TQRBEditCtrlOUnitBase other(nullptr, nullptr);
    s.Prepare(other, s.device->AsMPO()->AsBO());
    ASSERT_NE(other.GetUnitEditController(true), nullptr);
    ASSERT_TRUE(other.SetEditMode(mode));
    EXPECT_EQ(other.GetUnitEditController(false), nullptr) << int{mode};
    ASSERT_TRUE(other.SetEditMode(mode == cmSleep ? std::uint8_t{cmWakeUp} : std::uint8_t{cmEdit}));
    Unitslink_ns::TQRBUnitEditController* again = other.GetUnitEditController(true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetDevice(), s.device) << int{mode};
  }
  // The same context again leaves the shown identifier alone.
  Mpd_ns::TBUnitItemIdent::TIdent shown = controller.GetUnitEditController(false)->GetSelectedIdent()->GetIdent();
  controller.SetContext(s.device->AsMPO()->AsBO(), true, nullptr);
  EXPECT_EQ(controller.GetUnitEditController(false)->GetSelectedIdent()->GetIdent(), shown);
}

// A unit edit controller whose mode edit throws.
class ThrowingUnitEditController : public Unitslink_ns::TQRBUnitEditController {
 public:
  bool SetUnitMode(Mpd_ns::IIOUnit*, std::uint32_t, std::uint32_t) override {
    throw std::runtime_error("mode edit failed");
  }
};

class ThrowingOUnitBase : public TQRBEditCtrlOUnitBase {
 public:
  ThrowingOUnitBase() : TQRBEditCtrlOUnitBase(nullptr, nullptr) {}
  void CreateUnitEditController() override {
    if (!GetUnitEditController(false)) Adopt(new ThrowingUnitEditController());
    TQRBEditCtrlOUnitBase::CreateUnitEditController();
  }
};

// A unit mode is one undo step that undo takes back; the GUI lock is let go also when the unit
// edit controller throws.
TEST(CtrlOUnitBase, SetUnitModeIsOneUndoStepAndAlwaysUnlocksTheGUI) {
  OUnitScope s;
  TQRBEditCtrlOUnitBase controller(nullptr, nullptr);
  s.Prepare(controller, s.device->AsMPO()->AsBO());
  Mpd_ns::IIOUnit* aio = s.device->GetIOUnit(10);
  const std::uint32_t before = aio->GetModeBits();
  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(controller.SetUnitMode(aio, before ^ 0x1u, 0x1u));
  EXPECT_EQ(aio->GetModeBits(), before ^ 0x1u);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(controller.GetGUILockLevel(), 0);
  s.app.Undo()->Undo();
  EXPECT_EQ(aio->GetModeBits(), before);

  ThrowingOUnitBase throwing;
  s.Prepare(throwing, s.device->AsMPO()->AsBO());
  bool answered = true;
  try {
    answered = throwing.SetUnitMode(aio, before ^ 0x1u, 0x1u);
  } catch (const std::exception&) {
    answered = false;
  }
  EXPECT_FALSE(answered);
  EXPECT_EQ(throwing.GetGUILockLevel(), 0);
  EXPECT_EQ(aio->GetModeBits(), before);
}

// The logic ID of the device, flags 5, made once per context.
TEST(CtrlOUnitBase, TheLogicIDBelongsToTheDevice) {
  OUnitScope s;
  TQRBEditCtrlOUnitBase controller(nullptr, nullptr);
  s.Prepare(controller, s.device->AsMPO()->AsBO());
  Mpd_ns::ILogicID* id = controller.GetLogicID();
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(controller.GetLogicID(), id);
  EXPECT_EQ(controller.GetInterface(IID_IQRBLogicTreeDest), static_cast<IQRBLogicTreeDest*>(&controller));
}

// A Fader-4 lists its keys first (from 0), then its displays (from 1, list value one less),
// then its encoders (from 1); with displays only no key or encoder is listed.
TEST(CtrlIOUnit, TheItemsOfAUnitInTheirOrderAndNumbering) {
  OUnitScope s;
  TEditControllerMPIOUnit controller(nullptr, nullptr);
  Mpd_ns::IIOUnit* fader = s.device->GetIOUnit(21);
  ASSERT_NE(fader, nullptr);
  s.Prepare(controller, fader->AsMPO()->AsBO());
  EXPECT_EQ(controller.GetControllerTypeID(), 0x112004Du);
  EXPECT_TRUE(controller.GetOptions().Contains(eco_OwnedObjects));
  Bo_ns::TObjectsList list(nullptr, L"Items");
  controller.SetIdentTypes(kIOUnitItemKeys | kIOUnitItemDisplays | kIOUnitItemEncoders);
  const std::uint32_t count = controller.FillIdentObjectsList(&list, fader, false);
  const std::vector<ListedIdent> idents = Idents(list);
  ASSERT_EQ(idents.size(), count);
  ASSERT_EQ(count, 16u + 4u + 4u);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(idents[i].type, kIOUnitItemKeys);
    EXPECT_EQ(idents[i].unit, 21);
    EXPECT_EQ(idents[i].value, idents[i].item);
  }
  // The sample numbers its keys from 1; keys add no base.
  EXPECT_EQ(idents[0].item, 1);
  EXPECT_EQ(idents[15].item, 16);
  EXPECT_EQ((ListedIdent{4, 21, 1, 0}), idents[16]) << "the first display";
  EXPECT_EQ((ListedIdent{4, 21, 4, 3}), idents[19]);
  EXPECT_EQ((ListedIdent{8, 21, 1, 1}), idents[20]) << "the first encoder";
  list.FreeEditObjects();

  controller.SetIdentTypes(kIOUnitItemDisplays);
  EXPECT_EQ(controller.GetElementCount(nullptr, false, false), 4u);
  controller.SelectByIndex(0);
  EXPECT_EQ(controller.GetElementTypeName(), L"IOUnit Display(" + fader->AsMPO()->AsEO()->GetName() + L")");
  controller.SetIdentTypes(kIOUnitItemKeys);
  controller.ClearSelection(true);
  controller.SelectByIndex(0);
  EXPECT_EQ(controller.GetElementTypeName(), L"IOUnit Key(" + fader->AsMPO()->AsEO()->GetName() + L")");
  EXPECT_EQ(controller.GetSelectedItemTypes(), kIOUnitItemKeys);
}

// A package lists the keys of its sub-units in the order of its sub-unit list, under the
// package's own unit number; the second place of the sample Desk-12 reads "KeyOffset" 4, which
// shifts the central module's keys (numbered from 1) to 5 and on. Without offsets only the count.
TEST(CtrlIOUnit, SubUnitKeysFollowInOrderShiftedByTheirPlaceOffset) {
  OUnitScope s;
  Mpd_ns::IIOUnit* desk = QrbTest::InsertSampleUnit(s.device, kSampleDesk12, 40, L"Desk");
  ASSERT_NE(desk, nullptr);
  TEditControllerMPIOUnit controller(nullptr, nullptr);
  s.Prepare(controller, desk->AsMPO()->AsBO());
  controller.SetIdentTypes(kIOUnitItemKeys);
  Bo_ns::TObjectsList list(nullptr, L"Items");
  const std::uint32_t count = controller.FillIdentObjectsList(&list, desk, false);
  const std::vector<ListedIdent> idents = Idents(list);
  ASSERT_EQ(idents.size(), count);
  ASSERT_EQ(count, 16u + 12u) << "the fader module's 16 keys, then the central module's 12";
  for (const ListedIdent& ident : idents) EXPECT_EQ(ident.unit, 40) << ident;
  for (std::uint16_t i = 0; i < 16; ++i) EXPECT_EQ(idents[i].item, i + 1) << "place 1, offset 0";
  for (std::uint16_t i = 0; i < 12; ++i) {
    EXPECT_EQ(idents[16 + i].item, i + 5) << "place 2, offset 4";
    EXPECT_EQ(idents[16 + i].value, i + 5);
  }
  list.FreeEditObjects();
  Bo_ns::TObjectsList raw(nullptr, L"Raw");
  EXPECT_EQ(controller.FillIdentObjectsList(&raw, desk, true), count);
  EXPECT_EQ(raw.Count(), 0u);
  // The list the controller shows is the same.
  EXPECT_EQ(controller.GetElementCount(nullptr, false, false), count);
}

// The item controller follows the unit list as its context master: one selected unit becomes its
// context, none clears it, two leave it as it is.
TEST(CtrlIOUnit, TakesItsUnitFromTheSelectionOfTheUnitList) {
  OUnitScope s;
  MultiSelectOUnitBase units;
  s.Prepare(units, s.device->AsMPO()->AsBO());
  TEditControllerMPIOUnit items(nullptr, nullptr);
  items.Initialize();
  items.SetEditMode(cmEdit);
  items.SetUndoManager(s.app.Undo());
  items.SetIdentTypes(kIOUnitItemKeys);
  items.SetContextMaster(&units);
  const std::int32_t fader = s.IndexOfUnit(units, 21);
  const std::int32_t aio = s.IndexOfUnit(units, 10);
  ASSERT_GE(fader, 0);
  units.ClearSelection(true);
  units.SelectByIndex(static_cast<std::uint32_t>(fader));
  items.UpdateContext(&units);
  EXPECT_EQ(items.GetIOUnit(), s.device->GetIOUnit(21));
  EXPECT_EQ(items.GetElementCount(nullptr, false, false), 16u);
  units.SelectIndices({static_cast<std::uint32_t>(fader), static_cast<std::uint32_t>(aio)}, true,
                      false);
  ASSERT_EQ(units.GetSelectedCount(), 2u);
  items.UpdateContext(&units);
  EXPECT_EQ(items.GetIOUnit(), s.device->GetIOUnit(21)) << "two selected keep the context";
  units.ClearSelection(true);
  items.UpdateContext(&units);
  EXPECT_EQ(items.GetIOUnit(), nullptr);
  EXPECT_EQ(items.GetElementCount(nullptr, false, false), 0u);
  items.SetContextMaster(nullptr);
}

// The factory makes the item controller by its kind code.
TEST(CtrlIOUnit, TheFactoryMakesItByKindCode) {
  OUnitScope s;
  TMPCtrlFactory factory;
  EXPECT_TRUE(IsControllerClassRegistered(kCtrlTypeIOUnit));
  IQRBEditController* made = factory.CreateControllerByKind(nullptr, kCtrlTypeIOUnit, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<TEditControllerMPIOUnit*>(made), nullptr);
  delete dynamic_cast<TQRBEditControllerBase*>(made);
}
