#pragma once
// The ranges of audio IDs: a provider owns one contiguous range in one direction of its device,
// placed inside the device's root range of that direction; a list holds an object's ranges,
// and the signal-providing mix-in owns such a list. When a range moves or changes device, the
// audio IDs of the project that pointed into it are renumbered.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioIntf.h"

namespace Mpd_ns {

class IMPProject;
class TAudioID;

// Child ID of an object's list of audio-ID ranges, and the list's element name.
constexpr std::uint32_t AUDIOID_PROVIDERS_CHILD_ID = 128;
extern const wchar_t* const AUDIOID_PROVIDER_ELEM_NAME;

// The long name of a provider type ("PgmBus", "Unit I/O"); "(unknown)" for others.
std::wstring GetAudioProviderTypeName(std::uint32_t type);

class TAudioIDProvider : public Bo_ns::IQRBClass,
                         public Bo_ns::TBlockObject,
                         public IAudioAddr,
                         public IAudioIDProvider {
 public:
  // Without a description the range stays empty until its "Values" are read.
  TAudioIDProvider(Bo_ns::IBlockObject* parent, const TAudioIDCreationInfo* info,
                   std::uint32_t blockID);
  ~TAudioIDProvider() override;
  TAudioIDProvider(const TAudioIDProvider&) = delete;
  TAudioIDProvider& operator=(const TAudioIDProvider&) = delete;

  static int GetLiveCount();

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TAudioIDProvider"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void DoDataUpgrade(Bo_ns::TBlockFilter* filter) override;
  Bo_ns::IQRBClass* Clone() override { return this; }

  // IAudioAddr and the first operations of IAudioIDProvider
  std::uint32_t GetStartAddress() override { return dataAddr_ & AUDIOID_ADDRESS_MASK; }
  std::uint32_t GetCount() override { return dataInfo_ & 0xFFFF; }
  std::uint32_t GetOffset() override;
  std::uint32_t GetFormat() override { return (dataAddr_ >> AUDIOID_FORMAT_SHIFT) & 3; }
  bool IsOutput() override { return (dataAddr_ & AUDIOID_OUTPUT_BIT) != 0; }
  bool HasFixedOffset() override { return GetProviderType() == AUDIO_PROVIDER_CARD_IO; }

  // IAudioIDProvider
  Bo_ns::IBlockObject* AsBlockObject() override { return this; }
  Bo_ns::IQRBClass* AsClass() override { return this; }
  std::uint8_t GetProviderType() override { return static_cast<std::uint8_t>(dataInfo_ >> 16); }
  bool SetProviderType(std::uint8_t type) override;
  TAudioIDProviderList* GetSubRanges() override {
    return subRanges_ ? &subRanges_->list : nullptr;
  }
  std::wstring GetProviderTypeName() override { return GetAudioProviderTypeName(GetProviderType()); }
  std::wstring GetName(std::uint8_t option) override;
  IAudioID* GetAudioID(std::uint32_t index) override;
  std::uint32_t* GetDataAddrRef() override { return &dataAddr_; }
  std::uint32_t* GetDataInfoRef() override { return &dataInfo_; }
  void RemoveSubRange(IAudioIDProvider* range) override;
  void AddSubRange(IAudioIDProvider* range) override;
  bool AssignSubRange(IAudioIDProvider* range, TAudioIDCreationInfo& info) override;
  void AssignRange(TAudioIDCreationInfo& info) override;
  IAudioIDProvider* GetParentRange() override;
  void BeginUpdate(std::uint32_t kind) override;
  void Init(TAudioIDCreationInfo& info, std::uint32_t blockID) override;
  bool SetDevice(IBaseDevice* device, bool reinit) override;
  void RemoveUses() override;
  void Release() override;
  bool SetDeviceID(std::uint8_t number) override;
  IBaseDevice* GetDevice() override { return device_; }
  bool SetFormat(std::uint8_t format) override;
  void Renumber(IAudioID* oldBase) override;
  void CollectUsers(TAudioIDList& list, bool exact) override;
  bool HasUsers(bool exact) override;
  std::uint32_t GetSubRangeCount() override;

  TAudioIDCreationInfo GetCreationInfo();
  void RegisterInDevice();
  void UnregisterFromDevice();
  // The project of the model object that holds the provider's list.
  IMPProject* GetProject();
  bool IsDeviceRoot();

  // The first free aligned gap of count addresses from position on among the sorted
  // sub-ranges; false when none lies below 0xFFFF.
  static bool FindFreeRange(std::uint32_t& position, std::uint32_t count,
                            const TAudioIDProviderList* subRanges,
                            const std::set<std::uint32_t>* excluded);
  static bool FindFreeRange(std::uint32_t& position, std::uint32_t count,
                            TAudioIDProviderList::const_iterator from,
                            TAudioIDProviderList::const_iterator to,
                            const std::set<std::uint32_t>* excluded);

 private:
  // The registered audio IDs of the project, copied: a change may register anew while a walk
  // runs.
  TAudioIDList RegisteredIDs();
  std::uint32_t DeviceNumber();
  void Notify(std::uint32_t kind, void* object);
  // A range that does not fit its parent holds no addresses and stays in no list.
  void Unplace(IAudioIDProvider* range, TAudioIDCreationInfo& info, const wchar_t* why);
  // Where the range stands in the sub-ranges, found by the address it was listed with; end()
  // when not listed.
  TAudioIDProviderList::iterator FindSubRange(IAudioIDProvider* range, std::uint32_t start,
                                              std::uint32_t count);
  void EraseSubRange(IAudioIDProvider* range, std::uint32_t start, std::uint32_t count);
  // A listed range whose address changed from the one given moves to its new place.
  void Relist(TAudioIDProvider* range, std::uint32_t oldStart, std::uint32_t oldCount);
  // The start of the search for a free gap: past the sub-ranges that leave no address free.
  std::uint32_t SkipPackedSubRanges();
  void ForgetPacked() {
    if (!subRanges_) return;
    subRanges_->packedCount = 0;
    subRanges_->packedEnd = 0;
  }

  // Only a range that holds others has them: a channel's range, the most of a project's, holds
  // none and keeps no room for the packing.
  struct TSubRanges {
    TAudioIDProviderList list;
    // The first packedCount ranges cover every address from this range's start up to
    // packedEnd: a gap search starts past them, so that a placement does not walk the device's
    // every range.
    std::size_t packedCount = 0;
    std::uint32_t packedEnd = 0;
  };
  std::unique_ptr<TSubRanges> subRanges_;
  // The range whose sub-ranges list this one: its parent as the owner answers it may change (a
  // talkback member's with its matrix device), so the release leaves the list it is in.
  TAudioIDProvider* placedIn_ = nullptr;
  void ForgetSubRanges();
  std::unique_ptr<TAudioID> firstID_;
  IBaseDevice* device_ = nullptr;
  // The device as block object, to tell whether it still lives.
  Bo_ns::IBlockObject* deviceBlock_ = nullptr;
  std::uint32_t dataAddr_ = 0;
  std::uint32_t dataInfo_ = 0;
  std::uint32_t updateKind_ = 0;
  std::uint32_t updateNesting_ = 0;
  // The device whose register lists this range: a unit's insertion registers and unregisters
  // each of its ranges, and a search of the whole register for each made the insertion's cost
  // grow with the device's units.
  IBaseDevice* registeredIn_ = nullptr;
};

// The list of an object's ranges; IAudioIDProviders::Clear releases every range before the
// list deletes them, the vector's own Clear (reading, undo) deletes only.
class TAudioIDProvidersPart : public IAudioIDProviders {
 public:
  void Clear() override { ClearProviders(); }
  virtual void ClearProviders() = 0;

 protected:
  ~TAudioIDProvidersPart() = default;
};

class TAudioIDProviders : public Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject>,
                          public TAudioIDProvidersPart {
 public:
  explicit TAudioIDProviders(Bo_ns::IBlockObject* owner);
  // Deletes the ranges while the list is still one: a range leaves its parent range through the
  // list's holder.
  ~TAudioIDProviders() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TAudioIDProviders"; }

  Bo_ns::IBOBaseVector* AsBaseObjectVector() override { return this; }
  IAudioIDProvider* FindProvider(IAudioAddr* range) override;
  void Create(TAudioIDCreationInfo* table, std::uint32_t n, IBaseDevice* device) override;
  void Resize(TAudioIDCreationInfo* table, std::uint32_t n, IBaseDevice* device) override;
  void Update(TAudioIDCreationInfo* table, std::uint32_t n, IBaseDevice* device) override;
  void ClearProviders() override;
  IAudioIDProvider* GetProvider(std::uint32_t index) override;
  using Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject>::Resize;

 private:
  IAudioIDProvider* ElementOrNew(std::uint32_t index);
  void SetUp(IAudioIDProvider* provider, TAudioIDCreationInfo& info, std::uint32_t index,
             std::uint32_t kind, IBaseDevice* device);
  void Fill(TAudioIDCreationInfo* table, std::uint32_t n, IBaseDevice* device, std::uint32_t kind);
};

// The mix-in of every object that produces audio signals.
class TSignalProvidingObject : public ISignalProvidingObject {
 public:
  TSignalProvidingObject(Bo_ns::IBlockObject* owner, TAudioIDCreationInfo* table, std::uint32_t n);
  ~TSignalProvidingObject() override;
  TSignalProvidingObject(const TSignalProvidingObject&) = delete;
  TSignalProvidingObject& operator=(const TSignalProvidingObject&) = delete;

  IAudioID* GetAudioID(std::uint32_t provider, std::uint32_t index) override;
  IAudioIDProvider* GetAudioIDProvider(std::uint32_t index) override;
  std::uint32_t GetAudioIDProviderCount() override;
  IAudioIDProviders* GetAudioIDProviders() override { return providers_; }
  IAudioIDProvider* FindAudioIDProvider(IAudioAddr* range) override;
  void UpdateAudioIDProviders() override {}

  TAudioIDProviders* GetProviderList() { return providers_; }
  // Asks for the ranges' lines, for a save about to write them.
  void PrefetchRanges() { providers_->PrefetchElements(sizeof(TAudioIDProvider)); }

 private:
  TAudioIDProviders* providers_;
};

Bo_ns::IQRBClass* CreateAudioIDProvider(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
