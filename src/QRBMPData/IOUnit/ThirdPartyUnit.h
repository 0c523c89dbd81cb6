#pragma once
// A unit of another maker: equipment that is none of the program's own hardware units but
// exchanges audio with the device. It owns an input and an output range of audio IDs and one
// I/O channel per used address of them, and names the device's unit it is assigned to.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

class IThirdPartyUnit {
 public:
  virtual TSignalProvidingObject* AsSignalProvidingObject() = 0;
  virtual IMPObject* AsMPO() = 0;
  // The input range (provider type 63, a block of inputs) and then the output range.
  virtual void CreateAudioRanges(std::uint16_t inputs, std::uint16_t outputs) = 0;
  virtual std::wstring GetAssignedUnit() = 0;
  virtual bool SetAssignedUnit(const std::wstring& text) = 0;
  // The channel at index among those of the direction (0 input, 1 output), made when missing;
  // null when the direction has no range or the index lies outside it.
  virtual IMPChannel* SetChannel(std::uint32_t index, std::uint32_t direction,
                                 const std::wstring& name) = 0;
  virtual IMPChannel* GetChannel(std::uint32_t index, std::uint32_t direction) = 0;
  virtual std::int32_t DeleteChannel(std::uint32_t index, std::uint32_t direction) = 0;
  virtual std::uint32_t GetChannelCount(std::uint32_t direction) = 0;

 protected:
  ~IThirdPartyUnit() = default;
};

class TThirdPartyUnit : public TMPXMLObject,
                        public TSignalProvidingObject,
                        public IThirdPartyUnit,
                        public Bo_ns::IItemIDProviding {
 public:
  explicit TThirdPartyUnit(Bo_ns::IBlockObject* parent);
  ~TThirdPartyUnit() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TThirdPartyUnit"; }

  // "Values" with the properties; unless 0x800, "&APIDs" and "&Channels".
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"Sel"; }
  bool IsLogicRelated() override { return true; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }
  // With path: the owning device's text, a full stop and the unit's own text.
  std::wstring GetDescriptionText(bool withPath);
  std::wstring GetDescriptionText() override { return GetDescriptionText(false); }

  virtual std::uint32_t NewItemID();
  // All ranges go; the item-ID provider keeps no ID in use.
  virtual void ClearRanges();

  // IThirdPartyUnit
  TSignalProvidingObject* AsSignalProvidingObject() override { return this; }
  IMPObject* AsMPO() override { return this; }
  void CreateAudioRanges(std::uint16_t inputs, std::uint16_t outputs) override;
  std::wstring GetAssignedUnit() override { return assignedUnit_.GetText(); }
  bool SetAssignedUnit(const std::wstring& text) override;
  IMPChannel* SetChannel(std::uint32_t index, std::uint32_t direction,
                         const std::wstring& name) override;
  IMPChannel* GetChannel(std::uint32_t index, std::uint32_t direction) override;
  std::int32_t DeleteChannel(std::uint32_t index, std::uint32_t direction) override;
  std::uint32_t GetChannelCount(std::uint32_t direction) override;

  // IItemIDProviding; null while the unit belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  TMPObjectVec& GetChannelVector() { return channels_; }

 private:
  std::unique_ptr<Bo_ns::TItemIDProvider> itemIDs_;
  TMPObjectVec channels_;
  Bo_ns::TBVarString2 assignedUnit_;
};

Bo_ns::IQRBClass* CreateThirdPartyUnit(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
