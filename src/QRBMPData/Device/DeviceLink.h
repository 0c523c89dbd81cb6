#pragma once
// Audio links between devices of a project: a link pairs the channels of an output port of a
// linkable unit on one device with those of an input port on another. The project keeps them
// in one vector of its global data; it lists the linkable units and their ports, checks and
// repairs links (MADI 56/64-channel mode, channel counts), adds them and finds them again.
// Audio IDs are handled as their 32-bit values: device number in bits 24-31, output flag in bit
// 15, address in bits 0-14; 0 is unassigned.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Bo_ns {
class TObjectsList;
}

namespace Mpd_ns {

class IBaseDevice;
class IMPProject;
class TIOUnit;
struct TPrevTypeInfo;

// {5B1F6C2E-8D3A-4F70-9E21-3C4D5A6B7C81}
inline constexpr Bo_ns::TQRBClassID CLSID_TDeviceLink = Bo_ns::MakeClassID(
    0x5B1F6C2E, 0x8D3A, 0x4F70, {0x9E, 0x21, 0x3C, 0x4D, 0x5A, 0x6B, 0x7C, 0x81});
// {A43E0F97-1B62-4C58-8D0E-6F7A8B9C0D12}
inline constexpr Bo_ns::TQRBClassID CLSID_TDeviceLinks = Bo_ns::MakeClassID(
    0xA43E0F97, 0x1B62, 0x4C58, {0x8D, 0x0E, 0x6F, 0x7A, 0x8B, 0x9C, 0x0D, 0x12});

// The global data's child index and element name of the links.
constexpr std::uint32_t DEVICELINKS_CHILD_ID = 7;
inline constexpr const wchar_t* DEVICELINKS_ELEMENT = L"DeviceLink";

// Link types and the results of a link check.
constexpr std::int32_t DEVICELINK_MADI = 2;
constexpr std::int32_t DEVICELINK_INTERLINK = 3;
constexpr std::int32_t DLCHECK_OK = 0;
constexpr std::int32_t DLCHECK_UNCHECKED = 1;
constexpr std::int32_t DLCHECK_SOURCE64 = 101;
constexpr std::int32_t DLCHECK_TARGET64 = 102;
constexpr std::int32_t DLCHECK_NO_SOURCE = 105;
constexpr std::int32_t DLCHECK_NO_TARGET = 106;
constexpr std::int32_t DLCHECK_NONE = 107;
constexpr std::int32_t DLCHECK_COUNTS = 108;

// Port kinds of a unit's port.
constexpr std::int32_t DLPORT_MADI = 2;
constexpr std::int32_t DLPORT_INTERLINK = 3;
constexpr std::int32_t DLPORT_OTHER = 98;

class IDeviceLink {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IDeviceLink() = default;
};

class TDeviceLink : public TMPObject, public IDeviceLink {
 public:
  explicit TDeviceLink(Bo_ns::IBlockObject* parent);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TDeviceLink"; }
  std::wstring GetTypeName() override { return L"DL"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void AfterRead(Bo_ns::TBlockFilter* filter) override;
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  bool IsValueType() override { return true; }
  bool AcceptsSource(IAudioID*, IAudioID*, TIDSourceInfo*) override { return true; }
  IMPObject* AsMPO() override { return this; }

  std::uint32_t GetSource() const { return source_; }
  std::uint32_t GetTarget() const { return target_; }
  std::int32_t GetLinkType() const { return static_cast<std::int32_t>(linkType_); }
  void SetSource(std::uint32_t value) { source_ = value; }
  void SetTarget(std::uint32_t value) { target_ = value; }
  void SetLinkType(std::int32_t value) { linkType_ = static_cast<std::uint32_t>(value); }
  std::int32_t GetCheckState() const { return checkState_; }
  void SetCheckState(std::int32_t state) { checkState_ = state; }
  bool GetBothDirections() const { return bothDirections_; }
  void SetBothDirections(bool both) { bothDirections_ = both; }

 private:
  std::uint32_t source_ = 0;
  std::uint32_t target_ = 0;
  std::uint32_t linkType_ = 0;
  std::int32_t checkState_ = DLCHECK_UNCHECKED;
  bool bothDirections_ = false;
};

// One port of a unit as the links editor shows it: its first item's audio ID, its kind and text.
struct TDLPort {
  std::uint32_t audioID = 0;
  std::int32_t kind = DLPORT_OTHER;
  std::wstring text;
  std::wstring label = L"Port unknown";
  TIOUnit* unit = nullptr;
  bool input = false;
};

class IDeviceLinks {
 public:
  virtual Bo_ns::IBOBaseVector* AsBOVector() = 0;
  virtual IMPObjectVec* AsMPObjectVec() = 0;
  virtual bool SetPortStereo(TDLPort* port, bool stereo) = 0;
  virtual void LinkChannel(std::uint32_t item) = 0;
  virtual std::uint32_t GetLinkedChannel(std::uint32_t item) = 0;
  virtual bool HasLink(std::uint32_t audioID) = 0;
  virtual bool DeleteLinksOfUnit(TIOUnit* unit) = 0;
  virtual bool GetLinksOfUnit(TIOUnit* unit, IDeviceLink** asSource, IDeviceLink** asTarget) = 0;
  virtual std::int32_t GetLinkPortIndex(IDeviceLink* link) = 0;
  virtual TIOUnit* GetOtherUnit(IDeviceLink* link, TIOUnit* unit) = 0;
  virtual bool IsMADI64(TDLPort* port) = 0;
  virtual bool SetMADI64(TDLPort* port, bool use64) = 0;
  virtual bool GetUnitText(Bo_ns::IBlockObject* unit, std::wstring& text) = 0;
  virtual std::uint32_t ListLinkableUnits(IBaseDevice* device, Bo_ns::TObjectsList& list) = 0;
  virtual TDLPort GetPort(TIOUnit* unit, bool input) = 0;
  virtual std::uint32_t GetPortCount(Bo_ns::IBlockObject* object) = 0;
  virtual bool AcceptsLinkSource(std::uint32_t target, std::int32_t kind, std::uint32_t source,
                                 std::int32_t sourceKind) = 0;
  virtual IDeviceLink* FindLinkBySource(std::uint32_t audioID) = 0;
  virtual IDeviceLink* FindLinkByTarget(std::uint32_t audioID) = 0;
  virtual std::int32_t CheckLink(IDeviceLink* link) = 0;
  virtual bool ResolveLink(IDeviceLink* link) = 0;
  virtual bool AddDeviceLink(IDeviceLink* templateLink) = 0;
  virtual std::uint32_t GetMessageCode() = 0;

 protected:
  ~IDeviceLinks() = default;
};

class TDeviceLinks : public TMPObjectVec, public IDeviceLinks {
 public:
  TDeviceLinks(Bo_ns::IBlockObject* owner, std::uint32_t childID = DEVICELINKS_CHILD_ID,
               const wchar_t* elemName = DEVICELINKS_ELEMENT);
  ~TDeviceLinks() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TDeviceLinks"; }
  // The links of the project: the global data's child 7; null when it has none.
  static TDeviceLinks* OfProject(IMPProject* project);
  // The partner of a unit whose mode switches its link: a partner still of the unit's previous
  // type loses the link; else it takes the unit's mode (link type 3) or its 64-channel setting.
  void FollowUnitMode(TIOUnit* unit, const TPrevTypeInfo& previous);

  Bo_ns::IBOBaseVector* AsBOVector() override { return this; }
  IMPObjectVec* AsMPObjectVec() override { return this; }
  bool SetPortStereo(TDLPort* port, bool stereo) override;
  void LinkChannel(std::uint32_t item) override;
  std::uint32_t GetLinkedChannel(std::uint32_t item) override;
  bool HasLink(std::uint32_t audioID) override;
  bool DeleteLinksOfUnit(TIOUnit* unit) override;
  bool GetLinksOfUnit(TIOUnit* unit, IDeviceLink** asSource, IDeviceLink** asTarget) override;
  std::int32_t GetLinkPortIndex(IDeviceLink* link) override;
  TIOUnit* GetOtherUnit(IDeviceLink* link, TIOUnit* unit) override;
  bool IsMADI64(TDLPort* port) override;
  bool SetMADI64(TDLPort* port, bool use64) override;
  bool GetUnitText(Bo_ns::IBlockObject* unit, std::wstring& text) override;
  std::uint32_t ListLinkableUnits(IBaseDevice* device, Bo_ns::TObjectsList& list) override;
  TDLPort GetPort(TIOUnit* unit, bool input) override;
  std::uint32_t GetPortCount(Bo_ns::IBlockObject* object) override;
  bool AcceptsLinkSource(std::uint32_t target, std::int32_t kind, std::uint32_t source,
                         std::int32_t sourceKind) override;
  IDeviceLink* FindLinkBySource(std::uint32_t audioID) override;
  IDeviceLink* FindLinkByTarget(std::uint32_t audioID) override;
  std::int32_t CheckLink(IDeviceLink* link) override;
  bool ResolveLink(IDeviceLink* link) override;
  bool AddDeviceLink(IDeviceLink* templateLink) override;
  std::uint32_t GetMessageCode() override { return messageCode_; }

  Bo_ns::TObjectsList& GetLinkablePartTypes();
  Bo_ns::TObjectsList& GetInterlinkSignalTypes() { return *interlinkTypes_; }

 protected:
  // How units answer for their channels: each asks the unit's channel items, tests stand in.
  // The unit's first audio IDs of its channels of one direction, stereo IDs twice when asked.
  virtual std::vector<std::uint32_t> ListItems(TIOUnit* unit, bool input, bool stereoTwice);
  // The "IOType" of the hardware channel that provides the audio ID; 1 when unknown.
  virtual std::int32_t GetItemIOType(TIOUnit* unit, std::uint32_t audioID);
  virtual void SetItemLinkTarget(TIOUnit* unit, std::uint32_t item, std::uint32_t target);
  virtual bool SetUnitChannelStereo(TIOUnit* unit, std::uint32_t audioID, bool stereo);
  // The device of the project with that number.
  virtual IBaseDevice* FindDevice(std::uint32_t deviceNumber);

 private:
  TIOUnit* FindItemUnit(std::uint32_t audioID);
  std::int32_t ItemIndex(TIOUnit* unit, std::uint32_t audioID, bool input);
  // The first item of its port for a MADI or interlink channel, else the ID itself.
  std::uint32_t PortItem(std::uint32_t audioID);
  IDeviceLink* FindLink(std::uint32_t audioID, bool bySource);
  IDeviceLink* FindLinkOf(std::uint32_t audioID);
  bool MADIPrecondition(TDLPort* port);
  std::uint32_t CountMADIChannels(TIOUnit* unit, std::uint32_t fctBlockBits);
  void RefillLinkableTypes();
  void FillInterlinkTypes();
  TDeviceLink* NewLink(std::int32_t type, std::uint32_t source, std::uint32_t target);
  void LinkItems(TDeviceLink* link, bool bothDirections);

  std::unique_ptr<Bo_ns::TObjectsList> linkableTypes_;
  std::unique_ptr<Bo_ns::TObjectsList> interlinkTypes_;
  std::uint32_t messageCode_ = 0;
};

// The class broker's create function.
Bo_ns::IQRBClass* CreateDeviceLink(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
