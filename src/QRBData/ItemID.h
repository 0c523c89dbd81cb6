#pragma once
// The reference to one item: the item ID of one provider of its schema. It finds its provider
// through the register, shows the provider's text and clears itself when its provider is gone.
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ValidateData.h"

namespace Bo_ns {

class TQRBClassBroker;

class TItemID : public TItemIDRefBase, public IItemID, public IValidateData, public IDataID {
 public:
  TItemID(IBlockObject* owner, IItemRegister* reg, std::uint32_t options, IQRBItemIDDef* definition,
          bool temporary = false);
  // The class broker's form; the initial value comes from type parameter 3.
  TItemID(IBlockObject* owner, TQRBClassInfo* info);
  ~TItemID() override;

  // IItemID
  IItemIDRefBase* AsRefBase() override { return this; }
  IValidateData* AsValidateData() override { return this; }
  bool Assign(IQRBClass* other) override;
  // The filter's default, stored without notification or register update.
  void Reset() override;

  // IBlockValue: the provider's text, with the switch the number in front.
  std::wstring GetAsText(bool withValue) override;
  // Reads what GetAsText writes: with the number in front, that number; otherwise the text read
  // as a number (the provider's text alone names no number and changes nothing).
  bool SetAsText(const std::wstring& text) override;

  // IValidateData
  int IsDataValid() override;
  int FixDataValue(IQRBResultInfo* info, int code) override;
  IDataID* AsDataID() override { return this; }

  // IDataID: the owner's UID.
  bool GetUID(IUID* uid) override { return OwnerUID(uid); }
  bool GetUIDAsTUID(TUID* uid) override;

  IItemIDProvider* GetProvider(const std::uint32_t* number = nullptr) override;
  std::wstring GetDataText() override;
  int GetDataKind() override { return 1; }

 protected:
  TItemIDRefBase* CreateSame(bool temporary) override;
  std::uint32_t IDOfText(const std::wstring& text, std::int32_t number) override;
};

// Enters TItemID and TItemIDBits into the broker (once).
void RegisterItemIDClasses(TQRBClassBroker& broker);

}  // namespace Bo_ns
