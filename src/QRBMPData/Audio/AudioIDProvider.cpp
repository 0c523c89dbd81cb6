/*
 * Keeps audio address ranges as two packed words and hands out the audio IDs that lie in them.
 * Init writes a range's new values, asks its parent range for a place through AssignSubRange, then
 * lets Renumber move the registered IDs that used the old range. A parent lists its sub-ranges in
 * address order, and each listed TAudioIDProvider names that parent in placedIn_; the two must
 * change together. The device holds a register of its ranges as well. The list class builds ranges
 * from tables, and the mix-in at the end gives an object such a list.
 */
#include "QRBMPData/Audio/AudioIDProvider.h"

#include <algorithm>
#include <iterator>
#include <atomic>
#include <typeinfo>
#include <utility>

#include "QRBData/BlockFilter.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using namespace Bo_ns;

const wchar_t* const AUDIOID_PROVIDER_ELEM_NAME = L"AudioProviderID";

namespace {

std::atomic<int> liveProviders{0};

// The format field of the packed address word. It is masked out wherever a plain base ID is
// wanted, to which a signal index can be added.
constexpr std::uint32_t kFormatBits = 3u << AUDIOID_FORMAT_SHIFT;
constexpr std::uint32_t kNotifyRangeInit = 6;
constexpr std::uint32_t kNotifyRangeReleased = 7;
constexpr std::uint32_t kNotifyRenumbered = 8;
constexpr std::uint32_t kRenumberLogLevel = 0x2006;
constexpr std::uint32_t kPlacementErrorLevel = 0x2002;
// The end of the positions a gap search may reach.
constexpr std::uint32_t kSearchEnd = 0xFFFF;

// The fixed start of a global signal of the audio system; 0 for every other type.
std::uint32_t FixedStartOf(std::uint32_t type) {
  // The 0 doubles as the answer "no fixed start": AssignSubRange tests for it to choose between
  // these addresses and a place inside the parent.
  switch (type) {
    case 10: return 0x7F00;
    case 11: return 0x7E00;
    case 12: return 0x7D00;
    case 19: return 0x7C00;
    default: return 0;
  }
}

// The next multiple of n at or above position: 5 with n = 4 gives (5 + 3) / 4 * 4 = 8, while 8
// stays 8. An n of 0 returns the position as it is, which avoids a division by zero.
std::uint32_t RoundUp(std::uint32_t position, std::uint32_t n) {
  return n == 0 ? position : (position + n - 1) / n * n;
}

// The search begins with the object itself, so a parent that is a device is its own answer.
IBaseDevice* DeviceAbove(IBlockObject* object) {
  for (IBlockObject* at = object; at; at = at->GetParent())
    if (auto* device = Qrbutil_ns::InterfaceCast<IBaseDevice>(at)) return device;
  return nullptr;
}

IBlockObject* BlockOf(IBaseDevice* device) {
  IMPObject* model = device ? device->AsMPO() : nullptr;
  return model ? model->AsBO() : nullptr;
}

// Indexed by the provider type number, so an entry's position is its meaning: 10 is MIDI, 20 is
// Downmix. A new name goes at the end, and a gap would shift the names after it.
const wchar_t* const kTypeNames[] = {
    L"Unassigned", L"PFL",       L"PgmBus",          L"AuxBus",       L"MonitorBus",
    L"RotMonSel",  L"SingleRotMonSel", L"OutputFct",  L"CleanFeed",    L"SuperOutputFct",
    L"MIDI",       L"Master Pgm", L"Master Aux",     L"FixedProc",    L"GlobalPool",
    L"PreFader",   L"Selector",  L"Talkback Output", L"SwitchInsert", L"VCAFader",
    L"Downmix"};

}  // namespace

// Lower start first and, at the same start, the larger count first: a range of 64 at address 0
// comes before one of 8 at address 0. The key comparison in FindSubRange must follow the same
// order, or its binary search misses.
bool TAudioAddrLess::operator()(IAudioIDProvider* a, IAudioIDProvider* b) const {
  const std::uint32_t startA = a->GetStartAddress();
  const std::uint32_t startB = b->GetStartAddress();
  if (startA != startB) return startA < startB;
  return a->GetCount() > b->GetCount();
}

std::wstring GetAudioProviderTypeName(std::uint32_t type) {
  if (type < sizeof(kTypeNames) / sizeof(kTypeNames[0])) return kTypeNames[type];
  if (type == AUDIO_PROVIDER_CARD_IO) return L"Unit I/O";
  return L"(unknown)";
}

// ---- construction

TAudioIDProvider::TAudioIDProvider(IBlockObject* parent, const TAudioIDCreationInfo* info,
                                   std::uint32_t blockID)
    : IQRBClass(SharedClassInfoOf(&CLSID_TAudioIDProvider)), TBlockObject(parent, blockID, false, 0) {
  // The device is looked up once and kept until SetDevice replaces it. Its block is kept beside it
  // because the block's ID supplies the device number.
  device_ = DeviceAbove(parent);
  deviceBlock_ = BlockOf(device_);
  ++liveProviders;
  if (info) {
    TAudioIDCreationInfo copy(*info);
    // Kind 1 stands for creation: while it is set, Renumber returns at once. The info is copied
    // first because Init takes a reference it may change.
    BeginUpdate(1);
    Init(copy, blockID);
    EndUpdate();
  }
}

TAudioIDProvider::~TAudioIDProvider() {
  firstID_.reset();
  // Unregistering goes through device_, so it runs only after the device's block has passed this
  // test.
  if (IsBlockObject(deviceBlock_, "TAudioIDProvider::~TAudioIDProvider")) {
    UnregisterFromDevice();
    Release();
  }
  --liveProviders;
  // Release has already cleared placedIn_ if it ran; this covers the case where the device test
  // failed, so that the parent keeps no pointer to a destroyed range.
  if (placedIn_) placedIn_->RemoveSubRange(this);
  ForgetSubRanges();
}

// Drops the list and clears the back pointers of the ranges in it, which keep their addresses but
// count as listed nowhere. Without this a sub-range that outlives its parent would later call
// RemoveSubRange on a dead object.
void TAudioIDProvider::ForgetSubRanges() {
  if (subRanges_)
    for (IAudioIDProvider* range : subRanges_->list)
      if (auto* sub = dynamic_cast<TAudioIDProvider*>(range); sub && sub->placedIn_ == this)
        sub->placedIn_ = nullptr;
  subRanges_.reset();
}

int TAudioIDProvider::GetLiveCount() { return liveProviders.load(); }

IQRBClass* CreateAudioIDProvider(IBlockObject* parent, TQRBClassInfo*&) {
  return new TAudioIDProvider(parent, nullptr, 0);
}

void TAudioIDProvider::DoIOObject(TBlockFilter* filter) {
  // Taken before the I/O because reading overwrites both words, and Relist needs the old start and
  // count to find the entry in the parent's list.
  const std::uint32_t start = GetStartAddress();
  const std::uint32_t count = GetCount();
  BeginIO(filter, L"Values", 1, 0, -1, false);
  filter->DoIOUInt32(L"DataAddr", &dataAddr_);
  filter->DoIOUInt32(L"DataInfo", &dataInfo_);
  EndIO(filter);
  // A listed range that a read (an undo) moved takes its place again: the gap search expects
  // the list in address order.
  if (placedIn_ && (start != GetStartAddress() || count != GetCount()))
    placedIn_->Relist(this, start, count);
}

void TAudioIDProvider::DoDataUpgrade(TBlockFilter*) {
  // An unassigned or empty range has no addresses to list, and without a device there is no
  // register to enter.
  if (!device_ || GetProviderType() == 0 || GetCount() == 0) return;
  // The stored start stays: only Init places a range.
  if (IAudioIDProvider* parent = GetParentRange()) {
    // Removed first because AddSubRange returns early for a range it already lists; adding it
    // again sorts it in by the start that was read.
    parent->RemoveSubRange(this);
    parent->AddSubRange(this);
  }
  RegisterInDevice();
}

// ---- context

IMPProject* TAudioIDProvider::GetProject() {
  // Asked for every range a unit's insertion places: the cast learnt once per class.
  for (IBlockObject* at = GetParent(); at; at = at->GetParent())
    if (auto* model = Qrbutil_ns::InterfaceCast<IMPObject>(at)) return model->GetProject();
  return nullptr;
}

// A root is one of the device's two own providers, input or output. Roots are registered even when
// empty, stay in the register, and are not saved for undo by AssignRange. The pointers are
// compared as IAudioIDProvider, the type the device returns.
bool TAudioIDProvider::IsDeviceRoot() {
  if (!device_) return false;
  auto* self = static_cast<IAudioIDProvider*>(this);
  return device_->GetInputAudioIDProvider() == self || device_->GetOutputAudioIDProvider() == self;
}

// The low byte of the device block's ID, or 0 without a device. It becomes the top byte of the
// addresses written here.
std::uint32_t TAudioIDProvider::DeviceNumber() {
  return deviceBlock_ ? (deviceBlock_->GetID() & 0xFF) : 0;
}

void TAudioIDProvider::Notify(std::uint32_t kind, void* object) {
  ProjectChangeNotification(GetProject(), kind, object);
}

// Works the parent out afresh on each call: the provider list above this range, then the object
// holding that list, which names the range that takes this one. The answer can therefore differ
// from placedIn_, which records where the range is listed now. A range named as its own parent
// yields null, which keeps it from being placed inside itself.
IAudioIDProvider* TAudioIDProvider::GetParentRange() {
  IBlockObject* list = GetParent();
  if (!list || !Qrbutil_ns::InterfaceCast<IAudioIDProviders>(list)) return nullptr;
  auto* holder = Qrbutil_ns::InterfaceCast<IMPObject>(list->GetParent());
  if (!holder) return nullptr;
  auto* parent = Qrbutil_ns::InterfaceCast<IAudioIDProvider>(holder->GetIDProviderFor(this));
  return parent == static_cast<IAudioIDProvider*>(this) ? nullptr : parent;
}

// Relative to the parent's start: a range at 0x108 in a parent at 0x100 has offset 8. Without a
// parent it is 0, the same as for a range at the parent's start.
std::uint32_t TAudioIDProvider::GetOffset() {
  IAudioIDProvider* parent = GetParentRange();
  return parent ? GetStartAddress() - parent->GetStartAddress() : 0;
}

// A snapshot of the present values. The setters change one field in it and pass it to Init, so
// that every such change goes through placement and renumbering.
TAudioIDCreationInfo TAudioIDProvider::GetCreationInfo() {
  return TAudioIDCreationInfo(GetProviderType(), GetFormat(), GetCount(), IsOutput(),
                              GetStartAddress(), GetOffset(),
                              GetProviderType() == AUDIO_PROVIDER_CARD_IO);
}

std::wstring TAudioIDProvider::GetName(std::uint8_t option) {
  IAudioID* first = GetAudioID(0);
  return first ? first->GetName(option, 0, 0, 0) : std::wstring();
}

// ---- the device's list

void TAudioIDProvider::RegisterInDevice() {
  if (!device_) return;
  const bool root = IsDeviceRoot();
  // Ranges without a type or a count stay out of the register; a root goes in regardless.
  if (!root && (GetProviderType() == 0 || GetCount() == 0)) return;
  // registeredIn_ makes a repeated call harmless: the range is pushed once per device.
  if (registeredIn_ == device_) return;
  device_->GetProviderRegister().push_back(static_cast<IAudioIDProvider*>(this));
  registeredIn_ = device_;
}

void TAudioIDProvider::UnregisterFromDevice() {
  // Works only while device_ is still the device that was registered with, so it must be called
  // before device_ is replaced.
  if (!device_ || registeredIn_ != device_ || IsDeviceRoot()) return;
  TAudioIDProviderRegister& providers = device_->GetProviderRegister();
  auto* self = static_cast<IAudioIDProvider*>(this);
  // From the back: a range is mostly unregistered soon after it was registered.
  auto at = std::find(providers.rbegin(), providers.rend(), self);
  // A reverse iterator's base() lies one element further on, hence the next(): in A, B, C with the
  // match at B, at.base() is C and next(at).base() is B.
  if (at != providers.rend()) providers.erase(std::next(at).base());
  registeredIn_ = nullptr;
}

// ---- sub-ranges

TAudioIDProviderList::iterator TAudioIDProvider::FindSubRange(IAudioIDProvider* range,
                                                              std::uint32_t start,
                                                              std::uint32_t count) {
  // The list stays in address order as addresses are written, so a range is looked for among
  // those of its address first; the whole list only if it is not there.
  const auto before = [](IAudioIDProvider* listed, std::pair<std::uint32_t, std::uint32_t> key) {
    const std::uint32_t at = listed->GetStartAddress();
    return at != key.first ? at < key.first : listed->GetCount() > key.second;
  };
  // The callers make sure that subRanges_ exists.
  TAudioIDProviderList& list = subRanges_->list;
  const auto end = list.end();
  // Several ranges may share a start and a count, so the entries with an equal key are compared by
  // pointer. The full search after the loop catches a range whose address no longer matches its
  // position.
  for (auto at = std::lower_bound(list.begin(), end, std::pair(start, count), before);
       at != end && (*at)->GetStartAddress() == start && (*at)->GetCount() == count; ++at)
    if (*at == range) return at;
  return std::find(list.begin(), end, range);
}

// Start and count are the values the range was listed under, which may no longer be its present
// ones.
void TAudioIDProvider::EraseSubRange(IAudioIDProvider* range, std::uint32_t start,
                                     std::uint32_t count) {
  // A range of ours is listed here exactly while it names this one as its place.
  if (auto* sub = dynamic_cast<TAudioIDProvider*>(range)) {
    if (sub->placedIn_ != this) return;
    sub->placedIn_ = nullptr;
  }
  if (!subRanges_) return;
  auto at = FindSubRange(range, start, count);
  TAudioIDProviderList& list = subRanges_->list;
  if (at == list.end()) return;
  // A range taken from among the packed ones may leave a gap there.
  if (static_cast<std::size_t>(at - list.begin()) < subRanges_->packedCount) ForgetPacked();
  // A range erased from behind the packed ones leaves packedCount and packedEnd valid, as both
  // describe only the front of the list.
  list.erase(at);
}

// Looks the range up by its present address. After an address change Relist is the call to use,
// with the old values.
void TAudioIDProvider::RemoveSubRange(IAudioIDProvider* range) {
  if (range) EraseSubRange(range, range->GetStartAddress(), range->GetCount());
}

void TAudioIDProvider::Relist(TAudioIDProvider* range, std::uint32_t oldStart,
                              std::uint32_t oldCount) {
  // Erasing comes first: it clears placedIn_, and while that still names this range AddSubRange
  // would return without doing anything.
  EraseSubRange(range, oldStart, oldCount);
  AddSubRange(range);
}

// Sorts the range in by the address it has now, so its start and count must be written before this
// call.
void TAudioIDProvider::AddSubRange(IAudioIDProvider* range) {
  if (!range) return;
  if (!subRanges_) subRanges_ = std::make_unique<TSubRanges>();
  TAudioIDProviderList& list = subRanges_->list;
  // A range is listed by one parent at a time.
  if (auto* sub = dynamic_cast<TAudioIDProvider*>(range)) {
    if (sub->placedIn_ == this) return;
    // The old parent clears placedIn_ while removing the range, so the new value has to be set
    // afterwards.
    if (sub->placedIn_) sub->placedIn_->RemoveSubRange(sub);
    sub->placedIn_ = this;
  } else if (std::find(list.begin(), list.end(), range) != list.end()) {
    return;
  }
  // In address order, which the search for a free gap walks: appended at the end, a range
  // placed in a gap left the list to be sorted again for the next one.
  const auto at = std::upper_bound(list.begin(), list.end(), range, TAudioAddrLess());
  // Placed among the packed ranges, it starts where they leave no address free.
  if (static_cast<std::size_t>(at - list.begin()) < subRanges_->packedCount) {
    ++subRanges_->packedCount;
    subRanges_->packedEnd =
        std::max(subRanges_->packedEnd, range->GetStartAddress() + range->GetCount());
  }
  list.insert(at, range);
}

// Returns the first address past the unbroken run of sub-ranges at the front of the list. With a
// parent start of 0 and ranges 0-7, 8-15 and 32-39, the first two are packed, packedCount is 2 and
// the result is 16. The count and end are kept between calls, so the next call goes on from there.
// It needs subRanges_ to exist.
std::uint32_t TAudioIDProvider::SkipPackedSubRanges() {
  const std::uint32_t start = GetStartAddress();
  TSubRanges& sub = *subRanges_;
  if (sub.packedCount == 0) sub.packedEnd = start;
  const TAudioIDProviderList& ranges = sub.list;
  while (sub.packedCount < ranges.size() &&
         ranges[sub.packedCount]->GetStartAddress() <= sub.packedEnd) {
    IAudioIDProvider* range = ranges[sub.packedCount];
    // The larger end wins, since a range lying inside an earlier one ends before it.
    sub.packedEnd = std::max(sub.packedEnd, range->GetStartAddress() + range->GetCount());
    ++sub.packedCount;
  }
  return std::max(start, sub.packedEnd);
}

std::uint32_t TAudioIDProvider::GetSubRangeCount() {
  return subRanges_ ? static_cast<std::uint32_t>(subRanges_->list.size()) : 0;
}

bool TAudioIDProvider::FindFreeRange(std::uint32_t& position, std::uint32_t count,
                                     const TAudioIDProviderList* subRanges,
                                     const std::set<std::uint32_t>* excluded) {
  static const TAudioIDProviderList none;
  const TAudioIDProviderList& ranges = subRanges ? *subRanges : none;
  return FindFreeRange(position, count, ranges.begin(), ranges.end(), excluded);
}

// A first-fit search whose candidates are multiples of count; the list must be in address order.
// For position 0, count 8 and ranges 0-3 and 16-31, candidate 0 collides with the first range and
// moves to RoundUp(4, 8) = 8; the next range starts at 16, not below 8 + 8, so 8 is free.
bool TAudioIDProvider::FindFreeRange(std::uint32_t& position, std::uint32_t count,
                                     TAudioIDProviderList::const_iterator from,
                                     TAudioIDProviderList::const_iterator to,
                                     const std::set<std::uint32_t>* excluded) {
  auto isExcluded = [excluded](std::uint32_t at) { return excluded && excluded->count(at) != 0; };
  std::uint32_t at = RoundUp(position, count);
  bool found = false;
  for (; from != to; ++from) {
    IAudioIDProvider* range = *from;
    const std::uint32_t start = range->GetStartAddress();
    const std::uint32_t end = start + range->GetCount();
    // The range ends below the candidate and cannot collide with it.
    if (end < at) continue;
    if (start >= at + count && at + count <= kSearchEnd && !isExcluded(at)) {
      found = true;
      break;
    }
    at = RoundUp(std::max(at, end), count);
  }
  // Behind the last range nothing is occupied, so only excluded starts hold the candidate up; it
  // steps on by count.
  if (!found)
    while (isExcluded(at) && at + count < kSearchEnd) at += count;
  // Position is written even when the result is false. The result tests only the start, so the
  // caller has to check that the whole range fits its parent.
  position = at;
  return at < kSearchEnd;
}

void TAudioIDProvider::Unplace(IAudioIDProvider* range, TAudioIDCreationInfo& info,
                               const wchar_t* why) {
  // Works on a copy, so that the message and the caller still see the wanted count. The range
  // keeps its type but ends with start 0 and count 0, which keeps it out of the device's register.
  TAudioIDCreationInfo empty(info);
  empty.SetStartAddress(0);
  empty.SetCount(0);
  range->AssignRange(empty);
  if (auto* provider = dynamic_cast<TAudioIDProvider*>(range)) provider->UnregisterFromDevice();
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kPlacementErrorLevel, L"AudioID range of type %u (%u IDs) not placed: %s",
      info.GetProviderType(), info.GetCount(), why);
}

// Picks the start in one of three ways: a fixed address by type, the parent's start plus a given
// offset, or the first free gap. A range that finds no place is emptied through Unplace and the
// result is false.
bool TAudioIDProvider::AssignSubRange(IAudioIDProvider* range, TAudioIDCreationInfo& info) {
  if (!range) return false;
  if (const std::uint32_t fixed = FixedStartOf(info.GetProviderType())) {
    TAudioIDCreationInfo placed(info);
    placed.SetStartAddress(fixed);
    range->AssignRange(placed);
    AddSubRange(range);
    return true;
  }
  // A parent without addresses of its own places nothing: the range keeps the start it has and is
  // not listed.
  if (GetCount() == 0) return true;
  // Taken out before the search, or the range's own old addresses would count as occupied.
  RemoveSubRange(range);
  if (!subRanges_) subRanges_ = std::make_unique<TSubRanges>();
  std::uint32_t start = GetStartAddress();
  if (info.HasFixedOffset()) {
    // A given offset is used as it is, without a gap search; only the bounds test below applies to
    // it.
    start += info.GetOffset();
  } else {
    // No gap lies among the packed ranges: the search starts past them, with the answer it
    // would reach walking them.
    start = SkipPackedSubRanges();
    const TAudioIDProviderList& list = subRanges_->list;
    const auto from = list.cbegin() + static_cast<std::ptrdiff_t>(subRanges_->packedCount);
    if (!FindFreeRange(start, info.GetCount(), from, list.cend(), nullptr)) {
      Unplace(range, info, L"no free gap");
      return false;
    }
  }
  // 15-bit addresses: a range past its parent's end would alias the ranges at its start.
  if (start + info.GetCount() > GetStartAddress() + GetCount()) {
    Unplace(range, info, L"the direction is full");
    return false;
  }
  TAudioIDCreationInfo placed(info);
  placed.SetStartAddress(start);
  // The address has to be written before the range is listed, because AddSubRange sorts by it.
  range->AssignRange(placed);
  AddSubRange(range);
  return true;
}

// ---- setting the range

void TAudioIDProvider::AssignRange(TAudioIDCreationInfo& info) {
  // Leaves the register before the words change and enters again at the end, so that a range set
  // to count 0 drops out of it.
  UnregisterFromDevice();
  const std::uint32_t oldStart = GetStartAddress();
  const std::uint32_t oldCount = GetCount();
  // The device's roots are set when the device is made, never as an edit.
  if (!IsDeviceRoot()) {
    IMPProject* project = GetProject();
    TUndoManager* undo = project ? project->GetUndoManager() : nullptr;
    // The undo step is taken while both words still hold the old range.
    if (undo) undo->SaveObject(this, L"APID AssignRange", L"", L"");
  }
  // The type goes to bits 16-23 and the count to bits 0-15, with the top byte kept: type 3 with
  // count 8 gives 0x030008 in the lower 24 bits.
  dataInfo_ = (dataInfo_ & 0xFF000000u) | ((info.GetProviderType() & 0xFF) << 16) |
              (info.GetCount() & 0xFFFF);
  // Bits 16-21 are kept and the rest is rebuilt. Device 2, output, start 0x10 gives 0x02008010,
  // apart from the format and the kept bits. The mask cuts a start down to 15 bits.
  dataAddr_ = (dataAddr_ & 0x003F0000u) | (info.IsOutput() ? AUDIOID_OUTPUT_BIT : 0u) |
              ((info.GetFormat() & 3) << AUDIOID_FORMAT_SHIFT) |
              (info.GetStartAddress() & AUDIOID_ADDRESS_MASK) | (DeviceNumber() << AUDIOID_DEVICE_SHIFT);
  if (oldStart != GetStartAddress() || oldCount != GetCount()) {
    // The ranges inside this one are packed from its old start; a listed range moves to its
    // new place in the list.
    ForgetPacked();
    if (placedIn_) placedIn_->Relist(this, oldStart, oldCount);
  }
  RegisterInDevice();
}

// A kind other than 0 opens a level, and 0 closes one. The outermost kind holds until the last
// level closes: kind 1 opened inside kind 3 leaves 3 in force. A surplus close changes nothing.
void TAudioIDProvider::BeginUpdate(std::uint32_t kind) {
  if (kind != 0) {
    if (updateNesting_ == 0) updateKind_ = kind;
    ++updateNesting_;
    return;
  }
  if (updateNesting_ > 0) --updateNesting_;
  if (updateNesting_ == 0) updateKind_ = 0;
}

// The order matters: leave the old parent, record the old base, write the new values, find the
// parent that fits them, take a place there, and only then move the users, when the final address
// is known.
void TAudioIDProvider::Init(TAudioIDCreationInfo& info, std::uint32_t blockID) {
  SetID(blockID, 1);
  // A range leaves only the list it is in: a new one, listed nowhere, has no parent to ask.
  IAudioIDProvider* parent = placedIn_ ? GetParentRange() : nullptr;
  if (parent) parent->RemoveSubRange(this);
  // The range as it was, to renumber its users into the new one.
  TAudioID before(0u, AUDIOID_OPT_QUIET);
  bool hadRange = false;
  if (GetProviderType() != 0 && device_) {
    before = TAudioID(GetProject(), this, AUDIOID_OPT_QUIET);
    // Caches the old type and format in the ID before AssignRange overwrites them; Renumber
    // compares against them later.
    before.UpdateProviderInfo(this, dataAddr_ & ~kFormatBits);
    hadRange = before.GetProviderType() != 0;
  }
  AssignRange(info);
  ForgetSubRanges();
  // The parent of the range's new direction.
  parent = GetParentRange();
  // The result is not needed here, since a range that found no place has already been emptied.
  if (parent && GetProviderType() != 0) parent->AssignSubRange(this, info);
  if (hadRange) Renumber(&before);
  Notify(kNotifyRangeInit, nullptr);
}

bool TAudioIDProvider::SetProviderType(std::uint8_t type) {
  if (type == GetProviderType()) return false;
  TAudioIDCreationInfo info = GetCreationInfo();
  info.SetProviderType(type);
  Init(info, GetID());
  return true;
}

// Returns true even when nothing changes, unlike SetProviderType, which returns false for an
// unchanged type. A range without a type keeps its format.
bool TAudioIDProvider::SetFormat(std::uint8_t format) {
  if (GetProviderType() == 0 || format == GetFormat()) return true;
  TAudioIDCreationInfo info = GetCreationInfo();
  info.SetFormat(format);
  Init(info, GetID());
  return true;
}

// ---- the shared audio ID

IAudioID* TAudioIDProvider::GetAudioID(std::uint32_t index) {
  // For formats below AUDIOFMT_RANGE an index past the channels falls back to 0. A range format
  // takes the index unchecked.
  const std::uint32_t format = GetFormat();
  if (format < AUDIOFMT_RANGE && index >= AudioFormatChannels(format)) index = 0;
  // Without a device this is whatever ID was made earlier, possibly null, so callers test the
  // result.
  if (!device_) return firstID_.get();
  dataAddr_ = (dataAddr_ & 0x00FFFFFFu) | (DeviceNumber() << AUDIOID_DEVICE_SHIFT);
  // One ID object serves all indexes and is rewritten on each call, so a result holds only until
  // the next call. A caller that needs it longer copies it, as Renumber does with AssignFrom.
  if (!firstID_) firstID_ = std::make_unique<TAudioID>(GetProject(), this, AUDIOID_OPT_QUIET);
  // Every device kind addresses its signals: the base ID without its format, plus the index.
  firstID_->Clear();
  firstID_->UpdateProviderInfo(this, (dataAddr_ & ~kFormatBits) + index);
  return firstID_.get();
}

// ---- device

bool TAudioIDProvider::SetDeviceID(std::uint8_t number) {
  if ((dataAddr_ >> AUDIOID_DEVICE_SHIFT) == number) return false;
  // Records the old device number before the word changes; Renumber finds the users by it.
  TAudioID before(GetProject(), this, AUDIOID_OPT_QUIET);
  before.UpdateProviderInfo(this, dataAddr_ & ~kFormatBits);
  IMPProject* project = GetProject();
  TUndoManager* undo = project ? project->GetUndoManager() : nullptr;
  if (undo) undo->SaveObject(this, L"APID SetDeviceID", L"", L"");
  dataAddr_ = (dataAddr_ & 0x00FFFFFFu) | (std::uint32_t{number} << AUDIOID_DEVICE_SHIFT);
  Renumber(&before);
  return true;
}

bool TAudioIDProvider::SetDevice(IBaseDevice* device, bool reinit) {
  if (device == device_) return false;
  // These three steps need the old device: RemoveUses calls it, and UnregisterFromDevice compares
  // it with registeredIn_. They must come before device_ is replaced.
  RemoveUses();
  Release();
  UnregisterFromDevice();
  device_ = device;
  deviceBlock_ = BlockOf(device);
  SetDeviceID(static_cast<std::uint8_t>(DeviceNumber()));
  RegisterInDevice();
  if (!reinit) {
    // Without reinit the range keeps its addresses and is only listed again; with it, Init looks
    // for a new place.
    if (IAudioIDProvider* parent = GetParentRange()) parent->AddSubRange(this);
  } else {
    TAudioIDCreationInfo info = GetCreationInfo();
    Init(info, GetID());
  }
  return true;
}

// Only a device of kind DEVKIND_NET is told to drop the ID; for other kinds this does nothing.
void TAudioIDProvider::RemoveUses() {
  if (!device_ || device_->GetDeviceKind() != DEVKIND_NET || GetProviderType() == 0) return;
  if (IAudioID* first = GetAudioID(0)) device_->RemoveAudioID(first);
}

void TAudioIDProvider::Release() {
  // The range may be listed by a parent other than the one GetParentRange names now, so both are
  // asked; a parent that does not list it ignores the call. The address words stay as they are.
  if (placedIn_) placedIn_->RemoveSubRange(this);
  if (IAudioIDProvider* parent = GetParentRange()) parent->RemoveSubRange(this);
  Notify(kNotifyRangeReleased, nullptr);
}

// ---- users

TAudioIDList TAudioIDProvider::RegisteredIDs() {
  // Returns a copy of the pointers, so the registry itself is not being walked while Renumber
  // changes the IDs.
  TAudioIDList ids;
  IMPProject* project = GetProject();
  TValueRegistry* registry = project ? project->GetValueRegistry(2) : nullptr;
  if (!registry) return ids;
  ids.reserve(registry->size());
  // The registry holds a project's every audio ID, and a range's renumbering (each deleted bus
  // has one) walks it whole: the exact class is told by its type alone, a cast across the
  // hierarchy only for the others.
  for (IRegisteredValue* value : *registry) {
    if (!value) continue;
    if (typeid(*value) == typeid(TAudioID)) ids.push_back(static_cast<TAudioID*>(value));
    else if (auto* id = dynamic_cast<IAudioID*>(value)) ids.push_back(id);
  }
  return ids;
}

// Moves the registered IDs from the old range to the new one. If the device number is unchanged,
// the range itself moved or changed format, and its users are mapped signal by signal; otherwise
// only the device number in the IDs is replaced.
void TAudioIDProvider::Renumber(IAudioID* oldBase) {
  if (updateKind_ == 1 || !oldBase) return;
  const auto number = static_cast<std::uint8_t>(DeviceNumber());
  const TAudioIDList ids = RegisteredIDs();
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (oldBase->GetDeviceID() == number) {
    const std::uint32_t oldChannels = AudioFormatChannels(oldBase->GetFormat());
    const std::uint32_t newChannels = AudioFormatChannels(GetFormat());
    for (IAudioID* id : ids) {
      if (id->IsEmpty() || !id->IsSameProvider(oldBase)) continue;
      IAudioID* target = nullptr;
      if (id->GetProviderType() != AUDIO_PROVIDER_CARD_IO) {
        // A stereo range maps each user by its sub-channel. For other formats only IDs at the old
        // base address follow; the rest get no target and stay as they are.
        if (GetFormat() == AUDIOFMT_STEREO) {
          target = GetAudioID(id->GetSubChannel());
        } else if (id->GetAddress() == oldBase->GetAddress()) {
          target = GetAudioID(0);
        }
      } else {
        auto* unitID = dynamic_cast<TAudioID*>(id);
        // A sub-channel the new format lacks becomes 0: going from 2 channels to 1, sub-channel 1
        // is not below 1 and is reset. Otherwise the ID returns to its preferred sub-channel,
        // unless that is 0xFF.
        if (newChannels < oldChannels && id->GetSubChannel() >= newChannels) {
          id->SetSubChannel(0);
        } else if (unitID && unitID->GetPreferredSubChannel() != 0xFF) {
          id->SetSubChannel(unitID->GetPreferredSubChannel());
        }
        target = GetAudioID(id->GetSubChannel());
      }
      if (!target) continue;
      // Copied at once, because target is the shared ID that the next GetAudioID call rewrites.
      id->AssignFrom(target);
      if (log.Passes(kRenumberLogLevel))
        log.PrintMessage(kRenumberLogLevel, L"Updating AudioID %08x -> %08x", oldBase->GetValue(),
                         id->GetValue());
    }
  } else {
    // Applies to every non-empty registered ID with the old device number, not just to users of
    // this range.
    const std::uint8_t oldNumber = oldBase->GetDeviceID();
    for (IAudioID* id : ids)
      if (!id->IsEmpty() && id->GetDeviceID() == oldNumber) id->SetDeviceID(number);
  }
  Notify(kNotifyRenumbered, static_cast<IBlockObject*>(this));
}

// Exact compares the whole 32-bit value, phase bit included; otherwise IsSameSignal decides. The
// range's own shared ID is left out, and the list is emptied even when there is no ID to compare
// with.
void TAudioIDProvider::CollectUsers(TAudioIDList& list, bool exact) {
  list.clear();
  IAudioID* first = GetAudioID(0);
  if (!first) return;
  for (IAudioID* id : RegisteredIDs())
    if (id != first && (exact ? id->GetValue() == first->GetValue() : id->IsSameSignal(first)))
      list.push_back(id);
}

// The same test as in CollectUsers, ending at the first hit; a change to one belongs in both.
bool TAudioIDProvider::HasUsers(bool exact) {
  IAudioID* first = GetAudioID(0);
  if (!first) return false;
  for (IAudioID* id : RegisteredIDs())
    if (id != first && (exact ? id->GetValue() == first->GetValue() : id->IsSameSignal(first)))
      return true;
  return false;
}

// ---- the list

TAudioIDProviders::TAudioIDProviders(IBlockObject* owner)
    : TBaseObjectVector<IBlockObject>(&CLSID_TAudioIDProvider, owner, AUDIOID_PROVIDERS_CHILD_ID,
                                      AUDIOID_PROVIDER_ELEM_NAME, 0) {}

TAudioIDProviders::~TAudioIDProviders() { ClearWithoutNotify(); }

IAudioIDProvider* TAudioIDProviders::GetProvider(std::uint32_t index) {
  return index < Size() ? Qrbutil_ns::InterfaceCast<IAudioIDProvider>(GetByIndex(index)) : nullptr;
}

// Returns the first range of the same direction that contains the given one completely. With a
// provider of 64 addresses at 0, a width of 2 fits at start 62 (64 >= 64) but not at 63.
IAudioIDProvider* TAudioIDProviders::FindProvider(IAudioAddr* range) {
  if (!range) return nullptr;
  const std::uint32_t format = range->GetFormat();
  const std::uint32_t width =
      format == AUDIOFMT_RANGE ? range->GetCount() : AudioFormatChannels(format);
  const std::uint32_t start = range->GetStartAddress();
  for (std::uint32_t i = 0; i < Size(); ++i) {
    IAudioIDProvider* provider = GetProvider(i);
    if (!provider || provider->IsOutput() != range->IsOutput()) continue;
    const std::uint32_t from = provider->GetStartAddress();
    if (from <= start && from + provider->GetCount() >= start + width) return provider;
  }
  return nullptr;
}

// Callers raise the index one step at a time, so no more than one element is missing when this is
// called.
IAudioIDProvider* TAudioIDProviders::ElementOrNew(std::uint32_t index) {
  if (index < Size()) return GetProvider(index);
  return dynamic_cast<IAudioIDProvider*>(InsertNew(-1));
}

void TAudioIDProviders::SetUp(IAudioIDProvider* provider, TAudioIDCreationInfo& info,
                              std::uint32_t index, std::uint32_t kind, IBaseDevice* device) {
  if (!provider) return;
  // The kind covers both Init and SetDevice, so under kind 1 neither renumbers any users. The
  // block ID is the index plus 1: element 0 gets ID 1.
  provider->BeginUpdate(kind);
  provider->Init(info, index + 1);
  if (device) provider->SetDevice(device, true);
  provider->EndUpdate();
}

void TAudioIDProviders::Fill(TAudioIDCreationInfo* table, std::uint32_t n, IBaseDevice* device,
                             std::uint32_t kind) {
  // Elements past the table (read from a file) stay as they were read.
  for (std::uint32_t i = 0; table && i < n; ++i) SetUp(ElementOrNew(i), table[i], i, kind, device);
}

void TAudioIDProviders::Create(TAudioIDCreationInfo* table, std::uint32_t n, IBaseDevice* device) {
  Fill(table, n, device, 1);
}

// Kind 3 leaves renumbering active, so IDs that use a changed range follow it, which Create with
// kind 1 does not do.
void TAudioIDProviders::Update(TAudioIDCreationInfo* table, std::uint32_t n, IBaseDevice* device) {
  Fill(table, n, device, 3);
}

void TAudioIDProviders::Resize(TAudioIDCreationInfo* table, std::uint32_t n, IBaseDevice* device) {
  const std::uint32_t size = Size();
  // Surplus elements give up their uses and their place in the parent but stay in this list, so
  // Size() is unchanged. Growing sets up only the added elements and leaves the present ones
  // alone.
  if (n < size) {
    for (std::uint32_t i = n; i < size; ++i) {
      if (IAudioIDProvider* provider = GetProvider(i)) {
        provider->RemoveUses();
        provider->Release();
      }
    }
    return;
  }
  for (std::uint32_t i = size; table && i < n; ++i)
    SetUp(ElementOrNew(i), table[i], i, 1, device);
}

// Each range gives up its uses and its place while the whole list still exists; only then are the
// elements cleared.
void TAudioIDProviders::ClearProviders() {
  for (std::uint32_t i = 0; i < Size(); ++i) {
    if (IAudioIDProvider* provider = GetProvider(i)) {
      provider->RemoveUses();
      provider->Release();
    }
  }
  TBaseObjectVector<IBlockObject>::Clear();
}

// ---- the mix-in

TSignalProvidingObject::TSignalProvidingObject(IBlockObject* owner, TAudioIDCreationInfo* table,
                                               std::uint32_t n)
    : providers_(new TAudioIDProviders(owner)) {
  // With a null device, SetUp skips SetDevice and each range keeps the device found above its
  // parent.
  if (table) providers_->Create(table, n, nullptr);
}

// The list is owned here through a plain pointer, so it is freed by hand.
TSignalProvidingObject::~TSignalProvidingObject() { delete providers_; }

// The first number picks the range, the second the signal in it. The result is that range's shared
// ID, rewritten by its next GetAudioID call.
IAudioID* TSignalProvidingObject::GetAudioID(std::uint32_t provider, std::uint32_t index) {
  IAudioIDProvider* range = GetAudioIDProvider(provider);
  return range ? range->GetAudioID(index) : nullptr;
}

IAudioIDProvider* TSignalProvidingObject::GetAudioIDProvider(std::uint32_t index) {
  return providers_->GetProvider(index);
}

std::uint32_t TSignalProvidingObject::GetAudioIDProviderCount() { return providers_->Size(); }

IAudioIDProvider* TSignalProvidingObject::FindAudioIDProvider(IAudioAddr* range) {
  return providers_->FindProvider(range);
}

}  // namespace Mpd_ns
