/*
 * Keeps track, by 32-bit schema key, of the providers of item IDs and of the references that use
 * those IDs, and caches which reference is linked to which provider. Searches and lists read
 * providersBySchema_, while UpdateCache feeds the two link caches as objects come, change and go.
 * A reference has to be registered in the cache before a change to it can be linked, and
 * GetCachedProvider then answers from that link until it goes stale. All of these tables share
 * lock_, but the change callback, the path match of a reference and the search for the providers
 * to link run after it is released.
 */
#include "QRBData/ItemRegister.h"

#include <algorithm>

#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Bo_ns {

namespace {

constexpr std::uint32_t kRegisterLevel = 0x20000005;
constexpr std::uint32_t kCacheLevel = 0x2006;
constexpr std::uint32_t kRebuildLevel = 0x2005;

// Guards the log calls that ask a provider for its ID text, so that text is only built when the
// level is 6 or higher.
bool DebugLog() { return Qrbinfo_ns::InfoFormatter().GetMessageLevel() > 5; }

// Falls back to an empty string for a missing provider, schema or name, because the result goes
// straight into a %s of the log.
const wchar_t* SchemaName(IItemIDProvider* provider) {
  TObjectIDSchema* schema = provider ? provider->GetSchema() : nullptr;
  return schema && schema->name ? schema->name : L"";
}

// The look-ups by schema use this value, so the key passed to RegisterProvider and
// UnregisterProvider has to equal it; a provider entered under another key would not be found
// through its schema.
std::uint32_t KeyOf(TObjectIDSchema* schema) { return static_cast<std::uint32_t>(schema->key); }

}  // namespace

TItemRegister::TItemRegister() = default;

// The cache items belong to the register and are deleted here. The providers and references they
// stand for belong to others and are left alone.
TItemRegister::~TItemRegister() {
  Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::~TItemRegister"));
  referencesBySchema_.clear();
  providersBySchema_.clear();
  staleReferences_.clear();
  for (auto& entry : referenceCache_) delete entry.second;
  referenceCache_.clear();
  for (auto& entry : providerCache_) delete entry.second;
  providerCache_.clear();
}

// Copies the callback and its data together under the lock, so they are a matching pair, and calls
// it after the lock is released. The callback may therefore call the register again. Callers must
// not hold lock_ here, since this method takes it itself.
void TItemRegister::Notify(IItemIDProvider* provider, int code) {
  TItemRegisterChange change = nullptr;
  void* data = nullptr;
  {
    Qrbutil_ns::TBAutoLock lock(lock_, false, QRB_LOCK_SITE("TItemRegister::Notify"));
    change = onChange_;
    data = onChangeData_;
  }
  if (change) change(data, this, provider, code);
}

std::size_t TItemRegister::GetProviderCacheSize() {
  Qrbutil_ns::TBAutoLock lock(lock_, false, QRB_LOCK_SITE("TItemRegister::GetProviderCacheSize"));
  return providerCache_.size();
}

std::size_t TItemRegister::GetReferenceCacheSize() {
  Qrbutil_ns::TBAutoLock lock(lock_, false, QRB_LOCK_SITE("TItemRegister::GetReferenceCacheSize"));
  return referenceCache_.size();
}

// Returns a copy, so the caller can walk the providers and call them without holding the lock. The
// optional known flag tells a schema that has no entry from one whose set is merely empty:
// UnregisterProvider leaves an emptied set in place, so such a schema stays known.
TProviderSet TItemRegister::ProvidersOf(std::uint32_t key, bool* known) {
  Qrbutil_ns::TBAutoLock lock(lock_, false, QRB_LOCK_SITE("TItemRegister::ProvidersOf"));
  auto it = providersBySchema_.find(key);
  if (known) *known = it != providersBySchema_.end();
  return it == providersBySchema_.end() ? TProviderSet() : it->second;
}

void TItemRegister::RegisterProvider(const std::uint32_t* key, IItemIDProvider* provider) {
  if (!key || !provider) return;
  {
    Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::RegisterProvider"));
    TProviderSet& set = providersBySchema_[*key];
    // A provider registered twice under one key is kept once, so a single UnregisterProvider
    // removes it. The notification below goes out either way.
    if (std::find(set.begin(), set.end(), provider) == set.end()) set.push_back(provider);
  }
  Notify(provider, IDREG_PROVIDER_REGISTERED);
  Qrbinfo_ns::InfoFormatter().PrintMessage(kRegisterLevel, L"ItemProviderID REG (%p) of Schema %s",
                                           provider, SchemaName(provider));
}

void TItemRegister::UnregisterProvider(const std::uint32_t* key, IItemIDProvider* provider) {
  if (!key) return;
  {
    // First look, for reading only: a provider that is not in the set of this key leaves without
    // any notification. The lock ends with this block because Notify takes it again, and the
    // provider is still in the set while IDREG_PROVIDER_UNREGISTERING is sent.
    Qrbutil_ns::TBAutoLock lock(lock_, false, QRB_LOCK_SITE("TItemRegister::UnregisterProvider"));
    auto it = providersBySchema_.find(*key);
    if (it == providersBySchema_.end() ||
        std::find(it->second.begin(), it->second.end(), provider) == it->second.end())
      return;
  }
  Notify(provider, IDREG_PROVIDER_UNREGISTERING);
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (log.GetMessageLevel() > 4)
    log.PrintMessage(kRegisterLevel, L"ItemProviderID UNREG (%p) of Schema %s", provider,
                     SchemaName(provider));
  // Sends the closing notification from a destructor. It is declared before the lock below, and
  // locals are destroyed in reverse order, so the lock is released before Notify asks for it.
  // Moving the declaration below the lock would make Notify run with the lock held. The early
  // return after the second look-up sends it too.
  struct AfterErase {
    TItemRegister* self;
    IItemIDProvider* provider;
    ~AfterErase() { self->Notify(provider, IDREG_PROVIDER_UNREGISTERED); }
  } after{this, provider};
  Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::UnregisterProvider"));
  // Looked up again because the lock was released for the notification, and the set may have
  // changed in the meantime.
  auto it = providersBySchema_.find(*key);
  if (it == providersBySchema_.end()) return;
  auto position = std::find(it->second.begin(), it->second.end(), provider);
  if (position != it->second.end()) it->second.erase(position);
}

// Finds the provider of an ID within one schema. Without a reference the ID alone decides and the
// choice is made under the lock; with one, the matching providers are collected first and must
// also pass IDPathMatch. Returns null for a null schema or ID, for an unknown schema and when
// nothing matches.
IItemIDProvider* TItemRegister::FindProvider(TObjectIDSchema* schema, IItemIDRefBase* reference,
                                             const std::uint32_t* id) {
  if (!schema || !id) return nullptr;
  // A provider counts only when it is assigned or moving its references. During a change it
  // answers to both IDs: one going from 5 to 8 matches 5 through GetOldID as well as the value
  // GetID returns, so references still holding the old number find it.
  auto matches = [id](IItemIDProvider* provider) {
    const TItemIDProviderState& state = provider->GetState();
    if (!state.test(IDP_STATE_ASSIGNED) && !state.test(IDP_STATE_MOVING_REFS)) return false;
    return (provider->IsIDChanging() && provider->GetOldID() == *id) || provider->GetID() == *id;
  };
  // The first match wins unless it is moving its references, in which case the next match replaces
  // it. With A moving and B assigned, both matching ID 7, B is chosen in either order; A is
  // returned only when no other provider matches.
  auto prefer = [](IItemIDProvider*& found, IItemIDProvider* provider) {
    if (!found) found = provider;
    else if (found->GetState().test(IDP_STATE_MOVING_REFS)) found = provider;
  };
  IItemIDProvider* found = nullptr;
  TProviderSet candidates;
  {
    Qrbutil_ns::TBAutoLock lock(lock_, false, QRB_LOCK_SITE("TItemRegister::FindProvider"));
    auto it = providersBySchema_.find(KeyOf(schema));
    if (it == providersBySchema_.end()) return nullptr;
    for (IItemIDProvider* provider : it->second) {
      if (!matches(provider)) continue;
      if (!reference) prefer(found, provider);
      else candidates.push_back(provider);
    }
  }
  // The path of a reference is resolved through the model, which may lock its objects: that
  // runs after the register lets go.
  for (IItemIDProvider* provider : candidates)
    if (provider->IDPathMatch(reference)) prefer(found, provider);
  return found;
}

// Goes from the type name to its definition and on to the schema. No reference is passed, so no
// path is checked and the ID alone selects the provider. A missing broker, or a name that is not
// an item-ID definition, gives null.
IItemIDProvider* TItemRegister::FindProviderByTypeName(const std::wstring& typeName,
                                                       const std::uint32_t* id) {
  TQRBClassBroker* broker = FindQRBClassBroker();
  if (!broker) return nullptr;
  auto* definition = dynamic_cast<IQRBItemIDDef*>(broker->FindTypeDef(typeName));
  if (!definition) return nullptr;
  return FindProvider(definition->GetSchema(), nullptr, id);
}

TRegisteredValues* TItemRegister::GetSchemaReferences(TObjectIDSchema* schema) {
  if (!schema) return nullptr;
  Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::GetSchemaReferences"));
  // Creates an empty set on first use, which is why the lock is taken for writing. The caller gets
  // the address of the register's own set, not a copy, and the lock no longer covers it after the
  // return.
  return &referencesBySchema_[KeyOf(schema)];
}

void TItemRegister::FilterObjectProviderIDs(IQRBClass* context, IQRBItemIDDef* definition,
                                            TObjectsList& list) {
  if (!definition || !definition->GetSchema()) return;
  TObjectIDSchema* schema = definition->GetSchema();
  bool known = false;
  const TProviderSet providers = ProvidersOf(KeyOf(schema), &known);
  // A schema the register never saw leaves the list as the caller gave it, unsorted.
  if (!known) return;
  // A definition without a filter lets every assigned provider through.
  TObjectIDFilter* filter = definition->GetFilter();
  for (IItemIDProvider* provider : providers) {
    if (!provider->GetState().test(IDP_STATE_ASSIGNED)) continue;
    if (filter && !filter->Include(context, provider, schema, nullptr)) continue;
    list.Add(TListObject(provider->AsClass(), static_cast<std::int32_t>(provider->GetID()),
                         provider->GetIDText(context).c_str(), 0));
  }
  IObjectIDSort* sorter = definition->GetSorter();
  // Sorts the whole list, including entries the caller had put in before. This also happens when
  // the schema is known but no provider was added.
  list.Sort(TObjectIDSortLess(sorter ? sorter : GetDefaultObjectIDSort(), context));
}

int TItemRegister::ListProviders(TObjectIDSchema* schema, TObjectsList& list) {
  if (!schema) return 0;
  const TProviderSet providers = ProvidersOf(KeyOf(schema));
  for (IItemIDProvider* provider : providers) {
    if (!provider->GetState().test(IDP_STATE_ASSIGNED)) continue;
    list.Add(TListObject(provider->AsClass(), static_cast<std::int32_t>(provider->GetID()),
                         provider->GetIDText(nullptr).c_str(), 0));
  }
  // The result counts the providers of the schema, not the entries added: with five providers of
  // which two are unassigned, three are listed and 5 is returned.
  return static_cast<int>(providers.size());
}

// Lists the item-ID definitions of the broker whose schema has an entry in the register, each with
// the number of its providers. With oncePerSchema, only the first definition met for a schema is
// listed.
int TItemRegister::ListIDDefinitions(TObjectsList& list, bool oncePerSchema) {
  TQRBClassBroker* broker = FindQRBClassBroker();
  if (!broker) return 0;
  std::set<std::uint32_t> listed;
  int added = 0;
  for (auto& entry : broker->GetImpl()->dataDefs) {
    auto* definition = dynamic_cast<IQRBItemIDDef*>(entry.second);
    if (!definition || !definition->GetSchema()) continue;
    const std::uint32_t key = KeyOf(definition->GetSchema());
    std::size_t count = 0;
    {
      Qrbutil_ns::TBAutoLock lock(lock_, false, QRB_LOCK_SITE("TItemRegister::ListIDDefinitions"));
      auto it = providersBySchema_.find(key);
      if (it == providersBySchema_.end()) continue;
      count = it->second.size();
    }
    if (oncePerSchema && listed.count(key)) continue;
    listed.insert(key);
    list.Add(TListObject(definition, 0, entry.first.c_str(), static_cast<std::int32_t>(count)));
    ++added;
  }
  return added;
}

void TItemRegister::SetOnChange(TItemRegisterChange code, void* data) {
  {
    Qrbutil_ns::TBAutoLock lock(lock_, false, QRB_LOCK_SITE("TItemRegister::SetOnChange"));
    if (code == onChange_ && data == onChangeData_) return;
  }
  // Sent before the exchange, so the old callback hears that it is being replaced; the second
  // notification after the exchange reaches the new one. Setting the same code and data again
  // returns above and notifies nobody.
  Notify(nullptr, IDREG_CALLBACK_REPLACED);
  {
    Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::SetOnChange"));
    onChange_ = code;
    onChangeData_ = data;
  }
  Notify(nullptr, IDREG_CALLBACK_INSTALLED);
}

void TItemRegister::NotifyIDChanged(IItemIDProvider* provider) {
  Notify(provider, IDREG_ID_CHANGED);
}

// Suspends and resumes the linking of references. The calls nest: after two calls with true, the
// first call with false leaves the count at 1 and returns, and the second brings it to 0 and
// relinks the references collected in staleReferences_.
void TItemRegister::SetNoIDCheck(bool on) {
  std::vector<IItemIDRefBase*> stale;
  std::size_t providers = 0, references = 0;
  {
    Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::SetNoIDCheck"));
    noIDCheck_ += on ? 1 : -1;
    if (noIDCheck_ != 0) return;
    // In the order of the cache, as a walk of it would take them.
    for (const IItemIDRefBase* reference : staleReferences_) {
      auto it = referenceCache_.find(reference);
      if (it != referenceCache_.end()) it->second->SetStale(false);
      stale.push_back(const_cast<IItemIDRefBase*>(reference));
    }
    staleReferences_.clear();
  }
  // Works on the copied list without the lock, because UpdateCache takes it itself and resolves
  // the providers through the model.
  for (IItemIDRefBase* reference : stale) {
    UpdateCache(reference->AsClass(), IDCACHE_REFERENCE_CHANGING);
    {
      Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::SetNoIDCheck"));
      auto it = referenceCache_.find(reference);
      // The changing step above cleared the entry and put it back into staleReferences_. It is
      // taken out again here, before the changed step links it, so the next resume does not relink
      // it without need.
      if (it != referenceCache_.end()) MarkReferenceStale(it, false);
    }
    UpdateCache(reference->AsClass(), IDCACHE_REFERENCE_CHANGED);
  }
  {
    Qrbutil_ns::TBAutoLock lock(lock_, false, QRB_LOCK_SITE("TItemRegister::SetNoIDCheck"));
    providers = providerCache_.size();
    references = referenceCache_.size();
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(kRebuildLevel, L"IDPCache Update IDPs(%d) IIDs(%d)",
                                           static_cast<int>(providers),
                                           static_cast<int>(references));
}

// Resolves the providers a reference points to now: at most one for a single ID, one for each set
// bit that finds a provider for a bit set. It calls into the model, so it must run without the
// register's lock. A reference that resolves to nothing gives an empty set.
TProviderSet TItemRegister::LinkedProviders(IItemIDRefBase* reference) {
  TProviderSet found;
  auto link = [&](IItemIDProvider* provider, const wchar_t* format) {
    if (!provider) return;
    if (DebugLog())
      Qrbinfo_ns::InfoFormatter().PrintMessage(kCacheLevel, format, reference, provider,
                                               provider->GetIDText(nullptr).c_str());
    found.push_back(provider);
  };
  IQRBClass* object = reference->AsClass();
  if (Qrbutil_ns::InterfaceCast<IItemID>(object)) {
    link(reference->GetProvider(nullptr), L"IDPCache IID(%p) add ref IDD(%p, %s)");
  } else if (auto* bits = Qrbutil_ns::InterfaceCast<IItemIDBits>(object)) {
    TObjectIDSchema* schema =
        reference->GetDefinition() ? reference->GetDefinition()->GetSchema() : nullptr;
    // The number of bits to test follows the stored width of the schema's converter, with 4 bytes
    // when there is no converter. A width of 2 bytes tests bits 0 to 15, and the number of each
    // set bit is the ID to look up.
    std::uint32_t size =
        schema && schema->converter
            ? schema->converter->GetStorageSize(
                  nullptr, dynamic_cast<IQRBClass*>(reference->AsRegisteredValue()->GetOwner()))
            : 4;
    for (std::uint32_t bit = 0; bit < 8 * size; ++bit)
      if (bits->TestBit(&bit))
        link(reference->GetProvider(&bit), L"IDPCache IID(%p) add ref IDP(%p, %s)");
  }
  return found;
}

// Moves the link caches along with the life of one object; kind says what happened. An object
// without the interface a kind needs is ignored. A reference must be registered before its change
// kinds have an effect, and a change is reported in two steps: changing drops the old links,
// changed finds the new ones.
void TItemRegister::UpdateCache(IQRBClass* object, int kind) {
  auto& log = Qrbinfo_ns::InfoFormatter();
  switch (kind) {
    case IDCACHE_PROVIDER_REGISTERED: {
      auto* provider = Qrbutil_ns::InterfaceCast<IItemIDProvider>(object);
      if (!provider) return;
      {
        Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::UpdateCache"));
        if (providerCache_.count(provider)) return;
        // The entry starts without links. It is handed the cache of the other side, as a
        // reference's entry is handed this one, because a link joins entries of both.
        providerCache_[provider] = new TProviderCacheItem(&referenceCache_, provider);
      }
      if (DebugLog())
        log.PrintMessage(kCacheLevel, L"IDPCache register IDP(%p, %s)", provider,
                         provider->GetIDText(nullptr).c_str());
      return;
    }
    case IDCACHE_PROVIDER_UNREGISTERED: {
      auto* provider = Qrbutil_ns::InterfaceCast<IItemIDProvider>(object);
      if (!provider) return;
      // Runs before the look-up below, so references that name this provider as their parent let
      // go of it even when it has no cache entry of its own.
      ForgetParent(provider);
      // The text is asked before the register locks: it may come from the model.
      const std::wstring text = DebugLog() ? provider->GetIDText(nullptr) : std::wstring();
      {
        Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::UpdateCache"));
        auto it = providerCache_.find(provider);
        if (it == providerCache_.end()) return;
        it->second->Clear();
        delete it->second;
        providerCache_.erase(it);
      }
      if (DebugLog())
        log.PrintMessage(kCacheLevel, L"IDPCache unregister IDP(%p, %s)", provider, text.c_str());
      return;
    }
    case IDCACHE_REFERENCE_REGISTERED: {
      auto* reference = Qrbutil_ns::InterfaceCast<IItemIDRefBase>(object);
      if (!reference) return;
      {
        Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::UpdateCache"));
        if (referenceCache_.count(reference)) return;
        // A new entry is stale until it is linked.
        referenceCache_[reference] = new TReferenceCacheItem(&providerCache_, reference);
        staleReferences_.insert(reference);
      }
      if (DebugLog()) log.PrintMessage(kCacheLevel, L"IDPCache register IID %p", reference);
      return;
    }
    case IDCACHE_REFERENCE_UNREGISTERED: {
      auto* reference = Qrbutil_ns::InterfaceCast<IItemIDRefBase>(object);
      if (!reference) return;
      {
        Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::UpdateCache"));
        auto it = referenceCache_.find(reference);
        if (it == referenceCache_.end()) return;
        it->second->Clear();
        delete it->second;
        referenceCache_.erase(it);
        // Must leave together with the cache entry: SetNoIDCheck calls every reference found in
        // staleReferences_, and one that stayed behind would be called after its end.
        staleReferences_.erase(reference);
      }
      if (DebugLog()) log.PrintMessage(kCacheLevel, L"IDPCache unregister IID %p", reference);
      return;
    }
    case IDCACHE_REFERENCE_CHANGING: {
      // While linking is suspended the old links stay as they are. The changed step then marks the
      // entry stale, and SetNoIDCheck clears and relinks it on resuming.
      if (IsNoIDCheck()) return;
      auto* reference = Qrbutil_ns::InterfaceCast<IItemIDRefBase>(object);
      if (!reference) return;
      Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::UpdateCache"));
      auto it = referenceCache_.find(reference);
      if (it != referenceCache_.end()) ClearReference(it);
      return;
    }
    case IDCACHE_REFERENCE_CHANGED: {
      auto* reference = Qrbutil_ns::InterfaceCast<IItemIDRefBase>(object);
      if (!reference || (!Qrbutil_ns::InterfaceCast<IItemID>(object) && !Qrbutil_ns::InterfaceCast<IItemIDBits>(object)))
        return;
      {
        Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::UpdateCache"));
        auto it = referenceCache_.find(reference);
        if (it == referenceCache_.end()) return;
        // Only marks the entry while linking is suspended, which saves the search through the
        // model for each single change. GetCachedProvider answers null for it until it is
        // relinked.
        if (IsNoIDCheck()) {
          MarkReferenceStale(it, true);
          return;
        }
      }
      // The providers are found through the model, outside the register's lock; the entry is
      // looked up again, as the reference may have left meanwhile.
      const TProviderSet providers = LinkedProviders(reference);
      Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::UpdateCache"));
      auto it = referenceCache_.find(reference);
      if (it == referenceCache_.end()) return;
      for (IItemIDProvider* provider : providers) it->second->AddLink(provider, true);
      return;
    }
    default: return;
  }
}

// Adds the references linked to the provider to out and returns the size of out, so entries
// already there count as well. A null or uncached provider adds nothing.
int TItemRegister::GetProviderReferences(IItemIDProvider* provider, TRegisteredValues& out) {
  Qrbutil_ns::TBAutoLock lock(lock_, false, QRB_LOCK_SITE("TItemRegister::GetProviderReferences"));
  auto it = provider ? providerCache_.find(provider) : providerCache_.end();
  if (it != providerCache_.end() && it->second->GetLinks())
    for (const IItemIDRefBase* reference : *it->second->GetLinks())
      out.insert(const_cast<IItemIDRefBase*>(reference)->AsRegisteredValue());
  return static_cast<int>(out.size());
}

// Records the parent of a reference in two tables that mirror each other: parentOfReference_ from
// reference to parent, boundParents_ from parent to its references. Both must change together, as
// ForgetParent walks the second to clean the first. A null parent only removes the binding.
void TItemRegister::BindReferenceParent(IItemIDRefBase* reference, IItemIDProvider* parent) {
  if (!reference) return;
  Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::BindReferenceParent"));
  auto before = parentOfReference_.find(reference);
  // A reference has one parent at a time. When R moves from A to B, it first leaves A's set, and
  // A's entry is dropped if R was the last in it.
  if (before != parentOfReference_.end()) {
    auto bound = boundParents_.find(before->second);
    if (bound != boundParents_.end()) {
      bound->second.erase(reference);
      if (bound->second.empty()) boundParents_.erase(bound);
    }
    parentOfReference_.erase(before);
  }
  if (!parent) return;
  boundParents_[parent].insert(reference);
  parentOfReference_[reference] = parent;
}

// Every reference that named the provider as its parent forgets it, and its link goes stale: the
// next look-up resolves it through the model again.
void TItemRegister::ForgetParent(const IItemIDProvider* provider) {
  Qrbutil_ns::TBAutoLock lock(lock_, true, QRB_LOCK_SITE("TItemRegister::ForgetParent"));
  auto bound = boundParents_.find(provider);
  if (bound == boundParents_.end()) return;
  for (IItemIDRefBase* reference : bound->second) {
    parentOfReference_.erase(reference);
    // Uses ForgetParentProvider, which only stores null and does not call the register, because
    // lock_ is held during this loop.
    if (auto* base = dynamic_cast<TItemIDRefBase*>(reference->AsClass()))
      base->ForgetParentProvider();
    auto cached = referenceCache_.find(reference);
    if (cached != referenceCache_.end()) ClearReference(cached);
  }
  // Erased after the loop, since the loop walks the set inside this entry.
  boundParents_.erase(bound);
}

// Drops the links of an entry and remembers the reference for the next relinking. The caller must
// hold the lock for writing, as for MarkReferenceStale.
void TItemRegister::ClearReference(TReferenceCache::iterator entry) {
  entry->second->Clear();
  staleReferences_.insert(entry->first);
}

// Changes the flag of the entry and its place in staleReferences_ together, so a marked reference
// is sure to be found when linking resumes.
void TItemRegister::MarkReferenceStale(TReferenceCache::iterator entry, bool stale) {
  entry->second->SetStale(stale);
  if (stale) staleReferences_.insert(entry->first);
  else staleReferences_.erase(entry->first);
}

// Answers from the cache alone, without a search. Null can mean an unknown reference, a stale
// entry or one without links, so it does not prove that no provider exists. For a bit set with
// several links, only the first is returned.
IItemIDProvider* TItemRegister::GetCachedProvider(IItemIDRefBase* reference) {
  Qrbutil_ns::TBAutoLock lock(lock_, false, QRB_LOCK_SITE("TItemRegister::GetCachedProvider"));
  auto it = reference ? referenceCache_.find(reference) : referenceCache_.end();
  if (it == referenceCache_.end() || it->second->IsStale()) return nullptr;
  return const_cast<IItemIDProvider*>(it->second->FirstLink());
}

}  // namespace Bo_ns
