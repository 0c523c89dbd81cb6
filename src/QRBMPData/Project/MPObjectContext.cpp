// A model object's ties to the device, unit and mixer it sits in: finding them, the allocator
// and named constants it answers through them, the sources it accepts, the providers it holds
// and its logical parent. They reach the subsystems' interfaces, which the model's base does not.
#include <cstdint>
#include <string>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Text.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The state is tested before the value, so an empty constant prints as "?" whatever number it
// carries. The two reserved values follow, and only then the plain decimal text.
std::wstring ConstText(std::int32_t value, std::int32_t state) {
  if (state == Hwinfo_ns::CONST_STATE_EMPTY) return L"?";
  if (value == Hwinfo_ns::HWI_UNDEFINED) return L"/";
  if (value == Hwinfo_ns::HWI_ANY_VALUE) return L"*";
  return std::to_wstring(value);
}

void LogConst(const wchar_t* source, const std::wstring& name,
              const Hwinfo_ns::TConstValue& value) {
  Qrbinfo_ns::TQRBInfoFormatter& log = Qrbinfo_ns::InfoFormatter();
  // Leaving here at level 5 or below also spares building the value text, which matters because
  // GetConst runs for each constant a property reads.
  if (log.GetMessageLevel() <= 5) return;
  log.PrintMessage(0x2006, L"GetConst: <%s> source=%s value=%s", name.c_str(), source,
                     ConstText(value.Value, value.State).c_str());
}

}  // namespace

// ---- device and unit

IBaseDevice* TMPObject::GetDevice() {
  // Starts at the parent, so this walk never answers the object itself; the nearest device above
  // wins.
  for (IBlockObject* object = TBlockObject::GetParent(); object; object = object->GetParent()) {
    // The failing casts through the deep hierarchies of the lists and strips above an object
    // cost more than the rest of the walk, and objects ask for their device all the time.
    if (auto* device = Qrbutil_ns::InterfaceCast<IBaseDevice>(object)) return device;
  }
  return nullptr;
}

IAllocProvider* TMPObject::GetAllocProvider() {
  IBaseDevice* device = GetDevice();
  return device ? device->GetAllocProvider() : nullptr;
}

IIOUnit* TMPObject::GetIOUnit() {
  // Unlike GetDevice, this walk begins with the object itself, so a unit answers itself. The unit
  // test must stay ahead of the device test, or an object that is both would end the walk with
  // null.
  for (IBlockObject* object = this; object; object = object->GetParent()) {
    if (auto* unit = Qrbutil_ns::InterfaceCast<IIOUnit>(object)) return unit;
    // Units lie inside their device: nothing above a device is one.
    if (Qrbutil_ns::InterfaceCast<IBaseDevice>(object)) return nullptr;
  }
  return nullptr;
}

// ---- named constants

std::int32_t TMPObject::GetConst(const std::wstring& rawName, IMPObject* context,
                                 std::int32_t defaultValue, std::uint32_t flags) {
  // The sources are asked from the most specific to the most general: device override, resource of
  // the fitted unit, define of the unit's part, global constant, database define, constants table.
  // The first that has the name ends the search. All of them get the upper-case name, so callers
  // may write it in any case.
  const std::wstring name = Platform::ToUpper(rawName);
  IMPObject* self = context ? context : this;
  // The cast learnt once per class: every constant a property reads comes through here.
  auto* model = Qrbutil_ns::InterfaceCast<TMPObject>(self);
  // A context that is no TMPObject has no device here, so the search goes straight to the database
  // define.
  IBaseDevice* device = model ? model->GetDevice() : nullptr;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (device) {
    std::int32_t overrideValue = 0;
    // An override is returned as it is, even when it is 0; the default value does not replace it.
    if (!(flags & MPO_CONST_NO_OVERRIDE) && device->GetOverrideValue(name, overrideValue))
      return overrideValue;
    Hwinfo_ns::IHWFitter* fitter = device->GetCurrentFitter();
    if (device->GetDeviceKind() == DEVKIND_NET) {
      IIOUnit* unit = model->GetIOUnit();
      // An object that lies in no unit, such as one directly below the device, is answered from
      // the device's GetIOUnit(1).
      if (!unit) unit = device->GetIOUnit(1);
      if (unit) {
        // The fitter's resources count only once the device is fitted, unless the caller sets
        // MPO_CONST_ASK_FITTER. A unit being deleted is not looked up in the fitter, but its part
        // define below is still tried.
        if (!unit->IsBeingDeleted() &&
            ((flags & MPO_CONST_ASK_FITTER) || device->GetFittingState() == FITSTATE_FITTED) &&
            fitter) {
          IMPObject* unitObject = unit->AsMPO();
          const std::uint32_t unitID =
              unitObject && unitObject->AsBO() ? unitObject->AsBO()->GetID() : 0;
          Hwinfo_ns::TConstValue value =
              fitter->GetResourceValue(unitID, name, Hwinfo_ns::HWFIT_RESOURCE_FLAGS);
          if (value.HasValue()) {
            LogConst(L"PART_RESOURCE", name, value);
            return value.Value;
          }
        }
        if (database) {
          std::uint32_t first = 0;
          std::uint32_t second = 0;
          unit->GetHWPartNumbers(first, second);
          // This reads the define of the hardware part itself, so it needs neither a fitter nor a
          // fitted device.
          Hwinfo_ns::TConstValue value = database->GetPartConst(first, second, name);
          if (value.State == Hwinfo_ns::CONST_STATE_RESOLVED) {
            LogConst(L"PART_DEFINE", name, value);
            return value.Value;
          }
        }
      }
    }
    // Reached by devices of every kind, and by net devices whose unit gave no value. Global
    // constants are looked up by the hash of the name, and a state other than empty is enough,
    // while the defines must be resolved.
    if (fitter && database) {
      Hwinfo_ns::TConstValue value = fitter->GetGlobalConst(database->GetStringHash(name));
      if (value.State != Hwinfo_ns::CONST_STATE_EMPTY) {
        LogConst(L"GLOBAL_CONST", name, value);
        return value.Value;
      }
    }
  }
  if (database) {
    Hwinfo_ns::TConstValue value = database->GetDefineByName(name);
    if (value.State == Hwinfo_ns::CONST_STATE_RESOLVED) return value.Value;
  }
  // The table's 0 is taken as "not found", so the default can replace it: with a table value of 0,
  // a default of 5 gives 5 and a default of 0 gives 0. The default plays no part in the earlier
  // sources, where a 0 is returned as a real value.
  const auto value = static_cast<std::int32_t>(TConstants::Instance().GetConst(name, self));
  if (value == 0 && defaultValue != 0) return defaultValue;
  return value;
}

std::int32_t TMPObject::GetConst(const wchar_t* name, IMPObject* context, std::int32_t defaultValue,
                                 std::uint32_t flags) {
  return GetConst(std::wstring(name ? name : L""), context, defaultValue, flags);
}

std::int32_t TMPObject::GetConst(const std::wstring& name, IQRBClass* context,
                                 std::int32_t defaultValue, std::uint32_t flags) {
  // A context that is no model object becomes null in the cast, and the main form then uses this
  // object as the context.
  return GetConst(name, dynamic_cast<IMPObject*>(context), defaultValue, flags);
}

// ---- sources and providers

IBlockObject* TMPObject::GetIDProviderFor(IAudioAddr* range) {
  IBaseDevice* device = GetDevice();
  if (!device || !range) return nullptr;
  IAudioIDProvider* provider =
      range->IsOutput() ? device->GetOutputAudioIDProvider() : device->GetInputAudioIDProvider();
  return provider ? provider->AsBlockObject() : nullptr;
}

bool TMPObject::AcceptsSource(IAudioID* reference, IAudioID* source, TIDSourceInfo*) {
  // An empty source is accepted before the reference is looked at, so a reference can be cleared
  // even when it has no owner device.
  if (!source || source->IsEmpty()) return true;
  IBaseDevice* owner = reference ? reference->GetOwnerDevice() : nullptr;
  if (!owner || !owner->AsMPO()) return false;
  // Only the low byte of the device's block ID is compared: a device with ID 0x0102 matches a
  // source whose device ID is 2.
  return source->GetDeviceID() == (owner->AsMPO()->AsBO()->GetID() & 0xFF);
}

bool TMPObject::AcceptsLogicSource(ILogicID* reference, ILogicID* source) {
  // A null source is refused here, while AcceptsSource takes it. Provider type 0 passes without a
  // look at the devices.
  if (!source) return false;
  if (source->GetProviderType() == 0) return true;
  IBaseDevice* sourceDevice = source->GetDevice();
  IBaseDevice* owner = reference ? reference->GetOwnerDevice() : nullptr;
  if (!sourceDevice || owner == sourceDevice) return true;
  // An object outside any device needs only the source's consent. Otherwise both sides must allow
  // the exchange, the owner asked with false and the source with true.
  if (!GetDevice() && sourceDevice->AllowsLogicExchange(true)) return true;
  return owner && owner->AllowsLogicExchange(false) && sourceDevice->AllowsLogicExchange(true);
}

std::uint32_t TMPObject::CollectProvidedIDs(TObjectsList& list, std::uint8_t selector,
                                            bool recursive) {
  // The result is how far the list grew. Entries added by the recursive calls are inside this
  // difference, which is why their own results are dropped.
  const std::uint32_t before = list.Count();
  // The four roles are tested independently, as one object may hold several. The number stored
  // with an entry tells its kind: 0 item, 1 audio input, 2 audio output, 3 logic, 4 pot.
  if (auto* providing = dynamic_cast<IItemIDProviding*>(this)) {
    if (IItemIDProvider* provider = providing->GetItemIDProvider())
      list.Add(TListObject(provider->AsClass(), 0, provider->GetIDText(this).c_str()));
  }
  if (auto* logic = dynamic_cast<ILogicIDProviding*>(this)) {
    for (std::uint32_t i = 0; i < logic->GetLogicProviderCount(selector); ++i)
      if (ILogicProviderID* provider = logic->GetLogicProvider(i, selector))
        list.Add(TListObject(dynamic_cast<IQRBClass*>(provider), 3, provider->GetText(true).c_str()));
  }
  if (auto* pots = dynamic_cast<IPotIDProviding*>(this)) {
    // GetPotProviderID takes the selector before the index, the reverse of GetLogicProvider above.
    for (std::uint32_t i = 0; i < pots->GetPotProviderCount(selector); ++i)
      if (IPotProviderID* provider = pots->GetPotProviderID(selector, i))
        list.Add(TListObject(provider->AsClass(), 4, provider->GetDisplayName(1, true).c_str()));
  }
  // The selector does not narrow audio providers; they are listed whatever its value.
  if (auto* signals = dynamic_cast<ISignalProvidingObject*>(this)) {
    for (std::uint32_t i = 0; i < signals->GetAudioIDProviderCount(); ++i)
      if (IAudioIDProvider* provider = signals->GetAudioIDProvider(i))
        list.Add(TListObject(provider->AsClass(), provider->IsOutput() ? 2 : 1,
                             provider->GetName(0).c_str()));
  }
  TBoPtrQueue* children = recursive ? GetChildList() : nullptr;
  if (children) {
    for (IBlockObject* child : *children) {
      // A vector is not asked for providers itself; its elements are visited in its place.
      if (auto* vector = dynamic_cast<TBOBaseVector*>(child)) {
        for (std::uint32_t i = 0; i < vector->Size(); ++i)
          if (auto* model = dynamic_cast<TMPObject*>(vector->GetByIndex(i)))
            model->CollectProvidedIDs(list, selector, true);
      } else if (auto* model = dynamic_cast<TMPObject*>(child)) {
        model->CollectProvidedIDs(list, selector, true);
      }
    }
  }
  return list.Count() - before;
}

// ---- logical parent

IBlockObject* TMPObject::GetLogicalParent() {
  IBlockObject* parent = TBlockObject::GetParent();
  auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(this);
  // An object that is no virtual mixer child counts as VMIXER_NONE and keeps its block parent, as
  // does one whose device or mixer cannot be found.
  const std::uint8_t number = child ? child->GetMixerNumber() : VMIXER_NONE;
  if (number == VMIXER_NONE) return parent;
  IBaseDevice* device = GetDevice();
  IVirtualMixer* mixer = device ? device->GetVirtualMixer(number) : nullptr;
  if (!mixer) return parent;
  for (std::uint32_t i = 0; i < mixer->GetMemberContainerCount(); ++i) {
    IMPRedirector* redirector = mixer->GetMemberContainer(i);
    // When one of the mixer's containers redirects to the block parent, that redirector is the
    // logical parent, so a walk upwards passes through the container before the mixer. Without
    // such a container the mixer itself is answered.
    if (redirector && parent && redirector->GetTarget() == parent) return redirector->AsBO();
  }
  return mixer->AsBO();
}

void FixPFaderSel(IMPObject* object) {
  IQRBPropertyManager* pm = object ? object->AsPM() : nullptr;
  if (!pm || !pm->HasProperty(L"PFaderSel", false)) return;
  // The top two bits hold the kind and the low byte the number; bits 8 to 13 are ignored. For
  // example 0x8005 is kind 2, number 5. kNoFader, 0x40FC, is kind 1, number 252, which no branch
  // below handles, so a second run leaves a repaired value alone.
  const std::uint16_t value = pm->GetPropertyUInt16(L"PFaderSel");
  const unsigned kind = value >> 14;
  const unsigned number = value & 0xFF;
  IBaseDevice* device = object->GetDevice();
  IAudio* audio = device ? device->GetAudio() : nullptr;
  constexpr std::uint16_t kNoFader = 0x40FC;
  // A missing device or audio part counts like a missing fader and resets the selection, so the
  // object must already sit in its loaded device when this runs. Numbers from 252 up are reset
  // without a lookup.
  if (kind == 0) {
    IBOBaseVector* faders = audio ? audio->GetFaders() : nullptr;
    if (number >= 252 || !faders || !faders->GetByID(number))
      pm->SetPropertyUInt16(L"PFaderSel", kNoFader);
  } else if (kind == 2) {
    IBOBaseVector* channels = audio ? audio->GetFaderChannels() : nullptr;
    if (!channels || !channels->GetByID(number)) pm->SetPropertyUInt16(L"PFaderSel", kNoFader);
  } else if (kind == 3 && number == 0xFF) {
    // The value 0xC0FF lands here: only "Mode" changes, and the selection stays as it is.
    pm->SetPropertyUInt8(L"Mode", 1);
  }
}

}  // namespace Mpd_ns
