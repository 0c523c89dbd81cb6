/*
 * Gives blocks of pot addresses to the objects that offer pots, and keeps the device's pots and
 * the project's pot IDs in step with them. A provider finds a free range in the list of its
 * allocation provider (a device, or the project when there is no device), then enters a second
 * list of registered providers. It remembers both places, so it can leave them later without
 * asking its owner. Changes of offset or length first withdraw the old address: registration, pot
 * IDs that name it, and the pot on the device. The order matters, because those searches work from
 * the current address. Live providers are also held in one locked set shared by the process.
 */
#include "QRBMPData/Panel/PotProviderID.h"

#include <algorithm>
#include <mutex>

#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/UndoManager.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Alloc/AddressRangeSearch.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IQRBClass;
using Bo_ns::TQRBClassInfo;

namespace {

// Changed only while PotLiveLock is held, together with the live set.
int livePotProviders = 0;

// Severity 6, one above DEBUG.
constexpr std::uint32_t kPotProviderLog = 0x2006;
constexpr std::uint32_t kPotProviderDebug = 0x2005;
constexpr const char* kPotProviderSource = "QRBMPData/PotIDProvider";

// The live providers, so that an ending allocation provider tells only real ones.
std::mutex& PotLiveLock() {
  // Function-local statics are built on first use, so a provider constructed during static
  // initialisation still finds the lock and the set ready.
  static std::mutex lock;
  return lock;
}
std::set<IPotProviderID*>& LivePotProviders() {
  static std::set<IPotProviderID*> live;
  return live;
}

template <typename F>
decltype(auto) PotGuardedStep(const char* function, const wchar_t* step, F&& body) {
  // __LINE__ is this line for every caller, so the function and step texts are what tell the
  // guarded calls apart. The decltype(auto) result hands on what the guard returns, which
  // RemoveFromPotIDs needs to get its allocation provider back.
  return Qrbutil_ns::QRBDebug_Guarded(kPotProviderSource, function, __LINE__, step,
                                      std::forward<F>(body));
}

bool HoldsPot(const TPotProviderIDs& list, IPotProviderID* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

void ErasePot(TPotProviderIDs& list, IPotProviderID* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

IAllocProvider* PotDeviceAllocProvider(IBaseDevice* device) {
  return device ? device->GetAllocProvider() : nullptr;
}

// A missing info or a parameter list that is too short gives the fallback: with 1 parameter, index
// 1 is absent and the fallback is used.
std::uint32_t PotParamOr(TQRBClassInfo* info, std::int32_t index, std::uint32_t fallback) {
  if (!info || info->GetParamCount() <= index) return fallback;
  return info->GetParam(index).ToUInt32();
}

std::wstring PotOwnerText(IMPObject* owner) {
  if (!owner) return L"NULL";
  Bo_ns::IQRBEditObject* edit = owner->AsEO();
  return edit ? edit->GetName() : std::wstring(L"NULL");
}

// Every registered pot ID of the project with the value. A mixer's removal asks once for each of
// its channels, over every pot ID of the project: the cast is the one learnt once per class.
std::vector<IPotID*> PotIDsOfValue(IMPProject* project, std::uint32_t value) {
  // The matches are copied into a vector, so a caller can change the values of the IDs without
  // walking the register at the same time. Without a project or a register the result is empty.
  std::vector<IPotID*> found;
  Bo_ns::TRegisteredValues* registry = project ? project->GetValueRegistry(3) : nullptr;
  if (!registry) return found;
  for (Bo_ns::IRegisteredValue* entry : *registry) {
    auto* id = Qrbutil_ns::InterfaceCast<IPotID>(entry);
    if (id && id->GetValue() == value) found.push_back(id);
  }
  return found;
}

}  // namespace

// ---- names and orders

const wchar_t* GetPotProviderTypeName(std::uint32_t type) {
  // Indexed by the provider type, so the order of the entries must follow the type numbers, and a
  // list shorter than POT_PROVIDER_TYPES would end in null pointers. Texts repeat (types 16 and 18
  // are both "Balance 1"), so a type can't be found again from its name.
  static const wchar_t* const kNames[POT_PROVIDER_TYPES] = {
      L"(None)",    L"Module",       L"ACI",        L"Channel",       L"Clean Feed",
      L"Global",    L"Software",     L"",           L"",              L"",
      L"",          L"",             L"",           L"",              L"",
      L"",          L"Balance 1",    L"Balance 2",  L"Balance 1",     L"Balance 2",
      L"Main Encoder", L"OB Encoder", L"Fader Encoder", L"TFT Up Down Element", L"Fader",
      L"Fader"};
  return type < static_cast<std::uint32_t>(POT_PROVIDER_TYPES) ? kNames[type] : L"(unknown)";
}

// A kind outside the table gets rank 0 instead of reading past its end.
std::uint8_t TPotProviderID::GetKindSortRank(std::uint32_t kind) {
  return kind < static_cast<std::uint32_t>(POT_PROVIDER_TYPES) ? POT_PROVIDER_ORDER[kind] : 0;
}

// Sorts by the rank of the kind, then by first address. The sort is stable, so providers equal in
// both keep their present order.
void TPotProviderID::SortByRank(TPotProviderIDs& list) {
  const auto less = [](IPotProviderID* a, IPotProviderID* b) {
    const std::uint8_t ra = GetKindSortRank(a->GetType());
    const std::uint8_t rb = GetKindSortRank(b->GetType());
    if (ra != rb) return ra < rb;
    return a->GetFirstAddress() < b->GetFirstAddress();
  };
  if (!std::is_sorted(list.begin(), list.end(), less))
    std::stable_sort(list.begin(), list.end(), less);
}

// At the same first address, a provider with register flag 0 comes before one that registers. Two
// with equal addresses and both flags set compare as equal, which keeps this a strict order, as
// the sort requires.
bool TPotProviderID::AllocOrder(IPotProviderID* a, IPotProviderID* b) {
  if (a->GetFirstAddress() != b->GetFirstAddress())
    return a->GetFirstAddress() < b->GetFirstAddress();
  return a->GetRegisterFlag() == 0 && b->GetRegisterFlag() != 0;
}

void TPotProviderID::SortAllocList(TPotProviderIDs& list) {
  // The list is mostly in order already; the check spares the sort.
  if (!std::is_sorted(list.begin(), list.end(), AllocOrder))
    std::stable_sort(list.begin(), list.end(), AllocOrder);
}

bool TPotProviderID::FindFreeRange(std::uint16_t& start, std::uint16_t length, std::int32_t bound,
                                   const TPotProviderIDs& list,
                                   const std::set<std::uint16_t>* excluded) {
  return FindFreeAddressRange(start, length, bound, list, excluded);
}

// Finds another provider whose block holds the first address of this one. The block runs from the
// base up to, but not including, base plus range: base 100 with range 8 covers 100 to 107, so a
// first address of 107 matches and 108 doesn't. The sums are 32 bits wide, so a block at the top
// of the 16-bit range doesn't wrap.
IPotProviderID* TPotProviderID::FindAllocatedRange(const TPotProviderIDs& list,
                                                   IPotProviderID* provider) {
  if (!provider) return nullptr;
  const std::uint32_t first = provider->GetFirstAddress();
  for (IPotProviderID* other : list) {
    if (!other || other == provider) continue;
    const std::uint32_t base = *other->GetBasePointer();
    if (base <= first && first < base + other->GetAddrRange()) return other;
  }
  return nullptr;
}

// ---- construction

TPotProviderID::TPotProviderID(IMPObject* owner, std::uint8_t kind, std::uint16_t length,
                               std::uint8_t registerFlag, IAllocProvider* allocProvider)
    : IQRBClass(&CLSID_TPotProviderID),
      THexNum<std::uint16_t>(0),
      owner_(owner),
      allocProvider_(allocProvider),
      basePtr_(GetValueAddress()),
      length_(length),
      registerFlag_(registerFlag),
      kind_(kind) {
  // A length of 0 leaves the provider out of both lists; a later SetAddrRange with a real length
  // enters it.
  Constructed();
  if (length_ != 0) {
    AllocAddrRange();
    Register();
  }
}

// The base is kept as a pointer, not copied: the word must outlive the provider, and a change to
// it takes effect here at once. This form only registers and takes no range of its own. With a
// null pointer the provider's own value serves as the base.
TPotProviderID::TPotProviderID(IMPObject* owner, std::uint8_t kind, std::uint16_t* externalBase,
                               std::uint16_t offset)
    : IQRBClass(&CLSID_TPotProviderID),
      THexNum<std::uint16_t>(0),
      owner_(owner),
      basePtr_(externalBase ? externalBase : GetValueAddress()),
      offset_(offset),
      kind_(kind) {
  Constructed();
  Register();
}

TPotProviderID::TPotProviderID(IBlockObject* owner, TQRBClassInfo* info)
    : IQRBClass(info),
      THexNum<std::uint16_t>(0),
      owner_(owner ? dynamic_cast<IMPObject*>(owner) : nullptr),
      basePtr_(GetValueAddress()),
      length_(1),
      kind_(static_cast<std::uint8_t>(PotParamOr(info, 1, 0))) {
  // A class info that names another class is replaced by the provider's own, unless it is flagged
  // as shared.
  if (!(*GetClassInfo()->GetClassID() == CLSID_TPotProviderID) &&
      !GetClassInfo()->IsFlagSet(TQRBClassInfo::FLAG_SHARED))
    SetClassInfo(&CLSID_TPotProviderID);
  if (owner_) {
    // Parameter 0 chooses who allocates: missing or not 0 means the owner's device, 0 means the
    // owner's project.
    if (PotParamOr(info, 0, 1) != 0) allocProvider_ = PotDeviceAllocProvider(owner_->GetDevice());
    else if (IMPProject* project = owner_->GetProject()) allocProvider_ = project->AsAP();
  }
  Constructed();
  AllocAddrRange();
  Register();
}

// Each constructor calls this before it enters any list, so that ForgetPotAllocProvider can
// recognise the provider as soon as it is listed.
void TPotProviderID::Constructed() {
  std::lock_guard<std::mutex> guard(PotLiveLock());
  LivePotProviders().insert(this);
  ++livePotProviders;
}

TPotProviderID::~TPotProviderID() {
  // Only the lists the provider is in are touched: its owner may be ending already.
  Unregister();
  // Both steps go by the remembered registeredAt_ and listedAt_. An allocation provider that ended
  // earlier must have cleared them through ForgetAllocProvider, or they would be followed here.
  UnregisterAlloc();
  std::lock_guard<std::mutex> guard(PotLiveLock());
  LivePotProviders().erase(this);
  --livePotProviders;
}

int TPotProviderID::GetLiveCount() { return livePotProviders; }

IQRBClass* CreatePotProviderID(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TPotProviderID(parent, info);
}

// List entries are compared with the live set by address alone and are not followed until found
// there. The downcast holds because only TPotProviderID constructors fill that set. A provider in
// both lists is collected twice, which does no harm: the second call finds its pointers already
// cleared.
void ForgetPotAllocProvider(IAllocProvider* provider, TPotProviderIDs& allocList,
                            TPotProviderIDs& registered) {
  std::vector<TPotProviderID*> real;
  {
    std::lock_guard<std::mutex> guard(PotLiveLock());
    const std::set<IPotProviderID*>& live = LivePotProviders();
    for (TPotProviderIDs* list : {&allocList, &registered})
      for (IPotProviderID* entry : *list)
        if (live.count(entry)) real.push_back(static_cast<TPotProviderID*>(entry));
  }
  // Called after the lock is released, as the mutex is not recursive and isn't needed for clearing
  // pointers.
  for (TPotProviderID* pot : real) pot->ForgetAllocProvider(provider);
}

// Clears only the pointers and leaves the lists alone, since they belong to the provider that is
// ending.
void TPotProviderID::ForgetAllocProvider(IAllocProvider* provider) {
  if (listedAt_ == provider) listedAt_ = nullptr;
  if (registeredAt_ == provider) registeredAt_ = nullptr;
  if (allocProvider_ == provider) allocProvider_ = nullptr;
}

// ---- where the provider lives

IMPProject* TPotProviderID::Project() { return owner_ ? owner_->GetProject() : nullptr; }

// An allocation provider that is itself a device wins over the device of the owner.
IBaseDevice* TPotProviderID::GetDevice() {
  if (auto* device = allocProvider_ ? dynamic_cast<IBaseDevice*>(allocProvider_) : nullptr)
    return device;
  return owner_ ? owner_->GetDevice() : nullptr;
}

// The project serves only when no device is found. A device without an allocation provider gives
// null, and the project is not tried.
IAllocProvider* TPotProviderID::GetAllocProvider() {
  if (IBaseDevice* device = GetDevice()) return PotDeviceAllocProvider(device);
  IMPProject* project = Project();
  return project ? project->AsAP() : nullptr;
}

IFixEncoders* TPotProviderID::AsFixEncoders() {
  IBlockObject* block = owner_ ? owner_->AsBO() : nullptr;
  return block ? dynamic_cast<IFixEncoders*>(block) : nullptr;
}

// Tells each allocation provider that holds this one, and tells it once when both lists belong to
// the same one.
void TPotProviderID::AddressesMoved() {
  if (listedAt_) listedAt_->PotAddressesChanged();
  if (registeredAt_ && registeredAt_ != listedAt_) registeredAt_->PotAddressesChanged();
}

// ---- allocation and registration

void TPotProviderID::AllocAddrRange() {
  // A provider with an offset lies inside a block that starts elsewhere, so it takes no range for
  // itself.
  if (length_ == 0 || offset_ != 0) return;
  IAllocProvider* allocation = GetAllocProvider();
  if (!allocation) return;
  // Leaving the list before the search makes the provider's own old range count as free.
  UnregisterAlloc();
  TPotProviderIDs& list = allocation->GetPotAllocList();
  SortAllocList(list);
  std::uint16_t start = 1;
  // The search starts at 1 because address 0 means unassigned. When no gap fits, the base stays as
  // it was and the provider remains outside the allocation list.
  if (!FindFreeRange(start, length_, allocation->GetMaxPotAddress(), list, nullptr)) return;
  *basePtr_ = start;
  RegisterAlloc();
}

void TPotProviderID::RegisterAlloc() {
  IAllocProvider* allocation = GetAllocProvider();
  if (!allocation) return;
  // The device may have changed since the last entry, so the old list is left first; the test
  // before push_back then prevents a double entry in the same list.
  if (listedAt_ && listedAt_ != allocation) UnregisterAlloc();
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kPotProviderLog, L"ALLOC EncoderID %d (Range:%d) object(%s)",
      static_cast<int>(GetFirstAddress()), static_cast<int>(length_), PotOwnerText(owner_).c_str());
  if (listedAt_ != allocation) allocation->GetPotAllocList().push_back(this);
  listedAt_ = allocation;
  AddressesMoved();
}

void TPotProviderID::UnregisterAlloc() {
  if (!listedAt_) return;
  TPotProviderIDs& list = listedAt_->GetPotAllocList();
  if (HoldsPot(list, this)) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(kPotProviderLog, L"DEALLOC EncoderID %d (Range:%d)",
                                             static_cast<int>(GetFirstAddress()),
                                             static_cast<int>(length_));
    ErasePot(list, this);
  }
  listedAt_->PotAddressesChanged();
  listedAt_ = nullptr;
}

// Flag 0 or the offset POT_OFFSET_NOT_REGISTERED keeps a provider out of the register list. The
// address itself isn't tested, so a block that found no base is entered too. Calling this again
// for the same allocation provider changes nothing.
void TPotProviderID::Register() {
  if (registerFlag_ == 0 || offset_ == POT_OFFSET_NOT_REGISTERED) return;
  IAllocProvider* allocation = GetAllocProvider();
  if (!allocation || registeredAt_ == allocation) return;
  if (registeredAt_) Unregister();
  allocation->GetPotProviderIDs().push_back(this);
  registeredAt_ = allocation;
  allocation->PotAddressesChanged();
  Qrbinfo_ns::InfoFormatter().PrintMessage(kPotProviderLog, L"REG EncoderID %d",
                                           static_cast<int>(GetFirstAddress()));
}

void TPotProviderID::Unregister() {
  if (!registeredAt_) return;
  TPotProviderIDs& set = registeredAt_->GetPotProviderIDs();
  // The entry may already be gone from the list; the change is still announced and the pointer
  // cleared.
  if (HoldsPot(set, this)) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(kPotProviderLog, L"UNREG EncoderID %d",
                                             static_cast<int>(GetFirstAddress()));
    ErasePot(set, this);
  }
  registeredAt_->PotAddressesChanged();
  registeredAt_ = nullptr;
}

// ---- changes of the block

bool TPotProviderID::SetOffset(std::uint16_t offset) {
  if (offset == offset_) return false;
  // Both steps must come before the new offset is stored: the pot IDs and the device's pot are
  // found by the old address, and RemoveFromPotIDs skips the IDs once the offset is
  // POT_OFFSET_NOT_REGISTERED. Register then judges the new offset.
  Unregister();
  RemoveFromPotIDs();
  offset_ = offset;
  AddressesMoved();
  Register();
  return true;
}

// Gives up the base and searches again. True means that the old base was dropped, not that a new
// one was found; after a failed search the base is 0. Pot IDs that hold the old address are not
// changed here.
bool TPotProviderID::Reallocate() {
  if (length_ == 0 || *basePtr_ == 0) return false;
  *basePtr_ = 0;
  AllocAddrRange();
  AddressesMoved();
  return true;
}

bool TPotProviderID::SetAddrRange(std::uint16_t length) {
  if (length == length_) return false;
  static constexpr const char* kFunction = "TPotProviderID::SetAddrRange";
  // The old address is needed by all three steps, so the base is cleared only after them. Going
  // from length 4 to 8 therefore searches for a new base instead of growing in place. From length
  // 0 nothing is withdrawn, and a base already present is kept and just entered in the list.
  if (length_ != 0) {
    PotGuardedStep(kFunction, L"Unregister()", [this] { Unregister(); });
    PotGuardedStep(kFunction, L"RemoveFromPotIDs()", [this] { RemoveFromPotIDs(); });
    PotGuardedStep(kFunction, L"UnregisterAlloc()", [this] { UnregisterAlloc(); });
    *basePtr_ = 0;
  }
  length_ = length;
  if (length_ != 0) {
    // A base read from a file is kept.
    if (*basePtr_ != 0) RegisterAlloc();
    else AllocAddrRange();
    Register();
  } else {
    *basePtr_ = 0;
  }
  AddressesMoved();
  return true;
}

// ---- the pot IDs that name the provider

IPotID* TPotProviderID::GetFirstPotID() {
  if (!first_)
    first_ = std::make_unique<TPotID>(owner_ ? owner_->AsBO() : nullptr,
                                      static_cast<Bo_ns::TRegisteredValues*>(nullptr));
  // The owner may have entered its project since the ID was made.
  first_->SetProject(Project());
  IBaseDevice* device = GetDevice();
  IMPObject* object = device ? device->AsMPO() : nullptr;
  // Device number in the top 8 bits, address in the low 16: device 3 with address 0x0102 gives
  // 0x03000102. Of the device's ID only the low byte is kept, so 0x105 becomes 5. Without a
  // device, kinds other than global get address 0, which makes the ID unassigned. The value is
  // worked out again at each call, since owner, device and base can change.
  const std::uint32_t number = object ? (object->AsBO()->GetID() & 0xFF) : 0;
  const std::uint32_t address = device || kind_ == POT_KIND_GLOBAL ? GetFirstAddress() : 0;
  first_->Store((number << 24) | address);
  return first_.get();
}

// The result is cleared first, so an unassigned provider returns an empty list and not the
// caller's old content.
void TPotProviderID::CollectPotIDs(std::vector<IPotID*>& ids) {
  ids.clear();
  IPotID* first = GetFirstPotID();
  // An unassigned first ID names no pot: the empty IDs of the project are not its users.
  if (!first->IsAssigned()) return;
  ids = PotIDsOfValue(Project(), first->GetValue());
}

std::int32_t TPotProviderID::RemoveFromPotIDs() {
  IAllocProvider* allocation = PotGuardedStep("TPotProviderID::RemoveFromPotIDs",
                                              L"AP = GetAllocProvider()",
                                              [this] { return GetAllocProvider(); });
  // A provider that doesn't register has no pot IDs reset on its behalf, but the device's pot is
  // still deleted below.
  if (allocation && offset_ != POT_OFFSET_NOT_REGISTERED && registerFlag_ != 0) {
    IPotID* first = GetFirstPotID();
    if (first->IsAssigned()) {
      IMPProject* project = Project();
      Bo_ns::TUndoManager* undo = project ? project->GetUndoManager() : nullptr;
      for (IPotID* id : PotIDsOfValue(project, first->GetValue())) {
        Bo_ns::IRegisteredValue* registered = id->AsRegisteredValue();
        IBlockObject* owner = registered ? registered->GetOwner() : nullptr;
        // Saved before the reset, so that undo brings back the old value and the text still names
        // the pot.
        if (undo && owner) undo->SaveObject(owner, L"Remove", L"PotID", id->GetDisplayName(0, false));
        if (auto* pot = dynamic_cast<TPotID*>(id)) pot->SetDefault();
      }
    }
  }
  // The result is that of the pot's deletion, 0 when there was none; it doesn't count the pot IDs
  // that were reset.
  return DeleteEncoder();
}

// ---- texts

std::wstring TPotProviderID::GetPotName(std::uint8_t flag) {
  return GetFirstPotID()->GetPotName(flag);
}

std::wstring TPotProviderID::GetSourceText() { return GetFirstPotID()->GetSourceText(); }

std::wstring TPotProviderID::GetDisplayName(std::uint8_t flag, bool withDevice) {
  return GetFirstPotID()->GetDisplayName(flag, withDevice);
}

// ---- the pots of the device

IBlockObject* TPotProviderID::PotListObject() {
  // Undo saves the whole pot list of the device, because inserting or deleting a pot changes the
  // list itself.
  Bo_ns::IBOBaseVector* list = DevicePotList(GetDevice());
  return list ? dynamic_cast<IBlockObject*>(list) : nullptr;
}

void TPotProviderID::SaveUndo(IBlockObject* object, const wchar_t* caption) {
  IMPProject* project = Project();
  Bo_ns::TUndoManager* undo = project ? project->GetUndoManager() : nullptr;
  if (undo && object) undo->SaveObject(object, caption, std::wstring(), std::wstring());
}

IEncoder* TPotProviderID::InsertPot() {
  IBaseDevice* device = GetDevice();
  if (!device) return nullptr;
  // The list is saved before AddPot, so the undo state is the one without the new pot. The pot
  // then gets the provider's first address, by which GetEncoder looks it up.
  SaveUndo(PotListObject(), L"Insert Pot");
  IEncoder* pot = device->AddPot();
  if (pot) device->SetPotID(pot, GetFirstAddress());
  return pot;
}

IEncoder* TPotProviderID::GetEncoder() {
  IBlockObject* block = owner_ ? owner_->AsBO() : nullptr;
  // For these two kinds the owner itself is the encoder; the others look up the device's pot by
  // address.
  if (kind_ == POT_KIND_GLOBAL || kind_ == POT_KIND_TFT_UPDOWN)
    return block ? dynamic_cast<IEncoder*>(block) : nullptr;
  IBaseDevice* device = GetDevice();
  return device ? device->GetPotByID(GetFirstAddress()) : nullptr;
}

IEncoder* TPotProviderID::CreateEncoder(const std::wstring& name, bool keepName) {
  IBlockObject* block = owner_ ? owner_->AsBO() : nullptr;
  auto* ownerEncoder = block ? dynamic_cast<IEncoder*>(block) : nullptr;
  if (kind_ == POT_KIND_GLOBAL) return ownerEncoder;
  // A block that found no base has no address of its own: a pot made for it would share the
  // ID of every other such provider.
  if (*basePtr_ == 0) return nullptr;
  IBaseDevice* device = GetDevice();
  if (kind_ == POT_KIND_TFT_UPDOWN) {
    // The element is the encoder; the device's pot at the address carries the name.
    IEncoder* pot = device ? device->GetPotByID(GetFirstAddress()) : nullptr;
    // InsertPot runs only when there is a device without a pot at the address. A pot made here is
    // named even with keepName set, as it has no earlier name to keep.
    const bool made = device && !pot && (pot = InsertPot()) != nullptr;
    IMPObject* object = pot ? pot->AsMPObject() : nullptr;
    // The pot's own SetLabel stores the name in its "Label" value, which a save and an undo
    // keep; its edit-object part would set only the label text in memory.
    auto* model = object ? dynamic_cast<TMPObject*>(object->AsBO()) : nullptr;
    // An undo or a read puts back only the stored value; the label text may be older.
    const bool renamed =
        model && (model->HasProperty(L"Label", false)
                      ? model->GetPropertyValueText(L"Label", 0, L"") != name
                      : model->GetLabel() && model->GetLabel()->GetText() != name);
    if (model && (made || (!keepName && renamed))) {
      SaveUndo(object->AsBO(), L"Updt Encoder");
      model->SetLabel(name);
    }
    return ownerEncoder;
  }
  IEncoder* pot = GetEncoder();
  if (!pot) pot = InsertPot();
  // With keepName the pot is returned as it is, whether found or just inserted, and no rename is
  // saved for undo.
  if (!pot || keepName) return pot;
  IMPObject* object = pot->AsMPObject();
  SaveUndo(object ? object->AsBO() : nullptr, L"Updt Encoder");
  if (Bo_ns::IQRBEditObject* edit = object ? object->AsEO() : nullptr) edit->SetLabel(name);
  return pot;
}

std::int32_t TPotProviderID::DeleteEncoder() {
  if (kind_ == POT_KIND_GLOBAL) return 0;
  IBaseDevice* device = GetDevice();
  if (!device) return 0;
  // GetEncoder would return the owner for a TFT element, so the pot on the device is looked up
  // directly. Without a pot the method ends before an undo step is saved.
  IEncoder* pot = kind_ == POT_KIND_TFT_UPDOWN ? device->GetPotByID(GetFirstAddress()) : GetEncoder();
  if (!pot) return 0;
  SaveUndo(PotListObject(), L"Delete Pot");
  return device->DeletePotByID(GetFirstAddress());
}

// ---- stored form

void TPotProviderID::ApplyReadShift(std::uint16_t before) {
  // Works on a raw value that has just been stored, and must run once for each such value: a
  // second call would add POT_SHIFTED_BASE again. The sum is cut to 16 bits. The old value passed
  // in is used only for the log.
  IAllocProvider* allocation = GetAllocProvider();
  std::uint16_t& word = *GetValueAddress();
  if (allocation && allocation->GetShiftPotBases())
    word = static_cast<std::uint16_t>(word + POT_SHIFTED_BASE);
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (log.GetMessageLevel() >= 5)
    log.PrintMessage(kPotProviderDebug, L"PPID %p Read (%04x) -> (%04x)",
                     static_cast<IPotProviderID*>(this), static_cast<unsigned>(before),
                     static_cast<unsigned>(word));
  AddressesMoved();
}

void TPotProviderID::SetStreamData(Bo_ns::TBlockFilter* filter, bool wide, std::uint8_t flag,
                                   bool reading, void* bytes) {
  const std::uint16_t before = *GetValueAddress();
  THexNum<std::uint16_t>::SetStreamData(filter, wide, flag, reading, bytes);
  // Only a read is shifted. The lists aren't touched here; a base read while the length is 0
  // enters them when SetAddrRange sets the length.
  if (reading) ApplyReadShift(before);
}

bool TPotProviderID::SetAsText(const std::wstring& text) {
  THexNum<std::uint16_t> parsed(0);
  // The text "0" fails against the start value 0 but succeeds against 1, so 0 is stored; a text
  // that is no number fails both and leaves the value unchanged.
  if (!parsed.SetAsText(text)) {
    // A text of 0 parses without a change; only a text that is no number fails.
    THexNum<std::uint16_t> nonZero(1);
    if (!nonZero.SetAsText(text)) return false;
  }
  const std::uint16_t before = *GetValueAddress();
  *GetValueAddress() = parsed.GetValue();
  // Text input is treated like a stored value, so it gets the same shift as a read.
  ApplyReadShift(before);
  return true;
}

}  // namespace Mpd_ns
