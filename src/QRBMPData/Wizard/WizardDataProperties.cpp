// The sixty properties of the wizard data and the rules their callbacks share.
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include "QRBData/CharFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarStringDef.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/ValuePresentation.h"
#include "QRBMPData/Wizard/WizardData.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Filled once, by the first registration; read for the rest of the program.
std::map<std::wstring, TEWizModuleTypeID>& WizardModuleTypes() {
  // The map is allocated once and not deleted, so it stays usable during static destruction. Its
  // content can still grow after the first fill, because GetModuleTypeID inserts names it does not
  // find; access therefore needs WizardModuleTypesLock.
  static auto* types = new std::map<std::wstring, TEWizModuleTypeID>;
  return *types;
}
std::mutex& WizardModuleTypesLock() {
  // Kept on the heap for the same reason as the map: a lookup late in program shutdown must still
  // find a live mutex.
  static auto* lock = new std::mutex;
  return *lock;
}
std::once_flag& WizardModuleTypesFilled() {
  // One flag for the whole program, not one per object, so a second wizard data object finds the
  // map filled and skips the work.
  static std::once_flag filled;
  return filled;
}

// The box of an availability or label selector; 0 for any other selector.
std::uint32_t WizardBoxOfSelector(std::uint8_t selector) {
  // The position in this array gives the box number: selector 3 stands at index 0 and means box 1,
  // selector 15 at index 3 means box 4, selector 25 means box 6. The order must match the
  // available(n) and label(n) rows in RegisterProperties.
  static constexpr std::uint8_t kBoxSelectors[] = {3, 4, 5, 15, 24, 25};
  for (std::uint32_t i = 0; i < std::size(kBoxSelectors); ++i)
    if (kBoxSelectors[i] == selector) return i + 1;
  return 0;
}

// A selector counts only when it is the first parameter and an unsigned byte. An integer of
// another width is treated as no selector, and the callbacks then pass 0xFF.
bool WizardIsSelectorParam(const TQRBVarParam& params) {
  return params.GetCount() > 0 && params[0].GetType() == VT_UI1;
}

}  // namespace

// The free functions the property descriptions bind to the object.
struct TWizardDataCallbacks {
  // The cast does no adjustment, so the pointer bound into a callback must be exactly a
  // TWizardData*. A pointer to one of the base classes would give a wrong address, as the class
  // has several bases.
  static TWizardData* Self(void* object) { return static_cast<TWizardData*>(object); }

  // The group is fixed at compile time and the selector arrives at run time. UseDanteModule, for
  // example, is bound to Get<WIZ_VALUES_MODULE> with selector 14, which calls
  // GetSelectedValue(WIZ_VALUES_MODULE, 14, out).
  template <TEWizValueGroup G>
  static bool Get(void* object, TQRBPropertyData& out, const TQRBVarParam& params) {
    const std::uint8_t selector = WizardIsSelectorParam(params) ? params[0].ToUInt8() : 0xFF;
    return Self(object)->GetSelectedValue(G, selector, out);
  }
  template <TEWizValueGroup G>
  static bool Set(void* object, const TQRBPropertyData& in, const TQRBVarParam& params) {
    // Chosen the same way as in Get, so that reading and writing a property address the same
    // member of the group.
    const std::uint8_t selector = WizardIsSelectorParam(params) ? params[0].ToUInt8() : 0xFF;
    return Self(object)->SetSelectedValue(G, selector, in);
  }

  // After-events never act while suspended. Most act for mode 2 only, on an active object; the
  // PPM settings whatever WizMode; the TFT view choices for any mode of event and of WizMode;
  // the dim level for any mode of event on an active object.
  static void Act(void* object, IQRBProperty* property, const TQRBPropertyData& oldValue,
                  TQRBPropertyData& newValue, bool afterOnly, bool activeOnly, int mode) {
    TWizardData* self = Self(object);
    // The suspended state is tested without regard to the flags, so a snapshot, which is created
    // suspended, changes nothing in the project through its after-events. afterOnly drops events
    // of another mode, and activeOnly drops events while WizMode is 0.
    if (self->suspended_ || (afterOnly && mode != PROP_EVENT_AFTER_CHANGE) ||
        (activeOnly && self->wizMode_ == 0))
      return;
    // ValueChanged receives the new value as const, so an after-event can react to the change but
    // not alter or refuse it. Refusing is left to the before-events.
    self->ValueChanged(property, oldValue, newValue);
  }
  static void After(void* object, IQRBProperty* property, const TQRBPropertyData& oldValue,
                    TQRBPropertyData& newValue, int mode) {
    // The two flags are afterOnly and activeOnly. The wrappers cover their four combinations:
    // true/true here, true/false for the PPM settings, false/false for the view choices and
    // false/true for the dim level.
    Act(object, property, oldValue, newValue, true, true, mode);
  }
  static void AfterAnyWizMode(void* object, IQRBProperty* property,
                              const TQRBPropertyData& oldValue, TQRBPropertyData& newValue,
                              int mode) {
    Act(object, property, oldValue, newValue, true, false, mode);
  }
  static void AfterAnyMode(void* object, IQRBProperty* property, const TQRBPropertyData& oldValue,
                           TQRBPropertyData& newValue, int mode) {
    Act(object, property, oldValue, newValue, false, false, mode);
  }
  static void AfterAnyEvent(void* object, IQRBProperty* property,
                            const TQRBPropertyData& oldValue, TQRBPropertyData& newValue,
                            int mode) {
    Act(object, property, oldValue, newValue, false, true, mode);
  }
  // The fader type is only stored.
  static void AfterNothing(void*, IQRBProperty*, const TQRBPropertyData&, TQRBPropertyData&,
                           int) {}

  // A before-event that hands a changed number on and keeps the old value when refused.
  static void HandOn(TWizardData* self, IQRBProperty* property, const TQRBPropertyData& oldValue,
                     TQRBPropertyData& newValue) {
    if (!property) return;
    // Comparing numbers rather than objects means that two different reference objects with the
    // same ID count as no change, and no structural change is started.
    const std::uint32_t before = TWizardData::ValueNumber(oldValue);
    const std::uint32_t after = TWizardData::ValueNumber(newValue);
    if (before == after) return;
    // Writing to newValue is how a before-event refuses. If the count goes from 4 to 8 and
    // HandOnChange answers false, newValue becomes 4 again. That also happens when no change
    // operations are set.
    if (!self->HandOnChange(property, before, after)) newValue = oldValue;
  }
  static void BeforeFaderCount(void* object, IQRBProperty* property,
                               const TQRBPropertyData& oldValue, TQRBPropertyData& newValue,
                               int) {
    TWizardData* self = Self(object);
    // applying_ stops re-entry. If the handed-on change sets FaderCount again on this object, the
    // nested event returns here and the value passes without starting a second change.
    if (self->applying_ || self->suspended_ || !property) return;
    self->applying_ = true;
    // The flag has to be cleared on an exception too. Left at true, it would make later fader
    // count changes pass without being handed on.
    try {
      HandOn(self, property, oldValue, newValue);
    } catch (...) {
      self->applying_ = false;
      throw;
    }
    self->applying_ = false;
  }
  // The controller type follows the core whatever the object's state.
  static void BeforeControllerType(void* object, IQRBProperty* property,
                                   const TQRBPropertyData& oldValue, TQRBPropertyData& newValue,
                                   int) {
    // applying_ is neither read nor set here, so a controller change is handed on even while a
    // fader count change is running.
    HandOn(Self(object), property, oldValue, newValue);
  }
  // A box is re-typed when the new type differs from the part type of the unit in it.
  static void BeforeBoxType(void* object, IQRBProperty* property,
                            const TQRBPropertyData& oldValue, TQRBPropertyData& newValue, int) {
    TWizardData* self = Self(object);
    if (!property || self->wizMode_ == 0 || self->suspended_) return;
    // One callback serves all the box type properties, so the box has to be found from the
    // property's name. For a name without a box the new value stands and nothing is handed on.
    const std::uint32_t box = self->GetMultiIOBoxNumber(property->GetName());
    if (box == 0) return;
    const std::uint32_t type = TWizardData::ValueNumber(newValue);
    // The comparison uses the unit that is really in the box, not oldValue, because the stored
    // type can differ from it. An empty box counts as type 0, so choosing 0 for an empty box
    // changes nothing.
    IIOUnit* unit = self->GetMultiIOBox(box);
    const std::uint32_t current = unit ? unit->GetTypeID() : 0;
    if (type == current) return;
    // A refusal restores the stored value from before the write, which need not be the same as the
    // part type in current.
    if (!self->HandOnChange(property, current, type)) newValue = oldValue;
  }
};

bool WizardSameName(std::wstring_view name, std::wstring_view other) {
  return Platform::CompareNoCase(name, other) == 0;
}

// Property names are matched without regard to case.
TEWizModuleTypeID TWizardData::GetModuleTypeID(const std::wstring& propertyName) {
  // A lookup of an unknown name inserts an entry, so even this reading function must hold the
  // lock.
  std::lock_guard<std::mutex> lock(WizardModuleTypesLock());
  // The keys are stored in upper case, so "ViewCentralModC" is looked up as "VIEWCENTRALMODC" and
  // gives 21. A missing name gets a zero-initialised entry, which is WIZ_MODULE_NONE. The result
  // is a copy, so nothing refers to the map once the lock is released.
  return WizardModuleTypes()[Platform::ToUpper(propertyName)];
}

std::uint32_t TWizardData::ValueNumber(const TQRBPropertyData& value) {
  // Plain numbers take the short way; the casts below are for values that carry an object.
  if (value.GetType() != VT_USERDEFINED) return value.ToUInt32();
  IQRBClass* object = value.GetObject();
  // The reference is tried before the provider, so an object that is both answers with the ID it
  // refers to. A null object fails both casts and falls through to the numeric conversion.
  if (auto* reference = dynamic_cast<IItemIDRefBase*>(object)) return reference->GetID();
  if (auto* provider = dynamic_cast<IItemIDProvider*>(object)) return provider->GetID();
  return value.ToUInt32();
}

// Routes by property name to one operation of IWizardChanges. The old number has no name here
// because no route needs it; it is in the signature for overrides.
bool TWizardData::HandOnChange(IQRBProperty* property, std::uint32_t, std::uint32_t newNumber) {
  // False means refused, so without change operations the before-events put the old value back and
  // the setting cannot drift from the device's structure.
  if (!changes_ || !property) return false;
  const std::wstring& name = property->GetName();
  if (WizardSameName(name, L"FaderCount")) return changes_->WizChangeFaderCount(newNumber);
  if (WizardSameName(name, L"DSPControllerType")) return changes_->WizChangeCoreType(newNumber);
  // Box types come last because their names are resolved to a number, and any number but 0 is a
  // box. New type 0 is handed on like any other.
  if (const std::uint32_t box = GetMultiIOBoxNumber(name))
    return changes_->WizUpdateMultiIOBox(box, newNumber);
  return false;
}

// Carries a stored setting over into the project's objects, chosen by property name. Act has
// already filtered by state and event mode, so no such check is repeated here. A name without a
// branch is stored and has no further effect.
void TWizardData::ValueChanged(IQRBProperty* property, const TQRBPropertyData& oldValue,
                               const TQRBPropertyData& newValue) {
  if (!property) return;
  const std::wstring& name = property->GetName();
  // The branch returns at once, since a name can match one branch only. The same holds for the
  // branches below.
  if (WizardSameName(name, L"TX_TFTOnAirText")) return SetKeyLabel(GetOnAirKey(), L"TX_TFTOnAirText");
  if (WizardSameName(name, L"TX_TFTOffAirText"))
    return SetKeyLabel(GetOffAirKey(), L"TX_TFTOffAirText");
  if (WizardSameName(name, L"PPM_ScaleColor") || WizardSameName(name, L"PPM_Scale") ||
      WizardSameName(name, L"PPM_ZeroOffset") || WizardSameName(name, L"PPM_TopRange"))
    return ApplyPPMSetting(name, newValue);
  // These three names are the ones RegisterProperties puts in the module type map, so a renamed
  // property has to be changed in both places.
  for (const wchar_t* view : {L"ViewCentralModC", L"ViewCentralModF1", L"ViewCentralModF2"})
    if (WizardSameName(name, view)) return SetUpperContainerView(name, newValue);
  if (WizardSameName(name, L"ViewFaderDefault")) return MoveFaderDefaultView(newValue);
  if (WizardSameName(name, L"LowestDimLevel")) return SetMixerValue(L"LowestDimLevel", newValue);
  if (WizardSameName(name, L"TalkAttenuation")) {
    // Both values are compared as bytes, matching the property's range of 0 to 255, and writing
    // the same attenuation again leaves the mixer alone.
    if (oldValue.ToUInt8() != newValue.ToUInt8()) SetMixerValue(L"TalkAttenuation", newValue);
    return;
  }
  for (const wchar_t* talk : {L"TalkSource1", L"TalkSource2"}) {
    if (!WizardSameName(name, talk)) continue;
    // The values hold objects, and a change of object is not yet a change of source. The mixer is
    // written only if both are audio IDs and their numbers differ.
    auto* before = dynamic_cast<IAudioID*>(oldValue.GetObject());
    auto* after = dynamic_cast<IAudioID*>(newValue.GetObject());
    if (before && after && before->GetValue() != after->GetValue()) SetMixerValue(talk, newValue);
    return;
  }
}

bool TWizardData::GetSelectedValue(TEWizValueGroup group, std::uint8_t selector,
                                   TQRBPropertyData& out) {
  // The manager reads the new properties while they are registered: construction looks up
  // nothing in the project.
  if (!registered_) return true;
  // Groups with a selector are answered here or by a helper that takes it.
  switch (group) {
    case WIZ_VALUES_SOURCE_LIST: out = TQRBPropertyData(IsOnAirSourceAdded(selector)); return true;
    case WIZ_VALUES_MODULE: {
      bool on = false;
      // When the switch cannot be read, out keeps what the caller passed in and the call still
      // succeeds.
      if (GetModuleSwitch(selector, on)) out = TQRBPropertyData(on);
      return true;
    }
    case WIZ_VALUES_BOX_AVAILABLE:
      // The selector is translated first: 24, for instance, asks about box 5.
      out = TQRBPropertyData(IsBoxAvailable(WizardBoxOfSelector(selector)));
      return true;
    case WIZ_VALUES_BOX_LABEL: {
      Hwinfo_ns::IHWInfoDB* database = Database();
      // In WizMode 2, selector 15 stands for box 4 and gives the key
      // "WizardType.WizMode2_ModIO_4_Port". The casts to int match the %d placeholders.
      const std::wstring key =
          Platform::FormatW(L"WizardType.WizMode%d_ModIO_%d_Port", static_cast<int>(wizMode_),
                            static_cast<int>(WizardBoxOfSelector(selector)));
      // A key the database has no text for shows no label.
      const std::wstring text = database ? database->GetText(key) : std::wstring();
      // A text equal to its key is the sign of a missing entry and is replaced by an empty string.
      // Without a database the text is already empty.
      out = TQRBPropertyData(text == key ? std::wstring() : text);
      return true;
    }
    case WIZ_VALUES_ASSIST: return GetAssist(selector, out);
    // Device name, sync, cue split, power overload and logo arrive here with selector 0xFF, which
    // is not passed on.
    default: return GetDeviceSetting(group, out);
  }
}

bool TWizardData::SetSelectedValue(TEWizValueGroup group, std::uint8_t selector,
                                   const TQRBPropertyData& in) {
  switch (group) {
    case WIZ_VALUES_SOURCE_LIST: return SetOnAirSourceAdded(selector, in.ToBool());
    case WIZ_VALUES_MODULE: return SetModuleSwitch(selector, in.ToBool());
    case WIZ_VALUES_ASSIST: return SetAssist(selector, in);
    // Availability and label are derived from the mode and the device. They are registered without
    // a setter, and a direct call is refused here.
    case WIZ_VALUES_BOX_AVAILABLE:
    case WIZ_VALUES_BOX_LABEL: return false;
    default: return SetDeviceSetting(group, in);
  }
}

void TWizardData::RegisterProperties() {
  // Registration runs for each object, but the map belongs to the program. The lock is still
  // needed inside, since a lookup on another thread does not go through this once-flag.
  std::call_once(WizardModuleTypesFilled(), [] {
    std::lock_guard<std::mutex> lock(WizardModuleTypesLock());
    // The keys must be written in upper case, because GetModuleTypeID converts the name before the
    // lookup. Assigning also replaces a 0 entry left by a lookup made before this point.
    WizardModuleTypes()[L"VIEWCENTRALMODC"] = WIZ_MODULE_CENTRAL;
    WizardModuleTypes()[L"VIEWCENTRALMODF1"] = WIZ_MODULE_FADER_1;
    WizardModuleTypes()[L"VIEWCENTRALMODF2"] = WIZ_MODULE_FADER_2;
  });
  using C = TWizardDataCallbacks;
  // Converting to the two base pointers here gives the type descriptions correctly adjusted
  // addresses of this object.
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  auto named = [&](const wchar_t* type) { return ttyp(type, self, manager); };
  // The parameter is std::uint8_t on purpose: WizardIsSelectorParam accepts only an unsigned byte,
  // and an int would reach the getters as 0xFF.
  auto selector = [](std::uint8_t number) { return TQRBVarParam(TQRBPropertyData(number)); };
  // The getter and setter of a group, with the property's selector.
  auto selected = [&](auto getter, auto setter, std::uint8_t number) {
    // Getter and setter get the same number, so a row in the table cannot read one member of a
    // group and write another.
    return tacc(TQRBGetter{getter, this}, selector(number), TQRBSetter{setter, this},
                selector(number));
  };
  auto readOnly = [&](auto getter, std::uint8_t number) {
    // The empty TQRBSetter is what makes such a property read-only.
    return tacc(TQRBGetter{getter, this}, selector(number), TQRBSetter{}, TQRBVarParam());
  };
  auto unselected = [&](auto getter, auto setter) {
    // Empty parameters make Get and Set pass 0xFF as the selector.
    return tacc(TQRBGetter{getter, this}, TQRBVarParam(), TQRBSetter{setter, this},
                TQRBVarParam());
  };
  // The number counts from 0 while the property names count from 1: TX_IsAddedToSL1 uses 0 and
  // TX_IsAddedToSL2 uses 1.
  auto sourceList = [&](std::uint8_t n) {
    return selected(&C::Get<WIZ_VALUES_SOURCE_LIST>, &C::Set<WIZ_VALUES_SOURCE_LIST>, n);
  };
  auto module = [&](std::uint8_t n) {
    return selected(&C::Get<WIZ_VALUES_MODULE>, &C::Set<WIZ_VALUES_MODULE>, n);
  };
  auto assist = [&](std::uint8_t n) {
    return selected(&C::Get<WIZ_VALUES_ASSIST>, &C::Set<WIZ_VALUES_ASSIST>, n);
  };
  auto available = [&](std::uint8_t n) { return readOnly(&C::Get<WIZ_VALUES_BOX_AVAILABLE>, n); };
  auto label = [&](std::uint8_t n) { return readOnly(&C::Get<WIZ_VALUES_BOX_LABEL>, n); };
  // The first callback slot is the before-event and the second the after-event. A callback in the
  // wrong slot would run at the wrong time: a before-event can still replace the new value, an
  // after-event receives it for reaction only.
  const tacc after(1, 1, TQRBChangeCallback{}, TQRBChangeCallback{&C::After, this});
  const tacc afterAnyWizMode(1, 1, TQRBChangeCallback{},
                             TQRBChangeCallback{&C::AfterAnyWizMode, this});
  const tacc afterAnyMode(1, 1, TQRBChangeCallback{}, TQRBChangeCallback{&C::AfterAnyMode, this});
  const tacc afterAnyEvent(1, 1, TQRBChangeCallback{},
                           TQRBChangeCallback{&C::AfterAnyEvent, this});
  const tacc afterNothing(1, 1, TQRBChangeCallback{}, TQRBChangeCallback{&C::AfterNothing, this});
  const tacc beforeFaderCount(1, 1, TQRBChangeCallback{&C::BeforeFaderCount, this},
                              TQRBChangeCallback{});
  const tacc beforeController(1, 1, TQRBChangeCallback{&C::BeforeControllerType, this},
                              TQRBChangeCallback{});
  // Shared by the six MultiIOModule_n_Type rows and TFTPort_MultiIOMod_Type; BeforeBoxType tells
  // them apart by name.
  const tacc beforeBox(1, 1, TQRBChangeCallback{&C::BeforeBoxType, this}, TQRBChangeCallback{});
  const tacc deviceName =
      unselected(&C::Get<WIZ_VALUES_DEVICE_NAME>, &C::Set<WIZ_VALUES_DEVICE_NAME>);
  const tacc sync = unselected(&C::Get<WIZ_VALUES_SYNC>, &C::Set<WIZ_VALUES_SYNC>);
  const tacc cueSplit = unselected(&C::Get<WIZ_VALUES_CUESPLIT>, &C::Set<WIZ_VALUES_CUESPLIT>);
  const tacc powerOverload(TQRBGetter{&C::Get<WIZ_VALUES_POWER_OVERLOAD>, this}, TQRBVarParam(),
                           TQRBSetter{}, TQRBVarParam());
  const tacc logo(TQRBGetter{&C::Get<WIZ_VALUES_LOGO>, this}, TQRBVarParam(), TQRBSetter{},
                  TQRBVarParam());
  const tacc& rw = taccReadWrite;
  const ttyp airText(&VarString2ClassID, MakeVarStringParams(L"", 16, 100, nullptr));
  // Device names are limited to the characters of the CharsHostName filter, unlike the on-air and
  // off-air texts, which have none.
  const ttyp deviceNameType(&VarString2ClassID,
                            MakeVarStringParams(L"Device", 16, 44, &CharsHostName));
  const ttyp boxLabel(&VarString2ClassID, MakeVarStringParams(L"", 127, 0, nullptr));
  const ttyp u8(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  const ttyp i32(VT_I4, std::int32_t{0}, std::int32_t{INT32_MIN}, std::int32_t{INT32_MAX});
  // The arguments after the type are default, minimum and maximum, so this option starts at 1 and
  // takes 0 or 1.
  const ttyp optionBit(VT_UI4, std::uint32_t{1}, std::uint32_t{0}, std::uint32_t{1});
  auto* audio = const_cast<tpres*>(&PresAudioID);
  // Rows with stored keep their value in the property, and rows with none rely on a getter.
  // WizMode and PCTftViewON_AutoMoveIOMode are bound straight to wizMode_ and optionBits_ instead,
  // so code that reads those fields sees a written value without a callback.
  const tstor& stored = tstorValue;
  const tstor& none = tstorNone;
  TQRBPropertyInfoTypesEx d[] = {
      {L"TX_IsAddedToSL1", &ttypBool, none, sourceList(0), &tpresPlain},
      {L"TX_IsAddedToSL2", &ttypBool, none, sourceList(1), &tpresPlain},
      {L"WizMode", u8, tstor(&wizMode_, 0, 8), rw, &tpresPlain},
      {L"TX_TFTOnAirText", airText, stored, after, &tpresPlain},
      {L"TX_TFTOffAirText", airText, stored, after, &tpresPlain},
      {L"TX_TFTOnAirColor", named(L"MP5_COLOR"), stored, rw, &tpresPlain},
      {L"TX_TFTOffAirColor", named(L"MP5_COLOR"), stored, rw, &tpresPlain},
      {L"TFT_DefaultMainView", named(L"MP5_TFT_VIEW"), stored, rw, &tpresPlain},
      {L"TFT_DefaultStateControl", named(L"MP5_TFT_CONTROL"), stored, rw, &tpresPlain},
      {L"TFT_DefaultPPMControl", named(L"MP5_TFT_CONTROL"), stored, rw, &tpresPlain},
      {L"DeviceName", deviceNameType, none, deviceName, &tpresPlain},
      {L"FaderCount", named(L"MP_WIZ_FADER_COUNT"), stored, beforeFaderCount, &tpresPlain},
      {L"FaderType", named(L"MP_WIZ_FADER_PARTTYPE"), stored, afterNothing, &tpresPlain},
      {L"TFTModuleType", named(L"MP_WIZ_ALL_PARTTYPES"), stored, rw, &tpresPlain},
      {L"DSPControllerType", named(L"MP_WIZ_DSP_CONTROLLER_TYPE"), stored, beforeController,
       &tpresPlain},
      {L"SetDSPType_UseDefaultMode", u8, stored, rw, &tpresPlain},
      {L"UseMADIModule", &ttypBool, none, module(1), &tpresPlain},
      {L"UseGIGAModule", &ttypBool, none, module(2), &tpresPlain},
      {L"UseDanteModule", &ttypBool, none, module(14), &tpresPlain},
      {L"UseUSB16ChModule", &ttypBool, none, module(18), &tpresPlain},
      {L"UseAES67Module", &ttypBool, none, module(20), &tpresPlain},
      {L"EnableEmber", &ttypBool, none, module(19), &tpresPlain},
      {L"PCTftViewON_AutoMoveIOMode", optionBit, tstor(&optionBits_, 0, 1), rw, &tpresPlain},
      {L"MultiIOModule_1_Type", named(L"MP_WIZ_MULTIIO_1_PARTTYPE"), stored, beforeBox,
       &tpresPlain},
      {L"MultiIOModule_2_Type", named(L"MP_WIZ_MULTIIO_2_PARTTYPE"), stored, beforeBox,
       &tpresPlain},
      {L"MultiIOModule_3_Type", named(L"MP_WIZ_MULTIIO_3_PARTTYPE"), stored, beforeBox,
       &tpresPlain},
      {L"MultiIOModule_4_Type", named(L"MP_WIZ_MULTIIO_4_PARTTYPE"), stored, beforeBox,
       &tpresPlain},
      {L"MultiIOModule_5_Type", named(L"MP_WIZ_MULTIIO_5_PARTTYPE"), stored, beforeBox,
       &tpresPlain},
      {L"MultiIOModule_6_Type", named(L"MP_WIZ_MULTIIO_6_PARTTYPE"), stored, beforeBox,
       &tpresPlain},
      {L"TFTPort_MultiIOMod_Type", named(L"MP_WIZ_MULTIIO_4_PARTTYPE"), stored, beforeBox,
       &tpresPlain},
      {L"MultiIOModule_1_available", &ttypBool, none, available(3), &tpresPlain},
      {L"MultiIOModule_2_available", &ttypBool, none, available(4), &tpresPlain},
      {L"MultiIOModule_3_available", &ttypBool, none, available(5), &tpresPlain},
      {L"MultiIOModule_4_available", &ttypBool, none, available(15), &tpresPlain},
      {L"MultiIOModule_5_available", &ttypBool, none, available(24), &tpresPlain},
      {L"MultiIOModule_6_available", &ttypBool, none, available(25), &tpresPlain},
      {L"MultiIOModule_1_Label", boxLabel, none, label(3), &tpresPlain},
      {L"MultiIOModule_2_Label", boxLabel, none, label(4), &tpresPlain},
      {L"MultiIOModule_3_Label", boxLabel, none, label(5), &tpresPlain},
      {L"MultiIOModule_4_Label", boxLabel, none, label(15), &tpresPlain},
      {L"MultiIOModule_5_Label", boxLabel, none, label(24), &tpresPlain},
      {L"MultiIOModule_6_Label", boxLabel, none, label(25), &tpresPlain},
      {L"Sync44kHz", u8, none, sync, &tpresPlain},
      {L"PPM_ScaleColor", named(L"MP5_COLORCODE"), stored, afterAnyWizMode, &tpresPlain},
      {L"PPM_Scale", named(L"MP5_PPM_SCALE_TYPE"), stored, afterAnyWizMode, &tpresPlain},
      {L"PPM_ZeroOffset", named(L"MP5_PPM_SCALE_LIMIT"), stored, afterAnyWizMode, &tpresPlain},
      {L"PPM_TopRange", named(L"MP5_PPM_SCALE_LIMIT"), stored, afterAnyWizMode, &tpresPlain},
      {L"CUESPLIT_POT_VALUE", i32, none, cueSplit, &tpresPlain},
      {L"TalkSource1", AudioIDPropertyType(this, L"Talk Source 1", 255), stored, after, audio},
      {L"TalkSource2", AudioIDPropertyType(this, L"Talk Source 2", 255), stored, after, audio},
      {L"TalkAttenuation", u8, stored, after, &tpresPlain},
      {L"ViewCentralModF1", named(L"MP5_TFT_VIEW_MASTER_FADER_DFLT"), stored, afterAnyMode,
       &tpresPlain},
      {L"ViewCentralModF2", named(L"MP5_TFT_VIEW_MASTER_FADER_DFLT"), stored, afterAnyMode,
       &tpresPlain},
      {L"ViewCentralModC", named(L"MP5_TFT_VIEW_MASTER_CENTRAL_DFLT"), stored, afterAnyMode,
       &tpresPlain},
      {L"ViewFaderDefault", named(L"MP5_TFT_VIEW_WIZ_FADER"), stored, afterAnyMode, &tpresPlain},
      {L"PowerOverload", &ttypBool, none, powerOverload, &tpresPlain},
      {L"LogoID", named(L"MP5_RES_PICTURE"), stored, logo, &tpresPlain},
      {L"LowestDimLevel", named(L"MP5_DIM_LUMI_LOW_LEVELS_WIZARD"), stored, afterAnyEvent, &tpresPlain},
      {L"UseAssist", &ttypBool, none, assist(100), &tpresPlain},
      {L"AssistRights", named(L"MP5_AUTHBITS"), none, assist(101), &tpresPlain},
  };
  // Adding or removing a row stops the build until this number is changed as well.
  static_assert(std::size(d) == 60);
  // The manager may call the getters during this call, which is why registered_ must still be
  // false here.
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // From here on the getters look into the project and GetView hands out the default main view.
  // Set any earlier, it would let them do so on a half-built object.
  registered_ = true;
}

}  // namespace Mpd_ns
