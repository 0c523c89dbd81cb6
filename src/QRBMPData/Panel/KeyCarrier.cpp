/*
 * Implements the base carrier: a key vector plus one provider ID for the keys, both set up in the
 * constructor and released in the destructor. Logic kind, panel type and key text are worked out
 * by casting the object itself to the view, virtual-keys and collector interfaces, so a derived
 * carrier changes its answers by what it implements. Key text for virtual keys passes through the
 * mixer prefix, which looks up the carrier's mixer number on the device.
 */
#include "QRBMPData/Panel/KeyCarrier.h"

#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/Property.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

const TQRBClassID CLSID_TKeyCarrier =
    MakeClassID(0x78325C0D, 0xFC14, 0x4D13, {0xBD, 0xC2, 0x21, 0x91, 0x38, 0x38, 0xC2, 0x03});

namespace {

std::int32_t DeviceFaderLayers(IMPObject* object) {
  IBaseDevice* device = object ? object->GetDevice() : nullptr;
  return device ? device->AsMPO()->GetConst(L"RESOURCE.MAX_DEVICE_FADER_LAYERS") : 0;
}

}  // namespace

IQRBClass* CreateKeyCarrier(IBlockObject* parent, TQRBClassInfo*&) {
  return new TKeyCarrier(parent, 0, std::wstring(), 0);
}

// ---- TKeyCarrier

TKeyCarrier::TKeyCarrier(IBlockObject* owner, std::uint8_t id, const std::wstring& xmlClassName,
                         std::uint16_t options)
    : TMPXMLObject(owner, id, 1, options, xmlClassName),
      keys_(&CLSID_TKey, this, 2, L"Key", 0),
      keysProviderID_(std::make_unique<TLogicProviderID>(static_cast<IMPObject*>(this),
                                                         std::uint8_t{1}, std::uint16_t{0},
                                                         std::uint8_t{0}, nullptr)) {
  SetClassInfo(&CLSID_TKeyCarrier);
  keys_.SetElementLimit(KEY_CARRIER_KEY_LIMIT);
}

// The loop removes the first property until none is left, so each removal must lower the count.
// Properties go before the provider ID and the keys.
TKeyCarrier::~TKeyCarrier() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  keysProviderID_.reset();
  keys_.Clear();
}

ILogicProviderID* TKeyCarrier::GetKeysProviderID() { return keysProviderID_.get(); }

std::int32_t TKeyCarrier::GetIndexOfKey(IKey* key) {
  if (!key || !key->AsMPO()) return -1;
  return keys_.GetIndexOf(const_cast<IMPObject*>(key->AsMPO())->AsBO());
}

std::int32_t TKeyCarrier::GetMaxFaderLayers() { return DeviceFaderLayers(this); }

// The casts run in order, so a view is judged by its intention alone: nonzero gives 1, zero gives
// 2. A collector takes its kind from the first carrier in its vector, and an empty or missing
// vector gives 0.
std::uint8_t TKeyCarrier::GetLogicKind() {
  if (auto* view = dynamic_cast<ITFTView*>(this)) return view->GetViewTypeIntention() != 0 ? 1 : 2;
  if (dynamic_cast<IVirtualKeysCarrier*>(this)) return 1;
  if (auto* collector = dynamic_cast<IKeyCarrierCollector*>(this)) {
    IBOBaseVector* target = collector->GetCarrierVector();
    if (!target || target->Size() == 0) return 0;
    return dynamic_cast<IVirtualKeysCarrier*>(target->GetByIndex(0)) ? 1 : 0;
  }
  return 0;
}

std::uint32_t TKeyCarrier::GetPanelType() {
  if (dynamic_cast<ITFTView*>(this)) return 7348;
  if (dynamic_cast<IVirtualKeysCarrier*>(this)) return 60000;
  return 0;
}

std::wstring TKeyCarrier::GetKeyIDStr(IKey* key, bool flag) {
  if (!key || !key->AsMPO()) return std::wstring();
  if (auto* view = dynamic_cast<ITFTView*>(this)) {
    IBlockObject* parent = const_cast<IMPObject*>(key->AsMPO())->AsBO()->GetParent();
    // The number is the ID of the key's parent, not the key's own: a view named Main and a parent
    // with ID 12 give "Main.Key 12". Without a parent the number is 0.
    return view->GetViewName() +
           Platform::FormatW(L".%s %d", L"Key", static_cast<int>(parent ? parent->GetID() : 0));
  }
  if (!dynamic_cast<IVirtualKeysCarrier*>(this)) return std::wstring();
  return MixerPrefix(flag ? 1 : 0) + Platform::FormatW(L"VKey %d", static_cast<int>(GetID()));
}

std::wstring TKeyCarrier::MixerPrefix(int flags) {
  IBaseDevice* device = GetDevice();
  IVirtualMixer* mixer = device ? device->GetVirtualMixer(GetMixerNumber()) : nullptr;
  TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  // The prefix appears only from two mixers on; "VKey 5" then follows the mixer's description and
  // a dot.
  if (mixer && mixers && mixers->Size() > 1)
    if (auto* object = dynamic_cast<IMPObject*>(mixer->AsBO()))
      return object->GetDescription(flags) + L".";
  return std::wstring();
}

bool TKeyCarrier::SetMixerNumber(std::uint8_t number) {
  return SetPropertyUInt8(L"MixerID", number) == PROP_SET_CHANGED;
}

std::wstring TKeyCarrier::GetDescription(int) {
  auto* view = dynamic_cast<ITFTView*>(this);
  return view ? view->GetViewName() : std::wstring();
}

}  // namespace Mpd_ns
