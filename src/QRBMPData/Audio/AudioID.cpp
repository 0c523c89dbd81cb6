/*
 * Keeps a signal's address in one 32-bit value, with the device number in the top byte and the
 * address, output and phase bits below, together with cached facts about the provider behind it.
 * SetValue brackets a change with BeforeUpdate, which saves for undo or tells the property cache,
 * and AfterUpdate, which looks the provider up again. The bit setters store directly, and only
 * SetDeviceID refreshes the cached facts afterwards. Assign first asks the model object that holds
 * the ID whether it takes the source. Without a project there is no device, and so no provider to
 * find.
 */
#include "QRBMPData/Audio/AudioID.h"

#include <atomic>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyData.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Every constructor adds one and the destructor takes one off; a new constructor has to count too,
// or GetLiveCount drifts.
std::atomic<int> liveAudioIDs{0};

constexpr std::uint32_t kChangeLogLevel = 0x20000005;
constexpr std::uint32_t kNotifyAudioIDGone = 5;

// The search begins with the object itself, and a null object gives null.
IMPProject* ProjectAbove(IBlockObject* object) {
  for (IBlockObject* at = object; at; at = at->GetParent())
    if (auto* project = dynamic_cast<IMPProject*>(at)) return project;
  return nullptr;
}

// A free function, because it runs while the base class is being constructed and the members don't
// exist yet.
TRegisteredValues* RegisterParam(const TQRBClassInfo* info) {
  return info && info->GetParamCount() >= 1
             ? static_cast<TRegisteredValues*>(info->GetParam(0).GetPointer())
             : nullptr;
}

// Global signals of the audio system: only fader channels take them.
bool IsFaderChannelOnlyType(std::uint8_t type) {
  // These are the types TAudio creates its own ranges with; a type added there needs an entry here
  // to be kept from other receivers.
  return type == 10 || type == 11 || type == 12 || type == 19;
}

// The -1 for an object that is no channel matches none of the types the callers compare with.
std::int32_t IOTypeOf(IBlockObject* object) {
  auto* channel = dynamic_cast<IMPChannel*>(object);
  return channel ? channel->GetIOType() : -1;
}

}  // namespace

// Ranges and unknown formats give 0; GetProvider therefore takes the width of a range from its
// count instead.
std::uint32_t AudioFormatChannels(std::uint32_t format) {
  switch (format) {
    case AUDIOFMT_MONO: return 1;
    case AUDIOFMT_STEREO: return 2;
    case AUDIOFMT_SURROUND51: return 6;
    default: return 0;
  }
}

// ---- construction

TAudioID::TAudioID(IBlockObject* owner, TQRBClassInfo* info)
    : IQRBClass(info), THexNumRegistered<std::uint32_t>(0u, owner, RegisterParam(info)) {
  // Class info of another class that isn't shared is set again under this class's ID. The
  // parameters are read from GetClassInfo afterwards, so they come from the info now in force.
  if (!(*GetClassInfo()->GetClassID() == CLSID_TAudioID) &&
      !GetClassInfo()->IsFlagSet(TQRBClassInfo::FLAG_SHARED))
    IQRBClass::SetClassInfo(&CLSID_TAudioID, *GetClassInfo());
  const TQRBClassInfo* params = GetClassInfo();
  // The parameters go by position: registry, label, preferred sub-channel, options. A shorter list
  // leaves the later ones at their defaults, and the options are then 1.
  const int count = params->GetParamCount();
  if (count >= 2) label_ = params->GetParam(1).GetText();
  if (count >= 3) preferredSubChannel_ = params->GetParam(2).ToUInt8();
  options_ = count >= 4 ? params->GetParam(3).ToUInt32() : 1;
  project_ = ProjectAbove(owner);
  ++liveAudioIDs;
  UpdateProviderInfo(nullptr, 0);
}

TAudioID::TAudioID(IBlockObject* owner, TRegisteredValues* registry, const std::wstring& label,
                   std::uint8_t preferredSubChannel, std::uint32_t options)
    : IQRBClass(&CLSID_TAudioID),
      THexNumRegistered<std::uint32_t>(0u, owner, registry),
      label_(label),
      options_(options),
      project_(ProjectAbove(owner)),
      preferredSubChannel_(preferredSubChannel) {
  ++liveAudioIDs;
  UpdateProviderInfo(nullptr, 0);
}

// Makes a free-standing ID without owner or registry, as GetPartner uses for its temporary. The
// project is given directly because there is no owner to find it from.
TAudioID::TAudioID(IMPProject* project, std::uint32_t value)
    : IQRBClass(&CLSID_TAudioID),
      THexNumRegistered<std::uint32_t>(value, nullptr, nullptr),
      project_(project) {
  ++liveAudioIDs;
  UpdateProviderInfo(nullptr, 0);
}

// Only the device byte comes from the provider: 0x05000123 gives the value 0x05000000. The cached
// facts are taken from the given provider without a search; a null provider gives value 0 and the
// usual lookup.
TAudioID::TAudioID(IMPProject* project, IAudioIDProvider* provider, std::uint32_t options)
    : IQRBClass(&CLSID_TAudioID),
      THexNumRegistered<std::uint32_t>(
          provider ? (*provider->GetDataAddrRef() & 0xFF000000u) : 0u, nullptr, nullptr),
      options_(options),
      project_(project) {
  ++liveAudioIDs;
  UpdateProviderInfo(provider, 0);
}

// With no project a provider can't be looked up, so the cached facts stay at their defaults.
TAudioID::TAudioID(std::uint32_t value, std::uint32_t options)
    : IQRBClass(&CLSID_TAudioID),
      THexNumRegistered<std::uint32_t>(value, nullptr, nullptr),
      options_(options) {
  ++liveAudioIDs;
}

// The cached facts are copied, not looked up again. Label, preferred sub-channel and property
// cache are not taken over from the source.
TAudioID::TAudioID(const TAudioID& source)
    : IQRBClass(source),
      THexNumRegistered<std::uint32_t>(source),
      TAudioIDEditPart(),
      IAudioID(),
      TAudioIDSinkPart(),
      IQRBPropertyCache(),
      IQRBPropertyNotify(),
      IIDLocalize(),
      IDataID(),
      providerInfo_(source.providerInfo_),
      providerBase_(source.providerBase_),
      providingObject_(source.providingObject_),
      deviceKind_(source.deviceKind_),
      options_(source.options_),
      project_(source.project_) {
  ++liveAudioIDs;
}

// A source of another class yields just its value and owner; the cached facts, options and project
// follow only from a TAudioID. A null source gives an empty ID without owner.
TAudioID::TAudioID(IAudioID* source)
    : IQRBClass(&CLSID_TAudioID),
      THexNumRegistered<std::uint32_t>(source ? source->GetValue() : 0u,
                                       source ? source->AsRegisteredValue()->GetOwner() : nullptr,
                                       nullptr) {
  ++liveAudioIDs;
  if (auto* other = dynamic_cast<TAudioID*>(source)) {
    providerInfo_ = other->providerInfo_;
    providerBase_ = other->providerBase_;
    providingObject_ = other->providingObject_;
    deviceKind_ = other->deviceKind_;
    options_ = other->options_;
    project_ = other->project_;
  }
}

// Stores the value raw, so there is no undo save, no acceptance check and no log entry. The owner
// is taken over as well, while the label and the preferred sub-channel stay as they are.
TAudioID& TAudioID::operator=(const TAudioID& source) {
  if (&source == this) return *this;
  StoreRaw(source.value());
  auto& from = const_cast<TAudioID&>(source);
  if (from.GetOwner() != GetOwner()) SetParent(from.GetOwner());
  project_ = source.project_;
  deviceKind_ = source.deviceKind_;
  providerInfo_ = source.providerInfo_;
  providerBase_ = source.providerBase_;
  providingObject_ = source.providingObject_;
  options_ = source.options_;
  return *this;
}

TAudioID::~TAudioID() {
  --liveAudioIDs;
  IMPProject* project = project_;
  const bool quiet = HasOption(AUDIOID_OPT_QUIET);
  Clear();
  // Sent after Clear, so a listener finds an empty value. Quiet IDs, IDs without a project and a
  // process without an application object send nothing.
  if (project && !quiet && GetProcessQRBApp())
    ProjectChangeNotification(project, kNotifyAudioIDGone, static_cast<IAudioID*>(this));
}

int TAudioID::GetLiveCount() { return liveAudioIDs.load(); }

IQRBClass* CreateAudioID(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TAudioID(parent, info);
}

// ---- IQRBClass

bool TAudioID::Assign(IQRBClass* source) {
  auto* other = dynamic_cast<TAudioID*>(source);
  if (!other || !IsAcceptedFrom(other)) return false;
  // The project has to be in place before AssignFrom, whose update looks up the device through it.
  if (!project_) project_ = other->project_;
  const bool changed = AssignFrom(other);
  // For an unchanged value AssignFrom refreshes the provider facts but not the device kind; this
  // call covers both.
  if (project_) UpdateProviderInfo(nullptr, 0);
  return changed;
}

IQRBClass* TAudioID::Clone() {
  auto* copy = new TAudioID(GetOwner(), GetClassInfo());
  *copy = *this;
  return copy;
}

// ---- value

void TAudioID::Clear() {
  // Stored raw, without undo or notification; project and options are kept. Reset is the way to
  // empty an ID as a recorded change.
  StoreRaw(0);
  deviceKind_ = 0;
  providerInfo_ = 0;
  providerBase_ = 0;
  providingObject_ = nullptr;
}

void TAudioID::Reset() {
  // Emptying through Assign applies the acceptance rule and can take over the empty ID's options;
  // the fallback only sets the value.
  if (auto* empty = dynamic_cast<TAudioID*>(EmptyAudioID)) {
    Assign(empty);
  } else {
    SetValue(0);
  }
}

bool TAudioID::SetValue(std::uint32_t value) {
  const std::uint32_t old = this->value();
  if (value == old) return false;
  TQRBPropertyData data;
  BeforeUpdate(data);
  // The phase belongs to the receiving ID and survives a new source, whatever phase the incoming
  // value carries. Value 0 drops it, so that an emptied ID is really 0.
  if (value != 0) value = (value & ~AUDIOID_PHASE_BIT) | (old & AUDIOID_PHASE_BIT);
  StoreRaw(value);
  AfterUpdate(data);
  return true;
}

void TAudioID::BeforeUpdate(TQRBPropertyData& data) {
  // An attached property takes over the work before the change; otherwise the owner is saved.
  // Either way this must run before the store, while the old value is still there.
  if (propertyCache_) {
    propertyCache_->BeforeValueUpdate(nullptr, data);
    return;
  }
  SaveOwner(L"AudioID BeforeUpdate", label_, Platform::FormatW(L"%08x", value()));
}

void TAudioID::AfterUpdate(TQRBPropertyData& data) {
  // The lookup comes first so that the property and the name in the log already see the new
  // provider.
  UpdateProviderInfo(nullptr, 0);
  if (propertyCache_) propertyCache_->AfterValueUpdate(data);
  auto& log = Qrbinfo_ns::InfoFormatter();
  // The level is tested before the texts are built, as this runs on every change of value.
  if (log.GetMessageLevel() >= 5 && log.Passes(kChangeLogLevel)) {
    IBlockObject* owner = GetOwner();
    std::wstring ownerText = L"(TEMPVALUE)";
    if (auto* edit = dynamic_cast<IQRBEditObject*>(owner)) {
      ownerText = edit->GetName();
    } else if (owner) {
      ownerText = owner->GetClassName();
    }
    log.PrintMessage(kChangeLogLevel, L"AudioID '%s.%s' changed to %08x (%s)", ownerText.c_str(),
                     label_.c_str(), value(), GetName(0, 0, 0, 0).c_str());
  }
}

void TAudioID::SetPropertyCache(IQRBProperty* property) {
  propertyCache_ = property;
  // Attaching a property runs the update at once with its cached value; null only detaches.
  if (property) AfterUpdate(property->GetCachedValue());
}

// ---- provider context

void TAudioID::UpdateProviderInfo(IAudioIDProvider* provider, std::uint32_t value) {
  // Zero means "keep the present value", so this call can't empty an ID. The store must come
  // before GetDevice, which takes the device number from the value.
  if (value != 0) StoreRaw(value);
  IBaseDevice* device = GetDevice();
  deviceKind_ = device ? device->GetDeviceKind() : 0;
  RefreshContext(provider ? provider : GetProvider());
}

void TAudioID::RefreshContext(IAudioIDProvider* provider) {
  // Without a provider the old facts are wiped, so that none of them outlives the signal it
  // described.
  if (!provider) {
    providerInfo_ = 0;
    providerBase_ = 0;
    providingObject_ = nullptr;
    return;
  }
  providerInfo_ = *provider->GetDataInfoRef();
  providerBase_ = *provider->GetDataAddrRef();
  // The provider's list belongs to the providing object; a device's root range is its member.
  IBlockObject* holder = provider->AsBlockObject() ? provider->AsBlockObject()->GetParent() : nullptr;
  // A provider in a list has the list as its parent, so one more step leads to the providing
  // object; a root range is already directly below it.
  if (holder && Qrbutil_ns::InterfaceCast<IAudioIDProviders>(holder)) holder = holder->GetParent();
  providingObject_ = holder;
}

IBaseDevice* TAudioID::GetDevice() {
  if (!project_) return nullptr;
  IMPObject* model = project_->AsMPO();
  if (!model || !IBlockObject::IsBlockObject(model->AsBO(), "TAudioID::GetDevice")) return nullptr;
  return project_->GetDevice(GetDeviceID());
}

// Finds the narrowest provider that covers the address. Take a range of 64 from 100 and a stereo
// provider of 2 at 110: address 111 first keeps the range, then returns the stereo provider, while
// 112 lies past it and stays with the range. Of two ranges with equal counts the later one wins.
IAudioIDProvider* TAudioID::GetProvider() {
  IBaseDevice* device = GetDevice();
  if (!device) return nullptr;
  const bool output = IsOutput();
  const std::uint32_t address = GetAddress();
  IAudioIDProvider* kept = nullptr;
  std::uint32_t keptCount = 0;
  for (IAudioIDProvider* provider : device->GetProviderRegister()) {
    // Inputs and outputs are matched separately, so an equal address in the other direction
    // doesn't count.
    if (!provider || provider->IsOutput() != output) continue;
    const std::uint32_t start = provider->GetStartAddress();
    if (address < start) continue;
    const std::uint32_t count = provider->GetCount();
    const std::uint32_t format = provider->GetFormat();
    // An unknown format gets width 0 and so can't cover an address.
    const std::uint32_t width = format == AUDIOFMT_RANGE ? count : AudioFormatChannels(format);
    if (address >= start + width) continue;
    if (!kept || count <= keptCount) {
      kept = provider;
      keptCount = count;
      if (format < AUDIOFMT_RANGE) return kept;
    }
  }
  return kept;
}

// Answers the device that holds this ID, whereas GetDevice answers the one its value names. If no
// device lies above the owner, the nearest model object is asked.
IBaseDevice* TAudioID::GetOwnerDevice() {
  IMPObject* nearest = nullptr;
  for (IBlockObject* at = GetOwner(); at; at = at->GetParent()) {
    if (auto* device = dynamic_cast<IBaseDevice*>(at)) return device;
    if (!nearest) nearest = dynamic_cast<IMPObject*>(at);
  }
  return nearest ? nearest->GetDevice() : nullptr;
}

IVirtualMixer* TAudioID::GetVirtualMixer() {
  IAudioIDProvider* provider = GetProvider();
  IBlockObject* block = provider ? provider->AsBlockObject() : nullptr;
  for (IBlockObject* at = block ? block->GetParent() : nullptr; at; at = at->GetParent()) {
    if (auto* mixer = dynamic_cast<IVirtualMixer*>(at)) return mixer;
    // A virtual child knows only its mixer's number, so the device has to turn that into the
    // mixer.
    if (auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(at)) {
      IBaseDevice* device = GetDevice();
      return device ? device->GetVirtualMixer(child->GetMixerNumber()) : nullptr;
    }
  }
  return nullptr;
}

// ---- channel kinds

IBlockObject* TAudioID::ProviderChannelObject() {
  // Takes the same steps as RefreshContext but from a fresh lookup, and gives null when the
  // providing object is no channel.
  IAudioIDProvider* provider = GetProvider();
  IBlockObject* block = provider ? provider->AsBlockObject() : nullptr;
  IBlockObject* holder = block ? block->GetParent() : nullptr;
  if (holder && Qrbutil_ns::InterfaceCast<IAudioIDProviders>(holder)) holder = holder->GetParent();
  if (!holder || !dynamic_cast<IMPChannel*>(holder)) return nullptr;
  return IBlockObject::IsBlockObject(holder, "TAudioID::ProviderChannelObject") ? holder : nullptr;
}

// With true the provider is searched again; with false the object cached at the last refresh is
// used, which is quicker but only as current as that refresh.
std::int32_t TAudioID::ProviderChannelIOType(bool viaProvider) {
  return IOTypeOf(viaProvider ? ProviderChannelObject() : providingObject_);
}

bool TAudioID::IsMADIChannel() {
  const std::int32_t type = ProviderChannelIOType(false);
  return type == 13 || type == 14;
}

bool TAudioID::IsInterlinkChannel() {
  const std::int32_t type = ProviderChannelIOType(false);
  return type == 15 || type == 16;
}

bool TAudioID::IsIOType37Channel() {
  // The cheap tests stand first, so the provider search runs only for card signals of a
  // DEVKIND_NET device.
  if (GetProviderType() != AUDIO_PROVIDER_CARD_IO || deviceKind_ != DEVKIND_NET) return false;
  return ProviderChannelIOType(true) == 37;
}

bool TAudioID::IsIOType5Or17Input() {
  if (IsOutput() || GetProviderType() != AUDIO_PROVIDER_CARD_IO) return false;
  // The channel's type matters only on DEVKIND_NET devices; an empty ID or another kind of device
  // passes without a look at it.
  if (IsEmpty() || deviceKind_ != DEVKIND_NET) return true;
  const std::int32_t type = ProviderChannelIOType(true);
  return type == 5 || type == 17;
}

// ---- bit setters

void TAudioID::SaveOwner(const wchar_t* label, const std::wstring& propertyText,
                         const std::wstring& valueText) {
  IBlockObject* owner = GetOwner();
  // A temporary ID without owner or project has nothing to restore, so the save is skipped
  // silently.
  TUndoManager* undo = project_ && owner ? project_->GetUndoManager() : nullptr;
  if (undo) undo->SaveObject(owner, label, propertyText, valueText);
}

// Device, output and phase bits stay. The cached facts are not refreshed, so a move into another
// provider's addresses needs UpdateProviderInfo afterwards.
bool TAudioID::SetAddress(std::uint16_t address) {
  const std::uint32_t next = (value() & ~AUDIOID_ADDRESS_MASK) | (address & AUDIOID_ADDRESS_MASK);
  if (next == value()) return false;
  SaveOwner(L"Set AID Addr", L"", L"");
  StoreRaw(next);
  return true;
}

bool TAudioID::SetPhase(bool phase) {
  const std::uint32_t next = phase ? (value() | AUDIOID_PHASE_BIT) : (value() & ~AUDIOID_PHASE_BIT);
  if (next == value()) return false;
  // Saved before the store, so the undo step holds the old phase.
  SaveOwner(L"Set AID Phase", L"", L"");
  StoreRaw(next);
  return true;
}

// Replaces the top byte only: 0x03000010 with number 7 becomes 0x07000010. The lookup is repeated
// even for an equal number, since the device behind it may have changed.
bool TAudioID::SetDeviceID(std::uint8_t number) {
  const std::uint32_t next = (value() & 0x00FFFFFFu) | (std::uint32_t{number} << AUDIOID_DEVICE_SHIFT);
  const bool changed = next != value();
  if (changed) {
    SaveOwner(L"Set AID DeviceID", L"", L"");
    StoreRaw(next);
  }
  UpdateProviderInfo(nullptr, 0);
  return changed;
}

// Counts from the cached provider base, which must be current: base address 0x0100 and sub-channel
// 2 give 0x0102. The mask keeps a carry out of the other bits; the number is not checked against
// the provider's count.
void TAudioID::SetSubChannel(std::uint32_t subChannel) {
  SaveOwner(L"Set AID SubChannel", L"", L"");
  const std::uint32_t address = ((providerBase_ & AUDIOID_ADDRESS_MASK) + subChannel) & AUDIOID_ADDRESS_MASK;
  StoreRaw((value() & ~AUDIOID_ADDRESS_MASK) | address);
}

// Only the lowest bit of the flag counts. No undo save is made and the cached facts stay as they
// were.
bool TAudioID::SetOutput(const std::uint8_t& flag) {
  const std::uint32_t next =
      (flag & 1) ? (value() | AUDIOID_OUTPUT_BIT) : (value() & ~AUDIOID_OUTPUT_BIT);
  if (next == value()) return false;
  StoreRaw(next);
  return true;
}

bool TAudioID::SetPreferredSubChannel(std::uint8_t subChannel) {
  if (subChannel == preferredSubChannel_) return false;
  preferredSubChannel_ = subChannel;
  return true;
}

// True when at least one bit is new: options 1 with mask 3 become 3 and give true, while a second
// call gives false.
bool TAudioID::AddOptions(std::uint32_t mask) {
  const bool missing = (mask & ~options_) != 0;
  options_ |= mask;
  return missing;
}

std::uint32_t TAudioID::GetLastSubChannel() {
  // The low 16 bits of the cached info hold the provider's count, so a count of 2 gives 1. The
  // test for 0 keeps the subtraction from wrapping round.
  const std::uint32_t count = providerInfo_ & 0xFFFF;
  return IsAssigned() && count > 0 ? count - 1 : 0;
}

// ---- assignment and comparison

bool TAudioID::AssignFrom(IAudioID* source) {
  if (!source) return false;
  // An equal value still refreshes the provider facts, but leaves the options alone and reports no
  // change.
  if (!SetValue(source->GetValue())) {
    RefreshContext(GetProvider());
    return false;
  }
  // A quiet source keeps its options to itself; otherwise the receiver would turn quiet as well.
  if (!source->HasOption(AUDIOID_OPT_QUIET)) options_ = source->GetOptions();
  return true;
}

bool TAudioID::AssignFromEditObject(IQRBEditObject* source) {
  auto* other = dynamic_cast<TAudioID*>(source);
  if (!other || !IsAcceptedFrom(other)) return false;
  const bool changed = Assign(other);
  // Assign has kept this ID's own phase, so the source's phase is put in here. The undo save is
  // already made, because SetValue also sees a difference in phase alone. An empty value gets no
  // phase bit.
  if (value() != 0)
    StoreRaw((value() & ~AUDIOID_PHASE_BIT) | (other->value() & AUDIOID_PHASE_BIT));
  return changed;
}

// Compares the cached provider bases, not the full addresses, so two channels of one stereo
// provider match. Ranges never match, because their addresses are separate signals.
bool TAudioID::IsSameProvider(IAudioID* other) {
  auto* id = dynamic_cast<TAudioID*>(other);
  if (!id || GetDeviceID() != id->GetDeviceID()) return false;
  if ((providerBase_ & AUDIOID_ADDRESS_MASK) != (id->providerBase_ & AUDIOID_ADDRESS_MASK))
    return false;
  return IsOutput() == id->IsOutput() && GetFormat() != AUDIOFMT_RANGE &&
         id->GetFormat() != AUDIOFMT_RANGE;
}

bool TAudioID::IsSameSignal(IAudioID* other) {
  if (!IsSameProvider(other)) return false;
  auto* id = static_cast<TAudioID*>(other);
  if (GetFormat() == AUDIOFMT_MONO && id->GetFormat() == AUDIOFMT_MONO)
    return GetSubChannel() == id->GetSubChannel();
  // Two stretches overlap unless each ends before the other's sub-channel. For sub-channels 0 and
  // 1 of a stereo provider both last sub-channels are 1, and 1 < 1 fails, so they count as the
  // same signal.
  return !(GetLastSubChannel() < id->GetSubChannel() &&
           id->GetLastSubChannel() < GetSubChannel());
}

// Works from the address itself, so sub-channels are told apart and phase is left out of the
// comparison.
bool TAudioID::IsSameAddress(IAudioID* other) {
  return other && GetDeviceID() == other->GetDeviceID() && GetAddress() == other->GetAddress() &&
         IsOutput() == other->IsOutput() && GetFormat() != AUDIOFMT_RANGE &&
         other->GetFormat() != AUDIOFMT_RANGE;
}

// ---- acceptance

IMPObject* TAudioID::HoldingModelObject() {
  IBlockObject* owner = GetOwner();
  if (!owner) return nullptr;
  // Inside a container the nearest model object above counts. An owner that is no container must
  // be the model object itself; its parents are not searched.
  if (auto* container = dynamic_cast<IBBaseContainer*>(owner)) {
    for (IBlockObject* at = owner->GetParent(); at; at = at->GetParent())
      if (auto* model = dynamic_cast<IMPObject*>(at)) return model;
    (void)container;
    return nullptr;
  }
  return dynamic_cast<IMPObject*>(owner);
}

bool TAudioID::IsAcceptedFrom(IAudioID* source) {
  TIDSourceInfo info;
  // Device and mixer are filled in only for a provider type other than 0; otherwise the model gets
  // the info with its defaults.
  if (source && source->GetProviderType() != 0) {
    info.SourceDevice = source->GetDevice();
    info.SourceMixer = source->GetVirtualMixer();
  }
  return Accepts(source, &info);
}

bool TAudioID::Accepts(IAudioID* source, TIDSourceInfo* info) {
  if (!source) return false;
  IMPObject* model = HoldingModelObject();
  // An ID that no model object holds has no one to ask and takes any input signal.
  if (!model) return !source->IsOutput();
  const bool accepted = model->AcceptsSource(this, source, info);
  // Outputs can be taken by device links only, and this holds even for the clipboard case below.
  if (source->IsOutput() && !dynamic_cast<IDeviceLink*>(model)) return false;
  // IDs in a vector on the clipboard are accepted even when the model object declined.
  if (auto* vector = dynamic_cast<IBVBaseVector*>(GetOwner())) {
    auto* block = dynamic_cast<IBlockObject*>(vector);
    IBlockObject* holder = block ? block->GetParent() : nullptr;
    if (holder && dynamic_cast<IClipboard*>(holder)) return true;
  }
  if (!accepted) return false;
  // A yes from the model object is not enough for the audio system's own signals: the receiver
  // must also be a fader channel.
  if (IsFaderChannelOnlyType(source->GetProviderType()))
    return dynamic_cast<IFaderCh*>(model) != nullptr;
  return true;
}

// ---- partner

bool TAudioID::GetPartner(TAudioID& out) {
  // The result tells which way was taken, not whether a partner was found: true for the sibling
  // lookup on a DEVKIND_NET device, false for the next address, and false with out untouched for
  // other provider types.
  const std::uint8_t type = GetProviderType();
  if (type != 7 && type != 9 && type != AUDIO_PROVIDER_CARD_IO) return false;
  if (deviceKind_ == DEVKIND_NET) {
    IBlockObject* sibling = nullptr;
    if (providingObject_) {
      auto* vector = dynamic_cast<IBOBaseVector*>(providingObject_->GetParent());
      // The partner is the object whose ID is one higher in the same vector. Without such a
      // sibling out is cleared; a sibling without providers leaves out as it was.
      if (vector) sibling = vector->GetByID(providingObject_->GetID() + 1);
    }
    auto* providing = dynamic_cast<ISignalProvidingObject*>(sibling);
    if (!providing) {
      out.Clear();
      return true;
    }
    if (providing->GetAudioIDProviderCount() == 0) return true;
    IAudioIDProvider* first = providing->GetAudioIDProvider(0);
    if (auto* id = dynamic_cast<TAudioID*>(first ? first->GetAudioID(0) : nullptr)) out = *id;
    return true;
  }
  // Elsewhere the partner is simply the next value, so 0x03000010 gives 0x03000011. AssignFrom
  // leaves the phase of out in place.
  TAudioID next(project_, value() + 1);
  out.AssignFrom(&next);
  return false;
}

// ---- texts

std::wstring TAudioID::GetProviderText() {
  IAudioIDProvider* provider = GetProvider();
  return provider ? provider->GetName(0) : std::wstring(L"None");
}

std::wstring TAudioID::GetChannelName() {
  if (IsEmpty()) return L"(none)";
  if (deviceKind_ == DEVKIND_NET) {
    if (auto* channel = dynamic_cast<IMPChannel*>(providingObject_))
      if (IMPObject* model = channel->AsMPO()) return model->GetDescriptionText();
  }
  return L"(unknown)";
}

std::wstring TAudioID::GetOwnerText() {
  std::wstring text = L"(unknown)";
  // The nearest model object above names the place, and the label follows after a dot, as in
  // "Fader 1.Source".
  for (IBlockObject* at = GetOwner(); at; at = at->GetParent()) {
    if (auto* model = dynamic_cast<IMPObject*>(at)) {
      text = model->GetDescriptionText();
      break;
    }
  }
  if (!label_.empty()) text += L"." + label_;
  return text;
}

// ---- passes

std::int32_t TAudioID::LocalizeID(std::int32_t) {
  // The value stays; only the cached facts are looked up again, for instance after the devices
  // around the ID have changed. The argument is not used.
  UpdateProviderInfo(nullptr, 0);
  return 0;
}

bool TAudioID::GetUID(IUID* uid) {
  // An audio ID has no UID of its own and answers with its owner's, so one without a block object
  // as owner gives false.
  auto* owner = dynamic_cast<TBlockObject*>(GetOwner());
  return owner && uid && owner->GetUID(uid);
}

bool TAudioID::GetUIDAsTUID(TUID* uid) {
  auto* owner = dynamic_cast<TBlockObject*>(GetOwner());
  return owner && uid && owner->GetUIDAsTUID(uid);
}

}  // namespace Mpd_ns
