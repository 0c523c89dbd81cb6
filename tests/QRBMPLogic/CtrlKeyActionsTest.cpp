// The key controller's actions on the keys of the sample's Fader-4 in the device's mixer: a key
// function dropped onto key positions (refused by a hardware key's function list, made on an
// empty position, two dragged objects, a key position of the controller's own carrier, three
// positions with the middle one refused), the colours and conditional labels of a key, a key
// made independent of the mixer's default unit and back, and Delete with "Makedefault".
#include <gtest/gtest.h>

#include "QRBData/QrbClassBroker.h"

#include "QRBData/DataObjRef.h"

#include <memory>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/VirtualKeysCarrier.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// A reference to a logic ID, as the key colour list hands it over in "NewLogicIDRef".
class KeyActionsLogicRef final : public Bo_ns::IQRBClass, public Bo_ns::IDataObjRef {
 public:
  explicit KeyActionsLogicRef(Bo_ns::IQRBClass* object) : Bo_ns::IQRBClass(&Bo_ns::EmptyClassID), object_(object) {}
  Bo_ns::IQRBClass* GetDataObject() const override { return object_; }

 private:
  Bo_ns::IQRBClass* object_;
};

Bo_ns::IQRBEditObject* KeyActionsEO(Mpd_ns::IKey* key) {
  return key && key->AsMPO() ? key->AsMPO()->AsEO() : nullptr;
}

// The item-ID provider of a key function, as the key-function window hands it over.
Bo_ns::IItemIDProvider* KeyActionsProvider(std::uint16_t function) {
  Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(function, false);
  if (!info || info->FunctionID != function || info->Nodes.empty()) return nullptr;
  Keyfunctions_ns::TKFStructInfo* node = Keyfunctions_ns::GetNode(*info->Nodes.begin());
  Bo_ns::IItemIDProviding* providing = node && node->Definition ? node->Definition->AsItemIDProviding() : nullptr;
  return providing ? providing->GetItemIDProvider() : nullptr;
}

struct KeyActionsScope {
  KeyActionsScope() {
    // The parameter types of the actions ("Index", "NewPrioOffset", "Makedefault").
    Qrb_ctrls::RegisterControlTypes();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    fader = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(21)) : nullptr;
    if (!fader) return;
    fader->SetMixer(0);
    shared = dynamic_cast<Mpd_ns::TIOUnit*>(fader->GetDefaultUnit(true));
    // The strip positions start without keys.
    if (shared)
      while (shared->GetKeys()->Size() > 0) shared->GetKeys()->DeleteObject(shared->GetKeys()->GetByIndex(0));
    Keyfunctions_ns::LoadKeyFunctions(false);
    keys.Initialize();
    keys.SetEditMode(cmEdit);
    keys.SetUndoManager(app.Undo());
    keys.SetContext(fader->AsBO(), true, nullptr);
    deviceNumber = static_cast<std::uint8_t>(device->GetID());
  }
  ~KeyActionsScope() { keys.SetContext(nullptr, true, nullptr); }

  // The function list a position's hardware key links; empty without one.
  std::wstring LinkOf(std::uint16_t position, Mpd_ns::TIOUnit* unit = nullptr) {
    return HWText(unit ? unit : fader, position, L"KeyFctListLink");
  }
  std::wstring HWText(Mpd_ns::TIOUnit* unit, std::uint16_t position, const wchar_t* name) {
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWKey* key = db ? db->GetKeyInfo(unit->GetPartInfo(), position, unit->GetModeBits()) : nullptr;
    Hwinfo_ns::IHWInfo* info = key ? key->GetInfo() : nullptr;
    Bo_ns::IQRBPropertyManager* values = info ? info->GetPropertyManager() : nullptr;
    return values && values->HasProperty(name, false) ? values->GetPropertyValueText(name, 0, L"") : L"";
  }
  TQRBEditCtrlDragObject* Drop(std::uint16_t function, const std::vector<Bo_ns::IQRBEditObject*>& hits,
                               bool twoSources = false) {
    TQRBEditCtrlDragObject* drag = keys.CreateActionParams(100, nullptr, false, false);
    for (int i = 0; i < (twoSources ? 2 : 1); ++i) {
      drag->SrcObjects().Add(Bo_ns::TListObject());
      drag->SrcObjects().Last().SetItemIDProvider(KeyActionsProvider(function), false);
    }
    for (Bo_ns::IQRBEditObject* hit : hits) drag->AddHitObject(hit, false, 0, nullptr);
    return drag;
  }
  Bo_ns::IQRBEditObject* Position(std::uint16_t index, std::uint8_t deviceNumber, std::uint16_t unit = 21) {
    idents.push_back(std::make_unique<Mpd_ns::TBUnitItemIdent>(unit, index, 2, nullptr, deviceNumber));
    return idents.back().get();
  }
  // The key as the controller lists it: valued with its number on the carrier.
  TQRBEditCtrlDragObject* Params(std::uint32_t action, Mpd_ns::IKey* key, std::uint32_t number = 0) {
    TQRBEditCtrlDragObject* params = keys.CreateActionParams(action, nullptr, false, true);
    if (key) {
      params->AddSrcObject(KeyActionsEO(key));
      params->SrcObjects().Last().SetValue(static_cast<std::int32_t>(number));
    }
    return params;
  }
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : L"";
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TIOUnit* fader = nullptr;
  Mpd_ns::TIOUnit* shared = nullptr;
  std::uint8_t deviceNumber = 0;
  std::vector<std::unique_ptr<Mpd_ns::TBUnitItemIdent>> idents;
  TEditControllerKeys keys{nullptr, nullptr};
};

TEST(CtrlKeyActions, AKeyFunctionDroppedOnKeyPositionsIsCheckedAtDragOverAndSetInOneStep) {
  KeyActionsScope s;
  ASSERT_NE(s.shared, nullptr);
  ASSERT_EQ(s.app.Project()->GetDevice(s.deviceNumber), s.device);
  // A position of the fader whose hardware key links a function list, and two keys of the
  // central unit without a list or lock.
  auto* central = dynamic_cast<Mpd_ns::TIOUnit*>(s.device->GetIOUnit(23));
  ASSERT_NE(central, nullptr);
  central->SetMixer(0);
  std::uint16_t listed = 0;
  for (std::uint16_t p = 1; p <= 16 && !listed; ++p)
    if (!s.LinkOf(p).empty()) listed = p;
  std::vector<std::uint16_t> plain;
  for (std::uint16_t p = 1; p <= 24 && plain.size() < 2; ++p)
    if (!s.HWText(central, p, L"Name").empty() && s.LinkOf(p, central).empty() && central->GetKeyConfigLockState(p) == 0)
      plain.push_back(p);
  ASSERT_NE(listed, 0);
  ASSERT_GE(plain.size(), 2u);
  Bo_ns::TObjectsList list(nullptr, L"List");
  ASSERT_NE(Hwinfo_ns::GetHWInfoDB()->RunConfigControlAction(s.LinkOf(listed), 4, &list,
                                                             dynamic_cast<Bo_ns::IQRBClass*>(s.device->AsBO())),
            0);
  ASSERT_GT(list.Count(), 0u);
  // refused: allowed on the plain positions but not in the list; allowed: in the list.
  std::uint16_t refused = 0, allowed = 0;
  for (std::uint32_t i = 0;; ++i) {
    Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(i, true);
    if (!info || info->Name.empty()) break;
    const std::uint16_t f = info->FunctionID;
    if (f == 0 || !KeyActionsProvider(f)) continue;
    const bool inList = list.ContainsValue(f);
    const bool plainOk = central->KeyFunctionAllowed(plain[0], f) && central->KeyFunctionAllowed(plain[1], f);
    if (!refused && !inList && plainOk) refused = f;
    if (!allowed && inList && plainOk && s.fader->KeyFunctionAllowed(listed, f)) allowed = f;
  }
  ASSERT_NE(refused, 0);
  ASSERT_NE(allowed, 0);
  const std::size_t steps = s.app.Undo()->GetStepCount();

  struct Row {
    const char* what;
    std::uint16_t function;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> positions;
    bool twoSources;
    bool accepted;
  };
  const Row rows[] = {
      {"refused by the key's function list", refused, {{21, listed}}, false, false},
      {"allowed onto an empty position", allowed, {{21, listed}}, false, true},
      {"two dragged objects", allowed, {{21, listed}}, true, false},
      {"the two plain positions", refused, {{23, plain[0]}, {23, plain[1]}}, false, true},
      {"three positions, the middle one refused", refused, {{23, plain[0]}, {21, listed}, {23, plain[1]}}, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Bo_ns::IQRBEditObject*> hits;
    for (auto [unit, p] : row.positions) hits.push_back(s.Position(p, s.deviceNumber, unit));
    TQRBEditCtrlDragObject* drag = s.Drop(row.function, hits, row.twoSources);
    drag->ActionID = 0;
    EXPECT_EQ(s.keys.CanAcceptDrop(drag), row.accepted);
    EXPECT_EQ(drag->Accept, row.accepted);
    EXPECT_EQ(drag->ActionID, row.accepted ? 100u : 0u);
    EXPECT_EQ(s.fader->GetKeyByID(listed), nullptr) << "the check makes no key";
    drag->Reset();
  }
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps) << "checks record nothing";

  // Dropped: the key is made and takes the function, in one step named after the action.
  TQRBEditCtrlDragObject* drag = s.Drop(allowed, {s.Position(listed, s.deviceNumber)});
  EXPECT_TRUE(s.keys.HandleDrop(drag));
  drag->Reset();
  Mpd_ns::IKey* made = s.fader->GetKeyByID(listed);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetFunctionID(), allowed);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Set Key FunctionID KeyFunctions");

  // Three positions with the middle one refused: outside check mode the other two change, in
  // one step that one undo takes back whole.
  drag = s.Drop(refused, {s.Position(plain[0], s.deviceNumber, 23), s.Position(listed, s.deviceNumber),
                          s.Position(plain[1], s.deviceNumber, 23)});
  EXPECT_TRUE(s.keys.ExecuteAction(100, drag));
  drag->Reset();
  ASSERT_NE(central->GetKeyByID(plain[0]), nullptr);
  ASSERT_NE(central->GetKeyByID(plain[1]), nullptr);
  EXPECT_EQ(central->GetKeyByID(plain[0])->GetFunctionID(), refused);
  EXPECT_EQ(central->GetKeyByID(plain[1])->GetFunctionID(), refused);
  EXPECT_EQ(s.fader->GetKeyByID(listed)->GetFunctionID(), allowed) << "the refused position keeps its function";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 2);
  s.app.Undo()->Undo();
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  for (std::uint16_t p : plain) {
    Mpd_ns::IKey* key = central->GetKeyByID(p);
    EXPECT_TRUE(!key || key->GetFunctionID() != refused) << p;
  }
  ASSERT_NE(s.fader->GetKeyByID(listed), nullptr);
  EXPECT_EQ(s.fader->GetKeyByID(listed)->GetFunctionID(), allowed);
}

// A key position of device 0 (a key element as the TFT designer sends it) is a position of the
// controller's own carrier: here a virtual key of the device.
TEST(CtrlKeyActions, APositionOfDeviceZeroIsOnTheControllersOwnCarrier) {
  KeyActionsScope s;
  ASSERT_NE(s.device, nullptr);
  Mpd_ns::IKeyCarrier* collector = s.device->GetVirtualMixer(0) ? s.device->GetVirtualMixer(0)->GetKeyCarrier() : nullptr;
  auto* collection = dynamic_cast<Mpd_ns::IKeyCarrierCollector*>(collector);
  ASSERT_NE(collection, nullptr);
  Mpd_ns::IKeyCarrier* carrier = collection->InsertVKeyCarrier();
  ASSERT_NE(carrier, nullptr);
  s.keys.SetContext(carrier->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(s.keys.GetKeyCarrier(), carrier);
  std::uint16_t function = 0;
  for (std::uint32_t i = 0;; ++i) {
    Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(i, true);
    if (!info || info->Name.empty()) break;
    if (info->FunctionID && KeyActionsProvider(info->FunctionID) && carrier->GetOrInsertKey(1, false) &&
        carrier->KeyFunctionAllowed(1, info->FunctionID)) {
      function = info->FunctionID;
      break;
    }
  }
  ASSERT_NE(function, 0);
  TQRBEditCtrlDragObject* drag = s.Drop(function, {s.Position(1, 0)});
  EXPECT_TRUE(s.keys.CanAcceptDrop(drag));
  EXPECT_TRUE(s.keys.HandleDrop(drag));
  drag->Reset();
  ASSERT_NE(carrier->GetKeyByID(1), nullptr);
  EXPECT_EQ(carrier->GetKeyByID(1)->GetFunctionID(), function);
  // Without a carrier of its own the same position is refused.
  s.keys.SetContext(nullptr, true, nullptr);
  drag = s.Drop(function, {s.Position(1, 0)});
  EXPECT_FALSE(s.keys.CanAcceptDrop(drag));
  drag->Reset();
}

// Colours and conditional labels of one key: added, deleted, moved by -1 and +1 at both ends
// (refused at the ends, recording nothing), and a colour logic without its reference refused.
TEST(CtrlKeyActions, ColoursAndLabelsAreAddedMovedAndDeletedInStepsAndRefusalsRecordNothing) {
  KeyActionsScope s;
  ASSERT_NE(s.fader, nullptr);
  Mpd_ns::IKey* key = s.fader->GetOrInsertKey(3, false);
  ASSERT_NE(key, nullptr);
  for (std::uint32_t id : {101u, 102u, 103u, 104u, 105u, 106u, 107u, 108u, 109u})
    EXPECT_TRUE(s.keys.IsActionEnabled(id)) << id;
  std::size_t steps = s.app.Undo()->GetStepCount();
  const std::size_t first = steps;
  const std::uint32_t colors = key->GetColorCount();
  const std::uint32_t labels = key->GetLabelCount();

  ASSERT_TRUE(s.keys.ExecuteAction(101, s.Params(101, key)));
  ASSERT_TRUE(s.keys.ExecuteAction(101, s.Params(101, key)));
  EXPECT_EQ(key->GetColorCount(), colors + 2);
  EXPECT_EQ(s.LastStep(), L"Add new color KeyFunctions");
  ASSERT_TRUE(s.keys.ExecuteAction(103, s.Params(103, key)));
  ASSERT_TRUE(s.keys.ExecuteAction(103, s.Params(103, key)));
  EXPECT_EQ(key->GetLabelCount(), labels + 2);
  steps += 4;
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);

  const std::uint32_t last = key->GetColorCount() - 1;
  struct Row {
    std::uint32_t action;
    std::uint32_t index;
    std::int8_t offset;
    bool done;
  };
  const std::uint32_t lastLabel = key->GetLabelCount() - 1;
  const Row rows[] = {
      {105, 0, -1, false}, {105, last, 1, false}, {105, 0, 1, true}, {105, last, -1, true},
      {106, 0, -1, false}, {106, lastLabel, 1, false}, {106, 0, 1, true}, {106, lastLabel, -1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.action << " index " << row.index << " offset " << int(row.offset));
    const std::uint32_t before = row.action == 105 ? key->GetColorIndex(row.index) : 0;
    const std::uint32_t other = row.action == 105 && row.done ? key->GetColorIndex(row.index + row.offset) : 0;
    TQRBEditCtrlDragObject* params = s.Params(row.action, key);
    params->SetParam(L"Index", static_cast<std::uint8_t>(row.index));
    params->SetParam(L"NewPrioOffset", static_cast<char>(row.offset));
    EXPECT_EQ(s.keys.ExecuteAction(row.action, params), row.done);
    if (row.done) ++steps;
    EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
    if (row.action == 105 && row.done) {
      EXPECT_EQ(key->GetColorIndex(row.index + row.offset), before);
      EXPECT_EQ(key->GetColorIndex(row.index), other);
    }
  }

  // Colour logic without "NewLogicIDRef" changes nothing and records nothing.
  TQRBEditCtrlDragObject* params = s.Params(107, key);
  params->SetParam(L"Index", static_cast<std::int32_t>(0));
  EXPECT_FALSE(s.keys.ExecuteAction(107, params));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
  // With a reference to a logic ID, as the key colour list sends it: the colour's logic source
  // is set in one step.
  Mpd_ns::TLogicID source(0x01000005u, 0u);
  KeyActionsLogicRef reference(source.AsClass());
  params = s.Params(107, key);
  params->SetParam(L"Index", static_cast<std::int32_t>(0));
  params->SetParam(L"NewLogicIDRef", static_cast<Bo_ns::IQRBClass*>(&reference));
  const bool logicSet = s.keys.ExecuteAction(107, params);
  EXPECT_TRUE(logicSet) << "the reference reaches the controller";
  params->Reset();
  if (logicSet) {
    ++steps;
    Mpd_ns::TLogicID set(0u, 0u);
    EXPECT_TRUE(key->GetLogicSourceID(0, &set));
    EXPECT_EQ(set.GetValue(), source.GetValue());
  }
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);

  // Deleted again: a colour and a label by index.
  params = s.Params(102, key);
  params->SetParam(L"Index", static_cast<std::uint8_t>(0));
  EXPECT_TRUE(s.keys.ExecuteAction(102, params));
  params = s.Params(104, key);
  params->SetParam(L"Index", static_cast<std::uint8_t>(0));
  EXPECT_TRUE(s.keys.ExecuteAction(104, params));
  EXPECT_EQ(key->GetColorCount(), colors + 1);
  EXPECT_EQ(key->GetLabelCount(), labels + 1);
  EXPECT_EQ(s.LastStep(), L"Delete selected conditional label KeyFunctions");
  steps += 2;
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
  // Out of range: refused.
  params = s.Params(102, key);
  params->SetParam(L"Index", static_cast<std::uint8_t>(200));
  EXPECT_FALSE(s.keys.ExecuteAction(102, params));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
  // Undone one by one: back to the key as it was.
  while (s.app.Undo()->GetStepCount() > first) s.app.Undo()->Undo();
  key = s.fader->GetKeyByID(3);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetColorCount(), colors);
  EXPECT_EQ(key->GetLabelCount(), labels);
}

// A key of a module that its mixer's default unit holds is made the module's own and back to
// the default; Delete with "Makedefault" resets an own key where plain Delete removes it.
TEST(CtrlKeyActions, AModuleKeyBecomesIndependentAndReturnsToTheDefault) {
  KeyActionsScope s;
  ASSERT_NE(s.shared, nullptr);
  // Position 10 of the module is a strip key of the default unit.
  constexpr std::uint32_t kPos = 10;
  Mpd_ns::IKey* sharedKey = s.fader->GetOrInsertKey(kPos, false);
  ASSERT_NE(sharedKey, nullptr);
  ASSERT_FALSE(s.fader->IsIndependentKey(sharedKey));
  const std::size_t steps = s.app.Undo()->GetStepCount();

  EXPECT_TRUE(s.keys.ExecuteAction(108, s.Params(108, sharedKey, kPos)));
  Mpd_ns::IKey* own = s.fader->GetKeyByID(kPos);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, sharedKey);
  EXPECT_TRUE(s.fader->IsIndependentKey(own));
  EXPECT_EQ(s.LastStep(), L"Make selected key independent KeyFunctions");
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);

  EXPECT_TRUE(s.keys.ExecuteAction(109, s.Params(109, own, kPos)));
  Mpd_ns::IKey* back = s.fader->GetKeyByID(kPos);
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(s.fader->IsIndependentKey(back));
  EXPECT_EQ(back, sharedKey) << "the default unit's key again";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 2);
  // A key that is the default already: Delete runs with no keys, nothing changes.
  EXPECT_FALSE(s.keys.ExecuteAction(109, s.Params(109, back, kPos)));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 2);

  // Delete with "Makedefault": the own key goes back to the default, the shared one stays.
  EXPECT_TRUE(s.keys.ExecuteAction(108, s.Params(108, back, kPos)));
  own = s.fader->GetKeyByID(kPos);
  ASSERT_TRUE(own && s.fader->IsIndependentKey(own));
  TQRBEditCtrlDragObject* params = s.Params(7, own, kPos);
  params->SetParam(L"Makedefault", true);
  EXPECT_TRUE(s.keys.ExecuteAction(7, params));
  EXPECT_EQ(s.fader->GetKeyByID(kPos), sharedKey);

  // Undone: independent again, then the default, then as it began.
  s.app.Undo()->Undo();
  ASSERT_NE(s.fader->GetKeyByID(kPos), nullptr);
  EXPECT_TRUE(s.fader->IsIndependentKey(s.fader->GetKeyByID(kPos)));
  while (s.app.Undo()->GetStepCount() > steps) s.app.Undo()->Undo();
  ASSERT_NE(s.fader->GetKeyByID(kPos), nullptr);
  EXPECT_FALSE(s.fader->IsIndependentKey(s.fader->GetKeyByID(kPos)));

  // On a carrier that is no unit, "as default" runs Delete with no keys and fails.
  Mpd_ns::IKeyCarrier* collector = s.device->GetVirtualMixer(0)->GetKeyCarrier();
  auto* collection = dynamic_cast<Mpd_ns::IKeyCarrierCollector*>(collector);
  Mpd_ns::IKeyCarrier* carrier = collection ? collection->InsertVKeyCarrier() : nullptr;
  ASSERT_NE(carrier, nullptr);
  s.keys.SetContext(carrier->AsMPO()->AsBO(), true, nullptr);
  Mpd_ns::IKey* virtualKey = carrier->GetOrInsertKey(1, false);
  ASSERT_NE(virtualKey, nullptr);
  EXPECT_FALSE(s.keys.ExecuteAction(109, s.Params(109, virtualKey)));
  EXPECT_EQ(carrier->GetKeyByID(1), virtualKey);
  EXPECT_FALSE(s.keys.ExecuteAction(108, s.Params(108, virtualKey)));
}

TEST(CtrlKeyActions, CaptionsAndTheAssignRecord) {
  KeyActionsScope s;
  const wchar_t* names[] = {L"Set Key FunctionID", L"Add new color", L"Delete selected color",
                            L"Add new conditional label", L"Delete selected conditional label",
                            L"Change color priority", L"Change label priority", L"Change key color logic",
                            L"Make selected key independent", L"Make selected key as default"};
  for (std::uint32_t id = 100; id <= 109; ++id) EXPECT_EQ(s.keys.GetActionName(id), names[id - 100]) << id;
  ASSERT_NE(s.keys.GetActionList(), nullptr);
  EXPECT_TRUE(s.keys.HasAction(100));
  // Without a carrier none of the key actions is enabled.
  s.keys.SetContext(nullptr, true, nullptr);
  for (std::uint32_t id = 100; id <= 109; ++id) EXPECT_FALSE(s.keys.IsActionEnabled(id)) << id;
}

}  // namespace
