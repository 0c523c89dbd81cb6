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

namespace Mpd_ns {

namespace {

Bo_ns::IQRBPropertyManager* BusProperties(ISumBus* bus) {
  IMPObject* object = bus ? bus->AsMPO() : nullptr;
  return object ? object->AsPM() : nullptr;
}

}  // namespace

bool TWizardData::SetBusEnabled(ISumBus* bus, bool enabled) {
  if (!bus) return false;
  const std::uint32_t format = enabled ? AUDIOFMT_STEREO : AUDIOFMT_MONO;
  if (bus->GetBusFormat() == format) return true;
  return bus->SetBusFormat(format);
}

bool TWizardData::SetBusLogic(ISumBus* bus, const std::wstring& name, ILogicID* id) {
  Bo_ns::IQRBPropertyManager* properties = BusProperties(bus);
  if (!properties || !id || name.empty() || !properties->HasProperty(name.c_str(), false)) return false;
  return properties->SetPropertyObject(name, id->AsClass()) >= Bo_ns::PROP_SET_UNCHANGED;
}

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
