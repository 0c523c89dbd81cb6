/*
 * Keeps one item number and carries its references along when the number changes. Most changes run
 * through ChangeOwnerID, which collects the references from the register while the old number
 * still stands, writes the owner's ID and then retargets them. The assigned bit gates this: until
 * MarkIDAssigned sets it, GetReferences yields nothing and a change moves no reference.
 * AssignNewID picks a number by the schema's type, and UpdateReferences detaches the references of
 * a number that is being given up, after which a sequential schema is renumbered. A null register
 * is allowed; then nothing is announced or followed.
 */
#include "QRBData/ItemIDProvider.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <unordered_map>
#include <vector>

#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemID.h"
#include "QRBData/ItemIDBits.h"
#include "QRBData/ItemIDParent.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/ValidateData.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Bo_ns {

namespace {

// Raised in CommonConstruction, which every constructor calls, and lowered in the destructor, so a
// count that stays up shows providers still alive.
int liveProviders = 0;

constexpr std::uint32_t kDebugLevel = 0x20000006;
constexpr std::uint32_t kChangeLevel = 0x20000005;
constexpr std::uint32_t kForceLevel = 0x20000000;
// Bounds the draws of a random schema whose range may be full.
constexpr int kMaxRandomDraws = 10000;

// One generator serves every random schema here. CommonConstruction seeds it again from the clock
// for each provider with such a schema, so its sequence starts anew each time.
std::mt19937& RandomGenerator() {
  static std::mt19937 generator;
  return generator;
}

// Replaces a null schema in the constructors, so that schema_ is never null and its fields are
// read without a test.
TObjectIDSchema* EmptySchema() {
  static TObjectIDSchema schema(L"", 0, 0, 0, 0, L"", 0, 0, nullptr, nullptr);
  return &schema;
}

std::uint32_t SchemaKey(TObjectIDSchema* schema) { return static_cast<std::uint32_t>(schema->key); }

// Sets a state bit for the life of the guard, also when the operation throws.
class StateBit {
 public:
  // The bit is not counted: where two guards on the same bit nest, the end of the inner one clears
  // it for the outer one too.
  StateBit(TItemIDProviderState& state, std::size_t bit) : state_(state), bit_(bit) {
    state_.set(bit_);
  }
  ~StateBit() { state_.reset(bit_); }
  StateBit(const StateBit&) = delete;
  StateBit& operator=(const StateBit&) = delete;

 private:
  TItemIDProviderState& state_;
  std::size_t bit_;
};

// The own number of a composite provider: the high sub-provider's ID above the low one's.
std::uint32_t ComposedID(IItemIDProvider* high, IItemIDProvider* low) {
  // High ID 3 and low ID 5 give 0x00030005. The low ID has to fit in 16 bits, because it is not
  // masked and would otherwise run into the high half. A missing sub-provider counts as 0.
  return ((high ? high->GetID() : 0) << 16) | (low ? low->GetID() : 0);
}

IQRBClass* CreateItemIDProvider(IBlockObject* owner, TQRBClassInfo*& info) {
  return new TItemIDProvider(owner, info);
}

// Returns true in every case: a definition that is null, of another type or without an init
// function is passed over, and the init function's own result is not used.
bool InitItemIDProviderDef(TBaseQRBDataTypeDef* definition, IBlockObject* owner,
                           IQRBPropertyManager* manager, TQRBClassInfo* info) {
  auto* providerDef = dynamic_cast<TItemIDProviderDef*>(definition);
  if (providerDef && providerDef->GetInit())
    providerDef->GetInit()(providerDef, owner, manager, info);
  return true;
}

}  // namespace

TItemIDProviderDef::TItemIDProviderDef(std::uint32_t value1, std::uint32_t value2,
                                       TItemIDProviderInit init)
    : TBaseQRBDataTypeDef(&ClassID_TItemIDProvider, TYPE_OBJECT),
      value1_(value1),
      value2_(value2),
      init_(init) {}

// The assigned bit stays clear here, because the owner may not have its final number yet. The
// provider's own number stays 0 and is not read in this mode, since GetID asks the owner.
TItemIDProvider::TItemIDProvider(IBlockObject* owner, IItemIDProvider* parent, IItemRegister* reg,
                                 TObjectIDSchema* schema, IIDSpace* idSpace)
    : IQRBClass(&ClassID_TItemIDProvider),
      THexNum<std::uint32_t>(0),
      schema_(schema ? schema : EmptySchema()),
      owner_(owner),
      idSpace_(idSpace),
      register_(reg),
      parent_(parent),
      mode_(IDP_MODE_OWNER) {
  CommonConstruction();
}

// There is no owner, so ChangeOwnerID returns at once, and AssignNewID, ChangeID and ResetID leave
// this number as it is.
TItemIDProvider::TItemIDProvider(std::uint32_t id, IItemRegister* reg, TObjectIDSchema* schema)
    : IQRBClass(&ClassID_TItemIDProvider),
      THexNum<std::uint32_t>(id),
      schema_(schema ? schema : EmptySchema()),
      register_(reg),
      mode_(IDP_MODE_OWN_NUMBER) {
  CommonConstruction();
  MarkIDAssigned();
}

// The number is composed once, here. GetID returns the stored value and does not ask the
// sub-providers again when one of them changes. In subProviders_ the low one comes first.
TItemIDProvider::TItemIDProvider(IItemIDProvider* high, IItemIDProvider* low, IItemRegister* reg,
                                 TObjectIDSchema* schema)
    : IQRBClass(&ClassID_TItemIDProvider),
      THexNum<std::uint32_t>(0),
      schema_(schema ? schema : EmptySchema()),
      register_(reg),
      subProviders_{low, high},
      mode_(IDP_MODE_COMPOSITE) {
  // Stored before CommonConstruction, which hands the provider to the register; from then on GetID
  // has to give the composed number.
  SetValue(ComposedID(high, low));
  CommonConstruction();
  MarkIDAssigned();
}

TItemIDProvider::TItemIDProvider(IBlockObject* owner, TQRBClassInfo* info)
    : IQRBClass(info),
      THexNum<std::uint32_t>(0),
      owner_(owner),
      register_(nullptr),
      mode_(IDP_MODE_OWNER) {
  const TQRBClassInfo* params = GetClassInfo();
  if (!(*params->GetClassID() == ClassID_TItemIDProvider)) SetClassInfo(&ClassID_TItemIDProvider);
  register_ = static_cast<IItemRegister*>(params->GetParam(0).GetPointer());
  idSpace_ = static_cast<IIDSpace*>(params->GetParam(1).GetPointer());
  auto* schema = static_cast<TObjectIDSchema*>(params->GetParam(2).GetPointer());
  schema_ = schema ? schema : EmptySchema();
  parent_ = static_cast<IItemIDProvider*>(params->GetParam(3).GetPointer());
  mode_ = params->GetParam(4).ToUInt32();
  // Class infos with fewer than six parameters carry no count and so have no sub-providers. With a
  // count of 2 the pointers are parameters 6 and 7.
  const std::uint32_t count = params->GetParamCount() >= 6 ? params->GetParam(5).ToUInt32() : 0;
  for (std::uint32_t i = 0; i < count; ++i)
    subProviders_.push_back(static_cast<IItemIDProvider*>(params->GetParam(6 + i).GetPointer()));
  if (mode_ == IDP_MODE_COMPOSITE) {
    // Same order as in the composite constructor: index 0 is the low half, index 1 the high half.
    // An absent one stays null and adds 0.
    IItemIDProvider* low = !subProviders_.empty() ? subProviders_[0] : nullptr;
    IItemIDProvider* high = subProviders_.size() > 1 ? subProviders_[1] : nullptr;
    SetValue(ComposedID(high, low));
  }
  CommonConstruction();
  MarkIDAssigned();
}

// Has to come after schema_, register_, mode_ and a composite's number are set, because it passes
// this object to the register, which can call back into it.
void TItemIDProvider::CommonConstruction() {
  sortKey_ = IDP_NO_SORT_KEY;
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (log.Passes(kDebugLevel))
    log.PrintMessage(kDebugLevel, L"TItemIDProvider (%p) constructed",
                     static_cast<IItemIDProvider*>(this));
  ++liveProviders;
  if (register_) {
    const std::uint32_t key = SchemaKey(schema_);
    register_->RegisterProvider(&key, this);
    register_->UpdateCache(this, IDCACHE_PROVIDER_REGISTERED);
  }
  // The range of a random schema is drawn from in ChooseRandomID; the seed is the steady clock's
  // tick count cut to 32 bits.
  if (schema_->type == IDSCHEMA_RANDOM)
    RandomGenerator().seed(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

TItemIDProvider::~TItemIDProvider() {
  if (register_) {
    const std::uint32_t key = SchemaKey(schema_);
    // Reverses the order of construction: the cache hears of the end while the provider is still
    // registered, and the object is still whole enough to answer calls.
    register_->UpdateCache(this, IDCACHE_PROVIDER_UNREGISTERED);
    register_->UnregisterProvider(&key, this);
  }
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (log.Passes(kDebugLevel))
    log.PrintMessage(kDebugLevel, L"TItemIDProvider (%p) destroyed",
                     static_cast<IItemIDProvider*>(this));
  --liveProviders;
}

int TItemIDProvider::GetLiveCount() { return liveProviders; }

// In owner mode the number is not kept here, so a write to the owner shows at once. A provider
// without an owner, or with an unknown mode, reports the schema's none ID.
std::uint32_t TItemIDProvider::GetID() {
  switch (mode_) {
    case IDP_MODE_OWNER: return owner_ ? owner_->GetID() : schema_->noneID;
    case IDP_MODE_OWN_NUMBER:
    case IDP_MODE_COMPOSITE: return *GetValueAddress();
    default: return schema_->noneID;
  }
}

// Without notify the value goes to the provider's own number, which GetID reads in the own-number
// and composite modes but not in owner mode.
void TItemIDProvider::SetIDValue(std::uint32_t id, bool notify) {
  if (notify) ChangeOwnerID(id);
  else SetValue(id);
}

// An explicit key wins, then the owner's place in its parent, then the ID. IDP_NO_SORT_KEY means
// that no key is set, so it cannot serve as a key itself.
int TItemIDProvider::GetSortKey() {
  if (sortKey_ != IDP_NO_SORT_KEY) return sortKey_;
  if (owner_) return owner_->GetIndexInParent();
  return static_cast<int>(GetID());
}

// The old ID is read before the owner is written. While the bracket is open, others can learn
// through IsIDChanging and GetOldID which number is being left; outside it the old ID is 0.
void TItemIDProvider::BeginIDChange() {
  oldID_ = GetID();
  state_.set(IDP_STATE_CHANGING);
}

void TItemIDProvider::EndIDChange() {
  state_.reset(IDP_STATE_CHANGING);
  oldID_ = 0;
}

namespace {

// Closes the change bracket also when the owner's write throws.
template <class Begin, class End>
class Bracket {
 public:
  // If begin throws, the destructor does not run and end is not called, since the object was never
  // completed.
  Bracket(Begin begin, End end) : end_(end) { begin(); }
  ~Bracket() { end_(); }
  Bracket(const Bracket&) = delete;
  Bracket& operator=(const Bracket&) = delete;

 private:
  End end_;
};

}  // namespace

// Declares a local named bracket, so a scope can hold one. It stays open to the end of that scope,
// which in ChangeOwnerID covers both the owner's write and the retargeting.
#define IDP_CHANGE_BRACKET Bracket bracket([this] { BeginIDChange(); }, [this] { EndIDChange(); })

// The result tells whether references were moved, not whether the ID changed. For 3->7 with two
// references, both are collected under 3, the owner gets 7, both references get 7 and the result
// is true; with no references the owner still gets 7 but the result is false.
bool TItemIDProvider::ChangeOwnerID(std::uint32_t newID) {
  // Without an owner there is no ID to write.
  if (!owner_) return false;
  IDP_CHANGE_BRACKET;
  const std::uint32_t oldID = GetID();
  TRegisteredValues references;
  // An unset reference holds the none ID. Collecting from a provider that is itself at the none ID
  // could turn such references into set ones, so that case is left out, as is a change to the same
  // number.
  bool collect = state_.test(IDP_STATE_ASSIGNED) && newID != oldID && oldID != schema_->noneID;
  if (collect) GetReferences(references, nullptr);
  // The ID's text is looked up only for a protocol that shows the line: renumbering a list
  // changes hundreds of IDs.
  if (Qrbinfo_ns::InfoFormatter().Passes(kChangeLevel))
    Qrbinfo_ns::InfoFormatter().PrintMessage(kChangeLevel, L"ItemIDProvider '%s' ID Changed (%u->%u)",
                                             GetIDText(nullptr).c_str(), oldID, newID);
  // Comes after the collection, because the references still carry the old number and are looked
  // up by a provider that still has it. The owner is written even when the number stays the same.
  owner_->SetID(newID, 0);
  if (!references.empty()) Retarget(references, oldID, newID);
  return !references.empty();
}

// Works on a list collected beforehand, so the register may relink references while they are being
// changed. Plain references get the new ID with notification; bit fields have one bit moved and
// keep their others.
void TItemIDProvider::Retarget(TRegisteredValues& references, std::uint32_t oldID,
                               std::uint32_t newID) {
  for (IRegisteredValue* value : references) {
    if (auto* itemID = dynamic_cast<IItemID*>(value)) {
      itemID->AsRefBase()->SetID(newID, true);
    } else if (auto* bits = dynamic_cast<TItemIDBits*>(value)) {
      // Bit numbers count from the bit field's first ID.
      std::uint32_t oldBit = bits->BitOfID(oldID), newBit = bits->BitOfID(newID);
      // In a field whose first ID is 32, a change from 35 to 40 moves bit 3 to bit 8.
      bits->MoveBit(&oldBit, &newBit);
    } else if (auto* otherBits = dynamic_cast<IItemIDBits*>(value)) {
      // Other kinds of bit field are given the IDs themselves, without conversion to bit numbers.
      otherBits->MoveBit(&oldID, &newID);
    }
  }
}

// The output is cleared first, so earlier contents are lost even when the provider is unassigned
// or has no register and the result is empty.
void TItemIDProvider::GetReferences(TRegisteredValues& out, IItemIDRefFilter* filter) {
  out.clear();
  if (!state_.test(IDP_STATE_ASSIGNED) || !register_) return;
  if (!filter) {
    register_->GetProviderReferences(this, out);
    return;
  }
  TRegisteredValues scratch;
  register_->GetProviderReferences(this, scratch);
  for (IRegisteredValue* value : scratch) {
    if (auto* itemID = dynamic_cast<IItemID*>(value)) {
      // The filter judges a plain reference as a whole and it is added directly; for a bit field
      // the filter only admits the field, which then adds its own entries for this provider.
      if (filter->Accept(itemID->AsRefBase())) out.insert(itemID->AsRefBase()->AsRegisteredValue());
    } else if (auto* bits = dynamic_cast<IItemIDBits*>(value)) {
      if (filter->Accept(bits->AsRefBase())) bits->CollectReferencesTo(this, out);
    }
  }
}

// Gives up this provider's number. Plain references go to newID, or are cleared when it is null;
// bit fields lose their bit in both cases. The owner's ID is invalidated after that, and a
// sequential schema closes the gap last.
void TItemIDProvider::UpdateReferences(const std::uint32_t* newID) {
  {
    StateBit moving(state_, IDP_STATE_MOVING_REFS);
    TRegisteredValues references;
    GetReferences(references, nullptr);
    const std::uint32_t id = GetID();
    for (IRegisteredValue* value : references) {
      if (auto* itemID = dynamic_cast<IItemID*>(value)) {
        IItemIDRefBase* reference = itemID->AsRefBase();
        IItemIDProvider* provider = reference->GetProvider(nullptr);
        // The register's list may hold a reference that resolves to another provider with the same
        // number; it is left alone. AsObject compares the objects themselves, whichever interface
        // pointer was returned.
        if (!provider || provider->AsObject() != AsObject()) continue;
        if (newID) reference->SetID(*newID, true);
        else reference->Clear();
      } else if (auto* bits = dynamic_cast<IItemIDBits*>(value)) {
        auto* ownBits = dynamic_cast<TItemIDBits*>(value);
        // GetProvider and ClearBit both take the field's own bit number, so the ID is converted
        // once for the two calls.
        std::uint32_t bit = ownBits ? ownBits->BitOfID(id) : id;
        IItemIDProvider* provider = bits->AsRefBase()->GetProvider(&bit);
        if (provider && provider->AsObject() == AsObject()) bits->ClearBit(&bit);
      }
    }
    if (owner_ && mode_ == IDP_MODE_OWNER) {
      IDP_CHANGE_BRACKET;
      owner_->InvalidateID();
    }
    // Has to follow the loop above, because it clears the assigned bit, without which
    // GetReferences would have returned nothing.
    InvalidateID();
    if (schema_->type == IDSCHEMA_SEQUENTIAL) RenumberSchema();
  }
}

namespace {

// The listed providers of one renumbering in their sorted order, each with the number the
// renumbering has given it so far, and for each number the places that hold it, so that the
// holder of a number and a free number are found without a walk of the list: a removal of many
// members renumbers a list of hundreds once for each of them.
class RenumberTable {
 public:
  void Add(TItemIDProvider* provider, std::uint32_t value) {
    // Places are added in rising order, so each list starts out sorted without a search.
    places_[value].push_back(static_cast<std::uint32_t>(entries_.size()));
    entries_.push_back({provider, value});
  }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(entries_.size()); }
  TItemIDProvider* ProviderAt(std::uint32_t index) const { return entries_[index].provider; }
  void SetValue(std::uint32_t index, std::uint32_t value) {
    Entry& entry = entries_[index];
    if (entry.value == value) return;
    auto old = places_.find(entry.value);
    old->second.erase(std::find(old->second.begin(), old->second.end(), index));
    // An empty list has to go: Holds tests only for the key, and FirstHolding takes the front
    // element without a check.
    if (old->second.empty()) places_.erase(old);
    std::vector<std::uint32_t>& holders = places_[value];
    // Inserting at the sorted position keeps the front of the list the earliest place, on which
    // FirstHolding relies.
    holders.insert(std::lower_bound(holders.begin(), holders.end(), index), index);
    entry.value = value;
  }
  // The first place in list order that holds the number, or Count().
  std::uint32_t FirstHolding(std::uint32_t value) const {
    auto it = places_.find(value);
    return it == places_.end() ? Count() : it->second.front();
  }
  bool Holds(std::uint32_t value) const { return places_.count(value) != 0; }

 private:
  struct Entry {
    TItemIDProvider* provider;
    std::uint32_t value;
  };
  std::vector<Entry> entries_;
  // Each list is in list order and never empty.
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> places_;
};

}  // namespace

// Gives the sorted providers consecutive numbers from lowestID. With lowestID 1, the numbers 1, 3,
// 4 become 1, 2, 3. With 2, 1 the first provider needs 1, so the second is parked at the reset ID,
// the first gets 1, and the second gets the free 2, which it then keeps on its own turn.
void TItemIDProvider::RenumberSchema() {
  if (!register_) return;
  TObjectsList list;
  register_->ListProviders(schema_, list);
  list.Sort();
  RenumberTable table;
  for (auto it = list.Begin(); it != list.End(); ++it) {
    // Own-number providers keep their numbers, and the path test limits the run to providers that
    // are numbered under a matching parent, so equal numbers elsewhere are not disturbed.
    auto* provider = dynamic_cast<TItemIDProvider*>(it->GetObject<IQRBClass>());
    if (provider && provider->mode_ != IDP_MODE_OWN_NUMBER && provider->IDPathMatch(this))
      table.Add(provider, static_cast<std::uint32_t>(it->GetValue()));
  }
  // An ID in the range that no listed provider holds: a displaced provider takes it instead of
  // 0, so that no two providers share an ID and none leaves its range.
  auto freeID = [&table, this](std::uint32_t from) {
    // The second condition ends the loop when highestID is the largest 32-bit value and id wraps
    // round to 0.
    for (std::uint32_t id = from; id <= schema_->highestID && id >= from; ++id)
      if (!table.Holds(id)) return id;
    return schema_->resetID;
  };
  std::uint32_t next = schema_->lowestID;
  for (std::uint32_t k = 0; k < table.Count(); ++k) {
    TItemIDProvider* p = table.ProviderAt(k);
    TItemIDProvider* displaced = nullptr;
    std::uint32_t displacedIndex = 0;
    const std::uint32_t j = table.FirstHolding(next);
    if (j < table.Count()) {
      TItemIDProvider* q = table.ProviderAt(j);
      // Neither the provider whose turn it is nor the one that started the renumbering is
      // displaced.
      if (q != p && q != this) {
        displaced = q;
        displacedIndex = j;
        // The holder leaves the number before p takes it. If both had it for a moment, references
        // to the one could not be told from references to the other.
        q->ChangeOwnerID(schema_->resetID);
        table.SetValue(j, schema_->resetID);
      }
    }
    table.SetValue(k, next);
    // Advanced before the owner's change, so p gets next - 1 and the search for a free number
    // below starts above the numbers already dealt out.
    ++next;
    p->ChangeOwnerID(next - 1);
    if (displaced) {
      std::uint32_t id = freeID(next);
      table.SetValue(displacedIndex, id);
      displaced->ChangeOwnerID(id);
    }
  }
  // Writes each owner's ID once more when the loop above is done, at a time when no provider is
  // parked at a temporary number on behalf of another.
  for (std::uint32_t k = 0; k < table.Count(); ++k) {
    TItemIDProvider* p = table.ProviderAt(k);
    if (p->owner_) p->owner_->SetID(p->GetID(), 0);
  }
}

// Needs a non-null idSpace_, which AssignNewID checks. Keeps the current ID when the range is
// empty or when no draw hits a free number.
std::uint32_t TItemIDProvider::ChooseRandomID() {
  const std::uint32_t low = schema_->lowestID, high = schema_->highestID;
  // Also keeps the subtraction below from wrapping: with equal bounds, high - low - 1 would be the
  // largest 32-bit value.
  if (high <= low) return GetID();
  // With bounds 1 and 100 the offsets run from 0 to 98, so the IDs drawn are 1 to 99.
  std::uniform_int_distribution<std::uint32_t> draw(0, high - low - 1);
  for (int i = 0; i < kMaxRandomDraws; ++i) {
    std::uint32_t id = low + draw(RandomGenerator());
    if (!idSpace_->ExistsID(id)) return id;
  }
  return GetID();
}

void TItemIDProvider::AssignNewID() {
  // Starting from the current ID means that an unknown type, a missing ID space or a missing
  // generator leaves the number unchanged.
  std::uint32_t id = GetID();
  const std::uint32_t low = schema_->lowestID, high = schema_->highestID;
  switch (schema_->type) {
    case IDSCHEMA_RANDOM:
      if (idSpace_) id = ChooseRandomID();
      break;
    case IDSCHEMA_SEQUENTIAL:
      if (idSpace_) {
        // The ID space renumbers its members, this one possibly among them, so the ID is read
        // again; ChangeOwnerID then finds it unchanged and moves nothing.
        idSpace_->RecalcIDs(low);
        id = GetID();
      }
      break;
    case IDSCHEMA_LOWEST_FREE:
      if (idSpace_) id = idSpace_->GetLowestUniqueID(low);
      break;
    case IDSCHEMA_ABOVE_HIGHEST:
      if (idSpace_) id = idSpace_->GetHighestUniqueID(low, high);
      break;
    case IDSCHEMA_GENERATED:
      if (schema_->generator) {
        std::uint32_t scratch = 0;
        id = static_cast<IItemIDGenerator*>(schema_->generator)->GenerateID(owner_, &scratch);
      }
      break;
    default: break;
  }
  ChangeOwnerID(id);
  // Marked after the write, so a first assignment moves no references and the register is told
  // when the owner has its new number.
  MarkIDAssigned();
}

// The state bit lets code called during the change see through GetState that this is a reset;
// ChangeID does the same with a bit of its own.
void TItemIDProvider::ResetID() {
  StateBit resetting(state_, IDP_STATE_RESETTING);
  ChangeOwnerID(schema_->resetID);
}

void TItemIDProvider::ChangeID(std::uint32_t id) {
  StateBit changing(state_, IDP_STATE_CHANGING_TO);
  ChangeOwnerID(id);
}

// Number and path must both match, because equal numbers may exist under different parents. A
// reference that is neither an item ID nor a bit field does not match.
bool TItemIDProvider::IsReferencedBy(IItemIDRefBase* reference) {
  if (!reference) return false;
  bool match = false;
  const std::uint32_t id = GetID();
  if (dynamic_cast<IItemID*>(reference->AsClass())) {
    match = reference->GetID() == id;
  } else if (auto* bits = dynamic_cast<IItemIDBits*>(reference->AsClass())) {
    auto* ownBits = dynamic_cast<TItemIDBits*>(bits);
    // The tested word has 32 bits, so the bit number is taken modulo 32: bit 37 is tested as bit
    // 5.
    std::uint32_t bit = (ownBits ? ownBits->BitOfID(id) : id) % 32;
    match = (reference->GetID() >> bit) & 1u;
  }
  bool path = IDPathMatch(reference);
  return match && path;
}

bool TItemIDProvider::IDPathMatch(IItemIDRefBase* reference) {
  // A provider held below another (a mixer below its device) is found only by a reference whose
  // parent is found the same way, not by the reference's holder alone.
  IItemIDProvider* referenceParent = TItemIDParentResolver::Find(reference);
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (log.Passes(kDebugLevel))
    log.PrintMessage(kDebugLevel, L"%s ItemID(%p) ItemID.Par(%p) ProviderPar(%p)",
                     L"TItemIDProvider::IDPathMatch", reference, referenceParent, parent_);
  // Also true when both are null, so a provider without a parent matches a reference for which no
  // parent was found.
  if (referenceParent == parent_) return true;
  if (referenceParent) return referenceParent->IDPathMatch(static_cast<IItemIDProvider*>(this));
  return false;
}

// Climbs this provider's parents, not the other's, until the two meet or the parents run out. For
// P under D under R and another provider directly under R, P compares D with R and fails, then D
// compares R with R and matches.
bool TItemIDProvider::IDPathMatch(IItemIDProvider* other) {
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (log.Passes(kDebugLevel))
    log.PrintMessage(kDebugLevel, L"%s this(%p) Other(%p) ThisPar(%p), OtherPar(%p)",
                     L"TItemIDProvider::IDPathMatch", static_cast<IItemIDProvider*>(this), other,
                     parent_, other ? other->GetParentProvider() : nullptr);
  if (!other) return false;
  if (other->AsObject() == AsObject() || other->GetParentProvider() == parent_) return true;
  if (!parent_) return false;
  return parent_->IDPathMatch(other);
}

// Tries the schema's text getter, then the owner's name, then a generic text such as X.5 (generic)
// for schema name X and ID 5. The none ID is put to the getter without asking HasText, and an
// empty answer falls through to the next source.
std::wstring TItemIDProvider::GetIDText(IQRBClass* context) {
  const std::uint32_t id = GetID();
  TGetObjectIDText* getter = schema_->textGetter;
  if (getter && (id == schema_->noneID || getter->HasText(id, this, context))) {
    std::wstring text = getter->GetText(id, this, context);
    if (!text.empty()) return text;
  }
  // A renumbering lists every provider of the schema with its text, once for each deletion.
  if (auto* edit = Qrbutil_ns::InterfaceCast<IQRBEditObject>(owner_)) return edit->GetName();
  return Platform::FormatW(L"%s.%d (generic)", schema_->name ? schema_->name : L"",
                           static_cast<int>(id));
}

// A composite 0x00030005 starts with H(0x0003) L(0x0005), followed by the ID text.
std::wstring TItemIDProvider::GetDebugText() {
  const std::uint32_t id = GetID();
  if (mode_ == IDP_MODE_COMPOSITE)
    return Platform::FormatW(L"H(0x%04x) L(0x%04x) %s", id >> 16, id & 0xFFFF,
                             GetIDText(nullptr).c_str());
  return Platform::FormatW(L"(0x%08x) %s", id, GetIDText(nullptr).c_str());
}

IQRBPropertyManager* TItemIDProvider::GetPropertyManager() {
  return dynamic_cast<IQRBPropertyManager*>(owner_);
}

// The bit is set before the register is told, so a register that asks for the references in that
// call gets them.
void TItemIDProvider::MarkIDAssigned() {
  state_.set(IDP_STATE_ASSIGNED);
  if (register_) register_->NotifyIDChanged(this);
}

// Unlike ChangeOwnerID this moves no references: those that name the old number keep it.
void TItemIDProvider::ForceID(std::uint32_t id) {
  if (mode_ == IDP_MODE_COMPOSITE || !owner_) return;
  IDP_CHANGE_BRACKET;
  owner_->SetID(id, 0);
  // The bracket is still open here, so oldID_ holds the number from before the write.
  Qrbinfo_ns::InfoFormatter().PrintMessage(kForceLevel,
                                           L"ItemIDProvider '%s' ID forced to ID (%u->%u)",
                                           GetIDText(nullptr).c_str(), oldID_, id);
}

// FixDataValue is called for valid values too and is handed the verdict; values without
// IValidateData are passed over.
void TItemIDProvider::ValidateReferences() {
  TRegisteredValues references;
  GetReferences(references, nullptr);
  for (IRegisteredValue* value : references) {
    if (auto* validate = dynamic_cast<IValidateData*>(value)) {
      TQRBResultInfo info(nullptr);
      validate->FixDataValue(&info, validate->IsDataValid());
    }
  }
}

// Moves the references but leaves this provider's own number as it is. False means that there was
// nothing to move.
bool TItemIDProvider::MoveReferences(std::uint32_t newID) {
  TRegisteredValues references;
  GetReferences(references, nullptr);
  if (references.empty()) return false;
  Retarget(references, GetID(), newID);
  return true;
}

// The bit is cleared even without an owner. From then on GetReferences returns nothing until
// MarkIDAssigned runs again.
void TItemIDProvider::InvalidateID() {
  state_.reset(IDP_STATE_ASSIGNED);
  if (!owner_) return;
  IDP_CHANGE_BRACKET;
  owner_->InvalidateID();
}

namespace {

// The integer carries an IQRBClass pointer. It must have been made from exactly that type, because
// the cast back does not adjust the address.
void ProviderObjectText(std::wstring& text, IQRBPropertyManager*, std::intptr_t number,
                        const TQRBVarParam&) {
  if (auto* value = dynamic_cast<IBlockValue*>(reinterpret_cast<IQRBClass*>(number)))
    text = value->GetAsText(false);
  else text = Platform::FormatW(L"%s:Unknown", L"ProviderObjectText");
}

void ItemIDRefText(std::wstring& text, IQRBPropertyManager*, std::intptr_t number,
                   const TQRBVarParam&) {
  auto* reference = dynamic_cast<IItemIDRefBase*>(reinterpret_cast<IQRBClass*>(number));
  text = reference && reference->IsSet() ? reference->AsBlockValue()->GetAsText(false)
                                         : std::wstring();
}

// Carries the function as an untyped pointer, so whoever reads the parameter has to cast it back
// to TQRBFormatFunction.
TQRBVarParam FormatParams(TQRBFormatFunction function) {
  return TQRBVarParam(TQRBPropertyData(reinterpret_cast<void*>(function)));
}

}  // namespace

tpres tpresProviderObjectText(2, FormatParams(&ProviderObjectText));
tpres tpresItemIDRefText(2, FormatParams(&ItemIDRefText));

void RegisterItemIDProviderClass(TQRBClassBroker& broker) {
  if (!broker.IsRegistered(&ClassID_TItemIDProvider))
    broker.Register(&ClassID_TItemIDProvider, &CreateItemIDProvider, "Bo_ns::TItemIDProvider",
                    &InitItemIDProviderDef);
}

}  // namespace Bo_ns
