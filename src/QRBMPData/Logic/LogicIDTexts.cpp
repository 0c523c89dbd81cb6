/*
 * Turns logic IDs into readable names and decides which source ID may feed which destination ID.
 * The decision exists in two forms: Accepts walks the live objects, asks the destination's object
 * for a verdict and narrows it by provider type, while a source pattern and a destination profile
 * reduce both sides to flags and numbers that Matches compares without touching the objects again.
 * A pattern or profile therefore holds the state at its construction and has to be rebuilt after a
 * change. The provider type number steers naming, acceptance and pattern building alike, so a new
 * rule for one type may concern several switches.
 */
#include "QRBMPData/Logic/LogicIDTexts.h"

#include <string>

#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/Logic/LevelDetect.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/MuteLogic.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Mpd_ns {

using Bo_ns::IBlockObject;

namespace {

// The position in the table is the function's offset in the provider block, so entries must not be
// reordered: index 22 has to stay "Power Fail Slave" for kLtxPowerFailSlave, and the pattern
// constructor relies on 0-2 being the pulses.
const wchar_t* const kLtxSystemFunctions[28] = {
    L"Pulse 1",        L"Pulse 2",
    L"Pulse 3",        L"Device Running",
    L"Core A State",   L"Core B State",
    L"Fader Touched",  L"Err/Ovl",
    L"EQ On",          L"Dyn On",
    L"Fader Start Channel", L"Fader Start Fader",
    L"PFL Channel",    L"PFL Fader",
    L"Fader Function 1 Channel", L"Fader Function 2 Channel",
    L"Fader Function Fader", L"Sync1",
    L"Sync2",          L"44.1 kHz",
    L"48 kHz",         L"Power Fail",
    L"Power Fail Slave", L"Wetness Alert",
    L"Temperature Alert", L"Core A Master",
    L"Core B Master",  L"Slave Ready"};

// Indexed by mixer function offset. Entries 10-13 serve GetDisplayName only as proof that the
// offset is known; it shows the combined logic's own name or a "CBL" number in their place.
const wchar_t* const kLtxMixerFunctions[18] = {
    L"PFL1 On",          L"Off Air",          L"Voice",
    L"PGM 1",            L"PFL2 On",          L"Timer Running",
    L"Timer Reset",      L"Solo In Place",    L"Access On",
    L"User Logged In",   L"Combined Logic 1", L"Combined Logic 2",
    L"Combined Logic 3", L"Combined Logic 4", L"Load Ch Snapshot",
    L"Save Ch Snapshot", L"Load Mixer Snapshot", L"Save Mixer Snapshot"};

// The system functions whose signals only TFT controls and keys of TFT views may take.
constexpr std::uint16_t kLtxFirstTFTOnlyFunction = 10;
// Inclusive: offsets 10 and 16 both belong to the restricted range.
constexpr std::uint16_t kLtxLastTFTOnlyFunction = 16;
// Accepts refuses this function before it looks at the kind of destination, and the source pattern
// marks it as not offered.
constexpr std::uint16_t kLtxPowerFailSlave = 22;

// A cross-cast from the block object to its model side; null both for a null object and for a
// block object that is no IMPObject.
IMPObject* LtxModel(IBlockObject* object) {
  return object ? dynamic_cast<IMPObject*>(object) : nullptr;
}

std::wstring LtxLabel(IMPObject* object) {
  Bo_ns::TBBaseStringIntf* label = object ? object->GetLabel() : nullptr;
  return label ? label->GetText() : std::wstring();
}

std::wstring LtxName(IMPObject* object) {
  Bo_ns::IQRBEditObject* edit = object ? object->AsEO() : nullptr;
  return edit ? edit->GetName() : std::wstring();
}

// Only the low 8 bits of the object's ID are kept. 0 also stands for "no device", and the source
// pattern relies on that when it tests the number before using the device.
std::uint8_t LtxDeviceNumber(IBaseDevice* device) {
  IMPObject* object = device ? device->AsMPO() : nullptr;
  return object ? static_cast<std::uint8_t>(object->AsBO()->GetID()) : 0;
}

std::wstring LtxPropertyText(IMPObject* object, const wchar_t* name) {
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  // The property is looked up first so that an object without it yields an empty text.
  if (!properties || !properties->GetProperty(name, false)) return std::wstring();
  return properties->GetPropertyText(name, nullptr, std::wstring());
}

// Whether the object property name of object is the very ID id.
bool LtxPropertyHolds(IMPObject* object, const wchar_t* name, ILogicID* id) {
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  if (!properties || !id || !properties->GetProperty(name, false)) return false;
  // Compares identity, not value. An owner can hold several logic IDs, and this tells which of its
  // properties the given ID sits in.
  return properties->GetPropertyObject(name) == id->AsClass();
}

// The name of the mixer's model object wins, even when it is empty; GetMixerName is asked only
// when the mixer has no such object.
std::wstring LtxMixerName(IVirtualMixer* mixer) {
  if (!mixer) return std::wstring();
  if (IMPObject* object = mixer->AsMPO()) return LtxName(object);
  return mixer->GetMixerName();
}

// The first address of the device's system function offset; 0 without logic container.
std::uint16_t LtxSystemFunctionAddress(IBaseDevice* device, std::uint16_t offset) {
  ILogic* logic = device ? device->GetLogic() : nullptr;
  ILogicIDProviding* providing = logic ? logic->AsLogicIDProviding() : nullptr;
  ILogicProviderID* block = providing ? providing->GetLogicProvider(0, 1) : nullptr;
  // A base of 0 counts as no block, so callers must test the result for 0 before comparing
  // addresses. With base 256, offset 22 gives address 278.
  return block && block->GetBase() ? static_cast<std::uint16_t>(block->GetBase() + offset) : 0;
}

// The first address of the mixer's mixer function offset; 0 without block.
std::uint16_t LtxMixerFunctionAddress(IVirtualMixer* mixer, std::uint16_t offset) {
  ILogicIDProviding* providing = mixer ? mixer->AsLogicIDProviding() : nullptr;
  ILogicProviderID* block = providing ? providing->GetLogicProvider(0, 1) : nullptr;
  // Same convention as for system functions: 0 means there is no address to compare with. With
  // base 1000, offset 12 gives 1012.
  return block && block->GetBase() ? static_cast<std::uint16_t>(block->GetBase() + offset) : 0;
}

// The key that the providing object stands for: a key, or the key of a TFT control.
IKey* LtxKeyOf(IMPObject* provider) {
  IBlockObject* object = provider ? provider->AsBO() : nullptr;
  if (!object) return nullptr;
  if (auto* key = dynamic_cast<IKey*>(object)) return key;
  if (auto* control = dynamic_cast<ITFTControl*>(object)) return control->GetKey();
  return nullptr;
}

// A key may sit on a carrier of another kind, such as a view itself; the result is then null, just
// as for a key without carrier.
ITFTControl* LtxCarrierControl(IKey* key) {
  IKeyCarrier* carrier = key ? key->GetCarrier() : nullptr;
  return carrier ? dynamic_cast<ITFTControl*>(carrier) : nullptr;
}

// Whether the device's TFT-key allow list admits the element that the view of the key's control
// returns for the control's ID; false when the key is not on a control of a view.
bool LtxTFTKeyAdmitted(IKey* key, IBaseDevice* device, bool& onView) {
  // Set on every path, because the callers treat "not on a view" differently: Accepts refuses such
  // a key where it applies this test, while the source pattern leaves it unmarked.
  onView = false;
  ITFTControl* control = LtxCarrierControl(key);
  ITFTView* view = control ? control->GetView() : nullptr;
  IMPObject* controlObject = control ? control->AsMPObject() : nullptr;
  if (!view || !controlObject) return false;
  // From here on a false result means that the view has no matching element or that the allow list
  // refuses it, no longer that the key is off a view.
  onView = true;
  ITFTControl* element = view->GetControl(controlObject->AsBO()->GetID());
  IMPObject* elementObject = element ? element->AsMPObject() : nullptr;
  if (!elementObject) return false;
  // Without a device there is no list to ask, so the key counts as admitted.
  return !device || device->IsTFTKeyLogicAllowed(elementObject->AsBO()->GetID(),
                                                 key->GetKeyNumber());
}

// The object whose verdict counts for an ID: its owner, or the owner of the value list it is in.
IBlockObject* LtxOwnerOf(ILogicID* id, bool& inValueList) {
  inValueList = false;
  Bo_ns::IRegisteredValue* registered = id ? id->AsRegisteredValue() : nullptr;
  IBlockObject* owner = registered ? registered->GetOwner() : nullptr;
  if (owner && dynamic_cast<Bo_ns::IBVBaseVector*>(owner)) {
    inValueList = true;
    // The vector is only a container and has no say about sources, so the question goes to the
    // object above it.
    return owner->GetParent();
  }
  return owner;
}

bool LtxRelated(IBlockObject* object, IBlockObject* other) {
  return object && other && object->IsRelatedTo(other);
}

// The owner lies in the project's logic monitor or extra data, or holds them.
bool LtxInMonitorOrExtraData(IBlockObject* owner, IMPProject* project) {
  if (!owner || !project) return false;
  IMPLogicMonitor* monitor = project->GetLogicMonitor();
  if (monitor && LtxRelated(owner, monitor->AsBO())) return true;
  auto* extra = project->GetExtraData() ? dynamic_cast<IBlockObject*>(project->GetExtraData())
                                        : nullptr;
  return LtxRelated(owner, extra);
}

// The ID's own project comes first; the owner's project is the fallback for an ID that reports
// none.
IMPProject* LtxProjectOf(ILogicID* id, IBlockObject* owner) {
  if (IMPProject* project = id ? id->GetProject() : nullptr) return project;
  IMPObject* model = LtxModel(owner);
  return model ? model->GetProject() : nullptr;
}

}  // namespace

// The bound has to equal the table size. Offset 27 gives "Slave Ready", 28 gives null, and callers
// test for null before using the text.
const wchar_t* GetSystemFunctionName(std::uint32_t offset) {
  return offset < 28 ? kLtxSystemFunctions[offset] : nullptr;
}

// The bound has to equal the table size here too: offset 17 is the last with a text, 18 gives
// null.
const wchar_t* GetMixerFunctionName(std::uint32_t offset) {
  return offset < 18 ? kLtxMixerFunctions[offset] : nullptr;
}

// ---- display name

std::wstring TLogicID::GetDisplayName(bool withDevicePrefix, bool withMixerPrefix) {
  // Leaves before provider and device are read; the rest of the method describes an assigned ID.
  if (!IsAssigned()) return L"(not assigned)";
  IBaseDevice* device = GetDevice();
  IVirtualMixer* mixer = GetVirtualMixer();
  std::wstring mixerPrefix;
  if (device && mixer) {
    TMPObjectVec* mixers = device->GetVirtualMixers();
    const bool several = mixers && mixers->Size() > 1;
    // The mixer is named when the device has more than one, since the function name alone would be
    // ambiguous, or when the caller asks for it. The prefix is kept apart and added only by the
    // cases for channels, faders and mixer functions.
    if (several || withMixerPrefix) mixerPrefix = Platform::FormatW(L"%s.", LtxMixerName(mixer).c_str());
  }
  std::wstring devicePrefix;
  if (device && withDevicePrefix)
    devicePrefix = Platform::FormatW(L"%s.", LtxLabel(device->AsMPO()).c_str());

  // The name starts as the bare device prefix. Each case appends only what it can resolve, and the
  // comparison at the end recognises a name to which nothing was added.
  std::wstring name = devicePrefix;
  ILogicProviderID* provider = GetProvider();
  IMPObject* object = provider ? provider->GetOwner() : nullptr;
  IBlockObject* block = object ? object->AsBO() : nullptr;
  const std::uint8_t type = provider ? provider->GetType() : LOGIC_PROVIDER_NONE;
  const std::wstring typeName = GetLogicProviderShortName(type);
  switch (type) {
    case 1:
      if (IKey* key = LtxKeyOf(object)) {
        IKeyCarrier* carrier = key->GetCarrier();
        if (carrier) name += carrier->GetKeyIDStr(key, false);
        // Key ID and key text are joined by an angle mark; with an empty text the key ID stands
        // alone.
        const std::wstring text = key->GetText();
        // A key without carrier shows its own text alone.
        if (!text.empty()) name += carrier ? L"\u203A" + text : text;
      }
      break;
    case 2:
      if (auto* port = dynamic_cast<TIOLogic*>(block)) {
        name += port->GetHWLabel(false);
        if (!LtxLabel(object).empty())
          name += L": " + object->GetDescription(withDevicePrefix ? 1 : 0);
      } else if (object) {
        name += object->GetHWLabel();
      }
      break;
    case 29:
    case 30:
      if (auto* port = dynamic_cast<TIOLogic*>(block)) name += port->GetHWLabel(true);
      else if (object) name += object->GetHWLabel();
      break;
    case 3:
    case 4:
    case 5:
    case 23:
      // The block must really be a fader channel. If not, nothing is added and the name ends as
      // unknown. Channel ID 12 with label "Host" gives the type's short name followed by " Ch 12:
      // Host".
      if (auto* channel = block ? dynamic_cast<IFaderCh*>(block) : nullptr) {
        name += mixerPrefix;
        name += Platform::FormatW(L"%s Ch %d", typeName.c_str(),
                                  static_cast<int>(channel->GetFaderChID()));
        const std::wstring label = LtxLabel(object);
        if (!label.empty()) name += L": " + label;
      }
      break;
    case 7:
    case 8:
    case 19:
      if (block) {
        IBlockObject* parent = block->GetParent();
        // The fader is two levels above the provider's block: its index there, counted from 1,
        // gives the number, and the block's own ID gives the letter. Index 2 and block ID 1 end in
        // "Fader 3 B".
        IBlockObject* fader = parent ? parent->GetParent() : nullptr;
        if (fader) {
          name += mixerPrefix;
          name += Platform::FormatW(L"%s Fader %d %c", typeName.c_str(),
                                    fader->GetIndexInParent() + 1,
                                    static_cast<wchar_t>(L'A' + block->GetID()));
        }
      }
      break;
    case 9:
      // An offset outside the table adds nothing, which leads to the unknown text below.
      if (const wchar_t* text = GetSystemFunctionName(provider->GetOffset())) name += text;
      break;
    case 10: {
      const std::uint16_t offset = provider->GetOffset();
      const wchar_t* text = GetMixerFunctionName(offset);
      if (!text) break;
      name += mixerPrefix;
      // These four offsets map to entries 0-3 of the mixer's combined logics. Offset 11 reads
      // entry 1; if the list is absent or too short, or the entry has no label, the text is "CBL
      // 2".
      if (offset >= 10 && offset <= 13) {
        Bo_ns::IBOBaseVector* logics = mixer ? mixer->GetCombinedLogics() : nullptr;
        IMPObject* combined =
            logics && offset - 10u < logics->Size() ? LtxModel(logics->GetByIndex(offset - 10))
                                                    : nullptr;
        if (combined && !LtxLabel(combined).empty()) name += LtxName(combined);
        else name += Platform::FormatW(L"CBL %d", offset - 9);
      } else {
        name += text;
      }
      break;
    }
    case 6:
    case 11:
    case 12:
    case 13:
    case 26:
    case 28:
      // A level detect names its level and its correlation signal apart.
      if (auto* detect = dynamic_cast<TLevelDetect*>(object))
        name += detect->GetDescriptionOf(provider);
      else if (object) name += object->GetDescription(0);
      break;
    case 14:
    case 15:
    case 16:
    case 17:
      if (object)
        name += Platform::FormatW(L"%s %s", typeName.c_str(), object->GetDescription(0).c_str());
      break;
    case 18: {
      // The list whose name comes first is the grandparent of the provider's block, the direct
      // parent being an intermediate level. A missing list leaves its part empty but keeps the
      // dot.
      IBlockObject* parent = block ? block->GetParent() : nullptr;
      IMPObject* list = LtxModel(parent ? parent->GetParent() : nullptr);
      if (object)
        name += Platform::FormatW(L"%s.%s", LtxName(list).c_str(), LtxName(object).c_str());
      break;
    }
    case 20:
    case 21:
      if (block) {
        name += Platform::FormatW(L"%s %d", typeName.c_str(), static_cast<int>(block->GetID()));
        // The label is read from the property "Label" here, not through GetLabel as for channels.
        const std::wstring label = LtxPropertyText(object, L"Label");
        if (!label.empty()) name += L": " + label;
      }
      break;
    case 22: {
      IBlockObject* parent = block ? block->GetParent() : nullptr;
      IMPObject* resource = LtxModel(parent ? parent->GetParent() : nullptr);
      if (object)
        name += Platform::FormatW(L"%s %s.%s", typeName.c_str(),
                                  resource ? resource->GetDescriptionText().c_str() : L"",
                                  object->GetDescriptionText().c_str());
      break;
    }
    case 24:
      // Global logics are project-wide: no device or mixer prefix.
      if (block && dynamic_cast<IGlobalLogicBase*>(block))
        return Platform::FormatW(L"%s %d: %s", typeName.c_str(), static_cast<int>(block->GetID()),
                                 LtxLabel(object).c_str());
      // Without a global logic object the address is the only thing left to show. Both returns of
      // this case bypass the unknown check.
      return Platform::FormatW(L"%s %d", typeName.c_str(), static_cast<int>(GetAddress()));
    case 25: name += L"Channel OFF"; break;
    default: break;
  }
  // Nothing beyond the device prefix was found. This only works while the cases append to name and
  // leave the prefix at its front.
  if (name == devicePrefix) name += L" (unknown)";
  return name;
}

// ---- acceptance

bool TLogicID::IsAcceptedFrom(ILogicID* source, bool relaxed) {
  TIDSourceInfo info;
  info.Flag = relaxed ? 1 : 0;
  const std::uint8_t type = source ? source->GetProviderType() : 0;
  // An unassigned source and a global logic are tied to no device or mixer here, so their fields
  // stay unset. Accepts then falls back on asking the source itself.
  if (source && type != 0 && type != 24) {
    info.SourceDevice = source->GetDevice();
    info.SourceMixer = source->GetVirtualMixer();
  }
  return Accepts(source, &info);
}

// The destination's object gives the basic verdict; the switch can only narrow it, never turn a
// refusal into acceptance. The two early returns above the verdict accept without asking: a
// destination without model object, and one on the clipboard.
bool TLogicID::Accepts(ILogicID* source, TIDSourceInfo* info) {
  const std::uint8_t type = source ? source->GetProviderType() : 0;
  bool inValueList = false;
  IBlockObject* ownerObject = GetOwner();
  IMPObject* object = LtxModel(LtxOwnerOf(this, inValueList));
  if (!object) return true;
  if (dynamic_cast<IClipboard*>(object->AsBO())) return true;

  const bool freeContext =
      (ownerObject && dynamic_cast<IGlobalLogicBase*>(ownerObject)) ||
      LtxInMonitorOrExtraData(ownerObject, LtxProjectOf(this, ownerObject));
  // In a free context the device is dropped on purpose, so that the device limits below do not
  // apply. Cases that require a device must therefore test freeContext first.
  IBaseDevice* destDevice = freeContext ? nullptr : GetOwnerDevice();
  const bool relaxed = info && (info->Flag & 1);
  const bool verdict = object->AcceptsLogicSource(this, source);
  IBaseDevice* sourceDevice = info && info->SourceDevice ? info->SourceDevice
                                                         : (source ? source->GetDevice() : nullptr);

  // A null source has type 0 and gets the plain verdict from the default case. Every other case
  // may use source without a test, since a nonzero type can only come from an existing one.
  switch (type) {
    // The limit is inclusive: with a maximum of 100, global logic 100 is accepted and 101 refused.
    case 24:
      return verdict &&
             (freeContext ||
              (destDevice &&
               static_cast<std::int32_t>(source->GetAddress()) <= destDevice->GetMaxDeviceGlobalLogics(false)));
    // The only valid place for this source is the "ReadySignal" property of a fader channel; the
    // channel's other logic IDs refuse it.
    case 25: {
      IMPObject* owner = LtxModel(ownerObject);
      return verdict && owner && dynamic_cast<IFaderCh*>(owner->AsBO()) &&
             LtxPropertyHolds(owner, L"ReadySignal", this);
    }
    case 9: {
      if (!verdict) return false;
      const std::uint16_t address = source->GetAddress();
      // The zero test keeps a missing block from matching a source whose address is 0.
      if (address != 0 && address == LtxSystemFunctionAddress(sourceDevice, kLtxPowerFailSlave))
        return false;
      // A TFT destination is a control itself, or a key whose carrier is a view or a control.
      // These skip the range test below.
      bool onTFT = ownerObject && dynamic_cast<ITFTControl*>(ownerObject);
      if (!onTFT && ownerObject) {
        auto* key = dynamic_cast<IKey*>(ownerObject);
        IKeyCarrier* carrier = key ? key->GetCarrier() : nullptr;
        onTFT = carrier && (dynamic_cast<ITFTView*>(carrier) || dynamic_cast<ITFTControl*>(carrier));
      }
      if (onTFT) return true;
      const std::uint16_t first = LtxSystemFunctionAddress(sourceDevice, kLtxFirstTFTOnlyFunction);
      const std::uint16_t last = LtxSystemFunctionAddress(sourceDevice, kLtxLastTFTOnlyFunction);
      // With base 256 the range is 266 to 272, so other destinations refuse those addresses. If no
      // block address is known, the range cannot be tested and the source passes.
      return !(first != 0 && address >= first && address <= last);
    }
    case 10: {
      ILogicProviderID* provider = source->GetProvider();
      const std::uint16_t offset = provider ? provider->GetOffset() : 0;
      // The device's visibility list is asked by offset, not by address, and a free context skips
      // it.
      if (!verdict || !(freeContext || (destDevice && destDevice->IsLogicIDVisible(offset))))
        return false;
      if (destDevice && destDevice->IsWizTypePropertyOne()) {
        IVirtualMixer* mixer =
            info && info->SourceMixer ? info->SourceMixer : source->GetVirtualMixer();
        // On these devices combined logics 3 and 4 are refused. With a mixer base of 1000 those
        // are addresses 1012 and 1013. The mixer noted by the caller takes precedence over the
        // source's own.
        const std::uint16_t first = LtxMixerFunctionAddress(mixer, 12);
        const std::uint16_t last = LtxMixerFunctionAddress(mixer, 13);
        const std::uint16_t address = source->GetAddress();
        if (first != 0 && address >= first && address <= last) return false;
      }
      return true;
    }
    case 8:
    case 23:
      // Relaxed acceptance drops the device conditions and leaves the decision to the object
      // alone.
      if (relaxed) return verdict;
      return verdict && (freeContext || (destDevice && !destDevice->IsWizTypePropertyOne()));
    case 4:
      if (relaxed) return verdict;
      return verdict && (freeContext || destDevice);
    case 1: {
      if (relaxed) return verdict;
      if (!verdict) return false;
      // Only this kind of device restricts keys, and of those only keys of type 8. Such a key must
      // be on a control of a view and admitted by the allow list.
      if (!destDevice || !destDevice->IsWizTypePropertyOne()) return true;
      IMPObject* providerObject = source->GetProviderObject();
      auto* key = providerObject ? dynamic_cast<IKey*>(providerObject->AsBO()) : nullptr;
      if (!key || key->GetKeyType() != 8) return true;
      bool onView = false;
      return LtxTFTKeyAdmitted(key, destDevice, onView) && onView;
    }
    default: return verdict;
  }
}

// ---- source pattern

TLogicSourcePattern::TLogicSourcePattern(ILogicID* source) {
  // The defaults remain, and provider type 0 makes Matches say yes to any destination.
  if (!source) return;
  ProviderType = source->GetProviderType();
  IBaseDevice* device = source->GetDevice();
  DeviceNumber = LtxDeviceNumber(device);
  SendLimit = device ? static_cast<std::uint16_t>(device->GetMaxDeviceGlobalLogics(true)) : 0;
  // Text mirrors the flags in readable form. Pulse 2 (offset 1) of device 3 with exchange allowed
  // becomes "T09_X3_O0001_PULSE", with Flags 0x80 | 0x40 = 0xC0.
  Text = Platform::FormatW(L"T%02d_", static_cast<int>(ProviderType));
  ILogicProviderID* provider = source->GetProvider();
  const std::uint16_t offset = provider ? provider->GetOffset() : 0;
  // A nonzero number implies a device, so the pointer may be used inside this block.
  if (DeviceNumber != 0) {
    // Only mixer functions are hidden by the list, which holds their offsets.
    if (ProviderType == 10 && !device->IsLogicIDVisible(offset)) {
      Flags |= LSP_NOT_OFFERED;
      Text += L"!";
    }
    if (device->AllowsLogicExchange(true)) {
      Flags |= LSP_EXCHANGEABLE;
      Text += L"X";
    }
  }
  const unsigned number = DeviceNumber;
  switch (ProviderType) {
    case 9:
      Number = offset;
      if (offset == kLtxPowerFailSlave) {
        Flags |= LSP_NOT_OFFERED;
        // Offsets 6-16 need a destination with LDI_GENERIC_LOGIC, and 0-2 are barred from global
        // logics. The remaining offsets, such as 3 or 17, carry no special flag.
        Text += L"!";
      } else if (offset >= 6 && offset <= 16) {
        Flags |= LSP_GENERIC_LOGIC;
        Text += Platform::FormatW(L"%u_O%04x_GENERIC_LOGICS", number, static_cast<unsigned>(offset));
      } else if (offset <= 2) {
        Flags |= LSP_PULSE;
        Text += Platform::FormatW(L"%u_O%04x_PULSE", number, static_cast<unsigned>(offset));
      }
      break;
    case 10:
      Number = offset;
      Flags |= LSP_MIXER_FUNCTION;
      Text += Platform::FormatW(L"O%04x_MXFCT", static_cast<unsigned>(offset));
      break;
    case 24:
      Number = provider ? provider->GetFirstAddress() : source->GetAddress();
      // Assigns instead of adding, so an exchange flag set above is dropped. Matches does not need
      // it, because LSP_GLOBAL_LOGIC alone lets the source leave its device.
      Flags = LSP_GLOBAL_LOGIC;
      Text += Platform::FormatW(L"GL_A%08x_", Number);
      break;
    case 1: {
      IMPObject* object = source->GetProviderObject();
      auto* key = object ? dynamic_cast<IKey*>(object->AsBO()) : nullptr;
      if (!key) break;
      if (key->GetKeyType() == 8) {
        bool onView = false;
        // A key that is on no view is left unmarked; only a refusal by the view or the allow list
        // withdraws it.
        if (!LtxTFTKeyAdmitted(key, device, onView) && onView) {
          Flags |= LSP_NOT_OFFERED;
          Text += L"!";
        }
      }
      if (key->HasFunctionClass(L"UserDefined")) {
        Flags |= LSP_SNAPSHOT_LOGIC;
        Text += L"SL";
      }
      break;
    }
    case 0: Flags |= LSP_SNAPSHOT_LOGIC; break;
    case 8:
      Flags |= LSP_SNAPSHOT_LOGIC;
      Text += L"SL";
      if (device && device->IsWizTypePropertyOne()) {
        Flags |= LSP_NOT_OFFERED;
        Text += L"!";
      }
      break;
    case 4:
      Flags |= LSP_SNAPSHOT_LOGIC;
      Text += L"SL";
      break;
    case 23:
      Flags |= LSP_SNAPSHOT_LOGIC;
      if (device && device->IsWizTypePropertyOne()) {
        Flags |= LSP_NOT_OFFERED;
        Text += L"!";
      }
      break;
    case 25:
      Flags |= LSP_CHANNEL_OFF;
      Text += Platform::FormatW(L"%u_ChOff", number);
      break;
    case 11: {
      IMPObject* object = source->GetProviderObject();
      auto* detect = object ? dynamic_cast<ILevelDetect*>(object->AsBO()) : nullptr;
      Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
      // A level detector whose "Mode" is 2 is withdrawn; one without that property stays on offer.
      if (detect && properties && properties->GetProperty(L"Mode", false) &&
          properties->GetPropertyUInt8(L"Mode") == 2) {
        Flags |= LSP_NOT_OFFERED;
        Text += L"!Correl";
      }
      break;
    }
    default: break;
  }
}

// ---- destination profile

TLogicDestInfo::TLogicDestInfo(ILogicID* destination, bool withoutDevice) {
  bool inValueList = false;
  Bo_ns::IRegisteredValue* registered = destination ? destination->AsRegisteredValue() : nullptr;
  IBlockObject* owner = registered ? registered->GetOwner() : nullptr;
  IMPObject* object = LtxModel(LtxOwnerOf(destination, inValueList));
  IMPProject* project = LtxProjectOf(destination, owner);
  // Where acceptance takes every source the browser offers every source too.
  if (!object || dynamic_cast<IClipboard*>(object->AsBO()) ||
      (owner && project && LtxInMonitorOrExtraData(owner, project))) {
    // No device number or limit is read for these destinations, so both stay 0.
    Capabilities = LDI_GENERIC_ACCEPT;
    return;
  }
  IMPObject* ownerModel = LtxModel(owner);
  // The order of the tests matters, since the first match decides. Global logics, TFT controls,
  // keys and channels are recognised by the direct owner, the others by the object behind a value
  // list.
  if (owner && dynamic_cast<IGlobalLogicBase*>(owner)) {
    GlobalLogicNumber = static_cast<std::uint16_t>(owner->GetID());
    Capabilities |= LDI_GLOBAL_LOGIC | LDI_LOGIC_EXCHANGE;
  } else if (dynamic_cast<ISnapshotLogic*>(object->AsBO())) {
    Capabilities = LDI_SNAPSHOT_LOGIC | LDI_LOGIC_EXCHANGE;
  } else if (dynamic_cast<IOFCondition*>(object->AsBO())) {
    // The entry with ID 0 gets no capability at all, which leaves it sources of its own device and
    // global logics within the limit.
    if (object->AsBO()->GetID() != 0) Capabilities = LDI_LOGIC_EXCHANGE;
  } else if (dynamic_cast<ISOFSource*>(object->AsBO())) {
    if (object->AsBO()->GetID() != 0) Capabilities = LDI_LOGIC_EXCHANGE;
  } else if (auto* control = owner ? dynamic_cast<ITFTControl*>(owner) : nullptr) {
    // Of a control's logic IDs only "LOGIC1" (for control type 1) and "ShowCondition" take generic
    // logics and sources of other devices. The others keep capabilities 0.
    if (control->GetControlType() == 1 && LtxPropertyHolds(ownerModel, L"LOGIC1", destination))
      Capabilities |= LDI_GENERIC_LOGIC | LDI_LOGIC_EXCHANGE;
    if (LtxPropertyHolds(ownerModel, L"ShowCondition", destination))
      Capabilities |= LDI_GENERIC_LOGIC | LDI_LOGIC_EXCHANGE;
  } else if (owner && dynamic_cast<IKey*>(owner)) {
    Capabilities |= LDI_LOGIC_EXCHANGE;
  } else if (owner && dynamic_cast<IFaderCh*>(owner)) {
    Capabilities |= LDI_LOGIC_EXCHANGE;
    if (LtxPropertyHolds(ownerModel, L"ReadySignal", destination))
      Capabilities |= LDI_FADER_CH_OFF;
  } else {
    Capabilities = LDI_LOGIC_EXCHANGE;
  }
  // Reaching this point means an object was found through destination, so destination is not null.
  if (IBaseDevice* device = destination->GetOwnerDevice()) {
    if (!withoutDevice) DeviceNumber = LtxDeviceNumber(device);
    GlobalLogicLimit = static_cast<std::uint16_t>(device->GetMaxDeviceGlobalLogics(false));
  }
}

std::wstring TLogicDestInfo::GetText() const {
  static const wchar_t* const kNames[9] = {
      L"GenericAccept_", L"GlobalLogic_",          L"SnapshotLogicCapable_",
      L"",               L"",                      L"",
      L"LogicExchangeCapable_", L"GenericLogicCapable_", L"FaderChOffCapable_"};
  std::wstring text = Platform::FormatW(
      L"Dev(%02x)_MaxGL(%u)_Flags(%u)_DOID(%08x)", static_cast<unsigned>(DeviceNumber),
      static_cast<unsigned>(GlobalLogicLimit), Flags, static_cast<unsigned>(GlobalLogicNumber));
  // Bits 3-5 have no capability and thus empty names. Global logic 5 on device 3 with limit 100
  // has capabilities 0x42 and reads
  // "Dev(03)_MaxGL(100)_Flags(0)_DOID(00000005)GlobalLogic_LogicExchangeCapable_".
  for (unsigned bit = 0; bit < 9; ++bit)
    if (Capabilities & (1u << bit)) text += kNames[bit];
  return text;
}

// ---- matching

bool Matches(const TLogicSourcePattern& pattern, const TLogicDestInfo& profile) {
  if (pattern.ProviderType == 0) return true;
  const std::uint32_t p = pattern.Flags;
  const std::uint32_t d = profile.Capabilities;
  // First question: can the source reach the destination at all? Leaving the device needs the
  // exchange flag on both sides unless one side is a global logic or the destination is generic.
  // Every test after this one can only withdraw the offer.
  bool r = (d & LDI_GENERIC_ACCEPT) || (d & LDI_GLOBAL_LOGIC) ||
           profile.DeviceNumber == pattern.DeviceNumber ||
           ((d & LDI_LOGIC_EXCHANGE) && (p & LSP_EXCHANGEABLE)) || (p & LSP_GLOBAL_LOGIC);
  // A global logic takes neither another global logic nor a pulse, and its number must lie within
  // the source device's send limit: a limit of 64 admits number 64 but not 65.
  if (d & LDI_GLOBAL_LOGIC)
    r = r && pattern.SendLimit >= profile.GlobalLogicNumber && !(p & LSP_GLOBAL_LOGIC) &&
        !(p & LSP_PULSE);
  if (d & LDI_SNAPSHOT_LOGIC) r = r && (p & LSP_SNAPSHOT_LOGIC);
  // The device is compared again because exchange may have let a source of another device through
  // the first test.
  if (p & LSP_CHANNEL_OFF)
    r = r && (d & LDI_FADER_CH_OFF) && profile.DeviceNumber == pattern.DeviceNumber;
  if (p & LSP_NOT_OFFERED) r = false;
  if (p & LSP_GENERIC_LOGIC) r = r && (d & LDI_GENERIC_LOGIC);
  // The limit is inclusive, as in Accepts, and comes from the destination's device; it is 0 when
  // none was found.
  if (p & LSP_GLOBAL_LOGIC) r = r && profile.GlobalLogicLimit >= pattern.Number;
  return r;
}

}  // namespace Mpd_ns
