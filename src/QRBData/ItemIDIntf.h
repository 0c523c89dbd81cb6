#pragma once
// The interfaces through which item-ID references, item-ID providers and the item register meet,
// the filters that decide which providers a reference may take, and the orders of provider lists.
#include <bitset>
#include <cstdint>
#include <set>
#include <string>

#include "QRBData/BaseObject.h"
#include "QRBData/RegisteredValues.h"

namespace Bo_ns {

class IBlockObject;
class IBlockValue;
class IQRBClass;
class IQRBProperty;
class IQRBPropertyManager;
class TBaseQRBDataTypeDef;
class TListObject;
class TObjectIDSchema;
class TObjectsList;
class TQRBPropertyData;
class IItemIDProvider;
class IItemIDRefBase;
class IItemRegister;
class IQRBEditObject;
class IUID;
class IUIDAuto;
class IValidateData;
// Why a filter refused a candidate; the caller sets status to 1 before asking.
struct TObjectIDResult {
  std::int32_t value = 0;
  std::int32_t status = 1;
};

class TObjectIDFilter {
 public:
  virtual ~TObjectIDFilter() = default;
  virtual bool Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema* schema,
                       TObjectIDResult* result) = 0;
  virtual std::wstring GetDescription() = 0;
  // The ID a cleared reference takes: the none ID of its schema.
  virtual std::uint32_t GetDefault(IItemIDRefBase* reference);
  std::uint32_t GetDefaultValue(IItemIDRefBase* reference) { return GetDefault(reference); }

  // The entry that stands for "no item": no owner and the schema's none ID.
  static bool IsNoneEntry(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema* schema);
};

class TNoFilter : public TObjectIDFilter {
 public:
  bool Include(IQRBClass*, IItemIDProvider*, TObjectIDSchema*, TObjectIDResult*) override {
    return true;
  }
  std::wstring GetDescription() override { return L"Accepts all values"; }
};

class TFilterNoDefault : public TObjectIDFilter {
 public:
  bool Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema* schema,
               TObjectIDResult* result) override;
  std::wstring GetDescription() override {
    return L"Accepts all values except the IDScheme Default";
  }
};

// The one process-wide TNoFilter.
TNoFilter* GetNoFilter();

class IObjectIDSort {
 public:
  virtual int Compare(IItemIDProvider* a, IItemIDProvider* b, IQRBClass* context) = 0;

 protected:
  ~IObjectIDSort() = default;
};

// By sort key, signed.
class TObjectIDSortBase : public IObjectIDSort {
 public:
  virtual ~TObjectIDSortBase() = default;
  int Compare(IItemIDProvider* a, IItemIDProvider* b, IQRBClass* context) override;
};

// By the UID of each provider's owner; a provider without owner sorts first.
class TUIDSorter : public IObjectIDSort {
 public:
  virtual ~TUIDSorter() = default;
  int Compare(IItemIDProvider* a, IItemIDProvider* b, IQRBClass* context) override;
};

// The process-wide default order of the register.
TObjectIDSortBase* GetDefaultObjectIDSort();

// The order of provider lists: by the sorter when both items hold providers, else by value
// (unsigned).
class TObjectIDSortLess {
 public:
  TObjectIDSortLess(IObjectIDSort* sorter, IQRBClass* context)
      : sorter_(sorter), context_(context) {}
  bool operator()(const TListObject& a, const TListObject& b) const;

 private:
  IObjectIDSort* sorter_;
  IQRBClass* context_;
};

// The definition of an item-ID kind.
class IQRBItemIDDef {
 public:
  virtual TObjectIDSchema* GetSchema() = 0;
  virtual TObjectIDFilter* GetFilter() = 0;
  virtual IObjectIDSort* GetSorter() = 0;
  virtual std::uint32_t GetOptions() = 0;
  virtual TBaseQRBDataTypeDef* AsTypeDef() = 0;

 protected:
  ~IQRBItemIDDef() = default;
};

class INamedDataSink {
 public:
  virtual void SetName(const std::wstring& name) = 0;
  virtual std::wstring GetName() = 0;
  virtual std::wstring GetDataText() = 0;
  virtual int GetDataKind() = 0;

 protected:
  ~INamedDataSink() = default;
};

class IQRBPropertyNotify {
 public:
  virtual void NotifyChanging(TQRBPropertyData& data) = 0;
  virtual void NotifyChanged(TQRBPropertyData& data) = 0;

 protected:
  ~IQRBPropertyNotify() = default;
};

// Kinds of IItemRegister::UpdateCache.
constexpr int IDCACHE_PROVIDER_REGISTERED = 0;
constexpr int IDCACHE_PROVIDER_UNREGISTERED = 1;
constexpr int IDCACHE_REFERENCE_REGISTERED = 2;
constexpr int IDCACHE_REFERENCE_UNREGISTERED = 3;
constexpr int IDCACHE_REFERENCE_CHANGING = 4;
constexpr int IDCACHE_REFERENCE_CHANGED = 5;

class IItemIDRefBase {
 public:
  virtual IBlockValue* AsBlockValue() = 0;
  virtual IRegisteredValue* AsRegisteredValue() = 0;
  virtual INamedDataSink* AsNamedDataSink() = 0;
  // notify: with property notification; else a raw store.
  virtual bool SetID(std::uint32_t id, bool notify) = 0;
  virtual std::uint32_t GetID() = 0;
  virtual IQRBClass* AsClass() = 0;
  // The number is not the schema's none ID.
  virtual bool IsSet() = 0;
  virtual IQRBItemIDDef* GetDefinition() = 0;
  virtual std::uint32_t GetOptions() = 0;
  virtual bool SetOptions(std::uint32_t options) = 0;
  // A bit field takes a bit number; a single reference ignores the argument.
  virtual IItemIDProvider* GetProvider(const std::uint32_t* number) = 0;
  virtual IItemRegister* GetRegister() = 0;
  virtual void UpdateCache(int kind) = 0;
  // The default of the definition's filter, with notification.
  virtual void Clear() = 0;
  virtual void Release() = 0;
  // Takes another ID type (definition); the number stays.
  virtual bool SetDefinition(IQRBItemIDDef* definition) = 0;
  // The provider under which the items this reference names are numbered, when one was given;
  // null leaves it to the model's resolver. A parent that is destroyed is forgotten.
  virtual IItemIDProvider* GetParentProvider() = 0;
  virtual void SetParentProvider(IItemIDProvider* parent) = 0;

 protected:
  ~IItemIDRefBase() = default;
};

class IItemID {
 public:
  virtual IItemIDRefBase* AsRefBase() = 0;
  virtual IValidateData* AsValidateData() = 0;
  virtual bool Assign(IQRBClass* other) = 0;
  virtual void Reset() = 0;

 protected:
  ~IItemID() = default;
};

class IItemIDBits {
 public:
  virtual bool CollectReferencesTo(IItemIDProvider* provider, TRegisteredValues& out) = 0;
  virtual IItemIDRefBase* AsRefBase() = 0;
  virtual void SetBit(const std::uint32_t* bit) = 0;
  virtual void MoveBit(const std::uint32_t* oldBit, const std::uint32_t* newBit) = 0;
  virtual void ClearBit(const std::uint32_t* bit) = 0;
  virtual bool TestBit(const std::uint32_t* bit) = 0;

 protected:
  ~IItemIDBits() = default;
};

// State bits of a provider.
constexpr std::size_t IDP_STATE_CHANGING = 0;
constexpr std::size_t IDP_STATE_ASSIGNED = 1;
constexpr std::size_t IDP_STATE_RESETTING = 2;
constexpr std::size_t IDP_STATE_CHANGING_TO = 3;
constexpr std::size_t IDP_STATE_MOVING_REFS = 4;
using TItemIDProviderState = std::bitset<257>;

// Chooses which references GetReferences collects.
class IItemIDRefFilter {
 public:
  virtual bool Accept(IItemIDRefBase* reference) = 0;

 protected:
  ~IItemIDRefFilter() = default;
};

class IItemIDProvider {
 public:
  virtual ~IItemIDProvider() = default;
  virtual IBlockValue* AsBlockValue() = 0;
  virtual THexNum<std::uint32_t>* GetIDNumber() = 0;
  virtual IQRBClass* AsClass() = 0;
  // Two providers are the same when these are equal.
  virtual const void* AsObject() = 0;
  virtual bool IsIDChanging() = 0;
  virtual std::uint32_t GetOldID() = 0;
  virtual std::uint32_t GetID() = 0;
  virtual void SetIDValue(std::uint32_t id, bool notify) = 0;
  virtual int GetSortKey() = 0;
  virtual void SetSortKey(int key) = 0;
  virtual IItemIDProvider* GetParentProvider() = 0;
  virtual void GetReferences(TRegisteredValues& out, IItemIDRefFilter* filter) = 0;
  virtual void UpdateReferences(const std::uint32_t* newID) = 0;
  virtual void AssignNewID() = 0;
  virtual void ResetID() = 0;
  virtual void ChangeID(std::uint32_t id) = 0;
  virtual TObjectIDSchema* GetSchema() = 0;
  virtual bool IsReferencedBy(IItemIDRefBase* reference) = 0;
  virtual bool IDPathMatch(IItemIDRefBase* reference) = 0;
  virtual bool IDPathMatch(IItemIDProvider* other) = 0;
  virtual IBlockObject* GetOwner() = 0;
  virtual std::wstring GetIDText(IQRBClass* context) = 0;
  virtual IQRBPropertyManager* GetPropertyManager() = 0;
  virtual const TItemIDProviderState& GetState() = 0;
  virtual void MarkIDAssigned() = 0;
  virtual void ForceID(std::uint32_t id) = 0;
  virtual void ValidateReferences() = 0;
  virtual bool MoveReferences(std::uint32_t newID) = 0;
  virtual void InvalidateID() = 0;
};

// Change codes of the register's callback.
constexpr int IDREG_PROVIDER_REGISTERED = 1;
constexpr int IDREG_ID_CHANGED = 2;
constexpr int IDREG_PROVIDER_UNREGISTERING = 3;
constexpr int IDREG_PROVIDER_UNREGISTERED = 4;
constexpr int IDREG_CALLBACK_INSTALLED = 5;
constexpr int IDREG_CALLBACK_REPLACED = 6;

// Called as (data, register, provider, change code).
using TItemRegisterChange = void (*)(void* data, IItemRegister* reg, IItemIDProvider* provider,
                                     int code);

class IItemRegister {
 public:
  virtual void FilterObjectProviderIDs(IQRBClass* context, IQRBItemIDDef* definition,
                                       TObjectsList& list) = 0;
  virtual void UnregisterProvider(const std::uint32_t* key, IItemIDProvider* provider) = 0;
  virtual void RegisterProvider(const std::uint32_t* key, IItemIDProvider* provider) = 0;
  virtual IItemIDProvider* FindProvider(TObjectIDSchema* schema, IItemIDRefBase* reference,
                                        const std::uint32_t* id) = 0;
  virtual IItemIDProvider* FindProviderByTypeName(const std::wstring& typeName,
                                                  const std::uint32_t* id) = 0;
  virtual TRegisteredValues* GetSchemaReferences(TObjectIDSchema* schema) = 0;
  virtual int ListIDDefinitions(TObjectsList& list, bool oncePerSchema) = 0;
  virtual int ListProviders(TObjectIDSchema* schema, TObjectsList& list) = 0;
  virtual void SetOnChange(TItemRegisterChange code, void* data) = 0;
  virtual void NotifyIDChanged(IItemIDProvider* provider) = 0;
  virtual void SetNoIDCheck(bool on) = 0;
  virtual bool IsNoIDCheck() = 0;
  virtual void UpdateCache(IQRBClass* object, int kind) = 0;
  virtual int GetProviderReferences(IItemIDProvider* provider, TRegisteredValues& out) = 0;
  virtual IItemIDProvider* GetCachedProvider(IItemIDRefBase* reference) = 0;
  // Records the parent a reference was given (null: none), so that the parent's end clears it.
  virtual void BindReferenceParent(IItemIDRefBase* reference, IItemIDProvider* parent) = 0;

 protected:
  ~IItemRegister() = default;
};

}  // namespace Bo_ns
