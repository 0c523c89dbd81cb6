#pragma once
// Binds the item-ID providers and references of one project: providers by schema, the references
// of each schema, and a two-way cache between providers and the references that point to them.
// While the no-ID-check level is above 0 (construction and loading) the cache is only marked stale
// and is rebuilt in one pass when the level returns to 0.
// Any thread may use the register: its own lock guards its maps and is taken last, so nothing
// that can lock a model object (the change callback, an ID's text, a filter) runs under it.
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "QRBData/ItemIDIntf.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

template <class K, class V>
class TIDCacheItem;

using TProviderCacheItem = TIDCacheItem<const IItemIDProvider*, const IItemIDRefBase*>;
using TReferenceCacheItem = TIDCacheItem<const IItemIDRefBase*, const IItemIDProvider*>;
using TProviderCache = std::map<const IItemIDProvider*, TProviderCacheItem*>;
using TReferenceCache = std::map<const IItemIDRefBase*, TReferenceCacheItem*>;
// In registration order, so that which of several equal providers is found does not depend on
// where they happen to lie in memory.
using TProviderSet = std::vector<IItemIDProvider*>;

// One cache entry: the partners linked to a key, and the opposite map to keep both sides in step.
template <class K, class V>
class TIDCacheItem {
 public:
  using TOpposite = std::map<V, TIDCacheItem<V, K>*>;
  static constexpr std::uint32_t FLAG_STALE = 0x01;

  TIDCacheItem(TOpposite* opposite, K key) : opposite_(opposite), key_(key) {}
  ~TIDCacheItem() { delete links_; }
  TIDCacheItem(const TIDCacheItem&) = delete;
  TIDCacheItem& operator=(const TIDCacheItem&) = delete;

  void AddLink(V partner, bool both) {
    if (!links_) links_ = new std::set<V>;
    links_->insert(partner);
    if (!both) return;
    auto it = opposite_->find(partner);
    if (it != opposite_->end()) it->second->AddLink(key_, false);
  }
  void RemoveLink(V partner) {
    if (!links_) return;
    links_->erase(partner);
    if (links_->empty()) {
      delete links_;
      links_ = nullptr;
    }
  }
  void Clear() {
    if (links_) {
      for (V partner : *links_) {
        auto it = opposite_->find(partner);
        if (it != opposite_->end()) it->second->RemoveLink(key_);
      }
      delete links_;
      links_ = nullptr;
    }
    flags_ |= FLAG_STALE;
  }
  V FirstLink() const { return links_ && !links_->empty() ? *links_->begin() : nullptr; }
  const std::set<V>* GetLinks() const { return links_; }
  bool IsStale() const { return (flags_ & FLAG_STALE) != 0; }
  void SetStale(bool on) { flags_ = on ? (flags_ | FLAG_STALE) : (flags_ & ~FLAG_STALE); }

 private:
  TOpposite* opposite_;
  std::set<V>* links_ = nullptr;
  K key_;
  std::uint32_t flags_ = FLAG_STALE;
};

class TItemRegister : public IItemRegister {
 public:
  TItemRegister();
  TItemRegister(const TItemRegister&) = delete;
  TItemRegister& operator=(const TItemRegister&) = delete;
  virtual ~TItemRegister();

  void FilterObjectProviderIDs(IQRBClass* context, IQRBItemIDDef* definition,
                               TObjectsList& list) override;
  void UnregisterProvider(const std::uint32_t* key, IItemIDProvider* provider) override;
  void RegisterProvider(const std::uint32_t* key, IItemIDProvider* provider) override;
  IItemIDProvider* FindProvider(TObjectIDSchema* schema, IItemIDRefBase* reference,
                                const std::uint32_t* id) override;
  IItemIDProvider* FindProviderByTypeName(const std::wstring& typeName,
                                          const std::uint32_t* id) override;
  TRegisteredValues* GetSchemaReferences(TObjectIDSchema* schema) override;
  // Answers the number of items appended.
  int ListIDDefinitions(TObjectsList& list, bool oncePerSchema) override;
  int ListProviders(TObjectIDSchema* schema, TObjectsList& list) override;
  void SetOnChange(TItemRegisterChange code, void* data) override;
  void NotifyIDChanged(IItemIDProvider* provider) override;
  void SetNoIDCheck(bool on) override;
  bool IsNoIDCheck() override { return noIDCheck_ > 0; }
  void UpdateCache(IQRBClass* object, int kind) override;
  int GetProviderReferences(IItemIDProvider* provider, TRegisteredValues& out) override;
  IItemIDProvider* GetCachedProvider(IItemIDRefBase* reference) override;
  void BindReferenceParent(IItemIDRefBase* reference, IItemIDProvider* parent) override;

  // For a maker of a provider whose state must be complete before a look-up meets it.
  Qrbutil_ns::IQRBSyncObject& GetLock() { return lock_; }

  std::size_t GetProviderCacheSize();
  std::size_t GetReferenceCacheSize();

 private:
  void Notify(IItemIDProvider* provider, int code);
  void ForgetParent(const IItemIDProvider* provider);
  // Under the lock: an entry goes stale (is emptied) or is linked again, the set follows.
  void ClearReference(TReferenceCache::iterator entry);
  void MarkReferenceStale(TReferenceCache::iterator entry, bool stale);
  // The providers a changed reference now points at.
  TProviderSet LinkedProviders(IItemIDRefBase* reference);
  // The providers of a schema as they stand, for a walk that calls out to them.
  TProviderSet ProvidersOf(std::uint32_t key, bool* known = nullptr);

  Qrbutil_ns::TQRBOrderedSyncObject<Qrbutil_ns::TLockLevel::Register> lock_;

  TItemRegisterChange onChange_ = nullptr;
  void* onChangeData_ = nullptr;
  TProviderCache providerCache_;
  TReferenceCache referenceCache_;
  // The references whose cache entry is stale, the ones the end of a no-ID-check period links
  // again: a walk of every reference would grow with the project.
  std::set<const IItemIDRefBase*> staleReferences_;
  std::map<std::uint32_t, TProviderSet> providersBySchema_;
  std::map<std::uint32_t, TRegisteredValues> referencesBySchema_;
  // The references given a parent of their own, by parent: a parent that goes is forgotten.
  std::map<const IItemIDProvider*, std::set<IItemIDRefBase*>> boundParents_;
  std::map<const IItemIDRefBase*, const IItemIDProvider*> parentOfReference_;
  std::atomic<std::int32_t> noIDCheck_{1};
};

}  // namespace Bo_ns
