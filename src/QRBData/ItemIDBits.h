#pragma once
// A reference to a set of items of one schema: bit i of the number stands for the provider whose
// item ID is the definition's first ID plus i.
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ValidateData.h"

namespace Bo_ns {

inline constexpr TQRBClassID ClassID_TItemIDBits =
    MakeClassID(0xF4A6E3FD, 0x2444, 0x469A, {0xA6, 0xDB, 0xF2, 0xBD, 0x3D, 0x13, 0xEC, 0xA3});

class TQRBItemIDBitsDef : public TBaseQRBDataTypeDef, public IQRBItemIDDef {
 public:
  TQRBItemIDBitsDef(TObjectIDSchema* schema, TObjectIDFilter* filter, std::int32_t firstID,
                    std::uint32_t options = 0);
  TBaseQRBDataTypeDef* AsTypeDef() override { return this; }
  TObjectIDSchema* GetSchema() override { return schema_; }
  TObjectIDFilter* GetFilter() override { return filter_; }
  IObjectIDSort* GetSorter() override { return nullptr; }
  std::uint32_t GetOptions() override { return options_; }
  std::int32_t GetFirstID() const { return firstID_; }

 private:
  TObjectIDSchema* schema_;
  TObjectIDFilter* filter_;
  std::int32_t firstID_;
  std::uint32_t options_;
};

class TItemIDBits : public TItemIDRefBase,
                    public IItemIDBits,
                    public IValidateData,
                    public IDataID {
 public:
  // A new bit field is empty (0), whatever the schema's none ID.
  TItemIDBits(IBlockObject* owner, IItemRegister* reg, std::uint32_t options,
              IQRBItemIDDef* definition, bool temporary = false);
  // The class broker's form.
  TItemIDBits(IBlockObject* owner, TQRBClassInfo* info);
  ~TItemIDBits() override;

  // The item ID of bit 0 (0 unless the definition is a bit-field definition).
  std::int32_t GetFirstID();
  // The bit that stands for an item ID.
  std::uint32_t BitOfID(std::uint32_t id) { return id - static_cast<std::uint32_t>(GetFirstID()); }
  // 8, 16 or 32; 0 when the value is not stored.
  std::uint32_t GetWidth();

  bool Assign(IQRBClass* other) override;
  std::wstring GetAsText(bool withValue) override;
  // Reads what GetAsText writes: the number in front when it was written with its value, else
  // the items' texts, each found among the providers the bits stand for; a text that names no
  // item here is passed over. False, the value unchanged, when no text names an item here.
  bool SetAsText(const std::wstring& text) override;

  // IItemIDBits
  bool CollectReferencesTo(IItemIDProvider* provider, TRegisteredValues& out) override;
  IItemIDRefBase* AsRefBase() override { return this; }
  void SetBit(const std::uint32_t* bit) override;
  void MoveBit(const std::uint32_t* oldBit, const std::uint32_t* newBit) override;
  void ClearBit(const std::uint32_t* bit) override;
  bool TestBit(const std::uint32_t* bit) override;

  // IValidateData
  int IsDataValid() override;
  int FixDataValue(IQRBResultInfo* info, int code) override;
  IDataID* AsDataID() override { return this; }

  // IDataID: the owner's UID.
  bool GetUID(IUID* uid) override { return OwnerUID(uid); }
  bool GetUIDAsTUID(TUID* uid) override;

  // The provider of the bit's item ID, found without the register's cache.
  IItemIDProvider* GetProvider(const std::uint32_t* bit) override;
  std::wstring GetDataText() override;
  int GetDataKind() override { return 2; }

 protected:
  TItemIDRefBase* CreateSame(bool temporary) override;
};

}  // namespace Bo_ns
