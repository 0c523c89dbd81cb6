/*
 * Shares project resources among subscribers and keeps each subscriber's logic address in the
 * address space of the resource's master device. TGlobalResource holds the properties, the packed
 * option bits, the state texts and the vector of subscribers; a TSubscriber finds its resource
 * through that vector and its device through the resource's master. A change of Master runs
 * MasterAfter, which moves the subscribers' logic blocks to the new master's allocation provider.
 * Both classes take an item ID in InitAfterInsert, mark a read one as assigned in DoIOObject and
 * empty the references to it in BeforeDelete.
 */
#include "QRBMPData/Global/GlobalResource.h"

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/DeviceItemID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalLogic.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kSubscribersChildID = 2;

// Stored names by index, in step with stateTexts_: index 2 is streamed as StateTextBusy.
// Reordering them would load the texts of existing files into the wrong state.
const wchar_t* const kResourceStateTextNames[GLOBALRES_STATE_TEXTS] = {
    L"StateTextAvailable", L"StateTextOwned",   L"StateTextBusy",
    L"StateTextRequested", L"StateTextOffered", L"StateTextRequestOff"};

// Admits a full byte for each option; FlagBefore cuts a new value down to the bits its option
// owns.
const ttyp& ResourceFlagType() {
  static const ttyp type(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  return type;
}

IAllocProvider* ResourceMasterAlloc(IBaseDevice* master) {
  return master ? master->GetAllocProvider() : nullptr;
}

// References to the provider go empty; a provider read from a file is assigned by its ID.
void ClearResourceReferences(IItemIDProvider* provider, IBlockObject* owner) {
  if (!provider) return;
  if (owner->IsIDValid() && !provider->GetState().test(IDP_STATE_ASSIGNED))
    provider->MarkIDAssigned();
  provider->UpdateReferences(nullptr);
}

}  // namespace

IQRBClass* CreateGlobalResource(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TGlobalResource(parent));
}

IQRBClass* CreateSubscriber(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TSubscriber(parent));
}

// ---- TGlobalResource

TGlobalResource::TGlobalResource(IBlockObject* owner)
    : TMPObject(owner, 0, 0, 0),
      subscribers_(&CLSID_TSubscriber, this, kSubscribersChildID, L"Subscriber", 0x80) {
  SetClassInfo(&CLSID_TGlobalResource);
  provider_ = MakeDeviceItemIDProvider(this, &IDSchemeResource);
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  const tacc masterAccess(1, 1, {}, TQRBChangeCallback{&TGlobalResource::MasterAfter, this});
  const tacc flagAccess(1, 1, TQRBChangeCallback{&TGlobalResource::FlagBefore, this}, {});
  // The four options share flags_ by start bit and width: TakeOver in bits 0 and 1, then
  // NoDefault, UseOffer and DirectAccess in bits 2, 3 and 4. TakeOver 2 together with UseOffer 1
  // gives 2 + 8 = 10.
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"DefaultOwner", ttyp(L"MP5_GLOBALRESSUB", self, manager), &tstorValue, &taccReadWrite,
       &tpresPlain},
      {L"Master", ttyp(L"MP5_DEVICES_GLOBALRES_CAPABLE", self, manager), &tstorValue,
       masterAccess, &tpresPlain},
      {L"TakeOver", ResourceFlagType(), tstor(&flags_, 0, 2), flagAccess, &tpresPlain},
      {L"NoDefault", ResourceFlagType(), tstor(&flags_, 2, 1), flagAccess, &tpresPlain},
      {L"UseOffer", ResourceFlagType(), tstor(&flags_, 3, 1), flagAccess, &tpresPlain},
      {L"DirectAccess", ResourceFlagType(), tstor(&flags_, 4, 1), flagAccess, &tpresPlain},
  };
  AddProperties(d, static_cast<int>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // Zeroed after the properties are in place, so a new resource starts with its options off.
  flags_ = 0;
  RefreshCachedValues();
}

// Properties go first because some refer to flags_ and the label, which must still exist while
// they are removed.
TGlobalResource::~TGlobalResource() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  subscribers_.Clear();
  provider_.reset();
}

IItemIDProvider* TGlobalResource::GetItemIDProvider() {
  if (!provider_) provider_ = MakeDeviceItemIDProvider(this, &IDSchemeResource);
  return provider_.get();
}

// Tries the provider the reference is bound to; when that yields no device, the stored number is
// looked up in the project. The lookup gives up without a project, on an unset reference and on ID
// 0, so callers must be ready for null.
IBaseDevice* TGlobalResource::GetMaster() {
  IItemIDProvider* provider = GetReferencedProvider(L"Master");
  if (auto* device = dynamic_cast<IBaseDevice*>(provider ? provider->GetOwner() : nullptr))
    return device;
  // A device's number is its item ID.
  auto* reference = dynamic_cast<IItemIDRefBase*>(GetPropertyObject(L"Master"));
  IMPProject* project = GetProject();
  if (!reference || !project || !reference->IsSet() || reference->GetID() == 0) return nullptr;
  return project->GetDevice(reference->GetID());
}

ISubscriber* TGlobalResource::GetSubscriber(std::uint32_t id) {
  return dynamic_cast<ISubscriber*>(subscribers_.TBOBaseVector::GetByID(id));
}

bool TGlobalResource::SetStateText(std::uint32_t index, const std::wstring& text) {
  if (index >= GLOBALRES_STATE_TEXTS) return false;
  // The undo state is saved before the text is touched, so that undoing brings back the old one. A
  // resource outside a project records nothing.
  if (GetProject())
    if (IQRBUndoRecorder* undo = GetUndoManager())
      undo->SaveObject(this, L"Set Resource Text", L"", L"");
  TBVarString<16>& state = stateTexts_[index];
  const std::wstring before = state.GetText();
  state = text.substr(0, text.find(L'\0'));
  // Compares what the field holds now, not the argument, so a text that ends up stored with the
  // same content counts as unchanged.
  return state.GetText() != before;
}

std::wstring TGlobalResource::GetStateText(std::uint32_t index) {
  return index < GLOBALRES_STATE_TEXTS ? stateTexts_[index].GetText() : std::wstring();
}

// Without a master, alloc is null and the blocks are handed null. Entries that are no subscriber
// or have no block are skipped.
void TGlobalResource::RehomeSubscribers(bool keepAddresses) {
  IAllocProvider* alloc = ResourceMasterAlloc(GetMaster());
  for (std::uint32_t i = 0; i < subscribers_.Size(); ++i) {
    auto* subscriber = dynamic_cast<ISubscriber*>(subscribers_.GetByIndex(i));
    ILogicIDProviding* blocks = subscriber ? subscriber->AsLogicIDProviding() : nullptr;
    ILogicProviderID* block = blocks ? blocks->GetLogicProvider(0, 0) : nullptr;
    if (!block) continue;
    // A fresh allocation would take the first free range, which blocks not yet re-listed after
    // the read (talkback members, other resources) still hold in the file.
    if (auto* stored = dynamic_cast<TLogicProviderID*>(block); stored && keepAddresses)
      stored->AdoptAllocProvider(alloc);
    else
      block->SetAllocProvider(alloc);
  }
}

// Alters newValue in place before it is stored. With 6 written, TakeOver keeps 6 & 3 = 2 and a
// one-bit option keeps 6 & 1 = 0. The name is compared in upper case, so the mask does not depend
// on how the property name is capitalised.
void TGlobalResource::FlagBefore(void*, IQRBProperty* property, const TQRBPropertyData&,
                                 TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_BEFORE_CHANGE || !property) return;
  // The take-over method has two bits, each option one; a wider value keeps its low bits.
  const std::uint32_t mask = Platform::ToUpper(property->GetName()) == L"TAKEOVER" ? 3u : 1u;
  newValue = TQRBPropertyData(static_cast<std::uint8_t>(newValue.ToUInt32() & mask));
}

// Static, so the resource arrives as object, the pointer given to the callback in the constructor.
// keepAddresses stays false here, so the blocks go through SetAllocProvider with the new master's
// provider.
void TGlobalResource::MasterAfter(void* object, IQRBProperty*, const TQRBPropertyData&,
                                  TQRBPropertyData&, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  static_cast<TGlobalResource*>(object)->RehomeSubscribers();
}

// Copies the label only; master, options, state texts and subscribers stay as they are. False for
// an object of another class or for itself.
bool TGlobalResource::AssignFrom(IQRBEditObject* other) {
  auto* source = dynamic_cast<TGlobalResource*>(other);
  if (!source || source == this) return false;
  GetLabel()->Assign(source->GetLabel());
  return true;
}

std::wstring TGlobalResource::GetDescriptionText() {
  const std::wstring label = GetLabel()->GetText();
  if (!label.empty()) return label;
  return Platform::FormatW(L"Global Res. %d", static_cast<int>(GetID()));
}

void TGlobalResource::InitAfterInsert() {
  TMPObject::InitAfterInsert();
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
}

void TGlobalResource::BeforeDelete() {
  ClearResourceReferences(GetItemIDProvider(), this);
  TMPObject::BeforeDelete();
}

void TGlobalResource::DoIOObject(TBlockFilter* filter) {
  const bool reading = filter->GetDirection() == BF_DIR_READ;
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  StreamGlobalObjectID(values, this);
  // Only reading looks at the version: an older file holds the label as OldLabel, while writing
  // takes the Label property.
  if (reading && values->IsFileVersionLower(GLOBAL_VERSION_OBJECT_LABEL)) {
    TBVarString<16> old;
    values->DoIOValue(L"OldLabel", &old);
    SetLabel(old.GetText());
  } else if (IQRBProperty* label = GetProperty(L"Label", false)) {
    values->DoIOProperty(label);
  }
  for (const wchar_t* name : {L"DefaultOwner", L"Master", L"TakeOver", L"NoDefault", L"UseOffer",
                              L"DirectAccess"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  for (std::uint32_t i = 0; i < GLOBALRES_STATE_TEXTS; ++i)
    values->DoIOValue(kResourceStateTextNames[i], &stateTexts_[i]);
  EndIO(values);
  // The subscribers are streamed through filter after the values are closed, and a caller can
  // leave them out with this flag.
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN))
    DoIOOwnedBO(filter, L"&Subscribers", &subscribers_, kSubscribersChildID);
  if (reading) {
    RefreshCachedValues();
    // An ID that was read is already settled, so the provider is only marked as assigned;
    // AssignNewID is kept for newly inserted resources.
    if (IItemIDProvider* provider = GetItemIDProvider(); provider && IsIDValid())
      provider->MarkIDAssigned();
  }
}

// ---- TSubscriber

TSubscriber::TSubscriber(IBlockObject* owner) : TMPObject(owner, 0, 0, 0) {
  SetClassInfo(&CLSID_TSubscriber);
  // The block's allocation provider is supplied later, by InitAfterInsert or by the resource's
  // RehomeSubscribers.
  block_ = std::make_unique<TLogicProviderID>(static_cast<IMPObject*>(this), LOGIC_TYPE_SUBSCRIBER,
                                              std::uint16_t{1}, std::uint8_t{1}, nullptr);
}

TSubscriber::~TSubscriber() {
  block_.reset();
  provider_.reset();
}

// Two steps up: the parent is the resource's subscriber vector, and the vector's parent is the
// resource. Null for a subscriber without a parent.
IGlobalResource* TSubscriber::GetGlobalResource() {
  IBlockObject* vector = GetParent();
  return dynamic_cast<IGlobalResource*>(vector ? vector->GetParent() : nullptr);
}

IItemIDProvider* TSubscriber::GetItemIDProvider() {
  // Numbers are unique over the project; references name no parent provider, so the
  // subscriber's takes none either and is found by schema and number.
  if (!provider_) provider_ = MakeDeviceItemIDProvider(this, &IDSchemeSubscriber);
  return provider_.get();
}

ILogicProviderID* TSubscriber::GetLogicProvider(std::uint32_t, std::uint8_t) {
  return block_.get();
}

IBaseDevice* TSubscriber::GetDevice() {
  IGlobalResource* resource = GetGlobalResource();
  return resource ? resource->GetMaster() : nullptr;
}

bool TSubscriber::AssignFrom(IQRBEditObject* other) {
  auto* source = dynamic_cast<TSubscriber*>(other);
  if (!source || source == this) return false;
  GetLabel()->Assign(source->GetLabel());
  return true;
}

std::wstring TSubscriber::GetDescriptionText(bool withParent) {
  if (!withParent) return GetName();
  auto* resource = dynamic_cast<TGlobalResource*>(GetGlobalResource());
  return (resource ? resource->GetDescriptionText(true) : std::wstring()) + L"." + GetName();
}

void TSubscriber::InitAfterInsert() {
  TMPObject::InitAfterInsert();
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
  // The master is reached through the parent vector and the resource, so the block gets its
  // allocation provider here rather than in the constructor.
  if (auto* resource = dynamic_cast<TGlobalResource*>(GetGlobalResource()))
    block_->SetAllocProvider(ResourceMasterAlloc(resource->GetMaster()));
}

// The logic IDs are withdrawn while block_ still exists, then the references to the subscriber are
// emptied, and the base class comes last.
void TSubscriber::BeforeDelete() {
  block_->RemoveLogicIDs();
  ClearResourceReferences(GetItemIDProvider(), this);
  TMPObject::BeforeDelete();
}

void TSubscriber::DoIOObject(TBlockFilter* filter) {
  StreamGlobalObjectID(filter, this);
  filter->DoIOValue(L"SubscriberProviderID->AsBV()", block_->AsBlockValue());
  filter->DoIOValue(L"ObjectLabel", GetLabel());
  if (filter->GetDirection() == BF_DIR_READ)
    if (IItemIDProvider* provider = GetItemIDProvider(); provider && IsIDValid())
      provider->MarkIDAssigned();
}

}  // namespace Mpd_ns
