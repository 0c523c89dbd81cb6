// The virtual keys of the first mixer of a sample network device through its key-carrier
// collection: caption, rows and the device's limit (Add and Paste at the maximum and one below),
// the logic-address refusal, an added key in the mixer and its undo, a key of a virtual key
// standing for its carrier, the paste of TFT controls, and a key controller's function edit
// refreshing the carrier's row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlVirtualKey.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/AppMessageTable.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/ScriptedAllocProvider.h"

using namespace Qrbobjedit;

namespace {

class ScriptedVirtualKey : public TEditControllerVirtualKey {
 public:
  ScriptedVirtualKey() : TEditControllerVirtualKey(nullptr, nullptr) {}
  Mpd_ns::IAllocProvider* FindAllocProvider() override {
    Mpd_ns::IAllocProvider* real = TEditControllerVirtualKey::FindAllocProvider();
    if (!real) return nullptr;
    if (!scripted) scripted = std::make_unique<QrbTest::ScriptedAllocProvider>(real);
    return scripted.get();
  }
  void RefreshRows(const TECIndexSet& rows) override {
    updates.push_back(rows);
    TEditControllerVirtualKey::RefreshRows(rows);
  }
  std::vector<TECIndexSet> updates;
  std::unique_ptr<QrbTest::ScriptedAllocProvider> scripted;
};

struct VirtualKeyScope {
  VirtualKeyScope() {
    Qrb_ctrls::RegisterControlTypes();
    device = app.AddNetDevice();
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
    mixer = device ? device->GetVirtualMixer(0) : nullptr;
    collection = mixer ? dynamic_cast<Mpd_ns::IKeyCarrierCollector*>(mixer->GetKeyCarrier()) : nullptr;
    controller.Initialize();
    controller.SetEditClipboard(&clipboard);
    controller.SetEditMode(cmEdit);
    controller.SetUndoManager(app.Undo());
    controller.SetContext(Collection(), true, nullptr);
  }
  ~VirtualKeyScope() { controller.SetContext(nullptr, true, nullptr); }
  Bo_ns::IBlockObject* Collection() {
    return collection ? dynamic_cast<Bo_ns::IBlockObject*>(collection) : nullptr;
  }
  std::uint32_t Count() { return collection ? collection->GetCarrierVector()->Size() : 0; }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  Mpd_ns::IKeyCarrierCollector* collection = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  ScriptedVirtualKey controller;
};

TEST(CtrlVirtualKey, AddsInTheMixerUpToTheLimitAndRefusesWithoutALogicAddress) {
  VirtualKeyScope s;
  ASSERT_NE(s.collection, nullptr);
  EXPECT_EQ(s.controller.GetCollection(), s.collection);
  EXPECT_EQ(s.controller.GetControllerTypeID(), kCtrlTypeVirtualKey);
  EXPECT_EQ(s.controller.GetElementTypeName(), L"Virtual Key");
  EXPECT_EQ(s.controller.GetActionName(1), L"Add VKey");
  EXPECT_EQ(s.controller.GetActionName(7), L"Delete VKey");
  const std::wstring caption = s.controller.GetCaption();
  EXPECT_NE(caption.find(s.device->GetDeviceTypeText() + L" \""), std::wstring::npos);
  EXPECT_NE(caption.find(L"\", " + s.mixer->GetMixerName() + L" Virtual Keys"), std::wstring::npos);
  const std::uint32_t maximum = s.controller.GetMaximum();
  ASSERT_GT(maximum, 2u);
  EXPECT_EQ(s.Count(), 0u);

  // Added: in the collection's mixer, one step, shown with its ID and name.
  std::size_t steps = s.Steps();
  s.controller.OnAdd(nullptr);
  ASSERT_EQ(s.Count(), 1u);
  EXPECT_EQ(s.Steps(), steps + 1);
  ASSERT_EQ(s.controller.GetElementCount(nullptr, false, false), 1u);
  Bo_ns::IQRBEditObject* row = s.controller.GetElementAt(nullptr, 0);
  auto* carrier = dynamic_cast<Mpd_ns::IKeyCarrier*>(row);
  ASSERT_NE(carrier, nullptr);
  auto* child = dynamic_cast<Mpd_ns::IVirtualMixerVirtualChild*>(carrier);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetMixerNumber(), static_cast<std::uint8_t>(s.mixer->AsBO()->GetID()));
  EXPECT_EQ(s.controller.GetElementText(row, 0), std::to_wstring(dynamic_cast<Bo_ns::IBlockObject*>(row)->GetID()));
  EXPECT_EQ(s.controller.GetElementText(row, 1), row->GetName());
  EXPECT_EQ(s.controller.GetElementText(row, 2), L"");

  // Without a free logic address: the message box and nothing added.
  s.controller.scripted->logicFree = false;
  {
    QrbTest::MessageBoxRecorder boxes;
    s.controller.OnAdd(nullptr);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgVirtualKeyNoLogicAddress});
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], L"This object cannot be inserted. There are no more logic addresses available.");
  }
  EXPECT_EQ(s.Count(), 1u);
  s.controller.scripted->logicFree = true;

  // One below the maximum Add and a one-key Paste are enabled, a two-key Paste is not; at the
  // maximum neither.
  while (s.Count() < maximum - 1) ASSERT_NE(s.collection->InsertVKeyCarrier(), nullptr);
  s.controller.UpdateObjectsList();
  EXPECT_TRUE(s.controller.IsActionEnabled(1));
  s.clipboard.AddObject(&s.controller, 3, row);
  EXPECT_TRUE(s.controller.IsActionEnabled(4)) << "one into one free place";
  s.clipboard.AddObject(&s.controller, 3, s.controller.GetElementAt(nullptr, 1));
  EXPECT_FALSE(s.controller.IsActionEnabled(4)) << "two into one free place";
  s.clipboard.Clear();
  s.clipboard.AddObject(&s.controller, 3, row);
  steps = s.Steps();
  ASSERT_TRUE(s.controller.ExecuteAction(1, nullptr));
  EXPECT_EQ(s.Count(), maximum);
  EXPECT_FALSE(s.controller.IsActionEnabled(1));
  EXPECT_FALSE(s.controller.IsActionEnabled(4));
  EXPECT_FALSE(s.controller.ExecuteAction(1, nullptr));
  // The step of the last Add takes it back.
  s.app.Undo()->Undo();
  EXPECT_EQ(s.Steps(), steps);
  EXPECT_EQ(s.Count(), maximum - 1);

  // Removed: the selected key goes in one step that an undo takes back.
  s.controller.UpdateObjectsList();
  s.clipboard.Clear();
  s.controller.SelectByIndex(0);
  steps = s.Steps();
  ASSERT_TRUE(s.controller.ExecuteAction(7, nullptr));
  EXPECT_EQ(s.Count(), maximum - 2);
  s.app.Undo()->Undo();
  EXPECT_EQ(s.Count(), maximum - 1);
  EXPECT_EQ(s.Steps(), steps);

  // No collection: nothing listed, the caption says so, Add and Paste are off.
  s.controller.SetContext(nullptr, true, nullptr);
  EXPECT_EQ(s.controller.GetCaption(), L"Virtual Keys (context object invalid)");
  EXPECT_FALSE(s.controller.IsActionEnabled(1));
  EXPECT_FALSE(s.controller.IsActionEnabled(4));
  EXPECT_EQ(s.controller.GetElementCount(nullptr, false, false), 0u);
}

TEST(CtrlVirtualKey, AKeyStandsForItsCarrierAndAPasteOfTFTControlsNeedsKeyElements) {
  VirtualKeyScope s;
  ASSERT_NE(s.collection, nullptr);
  Mpd_ns::IKeyCarrier* carrier = s.collection->InsertVKeyCarrier();
  ASSERT_NE(carrier, nullptr);
  Mpd_ns::IKey* key = carrier->GetOrInsertKey(1, false);
  ASSERT_NE(key, nullptr);
  s.controller.UpdateObjectsList();
  Bo_ns::IBlockObject* object = key->AsMPO()->AsBO();
  EXPECT_TRUE(s.controller.ContainsObject(object));
  EXPECT_EQ(object, carrier->AsMPO()->AsBO());
  object = s.device->AsMPO()->AsBO();
  EXPECT_FALSE(s.controller.ContainsObject(object));
  EXPECT_EQ(object, nullptr);
  // The frame opened on a key of a virtual key lists the mixer's collection.
  EXPECT_EQ(VirtualKeysContextOf(key->AsMPO()->AsBO()), s.Collection());
  EXPECT_EQ(VirtualKeysContextOf(carrier->AsMPO()->AsBO()), s.Collection());
  EXPECT_EQ(VirtualKeysContextOf(s.device->AsMPO()->AsBO()), nullptr);

  // TFT controls paste only when every one is a key element.
  Mpd_ns::TTFTControl keyElement(nullptr), otherElement(nullptr);
  keyElement.SetElemType(2);
  otherElement.SetElemType(1);
  ASSERT_EQ(keyElement.GetElemType(), 2u);
  ASSERT_NE(otherElement.GetElemType(), 2u);
  s.clipboard.AddObject(&s.controller, 3, &keyElement);
  ASSERT_EQ(s.clipboard.GetClassID(), Mpd_ns::CLSID_TTFTControl);
  EXPECT_TRUE(s.controller.CanPasteAt(s.Collection()));
  s.clipboard.AddObject(&s.controller, 3, &otherElement);
  EXPECT_FALSE(s.controller.CanPasteAt(s.Collection())) << "one element is no key";
  s.clipboard.Clear();
  EXPECT_FALSE(s.controller.CanPasteAt(s.Collection())) << "an empty clipboard";
  s.clipboard.AddObject(&s.controller, 3, s.device->AsMPO()->AsEO());
  EXPECT_FALSE(s.controller.CanPasteAt(s.Collection())) << "a device";
  s.clipboard.Clear();
}

// The key controller behind the virtual-key list: a function set on the selected virtual key's
// key refreshes that row; another controller's report is not followed.
TEST(CtrlVirtualKey, AFunctionSetByTheKeyControllerRefreshesTheVirtualKeysRow) {
  VirtualKeyScope s;
  ASSERT_NE(s.collection, nullptr);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(s.controller.ExecuteAction(1, nullptr));
  TEditControllerKeys keys(nullptr, nullptr);
  keys.Initialize();
  keys.SetEditMode(cmEdit);
  keys.SetUndoManager(s.app.Undo());
  keys.SetContextMaster(&s.controller);
  s.controller.UpdateMasterLink(&keys, true, 256, TECActionIDs{58, 100});
  s.controller.ClearSelection(true);
  s.controller.SelectByIndex(1);
  keys.UpdateContext(&s.controller);
  ASSERT_EQ(keys.GetElementCount(nullptr, false, false), 1u);
  auto* carrier = dynamic_cast<Mpd_ns::IKeyCarrier*>(s.controller.GetElementAt(nullptr, 1));
  ASSERT_NE(carrier, nullptr);
  // The collection is the key controller's carrier; the selected virtual key's key is listed.
  EXPECT_EQ(keys.GetKeyCarrier(), s.collection->AsKeyCarrier());
  Mpd_ns::IKey* key = carrier->GetKeyByID(1);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(dynamic_cast<Mpd_ns::IKey*>(keys.GetElementAt(nullptr, 0)), key);
  // A function the key takes, from the catalogue.
  Keyfunctions_ns::LoadKeyFunctions(false);
  Bo_ns::IItemIDProvider* provider = nullptr;
  for (std::uint32_t i = 0; !provider; ++i) {
    Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(i, true);
    if (!info || info->Name.empty()) break;
    if (!info->FunctionID || info->Nodes.empty() || !key->IsFunctionAllowed(info->FunctionID)) continue;
    Keyfunctions_ns::TKFStructInfo* node = Keyfunctions_ns::GetNode(*info->Nodes.begin());
    Bo_ns::IItemIDProviding* providing = node && node->Definition ? node->Definition->AsItemIDProviding() : nullptr;
    provider = providing ? providing->GetItemIDProvider() : nullptr;
  }
  ASSERT_NE(provider, nullptr);
  std::vector<TECIndexSet>& updates = s.controller.updates;
  updates.clear();
  TQRBEditCtrlDragObject* drag = keys.CreateActionParams(100, nullptr, false, true);
  drag->SrcObjects().Add(Bo_ns::TListObject());
  drag->SrcObjects().Last().SetItemIDProvider(provider, false);
  drag->AddHitObject(key->AsMPO()->AsEO(), false, 1, nullptr);
  ASSERT_TRUE(keys.ExecuteAction(100, drag));
  EXPECT_EQ(key->GetFunctionID(), static_cast<std::uint16_t>(provider->GetID()));
  ASSERT_FALSE(updates.empty());
  EXPECT_EQ(updates.back(), (TECIndexSet{1}));
  // Undone, the virtual keys are the undo's own; the same row chosen again lists the key that
  // holds the number now.
  s.app.Undo()->Undo();
  s.controller.ClearSelection(true);
  s.controller.SelectByIndex(1);
  keys.UpdateContext(&s.controller);
  auto* now = dynamic_cast<Mpd_ns::IKeyCarrier*>(s.controller.GetElementAt(nullptr, 1));
  ASSERT_NE(now, nullptr);
  key = now->GetKeyByID(1);
  ASSERT_NE(key, nullptr);
  EXPECT_NE(key->GetFunctionID(), static_cast<std::uint16_t>(provider->GetID()));
  ASSERT_EQ(keys.GetElementCount(nullptr, false, false), 1u);
  EXPECT_EQ(dynamic_cast<Mpd_ns::IKey*>(keys.GetElementAt(nullptr, 0)), key);

  // A report of another controller refreshes nothing.
  updates.clear();
  TEditControllerMPBOBase other(nullptr, nullptr);
  TQRBEditCtrlDragObject* again = keys.CreateActionParams(100, nullptr, false, false);
  again->AddHitObject(key->AsMPO()->AsEO(), false, 1, nullptr);
  s.controller.DoOnNotifyActionState(&other, &other, 100, eatActionDone, again);
  EXPECT_TRUE(updates.empty());
  again->Reset();
  keys.SetContextMaster(nullptr);
  s.controller.UpdateMasterLink(&keys, false, 0xFFFFFFFF, TECActionIDs{});
}

TEST(CtrlVirtualKey, TheFactoryMakesIt) {
  TMPCtrlFactory factory;
  IQRBEditController* made = factory.CreateControllerByKind(nullptr, kCtrlTypeVirtualKey, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetControllerTypeID(), kCtrlTypeVirtualKey);
  delete dynamic_cast<TQRBEditControllerBase*>(made);
}

}  // namespace
