#pragma once
// The pot provider: the block of pot addresses (encoder IDs) that one object provides, handed
// out by an allocation provider (the device, or the project outside devices) and registered
// there so that pot IDs find it; or one pot at an offset over another provider's base. It
// clears the pot IDs that refer to it and makes, renames and deletes the device's pots that
// stand for its encoders. Stored as its 16-bit base.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QRBData/BString.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Panel/PanelIntf.h"

namespace Mpd_ns {

class IAllocProvider;
class IMPProject;
class TPotID;

// Bases from here on (those read while the pot-shift flag is set) take part in no allocation.
constexpr std::uint16_t POT_SHIFTED_BASE = 8192;
// The offset of a provider that is not registered.
constexpr std::uint16_t POT_OFFSET_NOT_REGISTERED = 0xFFFF;
constexpr std::uint8_t POT_KIND_GLOBAL = 5;
constexpr std::uint8_t POT_KIND_TFT_UPDOWN = 23;

class TPotProviderID : public Bo_ns::IQRBClass,
                       public Bo_ns::THexNum<std::uint16_t>,
                       public IPotProviderID {
 public:
  // A block of its own of length addresses, allocated and registered when the length is not 0.
  TPotProviderID(IMPObject* owner, std::uint8_t kind, std::uint16_t length,
                 std::uint8_t registerFlag, IAllocProvider* allocProvider);
  // One pot at an offset over another provider's base: no block, registered at once.
  TPotProviderID(IMPObject* owner, std::uint8_t kind, std::uint16_t* externalBase,
                 std::uint16_t offset);
  // The class broker's form: parameter 0 (default 1) device (not 0) or project, 1 the kind.
  TPotProviderID(Bo_ns::IBlockObject* owner, Bo_ns::TQRBClassInfo* info);
  TPotProviderID(const TPotProviderID&) = delete;
  TPotProviderID& operator=(const TPotProviderID&) = delete;
  ~TPotProviderID() override;

  static int GetLiveCount();
  // The sort rank of a kind in lists of pot providers.
  static std::uint8_t GetKindSortRank(std::uint32_t kind);
  // Rank of the kind, then first address.
  static void SortByRank(TPotProviderIDs& list);
  // The order of the list of allocated providers: first address, a provider of register flag 0
  // before one of flag 1.
  static bool AllocOrder(IPotProviderID* a, IPotProviderID* b);
  static void SortAllocList(TPotProviderIDs& list);
  // The free-range search over a list sorted by AllocOrder; start goes in as the first address
  // to try and comes out as the range found. True when start + length stays below the bound.
  static bool FindFreeRange(std::uint16_t& start, std::uint16_t length, std::int32_t bound,
                            const TPotProviderIDs& list, const std::set<std::uint16_t>* excluded);
  // The first provider of the list other than the given one whose block holds the given one's
  // first address; null when none.
  static IPotProviderID* FindAllocatedRange(const TPotProviderIDs& list, IPotProviderID* provider);

  // IQRBClass
  bool Assign(Bo_ns::IQRBClass*) override { return false; }
  Bo_ns::IQRBClass* Clone() override { return this; }
  bool IsValueType() override { return false; }

  // IBlockValue: resetting does nothing; a base read lies 8192 higher while the allocation
  // provider's pot-shift flag is set.
  void Clear() override {}
  void Reset() override {}
  void SetStreamData(Bo_ns::TBlockFilter* filter, bool wide, std::uint8_t flag, bool reading,
                     void* bytes) override;
  bool SetAsText(const std::wstring& text) override;

  // IPotProviderID
  Bo_ns::IQRBClass* AsClass() override { return this; }
  const Bo_ns::IQRBClass* AsClass() const override { return this; }
  std::uint8_t GetType() override { return kind_; }
  IBaseDevice* GetDevice() override;
  bool SetOffset(std::uint16_t offset) override;
  std::uint16_t GetOffset() override { return offset_; }
  IMPObject* GetOwner() override { return owner_; }
  std::wstring GetPotName(std::uint8_t flag) override;
  std::uint16_t* GetBasePointer() override { return basePtr_; }
  std::uint16_t GetFirstAddress() override {
    return static_cast<std::uint16_t>(*basePtr_ + offset_);
  }
  bool Reallocate() override;
  std::int32_t RemoveFromPotIDs() override;
  std::wstring GetTypeName() override { return GetPotProviderTypeName(kind_); }
  std::wstring GetSourceText() override;
  std::wstring GetDisplayName(std::uint8_t flag, bool withDevice) override;
  bool SetAddrRange(std::uint16_t length) override;
  std::uint16_t GetAddrRange() override { return length_; }
  IPotID* GetFirstPotID() override;
  void CollectPotIDs(std::vector<IPotID*>& ids) override;
  IEncoder* GetEncoder() override;
  IEncoder* CreateEncoder(const std::wstring& name, bool keepName) override;
  std::int32_t DeleteEncoder() override;
  std::uint8_t GetRegisterFlag() override { return registerFlag_; }
  IFixEncoders* AsFixEncoders() override;

  IAllocProvider* GetAllocProvider();
  void Register();
  void Unregister();
  void AllocAddrRange();
  void RegisterAlloc();
  void UnregisterAlloc();
  // Called by an allocation provider that goes away while the provider is still in its lists.
  void ForgetAllocProvider(IAllocProvider* provider);

 private:
  void Constructed();
  IMPProject* Project();
  void AddressesMoved();
  void ApplyReadShift(std::uint16_t before);
  // The device's pot list as block object, for its undo points; null without one.
  Bo_ns::IBlockObject* PotListObject();
  IEncoder* InsertPot();
  void SaveUndo(Bo_ns::IBlockObject* object, const wchar_t* caption);

  IMPObject* owner_;
  IAllocProvider* allocProvider_ = nullptr;
  std::uint16_t* basePtr_;
  std::uint16_t length_ = 0;
  std::uint16_t offset_ = 0;
  std::uint8_t registerFlag_ = 1;
  std::uint8_t kind_ = 0;
  // The lists the provider is in, so that it leaves them without asking its owner, which may
  // be ending already.
  IAllocProvider* listedAt_ = nullptr;
  IAllocProvider* registeredAt_ = nullptr;
  std::unique_ptr<TPotID> first_;
};

Bo_ns::IQRBClass* CreatePotProviderID(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

// Tells the pot providers of both lists that the allocation provider goes away.
void ForgetPotAllocProvider(IAllocProvider* provider, TPotProviderIDs& allocList,
                            TPotProviderIDs& registered);

}  // namespace Mpd_ns
