/*
 * Keeps links as pairs of 32-bit audio IDs and works out the units behind them anew for each
 * question, so a link itself holds no unit pointer. FindItemUnit takes the device from the ID's
 * top byte and searches its units; ListItems gives the channels of one direction in order, and a
 * channel is matched with the one at the same place on the opposite port. AddDeviceLink opens an
 * undo step, lets ResolveLink check and repair the pair, inserts the link and then sets the items'
 * targets, in that order. When a unit changes its mode, TBaseDevice passes the change to
 * FollowUnitMode, which drops the link or adapts the partner.
 */
#include "QRBMPData/Device/DeviceLink.h"

#include <algorithm>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWQChannels.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/UnitChannelItems.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

Qrbinfo_ns::TQRBInfoFormatter& LinkLog() { return Qrbinfo_ns::InfoFormatter(); }

constexpr const wchar_t* kNoMADIChannel =
    L"Failed to check number of MADI channels! Got invalid parameter, \"Channel\" is NULL or not "
    L"a MADI channel!";
// "Operation done OK."
constexpr std::uint32_t kOperationDoneOK = 0;

// For example, 0x03008005 gives device 3 here, and its set bit 15 makes IsOutputID true.
std::uint32_t DeviceNumber(std::uint32_t audioID) { return audioID >> 24; }
bool IsOutputID(std::uint32_t audioID) { return (audioID & 0x8000) != 0; }

bool IsMADIType(std::int32_t ioType) { return ioType == 13 || ioType == 14; }
bool IsInterlinkType(std::int32_t ioType) { return ioType == 15 || ioType == 16; }

// Gives null for a null link as well as for another implementation of IDeviceLink, so one check
// after the call covers both.
TDeviceLink* AsLink(IDeviceLink* link) { return dynamic_cast<TDeviceLink*>(link); }

bool ListsValue(TObjectsList& list, std::uint32_t value) {
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    if (static_cast<std::uint32_t>(list.GetItem(i).GetValue()) == value) return true;
  return false;
}

}  // namespace

IQRBClass* CreateDeviceLink(IBlockObject* parent, TQRBClassInfo*&) {
  return new TDeviceLink(parent);
}

// ---- TDeviceLink

TDeviceLink::TDeviceLink(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TDeviceLink);
  // The storage entries point straight at the 32-bit members. Only these three are registered
  // here; checkState_ and bothDirections_ are not. FollowUnitMode reads the type back under the
  // name "LinkType", so the two strings must stay equal.
  TQRBPropertyInfoTypesEx d[] = {
      {L"Source", ttypUInt32, tstor(&source_, 0, 32), taccReadWrite, &tpresPlain},
      {L"Target", ttypUInt32, tstor(&target_, 0, 32), taccReadWrite, &tpresPlain},
      {L"LinkType", ttypInt32, tstor(&linkType_, 0, 32), taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

void TDeviceLink::DoIOObject(TBlockFilter* filter) { filter->DoIOProperties(this); }

void TDeviceLink::AfterRead(TBlockFilter*) {
  // A link read from a file starts unchecked; its audio IDs keep their device numbers.
  checkState_ = DLCHECK_UNCHECKED;
}

// Copies the registered values only: the receiver keeps its own check state and both-directions
// flag. A null source or another class changes nothing and returns false.
bool TDeviceLink::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TDeviceLink*>(source);
  if (!other) return false;
  source_ = other->source_;
  target_ = other->target_;
  linkType_ = other->linkType_;
  RefreshCachedValues();
  return true;
}

// ---- TDeviceLinks: construction

TDeviceLinks::TDeviceLinks(IBlockObject* owner, std::uint32_t childID, const wchar_t* elemName)
    : TMPObjectVec(&CLSID_TDeviceLink, owner, childID, elemName, 0),
      interlinkTypes_(std::make_unique<TObjectsList>()),
      messageCode_(kOperationDoneOK) {
  // Dereferences interlinkTypes_, which the initializer list has to create first. The linkable
  // list needs no such care, as GetLinkablePartTypes creates it on first use.
  FillInterlinkTypes();
  RefillLinkableTypes();
}

// Defined here and not in the header, because the unique_ptr members need the complete
// TObjectsList, which the header only forward declares.
TDeviceLinks::~TDeviceLinks() = default;

// Any null on the way from project to child list ends in null. A child must match in both ID and
// class, so one with the same ID but another class is passed over.
TDeviceLinks* TDeviceLinks::OfProject(IMPProject* project) {
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  IBlockObject* data = global ? global->AsBO() : nullptr;
  TBoPtrQueue* children = data ? data->GetChildList() : nullptr;
  if (!children) return nullptr;
  for (IBlockObject* child : *children)
    if (child && child->GetID() == DEVICELINKS_CHILD_ID)
      if (auto* links = dynamic_cast<TDeviceLinks*>(child)) return links;
  return nullptr;
}

// Only one link is followed: the one that starts at the unit's output port, or, when there is
// none, the one that ends at its input port.
void TDeviceLinks::FollowUnitMode(TIOUnit* unit, const TPrevTypeInfo& previous) {
  IDeviceLink* asSource = nullptr;
  IDeviceLink* asTarget = nullptr;
  GetLinksOfUnit(unit, &asSource, &asTarget);
  IDeviceLink* link = asSource ? asSource : asTarget;
  if (!link) return;
  auto* partner = dynamic_cast<TIOUnit*>(GetOtherUnit(link, unit));
  if (!partner) return;
  // True when the unit has become another part type and the partner has not. If both were type 40
  // and the unit is now 41, the partner's 40 equals the previous type and the link goes. A pair
  // whose types differed from the start does not match and keeps its link.
  if (partner->GetTypeID() != unit->GetTypeID() && partner->GetTypeID() == previous.typeID) {
    DeleteLinksOfUnit(unit);
    return;
  }
  // IDeviceLink offers nothing but AsMPO, so the type is read as a property. The cases 3 and 2 are
  // DEVICELINK_INTERLINK and DEVICELINK_MADI.
  switch (link->AsMPO()->AsPM()->GetPropertyInt32(L"LinkType")) {
    case 3:
      if (partner->GetTypeID() == unit->GetTypeID())
        partner->SetModeBits(unit->GetModeBits(), previous.changedMask);
      break;
    case 2: {
      // The partner's port follows this side's 64-channel setting.
      TDLPort own = GetPort(unit, link == asTarget);
      // The partner is looked at from the opposite side: if the link ends at this unit's input,
      // the partner's output port is taken, and the other way round.
      TDLPort other = GetPort(partner, link != asTarget);
      const bool use64 = IsMADI64(&own);
      if (IsMADI64(&other) != use64) SetMADI64(&other, use64);
      break;
    }
    default: break;
  }
}

void TBaseDevice::DeleteUnitLinks(IIOUnit* unit) {
  auto* ioUnit = dynamic_cast<TIOUnit*>(unit);
  if (TDeviceLinks* links = ioUnit ? TDeviceLinks::OfProject(GetProject()) : nullptr)
    links->DeleteLinksOfUnit(ioUnit);
}

void TBaseDevice::SwitchDeviceLinkMode(IIOUnit* unit, const TPrevTypeInfo& previous) {
  auto* ioUnit = dynamic_cast<TIOUnit*>(unit);
  if (TDeviceLinks* links = ioUnit ? TDeviceLinks::OfProject(GetProject()) : nullptr)
    links->FollowUnitMode(ioUnit, previous);
}

TObjectsList& TDeviceLinks::GetLinkablePartTypes() {
  if (!linkableTypes_) linkableTypes_ = std::make_unique<TObjectsList>();
  return *linkableTypes_;
}

// The list is cleared first, so without a database it stays empty; ListLinkableUnits then offers
// no unit and DeleteLinksOfUnit deletes nothing.
void TDeviceLinks::RefillLinkableTypes() {
  TObjectsList& types = GetLinkablePartTypes();
  types.Clear();
  if (Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB())
    database->ListKeyTerms(L"DEVICELINK_PARTTYPES", types, nullptr);
}

void TDeviceLinks::FillInterlinkTypes() {
  interlinkTypes_->Clear();
  if (Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB())
    database->ListKeyTerms(L"InterlinkSignals", *interlinkTypes_, nullptr);
}

// ---- how units answer for their channels

namespace {

// Null means the unit has no item interface of its own; the callers then fall back to its channels
// or, in SetItemLinkTarget, do nothing.
IUnitChannelItems* ChannelItemsOf(TIOUnit* unit) { return dynamic_cast<IUnitChannelItems*>(unit); }

// The first audio ID of each of the unit's channels, with its channel.
template <typename Visit>
void ForEachLinkChannel(TIOUnit* unit, Visit visit) {
  // The visitor returns true to go on and false to stop. Channels without a first audio ID are
  // left out without a gap, so places in lists built from this count only the channels that have
  // one.
  IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
  for (std::uint32_t i = 0; channels && i < channels->Size(); ++i) {
    auto* channel = dynamic_cast<IMPChannel*>(channels->GetByIndex(i));
    ISignalProvidingObject* signals = channel ? channel->AsSignalProvidingObject() : nullptr;
    IAudioIDProvider* range = signals ? signals->GetAudioIDProvider(0) : nullptr;
    IAudioID* first = range ? range->GetAudioID(0) : nullptr;
    if (first && !visit(channel, first)) return;
  }
}

// Compares with a channel's first audio ID only; a further ID of the same channel finds nothing.
IMPChannel* LinkChannelOf(TIOUnit* unit, std::uint32_t audioID) {
  IMPChannel* found = nullptr;
  ForEachLinkChannel(unit, [&](IMPChannel* channel, IAudioID* first) {
    if (first->GetValue() != audioID) return true;
    found = channel;
    return false;
  });
  return found;
}

}  // namespace

// A unit answers through its own items where it has them, else through its channels.
std::vector<std::uint32_t> TDeviceLinks::ListItems(TIOUnit* unit, bool input, bool stereoTwice) {
  if (IUnitChannelItems* items = ChannelItemsOf(unit)) return items->ListItems(input, stereoTwice);
  std::vector<std::uint32_t> list;
  ForEachLinkChannel(unit, [&](IMPChannel*, IAudioID* first) {
    // Skips the other direction: with input true, an output ID makes both sides equal and is left
    // out.
    if (first->IsOutput() == input) return true;
    list.push_back(first->GetValue());
    // Mono, stereo, mono gives four entries with stereoTwice and three without. The doubled form
    // serves for comparing channel counts; lookups by place use the plain form, so that an index
    // means the same item on every call.
    if (stereoTwice && first->GetFormat() == AUDIOFMT_STEREO) list.push_back(first->GetValue());
    return true;
  });
  return list;
}

std::int32_t TDeviceLinks::GetItemIOType(TIOUnit* unit, std::uint32_t audioID) {
  if (IUnitChannelItems* items = ChannelItemsOf(unit)) return items->GetItemIOType(audioID);
  IMPChannel* channel = LinkChannelOf(unit, audioID);
  // The unknown type counts as neither MADI nor interlink, so GetPort leaves the kind at
  // DLPORT_OTHER and PortItem returns the ID unchanged.
  return channel && channel->GetChannelInfo(false) ? channel->GetIOType() : ITEM_IOTYPE_UNKNOWN;
}

void TDeviceLinks::SetItemLinkTarget(TIOUnit* unit, std::uint32_t item, std::uint32_t target) {
  if (IUnitChannelItems* items = ChannelItemsOf(unit)) items->SetItemLinkTarget(item, target);
}

bool TDeviceLinks::SetUnitChannelStereo(TIOUnit* unit, std::uint32_t audioID, bool stereo) {
  if (IUnitChannelItems* items = ChannelItemsOf(unit)) return items->SetChannelStereo(audioID, stereo);
  IMPChannel* channel = LinkChannelOf(unit, audioID);
  return channel && unit->SetChannelStereo(channel, stereo);
}

IBaseDevice* TDeviceLinks::FindDevice(std::uint32_t deviceNumber) {
  IMPProject* project = GetProject();
  return project ? project->GetDevice(deviceNumber) : nullptr;
}

// The ID alone is enough: its top byte picks the device and its output bit the direction to list.
// The items of one unit after another are listed until one holds the ID, so a call costs more than
// a plain lookup. ID 0, an unknown device and an ID that no unit lists give null.
TIOUnit* TDeviceLinks::FindItemUnit(std::uint32_t audioID) {
  if (audioID == 0) return nullptr;
  IBaseDevice* device = FindDevice(DeviceNumber(audioID));
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  if (!units) return nullptr;
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    auto* unit = dynamic_cast<TIOUnit*>(units->GetByIndex(i));
    if (!unit || !IBlockObject::IsBlockObject(unit, "TDeviceLinks::FindItemUnit")) continue;
    if (ItemIndex(unit, audioID, !IsOutputID(audioID)) >= 0) return unit;
  }
  return nullptr;
}

// The place is counted within one direction, from 0. An ID of the other direction is not in the
// list and gives -1, which callers must test before they use the result as an index.
std::int32_t TDeviceLinks::ItemIndex(TIOUnit* unit, std::uint32_t audioID, bool input) {
  const std::vector<std::uint32_t> items = ListItems(unit, input, false);
  const auto found = std::find(items.begin(), items.end(), audioID);
  return found == items.end() ? -1 : static_cast<std::int32_t>(found - items.begin());
}

// ---- units and ports

std::uint32_t TDeviceLinks::ListLinkableUnits(IBaseDevice* device, TObjectsList& list) {
  // Refilled on each call, so the test below works with the database's current terms and not with
  // those read at construction.
  RefillLinkableTypes();
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  if (!units) return 0;
  TObjectsList networkParts;
  if (Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB())
    database->ListKeyTerms(L"AUDIO_NETWORK_PARTS", networkParts, nullptr);
  std::uint32_t added = 0;
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    auto* unit = dynamic_cast<TIOUnit*>(units->GetByIndex(i));
    if (!unit || !ListsValue(GetLinkablePartTypes(), unit->GetTypeID())) continue;
    // Units whose type is listed as an audio network part are offered only if the device allows
    // audio networks.
    if (ListsValue(networkParts, unit->GetTypeID()) && !device->AllowsAudioNetwork()) continue;
    // Units are appended and the caller's list is not cleared; the return value counts just the
    // units added here.
    list.Add(TListObject(static_cast<IBlockObject*>(unit), static_cast<std::int32_t>(unit->GetID()),
                         unit->GetName().c_str()));
    ++added;
  }
  return added;
}

// A port is represented by its first item. For a null unit or an empty direction the result keeps
// audio ID 0, kind DLPORT_OTHER and the label "Port unknown"; MADIPrecondition later turns such a
// port down.
TDLPort TDeviceLinks::GetPort(TIOUnit* unit, bool input) {
  TDLPort port;
  port.unit = unit;
  port.input = input;
  const std::vector<std::uint32_t> items =
      unit ? ListItems(unit, input, false) : std::vector<std::uint32_t>();
  if (items.empty()) return port;
  port.audioID = items.front();
  port.label.clear();
  const std::int32_t ioType = GetItemIOType(unit, port.audioID);
  const wchar_t* side = input ? L"in" : L"out";
  if (IsMADIType(ioType)) {
    port.kind = DLPORT_MADI;
    port.text = Platform::FormatW(L"MADIsub %s", side);
  } else if (IsInterlinkType(ioType)) {
    port.kind = DLPORT_INTERLINK;
    port.text = Platform::FormatW(L"Interlink %s", side);
  }
  return port;
}

bool TDeviceLinks::GetUnitText(IBlockObject* object, std::wstring& text) {
  auto* unit = dynamic_cast<TIOUnit*>(object);
  if (!unit) return false;
  text = Platform::FormatW(L"%s", unit->GetDescriptionText(false).c_str());
  return true;
}

std::uint32_t TDeviceLinks::GetPortCount(IBlockObject* object) {
  return dynamic_cast<TIOUnit*>(object) ? 2 : 0;
}

// Changes the port's first item only, since that is the one ID a port carries.
bool TDeviceLinks::SetPortStereo(TDLPort* port, bool stereo) {
  if (!port || !port->unit) return false;
  return SetUnitChannelStereo(port->unit, port->audioID, stereo);
}

// ---- MADI mode of a port

bool TDeviceLinks::MADIPrecondition(TDLPort* port) {
  if (port && port->unit && port->audioID != 0 &&
      IsMADIType(GetItemIOType(port->unit, port->audioID)))
    return true;
  // A stored MADI link can meet a port that is no MADI port: the check says no.
  LinkLog().PrintMessage(0x2003, L"%s", kNoMADIChannel);
  return false;
}

// Counts under the function block bits passed in, not those the unit has now, so SetMADI64 can try
// out a mode before it switches. Without a database or part the count is 0, which matches neither
// 28 nor 32.
std::uint32_t TDeviceLinks::CountMADIChannels(TIOUnit* unit, std::uint32_t fctBlockBits) {
  Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  if (!database || !part) return 0;
  Hwinfo_ns::THWQChannels query;
  const std::vector<Hwinfo_ns::TAudioType> audioTypes{63};
  const std::vector<Hwinfo_ns::TIOType> ioTypes{14};
  query.SetAudioTypeInclude(&audioTypes);
  query.SetIOTypeInclude(&ioTypes);
  query.SetDirectionInclude(Hwinfo_ns::HWQ_DIR_FLAG_SET);
  TObjectsList channels;
  return static_cast<std::uint32_t>(
      database->ListPartChannels(part, fctBlockBits, channels, &query));
}

bool TDeviceLinks::IsMADI64(TDLPort* port) {
  if (!MADIPrecondition(port)) return false;
  // The count is half the number of MADI channels: 32 stands for 64-channel mode and 28 for 56.
  // Any other count reads as not 64.
  return CountMADIChannels(port->unit, port->unit->GetModeBits()) == 32;
}

bool TDeviceLinks::SetMADI64(TDLPort* port, bool use64) {
  if (!MADIPrecondition(port)) return false;
  // False also means that the port already has the wanted setting. Callers can therefore read true
  // as a mode change that was made, but not false as a failure.
  if (IsMADI64(port) == use64) return false;
  const std::uint32_t wanted = use64 ? 32 : 28;
  Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = port->unit->GetPartInfo();
  TObjectsList modes;
  if (database && part) database->ListPartModes(part, modes);
  // Takes the first mode whose count fits, for example 28 when leaving 64-channel mode, and passes
  // that mode's own filter along with its bits. If none fits, the unit keeps its mode and the
  // result is false.
  for (std::uint32_t i = 0; i < modes.Count(); ++i) {
    Hwinfo_ns::IHWInfo* info = modes.GetItem(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
    if (!info) continue;
    TQRBPropertyManager* mode = info->GetPropertyManager();
    const std::uint32_t bits = mode->GetPropertyUInt32(L"ActiveFctBlockBits");
    if (CountMADIChannels(port->unit, bits) != wanted) continue;
    return port->unit->SetModeBits(bits, mode->GetPropertyUInt32(L"BitFilter"));
  }
  return false;
}

// ---- lookups

std::uint32_t TDeviceLinks::PortItem(std::uint32_t audioID) {
  // MADI and interlink links are looked up by the first item of a port, so any channel has to be
  // mapped to it. With outputs 0x03008010, 0x03008011 and 0x03008012, the last one gives
  // 0x03008010.
  TIOUnit* unit = FindItemUnit(audioID);
  // An ID whose unit can't be found is returned as it is, so a link that stores this very value
  // can still be matched.
  if (!unit) return audioID;
  const std::int32_t ioType = GetItemIOType(unit, audioID);
  if (!IsMADIType(ioType) && !IsInterlinkType(ioType)) return audioID;
  const std::vector<std::uint32_t> items = ListItems(unit, !IsOutputID(audioID), false);
  return items.empty() ? audioID : items.front();
}

IDeviceLink* TDeviceLinks::FindLink(std::uint32_t audioID, bool bySource) {
  // The port's key walks every unit of the device; with no links there is nothing to match.
  if (audioID == 0 || Size() == 0) return nullptr;
  // The key is compared with the stored ends as they are. A MADI or interlink link is therefore
  // found only if it stores the first item of its port. If several links match, the first in the
  // vector wins.
  const std::uint32_t key = PortItem(audioID);
  for (std::uint32_t i = 0; i < Size(); ++i) {
    auto* link = dynamic_cast<TDeviceLink*>(GetByIndex(i));
    if (link && (bySource ? link->GetSource() : link->GetTarget()) == key) return link;
  }
  return nullptr;
}

IDeviceLink* TDeviceLinks::FindLinkBySource(std::uint32_t audioID) {
  return FindLink(audioID, true);
}

IDeviceLink* TDeviceLinks::FindLinkByTarget(std::uint32_t audioID) {
  return FindLink(audioID, false);
}

// Signal runs from outputs to inputs, so an output ID can only be a link's source and an input ID
// only its target.
IDeviceLink* TDeviceLinks::FindLinkOf(std::uint32_t audioID) {
  return IsOutputID(audioID) ? FindLinkBySource(audioID) : FindLinkByTarget(audioID);
}

bool TDeviceLinks::HasLink(std::uint32_t audioID) { return FindLinkOf(audioID) != nullptr; }

// Carries the item's place over to the other end. If the item is third among its unit's outputs,
// the result is the third input of the linked unit. It is 0 when there is no link, when a unit
// can't be found or when the other port has fewer items.
std::uint32_t TDeviceLinks::GetLinkedChannel(std::uint32_t item) {
  TDeviceLink* link = AsLink(FindLinkOf(item));
  TIOUnit* unit = FindItemUnit(item);
  if (!link || !unit) return 0;
  const bool output = IsOutputID(item);
  TIOUnit* other = FindItemUnit(output ? link->GetTarget() : link->GetSource());
  const std::int32_t index = ItemIndex(unit, item, !output);
  if (!other || index < 0) return 0;
  const std::vector<std::uint32_t> items = ListItems(other, output, false);
  return static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)]
                                                        : 0;
}

void TDeviceLinks::LinkChannel(std::uint32_t item) {
  // Depends on the link being in the vector already. A result of 0 leaves the item's present
  // target untouched.
  const std::uint32_t target = GetLinkedChannel(item);
  if (target != 0) SetItemLinkTarget(FindItemUnit(item), item, target);
}

// Both ends are looked up among the outputs, so an end that is an input adds -1 and the place of
// the output decides. With no end found the result is -1.
std::int32_t TDeviceLinks::GetLinkPortIndex(IDeviceLink* link) {
  TDeviceLink* own = AsLink(link);
  if (!own) return -1;
  std::int32_t index = -1;
  for (std::uint32_t end : {own->GetSource(), own->GetTarget()})
    if (TIOUnit* unit = FindItemUnit(end)) index = std::max(index, ItemIndex(unit, end, false));
  return index;
}

// Both ends must resolve to units, or the result is null. A unit that is not the target, even one
// outside the link, gets the target unit.
TIOUnit* TDeviceLinks::GetOtherUnit(IDeviceLink* link, TIOUnit* unit) {
  TDeviceLink* own = AsLink(link);
  if (!own || !unit) return nullptr;
  TIOUnit* source = FindItemUnit(own->GetSource());
  TIOUnit* target = FindItemUnit(own->GetTarget());
  if (!source || !target) return nullptr;
  return unit != target ? target : source;
}

bool TDeviceLinks::GetLinksOfUnit(TIOUnit* unit, IDeviceLink** asSource, IDeviceLink** asTarget) {
  // Cleared before the first return, so callers may read the pointers without looking at the
  // result. Either pointer may be null if that side is not wanted.
  if (asSource) *asSource = nullptr;
  if (asTarget) *asTarget = nullptr;
  if (!unit || Size() == 0) return false;
  bool found = false;
  const std::vector<std::uint32_t> inputs = ListItems(unit, true, false);
  if (!inputs.empty())
    if (TDeviceLink* link = AsLink(FindLinkByTarget(inputs.front()));
        link && link->GetTarget() == inputs.front()) {
      if (asTarget) *asTarget = link;
      found = true;
    }
  const std::vector<std::uint32_t> outputs = ListItems(unit, false, false);
  if (!outputs.empty())
    if (TDeviceLink* link = AsLink(FindLinkBySource(outputs.front()));
        link && link->GetSource() == outputs.front()) {
      if (asSource) *asSource = link;
      found = true;
    }
  return found;
}

bool TDeviceLinks::DeleteLinksOfUnit(TIOUnit* unit) {
  // The unit's type is tested against the list as last filled; a type that is not in it keeps its
  // links.
  if (!unit || Size() == 0 || !ListsValue(GetLinkablePartTypes(), unit->GetTypeID()))
    return false;
  bool deleted = false;
  // At most one link goes per direction: the input side finds it by target, the output side by
  // source, in both cases through the port's first item.
  for (bool input : {true, false}) {
    const std::vector<std::uint32_t> items = ListItems(unit, input, false);
    if (items.empty()) continue;
    if (auto* link = dynamic_cast<IBlockObject*>(FindLinkOf(items.front()))) {
      DeleteObject(link);
      deleted = true;
    }
  }
  return deleted;
}

bool TDeviceLinks::AcceptsLinkSource(std::uint32_t target, std::int32_t kind, std::uint32_t source,
                                     std::int32_t sourceKind) {
  // Kinds must agree and one ID must be an output and the other an input. The units are asked only
  // if both are found; otherwise these ID tests alone decide.
  if (kind != sourceKind || target == 0 || source == 0) return false;
  if (IsOutputID(target) == IsOutputID(source)) return false;
  TIOUnit* targetUnit = FindItemUnit(target);
  TIOUnit* sourceUnit = FindItemUnit(source);
  if (targetUnit && sourceUnit) return targetUnit->AcceptsOtherSource(targetUnit, sourceUnit);
  return true;
}

// ---- check, repair, add

std::int32_t TDeviceLinks::CheckLink(IDeviceLink* link) {
  TDeviceLink* own = AsLink(link);
  if (!own) return DLCHECK_NONE;
  const bool source = own->GetSource() != 0;
  const bool target = own->GetTarget() != 0;
  if (!source && !target) return DLCHECK_NONE;
  if (!source) return DLCHECK_NO_SOURCE;
  if (!target) return DLCHECK_NO_TARGET;
  TIOUnit* sourceUnit = FindItemUnit(own->GetSource());
  TIOUnit* targetUnit = FindItemUnit(own->GetTarget());
  // For MADI only the channel mode counts, not the number of items. A source with count 32 and a
  // target with 28 give DLCHECK_SOURCE64.
  if (own->GetLinkType() == DEVICELINK_MADI) {
    TDLPort sourcePort = GetPort(sourceUnit, false);
    TDLPort targetPort = GetPort(targetUnit, true);
    const bool source64 = IsMADI64(&sourcePort);
    const bool target64 = IsMADI64(&targetPort);
    if (source64 == target64) return DLCHECK_OK;
    return source64 ? DLCHECK_SOURCE64 : DLCHECK_TARGET64;
  }
  // A stereo item counts as two here, so two mono outputs match one stereo input.
  const std::size_t outputs = sourceUnit ? ListItems(sourceUnit, false, true).size() : 0;
  const std::size_t inputs = targetUnit ? ListItems(targetUnit, true, true).size() : 0;
  return outputs == inputs ? DLCHECK_OK : DLCHECK_COUNTS;
}

bool TDeviceLinks::ResolveLink(IDeviceLink* link) {
  TDeviceLink* own = AsLink(link);
  if (!own) return false;
  const std::int32_t state = CheckLink(link);
  own->SetCheckState(state);
  if (state == DLCHECK_OK) return true;
  // Repair changes units, so it needs both devices in the project. The first check's result is
  // already stored in the link at this point.
  if (!FindDevice(DeviceNumber(own->GetSource())) || !FindDevice(DeviceNumber(own->GetTarget())))
    return false;
  TIOUnit* sourceUnit = FindItemUnit(own->GetSource());
  TIOUnit* targetUnit = FindItemUnit(own->GetTarget());
  // The target always adapts to the source, whichever side has 64 channels.
  if (state == DLCHECK_SOURCE64 || state == DLCHECK_TARGET64) {
    TDLPort sourcePort = GetPort(sourceUnit, false);
    TDLPort targetPort = GetPort(targetUnit, true);
    // Has to be read before the switch: afterwards the old target ID may be missing from the list
    // and its place lost.
    const std::int32_t targetIndex = ItemIndex(targetUnit, own->GetTarget(), true);
    // The other channel count gives the port items of its own: the link follows to the same place.
    if (SetMADI64(&targetPort, IsMADI64(&sourcePort)) && targetIndex >= 0) {
      const std::vector<std::uint32_t> inputs = ListItems(targetUnit, true, false);
      // If the place lies past the end of the new list, the link keeps its old target.
      if (static_cast<std::size_t>(targetIndex) < inputs.size())
        own->SetTarget(inputs[static_cast<std::size_t>(targetIndex)]);
    }
  } else if (state == DLCHECK_COUNTS && sourceUnit && targetUnit &&
             ListItems(targetUnit, true, true).size() !=
                 ListItems(sourceUnit, false, true).size() &&
             sourceUnit->GetTypeID() == targetUnit->GetTypeID()) {
    // Mode bits mean the same only between units of one part type.
    std::int32_t position = ItemIndex(sourceUnit, own->GetSource(), false);
    if (own->GetBothDirections())
      position = std::max(position, ItemIndex(targetUnit, own->GetTarget(), false));
    const auto sourceItems = static_cast<std::int32_t>(ListItems(sourceUnit, false, false).size());
    // The mask 0xFFFFFFFF hands over all mode bits, unlike FollowUnitMode, which passes on only
    // the changed ones.
    if (sourceItems < position) sourceUnit->SetModeBits(targetUnit->GetModeBits(), 0xFFFFFFFF);
    else targetUnit->SetModeBits(sourceUnit->GetModeBits(), 0xFFFFFFFF);
  }
  // Checked again because a mode change can fail or may not even out the two sides; only this
  // second result decides.
  const std::int32_t after = CheckLink(link);
  own->SetCheckState(after);
  return after == DLCHECK_OK;
}

TDeviceLink* TDeviceLinks::NewLink(std::int32_t type, std::uint32_t source, std::uint32_t target) {
  auto* link = dynamic_cast<TDeviceLink*>(InsertNewObject(-1));
  if (!link) return nullptr;
  // Each link its own ID, so that an undo step puts back the very links it removed.
  std::uint32_t highest = 0;
  // The new link is already in the vector and is left out, so its initial ID can't raise the
  // maximum. IDs 1, 2 and 5 lead to 6, so gaps are not filled; a first link gets 1.
  for (std::uint32_t i = 0; i < Size(); ++i)
    if (IBlockObject* other = GetByIndex(i); other && other != link) highest = std::max(highest, other->GetID());
  link->InvalidateID();
  link->SetID(highest + 1, 0);
  link->SetSource(source);
  link->SetTarget(target);
  link->SetLinkType(type);
  link->RefreshCachedValues();
  return link;
}

// Call this after the links have been inserted. The MADI branch asks GetLinkedChannel, which
// searches the vector, while the interlink branch pairs items directly by place.
void TDeviceLinks::LinkItems(TDeviceLink* link, bool bothDirections) {
  TIOUnit* sourceUnit = FindItemUnit(link->GetSource());
  TIOUnit* targetUnit = FindItemUnit(link->GetTarget());
  if (!sourceUnit || !targetUnit) return;
  if (link->GetLinkType() == DEVICELINK_MADI) {
    // The second round covers the source unit's inputs. They are found through the reverse link,
    // so without one GetLinkedChannel returns 0 and they are skipped.
    for (bool input : {false, true}) {
      if (input && !bothDirections) break;
      for (std::uint32_t item : ListItems(sourceUnit, input, false))
        if (const std::uint32_t other = GetLinkedChannel(item); other != 0)
          SetItemLinkTarget(sourceUnit, item, other);
    }
    return;
  }
  // A link of any other type is stored, but no item gets a target from it.
  if (link->GetLinkType() != DEVICELINK_INTERLINK) return;
  auto pair = [this](TIOUnit* from, TIOUnit* to) {
    const std::vector<std::uint32_t> a = ListItems(from, false, false);
    const std::vector<std::uint32_t> b = ListItems(to, true, false);
    // Items pair up only as far as both units have them.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      SetItemLinkTarget(from, a[i], b[i]);
  };
  pair(sourceUnit, targetUnit);
  // The reverse direction has its own lists: the target unit's outputs go to the source unit's
  // inputs.
  if (bothDirections) pair(targetUnit, sourceUnit);
}

// The template is not inserted itself; it supplies type, ends and the both-directions flag for a
// new link. ResolveLink may change its check state and its target, so the caller can find both
// altered.
bool TDeviceLinks::AddDeviceLink(IDeviceLink* templateLink) {
  TDeviceLink* model = AsLink(templateLink);
  if (!model) return false;
  IQRBUndoRecorder* recorder = GetUndoManager();
  auto* undo = dynamic_cast<IUndoManager*>(recorder);
  // The repair's mode changes belong to the link's step: a refused link takes them back.
  if (undo) undo->BeginEdit();
  // The vector has to be recorded before NewLink changes it, so that undo can return to the state
  // without the link.
  if (recorder) recorder->SaveObject(this, L"Add DeviceLink", L"", L"");
  if (!ResolveLink(templateLink)) {
    if (undo) undo->CancelEdit(L"Add DeviceLink");
    return false;
  }
  // The ends are read only now, because the repair may have moved the template's target to another
  // item.
  TDeviceLink* link = NewLink(model->GetLinkType(), model->GetSource(), model->GetTarget());
  if (link && model->GetBothDirections()) {
    TIOUnit* sourceUnit = FindItemUnit(link->GetSource());
    TIOUnit* targetUnit = FindItemUnit(link->GetTarget());
    std::uint32_t mappedTarget = 0;
    std::uint32_t mappedSource = 0;
    if (targetUnit) {
      // The reverse link starts at the target unit's output that has the same place as the target
      // input: input place 0 leads to output place 0. If there is no such output, mappedTarget
      // stays 0 and no reverse link is made.
      const std::int32_t index = ItemIndex(targetUnit, link->GetTarget(), true);
      const std::vector<std::uint32_t> outputs = ListItems(targetUnit, false, false);
      if (index >= 0 && static_cast<std::size_t>(index) < outputs.size())
        mappedTarget = outputs[static_cast<std::size_t>(index)];
    }
    if (sourceUnit) {
      // The same for the other end: the place of the source output selects an input of the source
      // unit.
      const std::int32_t index = ItemIndex(sourceUnit, link->GetSource(), false);
      const std::vector<std::uint32_t> inputs = ListItems(sourceUnit, true, false);
      if (index >= 0 && static_cast<std::size_t>(index) < inputs.size())
        mappedSource = inputs[static_cast<std::size_t>(index)];
    }
    // A reverse link needs an item at that place on both opposite ports.
    if (mappedTarget != 0 && mappedSource != 0 &&
        !(FindLinkBySource(mappedTarget) && FindLinkByTarget(mappedSource)))
      NewLink(model->GetLinkType(), mappedTarget, mappedSource);
  }
  // Comes after both NewLink calls, since the MADI branch needs the reverse link to find targets
  // for the source unit's inputs.
  if (link) LinkItems(link, model->GetBothDirections());
  if (undo) undo->EndEdit(L"Add DeviceLink");
  return link != nullptr;
}

}  // namespace Mpd_ns
