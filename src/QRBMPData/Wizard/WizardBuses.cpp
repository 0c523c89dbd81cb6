// The wizard buses page's writes: a bus's format, its talk logics, its values and references,
// and the buses in the selector source lists.
#include <cstdint>
#include <string>

#include "QRBData/BaseObject.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/Pot.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Mpd_ns {

namespace {

// Null for a missing bus as well as for one without a project object, so the setters below need
// one test for both.
Bo_ns::IQRBPropertyManager* BusProperties(ISumBus* bus) {
  IMPObject* object = bus ? bus->AsMPO() : nullptr;
  return object ? object->AsPM() : nullptr;
}

}  // namespace

// A bus counts as enabled when its format is stereo and as disabled when it is mono. A bus that
// already has the format answers true without a write.
bool TWizardData::SetBusEnabled(ISumBus* bus, bool enabled) {
  if (!bus) return false;
  const std::uint32_t format = enabled ? AUDIOFMT_STEREO : AUDIOFMT_MONO;
  if (bus->GetBusFormat() == format) return true;
  return bus->SetBusFormat(format);
}

// Needs an ID: null is refused here, while SetBusObject passes a null object on to the property.
bool TWizardData::SetBusLogic(ISumBus* bus, const std::wstring& name, ILogicID* id) {
  Bo_ns::IQRBPropertyManager* properties = BusProperties(bus);
  if (!properties || !id || name.empty() || !properties->HasProperty(name.c_str(), false)) return false;
  // The comparison includes PROP_SET_UNCHANGED, so writing the value that is already there counts
  // as success.
  return properties->SetPropertyObject(name, id->AsClass()) >= Bo_ns::PROP_SET_UNCHANGED;
}

// The property must exist already: an unknown name answers false before any write is tried.
bool TWizardData::SetBusValue(ISumBus* bus, const std::wstring& name, std::int32_t value) {
  Bo_ns::IQRBPropertyManager* properties = BusProperties(bus);
  if (!properties || name.empty() || !properties->HasProperty(name.c_str(), false)) return false;
  return properties->SetPropertyInt32(name, value) >= Bo_ns::PROP_SET_UNCHANGED;
}

bool TWizardData::SetBusObject(ISumBus* bus, const std::wstring& name, Bo_ns::IQRBClass* object) {
  Bo_ns::IQRBPropertyManager* properties = BusProperties(bus);
  if (!properties || name.empty() || !properties->HasProperty(name.c_str(), false)) return false;
  return properties->SetPropertyObject(name, object) >= Bo_ns::PROP_SET_UNCHANGED;
}

bool TWizardData::SetSourceListEntry(IAudioID* id, std::uint32_t list, bool add) {
  return UpdateSelectorSourceList(id, list, add);
}

}  // namespace Mpd_ns

// ---- the device's elements the monitoring, buses and on-air pages write to

namespace Mpd_ns {

// Makes what is missing and keeps what exists, so it can run again on the same device. It stops
// with false at the first element that cannot be made; those made before it stay.
bool MakeWizardPageElements(IBaseDevice* device) {
  auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
  TMPObjectVec* functions = audio ? audio->GetOutputFcts() : nullptr;
  if (!functions) return false;
  for (std::uint32_t id = 1; id <= kWizardPageOutputFcts; ++id) {
    auto* made = dynamic_cast<TOutputFct*>(GetOrAddElement(functions, id, -1));
    if (!made) return false;
    // Each output function needs two conditions. One that has a single condition gets one more,
    // and the IDs are renumbered only where something was inserted.
    if (made->GetConditions()->Size() >= 2) continue;
    while (made->GetConditions()->Size() < 2) made->GetConditions()->InsertNew(-1);
    made->GetConditions()->RecalcIDs(0);
  }
  auto* logic = dynamic_cast<TLogic*>(device->GetLogic());
  Bo_ns::IBOBaseVector* list = logic ? logic->GetLogicFcts() : nullptr;
  if (!list) return false;
  // Only a new function 1 is filled: it gets four source entries of 0xFFFFFFFF, which is -1 as an
  // unsigned value. An existing one keeps its sources.
  if (!list->GetByID(1)) {
    Bo_ns::IBlockObject* made = list->InsertNew(-1);
    if (!made) return false;
    made->SetID(1, 0);
    if (auto* function = dynamic_cast<TLogicFct*>(made))
      for (std::uint32_t i = 0; i < 4; ++i) function->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
  }
  // The cue-split potentiometer.
  if (!device->GetPotByID(1)) {
    // The pot gets ID 1, under which the test above finds it next time. The type is set only here,
    // so an existing pot keeps its own.
    IEncoder* pot = device->AddPot();
    if (!pot || !device->SetPotID(pot, 1)) return false;
    // A level pot: its default runs from -101 to 0.
    if (auto* level = dynamic_cast<TPot*>(pot)) level->SetPotType(1);
  }
  // TFT view 1 with the on-air key 1 and the off-air key 2.
  ITFTScheme* scheme = device->GetTFTScheme();
  // An existing view 1 is taken first; the scheme adds one only when there is none. Without a view
  // there is no key list, and the function answers false.
  ITFTView* view = device->GetTFTView(1);
  if (!view && scheme) view = scheme->AddView(1);
  IKeyCarrier* carrier = view ? view->AsKeyCarrier() : nullptr;
  Bo_ns::IBOBaseVector* keys = carrier ? carrier->GetKeys() : nullptr;
  if (!keys) return false;
  for (std::uint32_t id = 1; id <= 2; ++id) {
    if (keys->GetByID(id)) continue;
    Bo_ns::IBlockObject* made = keys->InsertNew(-1);
    auto* key = dynamic_cast<IKey*>(made);
    // The cast is checked before the ID is set, so an element that is no key never gets the ID of
    // one.
    if (!key) return false;
    made->SetID(id, 0);
    // A key that already has a colour after its creation gets no second one.
    if (key->GetColorCount() == 0) key->AddColor();
  }
  return true;
}

}  // namespace Mpd_ns
