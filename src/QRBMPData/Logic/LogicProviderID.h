#pragma once
// The logic provider: a block of consecutive logic addresses that an allocation provider (the
// device, or the project for global logic) hands out to one object, or one signal at an offset
// inside such a block, registered so that logic IDs find it by address. Stored as its 16-bit base.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "QRBData/BString.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Logic/LogicIntf.h"

namespace Mpd_ns {

class IMPProject;
class TLogicID;

// Bases from here on (those read while the shift flag is set) take part in no allocation.
constexpr std::uint16_t LOGIC_SHIFTED_BASE = 8192;
// The offset of a signal provider that is not placed yet.
constexpr std::uint16_t LOGIC_OFFSET_NOT_PLACED = 0xFFFF;
constexpr std::uint8_t LOGIC_TYPE_GLOBAL_LOGIC = 24;

class TLogicProviderID : public Bo_ns::IQRBClass,
                         public Bo_ns::THexNum<std::uint16_t>,
                         public ILogicProviderID {
 public:
  // A block of length addresses, placed and registered at once when the length is not 0.
  TLogicProviderID(IMPObject* owner, std::uint8_t type, std::uint16_t length, std::uint8_t flag,
                   IAllocProvider* allocProvider);
  // A signal at offset over another provider's base word (flag 1, no block of its own).
  TLogicProviderID(IMPObject* owner, std::uint8_t type, std::uint16_t* externalBase,
                   std::uint16_t offset);
  // The class broker's form: parameter 0 is the TQRBLogicProviderIDDef.
  TLogicProviderID(Bo_ns::IBlockObject* owner, Bo_ns::TQRBClassInfo* info);
  TLogicProviderID(const TLogicProviderID&) = delete;
  TLogicProviderID& operator=(const TLogicProviderID&) = delete;
  ~TLogicProviderID() override;

  static int GetLiveCount();

  // The free-range search over an allocation list sorted by base; start comes in as the first
  // address to try and goes out as the range found. True when start + length stays below limit.
  static bool FindFreeRange(std::uint16_t& start, std::uint16_t length, std::int32_t limit,
                            const TLogicProviderIDs& list, const std::set<std::uint16_t>* excluded);
  // Ascending base; on equal bases a block (flag 0) before a signal provider.
  static void Sort(TLogicProviderIDs& list);

  // IQRBClass: the base, length and offset of another provider; the answer is false.
  bool Assign(Bo_ns::IQRBClass* other) override;
  Bo_ns::IQRBClass* Clone() override { return this; }
  Bo_ns::IQRBClass* Clone(std::uint32_t) override { return this; }

  // THexNum: the stored form is the own base word; a read while the allocation provider's
  // shift flag is set lies 8192 higher.
  void Clear() override {}
  void SetStreamData(Bo_ns::TBlockFilter* filter, bool wide, std::uint8_t flag, bool reading,
                     void* bytes) override;
  bool SetAsText(const std::wstring& text) override;

  // ILogicProviderID
  std::uint16_t GetBase() override { return *baseRef_; }
  std::uint16_t GetFirstAddress() override {
    return static_cast<std::uint16_t>(*baseRef_ + offset_);
  }
  std::int32_t GetLength() override { return length_; }
  std::uint8_t GetFlag() override { return flag_; }
  ILogicID* GetFirstLogicID() override;
  IMPObject* GetOwner() override { return owner_; }
  std::uint16_t GetOffset() override { return offset_; }
  std::uint8_t GetType() override { return type_; }
  bool Reregister() override;
  std::uint16_t* GetBaseRef() override { return baseRef_; }
  bool SetType(std::uint8_t type) override;
  void RemoveLogicIDs() override;
  // The same, but the references the object holds itself are left: they go with it.
  void RemoveLogicIDsExcept(Bo_ns::IBlockObject* owner);
  std::wstring GetTypeName() override { return GetLogicProviderTypeName(type_); }
  IBaseDevice* GetDevice() override;
  std::wstring GetText(bool withDevicePrefix) override;
  void CollectLogicIDs(std::vector<ILogicID*>& ids) override;
  bool IsUsed() override;
  bool SetAllocProvider(IAllocProvider* provider) override;
  void SetBase(std::uint16_t base, bool release, bool relocate) override;
  bool SetLength(std::uint16_t length, bool release, bool relocate) override;
  bool SetOffset(std::uint16_t offset, bool release) override;
  void RelocateLogicIDs(std::uint16_t oldBase, std::int32_t delta) override;
  bool Deduplicate() override;
  Bo_ns::IBlockValue* AsBlockValue() override { return this; }

  // The allocation provider the provider allocates at: the project's for global logic, the
  // device's otherwise.
  IAllocProvider* GetEffectiveAllocProvider();
  // Like SetAllocProvider, but a block that has a base (read from a file) keeps it there.
  void AdoptAllocProvider(IAllocProvider* provider);
  // Called by an allocation provider that goes away while the provider is still in its lists.
  void ForgetAllocProvider(IAllocProvider* provider);
  // Enters a placed signal (flag 1) in its allocation provider's register once the block it
  // lies in is listed there; a signal registered already, or not placed, stays as it is.
  void Register();

 private:
  void Constructed();
  IMPProject* Project();
  // Places the block at the first free range from address 1; the base stays without one.
  void Allocate();
  void AddToAllocList();
  void RemoveFromAllocList();
  void Unregister();
  // The registered logic IDs of the provider's device and first address.
  std::vector<ILogicID*> UsersOfFirstAddress();
  void AddressesMoved();
  // A base read while the allocation provider's shift flag is set lies 8192 higher; before is
  // the word as it was before the read.
  void ApplyReadShift(std::uint16_t before);

  IMPObject* owner_;
  IAllocProvider* allocProvider_ = nullptr;
  std::uint16_t* baseRef_;
  std::uint16_t offset_ = 0;
  std::uint16_t length_ = 0;
  std::uint8_t type_ = 0;
  std::uint8_t flag_ = 0;
  // The lists the provider is in, so that it leaves them without asking its owner, which may
  // be ending already.
  IAllocProvider* listedAt_ = nullptr;
  IAllocProvider* registeredAt_ = nullptr;
  IMPProject* registeredProject_ = nullptr;
  std::unique_ptr<TLogicID> first_;
};

// While one lives on a thread, the logic IDs that name a device and address are looked up in an
// index of the project's logic IDs, made at the first look-up, in place of a walk of them all: a
// removal that clears the users of hundreds of blocks walks them once. An ID destroyed since is
// not met, nor one that names another address now; the removal that holds it gives no ID a new
// address it asks about later.
class TLogicUsersIndex {
 public:
  explicit TLogicUsersIndex(IMPProject* project);
  ~TLogicUsersIndex();
  TLogicUsersIndex(const TLogicUsersIndex&) = delete;
  TLogicUsersIndex& operator=(const TLogicUsersIndex&) = delete;

  // The index of this thread for that registry, or null.
  static TLogicUsersIndex* For(const std::set<Bo_ns::IRegisteredValue*>* registry);
  void Find(std::uint8_t device, std::uint16_t address, std::vector<ILogicID*>& found);

 private:
  std::set<Bo_ns::IRegisteredValue*>* registry_ = nullptr;
  TLogicUsersIndex* outer_;
  bool made_ = false;
  std::unordered_map<std::uint32_t, std::vector<Bo_ns::IRegisteredValue*>> byAddress_;
};

// The class broker's create function of TLogicProviderID.
Bo_ns::IQRBClass* CreateLogicProviderID(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

// Tells the providers of both lists that the allocation provider goes away.
void ForgetAllocProvider(IAllocProvider* provider, TLogicProviderIDs& allocList,
                         TLogicProviderIDs& registered);

}  // namespace Mpd_ns
