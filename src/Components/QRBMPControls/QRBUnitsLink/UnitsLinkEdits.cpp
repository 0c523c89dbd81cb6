// The unit edits of the unit edit controller: the edit callback with its kinds, the direct
// operations on the selected unit and port, deleting a unit, setting its mode and adding a part.
#include <optional>
#include <string>

#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLinkIds.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Unitslink_ns {

using Mpd_ns::IBaseDevice;
using Mpd_ns::IIOUnit;
using Mpd_ns::TBUnitItemIdent;
using Mpd_ns::TUnitItemIdent;

namespace {

// Both ends belong to the range: 0xFF00 and 0xFFFF are in, 0xFEFF and 0x10000 are out.
// FindFreeTopLevelUnit passes over units with such IDs when it looks for a partner.
bool UecInReservedRange(std::uint32_t id) { return id >= 0xFF00 && id <= 0xFFFF; }

// The unit a connection at the port leads to, followed to the unit it maps to.
IIOUnit* UecMappedPeer(IIOUnit* unit, std::uint32_t port) {
  // GetPeerAtPort fills this with the port at the peer's end; the mapping below needs that port,
  // not the caller's.
  std::uint32_t peerPort = 0;
  IIOUnit* peer = unit ? unit->GetPeerAtPort(port, peerPort) : nullptr;
  // The cast gives null both for no peer and for a peer of another class, so either case returns
  // the peer as found, unmapped.
  auto* concrete = dynamic_cast<Mpd_ns::TIOUnit*>(peer);
  if (!concrete) return peer;
  return concrete->MapPortFromChild(peerPort);
}

// The caption also decides whether OnEditCB opens an undo step. The kinds listed change units or
// connections; the accept kinds and the queries fall to the default, and null keeps mere tests
// during a drag from opening a step.
const wchar_t* UecCaptionOf(std::int32_t kind) {
  switch (kind) {
    case uet_AddPart: return L"Add IOUnit";
    case uet_AddConnectPart: return L"Add + Connect IOUnit";
    case uet_ConnectUnit: return L"Connect IOUnit";
    case uet_DisconnectUnit: return L"Disconnect IOUnit";
    case uet_ReConnectUnit: return L"Reconnect IOUnit";
    case uet_SwapUnits: return L"Swap IOUnits";
    default: return nullptr;
  }
}

}  // namespace

// Kind and result describe the same edit, so they are written together. ConnectUnit and its like
// call this after their edit step has closed, while DeleteUnit calls it first with a failure and
// later overwrites the result alone.
void TQRBUnitEditController::Record(std::int32_t kind, std::int32_t result) {
  lastEditKind_ = kind;
  lastEditResult_ = result;
}

// ---- the two shared checks

std::int32_t TQRBUnitEditController::UEC_AreUnitsConnected(IBaseDevice* device,
                                                           const TUnitItemIdent& first,
                                                           const TUnitItemIdent& second) {
  // A missing device and an ID that leads to no unit end in the same code. Only the unit half of
  // the idents is read; the ports play no part.
  IIOUnit* a = device ? device->GetIOUnit(first.unit) : nullptr;
  IIOUnit* b = device ? device->GetIOUnit(second.unit) : nullptr;
  if (!a || !b) return uer_ErrUnkownUnitID;
  // GetPortOf gives the first unit's port that leads to the second, and 0 stands for none, so
  // asking from one side is enough.
  return a->GetPortOf(b) != 0 ? uer_UnitsConnctd : uer_UnitsNotConnctd;
}

// Shared by the accept kinds for disconnecting, reconnecting and swapping. The tests go from unit
// to port to connection and the first that fails gives the code, so uer_Accepted means that the
// unit is listed in the device and its port leads to a unit.
std::int32_t TQRBUnitEditController::UEC_CheckPortConnected(IBaseDevice* device,
                                                            const TUnitItemIdent& ident) {
  IIOUnit* unit = device ? device->GetIOUnit(ident.unit) : nullptr;
  if (!unit) return uer_ErrUnkownUnitID;
  if (ident.port == 0) return uer_NoPort;
  // A unit found by ID must also stand in the device's own unit list. Both sides are compared as
  // IMPObject, since pointers to different bases of one object need not be equal.
  bool listed = false;
  if (Mpd_ns::TMPObjectVec* units = device->GetIOUnits())
    for (std::uint32_t i = 0; i < units->Size() && !listed; ++i)
      listed = dynamic_cast<Mpd_ns::IMPObject*>(units->GetByIndex(i)) == unit->AsMPO();
  // The units tree reads this code as a test without an answer and turns it into a refusal itself.
  if (!listed) return uer_UnknownResult;
  std::uint32_t peerPort = 0;
  if (!unit->GetPeerAtPort(ident.port, peerPort)) return uer_PortNotConnected;
  // A direct peer is not enough: if the mapping ends in null, the port counts as not connected.
  return UecMappedPeer(unit, ident.port) ? uer_Accepted : uer_PortNotConnected;
}

// The first match in list order wins, and without a device or a match the result is null.
IIOUnit* TQRBUnitEditController::FindFreeTopLevelUnit(std::uint32_t partType, IIOUnit* except) {
  Mpd_ns::TMPObjectVec* units = device_ ? device_->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(i));
    // Units inside a parent or a package are left out, and so is the one given as except:
    // RunAddConnectPart passes the unit it has just inserted, which would otherwise be a candidate
    // for its own partner.
    if (!unit || unit == except || unit->GetParentUnit() || unit->GetPackageUnit() ||
        UecInReservedRange(UecUnitID(unit)))
      continue;
    // The question takes a part type instead of a unit, so it can be asked before a unit of that
    // type exists. IsPartAddable relies on this.
    if (device_->IsConnectable(unit, partType, std::wstring(), nullptr)) return unit;
  }
  return nullptr;
}

bool TQRBUnitEditController::IsPartAddable(Hwinfo_ns::IHWPartInfo* part) {
  if (!part) return false;
  // Such a part is addable without a partner, so the device's units are not searched and may even
  // be absent.
  if (part->HasNoInsertConnectInterface()) return true;
  return FindFreeTopLevelUnit(part->GetTypeID()) != nullptr;
}

// ---- the edit callback

void TQRBUnitEditController::OnEditCB(Bo_ns::IQRBEditObject* edit, bool* handled) {
  // Stands in for a null handled, which the units tree passes, so that everything below can write
  // through the pointer without a test.
  bool localHandled = false;
  if (!handled) handled = &localHandled;
  bool updateViews = false;
  // An edit object of another class still goes through the before and after handlers, but it opens
  // no step and RunKind does not see it.
  auto* unitEdit = dynamic_cast<TQRBUnitDragCtrlObj*>(edit);
  // An edit kind and its after-edit steps are one undo step.
  std::optional<TEditStep> step;
  if (const wchar_t* caption = unitEdit ? UecCaptionOf(unitEdit->Kind) : nullptr)
    step.emplace(*this, caption);
  if (OnEditBegin) OnEditBegin(edit);
  // This runs inside the step opened above. By setting handled it takes the edit over: RunKind is
  // then skipped and Result stays as it was left.
  BeforeEditCB(edit, &updateViews, handled);
  bool ran = false;
  if (!*handled && unitEdit) {
    // The answer for those branches of RunKind that leave without writing one, such as uet_AddPart
    // with Mode 0.
    unitEdit->Result = uer_NoImpl;
    // Rests on the order of the enum: a kind between these two counts as handled even if RunKind
    // has no case for it, and a kind placed outside the range does not run.
    if (unitEdit->Kind >= uet_AddPartAccept && unitEdit->Kind <= uet_SwapUnits) {
      ran = true;
      *handled = true;
      RunKind(*unitEdit);
    }
  }
  // An accepted test refreshes nothing; only a successful edit or a request from BeforeEditCB
  // does. Reading unitEdit is valid here because ran is set only where it is not null.
  if (updateViews || (ran && unitEdit->Result == uer_Success)) UpdateViews();
  // Cleared so that the second refresh below depends on the after handler alone.
  updateViews = false;
  HandleOnAfterEditCB(edit, &updateViews, *handled);
  // Ends the step before OnEditStop is called, so that listeners do not run inside it. Without
  // this line it would last until the function returns.
  step.reset();
  if (OnEditStop) OnEditStop(edit);
  if (updateViews) UpdateViews();
}

// The accept kinds and the two queries leave the model alone and only answer; the edits change it.
// A branch that breaks off without a result keeps the one OnEditCB has set.
void TQRBUnitEditController::RunKind(TQRBUnitDragCtrlObj& edit) {
  // References, not copies: the units and ports filled in here are read again from the same edit
  // by HandleOnAfterEditCB.
  TUnitItemIdent& s = edit.GetSrcIdent();
  TUnitItemIdent& d = edit.GetDstIdent();
  IBaseDevice* device = device_;
  // ID 0 means that no unit is named and is not looked up, so a null unit with a non-zero ID is an
  // unknown one.
  IIOUnit* unitS = device && s.unit ? device->GetIOUnit(s.unit) : nullptr;
  IIOUnit* unitD = device && d.unit ? device->GetIOUnit(d.unit) : nullptr;
  switch (edit.Kind) {
    case uet_AddPartAccept:
      // Accepts without a look at part, mode or device; uet_AddPart checks those when it runs.
      edit.Result = uer_Accepted;
      break;
    case uet_AddPart: {
      if (!edit.Part || edit.Mode == 0) break;
      IIOUnit* unit = device ? device->InsertIOUnit(edit.Part->GetTypeID(), 0, 0, 0, 0, 0, 0)
                             : nullptr;
      if (!unit) {
        edit.Result = uer_Failed;
        break;
      }
      unit->SetModeBits(static_cast<std::uint32_t>(edit.Mode), 0xFFFFFFFF);
      // Tells the caller which unit was made. IDs are cut to the 16 bits that the ident holds.
      d.unit = static_cast<std::uint16_t>(UecUnitID(unit));
      edit.Result = uer_Success;
      break;
    }
    case uet_AddConnectPartAccept:
      // Only the part type can be asked about, as the new unit does not exist yet. A missing
      // device, source or part is refused in the same way as a part that does not fit.
      edit.Result = device && unitS && edit.Part &&
                            device->IsConnectable(unitS, edit.Part->GetTypeID(), std::wstring(),
                                                  nullptr)
                        ? uer_Accepted
                        : uer_NotAccepted;
      break;
    case uet_AddConnectPart:
      RunAddConnectPart(edit);
      break;
    case uet_ConnectUnitAccept: {
      if ((s.unit && !unitS) || (d.unit && !unitD) || !unitS || !unitD) {
        edit.Result = uer_ErrUnkownUnitID;
        break;
      }
      bool ok = false;
      // With both ports named, exactly this pair is tested. If either is 0, the device is asked by
      // part type in both directions, and both answers must be yes.
      if (s.port && d.port) {
        ok = unitS->CanConnectPort(s.port, unitD, d.port);
      } else {
        ok = device->IsConnectable(unitS, unitD->GetTypeID(), std::wstring(), nullptr) &&
             device->IsConnectable(unitD, unitS->GetTypeID(), std::wstring(), nullptr);
      }
      edit.Result = ok ? uer_Accepted : uer_NotAccepted;
      break;
    }
    case uet_ConnectUnit:
      RunConnectUnit(edit);
      break;
    case uet_DisconnectUnitAccept:
      // The destination names the connection to cut; the source is not read.
      edit.Result = UEC_CheckPortConnected(device, d);
      break;
    case uet_DisconnectUnit:
      if (!unitD) {
        edit.Result = uer_ErrUnkownUnitID;
        break;
      }
      edit.Result = unitD->DisconnectPort(d.port) ? uer_Success : uer_Failed;
      break;
    case uet_AreUnitsConnected:
      edit.Result = UEC_AreUnitsConnected(device, d, s);
      break;
    case uet_IsPortConnected: {
      if (!unitD) {
        edit.Result = uer_ErrUnkownUnitID;
        break;
      }
      std::uint32_t peerPort = 0;
      // Port 0 is not looked up and counts as not connected. The peer is the direct one, without
      // the mapping of UecMappedPeer.
      IIOUnit* peer = d.port ? unitD->GetPeerAtPort(d.port, peerPort) : nullptr;
      if (peer) {
        // The other end of the connection is handed back in the source ident, overwriting what the
        // caller put there.
        s.unit = static_cast<std::uint16_t>(UecUnitID(peer));
        s.port = static_cast<std::uint16_t>(peerPort);
        edit.Result = uer_PortConnected;
      } else {
        edit.Result = uer_PortNotConnected;
      }
      break;
    }
    case uet_ReConnectUnitAccept: {
      // A reconnection moves an existing connection, so the destination port must be connected
      // already. The exact code of a failed check is handed on.
      const std::int32_t check = UEC_CheckPortConnected(device, d);
      if (check != uer_Accepted) {
        edit.Result = check;
        break;
      }
      if (!unitS) {
        edit.Result = uer_ErrUnkownUnitID;
        break;
      }
      edit.Result = unitS->CanConnectPort(s.port, unitD, d.port) ? uer_Accepted : uer_NotAccepted;
      break;
    }
    case uet_ReConnectUnit:
      RunReConnectUnit(edit);
      break;
    case uet_SwapUnitsAccept: {
      // A zero word names nothing to swap, and Result then stays uer_NoImpl.
      if (s.GetWord() == 0 || d.GetWord() == 0) break;
      if (UEC_CheckPortConnected(device, d) != uer_Accepted ||
          UEC_CheckPortConnected(device, s) != uer_Accepted || !unitS) {
        edit.Result = uer_NotAccepted;
        break;
      }
      // Only the source and destination pair is tested here. Whether the two former partners fit
      // together shows when RunSwapUnits connects them, which puts the old connections back if
      // they do not.
      edit.Result = unitS->CanConnectPort(s.port, unitD, d.port) ? uer_Accepted : uer_NotAccepted;
      break;
    }
    case uet_SwapUnits:
      RunSwapUnits(edit);
      break;
    default:
      break;
  }
}

// Inserts the unit, finds a source if none is named, connects the two and deletes the new unit
// again if that fails. The edit thus ends with a connected unit or a failure.
void TQRBUnitEditController::RunAddConnectPart(TQRBUnitDragCtrlObj& edit) {
  if (!edit.Part || edit.Mode == 0) return;
  TUnitItemIdent& s = edit.GetSrcIdent();
  TUnitItemIdent& d = edit.GetDstIdent();
  IBaseDevice* device = device_;
  const std::uint32_t partType = edit.Part->GetTypeID();
  IIOUnit* unitS = device && s.unit ? device->GetIOUnit(s.unit) : nullptr;
  // A source ID that leads to no unit ends the edit before anything is inserted, so nothing has to
  // be taken back.
  if (device && s.unit && !unitS) {
    edit.Result = uer_ErrUnkownUnitID;
    return;
  }
  IIOUnit* unit = device ? device->InsertIOUnit(partType, 0, 0, 0, 0, 0, 0) : nullptr;
  if (!unit) {
    edit.Result = uer_Failed;
    return;
  }
  unit->SetModeBits(static_cast<std::uint32_t>(edit.Mode), 0xFFFFFFFF);
  if (s.unit == 0) {
    // The new unit is no source of its own.
    unitS = FindFreeTopLevelUnit(partType, unit);
    if (unitS) {
      // The source that was picked is written back, so that the caller learns which unit the new
      // one went to.
      s.unit = static_cast<std::uint16_t>(UecUnitID(unitS));
      s.device = static_cast<std::uint8_t>(UecDeviceID(unitS->AsMPO()->GetDevice()));
    }
  }
  bool connected = false;
  if (unitS) {
    // A named source port is binding. For port 0 the device chooses the interfaces, and the ports
    // it took are then read back from both units.
    if (s.port != 0) {
      connected = device->ConnectPartToInterface(unit, unitS, s.port, false) != 0;
      if (connected) d.port = static_cast<std::uint16_t>(unit->GetPortOf(unitS));
    } else {
      connected = device->ConnectPartsInterfaces(unit, unitS, std::wstring(), false) != 0;
      if (connected) {
        d.port = static_cast<std::uint16_t>(unit->GetPortOf(unitS));
        s.port = static_cast<std::uint16_t>(unitS->GetPortOf(unit));
      }
    }
  }
  if (connected) {
    // The after handler looks the new unit up and selects it by these fields.
    d.unit = static_cast<std::uint16_t>(UecUnitID(unit));
    d.device = static_cast<std::uint8_t>(UecDeviceID(device));
    edit.DstItemType = 1;
    edit.Result = uer_Success;
    return;
  }
  // The line is made before the new unit goes: nothing of it is read afterwards.
  const unsigned sourceID = static_cast<unsigned>(UecUnitID(unitS));
  const unsigned sourceType = unitS ? static_cast<unsigned>(unitS->GetTypeID()) : 0u;
  device->DeleteIOUnit(UecUnitID(unit));
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2002,
      L"UEC::OnEditCB - Failed to connect new unit-type(%u) to unit(%u)-type(%u) on "
      L"unit-port(%u), new unit was removed!",
      partType, sourceID, sourceType, static_cast<unsigned>(s.port));
  edit.Result = uer_Failed;
}

void TQRBUnitEditController::RunConnectUnit(TQRBUnitDragCtrlObj& edit) {
  TUnitItemIdent& s = edit.GetSrcIdent();
  TUnitItemIdent& d = edit.GetDstIdent();
  IBaseDevice* device = device_;
  IIOUnit* unitS = device ? device->GetIOUnit(s.unit) : nullptr;
  IIOUnit* unitD = device ? device->GetIOUnit(d.unit) : nullptr;
  if (!unitS || !unitD) {
    edit.Result = uer_ErrUnkownUnitID;
    return;
  }
  bool ok = false;
  // The named ports choose the path. With s.port 0 and d.port 3, for example, unitS is fitted to
  // port 3 of unitD, and the port it used is then written to s.port. With neither named, the
  // device chooses and both ports are written back.
  if (s.port && d.port) {
    ok = unitS->ConnectPart(s.port, unitD, d.port, false);
  } else if (s.port) {
    ok = device->ConnectPartToInterface(unitD, unitS, s.port, false) != 0;
    if (ok) d.port = static_cast<std::uint16_t>(unitD->GetPortOf(unitS));
  } else if (d.port) {
    ok = device->ConnectPartToInterface(unitS, unitD, d.port, false) != 0;
    if (ok) s.port = static_cast<std::uint16_t>(unitS->GetPortOf(unitD));
  } else {
    ok = device->ConnectPartsInterfaces(unitD, unitS, std::wstring(), false) != 0;
    if (ok) {
      d.port = static_cast<std::uint16_t>(unitD->GetPortOf(unitS));
      s.port = static_cast<std::uint16_t>(unitS->GetPortOf(unitD));
    }
  }
  edit.Result = ok ? uer_Success : uer_Failed;
}

void TQRBUnitEditController::RunReConnectUnit(TQRBUnitDragCtrlObj& edit) {
  TUnitItemIdent& s = edit.GetSrcIdent();
  TUnitItemIdent& d = edit.GetDstIdent();
  IBaseDevice* device = device_;
  IIOUnit* unitS = device ? device->GetIOUnit(s.unit) : nullptr;
  IIOUnit* unitD = device ? device->GetIOUnit(d.unit) : nullptr;
  if (!unitS || !unitD) {
    edit.Result = uer_ErrUnkownUnitID;
    return;
  }
  // The former partner, so that a refused new connection leaves the old one.
  std::uint32_t formerPort = 0;
  // Has to be read before the disconnection, because afterwards the port no longer leads to the
  // former partner.
  IIOUnit* former = unitD->GetPeerAtPort(d.port, formerPort);
  if (!unitD->DisconnectPort(d.port)) {
    edit.Result = uer_Failed;
    return;
  }
  if (unitS->ConnectPart(s.port, unitD, d.port, false)) {
    edit.Result = uer_Success;
    return;
  }
  // The edit counts as failed even when the old connection is back, so the after handler does not
  // change the selection.
  if (former) unitD->ConnectPart(d.port, former, formerPort, false);
  edit.Result = uer_Failed;
}

void TQRBUnitEditController::RunSwapUnits(TQRBUnitDragCtrlObj& edit) {
  TUnitItemIdent& s = edit.GetSrcIdent();
  TUnitItemIdent& d = edit.GetDstIdent();
  // Leaves Result at uer_NoImpl, as do the early returns further down that write none.
  if (s.GetWord() == 0 || d.GetWord() == 0 || !device_) return;
  IIOUnit* unitD = device_->GetIOUnit(d.unit);
  IIOUnit* unitS = device_->GetIOUnit(s.unit);
  if (!unitD || !unitS) {
    edit.Result = uer_ErrUnkownUnitID;
    return;
  }
  std::uint32_t partnerSPort = 0, partnerDPort = 0;
  // Example: source port 1 is joined to port 2 of P, destination port 3 to port 4 of Q. Then
  // partnerS is P with port 2 and partnerD is Q with port 4. After the swap, source port 1 is
  // joined to destination port 3, and port 4 of Q to port 2 of P.
  IIOUnit* partnerS = unitS->GetPeerAtPort(s.port, partnerSPort);
  IIOUnit* partnerD = unitD->GetPeerAtPort(d.port, partnerDPort);
  if (!partnerS || !partnerD) return;
  if (!partnerS->DisconnectPort(partnerSPort)) return;
  if (!unitD->DisconnectPort(d.port)) {
    // Only the source's connection has been cut at this point, so it alone is put back.
    partnerS->ConnectPart(partnerSPort, unitS, s.port, false);
    return;
  }
  // A step after the first disconnection that fails puts both former connections back.
  auto restore = [&]() {
    // New links go before the old ones return, since the ports must be free for them. When the
    // very first new connection was refused there may be nothing to cut, and the results are not
    // looked at.
    unitS->DisconnectPort(s.port);
    partnerD->DisconnectPort(partnerDPort);
    partnerS->ConnectPart(partnerSPort, unitS, s.port, false);
    unitD->ConnectPart(d.port, partnerD, partnerDPort, false);
  };
  if (!unitS->ConnectPart(s.port, unitD, d.port, false)) {
    restore();
    edit.Result = uer_Failed;
    return;
  }
  if (!partnerD->ConnectPart(partnerDPort, partnerS, partnerSPort, false)) {
    restore();
    edit.Result = uer_Failed;
    return;
  }
  edit.Result = uer_Success;
}

void TQRBUnitEditController::HandleOnAfterEditCB(Bo_ns::IQRBEditObject* edit,
                                                 bool* /*updateViews*/, bool handled) {
  auto* unitEdit = dynamic_cast<TQRBUnitDragCtrlObj*>(edit);
  // Tests, refusals and edits that nobody handled change neither mount data nor selection.
  // OnEditCB calls this with the undo step still open, so the changes below belong to the same
  // step as the edit.
  if (!unitEdit || !handled || unitEdit->Result != uer_Success) return;
  const TUnitItemIdent& d = unitEdit->GetDstIdent();
  if (unitEdit->Kind == uet_AddConnectPart) {
    IIOUnit* unit = device_ ? device_->GetIOUnit(d.unit) : nullptr;
    if (unit) {
      // The console the new unit is mounted in gives it its mixer.
      Mpd_ns::IConsoleNet* console = unit->GetConsoleNet();
      Mpd_ns::IVirtualMixerVirtualChild* mounted = console ? console->AsVirtualMixerChild() : nullptr;
      Mpd_ns::IVirtualMixerVirtualChild* child = unit->AsVirtualMixerChild();
      // Mixer number 255 is not passed on; the new unit then keeps the number it has.
      if (mounted && child && mounted->GetMixerNumber() != 255)
        child->SetMixerNumber(mounted->GetMixerNumber());
      unit->UpdatePFaderFromMount();
    }
    // The selection moves to the destination, which RunAddConnectPart has filled with the new unit
    // and its port.
    SetSelectedIdent(TBUnitItemIdent(d.GetWord(), d.device,
                                     static_cast<std::uint16_t>(unitEdit->DstItemType), nullptr),
                     false);
  } else if (unitEdit->Kind == uet_ReConnectUnit) {
    SetSelectedIdent(TBUnitItemIdent(d.GetWord(), d.device,
                                     static_cast<std::uint16_t>(unitEdit->DstItemType), nullptr),
                     false);
  }
}

// ---- the direct operations

std::int32_t TQRBUnitEditController::ConnectSelectedTo(const TUnitItemIdent& ident,
                                                       bool checkPort) {
  IIOUnit* other = device_ && ident.unit ? device_->GetIOUnit(ident.unit) : nullptr;
  const std::uint32_t port = selectedIdent_.GetPort();
  // The selected port must be non-zero. The target port must be too if checkPort is set, as
  // ConnectUnit does; ReConnectUnit leaves it open.
  if (!device_ || !selectedUnit_ || port == 0 || (checkPort && ident.port == 0) || !other)
    return uer_Failed;
  if (!IsDeviceUnit(selectedUnit_) || !IsDeviceUnit(other)) return uer_Failed;
  return selectedUnit_->ConnectPart(port, other, ident.port, false) ? uer_Success : uer_Failed;
}

std::int32_t TQRBUnitEditController::ConnectUnit(const TUnitItemIdent& ident) {
  std::int32_t result = uer_Failed;
  {
    // The inner block ends the step before the result is recorded and before views and listeners
    // are told.
    TEditStep step(*this, L"Connect IOUnit");
    result = ConnectSelectedTo(ident, true);
  }
  Record(uet_ConnectUnit, result);
  if (result == uer_Success) {
    UpdateViews();
    // There is no drag object in a direct operation, so the controller passes itself as the edit
    // object.
    if (OnEditStop) OnEditStop(this);
  }
  return result;
}

std::int32_t TQRBUnitEditController::ReConnectUnit(const TUnitItemIdent& ident) {
  std::int32_t result = uer_Failed;
  {
    TEditStep step(*this, L"Reconnect IOUnit");
    const std::uint32_t port = selectedIdent_.GetPort();
    std::uint32_t formerPort = 0;
    IIOUnit* former = nullptr;
    // The order counts: FindConnectedUnit fills former and formerPort, which the disconnection
    // right after it uses. The cut is made from the partner's side.
    if (device_ && selectedUnit_ && port != 0 &&
        FindConnectedUnit(selectedUnit_, port, false, formerPort, former) &&
        former->DisconnectPort(formerPort)) {
      result = ConnectSelectedTo(ident, false);
      // A refused new connection leaves the former one.
      if (result != uer_Success) former->ConnectPart(formerPort, selectedUnit_, port, false);
    }
  }
  Record(uet_ReConnectUnit, result);
  if (result == uer_Success) {
    UpdateViews();
    if (OnEditStop) OnEditStop(this);
  }
  return result;
}

std::int32_t TQRBUnitEditController::DisconnectUnit() {
  std::int32_t result = uer_Failed;
  {
    TEditStep step(*this, L"Disconnect IOUnit");
    const std::uint32_t port = selectedIdent_.GetPort();
    std::uint32_t peerPort = 0;
    IIOUnit* peer = nullptr;
    // The selected port only serves to find the partner; the connection is cut at the partner's
    // port.
    if (device_ && selectedUnit_ && port != 0 &&
        FindConnectedUnit(selectedUnit_, port, false, peerPort, peer) &&
        peer->DisconnectPort(peerPort))
      result = uer_Success;
  }
  Record(uet_DisconnectUnit, result);
  if (result == uer_Success) {
    UpdateViews();
    if (OnEditStop) OnEditStop(this);
  }
  return result;
}

bool TQRBUnitEditController::SetUnitMode(IIOUnit* unit, std::uint32_t mode, std::uint32_t mask) {
  if (!unit) return false;
  bool ok = false;
  {
    TEditStep step(*this, L"Set Unit Mode");
    ok = unit->SetModeBits(mode, mask);
  }
  // The mode of another unit changes just the same, with its undo step, but it is neither recorded
  // as the last edit nor reported to OnEditStop.
  if (unit == selectedUnit_) {
    Record(uet_SetUnitMode, ok ? uer_Success : uer_Failed);
    if (OnEditStop) OnEditStop(this);
  }
  return ok;
}

std::int32_t TQRBUnitEditController::DeleteUnit(IIOUnit* unit) {
  // Failure is recorded in advance, so the paths that delete nothing need no further entry; only a
  // successful deletion overwrites it.
  Record(uet_DeleteUnit, uer_Failed);
  if (!unit) {
    if (OnEditStop) OnEditStop(this);
    return uer_Failed;
  }
  // Owner and ID are read now, because the unit must not be touched once it is deleted; everything
  // after that works with the ID.
  IBaseDevice* owner = unit->AsMPO()->GetDevice();
  const std::uint32_t unitID = UecUnitID(unit);
  // Collected before the deletion, while the unit's signals can still lead to the fader channels.
  // IDs are kept, not pointers.
  std::vector<std::uint32_t> faderChannels;
  if (device_ && device_->IsWizTypeOne() && owner) {
    Bo_ns::TObjectsList signals(this, L"IOUDelSigs");
    unit->ListPortSignals(0, 0xC0000001u, signals, 2);
    Mpd_ns::IAudio* audio = owner->GetAudio();
    for (std::uint32_t i = 0; audio && i < signals.Count(); ++i) {
      auto* channel = dynamic_cast<Mpd_ns::IMPChannel*>(
          signals.GetItem(i).GetMPObject<Mpd_ns::IMPObject>());
      Mpd_ns::IFaderCh* user = channel ? audio->FindFaderChOfChannel(channel) : nullptr;
      if (user) faderChannels.push_back(user->GetFaderChID());
    }
  }
  NotifyBeginDeleteUnit();
  {
    TEditStep step(*this, L"Delete selected IOUnit");
    // The selection lets go of its reference object before the unit it names is deleted.
    if (owner && UecDeviceID(owner) != 0 && selectedIdent_.GetDevice() != 0 &&
        selectedIdent_.GetUnit() == unitID)
      selectedIdent_.ReleaseRefObject();
    if (owner && owner->DeleteIOUnit(unitID)) {
      // Fader channels go only after the unit has really been deleted, so a refused deletion
      // leaves them in place.
      Mpd_ns::IAudio* audio = owner->GetAudio();
      for (std::uint32_t id : faderChannels)
        if (audio) audio->DeleteFaderCh(id);
      lastEditResult_ = uer_Success;
    }
  }
  // The ID is looked up once more, so the selected unit is dropped only if it is gone from the
  // device and stays after a refused deletion.
  if (selectedIdent_.GetUnit() == unitID && device_ && !device_->GetIOUnit(unitID))
    selectedUnit_ = nullptr;
  // Pairs with NotifyBeginDeleteUnit and is sent after a refused deletion too; a null unit sends
  // neither.
  NotifyEndDeleteUnit();
  if (OnEditStop) OnEditStop(this);
  return lastEditResult_;
}

// With a unit selected, the part must connect to it or it is not kept. With none selected, the
// part is added unconnected, provided that type and mode stand in the compatible list. Failures
// leave a message for the view.
bool TQRBUnitEditController::AddPart(TQRBPartsBrowseViewInterf* view, std::uint32_t partType,
                                     std::uint32_t mode) {
  TBUnitItemIdent ident;
  std::wstring message;
  if (!device_) return false;
  bool added = false;
  const std::wstring deviceName = device_->AsMPO()->AsEO()->GetName();
  const std::uint32_t deviceID = UecDeviceID(device_);
  {
    TEditStep step(*this, L"Add IOUnit");
    if (selectedUnit_) {
      const std::uint32_t port = selectedIdent_.GetPort();
      if (!device_->IsConnectable(selectedUnit_, partType, std::wstring(), nullptr)) {
        message = Platform::FormatW(
            L"The selected iounit(%hu) is not connectable to the given hw-part type,mode(%u,%u).",
            selectedIdent_.GetUnit(), partType, mode);
      } else if (IIOUnit* unit = device_->InsertIOUnit(partType, 0, 0, 0, 0, 0, 0)) {
        unit->SetModeBits(mode, 0xFFFFFFFF);
        // Port 0 means that the unit as a whole is selected, and the device then chooses the
        // interfaces.
        const bool connected =
            port != 0
                ? device_->ConnectPartToInterface(unit, selectedUnit_, port, false) != 0
                : device_->ConnectPartsInterfaces(unit, selectedUnit_, std::wstring(), false) != 0;
        if (connected) {
          // Names the new unit and its port towards the selected one; the selection moves there at
          // the end.
          ident = TBUnitItemIdent(static_cast<std::uint16_t>(UecUnitID(unit)),
                                  static_cast<std::uint16_t>(unit->GetPortOf(selectedUnit_)),
                                  Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr,
                                  static_cast<std::uint8_t>(deviceID));
          added = true;
        } else {
          // A unit that could not be connected is removed again, still within the same step.
          device_->DeleteIOUnit(UecUnitID(unit));
          message = Platform::FormatW(
              L"The given hw-part type,mode(%u,%hu) could not be connected to the current "
              L"selected unit,port(%hu,%hu).",
              partType, static_cast<unsigned short>(mode), selectedIdent_.GetUnit(),
              selectedIdent_.GetPort());
        }
      } else {
        message = Platform::FormatW(
            L"The given hw-part type(%u) could not be added to the current device(%s) id(%u).",
            partType, deviceName.c_str(), deviceID);
      }
    } else {
      TPartIDModeIDList compatible;
      static const TPartIDModeIDList kNoParts;
      DoListCompatibleParts(view ? view->GetListedParts() : kNoParts, compatible);
      // Type and mode must both match, and exactly one entry may do so. With the entries (5,1) and
      // (5,2), type 5 and mode 2 give 1 and the part is added; type 5 and mode 3 give 0 and end in
      // the message.
      std::size_t found = 0;
      for (const TPartIDModeID& entry : compatible)
        if (entry.PartTypeID == partType && entry.ModeID == mode) ++found;
      if (found == 1) {
        if (IIOUnit* unit = device_->InsertIOUnit(partType, 0, 0, 0, 0, 0, 0)) {
          unit->SetModeBits(mode, 0xFFFFFFFF);
          ident = TBUnitItemIdent(static_cast<std::uint16_t>(UecUnitID(unit)), 0,
                                  Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr,
                                  static_cast<std::uint8_t>(deviceID));
          added = true;
        } else {
          message = Platform::FormatW(
              L"The given hw-part type(%u) could not be added to the current device(%s) id(%u).",
              partType, deviceName.c_str(), deviceID);
        }
      } else {
        message = Platform::FormatW(
            L"The given hw-part type,mode(%u,%u) is not compatibel to the current device(%s) "
            L"id(%u).",
            partType, mode, deviceName.c_str(), deviceID);
      }
    }
  }
  if (added) {
    // Listeners and views come before the new selection, and all of them after the step has
    // closed. The listener gets null here, not the controller.
    if (OnEditStop) OnEditStop(nullptr);
    UpdateViews();
    SetSelectedIdent(ident, false);
  } else if (view) {
    // Without a view the failure shows only in the return value.
    view->ShowMessageText(message, static_cast<std::uint32_t>(message.size()));
  }
  return added;
}

}  // namespace Unitslink_ns
