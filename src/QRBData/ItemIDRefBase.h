#pragma once
// The common base of item-ID references: a value object that stores the item ID of a provider,
// streams it in the width of its schema's converter and keeps the item register informed.
#include <atomic>
#include <cstdint>
#include <string>

#include "QRBData/BlockObjectPool.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/Property.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/RegisteredValues.h"

namespace Bo_ns {

inline constexpr TQRBClassID ClassID_TItemID =
    MakeClassID(0xFEA1D340, 0x09B7, 0x44AC, {0x9E, 0x39, 0xFC, 0xA2, 0x85, 0x34, 0xAE, 0x28});

// Class-info flag of a temporary copy (an old value kept by property data): it never enters
// the register's cache.
constexpr std::uint8_t ITEMID_FLAG_TEMP_VALUE = 0x04;
// Definition option: a reference whose own options are 0 does not relink after a change.
constexpr std::uint32_t ITEMIDDEF_NO_RELINK = 0x01;

class TQRBItemIDDef : public TBaseQRBDataTypeDef, public IQRBItemIDDef {
 public:
  // propertyNames: a comma-separated list of property names that the kind carries along.
  TQRBItemIDDef(TObjectIDSchema* schema, TObjectIDFilter* filter, std::uint32_t options = 0,
                IObjectIDSort* sorter = nullptr, const wchar_t* propertyNames = nullptr);
  TBaseQRBDataTypeDef* AsTypeDef() override { return this; }
  TObjectIDSchema* GetSchema() override { return schema_; }
  TObjectIDFilter* GetFilter() override { return filter_; }
  IObjectIDSort* GetSorter() override { return sorter_; }
  std::uint32_t GetOptions() override { return options_; }
  const wchar_t* GetPropertyNames() const { return propertyNames_; }

 private:
  TObjectIDSchema* schema_;
  TObjectIDFilter* filter_;
  IObjectIDSort* sorter_;
  std::uint32_t options_;
  const wchar_t* propertyNames_;
};

class TItemIDRefBase : public IQRBClass,
                       public THexNumRegistered<std::uint32_t>,
                       public IItemIDRefBase,
                       public INamedDataSink,
                       public IQRBPropertyCache,
                       public IQRBPropertyNotify {
 public:
  // The number starts as the schema's none ID; the value enters the register's set of the schema.
  TItemIDRefBase(const TQRBClassID* classID, IBlockObject* owner, IItemRegister* reg,
                 std::uint32_t options, IQRBItemIDDef* definition, bool temporary);
  // The class broker's form: type parameter 0 is the register, 1 the definition, 2 the options
  // (MakeItemIDParams); a class info with the temporary-value flag makes a temporary copy.
  TItemIDRefBase(const TQRBClassID* classID, IBlockObject* owner, TQRBClassInfo* info);
  TItemIDRefBase(const TItemIDRefBase&) = delete;
  TItemIDRefBase& operator=(const TItemIDRefBase&) = delete;
  ~TItemIDRefBase() override;
  // From the block objects' pool, beside the objects whose properties hold them: a save reads
  // each reference with its owner, and a reference alone in the heap was a page of its own.
  static void* operator new(std::size_t size) { return AllocateBlockObject(size); }
  static void operator delete(void* memory, std::size_t size) noexcept {
    FreeBlockObject(memory, size);
  }

  // Live references of the process.
  static int GetLiveCount();

  // IQRBClass
  IQRBClass* Clone() override { return CloneWith(0); }
  IQRBClass* Clone(std::uint32_t options) override { return CloneWith(options); }
  bool IsValueType() override { return true; }
  // Flag 4 makes a temporary copy.
  IQRBClass* CloneWith(std::uint32_t flags);

  // IBlockValue: the stored form takes the width of the schema's converter.
  void Clear() override;
  void* GetStreamData(TBlockFilter* filter, bool wide, std::uint8_t* flag, void* scratch,
                      std::int32_t scratchSize) override;
  void SetStreamData(TBlockFilter* filter, bool wide, std::uint8_t flag, bool reading,
                     void* bytes) override;
  std::int32_t GetFixedSize(TBlockFilter* filter, bool wide) override;
  bool SetValue(std::uint32_t value) override { return SetIDNotify(value); }

  // IItemIDRefBase
  IBlockValue* AsBlockValue() override { return this; }
  IRegisteredValue* AsRegisteredValue() override { return this; }
  INamedDataSink* AsNamedDataSink() override { return this; }
  bool SetID(std::uint32_t id, bool notify) override {
    return notify ? SetIDNotify(id) : SetIDRaw(id);
  }
  std::uint32_t GetID() override { return *GetValueAddress(); }
  IQRBClass* AsClass() override { return this; }
  bool IsSet() override;
  IQRBItemIDDef* GetDefinition() override { return definition_; }
  std::uint32_t GetOptions() override { return options_; }
  bool SetOptions(std::uint32_t options) override;
  IItemRegister* GetRegister() override { return register_; }
  void UpdateCache(int kind) override;
  void Release() override { delete this; }
  // The schema's set of references follows the new type; the register links the reference anew.
  bool SetDefinition(IQRBItemIDDef* definition) override;
  IItemIDProvider* GetParentProvider() override {
    return parent_.load(std::memory_order_acquire);
  }
  void SetParentProvider(IItemIDProvider* parent) override;
  // The register's answer to the parent's end: no notification, no register call.
  void ForgetParentProvider() { parent_.store(nullptr, std::memory_order_release); }

  // INamedDataSink
  void SetName(const std::wstring&) override {}
  std::wstring GetName() override;

  // IQRBPropertyCache
  void AttachProperty(IQRBProperty* property) override { SetPropertyCache(property); }
  void SetPropertyCache(IQRBProperty* property);
  IQRBProperty* GetPropertyCache() const { return property_; }

  // IQRBPropertyNotify
  void NotifyChanging(TQRBPropertyData& data) override;
  void NotifyChanged(TQRBPropertyData& data) override;

  std::uint32_t GetBinarySize(TBlockFilter* filter);
  // Called after a property's value object was read.
  void AfterRead(TBlockFilter* filter);
  virtual bool SetIDNotify(std::uint32_t id);
  virtual bool SetIDRaw(std::uint32_t id);

  TObjectIDSchema* GetSchema();
  IQRBClass* GetOwnerClass();
  bool IsTemporary();

 protected:
  // The Assign of both references: from a reference of the same class (sameKind, else null), a
  // provider or a string value, whose non-empty text IDOfText turns into the ID.
  bool AssignFrom(IQRBClass* other, TItemIDRefBase* sameKind);
  // The ID a text stands for; number is the text read as a number, kNoNumber when it is none.
  virtual std::uint32_t IDOfText(const std::wstring& text, std::int32_t number);
  static constexpr std::int32_t kNoNumber = 0x7FFFFFFA;
  // A new object of the same class, owner, register, definition and options.
  virtual TItemIDRefBase* CreateSame(bool temporary) = 0;
  // The number without notification or register update.
  void StoreNumber(std::uint32_t id) { *GetValueAddress() = id; }
  // The UID of the owner object (the IDataID answer of both kinds of reference).
  bool OwnerUID(IUID* uid);

 private:
  void Constructed();

  IQRBProperty* property_ = nullptr;
  std::atomic<IItemIDProvider*> parent_{nullptr};
  IQRBItemIDDef* definition_;
  IItemRegister* register_;
  std::uint32_t options_;
};

// The type parameters of an item-ID reference made by the class broker: the register, the
// definition (as its data type definition), the options and the initial value.
TQRBVarParam MakeItemIDParams(IItemRegister* reg, IQRBItemIDDef* definition,
                              std::uint32_t options = 0,
                              const TQRBPropertyData& initial = TQRBPropertyData());

// The type-definition function of both reference classes: completes a class info from the
// definition and the register of the owner's tree, keeping parameters already given.
bool InitItemIDRefTypeDef(TBaseQRBDataTypeDef* definition, IBlockObject* owner,
                          IQRBPropertyManager* manager, TQRBClassInfo* info);

}  // namespace Bo_ns
