// Type exchange and mode change of a unit: the entry points, the device's answer on free
// addresses, and the patches of the hardware database; the exchange's own steps are the unit's
// exchange part (UnitExchange.cpp).
#include <algorithm>
#include <set>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/XMLClassDef.h"
#include "QRBMPData/Audio/UnitAudioBuilder.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/ChannelSettings.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/UnitExchange.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBMPData/IOUnit/UnitPorts.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManagerIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

Qrbinfo_ns::TQRBInfoFormatter& PatchLog() { return Qrbinfo_ns::InfoFormatter(); }

TQRBPropertyManager* PatchProperties(const TListObject& item) {
  Hwinfo_ns::IHWInfo* info = item.GetHWInfo<Hwinfo_ns::IHWInfo>();
  return info ? info->GetPropertyManager() : nullptr;
}

}  // namespace

bool TIOUnit::SetTypeID(std::uint32_t typeID, const std::uint32_t* modeID,
                        const std::uint32_t* modeBits, const std::uint32_t* mask) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (typeID == typeID_) {
    if (modeID) {
      Hwinfo_ns::IHWPartMode* mode =
          database ? database->GetPartMode(GetPartInfo(), *modeID) : nullptr;
      Hwinfo_ns::IHWInfo* info = mode ? mode->GetHWInfo() : nullptr;
      if (!info) return false;
      return SetModeBits(info->GetPropertyManager()->GetPropertyUInt32(L"ActiveFctBlockBits"),
                         0xFFFFFFFF);
    }
    if (modeBits) return SetModeBits(*modeBits, mask ? *mask : 0xFFFFFFFF);
    return false;
  }

  // The new type is checked before anything changes: a type the database lacks, or an
  // exchange the device has no room for, leaves the unit and its connections as they were.
  Hwinfo_ns::IHWPartInfo* newPart = database ? database->GetPartInfo(typeID) : nullptr;
  if (!newPart) {
    PatchLog().PrintMessage(
        0x2003, L"TIOUnit::SetTypeID - unit %u: type %u is not in the database", GetID(), typeID);
    return false;
  }
  std::uint32_t newBits = newPart->GetDefaultModeBits();
  if (modeID && *modeID != newPart->GetDefaultMode()) {
    Hwinfo_ns::IHWPartMode* mode = database->GetPartMode(newPart, *modeID);
    if (Hwinfo_ns::IHWInfo* info = mode ? mode->GetHWInfo() : nullptr)
      newBits = info->GetPropertyManager()->GetPropertyUInt32(L"ActiveFctBlockBits");
  } else if (modeBits && *modeBits != newPart->GetDefaultModeBits()) {
    newBits = *modeBits;
  }
  const TPrevTypeInfo previous{typeID_, modeBits_, 0xFFFFFFFF};
  typeID_ = typeID;
  modeBits_ = newBits;
  const bool accepted = previous.typeID == 0 || CheckExchangeResources(previous);
  typeID_ = previous.typeID;
  modeBits_ = previous.modeBits;
  if (!accepted) return false;

  SaveUndo(L"Set", L"Type", std::to_wstring(typeID));
  TObjectsList buffer;
  const std::uint32_t version = [this] {
    IMPProject* project = GetProject();
    IMPProjectManager* manager = project ? project->GetProjectManager() : nullptr;
    return manager ? manager->GetVersion() : 0u;
  }();
  ApplyPatches(GetPartInfo(), version, 0xFFFFFFFF, 3, &buffer);
  typeID_ = typeID;
  modeBits_ = newBits;
  RefreshCachedValues();
  const bool result = InitFromPart(previous);
  ApplyPatches(newPart, version, 0xFFFFFFFF, 2, &buffer);
  return result;
}

bool TIOUnit::SetModeBits(std::uint32_t bits, std::uint32_t mask) {
  // The resulting bits decide: a change that leaves them as they are changes nothing.
  const std::uint32_t result = (modeBits_ & ~mask) | bits;
  if (bits == modeBits_ || result == modeBits_) return false;
  const TPrevTypeInfo previous{typeID_, modeBits_, mask};
  SaveUndo(L"Set", L"Mode", std::to_wstring(bits));
  modeBits_ = result;
  RefreshCachedValues();
  return InitFromPart(previous);
}

bool TIOUnit::RunScript(IQRBProperty* property, int eventKind, const std::wstring& script,
                        const TQRBPropertyData& oldValue, const TQRBPropertyData& newValue) {
  (void)oldValue;
  if (eventKind != 2 || script != L"MODEBITSCHANGE") return false;
  // The definition's bit position and width place the value among the mode bits.
  std::uint32_t shift = 0;
  std::uint32_t mask = 0xFFFFFFFF;
  const std::wstring name =
      property ? Platform::ToUpper(property->GetName()) : L"";
  if (TXMLClassDef* definition = GetClassDef())
    for (const TXMLPropGroupDef& group : definition->groups)
      for (const TXMLPropDef* prop :
           group.second ? group.second->properties : std::vector<TXMLPropDef*>())
        if (prop && prop->name == name && prop->size != 0) {
          shift = prop->offset;
          mask = (prop->size >= 32 ? 0xFFFFFFFFu : ((1u << prop->size) - 1u)) << shift;
        }
  SetModeBits(newValue.ToUInt32() << shift, mask);
  return true;
}

bool TIOUnit::CanAllocate(std::uint32_t blocks, std::uint32_t length, bool pots) {
  IAllocProvider* provider = GetAllocProvider();
  if (!provider) return true;
  const auto size = static_cast<std::uint16_t>(std::min<std::uint32_t>(length, 0xFFFF));
  return pots ? provider->CanAllocPotBlocks(size, blocks)
              : provider->CanAllocLogicBlocks(size, blocks);
}

bool TIOUnit::CheckExchangeResources(const TPrevTypeInfo& previous) {
  return exchange_->CheckResources(previous);
}

bool TIOUnit::ReleaseIncompatibles(const TPrevTypeInfo& previous) {
  return exchange_->ReleaseIncompatibles(previous);
}

void TIOUnit::ShowExchangeMessages(const TPrevTypeInfo& previous) {
  exchange_->ShowMessages(previous);
}

void TIOUnit::ApplyPatches(Hwinfo_ns::IHWPartInfo* part, std::uint32_t version,
                           std::uint32_t upperVersion, std::uint16_t phase, TObjectsList* buffer) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!database || !part) return;
  TObjectsList patches;
  database->ListPatches(part, patches);
  for (std::uint32_t i = 0; i < patches.Count(); ++i) {
    TQRBPropertyManager* patch = PatchProperties(patches.GetItem(i));
    if (!patch) continue;
    if (static_cast<std::uint16_t>(patch->GetPropertyUInt32(L"PatchTime")) != phase) continue;
    const std::uint32_t fromRev = patch->GetPropertyUInt32(L"FromRev");
    const std::uint32_t toRev = patch->GetPropertyUInt32(L"ToRev");
    if (fromRev > version || upperVersion > toRev) {
      PatchLog().PrintMessage(0x2003, L"Patch skipped: Version range %08x-%08x not covered",
                                 fromRev, toRev);
      continue;
    }
    const std::uint32_t type = patch->GetPropertyUInt32(L"Type");
    const std::uint32_t oldValue = patch->GetPropertyUInt32(L"OldValue");
    const std::uint32_t newValue = patch->GetPropertyUInt32(L"NewValue");
    const std::uint32_t bufferID = patch->GetPropertyUInt32(L"BufferID");
    auto findEntry = [buffer, bufferID]() -> TListObject* {
      for (std::uint32_t j = 0; buffer && j < buffer->Count(); ++j)
        if (static_cast<std::uint32_t>(buffer->GetItem(j).GetValue()) == bufferID)
          return &buffer->GetItem(j);
      return nullptr;
    };
    switch (type) {
      case 1:
        if (oldValue == modeBits_) {
          modeBits_ = newValue;
          RefreshCachedValues();
          PatchLog().PrintMessage(0x2003, L"Patch applied: Type %d OldValue(%d)->NewValue(%d)",
                                     static_cast<int>(type), static_cast<int>(oldValue),
                                     static_cast<int>(newValue));
        }
        break;
      case 2: {
        auto* connect = dynamic_cast<TIOUnitPortConnect*>(ports_->GetConnects().GetByID(oldValue));
        if (!connect || !buffer) break;
        const TUnitItemIdent peer = connect->GetRemoteIdent();
        buffer->Add(TListObject(static_cast<std::int32_t>(bufferID), L"",
                                static_cast<std::int32_t>(peer.GetWord())));
        TIOUnit* peerUnit = FindUnitByID(peer.unit);
        PatchLog().PrintMessage(
            0x2004, L"Patch applied: Type %d BufferID %d Store Connection %s.%d -> %s.%d",
            static_cast<int>(type), static_cast<int>(bufferID), GetDescriptionText(true).c_str(),
            static_cast<int>(oldValue), peerUnit ? peerUnit->GetDescriptionText(true).c_str() : L"",
            static_cast<int>(peer.port));
        break;
      }
      case 3: {
        TListObject* entry = findEntry();
        if (!entry) break;
        const TUnitItemIdent peer(static_cast<std::uint32_t>(entry->GetSubValue()));
        TIOUnit* local =
            newValue == 0 ? this : FindSubUnitOrComponent(static_cast<std::uint16_t>(newValue));
        TIOUnit* peerUnit = FindUnitByID(peer.unit);
        const bool done = local && peerUnit && ConnectToPeer(local, peerUnit, peer.port);
        PatchLog().PrintMessage(
            done ? 0x2004 : 0x2003,
            done ? L"Patch applied: Type %d BufferID %d Restore Connection %s.X -> "
                   L"%s.%d"
                 : L"Patch failed: Type %d BufferID %d Restore Connection %s.X -> "
                   L"%s.%d",
            static_cast<int>(type), static_cast<int>(bufferID),
            local ? local->GetDescriptionText(true).c_str() : L"",
            peerUnit ? peerUnit->GetDescriptionText(true).c_str() : L"",
            static_cast<int>(peer.port));
        break;
      }
      case 4: {
        IMPChannel* channel = FindChannelByProvider(oldValue >> 16, oldValue & 0xFFFF);
        TChannelSettings settings;
        if (!channel || !buffer || !channel->GetChannelSettings(&settings)) break;
        TListObject entry(static_cast<IQRBEditObject*>(&settings), nullptr, true);
        entry.SetValue(static_cast<std::int32_t>(bufferID));
        buffer->Add(entry);
        break;
      }
      case 5: {
        TListObject* entry = findEntry();
        IMPChannel* channel = FindChannelByProvider(oldValue >> 16, oldValue & 0xFFFF);
        auto* settings =
            entry ? dynamic_cast<TChannelSettings*>(entry->TryGetEditObject()) : nullptr;
        if (channel && settings) channel->ApplyChannelSettings(settings);
        break;
      }
      case 6: {
        const std::uint16_t port = static_cast<std::uint16_t>(newValue & 0xFFFF);
        TIOUnit* unit = FindSubUnitOrComponent(static_cast<std::uint16_t>(newValue >> 16));
        const bool done = unit && unit->DisconnectPort(port);
        PatchLog().PrintMessage(0x2004, L"Patch %s: Type %d Disconnect %s.%d",
                                   done ? L"applied" : L"failed", static_cast<int>(type),
                                   unit ? unit->GetDescriptionText(true).c_str() : L"",
                                   static_cast<int>(port));
        break;
      }
      default:
        PatchLog().PrintMessage(0x2003, L"Patch failed unknown command type: %d",
                                   static_cast<int>(type));
        break;
    }
  }
}

bool TIOUnit::ConnectToPeer(TIOUnit* local, TIOUnit* peer, std::uint16_t port) {
  // The device chooses the free interface of the local side that fits the peer's port.
  IBaseDevice* device = GetDevice();
  return device && device->ConnectPartToInterface(local, peer, port, false) != 0;
}

}  // namespace Mpd_ns
