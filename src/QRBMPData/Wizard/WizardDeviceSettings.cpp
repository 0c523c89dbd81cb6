// The wizard's windows onto settings that live elsewhere in its device: the name, the 44.1 kHz
// synchronisation, the cue-split pot, the remote assist of the web configuration, the power
// state, and the logo.
#include <cstdint>
#include <string>

#include "QRBData/BaseObject.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Wizard/WizardData.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The fitting state of a device whose power suffices.
constexpr std::int32_t kWizardFittingPowerOK = 4;

// Passes null through, so callers can chain lookups and test only the final result.
IQRBPropertyManager* WizardPropertiesOf(IMPObject* object) {
  return object ? object->AsPM() : nullptr;
}

IQRBPropertyManager* WizardWebConfig(IBaseDevice* device) {
  IWebConfig* config = device ? device->GetWebConfig() : nullptr;
  return WizardPropertiesOf(config ? config->AsMPO() : nullptr);
}

}  // namespace

// Finds the web configuration's entry for the console unit. Null means that the console, the web
// configuration, its list or the matching entry is absent.
IMPObject* TWizardData::ConsoleWebEntry() {
  IIOUnit* console = GetConsoleUnit();
  IBaseDevice* device = OwnerDevice();
  IWebConfig* config = device ? device->GetWebConfig() : nullptr;
  IBOBaseVector* entries = config ? config->GetWebUnitConfigs() : nullptr;
  if (!console || !entries) return nullptr;
  // The match is by ID, not by position: a console with ID 7 gets the entry with ID 7, wherever it
  // stands in the list.
  IBlockObject* entry = entries->GetByID(console->AsMPO()->AsBO()->GetID());
  return entry ? dynamic_cast<IMPObject*>(entry) : nullptr;
}

// False means that the value could not be read. Power overload and logo answer true even without a
// device, with false and a null object as their values.
bool TWizardData::GetDeviceSetting(TEWizValueGroup group, TQRBPropertyData& out) {
  IBaseDevice* device = OwnerDevice();
  switch (group) {
    case WIZ_VALUES_DEVICE_NAME: {
      IQRBPropertyManager* properties = WizardPropertiesOf(device ? device->AsMPO() : nullptr);
      return properties && properties->GetPropertyValue(L"Name", out);
    }
    case WIZ_VALUES_SYNC: {
      IQRBPropertyManager* properties = WizardPropertiesOf(device ? device->GetDSPFrame() : nullptr);
      return properties && properties->GetPropertyValue(L"Sync44kHz", out);
    }
    case WIZ_VALUES_CUESPLIT: {
      // A missing pot needs no test of its own, because dynamic_cast of a null pointer gives null.
      auto* pot = dynamic_cast<IQRBPropertyManager*>(GetCueSplitPot());
      return pot && pot->GetPropertyValue(L"Default", out);
    }
    case WIZ_VALUES_POWER_OVERLOAD:
      // The order matters: UpdateHWFitting is called only when the wizard is not suspended, its
      // mode is not 0 and a device exists. Any state other than 4 then reports an overload.
      out = TQRBPropertyData(!suspended_ && wizMode_ != 0 && device &&
                             device->UpdateHWFitting(false) != kWizardFittingPowerOK);
      return true;
    case WIZ_VALUES_LOGO: {
      IMPObject* object = device ? device->AsMPO() : nullptr;
      IBlockObject* logo = object ? object->GetReferencedObject(L"LogoID") : nullptr;
      out = TQRBPropertyData(logo ? dynamic_cast<IQRBClass*>(logo) : static_cast<IQRBClass*>(nullptr));
      return true;
    }
    default: return false;
  }
}

// Only name, synchronisation and cue split can be written; other groups return false. True means
// that the value changed, so writing the current name again returns false.
bool TWizardData::SetDeviceSetting(TEWizValueGroup group, const TQRBPropertyData& in) {
  IBaseDevice* device = OwnerDevice();
  switch (group) {
    case WIZ_VALUES_DEVICE_NAME: {
      IQRBPropertyManager* properties = WizardPropertiesOf(device ? device->AsMPO() : nullptr);
      return properties && properties->SetPropertyValue(L"Name", in) == PROP_SET_CHANGED;
    }
    case WIZ_VALUES_SYNC: {
      IQRBPropertyManager* properties = WizardPropertiesOf(device ? device->GetDSPFrame() : nullptr);
      return properties && properties->SetPropertyValue(L"Sync44kHz", in) == PROP_SET_CHANGED;
    }
    case WIZ_VALUES_CUESPLIT: {
      auto* pot = dynamic_cast<IQRBPropertyManager*>(GetCueSplitPot());
      return pot && pot->SetPropertyValue(L"Default", in) > PROP_SET_UNCHANGED;
    }
    default: return false;
  }
}

// Selector 100 reads "RemoteApp" from the web configuration, and 101 reads "AuthGroup" from the
// console's entry. Other selectors return false.
bool TWizardData::GetAssist(std::uint8_t selector, TQRBPropertyData& out) {
  if (selector == 100) {
    IQRBPropertyManager* config = WizardWebConfig(OwnerDevice());
    return config && config->GetPropertyValue(L"RemoteApp", out);
  }
  if (selector != 101) return false;
  IQRBPropertyManager* entry = WizardPropertiesOf(ConsoleWebEntry());
  if (entry && entry->GetPropertyValue(L"AuthGroup", out)) return true;
  // Without an entry or a readable group the answer is group 0, and still true, so the caller
  // cannot tell this from a stored 0.
  out = TQRBPropertyData(std::uint32_t{0});
  return true;
}

// Rights that reach no web entry are not set: the setter says so.
bool TWizardData::SetAssist(std::uint8_t selector, const TQRBPropertyData& in) {
  if (selector == 100) {
    IQRBPropertyManager* config = WizardWebConfig(OwnerDevice());
    // An unchanged value does not count as accepted, so the console's entry is enabled only after
    // a real change.
    const bool accepted = config && config->SetPropertyValue(L"RemoteApp", in) > PROP_SET_UNCHANGED;
    if (accepted && GetConsoleUnit())
      if (IQRBPropertyManager* entry = WizardPropertiesOf(ConsoleWebEntry()))
        entry->SetPropertyInt32(L"Enabled", 1);
    // The result reflects "RemoteApp" alone, whether or not an entry was found to enable.
    return accepted;
  }
  if (selector != 101 || !GetConsoleUnit()) return false;
  IQRBPropertyManager* entry = WizardPropertiesOf(ConsoleWebEntry());
  if (!entry) return false;
  // The property's own answer is not passed on: true means that the entry was reached, not that
  // its group changed.
  entry->SetPropertyValue(L"AuthGroup", in);
  return true;
}

}  // namespace Mpd_ns
