/*
 * Joins a mixer channel's stored fields, signal sources and logic and pot providers behind one
 * table of named properties. The constructor makes the providers, binds the table to them and then
 * sets starting values. Handlers keep dependent state in step: multichannel and alternative source
 * exclude each other, and the clean-feed switch makes or gives up a bus under the guard of
 * cleanFeedWork_. Code that writes the option bytes directly passes those handlers by and has to
 * make up for them, as reading and copying do. Faders and clean-feed buses refer to the channel by
 * item ID, so it finds them by searching.
 */
#include "QRBMPData/Audio/FaderCh.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "Platform/Format.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/DeviceItemID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/ColorRef.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPXMLClassValues.h"
#include "QRBMPData/Project/ValuePresentation.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint8_t kFaderChStartProviderType = 3;
constexpr std::uint8_t kFaderChPFLProviderType = 5;
constexpr std::uint8_t kFaderChFctProviderType = 4;
constexpr std::uint8_t kFaderChFct2ProviderType = 23;
constexpr std::uint8_t kFaderChPotKind = 3;
// The device logic's provider whose first signal a switched-on "OnStart" takes.
constexpr std::uint32_t kFaderChOnStartLogicProvider = 3;

const wchar_t* const kFaderChSourcesGroup = L"MC_SOURCES";
// The block of the values the channel's class definition adds, beside "Values" (ID 1) and the
// multichannel sources (ID 2).
constexpr std::uint32_t kFaderChClassValuesBlock = 3;

// Climbs the parents itself because the constructor's member initialisers call it with nothing but
// the parent at hand. Kind 1 goes to the logic signals and kind 2 to the audio sources; without a
// project above, the result is null.
TValueRegistry* FaderChRegistry(IBlockObject* parent, int kind) {
  for (IBlockObject* at = parent; at; at = at->GetParent())
    if (auto* project = dynamic_cast<IMPProject*>(at)) return project->GetValueRegistry(kind);
  return nullptr;
}

// The pointer must have been stored as a TFaderCh*, as RegisterProperties does with "this". With
// several base classes, a pointer to one of them passed through void* would come back at the wrong
// address.
TFaderCh* FaderChSelf(void* self) { return static_cast<TFaderCh*>(self); }

// Packs the audio value register, the label, a 0 and the options into the type's parameters. The
// register is null while the channel has no project. "MicSource" passes options 4, "Source" and
// "AltSource" pass 1.
ttyp FaderChAudioIDType(TFaderCh* owner, const wchar_t* label, std::uint32_t options) {
  IMPProject* project = owner->GetProject();
  return ttyp(&CLSID_TAudioID,
              TQRBVarParam(TQRBPropertyData(static_cast<void*>(
                               project ? project->GetValueRegistry(2) : nullptr)),
                           TQRBPropertyData(std::wstring(label)), TQRBPropertyData(0),
                           TQRBPropertyData(options)));
}

// The bit of the "MuteLogic" set that the property's parameter names (1 or 2).
std::uint32_t FaderChMuteLogicBit(const TQRBVarParam& params) {
  return params.GetParam(0).ToUInt32() - 1u;
}

IItemID* FaderChItemID(TFaderCh* channel, const wchar_t* name) {
  return dynamic_cast<IItemID*>(channel->GetPropertyObject(name));
}

// Reads one bit of the "MuteLogic" set, whose ID is the bit pattern itself. Parameter 2 names bit
// 1, so an ID of 2 (binary 10) gives 1, and an ID of 1 gives 0. Without the set there is no answer
// and the result is false.
bool FaderChGetMuteLogicBit(void* self, TQRBPropertyData& out, const TQRBVarParam& params) {
  IItemID* set = FaderChItemID(FaderChSelf(self), L"MuteLogic");
  IItemIDRefBase* ref = set ? set->AsRefBase() : nullptr;
  if (!ref) return false;
  out = TQRBPropertyData(
      static_cast<std::uint8_t>((ref->GetID() >> FaderChMuteLogicBit(params)) & 1u));
  return true;
}

// Writes the same bit into "MuteLogic" and "CombinedLogic", so the two sets agree on it. With
// parameter 2 the mask is 2: switching on turns an ID of 1 into 3, switching off turns 3 back into
// 1. A missing set is passed over, and the result is true when at least one set reported a change.
bool FaderChSetMuteLogicBit(void* self, const TQRBPropertyData& in, const TQRBVarParam& params) {
  TFaderCh* channel = FaderChSelf(self);
  const std::uint32_t mask = 1u << FaderChMuteLogicBit(params);
  bool any = false;
  for (const wchar_t* name : {L"MuteLogic", L"CombinedLogic"}) {
    IItemID* set = FaderChItemID(channel, name);
    IItemIDRefBase* ref = set ? set->AsRefBase() : nullptr;
    if (!ref) continue;
    const std::uint32_t bits = in.ToUInt32() != 0 ? ref->GetID() | mask : ref->GetID() & ~mask;
    // SetID stands first in the expression: with "any" in front, a change in the first set would
    // short-circuit the write to the second.
    any = ref->SetID(bits, true) || any;
  }
  return any;
}

bool FaderChGetOnStartChecked(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
  out = TQRBPropertyData(FaderChSelf(self)->GetPropertyObject(L"OnStart") &&
                         dynamic_cast<ILogicID*>(FaderChSelf(self)->GetPropertyObject(L"OnStart"))
                                 ->GetValue() != 0);
  return true;
}

// The check state has no field of its own. Switching on copies the channel's default start signal
// into "OnStart", switching off copies an empty one, and the getter above derives the state from
// the signal's value.
bool FaderChSetOnStartChecked(void* self, const TQRBPropertyData& in, const TQRBVarParam&) {
  TFaderCh* channel = FaderChSelf(self);
  auto* onStart = dynamic_cast<TLogicID*>(channel->GetPropertyObject(L"OnStart"));
  if (!onStart) return false;
  TLogicID none(0u, 0u);
  return onStart->AssignFrom(in.ToUInt32() != 0 ? static_cast<ILogicID*>(&channel->DefaultOnStart())
                                                : static_cast<ILogicID*>(&none));
}

// Checkable while "OnStart" is empty or holds the default. With another signal a toggle would lose
// it, since the setter can write back nothing but the default or an empty one.
bool FaderChGetOnStartCheckable(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
  TFaderCh* channel = FaderChSelf(self);
  auto* onStart = dynamic_cast<ILogicID*>(channel->GetPropertyObject(L"OnStart"));
  if (!onStart) return false;
  out = TQRBPropertyData(onStart->GetValue() == 0 ||
                         onStart->GetValue() == channel->DefaultOnStart().GetValue());
  return true;
}

bool FaderChGetQRBMode(void*, TQRBPropertyData& out, const TQRBVarParam&) {
  // Without an application object the mode counts as off.
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  out = TQRBPropertyData(app && app->GetQRBMode() > 0);
  return true;
}

bool FaderChGetSpecialInfo(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
  out = TQRBPropertyData(FaderChSelf(self)->GetSpecialInfo());
  return true;
}

}  // namespace

IQRBClass* CreateFaderCh(IBlockObject* parent, TQRBClassInfo*&) { return new TFaderCh(parent); }

TFaderCh::TFaderCh(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING, L"TFaderCh"),
      source_(this, FaderChRegistry(parent, 2), L"Source", 0, 1),
      remoteSource_(this, FaderChRegistry(parent, 2), L"Remote Source", 0, 1),
      monitorLeft_(this, FaderChRegistry(parent, 2), L"MonitorBus Left Source", 0, 1),
      monitorRight_(this, FaderChRegistry(parent, 2), L"MonitorBus Right Source", 0, 1),
      lampSource_(this, FaderChRegistry(parent, 1), L"Fader Function 1 Lamp Source 1", 0),
      readySignal_(this, FaderChRegistry(parent, 1), L"Ready Signal", 0),
      muteCondition_(this, FaderChRegistry(parent, 1), L"Mute Condition", 0),
      channelOn_(this, FaderChRegistry(parent, 1), L"Channel On", 0),
      channelOff_(this, FaderChRegistry(parent, 1), L"Channel Off", 0),
      voiceOn_(this, FaderChRegistry(parent, 1), L"Voice On", 0),
      voiceOff_(this, FaderChRegistry(parent, 1), L"Voice Off", 0),
      preAmpControl_(this, FaderChRegistry(parent, 1), L"PreAmpControl", 0),
      onStart_(this, FaderChRegistry(parent, 1), L"On Start", 0),
      lampSource2_(this, FaderChRegistry(parent, 1), L"Fader Function 2 Lamp Source 1", 0),
      lampSource1_2_(this, FaderChRegistry(parent, 1), L"Fader Function 1 Lamp Source 2", 0),
      lampSource2_2_(this, FaderChRegistry(parent, 1), L"Fader Function 2 Lamp Source 2", 0),
      mcSources_(this, FADERCH_MC_SOURCES_CHILD_ID, L"MCSource", FaderChRegistry(parent, 2)) {
  // From here on the order matters: the providers exist before RegisterProperties, which stores
  // their raw pointers, and the starting values come after it.
  SetClassInfo(&CLSID_TFaderCh);
  SetUniqueNamePrefix(L"FADERCH");
  // Holds the base number that the four function providers below share.
  baseProvider_ = std::make_unique<TLogicProviderID>(static_cast<IMPObject*>(this),
                                                     kFaderChStartProviderType, 4, 0, nullptr);
  // The four providers get a pointer to this one number and the offsets 0 to 3, so storing
  // "BaseLogicProviderID" is enough to restore them all. They depend on the base provider staying
  // alive.
  std::uint16_t* base = baseProvider_->GetBaseRef();
  faderStartProvider_ = std::make_unique<TLogicProviderID>(static_cast<IMPObject*>(this),
                                                           kFaderChStartProviderType, base, 0);
  pflProvider_ =
      std::make_unique<TLogicProviderID>(static_cast<IMPObject*>(this), kFaderChPFLProviderType, base, 1);
  faderFctProvider_ = std::make_unique<TLogicProviderID>(static_cast<IMPObject*>(this),
                                                         kFaderChFctProviderType, base, 2);
  faderFct2Provider_ = std::make_unique<TLogicProviderID>(static_cast<IMPObject*>(this),
                                                          kFaderChFct2ProviderType, base, 3);
  channelPotProvider_ =
      std::make_unique<TPotProviderID>(static_cast<IMPObject*>(this), kFaderChPotKind, 1, 1, nullptr);
  // The default start signal is taken from the device's logic. Without a device, a logic part or
  // that provider, defaultOnStart_ keeps its constructed value.
  IBaseDevice* device = GetDevice();
  auto* logic = device ? dynamic_cast<ILogicIDProviding*>(device->GetLogic()) : nullptr;
  ILogicProviderID* onStartProvider =
      logic ? logic->GetLogicProvider(kFaderChOnStartLogicProvider, 0) : nullptr;
  if (ILogicID* first = onStartProvider ? onStartProvider->GetFirstLogicID() : nullptr)
    defaultOnStart_.AssignFrom(first);
  RegisterProperties();
  // Registration puts the types' defaults into the bit fields; a new channel starts at 0.
  logicFcts_ = faderStart_ = options_ = options2_ = defaultAnalogGain_ = 0;
  // One word holds four properties: the weight in bits 0 to 7, the group in bits 16 and 17,
  // passive in bit 20 and on in bit 28. This line clears them together.
  amxOptions_ = 0;
  // The mixer number is the exception to starting at 0: the channel belongs to no mixer until one
  // is set, and RecordInSnapshotMap tests for this same value.
  mixerID_ = VMIXER_NONE;
}

TFaderCh::~TFaderCh() {
  // The properties point into the fields and providers, which go before the property manager.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  itemIDProvider_.reset();
  faderStartProvider_.reset();
  pflProvider_.reset();
  faderFctProvider_.reset();
  faderFct2Provider_.reset();
  // The base provider goes after the four function providers, because they were given a pointer
  // into it.
  baseProvider_.reset();
  channelPotProvider_.reset();
}

// Builds the fixed property table. An entry with tstor(&field, shift, width) is a view on bits of
// a member: "AMXGroup" is two bits wide at bit 16, so the value 2 stands in amxOptions_ as
// 0x20000. Whoever writes such a member directly runs no handler and must refresh the cached
// values, as AssignFrom does.
void TFaderCh::RegisterProperties() {
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  auto named = [&](const wchar_t* type) { return ttyp(type, self, manager); };
  auto object = [](IQRBClass* value) { return tstor(value); };
  auto logicType = [&](const wchar_t* label) { return LogicIDPropertyType(this, label, 2); };
  // For values computed on demand: there is no setter, so the property can be read but not
  // written.
  auto getter = [&](TQRBGetterFunction fn) {
    return tacc(TQRBGetter{fn, this}, TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  };
  const tacc& rw = taccReadWrite;
  const tacc readOnly(1, 0);
  const ttyp logicProviderType(&CLSID_TLogicProviderID, TQRBVarParam());
  const ttyp potProviderType(&CLSID_TPotProviderID, TQRBVarParam());
  const ttyp byte(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  // The callbacks receive "this" as their self pointer and cast it straight back to TFaderCh.
  const tacc onStartChecked(TQRBGetter{&FaderChGetOnStartChecked, this}, TQRBVarParam(),
                            TQRBSetter{&FaderChSetOnStartChecked, this}, TQRBVarParam());
  // The two mute-logic properties share one getter and one setter; the parameter 1 or 2 tells them
  // which bit is meant.
  const tacc muteLogic1(TQRBGetter{&FaderChGetMuteLogicBit, this}, TQRBVarParam(TQRBPropertyData(1u)),
                        TQRBSetter{&FaderChSetMuteLogicBit, this}, TQRBVarParam(TQRBPropertyData(1u)));
  const tacc muteLogic2(TQRBGetter{&FaderChGetMuteLogicBit, this}, TQRBVarParam(TQRBPropertyData(2u)),
                        TQRBSetter{&FaderChSetMuteLogicBit, this}, TQRBVarParam(TQRBPropertyData(2u)));
  auto provider = [](auto& owned) { return tstor(static_cast<IQRBClass*>(owned.get())); };
  // The handler is told after the change, when the new value is already stored, so it can react
  // but not refuse.
  auto after = [&](TQRBChangeFunction fn) {
    return tacc(TQRBChangeCallback{}, TQRBChangeCallback{fn, this});
  };
  // The same handler is told before and after the change and separates the two by eventKind. In
  // the first call it may put the old value back into the new one, which is how a change is
  // refused.
  auto both = [&](TQRBChangeFunction fn) {
    return tacc(TQRBChangeCallback{fn, this}, TQRBChangeCallback{fn, this});
  };
  // "MicControl" and "PreAmpControl" are two names for the one object preAmpControl_: what is set
  // under either name shows under both. The logic and pot providers are read-only here, while the
  // signals that name a source can be written.
  TQRBPropertyInfoTypesEx d[] = {
      {L"MixerID", named(L"MP5_MIXER"), tstor(&mixerID_, 0, 8), rw, &tpresPlain},
      {L"Label", &TypeObjectLabel, object(GetLabel()), after(&TFaderCh::OnLabel), &tpresPlain},
      {L"AltLabel", &TypeObjectLabel, tstorValue, rw, &tpresPlain},
      {L"DefaultView", named(L"MP5_TFT_VIEW_FADER_CH_DFLT"), tstorValue,
       after(&TFaderCh::OnDefaultView), &tpresPlain},
      {L"Pool", named(L"MP5_INPUTPOOL"), tstorValue, rw, &tpresPlain},
      {L"AutoOn", named(L"ONOFF"), tstor(&options_, 0, 1), rw, &tpresPlain},
      {L"Pagebreak", named(L"ONOFF"), tstor(&options_, 1, 1), rw, &tpresPlain},
      {L"MultiChannel", named(L"ONOFF"), tstor(&options_, 2, 1), both(&TFaderCh::OnMultiChannel),
       &tpresPlain},
      {L"CleanFeed", named(L"ONOFF"), tstor(&options_, 3, 1), both(&TFaderCh::OnCleanFeed),
       &tpresPlain},
      {L"Stereo", byte, tstor(&options_, 4, 1), after(&TFaderCh::OnStereo), &tpresPlain},
      {L"OnStartChecked", ttypBool, tstorNone, onStartChecked, &tpresPlain},
      {L"OnStartCheckable", ttypBool, tstorNone, getter(&FaderChGetOnStartCheckable), &tpresPlain},
      {L"AutoOff", named(L"ONOFF"), tstor(&options_, 6, 1), rw, &tpresPlain},
      {L"HasAltSource", named(L"ONOFF"), tstor(&options_, 7, 1), both(&TFaderCh::OnHasAltSource),
       &tpresPlain},
      {L"TimerReset", named(L"ONOFF"), tstor(&logicFcts_, 0, 1), rw, &tpresPlain},
      {L"Voice", named(L"ONOFF"), tstor(&logicFcts_, 1, 1), rw, &tpresPlain},
      {L"PGM1", named(L"ONOFF"), tstor(&logicFcts_, 2, 1), rw, &tpresPlain},
      {L"AutoOffAir", named(L"ONOFF"), tstor(&logicFcts_, 3, 1), rw, &tpresPlain},
      {L"AutoPFL", named(L"ONOFF"), tstor(&logicFcts_, 4, 1), rw, &tpresPlain},
      {L"SoloEffectReturn", named(L"ONOFF"), tstor(&logicFcts_, 5, 1), rw, &tpresPlain},
      {L"SnapshotType", named(L"MP5_SNAPTYPE_CH"), tstorValue, rw, &tpresPlain},
      {L"FaderStart", byte, tstor(&faderStart_, 0, 8), rw,
       const_cast<tpres*>(&PresAttenuation)},
      {L"RoutingRule", named(L"MP5_PGMROUTING"), tstorValue, rw, &tpresPlain},
      {L"LF1", named(L"ONOFF"), tstor(&options2_, 0, 1), rw, &tpresPlain},
      {L"LF2", named(L"ONOFF"), tstor(&options2_, 1, 1), rw, &tpresPlain},
      {L"FF1OnReset", named(L"ONOFF"), tstor(&options2_, 2, 1), rw, &tpresPlain},
      {L"FF2OnReset", named(L"ONOFF"), tstor(&options2_, 3, 1), rw, &tpresPlain},
      {L"PhantomPower", named(L"ONOFF"), tstor(&options2_, 4, 1), rw, &tpresPlain},
      {L"FreezeAGC", named(L"ONOFF"), tstor(&options2_, 5, 1), rw, &tpresPlain},
      {L"PFL1MUTELOGIC", named(L"ONOFF"), tstor(&options2_, 6, 1), rw, &tpresPlain},
      {L"PFL2MUTELOGIC", named(L"ONOFF"), tstor(&options2_, 7, 1), rw, &tpresPlain},
      {L"DefaultAnalogGain", ttyp(VT_I1, std::int8_t{0}, std::int8_t{-20}, std::int8_t{70}),
       tstor(&defaultAnalogGain_, 0, 8), rw, const_cast<tpres*>(&PresUnitDB)},
      {L"CombinedLogic", named(L"MP5_COMBILOGICBITS"), tstorValue, rw, &tpresPlain},
      {L"MuteLogic", named(L"MP5_MUTELOGICBITS"), tstorValue, rw, &tpresPlain},
      {L"MicSource", FaderChAudioIDType(this, L"MicSource", 4), tstorValue, rw, &tpresPlain},
      {L"MicControl", logicType(L"MicControl"), object(&preAmpControl_), rw, &tpresPlain},
      {L"Source", FaderChAudioIDType(this, L"Source", 1), object(&source_),
       both(&TFaderCh::OnSource), &tpresPlain},
      {L"BaseLogicProviderID", logicProviderType, provider(baseProvider_), readOnly, &tpresPlain},
      {L"FaderStartProviderID", logicProviderType, provider(faderStartProvider_), readOnly,
       &tpresPlain},
      {L"PFLProviderID", logicProviderType, provider(pflProvider_), readOnly, &tpresPlain},
      {L"FaderFctProviderID", logicProviderType, provider(faderFctProvider_), readOnly,
       &tpresPlain},
      {L"FaderFct2ProviderID", logicProviderType, provider(faderFct2Provider_), readOnly,
       &tpresPlain},
      {L"ChannelPotProviderID", potProviderType, provider(channelPotProvider_), readOnly,
       &tpresPlain},
      {L"AltSource", FaderChAudioIDType(this, L"Source", 1), tstorValue, rw, &tpresPlain},
      {L"AMXOn", named(L"ONOFF"), tstor(&amxOptions_, 28, 1), rw, &tpresPlain},
      {L"AMXPassive", named(L"ONOFF"), tstor(&amxOptions_, 20, 1), rw, &tpresPlain},
      {L"AMXGroup", named(L"MP5_AMX_GROUP"), tstor(&amxOptions_, 16, 2), rw, &tpresPlain},
      {L"AMXWeight", ttyp(VT_I1, std::int8_t{0}, std::int8_t{-30}, std::int8_t{30}),
       tstor(&amxOptions_, 0, 8), rw, const_cast<tpres*>(&PresHalfDB)},
      {L"QRBMode", ttypBool, tstorNone, getter(&FaderChGetQRBMode), &tpresPlain},
      {L"LampSource", logicType(L"Fader Function 1 Lamp Source 1"), object(&lampSource_), rw,
       &tpresPlain},
      {L"ReadySignal", logicType(L"Ready Signal"), object(&readySignal_), rw, &tpresPlain},
      {L"MuteCondition", logicType(L"Mute Condition"), object(&muteCondition_), rw, &tpresPlain},
      {L"LampSource2", logicType(L"Fader Function 2 Lamp Source 1"), object(&lampSource2_), rw,
       &tpresPlain},
      {L"ChannelOn", logicType(L"Channel On"), object(&channelOn_), rw, &tpresPlain},
      {L"ChannelOff", logicType(L"Channel Off"), object(&channelOff_), rw, &tpresPlain},
      {L"VoiceOn", logicType(L"Voice On"), object(&voiceOn_), rw, &tpresPlain},
      {L"VoiceOff", logicType(L"Voice Off"), object(&voiceOff_), rw, &tpresPlain},
      {L"PreAmpControl", logicType(L"PreAmp Control"), object(&preAmpControl_), rw, &tpresPlain},
      {L"OnStart", logicType(L"On Start"), object(&onStart_), rw, &tpresPlain},
      {L"LampSource1_2", logicType(L"Fader Function 1 Lamp Source 2"), object(&lampSource1_2_),
       rw, &tpresPlain},
      {L"LampSource2_2", logicType(L"Fader Function 2 Lamp Source 2"), object(&lampSource2_2_),
       rw, &tpresPlain},
      {L"SpecialInfo", byte, tstorNone, getter(&FaderChGetSpecialInfo), &tpresPlain},
      {L"Color", named(L"MP5_COLOR"), tstorValue, rw, &tpresPlain},
      {L"MuteLogic_1", byte, tstorNone, muteLogic1, &tpresPlain},
      {L"MuteLogic_2", byte, tstorNone, muteLogic2, &tpresPlain},
      {L"Icon", named(L"MP5_RES_PICTURE"), tstorValue, rw, &tpresPlain},
      {L"Category", named(L"MP5_CATEGORY"), tstorValue, rw, &tpresPlain},
      {L"MuteGroup", named(L"MP5_MUTEGROUPBITS"), tstorValue, rw, &tpresPlain},
  };
  AddProperties(d, static_cast<int>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // The multichannel sources lie in a group of their own, because their number changes at run time
  // while the table above stays fixed.
  RebuildSourceProperties();
}

// Makes one property per element of mcSources_, so two elements give "MCSOURCE_0" and
// "MCSOURCE_1". Each holds a pointer to its element, so this has to run again whenever the list is
// resized or read; otherwise the properties would point at elements that are gone.
void TFaderCh::RebuildSourceProperties() {
  // The whole group goes first: stale properties disappear, and a repeated call leaves no
  // duplicates.
  RemoveGroup(kFaderChSourcesGroup);
  SetGroupNumber(kFaderChSourcesGroup, FADERCH_GROUP_MC_SOURCES);
  const ttyp sourceType(&CLSID_TAudioID, TQRBVarParam());
  for (std::uint32_t i = 0; i < mcSources_.Size(); ++i) {
    const std::wstring name = Platform::FormatW(L"MCSOURCE_%d", static_cast<int>(i));
    TQRBPropertyInfoTypesEx d(name.c_str(), sourceType,
                              tstor(static_cast<IQRBClass*>(mcSources_.At(i))), taccReadWrite,
                              const_cast<tpres*>(&PresAudioID));
    AddProperty(d, kFaderChSourcesGroup);
  }
}

bool TFaderCh::GetSearchProperties(TObjectsList& list) {
  // The names form a single comma-separated string. A property added to the table does not turn up
  // here by itself.
  list.Add(TListObject(
      L"MixerID, Label, AltLabel, DefaultVIew, Pool, Pagebreak, MultiCHannel, CleanFeed, Stereo, "
      L"OnStart, AutoOff, TimerReset, Voice, PGM1, AutoOffAir,AutoPFL, SoloEffectReturn, "
      L"SnapshotType, FaderStart, RoutingRule, LF1, LF2, FF1Onreset, FF2Onreset, PhantomPower, "
      L"DefaultAnalogGain, CombinedLogic, MuteLogic, MicSource, MicControl,Source, AltSource, "
      L"AMXOn, AMXPassive, AMXGroup, AMXWeight, LamPSource, ReadySignal, MuteCOndition, "
      L"LampSource2, CHannelOn, CHannelOff, VoiceOn, VOiceOff, PreAmpControl, Color"));
  return true;
}

// Reading and writing run through the same sequence of calls, so the order of the fields is part
// of the stored form. A field inserted in the middle, or one that is sometimes left out, would
// shift those after it in the binary forms.
void TFaderCh::DoIOObject(TBlockFilter* filter) {
  // Before writing, the references that belong to a mixer are resolved against it. When reading,
  // the mixer number has not arrived yet at this point.
  if (filter->GetDirection() != BF_DIR_READ) BindMixerReferences();
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // Layers, pools and consoles name a channel by its number, which JSON carries no block ID for.
  StreamJSONBlockNumber(values, this);
  // A property that is not registered is passed over without a placeholder.
  auto property = [&](const wchar_t* name) {
    if (IQRBProperty* p = GetProperty(name, false)) values->DoIOProperty(p);
  };
  // The two sources are made by class ID: where audio IDs are not registered they have no value,
  // and an empty one keeps the field in its place (a read one is passed over).
  auto source = [&](const wchar_t* name) {
    if (GetPropertyObject(name)) {
      property(name);
      return;
    }
    TAudioID empty(0u, AUDIOID_OPT_QUIET);
    values->DoIOValue(name, empty.AsBlockValue());
  };
  property(L"MixerID");
  values->DoIOValue(L"ObjectLabel", GetLabel());
  property(L"BaseLogicProviderID");
  values->DoIOValue(L"SourceID", source_.AsBlockValue());
  values->DoIOValue(L"MonitorBusSrcL_ID", monitorLeft_.AsBlockValue());
  values->DoIOValue(L"MonitorBusSrcR_ID", monitorRight_.AsBlockValue());
  values->DoIOValue(L"LampSourceID", lampSource_.AsBlockValue());
  values->DoIOValue(L"ReadySignalID", readySignal_.AsBlockValue());
  values->DoIOValue(L"MuteConditionID", muteCondition_.AsBlockValue());
  property(L"MuteLogic");
  // The option bytes go straight into their fields, so the handlers of "MultiChannel", "CleanFeed"
  // and "Stereo" do not run: loading a channel makes no bus and resizes no list.
  values->DoIOUInt8(L"LogicFcts.Value", &logicFcts_);
  values->DoIOUInt8(L"Options.Value", &options_);
  values->DoIOUInt8(L"Options2.Value", &options2_);
  values->DoIOUInt8(L"FaderStart", &faderStart_);
  values->DoIOUInt8(L"GlobalResourceID", &globalResourceID_);
  values->DoIOValue(L"LampSource2ID", lampSource2_.AsBlockValue());
  values->DoIOValue(L"RemoteSrcID", remoteSource_.AsBlockValue());
  property(L"ChannelPotProviderID");
  source(L"MicSource");
  values->DoIOValue(L"ChannelOnID", channelOn_.AsBlockValue());
  values->DoIOValue(L"ChannelOffID", channelOff_.AsBlockValue());
  values->DoIOValue(L"VoiceOnID", voiceOn_.AsBlockValue());
  values->DoIOValue(L"VoiceOffID", voiceOff_.AsBlockValue());
  property(L"Pool");
  property(L"DefaultView");
  values->DoIOValue(L"PreAmpControl", preAmpControl_.AsBlockValue());
  property(L"SnapshotType");
  property(L"RoutingRule");
  values->DoIOUInt8(L"DefaultAnalogGain", &defaultAnalogGain_);
  property(L"CombinedLogic");
  source(L"AltSource");
  property(L"AltLabel");
  values->DoIOUInt32(L"AMXOptions.Value", &amxOptions_);
  // The colour reference goes as its byte under the property's name: as a nested block its
  // read lost the byte in the binary forms and shifted every later field.
  if (auto* color = dynamic_cast<TColorRef*>(GetPropertyObject(L"Color"))) {
    // The byte is a local copy. When writing it carries the colour out; when reading it is handed
    // to the colour object afterwards.
    std::uint8_t byte = color->GetData();
    values->DoIOUInt8(L"Color", &byte);
    if (filter->GetDirection() == BF_DIR_READ) color->SetPropertyUInt8(L"__color_data", byte);
  }
  property(L"Icon");
  property(L"Category");
  values->DoIOValue(L"OnStartID", onStart_.AsBlockValue());
  values->DoIOValue(L"LampSource1_2ID", lampSource1_2_.AsBlockValue());
  values->DoIOValue(L"LampSource2_2ID", lampSource2_2_.AsBlockValue());
  property(L"MuteGroup");
  EndIO(values);
  // The values the channel's class adds ("FaderOptions": the long label, the second start
  // logic) go in a block of their own, so that files and undo steps keep them.
  DoIOXMLClassValues(*this, filter, L"ClassValues", kFaderChClassValuesBlock);
  // With the flag set the source list is neither written nor read; the values above are handled
  // either way.
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* sources = &mcSources_;
    filter->DoIONamedBO(L"&MCSources", &sources, FADERCH_MC_SOURCES_CHILD_ID);
  }
  if (filter->GetDirection() == BF_DIR_READ) {
    // Makes up for OnStereo, which did not run for the byte just read: 0 for a stereo channel,
    // 0xFF otherwise.
    source_.SetPreferredSubChannel((options_ & FADERCH_OPT_STEREO) ? 0 : 0xFF);
    // The list read replaced the elements the run-time properties were bound to.
    RebuildSourceProperties();
  }
}

std::wstring TFaderCh::GetFaderChName() { return GetLabel()->GetText(); }

// Blocks 0 to 3 are the providers in the order of GetLogicProvider, so block 2 gives the first
// signal of faderFctProvider_. Another block number, or a provider without a signal, gives 0.
std::uint32_t TFaderCh::GetBlockLogicID(std::uint32_t block) {
  ILogicProviderID* provider = GetLogicProvider(block, 0);
  ILogicID* first = provider ? provider->GetFirstLogicID() : nullptr;
  return first ? first->GetValue() : 0;
}

IBVBaseVector* TFaderCh::GetMCSources() { return &mcSources_; }

namespace {

// Null when the channel has no device or the device has no audio part; callers treat that as
// having no faders.
IBOBaseVector* FaderChFadersOf(TFaderCh* channel) {
  IBaseDevice* device = channel->GetDevice();
  IAudio* audio = device ? device->GetAudio() : nullptr;
  return audio ? audio->GetFaders() : nullptr;
}

}  // namespace

// Finds where the channel is shown: the first fader in vector order and, on that fader, the lowest
// layer ID. With an item-ID provider it goes through the registered references, without one it
// scans the faders. If nothing is found it returns null and leaves layerID at 0, which is also a
// valid layer, so callers must test the pointer.
IFader* TFaderCh::FindFader(std::uint8_t& layerID) {
  layerID = 0;
  IBOBaseVector* faders = FaderChFadersOf(this);
  if (IItemIDProvider* provider = faders ? GetItemIDProvider() : nullptr) {
    // The layers that name the channel are the holders of its references: the first fader in
    // vector order among theirs, and on it the lowest layer ID.
    TRegisteredValues references;
    provider->GetReferences(references, nullptr);
    IFader* best = nullptr;
    int bestIndex = 0;
    // One above the highest layer ID, 3, so that it stands for "none yet".
    std::uint32_t bestLayer = 4;
    for (IRegisteredValue* value : references) {
      IBlockObject* holder = value ? value->GetOwner() : nullptr;
      auto* layer = holder ? dynamic_cast<ILayer*>(holder) : nullptr;
      IFader* fader = layer ? layer->GetFader() : nullptr;
      const std::uint32_t id = holder ? holder->GetID() : 4;
      // Holders that are not layers, layers without a fader and IDs outside 0 to 3 are no
      // candidates.
      if (!fader || id > 3) continue;
      const int index = faders->GetIndexOf(fader->AsMPO()->AsBO());
      // The references come in no order to rely on, so the best one is kept by comparison. After
      // fader index 2 with layer 3, a candidate at index 2 with layer 1 replaces it, while one at
      // index 3 with layer 0 does not. A negative index means the fader is not in this device's
      // vector.
      if (index < 0 || (best && (index > bestIndex || (index == bestIndex && id >= bestLayer))))
        continue;
      best = fader;
      bestIndex = index;
      bestLayer = id;
    }
    if (best) layerID = static_cast<std::uint8_t>(bestLayer);
    return best;
  }
  const std::uint32_t count = faders ? faders->Size() : 0;
  const std::uint32_t own = GetID();
  // A layer names the channel by its item ID among the device's channels: comparing the
  // numbers finds the same layers as resolving every reference, without the register's search.
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* fader = dynamic_cast<IFader*>(faders->GetByIndex(i));
    IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
    // Starts above the valid IDs, so the comparison below also rejects an element that is not a
    // layer, which is given ID 4.
    std::uint32_t found = 4;
    for (std::uint32_t k = 0; layers && k < layers->Size(); ++k) {
      IBlockObject* element = layers->GetByIndex(k);
      auto* layer = element ? dynamic_cast<ILayer*>(element) : nullptr;
      const std::uint32_t id = layer ? element->GetID() : 4;
      if (id < found && layer->GetFaderChannelID() == own) found = id;
    }
    // The comparison by number picks the candidate, and the reference is then resolved once per
    // fader to confirm that it leads to this very channel.
    if (found < 4 && fader->GetFaderChannel(static_cast<std::uint8_t>(found)) == this) {
      layerID = static_cast<std::uint8_t>(found);
      return fader;
    }
  }
  return nullptr;
}

// Removal is refused when the channel sits on layer ID 0 of a fader that has further layers. With
// layers A and B, a channel on A blocks it and one on B does not; if A is the fader's single
// layer, the channel may go.
bool TFaderCh::LayersAllowRemoval() {
  IBOBaseVector* faders = FaderChFadersOf(this);
  const std::uint32_t count = faders ? faders->Size() : 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* fader = dynamic_cast<IFader*>(faders->GetByIndex(i));
    IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
    for (std::uint32_t k = 0; layers && k < layers->Size(); ++k) {
      auto* layer = dynamic_cast<IMPObject*>(layers->GetByIndex(k));
      IBlockObject* shown = layer ? layer->GetReferencedObject(L"FaderChID") : nullptr;
      if (shown != static_cast<IBlockObject*>(this)) continue;
      if (layer->AsBO()->GetID() == 0 && layers->Size() > 1) return false;
    }
  }
  return true;
}

// Made on first use and tried again after a null answer, so a channel without a project gets its
// provider once it has one.
IItemIDProvider* TFaderCh::GetItemIDProvider() {
  if (!itemIDProvider_) itemIDProvider_ = MakeDeviceItemIDProvider(this, &IDSchemeFaderChannel);
  return itemIDProvider_.get();
}

// A flag other than 0 asks for the base provider, whatever the kind. The kinds 0 to 3 match the
// offsets given to the providers in the constructor; a higher kind gives null.
ILogicProviderID* TFaderCh::GetLogicProvider(std::uint32_t kind, std::uint8_t flag) {
  if (flag) return baseProvider_.get();
  switch (kind) {
    case 0: return faderStartProvider_.get();
    case 1: return pflProvider_.get();
    case 2: return faderFctProvider_.get();
    case 3: return faderFct2Provider_.get();
    default: return nullptr;
  }
}

// There is one pot provider and no base provider beside it, so a flag other than 0 gives null.
IPotProviderID* TFaderCh::GetPotProviderID(std::uint8_t flag, std::uint32_t) {
  return flag ? nullptr : channelPotProvider_.get();
}

// ---- behaviour: life cycle, handlers, sources, clean feed, mixer, copy, status
namespace {

// The device logic's provider whose first signal is a new channel's ready signal.
constexpr std::uint32_t kFaderChReadyLogicProvider = 28;
// The length of the name table below and the number of elements a multichannel channel gets.
constexpr std::uint32_t kFaderChMultiChannelCount = 6;
const wchar_t* const kFaderChSurroundNames[kFaderChMultiChannelCount] = {
    L"Left", L"Right", L"Center", L"LFE", L"Left Surround", L"Right Surround"};

constexpr std::uint8_t kFaderChProviderMIDI = 10;
constexpr std::uint8_t kFaderChProviderMasterPgm = 11;
constexpr std::uint8_t kFaderChProviderMasterAux = 12;
constexpr std::uint8_t kFaderChProviderSwitchInsert = 18;
constexpr std::uint8_t kFaderChProviderVCAFader = 19;
constexpr std::uint8_t kFaderChProviderOutputFct = 7;
constexpr std::uint8_t kFaderChProviderSuperOutputFct = 9;

// Sources of these three types do not decide the stereo switch on first assignment, are refused
// while the clean feed is on, and set bit 0x01 of the special info.
bool FaderChIsMasterType(std::uint8_t type) {
  return type == kFaderChProviderMIDI || type == kFaderChProviderMasterPgm ||
         type == kFaderChProviderMasterAux;
}

TFaderCh* FaderChOf(void* self) { return static_cast<TFaderCh*>(self); }

// The object is asked for only when the value's type says it holds one; other values give null.
IAudioID* FaderChAudioIDOf(const Bo_ns::TQRBPropertyData& value) {
  Bo_ns::IQRBClass* object = value.GetType() == Bo_ns::VT_USERDEFINED ? value.GetObject() : nullptr;
  return object ? dynamic_cast<IAudioID*>(object) : nullptr;
}

// Reads a switch of the device. A missing device or a missing property counts as off.
bool FaderChDeviceFlag(TFaderCh* channel, const wchar_t* name) {
  IBaseDevice* device = channel->GetDevice();
  IMPObject* model = device ? device->AsMPO() : nullptr;
  return model && model->AsPM()->HasProperty(name, false) &&
         model->AsPM()->GetPropertyUInt8(name, false) != 0;
}

Bo_ns::IBOBaseVector* FaderChCleanFeeds(TFaderCh* channel) {
  IBaseDevice* device = channel->GetDevice();
  IAudio* audio = device ? device->GetAudio() : nullptr;
  return audio ? audio->GetCleanFeeds() : nullptr;
}

// Null without a project; callers then make their change without recording it.
Bo_ns::IUndoManager* FaderChUndo(TFaderCh* channel) {
  IMPProject* project = channel->GetProject();
  return project ? project->GetUndoManager() : nullptr;
}

// How many clean feeds the channel's mixer still allows; 0 without a mixer.
std::uint32_t FaderChAllowedCleanFeeds(TFaderCh* channel, bool otherChannelsOnly) {
  IVirtualMixer* mixer = channel->GetVirtualMixer();
  std::uint32_t code = 0;
  return mixer ? mixer->GetAllowedCleanFeedCount(code, 1, otherChannelsOnly, channel) : 0;
}

IAudioID* FaderChAudioProperty(TFaderCh* channel, const wchar_t* name) {
  return dynamic_cast<IAudioID*>(channel->GetPropertyObject(name));
}

// A microphone input: an assigned input of an I/O channel of I/O type 5 or 17.
bool FaderChIsMicInput(IAudioID* id) { return id && id->IsAssigned() && id->IsIOType5Or17Input(); }

}  // namespace

// ---- life cycle

void TFaderCh::InitAfterInsert() {
  // Layers and clean-feed buses name the channel by this number, so a new channel gets it before
  // anything else.
  if (Bo_ns::IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
  if (IBaseDevice* device = GetDevice()) {
    auto* logic = dynamic_cast<ILogicIDProviding*>(device->GetLogic());
    ILogicProviderID* ready =
        logic ? logic->GetLogicProvider(kFaderChReadyLogicProvider, 0) : nullptr;
    if (ILogicID* first = ready ? ready->GetFirstLogicID() : nullptr) readySignal_.AssignFrom(first);
    // The two lamp sources start out on the channel's own function signals, so a new channel holds
    // references to itself.
    if (ILogicID* first = faderFctProvider_->GetFirstLogicID()) lampSource_.AssignFrom(first);
    if (ILogicID* first = faderFct2Provider_->GetFirstLogicID()) lampSource2_.AssignFrom(first);
    // Bits 0 and 1 are "LF1" and "LF2": they start switched off on a device with a wizard mode.
    if (FaderChDeviceFlag(this, L"WizMode")) options2_ &= static_cast<std::uint8_t>(~0x03u);
  }
  // Gives the pot its encoder, with the present label as text; AfterLabelText looks after the
  // caption from then on.
  channelPotProvider_->CreateEncoder(GetLabel()->GetText(), false);
  IMPProject* project = GetProject();
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* types = global ? global->GetSnapshotTypes() : nullptr;
  // Without any snapshot types in the global data, the number 1 would name nothing, so the
  // property keeps its default.
  if (types && types->Size() != 0) SetPropertyUInt32(L"SnapshotType", 1);
}

void TFaderCh::AfterRead(Bo_ns::TBlockFilter*) { RebuildSourceProperties(); }

// Undoes the channel's ties from the outside in: clean feed, snapshot maps, signals, pot,
// references, layers, and the base class last. The steps need the device, the providers and the
// item ID, so they run while these still work.
void TFaderCh::BeforeDelete() {
  // The bus's source change would record the switch of a channel that is going: the channel
  // comes back whole from its list's undo record.
  options_ &= static_cast<std::uint8_t>(~FADERCH_OPT_CLEANFEED);
  // The bit was cleared in the field, so no handler has run. The bus is found through its own
  // reference to the channel, which does not depend on the bit.
  if (GetCleanFeedBus()) DeleteCleanFeed();
  const auto id = static_cast<std::uint16_t>(GetID());
  if (IBaseDevice* device = GetDevice()) {
    // A mixer's removal clears every channel of it from each of the device's maps: the cast
    // learnt once per class keeps that walk linear in the maps.
    TMPObjectVec* maps = device->GetSnapshotChannels();
    for (std::uint32_t i = 0; maps && i < maps->Size(); ++i)
      if (auto* entry = Qrbutil_ns::InterfaceCast<IMixerSnapshotChannel>(maps->GetByIndex(i)))
        entry->ClearChannel(id);
  }
  // The channel's own signals may name its own addresses (the lamp sources do from the start):
  // they go with the channel and come back with its list's undo record.
  for (TLogicProviderID* provider :
       {faderStartProvider_.get(), pflProvider_.get(), faderFctProvider_.get(), faderFct2Provider_.get()})
    provider->RemoveLogicIDsExcept(this);
  channelPotProvider_->RemoveFromPotIDs();
  // Null takes the references to this channel away instead of sending them to another number.
  if (Bo_ns::IItemIDProvider* provider = GetItemIDProvider()) provider->UpdateReferences(nullptr);
  IBaseDevice* device = GetDevice();
  // Runs after the references were cleared: the layers that showed this channel have lost it by
  // now and count as being without a channel.
  if (IAudio* audio = device ? device->GetAudio() : nullptr) audio->RemoveLayersWithoutFaderCh();
  TMPXMLObject::BeforeDelete();
  // The release of the owned values records the channel itself, which undo meets before the
  // list comes back: the list as it stands now brings the channel back for those records first.
  if (Bo_ns::IUndoManager* undo = FaderChUndo(this))
    if (IBlockObject* list = GetParent()) undo->SaveObject(list, L"Delete", L"", L"");
}

// ---- property handlers

bool TFaderCh::SetLabel(const std::wstring& text) {
  // A refused label leaves the pot and the bus with their old names.
  if (!TMPXMLObject::SetLabel(text)) return false;
  AfterLabelText();
  return true;
}

// Carries the label on to the pot and the clean-feed bus. Both ways of changing the label end
// here: SetLabel, and the property through OnLabel.
void TFaderCh::AfterLabelText() {
  const std::wstring label = GetLabel()->GetText();
  IEncoder* encoder = channelPotProvider_->GetEncoder();
  IMPObject* pot = encoder ? encoder->AsMPObject() : nullptr;
  if (pot) {
    const std::wstring caption = pot->GetLabel()->GetText();
    // The caption follows the label while it is empty or begins with "Pot.": the label "Mic 1"
    // makes it "Pot. Mic 1". A caption such as "Gain" was given to the pot itself and stays.
    if (caption.empty() || caption.compare(0, 4, L"Pot.") == 0) pot->AsEO()->SetLabel(L"Pot. " + label);
  }
  if (auto* bus = dynamic_cast<IMPObject*>(GetCleanFeedBus())) bus->AsEO()->SetLabel(GetName());
}

void TFaderCh::OnLabel(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                       Bo_ns::TQRBPropertyData&, int eventKind) {
  if (eventKind == Bo_ns::PROP_EVENT_AFTER_CHANGE) FaderChOf(self)->AfterLabelText();
}

void TFaderCh::OnDefaultView(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                             Bo_ns::TQRBPropertyData&, int eventKind) {
  if (eventKind != Bo_ns::PROP_EVENT_AFTER_CHANGE) return;
  // The first channel view with a usable type also becomes the mixer's default, since the mixer's
  // setting is written while it is still 0. Later views leave it alone.
  TFaderCh* channel = FaderChOf(self);
  auto* view = dynamic_cast<ITFTView*>(channel->GetReferencedObject(L"DefaultView"));
  const std::uint8_t type = view ? view->GetViewType() : 0;
  IVirtualMixer* mixer = channel->GetVirtualMixer();
  // 255 is "no view type" as 0 is.
  if (type == 0 || type == 255 || !mixer) return;
  Bo_ns::IQRBPropertyManager* settings = mixer->AsPM();
  if (settings->GetPropertyUInt32(L"DefaultFaderViewType") == 0)
    settings->SetPropertyUInt32(L"DefaultFaderViewType", type);
}

void TFaderCh::OnMultiChannel(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData& oldValue,
                              Bo_ns::TQRBPropertyData& newValue, int eventKind) {
  // Multichannel and alternative source exclude each other. Switching on is refused before the
  // change while "HasAltSource" is set; after a change that went through, any alternative source
  // left over is cleared and the list gets its six elements, or none when switched off.
  TFaderCh* channel = FaderChOf(self);
  const bool on = newValue.ToUInt32() != 0;
  if (eventKind == Bo_ns::PROP_EVENT_BEFORE_CHANGE) {
    // Only the switch on is refused: a channel read with both bits must still be mended.
    if (on && (channel->options_ & FADERCH_OPT_HASALTSOURCE)) newValue = oldValue;
    return;
  }
  if (eventKind != Bo_ns::PROP_EVENT_AFTER_CHANGE) return;
  if (on)
    if (IAudioID* alt = FaderChAudioProperty(channel, L"AltSource")) alt->Clear();
  channel->ResizeMCSources(on ? kFaderChMultiChannelCount : 0);
}

void TFaderCh::OnHasAltSource(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData& oldValue,
                              Bo_ns::TQRBPropertyData& newValue, int eventKind) {
  // The counterpart of OnMultiChannel: refused while the channel is multichannel. Switching off
  // also drops the alternative source, so that none stays behind unseen.
  TFaderCh* channel = FaderChOf(self);
  const bool on = newValue.ToUInt32() != 0;
  if (eventKind == Bo_ns::PROP_EVENT_BEFORE_CHANGE) {
    if (on && (channel->options_ & FADERCH_OPT_MULTICHANNEL)) newValue = oldValue;
    return;
  }
  if (eventKind != Bo_ns::PROP_EVENT_AFTER_CHANGE) return;
  if (!on)
    if (IAudioID* alt = FaderChAudioProperty(channel, L"AltSource")) alt->Clear();
  // Runs for both directions: with or without an alternative source, a change of this switch
  // leaves no multichannel elements.
  channel->ResizeMCSources(0);
}

void TFaderCh::OnCleanFeed(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData& oldValue,
                           Bo_ns::TQRBPropertyData& newValue, int eventKind) {
  TFaderCh* channel = FaderChOf(self);
  const bool on = newValue.ToUInt32() != 0;
  if (eventKind == Bo_ns::PROP_EVENT_BEFORE_CHANGE) {
    // With no clean feed left for this mixer, the switch on is turned back into the old value;
    // switching off is not limited.
    if (on && FaderChAllowedCleanFeeds(channel, true) == 0) newValue = oldValue;
    return;
  }
  // While cleanFeedWork_ is set, the code that changed the property deals with the bus itself;
  // acting here as well would do the work twice.
  if (eventKind != Bo_ns::PROP_EVENT_AFTER_CHANGE || channel->cleanFeedWork_) return;
  if (on) channel->CreateCleanFeed();
  else channel->DeleteCleanFeed();
}

void TFaderCh::OnStereo(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                        Bo_ns::TQRBPropertyData& newValue, int eventKind) {
  // Stereo prefers sub-channel 0, and 0xFF is given for a channel that is not stereo.
  if (eventKind != Bo_ns::PROP_EVENT_AFTER_CHANGE) return;
  FaderChOf(self)->source_.SetPreferredSubChannel(newValue.ToUInt32() != 0 ? 0 : 0xFF);
}

void TFaderCh::OnSource(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                        Bo_ns::TQRBPropertyData& newValue, int eventKind) {
  // Works in two steps. Before the change, the first source of a still unused channel gives it a
  // label and a format; after the change, the stereo switch and the sub-channel are fitted to the
  // source now stored.
  TFaderCh* channel = FaderChOf(self);
  if (eventKind == Bo_ns::PROP_EVENT_BEFORE_CHANGE) {
    IAudioID* next = FaderChAudioIDOf(newValue);
    IAudioID* alt = FaderChAudioProperty(channel, L"AltSource");
    // "First" means that nothing is in place yet: no clean feed, no assigned alternative source
    // and an empty source. Replacing one source with another therefore keeps the label and the
    // stereo switch.
    const bool first = !(channel->options_ & FADERCH_OPT_CLEANFEED) && !(alt && alt->IsAssigned()) &&
                       channel->source_.IsEmpty() && next && next->IsAssigned();
    // A source the channel's store refuses changes nothing, its label and format neither.
    if (!first || !channel->source_.IsAcceptedFrom(next)) return;
    // A label that is already there is kept.
    if (channel->GetLabel()->GetText().empty()) channel->SetLabel(next->GetName(0, 0, 0, 0));
    if (!FaderChIsMasterType(next->GetProviderType()))
      channel->SetPropertyUInt8(L"Stereo", next->GetFormat() == AUDIOFMT_STEREO ? 1 : 0);
    return;
  }
  if (eventKind != Bo_ns::PROP_EVENT_AFTER_CHANGE) return;
  // The provider types 11 and 12 switch stereo off. For the others, a stereo channel with a stereo
  // source is moved to sub-channel 0, so a source stored with sub-channel 1 ends up with 0.
  const std::uint8_t type = channel->source_.GetProviderType();
  if (type == kFaderChProviderMasterPgm || type == kFaderChProviderMasterAux)
    channel->SetPropertyUInt8(L"Stereo", 0);
  else if ((channel->options_ & FADERCH_OPT_STEREO) && channel->source_.GetFormat() == AUDIOFMT_STEREO &&
           channel->source_.GetSubChannel() != 0)
    channel->source_.SetSubChannel(0);
}

// Element 3, for example, prefers sub-channel 3 and is labelled "LFE". A count of 0 empties the
// list. The properties are rebuilt last, because they point at the elements the resize made or
// removed.
void TFaderCh::ResizeMCSources(std::uint32_t count) {
  mcSources_.Resize(count, nullptr);
  for (std::uint32_t i = 0; i < mcSources_.Size() && i < kFaderChMultiChannelCount; ++i) {
    TAudioID* element = mcSources_.At(i);
    element->SetPreferredSubChannel(static_cast<std::uint8_t>(i));
    element->SetIDLabel(kFaderChSurroundNames[i]);
  }
  RebuildSourceProperties();
}

// ---- sources

bool TFaderCh::AcceptsSource(IAudioID* reference, IAudioID* source, TIDSourceInfo*) {
  // No source means the reference is being cleared, which is allowed.
  if (!source) return true;
  const std::uint8_t type = source->GetProviderType();
  if ((options_ & FADERCH_OPT_CLEANFEED) && FaderChIsMasterType(type)) return false;
  if (type == kFaderChProviderSwitchInsert) return false;
  // The microphone rule applies when the reference in question is the channel's own "MicSource":
  // an assigned source must then be an input of I/O type 5 or 17. An unassigned one passes.
  IAudioID* mic = FaderChAudioProperty(this, L"MicSource");
  if (reference && reference == mic && source->IsAssigned() && !source->IsIOType5Or17Input())
    return false;
  return true;
}

// ---- clean feed

Bo_ns::IBlockObject* TFaderCh::GetCleanFeedBus() {
  // The link is stored on the side of the bus, in its "CFSource", so the channel has to search the
  // device's clean feeds. Null when no bus names it.
  Bo_ns::IBOBaseVector* feeds = FaderChCleanFeeds(this);
  for (std::uint32_t i = 0; feeds && i < feeds->Size(); ++i) {
    auto* bus = dynamic_cast<IMPObject*>(feeds->GetByIndex(i));
    if (bus && bus->GetReferencedObject(L"CFSource") == static_cast<Bo_ns::IBlockObject*>(this))
      return bus->AsBO();
  }
  return nullptr;
}

// Returns true when the switch really changed. With deleteBus false, switching off sets the bus
// free and leaves it in the list.
bool TFaderCh::SetCleanFeed(bool on, bool deleteBus) {
  if (on == ((options_ & FADERCH_OPT_CLEANFEED) != 0)) return false;
  // Keeps OnCleanFeed from handling the bus during the change, as the handler knows nothing of
  // deleteBus.
  cleanFeedWork_ = true;
  const int answer = SetPropertyUInt8(L"CleanFeed", on ? 1 : 0);
  cleanFeedWork_ = false;
  // OnCleanFeed can refuse the switch on when the mixer's limit is reached; the buses are then
  // left untouched.
  if (answer != Bo_ns::PROP_SET_CHANGED) return false;
  if (on) CreateCleanFeed();
  else if (deleteBus) DeleteCleanFeed();
  else ReleaseCleanFeed();
  return true;
}

// Takes a bus in this order: the one that already names the channel, the first free one in the
// list, and a new one from the mixer. Calling it again therefore finds the same bus instead of
// taking a second.
void TFaderCh::CreateCleanFeed() {
  Bo_ns::IBOBaseVector* feeds = FaderChCleanFeeds(this);
  if (!feeds) return;
  const bool stereo = (options_ & FADERCH_OPT_STEREO) != 0;
  IMPObject* own = nullptr;
  IMPObject* free = nullptr;
  // The search ends at the channel's own bus, but a free one is just noted, since the own bus may
  // still follow.
  for (std::uint32_t i = 0; i < feeds->Size() && !own; ++i) {
    auto* bus = dynamic_cast<IMPObject*>(feeds->GetByIndex(i));
    if (!bus) continue;
    if (bus->GetReferencedObject(L"CFSource") == static_cast<Bo_ns::IBlockObject*>(this)) own = bus;
    else if (!free && bus->AsPM()->GetPropertyUInt32(L"CFSource") == 0) free = bus;
  }
  IMPObject* bus = own ? own : free;
  // Set until the bus is bound, so that a change of the "CleanFeed" property during the insertion
  // does not start this work again.
  cleanFeedWork_ = true;
  if (!bus)
    if (IVirtualMixer* mixer = GetVirtualMixer())
      if (ICleanFeedBus* made = mixer->InsertCleanFeed(stereo ? AUDIOFMT_STEREO : AUDIOFMT_MONO, this))
        bus = made->AsMPO();
  if (bus) {
    Bo_ns::IItemIDProvider* provider = GetItemIDProvider();
    bus->AsPM()->SetPropertyUInt32(L"CFSource", provider ? provider->GetID() : 0);
    bus->AsPM()->SetPropertyUInt32(L"BusType", 3);
    // The format is set for a reused bus too, since it may still have that of its former channel.
    if (auto* sum = dynamic_cast<ISumBus*>(bus->AsBO()))
      sum->SetBusFormat(stereo ? AUDIOFMT_STEREO : AUDIOFMT_MONO);
  }
  cleanFeedWork_ = false;
}

void TFaderCh::DeleteCleanFeed() {
  Bo_ns::IBlockObject* bus = GetCleanFeedBus();
  if (!bus) return;
  // On a device with a wizard type the bus stays in the list and is only released.
  if (FaderChDeviceFlag(this, L"WizType")) {
    ReleaseCleanFeed();
    return;
  }
  Bo_ns::IBOBaseVector* feeds = FaderChCleanFeeds(this);
  // The whole list is recorded before the deletion, so that undo can bring the bus back.
  if (Bo_ns::IUndoManager* undo = FaderChUndo(this))
    undo->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(feeds), L"Delete CF", L"", L"");
  cleanFeedWork_ = true;
  feeds->DeleteObject(bus);
  cleanFeedWork_ = false;
}

void TFaderCh::ReleaseCleanFeed() {
  auto* bus = dynamic_cast<IMPObject*>(GetCleanFeedBus());
  if (!bus) return;
  cleanFeedWork_ = true;
  // Item ID 0 is the global provider of the fader-channel ID type: the bus is free again.
  bus->AsPM()->SetPropertyUInt32(L"CFSource", 0);
  cleanFeedWork_ = false;
}

// ---- virtual mixer

void TFaderCh::BindMixerReferences() {
  // The mixer's own item-ID provider is what the references resolve in: it exists from now on.
  IVirtualMixer* mixer = GetVirtualMixer();
  if (Bo_ns::IItemIDProviding* scope = mixer ? mixer->AsItemIDProviding() : nullptr) {
    // A device's first mixer is made before its project: it learns the project here.
    if (!scope->GetItemIDProvider())
      if (auto* model = dynamic_cast<TMPObject*>(mixer->AsMPO())) model->ResolveProject();
    // Called for its effect: the provider is made on request, and by now the mixer had its chance
    // to learn its project.
    scope->GetItemIDProvider();
  }
  // These three count within a mixer, so the same number leads to another object under another
  // mixer. Their cached targets are renewed here. The property's object may be the reference
  // itself or an item ID that holds one, and both are tried.
  for (const wchar_t* name : {L"RoutingRule", L"CombinedLogic", L"AMXGroup"}) {
    auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(GetPropertyObject(name));
    if (!reference)
      if (auto* item = dynamic_cast<Bo_ns::IItemID*>(GetPropertyObject(name))) reference = item->AsRefBase();
    if (reference) reference->UpdateCache(Bo_ns::IDCACHE_REFERENCE_CHANGED);
  }
}

bool TFaderCh::SetMixerNumber(std::uint8_t number) {
  // Recorded before the number changes, so that undo has the old one.
  if (Bo_ns::IUndoManager* undo = FaderChUndo(this))
    undo->SaveObject(this, L"Set", L"MixerID", std::to_wstring(number));
  if (number == mixerID_) return true;
  // The number comes first: BindMixerReferences looks up the mixer through it, and the snapshot
  // map is then given the same number.
  SetPropertyUInt8(L"MixerID", number);
  BindMixerReferences();
  RecordInSnapshotMap(number);
  return true;
}

// Keeps the device's snapshot map in step with the channel's mixer. An existing entry is used
// where possible, and a new one is added when the others belong to other channels. A device
// without maps needs nothing.
void TFaderCh::RecordInSnapshotMap(std::uint8_t number) {
  IBaseDevice* device = GetDevice();
  TMPObjectVec* maps = device ? device->GetSnapshotChannels() : nullptr;
  if (!maps) return;
  const auto id = static_cast<std::uint16_t>(GetID());
  // A channel of no mixer has no place in any mixer's column: it only leaves the map.
  if (number == VMIXER_NONE) {
    for (std::uint32_t i = 0; i < maps->Size(); ++i)
      if (auto* entry = dynamic_cast<IMixerSnapshotChannel*>(maps->GetByIndex(i))) entry->ClearChannel(id);
    return;
  }
  IMixerSnapshotChannel* target = nullptr;
  for (std::uint32_t i = 0; i < maps->Size() && !target; ++i) {
    auto* entry = dynamic_cast<IMixerSnapshotChannel*>(maps->GetByIndex(i));
    if (entry && !entry->HasOtherChannel(id)) target = entry;
  }
  if (!target) {
    // A new entry takes the number after the highest: with 12 as the highest it gets 13, and in an
    // empty map 1. If the limit were 12, 13 would be too high and a number between 1 and 12 is
    // asked for instead. A limit of 0 or less counts as none.
    std::uint32_t highest = 0;
    for (std::uint32_t i = 0; i < maps->Size(); ++i)
      highest = std::max(highest, maps->GetByIndex(i)->GetID());
    std::uint32_t next = highest + 1;
    const std::int32_t limit = GetConst(L"RESOURCE.MAX_FADER_CHS");
    if (limit > 0 && next > static_cast<std::uint32_t>(limit))
      next = maps->GetHighestUniqueID(1u, static_cast<std::uint32_t>(limit));
    if (Bo_ns::IUndoManager* undo = FaderChUndo(this))
      undo->SaveObject(maps, L"Insert SnapshotCHannel", L"", L"");
    Bo_ns::IBlockObject* made = maps->InsertNew(-1);
    if (made) made->SetID(next, 0);
    target = made ? dynamic_cast<IMixerSnapshotChannel*>(made) : nullptr;
  }
  if (target) target->SetChannel(id, number);
}

// ---- copying

bool TFaderCh::AssignFrom(Bo_ns::IQRBEditObject* source) {
  auto* other = dynamic_cast<TFaderCh*>(source);
  // A source of another class, or the channel itself, is turned down before anything is recorded
  // or changed.
  if (!other || other == this) return false;
  // Most of the copy goes straight into the fields: the channel as it was is one undo record.
  if (Bo_ns::IUndoManager* undo = FaderChUndo(this)) undo->SaveObject(this, L"Set", L"", L"");
  GetLabel()->Assign(other->GetLabel());
  // Two channels without a device do not count as being on the same one.
  const bool sameDevice = GetDevice() && GetDevice() == other->GetDevice();
  if (sameDevice) {
    // These are numbers in the device's or project's lists, copied as they stand, so they are
    // taken over within one device. The routing rule belongs to a mixer and also needs the same
    // mixer number.
    for (const wchar_t* name : {L"Pool", L"DefaultView", L"SnapshotType"})
      SetPropertyUInt32(name, other->GetPropertyUInt32(name));
    if (mixerID_ == other->mixerID_) SetPropertyUInt32(L"RoutingRule", other->GetPropertyUInt32(L"RoutingRule"));
  }
  source_.AssignFrom(static_cast<IAudioID*>(&other->source_));
  remoteSource_.AssignFrom(static_cast<IAudioID*>(&other->remoteSource_));
  muteCondition_.AssignFrom(static_cast<ILogicID*>(&other->muteCondition_));
  channelOn_.AssignFrom(static_cast<ILogicID*>(&other->channelOn_));
  channelOff_.AssignFrom(static_cast<ILogicID*>(&other->channelOff_));
  voiceOn_.AssignFrom(static_cast<ILogicID*>(&other->voiceOn_));
  voiceOff_.AssignFrom(static_cast<ILogicID*>(&other->voiceOff_));
  onStart_.AssignFrom(static_cast<ILogicID*>(&other->onStart_));
  preAmpControl_.AssignFrom(static_cast<ILogicID*>(&other->preAmpControl_));
  SetPropertyUInt32(L"MuteLogic", other->GetPropertyUInt32(L"MuteLogic"));
  logicFcts_ = other->logicFcts_;
  // The clean-feed bit stays the channel's own until its bus is made.
  options_ = static_cast<std::uint8_t>((other->options_ & ~FADERCH_OPT_CLEANFEED) |
                                       (options_ & FADERCH_OPT_CLEANFEED));
  // The byte was written past the property manager, so the values cached for its bits have to be
  // read again.
  RefreshCachedValuesAt(&options_, sizeof(options_));
  // When the source has a clean feed and this channel does not, the switch is made through
  // SetCleanFeed, which also provides the bus. If the mixer allows no more, the channel stays
  // without. A clean feed this channel already has is kept.
  if ((other->options_ & FADERCH_OPT_CLEANFEED) && !(options_ & FADERCH_OPT_CLEANFEED) &&
      FaderChAllowedCleanFeeds(this, false) > 0)
    SetCleanFeed(true, true);
  options2_ = other->options2_;
  amxOptions_ = other->amxOptions_;
  faderStart_ = other->faderStart_;
  // As with options_ above, the direct writes are followed by a refresh of the cached values.
  RefreshCachedValuesAt(&options2_, sizeof(options2_));
  RefreshCachedValuesAt(&amxOptions_, sizeof(amxOptions_));
  RefreshCachedValuesAt(&faderStart_, sizeof(faderStart_));
  SetPropertyInt8(L"DefaultAnalogGain", other->GetPropertyInt8(L"DefaultAnalogGain"));
  SetPropertyUInt32(L"CombinedLogic", other->GetPropertyUInt32(L"CombinedLogic"));
  RunIDLocalizer(0);
  return true;
}

// ---- status and columns

std::uint8_t TFaderCh::GetSpecialInfo() {
  // Computed anew on each call from the present state, as a set of independent bits. A channel
  // with a source of provider type 11 and the default start signal has at least 0x01 and 0x40,
  // that is 0x41.
  std::uint8_t bits = 0;
  const std::uint8_t type = source_.GetProviderType();
  if (FaderChIsMasterType(type)) bits |= 0x01;
  if (type == kFaderChProviderVCAFader) bits |= 0x02;
  IAudioID* micSource = FaderChAudioProperty(this, L"MicSource");
  // "MicSource" goes before the ordinary source, which counts when the first is no microphone
  // input.
  IAudioID* mic = FaderChIsMicInput(micSource) ? micSource : FaderChIsMicInput(&source_) ? &source_ : nullptr;
  IBaseDevice* device = GetDevice();
  if (mic) {
    IBaseDevice* micDevice = mic->GetDevice();
    // A device that is not found counts as allowing the exchange.
    if (micDevice && micDevice != device &&
        !((!device || device->AllowsLogicExchange(false)) && micDevice->AllowsLogicExchange(false)))
      bits |= 0x04;
    bits |= 0x08;
  }
  if (IVirtualMixer* mixer = GetVirtualMixer()) {
    // Bit 0x10 says that a clean feed could not be switched on now; a channel that already has one
    // does not get it.
    if (!(options_ & FADERCH_OPT_CLEANFEED) && FaderChAllowedCleanFeeds(this, false) == 0) bits |= 0x10;
    if (mixer->AsPM()->GetPropertyBool(L"AutoMixOn")) bits |= 0x20;
  }
  // The same condition as for "OnStartCheckable": the start signal is free or holds the default.
  if (!onStart_.IsAssigned() || onStart_.GetValue() == defaultOnStart_.GetValue()) bits |= 0x40;
  if ((options_ & FADERCH_OPT_STEREO) &&
      (type == kFaderChProviderOutputFct || type == kFaderChProviderSuperOutputFct)) {
    IFittingProcessor* fitting = device ? device->GetFittingProcessor() : nullptr;
    const std::int32_t count = fitting ? fitting->GetMinOFCount() : 0;
    Bo_ns::IBlockObject* provider = source_.GetProviderObject();
    Bo_ns::IBlockObject* parent = provider ? provider->GetParent() : nullptr;
    auto* list = parent ? dynamic_cast<Bo_ns::IBOBaseVector*>(parent) : nullptr;
    // The provider's place in its list decides bit 0x80. With a minimum count of 4, the indexes 3,
    // 7 and 11 have the remainder 3 and set it, while index 4 has the remainder 0 and does not. A
    // provider outside such a list gets -1 and is passed over.
    const int index = list ? list->GetIndexOf(provider) : -1;
    // Without a minimum count there is no grouping to take the index in.
    if (count > 0 && index >= 0 && index % count == 3) bits |= 0x80;
  }
  return bits;
}

// Gives the text of a list column for a channel. Another object, or a column above 40, gives an
// empty text.
std::wstring GetFaderChColumnText(std::uint32_t column, Bo_ns::IQRBClass* object) {
  auto* channel = object ? dynamic_cast<TFaderCh*>(object) : nullptr;
  if (!channel || column > 40) return std::wstring();
  // Indexed by column number. A null entry marks a column that has its own case in the switch
  // below; without that case the default branch would ask for a property with a null name.
  static const wchar_t* const kNames[41] = {
      nullptr,          nullptr,        L"Pool",          nullptr,        L"DefaultAnalogGain",
      L"PhantomPower",  L"MultiChannel", L"RoutingRule",  L"DefaultView", L"FaderStart",
      L"OnStart",       L"AutoOff",     L"SnapshotType",  L"MuteLogic",   L"TimerReset",
      L"AutoOffAir",    L"Voice",       L"AutoPFL",       L"PGM1",        L"SoloEffectReturn",
      L"LF1",           L"LF2",         L"FF1OnReset",    L"FF2OnReset",  L"CombinedLogic",
      L"HasAltSource",  nullptr,        L"AltLabel",      L"MicSource",   L"MicControl",
      nullptr,          L"AMXPassive",  L"AMXWeight",     L"Color",       L"FreezeAGC",
      L"Category",      L"Icon",        L"PFL1MUTELOGIC", L"PFL2MUTELOGIC", L"AUTOON",
      L"MuteGroup"};
  switch (column) {
    case 0:
    // Columns 0 and 1 share this answer.
    case 1: return (channel->GetOptions() & FADERCH_OPT_STEREO) ? L"Stereo" : L"";
    case 3: return (channel->GetOptions() & FADERCH_OPT_CLEANFEED) ? L"N-1" : L"";
    case 26: {
      IAudioID* alt = FaderChAudioProperty(channel, L"AltSource");
      return alt ? alt->GetName(0, 0, 0, 0) : std::wstring();
    }
    case 30:
      // Two properties in one column: the texts of "AMXOn" and "AMXGroup", separated by a comma.
      return Platform::FormatW(L"%s, %s", channel->GetPropertyText(L"AMXOn", nullptr, L"").c_str(),
                               channel->GetPropertyText(L"AMXGroup", nullptr, L"").c_str());
    default: return channel->GetPropertyText(kNames[column], nullptr, L"");
  }
}

}  // namespace Mpd_ns
