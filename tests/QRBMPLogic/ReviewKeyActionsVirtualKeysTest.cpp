// The virtual keys of a real mixer of the built-in sample database and the actions of the key
// controller on their keys, checked from the outside: the list's caption, limit and texts, the
// refused add when no logic address is left, the colour and label actions and their undo
// captions, the key-function assignment by drop from the catalogue, and a key of a virtual key
// mapped to its carrier.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlVirtualKey.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "support/MainThreadPump.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"
#include "support/ScriptedAllocProvider.h"

using namespace Qrbobjedit;

namespace {

// The virtual-key list whose address check asks a scripted provider.
class RkvScriptedVirtualKeys : public TEditControllerVirtualKey {
 public:
  RkvScriptedVirtualKeys() : TEditControllerVirtualKey(nullptr, nullptr) {}
  Mpd_ns::IAllocProvider* provider = nullptr;

 protected:
  Mpd_ns::IAllocProvider* FindAllocProvider() override {
    return provider ? provider : TEditControllerVirtualKey::FindAllocProvider();
  }
};

struct RkvScope {
  RkvScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    Mpd_ns::TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
    mixer = mixers && mixers->Size() ? dynamic_cast<Mpd_ns::IVirtualMixer*>(mixers->GetByIndex(0))
                                     : nullptr;
    collector = mixer ? dynamic_cast<Mpd_ns::IKeyCarrierCollector*>(mixer->GetKeyCarrier()) : nullptr;
    app.Undo()->ClearHistory();
  }
  Bo_ns::IBlockObject* CollectionBO() {
    return collector ? dynamic_cast<Bo_ns::IBlockObject*>(collector) : nullptr;
  }
  template <class C>
  void Prepare(C& controller, Bo_ns::IBlockObject* context) {
    controller.Initialize();
    controller.SetEditMode(cmEdit);
    controller.SetUndoManager(app.Undo());
    controller.SetContext(context, true, nullptr);
  }
  std::uint32_t Carriers() {
    Bo_ns::IBOBaseVector* v = collector ? collector->GetCarrierVector() : nullptr;
    return v ? v->Size() : 0;
  }
  Mpd_ns::IKeyCarrier* CarrierAt(std::uint32_t i) {
    Bo_ns::IBOBaseVector* v = collector ? collector->GetCarrierVector() : nullptr;
    if (!v || i >= v->Size()) return nullptr;
    return dynamic_cast<Mpd_ns::IKeyCarrier*>(v->GetByIndex(i));
  }
  std::vector<std::wstring> Steps() {
    Bo_ns::TUndoStepList list;
    app.Undo()->FillStepList(&list, 0);
    std::vector<std::wstring> names;
    for (auto& entry : list) names.push_back(entry.second ? entry.second->GetName() : entry.first);
    return names;
  }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  Mpd_ns::IKeyCarrierCollector* collector = nullptr;
};

// A key function of the catalogue that the key takes, and its item-ID provider; the first that
// differs from the key's present one and from the one to skip.
struct RkvFunction {
  std::uint16_t id = 0;
  Bo_ns::IItemIDProvider* provider = nullptr;
};

template <class Accept>
RkvFunction RkvFindFunction(Accept accept) {
  Keyfunctions_ns::LoadKeyFunctions();
  for (std::uint32_t i = 0; i < 4096; ++i) {
    Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(i, true);
    if (!info || info->Name.empty()) break;
    if (info->FunctionID == 0 || info->Nodes.empty() || !accept(info->FunctionID)) continue;
    Keyfunctions_ns::TKFStructInfo* node = Keyfunctions_ns::GetNode(*info->Nodes.begin());
    if (!node || !node->Definition || !node->Definition->AsItemIDProviding()) continue;
    Bo_ns::IItemIDProvider* provider = node->Definition->AsItemIDProviding()->GetItemIDProvider();
    if (provider) return {info->FunctionID, provider};
  }
  return {};
}

RkvFunction RkvAllowedFunction(Mpd_ns::IKey* key, std::uint16_t skip = 0) {
  Keyfunctions_ns::LoadKeyFunctions();
  for (std::uint32_t i = 0; i < 4096; ++i) {
    Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(i, true);
    if (!info || info->Name.empty()) break;
    if (info->FunctionID == 0 || info->FunctionID == skip || info->Nodes.empty()) continue;
    if (key->GetFunctionID() == info->FunctionID || !key->IsFunctionAllowed(info->FunctionID))
      continue;
    Keyfunctions_ns::TKFStructInfo* node = Keyfunctions_ns::GetNode(*info->Nodes.begin());
    if (!node || !node->Definition || !node->Definition->AsItemIDProviding()) continue;
    Bo_ns::IItemIDProvider* provider = node->Definition->AsItemIDProviding()->GetItemIDProvider();
    if (provider) return {info->FunctionID, provider};
  }
  return {};
}

void RkvAddProviderSource(TQRBEditCtrlDragObject& drag, Bo_ns::IItemIDProvider* provider) {
  Bo_ns::TListObject entry;
  entry.SetItemIDProvider(provider, false);
  drag.SrcObjects().Add(entry);
}

Bo_ns::IQRBEditObject* RkvEO(Mpd_ns::IKey* key) {
  return key && key->AsMPO() ? key->AsMPO()->AsEO() : nullptr;
}

}  // namespace

// Without a collection the list says so and offers no Add; on the mixer's collection the caption
// names the device and the mixer, the texts are the list's own, and Add is offered up to one
// below "RESOURCE.MAX_VIRTUAL_KEYS" and no further; each new carrier joins the collection's mixer
// and shows its ID in column 0; the add is one undo step per carrier.
TEST(ReviewVirtualKeyList, CaptionTextsAndAddUpToTheMaximum) {
  RkvScope s;
  ASSERT_NE(s.collector, nullptr) << "mixer 0 has no key-carrier collection";

  TEditControllerVirtualKey none(nullptr, nullptr);
  s.Prepare(none, nullptr);
  EXPECT_EQ(none.GetCaption(), L"Virtual Keys (context object invalid)");
  EXPECT_FALSE(none.IsActionEnabled(1));
  EXPECT_FALSE(none.IsActionEnabled(4));
  EXPECT_EQ(none.GetMaximum(), 0u);

  TEditControllerVirtualKey list(nullptr, nullptr);
  s.Prepare(list, s.CollectionBO());
  ASSERT_EQ(list.GetCollection(), s.collector);
  EXPECT_EQ(list.GetControllerTypeID() & 0xFFFFFFu, kCtrlTypeVirtualKey & 0xFFFFFFu);
  EXPECT_EQ(list.GetElementTypeName(), L"Virtual Key");
  EXPECT_EQ(list.GetActionName(1), L"Add VKey");
  EXPECT_EQ(list.GetActionName(7), L"Delete VKey");
  const std::wstring tail = L", " + s.mixer->GetMixerName() + L" Virtual Keys";
  const std::wstring caption = list.GetCaption();
  EXPECT_TRUE(caption.size() > tail.size() &&
              caption.compare(caption.size() - tail.size(), tail.size(), tail) == 0)
      << Platform::ToUtf8(caption);
  EXPECT_NE(caption.find(L"\""), std::wstring::npos) << Platform::ToUtf8(caption);

  const std::uint32_t maximum = list.GetMaximum();
  ASSERT_GT(maximum, 0u);
  ASSERT_LE(maximum, 1024u);
  const std::uint32_t before = s.Carriers();
  ASSERT_LT(before, maximum);
  for (std::uint32_t n = before; n + 1 < maximum; ++n) {
    ASSERT_TRUE(list.IsActionEnabled(1)) << n;
    ASSERT_TRUE(list.ExecuteAction(1, nullptr)) << n;
    ASSERT_EQ(s.Carriers(), n + 1);
  }
  // One below the maximum: one more is allowed, then none.
  EXPECT_TRUE(list.IsActionEnabled(1));
  EXPECT_TRUE(list.ExecuteAction(1, nullptr));
  EXPECT_EQ(s.Carriers(), maximum);
  EXPECT_FALSE(list.IsActionEnabled(1));
  EXPECT_FALSE(list.IsActionEnabled(4));
  EXPECT_FALSE(list.ExecuteAction(1, nullptr));
  EXPECT_EQ(s.Carriers(), maximum);
  EXPECT_EQ(s.Steps().size(), static_cast<std::size_t>(maximum - before));

  // Every new carrier belongs to the list's mixer and shows its ID.
  for (std::uint32_t i = before; i < s.Carriers(); ++i) {
    Mpd_ns::IKeyCarrier* carrier = s.CarrierAt(i);
    ASSERT_NE(carrier, nullptr) << i;
    auto* child = dynamic_cast<Mpd_ns::IVirtualMixerVirtualChild*>(carrier);
    ASSERT_NE(child, nullptr) << i;
    EXPECT_EQ(child->GetMixerNumber(), s.mixer->GetMixerNumber()) << i;
  }
  Bo_ns::TListObject* first = list.GetListObjectAt(0, nullptr);
  ASSERT_NE(first, nullptr);
  Mpd_ns::IKeyCarrier* firstCarrier = s.CarrierAt(0);
  ASSERT_TRUE(firstCarrier && firstCarrier->AsMPO());
  EXPECT_EQ(list.GetElementText(first->TryGetEditObject(), 0),
            std::to_wstring(firstCarrier->AsMPO()->AsBO()->GetID()));
  EXPECT_EQ(list.GetElementText(first->TryGetEditObject(), 2), L"");
}

// With no logic address left, Add shows message 553779237 with an OK button, asks the provider
// with (1, 1) and adds nothing, leaving no undo step; with an address free it adds one carrier.
TEST(ReviewVirtualKeyList, AddRefusedWithoutALogicAddress) {
  RkvScope s;
  ASSERT_NE(s.collector, nullptr);
  ASSERT_NE(s.device->AsMPO()->GetAllocProvider(), nullptr);
  QrbTest::ScriptedAllocProvider provider(s.device->AsMPO()->GetAllocProvider());
  // The program's message table, with boxes shown (to the recorder) as in the running program.
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  Qrbapp::RegisterAppMessageTable(L"");
  QrbTest::MessageBoxRecorder boxes;
  RkvScriptedVirtualKeys list;
  list.provider = &provider;
  s.Prepare(list, s.CollectionBO());
  const std::uint32_t before = s.Carriers();

  provider.logicFree = false;
  list.OnAdd(nullptr);
  QrbTest::PumpUntil([&] { return !boxes.codes.empty(); }, std::chrono::milliseconds(300));
  EXPECT_EQ(s.Carriers(), before);
  EXPECT_GE(provider.logicAsked, 1);
  EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgVirtualKeyNoLogicAddress})
      << "asked the provider " << provider.logicAsked << " times";
  EXPECT_TRUE(s.Steps().empty());

  const std::size_t shown = boxes.codes.size();
  provider.logicFree = true;
  list.OnAdd(nullptr);
  EXPECT_EQ(s.Carriers(), before + 1);
  EXPECT_EQ(boxes.codes.size(), shown) << "no box while an address is free";
  Qrbinfo_ns::InfoFormatter().SetInteractive(false);
}

// A key of a virtual key offered to the list maps to its carrier; an object that is neither
// maps to none.
TEST(ReviewVirtualKeyList, KeyOfAVirtualKeyMapsToItsCarrier) {
  RkvScope s;
  ASSERT_NE(s.collector, nullptr);
  TEditControllerVirtualKey list(nullptr, nullptr);
  s.Prepare(list, s.CollectionBO());
  ASSERT_TRUE(list.ExecuteAction(1, nullptr));
  ASSERT_TRUE(list.ExecuteAction(1, nullptr));
  Mpd_ns::IKeyCarrier* second = s.CarrierAt(s.Carriers() - 1);
  ASSERT_NE(second, nullptr);
  Mpd_ns::IKey* key = second->GetOrInsertKey(0, true);
  if (!key) key = second->GetKeyByIndex(0);
  ASSERT_NE(key, nullptr);

  Bo_ns::IBlockObject* object = key->AsMPO()->AsBO();
  EXPECT_TRUE(list.ContainsObject(object));
  EXPECT_EQ(object, second->AsMPO()->AsBO());

  Bo_ns::IBlockObject* carrierObject = second->AsMPO()->AsBO();
  EXPECT_TRUE(list.ContainsObject(carrierObject));
  EXPECT_EQ(carrierObject, second->AsMPO()->AsBO());

  Bo_ns::IBlockObject* deviceObject = s.device->AsMPO()->AsBO();
  EXPECT_FALSE(list.ContainsObject(deviceObject));
  EXPECT_EQ(deviceObject, nullptr);
}

// The colour and label actions on a virtual key's key: add, delete, move priority by -1 and +1
// at both ends; each success one step captioned "<caption> KeyFunctions"; the colour logic
// without "NewLogicIDRef" fails and records nothing.
TEST(ReviewKeyEntryActions, ColoursLabelsPrioritiesAndLogicWithoutReference) {
  RkvScope s;
  ASSERT_NE(s.collector, nullptr);
  TEditControllerVirtualKey list(nullptr, nullptr);
  s.Prepare(list, s.CollectionBO());
  ASSERT_TRUE(list.ExecuteAction(1, nullptr));
  Mpd_ns::IKeyCarrier* carrier = s.CarrierAt(s.Carriers() - 1);
  ASSERT_NE(carrier, nullptr);

  TEditControllerKeys keys(nullptr, nullptr);
  s.Prepare(keys, carrier->AsMPO()->AsBO());
  ASSERT_NE(keys.GetKeyCarrier(), nullptr) << "the key controller took no carrier";
  Mpd_ns::IKey* key = carrier->GetOrInsertKey(0, true);
  if (!key) key = carrier->GetKeyByIndex(0);
  ASSERT_NE(key, nullptr);
  s.app.Undo()->ClearHistory();

  struct RkvCase {
    std::uint32_t action;
    int index;        // -1: no "Index"
    int offset;       // 0: no "NewPrioOffset"
    bool expected;
  };
  auto run = [&](const RkvCase& c) {
    TQRBEditCtrlDragObject params(nullptr, &keys);
    params.AddSrcObject(RkvEO(key), false, nullptr);
    if (c.index >= 0) params.SetParam<std::uint8_t>(L"Index", static_cast<std::uint8_t>(c.index));
    if (c.offset != 0) params.SetParam<char>(L"NewPrioOffset", static_cast<char>(c.offset));
    return keys.ExecuteAction(c.action, &params);
  };

  EXPECT_TRUE(keys.IsActionEnabled(101));
  EXPECT_EQ(keys.GetActionName(100), L"Set Key FunctionID");
  EXPECT_EQ(keys.GetActionName(101), L"Add new color");
  EXPECT_EQ(keys.GetActionName(107), L"Change key color logic");
  EXPECT_EQ(keys.GetActionName(109), L"Make selected key as default");

  const std::uint32_t colours0 = key->GetColorCount();
  const std::uint32_t labels0 = key->GetLabelCount();
  ASSERT_TRUE(run({101, -1, 0, true}));
  ASSERT_TRUE(run({101, -1, 0, true}));
  EXPECT_EQ(key->GetColorCount(), colours0 + 2);
  ASSERT_EQ(s.Steps().size(), 2u);
  EXPECT_EQ(s.Steps().back(), L"Add new color KeyFunctions");

  // Two colours at least: mark them by their palette index and move the last one up, then the
  // first one up at the top (no move), the last down at the bottom (no move).
  const std::uint32_t n = key->GetColorCount();
  ASSERT_GE(n, 2u);
  std::uint32_t palette = 5;
  bool flash = false;
  ASSERT_TRUE(key->SwapColor(n - 1, palette, flash));
  const std::uint32_t lastColour = key->GetColorIndex(n - 1);
  const std::uint32_t beforeLast = key->GetColorIndex(n - 2);
  const std::size_t steps = s.Steps().size();
  EXPECT_TRUE(run({105, static_cast<int>(n - 1), -1, true}));
  EXPECT_EQ(key->GetColorIndex(n - 2), lastColour);
  EXPECT_EQ(key->GetColorIndex(n - 1), beforeLast);
  EXPECT_EQ(s.Steps().size(), steps + 1);
  EXPECT_EQ(s.Steps().back(), L"Change color priority KeyFunctions");
  EXPECT_TRUE(run({105, static_cast<int>(n - 2), +1, true}));
  EXPECT_EQ(key->GetColorIndex(n - 1), lastColour);
  EXPECT_FALSE(run({105, 0, -1, false})) << "moved the top colour up";
  EXPECT_FALSE(run({105, static_cast<int>(n - 1), +1, false})) << "moved the bottom colour down";
  EXPECT_EQ(s.Steps().size(), steps + 2);

  ASSERT_TRUE(run({102, static_cast<int>(n - 1), 0, true}));
  EXPECT_EQ(key->GetColorCount(), n - 1);
  EXPECT_EQ(s.Steps().back(), L"Delete selected color KeyFunctions");

  ASSERT_TRUE(run({103, -1, 0, true}));
  ASSERT_TRUE(run({103, -1, 0, true}));
  EXPECT_EQ(key->GetLabelCount(), labels0 + 2);
  EXPECT_EQ(s.Steps().back(), L"Add new conditional label KeyFunctions");
  const std::uint32_t m = key->GetLabelCount();
  EXPECT_TRUE(run({106, static_cast<int>(m - 1), -1, true}));
  EXPECT_EQ(s.Steps().back(), L"Change label priority KeyFunctions");
  EXPECT_FALSE(run({106, static_cast<int>(m - 1), +1, false})) << "moved the bottom label down";
  ASSERT_TRUE(run({104, static_cast<int>(m - 1), 0, true}));
  EXPECT_EQ(key->GetLabelCount(), m - 1);
  EXPECT_EQ(s.Steps().back(), L"Delete selected conditional label KeyFunctions");

  // The colour logic without its reference: nothing, no step.
  const std::size_t stepsBefore = s.Steps().size();
  EXPECT_FALSE(run({107, 0, 0, false}));
  EXPECT_EQ(s.Steps().size(), stepsBefore);
  EXPECT_EQ(s.Steps().back(), L"Delete selected conditional label KeyFunctions");

  // Every step taken back: the key has its first entries again.
  while (!s.Steps().empty()) s.app.Undo()->Undo();
  Mpd_ns::IKey* again = carrier->GetKeyByIndex(0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetColorCount(), colours0);
  EXPECT_EQ(again->GetLabelCount(), labels0);
}

// A key function from the catalogue dropped on the keys of two virtual keys: the drag-over check
// accepts it and sets action 100 without changing a key; the drop sets it on both in one step
// that one undo takes back; two dragged objects and a function of another schema are refused.
TEST(ReviewKeyFunctionDrop, CatalogueFunctionOnVirtualKeys) {
  RkvScope s;
  ASSERT_NE(s.collector, nullptr);
  TEditControllerVirtualKey list(nullptr, nullptr);
  s.Prepare(list, s.CollectionBO());
  ASSERT_TRUE(list.ExecuteAction(1, nullptr));
  ASSERT_TRUE(list.ExecuteAction(1, nullptr));
  Mpd_ns::IKeyCarrier* a = s.CarrierAt(s.Carriers() - 2);
  Mpd_ns::IKeyCarrier* b = s.CarrierAt(s.Carriers() - 1);
  ASSERT_TRUE(a && b);
  Mpd_ns::IKey* ka = a->GetOrInsertKey(0, true);
  if (!ka) ka = a->GetKeyByIndex(0);
  Mpd_ns::IKey* kb = b->GetOrInsertKey(0, true);
  if (!kb) kb = b->GetKeyByIndex(0);
  ASSERT_TRUE(ka && kb);

  TEditControllerKeys keys(nullptr, nullptr);
  s.Prepare(keys, a->AsMPO()->AsBO());
  ASSERT_NE(keys.GetKeyCarrier(), nullptr);
  s.app.Undo()->ClearHistory();

  const RkvFunction fct = RkvAllowedFunction(ka);
  ASSERT_NE(fct.provider, nullptr) << "no catalogue function that a virtual key takes";
  ASSERT_TRUE(kb->IsFunctionAllowed(fct.id));
  ASSERT_NE(fct.provider->GetSchema(), nullptr);
  const std::uint16_t fa = ka->GetFunctionID();
  const std::uint16_t fb = kb->GetFunctionID();

  {
    TQRBEditCtrlDragObject drag(nullptr, &keys);
    RkvAddProviderSource(drag, fct.provider);
    drag.AddHitObject(RkvEO(ka), false, 0, nullptr);
    drag.AddHitObject(RkvEO(kb), false, 1, nullptr);
    drag.ActionID = 0;
    EXPECT_TRUE(keys.CanAcceptDrop(&drag));
    EXPECT_TRUE(drag.Accept);
    EXPECT_EQ(drag.ActionID, 100u);
    EXPECT_EQ(ka->GetFunctionID(), fa);
    EXPECT_EQ(kb->GetFunctionID(), fb);
    EXPECT_TRUE(s.Steps().empty());
  }
  {
    // Two dragged objects: refused, nothing changes.
    TQRBEditCtrlDragObject drag(nullptr, &keys);
    RkvAddProviderSource(drag, fct.provider);
    RkvAddProviderSource(drag, fct.provider);
    drag.AddHitObject(RkvEO(ka), false, 0, nullptr);
    drag.Accept = true;
    EXPECT_FALSE(keys.CanAcceptDrop(&drag));
    EXPECT_FALSE(drag.Accept);
    EXPECT_FALSE(keys.SetKeyFunction(&drag, false));
    EXPECT_EQ(ka->GetFunctionID(), fa);
  }
  {
    // A source that is a key, not an item-ID provider: refused.
    TQRBEditCtrlDragObject drag(nullptr, &keys);
    drag.AddSrcObject(RkvEO(kb), false, nullptr);
    drag.AddHitObject(RkvEO(ka), false, 0, nullptr);
    EXPECT_FALSE(keys.CanAcceptDrop(&drag));
    EXPECT_FALSE(drag.Accept);
  }
  {
    TQRBEditCtrlDragObject drag(nullptr, &keys);
    RkvAddProviderSource(drag, fct.provider);
    drag.AddHitObject(RkvEO(ka), false, 0, nullptr);
    drag.AddHitObject(RkvEO(kb), false, 1, nullptr);
    EXPECT_TRUE(keys.HandleDrop(&drag));
    EXPECT_EQ(ka->GetFunctionID(), fct.id);
    EXPECT_EQ(kb->GetFunctionID(), fct.id);
    const std::vector<std::wstring> steps = s.Steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps.back(), L"Set Key FunctionID KeyFunctions");
  }
  s.app.Undo()->Undo();
  Mpd_ns::IKey* ua = a->GetKeyByIndex(0);
  Mpd_ns::IKey* ub = b->GetKeyByIndex(0);
  ASSERT_TRUE(ua && ub);
  EXPECT_EQ(ua->GetFunctionID(), fa);
  EXPECT_EQ(ub->GetFunctionID(), fb);
}

// Delete (7) is offered only with parameters whose first source entry holds an object.
TEST(ReviewKeyDelete, EnabledOnlyWithASourceKey) {
  RkvScope s;
  ASSERT_NE(s.collector, nullptr);
  TEditControllerVirtualKey list(nullptr, nullptr);
  s.Prepare(list, s.CollectionBO());
  ASSERT_TRUE(list.ExecuteAction(1, nullptr));
  Mpd_ns::IKeyCarrier* carrier = s.CarrierAt(s.Carriers() - 1);
  ASSERT_NE(carrier, nullptr);
  TEditControllerKeys keys(nullptr, nullptr);
  s.Prepare(keys, carrier->AsMPO()->AsBO());
  Mpd_ns::IKey* key = carrier->GetOrInsertKey(0, true);
  if (!key) key = carrier->GetKeyByIndex(0);
  ASSERT_NE(key, nullptr);

  {
    TQRBEditCtrlDragObject empty(nullptr, &keys);
    EXPECT_FALSE(keys.IsActionEnabled(7, &empty));
    EXPECT_FALSE(keys.IsActionEnabled(7, nullptr));
  }
  TQRBEditCtrlDragObject params(nullptr, &keys);
  params.AddSrcObject(RkvEO(key), false, nullptr);
  EXPECT_TRUE(keys.IsActionEnabled(7, &params));
}


namespace {

Mpd_ns::IKey* RkvVirtualKey(RkvScope& s, TEditControllerVirtualKey& list) {
  if (!list.ExecuteAction(1, nullptr)) return nullptr;
  Mpd_ns::IKeyCarrier* carrier = s.CarrierAt(s.Carriers() - 1);
  if (!carrier) return nullptr;
  Mpd_ns::IKey* key = carrier->GetOrInsertKey(0, true);
  return key ? key : carrier->GetKeyByIndex(0);
}

// A fader module of the sample device in the device's own mixer 0, whose default unit holds the
// keys it shares; its key 10 is a key of the module's strips.
constexpr std::uint32_t kRkvFaderKey = 10;

Mpd_ns::IIOUnit* RkvFaderModule(RkvScope& s, std::uint32_t id) {
  auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(s.device->GetIOUnit(id));
  if (!unit || !unit->SetMixer(0) || !unit->GetDefaultUnit(true)) return nullptr;
  return unit;
}

}  // namespace

// Three hits, the middle one a key that does not take the function (two strip keys of a fader
// module and a virtual key, in whichever order the catalogue gives a function for): the
// drag-over check refuses the drop; the drop itself changes the two keys that take it, in one
// step that one undo takes back whole.
TEST(ReviewKeyFunctionDrop, ThreeHitsWithTheMiddleOneRefused) {
  RkvScope s;
  ASSERT_NE(s.collector, nullptr);
  TEditControllerVirtualKey list(nullptr, nullptr);
  s.Prepare(list, s.CollectionBO());
  Mpd_ns::IKey* virtualKey = RkvVirtualKey(s, list);
  Mpd_ns::IKey* other = RkvVirtualKey(s, list);
  ASSERT_TRUE(virtualKey && other);
  Mpd_ns::IIOUnit* fader = RkvFaderModule(s, 21);
  ASSERT_TRUE(fader && fader->AsKeyCarrier()) << "no fader module with a default unit";
  Mpd_ns::IKey* strip9 = fader->AsKeyCarrier()->GetOrInsertKey(kRkvFaderKey - 1, false);
  Mpd_ns::IKey* strip10 = fader->AsKeyCarrier()->GetOrInsertKey(kRkvFaderKey, false);
  ASSERT_TRUE(strip9 && strip10 && strip9 != strip10);

  // The outer two take the function, the middle one does not.
  Mpd_ns::IKey* ka = virtualKey;
  Mpd_ns::IKey* kb = other;
  Mpd_ns::IKey* km = strip10;
  auto fits = [&](std::uint16_t f) {
    return ka->IsFunctionAllowed(f) && kb->IsFunctionAllowed(f) && !km->IsFunctionAllowed(f) &&
           ka->GetFunctionID() != f && kb->GetFunctionID() != f;
  };
  RkvFunction fct = RkvFindFunction(fits);
  if (!fct.provider) {
    ka = strip9;
    kb = strip10;
    km = virtualKey;
    fct = RkvFindFunction(fits);
  }
  ASSERT_NE(fct.provider, nullptr) << "no function that a virtual key and a fader key differ on";

  TEditControllerKeys keys(nullptr, nullptr);
  s.Prepare(keys, virtualKey->GetCarrier()->AsMPO()->AsBO());
  ASSERT_NE(keys.GetKeyCarrier(), nullptr);
  s.app.Undo()->ClearHistory();
  Bo_ns::IBlockObject* oa = ka->AsMPO()->AsBO();
  Bo_ns::IBlockObject* ob = kb->AsMPO()->AsBO();
  const std::uint16_t fa = ka->GetFunctionID(), fb = kb->GetFunctionID(), fm = km->GetFunctionID();

  auto fill = [&](TQRBEditCtrlDragObject& drag) {
    RkvAddProviderSource(drag, fct.provider);
    drag.AddHitObject(RkvEO(ka), false, 0, nullptr);
    drag.AddHitObject(RkvEO(km), false, 1, nullptr);
    drag.AddHitObject(RkvEO(kb), false, 2, nullptr);
  };
  {
    TQRBEditCtrlDragObject drag(nullptr, &keys);
    fill(drag);
    EXPECT_FALSE(keys.CanAcceptDrop(&drag)) << "the middle key does not take the function";
    EXPECT_FALSE(drag.Accept);
  }
  {
    // The refused key last.
    TQRBEditCtrlDragObject drag(nullptr, &keys);
    RkvAddProviderSource(drag, fct.provider);
    drag.AddHitObject(RkvEO(ka), false, 0, nullptr);
    drag.AddHitObject(RkvEO(km), false, 1, nullptr);
    EXPECT_FALSE(keys.SetKeyFunction(&drag, true));
  }
  EXPECT_EQ(ka->GetFunctionID(), fa);
  EXPECT_EQ(kb->GetFunctionID(), fb);
  EXPECT_TRUE(s.Steps().empty());
  {
    TQRBEditCtrlDragObject drag(nullptr, &keys);
    fill(drag);
    EXPECT_TRUE(keys.HandleDrop(&drag)) << "two of the three hits changed";
  }
  EXPECT_EQ(ka->GetFunctionID(), fct.id);
  EXPECT_EQ(kb->GetFunctionID(), fct.id);
  EXPECT_EQ(km->GetFunctionID(), fm);
  const std::vector<std::wstring> steps = s.Steps();
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0], L"Set Key FunctionID KeyFunctions");
  s.app.Undo()->Undo();
  auto* ra = dynamic_cast<Mpd_ns::IMPObject*>(oa);
  auto* rb = dynamic_cast<Mpd_ns::IMPObject*>(ob);
  // The keys may be restored in place or anew: look them up again where they live.
  Mpd_ns::IKey* ua = ka == virtualKey ? s.CarrierAt(s.Carriers() - 2)->GetKeyByIndex(0)
                                      : fader->AsKeyCarrier()->GetKeyByID(kRkvFaderKey - 1);
  Mpd_ns::IKey* ub = kb == other ? s.CarrierAt(s.Carriers() - 1)->GetKeyByIndex(0)
                                 : fader->AsKeyCarrier()->GetKeyByID(kRkvFaderKey);
  ASSERT_TRUE(ua && ub) << static_cast<const void*>(ra) << static_cast<const void*>(rb);
  EXPECT_EQ(ua->GetFunctionID(), fa);
  EXPECT_EQ(ub->GetFunctionID(), fb);
}

// A key function dropped on an empty key position of a fader module (a unit item ident of type
// 2): the check passes, and the drop makes the key there and gives it the function.
TEST(ReviewKeyFunctionDrop, AllowedFunctionOnAnEmptyKeyPosition) {
  RkvScope s;
  Mpd_ns::IIOUnit* target = RkvFaderModule(s, 22);
  ASSERT_TRUE(target && target->AsKeyCarrier());
  Mpd_ns::IKeyCarrier* carrier = target->AsKeyCarrier();
  const std::int32_t number = static_cast<std::int32_t>(kRkvFaderKey);
  // The default unit made the module's key there: the user removes it, so that the position
  // is empty.
  if (Mpd_ns::IKey* made = carrier->GetKeyByID(kRkvFaderKey)) {
    auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(target->GetDefaultUnit(false));
    ASSERT_NE(shared, nullptr);
    shared->GetKeys()->DeleteObject(made->AsMPO()->AsBO());
  }
  ASSERT_EQ(carrier->GetKeyByID(kRkvFaderKey), nullptr) << "the position is not empty";
  const RkvFunction fct =
      RkvFindFunction([&](std::uint16_t f) { return carrier->KeyFunctionAllowed(kRkvFaderKey, f); });
  ASSERT_NE(fct.provider, nullptr) << "no function that the fader key position takes";

  TEditControllerKeys keys(nullptr, nullptr);
  s.Prepare(keys, target->AsMPO()->AsBO());
  s.app.Undo()->ClearHistory();
  const auto deviceNumber = static_cast<std::uint8_t>(s.device->AsMPO()->AsBO()->GetID() & 0xFF);
  const auto unitNumber = static_cast<std::uint16_t>(target->AsMPO()->AsBO()->GetID());
  const bool wasEmpty = carrier->GetKeyByID(static_cast<std::uint32_t>(number)) == nullptr;
  auto fill = [&](TQRBEditCtrlDragObject& drag) {
    RkvAddProviderSource(drag, fct.provider);
    // An owned hit object is the drag object's own copy of the one given.
    Mpd_ns::TBUnitItemIdent ident(unitNumber, static_cast<std::uint16_t>(number), 2, nullptr, deviceNumber);
    drag.AddHitObject(&ident, true, 0, nullptr);
  };
  {
    TQRBEditCtrlDragObject drag(nullptr, &keys);
    fill(drag);
    EXPECT_TRUE(keys.CanAcceptDrop(&drag));
    EXPECT_EQ(drag.ActionID, 100u);
  }
  {
    TQRBEditCtrlDragObject drag(nullptr, &keys);
    fill(drag);
    EXPECT_TRUE(keys.HandleDrop(&drag));
  }
  Mpd_ns::IKey* made = carrier->GetKeyByID(static_cast<std::uint32_t>(number));
  ASSERT_NE(made, nullptr) << "no key at the position; it was empty before: " << wasEmpty;
  EXPECT_EQ(made->GetFunctionID(), fct.id);
  EXPECT_EQ(s.Steps().size(), 1u);
}

// A key of a fader module made independent of the module's default keys (108) and returned to
// the default (109); the steps carry their captions.
TEST(ReviewKeyIndependence, IndependentAndBackToDefaultOnAFaderModule) {
  RkvScope s;
  Mpd_ns::IIOUnit* fader = RkvFaderModule(s, 21);
  ASSERT_TRUE(fader && fader->AsKeyCarrier());
  Mpd_ns::IKeyCarrier* carrier = fader->AsKeyCarrier();
  const auto number = static_cast<std::int32_t>(kRkvFaderKey);
  ASSERT_NE(carrier->GetOrInsertKey(kRkvFaderKey, false), nullptr);
  Mpd_ns::IKey* key = carrier->GetKeyByID(kRkvFaderKey);
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE(carrier->IsIndependentKey(key)) << "a fader module's key starts as the default's";

  TEditControllerKeys keys(nullptr, nullptr);
  s.Prepare(keys, fader->AsMPO()->AsBO());
  ASSERT_EQ(keys.GetKeyCarrier(), carrier);
  s.app.Undo()->ClearHistory();

  auto params = [&](std::uint32_t action) {
    TQRBEditCtrlDragObject* p = keys.CreateActionParams(action, nullptr, false, true);
    Mpd_ns::IKey* now = carrier->GetKeyByID(static_cast<std::uint32_t>(number));
    Bo_ns::TListObject entry(RkvEO(now));
    entry.SetValue(number);
    if (p) p->AddSrcObject(RkvEO(now), false, &entry);
    return p;
  };
  ASSERT_TRUE(keys.IsActionEnabled(108));
  EXPECT_TRUE(keys.ExecuteAction(108, params(108)));
  Mpd_ns::IKey* own = carrier->GetKeyByID(static_cast<std::uint32_t>(number));
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(carrier->IsIndependentKey(own));
  ASSERT_FALSE(s.Steps().empty());
  EXPECT_EQ(s.Steps().back(), L"Make selected key independent KeyFunctions");

  EXPECT_TRUE(keys.ExecuteAction(109, params(109)));
  Mpd_ns::IKey* back = carrier->GetKeyByID(static_cast<std::uint32_t>(number));
  ASSERT_NE(back, nullptr) << "the default key is gone";
  EXPECT_FALSE(carrier->IsIndependentKey(back));
  EXPECT_EQ(s.Steps().back(), L"Make selected key as default KeyFunctions");
}

// Delete (7) with "Makedefault" on an independent key of a fader module returns it to the
// default and keeps a key at the number; without the flag, a virtual key's set-up key goes.
TEST(ReviewKeyDelete, MakedefaultResetsInsteadOfRemoving) {
  RkvScope s;
  Mpd_ns::IIOUnit* fader = RkvFaderModule(s, 21);
  ASSERT_TRUE(fader && fader->AsKeyCarrier());
  Mpd_ns::IKeyCarrier* carrier = fader->AsKeyCarrier();
  const auto number = static_cast<std::int32_t>(kRkvFaderKey);
  const std::uint32_t n = kRkvFaderKey;
  ASSERT_NE(carrier->GetOrInsertKey(n, false), nullptr);
  ASSERT_NE(carrier->InsertIndependentKey(n), nullptr);
  ASSERT_TRUE(carrier->IsIndependentKey(carrier->GetKeyByID(n)));

  TEditControllerKeys keys(nullptr, nullptr);
  s.Prepare(keys, fader->AsMPO()->AsBO());
  s.app.Undo()->ClearHistory();
  auto params = [&](bool makedefault) {
    TQRBEditCtrlDragObject* p = keys.CreateActionParams(7, nullptr, false, true);
    Mpd_ns::IKey* now = carrier->GetKeyByID(n);
    Bo_ns::TListObject entry(RkvEO(now));
    entry.SetValue(number);
    if (p) {
      p->AddSrcObject(RkvEO(now), false, &entry);
      if (makedefault) p->SetParam<bool>(L"Makedefault", true);
    }
    return p;
  };
  EXPECT_TRUE(keys.ExecuteAction(7, params(true)));
  Mpd_ns::IKey* reset = carrier->GetKeyByID(n);
  ASSERT_NE(reset, nullptr) << "Makedefault removed the key";
  EXPECT_FALSE(carrier->IsIndependentKey(reset));

  EXPECT_EQ(s.Steps().size(), 1u);

  // Without the flag, on a virtual key: the key goes.
  TEditControllerVirtualKey list(nullptr, nullptr);
  s.Prepare(list, s.CollectionBO());
  Mpd_ns::IKey* vkey = RkvVirtualKey(s, list);
  ASSERT_NE(vkey, nullptr);
  Mpd_ns::IKeyCarrier* vcarrier = vkey->GetCarrier();
  ASSERT_NE(vcarrier, nullptr);
  TEditControllerKeys vkeys(nullptr, nullptr);
  s.Prepare(vkeys, vcarrier->AsMPO()->AsBO());
  // A key someone set up: it holds a function.
  const RkvFunction fct = RkvAllowedFunction(vkey);
  ASSERT_NE(fct.provider, nullptr);
  ASSERT_TRUE(vkey->SetFunction(fct.id));
  TQRBEditCtrlDragObject* p = vkeys.CreateActionParams(7, nullptr, false, true);
  ASSERT_NE(p, nullptr);
  Bo_ns::TListObject entry(RkvEO(vkey));
  entry.SetValue(static_cast<std::int32_t>(vkey->GetKeyNumber()));
  p->AddSrcObject(RkvEO(vkey), false, &entry);
  const std::uint32_t carriers = s.Carriers();
  const std::size_t stepsBefore = s.Steps().size();
  EXPECT_TRUE(vkeys.ExecuteAction(7, p));
  // The set-up key is gone; the carrier may hold a fresh key without function in its place.
  Mpd_ns::IKeyCarrier* still = s.Carriers() == carriers ? s.CarrierAt(carriers - 1) : nullptr;
  Mpd_ns::IKey* left = still ? still->GetKeyByIndex(0) : nullptr;
  EXPECT_TRUE(left == nullptr || left->GetFunctionID() != fct.id) << "the set-up key stayed";
  ASSERT_EQ(s.Steps().size(), stepsBefore + 1);
  EXPECT_EQ(s.Steps().back(), L"Delete KeyFunctions");
  s.app.Undo()->Undo();
  Mpd_ns::IKeyCarrier* restored = s.CarrierAt(s.Carriers() - 1);
  Mpd_ns::IKey* back = restored ? restored->GetKeyByIndex(0) : nullptr;
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetFunctionID(), fct.id) << "the undo did not bring the key back";
}
