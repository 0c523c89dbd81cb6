/*
 * Holds the wizard's picture of a device: which units play which role, and a set of properties
 * about them. The roles are plain pointers to units that this object does not delete; setters
 * store them as block objects, and getters check them again at each read. A copy takes over the
 * writable property values and then shares the source's units, so both objects point to the same
 * ones. The owning device is found through the parent.
 */
#include "QRBMPData/Wizard/WizardData.h"

#include <exception>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The three properties whose values a copy leaves alone: the colours go by their index alone,
// the logo belongs to the device's resource files.
const wchar_t* const kWizardDataUncopied[] = {L"TX_TFTOnAirColor", L"TX_TFTOffAirColor",
                                              L"LogoID"};
// Paths to the index inside each colour; CopyWizardData copies these one by one after the general
// copy has left the colours out.
const wchar_t* const kWizardDataColorIndexes[] = {L"TX_TFTOnAirColor.__color_idx",
                                                  L"TX_TFTOffAirColor.__color_idx"};

IBlockObject* WizardDataBlockOf(IIOUnit* unit) { return dynamic_cast<IBlockObject*>(unit); }

// The stored pointer may outlast its unit, so it is checked before the cast reads the object. A
// unit that is gone reads as null, like a role that was never set.
IIOUnit* WizardDataLiveUnit(IBlockObject* block) {
  if (!block || !IBlockObject::IsBlockObject(block, "TWizardData")) return nullptr;
  return dynamic_cast<IIOUnit*>(block);
}

// Null units stay in the list as null blocks. Slot numbers depend on the positions, so nothing may
// be dropped here.
std::vector<IBlockObject*> WizardDataBlocksOf(const std::vector<IIOUnit*>& units) {
  std::vector<IBlockObject*> blocks;
  blocks.reserve(units.size());
  for (IIOUnit* unit : units) blocks.push_back(WizardDataBlockOf(unit));
  return blocks;
}

}  // namespace

TWizardData::TWizardData(IMPObject* owner)
    : TMPXMLObject(owner ? owner->AsBO() : nullptr, 0, 0, 0, L"WizardCfgObject") {
  ClearFields();
  optionBits_ |= 1u;
  RegisterProperties();
}

// The order matters: CopyWizardData lists the properties of this object to know what to copy, so
// Reset, which can add "WizType", and RegisterProperties come first. The const_cast only serves to
// read the parent, which both objects then share.
TWizardData::TWizardData(const TWizardData& source)
    : TMPXMLObject(const_cast<TWizardData&>(source).GetParent(), 0, 0, 0, L"WizardCfgObject") {
  ClearFields();
  Reset();
  RegisterProperties();
  CopyWizardData(source);
}

TWizardData::~TWizardData() {
  // The value callbacks reach back into the object: the properties go first.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

// The object is no part of the project's tree, so the project's undo cannot restore it; the
// project objects its callbacks change record their own steps.
IQRBUndoRecorder* TWizardData::GetUndoManager() { return nullptr; }

// Drops the pointers without deleting the units. It also clears the state flags and the wizard
// flags, which Reset leaves alone.
void TWizardData::ClearFields() {
  wizMode_ = 0;
  optionBits_ = 0;
  faderModules_.clear();
  multiIOBoxes_.clear();
  furtherUnits_.clear();
  core_ = console_ = dsp_ = central_ = dante_ = desk_ = nullptr;
  madi_ = gigabit_ = danteModule_ = aes67_ = usb16_ = nullptr;
  ports_.clear();
  mainViews_.Clear();
  coreTypeModes_.Clear();
  applying_ = suspended_ = definitionsLoaded_ = registered_ = false;
  cueSplitPot_ = onAirKey_ = offAirKey_ = leftOnAirOF_ = rightOnAirOF_ = nullptr;
  wizardFlags_ = 0;
}

// Prepares the object for a new reading of the device. Option bits that are set stay set and bit 0
// is added: 4 becomes 5.
void TWizardData::Reset() {
  wizMode_ = 0;
  core_ = console_ = dsp_ = central_ = dante_ = desk_ = nullptr;
  optionBits_ |= 1u;
  faderModules_.clear();
  multiIOBoxes_.clear();
  furtherUnits_.clear();
  ports_.clear();
  mainViews_.Clear();
  coreTypeModes_.Clear();
  madi_ = gigabit_ = danteModule_ = aes67_ = usb16_ = nullptr;
  // The property is added once; a later Reset finds it and keeps it. Without a device, or when the
  // device has no such property, it is left out.
  if (!GetProperty(L"WizType", false)) {
    IBaseDevice* device = OwnerDevice();
    IMPObject* object = device ? device->AsMPO() : nullptr;
    IQRBPropertyManager* manager = object ? object->AsPM() : nullptr;
    // The description keeps the device's storage, so both read the device's field. Registering
    // a field stores its type's default there: the default is the device's current type, so that
    // showing it leaves it as it is.
    if (IQRBProperty* type = manager ? manager->GetProperty(L"WizType", false) : nullptr) {
      TQRBPropertyInfoTypesEx& source = type->GetDescription();
      const std::uint8_t current = manager->GetPropertyUInt8(L"WizType", false);
      const ttyp keep(VT_UI1, current, std::uint8_t{0}, std::uint8_t{255});
      TQRBPropertyInfoTypesEx description(L"WizType", keep, *source.GetStorage(),
                                          *source.GetAccess(), source.GetPresentation());
      AddProperty(description, PROP_GROUP_FIXED_NAME);
    }
  }
  cueSplitPot_ = onAirKey_ = offAirKey_ = leftOnAirOF_ = nullptr;
  definitionsLoaded_ = false;
}

void TWizardData::CopyWizardData(const TWizardData& from) {
  auto& source = const_cast<TWizardData&>(from);
  try {
    TObjectsList names;
    // The names come from this object, not from the source, so only properties that exist here are
    // tried.
    ListGroupProperties(names, PROP_GROUP_FIXED_NAME);
    TObjectsList copied;
    for (std::uint32_t i = 0; i < names.Count(); ++i) {
      const std::wstring name = names.GetItemConst(i).GetCaption();
      bool skip = false;
      for (const wchar_t* uncopied : kWizardDataUncopied) skip = skip || name == uncopied;
      // A computed value that nothing can write (a box's availability) is not copied: the copy
      // would refuse it after asking it through the device's units, under this object's
      // property lock, which comes after theirs.
      IQRBProperty* property = GetProperty(name.c_str(), false);
      const tacc* access = property ? property->GetDescription().GetAccess() : nullptr;
      skip = skip || (access && access->GetWriteMode() == 0);
      if (!skip) copied.Add(TListObject(name));
    }
    suspended_ = true;
    // Core and console are taken over before the values, so a value callback that runs during the
    // copy already finds them. The other roles follow after the values.
    core_ = source.core_;
    console_ = source.console_;
    // Silent: a copy carries values over, it is no edit whose events would reach the project.
    CopyValuesByName(&source, copied, false, false);
    for (const wchar_t* name : kWizardDataColorIndexes) {
      TQRBPropertyData value;
      TQRBPropertyData own;
      // An equal index stays: the colour objects record their changes in the project's undo.
      if (!source.GetPropertyValue(name, value) || value.GetType() == VT_EMPTY ||
          (GetPropertyValue(name, own) && ValueNumber(own) == ValueNumber(value)))
        continue;
      // A value that holds an object has to go through the object setter; plain values take the
      // other way.
      if (value.GetType() == VT_USERDEFINED) SetPropertyObject(name, value.GetObject());
      else SetPropertyValue(name, value);
    }
    // Assigned after the values, so that the source's roles stand at the end, whatever a callback
    // stored in these fields meanwhile.
    central_ = source.central_;
    dante_ = source.dante_;
    dsp_ = source.dsp_;
    desk_ = source.desk_;
    furtherUnits_ = source.furtherUnits_;
    faderModules_ = source.faderModules_;
    multiIOBoxes_ = source.multiIOBoxes_;
    madi_ = source.madi_;
    gigabit_ = source.gigabit_;
    danteModule_ = source.danteModule_;
    aes67_ = source.aes67_;
    usb16_ = source.usb16_;
    ports_ = source.ports_;
  } catch (const std::exception& error) {
    // The exception ends here and the caller is not told; what was copied before it stays in the
    // object.
    suspended_ = false;
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2002, L"TWizardData::CopyWizardData - %S",
                                             error.what());
  } catch (...) {
    suspended_ = false;
  }
}

// Answers whether the flags changed: setting 4 on flags 0 gives 4 and true, and setting it again
// gives false. Pass one bit at a time, since a single bit already set makes the whole group count
// as set.
bool TWizardData::ChangeWizardFlags(std::uint32_t bits, bool set) {
  if (set) {
    if ((wizardFlags_ & bits) != 0) return false;
    wizardFlags_ |= bits;
    return true;
  }
  if ((wizardFlags_ & bits) == 0) return false;
  wizardFlags_ &= ~bits;
  return true;
}

// ---- roles

IIOUnit* TWizardData::GetCoreUnit() { return WizardDataLiveUnit(core_); }
// Null from one of these getters means that the role is unset or that its unit is no longer a live
// block, so callers must test the result each time.
IIOUnit* TWizardData::GetConsoleUnit() { return WizardDataLiveUnit(console_); }
IIOUnit* TWizardData::GetCentralModule() { return WizardDataLiveUnit(central_); }
IIOUnit* TWizardData::GetDSPUnit() { return WizardDataLiveUnit(dsp_); }
IIOUnit* TWizardData::GetDanteUnit() { return WizardDataLiveUnit(dante_); }
IIOUnit* TWizardData::GetDeskUnit() { return WizardDataLiveUnit(desk_); }
IIOUnit* TWizardData::GetMADIModule() { return WizardDataLiveUnit(madi_); }
IIOUnit* TWizardData::GetGigabitModule() { return WizardDataLiveUnit(gigabit_); }
IIOUnit* TWizardData::GetDanteModule() { return WizardDataLiveUnit(danteModule_); }
IIOUnit* TWizardData::GetAES67Module() { return WizardDataLiveUnit(aes67_); }
IIOUnit* TWizardData::GetUSB16Module() { return WizardDataLiveUnit(usb16_); }

// Null clears the role, as dynamic_cast of a null pointer gives null. The previous unit is only
// forgotten, not deleted.
void TWizardData::SetCoreUnit(IIOUnit* unit) { core_ = WizardDataBlockOf(unit); }
void TWizardData::SetConsoleUnit(IIOUnit* unit) { console_ = WizardDataBlockOf(unit); }
void TWizardData::SetCentralModule(IIOUnit* unit) { central_ = WizardDataBlockOf(unit); }
void TWizardData::SetDSPUnit(IIOUnit* unit) { dsp_ = WizardDataBlockOf(unit); }
void TWizardData::SetDanteUnit(IIOUnit* unit) { dante_ = WizardDataBlockOf(unit); }
void TWizardData::SetDeskUnit(IIOUnit* unit) { desk_ = WizardDataBlockOf(unit); }
void TWizardData::SetMADIModule(IIOUnit* unit) { madi_ = WizardDataBlockOf(unit); }
void TWizardData::SetGigabitModule(IIOUnit* unit) { gigabit_ = WizardDataBlockOf(unit); }
void TWizardData::SetDanteModule(IIOUnit* unit) { danteModule_ = WizardDataBlockOf(unit); }
void TWizardData::SetAES67Module(IIOUnit* unit) { aes67_ = WizardDataBlockOf(unit); }
void TWizardData::SetUSB16Module(IIOUnit* unit) { usb16_ = WizardDataBlockOf(unit); }
void TWizardData::SetFaderModules(const std::vector<IIOUnit*>& units) {
  faderModules_ = WizardDataBlocksOf(units);
}
// Replaces the whole list. Box n must be at index n - 1, with null for an empty slot.
void TWizardData::SetMultiIOBoxes(const std::vector<IIOUnit*>& units) {
  multiIOBoxes_ = WizardDataBlocksOf(units);
}
void TWizardData::SetFurtherUnits(const std::vector<IIOUnit*>& units) {
  furtherUnits_ = WizardDataBlocksOf(units);
}

// The parent may be the device itself or another project object, which is then asked for its
// device. The parent is checked before the casts read it.
IBaseDevice* TWizardData::OwnerDevice() {
  IBlockObject* owner = GetParent();
  if (!owner || !IBlockObject::IsBlockObject(owner, "TWizardData::OwnerDevice")) return nullptr;
  if (auto* device = dynamic_cast<IBaseDevice*>(owner)) return device;
  auto* object = dynamic_cast<IMPObject*>(owner);
  return object ? object->GetDevice() : nullptr;
}

Hwinfo_ns::IHWInfoDB* TWizardData::Database() {
  // The database reached through this object comes first; the global one is used only when there
  // is none.
  if (Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB()) return database;
  return Hwinfo_ns::GetHWInfoDB();
}

}  // namespace Mpd_ns
