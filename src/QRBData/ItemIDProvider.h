#pragma once
// The owner of one item number under an ID schema: it chooses free numbers, changes its number
// on request and makes every reference follow, and tells the item register about each change.
#include <cstdint>
#include <string>
#include <vector>

#include "QRBData/BString.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {

class IIDSpace;

// The generator of a type-5 schema (the schema's generator pointer points to one).
class IItemIDGenerator {
 public:
  virtual std::uint32_t GenerateID(IBlockObject* owner, std::uint32_t* scratch) = 0;

 protected:
  ~IItemIDGenerator() = default;
};

// Where a provider's ID lives.
constexpr std::uint32_t IDP_MODE_OWNER = 0;
constexpr std::uint32_t IDP_MODE_OWN_NUMBER = 1;
constexpr std::uint32_t IDP_MODE_COMPOSITE = 2;

constexpr std::int32_t IDP_NO_SORT_KEY = 0x7FFFFFFA;

// Schema types.
constexpr std::int32_t IDSCHEMA_RANDOM = 1;
constexpr std::int32_t IDSCHEMA_SEQUENTIAL = 2;
constexpr std::int32_t IDSCHEMA_LOWEST_FREE = 3;
constexpr std::int32_t IDSCHEMA_ABOVE_HIGHEST = 4;
constexpr std::int32_t IDSCHEMA_GENERATED = 5;

class TItemIDProviderDef;
using TItemIDProviderInit = bool (*)(TItemIDProviderDef* definition, IBlockObject* owner,
                                     IQRBPropertyManager* propertyManager, TQRBClassInfo* info);

class TItemIDProviderDef : public TBaseQRBDataTypeDef {
 public:
  TItemIDProviderDef(std::uint32_t value1, std::uint32_t value2, TItemIDProviderInit init);
  std::uint32_t GetValue1() const { return value1_; }
  std::uint32_t GetValue2() const { return value2_; }
  TItemIDProviderInit GetInit() const { return init_; }

 private:
  std::uint32_t value1_;
  std::uint32_t value2_;
  TItemIDProviderInit init_;
};

class TItemIDProvider : public IQRBClass, public IItemIDProvider, public THexNum<std::uint32_t> {
 public:
  // Mode 0: the owner's ID; unassigned until MarkIDAssigned.
  TItemIDProvider(IBlockObject* owner, IItemIDProvider* parent, IItemRegister* reg,
                  TObjectIDSchema* schema, IIDSpace* idSpace);
  // Mode 1: an own number, assigned at once.
  TItemIDProvider(std::uint32_t id, IItemRegister* reg, TObjectIDSchema* schema);
  // Mode 2: the own number composed of two sub-providers' IDs (high, low), assigned at once.
  TItemIDProvider(IItemIDProvider* high, IItemIDProvider* low, IItemRegister* reg,
                  TObjectIDSchema* schema);
  // From the type parameters of a class info, as the class broker makes one: 0 the register, 1 the
  // ID space, 2 the schema, 3 the parent provider, 4 the mode, 5 the number of sub-providers, then
  // the sub-providers; assigned at once.
  TItemIDProvider(IBlockObject* owner, TQRBClassInfo* info);
  TItemIDProvider(const TItemIDProvider&) = delete;
  TItemIDProvider& operator=(const TItemIDProvider&) = delete;
  ~TItemIDProvider() override;

  static int GetLiveCount();

  // The number part: its text is the debug text, its value getter GetID, its notifying set the
  // full ID change; the raw store and the binary form are the number's own.
  std::wstring GetAsText(bool flag) override {
    (void)flag;
    return GetDebugText();
  }
  std::uint32_t GetValue() override { return GetID(); }
  bool Set(std::uint32_t value) override { return ChangeOwnerID(value); }

  // IItemIDProvider
  IBlockValue* AsBlockValue() override { return this; }
  THexNum<std::uint32_t>* GetIDNumber() override { return this; }
  IQRBClass* AsClass() override { return this; }
  const void* AsObject() override { return this; }
  bool IsIDChanging() override { return state_.test(IDP_STATE_CHANGING); }
  std::uint32_t GetOldID() override { return oldID_; }
  std::uint32_t GetID() override;
  void SetIDValue(std::uint32_t id, bool notify) override;
  int GetSortKey() override;
  void SetSortKey(int key) override { sortKey_ = key; }
  IItemIDProvider* GetParentProvider() override { return parent_; }
  void GetReferences(TRegisteredValues& out, IItemIDRefFilter* filter) override;
  void UpdateReferences(const std::uint32_t* newID) override;
  void AssignNewID() override;
  void ResetID() override;
  void ChangeID(std::uint32_t id) override;
  TObjectIDSchema* GetSchema() override { return schema_; }
  bool IsReferencedBy(IItemIDRefBase* reference) override;
  bool IDPathMatch(IItemIDRefBase* reference) override;
  bool IDPathMatch(IItemIDProvider* other) override;
  IBlockObject* GetOwner() override { return owner_; }
  std::wstring GetIDText(IQRBClass* context) override;
  IQRBPropertyManager* GetPropertyManager() override;
  const TItemIDProviderState& GetState() override { return state_; }
  void MarkIDAssigned() override;
  void ForceID(std::uint32_t id) override;
  void ValidateReferences() override;
  bool MoveReferences(std::uint32_t newID) override;
  void InvalidateID() override;

  // The full change; true when references were moved.
  bool ChangeOwnerID(std::uint32_t newID);
  std::wstring GetDebugText();
  std::uint32_t GetMode() const { return mode_; }
  IItemRegister* GetRegister() const { return register_; }

 private:
  void CommonConstruction();
  void BeginIDChange();
  void EndIDChange();
  // Moves the collected references from the old to the new ID.
  void Retarget(TRegisteredValues& references, std::uint32_t oldID, std::uint32_t newID);
  void RenumberSchema();
  std::uint32_t ChooseRandomID();

  TItemIDProviderState state_;
  TObjectIDSchema* schema_;
  IBlockObject* owner_ = nullptr;
  IIDSpace* idSpace_ = nullptr;
  IItemRegister* register_;
  IItemIDProvider* parent_ = nullptr;
  std::vector<IItemIDProvider*> subProviders_;
  std::uint32_t mode_;
  std::int32_t sortKey_ = IDP_NO_SORT_KEY;
  std::uint32_t oldID_ = 0;
};

// Registers the class (with its type-definition function) with the broker (once).
void RegisterItemIDProviderClass(TQRBClassBroker& broker);

class tpres;
// The two presentations of property descriptions whose values are item IDs (output mode 2):
// the text of a provider's number ("%s:Unknown" for a value that is no block value), and the
// text of a set item-ID reference (empty when it is not set).
extern tpres tpresProviderObjectText;
extern tpres tpresItemIDRefText;

}  // namespace Bo_ns
