#include "QRBMPData/Logic/LogicProviderID.h"

#include <algorithm>
#include <deque>
#include <cassert>
#include <mutex>

#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Alloc/AddressRangeSearch.h"
#include "QRBMPData/Alloc/AllocProvider.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InterfaceCast.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IQRBClass;
using Bo_ns::TQRBClassInfo;

namespace {

int liveProviders = 0;

// The live providers, so that an ending allocation provider tells only real ones, whatever
// else its lists hold.
std::mutex& LiveLock() {
  static std::mutex lock;
  return lock;
}
std::set<ILogicProviderID*>& LiveProviders() {
  static std::set<ILogicProviderID*> live;
  return live;
}

constexpr std::uint32_t kProviderLogInfo = 0x2004;
constexpr std::uint32_t kProviderLogDebug = 0x2005;

IAllocProvider* DeviceAllocProvider(IBaseDevice* device) {
  IMPObject* object = device ? device->AsMPO() : nullptr;
  return object ? object->GetAllocProvider() : nullptr;
}

const TQRBLogicProviderIDDef* ProviderDefinitionParam(TQRBClassInfo* info) {
  if (!info || info->GetParamCount() < 1) return nullptr;
  auto* definition = static_cast<Bo_ns::TBaseQRBDataTypeDef*>(info->GetParam(0).GetPointer());
  return definition ? dynamic_cast<const TQRBLogicProviderIDDef*>(definition) : nullptr;
}

IMPObject* ProviderModelObject(IBlockObject* owner) {
  return owner ? dynamic_cast<IMPObject*>(owner) : nullptr;
}

std::wstring ProviderOwnerName(IMPObject* owner) {
  Bo_ns::IQRBEditObject* edit = owner ? owner->AsEO() : nullptr;
  return edit ? edit->GetName() : std::wstring();
}

template <typename T>
bool Holds(const std::deque<T*>& list, T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

template <typename T>
void Erase(std::deque<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Where the last entry was taken out, and of which list: a clear ends its providers one after
// the other, and each one's entry lies next to the one taken before it. Per thread, as the lists
// of one thread's model are; only ever a place to start looking.
struct TProviderEraseHint {
  const void* list = nullptr;
  std::size_t index = 0;
};
thread_local TProviderEraseHint providerEraseHint;

// The one entry of an item that is listed once, searched from both ends and outwards from where
// the last entry of the list was taken at a time: an entry near either end or next to the last
// one is found without walking the list, and the shorter side of the deque moves.
template <typename T>
void EraseListedOnce(std::deque<T*>& list, T* item) {
  const std::size_t size = list.size();
  const std::size_t hint =
      providerEraseHint.list == &list ? std::min(providerEraseHint.index, size) : size;
  std::size_t found = size;
  for (std::size_t step = 0; step < (size + 1) / 2 && found == size; ++step) {
    const std::size_t probes[] = {step, size - 1 - step, hint > step ? hint - 1 - step : size,
                                  hint + step};
    for (std::size_t at : probes) {
      if (at < size && list[at] == item) {
        found = at;
        break;
      }
    }
  }
  if (found < size) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(found));
    providerEraseHint = {&list, found};
  }
  assert(!Holds(list, item));
}

// Every registered logic ID of the project that names the device and address.
template <typename F>
void ForLogicIDs(IMPProject* project, std::uint8_t device, std::uint16_t address, F&& action) {
  Bo_ns::TRegisteredValues* registry = project ? project->GetValueRegistry(1) : nullptr;
  if (!registry) return;
  std::vector<ILogicID*> found;
  if (TLogicUsersIndex* index = TLogicUsersIndex::For(registry)) {
    index->Find(device, address, found);
  } else {
    for (Bo_ns::IRegisteredValue* value : *registry) {
      auto* id = Qrbutil_ns::InterfaceCast<ILogicID>(value);
      if (id && id->GetDeviceID() == device && id->GetAddress() == address) found.push_back(id);
    }
  }
  // Collected first: changing an ID may enter it in the registry anew.
  for (ILogicID* id : found) action(id);
}

// ---- the index of a removal

thread_local TLogicUsersIndex* activeUsersIndex = nullptr;

std::uint32_t AddressKey(std::uint8_t device, std::uint16_t address) {
  return (static_cast<std::uint32_t>(device) << 16) | address;
}

}  // namespace

TLogicUsersIndex::TLogicUsersIndex(IMPProject* project)
    : registry_(project ? project->GetValueRegistry(1) : nullptr), outer_(activeUsersIndex) {
  activeUsersIndex = this;
}

TLogicUsersIndex::~TLogicUsersIndex() { activeUsersIndex = outer_; }

TLogicUsersIndex* TLogicUsersIndex::For(const std::set<Bo_ns::IRegisteredValue*>* registry) {
  for (TLogicUsersIndex* index = activeUsersIndex; index; index = index->outer_)
    if (registry && index->registry_ == registry) return index;
  return nullptr;
}

void TLogicUsersIndex::Find(std::uint8_t device, std::uint16_t address,
                            std::vector<ILogicID*>& found) {
  if (!registry_) return;
  if (!made_) {
    for (Bo_ns::IRegisteredValue* value : *registry_)
      if (auto* id = Qrbutil_ns::InterfaceCast<ILogicID>(value))
        byAddress_[AddressKey(id->GetDeviceID(), id->GetAddress())].push_back(value);
    made_ = true;
  }
  const auto at = byAddress_.find(AddressKey(device, address));
  if (at == byAddress_.end()) return;
  // In registry order, as the walk finds them.
  for (Bo_ns::IRegisteredValue* value : at->second) {
    if (registry_->find(value) == registry_->end()) continue;
    auto* id = Qrbutil_ns::InterfaceCast<ILogicID>(value);
    if (id && id->GetDeviceID() == device && id->GetAddress() == address) found.push_back(id);
  }
}

// ---- type names

const wchar_t* GetLogicProviderTypeName(std::uint32_t type) {
  static const wchar_t* const kNames[32] = {
      L"Unassigned", L"Key", L"Card GPI", L"FaderStart (Ch)", L"FaderFct (Ch)", L"PFL (Ch)",
      L"LogicFct", L"PFL (Fader)", L"FaderFct (Fader)", L"SystemFct", L"MixerFct",
      L"CorrelDetect", L"LogicDelay", L"LevelDetect", L"CFPrep", L"CFTalk", L"CFOff",
      L"CFOutputSel", L"RotSelSource", L"FaderStart (Fader)", L"TalkbackSrc", L"TalkbackDest",
      L"GlobalResourceSubscriber", L"FaderFct2 (Ch)", L"GlobalLogic", L"FaderChOff", L"Selector",
      L"Module GPI", L"Clock Logic", L"State Logic", L"Logic Port", L"(unknown)"};
  return type < 32 ? kNames[type] : L"(unknown)";
}

const wchar_t* GetLogicProviderShortName(std::uint32_t type) {
  // Type 31 has no short name; "SL " keeps its blank.
  static const wchar_t* const kNames[31] = {
      L"Unassigned", L"Key", L"GPI", L"FS (Ch)", L"FF (Ch)", L"PFL (Ch)", L"LF", L"PFL (Fader)",
      L"FF (Fader)", L"Sys Fct", L"MX Fct", L"LC", L"LD", L"LV", L"CFPrep", L"CFTalk", L"CFOff",
      L"CF Out Sel", L"RotSelSource", L"FS (Fader)", L"TB Src", L"TB Dest", L"GR Sub",
      L"FF2 (Ch)", L"GL", L"FaderChOff", L"SL ", L"GPI", L"CL", L"State", L"(unknown)"};
  return type < 31 ? kNames[type] : L"";
}

// ---- the list functions

bool TLogicProviderID::FindFreeRange(std::uint16_t& start, std::uint16_t length,
                                     std::int32_t limit, const TLogicProviderIDs& list,
                                     const std::set<std::uint16_t>* excluded) {
  return FindFreeAddressRange(start, length, limit, list, excluded);
}

void TLogicProviderID::Sort(TLogicProviderIDs& list) {
  // Lists are mostly kept in order already: a read gives the last few blocks their stored
  // bases behind the others. A short unsorted tail goes into place element by element, each
  // behind its equals, which keeps the order of a stable sort.
  constexpr std::ptrdiff_t kShortTail = 16;
  const auto sortedEnd = std::is_sorted_until(list.begin(), list.end(), LogicBaseOrder);
  if (sortedEnd == list.end()) return;
  if (list.end() - sortedEnd > kShortTail) {
    std::stable_sort(list.begin(), list.end(), LogicBaseOrder);
    return;
  }
  for (auto next = sortedEnd; next != list.end(); ++next) {
    const auto place = std::upper_bound(list.begin(), next, *next, LogicBaseOrder);
    std::rotate(place, next, next + 1);
  }
}

// ---- construction

TLogicProviderID::TLogicProviderID(IMPObject* owner, std::uint8_t type, std::uint16_t length,
                                   std::uint8_t flag, IAllocProvider* allocProvider)
    : IQRBClass(&CLSID_TLogicProviderID),
      THexNum<std::uint16_t>(0),
      owner_(owner),
      allocProvider_(allocProvider),
      baseRef_(GetValueAddress()),
      length_(length),
      type_(type),
      flag_(flag) {
  Constructed();
  if (length_ != 0) {
    Allocate();
    Register();
  }
}

TLogicProviderID::TLogicProviderID(IMPObject* owner, std::uint8_t type,
                                   std::uint16_t* externalBase, std::uint16_t offset)
    : IQRBClass(&CLSID_TLogicProviderID),
      THexNum<std::uint16_t>(0),
      owner_(owner),
      baseRef_(externalBase ? externalBase : GetValueAddress()),
      offset_(offset),
      type_(type),
      flag_(1) {
  Constructed();
  Register();
}

TLogicProviderID::TLogicProviderID(IBlockObject* owner, TQRBClassInfo* info)
    : IQRBClass(info),
      THexNum<std::uint16_t>(0),
      owner_(ProviderModelObject(owner)),
      baseRef_(GetValueAddress()) {
  if (!(*GetClassInfo()->GetClassID() == CLSID_TLogicProviderID) &&
      !GetClassInfo()->IsFlagSet(TQRBClassInfo::FLAG_SHARED))
    SetClassInfo(&CLSID_TLogicProviderID);
  if (const TQRBLogicProviderIDDef* definition = ProviderDefinitionParam(info)) {
    type_ = definition->GetProviderType();
    offset_ = definition->GetOffset();
    length_ = definition->GetLength();
    flag_ = definition->GetFlag();
    if (length_ == 0 && definition->GetExternalBase()) baseRef_ = definition->GetExternalBase();
    if (owner_) {
      if (definition->GetDeviceLevel() != 0) allocProvider_ = DeviceAllocProvider(owner_->GetDevice());
      else if (IMPProject* project = owner_->GetProject()) allocProvider_ = project->AsAP();
    }
  }
  Constructed();
  if (length_ != 0) {
    Allocate();
    Register();
  }
}

void TLogicProviderID::Constructed() {
  {
    std::lock_guard<std::mutex> guard(LiveLock());
    LiveProviders().insert(this);
  }
  ++liveProviders;
  Qrbinfo_ns::InfoFormatter().PrintMessage(kProviderLogDebug, L"ILogicProviderID(%p) IAllocProvider(%p)",
                                           static_cast<ILogicProviderID*>(this), allocProvider_);
}

TLogicProviderID::~TLogicProviderID() {
  // Only the lists the provider is in are touched: its owner may be ending already. It is in
  // each at most once: only AddToAllocList and Register enter it, and not while it is listed.
  if (registeredAt_) {
    EraseListedOnce(registeredAt_->GetLogicProviderIDs(), static_cast<ILogicProviderID*>(this));
    // The registered providers are not the allocation list: only the index by address goes.
    if (auto* tracked = dynamic_cast<TAllocProvider*>(registeredAt_)) tracked->LogicProvidersChanged();
    else registeredAt_->LogicAddressesChanged();
    registeredAt_ = nullptr;
    if (registeredProject_) registeredProject_->NotifyIDChange(3, nullptr, this);
  }
  if (listedAt_) {
    // A block of its own base word is looked for by that base where the allocator keeps the
    // list in order; the word of another object is not read here.
    auto* tracked = baseRef_ == GetValueAddress() ? dynamic_cast<TAllocProvider*>(listedAt_) : nullptr;
    if (tracked) {
      tracked->EraseLogicBlock(static_cast<ILogicProviderID*>(this), *baseRef_);
    } else {
      EraseListedOnce(listedAt_->GetLogicAllocList(), static_cast<ILogicProviderID*>(this));
      listedAt_->LogicAddressesChanged();
    }
  }
  listedAt_ = nullptr;
  {
    std::lock_guard<std::mutex> guard(LiveLock());
    LiveProviders().erase(this);
  }
  --liveProviders;
}

int TLogicProviderID::GetLiveCount() { return liveProviders; }

IQRBClass* CreateLogicProviderID(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TLogicProviderID(parent, info);
}

void ForgetAllocProvider(IAllocProvider* provider, TLogicProviderIDs& allocList,
                         TLogicProviderIDs& registered) {
  std::vector<TLogicProviderID*> real;
  {
    std::lock_guard<std::mutex> guard(LiveLock());
    const std::set<ILogicProviderID*>& live = LiveProviders();
    for (TLogicProviderIDs* list : {&allocList, &registered})
      for (ILogicProviderID* entry : *list)
        if (live.count(entry)) real.push_back(static_cast<TLogicProviderID*>(entry));
  }
  for (TLogicProviderID* logic : real) logic->ForgetAllocProvider(provider);
}

void TLogicProviderID::ForgetAllocProvider(IAllocProvider* provider) {
  if (listedAt_ == provider) listedAt_ = nullptr;
  if (registeredAt_ == provider) {
    registeredAt_ = nullptr;
    registeredProject_ = nullptr;
  }
  if (allocProvider_ == provider) allocProvider_ = nullptr;
}

// ---- where the provider lives

IMPProject* TLogicProviderID::Project() { return owner_ ? owner_->GetProject() : nullptr; }

IBaseDevice* TLogicProviderID::GetDevice() {
  if (auto* device = allocProvider_ ? dynamic_cast<IBaseDevice*>(allocProvider_) : nullptr)
    return device;
  return owner_ ? owner_->GetDevice() : nullptr;
}

IAllocProvider* TLogicProviderID::GetEffectiveAllocProvider() {
  if (type_ == LOGIC_TYPE_GLOBAL_LOGIC) {
    IMPProject* project = Project();
    return project ? project->AsAP() : nullptr;
  }
  return DeviceAllocProvider(GetDevice());
}

ILogicID* TLogicProviderID::GetFirstLogicID() {
  if (!first_)
    first_ = std::make_unique<TLogicID>(owner_ ? owner_->AsBO() : nullptr, nullptr, std::wstring(),
                                        LOGICID_DETACHED);
  IBaseDevice* device = GetDevice();
  IMPObject* object = device ? device->AsMPO() : nullptr;
  const std::uint32_t number = object ? (object->AsBO()->GetID() & 0xFF) : 0;
  const std::uint32_t address = device || type_ == LOGIC_TYPE_GLOBAL_LOGIC ? GetFirstAddress() : 0;
  *first_->GetValueRef() = (number << 24) | address;
  return first_.get();
}

std::wstring TLogicProviderID::GetText(bool withDevicePrefix) {
  return GetFirstLogicID()->GetDisplayName(withDevicePrefix, false);
}

// ---- allocation and registration

void TLogicProviderID::AddressesMoved() {
  // A block's move moves the signal providers over its base word too, wherever they are
  // registered.
  // The list the block is in knows which block moved; the others learn only that one did.
  IAllocProvider* const told[] = {listedAt_, registeredAt_, GetEffectiveAllocProvider()};
  for (std::size_t i = 0; i < 3; ++i) {
    IAllocProvider* allocation = told[i];
    if (!allocation || (i > 0 && allocation == told[0]) || (i > 1 && allocation == told[1]))
      continue;
    auto* tracked = dynamic_cast<TAllocProvider*>(allocation);
    if (!tracked) allocation->LogicAddressesChanged();
    else if (allocation == listedAt_) tracked->LogicBlockMoved(this);
    // A block outside the allocation list leaves its order as it is.
    else tracked->LogicProvidersChanged();
  }
}

void TLogicProviderID::Allocate() {
  if (length_ == 0 || offset_ != 0) return;
  IAllocProvider* allocation = GetEffectiveAllocProvider();
  if (!allocation) return;
  RemoveFromAllocList();
  std::uint16_t start = 1;
  // The allocation providers of the model know when their list is in order and without gaps,
  // so that a block placed at the end does not walk the list.
  auto* tracked = dynamic_cast<TAllocProvider*>(allocation);
  if (tracked) {
    if (!tracked->FindFreeLogicRange(start, length_)) return;
  } else {
    TLogicProviderIDs& list = allocation->GetLogicAllocList();
    Sort(list);
    if (!FindFreeRange(start, length_, allocation->GetMaxLogicAddress(), list, nullptr)) return;
  }
  *baseRef_ = start;
  AddressesMoved();
  AddToAllocList();
  if (tracked) tracked->LogicBlockAppended(this);
}

void TLogicProviderID::AddToAllocList() {
  IAllocProvider* allocation = GetEffectiveAllocProvider();
  if (!allocation) return;
  TLogicProviderIDs& list = allocation->GetLogicAllocList();
  const std::uint16_t first = GetFirstAddress();
  auto& log = Qrbinfo_ns::InfoFormatter();
  // The search for a conflict only feeds the debug log: below its level the list is not walked.
  for (ILogicProviderID* other : list) {
    if (log.GetMessageLevel() < 5) break;
    if (!other || other->GetFirstAddress() != first) continue;
    if (other != this)
      log.PrintMessage(kProviderLogDebug, L"Address conflict: Existing (%s) vs. new (%s)",
                       other->GetText(true).c_str(), GetText(true).c_str());
    break;
  }
  if (listedAt_ == allocation) return;
  if (listedAt_) RemoveFromAllocList();
  log.PrintMessage(kProviderLogDebug, L"LPIDs REG ALLOC LPID(%p) @AllocProv(%p) %s:%04x (+%d)",
                   static_cast<ILogicProviderID*>(this), allocation, ProviderOwnerName(owner_).c_str(),
                   static_cast<unsigned>(*baseRef_), static_cast<int>(length_));
  list.push_back(this);
  listedAt_ = allocation;
  if (auto* tracked = dynamic_cast<TAllocProvider*>(allocation)) tracked->LogicBlockListed(this);
  else allocation->LogicAddressesChanged();
}

void TLogicProviderID::RemoveFromAllocList() {
  if (!listedAt_) return;
  TLogicProviderIDs& list = listedAt_->GetLogicAllocList();
  if (Holds(list, static_cast<ILogicProviderID*>(this))) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        kProviderLogDebug, L"LPIDs UNREG ALLOC %p @%p %s:%04x (+%d)", static_cast<ILogicProviderID*>(this),
        listedAt_, ProviderOwnerName(owner_).c_str(), static_cast<unsigned>(*baseRef_),
        static_cast<int>(length_));
    Erase(list, static_cast<ILogicProviderID*>(this));
    listedAt_->LogicAddressesChanged();
  }
  listedAt_ = nullptr;
}

void TLogicProviderID::Register() {
  if (flag_ != 1 || offset_ == LOGIC_OFFSET_NOT_PLACED || *baseRef_ == 0) return;
  IAllocProvider* allocation = GetEffectiveAllocProvider();
  if (!allocation) return;
  const std::uint32_t first = GetFirstAddress();
  bool inside = false;
  // From the end: a block that registers itself was appended to the list just before.
  const TLogicProviderIDs& blocks = allocation->GetLogicAllocList();
  for (auto at = blocks.rbegin(); at != blocks.rend(); ++at) {
    ILogicProviderID* block = *at;
    const std::uint32_t base = block ? block->GetBase() : 0;
    if (block && base <= first && first < base + block->GetLength()) {
      inside = true;
      break;
    }
  }
  if (!inside) return;
  if (registeredAt_ == allocation) return;
  if (registeredAt_) Unregister();
  TLogicProviderIDs& list = allocation->GetLogicProviderIDs();
  list.push_back(this);
  registeredAt_ = allocation;
  registeredProject_ = Project();
  // Registration leaves the allocation list as it is, and what its allocator knows of it.
  if (auto* tracked = dynamic_cast<TAllocProvider*>(allocation)) tracked->LogicProvidersChanged();
  else allocation->LogicAddressesChanged();
  if (registeredProject_) registeredProject_->NotifyIDChange(2, nullptr, this);
  Qrbinfo_ns::InfoFormatter().PrintMessage(kProviderLogDebug, L"LPID %p register at LPID(%p).LPIDs(%p)",
                                           static_cast<ILogicProviderID*>(this), allocation,
                                           static_cast<void*>(&list));
}

void TLogicProviderID::Unregister() {
  if (!registeredAt_) {
    if (!GetEffectiveAllocProvider())
      Qrbinfo_ns::InfoFormatter().PrintMessage(kProviderLogDebug, L"LPID %p Unreg failed",
                                               static_cast<ILogicProviderID*>(this));
    return;
  }
  IAllocProvider* allocation = registeredAt_;
  TLogicProviderIDs& list = allocation->GetLogicProviderIDs();
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kProviderLogDebug, L"LPID %p unregister from AllocProv(%p).LPIDs(%p)",
      static_cast<ILogicProviderID*>(this), allocation, static_cast<void*>(&list));
  Erase(list, static_cast<ILogicProviderID*>(this));
  registeredAt_ = nullptr;
  allocation->LogicAddressesChanged();
  IMPProject* project = registeredProject_;
  registeredProject_ = nullptr;
  if (project) project->NotifyIDChange(3, nullptr, this);
}

bool TLogicProviderID::Reregister() {
  AddToAllocList();
  Register();
  return true;
}

// ---- changes of the block

bool TLogicProviderID::SetType(std::uint8_t type) {
  if (type == type_) return false;
  type_ = type;
  return true;
}

bool TLogicProviderID::SetLength(std::uint16_t length, bool release, bool relocate) {
  if (length == length_ && !relocate) return false;
  const std::uint16_t oldBase = *baseRef_;
  if (length_ != 0) {
    Unregister();
    if (release) {
      if (!relocate) RemoveLogicIDs();
      *baseRef_ = 0;
      RemoveFromAllocList();
    }
  }
  length_ = length;
  if (length_ == 0) {
    *baseRef_ = 0;
    AddressesMoved();
    return true;
  }
  if (*baseRef_ != 0) AddToAllocList();
  else Allocate();
  // Without room the block keeps its place: the references to it stay valid.
  const bool placed = *baseRef_ != 0;
  if (!placed && oldBase != 0) {
    *baseRef_ = oldBase;
    AddToAllocList();
  }
  AddressesMoved();
  Register();
  if (relocate && placed && *baseRef_ != oldBase)
    RelocateLogicIDs(oldBase, static_cast<std::int32_t>(*baseRef_) - oldBase);
  return true;
}

bool TLogicProviderID::SetOffset(std::uint16_t offset, bool release) {
  if (offset == offset_) return false;
  Unregister();
  if (release) {
    RemoveLogicIDs();
    offset_ = offset;
  } else {
    RemoveFromAllocList();
    offset_ = offset;
    AddToAllocList();
  }
  AddressesMoved();
  Register();
  return true;
}

void TLogicProviderID::SetBase(std::uint16_t base, bool release, bool relocate) {
  if (release) {
    Unregister();
    RemoveLogicIDs();
    *baseRef_ = base;
    AddressesMoved();
    Register();
    return;
  }
  Unregister();
  RemoveFromAllocList();
  const std::uint16_t oldBase = *baseRef_;
  *baseRef_ = base;
  AddressesMoved();
  if (*baseRef_ == 0 || length_ == 0) return;
  AddToAllocList();
  Register();
  if (relocate) RelocateLogicIDs(oldBase, static_cast<std::int32_t>(base) - oldBase);
}

bool TLogicProviderID::Deduplicate() {
  if (length_ == 0 || *baseRef_ == 0 || baseRef_ != GetValueAddress()) return false;
  const std::uint16_t oldBase = *baseRef_;
  const std::uint16_t oldFirst = GetFirstAddress();
  *baseRef_ = 0;
  Allocate();
  if (*baseRef_ == 0) {
    // No free range: the block keeps its base rather than lose it.
    *baseRef_ = oldBase;
    AddToAllocList();
    AddressesMoved();
    return false;
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(kProviderLogDebug, L"LPID Deduplicate (%d)->(%d)",
                                           static_cast<int>(oldFirst),
                                           static_cast<int>(GetFirstAddress()));
  return true;
}

bool TLogicProviderID::SetAllocProvider(IAllocProvider* provider) {
  Qrbinfo_ns::InfoFormatter().PrintMessage(kProviderLogDebug, L"LPID %p AllocProvider change %p -> %p",
                                           static_cast<ILogicProviderID*>(this),
                                           GetEffectiveAllocProvider(), provider);
  ILogicID* first = GetFirstLogicID();
  const bool wasAssigned = first->IsAssigned();
  const std::uint8_t oldDevice = first->GetDeviceID();
  const std::uint16_t oldAddress = first->GetAddress();
  IAllocProvider* oldProvider = allocProvider_;
  const std::uint16_t oldBase = *baseRef_;
  Unregister();
  RemoveFromAllocList();
  *baseRef_ = 0;
  allocProvider_ = provider;
  if (provider) {
    Allocate();
    if (*baseRef_ == 0 && length_ != 0) {
      // The new provider has no room: the block stays where it was.
      allocProvider_ = oldProvider;
      *baseRef_ = oldBase;
      if (oldBase != 0) AddToAllocList();
      Register();
      return false;
    }
    Register();
  }
  if (!wasAssigned) return true;
  ILogicID* moved = GetFirstLogicID();
  ForLogicIDs(Project(), oldDevice, oldAddress, [&](ILogicID* id) {
    if (id != moved) id->AssignFrom(moved);
  });
  return true;
}

void TLogicProviderID::AdoptAllocProvider(IAllocProvider* provider) {
  if (*baseRef_ == 0 || !provider || length_ == 0 || offset_ != 0) {
    SetAllocProvider(provider);
    return;
  }
  Unregister();
  RemoveFromAllocList();
  allocProvider_ = provider;
  AddToAllocList();
  Register();
}

// ---- the logic IDs that name the provider

std::vector<ILogicID*> TLogicProviderID::UsersOfFirstAddress() {
  std::vector<ILogicID*> users;
  ILogicID* first = GetFirstLogicID();
  ForLogicIDs(Project(), first->GetDeviceID(), first->GetAddress(),
              [&](ILogicID* id) { users.push_back(id); });
  return users;
}

void TLogicProviderID::CollectLogicIDs(std::vector<ILogicID*>& ids) {
  ids = UsersOfFirstAddress();
}

bool TLogicProviderID::IsUsed() { return !UsersOfFirstAddress().empty(); }

void TLogicProviderID::RemoveLogicIDs() { RemoveLogicIDsExcept(nullptr); }

void TLogicProviderID::RemoveLogicIDsExcept(Bo_ns::IBlockObject* except) {
  if (flag_ != 1 || offset_ == LOGIC_OFFSET_NOT_PLACED || !GetEffectiveAllocProvider()) return;
  IMPProject* project = Project();
  Bo_ns::TUndoManager* undo = project ? project->GetUndoManager() : nullptr;
  for (ILogicID* id : UsersOfFirstAddress()) {
    Bo_ns::IRegisteredValue* registered = id->AsRegisteredValue();
    IBlockObject* owner = registered ? registered->GetOwner() : nullptr;
    if (except && owner == except) continue;
    if (undo && owner) undo->SaveObject(owner, L"Remove", L"LogicID", id->GetDisplayName(true, false));
    if (auto* logic = dynamic_cast<TLogicID*>(id)) logic->SetDefault();
    else id->AssignFrom(nullptr);
  }
}

void TLogicProviderID::RelocateLogicIDs(std::uint16_t oldBase, std::int32_t delta) {
  IMPProject* project = Project();
  Bo_ns::TRegisteredValues* registry = project ? project->GetValueRegistry(1) : nullptr;
  if (!registry || length_ == 0) return;
  // Only the references into this device's addresses (0 for global logic) belong to the block;
  // all are collected before any moves, so that none moves twice.
  IBaseDevice* device = GetDevice();
  IMPObject* object = device ? device->AsMPO() : nullptr;
  const std::uint8_t number = object ? static_cast<std::uint8_t>(object->AsBO()->GetID()) : 0;
  const std::uint32_t end = static_cast<std::uint32_t>(oldBase) + length_;
  std::vector<ILogicID*> moving;
  for (Bo_ns::IRegisteredValue* value : *registry) {
    auto* id = Qrbutil_ns::InterfaceCast<ILogicID>(value);
    if (!id || id->GetDeviceID() != number) continue;
    const std::uint32_t address = id->GetAddress();
    if (address >= oldBase && address < end) moving.push_back(id);
  }
  for (ILogicID* id : moving) {
    id->SetAddress(static_cast<std::uint16_t>(id->GetAddress() + delta));
    Qrbinfo_ns::InfoFormatter().PrintMessage(kProviderLogInfo, L"Relocated Logic %s, new Addr = %08x",
                                             id->GetDisplayName(true, true).c_str(),
                                             static_cast<unsigned>(*GetValueAddress()));
  }
}

// ---- stored form

bool TLogicProviderID::Assign(IQRBClass* other) {
  auto* source = other ? dynamic_cast<TLogicProviderID*>(other) : nullptr;
  if (!source || source == this) return false;
  *baseRef_ = *source->baseRef_;
  length_ = source->length_;
  offset_ = source->offset_;
  AddressesMoved();
  return false;
}

void TLogicProviderID::ApplyReadShift(std::uint16_t before) {
  IAllocProvider* allocation = GetEffectiveAllocProvider();
  if (allocation && allocation->GetShiftLogicBases()) {
    std::uint16_t& word = *GetValueAddress();
    const std::uint16_t read = word;
    word = static_cast<std::uint16_t>(word + LOGIC_SHIFTED_BASE);
    Qrbinfo_ns::InfoFormatter().PrintMessage(kProviderLogDebug, L"LPID %p Read (%04x) -> (%04x)",
                                             static_cast<ILogicProviderID*>(this),
                                             static_cast<unsigned>(read),
                                             static_cast<unsigned>(word));
  }
  // A read that leaves the word as it was moves nothing.
  if (*GetValueAddress() != before) AddressesMoved();
}

void TLogicProviderID::SetStreamData(Bo_ns::TBlockFilter* filter, bool wide, std::uint8_t flag,
                                     bool reading, void* bytes) {
  const std::uint16_t before = *GetValueAddress();
  THexNum<std::uint16_t>::SetStreamData(filter, wide, flag, reading, bytes);
  if (reading) ApplyReadShift(before);
}

bool TLogicProviderID::SetAsText(const std::wstring& text) {
  // A text that is the stored value already is read all the same: the shift applies to it.
  THexNum<std::uint16_t> parsed(0);
  if (!parsed.SetAsText(text)) {
    THexNum<std::uint16_t> nonZero(1);
    if (!nonZero.SetAsText(text)) return false;
  }
  const std::uint16_t before = *GetValueAddress();
  *GetValueAddress() = parsed.GetValue();
  ApplyReadShift(before);
  return true;
}

}  // namespace Mpd_ns
