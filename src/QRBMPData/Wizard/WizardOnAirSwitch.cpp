// The wizard console's on-air switch: its source in the selector source lists, the labels and
// colours of its two TFT keys, and the setters the wizard pages use beside it.
#include <cstdint>
#include <string>

#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Wizard/WizardData.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

const wchar_t* const kOnAirSourceLabel = L"ONAIR SW";

// A function that is null or provides no signal gives null, so the callers test only the resulting
// ID.
IAudioID* OnAirAudioID(IOutputFct* function) {
  ISignalProvidingObject* signals = function ? function->AsSignalProvider() : nullptr;
  return signals ? signals->GetAudioID(0, 0) : nullptr;
}

IQRBClass* OnAirClassOf(IAudioID* id) { return id ? id->AsClass() : nullptr; }

void OnAirSetKeyColour(IKey* key, std::uint32_t index) {
  if (!key) return;
  bool flash = false;
  key->SwapColor(0, index, flash);
}

}  // namespace

IAudio* TWizardData::DeviceAudio() {
  IBaseDevice* device = OwnerDevice();
  return device ? device->GetAudio() : nullptr;
}

ISelSourceList* TWizardData::SelectorSourceList(std::uint32_t n) {
  IAudio* audio = DeviceAudio();
  IBOBaseVector* lists = audio ? audio->GetSelectorSourceLists() : nullptr;
  // The list number starts at zero and must be below the size; the element is then checked as a
  // block before it is cast.
  if (!lists || n >= lists->Size()) return nullptr;
  IBlockObject* element = lists->GetByIndex(n);
  if (!IBlockObject::IsBlockObject(element, "TWizardData::SelectorSourceList")) return nullptr;
  return dynamic_cast<ISelSourceList*>(element);
}

IMPObject* TWizardData::FindOnAirSource(ISelSourceList* list) {
  // Both sides are needed: if either output function gives no ID, the search is not made and the
  // source counts as absent.
  IAudioID* left = OnAirAudioID(GetLeftOnAirOutputFct());
  IAudioID* right = OnAirAudioID(GetRightOnAirOutputFct());
  return list && left && right ? list->FindSourcePair(left, right) : nullptr;
}

bool TWizardData::IsOnAirSourceAdded(std::uint32_t n) {
  if (suspended_ || wizMode_ == 0) return false;
  // The definitions are loaded before the output functions are asked for; SetOnAirSourceAdded
  // keeps the same order.
  LoadWizardDefinitions();
  return FindOnAirSource(SelectorSourceList(n)) != nullptr;
}

// The manager calls this only on a change: a source that is there goes, one that is not comes.
bool TWizardData::SetOnAirSourceAdded(std::uint32_t n, bool) {
  if (suspended_ || wizMode_ == 0) return false;
  LoadWizardDefinitions();
  ISelSourceList* list = SelectorSourceList(n);
  IAudioID* left = OnAirAudioID(GetLeftOnAirOutputFct());
  IAudioID* right = OnAirAudioID(GetRightOnAirOutputFct());
  IBOBaseVector* sources = list ? list->GetSources() : nullptr;
  // Everything needed for either direction is checked before the list is touched, so a missing
  // output function cannot leave a half-made source.
  if (!sources || !left || !right) return false;
  if (IMPObject* source = list->FindSourcePair(left, right)) {
    // The search returns the source as a project object, while the vector deletes its own
    // elements, so the way back leads through the ID.
    sources->DeleteObject(sources->GetByID(source->AsBO()->GetID()));
    return true;
  }
  IBlockObject* made = sources->InsertNew(-1);
  auto* properties = dynamic_cast<IQRBPropertyManager*>(made);
  auto* object = dynamic_cast<IMPObject*>(made);
  // Both interfaces of the new element are needed, one for the label and one for the two source
  // properties.
  if (!properties || !object) return false;
  object->AsEO()->SetLabel(kOnAirSourceLabel);
  // Left and right are the pair FindSourcePair is asked for, so these two values are what a later
  // call uses to find this source and remove it.
  properties->SetPropertyObject(L"SourceLeft", OnAirClassOf(left));
  properties->SetPropertyObject(L"SourceRight", OnAirClassOf(right));
  return true;
}

void TWizardData::SetKeyLabel(IKey* key, const wchar_t* textProperty) {
  auto* object = key ? dynamic_cast<IMPObject*>(key) : nullptr;
  if (!object) return;
  const std::wstring text = GetPropertyText(textProperty, nullptr, L"");
  IQRBPropertyManager* properties = object->AsPM();
  // Some keys carry their text in a Label property, others only in the object's label.
  // ReadProjectValues makes the same choice, and the two must stay alike or a text would be
  // written in one place and read from another.
  if (properties && properties->HasProperty(L"Label", false)) properties->SetPropertyText(L"Label", text);
  else object->AsEO()->SetLabel(text);
}

// Works in the opposite direction to SetKeyLabel: key texts and talk attenuation are taken from
// the project into the wizard values.
void TWizardData::ReadProjectValues() {
  if (suspended_ || wizMode_ == 0) return;
  auto read = [&](IKey* key, const wchar_t* textProperty) {
    auto* object = key ? dynamic_cast<IMPObject*>(key) : nullptr;
    if (!object) return;
    IQRBPropertyManager* properties = object->AsPM();
    const std::wstring label = properties && properties->HasProperty(L"Label", false)
                                   ? properties->GetPropertyText(L"Label", nullptr, L"")
                                   : object->GetLabel()->GetText();
    // Equal texts end here, so the wizard property is written only when the key really differs.
    if (GetPropertyText(textProperty, nullptr, L"") == label) return;
    TQRBPropertyData value(label);
    // The flag has to be on the value before it is handed over; the attenuation below is written
    // in the same way.
    value.SetFlag(PD_FLAG_SILENT, true);
    SetPropertyValue(textProperty, value);
  };
  read(GetOnAirKey(), L"TX_TFTOnAirText");
  read(GetOffAirKey(), L"TX_TFTOffAirText");
  IBaseDevice* device = OwnerDevice();
  IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  IQRBPropertyManager* mixerProperties = mixer ? mixer->AsPM() : nullptr;
  if (mixerProperties && mixerProperties->HasProperty(L"TalkAttenuation", false)) {
    // Only the first virtual mixer is read. Without it, or without the property, the wizard keeps
    // its own value.
    const std::uint8_t attenuation = mixerProperties->GetPropertyUInt8(L"TalkAttenuation");
    if (GetPropertyUInt8(L"TalkAttenuation") != attenuation) {
      TQRBPropertyData value(attenuation);
      value.SetFlag(PD_FLAG_SILENT, true);
      SetPropertyValue(L"TalkAttenuation", value);
    }
  }
}

std::uint8_t TWizardData::GetPropertyNotifyMode(IQRBProperty* property) {
  if (suspended_ || wizMode_ == 0 || !property) return 0;
  // One number serves as both mask and mode: 2 asks for notice of a colour index, 0 declines all
  // other properties.
  return WizardSameName(property->GetName(), L"__color_idx") ? 2 : 0;
}

// The colour objects tell every change of their index; both keys take both indexes again.
void TWizardData::OnPropertyNotify(IQRBProperty* property, std::uint32_t mode) {
  // The mode is compared as a whole, not tested for a bit, so a value of 3 is passed over just
  // like 0 or 1.
  if (mode != 2 || GetPropertyNotifyMode(property) != 2) return;
  // Each colour has an index property of the same name, so the notice does not tell which one
  // changed. Setting both keys avoids having to find out.
  OnAirSetKeyColour(GetOnAirKey(), GetPropertyUInt8(L"TX_TFTOnAirColor.__color_idx"));
  OnAirSetKeyColour(GetOffAirKey(), GetPropertyUInt8(L"TX_TFTOffAirColor.__color_idx"));
}

std::uint32_t TWizardData::GetChangeNotifyMask(IQRBProperty* property) {
  return GetPropertyNotifyMode(property);
}

void TWizardData::ChildPropertyChanged(IQRBProperty* property, std::uint32_t changeKinds) {
  OnPropertyNotify(property, changeKinds);
}

bool TWizardData::SetOnAirSwitchState(std::uint32_t state, IWizardSignalPair* pair) {
  if (!pair) return false;
  if (state == 1) {
    IMPObject* found = nullptr;
    IAudio* audio = DeviceAudio();
    IBOBaseVector* lists = audio ? audio->GetSelectorSourceLists() : nullptr;
    // The search uses the first ID as it is before the pair is switched on; the second ID is read
    // only afterwards, when the source found takes it as its right side.
    IAudioID* first = pair->GetAudioID(0, 0);
    // Stops at the first list that holds the source. Without lists or a first ID the loop does not
    // run, yet the pair is still switched on below.
    for (std::uint32_t i = 0; lists && first && !found && i < lists->Size(); ++i) {
      IBlockObject* element = lists->GetByIndex(i);
      if (!IBlockObject::IsBlockObject(element, "TWizardData::SetOnAirSwitchState")) continue;
      if (auto* list = dynamic_cast<ISelSourceList*>(element)) found = list->FindSource(first);
    }
    pair->SetSwitchedOn(true);
    if (found)
      if (IQRBPropertyManager* properties = found->AsPM())
        properties->SetPropertyObject(L"SourceRight", OnAirClassOf(pair->GetAudioID(0, 1)));
  } else if (state == 0) {
    pair->SetSwitchedOn(false);
  }
  // Only a null pair gives false; a state other than 0 or 1 changes nothing and still returns
  // true.
  return true;
}

bool TWizardData::SetReferenceProperty(IMPObject* target, const std::wstring& name,
                                       IMPObject* source) {
  IQRBPropertyManager* properties = target ? target->AsPM() : nullptr;
  if (!properties) return false;
  auto* providing = source ? dynamic_cast<IItemIDProviding*>(source) : nullptr;
  IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
  // The reference goes through the source's item ID provider, not the source itself. A source that
  // is null or has no provider sets the property to null, which still counts as success.
  properties->SetPropertyObject(name, provider ? provider->AsClass() : nullptr);
  return true;
}

bool TWizardData::SetNumberProperty(IMPObject* target, const std::wstring& name,
                                    std::uint32_t value) {
  IQRBPropertyManager* properties = target ? target->AsPM() : nullptr;
  if (!properties) return false;
  properties->SetPropertyUInt32(name, value);
  return true;
}

bool TWizardData::SetObjectProperty(IMPObject* target, const std::wstring& name,
                                    IMPObject* object) {
  IQRBPropertyManager* properties = target ? target->AsPM() : nullptr;
  if (!properties) return false;
  // Stores the object itself, in contrast to SetReferenceProperty; a null object clears the
  // property.
  properties->SetPropertyObject(name, object ? object->AsCO() : nullptr);
  return true;
}

bool TWizardData::UpdateSelectorSourceList(IAudioID* id, std::uint32_t list, bool add) {
  // An ID with the value 0 is refused like a null one, before the audio object is asked for.
  if (!id || id->GetValue() == 0) return false;
  IAudio* audio = DeviceAudio();
  if (!audio) return false;
  // The list number is handed on unchecked, unlike in SelectorSourceList. True means that the
  // request was passed on, not that the list changed.
  if (add) audio->AddSelectorSource(id, list);
  else audio->RemoveAudioIDFromSelectorSourceList(id, list);
  return true;
}

}  // namespace Mpd_ns
