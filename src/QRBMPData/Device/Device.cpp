/*
 * Builds a device with its vectors, helpers and property table, and answers queries about its
 * kind, units, tree children, overrides and pots. The kind is read from the parent each time it is
 * asked for, and it decides whether the optional sub-objects are made; where they are not, their
 * pointers stay null and the accessors return null or zero. Several properties are views on bit
 * ranges of shared words, so code can reach the same setting by name or by mask. Unit work is
 * handed to short-lived TDeviceUnits objects over the unit list, while override lookups go through
 * a cached index guarded by two locks.
 */
#include "QRBMPData/Device/Device.h"

#include <mutex>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BOVector.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BVVector.h"
#include "QRBData/CharFilter.h"
#include "QRBData/IBString.h"
#include "QRBData/ItemID.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/VarStringDef.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/DeviceAfterLoadTarget.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Device/DeviceFitting.h"
#include "QRBMPData/Device/DeviceMixers.h"
#include "QRBMPData/Device/DeviceWizard.h"
#include "QRBMPData/Device/DeviceUnits.h"
#include "QRBMPData/Device/OverrideValue.h"
#include "QRBMPData/Panel/KeyCarrierCollector.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBUtil/SyncObject.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint16_t kNameOptions = VS_IS_OBJECT_LABEL | VS_FIXED_SIZE | VS_NOTIFY_ON_CHANGE;

// The resource-file value that stands for a logo in use by every device.
constexpr std::int32_t kFileItemUsedEverywhere = 1000;
// The project's own provider of file items.
constexpr std::uint32_t kProjectFileProviderID = 127;

// Climbs the parent chain from the object, so the device itself counts as belonging to it. A null
// object gives false.
bool BelongsTo(IBlockObject* object, IBlockObject* device) {
  for (IBlockObject* at = object; at; at = at->GetParent())
    if (at == device) return true;
  return false;
}

// Kept as a function-local static because the property table takes its address: the type must
// outlive the registration call.
ttyp_u& ProjectIDType() {
  static ttyp_u type(&VarString2ClassID,
                     MakeVarStringParams(L"", 4, VS_FIXED_SIZE, &CharsAllValid));
  return type;
}

}  // namespace

// ---- construction

TALProcTarget* TBaseDevice::GetAfterLoadTarget() { return afterLoadTarget_.get(); }

// The helpers receive the device before its name and vectors are constructed, so their
// constructors may keep the reference but must not use those members yet.
TBaseDevice::TBaseDevice(IBlockObject* owner, std::uint32_t id)
    : TAllocProvider(owner, id, 0, BO_OPT_UNIQUE_NAMING),
      afterLoadTarget_(std::make_unique<TAfterLoadTarget>(this)),
      fitting_(std::make_unique<TDeviceFitting>(*this)),
      mixers_(std::make_unique<TDeviceMixers>(*this)),
      wizard_(std::make_unique<TDeviceWizard>(*this)),
      name_(static_cast<IBlockObject*>(this), 16, L"Device", kNameOptions, &CharsHostName),
      projectID_(static_cast<IBlockObject*>(this), 4, L"", VS_FIXED_SIZE, nullptr),
      virtualMixers_(&CLSID_TVirtualMixer, this, 12, L"VMixer", 0),
      mixerSnapshots_(&CLSID_TMixerSnapshot, this, 18, L"MXSnap", 0x80),
      snapshotChannels_(&CLSID_TMixerSnapshotChannel, this, 19, L"SnapshotChannel", 0x80),
      snapshotChannelPositions_(&CLSID_TSnapshotPosition, this, 21, L"SnapshotChannelPos", 0),
      virtualKeys_(&CLSID_TVirtualKeysCarrier, this, 22, L"VIRTUALKEY", 0),
      ioUnits_(&CLSID_TIOUnit, this, 23, L"IOUnit", 0),
      thirdPartyUnits_(&CLSID_TThirdPartyUnit, this, 31, L"ThirdPartyUnit", 0),
      faderEncoders_(&CLSID_TFaderEncoder, this, 28, L"FaderEncoder", 0),
      overrideValues_(&CLSID_TOverrideValue, this, 33, L"OverrideValue", 0) {
  // The device's own audio IDs: one provider per direction over the whole address range.
  TAudioIDCreationInfo inputs(0, 3, 0x7FFF, false);
  TAudioIDCreationInfo outputs(0, 3, 0x7FFF, true);
  // MakeChild returns null for a class that is not registered, and the cast passes null on. Hence
  // the checks before the ranges are assigned.
  inputProvider_ = dynamic_cast<IAudioIDProvider*>(MakeChild(&CLSID_TAudioIDProvider, 64));
  outputProvider_ = dynamic_cast<IAudioIDProvider*>(MakeChild(&CLSID_TAudioIDProvider, 65));
  if (inputProvider_) inputProvider_->AssignRange(inputs);
  if (outputProvider_) outputProvider_->AssignRange(outputs);
  dspFrame_ = dynamic_cast<IMPObject*>(MakeChild(&CLSID_TDSPFrame, 6));
  // A carrier the list makes takes the next free ID.
  virtualKeys_.SetNumbersNewElements(true);
  keyCarrierCollector_ = new TKeyCarrierCollector(this, &virtualKeys_, 0);
  encBusNames_ = std::make_unique<TBVVector<TIBString<std::uint32_t, 16>>>(
      static_cast<IBlockObject*>(this), 27, L"EncBusName");

  SetClassInfo(&CLSID_TBaseDevice, TQRBVarParam());
  // The table points into the mode, option, crossfade, wizard and counter words, so these members
  // must stay at their addresses as long as the properties exist.
  RegisterProperties();
  modeByte_ = 0;
  optionWord_ = 0;
  crossfadeByte_ = 0;
  forceLoadCounter_ = 0;
  SetUniqueNamePrefix(L"BaseDev");
  // A target of UID references.
  SetFlag4();
  // Remembers the starting name, so that the first rename already has a previous name to work
  // from.
  lastName_ = name_.GetText();

  // In a constructor this virtual call reaches TBaseDevice's own version, even when the object
  // being built is of a derived kind. A derived kind's additions cannot run from here.
  CreateSubObjects();
  // Without a project or its device list the device is still usable, and registeredInProject_
  // stays false to record that no entry was made.
  if (IMPProject* project = GetProject()) {
    if (TMPObjectVec* all = project->GetAllDevices()) {
      all->InsertElem(static_cast<std::uint32_t>(-1), static_cast<IBlockObject*>(this), false);
      registeredInProject_ = true;
    }
  }
}

// The broker makes the object with this device as its parent, and the caller gets a plain pointer
// to store. A missing broker, an unregistered class and a product that is not a block object all
// end in null, so callers must check.
IBlockObject* TBaseDevice::MakeChild(const TQRBClassID* classID, std::uint32_t childID) {
  TQRBClassBroker* broker = GetQRBClassBroker();
  if (!broker || !broker->IsRegistered(classID)) return nullptr;
  TQRBClassInfo* info = nullptr;
  IQRBClass* made = broker->Create(classID, static_cast<IBlockObject*>(this), info, false);
  auto* object = dynamic_cast<IBlockObject*>(made);
  if (!object) {
    // The product may itself be null here, for which delete does nothing. Otherwise it is an
    // object that cannot be a child and would be lost without this.
    delete made;
    return nullptr;
  }
  // Zero means that the object keeps the ID it was created with; any other number replaces it.
  if (childID != 0) object->SetID(childID, 0);
  return object;
}

// Each row ties a name to a type, a storage place, access rules and a presentation. Rows with
// tstorValue name no device member, which is why LastChange is read through the property calls;
// the other rows refer to members of the device.
void TBaseDevice::RegisterProperties() {
  auto* nameAccess = new tacc(1, 1, TQRBChangeCallback{&TBaseDevice::BeforeNameChange, this},
                              TQRBChangeCallback{&TBaseDevice::AfterNameChange, this});
  // The second callback is empty: this property has a check before the change and no step after
  // it.
  auto* sendLogicAccess = new tacc(
      1, 1, TQRBChangeCallback{&TBaseDevice::SetSendLogicControl, this}, TQRBChangeCallback{});
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  // Position is the lowest bit of the field and width its number of bits. The four fields of
  // modeByte_ take 3, 2, 2 and 1 bits from positions 0, 3, 5 and 7, which fills the byte, so a
  // further field needs another word.
  auto bits8 = [](std::uint8_t* word, std::uint16_t position, std::uint16_t width) {
    return tstor(word, position, width);
  };
  // The same for 32-bit words. In wizardWord_, WizMode 2, WizType 1 and WizardsConfigVersion 3
  // together give 0x00030102. Moving a field here also means changing the code that masks the word
  // directly, such as GetDeviceTypeText and IsWizTypeOne.
  auto bits32 = [](std::uint32_t* word, std::uint16_t position, std::uint16_t width) {
    return tstor(word, position, width);
  };
  // A changed reference level goes into the channels or the level detectors.
  const tacc levelAccess(1, 1, TQRBChangeCallback{},
                         TQRBChangeCallback{&TBaseDevice::AfterLevelChange, this});
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Name", &TypeDeviceLabel, tstor(static_cast<IQRBClass*>(&name_)), *nameAccess, &tpresPlain},
      {L"ProjectID", &ProjectIDType(), tstor(static_cast<IQRBClass*>(&projectID_)), &taccReadWrite,
       &tpresPlain},
      {L"LastChange", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"LegacyWizMode", &ttypUInt8, bits8(&modeByte_, 0, 3), &taccReadWrite, &tpresPlain},
      {L"LegacyWizType", &ttypUInt8, bits8(&modeByte_, 3, 2), &taccReadWrite, &tpresPlain},
      {L"ConsoleType", &ttypUInt8, bits8(&modeByte_, 5, 2), &taccReadWrite, &tpresPlain},
      {L"LLRRSingleChannelMode", &ttypUInt8, bits8(&modeByte_, 7, 1), &taccReadWrite, &tpresPlain},
      {L"SendLogicControl", &ttypUInt8, bits32(&optionWord_, 0, 1), *sendLogicAccess, &tpresPlain},
      {L"PVRedundancy", &ttypUInt8, bits32(&optionWord_, 1, 1), &taccReadWrite, &tpresPlain},
      {L"TFTAutoAssignment", &ttypUInt8, bits32(&optionWord_, 2, 1), &taccReadWrite, &tpresPlain},
      {L"InputMeterTimeAttack", &ttypUInt8, bits32(&optionWord_, 16, 8), &taccReadWrite,
       &tpresPlain},
      {L"InputMeterTimeRelease", &ttypUInt8, bits32(&optionWord_, 24, 8), &taccReadWrite,
       &tpresPlain},
      {L"Crossfade", &ttypUInt8, bits8(&crossfadeByte_, 7, 1), &taccReadWrite, &tpresPlain},
      {L"LevelDigt", &ttypInt8, &tstorValue, levelAccess, &tpresPlain},
      {L"LevelAnlg", &ttypInt8, &tstorValue, levelAccess, &tpresPlain},
      {L"LevelR128", &ttypInt8, &tstorValue, levelAccess, &tpresPlain},
      {L"PrepWithFaderLogicID", ttyp(L"MP5_LOGICID", self, manager), &tstorValue, &taccReadWrite,
       &tpresPlain},
      {L"ESAM2OffLogicID", ttyp(L"MP5_LOGICID", self, manager), &tstorValue, &taccReadWrite,
       &tpresPlain},
      {L"MasterALogicID", ttyp(L"MP5_LOGICID", self, manager), &tstorValue, &taccReadWrite,
       &tpresPlain},
      {L"MasterBLogicID", ttyp(L"MP5_LOGICID", self, manager), &tstorValue, &taccReadWrite,
       &tpresPlain},
      {L"SerialProtoType", ttyp(L"MP5_SERIAL_PROTOCOL", self, manager), &tstorValue, &taccReadWrite,
       &tpresPlain},
      {L"DraftDevice", ttyp(L"MP5_DEVICES_DRAFT", self, manager), &tstorValue, &taccReadWrite,
       &tpresPlain},
      {L"WizMode", &ttypUInt8, bits32(&wizardWord_, 0, 8), &taccReadWrite, &tpresPlain},
      {L"WizType", &ttypUInt8, bits32(&wizardWord_, 8, 8), &taccReadWrite, &tpresPlain},
      {L"WizardsConfigVersion", &ttypUInt8, bits32(&wizardWord_, 16, 8), &taccReadWrite,
       &tpresPlain},
      {L"LogoID", ttyp(L"MP5_RES_PICTURE", self, manager), &tstorValue, &taccReadWrite,
       &tpresPlain},
      {L"ForceLoadCounter", &ttypUInt8, bits8(&forceLoadCounter_, 0, 8), &taccReadWrite,
       &tpresPlain},
  };
  delete nameAccess;
  delete sendLogicAccess;
  // The count is taken from the array, so a new row needs no other change here.
  AddProperties(descriptions, static_cast<int>(std::size(descriptions)), PROP_GROUP_FIXED_NAME);
}

void TBaseDevice::CreateSubObjects() {
  // The parent must be known by now, since the kind is derived from it. Other kinds leave with
  // these pointers null.
  if (GetDeviceKind() != DEVKIND_NET) return;
  ioConfig_ = dynamic_cast<IIOConfig*>(MakeChild(&CLSID_TIOConfig, 29));
  logic_ = dynamic_cast<ILogic*>(MakeChild(&CLSID_TLogic, 7));
  audio_ = dynamic_cast<IAudio*>(MakeChild(&CLSID_TAudio, 8));
  // The audio system is initialised as soon as it exists, before the fitting processor and the TFT
  // scheme are made.
  if (audio_) audio_->Init();
  fittingProcessor_ = dynamic_cast<IFittingProcessor*>(MakeChild(&CLSID_TFittingProcessor, 16));
  tftScheme_ = dynamic_cast<ITFTScheme*>(MakeChild(&CLSID_TTFTScheme, 15));
  // The constructor has already made a collector over the same key list. It is removed first so
  // that the device does not end up with two; the pointer is cleared in between so that it never
  // refers to a deleted object.
  if (keyCarrierCollector_) {
    delete dynamic_cast<IBlockObject*>(keyCarrierCollector_);
    keyCarrierCollector_ = nullptr;
  }
  keyCarrierCollector_ = new TKeyCarrierCollector(this, &virtualKeys_, 0);
  webConfig_ = dynamic_cast<IWebConfig*>(MakeChild(&CLSID_TWebConfig, 32));
}

// ---- kind and texts

std::uint8_t TBaseDevice::GetDeviceKind() {
  // The qualified call takes the parent from TBlockObject even if a derived class overrides
  // GetParent. Since nothing is cached, the answer follows the device when its parent changes, and
  // a device without a parent is of the other kind.
  IBlockObject* parent = TBlockObject::GetParent();
  if (!parent) return DEVKIND_OTHER;
  switch (parent->GetID()) {
    case 13: return DEVKIND_NET;
    case 10: return DEVKIND_THIRD_PARTY;
    case 6:
    case 8: return DEVKIND_PLACEHOLDER;
    case 17: return DEVKIND_CLONE;
    default: return DEVKIND_OTHER;
  }
}

std::wstring TBaseDevice::GetDeviceTypeText() {
  switch (GetDeviceKind()) {
    case DEVKIND_THIRD_PARTY: return L"Third Party Device";
    case DEVKIND_NET: {
      // The low byte is WizMode. A word of 0x0102 gives 2 and so "Q7/CA2", without looking at the
      // units at all.
      const std::uint32_t wizMode = wizardWord_ & 0xFF;
      if (wizMode == 1 || wizMode == 2) return L"Q7/CA2";
      // Unit 1 serves as the core. While it is missing, as in a device without units, the general
      // series name is returned.
      IIOUnit* core = GetIOUnit(1);
      if (!core) return L"Series Q7";
      std::uint32_t part = 0;
      std::uint32_t second = 0;
      core->GetHWPartNumbers(part, second);
      // Both ends of each range belong to it: part 753 gives "Q7/PB", while 754 lies in none of
      // the ranges and falls through to "Series Q7".
      if (part >= 4134 && part <= 4163) return L"Q7/PA";
      if (part >= 733 && part <= 753) return L"Q7/PB";
      if (part >= 773 && part <= 775) return L"Q7/PV";
      return L"Series Q7";
    }
    case DEVKIND_PLACEHOLDER: return L"Unsupported Device";
    case DEVKIND_CLONE: {
      ICloneConfig* config = GetCloneConfig();
      IMPObject* object = config ? config->AsMPO() : nullptr;
      // Each step of the chain from configuration to object to draft may be null. The draft's name
      // is used when it is really a device; otherwise the plain "Clone" stands.
      auto* draft =
          object ? dynamic_cast<IMPObject*>(object->GetReferencedObject(L"Draft")) : nullptr;
      if (draft && dynamic_cast<IBaseDevice*>(draft)) return draft->AsEO()->GetName() + L" - Clone";
      return L"Clone";
    }
    // Gives the text "0" rather than an empty string, for instance for a device that has no
    // parent.
    default: return std::to_wstring(0);
  }
}

std::wstring TBaseDevice::GetName() { return name_.GetText(); }

std::uint32_t TBaseDevice::GetLastChange() { return GetPropertyUInt32(L"LastChange", false); }

// Goes through the property and not straight to bits 16 to 23 of wizardWord_, so the property's
// access rules apply and the neighbouring fields are left alone.
void TBaseDevice::SetWizardsConfigVersion(std::uint8_t version) {
  SetPropertyUInt8(L"WizardsConfigVersion", version);
}

// Reads the same bits as IsWizTypeOne, but by property name instead of by shifting the word.
bool TBaseDevice::IsWizTypePropertyOne() { return GetPropertyUInt8(L"WizType", false) == 1; }

// Works for any model object by way of its device. The result is null when the object, its device
// or the unit list is missing, so the caller must be ready to go on without a lock.
Qrbutil_ns::IQRBSyncObject* DeviceUnitListLock(IMPObject* object) {
  IBaseDevice* device = object ? object->GetDevice() : nullptr;
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  return units ? units->GetLockObject() : nullptr;
}

IIOUnit* TBaseDevice::GetIOUnit(std::uint32_t id) {
  return Qrbutil_ns::InterfaceCast<IIOUnit>(ioUnits_.GetByID(id));
}

bool TBaseDevice::SortIOUnits(IBlockObject* a, IBlockObject* b) {
  return TDeviceUnits::SortIOUnits(a, b);
}

IIOUnit* TBaseDevice::InsertIOUnit(std::uint32_t partType, std::uint32_t requestedID,
                                   std::uint32_t modeBits, std::uint32_t modeMask,
                                   std::uint32_t componentID, std::uint32_t childID,
                                   std::uint32_t packageID) {
  // The TDeviceUnits object lives for this one call; what lasts is in ioUnits_, which it works on.
  // The other unit methods follow the same pattern.
  return TDeviceUnits(ioUnits_).InsertIOUnit(partType, requestedID, modeBits, modeMask, componentID,
                                             childID, packageID);
}

bool TBaseDevice::DeleteIOUnit(std::uint32_t id) {
  // A console unit takes its console along: the list is made before the unit list is locked,
  // since making it locks the device.
  GetConsoleNets();
  return TDeviceUnits(ioUnits_).DeleteIOUnit(id);
}

std::uint32_t TBaseDevice::SumUnitValues(std::uint32_t selector, TObjectsList* list) {
  return TDeviceUnits(ioUnits_).SumUnitValues(selector, list);
}

std::uint32_t TBaseDevice::CountUnitsOfType(std::uint16_t partNumber, std::uint8_t mixer) {
  return TDeviceUnits(ioUnits_).CountUnitsOfType(partNumber, mixer);
}

std::uint32_t TBaseDevice::GetUnitOrdinal(IIOUnit* unit, std::uint8_t mixer, std::uint32_t* count) {
  // The count goes into a local first because the helper needs a real variable, while callers may
  // pass null when they want just the ordinal.
  std::uint32_t n = 0;
  const std::uint32_t ordinal = TDeviceUnits(ioUnits_).GetUnitOrdinal(unit, mixer, n);
  if (count) *count = n;
  return ordinal;
}

ITFTView* TBaseDevice::GetTFTView(std::uint32_t id) {
  // The scheme exists for mixing cores, so other kinds answer null here and in AddTFTView.
  return tftScheme_ ? tftScheme_->GetView(id) : nullptr;
}

ITFTView* TBaseDevice::AddTFTView(std::uint32_t id) {
  return tftScheme_ ? tftScheme_->AddView(id) : nullptr;
}

// ---- tree node

unsigned TBaseDevice::GetTreeChildCount() { return virtualMixers_.Size() + 4; }

// The order is frame, mixers, audio, logic, TFT scheme. With two mixers, index 0 is the frame, 1
// and 2 are the mixers, and 3, 4 and 5 leave 1, 2 and 3 for the switch. The count and this mapping
// must be changed together.
IBlockObject* TBaseDevice::GetTreeChild(unsigned index) {
  const unsigned mixers = virtualMixers_.Size();
  if (index == 0) return dspFrame_ ? dspFrame_->AsBO() : nullptr;
  if (index <= mixers) return virtualMixers_.GetByIndex(index - 1);
  switch (index - mixers) {
    case 1: return audio_ ? audio_->AsBO() : nullptr;
    case 2: return logic_ ? logic_->AsBO() : nullptr;
    case 3: return tftScheme_ ? tftScheme_->AsBO() : nullptr;
    default: return nullptr;
  }
}

// ---- item and logic providing

IItemIDProvider* TBaseDevice::GetItemIDProvider() { return itemIDProvider_.get(); }

std::uint32_t TBaseDevice::GetLogicProviderCount(std::uint8_t selector) {
  // A cast of a null pointer gives null, so a device without a logic part reports no providers.
  auto* providing = dynamic_cast<ILogicIDProviding*>(logic_);
  return providing ? providing->GetLogicProviderCount(selector) : 0;
}

ILogicProviderID* TBaseDevice::GetLogicProvider(std::uint32_t index, std::uint8_t selector) {
  auto* providing = dynamic_cast<ILogicIDProviding*>(logic_);
  return providing ? providing->GetLogicProvider(index, selector) : nullptr;
}

// The kind is used as the provider's index, with selector 0. A result of 0 means that no provider
// or no first ID was found.
std::uint32_t TBaseDevice::GetNewLogicID(std::uint32_t kind) {
  ILogicProviderID* provider = GetLogicProvider(kind, 0);
  ILogicID* first = provider ? provider->GetFirstLogicID() : nullptr;
  return first ? first->GetValue() : 0;
}

IBlockObject* TBaseDevice::ElementByID(TMPObjectVec& vector, std::uint32_t id) {
  return static_cast<IBOBaseVector&>(vector).GetByID(id);
}

IMPObject* TBaseDevice::NewElement(TMPObjectVec& vector) {
  TQRBClassBroker* broker = GetQRBClassBroker();
  const TQRBClassID* elementClass = vector.GetClassID();
  if (!broker || !elementClass || !broker->IsRegistered(elementClass)) return nullptr;
  return vector.InsertNewObject(-1);
}

// Looks at the file items in two passes. An item with the everywhere value settles the answer for
// any device; failing that, some reference to a file item must be owned by this device or by
// something below it.
bool TBaseDevice::UsesResourceLO() {
  IMPProject* project = GetProject();
  IItemRegister* items = project ? project->AsIR() : nullptr;
  if (!items) return false;
  TObjectsList providers;
  items->ListProviders(&IDSchemeFileItem, providers);
  for (std::uint32_t i = 0; i < providers.Count(); ++i)
    if (providers.GetItemConst(i).GetValue() == kFileItemUsedEverywhere) return true;
  // Converted once to the base that BelongsTo compares, since the device has several base classes.
  IBlockObject* self = this;
  for (std::uint32_t i = 0; i < providers.Count(); ++i) {
    auto* provider =
        dynamic_cast<IItemIDProvider*>(providers.GetItemConst(i).GetObject<IQRBClass>());
    // Entries that hold no provider are passed over, and so is the project's own provider, whose
    // references say nothing about this device.
    if (!provider || provider->GetID() == kProjectFileProviderID) continue;
    TRegisteredValues references;
    // A fresh list for each provider, so references gathered for one are not examined again with
    // the next. The first one owned within the device ends the search.
    items->GetProviderReferences(provider, references);
    for (IRegisteredValue* reference : references)
      if (reference && BelongsTo(reference->GetOwner(), self)) return true;
  }
  return false;
}

// Finds an override through a map from ID to place instead of walking the vector. The map is only
// a hint: the element found at the place must still carry the ID before it is returned.
IBlockObject* TBaseDevice::OverrideByID(std::uint32_t id) {
  // The vector's lock first, as its own search takes it; the index's own lock inside it.
  Qrbutil_ns::TBAutoLock lock(overrideValues_.GetSyncObject(), false,
                              QRB_LOCK_SITE("TBaseDevice::OverrideByID"));
  std::lock_guard<std::mutex> indexLock(overrideIndex_.lock);
  // The first round trusts the index if generation and size still match; the second always
  // rebuilds. Say the index has ID 42 at place 3, but the element has moved to place 1: place 3
  // now shows another ID, the rebuild records place 1, and the second look finds it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::uint64_t generation = OverrideValueGeneration();
    const std::uint32_t size = overrideValues_.Size();
    if (attempt == 1 || overrideIndex_.generation != generation || overrideIndex_.size != size) {
      overrideIndex_.places.clear();
      // emplace keeps an entry that is already there, so the lowest place wins for a repeated ID.
      // Null elements are left out but still count in the size.
      for (std::uint32_t i = 0; i < size; ++i)
        if (IBlockObject* element = overrideValues_.GetByIndex(i))
          overrideIndex_.places.emplace(element->GetID(), i);
      // Stamped with the generation read before the rebuild, so a change counted after that
      // reading makes the next lookup rebuild again.
      overrideIndex_.generation = generation;
      overrideIndex_.size = size;
    }
    const auto place = overrideIndex_.places.find(id);
    // An ID missing from a current index is taken as absent at once, which spares a rebuild for
    // each name that has no override.
    if (place == overrideIndex_.places.end()) return nullptr;
    // An element moved within the vector leaves its old place behind: look again afresh.
    IBlockObject* element = overrideValues_.GetByIndex(place->second);
    if (element && element->GetID() == id) return element;
  }
  return nullptr;
}

bool TBaseDevice::GetOverrideValue(const std::wstring& name, std::int32_t& value) {
  {
    // Every constant asks here first: a device without overrides answers before the name is
    // hashed.
    Qrbutil_ns::TBAutoLock lock(overrideValues_.GetSyncObject(), false,
                                QRB_LOCK_SITE("TBaseDevice::GetOverrideValue"));
    // The lock ends with this block and OverrideByID takes it again. If the list changes in
    // between, the search simply works on the new content.
    if (overrideValues_.Size() == 0) return false;
  }
  // The ID is a CRC-32 over the UTF-16LE bytes of the name. The conversion is needed because
  // wchar_t has 2 bytes on some platforms and 4 on others, and hashing it directly would give
  // different IDs. "AB" becomes the bytes 41 00 42 00. Case matters, as the bytes differ.
  const std::string bytes = Platform::ToUtf16LE(name);
  const std::uint32_t id = Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
  auto* element = dynamic_cast<IMPObject*>(OverrideByID(id));
  // On false the caller's value is left untouched, so a default placed there beforehand survives.
  if (!element || !element->AsPM()) return false;
  value = element->AsPM()->GetPropertyInt32(L"Value", false);
  return true;
}

// ---- stored form

void TBaseDevice::DoIOObject(TBlockFilter* filter) {
  // The virtual DoIOValues runs between begin and end, so fields that a derived kind adds land in
  // the same group.
  BeginIO(filter, GetValuesTag(), 1, 0, -1, false);
  DoIOValues(filter);
  EndIO(filter);
}

void TBaseDevice::DoIOValues(TBlockFilter* filter) {
  // The order of the names is the order in the stream. A property that is not found is skipped
  // without an error.
  for (const wchar_t* name : {L"Name", L"ProjectID"})
    if (IQRBProperty* property = GetProperty(name, false)) filter->DoIOProperty(property);
  // One of the mode bits is enough: flags of 0x810 contain both 0x10 and 0x800 and select the
  // constant.
  if (filter->GetFlags() & DEVICE_NO_TIME_MODES) {
    // Streams made for comparison must not depend on the time of the last change.
    std::uint32_t noTime = DEVICE_NO_TIME;
    // The filter works on a local copy, so whatever it may put there is dropped and LastChange is
    // not touched.
    filter->DoIOUInt32(L"NO_TIME", &noTime);
  } else if (IQRBProperty* property = GetProperty(L"LastChange", false)) {
    filter->DoIOProperty(property);
  }
}

// ---- the pot list

Bo_ns::IBOBaseVector* DevicePotList(IBaseDevice* device) {
  IAudio* audio = device ? device->GetAudio() : nullptr;
  if (!audio) return nullptr;
  // The audio system's own list comes first; the child vector found by the element name "Pot" is
  // the fallback. Without an audio system there is no list, and the pot methods below then return
  // null or 0.
  if (Bo_ns::IBOBaseVector* pots = audio->GetPots()) return pots;
  IBlockObject* block = audio->AsBO();
  return block ? block->GetChildByElemName(L"Pot") : nullptr;
}

Bo_ns::IBOBaseVector* TBaseDevice::GetPotList() { return DevicePotList(this); }

IEncoder* TBaseDevice::GetPotByID(std::uint32_t id) {
  Bo_ns::IBOBaseVector* pots = GetPotList();
  IBlockObject* pot = pots ? pots->GetByID(id) : nullptr;
  return pot ? dynamic_cast<IEncoder*>(pot) : nullptr;
}

IEncoder* TBaseDevice::AddPot() {
  Bo_ns::IBOBaseVector* pots = GetPotList();
  // The new pot is made by the vector, and null comes back when there is no list or the element is
  // not an encoder.
  IBlockObject* pot = pots ? pots->InsertNew(-1) : nullptr;
  return pot ? dynamic_cast<IEncoder*>(pot) : nullptr;
}

bool TBaseDevice::SetPotID(IEncoder* pot, std::uint32_t id) {
  IMPObject* object = pot ? pot->AsMPObject() : nullptr;
  IBlockObject* block = object ? object->AsBO() : nullptr;
  // Setting the ID a pot already has counts as no change, so true tells the caller that a new ID
  // was passed on.
  if (!block || block->GetID() == id) return false;
  block->SetID(id, 0);
  return true;
}

// Returns the number of pots removed, 0 or 1. The removal goes through the vector, which holds the
// pot, and pointers to it must not be used afterwards.
std::int32_t TBaseDevice::DeletePotByID(std::uint32_t id) {
  Bo_ns::IBOBaseVector* pots = GetPotList();
  IBlockObject* pot = pots ? pots->GetByID(id) : nullptr;
  if (!pot) return 0;
  pots->DeleteObject(pot);
  return 1;
}

}  // namespace Mpd_ns
