#pragma once
// Global resources: project-wide resources that consoles share, one of them at a time owning it.
// A resource names its controller device ("Master"), its subscribers, the subscriber that owns it
// by default, the take-over method with three options, and six state texts. Each subscriber owns
// one logic address in the master's address space.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BString.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

class TLogicProviderID;

// {F956B392-E211-4BFA-AA95-A9777FBAF32B}
inline constexpr Bo_ns::TQRBClassID CLSID_TSubscriber = Bo_ns::MakeClassID(
    0xF956B392, 0xE211, 0x4BFA, {0xAA, 0x95, 0xA9, 0x77, 0x7F, 0xBA, 0xF3, 0x2B});

constexpr std::uint32_t GLOBALRES_STATE_TEXTS = 6;
constexpr std::uint8_t LOGIC_TYPE_SUBSCRIBER = 22;

class TGlobalResource : public TMPObject, public IGlobalResource, public Bo_ns::IItemIDProviding {
 public:
  explicit TGlobalResource(Bo_ns::IBlockObject* owner);
  ~TGlobalResource() override;
  TGlobalResource(const TGlobalResource&) = delete;
  TGlobalResource& operator=(const TGlobalResource&) = delete;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TGlobalResource"; }

  // IGlobalResource
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IBOBaseVector* GetSubscribers() override { return &subscribers_; }
  IBaseDevice* GetMaster() override;
  ISubscriber* GetSubscriber(std::uint32_t id) override;
  // Records "Set Resource Text" whether or not the text changes; true when it changed.
  bool SetStateText(std::uint32_t index, const std::wstring& text) override;
  std::wstring GetStateText(std::uint32_t index) override;
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"GR"; }
  bool IsLogicRelated() override { return true; }
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override;
  // The label; "Global Res. %d" with the block ID while it is empty.
  std::wstring GetDescriptionText() override;
  std::wstring GetDescriptionText(bool) { return GetDescriptionText(); }
  void InitAfterInsert() override;
  void BeforeDelete() override;

  std::uint8_t GetFlags() const { return flags_; }
  // Every subscriber's logic block moves to the master's allocation provider (none without).
  // After a read the blocks keep the addresses they were stored with.
  void RehomeSubscribers(bool keepAddresses = false);

 private:
  static void FlagBefore(void* object, Bo_ns::IQRBProperty* property,
                         const Bo_ns::TQRBPropertyData& oldValue, Bo_ns::TQRBPropertyData& newValue,
                         int eventKind);
  static void MasterAfter(void* object, Bo_ns::IQRBProperty* property,
                          const Bo_ns::TQRBPropertyData& oldValue,
                          Bo_ns::TQRBPropertyData& newValue, int eventKind);

  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  std::uint8_t flags_ = 0;
  std::array<Bo_ns::TBVarString<16>, GLOBALRES_STATE_TEXTS> stateTexts_;
  TMPObjectVec subscribers_;
};

class TSubscriber : public TMPObject,
                    public ISubscriber,
                    public Bo_ns::IItemIDProviding,
                    public ILogicIDProviding {
 public:
  explicit TSubscriber(Bo_ns::IBlockObject* owner);
  ~TSubscriber() override;
  TSubscriber(const TSubscriber&) = delete;
  TSubscriber& operator=(const TSubscriber&) = delete;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSubscriber"; }

  // ISubscriber
  IMPObject* AsMPO() override { return this; }
  IGlobalResource* GetGlobalResource() override;
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;
  std::uint32_t GetLogicProviderCount(std::uint8_t) override { return 1; }
  ILogicProviderID* GetLogicProvider(std::uint32_t, std::uint8_t) override;

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"Subscriber"; }
  bool IsLogicRelated() override { return true; }
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override;
  // The name; with the parent flag the resource's text, ".", the name.
  std::wstring GetDescriptionText() override { return GetName(); }
  std::wstring GetDescriptionText(bool withParent);
  // The resource's master.
  IBaseDevice* GetDevice() override;
  void InitAfterInsert() override;
  void BeforeDelete() override;

 private:
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  std::unique_ptr<TLogicProviderID> block_;
};

Bo_ns::IQRBClass* CreateGlobalResource(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateSubscriber(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
