#include "QRBData/ItemRegister.h"

#include <algorithm>

#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBUtil/InfoFormatter.h"

namespace Bo_ns {

namespace {

constexpr std::uint32_t kRegisterLevel = 0x20000005;
constexpr std::uint32_t kCacheLevel = 0x2006;
constexpr std::uint32_t kRebuildLevel = 0x2005;

bool DebugLog() { return Qrbinfo_ns::InfoFormatter().GetMessageLevel() > 5; }

const wchar_t* SchemaName(IItemIDProvider* provider) {
  TObjectIDSchema* schema = provider ? provider->GetSchema() : nullptr;
  return schema && schema->name ? schema->name : L"";
}

std::uint32_t KeyOf(TObjectIDSchema* schema) { return static_cast<std::uint32_t>(schema->key); }

}  // namespace

TItemRegister::TItemRegister() = default;

TItemRegister::~TItemRegister() {
  referencesBySchema_.clear();
  providersBySchema_.clear();
  for (auto& entry : referenceCache_) delete entry.second;
  referenceCache_.clear();
  for (auto& entry : providerCache_) delete entry.second;
  providerCache_.clear();
}

void TItemRegister::Notify(IItemIDProvider* provider, int code) {
  if (onChange_) onChange_(onChangeData_, this, provider, code);
}

void TItemRegister::RegisterProvider(const std::uint32_t* key, IItemIDProvider* provider) {
  if (!key || !provider) return;
  TProviderSet& set = providersBySchema_[*key];
  if (std::find(set.begin(), set.end(), provider) == set.end()) set.push_back(provider);
  Notify(provider, IDREG_PROVIDER_REGISTERED);
  Qrbinfo_ns::InfoFormatter().PrintMessage(kRegisterLevel, L"ItemProviderID REG (%p) of Schema %s",
                                           provider, SchemaName(provider));
}

void TItemRegister::UnregisterProvider(const std::uint32_t* key, IItemIDProvider* provider) {
  if (!key) return;
  auto it = providersBySchema_.find(*key);
  if (it == providersBySchema_.end()) return;
  auto position = std::find(it->second.begin(), it->second.end(), provider);
  if (position == it->second.end()) return;
  Notify(provider, IDREG_PROVIDER_UNREGISTERING);
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (log.GetMessageLevel() > 4)
    log.PrintMessage(kRegisterLevel, L"ItemProviderID UNREG (%p) of Schema %s", provider,
                     SchemaName(provider));
  struct AfterErase {
    TItemRegister* self;
    IItemIDProvider* provider;
    ~AfterErase() { self->Notify(provider, IDREG_PROVIDER_UNREGISTERED); }
  } after{this, provider};
  it->second.erase(position);
}

IItemIDProvider* TItemRegister::FindProvider(TObjectIDSchema* schema, IItemIDRefBase* reference,
                                             const std::uint32_t* id) {
  if (!schema || !id) return nullptr;
  auto it = providersBySchema_.find(KeyOf(schema));
  if (it == providersBySchema_.end()) return nullptr;
  IItemIDProvider* found = nullptr;
  for (IItemIDProvider* provider : it->second) {
    const TItemIDProviderState& state = provider->GetState();
    if (!state.test(IDP_STATE_ASSIGNED) && !state.test(IDP_STATE_MOVING_REFS)) continue;
    bool match =
        (provider->IsIDChanging() && provider->GetOldID() == *id) || provider->GetID() == *id;
    if (!match || (reference && !provider->IDPathMatch(reference))) continue;
    if (!found) found = provider;
    else if (found->GetState().test(IDP_STATE_MOVING_REFS)) found = provider;
  }
  return found;
}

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
  return &referencesBySchema_[KeyOf(schema)];
}

void TItemRegister::FilterObjectProviderIDs(IQRBClass* context, IQRBItemIDDef* definition,
                                            TObjectsList& list) {
  if (!definition || !definition->GetSchema()) return;
  TObjectIDSchema* schema = definition->GetSchema();
  auto it = providersBySchema_.find(KeyOf(schema));
  if (it == providersBySchema_.end()) return;
  TObjectIDFilter* filter = definition->GetFilter();
  for (IItemIDProvider* provider : it->second) {
    if (!provider->GetState().test(IDP_STATE_ASSIGNED)) continue;
    if (filter && !filter->Include(context, provider, schema, nullptr)) continue;
    list.Add(TListObject(provider->AsClass(), static_cast<std::int32_t>(provider->GetID()),
                         provider->GetIDText(context).c_str(), 0));
  }
  IObjectIDSort* sorter = definition->GetSorter();
  list.Sort(TObjectIDSortLess(sorter ? sorter : GetDefaultObjectIDSort(), context));
}

int TItemRegister::ListProviders(TObjectIDSchema* schema, TObjectsList& list) {
  if (!schema) return 0;
  auto it = providersBySchema_.find(KeyOf(schema));
  if (it == providersBySchema_.end()) return 0;
  for (IItemIDProvider* provider : it->second) {
    if (!provider->GetState().test(IDP_STATE_ASSIGNED)) continue;
    list.Add(TListObject(provider->AsClass(), static_cast<std::int32_t>(provider->GetID()),
                         provider->GetIDText(nullptr).c_str(), 0));
  }
  return static_cast<int>(it->second.size());
}

int TItemRegister::ListIDDefinitions(TObjectsList& list, bool oncePerSchema) {
  TQRBClassBroker* broker = FindQRBClassBroker();
  if (!broker) return 0;
  std::set<std::uint32_t> listed;
  int added = 0;
  for (auto& entry : broker->GetImpl()->dataDefs) {
    auto* definition = dynamic_cast<IQRBItemIDDef*>(entry.second);
    if (!definition || !definition->GetSchema()) continue;
    const std::uint32_t key = KeyOf(definition->GetSchema());
    auto it = providersBySchema_.find(key);
    if (it == providersBySchema_.end()) continue;
    if (oncePerSchema && listed.count(key)) continue;
    listed.insert(key);
    list.Add(TListObject(definition, 0, entry.first.c_str(),
                         static_cast<std::int32_t>(it->second.size())));
    ++added;
  }
  return added;
}

void TItemRegister::SetOnChange(TItemRegisterChange code, void* data) {
  if (code == onChange_ && data == onChangeData_) return;
  Notify(nullptr, IDREG_CALLBACK_REPLACED);
  onChange_ = code;
  onChangeData_ = data;
  Notify(nullptr, IDREG_CALLBACK_INSTALLED);
}

void TItemRegister::NotifyIDChanged(IItemIDProvider* provider) {
  Notify(provider, IDREG_ID_CHANGED);
}

void TItemRegister::SetNoIDCheck(bool on) {
  noIDCheck_ += on ? 1 : -1;
  if (noIDCheck_ != 0) return;
  std::vector<std::pair<const IItemIDRefBase*, TReferenceCacheItem*>> stale;
  for (auto& entry : referenceCache_)
    if (entry.second->IsStale()) stale.emplace_back(entry.first, entry.second);
  for (auto& entry : stale) {
    auto* reference = const_cast<IItemIDRefBase*>(entry.first);
    entry.second->SetStale(false);
    UpdateCache(reference->AsClass(), IDCACHE_REFERENCE_CHANGING);
    entry.second->SetStale(false);
    UpdateCache(reference->AsClass(), IDCACHE_REFERENCE_CHANGED);
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(kRebuildLevel, L"IDPCache Update IDPs(%d) IIDs(%d)",
                                           static_cast<int>(providerCache_.size()),
                                           static_cast<int>(referenceCache_.size()));
}

void TItemRegister::LinkReference(IItemIDRefBase* reference, TReferenceCacheItem* entry) {
  auto link = [&](IItemIDProvider* provider, const wchar_t* format) {
    if (!provider) return;
    if (DebugLog())
      Qrbinfo_ns::InfoFormatter().PrintMessage(kCacheLevel, format, reference, provider,
                                               provider->GetIDText(nullptr).c_str());
    entry->AddLink(provider, true);
  };
  IQRBClass* object = reference->AsClass();
  if (dynamic_cast<IItemID*>(object)) {
    link(reference->GetProvider(nullptr), L"IDPCache IID(%p) add ref IDD(%p, %s)");
  } else if (auto* bits = dynamic_cast<IItemIDBits*>(object)) {
    TObjectIDSchema* schema =
        reference->GetDefinition() ? reference->GetDefinition()->GetSchema() : nullptr;
    std::uint32_t size =
        schema && schema->converter
            ? schema->converter->GetStorageSize(
                  nullptr, dynamic_cast<IQRBClass*>(reference->AsRegisteredValue()->GetOwner()))
            : 4;
    for (std::uint32_t bit = 0; bit < 8 * size; ++bit)
      if (bits->TestBit(&bit))
        link(reference->GetProvider(&bit), L"IDPCache IID(%p) add ref IDP(%p, %s)");
  }
}

void TItemRegister::UpdateCache(IQRBClass* object, int kind) {
  auto& log = Qrbinfo_ns::InfoFormatter();
  switch (kind) {
    case IDCACHE_PROVIDER_REGISTERED: {
      auto* provider = dynamic_cast<IItemIDProvider*>(object);
      if (!provider || providerCache_.count(provider)) return;
      providerCache_[provider] = new TProviderCacheItem(&referenceCache_, provider);
      if (DebugLog())
        log.PrintMessage(kCacheLevel, L"IDPCache register IDP(%p, %s)", provider,
                         provider->GetIDText(nullptr).c_str());
      return;
    }
    case IDCACHE_PROVIDER_UNREGISTERED: {
      auto* provider = dynamic_cast<IItemIDProvider*>(object);
      auto it = provider ? providerCache_.find(provider) : providerCache_.end();
      if (it == providerCache_.end()) return;
      it->second->Clear();
      if (DebugLog())
        log.PrintMessage(kCacheLevel, L"IDPCache unregister IDP(%p, %s)", provider,
                         provider->GetIDText(nullptr).c_str());
      delete it->second;
      providerCache_.erase(it);
      return;
    }
    case IDCACHE_REFERENCE_REGISTERED: {
      auto* reference = dynamic_cast<IItemIDRefBase*>(object);
      if (!reference || referenceCache_.count(reference)) return;
      referenceCache_[reference] = new TReferenceCacheItem(&providerCache_, reference);
      if (DebugLog()) log.PrintMessage(kCacheLevel, L"IDPCache register IID %p", reference);
      return;
    }
    case IDCACHE_REFERENCE_UNREGISTERED: {
      auto* reference = dynamic_cast<IItemIDRefBase*>(object);
      auto it = reference ? referenceCache_.find(reference) : referenceCache_.end();
      if (it == referenceCache_.end()) return;
      it->second->Clear();
      if (DebugLog()) log.PrintMessage(kCacheLevel, L"IDPCache unregister IID %p", reference);
      delete it->second;
      referenceCache_.erase(it);
      return;
    }
    case IDCACHE_REFERENCE_CHANGING: {
      if (IsNoIDCheck()) return;
      auto* reference = dynamic_cast<IItemIDRefBase*>(object);
      auto it = reference ? referenceCache_.find(reference) : referenceCache_.end();
      if (it != referenceCache_.end()) it->second->Clear();
      return;
    }
    case IDCACHE_REFERENCE_CHANGED: {
      auto* reference = dynamic_cast<IItemIDRefBase*>(object);
      if (!reference || (!dynamic_cast<IItemID*>(object) && !dynamic_cast<IItemIDBits*>(object)))
        return;
      auto it = referenceCache_.find(reference);
      if (it == referenceCache_.end()) return;
      if (IsNoIDCheck()) {
        it->second->SetStale(true);
        return;
      }
      LinkReference(reference, it->second);
      return;
    }
    default: return;
  }
}

int TItemRegister::GetProviderReferences(IItemIDProvider* provider, TRegisteredValues& out) {
  auto it = provider ? providerCache_.find(provider) : providerCache_.end();
  if (it != providerCache_.end() && it->second->GetLinks())
    for (const IItemIDRefBase* reference : *it->second->GetLinks())
      out.insert(const_cast<IItemIDRefBase*>(reference)->AsRegisteredValue());
  return static_cast<int>(out.size());
}

IItemIDProvider* TItemRegister::GetCachedProvider(IItemIDRefBase* reference) {
  auto it = reference ? referenceCache_.find(reference) : referenceCache_.end();
  if (it == referenceCache_.end() || it->second->IsStale()) return nullptr;
  return const_cast<IItemIDProvider*>(it->second->FirstLink());
}

}  // namespace Bo_ns
