/*
 * Lists the ports that can be connected to one port, the context port, and connects, reconnects or
 * disconnects it on a double click or a drop. The rows come from the device's compatible ports
 * plus the present partner, and each is known by one number that packs unit and port. Comparing
 * that number with the remote identifier finds the connected row, the row to hide and the row to
 * select after an edit. An edit is first put as a question through action 105 and then run as 107,
 * 108 or 110. A rebuild replaces the rows, so no row pointer may be kept across one.
 */
#include "QRBMPLogic/CtrlOUnitConnect.h"

#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Qrbobjedit {

namespace {

std::uint16_t OUConnectNumber(Mpd_ns::IIOUnit* unit) {
  return unit ? static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID()) : 0;
}

// Unit and port of an identifier as one word (unit high, port low).
std::uint32_t OUConnectWord(const Mpd_ns::TBUnitItemIdent& ident) {
  // Unit 2 with port 7 gives 0x00020007, or 131079, and FillElementList gets the unit back with
  // word >> 16. A port above 16 bits would spill into the unit.
  return (static_cast<std::uint32_t>(ident.GetUnit()) << 16) | ident.GetPort();
}

}  // namespace

TQRBEditCtrlOUnitConnect::TQRBEditCtrlOUnitConnect(IQRBEC_Container* container,
                                                   TQRBEditCtrlBaseInit* init)
    : TQRBEditCtrlOUnitBase(container, init) {}

TQRBEditCtrlOUnitConnect::~TQRBEditCtrlOUnitConnect() = default;

// While the edit mode is off the flag is just stored. Otherwise the rows are listed again at once,
// and as FillElementList adds none for an inactive list, switching it off empties it.
void TQRBEditCtrlOUnitConnect::SetListActive(bool active) {
  if (active == listActive_) return;
  listActive_ = active;
  if (GetEditMode() == cmOff) return;
  UpdateObjectsList();
  UpdateGUI(true);
}

// Asks the unit itself for its peer instead of reading the remote identifier. Port 0 means that no
// port is chosen and counts as not connected.
bool TQRBEditCtrlOUnitConnect::IsContextConnected() {
  Mpd_ns::IIOUnit* unit = GetIOUnit();
  std::uint32_t peerPort = 0;
  return unit && GetPort() != 0 && unit->GetPeerAtPort(GetPort(), peerPort) != nullptr;
}

// IsElementVisible does the hiding, so a GUI update is enough and the rows are not listed again.
// The partner keeps its row and its index while hidden.
void TQRBEditCtrlOUnitConnect::SetHidePartner(bool hide) {
  if (hide == hidePartner_) return;
  hidePartner_ = hide;
  if (GetEditMode() != cmOff) UpdateGUI(true);
}

void TQRBEditCtrlOUnitConnect::DoOnNotifyActionState(TQRBEditControllerBase* master,
                                                     TQRBEditControllerBase* sender,
                                                     std::uint32_t actionID, std::uint32_t state,
                                                     TQRBEditCtrlDragObject* parameters) {
  // A unit list lets go of its port after its own connection edit; this list is the port's.
  if (master == this && state == eatActionSucceeded &&
      (actionID == 107 || actionID == 108 || actionID == 110)) {
    // Goes past TQRBEditCtrlOUnitBase, whose handler can set the port to 0. IsContextConnected
    // would then be false, and the next double click would be taken for a new connection.
    TEditControllerMPBOBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
    return;
  }
  TQRBEditCtrlOUnitBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

void TQRBEditCtrlOUnitConnect::InitOptions() {
  TQRBEditCtrlOUnitBase::InitOptions();
  // SetUnitMode reads this option as well, when it sets the ownership flag of its drag object
  // back.
  OptionsRef().Include(eco_OwnedObjects);
}

bool TQRBEditCtrlOUnitConnect::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  if (!hidePartner_) return true;
  Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(element);
  const Mpd_ns::TBUnitItemIdent& remote = GetRemoteIdent();
  return !ident || remote.GetUnit() == 0 || OUConnectWord(*ident) != OUConnectWord(remote);
}

void TQRBEditCtrlOUnitConnect::FillElementList(Bo_ns::TObjectsList* list) {
  Mpd_ns::IIOUnit* unit = GetIOUnit();
  Mpd_ns::IBaseDevice* device = GetDevice();
  if (!list || !unit || !device || !listActive_) return;
  Mpd_ns::TBUnitItemIdent context;
  GetContextIdent(context);
  Bo_ns::TObjectsList candidates(this, L"TmpObjs");
  device->ListCompatibleUnitsForPort(OUConnectWord(context), &candidates, false, false);
  // The unit connected now is always a candidate, its port named.
  std::uint32_t peerPort = 0;
  Mpd_ns::IIOUnit* peer = GetPort() != 0 ? unit->GetPeerAtPort(GetPort(), peerPort) : nullptr;
  // A peer that maps its port to another unit is listed under that unit; without a mapping the
  // peer itself stays.
  if (auto* child = dynamic_cast<Mpd_ns::TIOUnit*>(peer))
    if (Mpd_ns::TIOUnit* mapped = child->MapPortFromChild(peerPort)) peer = mapped;
  if (peer) {
    const std::uint32_t word = (static_cast<std::uint32_t>(OUConnectNumber(peer)) << 16) | (peerPort & 0xFFFF);
    bool listed = false;
    for (std::uint32_t i = 0; i < candidates.Count() && !listed; ++i)
      listed = static_cast<std::uint32_t>(candidates.GetItemConst(i).GetValue()) == word;
    if (!listed) {
      const std::wstring caption = peer->AsMPO()->AsEO()->GetName() + L"." + peer->GetInterfaceName(peerPort);
      candidates.Add(Bo_ns::TListObject(static_cast<std::int32_t>(word), caption));
      // Sorted again, so that the added partner takes its place among the others instead of
      // standing last.
      candidates.Sort();
    }
  }
  const auto deviceNumber = static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID());
  for (std::uint32_t i = 0; i < candidates.Count(); ++i) {
    const Bo_ns::TListObject& entry = candidates.GetItemConst(i);
    const auto word = static_cast<std::uint32_t>(entry.GetValue());
    // A number the device does not know still gets a row, with the plain caption and no location.
    Mpd_ns::IIOUnit* candidate = device->GetIOUnit(word >> 16);
    Mpd_ns::TBUnitItemIdent ident(word, deviceNumber, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT,
                                  candidate ? candidate->AsMPO() : nullptr);
    std::wstring label = entry.GetCaption();
    Bo_ns::IQRBPropertyManager* properties = candidate ? candidate->AsMPO()->AsPM() : nullptr;
    // A unit placed nowhere (location 0) shows no location.
    const bool placed = properties && properties->HasProperty(L"LocationID", false) &&
                        properties->GetPropertyInt32(L"LocationID") != 0;
    const std::wstring location = placed ? properties->GetPropertyText(L"LocationID", nullptr, L"") : L"";
    // A caption "IN.1" with the location text "A" becomes "IN.1 (A)".
    if (!location.empty()) label += L" (" + location + L")";
    ident.SetLabelText(label);
    list->Add(Bo_ns::TListObject(entry.GetValue(), label.c_str()));
    list->Last().SetEditObject(&ident, true);
  }
}

// Gives null when there is no partner, and also when the partner has no row, as in an inactive
// list. The row is found even while it is hidden.
Bo_ns::IQRBEditObject* TQRBEditCtrlOUnitConnect::FindConnectedElement() {
  const Mpd_ns::TBUnitItemIdent& remote = GetRemoteIdent();
  if (remote.GetUnit() == 0) return nullptr;
  const std::uint32_t count = GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IQRBEditObject* element = GetElementAt(nullptr, i);
    Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(element);
    if (ident && OUConnectWord(*ident) == OUConnectWord(remote)) return element;
  }
  return nullptr;
}

std::int32_t TQRBEditCtrlOUnitConnect::ConnectedIndex() {
  Bo_ns::IQRBEditObject* element = FindConnectedElement();
  return element ? GetElementIndex(element) : -1;
}

// Acts as a switch on the context port. With the partner in row 2, a click on row 2 disconnects
// (108) and one on row 4 reconnects (107); a port without a peer is connected (110). An index
// outside the list gives an empty source, and the question in action 105 decides on it.
bool TQRBEditCtrlOUnitConnect::DoElementDblClick(std::int32_t index) {
  const std::uint32_t count = GetElementCount(nullptr, false, false);
  Mpd_ns::TBUnitItemIdent* clicked =
      index >= 0 && static_cast<std::uint32_t>(index) < count
          ? UnitItemIdentOf(GetElementAt(nullptr, static_cast<std::uint32_t>(index)))
          : nullptr;
  const std::int32_t connected = ConnectedIndex();
  std::int32_t testKind = Unitslink_ns::uet_ConnectUnitAccept;
  std::uint32_t actionID = 110;
  if (IsContextConnected()) {
    const bool same = clicked && connected >= 0 && index == connected;
    testKind = same ? Unitslink_ns::uet_DisconnectUnitAccept : Unitslink_ns::uet_ReConnectUnitAccept;
    actionID = same ? 108 : 107;
  }
  Mpd_ns::TBUnitItemIdent context;
  GetContextIdent(context);
  const Mpd_ns::TUnitItemIdent destination(0, context.GetUnit(), context.GetPort());
  const Mpd_ns::TUnitItemIdent source = clicked ? Mpd_ns::TUnitItemIdent(0, clicked->GetUnit(), clicked->GetPort())
                                                : Mpd_ns::TUnitItemIdent();
  Unitslink_ns::TQRBUnitDragCtrlObj test(nullptr, this);
  test.SetDstIdent(destination);
  test.SetSrcIdent(source);
  test.Kind = testKind;
  test.Result = 0;
  ExecuteAction(105, &test);
  // Any answer other than accepted ends here, before the edit itself is started.
  if (test.Result != Unitslink_ns::uer_Accepted) return false;
  Unitslink_ns::TQRBUnitDragCtrlObj run(nullptr, this);
  run.SetDstIdent(destination);
  run.SetSrcIdent(source);
  run.DstItemType = context.GetType();
  run.Kind = GetActionOperation(actionID);
  run.Result = 0;
  // The clicked row is freed when the rows are listed again: its port is kept as a word.
  const std::uint32_t clickedWord = clicked ? OUConnectWord(*clicked) : 0;
  ExecuteAction(actionID, &run);
  const bool done = run.Result == Unitslink_ns::uer_Success;
  // The rows are listed again in their new order: the selection stays on the port now connected
  // (after a disconnect on the row that was clicked), wherever it stands now.
  if (done) {
    UpdateObjectsList();
    // The base class's steps after the action have renewed the remote identifier, so this finds
    // the new partner. After a disconnect the search goes by the word of the clicked row instead.
    Bo_ns::IQRBEditObject* row = actionID == 108 ? nullptr : FindConnectedElement();
    if (!row && clickedWord != 0) {
      const std::uint32_t rows = GetElementCount(nullptr, false, false);
      for (std::uint32_t i = 0; i < rows && !row; ++i) {
        Bo_ns::IQRBEditObject* element = GetElementAt(nullptr, i);
        Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(element);
        if (ident && OUConnectWord(*ident) == clickedWord) row = element;
      }
    }
    // A hidden partner row takes no selection, and neither does its neighbour.
    ClearSelection(!(row && IsElementVisible(row)));
    if (row && IsElementVisible(row)) Select(row, true);
  }
  return done;
}

// A drop on a row does what a double click on it does, so dropping on the present partner
// disconnects it. The outcome is not passed on.
void TQRBEditCtrlOUnitConnect::DoDropProperty(std::int32_t flatIndex, std::int32_t) {
  DoElementDblClick(flatIndex);
}

}  // namespace Qrbobjedit
